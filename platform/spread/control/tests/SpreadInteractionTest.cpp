// A person's actions on the control, headless: the events they raise, in order, and what sinks can veto.

#include "platform/spread/control/tests/SpreadDispatch.h"
#include "platform/spread/control/tests/SpreadEventLog.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/spread/control/SpreadControl.h"
#include "platform/win/windows/OpenEdits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rux::spread {
namespace {

using namespace testing;

class SpreadInteractionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<SpreadControl>();
        sink = MakeComObject<EventLog>();
        CComPtr<IConnectionPoint> point;
        control->FindConnectionPoint(ISpreadSheetEvents::iid, &point);
        point->Advise(sink.p, &cookie);
    }

    SpreadInteraction& Act() { return control->Interaction(); }

    CComPtr<SpreadControl> control;
    CComPtr<EventLog> sink;
    DWORD cookie = 0;
};

using Log = std::vector<std::wstring>;

TEST_F(SpreadInteractionTest, EditingACellRaisesItsEventsInOrder)
{
    Act().Click(2, 3);
    EXPECT_EQ(sink->Take(), (Log{L"17(1,1,2,3,&)", L"5(2,3)"}));
    ASSERT_TRUE(Act().BeginEdit(0));
    Act().TypeText(L"=1+1");
    ASSERT_TRUE(Act().CommitEdit(nullptr));
    EXPECT_EQ(sink->Take(), (Log{L"125(2,3,0,&,&)", L"15(2,3,1,0)", L"33(2,3)", L"15(2,3,0,-1)", L"4(2,3)"}));
    EXPECT_EQ(control->Book().TextAt(0, 2, 3), L"2");
    // A formula that does not parse is kept as the text typed in a text cell; in a
    // number cell the editor stays open and the cell as it was.
    Act().BeginEdit(0);
    Act().TypeText(L"=A1 Mod 2");
    ASSERT_TRUE(Act().CommitEdit(nullptr));
    EXPECT_FALSE(Act().Editing());
    EXPECT_EQ(control->Book().TextAt(0, 2, 3), L"=A1 Mod 2");
    Act().BeginEdit(0);
    Act().TypeText(L"=1+1");
    ASSERT_TRUE(Act().CommitEdit(nullptr));
    Put(control.p, 22, CComVariant(2));  // Col
    Put(control.p, 102, CComVariant(3)); // Row
    Put(control.p, 18, CComVariant(13)); // CellType: Number
    Act().BeginEdit(0);
    Act().TypeText(L"=1+");
    std::wstring error;
    EXPECT_FALSE(Act().CommitEdit(&error));
    EXPECT_TRUE(Act().Editing());
    EXPECT_FALSE(error.empty());
    Act().CancelEdit();
    EXPECT_EQ(control->Book().TextAt(0, 2, 3), L"2.00");
    // Unchanged text: no Change event.
    sink->Take();
    Act().BeginEdit(0);
    Act().CommitEdit(nullptr);
    EXPECT_EQ(sink->Take(), (Log{L"125(2,3,0,&,&)", L"15(2,3,1,0)", L"15(2,3,0,0)"}));
}

// An open edit is ended from outside, for a command or a save, as Enter ends it: a text the cell refuses keeps
// the edit open and stops what was asked for; a text it takes is written and the edit closes. Either way the
// active cell stays, also when a sink moves on after the write as it does after Enter.
TEST_F(SpreadInteractionTest, AnOpenEditIsEndedFromOutsideAsEnterEndsItWithoutMoving)
{
    Act().Click(2, 3);
    Put(control.p, 22, CComVariant(2));  // Col
    Put(control.p, 102, CComVariant(3)); // Row
    Put(control.p, 18, CComVariant(13)); // CellType: Number
    EXPECT_FALSE(win::AnyOpenEdit());
    ASSERT_TRUE(Act().BeginEdit(0));
    EXPECT_TRUE(win::AnyOpenEdit());
    Act().TypeText(L"=1+");
    EXPECT_FALSE(win::EndOpenEdits()) << "a refused text stops the command";
    EXPECT_TRUE(Act().Editing());
    EXPECT_FALSE(Act().TakeRefusal().empty()) << "and is named";
    sink->onLeaveEdit = [&] { Act().MoveTo(2, 4); };
    Act().TypeText(L"=1+1");
    sink->Take();
    EXPECT_TRUE(win::EndOpenEdits());
    EXPECT_FALSE(Act().Editing());
    EXPECT_FALSE(win::AnyOpenEdit());
    EXPECT_EQ(control->Book().TextAt(0, 2, 3), L"2.00");
    EXPECT_EQ(Act().ShownSheet().View().activeRow, 3);
    EXPECT_EQ(Act().ShownSheet().View().activeCol, 2);
}

