// The calendar page: its template, its initialisation, the day shown in the
// month calendar and its working periods. The calendar commands are in
// CalendarPageCommands.cpp.

#include "app/options/calendarpage/RuxParametersCalendarPage.h"

#include "app/options/calendarpage/CalendarDayText.h"
#include "app/options/calendarpage/PageDialogs.h"

#include "platform/controls/CommonControls.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/windows/PaintApi.h"

#include <QComboBox>
#include <QDialog>

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace rux::calendarpage {

namespace {

// Minutes take any digits so that the box holds a time as typed; one off the hour is refused by name.
constexpr const wchar_t* kPeriodMask = L"[012][0-9]:[0-5][0-9]";

// Tells the six period boxes from the other controls. MakeControl, OnCommand and OnCtlColor ask
// this first, so the SlotOf calls behind them get an id that has a slot.
bool IsPeriodId(int id)
{
    const auto& from = RuxParametersCalendarPage::kFromIds;
    const auto& to = RuxParametersCalendarPage::kToIds;
    return std::find(from.begin(), from.end(), id) != from.end() || std::find(to.begin(), to.end(), id) != to.end();
}

// The slot of a period edit in the page's texts: from 0, to 0, from 1, ...
int SlotOf(int id)
{
    // Even slots are starts and odd ones ends: kToIds[1] gives 3, from which callers get back
    // period 3 / 2 = 1 and, by the odd remainder, "to".
    for (int period = 0; period < 3; ++period) {
        if (RuxParametersCalendarPage::kFromIds[size_t(period)] == id)
            return 2 * period;
        if (RuxParametersCalendarPage::kToIds[size_t(period)] == id)
            return 2 * period + 1;
    }
    return -1;
}

// The typed characters of a "HH:MM" text, as the masked edit takes them.
std::wstring MaskInput(const std::wstring& text)
{
    std::wstring input = text;
    input.erase(std::remove(input.begin(), input.end(), L':'), input.end());
    return input;
}

// The period boxes are listed as plain edit boxes, but MakeControl builds masked edits for their
// ids. WS_GROUP on the first radio button joins the three day kinds into one exclusive choice.
dialogs::DialogTemplate CalendarPageTemplate()
{
    using namespace dialogs;
    using Page = RuxParametersCalendarPage;
    DialogTemplate page;
    page.id = Page::kTemplateId;
    page.caption = L"diCalendar";
    page.width = 260;
    page.height = 160;
    page.child = true;
    page.controls = {
        StaticText(-1, L"dicSelectCurrentCalendar", {7, 9, 80, 8}),
        ComboBox(Page::kCalendarListId, {90, 7, 95, 100}, CBS_DROPDOWNLIST | WS_TABSTOP),
        Button(Page::kWeekTemplateId, L"dicWeekTemplate", {190, 6, 63, 14}, WS_TABSTOP),
        Control(ControlKind::GroupBox, -1, {132, 26, 121, 108}, 0, L"dicSetSelDatesTo"),
        RadioButton(Page::kUseDefaultId, L"dicUseDefault", {138, 37, 110, 10}, WS_GROUP | WS_TABSTOP),
        RadioButton(Page::kNonworkingId, L"dicNonworkingTime", {138, 49, 110, 10}),
        RadioButton(Page::kNondefaultId, L"dicNondefaultWorkingTime", {138, 61, 110, 10}),
        StaticText(-1, L"dicFrom", {138, 79, 20, 8}),
        EditBox(Page::kFromIds[0], {160, 77, 30, 12}, WS_TABSTOP),
        StaticText(-1, L"dicTo", {195, 79, 12, 8}),
        EditBox(Page::kToIds[0], {210, 77, 30, 12}, WS_TABSTOP),
        StaticText(-1, L"dicFrom", {138, 95, 20, 8}),
        EditBox(Page::kFromIds[1], {160, 93, 30, 12}, WS_TABSTOP),
        StaticText(-1, L"dicTo", {195, 95, 12, 8}),
        EditBox(Page::kToIds[1], {210, 93, 30, 12}, WS_TABSTOP),
        StaticText(-1, L"dicFrom", {138, 111, 20, 8}),
        EditBox(Page::kFromIds[2], {160, 109, 30, 12}, WS_TABSTOP),
        StaticText(-1, L"dicTo", {195, 111, 12, 8}),
        EditBox(Page::kToIds[2], {210, 109, 30, 12}, WS_TABSTOP),
        Button(Page::kImportId, L"dicImport", {7, 140, 58, 14}, WS_TABSTOP),
        Button(Page::kExportId, L"dicExport", {69, 140, 58, 14}, WS_TABSTOP),
        Button(Page::kAddNewId, L"dicAddNew", {131, 140, 58, 14}, WS_TABSTOP),
        Button(Page::kRemoveId, L"dicRemove", {193, 140, 60, 14}, WS_TABSTOP),
    };
    return page;
}

// A label of the page as the user reads it: translated, without its mnemonic and colon.
std::wstring BoxLabel(const wchar_t* key)
{
    // "&From:" becomes "From". The loop at the end strips colons and spaces in any mix, so "From
    // :" gives the same.
    std::wstring label;
    for (wchar_t c : dialogs::TranslateText(key))
        if (c != L'&')
            label += c;
    while (!label.empty() && (label.back() == L':' || std::iswspace(label.back())))
        label.pop_back();
    return label;
}

DATE LocalToday()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // With the time of day cleared, the date is a whole number that names the day alone.
    now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
    DOUBLE today = 0;
    return SystemTimeToVariantTime(&now, &today) ? today : -1;
}

} // namespace

