// Writing a task's name by hand in the chart's floating ink window: what the
// window is given when it opens, and what the task keeps when the ink is
// committed or recognised. The window is a stand-in without a screen.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/CentralDocumentSite.h"
#include "app/shell/actions/ChartInkEditing.h"
#include "app/taskui/recognition/tests/FakeInkControl.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::shell::testing {

namespace {

using recognition::testing::FakeInkControl;

// Each test starts with one task named Call in an otherwise empty tree and with an empty undo
// history, so undo steps counted later come from the test itself.
class ChartInkEditingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
        tree->DeleteAllTasks();
        ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Call"), &task), S_OK);
        Chart()->ClearUndoRedo();
        penMode = Central().PenMode();
    }
    void TearDown() override
    {
        Central().SetPenMode(penMode);
        // The editing object holds a document site on Central() and a callback that returns ink,
        // so it is destroyed before ShellTest::TearDown runs.
        editing.reset();
        task.Release();
        tree.Release();
        Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
    }
    // Created at the first call, so a test can set up pen mode and the fake window first. Later
    // calls return the same object, which the comparison with ink.owner relies on.
    ChartInkEditing& Editing()
    {
        if (!editing)
            editing = std::make_unique<ChartInkEditing>(std::make_unique<CentralDocumentSite>(Central()),
                                                        [this] { return &ink; });
        return *editing;
    }
    std::wstring Attribute(const wchar_t* name)
    {
        CComPtr<IAttributes> attributes;
        CComBSTR value;
        task->get_Attributes(&attributes);
        attributes->GetAttribute(CComBSTR(name), &value);
        return value ? std::wstring(value) : std::wstring();
    }

    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    FakeInkControl ink;
    std::unique_ptr<ChartInkEditing> editing;
    bool penMode = false;
};

TEST_F(ChartInkEditingTest, OnlyPenModeOpensTheWindowWithTheTasksInk)
{
    task->put_TabletData(CComBSTR(L"stored ink"));
    Central().SetPenMode(false);
    // S_FALSE says that the edit was not taken over; the untouched load count and owner show that
    // the window was not even prepared.
    EXPECT_EQ(Editing().EditTaskInPlace(task), S_FALSE);
    EXPECT_EQ(ink.loads, 0);
    EXPECT_EQ(ink.owner, nullptr);

    Central().SetPenMode(true);
    ink.failedLoads = 1;
    EXPECT_EQ(Editing().EditTaskInPlace(task), S_OK);
    // The first load failed and was tried again.
    EXPECT_EQ(ink.loads, 2);
    EXPECT_EQ(ink.ink, L"stored ink");
    EXPECT_EQ(ink.owner, static_cast<ink::IInkControlOwner*>(&Editing()));
    EXPECT_NE(ink.recognize, nullptr);
    EXPECT_EQ(Editing().InkTask(), task.p);
}

// The stored attributes are decimal text: 65280 is 0x00FF00. In the last row red is not a number,
// the fill is empty and the width 9 is out of range, so the window gets 0, 0xFFFFFF and 2.
TEST_F(ChartInkEditingTest, StoredColoursAndWidthReachTheWindow)
{
    const struct {
        const char* what;
        const wchar_t* text;
        const wchar_t* fill;
        const wchar_t* width;
        COLORREF inkColor, fillColor;
        int penWidth;
    } cases[] = {
        {"none stored: the defaults", nullptr, nullptr, nullptr, 0, 0xFFFFFF, 2},
        {"stored", L"255", L"65280", L"4", 255, 65280, 4},
        {"unreadable and out of range: the defaults", L"red", L"", L"9", 0, 0xFFFFFF, 2},
    };
    Central().SetPenMode(true);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const auto set = [&](const wchar_t* name, const wchar_t* value) {
            // A null in the table is written as an empty text, because all rows share one task and
            // the previous row's value would otherwise remain.
            task->SetAttribute(CComBSTR(name), CComBSTR(value ? value : L""));
        };
        set(L"TabletTextColor", test.text);
        set(L"TabletFillColor", test.fill);
        set(L"TabletPenWidth", test.width);
        // Values that no row expects, so a setter that is never called fails the test instead of
        // passing on what the previous row left.
        ink.inkColor = 0x123456;
        ink.fill = 0x123456;
        ink.width = 3;
        ASSERT_EQ(Editing().EditTaskInPlace(task), S_OK);
        EXPECT_EQ(ink.inkColor, test.inkColor);
        EXPECT_EQ(ink.fill, test.fillColor);
        EXPECT_EQ(ink.width, test.penWidth);
    }
}

TEST_F(ChartInkEditingTest, CommittedInkBecomesTheNameInOneUndoStep)
{
    Central().SetPenMode(true);
    ASSERT_EQ(Editing().EditTaskInPlace(task), S_OK);
    // Cleared after the window has opened, so the single step counted below covers the commit
    // alone.
    Chart()->ClearUndoRedo();
    // Changed after opening, so the attributes checked below can only come from reading the window
    // at the commit.
    ink.inkColor = 255;
    ink.fill = 0xF0F0F0;
    ink.width = 3;

    Editing().OnInkCommitted(L"written");

    VARIANT_BOOL handwritten = VARIANT_FALSE;
    CComBSTR data;
    task->get_BitmappedTask(&handwritten);
    task->get_TabletData(&data);
    EXPECT_EQ(handwritten, VARIANT_TRUE);
    EXPECT_EQ(std::wstring(data), L"written");
    EXPECT_EQ(Attribute(L"TabletTextColor"), L"255");
    EXPECT_EQ(Attribute(L"TabletFillColor"), std::to_wstring(0xF0F0F0));
    EXPECT_EQ(Attribute(L"TabletPenWidth"), L"3");
    EXPECT_EQ(UndoSteps(), 1);
    // One undo takes back the ink flag and the attributes together; the width becomes empty again
    // because none was stored before.
    Chart()->Undo(1);
    task->get_BitmappedTask(&handwritten);
    EXPECT_EQ(handwritten, VARIANT_FALSE);
    EXPECT_EQ(Attribute(L"TabletPenWidth"), L"");
}

TEST_F(ChartInkEditingTest, RecognisedTextBecomesTheNameAndTheInkStays)
{
    Central().SetPenMode(true);
    task->put_BitmappedTask(VARIANT_TRUE);
    task->put_TabletData(CComBSTR(L"written"));
    ASSERT_EQ(Editing().EditTaskInPlace(task), S_OK);

    Editing().OnInkRecognized(L"Call the bank");

    // Starts as the opposite of the expected value, so a getter that writes nothing fails the
    // test.
    VARIANT_BOOL handwritten = VARIANT_TRUE;
    CComBSTR name, data;
    task->get_BitmappedTask(&handwritten);
    task->get_Name(&name);
    task->get_TabletData(&data);
    EXPECT_EQ(handwritten, VARIANT_FALSE);
    EXPECT_EQ(std::wstring(name), L"Call the bank");
    EXPECT_EQ(std::wstring(data), L"written");
}

} // namespace

} // namespace rux::shell::testing
