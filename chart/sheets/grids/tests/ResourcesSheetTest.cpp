// Resources edited on their own page, as the user types and presses keys; the
// page is shown (the resources view) unless a test says otherwise.

#include "chart/sheets/grids/tests/SheetsFixture.h"

#include "chart/model/undo/RuxUndoManager.h"
#include "common/text/NumberTexts.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/oleaut/text/tests/LocaleScope.h"
#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/spread/view/CellEditor.h"
#include "platform/spread/view/FixedListBox.h"
#include "platform/spread/view/SpreadView.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/OpenEdits.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

#include <cwchar>
#include <cwctype>
#include <string>
#include <utility>

using rux::model::RuxUndoManager;

namespace rux::sheets {

namespace {

// Answers every message box with a chosen button and keeps the texts.
class DialogDouble : public rux::win::IDialogProvider {
public:
    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return answer;
    }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }

    std::vector<std::wstring> texts;
    int answer = IDYES;
};

// A top-level window that keeps the texts put into its message pane, as the program's frame shows them.
std::vector<std::wstring> paneTexts;

LRESULT MessagePaneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_SETMESSAGESTRING)
        return DefWindowProcW(window, message, wParam, lParam);
    paneTexts.emplace_back(lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"");
    return 0;
}

HWND CreateMessagePaneWindow()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &MessagePaneProcedure;
        windowClass.lpszClassName = L"RuxTest.MessagePane";
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    paneTexts.clear();
    return CreateWindowExW(0, L"RuxTest.MessagePane", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

class ResourcesSheetTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
        RuxUndoManager::Instance().Clear();
        frame_ = CreateMessagePaneWindow();
        owner->window = frame_;
        // The unit field's choices as the language file gives them: the unit keywords' own texts here.
        CComPtr<IFields> fields;
        CComPtr<IField> unit;
        ASSERT_EQ(grids->get_Fields(&fields), S_OK);
        ASSERT_EQ(fields->FindFieldByID(194, &unit), S_OK);
        unit->put_Text(CComBSTR(L"flat,hourly,daily,monthly,weekly,yearly"));
    }
    void TearDown() override
    {
        DestroyWindow(frame_);
        SheetsFixture::TearDown();
    }
    // What the message pane shows now.
    static std::wstring Pane() { return paneTexts.empty() ? std::wstring() : paneTexts.back(); }

    void Show()
    {
        owner->view = gcResourcesView;
        grids->SetSheet(1);
    }

    // The user types text into a cell of page 1 and leaves edit mode.
    void Type(LONG col, LONG row, const CComVariant& value)
    {
        SetCell(1, col, row, value);
        spread->Fire(SpreadEvent::EditMode, {I4(col), I4(row), CComVariant(short(0)), CComVariant(true)});
    }

    void Press(SHORT key, SHORT shift = 0)
    {
        SHORT code = key;
        spread->Fire(SpreadEvent::KeyDown, {ByRef(VT_I2, &code), CComVariant(shift)});
    }

    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        LONG count = 0;
        host->resources.get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IResource> resource;
            CComBSTR name;
            host->resources.Item(i, &resource);
            resource->get_Name(&name);
            names.push_back(name.m_str);
        }
        return names;
    }

    DialogDouble dialogs;
    rux::win::ScopedDialogProvider scopedDialogs{dialogs};
    HWND frame_ = nullptr;
};

