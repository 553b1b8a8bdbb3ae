// Keys typed into the project view as a user types them: characters into the
// spreadsheet's window, Tab into its cell editor, offered first to the chart
// control as the main window offers every key, and the sheet's and the
// document's events handled by the add-in's own sheet half.

#include "addins/taskscope/TaskscopeSheet.h"
#include "addins/taskscope/commands/tests/HostDouble.h"
#include "addins/taskscope/edit/tests/EditFixture.h"
#include "addins/taskscope/formatting/DateTexts.h"
#include "addins/taskscope/sheet/RowValues.h"
#include "addins/taskscope/sheet/tests/ControlEventAdvice.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/OpenEdits.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace rux::taskscope::tests {

namespace {

// The chart control's task and transaction events passed to the sheet half's document handler.
class DocumentEventRelay final : private _IGanttChartControlEventsHandler {
public:
    DocumentEventRelay(IGanttChartControl* control, _IDocumentEventsHandler& handler)
        : handler_(handler), advice_(control, *this)
    {
    }

    bool Connected() const { return advice_.Connected(); }

private:
    static LONG IdOf(ITask* task) { return ControlEventAdvice::IdOf(task); }
    HRESULT TaskAdded(ITask* task) override { return handler_.TaskNew(IdOf(task)); }
    HRESULT TaskDeleted(ITask* task) override { return handler_.TaskDelete(IdOf(task)); }
    HRESULT TaskChanged(ITask* task, RuxTaskProperty bits) override { return handler_.TaskUpdate(IdOf(task), bits); }
    HRESULT BeginningTransaction(BSTR caption) override { return handler_.BeginningTransaction(caption); }
    HRESULT EndingTransaction() override { return handler_.EndingTransaction(); }

    _IDocumentEventsHandler& handler_;
    ControlEventAdvice advice_;
};

constexpr unsigned kShift = 1;

// The program's window as the view finds it through the host: the text last put into its message pane.
class MessagePane {
public:
    MessagePane()
    {
        static const bool registered = [] {
            WNDCLASSW description{};
            description.lpfnWndProc = &MessagePane::Procedure;
            description.lpszClassName = L"RuxTaskscopeTest.MessagePane";
            return RegisterClassW(&description) != 0;
        }();
        if (registered)
            window = CreateWindowExW(0, L"RuxTaskscopeTest.MessagePane", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
        Shown().clear();
    }
    ~MessagePane() { DestroyWindow(window); }
    MessagePane(const MessagePane&) = delete;
    MessagePane& operator=(const MessagePane&) = delete;

    static std::wstring& Shown()
    {
        static std::wstring text;
        return text;
    }

    HWND window = nullptr;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_SETMESSAGESTRING) {
            Shown() = lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"";
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

class TypingKeysTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        host = MakeComObject<ApplicationDouble>();
        host->window = HandleToLong(pane.window);
        shared.application = host;
        AddTask(nullptr, L"First");
        AddTask(nullptr, L"Second");
        view = CreateTaskscopeSheet(shared);
        relay = std::make_unique<DocumentEventRelay>(control, view->DocumentEvents());
        ASSERT_TRUE(relay->Connected());
        ASSERT_EQ(view->DocumentEvents().FileOpen(nullptr), S_OK);
        ASSERT_NE(shared.sheet, nullptr);
        ASSERT_EQ(shared.sheet->put_Active(VARIANT_TRUE), S_OK);
        LONG handle = 0;
        ASSERT_EQ(control->get_SpreadHandle(&handle), S_OK);
        spreadWindow = HandleFromLong<HWND>(handle);
        ASSERT_NE(spreadWindow, nullptr);
    }
    void TearDown() override
    {
        relay.reset();
        view.reset();
        EditFixture::TearDown();
    }

