/*
 * Keeps a working copy of the task fields, fills the controls from it when the window is made,
 * reads them back on saving and writes the edited ones to a task. SetValues has to run before
 * OnInitDialog, which works under initialising_ so that notifications caused by filling the
 * controls do not count as edits. User input then arrives through OnCommand and OnNotify, which
 * set a changed flag for the field. ApplyToTask tests these flags, for dates and percent together
 * with an empty flag, so a field left blank for several tasks is not written. The duration text
 * belongs to the owner sheet; this page converts it.
 */
#include "app/taskui/sheet/TaskGeneralPage.h"

#include "app/taskui/sheet/TaskPropertiesSheet.h"
#include "app/taskui/sheet/TaskSheetTemplates.h"
#include "platform/choosers/ChooserServices.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/UpDownControl.h"
#include "platform/oleaut/text/OleDate.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <cwctype>

using rux::datetimefield::DateStatus;
using rux::datetimefield::RuxDateTimeCtrl;

namespace rux::taskui {

namespace {

constexpr const wchar_t* kPercentMessage =
    L"Invalid percent complete value. Please enter an integer between 0 and 100.";

// Rounds down before converting, so 45000.75 gives the midnight that starts day 45000. A date the
// conversion refuses comes back as a null QDateTime.
QDateTime DayOf(DATE date)
{
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(std::floor(date), &time))
        return {};
    return QDateTime(QDate(time.wYear, time.wMonth, time.wDay), QTime(0, 0));
}

bool IsWholeDate(DATE date)
{
    return date == std::floor(date);
}

// Empty text also passes, so SavePercent handles that case separately. A sign, blank or decimal
// point fails, which refuses "-5" before it is converted.
bool AllDigits(const std::wstring& text)
{
    for (wchar_t c : text)
        if (!std::iswdigit(wint_t(c)))
            return false;
    return true;
}

} // namespace

TaskGeneralPage::TaskGeneralPage(TaskPropertiesSheet& owner)
    : TaskSheetPage(GeneralPageTemplate(), owner), letters_(TranslatedUnitLetters())
{
}

// Percent, milestone and colour fall back to a neutral value where the tasks differ. The differs
// flags stay available in values_, from which OnInitDialog and its helpers decide what to leave
// blank.
void TaskGeneralPage::SetValues(const TaskSheetValues& values, RuxDurationUnit defaultUnit)
{
    values_ = values;
    defaultUnit_ = defaultUnit;
    // With differing durations days_ and unit_ keep what they held, which is 0 days in duDay on a
    // fresh page.
    if (!values.durationDiffers) {
        days_ = values.days;
        unit_ = values.unit;
    }
    percent_ = values.percentDiffers ? 0 : values.percent;
    // The page works in whole days, so a start of 45001.5 is kept as 45001.
    start_ = std::floor(values.start);
    finish_ = std::floor(values.finish);
    milestone_ = values.milestone && !values.milestoneDiffers;
    calendar_ = values.calendar;
    color_ = values.colorDiffers ? kNeutralTaskColor : values.color;
    inheritedColor_ = values.inheritedColorDiffers || !values.hasInheritedColor ? kNeutralTaskColor
                                                                                : values.inheritedColor;
    SetBitmapped(values.bitmapped);
    SetSummary(values.summary);
}

// Uses the unit of the last duration that parsed, so a duration recomputed from the dates appears
// in the unit the user typed.
std::wstring TaskGeneralPage::FormatDuration(double days) const
{
    return FormatDurationText({days, unit_}, letters_, Owner().Parameters());
}

// A text that does not parse leaves days, unit and finish untouched.
bool TaskGeneralPage::ApplyDurationText(const std::wstring& text)
{
    const std::optional<TaskDuration> parsed = ParseDurationText(text, letters_, defaultUnit_, Owner().Parameters());
    if (!parsed)
        return false;
    days_ = parsed->days;
    unit_ = parsed->unit;
    if (!Owner().SingleTask())
        return true;
    DATE finish = 0;
    const EndDateRule& endDate = Owner().EndDate();
    // The finish moves only when the sheet has a rule for it, the page has a calendar and the rule
    // succeeds. Otherwise the old finish stays and is not marked as changed.
    if (endDate && calendar_ && SUCCEEDED(endDate(start_, days_, calendar_, &finish))) {
        finish_ = finish;
        // Without a window there is no picker to update, but finish_ already holds the new date.
        if (HasWindow())
            ShowDate(finishPicker_, finish_);
        // Set here because the user did not touch the finish picker, and ApplyToTask would
        // otherwise leave the moved finish out.
        finishChanged_ = true;
        finishEmpty_ = false;
    }
    return true;
}

