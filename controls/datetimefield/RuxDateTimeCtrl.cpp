/*
 * Drives a date picker that can show a date or look blank. Blankness is a display format over a
 * value the picker still holds, so emptyShown_ has to change together with the format.
 * emptyAllowed_ decides whether loading and the Delete key may blank the field. Keys arrive
 * through an event filter and the drop-down through a callback, both set up by Attach, and
 * DDX_RuxDateTime attaches the picker on the first exchange with the dialog.
 */
#include "controls/datetimefield/RuxDateTimeCtrl.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/Dialog.h"
#include "platform/oleaut/text/OleDate.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace rux::datetimefield {

namespace {

// The day of an OLE date at midnight; empty outside the valid range.
QDateTime DayOf(DATE date)
{
    // The time of day is dropped here: 39183.75, which is 18:00 on 11 April 2007, becomes midnight
    // of that day.
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time))
        return {};
    return QDateTime(QDate(time.wYear, time.wMonth, time.wDay), QTime(0, 0));
}

const wchar_t* FormatOf(int code)
{
    switch (code) {
    case 0: return L"";
    case 1: return L"dd.MM.yyyy";
    case 2: return L"MM.dd.yyyy";
    case 3: return L"yyyy.MM.dd";
    // Null tells ApplyDateFormat to leave the picker's format as it is.
    default: return nullptr;
    }
}

} // namespace

RuxDateTimeCtrl::RuxDateTimeCtrl(Clock now) : now_(now ? std::move(now) : Clock(LocalNowAsOleDate)) {}

void RuxDateTimeCtrl::Attach(dialogs::DateTimeControl* control)
{
    if (control_ == control)
        return;
    // The callback captures this, so the former picker must give it up, or its drop-down would go
    // on acting on this field.
    if (control_ != nullptr) {
        control_->removeEventFilter(this);
        control_->droppingDown = nullptr;
    }
    control_ = control;
    if (control_ == nullptr)
        return;
    control_->installEventFilter(this);
    control_->droppingDown = [this] { OnDropDown(); };
    // SetEmpty may have run before there was a picker to blank. The flag remembers it and the
    // blank is applied now.
    if (emptyShown_)
        Blank();
}

DATE RuxDateTimeCtrl::Today() const
{
    // Going through DayOf and back removes the fraction, so 39183.75 gives 39183.0.
    const QDateTime day = DayOf(now_());
    SYSTEMTIME time{};
    time.wYear = WORD(day.date().year());
    time.wMonth = WORD(day.date().month());
    time.wDay = WORD(day.date().day());
    DOUBLE date = 0;
    SystemTimeToVariantTime(&time, &date);
    return date;
}

void RuxDateTimeCtrl::Blank()
{
    // A format of one space hides the date without changing the picker's value.
    if (control_ != nullptr)
        control_->SetFormat(L" ");
}

void RuxDateTimeCtrl::ApplyDateFormat(int code)
{
    const wchar_t* format = FormatOf(code);
    if (format != nullptr && control_ != nullptr)
        control_->SetFormat(format);
}

void RuxDateTimeCtrl::SetEmpty()
{
    // SetDateShown clears emptyShown_ but not emptyAllowed_, so the field can be blanked again
    // later.
    emptyAllowed_ = emptyShown_ = true;
    Blank();
}

void RuxDateTimeCtrl::SetDateShown()
{
    ApplyDateFormat(dateFormat);
    emptyShown_ = false;
}

void RuxDateTimeCtrl::LoadDate(const DateWithStatus& date)
{
    if (control_ == nullptr)
        return;
    if (emptyAllowed_) {
        // The flag follows what the field shows, so that a blank field is never read as today's date.
        Blank();
        emptyShown_ = true;
        control_->SetValue(DayOf(Today()));
        return;
    }
    const QDateTime day = DayOf(date.value);
    // A date that is not valid, or is outside the OLE range, leaves the picker's present value in
    // place.
    if (date.status == DateStatus::Valid && day.isValid())
        control_->SetValue(day);
}

DateWithStatus RuxDateTimeCtrl::SaveDate() const
{
    DateWithStatus date;
    if (control_ == nullptr) {
        date.status = DateStatus::Null;
        return date;
    }
    const QDateTime value = control_->Value();
    SYSTEMTIME time{};
    time.wYear = WORD(value.date().year());
    time.wMonth = WORD(value.date().month());
    time.wDay = WORD(value.date().day());
    time.wHour = WORD(value.time().hour());
    time.wMinute = WORD(value.time().minute());
    time.wSecond = WORD(value.time().second());
    // An invalid value is caught first, so the fields filled from it are not converted.
    if (!value.isValid() || !SystemTimeToVariantTime(&time, &date.value))
        date.status = DateStatus::Invalid;
    return date;
}

bool RuxDateTimeCtrl::OnKeyDown(int qtKey)
{
    if (qtKey != Qt::Key_Delete)
        return false;
    if (emptyAllowed_) {
        Blank();
        emptyShown_ = true;
    }
    // The event filter returns this result, so Delete is swallowed even where the field may not be
    // blank.
    return true;
}

void RuxDateTimeCtrl::OnDropDown()
{
    // Once a date is shown, dropping down again must not replace it with today.
    if (!emptyShown_ || control_ == nullptr)
        return;
    control_->SetValue(DayOf(Today()));
    ApplyDateFormat(dateFormat);
    emptyShown_ = false;
    if (QCalendarWidget* calendar = control_->calendarWidget())
        calendar->setSelectedDate(DayOf(now_()).date());
}

bool RuxDateTimeCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_ && event->type() == QEvent::KeyPress)
        return OnKeyDown(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(watched, event);
}

void DDX_RuxDateTime(const dialogs::DataExchange& exchange, int id, RuxDateTimeCtrl& control, DateWithStatus& date)
{
    // If the item is not a date picker the cast gives null and the field stays unattached: saving
    // then yields a Null status and loading does nothing.
    if (control.Control() == nullptr)
        control.Attach(dynamic_cast<dialogs::DateTimeControl*>(exchange.Owner().Item(id)));
    if (exchange.Saving())
        date = control.SaveDate();
    else
        control.LoadDate(date);
}

} // namespace rux::datetimefield
