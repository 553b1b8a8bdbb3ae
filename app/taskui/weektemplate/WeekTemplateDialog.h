#pragma once
// Edits the week template of a working-time calendar on the 7 x 24 grid. The
// caller sets the calendar before the modal run; OK writes every hour of the
// grid back into it, unless the week has no working hour or a day has more
// than three working periods (the dialog then says so and stays open). Cancel
// leaves the calendar untouched.

#include "app/taskui/weektemplate/ChildWindowHost.h"
#include "app/taskui/weektemplate/WeekTemplateGrid.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/Dialog.h"

#include <memory>

namespace rux::weektemplate {

class WeekTemplateDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5053;
    static constexpr int kCaptionTextId = 1000;
    static constexpr RECT kGridRect{5, 40, 515, 270};

    WeekTemplateDialog();

    CComPtr<ICalendar> calendar;

    WeekTemplateGrid& Grid() { return grid_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

private:
    void LoadWeek();
    void SaveWeek();

    WeekTemplateGrid grid_;
    std::unique_ptr<ChildWindowHost> host_;
};

} // namespace rux::weektemplate