bool TaskGeneralPage::OnInitDialog()
{
    // Until this is reset, OnCommand takes control changes without acting on them and OnNotify
    // ignores date changes.
    initialising_ = true;
    // A colour equal to kDefaultTaskColor is what marks it as automatic; OnAutomaticColor stores
    // the same value when the box is checked.
    automatic_ = color_ == kDefaultTaskColor;
    TaskSheetPage::OnInitDialog();
    InitPickers();
    // Skipped for differing durations, because days_ then need not describe any of the tasks.
    if (!values_.durationDiffers)
        Owner().PrimeDurationText(FormatDuration(days_));
    ShowSharedTexts();
    SetItemText(kPercentId, values_.percentDiffers ? std::wstring() : std::to_wstring(percent_));
    percentEmpty_ = values_.percentDiffers;
    DisableSharedBoxes();
    if (Summary())
        for (int id : {kStartId, kFinishId, kMilestoneId, kPercentId})
            EnableItem(id, false);
    ItemAs<QLineEdit>(kDurationId)->setMaxLength(20);
    // Three characters suffice for 100. A number such as 999 still fits and is refused when the
    // page saves.
    ItemAs<QLineEdit>(kPercentId)->setMaxLength(3);
    CheckButton(kMilestoneId, milestone_ ? BST_CHECKED : BST_UNCHECKED);
    CheckButton(kAutomaticId, automatic_ ? BST_CHECKED : BST_UNCHECKED);
    InitPriorityList();
    if (auto* spin = ItemAs<dialogs::UpDownControl>(kPercentSpinId))
        spin->SetRange(0, 100);
    // Comes after all controls are filled, so no flag raised on the way is left looking like an
    // edit.
    ClearChangedFlags();
    initialising_ = false;
    return true;
}

void TaskGeneralPage::InitPickers()
{
    LONG format = 0;
    if (IGanttChartControl* chart = Owner().Chart())
        chart->get_DefaultDateFormat(&format);
    const std::pair<RuxDateTimeCtrl*, int> pickers[] = {{&startPicker_, kStartId}, {&finishPicker_, kFinishId}};
    for (auto [picker, id] : pickers) {
        picker->Attach(ItemAs<dialogs::DateTimeControl>(id));
        picker->dateFormat = int(format);
        picker->SetDateShown();
    }
    // A date that differs starts blank while start_ or finish_ still holds a value. The empty flag
    // is what tells later code not to use that value.
    startEmpty_ = values_.startDiffers;
    finishEmpty_ = values_.finishDiffers;
    if (startEmpty_)
        startPicker_.SetEmpty();
    else
        ShowDate(startPicker_, start_);
    if (finishEmpty_)
        finishPicker_.SetEmpty();
    else
        ShowDate(finishPicker_, finish_);
}

void TaskGeneralPage::InitPriorityList()
{
    auto* list = ItemAs<QComboBox>(kPriorityId);
    if (!list)
        return;
    list->clear();
    // With several tasks a blank row comes first and moves the priorities down by one: priority 3
    // is row 3 for one task and row 4 for several. The index set below and ApplyToTask both allow
    // for this shift.
    const bool several = !Owner().SingleTask();
    if (several)
        list->addItem(QString());
    list->addItem(QString::fromStdWString(dialogs::TranslateText(L"sNonePriority")));
    for (int priority = 1; priority <= 9; ++priority)
        list->addItem(QString::fromStdWString(dialogs::TranslateText(L"sPriority" + std::to_wstring(priority))));
    TranslateDialog();
    priorityIndex_ = values_.priorityDiffers ? 0 : int(values_.priority) + (several ? 1 : 0);
    list->setCurrentIndex(priorityIndex_);
}

void TaskGeneralPage::ClearChangedFlags()
{
    anyChanged_ = startChanged_ = finishChanged_ = priorityChanged_ = percentChanged_ = milestoneChanged_ =
        colorChanged_ = false;
}

void TaskGeneralPage::ShowDate(RuxDateTimeCtrl& picker, DATE date)
{
    // Nothing to show until InitPickers has attached the picker to its control.
    if (!picker.Control())
        return;
    // Setting the control must not come back through OnNotify as a user's change. The former value
    // is restored instead of false because InitPickers calls this while the whole page is still
    // initialising.
    const bool was = initialising_;
    initialising_ = true;
    picker.SetDateShown();
    picker.Control()->SetValue(DayOf(date));
    initialising_ = was;
}

DATE TaskGeneralPage::PickedDay(const RuxDateTimeCtrl& picker) const
{
    return std::floor(picker.SaveDate().value);
}

