#pragma once
// The project view's page of the parameters sheet (dialog 223): whether
// priorities and percentages show as pictures, and the form of durations. The
// page keeps what the user chose between openings of the sheet; a change
// marks the host's page modified. OK stores the values (OptionsPane).

#include "addins/taskscope/formatting/ViewOptions.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/Dialog.h"

#include <array>
#include <string>

namespace rux::taskscope {

class OptionsPage final : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 223;
    static constexpr int kPriorityAsImageId = 1000;
    static constexpr int kPercentAsImageId = 1001;
    static constexpr int kDurationFormatId = 1003;

    OptionsPage();
    ~OptionsPage() override;

    bool showPriorityAsImage = true;
    bool showPercentAsImage = true;
    LONG durationFormat = kDurationFull;
    std::array<std::wstring, 3> formatTexts; // full, short, hours
    CComPtr<IParameterPane> pane;

    // Puts the values into the controls.
    void InitControls();

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;

private:
    void MarkModified();
};

} // namespace rux::taskscope
