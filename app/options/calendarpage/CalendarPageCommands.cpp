// The calendar page's commands: the calendar chosen in the list, the week
// template editor, and new, removed, imported and exported calendars.

#include "app/options/calendarpage/PageDialogs.h"
#include "app/options/calendarpage/RuxAddCalendarDialog.h"
#include "app/options/calendarpage/RuxImportCalendarParametrs.h"
#include "app/options/calendarpage/RuxParametersCalendarPage.h"

#include "app/taskui/weektemplate/WeekTemplateDialog.h"

#include "platform/oleaut/text/ComBstr.h"

#include <QComboBox>

namespace rux::calendarpage {

namespace {

// A translation key, not the filter itself: AskForFile translates it and splits the result.
constexpr const wchar_t* kCalendarFilter = L"sXmlCalendarFilter";
constexpr const wchar_t* kCalendarExtension = L"xml";

// A null BSTR stands for an empty string, and a std::wstring must not be built from a null
// pointer.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

} // namespace

// Makes the calendar chosen in the list both the page's current one and the chart's default, at
// once and without waiting for the sheet's OK. When the calendar cannot be fetched, current_ stays
// as it was.
void RuxParametersCalendarPage::OnCalendarSelected()
{
    context_.calendarChanged = true;
    const int index = ItemAs<QComboBox>(kCalendarListId)->currentIndex();
    CComPtr<ICalendar> calendar;
    const CComPtr<ICalendars> calendars = Calendars();
    if (calendars && index >= 0 && SUCCEEDED(calendars->Item(index, &calendar)) && calendar) {
        current_ = calendar;
        CComPtr<ICalendar> was;
        chart_->get_DefaultCalendar(&was);
        // Compares the identity of the COM objects, so choosing the calendar that is already the
        // default does not mark the document as changed.
        if (!was.IsEqualObject(current_) && SUCCEEDED(chart_->put_DefaultCalendar(current_)))
            NoteDocumentChanged();
    }
    ShowSelectedDay();
    Repaint();
}

void RuxParametersCalendarPage::OnWeekTemplate()
{
    weektemplate::WeekTemplateDialog editor;
    editor.calendar = current_;
    if (editor.DoModal() == IDOK) {
        SetModified(true);
        NoteDocumentChanged();
    }
    // Shown again after a cancel too; the repaint makes the month calendar ask for its day marks
    // anew.
    ShowSelectedDay();
    Repaint();
}

void RuxParametersCalendarPage::OnAddNew()
{
    RuxAddCalendarDialog dialog(chart_);
    dialog.DoModal();
    auto* list = ItemAs<QComboBox>(kCalendarListId);
    // Selection and count are read before FillCalendarList, which clears the list. A different
    // count afterwards is the sign that the dialog added a calendar.
    const int selected = list->currentIndex();
    const int before = list->count();
    FillCalendarList();
    list->setCurrentIndex(selected);
    if (list->count() != before)
        NoteDocumentChanged();
}

void RuxParametersCalendarPage::OnRemove()
{
    auto* list = ItemAs<QComboBox>(kCalendarListId);
    // The last calendar cannot be removed.
    if (list->count() == 1)
        return;
    // MB_DEFBUTTON2 makes No the default answer, so a hasty Enter deletes nothing.
    if (optionspages::AskKey(L"sDeleteCalendar", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    const int selected = list->currentIndex();
    const CComPtr<ICalendars> calendars = Calendars();
    if (!calendars || selected < 0)
        return;
    if (SUCCEEDED(calendars->Delete(selected)))
        NoteDocumentChanged();
    list->removeItem(selected);
    list->setCurrentIndex(0);
    EnableItem(kRemoveId, list->count() > 1);
    // Moves current_ and the chart's default to the calendar now first in the list, away from the
    // one that was removed.
    OnCalendarSelected();
}

void RuxParametersCalendarPage::OnImport()
{
    optionspages::FileRequest request;
    request.filterKey = kCalendarFilter;
    request.defaultExtension = kCalendarExtension;
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    const std::wstring path = optionspages::AskForFile(request);
    const CComPtr<ICalendars> calendars = Calendars();
    if (path.empty() || !calendars)
        return;
    CComBSTR error;
    CComBSTR stored;
    // The model reports a file it cannot read by an error text, whatever its result.
    if (FAILED(calendars->GetCalendarName(CComBSTR(path.c_str()), &error, &stored)) || !Text(error).empty())
        optionspages::ShowErrorText(Text(error));
    std::wstring name = Text(stored);
    // Asks until the name is free. Each round runs a new dialog that starts from the name typed
    // before, and a cancel leaves the calendars untouched.
    for (;;) {
        RuxImportCalendarParametrs naming;
        naming.name = name;
        if (naming.DoModal() != IDOK)
            return;
        name = naming.name;
        // Compared with S_OK itself, because SUCCEEDED would also take S_FALSE for a yes.
        if (calendars->IsIncluded(CComBSTR(name.c_str())) != S_OK)
            break;
        optionspages::ShowErrorKey(L"sCalendarAlreadyExist");
    }
    CComBSTR importError;
    if (FAILED(calendars->ImportCalendar(CComBSTR(name.c_str()), CComBSTR(path.c_str()), &importError)) ||
        !Text(importError).empty()) {
        optionspages::ShowErrorText(Text(importError));
        return;
    }
    NoteDocumentChanged();
    FillCalendarList();
    auto* list = ItemAs<QComboBox>(kCalendarListId);
    // Takes the last entry for the imported calendar, which relies on the collection adding new
    // ones at its end; OnCalendarSelected then makes it the default.
    list->setCurrentIndex(list->count() - 1);
    OnCalendarSelected();
}

void RuxParametersCalendarPage::OnExport()
{
    optionspages::FileRequest request;
    request.save = true;
    request.filterKey = kCalendarFilter;
    request.defaultExtension = kCalendarExtension;
    // Without OFN_FILEMUSTEXIST, unlike the import, since the file to write may be new.
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    const std::wstring path = optionspages::AskForFile(request);
    const CComPtr<ICalendars> calendars = Calendars();
    if (!path.empty() && calendars && current_)
        calendars->ExportCalendar(CComBSTR(path.c_str()), current_);
}

} // namespace rux::calendarpage
