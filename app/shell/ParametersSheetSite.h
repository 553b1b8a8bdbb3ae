#pragma once
// What the parameters sheet asks of the central object: the pages of the
// add-ins' parameter panes, the ParametersChanged document event and the
// running program's autosave settings.

#include "app/options/parameters/ParametersSheetHost.h"

namespace rux::shell {

class RuxGanttDisplayApplication;

class ParametersSheetSite final : public options::IParametersSheetHost {
public:
    explicit ParametersSheetSite(RuxGanttDisplayApplication& central) : central_(central) {}

    std::vector<std::unique_ptr<dialogs::PropertyPage>> AddAddinPages(dialogs::PropertySheet& sheet) override;
    void FireParametersChanged() override;
    int AutoSaveMinutes() override;
    bool IsAutoSaveEnabled() override;
    void SetAutoSaveMinutes(int minutes) override;
    void SetAutoSaveEnabled(bool enabled) override;

private:
    RuxGanttDisplayApplication& central_;
};

} // namespace rux::shell
