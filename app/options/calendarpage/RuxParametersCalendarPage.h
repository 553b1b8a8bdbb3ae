#pragma once
// The calendar page of the parameters sheet: the document's working-time
// calendars, the default one among them, and the selected calendar day by day
// in a month calendar (the template's day, a day of its own with up to three
// working periods, or a day off). It also opens the week template editor and
// makes, copies, removes, imports and exports calendars. Every action changes
// the document's calendars at once and sets the sheet's CalendarChanged flag,
// so that the sheet's apply step reschedules the tasks; Cancel undoes nothing.
// An action that really changed the calendars also sets documentChanged.

#include "app/options/sheetcontext/ParametersSheetContext.h"
#include "app/taskui/weektemplate/ChildWindowHost.h"

#include "controls/maskededit/CmEdit.h"
#include "controls/monthcalendar/MonthCalendarCtrl.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/PropertyPage.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rux::calendarpage {

class RuxParametersCalendarPage : public dialogs::PropertyPage {
public:
    static constexpr int kTemplateId = 5014;
    static constexpr int kCalendarListId = 1065;
    static constexpr int kWeekTemplateId = 1124;
    static constexpr int kUseDefaultId = 1066;
    static constexpr int kNonworkingId = 1067;
    static constexpr int kNondefaultId = 1068;
    static constexpr std::array<int, 3> kFromIds{1069, 1071, 1075};
    static constexpr std::array<int, 3> kToIds{1070, 1073, 1078};
    static constexpr int kImportId = 1123;
    static constexpr int kExportId = 1122;
    static constexpr int kAddNewId = 1080;
    static constexpr int kRemoveId = 1081;
    static constexpr int kMonthCalendarId = 10322;
    // Where the month calendar stands, in dialog units; it grows to what a month needs in its fonts.
    static constexpr dialogs::DialogRect kMonthCalendarArea{7, 28, 120, 104};
    static constexpr COLORREF kBadTextColour = RGB(150, 0, 0);

    using Clock = std::function<DATE()>;

    // The context's chart control holds the calendars (read when the page's
    // window is made); the page raises its calendarChanged. Today comes from
    // the clock (the local date when empty).
    explicit RuxParametersCalendarPage(options::ParametersSheetContext& context, Clock today = {});
    ~RuxParametersCalendarPage() override;

    ICalendar* CurrentCalendar() const { return current_; }
    monthcalendar::MonthCalendarCtrl* MonthCalendar() const { return month_.get(); }
    // The day the page edits: the first selected day of the month calendar.
    std::optional<DATE> SelectedDay() const;
    // Selects a day in the month calendar and shows it, as a click on it does.
    void ClickDay(DATE day);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    bool OnCommand(int id, WORD code) override;
    bool OnKillActive() override;
    std::optional<dialogs::ControlColors> OnCtlColor(UINT message, int id) override;
    QWidget* MakeControl(const dialogs::ControlTemplate& control, QWidget* parent) override;
    void OnDestroy() override;

private:
    void FillCalendarList();
    void SelectDefaultCalendar();
    void CreateMonthCalendar();
    void ShowSelectedDay();
    void Repaint();
    bool SelectDayOnCalendar();
    LRESULT OnHostMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnDayKind(RuxWorkingDay kind);
    // Gives the selected day that kind; a day that has it already is left alone.
    void PutWorkingDay(RuxWorkingDay kind);
    // Gives the selected day, of kind was, working periods of its own: those of its template week.
    void MakeDayOfItsOwn(RuxWorkingDay was);
    // The document's calendars were changed: the sheet computes the plan and marks the document modified.
    void NoteDocumentChanged();
    void OnPeriodFocus();
    void OnPeriodChanged(int id);
    // The edit of a period box ends: a text the day does not hold is refused by name and the box shows the day's time.
    void EndPeriodEdit(int id);
    std::wstring StoredPeriodText(int id) const;
    void OnCalendarSelected();
    void OnWeekTemplate();
    void OnAddNew();
    void OnRemove();
    void OnImport();
    void OnExport();
    void EnableRemove();
    CComPtr<ICalendars> Calendars() const;
    maskededit::CmEdit* PeriodEdit(int id) const;

    options::ParametersSheetContext& context_;
    CComPtr<IGanttChartControl> chart_;
    Clock today_;
    CComPtr<ICalendar> current_;
    std::array<std::wstring, 6> periodTexts_; // from and to of periods 0, 1, 2
    std::array<maskededit::CmEdit*, 6> periodEdits_{};
    bool initialising_ = true;
    bool refusing_ = false;
    std::unique_ptr<weektemplate::ChildWindowHost> host_;
    std::unique_ptr<monthcalendar::MonthCalendarCtrl> month_;
};

} // namespace rux::calendarpage
