// The sheet's loading of several tasks and the General page: the differs
// rules, what OK writes (nothing the user did not change), the date and
// duration rules of one task, and the boxes a summary or an ink name disables.

#include "app/taskui/sheet/tests/TaskSheetFixture.h"

#include "app/shell/actions/TaskActions.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/tests/TypedKeys.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>

#include <cmath>

namespace rux::taskui::testing {

namespace {

// An OLE date counts whole days and keeps the time of day in the fraction, so this is midnight and
// kMonday + 1 is Tuesday.
constexpr DATE kMonday = 46027.0; // 5 January 2026

// Drops the time of day, so that a stored date and the one in a picker can be compared by day
// alone.
QDateTime DayOf(DATE date)
{
    SYSTEMTIME time{};
    VariantTimeToSystemTime(date, &time);
    return QDateTime(QDate(time.wYear, time.wMonth, time.wDay), QTime(0, 0));
}

class GeneralPageTest : public TaskSheetTest {
protected:
    // Takes the same way as the sheet's data, from a selection in the tree to the enumerated
    // tasks. The checks are EXPECT because ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    TaskSheetValues ValuesOf(const std::vector<std::wstring>& names)
    {
        Select(names);
        CComPtr<IEnumTasks> tasks;
        EXPECT_EQ(tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_FALSE, &tasks), S_OK);
        TaskSheetValues values;
        EXPECT_EQ(ReadTaskSheetValues(tasks, values), S_OK);
        return values;
    }
    static TaskGeneralPage& Page(TaskPropertiesSheet& sheet) { return sheet.General(); }
    double Duration(const std::wstring& name)
    {
        double days = 0;
        Task(name)->get_Duration(&days);
        return days;
    }
};

// Each case starts with two equal tasks, changes the second in one respect and expects that one
// flag and no other among those checked.
TEST_F(GeneralPageTest, SeveralTasksDifferToTheWholeHour)
{
    struct Case {
        const char* what;
        std::function<void(ITask*)> change;
        // The flag the change must raise, as a pointer to member; nullptr when none may be raised,
        // as for 24.5 hours against 24.
        bool TaskSheetValues::*flag;
    } cases[] = {
        {"half an hour more", [](ITask* t) { t->put_Duration(1.0 + 0.5 / 24); }, nullptr},
        {"two hours more", [](ITask* t) { t->put_Duration(1.0 + 2.0 / 24); }, &TaskSheetValues::durationDiffers},
        {"another name", [](ITask* t) { t->put_Name(CComBSTR(L"other")); }, &TaskSheetValues::nameDiffers},
        {"another priority", [](ITask* t) { t->put_Priority(pr4); }, &TaskSheetValues::priorityDiffers},
        {"another percent", [](ITask* t) { t->put_PercentComplete(40); }, &TaskSheetValues::percentDiffers},
        {"a start a day later", [](ITask* t) { t->put_StartDate(kMonday + 1); }, &TaskSheetValues::startDiffers},
        {"a colour of its own",
         [](ITask* t) {
             CComPtr<ITaskAppearance> look;
             t->get_Appearance(&look);
             look->put_Color(0x0000FF);
         },
         &TaskSheetValues::colorDiffers},
    };
    for (const Case& c : cases) {
        tree->DeleteAllTasks();
        CComPtr<ITask> first = Add(L"T");
        CComPtr<ITask> second = Add(L"T");
        // Start and duration are set on both tasks, so that only the case's change can set them
        // apart.
        for (ITask* task : {first.p, second.p}) {
            task->put_StartDate(kMonday);
            task->put_Duration(1.0);
        }
        c.change(second);
        // The tasks are picked by pointer, since both are named T and a name could not tell them
        // apart.
        ClickTask(first);
        ClickTask(second, true);
        CComPtr<IEnumTasks> tasks;
        ASSERT_EQ(tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_FALSE, &tasks), S_OK);
        TaskSheetValues values;
        ASSERT_EQ(ReadTaskSheetValues(tasks, values), S_OK);
        // Six flags are compared with the expected one; a nullptr equals none of them, so all six
        // must then be clear. The finish flag is not among them.
        for (bool TaskSheetValues::*flag :
             {&TaskSheetValues::durationDiffers, &TaskSheetValues::nameDiffers, &TaskSheetValues::priorityDiffers,
              &TaskSheetValues::percentDiffers, &TaskSheetValues::startDiffers, &TaskSheetValues::colorDiffers})
            EXPECT_EQ(values.*flag, flag == c.flag) << c.what;
    }
}

