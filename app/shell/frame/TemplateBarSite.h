#pragma once
// The template bar's view of the program: the frame's chart control and the
// central object's document and adapters.

#include "app/shell/host/DocumentSite.h"
#include "app/taskui/templates/TemplateBarHost.h"

#include <functional>

namespace rux::shell {

class TemplateBarSite final : public templates::TemplateBarHost {
public:
    TemplateBarSite(std::function<IGanttChartControl*()> chart, HWND mainWindow, DocumentSite& central);

    IGanttChartControl* ChartControl() override { return chart_(); }
    bool DocumentOpen() override;
    templates::ExportSite SiteOfExport() override;
    // The task note pane, which would hand the picture to its ink note, is not built yet.
    void SetNotesBackground(const std::wstring&) override {}
    HWND MainWindow() override { return mainWindow_; }

private:
    std::function<IGanttChartControl*()> chart_;
    HWND mainWindow_;
    DocumentSite& central_;
};

} // namespace rux::shell
