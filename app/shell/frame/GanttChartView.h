#pragma once
// The main frame's one view: it creates and hosts the chart control, which
// fills it, and shows below it a strip of page tabs, one for the Gantt chart
// and one for each spreadsheet page of the document.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/ink/control/IInkControl.h"
#include "platform/printdialogs/PrintDialogServices.h"
#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/WindowApi.h"

#include <functional>
#include <optional>
#include <string>

namespace rux::shell {

class GanttChartView {
public:
    static constexpr const wchar_t* WindowClassName = L"RuxGanttChartView";
    static constexpr int kViewId = 59648;
    static constexpr int kTabId = 1000;
    static constexpr int kTabHeight = 21;

    // isDocumentOpen tells whether page tabs may switch; sheetsChanged runs
    // whenever the sheet list changes (the frame rebuilds its sheet menu).
    GanttChartView(std::function<bool()> isDocumentOpen, std::function<void()> sheetsChanged);
    ~GanttChartView();
    GanttChartView(const GanttChartView&) = delete;
    GanttChartView& operator=(const GanttChartView&) = delete;

    // Creates the view's window as a child of parent; false when the chart
    // control cannot be made (the user has been told).
    bool Create(HWND parent);
    void Destroy();
    HWND Window() const { return window_; }
    HWND Tabs() const { return tabs_; }
    HWND ControlHost() const { return host_; }
    IGanttChartControl* Control() const { return control_; }
    // The floating ink window in which task names are written; null when it could not be made.
    ink::IInkControl* InkControl() const { return ink_; }

    void SelectView(long index);
    void RefreshLists();
    void AddView(long position, const std::wstring& caption);
    void DeleteView(long index);
    void OnPageTabSelected(long index);
    // The user dragged a sheet's tab from one place to another: the sheets follow.
    void OnPageTabMoved(long from, long to);
    // The chart and the first two sheets keep their places; later tabs move among themselves.
    static constexpr int kFirstMovableTab = 3;
    // Prints or previews the chart through the print cycle, or hands the shown sheet to the control.
    void OnFilePrint();
    void OnFilePrintPreview();
    // The sheet print preview of the shown sheet.
    void PreviewSheet();

private:
    friend LRESULT ObjectWindowProcedure<GanttChartView>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate();
    void CreateInkWindow();
    void Layout(int width, int height);
    int TabCount() const;

    std::function<bool()> isDocumentOpen_;
    std::function<void()> sheetsChanged_;
    HWND window_ = nullptr;
    HWND tabs_ = nullptr;
    HWND host_ = nullptr;
    CComPtr<IGanttChartControl> control_;
    CComPtr<ink::IInkControl> ink_;
    HWND inkWindow_ = nullptr;
    bool moving_ = false;
    // The page size and margins of the last print, which the next print and preview start from.
    std::optional<QPageSize> printPageSize_;
    std::optional<printing::PageMargins> printMargins_;
};

} // namespace rux::shell