// Q, the parent of R, keeps the default colour, so the search has to pass it and reach P. S has no
// parent and shows the other outcome.
TEST_F(GeneralPageTest, InheritedColourComesFromTheNearestColouredAncestor)
{
    Add(L"P");
    Add(L"Q", L"P");
    Add(L"R", L"Q");
    Add(L"S");
    CComPtr<ITaskAppearance> look;
    Task(L"P")->get_Appearance(&look);
    look->put_Color(0x00FF00);
    const TaskSheetValues one = ValuesOf({L"R"});
    EXPECT_TRUE(one.hasInheritedColor);
    EXPECT_EQ(one.inheritedColor, 0x00FF00);
    // The inherited colour is reported beside the task's own, which stays the default.
    EXPECT_EQ(one.color, kDefaultTaskColor);
    const TaskSheetValues none = ValuesOf({L"S"});
    EXPECT_FALSE(none.hasInheritedColor);
    EXPECT_EQ(none.inheritedColor, kNeutralTaskColor);
}

// The owner's rule for several tasks: a field the user leaves alone is not
// written, even when it shows one value for all (durations within the hour).
TEST_F(GeneralPageTest, OkOverSeveralTasksWritesOnlyTheFieldTheUserSet)
{
    Add(L"A");
    Add(L"B");
    Task(L"A")->put_Duration(1.0);
    Task(L"B")->put_Duration(1.0 + 0.5 / 24);
    Task(L"A")->put_Priority(pr2);
    Task(L"B")->put_Priority(pr5);
    Select({L"A", L"B"});
    // The durations are read back before the sheet opens and later compared exactly, so even a
    // rounding by OK would show.
    const double a = Duration(L"A"), b = Duration(L"B");
    EXPECT_EQ(RunSheet([](TaskPropertiesSheet& sheet) {
                  TaskGeneralPage& page = Page(sheet);
                  // 24 and 24.5 hours fall in the same whole hour, so the box shows a duration
                  // although the two are not equal. That makes it the field OK could most easily
                  // overwrite by mistake.
                  EXPECT_FALSE(page.ItemText(TaskSheetPage::kDurationId).empty()) << "the common duration is shown";
                  EXPECT_EQ(page.ItemAs<QComboBox>(TaskGeneralPage::kPriorityId)->currentIndex(), 0);
                  EXPECT_TRUE(page.ItemText(TaskSheetPage::kNameId).empty()) << "the names differ";
              }),
              IDOK);
    EXPECT_EQ(Duration(L"A"), a);
    EXPECT_EQ(Duration(L"B"), b);
    RuxPriority priority = prNone;
    Task(L"B")->get_Priority(&priority);
    EXPECT_EQ(priority, pr5) << "the blank priority entry writes nothing";

    // The second run changes one field. The priority must reach both tasks, while the durations
    // and names stay as they were.
    EXPECT_EQ(RunSheet([](TaskPropertiesSheet& sheet) {
                  TaskGeneralPage& page = Page(sheet);
                  page.ItemAs<QComboBox>(TaskGeneralPage::kPriorityId)->setCurrentIndex(4); // blank, none, 1, 2, 3
                  // Setting the index in code is followed by the notification a Win32 combo box
                  // sends when the user picks an entry, so that the page takes it as the user's
                  // choice.
                  page.SendCommand(TaskGeneralPage::kPriorityId, CBN_SELCHANGE);
              }),
              IDOK);
    for (const wchar_t* name : {L"A", L"B"}) {
        Task(name)->get_Priority(&priority);
        EXPECT_EQ(priority, pr3);
    }
    EXPECT_EQ(Duration(L"A"), a);
    EXPECT_EQ(Duration(L"B"), b);
    EXPECT_NE(TaskNamed(L"A"), nullptr) << "an empty name box keeps the names";
}

