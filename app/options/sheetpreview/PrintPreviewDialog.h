#pragma once
// The print preview of the document's sheets: the preview control under a
// one-row spreadsheet used as a tool bar (Next, Previous, Zoom, Print, Setup,
// Close and a page counter). Opening it resets the preview to the page height
// and the sheet's margins to half an inch left and right and three quarters
// top and bottom, and gives a sheet without header and footer a page-number
// footer; these stay on the sheet after the preview closes.

#include "app/options/printsetup/HeaderFooterEditor.h"
#include "app/options/sheetpreview/EventSink.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/dialogs/Dialog.h"

namespace rux::options {

class PreviewToolBar;

class PrintPreviewDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 506;
    static constexpr int kToolBarId = 1039;
    static constexpr int kPreviewId = 1044;
    static constexpr int kToolBarHeight = 30;

    // spreadWindow: the spreadsheet's sheet window, as the chart control gives it.
    PrintPreviewDialog(LONG spreadWindow, IGanttChartControl* chart, HeaderFooterEditor editor = {});
    ~PrintPreviewDialog() override;

    // Sets the preview's zoom by a choice of the page setup's zoom list; other values change nothing.
    void SetZoom(int choice);

    // What a click on the tool bar's cell and a page change of the preview do.
    void OnToolBarClick(LONG column, LONG row);
    void OnPageChanged();
    // The tip of a tool-bar cell; empty for none.
    std::wstring ToolBarTip(LONG column, LONG row);

    IDispatch* ToolBar() const { return toolBar_; }
    IDispatch* Preview() const { return preview_; }
    // Set while the preview is shown; cleared by Close.
    static bool Shown();

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;
    void OnDestroy() override;

private:
    CComPtr<IDispatch> Spreadsheet() const;
    bool CreateControls();
    void Layout();
    void ShowSteps();
    void WriteCounter();
    void Next(IDispatch& sheet);
    void Previous();
    void Print(IDispatch& sheet);
    void Setup(IDispatch& sheet);
    void OnToolBarEvent(DISPID event, VARIANT* arguments, UINT count);

    LONG spreadWindow_;
    CComPtr<IGanttChartControl> chart_;
    HeaderFooterEditor editHeaderFooter_;
    HWND container_ = nullptr;
    HWND toolBarHost_ = nullptr;
    HWND previewHost_ = nullptr;
    CComPtr<IDispatch> toolBar_;
    CComPtr<IDispatch> preview_;
    CComPtr<EventSink> toolBarEvents_;
    CComPtr<EventSink> previewEvents_;
};

} // namespace rux::options