TEST_F(ResourcesSheetTest, ANameTypedIntoTheNewRowAddsAResource)
{
    Show();
    EXPECT_EQ(grids->ResourcesSheet().RowCount(), 1);
    Type(1, 1, CComVariant(L"Ann"));
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Ann"});
    EXPECT_EQ(CellText(1, 1, 1), L"Ann");
    EXPECT_EQ(CellText(1, 1, 2), L"");
    EXPECT_EQ(grids->ResourcesSheet().RowCount(), 2);
    EXPECT_EQ(CellText(1, 4, 1), L"flat");
    // The same name in other letters is refused with a message, and the cell is emptied.
    Type(1, 2, CComVariant(L"ANN"));
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Ann"});
    EXPECT_EQ(dialogs.texts, std::vector<std::wstring>{L"sResAlreadyExists"});
    EXPECT_EQ(CellText(1, 1, 2), L"");
    // An empty name does nothing.
    Type(1, 2, CComVariant(L""));
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(ResourcesSheetTest, RefusedValuesPutTheStoredOnesBack)
{
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    ann->put_Cost(20);
    ann->put_Load(50);
    Show();
    RuxUndoManager::Instance().Clear();
    const std::wstring calendar = CellText(1, 2, 1);
    ASSERT_FALSE(calendar.empty());
    struct Case {
        const char* what;
        LONG col;
        CComVariant typed;
        std::wstring shown;
    };
    const Case cases[] = {
        {"a negative cost", 3, CComVariant(-5.0), L"EUR20.00"},
        {"a negative load", 5, CComVariant(-1), L"50"},
        {"an empty name", 1, CComVariant(L""), L"Ann"},
        {"a calendar no calendar is named", 2, CComVariant(L"40"), calendar},
    };
    for (const Case& row : cases) {
        Type(row.col, 1, row.typed);
        const std::wstring shown = CellText(1, row.col, 1);
        EXPECT_EQ(shown.rfind(row.shown, 0), 0u) << row.what << ": " << std::string(shown.begin(), shown.end());
    }
    double cost = 0;
    ann->get_Cost(&cost);
    EXPECT_EQ(cost, 20);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 0);
    // An accepted cost is one undo step.
    Type(3, 1, CComVariant(35.0));
    ann->get_Cost(&cost);
    EXPECT_EQ(cost, 35);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 1);
}

// A cost shows the same whether the row was filled from the resource or the
// cost was typed: the currency symbol and two places, on every row.
TEST_F(ResourcesSheetTest, EveryCostShowsAsCurrencyFilledOrTyped)
{
    host->AddResource(L"Ann")->put_Cost(400);
    host->AddResource(L"Bob")->put_Cost(350.5);
    Show();
    EXPECT_EQ(CellText(1, 3, 1), L"EUR400.00");
    EXPECT_EQ(CellText(1, 3, 2), L"EUR350.50");
    Type(3, 2, CComVariant(12.25));
    EXPECT_EQ(CellText(1, 3, 2), L"EUR12.25");
    // Undone, the cost comes back the way it was shown.
    RuxUndoManager::Instance().Undo();
    EXPECT_EQ(CellText(1, 3, 2), L"EUR350.50");
}

TEST_F(ResourcesSheetTest, DeletingSelectedRowsIsOneUndoStep)
{
    for (const wchar_t* name : {L"R1", L"R2", L"R3", L"R4", L"R5"})
        host->AddResource(name);
    Show();
    RuxUndoManager::Instance().Clear();
    Spread().SetWorkingSheet(1);
    Spread().Put(114, I4(3));
    Spread().Put(115, I4(10));
    Press(46);
    EXPECT_EQ(dialogs.texts, std::vector<std::wstring>{L"sDeleteResource"});
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"R1", L"R2"}));
    EXPECT_EQ(CellText(1, 1, 2), L"R2");
    EXPECT_EQ(CellText(1, 1, 3), L"");
    ASSERT_EQ(RuxUndoManager::Instance().CountUndo(), 1);
    RuxUndoManager::Instance().Undo();
    EXPECT_EQ(Names().size(), 5u);
    // No: nothing goes.
    dialogs.answer = IDNO;
    Press(46);
    EXPECT_EQ(Names().size(), 5u);
}

TEST_F(ResourcesSheetTest, AHiddenSheetIsRefilledWhenShown)
{
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    Show();
    owner->view = gcTasksView;
    grids->SetSheet(-1);
    ann->put_Cost(70);
    EXPECT_TRUE(grids->ResourcesSheet().Stale());
    EXPECT_EQ(CellText(1, 3, 1), L"EUR0.00");
    Show();
    EXPECT_EQ(CellText(1, 3, 1), L"EUR70.00");
    // Rows take the resources' font, the header the default one in bold.
    Spread().SetWorkingSheet(1);
    Spread().Address(5, 1);
    EXPECT_EQ(Spread().GetText(209), L"Sans Resources");
    Spread().Address(5, 0);
    EXPECT_EQ(Spread().GetText(209), L"Sans Default");
    EXPECT_TRUE(Spread().GetBool(207));
}