// The model counts a duration in days of 24 hours, the box in working days of eight. The typed
// "3d" is therefore 3 * 8 / 24 = 1.0 in the model.
TEST_F(GeneralPageTest, OneTasksDurationAndDatesFollowEachOther)
{
    Add(L"A");
    Task(L"A")->put_StartDate(kMonday);
    Task(L"A")->put_Duration(1.0 / 3); // one working day
    Select({L"A"});
    CComPtr<ICalendar> calendar;
    Task(L"A")->get_Calendar(&calendar);
    DATE expected = 0;
    // The expected finish comes from the shell's own calculation with the task's calendar, so the
    // test holds no assumption about working hours at the day's end.
    ASSERT_EQ(shell::TaskActions::GetTaskEndDate(kMonday, 1.0, calendar, &expected), S_OK);
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskGeneralPage& page = Page(sheet);
                  page.ItemAs<QLineEdit>(TaskSheetPage::kDurationId)->setText("3d");
                  // Read while the sheet is still open: the finish must move with the edit and not
                  // only after OK.
                  EXPECT_EQ(page.ItemAs<dialogs::DateTimeControl>(TaskGeneralPage::kFinishId)->Value().date(),
                            DayOf(expected).date())
                      << "a new duration moves the finish";
              }),
              IDOK);
    double days = 0;
    // Starts as a unit other than the expected one, so a getter that wrote nothing could not pass
    // the check below.
    RuxDurationUnit unit = duHour;
    Task(L"A")->get_Duration(&days);
    Task(L"A")->get_DurationUnit(&unit);
    EXPECT_NEAR(days, 1.0, 1e-9) << "three working days of eight hours";
    EXPECT_EQ(unit, duDay);

    // Nothing edited: the duration is left exactly as it is.
    Task(L"A")->put_Duration(1.0 / 3 + 0.2 / 24);
    // 8.2 hours is no whole number of hours or days. A duration written back from the box's text
    // would probably not return to this exact value, hence the exact comparison.
    const double odd = Duration(L"A");
    EXPECT_EQ(RunSheet([](TaskPropertiesSheet&) {}), IDOK);
    EXPECT_EQ(Duration(L"A"), odd);
}

// A German user's duration is read whole, and the finish it shows on Tab is the one OK applies: typed with a
// point, 1.5 working days end on Tuesday, and OK writes 1.5 days.
TEST_F(GeneralPageTest, UnderADecimalCommaTheFinishShownAndTheDurationAppliedAgree)
{
    // The scope has to live until the end of the test, because the typing, the sheet's reading and
    // OK all take place under its locale. If it could not be set up, the test stops here, since
    // under a decimal point it would prove nothing.
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    Add(L"A");
    Task(L"A")->put_StartDate(kMonday);
    Task(L"A")->put_Duration(1.0 / 3);
    Select({L"A"});
    CComPtr<ICalendar> calendar;
    Task(L"A")->get_Calendar(&calendar);
    // 1.5 working days are 12 working hours, which is 0.5 in the model: eight hours on Monday and
    // four on Tuesday.
    const double typedDays = 1.5 * 8 / 24;
    DATE expected = 0;
    ASSERT_EQ(shell::TaskActions::GetTaskEndDate(kMonday, typedDays, calendar, &expected), S_OK);
    QDate shown;
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskGeneralPage& page = Page(sheet);
                  auto* duration = page.ItemAs<QLineEdit>(TaskSheetPage::kDurationId);
                  duration->setFocus();
                  // Selecting the old text first makes the typed keys replace it.
                  duration->selectAll();
                  QTest::keyClicks(duration, "1.5");
                  // Tab leaves the box, and the finish is read only after that, as the user would
                  // see it.
                  QTest::keyClick(duration, Qt::Key_Tab);
                  shown = page.ItemAs<dialogs::DateTimeControl>(TaskGeneralPage::kFinishId)->Value().date();
              }),
              IDOK);
    EXPECT_EQ(shown, DayOf(expected).date()) << "the finish shown for 1.5 days";
    EXPECT_NEAR(Duration(L"A"), typedDays, 1e-9) << "the duration OK applies";
    DATE finish = 0;
    Task(L"A")->get_EndDate(&finish);
    // The stored finish can carry a time of day, so only the days are compared.
    EXPECT_EQ(DayOf(std::floor(finish)).date(), shown) << "the finish OK applies is the one shown";
}