// An edit opens with the cell's text, selected in replace mode, or with the character typed on the cell. A sink
// may give the cell what its edit shows as the edit begins (its formula for its value): the editor opens with
// that, and it is no change. Only a text that differs from the one the editor opened with is written.
TEST_F(SpreadInteractionTest, AnEditOpensWithTheCellsTextAndOneLeftUntypedWritesNothing)
{
    struct Case {
        const char* what;
        bool replaceMode;
        std::function<bool()> begin;
        std::wstring opened;
        bool selected;
    };
    const Case cases[] = {
        {"a double-click in replace mode", true, [&] { return Act().BeginEdit(1); }, L"FS2", true},
        {"F2", false, [&] { return Act().BeginEdit(0); }, L"FS2", false},
        {"a typed character", true, [&] { return Act().BeginEditWith(L'x'); }, L"x", false},
        {"the host, which shows a formula for the value", true,
         [&] {
             sink->onEnterEdit = [&] { Call(control.p, 269, {CComVariant(2), CComVariant(3), CComVariant(L"=1+1")}); };
             return Act().BeginEdit(2);
         },
         L"=1+1", true},
    };
    for (const Case& c : cases) {
        Call(control.p, 269, {CComVariant(2), CComVariant(3), CComVariant(L"FS2")});
        Act().MoveTo(2, 3);
        Put(control.p, 49, CComVariant(c.replaceMode));
        sink->Take();
        ASSERT_TRUE(c.begin()) << c.what;
        EXPECT_EQ(Act().EditText(), c.opened) << c.what;
        EXPECT_EQ(Act().EditTextSelected(), c.selected) << c.what;
        ASSERT_TRUE(Act().CommitEdit(nullptr));
        const bool typed = c.opened == L"x";
        const Log events = sink->Take();
        EXPECT_EQ(events.back(), typed ? L"4(2,3)" : L"15(2,3,0,0)") << c.what;
        EXPECT_EQ(control->Book().TextAt(0, 2, 3), typed ? L"x" : c.opened == L"=1+1" ? L"2" : L"FS2") << c.what;
    }
    // Typing ends the selection; Escape writes nothing of what was typed.
    Call(control.p, 269, {CComVariant(2), CComVariant(3), CComVariant(L"FS2")});
    Act().BeginEdit(1);
    Act().TypeText(L"FS3");
    EXPECT_FALSE(Act().EditTextSelected());
    Act().CancelEdit();
    EXPECT_EQ(control->Book().TextAt(0, 2, 3), L"FS2");
}

TEST_F(SpreadInteractionTest, SinksCanCancelMovesEditsAndKeys)
{
    sink->cancelLeave = true;
    EXPECT_FALSE(Act().MoveTo(4, 4));
    EXPECT_EQ(control->Book().SheetAt(0).View().activeCol, 1);
    sink->cancelLeave = false;
    sink->cancelEdit = true;
    EXPECT_FALSE(Act().BeginEdit(1));
    EXPECT_FALSE(Act().Editing());
    sink->cancelEdit = false;
    sink->swallowKeys = true;
    EXPECT_EQ(Act().KeyDown(SpreadKey::Down, 0), 0);
    EXPECT_EQ(control->Book().SheetAt(0).View().activeRow, 1);
    sink->swallowKeys = false;
    EXPECT_EQ(Act().KeyDown(SpreadKey::Down, 0), SpreadKey::Down);
    EXPECT_EQ(control->Book().SheetAt(0).View().activeRow, 2);
    // Locked cells of a protected sheet and static texts do not open an editor.
    control->Book().SheetAt(0).SetProtected(true);
    EXPECT_FALSE(Act().BeginEdit(0));
    control->Book().SheetAt(0).SetProtected(false);
    Put(control.p, 22, CComVariant(1));
    Put(control.p, 102, CComVariant(2));
    Put(control.p, 18, CComVariant(5));
    EXPECT_FALSE(Act().BeginEdit(0));
}

