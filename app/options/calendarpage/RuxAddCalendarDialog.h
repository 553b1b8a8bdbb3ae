#pragma once
// Makes a new calendar, empty or as a copy of one of the document's, under a
// name the user types; an empty name or the name of an existing calendar is
// refused and the dialog stays open.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/Dialog.h"

namespace rux::calendarpage {

class RuxAddCalendarDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5016;
    static constexpr int kNameId = 1015;
    static constexpr int kCreateNewId = 1085;
    static constexpr int kMakeCopyId = 1087;
    static constexpr int kCalendarListId = 1089;

    explicit RuxAddCalendarDialog(IGanttChartControl* chart);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool NameExists(const std::wstring& name) const;

    CComPtr<IGanttChartControl> chart_;
};

} // namespace rux::calendarpage