// While a date is being typed the control passes through unfinished values. The duration may
// follow only once the focus leaves.
TEST_F(GeneralPageTest, ATypedFinishCountsWhenTheUserLeavesIt)
{
    Add(L"A");
    Task(L"A")->put_StartDate(kMonday);
    Task(L"A")->put_Duration(1.0 / 3);
    Select({L"A"});
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskGeneralPage& page = Page(sheet);
                  auto* finish = page.ItemAs<dialogs::DateTimeControl>(TaskGeneralPage::kFinishId);
                  const QString before = page.ItemAs<QLineEdit>(TaskSheetPage::kDurationId)->text();
                  finish->setFocus();
                  QTest::keyClick(finish, Qt::Key_A, Qt::ControlModifier);
                  // The keys follow the control's own display format, so the test does not depend
                  // on the order of day, month and year.
                  QTest::keyClicks(finish, QDate(2026, 2, 13).toString(finish->displayFormat()));
                  EXPECT_EQ(page.ItemAs<QLineEdit>(TaskSheetPage::kDurationId)->text(), before)
                      << "the duration followed a half-typed finish";
                  // The event is sent straight to the control, so this step does not rely on the
                  // window system moving the focus.
                  QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
                  QApplication::sendEvent(finish, &leaving);
              }),
              IDOK);
    // Six weeks of five working days make 30 days of a third each, which is 10.0 in the model.
    EXPECT_NEAR(Duration(L"A"), 30.0 / 3, 1e-9) << "Monday 5 January to Friday 13 February: thirty working days";
}

// The start is a Wednesday. A finish on Tuesday passes, one on Monday is refused with one message,
// and the sheet then ends with IDCANCEL.
TEST_F(GeneralPageTest, AFinishOneDayBeforeTheStartIsAcceptedTwoDaysRefused)
{
    Add(L"A");
    Task(L"A")->put_StartDate(kMonday + 2);
    Select({L"A"});
    struct Case {
        DATE finish;
        int result;
    } cases[] = {{kMonday + 1, IDOK}, {kMonday, IDCANCEL}};
    for (const Case& c : cases) {
        // The messages gather over the cases, so each case starts with an empty list before they
        // are counted.
        dialogs.messages.clear();
        EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                      auto* finish = Page(sheet).ItemAs<dialogs::DateTimeControl>(TaskGeneralPage::kFinishId);
                      // The picker is set as it stands, without the duration following it.
                      const QSignalBlocker quiet(finish);
                      finish->SetValue(DayOf(c.finish));
                  }),
                  c.result);
        EXPECT_EQ(dialogs.messages.size(), c.result == IDOK ? 0u : 1u);
    }
}

