#pragma once
// The template bar's view of the program: the frame's chart control and the
// central object's document and adapters.

#include "app/shell/host/DocumentSite.h"
#include "app/taskui/templates/TemplateBarHost.h"

#include <functional>
#include <string>

namespace rux::shell {

class TemplateBarSite final : public templates::TemplateBarHost {
public:
    // notesBackground hands a background picture to the task note pane's ink note.
    TemplateBarSite(std::function<IGanttChartControl*()> chart, HWND mainWindow, DocumentSite& central,
                    std::function<void(const std::wstring&)> notesBackground);

    IGanttChartControl* ChartControl() override { return chart_(); }
    bool DocumentOpen() override;
    templates::ExportSite SiteOfExport() override;
    void SetNotesBackground(const std::wstring& path) override { notesBackground_(path); }
    HWND MainWindow() override { return mainWindow_; }

private:
    std::function<IGanttChartControl*()> chart_;
    HWND mainWindow_;
    DocumentSite& central_;
    std::function<void(const std::wstring&)> notesBackground_;
};

} // namespace rux::shell