    LONG SheetCol(const wchar_t* column) const
    {
        LONG col = -1;
        shared.sheet->GetColFromID(CComBSTR(column), &col);
        return col;
    }
    // The text typed on the active cell: its first character opens the cell's editor, the rest go there.
    // A capital first letter is typed with Shift, released once the editor has the keys. A mark that is
    // no letter or digit comes as its character alone: its code would name another key.
    void TypeCharacters(const std::wstring& text)
    {
        const bool capital = std::iswupper(text.front()) != 0;
        SetFocus(spreadWindow);
        if (capital)
            rux::win::testing::PressKeyInFocus(VK_SHIFT, L"", kShift);
        SendMessageW(spreadWindow, WM_CHAR, text.front(), 0);
        rux::win::testing::ProcessEvents();
        ASSERT_NE(GetFocus(), spreadWindow) << "the cell's editor has the keys";
        if (capital)
            rux::win::testing::ReleaseKeyInFocus(VK_SHIFT);
        for (wchar_t character : text.substr(1)) {
            const wchar_t typed[] = {character, L'\0'};
            rux::win::testing::PressKeyInFocus(std::iswalnum(character) != 0 ? std::towupper(character) : 0, typed);
        }
        rux::win::testing::ProcessEvents();
    }
    // A key pressed in the cell editor, offered to the chart control first as the main window does.
    void PressInEditor(short virtualKey)
    {
        VARIANT_BOOL handled = VARIANT_FALSE;
        ASSERT_EQ(control->IsKeyDownHandled(virtualKey, &handled), S_OK);
        ASSERT_EQ(handled, VARIANT_FALSE);
        rux::win::testing::PressKeyInFocus(virtualKey);
        rux::win::testing::ProcessEvents();
    }
    // F2 on the active cell, offered to the chart control first: the cell opens with its text.
    void OpenActiveCell()
    {
        VARIANT_BOOL handled = VARIANT_FALSE;
        ASSERT_EQ(control->IsKeyDownHandled(VK_F2, &handled), S_OK);
        SetFocus(spreadWindow);
        rux::win::testing::PressKeyInFocus(VK_F2);
        rux::win::testing::ProcessEvents();
        VARIANT_BOOL editing = VARIANT_FALSE;
        shared.sheet->get_EditMode(&editing);
        ASSERT_EQ(editing, VARIANT_TRUE);
    }
    // A click on the cell, at its middle.
    void ClickCell(LONG col, LONG row)
    {
        LONG x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(shared.sheet->GetCellPos(col, row, &x, &y, &width, &height), VARIANT_TRUE);
        const int perInch = 96;
        const int twipsPerInch = 1440;
        rux::win::testing::SendClick(
            spreadWindow, QPoint((x + width / 2) * perInch / twipsPerInch, (y + height / 2) * perInch / twipsPerInch));
        rux::win::testing::ProcessEvents();
    }
    // kCommand: a command, a save or a close, which ends every open edit before it reads the document.
    // kChartTab: the Gantt chart's tab, and back to the sheet.
    enum class Ending { kEnter, kTab, kClickBelow, kEscape, kCommand, kChartTab };
    static const char* NameOf(Ending ending)
    {
        switch (ending) {
        case Ending::kEnter: return "Enter";
        case Ending::kTab: return "Tab";
        case Ending::kClickBelow: return "a click on the cell below";
        case Ending::kEscape: return "Escape";
        case Ending::kCommand: return "a command";
        case Ending::kChartTab: return "the chart's tab";
        }
        return "";
    }
    // Ends the edit of the active cell at (col, row).
    void EndEdit(Ending ending, LONG col, LONG row)
    {
        switch (ending) {
        case Ending::kEnter: return PressInEditor(VK_RETURN);
        case Ending::kTab: return PressInEditor(VK_TAB);
        case Ending::kClickBelow: return ClickCell(col, row + 1);
        case Ending::kEscape: return PressInEditor(VK_ESCAPE);
        case Ending::kCommand: EXPECT_TRUE(rux::win::EndOpenEdits()); return rux::win::testing::ProcessEvents();
        case Ending::kChartTab: return ShowChartAndSheetAgain();
        }
    }
    void ShowChartAndSheetAgain()
    {
        LONG sheet = 0;
        ASSERT_EQ(control->get_CurrentList(&sheet), S_OK);
        ASSERT_EQ(control->put_CurrentList(0), S_OK);
        EXPECT_EQ(shared.sheet->put_Active(VARIANT_TRUE), S_OK);
        rux::win::testing::ProcessEvents();
    }
    // Whether the active cell moves down after the edit, as Enter and a click below move it.
    static bool MovesDown(Ending ending) { return ending == Ending::kEnter || ending == Ending::kClickBelow; }
    // The task's resource names, each followed by ";".
    std::wstring ResourceList(ITask* task) const
    {
        std::wstring names;
        for (const std::wstring& name : ResourceNames(task))
            names += name + L";";
        return names;
    }
    std::pair<LONG, LONG> ActiveCell() const
    {
        LONG col = 0;
        LONG row = 0;
        shared.sheet->get_ActiveCol(&col);
        shared.sheet->get_ActiveRow(&row);
        return {col, row};
    }
    std::wstring SheetCell(const wchar_t* column, LONG row) const
    {
        shared.sheet->put_Col(SheetCol(column));
        shared.sheet->put_Row(row);
        CComBSTR text;
        shared.sheet->get_Text(&text);
        return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str);
    }

