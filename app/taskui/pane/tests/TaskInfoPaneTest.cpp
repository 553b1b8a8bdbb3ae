// The task information pane as the user meets it: blank entries where the
// selected tasks differ, the percent steps, the duration typed with a unit
// letter, the milestone moved by its finish, and every edit over all
// selected tasks as one undo step.

#include "app/taskui/pane/tests/PaneFixture.h"

#include "app/taskui/pane/ResourceGrid.h"
#include "app/taskui/pane/TaskInfoPane.h"
#include "app/taskui/pane/TaskPanesController.h"

#include "common/settings/Translator.h"
#include "controls/combobox/MultiColumnComboBox.h"
#include "controls/datetimefield/RuxDateTimeCtrl.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/OpenEdits.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowStyles.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace rux::pane::testing {
namespace {

constexpr DATE kMonday = 46027; // 5 January 2026

class TaskInfoPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        for (const wchar_t* name : {L"A", L"B"}) {
            CComPtr<ITask> task = Add(name);
            task->put_StartDate(kMonday);
            task->put_Duration(8.0 / 24); // one working day
        }
        Chart()->ClearUndoRedo();
        // The unit letters of the test, whatever the language files hold.
        letters.emplace([](std::wstring_view key) {
            static const std::map<std::wstring_view, std::wstring> units = {{L"sUnitHour", L"h"},
                                                                            {L"sUnitDay", L"d"},
                                                                            {L"sUnitWeek", L"w"},
                                                                            {L"sUnitMonth", L"m"},
                                                                            {L"sUnitYear", L"y"}};
            const auto unit = units.find(key);
            return unit != units.end() ? unit->second : common::Translator::Translate(key);
        });
        controller.Bind(Document(), Chart());
        ASSERT_TRUE(pane.Create(nullptr, false));
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        controller.Unbind();
        letters.reset();
        PaneTest::TearDown();
    }
    void Show(const std::vector<std::wstring>& names)
    {
        Select(names);
        ASSERT_EQ(controller.UpdateTaskPanes(TaskNamed(names.front()), tpAll, false), S_OK);
    }
    void Type(int id, const std::wstring& text, Qt::Key key)
    {
        // Typed over the whole text, key by key, as a user does.
        auto* edit = pane.ItemAs<QLineEdit>(id);
        edit->selectAll();
        if (text.empty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString::fromStdWString(text));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    }

    // The resource list's sheet, laid out as the pane lays it out, and its window.
    IDispatch* ResourceSheet()
    {
        ResourceGrid* grid = pane.Resources();
        if (grid == nullptr)
            return nullptr;
        grid->FitTo(400);
        rux::win::testing::ProcessEvents();
        return grid->Spreadsheet();
    }
    static HWND SheetWindow(IDispatch* sheet)
    {
        CComVariant window;
        DispatchCall(sheet, -515, DISPATCH_PROPERTYGET, nullptr, 0, &window);
        return HandleFromLong<HWND>(window.lVal);
    }
    static bool Editing(IDispatch* sheet)
    {
        CComVariant editing;
        DispatchCall(sheet, 47, DISPATCH_PROPERTYGET, nullptr, 0, &editing);
        return editing.vt == VT_BOOL && editing.boolVal != VARIANT_FALSE;
    }
    // The centre of a cell in the sheet's window: GetCellPos gives twips, 15 to the pixel, and none for a
    // column scrolled out of view. The list shows no row numbers: the first column in view starts at the
    // window's left edge.
    static QPoint CellCentre(IDispatch* sheet, LONG col, LONG row)
    {
        const auto place = [&](LONG atCol, std::array<int, 4>& values) { // left, top, width, height
            CComVariant arguments[6];
            for (int i = 0; i < 4; ++i) {
                arguments[i].vt = VT_I4 | VT_BYREF;
                arguments[i].plVal = reinterpret_cast<LONG*>(&values[static_cast<std::size_t>(3 - i)]);
            }
            arguments[4] = CComVariant(static_cast<int>(row));
            arguments[5] = CComVariant(static_cast<int>(atCol));
            CComVariant found;
            DispatchCall(sheet, 239, DISPATCH_METHOD, arguments, 6, &found);
            return found.vt == VT_BOOL && found.boolVal != VARIANT_FALSE;
        };
        std::array<int, 4> cell{}, first{};
        place(col, cell);
        for (LONG inView = 1; inView <= col && !place(inView, first); ++inView) {
        }
        return QPoint((cell[0] - first[0] + cell[2] / 2) / 15, (cell[1] + cell[3] / 2) / 15);
    }
    // A double click on the cell, which opens its editor.
    static void OpenCell(IDispatch* sheet, LONG col, LONG row)
    {
        const HWND window = SheetWindow(sheet);
        const QPoint centre = CellCentre(sheet, col, row);
        rux::win::testing::SendClick(window, centre);
        rux::win::testing::SendMouse(window, QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton);
        rux::win::testing::SendMouse(window, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    }

    std::optional<dialogs::ScopedTranslator> letters;
    TaskPanesController controller;
    TaskInfoPane pane{controller};
};

