#pragma once
// The date field of the task dialogs: a date picker shown in one of the
// document's date formats, which may also show blank where several tasks have
// no one date. A blank field keeps a date underneath (today), so its owner
// asks EmptyShown() before it uses the value.

#include "platform/base/WinTypes.h"

#include <QObject>

#include <functional>

namespace rux::dialogs {
class DataExchange;
class DateTimeControl;
} // namespace rux::dialogs

namespace rux::datetimefield {

enum class DateStatus { Valid, Invalid, Null };

struct DateWithStatus {
    DATE value = 0;
    DateStatus status = DateStatus::Valid;
};

class RuxDateTimeCtrl : public QObject {
public:
    // The local date and time now, as an OLE date; the system clock when empty.
    using Clock = std::function<DATE()>;

    explicit RuxDateTimeCtrl(Clock now = {});

    // Takes over a dialog's picker: its keys and its drop-down come here first.
    void Attach(dialogs::DateTimeControl* control);
    dialogs::DateTimeControl* Control() const { return control_; }

    // Which format SetDateShown applies: 0 the locale's short date, 1
    // "dd.MM.yyyy", 2 "MM.dd.yyyy", 3 "yyyy.MM.dd". Set by the owner.
    int dateFormat = 0;

    void ApplyDateFormat(int code);
    // From now on the field may be blank, and it shows blank.
    void SetEmpty();
    void SetDateShown();
    // A field that may be blank shows blank over today's date; any other shows the value's day.
    void LoadDate(const DateWithStatus& date);
    DateWithStatus SaveDate() const;

    bool EmptyShown() const { return emptyShown_; }
    bool EmptyAllowed() const { return emptyAllowed_; }

    // Delete blanks a field that may be blank; it never reaches the picker.
    bool OnKeyDown(int qtKey);
    // The calendar drops down: a blank field takes today's date first.
    void OnDropDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DATE Today() const;
    void Blank();

    Clock now_;
    dialogs::DateTimeControl* control_ = nullptr;
    bool emptyShown_ = false;
    bool emptyAllowed_ = false;
};

// Binds the control to the dialog's item id; loading runs LoadDate, saving reads the picker's date.
void DDX_RuxDateTime(const dialogs::DataExchange& exchange, int id, RuxDateTimeCtrl& control, DateWithStatus& date);

} // namespace rux::datetimefield