    MessagePane pane;
    CComPtr<ApplicationDouble> host;
    std::unique_ptr<TaskscopeSheet> view;
    std::unique_ptr<DocumentEventRelay> relay;
    HWND spreadWindow = nullptr;
};

// Tab after a name typed in the blank row: the new task is made and the next
// cell of its row is the active one, as after a name typed on a task's row,
// also when the name began with a capital typed with Shift; Enter there goes
// down to the blank row again.
TEST_F(TypingKeysTest, TabAfterANameTypedInTheBlankRowGoesOnInTheNewTasksRow)
{
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    const LONG name = SheetCol(L"Task Name");
    struct Case {
        const char* what;
        LONG row;
        const wchar_t* text;
        LONG tasks;
    };
    for (const Case& c : {Case{"a task's row", 2, L"Renamed", 2}, Case{"the blank row", 3, L"Third", 3}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(shared.sheet->SetActiveCell(name, c.row), S_OK);
        TypeCharacters(c.text);
        VARIANT_BOOL editing = VARIANT_FALSE;
        shared.sheet->get_EditMode(&editing);
        ASSERT_EQ(editing, VARIANT_TRUE);
        PressInEditor(VK_TAB);
        EXPECT_EQ(Count(roots), c.tasks);
        EXPECT_EQ(SheetCell(L"Task Name", c.row), c.text);
        EXPECT_EQ(ActiveCell(), std::make_pair(name + 1, c.row));
    }
    // The cell Tab went to takes the next value for the new task.
    TypeCharacters(L"3");
    PressInEditor(VK_RETURN);
    EXPECT_EQ(SheetCell(L"Task Name", 3), L"Third");
    EXPECT_EQ(SheetCell(L"Duration", 3).rfind(L"3 ", 0), 0u) << SheetCell(L"Duration", 3);
    EXPECT_EQ(Count(roots), 3);
    EXPECT_EQ(ActiveCell().second, 4);
}

// A task's value as a text, to compare before and after an edit.
using TaskReader = std::function<std::wstring(ITask*)>;

std::wstring Text(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

// A date as the user's locale writes it, which is how it is typed.
std::wstring UserDateText(DATE date)
{
    CComBSTR text;
    VarBstrFromDate(std::floor(date), 0, VAR_DATEVALUEONLY, &text);
    return Text(text);
}

// A date typed as the view shows it: the fixture's document writes dates day first.
std::wstring ShownDateText(DATE date)
{
    return Text(FormatDateAs(1, date));
}

// Each predecessor's name after its type code: "FS Third".
std::wstring PredecessorTexts(ITask* task)
{
    static const wchar_t* const codes[] = {L"SS", L"SF", L"FS", L"FF"};
    CComPtr<ITaskDependencies> predecessors;
    LONG count = 0;
    task->get_Predecessors(&predecessors);
    predecessors->get_Count(&count);
    std::wstring text;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITaskDependency> dependency;
        CComPtr<ITask> other;
        RuxDependencyType type = dtFinishToStart;
        CComBSTR name;
        predecessors->Item(at, &dependency);
        dependency->get_PairTask(&other);
        dependency->get_Type(&type);
        other->get_Name(&name);
        text += std::wstring(codes[type]) + L" " + Text(name) + L";";
    }
    return text;
}

const TaskReader kName = [](ITask* task) {
    CComBSTR name;
    task->get_Name(&name);
    return Text(name);
};
// In days of the default eight hours.
const TaskReader kDays = [](ITask* task) {
    double days = 0;
    task->get_Duration(&days);
    return std::to_wstring(days * 24 / 8);
};
const TaskReader kPercent = [](ITask* task) {
    LONG percent = 0;
    task->get_PercentComplete(&percent);
    return std::to_wstring(percent);
};
const TaskReader kPriority = [](ITask* task) {
    RuxPriority priority = prNone;
    task->get_Priority(&priority);
    return std::to_wstring(priority);
};
const TaskReader kStart = [](ITask* task) {
    DATE date = 0;
    task->get_StartDate(&date);
    return UserDateText(date);
};
const TaskReader kEnd = [](ITask* task) {
    DATE date = 0;
    task->get_EndDate(&date);
    return UserDateText(date);
};
const TaskReader kLink = [](ITask* task) {
    CComBSTR link;
    task->get_Link(&link);
    return Text(link);
};
const TaskReader kUser1 = [](ITask* task) {
    CComBSTR value;
    task->get_UserProperty(0, &value);
    return Text(value);
};

// Every editable column of a task's row, with a text to type into it for each way an edit ends and what
// the task holds after it.
struct ColumnEdit {
    const wchar_t* column;
    std::wstring typed[3];
    std::wstring held[3];
    TaskReader read;
};

std::vector<ColumnEdit> EditsOfEveryColumn(const TaskReader& resources)
{
    return {
        {L"Task Name", {L"Moving", L"Packing", L"Cleaning"}, {L"Moving", L"Packing", L"Cleaning"}, kName},
        {L"Duration",
         {L"4", L"5d", L"6 days"},
         {std::to_wstring(4.0), std::to_wstring(5.0), std::to_wstring(6.0)},
         kDays},
        {L"Percent Done", {L"25", L"35", L"45"}, {L"25", L"35", L"45"}, kPercent},
        {L"Priority", {L"4", L"5", L"6"}, {L"4", L"5", L"6"}, kPriority},
        {L"Start Date",
         {ShownDateText(CalendarDay(2030, 3, 4)), ShownDateText(CalendarDay(2030, 3, 5)),
          ShownDateText(CalendarDay(2030, 3, 6))},
         {UserDateText(CalendarDay(2030, 3, 4)), UserDateText(CalendarDay(2030, 3, 5)),
          UserDateText(CalendarDay(2030, 3, 6))},
         kStart},
        {L"End Date",
         {ShownDateText(CalendarDay(2030, 3, 15)), ShownDateText(CalendarDay(2030, 3, 14)),
          ShownDateText(CalendarDay(2030, 3, 13))},
         {UserDateText(CalendarDay(2030, 3, 15)), UserDateText(CalendarDay(2030, 3, 14)),
          UserDateText(CalendarDay(2030, 3, 13))},
         kEnd},
        {L"Depend", {L"FS3", L"SS3", L"FF3"}, {L"FS Third;", L"SS Third;", L"FF Third;"}, PredecessorTexts},
        {L"Resources", {L"Crane", L"Drill", L"Mixer"}, {L"Crane;", L"Drill;", L"Mixer;"}, resources},
        {L"Link", {L"site", L"plan", L"map"}, {L"site", L"plan", L"map"}, kLink},
        {L"User1", {L"north", L"south", L"east"}, {L"north", L"south", L"east"}, kUser1},
    };
}

// Whichever way an edit ends, Enter, Tab, a click on the next row's cell, a command or the chart's tab,
// what was typed goes into the task of the edited row and the next row's task keeps what it held. Enter
// moves down, Tab right, a click to the clicked cell; a command and a tab switch leave the cell active.
TEST_F(TypingKeysTest, AnEditWritesTheTaskOfItsOwnRowWhicheverWayItEnds)
{
    AddTask(nullptr, L"Third");
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    CComPtr<ITask> first;
    CComPtr<ITask> second;
    roots->Item(0, &first);
    roots->Item(1, &second);
    const Ending endings[] = {Ending::kEnter, Ending::kTab, Ending::kClickBelow, Ending::kCommand, Ending::kChartTab};
    for (const ColumnEdit& edit : EditsOfEveryColumn([this](ITask* task) { return ResourceList(task); })) {
        for (std::size_t way = 0; way < std::size(endings); ++way) {
            SCOPED_TRACE(testing::Message() << std::string(edit.column, edit.column + std::wcslen(edit.column)) << ", "
                                            << NameOf(endings[way]));
            // Each way types another text than the cell holds.
            const std::size_t at = way % 3;
            const LONG col = SheetCol(edit.column);
            const std::wstring nextBefore = edit.read(second);
            ASSERT_EQ(shared.sheet->SetActiveCell(col, 1), S_OK);
            TypeCharacters(edit.typed[at]);
            EndEdit(endings[way], col, 1);
            EXPECT_EQ(edit.read(first), edit.held[at]);
            EXPECT_EQ(edit.read(second), nextBefore);
            EXPECT_EQ(ActiveCell().second, MovesDown(endings[way]) ? 2 : 1);
            if (endings[way] != Ending::kTab) {
                EXPECT_EQ(ActiveCell().first, col) << "only Tab moves across";
            }
            VARIANT_BOOL editing = VARIANT_TRUE;
            shared.sheet->get_EditMode(&editing);
            EXPECT_EQ(editing, VARIANT_FALSE);
        }
    }
}

// A cell opened and left without typing writes nothing: no undo step, the task as it was, the cell as it
// was, whichever way the edit ends. A duration of one hour shows as 0.13 days, which read back would be
// another duration. Escape cancels what was typed and leaves the active cell where it is.
// A text a column refuses leaves the task as it was, is named with the column's caption in the program's
// message pane, and keeps the active cell on its cell whichever way the edit ended. The word stays until
// the next edit writes.
TEST_F(TypingKeysTest, ARefusedTextIsNamedAndKeepsItsCellActiveWhicheverWayTheEditEnds)
{
    AddTask(nullptr, L"Third");
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    CComPtr<ITask> first;
    roots->Item(0, &first);
    struct Refusal {
        const wchar_t* column;
        const wchar_t* typed;
        TaskReader read;
    };
    const Refusal refusals[] = {
        {L"Duration", L"abc", kDays},          {L"Duration", L"2d 4h", kDays},
        {L"Percent Done", L"x5", kPercent},    {L"Priority", L"high", kPriority},
        {L"Percent Done", L"25.5%", kPercent}, {L"Priority", L"7.5", kPriority},
        {L"Start Date", L"2,5", kStart},       {L"Start Date", L"5.3.", kStart},
        {L"End Date", L"31.04.2030", kEnd},    {L"Depend", L"3FS+2d", PredecessorTexts},
        {L"Depend", L"7", PredecessorTexts},
    };
    const Ending endings[] = {Ending::kEnter, Ending::kTab, Ending::kClickBelow, Ending::kCommand};
    for (const Refusal& refusal : refusals) {
        for (const Ending ending : endings) {
            SCOPED_TRACE(testing::Message() << std::string(refusal.column, refusal.column + std::wcslen(refusal.column))
                                            << ", " << NameOf(ending));
            const LONG col = SheetCol(refusal.column);
            const std::wstring before = refusal.read(first);
            ASSERT_EQ(shared.sheet->SetActiveCell(col, 1), S_OK);
            TypeCharacters(refusal.typed);
            EndEdit(ending, col, 1);
            EXPECT_EQ(refusal.read(first), before);
            EXPECT_EQ(MessagePane::Shown(), SheetCell(refusal.column, 0) + L": \"" + refusal.typed + L"\"");
            EXPECT_EQ(ActiveCell(), std::make_pair(col, LONG{1}));
        }
    }
    // The next edit that writes takes the word back, and the active cell moves on again.
    const LONG user = SheetCol(L"User1");
    ASSERT_EQ(shared.sheet->SetActiveCell(user, 1), S_OK);
    TypeCharacters(L"north");
    PressInEditor(VK_RETURN);
    EXPECT_EQ(kUser1(first), L"north");
    EXPECT_EQ(MessagePane::Shown(), L"");
    EXPECT_EQ(ActiveCell(), std::make_pair(user, LONG{2}));
}

// A percent or a priority is read as typed, not as its cell shows it rounded: a fraction of a percent or of
// a priority is refused and named, and the task keeps its value; a whole one is stored. A bare number below
// one is a fraction of the whole, 0.5 for 50 %.
TEST_F(TypingKeysTest, AFractionOfAPercentOrOfAPriorityIsRefusedAndAWholeOneStoredAsTyped)
{
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    CComPtr<ITask> first;
    roots->Item(0, &first);
    struct Case {
        const wchar_t* column;
        const wchar_t* typed;
        std::optional<LONG> held; // none: refused, the task keeps 40 % and priority 2
    };
    const Case english[] = {
        {L"Percent Done", L"25.5%", {}}, {L"Percent Done", L"0.255", {}}, {L"Percent Done", L"50%", 50},
        {L"Percent Done", L"0.5", 50},   {L"Percent Done", L"0.57", 57},  {L"Percent Done", L"0.5%", {}},
        {L"Percent Done", L"25", 25},    {L"Priority", L"7.5", {}},       {L"Priority", L"7", 7},
    };
    const Case german[] = {
        {L"Percent Done", L"25,5%", {}}, {L"Percent Done", L"0,255", {}}, {L"Percent Done", L"50%", 50},
        {L"Percent Done", L"0,5", 50},   {L"Percent Done", L"0,57", 57},  {L"Priority", L"7,5", {}},
        {L"Priority", L"7", 7},
    };
    const auto run = [&](const char* locale, const auto& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << locale << ", " << std::string(c.column, c.column + std::wcslen(c.column))
                                            << ", " << std::string(c.typed, c.typed + std::wcslen(c.typed)));
            ASSERT_EQ(first->put_PercentComplete(40), S_OK);
            ASSERT_EQ(first->put_Priority(static_cast<RuxPriority>(2)), S_OK);
            const bool percent = std::wstring(c.column) == L"Percent Done";
            const TaskReader& read = percent ? kPercent : kPriority;
            const std::wstring before = read(first);
            ASSERT_EQ(shared.sheet->SetActiveCell(SheetCol(c.column), 1), S_OK);
            TypeCharacters(c.typed);
            PressInEditor(VK_RETURN);
            const std::wstring held = c.held ? std::to_wstring(*c.held) : before;
            EXPECT_EQ(read(first), held);
            EXPECT_EQ(SheetCell(c.column, 1), percent ? held + L"%" : held);
            EXPECT_EQ(MessagePane::Shown(), c.held ? L"" : SheetCell(c.column, 0) + L": \"" + c.typed + L"\"");
        }
    };
    run("en_US", english);
    const rux::test::DecimalCommaScope decimalComma;
    ASSERT_TRUE(decimalComma.Active()) << decimalComma.Why();
    run("de_DE", german);
}