bool TaskGeneralPage::OnCommand(int id, WORD code)
{
    // While the page is being filled, commands other than OK and Cancel are reported as handled
    // without being looked at.
    if (initialising_)
        return id != IDOK && id != IDCANCEL;
    if (OnSharedBoxChange(id, code))
        return true;
    switch (id) {
    case kPercentId:
        if (code == EN_CHANGE)
            anyChanged_ = percentChanged_ = true;
        return true;
    case kPriorityId:
        if (code == CBN_SELCHANGE) {
            anyChanged_ = true;
            const auto* list = ItemAs<QComboBox>(kPriorityId);
            // With several tasks, going back to blank row 0 withdraws the change and the
            // priorities stay as they are. One task has no blank row, so there row 0 is a real
            // choice.
            priorityChanged_ = Owner().SingleTask() || (list && list->currentIndex() != 0);
        }
        return true;
    case kMilestoneId: anyChanged_ = milestoneChanged_ = true; return true;
    case kChangeColorId: OnChangeColor(); return true;
    case kAutomaticId: OnAutomaticColor(); return true;
    default: return TaskSheetPage::OnCommand(id, code);
    }
}

LRESULT TaskGeneralPage::OnNotify(int id, NMHDR& header)
{
    if (header.code == DTN_DATETIMECHANGE && !initialising_) {
        if (id == kStartId)
            OnStartDateChange();
        else if (id == kFinishId)
            OnFinishDateChange();
    }
    return TaskSheetPage::OnNotify(id, header);
}

void TaskGeneralPage::OnStartDateChange()
{
    anyChanged_ = true;
    // Emptying the picker with several tasks withdraws the new start, so the tasks keep their own.
    if (!Owner().SingleTask() && startPicker_.EmptyShown()) {
        startChanged_ = false;
        return;
    }
    startChanged_ = true;
    startEmpty_ = false;
    start_ = PickedDay(startPicker_);
    // Shown again after rounding, so the picker and start_ hold the same day.
    ShowDate(startPicker_, start_);
    if (Owner().SingleTask()) {
        DurationFromDates();
    } else if (!finishEmpty_ && start_ > finish_) {
        finish_ = start_;
        ShowDate(finishPicker_, finish_);
    }
}

void TaskGeneralPage::OnFinishDateChange()
{
    anyChanged_ = finishChanged_ = true;
    finishEmpty_ = false;
    finish_ = PickedDay(finishPicker_);
    ShowDate(finishPicker_, finish_);
    // Without a start there is nothing to measure from, so a duration still shown would no longer
    // match the dates and is cleared.
    if (startPicker_.EmptyShown()) {
        if (!ItemText(kDurationId).empty()) {
            Owner().ClearDuration();
            ShowSharedTexts();
        }
        return;
    }
    // A blank duration with several tasks stays blank, so that their own durations survive. The
    // finish is just kept from falling before the start: with start 45010, a picked 45008 becomes
    // 45010.
    if (!Owner().SingleTask() && ItemText(kDurationId).empty()) {
        if (finish_ < start_) {
            finish_ = start_;
            ShowDate(finishPicker_, finish_);
        }
        return;
    }
    DurationFromDates();
}

void TaskGeneralPage::DurationFromDates()
{
    double days = 0;
    // Without a calendar, or when it refuses the dates, the duration text stays as it was.
    if (!calendar_ || FAILED(calendar_->GetDurationFromStartEndDate(start_, finish_, &days)))
        return;
    // A finish before the start can give a negative count, which becomes 0. The text goes through
    // the owner because the duration box is shared between pages.
    Owner().SetDurationText(FormatDuration(std::max(0.0, days)));
    ShowSharedTexts();
}

void TaskGeneralPage::OnChangeColor()
{
    choosers::ColorRequest request;
    request.owner = Window();
    // Opens on the colour now displayed; while automatic, color_ is just a marker and the
    // inherited colour is the visible one.
    request.color = COLORREF(automatic_ ? inheritedColor_ : color_);
    request.fullOpen = true;
    const choosers::ColorAnswer answer = choosers::ChooseColor(request);
    // Compares with color_, not with the colour the dialog opened on. While automatic, color_ is
    // kDefaultTaskColor, so accepting an inherited colour that differs from it makes that colour
    // the task's own.
    if (!answer.accepted || LONG(answer.color) == color_)
        return;
    anyChanged_ = colorChanged_ = true;
    automatic_ = false;
    CheckButton(kAutomaticId, BST_UNCHECKED);
    color_ = LONG(answer.color);
    RefreshColors();
}

void TaskGeneralPage::OnAutomaticColor()
{
    anyChanged_ = true;
    automatic_ = IsButtonChecked(kAutomaticId) == BST_CHECKED;
    // Unchecking the box does not bring back an earlier colour; the neutral one stands until the
    // user picks another.
    color_ = automatic_ ? kDefaultTaskColor : kNeutralTaskColor;
    RefreshColors();
    colorChanged_ = true;
}