// An empty clock is replaced by LocalToday, so today_ can be called without a test.
RuxParametersCalendarPage::RuxParametersCalendarPage(options::ParametersSheetContext& context, Clock today)
    : PropertyPage(CalendarPageTemplate()), context_(context), today_(today ? std::move(today) : Clock(&LocalToday))
{
}

// Destroyed here and not left to the base class: once this destructor has ended, virtual calls no
// longer reach this class's OnDestroy, and its members are gone.
RuxParametersCalendarPage::~RuxParametersCalendarPage()
{
    DestroyWindow();
}

QWidget* RuxParametersCalendarPage::MakeControl(const dialogs::ControlTemplate& control, QWidget* parent)
{
    if (!IsPeriodId(control.id))
        return PropertyPage::MakeControl(control, parent);
    auto* edit = new maskededit::CmEdit(parent);
    // Kept by slot, so that the page reaches the box without a search; OnDestroy clears these
    // pointers.
    periodEdits_[size_t(SlotOf(control.id))] = edit;
    return edit;
}

maskededit::CmEdit* RuxParametersCalendarPage::PeriodEdit(int id) const
{
    const int slot = SlotOf(id);
    return slot < 0 ? nullptr : periodEdits_[size_t(slot)];
}

CComPtr<ICalendars> RuxParametersCalendarPage::Calendars() const
{
    CComPtr<ICalendars> calendars;
    if (chart_)
        chart_->get_Calendars(&calendars);
    return calendars;
}

// The order matters. The base class makes the controls, the list must be filled before the default
// calendar can be selected in it, and ShowSelectedDay needs both current_ and the month calendar.
// While initialising_ is set, focus moving through the period boxes neither changes a day nor
// raises a message.
bool RuxParametersCalendarPage::OnInitDialog()
{
    initialising_ = true;
    chart_ = context_.chart;
    // Drops the calendar of an earlier run, so that without a default calendar the page starts
    // with none.
    current_.Release();
    PropertyPage::OnInitDialog();
    for (maskededit::CmEdit* edit : periodEdits_)
        if (edit)
            edit->Init(kPeriodMask, L"");
    FillCalendarList();
    SelectDefaultCalendar();
    CreateMonthCalendar();
    ShowSelectedDay();
    TranslateDialog();
    initialising_ = false;
    UpdateData(true);
    return true;
}