TEST_F(TypingKeysTest, ACellLeftWithoutTypingWritesNothingAndEscapeCancelsInPlace)
{
    CComPtr<ITask> third = AddTask(nullptr, L"Third");
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    CComPtr<ITask> first;
    roots->Item(0, &first);
    ASSERT_EQ(first->put_DurationUnit(duDay), S_OK);
    ASSERT_EQ(first->put_Duration(1 / 24.0), S_OK);
    ASSERT_EQ(first->put_PercentComplete(25), S_OK);
    ASSERT_EQ(first->put_Priority(static_cast<RuxPriority>(3)), S_OK);
    ASSERT_EQ(tree->DependencyLink(IdOf(third), IdOf(first), dtStartToStart), S_OK);
    Assign(first, AddResource(L"Crane"));
    ASSERT_EQ(first->CreateLink(CComBSTR(L"site"), CComBSTR(L"site"), CComBSTR(L"")), S_OK);
    ASSERT_EQ(first->put_UserProperty(0, CComBSTR(L"north")), S_OK);
    ASSERT_EQ(SheetCell(L"Duration", 1), L"0.13 days");
    const auto undoSteps = [this] {
        LONG count = 0;
        control->get_CountUndoActions(&count);
        return count;
    };
    for (const ColumnEdit& edit : EditsOfEveryColumn([this](ITask* task) { return ResourceList(task); })) {
        for (Ending ending : {Ending::kEnter, Ending::kTab, Ending::kClickBelow, Ending::kEscape}) {
            SCOPED_TRACE(testing::Message()
                         << std::string(edit.column, edit.column + std::wcslen(edit.column)) << ", " << NameOf(ending));
            const LONG col = SheetCol(edit.column);
            const std::wstring held = edit.read(first);
            const std::wstring shown = SheetCell(edit.column, 1);
            const LONG steps = undoSteps();
            ASSERT_EQ(shared.sheet->SetActiveCell(col, 1), S_OK);
            if (ending == Ending::kEscape)
                TypeCharacters(L"7");
            else
                OpenActiveCell();
            EndEdit(ending, col, 1);
            EXPECT_EQ(undoSteps(), steps);
            EXPECT_EQ(edit.read(first), held);
            EXPECT_EQ(SheetCell(edit.column, 1), shown);
            const LONG rowAfter = ending == Ending::kEnter || ending == Ending::kClickBelow ? 2 : 1;
            EXPECT_EQ(ActiveCell(), std::make_pair(ending == Ending::kTab ? col + 1 : col, rowAfter));
        }
    }
}

