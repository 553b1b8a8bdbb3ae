#pragma once
// The small dialog in which the user picks a new start date for the project.
// The caller sets the current start, runs the dialog and reads the date back
// after OK; a picker the user did not touch gives back the very date it was
// given, time of day included, so the caller can see that nothing changed.

#include "platform/dialogs/Dialog.h"

#include <QDateTime>

#include <functional>

namespace rux::startdate {

class ProjectStartDateDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5077;
    static constexpr int kPickerId = 649;

    // The local date and time now, as an OLE date; the system clock when empty.
    using Clock = std::function<DATE()>;

    explicit ProjectStartDateDialog(Clock now = {});

    // The date the picker shows when the dialog opens; now until it is set.
    void SetDate(DATE date);
    // The date set, or after OK the date the picker holds.
    DATE Date() const { return date_; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;

private:
    DATE date_ = 0;
    QDateTime shown_;
};

} // namespace rux::startdate