void RuxParametersCalendarPage::DoDataExchange(dialogs::DataExchange& exchange)
{
    // A box that is not made yet, or whose mask is not set yet, is passed over, as an exchange may
    // run before OnInitDialog has called Init.
    for (size_t slot = 0; slot < periodEdits_.size(); ++slot)
        if (periodEdits_[slot] && periodEdits_[slot]->Initialised())
            maskededit::DDX_CmEdit(exchange, *periodEdits_[slot], periodTexts_[slot]);
}

// Clearing the list loses its selection, so callers set it again. The entries follow the
// collection's order, and the commands use a list index as a collection index.
void RuxParametersCalendarPage::FillCalendarList()
{
    auto* list = ItemAs<QComboBox>(kCalendarListId);
    list->clear();
    for (const std::wstring& name : CalendarNames(chart_))
        list->addItem(QString::fromStdWString(name));
    EnableRemove();
}

void RuxParametersCalendarPage::EnableRemove()
{
    EnableItem(kRemoveId, ItemAs<QComboBox>(kCalendarListId)->count() != 1);
}

void RuxParametersCalendarPage::SelectDefaultCalendar()
{
    CComPtr<ICalendar> calendar;
    if (!chart_ || FAILED(chart_->get_DefaultCalendar(&calendar)) || !calendar)
        return;
    CComBSTR name;
    calendar->get_Name(&name);
    auto* list = ItemAs<QComboBox>(kCalendarListId);
    const QString text = QString::fromStdWString(name.m_str ? std::wstring(name.m_str) : std::wstring());
    // The calendar is found by its exact name. When no entry matches, findText gives -1 and the
    // list shows no selection, but the calendar still becomes the current one.
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    current_ = calendar;
}

void RuxParametersCalendarPage::CreateMonthCalendar()
{
    const QRect area = dialogs::MapDialogRect(kMonthCalendarArea, BaseUnits());
    RECT place{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    // The host window is made first because it is the month calendar's parent: it receives the
    // notifications and hands them to OnHostMessage.
    host_ = std::make_unique<weektemplate::ChildWindowHost>(
        *Window(), place,
        [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnHostMessage(message, wParam, lParam); });
    month_ = std::make_unique<monthcalendar::MonthCalendarCtrl>(CurrentLocale()->Profile(), today_);
    month_->Create(host_->Handle(), RECT{0, 0, area.width(), area.height()}, WS_CHILD | WS_VISIBLE | WS_BORDER,
                   kMonthCalendarId);
    // The callback looks at current_ each time a mark is asked for, so another calendar needs only
    // a repaint. DayMark selects the drawn day on the calendar, so drawing moves the calendar's
    // selected day; code that reads or writes a day must select it again first.
    month_->SetDayStateCallback([this](const monthcalendar::CalendarDate& day) {
        return current_ && day.valid ? DayMark(*current_, day.value) : 0;
    });
    monthcalendar::CalendarFont marked;
    marked.face = L"Tahoma";
    marked.points = 10;
    marked.bold = true;
    // The bold font is set before the size is asked for, so that the measure can take it into
    // account.
    month_->SetMarkedDayFont(marked);
    const SIZE needed = month_->GetNeededSize();
    // The template's area is a minimum: if it is 150 pixels wide and the calendar needs 180, both
    // windows become 180 wide.
    const int width = std::max<int>(area.width(), needed.cx);
    const int height = std::max<int>(area.height(), needed.cy);
    MoveWindow(host_->Handle(), place.left, place.top, width, height, TRUE);
    MoveWindow(month_->Window(), 0, 0, width, height, TRUE);
    const DATE today = today_();
    month_->SetDate(today, !IsOleDateInRange(today));
}

// Acts on a click in the month calendar alone; other messages are answered with 0 and have no
// effect.
LRESULT RuxParametersCalendarPage::OnHostMessage(UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && lParam) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.idFrom == kMonthCalendarId && header.code == NM_CLICK)
            ShowSelectedDay();
    }
    return 0;
}