// A key pressed before a cell opened ends no edit of it: after Escape on the sheet, a text put into the
// opened cell by no key, as a pick from a list with the mouse, is written when a click leaves the cell.
TEST_F(TypingKeysTest, OnlyAKeyPressedWhileTheCellIsOpenEndsItsEdit)
{
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    CComPtr<ITask> first;
    roots->Item(0, &first);
    const LONG col = SheetCol(L"User1");
    ASSERT_EQ(shared.sheet->SetActiveCell(col, 1), S_OK);
    VARIANT_BOOL handled = VARIANT_FALSE;
    ASSERT_EQ(control->IsKeyDownHandled(VK_ESCAPE, &handled), S_OK);
    SetFocus(spreadWindow);
    rux::win::testing::PressKeyInFocus(VK_ESCAPE);
    rux::win::testing::ProcessEvents();
    ASSERT_EQ(shared.sheet->put_EditMode(VARIANT_TRUE), S_OK);
    shared.sheet->put_Col(col);
    shared.sheet->put_Row(1);
    ASSERT_EQ(shared.sheet->put_Text(CComBSTR(L"picked")), S_OK);
    ClickCell(col, 2);
    EXPECT_EQ(kUser1(first), L"picked");
    EXPECT_EQ(ActiveCell(), std::make_pair(col, LONG{2}));
}