std::optional<dialogs::ControlColors> TaskGeneralPage::OnCtlColor(UINT message, int id)
{
    if (id != kColorId)
        return TaskSheetPage::OnCtlColor(message, id);
    dialogs::ControlColors colors;
    // Follows the same choice as the colour dialog, so the sample and the dialog's starting colour
    // agree.
    colors.background = COLORREF(automatic_ ? inheritedColor_ : color_);
    return colors;
}

void TaskGeneralPage::DoDataExchange(dialogs::DataExchange& exchange)
{
    if (!exchange.Saving())
        return; // the controls are loaded by OnInitDialog
    // With several tasks a blank duration is accepted and means that they keep their own. This
    // check comes first, and a failure here or in a later step ends the save before the remaining
    // fields are read.
    if (!Owner().DurationValid() && (Owner().SingleTask() || !ItemText(kDurationId).empty())) {
        exchange.Fail(kDurationId, dialogs::TranslateText(L"sInvalidDuration"));
        return;
    }
    SavePercent(exchange);
    if (exchange.Failed())
        return;
    // Stores the list row, not the priority; the blank row is still counted and ApplyToTask
    // subtracts it.
    exchange.Index(kPriorityId, priorityIndex_);
    SaveDates(exchange);
    if (exchange.Failed())
        return;
    milestone_ = IsButtonChecked(kMilestoneId) == BST_CHECKED;
    automatic_ = IsButtonChecked(kAutomaticId) == BST_CHECKED;
}

void TaskGeneralPage::SavePercent(dialogs::DataExchange& exchange)
{
    const std::wstring text = ItemText(kPercentId);
    percentEmpty_ = text.empty();
    // Blank is an error for one task and means "leave as it is" for several. Other text must
    // consist of digits.
    if (text.empty() ? Owner().SingleTask() : !AllDigits(text)) {
        exchange.RefuseNumber(kPercentId, dialogs::TranslateText(kPercentMessage));
        return;
    }
    if (!text.empty()) {
        int value = 0;
        // Digits alone can still be out of range: 250 passes the test above and is left to the
        // limits given here.
        exchange.Integer(kPercentId, value, 0, 100);
        percent_ = value;
    }
}

void TaskGeneralPage::SaveDates(dialogs::DataExchange& exchange)
{
    startEmpty_ = startPicker_.EmptyShown();
    finishEmpty_ = finishPicker_.EmptyShown();
    // An empty picker leaves the stored date alone, and the empty flag keeps ApplyToTask from
    // writing it.
    if (!startEmpty_)
        start_ = PickedDay(startPicker_);
    if (!finishEmpty_)
        finish_ = PickedDay(finishPicker_);
    if (!Owner().SingleTask())
        return;
    // A finish on a whole date means the end of that day.
    const DATE latest = IsWholeDate(finish_) ? finish_ + 1 : finish_;
    if (start_ > latest)
        exchange.Fail(kFinishId, dialogs::TranslateText(L"sEndDateLessStartDate"));
}

void TaskGeneralPage::ApplyToTask(ITask* task)
{
    if (task == nullptr)
        return;
    // Both flags are needed: a date set and then cleared again is marked as changed, but start_
    // still holds the earlier day.
    if (startChanged_ && !startEmpty_)
        task->put_StartDate(start_);
    if (finishChanged_ && !finishEmpty_)
        task->put_EndDate(finish_);
    // The owner tells whether the duration was set, since its text can be edited on other pages
    // too. Days and unit are written together because the unit belongs to the text they came from.
    if (Owner().DurationSet()) {
        task->put_Duration(days_);
        task->put_DurationUnit(unit_);
    }
    // Takes off the blank row: with several tasks row 4 gives priority 3. Row 0, which would give
    // -1, does not get here because OnCommand leaves priorityChanged_ false for it.
    if (priorityChanged_)
        task->put_Priority(RuxPriority(priorityIndex_ - (Owner().SingleTask() ? 0 : 1)));
    if (percentChanged_ && !percentEmpty_)
        task->put_PercentComplete(percent_);
    if (milestoneChanged_)
        task->put_IsMilestone(milestone_ ? VARIANT_TRUE : VARIANT_FALSE);
    CComPtr<ITaskAppearance> appearance;
    LONG current = 0;
    // The colour is read first and written only if it differs; if a step before that fails, the
    // task's colour stays as it is.
    if (colorChanged_ && SUCCEEDED(task->get_Appearance(&appearance)) && appearance &&
        SUCCEEDED(appearance->get_Color(&current)) && current != color_)
        appearance->put_Color(color_);
}

} // namespace rux::taskui