TEST_F(ResourcesSheetTest, RemovingEveryResourceWhileShownLeavesTheHeadersAndTheNewRow)
{
    host->AddResource(L"Ann");
    host->AddResource(L"Bob");
    Show();
    const std::wstring caption = CellText(1, 1, 0);
    ASSERT_FALSE(caption.empty());
    host->resources.DeleteAll();
    EXPECT_EQ(CellText(1, 1, 0), caption);
    EXPECT_EQ(CellText(1, 1, 1), L"");
    EXPECT_EQ(grids->ResourcesSheet().RowCount(), 1);
}

// The page in a window of its own, typed into and clicked as a user does it.
class ResourcesSheetWindowTest : public ResourcesSheetTest {
protected:
    void SetUp() override
    {
        ResourcesSheetTest::SetUp();
        // Wide enough for every column of the page at once.
        host_ = rux::win::testing::CreateHostWindow(2400, 400);
        CComVariant handle;
        ASSERT_EQ(Spread().Call(601, {I4(HandleToLong(host_)), I4(0), I4(0), I4(2400), I4(400)}, &handle), S_OK);
        sheet_ = HandleFromLong<HWND>(VariantAsLong(handle));
        ASSERT_TRUE(IsWindow(sheet_));
    }
    void TearDown() override
    {
        DestroyWindow(host_);
        rux::win::testing::ProcessEvents();
        ResourcesSheetTest::TearDown();
    }

    // Shows page 1 as the sheet's tab does.
    void ShowPage()
    {
        Show();
        Spread().Put(382, CComVariant(short(1)));
    }
    QRect CellRect(LONG col, LONG row) const { return spread->View()->CellRect(col, row); }
    void ClickCell(LONG col, LONG row) { rux::win::testing::SendClick(sheet_, CellRect(col, row).center()); }
    void DoubleClickCell(LONG col, LONG row)
    {
        const QPoint at = CellRect(col, row).center();
        rux::win::testing::SendClick(sheet_, at);
        rux::win::testing::SendMouse(sheet_, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        rux::win::testing::SendMouse(sheet_, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void ClickRowHeader(LONG row)
    {
        const QRect first = CellRect(1, row);
        rux::win::testing::SendClick(sheet_, QPoint(first.left() / 2, first.center().y()));
    }
    // The key that types the character: a letter's or a digit's own, or the point's and the comma's.
    static int KeyOf(wchar_t character)
    {
        if (std::iswalnum(character) || character == L' ')
            return int(std::towupper(character));
        return character == L'.'   ? VK_OEM_PERIOD
               : character == L',' ? VK_OEM_COMMA
               : character == L'-' ? VK_OEM_MINUS
                                   : 0;
    }
    // Types the text on the active cell, which opens its editor, and leaves the editor open.
    void TypeInto(const std::wstring& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::wstring character(1, text[i]);
            rux::win::testing::PressKeyInFocus(KeyOf(text[i]), character.c_str());
        }
    }
    // Types the text on the active cell, which opens its editor, and ends the edit with the key.
    void TypeAndEnd(const std::wstring& text, int endingVirtualKey)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::wstring character(1, text[i]);
            rux::win::testing::PressKeyInFocus(KeyOf(text[i]), character.c_str());
            if (i == 0) {
                ASSERT_NE(spread->View()->Editor(), nullptr) << "typing opens the cell's editor";
            }
        }
        rux::win::testing::PressKeyInFocus(endingVirtualKey);
    }
    void PressKey(int virtualKey) { rux::win::testing::PressKeyInFocus(virtualKey); }
    LONG ActiveCol() const { return Spread().GetLong(2, -1); }
    LONG ActiveRow() const { return Spread().GetLong(3, -1); }
    double CostOf(LONG index)
    {
        CComPtr<IResource> resource;
        double cost = -1;
        if (SUCCEEDED(host->resources.Item(index, &resource)))
            resource->get_Cost(&cost);
        return cost;
    }

