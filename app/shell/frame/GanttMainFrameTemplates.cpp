// The main frame's template bar, the content of the templates pane, and Save As Template.

#include "app/shell/frame/GanttMainFrame.h"

#include "app/shell/frame/TemplateBarSite.h"
#include "app/shell/host/ProcessState.h"
#include "app/taskui/notes/TaskNotePaneWidget.h"
#include "app/taskui/templates/RuxTemplateBar.h"

#include "common/settings/ApplicationProfile.h"

namespace rux::shell {

QWidget* GanttMainFrame::MakeTemplateBar()
{
    // Static because the bar is given its address, which must stay valid after this method
    // returns.
    static const common::ApplicationProfile profile(L"Rux20", L"RuxGanttDisplay");
    // Made before the bar, which is built on a reference to it. The chart is looked up at each
    // request through the lambda.
    templateSite_ = std::make_unique<TemplateBarSite>([this] { return ChartControl(); }, handle_, *central_,
                                                      [this](const std::wstring& path) {
                                                          // Tested when a background is chosen, as there may
                                                          // be no note pane.
                                                          if (notePane_)
                                                              notePane_->SetBackgroundFile(path);
                                                      });
    templateBar_ = new templates::RuxTemplateBar(*templateSite_, ProgramFolder(), &profile);
    return templateBar_;
}

void GanttMainFrame::ExportTemplate(bool selected)
{
    // Without a template bar the command does nothing.
    if (templateBar_)
        templateBar_->ExportTemplate(selected ? 1 : 0);
}

} // namespace rux::shell