TEST_F(TaskInfoPaneTest, DifferentPrioritiesShowABlankEntryThatChangesNothing)
{
    TaskNamed(L"B")->put_Priority(pr7);
    Chart()->ClearUndoRedo();
    Show({L"A", L"B"});
    combobox::MultiColumnComboBox* box = pane.PriorityBox();
    ASSERT_EQ(box->count(), TaskInfoPane::kPriorityCount + 1);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_TRUE(box->currentText().isEmpty());
    pane.ChoosePriority(0);
    EXPECT_EQ(UndoSteps(), 0);
    // Priority 3 sits below the blank entry at 4.
    pane.ChoosePriority(4);
    EXPECT_EQ(box->count(), TaskInfoPane::kPriorityCount);
    EXPECT_EQ(box->currentIndex(), 3);
    for (const wchar_t* name : {L"A", L"B"})
        EXPECT_EQ(Read<RuxPriority>(TaskNamed(name), &ITask::get_Priority), pr3);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LastUndoCaption(), Central().Tr(L"ucModifyTask"));
}

TEST_F(TaskInfoPaneTest, APercentShowsTheStepAtOrBelowIt)
{
    struct Case {
        LONG percent;
        const char* shown;
    };
    for (const Case& c : {Case{60, "50%"}, Case{64, "50%"}, Case{65, "65%"}}) {
        TaskNamed(L"A")->put_PercentComplete(c.percent);
        Show({L"A"});
        EXPECT_EQ(pane.PercentBox()->currentText().toStdString(), c.shown) << c.percent;
        EXPECT_EQ(pane.PercentBox()->count(), 9);
    }
    // Differing percents blank the box; choosing a step writes it to both.
    Show({L"A", L"B"});
    EXPECT_EQ(pane.PercentBox()->count(), 10);
    Chart()->ClearUndoRedo();
    pane.ChoosePercent(2); // 10 % below the blank entry
    for (const wchar_t* name : {L"A", L"B"})
        EXPECT_EQ(Read<LONG>(TaskNamed(name), &ITask::get_PercentComplete), 10);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(TaskInfoPaneTest, ATypedDurationGoesToEveryTaskAndNonsenseIsKeptTypedAndStoresNothing)
{
    Show({L"A", L"B"});
    const std::string before = pane.ItemAs<QLineEdit>(TaskInfoPane::kDuration)->text().toStdString();
    EXPECT_EQ(before, "1 d");
    Type(TaskInfoPane::kDuration, L"2w", Qt::Key_F2);
    for (const wchar_t* name : {L"A", L"B"}) {
        EXPECT_EQ(Read<RuxDurationUnit>(TaskNamed(name), &ITask::get_DurationUnit), duWeek);
        EXPECT_NEAR(Read<double>(TaskNamed(name), &ITask::get_Duration), 80.0 / 24, 1e-9);
    }
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(pane.ItemAs<QLineEdit>(TaskInfoPane::kDuration)->text().toStdString(), "2 w");
    Type(TaskInfoPane::kDuration, L"soon", Qt::Key_Return);
    EXPECT_EQ(pane.ItemAs<QLineEdit>(TaskInfoPane::kDuration)->text().toStdString(), "soon");
    EXPECT_EQ(Read<RuxDurationUnit>(TaskNamed(L"A"), &ITask::get_DurationUnit), duWeek);
    EXPECT_EQ(UndoSteps(), 1);
}

// A German user's duration is read whole: a point before other than three digits is a decimal mark too, and a
// text that is no number with a unit is refused and kept as typed, never read in part.
TEST_F(TaskInfoPaneTest, UnderADecimalCommaATypedDurationIsReadWholeOrRefused)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    Show({L"A"});
    const struct {
        const wchar_t* typed;
        double hours;
        const char* shown;
    } cases[] = {
        {L"2.5", 20, "2,5 d"},   {L"1.5w", 60, "1,5 w"},  {L"1.000 h", 1000, "1000 h"},
        {L"2,5 d", 20, "2,5 d"}, {L"2.5.1", 20, "2.5.1"}, {L"2,5,1", 20, "2,5,1"},
    };
    for (const auto& c : cases) {
        const std::string typed(c.typed, c.typed + std::wcslen(c.typed));
        Type(TaskInfoPane::kDuration, c.typed, Qt::Key_Return);
        EXPECT_NEAR(Read<double>(TaskNamed(L"A"), &ITask::get_Duration), c.hours / 24, 1e-6) << typed;
        EXPECT_EQ(pane.ItemAs<QLineEdit>(TaskInfoPane::kDuration)->text().toStdString(), c.shown) << typed;
    }
}

// Types a text over the whole field, as a user who selects all (Ctrl+A) and types.
void TypeDate(dialogs::DateTimeControl* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The window the pane sits in when docked: it keeps what is put into its message pane.
std::vector<std::wstring> messageTexts;

LRESULT RecordMessageText(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_SETMESSAGESTRING)
        return DefWindowProcW(window, message, wParam, lParam);
    messageTexts.emplace_back(lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"");
    return 0;
}