    HWND host_ = nullptr;
    HWND sheet_ = nullptr;
};

TEST_F(ResourcesSheetWindowTest, TabAfterANewNameGoesOnInTheNewResourcesRow)
{
    host->AddResource(L"Ann");
    ShowPage();
    ClickCell(1, 2);
    TypeAndEnd(L"Bob", VK_TAB);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
    EXPECT_EQ(ActiveRow(), 2) << "Tab stays in Bob's row";
    EXPECT_EQ(ActiveCol(), 2);
    PressKey(VK_TAB);
    TypeAndEnd(L"40", VK_RETURN);
    EXPECT_EQ(CostOf(1), 40.0);
    EXPECT_EQ(CostOf(0), 0.0);
    EXPECT_NE(CellText(1, 3, 2).find(L"40"), std::wstring::npos) << "the row shows the cost";
}

// A double-clicked cell opens with its text, and Enter without typing leaves the resource as it was in every
// column, even a unit that none of the sheet's unit words names, with no undo step.
TEST_F(ResourcesSheetWindowTest, ADoubleClickedCellLeftWithEnterKeepsTheResource)
{
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    ann->put_Cost(20);
    ann->put_Load(50);
    ann->put_EMail(CComBSTR(L"ann@example.org"));
    ann->put_Unit(CComBSTR(L"piecework"));
    ShowPage();
    RuxUndoManager::Instance().Clear();
    for (const LONG col : {1, 2, 3, 4, 5, 6}) {
        const std::wstring shown = CellText(1, col, 1);
        DoubleClickCell(col, 1);
        ASSERT_NE(spread->View()->Editor(), nullptr) << col;
        Spread().Address(col, 1);
        EXPECT_EQ(Spread().GetText(-517), shown) << col << ": the editor opens with the cell's text";
        PressKey(VK_RETURN);
        EXPECT_EQ(spread->View()->Editor(), nullptr) << col;
        EXPECT_EQ(CellText(1, col, 1), shown) << col;
    }
    CComBSTR name, mail, unit;
    double cost = 0;
    LONG load = 0;
    ann->get_Name(&name);
    ann->get_EMail(&mail);
    ann->get_Unit(&unit);
    ann->get_Cost(&cost);
    ann->get_Load(&load);
    EXPECT_STREQ(name.m_str, L"Ann");
    EXPECT_STREQ(mail.m_str, L"ann@example.org");
    EXPECT_STREQ(unit.m_str, L"piecework");
    EXPECT_EQ(cost, 20);
    EXPECT_EQ(load, 50);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 0);
}

// A German user's cost is read whole: with a point as decimal mark, with grouping points, or refused, when no
// number, with the stored cost shown again.
TEST_F(ResourcesSheetWindowTest, UnderADecimalCommaATypedCostIsReadWholeOrRefused)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    host->AddResource(L"Ann");
    ShowPage();
    ClickCell(1, 2);
    TypeAndEnd(L"Bob", VK_TAB);
    PressKey(VK_TAB);
    TypeAndEnd(L"12.5", VK_RETURN);
    EXPECT_EQ(CostOf(1), 12.5);
    EXPECT_NE(CellText(1, 3, 2).find(L"12,50"), std::wstring::npos);
    const struct {
        const wchar_t* typed;
        double cost;
        const wchar_t* shown;
    } cases[] = {
        {L"1.234,50", 1234.5, L"1234,50"},
        {L"7.5", 7.5, L"7,50"},
        {L"12.5.1", 7.5, L"7,50"},
        {L"1.5,5", 7.5, L"7,50"},
    };
    for (const auto& c : cases) {
        ClickCell(3, 2);
        TypeAndEnd(c.typed, VK_RETURN);
        const std::string typed(c.typed, c.typed + std::wcslen(c.typed));
        EXPECT_EQ(CostOf(1), c.cost) << typed;
        const std::wstring shown = CellText(1, 3, 2);
        EXPECT_NE(shown.find(c.shown), std::wstring::npos)
            << typed << " shows " << std::string(shown.begin(), shown.end());
    }
}

