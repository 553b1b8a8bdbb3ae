/*
 * Lets the user pick a date in a modal dialog while keeping the exact OLE date when nothing was
 * changed. The date goes into the picker as a QDateTime when the dialog loads, and a copy is kept
 * in shown_. On saving, the picker's value is compared with that copy, and a different value is
 * converted back into date_.
 */
#include "app/taskui/startdate/ProjectStartDateDialog.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/oleaut/text/OleDate.h"

namespace rux::startdate {

namespace {

// The texts are keys that OnInitDialog has translated. Picker and Cancel button share a right
// edge: 80 + 99 and 129 + 50 both give 179, 7 short of the width.
dialogs::DialogTemplate StartDateTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = ProjectStartDateDialog::kTemplateId;
    dialog.caption = L"diProjectStartDate";
    dialog.width = 186;
    dialog.height = 62;
    dialog.controls = {
        StaticText(-1, L"ditpStartDate", {7, 9, 70, 8}),
        Control(ControlKind::DateTime, ProjectStartDateDialog::kPickerId, {80, 7, 99, 14}, WS_TABSTOP),
        Button(IDOK, L"diOK", {75, 41, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"diCancel", {129, 41, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

// Drops fractions of a second; 39200.5 becomes 28 April 2007, 12:00:00. A date that cannot be
// converted gives an invalid QDateTime.
QDateTime ToDateTime(DATE date)
{
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time))
        return {};
    return QDateTime(QDate(time.wYear, time.wMonth, time.wDay), QTime(time.wHour, time.wMinute, time.wSecond));
}

bool ToOleDate(const QDateTime& value, DATE& date)
{
    if (!value.isValid())
        return false;
    SYSTEMTIME time{};
    time.wYear = WORD(value.date().year());
    time.wMonth = WORD(value.date().month());
    time.wDay = WORD(value.date().day());
    time.wHour = WORD(value.time().hour());
    time.wMinute = WORD(value.time().minute());
    time.wSecond = WORD(value.time().second());
    return SystemTimeToVariantTime(&time, &date) != 0;
}

} // namespace

ProjectStartDateDialog::ProjectStartDateDialog(Clock now)
    : Dialog(StartDateTemplate()), date_(now ? now() : LocalNowAsOleDate())
{
}

void ProjectStartDateDialog::SetDate(DATE date)
{
    date_ = date;
}

bool ProjectStartDateDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    return result;
}

void ProjectStartDateDialog::DoDataExchange(dialogs::DataExchange& exchange)
{
    auto* picker = ItemAs<dialogs::DateTimeControl>(kPickerId);
    if (picker == nullptr)
        return;
    if (!exchange.Saving()) {
        shown_ = ToDateTime(date_);
        // With no valid date the picker keeps its own value, which then differs from shown_ and is
        // taken on saving.
        if (shown_.isValid())
            picker->SetValue(shown_);
        return;
    }
    // The picker keeps whole seconds only: an untouched picker gives back the
    // date as it was set rather than its rounded copy.
    const QDateTime value = picker->Value();
    DATE picked = 0;
    // A failed conversion leaves date_ as it was.
    if (value != shown_ && ToOleDate(value, picked))
        date_ = picked;
}

} // namespace rux::startdate