HWND CreateMessagePaneWindow()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &RecordMessageText;
        windowClass.lpszClassName = L"RuxPaneTest.MessagePane";
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    messageTexts.clear();
    return CreateWindowExW(0, L"RuxPaneTest.MessagePane", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 800, nullptr, nullptr,
                           nullptr, nullptr);
}

// A duration or a date typed into the pane that is not read whole is refused by the box's name and the text in the
// window's message pane, however the box is left; nothing is stored, and the duration box keeps the text typed
// (a date field shows its date again, marked).
TEST_F(TaskInfoPaneTest, ATextThePaneCannotReadWholeIsNamedInTheMessagePaneAndStoresNothing)
{
    const HWND frame = CreateMessagePaneWindow();
    pane.DestroyWindow();
    ASSERT_TRUE(pane.CreateInWindow(frame, true));
    Show({L"A"});
    ASSERT_EQ(pane.ItemText(TaskInfoPane::kDuration), L"1 d");
    auto* start = pane.ItemAs<dialogs::DateTimeControl>(TaskInfoPane::kStart);
    start->SetFormat(L"dd.MM.yyyy");
    const auto leave = [](QWidget* box) {
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &leaving);
    };
    const auto typeDuration = [&](const wchar_t* text, bool left) {
        Type(TaskInfoPane::kDuration, text, left ? Qt::Key_unknown : Qt::Key_Return);
        if (left)
            leave(pane.Item(TaskInfoPane::kDuration));
    };
    const auto typeName = [&](const wchar_t* text, bool left) {
        Type(TaskInfoPane::kName, text, left ? Qt::Key_unknown : Qt::Key_Return);
        if (left)
            leave(pane.Item(TaskInfoPane::kName));
    };
    const auto typeStart = [&](const wchar_t* text, bool left) {
        TypeDate(start, QString::fromWCharArray(text));
        left ? leave(start) : QTest::keyClick(start, Qt::Key_Return);
    };
    const struct {
        std::function<void(const wchar_t*, bool)> type;
        const wchar_t* typed;
        bool left;
        std::wstring word;
    } cases[] = {
        {typeDuration, L"abc", false, L"Duration: \"abc\" \u2013 sDurationNotRead"},
        {typeDuration, L"2d 4h", true, L"Duration: \"2d 4h\" \u2013 sDurationNotRead"},
        {typeName, L"", true, L"Name: \"\" \u2013 sNameEmpty"},
        {typeStart, L"03/25/2026", false, L"Start: \"03/25/2026\" \u2013 Type DD.MM.YYYY."},
        {typeStart, L"25.03", true, L"Start: \"25.03\" \u2013 Type DD.MM.YYYY."},
    };
    const dialogs::ScopedTranslator words([](std::wstring_view key) {
        return key == L"diDuration"    ? std::wstring(L"Duration:")
               : key == L"diName"      ? std::wstring(L"Name:")
               : key == L"diStartDate" ? std::wstring(L"Start:")
               : key == L"sTypeDateAs" ? std::wstring(L"Type %1.")
                                       : std::wstring(key);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::wcslen(c.typed)) + (c.left ? ", left" : ", Enter"));
        messageTexts.clear();
        c.type(c.typed, c.left);
        ASSERT_FALSE(messageTexts.empty());
        EXPECT_EQ(messageTexts.back(), c.word);
        EXPECT_EQ(UndoSteps(), 0);
        EXPECT_EQ(Read<double>(TaskNamed(L"A"), &ITask::get_Duration), 8.0 / 24);
        EXPECT_EQ(Read<DATE>(TaskNamed(L"A"), &ITask::get_StartDate), kMonday);
        EXPECT_NE(TaskNamed(L"A"), nullptr);
    }
    EXPECT_EQ(pane.ItemText(TaskInfoPane::kDuration), L"2d 4h") << "the duration typed stays for the user to mend";
    EXPECT_TRUE(start->IsMarked());
    pane.DestroyWindow();
    DestroyWindow(frame);
}

TEST_F(TaskInfoPaneTest, ANameGoesToEveryTaskAndAnEmptyOneIsIgnored)
{
    Show({L"A", L"B"});
    EXPECT_TRUE(pane.ItemText(TaskInfoPane::kName).empty()); // the names differ
    Type(TaskInfoPane::kName, L"", Qt::Key_Return);
    EXPECT_EQ(UndoSteps(), 0);
    Type(TaskInfoPane::kName, L"Pack", Qt::Key_Return);
    EXPECT_EQ(NameOf(TaskNamed(L"Pack")), L"Pack");
    VARIANT_BOOL modified = VARIANT_FALSE;
    Document()->get_IsModified(&modified);
    EXPECT_EQ(modified, VARIANT_TRUE);
    LONG packs = 0;
    for (const CComPtr<ITask>& task : controller.Selection())
        packs += NameOf(task) == L"Pack";
    EXPECT_EQ(packs, 2);
    EXPECT_EQ(UndoSteps(), 1);
}