// Escape cancels an edit in place also when the host offered the key to nobody first: the sheet tells of it.
TEST_F(TypingKeysTest, EscapeTheHostDidNotOfferStillCancelsInPlace)
{
    const LONG col = SheetCol(L"User1");
    ASSERT_EQ(shared.sheet->SetActiveCell(col, 1), S_OK);
    TypeCharacters(L"7");
    rux::win::testing::PressKeyInFocus(VK_ESCAPE);
    rux::win::testing::ProcessEvents();
    EXPECT_EQ(SheetCell(L"User1", 1), L"");
    EXPECT_EQ(ActiveCell(), std::make_pair(col, LONG{1}));
}

// Up and Down end an edit and move one row that way, as they do outside the editor.
TEST_F(TypingKeysTest, AnEditEndedByAnArrowMovesOneRowThatWay)
{
    AddTask(nullptr, L"Third");
    AddTask(nullptr, L"Fourth");
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    CComPtr<ITask> second;
    roots->Item(1, &second);
    const LONG col = SheetCol(L"User1");
    for (const auto& [key, typed, row] : {std::tuple{VK_DOWN, L"down", 3}, std::tuple{VK_UP, L"up", 1}}) {
        ASSERT_EQ(shared.sheet->SetActiveCell(col, 2), S_OK);
        TypeCharacters(typed);
        PressInEditor(static_cast<short>(key));
        EXPECT_EQ(kUser1(second), typed);
        EXPECT_EQ(ActiveCell(), std::make_pair(col, LONG{row})) << typed;
    }
}