TEST_F(ResourcesSheetWindowTest, DeleteOnARowHeaderRemovesTheResourceOrLeavesTheRow)
{
    for (const wchar_t* name : {L"R1", L"R2", L"R3"})
        host->AddResource(name);
    ShowPage();
    RuxUndoManager::Instance().Clear();
    // No: the row shows its resource as before.
    dialogs.answer = IDNO;
    ClickRowHeader(2);
    PressKey(VK_DELETE);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"R1", L"R2", L"R3"}));
    EXPECT_EQ(CellText(1, 1, 2), L"R2");
    EXPECT_EQ(CellText(1, 4, 2), L"flat");
    // Yes: the resource goes with its row, in one undo step.
    dialogs.answer = IDYES;
    ClickRowHeader(2);
    PressKey(VK_DELETE);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"R1", L"R3"}));
    EXPECT_EQ(CellText(1, 1, 2), L"R3");
    EXPECT_EQ(CellText(1, 4, 2), L"flat");
    EXPECT_EQ(CellText(1, 1, 3), L"");
    EXPECT_EQ(dialogs.texts.size(), 2u);
    ASSERT_EQ(RuxUndoManager::Instance().CountUndo(), 1);
    RuxUndoManager::Instance().Undo();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"R1", L"R2", L"R3"}));
}

// Ctrl+X on the page goes to the application's Cut, which keeps the resources'
// cells there; the sheet empties none of them itself.
TEST_F(ResourcesSheetWindowTest, CtrlXLeavesTheResourcesAndTheirCellsToTheCutCommand)
{
    host->AddResource(L"R1");
    ShowPage();
    ClickCell(1, 1);
    owner->events.clear();
    rux::win::testing::PressKeyInFocus('X', L"", 2);
    rux::win::testing::ReleaseKeyInFocus('X', 2);
    EXPECT_EQ(owner->Events("Clipboard"), std::vector<std::string>{"ClipboardCut"});
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"R1"});
    EXPECT_EQ(CellText(1, 1, 1), L"R1");
}

