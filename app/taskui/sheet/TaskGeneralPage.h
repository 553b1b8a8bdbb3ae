#pragma once
// The General page of the task properties sheet: name, duration, percent
// complete, priority, start and finish, milestone and colour. In single-task
// mode a new start recomputes the duration from start and finish, and a new
// duration the finish; with several tasks a field that differs starts blank
// and is written only when the user sets it.

#include "app/taskui/durationtext/DurationText.h"
#include "app/taskui/sheet/TaskSheetPage.h"
#include "app/taskui/sheet/TaskSheetValues.h"

#include "controls/datetimefield/RuxDateTimeCtrl.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::taskui {

class TaskGeneralPage : public TaskSheetPage {
public:
    static constexpr int kTemplateId = 109;
    static constexpr int kPercentId = 1005;
    static constexpr int kPercentSpinId = 1006;
    static constexpr int kPriorityId = 1008;
    static constexpr int kStartId = 1010;
    static constexpr int kFinishId = 1011;
    static constexpr int kMilestoneId = 1012;
    static constexpr int kColorId = 1021;
    static constexpr int kChangeColorId = 1022;
    static constexpr int kAutomaticId = 1024;

    explicit TaskGeneralPage(TaskPropertiesSheet& owner);

    // Primes the page from the selected tasks' values before it is shown.
    void SetValues(const TaskSheetValues& values, RuxDurationUnit defaultUnit);
    // Parses a new duration text; single-task mode moves the finish to match. False when it does not parse.
    bool ApplyDurationText(const std::wstring& text);
    // Writes the changed fields to the sheet's current task.
    void ApplyToTask(ITask* task);

    // The duration text of days in the page's unit.
    std::wstring FormatDuration(double days) const;

    bool AnyChanged() const { return anyChanged_; }
    void MarkChanged() { anyChanged_ = true; }
    bool Automatic() const { return automatic_; }
    LONG Color() const { return color_; }
    DATE Start() const { return start_; }
    DATE Finish() const { return finish_; }
    double Days() const { return days_; }
    RuxDurationUnit Unit() const { return unit_; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    bool OnCommand(int id, WORD code) override;
    LRESULT OnNotify(int id, NMHDR& header) override;
    std::optional<dialogs::ControlColors> OnCtlColor(UINT message, int id) override;

private:
    void InitPickers();
    void InitPriorityList();
    void OnStartDateChange();
    void OnFinishDateChange();
    void OnChangeColor();
    void OnAutomaticColor();
    // Formats the duration of start to finish on the page's calendar into the shared text.
    void DurationFromDates();
    void ShowDate(datetimefield::RuxDateTimeCtrl& picker, DATE date);
    DATE PickedDay(const datetimefield::RuxDateTimeCtrl& picker) const;
    void SaveDates(dialogs::DataExchange& exchange);
    void SavePercent(dialogs::DataExchange& exchange);
    void ClearChangedFlags();

    TaskSheetValues values_;
    UnitLetters letters_;
    RuxDurationUnit defaultUnit_ = duDay;
    double days_ = 0;
    RuxDurationUnit unit_ = duDay;
    LONG percent_ = 0;
    bool percentEmpty_ = false;
    int priorityIndex_ = 0;
    DATE start_ = 0;
    DATE finish_ = 0;
    bool startEmpty_ = false;
    bool finishEmpty_ = false;
    bool milestone_ = false;
    LONG color_ = kDefaultTaskColor;
    LONG inheritedColor_ = kNeutralTaskColor;
    bool automatic_ = true;
    CComPtr<ICalendar> calendar_;
    datetimefield::RuxDateTimeCtrl startPicker_;
    datetimefield::RuxDateTimeCtrl finishPicker_;
    bool initialising_ = false;
    bool anyChanged_ = false;
    bool startChanged_ = false;
    bool finishChanged_ = false;
    bool priorityChanged_ = false;
    bool percentChanged_ = false;
    bool milestoneChanged_ = false;
    bool colorChanged_ = false;
};

} // namespace rux::taskui
