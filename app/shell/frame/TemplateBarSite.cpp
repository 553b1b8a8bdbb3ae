/*
 * Answers the template bar's questions from the central object as it stands at each call, keeping
 * no copy of the adapter or the document state.
 */
#include "app/shell/frame/TemplateBarSite.h"

namespace rux::shell {

TemplateBarSite::TemplateBarSite(std::function<IGanttChartControl*()> chart, HWND mainWindow, DocumentSite& central,
                                 std::function<void(const std::wstring&)> notesBackground)
    : chart_(std::move(chart)), mainWindow_(mainWindow), central_(central), notesBackground_(std::move(notesBackground))
{
}

bool TemplateBarSite::DocumentOpen()
{
    IGanttAdapter* adapter = central_.CurrentAdapter();
    VARIANT_BOOL open = VARIANT_FALSE;
    // Without an adapter, or when its call fails, the document counts as not open.
    return adapter && SUCCEEDED(adapter->get_DocIsOpened(&open)) && open != VARIANT_FALSE;
}

templates::ExportSite TemplateBarSite::SiteOfExport()
{
    // The save callback captures this object, so it must not run after the site is gone.
    return {central_.Adapters(), &central_.Document(), [this] { central_.NotifyFileSave(L""); }};
}

} // namespace rux::shell