// A unit the list does not hold opens as it is, with no entry chosen; its first entry picked is stored, and a
// typed unit is the entry that begins with the whole typed text.
TEST_F(ResourcesSheetWindowTest, AUnitOutsideTheListOpensAsItIsAndAnyPickedEntryIsStored)
{
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    ann->put_Unit(CComBSTR(L"piecework"));
    ShowPage();
    DoubleClickCell(4, 1);
    ASSERT_NE(spread->View()->Editor(), nullptr);
    auto* list = dynamic_cast<rux::spread::FixedListBox*>(spread->View()->Editor()->Widget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(spread->View()->Editor()->Text(), L"piecework");
    list->setCurrentIndex(0);
    PressKey(VK_RETURN);
    CComBSTR unit;
    ann->get_Unit(&unit);
    EXPECT_STREQ(unit.m_str, L"flat");
}

// What a resource holds in the field a column shows, as text.
std::wstring Stored(IResource* resource, LONG col)
{
    CComBSTR text;
    switch (col) {
    case 1: resource->get_Name(&text); break;
    case 2: {
        CComPtr<ICalendar> calendar;
        if (SUCCEEDED(resource->get_Calendar(&calendar)) && calendar != nullptr)
            calendar->get_Name(&text);
        break;
    }
    case 3: {
        double cost = 0;
        resource->get_Cost(&cost);
        return rux::common::FormatDouble(cost);
    }
    case 4: resource->get_Unit(&text); break;
    case 5: {
        LONG load = 0;
        resource->get_Load(&load);
        return std::to_wstring(load);
    }
    case 6: resource->get_EMail(&text); break;
    case 7: resource->get_Group(&text); break;
    case 8: resource->get_Code(&text); break;
    default: resource->get_UserField(col - 9, &text); break;
    }
    return text.m_str != nullptr ? std::wstring(text.m_str) : std::wstring();
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Every editable column, ended every way an edit ends in the sheet: Enter, Tab, a click on another cell, an
// arrow key and a command started elsewhere store what was typed, Escape keeps the resource as it was.
TEST_F(ResourcesSheetWindowTest, EveryColumnIsStoredByEveryWayAnEditEndsAndKeptByEscape)
{
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    host->AddResource(L"Bob");
    ShowPage();
    const struct {
        LONG col;
        const wchar_t* typed;
        const wchar_t* stored;
    } columns[] = {
        {1, L"Anna", L"Anna"}, {2, L"ni", L"Night"},  {3, L"12.5", L"12.5"}, {4, L"ho", L"hourly"},
        {5, L"75", L"75"},     {6, L"mail", L"mail"}, {7, L"grp", L"grp"},   {8, L"c7", L"c7"},
        {9, L"u1", L"u1"},     {10, L"u2", L"u2"},    {11, L"u3", L"u3"},    {12, L"u4", L"u4"},
    };
    constexpr int kClick = 0;
    constexpr int kCommand = -1; // a command, a save, a tab switch or a close: every open edit ends first
    const struct {
        const char* name;
        int key;
        bool stores;
    } ways[] = {
        {"Enter", VK_RETURN, true}, {"Tab", VK_TAB, true},        {"a click", kClick, true},
        {"Down", VK_DOWN, true},    {"Escape", VK_ESCAPE, false}, {"a command", kCommand, true},
    };
    for (const auto& way : ways)
        for (const auto& column : columns) {
            // Ann as she was before every edit.
            ann->put_Name(CComBSTR(L"Ann"));
            ann->put_Calendar(host->standard);
            ann->put_Cost(20);
            ann->put_Unit(CComBSTR(L"flat"));
            ann->put_Load(50);
            for (LONG col = 6; col <= 12; ++col)
                ann->put_UserField(col - 9, CComBSTR(L""));
            ann->put_EMail(CComBSTR(L""));
            ann->put_Group(CComBSTR(L""));
            ann->put_Code(CComBSTR(L""));
            const std::wstring before = Stored(ann, column.col);
            // Home brings the first column back into sight, wherever the last edit left the cursor.
            PressKey(VK_HOME);
            ClickCell(column.col, 1);
            ASSERT_EQ(ActiveCol(), column.col);
            TypeInto(column.typed);
            ASSERT_NE(spread->View()->Editor(), nullptr) << way.name << ", column " << column.col;
            if (way.key == kCommand) {
                EXPECT_TRUE(rux::win::EndOpenEdits()) << way.name << ", column " << column.col;
            } else if (way.key == kClick) {
                ClickCell(1, 2);
            } else {
                PressKey(way.key);
            }
            EXPECT_EQ(spread->View()->Editor(), nullptr) << way.name << ", column " << column.col;
            if (way.key == kCommand) {
                EXPECT_EQ(std::make_pair(ActiveCol(), ActiveRow()), std::make_pair(column.col, LONG{1}))
                    << "a command leaves the cell active, column " << column.col;
            }
            EXPECT_EQ(Stored(ann, column.col), way.stores ? std::wstring(column.stored) : before)
                << way.name << ", column " << column.col;
            EXPECT_EQ(CellText(1, column.col, 1).find(way.stores ? column.stored : before.c_str()) ==
                          std::wstring::npos,
                      false)
                << way.name << ", column " << column.col << " shows " << Narrow(CellText(1, column.col, 1));
        }
}

// Every text the sheet does not store is refused with a word: the message pane names the column and the text until
// the next edit, and the row shows the resource as it is.
TEST_F(ResourcesSheetWindowTest, ARefusedTextIsNamedInTheMessagePaneAndStoresNothing)
{
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    ann->put_Cost(20);
    ann->put_Load(50);
    ann->put_Unit(CComBSTR(L"daily"));
    host->AddResource(L"Bob");
    ShowPage();
    const rux::test::LocaleScope english(EnglishUnitedStatesProfile());
    RuxUndoManager::Instance().Clear();
    const struct {
        LONG col;
        const wchar_t* typed;
        const wchar_t* caption;
    } cases[] = {
        {5, L"99999999", L"sLoad"},
        {5, L"10001", L"sLoad"},
        {5, L"-1", L"sLoad"},
        {5, L"a", L"sLoad"},
        // A load is a whole percent: a fraction is neither rounded nor cut.
        {5, L"2.5", L"sLoad"},
        {5, L"49.9", L"sLoad"},
        {3, L"-1", L"sCaptionResCost"},
        {3, L"a", L"sCaptionResCost"},
        {3, L"2,5", L"sCaptionResCost"},
        {3, L"1e309", L"sCaptionResCost"},
        {4, L"xyz", L"sCaptionResUnit"},
        {2, L"abc", L"sCaptionCalendar"},
        // Two resources of one name would open as one.
        {1, L"Bob", L"sCaptionResName"},
        {1, L"BOB", L"sCaptionResName"},
    };
    for (const auto& c : cases) {
        const std::wstring before = Stored(ann, c.col);
        const std::wstring shown = CellText(1, c.col, 1);
        ClickCell(c.col, 1);
        TypeInto(c.typed);
        PressKey(VK_RETURN);
        const std::string what = Narrow(c.typed) + " in column " + std::to_string(c.col);
        EXPECT_EQ(Stored(ann, c.col), before) << what;
        EXPECT_EQ(CellText(1, c.col, 1), shown) << what;
        EXPECT_EQ(Pane().rfind(std::wstring(c.caption) + L": \"" + c.typed + L"\"", 0), 0u)
            << what << " says " << Narrow(Pane());
    }
    // An emptied name is refused the same way.
    Type(1, 1, CComVariant(L""));
    EXPECT_EQ(Stored(ann, 1), L"Ann");
    EXPECT_EQ(Pane().rfind(L"sCaptionResName: \"\"", 0), 0u) << Narrow(Pane());
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 0);
    // The next edit clears the word, and the largest load a document keeps is stored.
    ClickCell(5, 1);
    TypeInto(L"10000");
    EXPECT_EQ(Pane(), L"");
    PressKey(VK_RETURN);
    EXPECT_EQ(Stored(ann, 5), L"10000");
    EXPECT_EQ(Pane(), L"");
}

// A cost is read with the symbol the sheet shows or the locale's, before or after the amount.
TEST_F(ResourcesSheetWindowTest, ACostIsReadWithTheShownOrTheLocalesCurrencySymbol)
{
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    ShowPage();
    rux::LocaleProfile german = rux::test::GermanProfile();
    german.currencySymbol = L"\u20AC";
    german.currencySymbolFirst = false;
    const struct {
        bool underGerman;
        const wchar_t* typed;
        const wchar_t* stored;
    } cases[] = {
        {false, L"$12.50", L"12.5"},      {false, L"EUR7.25", L"7.25"}, {false, L"$ 3", L"3"},
        {true, L"12,50 \u20AC", L"12.5"}, {true, L"EUR 8,75", L"8.75"}, {true, L"4\u20AC", L"4"},
    };
    for (const auto& c : cases) {
        const rux::test::LocaleScope locale(c.underGerman ? german : EnglishUnitedStatesProfile());
        ann->put_Cost(1);
        Type(3, 1, CComVariant(c.typed));
        EXPECT_EQ(Stored(ann, 3), c.stored) << Narrow(c.typed) << (c.underGerman ? " under German" : "");
        EXPECT_EQ(Pane(), L"") << Narrow(Pane());
    }
    // The largest cost a document keeps is stored; the largest number there is, or one with more digits than a
    // document keeps, is refused.
    Type(3, 1, CComVariant(1.79769313486231e308));
    EXPECT_EQ(Stored(ann, 3), L"1.79769313486231e+308");
    const struct {
        double cost;
        const wchar_t* named;
    } refused[] = {{1.7976931348623157e308, L"1.7976931348623157e+308"},
                   {0.12345678901234566, L"0.12345678901234566"},
                   {-0.1, L"-0.1"}};
    for (const auto& r : refused) {
        Type(3, 1, CComVariant(r.cost));
        EXPECT_EQ(Stored(ann, 3), L"1.79769313486231e+308");
        EXPECT_EQ(Pane().rfind(L"sCaptionResCost: \"" + std::wstring(r.named) + L"\"", 0), 0u) << Narrow(Pane());
    }
}

} // namespace

} // namespace rux::sheets