// Does in code what a click does: sets the date, then shows that day's kind and hours.
void RuxParametersCalendarPage::ClickDay(DATE day)
{
    if (!month_)
        return;
    month_->SetDate(day, false);
    ShowSelectedDay();
}

std::optional<DATE> RuxParametersCalendarPage::SelectedDay() const
{
    if (!month_)
        return std::nullopt;
    // Of a selected range the first day alone counts.
    const monthcalendar::CalendarDate first = month_->GetSelection().first;
    return first.valid ? std::optional<DATE>(first.value) : std::nullopt;
}

// Brings the calendar object to the day selected on the page. Each read or write of a day goes
// through this first, since painting the marks leaves the calendar on some other day. False means
// there is no calendar, no selected day, or a refused date, and then nothing may be written.
bool RuxParametersCalendarPage::SelectDayOnCalendar()
{
    const std::optional<DATE> day = SelectedDay();
    return current_ && day && SUCCEEDED(current_->SelectDate(*day));
}

// The three buttons are cleared before the day is looked up, so that none stays checked when there
// is no day to show; the boxes keep their texts in that case.
void RuxParametersCalendarPage::ShowSelectedDay()
{
    CheckButton(kUseDefaultId, 0);
    CheckButton(kNondefaultId, 0);
    CheckButton(kNonworkingId, 0);
    if (!SelectDayOnCalendar())
        return;
    RuxWorkingDay kind = wdDefault;
    current_->get_WorkingDay(&kind);
    CheckButton(kind == wdNotWorking ? kNonworkingId : kind == wdNotDefault ? kNondefaultId : kUseDefaultId, 1);
    // An unused period with both times 0 shows "00:00" twice, while an end of 1.0 shows "24:00".
    for (int period = 0; period < 3; ++period) {
        double from = 0;
        double to = 0;
        current_->get_TimeFrom(period, &from);
        current_->get_TimeTo(period, &to);
        // Each text put here is a text change of its own, as typing one is.
        if (auto* edit = PeriodEdit(kFromIds[size_t(period)]))
            edit->SetText(MaskInput(PeriodStartText(from)));
        if (auto* edit = PeriodEdit(kToIds[size_t(period)]))
            edit->SetText(MaskInput(PeriodEndText(to)));
    }
}

// UpdateWindow paints at once, and the marks are asked for again on the way. So the calendar's
// selected day cannot be relied on after this call.
void RuxParametersCalendarPage::Repaint()
{
    if (month_ && month_->Window()) {
        InvalidateRect(month_->Window(), nullptr, FALSE);
        UpdateWindow(month_->Window());
    }
    if (Window())
        Window()->update();
}

// Messages of the period boxes end here whatever their code. A click with an id that is not listed
// falls through to the list test and then to the base class.
bool RuxParametersCalendarPage::OnCommand(int id, WORD code)
{
    if (IsPeriodId(id)) {
        if (code == EN_SETFOCUS)
            OnPeriodFocus();
        else if (code == EN_KILLFOCUS)
            EndPeriodEdit(id);
        else if (code == EN_CHANGE)
            OnPeriodChanged(id);
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case kUseDefaultId: OnDayKind(wdDefault); return true;
        case kNondefaultId: OnDayKind(wdNotDefault); return true;
        case kNonworkingId: OnDayKind(wdNotWorking); return true;
        case kWeekTemplateId: OnWeekTemplate(); return true;
        case kAddNewId: OnAddNew(); return true;
        case kRemoveId: OnRemove(); return true;
        case kImportId: OnImport(); return true;
        case kExportId: OnExport(); return true;
        default: break;
        }
    }
    if (id == kCalendarListId && code == CBN_SELCHANGE) {
        OnCalendarSelected();
        return true;
    }
    return PropertyPage::OnCommand(id, code);
}