// Enter in a box, or leaving it, without a text typed writes nothing: the box
// may still show a value another view has changed since (here the pane is not
// told). The box shows the task's value as it is now.
TEST_F(TaskInfoPaneTest, ABoxNotTypedIntoWritesNothingBackAndShowsTheTaskAgain)
{
    auto press = [](QWidget* box, Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    };
    auto leave = [](QWidget* box) {
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &leaving);
    };
    auto* duration = pane.ItemAs<QLineEdit>(TaskInfoPane::kDuration);
    auto* name = pane.ItemAs<QLineEdit>(TaskInfoPane::kName);
    struct Case {
        const char* ending;
        std::function<void(QWidget*)> end;
    } cases[] = {
        {"Enter", [&](QWidget* box) { press(box, Qt::Key_Return); }},
        {"F2", [&](QWidget* box) { press(box, Qt::Key_F2); }},
        {"leaving the box", leave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        CComPtr<ITask> a = TaskNamed(L"A");
        a->put_Duration(8.0 / 24);
        a->put_Name(CComBSTR(L"A"));
        Show({L"A"});
        ASSERT_EQ(duration->text().toStdString(), "1 d");
        a->put_Duration(24.0 / 24); // three working days, written elsewhere
        a->put_Name(CComBSTR(L"Renamed"));
        Chart()->ClearUndoRedo();
        c.end(duration);
        c.end(name);
        EXPECT_EQ(Read<double>(a, &ITask::get_Duration), 1.0);
        EXPECT_EQ(NameOf(a), L"Renamed");
        EXPECT_EQ(UndoSteps(), 0);
        EXPECT_EQ(duration->text().toStdString(), "3 d");
        a->put_Name(CComBSTR(L"A"));
    }
}

// Leaving a box with a typed text applies it, unless the focus leaves for a
// menu of the window (the menu bar, a popup): the command chosen there
// decides, and the text stays typed until it does, applied by any command
// but undo and redo, which drop it.
TEST_F(TaskInfoPaneTest, LeavingABoxForAMenuLeavesTheTypedTextToTheCommandChosen)
{
    struct Box {
        int id;
        const char* typed;
        std::function<bool()> applied;
    } boxes[] = {
        {TaskInfoPane::kName, "Typed", [&] { return TaskNamed(L"Typed") != nullptr; }},
        {TaskInfoPane::kDuration, "3", [&] { return Read<double>(TaskNamed(L"A"), &ITask::get_Duration) == 1.0; }},
    };
    struct Way {
        const char* what;
        Qt::FocusReason reason;
        bool applies;
    } ways[] = {
        {"Tab", Qt::TabFocusReason, true},
        {"a click elsewhere", Qt::MouseFocusReason, true},
        {"another window", Qt::ActiveWindowFocusReason, true},
        {"a menu of the menu bar opened with the mouse", Qt::PopupFocusReason, false},
        {"the menu bar reached with Alt", Qt::MenuBarFocusReason, false},
    };
    for (const Box& box : boxes)
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(box.typed) + ", " + way.what);
            Show({L"A"});
            auto* edit = pane.ItemAs<QLineEdit>(box.id);
            edit->selectAll();
            QTest::keyClicks(edit, box.typed);
            Chart()->ClearUndoRedo();
            QFocusEvent leaving(QEvent::FocusOut, way.reason);
            QApplication::sendEvent(edit, &leaving);
            EXPECT_EQ(box.applied(), way.applies);
            EXPECT_EQ(UndoSteps(), way.applies ? 1 : 0);
            EXPECT_EQ(edit->text().toStdString(), way.applies && box.id == TaskInfoPane::kDuration ? "3 d" : box.typed);
            if (!way.applies) {
                // The command chosen in the menu: undo drops the text, any other applies it first.
                controller.DropTypedText();
                EXPECT_FALSE(box.applied());
                edit->selectAll();
                QTest::keyClicks(edit, box.typed);
                QApplication::sendEvent(edit, &leaving);
                controller.ApplyTypedText();
                EXPECT_TRUE(box.applied());
                EXPECT_EQ(UndoSteps(), 1);
            }
            Chart()->Undo(1);
            ASSERT_EQ(NameOf(TaskNamed(L"A")), L"A");
            ASSERT_EQ(Read<double>(TaskNamed(L"A"), &ITask::get_Duration), 8.0 / 24);
        }
}