// After every edit the cell shows what its task holds, whether the task took the text, the model refused
// the value or the text was no value: a percent beyond 100, a priority outside 0 to 9, a text with the
// other locale's decimal mark or none at all, a duration typed as the one stored. Where the number
// reader's result is its own concern, only the cell is compared with the task.
TEST_F(TypingKeysTest, AfterEveryEditTheCellShowsWhatTheTaskHolds)
{
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    CComPtr<ITask> first;
    roots->Item(0, &first);
    const std::map<std::wstring, TaskReader> shownBy = {
        {L"Percent Done", [](ITask* task) { return kPercent(task) + L"%"; }},
        {L"Priority", kPriority},
        {L"Duration", [this](ITask* task) { return Text(DurationText(*context, task)); }},
    };
    struct Case {
        const wchar_t* column;
        const wchar_t* typed;
        std::optional<std::wstring> held; // the task's value after, where it is certain
    };
    const Case english[] = {
        {L"Percent Done", L"12,5", L"40"}, {L"Percent Done", L"abc", L"40"}, {L"Percent Done", L"150", L"40"},
        {L"Percent Done", L"0.999", {}},   {L"Priority", L"abc", L"2"},      {L"Priority", L"-1", L"2"},
        {L"Priority", L"12", L"2"},        {L"Duration", L"3", L"3 days"},   {L"Duration", L"abc", L"3 days"},
    };
    const Case german[] = {
        {L"Percent Done", L"0.999", {}}, {L"Percent Done", L"abc", L"40"}, {L"Percent Done", L"150", L"40"},
        {L"Priority", L"0.500", {}},     {L"Priority", L"-1", L"2"},       {L"Priority", L"abc", L"2"},
        {L"Duration", L"3", L"3 days"},  {L"Duration", L"3,0", L"3 days"},
    };
    const auto run = [&](const char* locale, const auto& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << locale << ", " << std::string(c.column, c.column + std::wcslen(c.column))
                                            << ", " << std::string(c.typed, c.typed + std::wcslen(c.typed)));
            ASSERT_EQ(first->put_PercentComplete(40), S_OK);
            ASSERT_EQ(first->put_Priority(static_cast<RuxPriority>(2)), S_OK);
            ASSERT_EQ(first->put_DurationUnit(duDay), S_OK);
            ASSERT_EQ(first->put_Duration(1), S_OK); // 3 days of 8 hours
            const TaskReader& shown = shownBy.at(c.column);
            ASSERT_EQ(shared.sheet->SetActiveCell(SheetCol(c.column), 1), S_OK);
            TypeCharacters(c.typed);
            PressInEditor(VK_RETURN);
            EXPECT_EQ(SheetCell(c.column, 1), shown(first));
            if (c.held) {
                EXPECT_EQ(shown(first), std::wstring(c.column) == L"Percent Done" ? *c.held + L"%" : *c.held);
            }
        }
    };
    run("en_US", english);
    const rux::test::DecimalCommaScope decimalComma;
    ASSERT_TRUE(decimalComma.Active()) << decimalComma.Why();
    run("de_DE", german);
}

} // namespace

} // namespace rux::taskscope::tests