// Writes the kind to the calendar at once, then shows the day again, so that after a refused
// change the buttons return to what the calendar holds.
void RuxParametersCalendarPage::OnDayKind(RuxWorkingDay kind)
{
    context_.calendarChanged = true;
    if (SelectDayOnCalendar())
        PutWorkingDay(kind);
    ShowSelectedDay();
    Repaint();
}

// Entering a period box already turns the day into one with hours of its own. OnPeriodChanged
// stores times for such a day alone, so the typing that follows can take effect.
void RuxParametersCalendarPage::OnPeriodFocus()
{
    if (initialising_ || !current_)
        return;
    if (SelectDayOnCalendar())
        PutWorkingDay(wdNotDefault);
    ShowSelectedDay();
    Repaint();
}

void RuxParametersCalendarPage::PutWorkingDay(RuxWorkingDay kind)
{
    RuxWorkingDay was = wdDefault;
    // A day already of this kind is left alone: the document is not marked as changed, and hours
    // the user has set are not written over.
    if (SUCCEEDED(current_->get_WorkingDay(&was)) && was == kind)
        return;
    if (kind == wdNotDefault) {
        MakeDayOfItsOwn(was);
        return;
    }
    if (SUCCEEDED(current_->put_WorkingDay(kind)))
        NoteDocumentChanged();
}

void RuxParametersCalendarPage::MakeDayOfItsOwn(RuxWorkingDay was)
{
    // The day's own hours start from its template week's, so the user edits from what the day had.
    if (was == wdNotWorking && SUCCEEDED(current_->put_WorkingDay(wdDefault)))
        NoteDocumentChanged();
    // All six times are read before the kind is changed, because the new kind starts with empty
    // periods. A template day of 09:00 to 18:00 gives 0.375 and 0.75 and four zeros; the first
    // period is then written back and the other two are skipped.
    std::array<double, 6> times{};
    for (LONG period = 0; period < 3; ++period) {
        current_->get_TimeFrom(period, &times[size_t(2 * period)]);
        current_->get_TimeTo(period, &times[size_t(2 * period + 1)]);
    }
    if (FAILED(current_->put_WorkingDay(wdNotDefault)))
        return;
    NoteDocumentChanged();
    for (LONG period = 0; period < 3; ++period) {
        const double from = times[size_t(2 * period)];
        const double to = times[size_t(2 * period + 1)];
        if (from == 0 && to == 0)
            continue; // a new day of its own holds empty periods already
        current_->put_TimeFrom(period, from);
        current_->put_TimeTo(period, to);
    }
}

// For changes the calendar has accepted. Places that set calendarChanged alone do so before they
// know whether anything will change.
void RuxParametersCalendarPage::NoteDocumentChanged()
{
    context_.calendarChanged = true;
    context_.documentChanged = true;
}

// Stores a time as soon as the box holds a whole one, without waiting for the focus to leave.
// Typing "09:00" stores 0.375 with the last digit, while "09:3" and "09:30" store nothing.
void RuxParametersCalendarPage::OnPeriodChanged(int id)
{
    if (!current_)
        return;
    context_.calendarChanged = true;
    if (!SelectDayOnCalendar())
        return;
    // A text still being typed, or one the calendar cannot keep, waits for the end of the edit.
    const std::wstring text = ItemText(id);
    const std::optional<double> value = ParsePeriodText(text);
    if (!value || !IsWholeHourText(text))
        return;
    RuxWorkingDay kind = wdDefault;
    // Filling the boxes for a default or nonworking day also arrives here, and must not write
    // hours to that day.
    if (FAILED(current_->get_WorkingDay(&kind)) || kind != wdNotDefault)
        return;
    const int slot = SlotOf(id);
    const LONG period = slot / 2;
    const bool from = slot % 2 == 0;
    // The page's own filling of the boxes writes back what the day holds: no change.
    double was = 0;
    // Half a minute as a part of a day, 1 / 2880. Whole hours lie 1 / 24 apart, so this absorbs
    // rounding without hiding a real change.
    constexpr double kHalfMinute = 1.0 / (24 * 60 * 2);
    if (SUCCEEDED(from ? current_->get_TimeFrom(period, &was) : current_->get_TimeTo(period, &was)) &&
        std::abs(was - *value) < kHalfMinute)
        return;
    if (SUCCEEDED(from ? current_->put_TimeFrom(period, *value) : current_->put_TimeTo(period, *value)))
        NoteDocumentChanged();
}