// A text typed and not yet applied survives a refresh of the tasks it was
// typed for, and Enter then applies it; a selection event applies it to them
// before the pane moves on; a refresh that shows other tasks without one
// (undo, redo) shows their values instead.
TEST_F(TaskInfoPaneTest, ATypedTextWaitsForItsTasksAndGoesWithThem)
{
    auto* duration = pane.ItemAs<QLineEdit>(TaskInfoPane::kDuration);
    auto typeWithoutEnter = [&](const char* text) {
        duration->selectAll();
        QTest::keyClicks(duration, text);
    };
    CComPtr<ITask> a = TaskNamed(L"A");
    Show({L"A"});
    typeWithoutEnter("2");
    ASSERT_EQ(controller.UpdateTaskPanes(a, tpAll, false), S_OK);
    EXPECT_EQ(duration->text().toStdString(), "2");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(duration, &enter);
    EXPECT_EQ(Read<double>(a, &ITask::get_Duration), 16.0 / 24);

    typeWithoutEnter("4");
    Select({L"B"});
    controller.TaskSelected(true);
    EXPECT_EQ(Read<double>(a, &ITask::get_Duration), 32.0 / 24);
    QApplication::processEvents();
    EXPECT_EQ(NameOf(controller.Selection().front()), L"B");
    EXPECT_EQ(duration->text().toStdString(), "1 d");

    typeWithoutEnter("5");
    Select({L"A"});
    controller.TaskSelected(false);
    QApplication::processEvents();
    EXPECT_EQ(duration->text().toStdString(), "4 d");
    EXPECT_EQ(Read<double>(TaskNamed(L"B"), &ITask::get_Duration), 8.0 / 24);
}

// A refresh asked for some fields that finds other tasks selected than those
// shown shows the new ones whole: never one task's name beside another's resources.
TEST_F(TaskInfoPaneTest, ARefreshThatFindsOtherTasksSelectedShowsThemWhole)
{
    Show({L"A"});
    Select({L"B"}); // the pane is not told
    ASSERT_EQ(controller.UpdateTaskPanes(TaskNamed(L"B"), tpResources, false), S_OK);
    EXPECT_EQ(pane.ItemText(TaskInfoPane::kName), L"B");
}

// A refresh that finds other tasks selected than those shown, or none, for
// every field or for some, applies a text typed and not yet applied to the
// tasks it was typed for before the pane shows the others: the text is never
// dropped without a word. A task deleted meanwhile takes nothing; the text
// goes with it.
TEST_F(TaskInfoPaneTest, ARefreshOntoOtherTasksOrNoneAppliesATypedTextToItsOwnTasks)
{
    auto* name = pane.ItemAs<QLineEdit>(TaskInfoPane::kName);
    const struct {
        const char* what;
        bool toB; // B selected next; otherwise no task
        LONG mask;
        bool deleteA;
    } cases[] = {
        {"other tasks, every field", true, tpAll, false},
        {"other tasks, their resources", true, tpResources, false},
        {"no task, every field", false, tpAll, false},
        {"no task, the task typed for deleted", false, tpAll, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show({L"A"});
        CComPtr<ITask> a = controller.Selection().front();
        name->selectAll();
        QTest::keyClicks(name, "Typed");
        // The selection moves, the pane is not told.
        if (c.toB)
            Select({L"B"});
        else
            ClickTaskTree(400);
        LONG id = 0;
        a->get_ID(&id);
        if (c.deleteA) {
            ASSERT_EQ(tree->DeleteTask(id), S_OK);
        }
        Chart()->ClearUndoRedo();
        ASSERT_EQ(controller.UpdateTaskPanes(c.toB ? TaskNamed(L"B").p : nullptr, c.mask, false), S_OK);
        if (c.deleteA) {
            EXPECT_EQ(TaskNamed(L"Typed"), nullptr);
            EXPECT_EQ(UndoSteps(), 0);
        } else {
            EXPECT_EQ(NameOf(a), L"Typed");
            EXPECT_EQ(UndoSteps(), 1);
            a->put_Name(CComBSTR(L"A"));
        }
        EXPECT_EQ(NameOf(TaskNamed(L"B")), L"B");
        // B shown whole, or no task: the box is disabled.
        if (c.toB) {
            EXPECT_EQ(pane.ItemText(TaskInfoPane::kName), L"B");
        }
        EXPECT_EQ(pane.Item(TaskInfoPane::kName)->isEnabled(), c.toB);
        // Nothing is left waiting for the tasks shown now.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(name, &enter);
        EXPECT_EQ(NameOf(TaskNamed(L"B")), L"B");
    }
}

// Keys that change no text (a modifier alone, as of the Alt+F4 that closes the
// program, the arrows, Home and End) leave the document as saved; a character
// typed into either box marks it, before Enter applies it.
TEST_F(TaskInfoPaneTest, OnlyATextTypedIntoABoxMarksTheDocument)
{
    Show({L"A"});
    auto modified = [this] {
        VARIANT_BOOL value = VARIANT_FALSE;
        Document()->get_IsModified(&value);
        return value != VARIANT_FALSE;
    };
    for (const int id : {TaskInfoPane::kName, TaskInfoPane::kDuration}) {
        Document()->put_IsModified(VARIANT_FALSE);
        auto* edit = pane.ItemAs<QLineEdit>(id);
        for (const Qt::Key key : {Qt::Key_Alt, Qt::Key_Control, Qt::Key_Shift, Qt::Key_Left, Qt::Key_Home, Qt::Key_End})
            QTest::keyClick(edit, key);
        EXPECT_FALSE(modified()) << id;
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "3");
        EXPECT_TRUE(modified()) << id;
    }
}

