/*
 * Carries a week of working hours from a calendar into a grid and back. OnInitDialog makes the
 * host window, then the grid inside it, and only then loads the hours. OnOK saves after the grid's
 * model has accepted the week, and OnDestroy takes the host down. Without a calendar, loading and
 * saving do nothing.
 */
#include "app/taskui/weektemplate/WeekTemplateDialog.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

namespace rux::weektemplate {

namespace {

dialogs::DialogTemplate WeekTemplateTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = WeekTemplateDialog::kTemplateId;
    dialog.caption = L"diWeekTemplate";
    dialog.width = 350;
    dialog.height = 190;
    dialog.controls = {
        StaticText(WeekTemplateDialog::kCaptionTextId, L"diwtCaptionText", {7, 6, 336, 16}),
        Button(IDOK, L"diOK", {238, 170, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"diCancel", {293, 170, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

void ShowError(const wchar_t* key)
{
    const std::wstring text = dialogs::TranslateText(key);
    const std::wstring caption = dialogs::TranslateText(L"sGanttChart");
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

} // namespace

WeekTemplateDialog::WeekTemplateDialog() : Dialog(WeekTemplateTemplate()) {}

bool WeekTemplateDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    host_ = std::make_unique<ChildWindowHost>(*Window(), kGridRect);
    // The grid is placed relative to the host, so the rectangle starts again at zero: {5, 40, 515,
    // 270} becomes 510 by 230 pixels.
    const RECT client{0, 0, kGridRect.right - kGridRect.left, kGridRect.bottom - kGridRect.top};
    grid_.Create(host_->Handle(), client, WS_CHILD | WS_VISIBLE, 0);
    LoadWeek();
    TranslateDialog();
    return true;
}

void WeekTemplateDialog::LoadWeek()
{
    if (!calendar)
        return;
    for (int weekday = 0; weekday < WeekTemplateModel::Days; ++weekday)
        for (int hour = 0; hour < WeekTemplateModel::Hours; ++hour) {
            VARIANT_BOOL working = VARIANT_FALSE;
            // An hour the calendar fails to deliver counts as not working.
            const bool set = SUCCEEDED(calendar->GetHourInTemplateWeek(weekday, hour, &working)) &&
                             working == VARIANT_TRUE;
            grid_.SetHours(weekday, hour, hour + 1, set ? 1 : 0);
        }
}

void WeekTemplateDialog::OnOK()
{
    switch (grid_.Model().Check()) {
    // Returning before the base class is called keeps the dialog open and the calendar unchanged.
    case WeekCheck::NoWorkingHour: ShowError(L"sHaventWorkingHour"); return;
    case WeekCheck::TooManyPeriods: ShowError(L"sMust3Periods"); return;
    case WeekCheck::Accepted: break;
    }
    SaveWeek();
    Dialog::OnOK();
}

void WeekTemplateDialog::SaveWeek()
{
    if (!calendar)
        return;
    for (int weekday = 0; weekday < WeekTemplateModel::Days; ++weekday)
        for (int hour = 0; hour < WeekTemplateModel::Hours; ++hour)
            calendar->SetHourInTemplateWeek(weekday, hour, grid_.GetHour(weekday, hour) ? VARIANT_TRUE : VARIANT_FALSE);
}

void WeekTemplateDialog::OnDestroy()
{
    // The grid's window is a child of the host and goes with it, before the base class handles the
    // dialog's own end. The grid object lives on as a member.
    host_.reset();
    Dialog::OnDestroy();
}

} // namespace rux::weektemplate
