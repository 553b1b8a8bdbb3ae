/*
 * Pictures two pages of the parameters sheet and the week template editor against the live chart
 * control. Both pages go through SavePage, which runs a modal sheet and works on it from inside a
 * callback, while the week template is a plain window created, grabbed and destroyed. Pages and
 * dialog act on the chart's own calendar and pool, so each step that changes these also undoes its
 * change after the picture.
 */
#include "tools/shellshots/CalendarShots.h"
#include "tools/pictures/Pictures.h"

#include "app/options/calendarpage/RuxParametersCalendarPage.h"
#include "app/options/poolpage/RuxParametersResourcePool.h"
#include "app/taskui/weektemplate/WeekTemplateDialog.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/windows/PaintApi.h"

#include <QDialog>
#include <QFile>

#include <functional>

using rux::calendarpage::RuxParametersCalendarPage;
using rux::poolpage::RuxParametersResourcePool;

namespace {

// Shows the page alone in a sheet, lets prepare act on it, saves the sheet's picture and cancels it.
bool SavePage(rux::dialogs::PropertyPage& page, QWidget& owner, const QDir& folder, const char* name,
              const std::function<void()>& prepare = {})
{
    // The runner has to be in place before DoModal, since the sheet's picture is taken and Cancel
    // pressed from its callback. The result stays false if that callback never runs.
    rux::dialogs::PropertySheet sheet(L"sPropSheetCaption");
    sheet.AddPage(page);
    bool saved = false;
    rux::dialogs::ScopedModalRunner runner([&](QWidget& window) {
        if (prepare)
            prepare();
        Settle();
        saved = Save(window.grab(), folder, name);
        sheet.PressCancel();
    });
    sheet.DoModal(&owner);
    return saved;
}

// The shown month with a holiday on its 24th, set back to the working week after the picture.
bool SaveCalendarPage(QWidget& owner, IGanttChartControl& chart, const QDir& folder)
{
    rux::options::ParametersSheetContext context;
    context.chart = &chart;
    RuxParametersCalendarPage page(context);
    // Written by the callback below and read again after the sheet has closed. Zero means no day
    // was marked, so there is nothing to set back.
    DATE holiday = 0;
    const bool saved = SavePage(page, owner, folder, "parameters-calendar.png", [&] {
        const std::optional<DATE> today = page.SelectedDay();
        SYSTEMTIME day{};
        if (!today || !VariantTimeToSystemTime(*today, &day))
            return;
        // Only the day changes, the month and year stay those of the selected date: 3 February
        // becomes 24 February. Every month has a 24th, so the changed date is always a valid one.
        day.wDay = 24;
        if (!SystemTimeToVariantTime(&day, &holiday))
            return;
        page.ClickDay(holiday);
        page.ClickItem(RuxParametersCalendarPage::kNonworkingId);
    });
    // The day is set back on the calendar directly rather than left to the sheet's Cancel.
    CComPtr<ICalendar> calendar;
    if (holiday != 0 && SUCCEEDED(chart.get_DefaultCalendar(&calendar)) && calendar &&
        SUCCEEDED(calendar->SelectDate(holiday)))
        calendar->put_WorkingDay(wdDefault);
    return saved;
}

bool SaveWeekTemplate(QWidget& owner, IGanttChartControl& chart, const QDir& folder)
{
    rux::weektemplate::WeekTemplateDialog dialog;
    chart.get_DefaultCalendar(&dialog.calendar);
    if (!dialog.Create(&owner))
        return false;
    // A selection over Saturday morning, as a user drags before choosing a sample.
    rux::weektemplate::WeekTemplateModel& model = dialog.Grid().Model();
    const rux::weektemplate::GridLayout& layout = dialog.Grid().Layout();
    // Days count from Monday as 0, so Saturday is 5, and the column depends on which day the grid
    // starts with. A first day of 0 gives (5 - 0 + 7) % 7 = 5; a first day of 6 gives (5 - 6 + 7)
    // % 7 = 6. Adding 7 keeps the left side of % from going negative.
    const int saturday = (5 - model.FirstDayOfWeek() + 7) % 7;
    const RECT from = layout.CellRect(8, saturday);
    const RECT to = layout.CellRect(12, saturday);
    // One pixel inside each cell, so the points hit the cells themselves and not their shared
    // border.
    model.ButtonDown(layout, POINT{from.left + 1, from.top + 1});
    model.MouseMove(layout, POINT{to.left + 1, to.top + 1});
    model.ButtonUp();
    // The model was driven directly, without mouse messages to the window, so the repaint is asked
    // for here.
    InvalidateRect(dialog.Grid().Window(), nullptr, FALSE);
    Settle();
    const bool saved = Save(dialog.Window()->grab(), folder, "week-template.png");
    dialog.DestroyWindow();
    return saved;
}

// The document linked to a pool file of its own in a scratch folder, unlinked after the picture.
bool SaveResourcePool(QWidget& owner, IGanttChartControl& chart, const QDir& folder)
{
    CComPtr<IResourcesPool> pool;
    CComPtr<ITaskTree> tree;
    if (FAILED(chart.get_ResourcesPool(&pool)) || !pool || FAILED(chart.get_TaskTree(&tree)) || !tree)
        return false;
    CComBSTR guid;
    tree->get_GUID(&guid);
    const QString scratch = folder.filePath(QStringLiteral("pool-shot"));
    QDir().mkpath(scratch);
    const std::wstring document = (scratch + QStringLiteral("/Office move.rux3")).toStdWString();
    const std::wstring file = (scratch + QStringLiteral("/Shared staff.pool")).toStdWString();
    // Creates an empty file, so that the document's path names something that exists.
    QFile(QString::fromStdWString(document)).open(QIODevice::WriteOnly);
    pool->SetFileNameByGuid(guid, CComBSTR(document.c_str()));
    // A second project under a made-up identifier, entered by path only; its file is not created.
    pool->SetFileNameByGuid(CComBSTR(L"{5B1E7A52-0000-4000-8000-000000000001}"),
                            CComBSTR((scratch + QStringLiteral("/New site fit-out.rux3")).toStdWString().c_str()));
    pool->put_FileName(CComBSTR(file.c_str()));
    rux::options::ParametersSheetContext context;
    context.chart = &chart;
    RuxParametersResourcePool page(context);
    const bool saved = SavePage(page, owner, folder, "resource-pool.png");
    pool->ClearProjectsInfo();
    pool->put_FileName(CComBSTR(L""));
    // The folder goes last, after the pool has been changed, because the pool's entries pointed
    // into it.
    QDir(scratch).removeRecursively();
    return saved;
}

} // namespace

bool SaveCalendarShots(QWidget& owner, IGanttChartControl& chart, const QDir& folder)
{
    // Each call stands to the left of && in the lines below, so one failed picture does not keep
    // the next from being tried.
    bool ok = SaveCalendarPage(owner, chart, folder);
    ok = SaveWeekTemplate(owner, chart, folder) && ok;
    return SaveResourcePool(owner, chart, folder) && ok;
}