// Applied parameters show the pane's dates in the date format now set, with the same task shown.
TEST_F(TaskInfoPaneTest, AppliedParametersShowTheDatesInTheDateFormatNowSet)
{
    Chart()->put_DefaultDateFormat(2);
    Show({L"A"});
    auto* start = pane.ItemAs<dialogs::DateTimeControl>(TaskInfoPane::kStart);
    auto* finish = pane.ItemAs<dialogs::DateTimeControl>(TaskInfoPane::kFinish);
    ASSERT_EQ(start->text(), QStringLiteral("01.05.2026"));
    Chart()->put_DefaultDateFormat(3);
    controller.ParametersChanged();
    // The refresh is queued for the program's next turn.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(start->text(), QStringLiteral("2026.01.05"));
    EXPECT_EQ(finish->text(), QStringLiteral("2026.01.05"));
}

TEST_F(TaskInfoPaneTest, AMilestonesNewFinishMovesItsStart)
{
    TaskNamed(L"A")->put_IsMilestone(VARIANT_TRUE);
    Show({L"A"});
    Chart()->ClearUndoRedo();
    EXPECT_EQ(pane.IsButtonChecked(TaskInfoPane::kMilestone), 1);
    auto* finish = pane.ItemAs<dialogs::DateTimeControl>(TaskInfoPane::kFinish);
    finish->SetValue(QDateTime(QDate(2026, 1, 8), QTime(0, 0))); // the picker reports the change itself
    EXPECT_EQ(Read<DATE>(TaskNamed(L"A"), &ITask::get_StartDate), kMonday + 3);
    EXPECT_EQ(Read<VARIANT_BOOL>(TaskNamed(L"A"), &ITask::get_IsMilestone), VARIANT_TRUE);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(TaskInfoPaneTest, ATypedStartCountsOnceFinishedAsOneStep)
{
    auto* start = pane.ItemAs<dialogs::DateTimeControl>(TaskInfoPane::kStart);
    const QString december17 = QDate(2026, 12, 17).toString(start->displayFormat());
    const QString march4 = QDate(2026, 3, 4).toString(start->displayFormat());
    constexpr DATE kDecember17 = kMonday + 346, kMarch4 = kMonday + 58;
    struct Case {
        const char* finish;
        std::function<void()> finishing;
    } cases[] = {
        {"Enter", [&] { QTest::keyClick(start, Qt::Key_Return); }},
        {"leaving the field",
         [&] {
             QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(start, &leaving);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finish);
        TaskNamed(L"A")->put_StartDate(kMonday);
        Show({L"A"});
        Chart()->ClearUndoRedo();
        TypeDate(start, december17);
        EXPECT_EQ(Read<DATE>(TaskNamed(L"A"), &ITask::get_StartDate), kMonday) << "moved while typing";
        EXPECT_EQ(UndoSteps(), 0);
        c.finishing();
        EXPECT_EQ(Read<DATE>(TaskNamed(L"A"), &ITask::get_StartDate), kDecember17);
        EXPECT_EQ(UndoSteps(), 1);
    }
    // A text that is no date is refused: nothing moves and the field is marked until a date is taken.
    TypeDate(start, QStringLiteral("soon"));
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(Read<DATE>(TaskNamed(L"A"), &ITask::get_StartDate), kDecember17);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_TRUE(start->IsMarked());
    EXPECT_EQ(start->text(), december17);
    TypeDate(start, march4);
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(Read<DATE>(TaskNamed(L"A"), &ITask::get_StartDate), kMarch4);
    EXPECT_FALSE(start->IsMarked());
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(TaskInfoPaneTest, ASummaryTaskDisablesWhatItsSubtasksDecide)
{
    Add(L"A1", TaskNamed(L"A"));
    Show({L"A"});
    for (int id : {TaskInfoPane::kMilestone, TaskInfoPane::kStart, TaskInfoPane::kFinish, TaskInfoPane::kDuration,
                   TaskInfoPane::kResources})
        EXPECT_FALSE(pane.Item(id)->isEnabled()) << id;
    EXPECT_FALSE(pane.PercentBox()->isEnabled());
    EXPECT_TRUE(pane.Item(TaskInfoPane::kName)->isEnabled());
    Show({L"B"});
    EXPECT_TRUE(pane.Item(TaskInfoPane::kDuration)->isEnabled());
    // No task: nothing to edit.
    controller.UpdateTaskPanes(nullptr, tpAll, false);
    EXPECT_FALSE(pane.Item(TaskInfoPane::kName)->isEnabled());
}

// The resource list on the hosted spreadsheet: typed names, loads and Delete reach every selected task.
TEST_F(TaskInfoPaneTest, TheResourceListSheetAssignsLoadsAndRemovesForEveryTask)
{
    CComPtr<IResources> resources;
    Document()->get_Resources(&resources);
    resources->DeleteAll();
    CComPtr<IResource> anna;
    resources->Add(CComBSTR(L"Anna"), &anna);
    LONG loads[] = {50, 80};
    for (int index = 0; index < 2; ++index) {
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> assignment;
        TaskNamed(index ? L"B" : L"A")->get_Resources(&assignments);
        assignments->Add(anna, &assignment);
        assignment->put_Units(loads[index]);
    }
    Chart()->ClearUndoRedo();
    Show({L"A", L"B"});
    ResourceGrid* grid = pane.Resources();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->Spreadsheet(), nullptr) << "the pane hosts the spreadsheet control";
    EXPECT_EQ(grid->CellText(1, 1), L"Anna");
    EXPECT_EQ(grid->CellText(2, 1), L""); // the loads differ
    auto setText = [&](LONG col, LONG row, const wchar_t* text) {
        CComVariant arguments[3] = {CComVariant(text), CComVariant(static_cast<int>(row)),
                                    CComVariant(static_cast<int>(col))};
        DispatchCall(grid->Spreadsheet(), 269, DISPATCH_METHOD, arguments, 3, nullptr);
    };
    // A new name on the first free row: created and assigned to both, its load shown.
    setText(1, 2, L"Movers");
    grid->OnEditMode(1, 2, 0, true);
    EXPECT_EQ(grid->CellText(2, 2), L"100");
    CComPtr<IResource> movers;
    EXPECT_EQ(resources->ItemByName(CComBSTR(L"Movers"), &movers), S_OK);
    // 80 on the differing row: 80 on both.
    setText(2, 1, L"80");
    grid->OnEditMode(2, 1, 0, true);
    EXPECT_EQ(grid->CellText(2, 1), L"80");
    for (const wchar_t* name : {L"A", L"B"}) {
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> assignment;
        LONG id = 0, units = 0;
        anna->get_ID(&id);
        TaskNamed(name)->get_Resources(&assignments);
        ASSERT_EQ(assignments->ItemByID(id, &assignment), S_OK);
        assignment->get_Units(&units);
        EXPECT_EQ(units, 80);
    }
    EXPECT_EQ(UndoSteps(), 2);
    // Delete pressed on Anna's row: gone from both, one step, the list rebuilt, and the row that took
    // its place keeps its cells.
    CComVariant cell[2] = {CComVariant(1), CComVariant(1)};
    DispatchCall(grid->Spreadsheet(), 480, DISPATCH_METHOD, cell, 2, nullptr);
    CComVariant sheetWindow;
    DispatchCall(grid->Spreadsheet(), -515, DISPATCH_PROPERTYGET, nullptr, 0, &sheetWindow);
    rux::win::testing::SendKey(HandleFromLong<HWND>(sheetWindow.lVal), QEvent::KeyPress, Qt::Key_Delete);
    EXPECT_EQ(UndoSteps(), 3);
    EXPECT_EQ(grid->CellText(1, 1), L"Movers");
    EXPECT_EQ(grid->CellText(1, 2), L"");
}

// A double-clicked cell of the resource list opens with its text, and Enter without typing changes no
// assignment: the name and the load stay, a load above a full one too, and no undo step is made.
TEST_F(TaskInfoPaneTest, ADoubleClickedResourceCellLeftWithEnterKeepsTheAssignment)
{
    CComPtr<IResources> resources;
    Document()->get_Resources(&resources);
    resources->DeleteAll();
    CComPtr<IResource> anna;
    resources->Add(CComBSTR(L"Anna"), &anna);
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    TaskNamed(L"A")->get_Resources(&assignments);
    assignments->Add(anna, &assignment);
    ASSERT_EQ(assignment->put_Units(150), S_OK);
    Chart()->ClearUndoRedo();
    Show({L"A"});
    IDispatch* sheet = ResourceSheet();
    ASSERT_NE(sheet, nullptr);
    ResourceGrid* grid = pane.Resources();
    for (const LONG col : {1, 2}) {
        const std::wstring shown = grid->CellText(col, 1);
        ASSERT_FALSE(shown.empty()) << col;
        OpenCell(sheet, col, 1);
        ASSERT_TRUE(Editing(sheet)) << col;
        EXPECT_EQ(grid->CellText(col, 1), shown) << col << ": the editor opens with the cell's text";
        rux::win::testing::PressKeyInFocus(VK_RETURN);
        EXPECT_FALSE(Editing(sheet)) << col;
        EXPECT_EQ(grid->CellText(col, 1), shown) << col;
    }
    LONG units = 0;
    assignment->get_Units(&units);
    EXPECT_EQ(units, 150);
    EXPECT_EQ(UndoSteps(), 0);
}

// An edit open in a cell of the resource list ends as the user ends it: Enter,
// Tab, an arrow and a click on another cell write it to the task, Escape drops
// it; the frame's end of every open edit, before a tool-bar command, Ctrl+S, a
// tab switch or a close, writes it as Enter would. No edit is left open.
TEST_F(TaskInfoPaneTest, AnEditInTheResourceListEndsAsTheUserOrTheFrameEndsIt)
{
    // The pane in a window with a message pane, which names a refused load.
    const HWND frame = CreateMessagePaneWindow();
    pane.DestroyWindow();
    ASSERT_TRUE(pane.CreateInWindow(frame, true));
    CComPtr<IResources> resources;
    Document()->get_Resources(&resources);
    auto unitsOf = [&](const wchar_t* name) -> std::optional<LONG> {
        CComPtr<IResource> resource;
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> assignment;
        LONG id = 0, units = 0;
        if (resources->ItemByName(CComBSTR(name), &resource) != S_OK)
            return std::nullopt;
        resource->get_ID(&id);
        TaskNamed(L"A")->get_Resources(&assignments);
        if (assignments->ItemByID(id, &assignment) != S_OK)
            return std::nullopt;
        assignment->get_Units(&units);
        return units;
    };
    // Anna at 50 on A's first row; the second row is the free one.
    auto assignAnna = [&] {
        CComPtr<ITaskResources> assignments;
        TaskNamed(L"A")->get_Resources(&assignments);
        assignments->DeleteAll();
        resources->DeleteAll();
        CComPtr<IResource> anna;
        CComPtr<ITaskResource> assignment;
        resources->Add(CComBSTR(L"Anna"), &anna);
        assignments->Add(anna, &assignment);
        assignment->put_Units(50);
        Chart()->ClearUndoRedo();
    };
    const struct {
        const char* what;
        LONG col, row;
        const char* typed;
        std::function<bool()> written;
        bool refused = false; // the load is kept and the cell shows it again, whichever way the edit ends
    } cells[] = {
        {"a listed name", 1, 1, "Ben", [&] { return unitsOf(L"Ben").has_value() && !unitsOf(L"Anna"); }},
        {"a load", 2, 1, "70", [&] { return unitsOf(L"Anna") == 70; }},
        {"a name on the free row", 1, 2, "Carl", [&] { return unitsOf(L"Carl").has_value(); }},
        {"a load with a point", 2, 1, "2.5", [&] { return unitsOf(L"Anna") != 50; }, true},
        {"a load below 0", 2, 1, "-1", [&] { return unitsOf(L"Anna") != 50; }, true},
        {"a load above a full one", 2, 1, "150", [&] { return unitsOf(L"Anna") != 50; }, true},
    };
    // The key that types a character: the point and the minus have keys of their own.
    auto keyOf = [](wchar_t character) {
        return character == L'.'   ? VK_OEM_PERIOD
               : character == L'-' ? VK_OEM_MINUS
                                   : static_cast<int>(std::towupper(character));
    };
    auto press = [](int key) { return [key](IDispatch*) { rux::win::testing::PressKeyInFocus(key); }; };
    const struct {
        const char* what;
        std::function<void(IDispatch*)> end;
        bool writes;
    } ways[] = {
        {"Enter", press(VK_RETURN), true},
        {"Tab", press(VK_TAB), true},
        {"Down", press(VK_DOWN), true},
        {"a click on another cell",
         [](IDispatch* sheet) { rux::win::testing::SendClick(SheetWindow(sheet), CellCentre(sheet, 2, 3)); }, true},
        {"Escape", press(VK_ESCAPE), false},
        {"the frame's end of every open edit", [](IDispatch*) { EXPECT_TRUE(win::EndOpenEdits()); }, true},
    };
    for (const auto& cell : cells)
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(cell.what) + ", " + way.what);
            assignAnna();
            Show({L"A"});
            messageTexts.clear();
            IDispatch* sheet = ResourceSheet();
            ASSERT_NE(sheet, nullptr);
            // Home first brings the first column back into view (Tab into the load column scrolls the list),
            // then the cell is made active.
            rux::win::testing::SendKey(SheetWindow(sheet), QEvent::KeyPress, Qt::Key_Home);
            CComVariant active[2] = {CComVariant(static_cast<int>(cell.row)), CComVariant(static_cast<int>(cell.col))};
            DispatchCall(sheet, 480, DISPATCH_METHOD, active, 2, nullptr);
            OpenCell(sheet, cell.col, cell.row);
            ASSERT_TRUE(Editing(sheet));
            EXPECT_TRUE(win::AnyOpenEdit());
            for (const char* typed = cell.typed; *typed != 0; ++typed) {
                const wchar_t text[2] = {static_cast<wchar_t>(*typed), 0};
                rux::win::testing::PressKeyInFocus(keyOf(text[0]), text);
                rux::win::testing::ReleaseKeyInFocus(keyOf(text[0]));
            }
            way.end(sheet);
            rux::win::testing::ProcessEvents();
            EXPECT_FALSE(Editing(sheet));
            EXPECT_FALSE(win::AnyOpenEdit());
            const bool writes = way.writes && !cell.refused;
            EXPECT_EQ(cell.written(), writes);
            EXPECT_EQ(UndoSteps(), writes ? 1 : 0);
            if (cell.refused) {
                EXPECT_EQ(pane.Resources()->CellText(2, 1), L"50") << "the cell shows the load kept";
                // Escape drops the text unread; every other way names it.
                const bool named =
                    !messageTexts.empty() &&
                    messageTexts.back().find(std::wstring(L"\"") +
                                             std::wstring(cell.typed, cell.typed + std::strlen(cell.typed)) + L"\"") !=
                        std::wstring::npos;
                EXPECT_EQ(named, way.writes) << "the message pane names the refused load";
            }
        }
}

} // namespace
} // namespace rux::pane::testing