// % Complete typed key by key keeps its text as typed; OK refuses any but a whole number from 0 to 100 with a
// message naming the box and the text, and the task keeps its percent.
TEST_F(GeneralPageTest, APercentTypedIsReadWholeOrRefusedNamingTheBoxAndTheText)
{
    Add(L"A");
    Select({L"A"});
    struct Case {
        const wchar_t* typed;
        LONG stored; // the task's percent after OK, 30 when refused
    };
    const Case cases[] = {{L"2.5", 30}, {L"-1", 30}, {L"abc", 30}, {L"", 30}, {L"101", 30}, {L"40", 40}};
    for (const Case& c : cases) {
        const std::string name = QString::fromWCharArray(c.typed).toStdString();
        // Every case starts from 30, which none of the typed texts would store, so a percent of 30
        // afterwards shows that nothing was written.
        Task(L"A")->put_PercentComplete(30);
        dialogs.messages.clear();
        std::wstring shown;
        const int result = RunSheet([&](TaskPropertiesSheet& sheet) {
            QWidget* box = Page(sheet).Item(TaskGeneralPage::kPercentId);
            dialogs::test::TypeKeys(*box, c.typed);
            // The text has to be read here, while the sheet still exists.
            shown = Page(sheet).ItemText(TaskGeneralPage::kPercentId);
        });
        EXPECT_EQ(shown, c.typed) << name << ": the box keeps the text as typed";
        // -1 is no possible percent, so a read that wrote nothing cannot look like a right answer.
        LONG percent = -1;
        Task(L"A")->get_PercentComplete(&percent);
        EXPECT_EQ(percent, c.stored) << name;
        // Only one case is accepted, and it is known by its stored value; the checks for a refusal
        // follow below.
        if (c.stored == 40) {
            EXPECT_EQ(result, IDOK) << name;
            EXPECT_TRUE(dialogs.messages.empty()) << name;
            continue;
        }
        EXPECT_EQ(result, IDCANCEL) << name;
        // ASSERT, since the first message is read next and an empty list would have none.
        ASSERT_EQ(dialogs.messages.size(), 1u) << name;
        const std::wstring& message = dialogs.messages[0];
        EXPECT_NE(message.find(L"\"% Complete\""), std::wstring::npos)
            << QString::fromStdWString(message).toStdString();
        // The text is looked for together with its quotes, so for the empty text the message must
        // contain two quotes side by side.
        EXPECT_NE(message.find(L'"' + std::wstring(c.typed) + L'"'), std::wstring::npos) << name;
    }
}

// A summary keeps its name box but loses duration, dates, milestone and percent. An ink name
// disables the name box alone.
TEST_F(GeneralPageTest, SummaryAndInkNamesDisableTheirBoxes)
{
    Add(L"S");
    Add(L"S1", L"S");
    Add(L"Ink");
    Task(L"Ink")->put_BitmappedTask(VARIANT_TRUE);
    struct Case {
        const wchar_t* task;
        std::vector<int> disabled;
        std::vector<int> enabled;
    } cases[] = {
        {L"S",
         {TaskSheetPage::kDurationId, TaskGeneralPage::kStartId, TaskGeneralPage::kFinishId,
          TaskGeneralPage::kMilestoneId, TaskGeneralPage::kPercentId},
         {TaskSheetPage::kNameId}},
        {L"Ink", {TaskSheetPage::kNameId}, {TaskSheetPage::kDurationId, TaskGeneralPage::kStartId}},
    };
    for (const Case& c : cases) {
        Select({c.task});
        RunSheet(
            [&](TaskPropertiesSheet& sheet) {
                for (int id : c.disabled)
                    EXPECT_FALSE(Page(sheet).Item(id)->isEnabled()) << id;
                for (int id : c.enabled)
                    EXPECT_TRUE(Page(sheet).Item(id)->isEnabled()) << id;
                // The name box appears on the Predecessors page too and has to follow the same
                // rule. A failed ASSERT leaves only this lambda, not the test.
                ASSERT_TRUE(ShowPage(sheet, 1));
                // The std::wstring makes this a comparison of the text; two plain pointers would
                // be compared by address.
                EXPECT_EQ(sheet.Predecessors().Item(TaskSheetPage::kNameId)->isEnabled(),
                          c.task != std::wstring(L"Ink"));
            },
            false);
    }
}

} // namespace

} // namespace rux::taskui::testing
