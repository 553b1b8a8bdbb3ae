// The two small dialogs of the calendar page: a new or copied calendar, and
// the name of an imported one.

#include "app/options/calendarpage/CalendarDayText.h"
#include "app/options/calendarpage/PageDialogs.h"
#include "app/options/calendarpage/RuxAddCalendarDialog.h"
#include "app/options/calendarpage/RuxImportCalendarParametrs.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QComboBox>

#include <algorithm>

namespace rux::calendarpage {

namespace {

// Both dialogs propose their names through this: the translated prefix, a space, then the name as
// given.
std::wstring CopyName(const std::wstring& name)
{
    return dialogs::TranslateText(L"sCopyOf") + L" " + name;
}

// Gives a null pointer when there is no chart; OnOK tests for that before it adds anything.
CComPtr<ICalendars> CalendarsOf(IGanttChartControl* chart)
{
    CComPtr<ICalendars> calendars;
    if (chart)
        chart->get_Calendars(&calendars);
    return calendars;
}

// WS_GROUP on the first radio button opens the group that the second one belongs to, so that
// checking one of them clears the other.
dialogs::DialogTemplate AddCalendarTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = RuxAddCalendarDialog::kTemplateId;
    dialog.caption = L"diCreateNewBaseCalendar";
    dialog.width = 230;
    dialog.height = 90;
    dialog.controls = {
        StaticText(-1, L"dicncName", {7, 9, 40, 8}),
        EditBox(RuxAddCalendarDialog::kNameId, {50, 7, 173, 14}, ES_AUTOHSCROLL | WS_TABSTOP),
        RadioButton(RuxAddCalendarDialog::kCreateNewId, L"dicncCreateNew", {7, 28, 120, 10}, WS_GROUP | WS_TABSTOP),
        RadioButton(RuxAddCalendarDialog::kMakeCopyId, L"dicncMakeCopy", {7, 42, 80, 10}),
        StaticText(-1, L"dicncCalendar", {90, 43, 40, 8}),
        ComboBox(RuxAddCalendarDialog::kCalendarListId, {133, 41, 90, 80}, CBS_DROPDOWNLIST | WS_TABSTOP),
        Button(IDOK, L"diOK", {118, 69, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"diCancel", {173, 69, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

dialogs::DialogTemplate ImportNameTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = RuxImportCalendarParametrs::kTemplateId;
    dialog.caption = L"diImportCalendarParametrs";
    dialog.width = 230;
    dialog.height = 50;
    dialog.controls = {
        StaticText(-1, L"dicncName", {7, 9, 40, 8}),
        EditBox(RuxImportCalendarParametrs::kNameId, {50, 7, 173, 14}, ES_AUTOHSCROLL | WS_TABSTOP),
        Button(IDOK, L"diOK", {118, 29, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"diCancel", {173, 29, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

} // namespace

RuxAddCalendarDialog::RuxAddCalendarDialog(IGanttChartControl* chart) : Dialog(AddCalendarTemplate()), chart_(chart) {}

// The list is filled and its first entry selected before the name is proposed, because the
// proposal is built from the list's current text. The dialog opens with the copy choice checked,
// which matches that proposal.
bool RuxAddCalendarDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    auto* list = ItemAs<QComboBox>(kCalendarListId);
    for (const std::wstring& name : CalendarNames(chart_))
        list->addItem(QString::fromStdWString(name));
    list->setCurrentIndex(0);
    SetItemText(kNameId, CopyName(list->currentText().toStdWString()));
    CheckButton(kMakeCopyId, 1);
    CheckButton(kCreateNewId, 0);
    TranslateDialog();
    return true;
}

// Reads the names anew on each call and compares them exactly, so names that differ in case alone
// count as different.
bool RuxAddCalendarDialog::NameExists(const std::wstring& name) const
{
    const std::vector<std::wstring> names = CalendarNames(chart_);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Both refusals return before EndDialog, which keeps the dialog open with the typed text in place.
void RuxAddCalendarDialog::OnOK()
{
    const std::wstring name = ItemText(kNameId);
    if (name.empty()) {
        optionspages::ShowErrorKey(L"sNoCalendarName");
        return;
    }
    if (NameExists(name)) {
        optionspages::ShowErrorKey(L"sCalendarExists");
        return;
    }
    const CComPtr<ICalendars> calendars = CalendarsOf(chart_);
    if (calendars) {
        CComPtr<ICalendar> made;
        // The list's index can be handed over as the index of the calendar to copy, since
        // CalendarNames gives one entry per calendar in collection order.
        if (IsButtonChecked(kCreateNewId))
            calendars->Add(CComBSTR(name.c_str()), &made);
        else
            calendars->CreateCopy(ItemAs<QComboBox>(kCalendarListId)->currentIndex(), CComBSTR(name.c_str()), &made);
    }
    // The end code is 0 here as well: the page's OnAddNew does not read it, but compares the
    // number of calendars before and after.
    EndDialog(0);
}

RuxImportCalendarParametrs::RuxImportCalendarParametrs() : Dialog(ImportNameTemplate()) {}

bool RuxImportCalendarParametrs::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The prefix is added on each run. When OnImport asks again after a name that is taken, the
    // new proposal is a copy's name of the one just typed.
    name = CopyName(name);
    SetItemText(kNameId, name);
    TranslateDialog();
    return true;
}

void RuxImportCalendarParametrs::OnOK()
{
    const std::wstring typed = ItemText(kNameId);
    if (typed.empty()) {
        optionspages::ShowErrorKey(L"sNoCalendarName");
        return;
    }
    // The member takes the typed text only on this path; after a cancel it still holds the
    // proposal. IDOK is what OnImport tests before it reads the name.
    name = typed;
    EndDialog(IDOK);
}

} // namespace rux::calendarpage