// Needs a period id, a current calendar and the day already selected on it. It formats as
// ShowSelectedDay does, so an untouched box compares equal to it as text.
std::wstring RuxParametersCalendarPage::StoredPeriodText(int id) const
{
    const int slot = SlotOf(id);
    double time = 0;
    if (slot % 2 == 0) {
        current_->get_TimeFrom(slot / 2, &time);
        return PeriodStartText(time);
    }
    current_->get_TimeTo(slot / 2, &time);
    return PeriodEndText(time);
}

// Accepted times were stored by OnPeriodChanged while they were typed, so a text that still
// differs from the stored one was not taken. The user is told why, and the box goes back to the
// stored time.
void RuxParametersCalendarPage::EndPeriodEdit(int id)
{
    if (refusing_ || initialising_ || !current_ || !SelectDayOnCalendar())
        return;
    const std::wstring text = ItemText(id);
    const std::wstring stored = StoredPeriodText(id);
    if (text == stored)
        return;
    // Tested from form to content: "25:00" fits the mask but is no time, "09:30" is off the hour,
    // and "10:00" gets this far only when the calendar did not take it.
    const wchar_t* cause = !ParsePeriodText(text)   ? L"sPeriodNotATime"
                           : !IsWholeHourText(text) ? L"sPeriodNotWholeHour"
                                                    : L"sPeriodRefused";
    const bool from = SlotOf(id) % 2 == 0;
    const std::wstring message = dialogs::RefusedTextMessage(cause, BoxLabel(from ? L"dicFrom" : L"dicTo"), text);
    // The message box takes the focus and SetText changes the box, so this method can be entered
    // again; the flag stops a second message about the same text.
    refusing_ = true;
    optionspages::ShowErrorText(message);
    // Nothing of the refused text was stored: the box shows the day's time again.
    if (auto* edit = PeriodEdit(id))
        edit->SetText(MaskInput(stored));
    refusing_ = false;
}

// Checks all six boxes, as the page may be left while one still has the focus. A refused text is
// put back and does not hold the user here; the base class decides whether the page may go.
bool RuxParametersCalendarPage::OnKillActive()
{
    for (int period = 0; period < 3; ++period) {
        EndPeriodEdit(kFromIds[size_t(period)]);
        EndPeriodEdit(kToIds[size_t(period)]);
    }
    return PropertyPage::OnKillActive();
}

std::optional<dialogs::ControlColors> RuxParametersCalendarPage::OnCtlColor(UINT message, int id)
{
    std::optional<dialogs::ControlColors> colours = PropertyPage::OnCtlColor(message, id);
    SetModified(true);
    if (!IsPeriodId(id))
        return colours;
    const std::wstring text = ItemText(id);
    // Keeps the colours the base class chose and replaces the text colour alone. A half-typed
    // "09:" or a "09:30" shows in kBadTextColour until the text is a whole hour.
    dialogs::ControlColors fieldColours = colours.value_or(dialogs::ControlColors{});
    fieldColours.text = IsWholeHourText(text) ? RGB(0, 0, 0) : kBadTextColour;
    return fieldColours;
}

void RuxParametersCalendarPage::OnDestroy()
{
    // The month calendar's window is a child of the host's, so it goes first. The box pointers are
    // cleared before the base class runs, which leaves PeriodEdit answering null from here on.
    month_.reset();
    host_.reset();
    periodEdits_.fill(nullptr);
    PropertyPage::OnDestroy();
}

} // namespace rux::calendarpage