TEST_F(SpreadInteractionTest, EditModeThroughTheDispatchSurfaceKeepsPastedText)
{
    // The host's paste: edit mode on, text, edit mode off.
    Call(control.p, 480, {CComVariant(3), CComVariant(2)});
    EXPECT_EQ(Put(control.p, 47, CComVariant(true)), S_OK);
    EXPECT_EQ(Get(control.p, 47).boolVal, VARIANT_TRUE);
    Put(control.p, 22, CComVariant(3));
    Put(control.p, 102, CComVariant(2));
    Put(control.p, -517, CComVariant(L"pasted"));
    EXPECT_EQ(Put(control.p, 47, CComVariant(false)), S_OK);
    EXPECT_EQ(control->Book().TextAt(0, 3, 2), L"pasted");
    EXPECT_EQ(Get(control.p, 47).boolVal, VARIANT_FALSE);
}

TEST_F(SpreadInteractionTest, SheetTabsEnterMovesTipsAndClipboard)
{
    Put(control.p, 386, CComVariant(3));
    EXPECT_TRUE(Act().ShowSheet(2));
    EXPECT_EQ(sink->Take(), (Log{L"122(1,3)"}));
    EXPECT_FALSE(Act().ShowSheet(2));
    // The shown-sheet member raises the same event when the page changes, and none when it stays.
    EXPECT_EQ(Put(control.p, 382, CComVariant(short(2))), S_OK);
    EXPECT_EQ(Put(control.p, 382, CComVariant(short(2))), S_OK);
    EXPECT_EQ(AsLong(Get(control.p, 382)), 2);
    EXPECT_EQ(sink->Take(), (Log{L"122(3,2)"}));
    // Another sheet shown during an edit keeps what was typed.
    Act().MoveTo(3, 3);
    Act().BeginEdit(0);
    Act().TypeText(L"kept");
    EXPECT_TRUE(Act().ShowSheet(0));
    EXPECT_FALSE(Act().Editing());
    EXPECT_EQ(control->Book().TextAt(1, 3, 3), L"kept");
    sink->Take();

    Put(control.p, 46, CComVariant(4)); // Enter moves right
    Act().BeginEdit(0);
    Act().TypeText(L"a");
    Act().KeyDown(SpreadKey::Enter, 0);
    EXPECT_EQ(control->Book().SheetAt(0).View().activeCol, 2);

    std::wstring tip;
    EXPECT_TRUE(Act().TipFor(1, 1, &tip));
    EXPECT_EQ(tip, L"tip text");

    Act().SelectBlock(CellBlock{1, 1, 2, 2});
    Call(control.p, 269, {CComVariant(2), CComVariant(2), CComVariant(L"x")});
    EXPECT_EQ(Act().CopySelection(), L"a\t\r\n\tx");
    Act().MoveTo(5, 5);
    EXPECT_TRUE(Act().Paste(L"1\t2\r\n3\t=E5+F5\r\n", nullptr));
    EXPECT_EQ(control->Book().TextAt(0, 6, 6), L"3");
    Act().SelectBlock(CellBlock{5, 5, 6, 6});
    EXPECT_EQ(Act().CutSelection(), L"1\t2\r\n3\t3");
    EXPECT_EQ(control->Book().TextAt(0, 5, 5), L"");

    sink->Take();
    Put(control.p, 22, CComVariant(7));
    Put(control.p, 102, CComVariant(1));
    Put(control.p, 18, CComVariant(7));
    Act().PressButton(7, 1, true);
    Act().PressButton(8, 1, true); // not a button cell
    Act().RightClick(0, 3, 4, 150, 300);
    EXPECT_EQ(sink->Take(), (Log{L"3(7,1,1)", L"22(0,3,4,150,300)"}));
}

TEST_F(SpreadInteractionTest, DraggedColumnMovesWithItsSettings)
{
    Call(control.p, 269, {CComVariant(1), CComVariant(1), CComVariant(L"first")});
    Call(control.p, 269, {CComVariant(3), CComVariant(1), CComVariant(L"third")});
    control->Book().SheetAt(0).Column(1).size = 30;
    EXPECT_TRUE(Act().MoveColumn(1, 3));
    EXPECT_EQ(control->Book().TextAt(0, 3, 1), L"first");
    EXPECT_EQ(control->Book().TextAt(0, 2, 1), L"third");
    EXPECT_EQ(control->Book().SheetAt(0).ColumnWidth(3), 30);
    EXPECT_EQ(sink->Take().back(), L"128(1,1,3,&)");
}

} // namespace
} // namespace rux::spread
