#pragma once
// The chart control: the one owner of the project model of its process (task
// tree, resources, calendars, resource pool), of the parameter and settings
// fonts, and of every window of the chart: the chart page with the task tree
// window, the splitter and the Gantt chart pane, and the sheet page with the
// hosted spreadsheet. Model changes reach it through its model sink and leave
// it as _IGanttChartControlEvents to its clients.
//
// The control itself is the automation surface its clients call. What the
// model, the windows and the sheets call back into are member objects, each a
// role of its own: the model's sink, the tree's view, the tree window's owner,
// the child controls' events, the sheets' owner, the parameter file's host,
// the calendars' and the pool's owner, and the events to the clients.

#include "chart/control/chartcontrol/ChartControlChildEvents.h"
#include "chart/control/chartcontrol/ChartControlEvents.h"
#include "chart/control/chartcontrol/ChartControlModelOwner.h"
#include "chart/control/chartcontrol/ChartControlModelSink.h"
#include "chart/control/chartcontrol/ChartControlParametersHost.h"
#include "chart/control/chartcontrol/ChartControlSheetsOwner.h"
#include "chart/control/chartcontrol/ChartControlTaskView.h"
#include "chart/control/chartcontrol/ChartControlTreeOwner.h"
#include "chart/control/chartcontrol/PaneLayout.h"
#include "chart/control/chartcontrol/SheetCollectionSite.h"
#include "chart/control/chartcontrol/printing/ChartPrinter.h"

#include "chart/control/parameters/RuxCustomNamesMap.h"
#include "chart/control/parameters/RuxParametersMap.h"
#include "chart/control/parameters/SettingsFonts.h"
#include "chart/control/tasktree/TaskTreeWindow.h"
#include "chart/model/resources/resource/RuxResources.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/sheets/files/ParametersStore.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/controls/ImageList.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/host/IHostedControl.h"
#include "platform/win/windows/ObjectWindowProcedure.h"

#include <array>
#include <memory>
#include <string>

namespace rux::model {
}

namespace rux::common {
}

namespace rux::model {
class RuxCalendars;
class RuxResourcesPool;
} // namespace rux::model

namespace rux::common {
class Translator;
}

namespace rux::control {

class RuxGanttChartPane;

class RuxGanttChartControl
    : public ComObject<DispatchImpl<IGanttChartControl>, ConnectionPointContainerImpl, IHostedControl, RuxParametersMap,
                       RuxCustomNamesMap, DispatchImpl<IChartPrintSettings>> {
public:
    static constexpr const wchar_t* WindowClassName = L"RuxGanttChartControl";
    static constexpr const wchar_t* PageClassName = L"RuxGanttChartControlPage";
    static constexpr const wchar_t* TreeBackgroundClassName = L"RuxGanttChartControl.TaskTreeBackground";
    static constexpr const wchar_t* PaneProgId = L"RuxGanttChart2.GanttChartPane";
    static constexpr const wchar_t* SplitterProgId = L"RuxGanttChart2.Splitter";
    static constexpr const wchar_t* SpreadsheetProgId = L"FPUSpreadADO.fpSpread.5";
    // Child ids of the control's windows.
    enum ChildId {
        TabId = 1,
        ChartPageId = 2,
        SplitterId = 5,
        PaneId = 6,
        ChartTitleId = 7,
        TreeBackgroundId = 9,
        SpreadsheetId = 10,
        SheetPageId = 11,
        SheetTitleId = 12,
        TreeWindowId = 3
    };

    RuxGanttChartControl();
    ~RuxGanttChartControl() override;

    // IHostedControl: creates the control's window (the whole creation sequence runs in it).
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override;
    HWND Window() const noexcept { return window_; }

    // The tasks of the rows shown, the selected tasks and the focused task, as the model's view answers them.
    HRESULT EnumVisibleTasks(IEnumTasks** tasks) { return taskView_.EnumVisibleTasks(tasks); }
    HRESULT EnumSelectedTasks(VARIANT_BOOL skipChild, VARIANT_BOOL withSubtasks, IEnumTasks** tasks)
    {
        return taskView_.EnumSelectedTasks(skipChild, withSubtasks, tasks);
    }
    HRESULT SelectedTask(ITask** task) { return taskView_.SelectedTask(task); }

    // IGanttChartControl
    HRESULT get_Hwnd(LONG* window) override;
    HRESULT put_Title(BSTR title) override;
    HRESULT get_Title(BSTR* title) override;
    HRESULT put_CurrentView(RuxGanttChartView view) override;
    HRESULT get_CurrentView(RuxGanttChartView* view) override;
    HRESULT put_CurrentList(LONG list) override;
    HRESULT get_CurrentList(LONG* list) override;
    HRESULT put_PanesEnabled(VARIANT_BOOL enabled) override;
    HRESULT get_PanesEnabled(VARIANT_BOOL* enabled) override;
    HRESULT put_TreePaneVisible(VARIANT_BOOL visible) override;
    HRESULT get_TreePaneVisible(VARIANT_BOOL* visible) override;
    HRESULT put_GanttChartPaneVisible(VARIANT_BOOL visible) override;
    HRESULT get_GanttChartPaneVisible(VARIANT_BOOL* visible) override;
    HRESULT put_TimelinePaneVisible(VARIANT_BOOL visible) override;
    HRESULT get_TimelinePaneVisible(VARIANT_BOOL* visible) override;
    HRESULT put_ViewAsResourceCost(VARIANT_BOOL costView) override;
    HRESULT get_ViewAsResourceCost(VARIANT_BOOL* costView) override;
    HRESULT get_InsertIndicator(VARIANT_BOOL* indicator) override;
    HRESULT get_Calendars(ICalendars** calendars) override;
    HRESULT get_DefaultCalendar(ICalendar** calendar) override;
    HRESULT put_DefaultCalendar(ICalendar* calendar) override;
    HRESULT get_ProjectStartEndDate(DATE* start, DATE* end) override;
    HRESULT put_ProjectStartEndDate(DATE start, DATE end) override;
    HRESULT SetSettingsFont(LONG index, BSTR face, LONG size, LONG back, LONG fore, VARIANT_BOOL bold,
                            VARIANT_BOOL italic) override;
    HRESULT GetSettingsFont(LONG index, BSTR* face, LONG* size, LONG* back, LONG* fore, VARIANT_BOOL* bold,
                            VARIANT_BOOL* italic) override;
    HRESULT InitGridPages() override;
    HRESULT EnableGridEvents() override;
    HRESULT DisableGridEvents() override;
    HRESULT GetSpreadSheetControl(IDispatch** spreadsheet) override;
    HRESULT PrintPreviewSheet() override;
    HRESULT PrintSheet() override;
    HRESULT RefreshSheetNames() override;
    HRESULT put_DefaultDateFormat(LONG format) override;
    HRESULT get_DefaultDateFormat(LONG* format) override;
    HRESULT put_DefaultCostUnit(BSTR unit) override;
    HRESULT get_DefaultCostUnit(BSTR* unit) override;
    HRESULT put_DefaultDurationUnit(LONG unit) override;
    HRESULT get_DefaultDurationUnit(LONG* unit) override;
    HRESULT CheckDefaultTime() override;
    HRESULT OpenParams() override;
    HRESULT SaveParams() override;
    HRESULT ZoomIn() override;
    HRESULT ZoomOut() override;
    HRESULT AdjustTimeRange() override;
    HRESULT ResetTimeRange() override;
    HRESULT ExportToExcel(BSTR file) override;
    HRESULT ExportAllBookToExcel(BSTR file) override;
    HRESULT ExportAllBookToHTML(BSTR file) override;
    HRESULT get_CurrentViewSettings(BSTR* settings) override;
    HRESULT put_CurrentViewSettings(BSTR settings) override;
    HRESULT GetTaskTreeItemBounds(ITask* task, LONG* top, LONG* bottom) override;
    HRESULT GetTaskTreeItemHeight(LONG* height) override;
    HRESULT get_TaskTree(ITaskTree** tree) override;
    HRESULT get_Resources(IResources** resources) override;
    HRESULT get_SelectedTask(ITask** task) override;
    HRESULT EditTaskName(ITask* task) override;
    HRESULT get_SpreadHandle(LONG* window) override;
    HRESULT PreparePrinting(LONG dc, LONG* pages) override;
    HRESULT EndPrinting() override;
    HRESULT PrintPage(LONG page, LONG dc) override;
    HRESULT get_Grids(IGrids** grids) override;
    HRESULT ShowGrid() override;
    HRESULT get_ResourcesPool(IResourcesPool** pool) override;
    HRESULT SetPenMode(VARIANT_BOOL mode) override;
    HRESULT SetRedrawTree(VARIANT_BOOL redraw) override;
    HRESULT SetSkin(BSTR folder) override;
    HRESULT SetBackground(BSTR file) override;
    HRESULT GetCurrentGanttBitmap(LONG* bitmap) override;
    HRESULT GetTimelineViewIndex(LONG* index) override;
    HRESULT PutTimelineViewIndex(LONG index) override;
    HRESULT ShowDate(DATE date) override;
    HRESULT ExportToImage(BSTR file, BSTR format) override;
    HRESULT LoadTemplate(BSTR file, DATE start, VARIANT_BOOL underSelected) override;
    HRESULT GetTreeColumnVisible(RuxGanttChartTaskTreeColumns column, VARIANT_BOOL* visible) override;
    HRESULT SetTreeColumnVisible(RuxGanttChartTaskTreeColumns column, VARIANT_BOOL visible) override;
    HRESULT RefreshGanttChartPane() override;
    HRESULT GetMinMaxDate(DATE* start, DATE* end) override;
    HRESULT get_CountUndoActions(LONG* count) override;
    HRESULT get_CountRedoActions(LONG* count) override;
    HRESULT GetUndoActionCaption(LONG index, BSTR* caption) override;
    HRESULT GetRedoActionCaption(LONG index, BSTR* caption) override;
    HRESULT Undo(LONG steps) override;
    HRESULT Redo(LONG steps) override;
    HRESULT ClearUndoRedo() override;
    HRESULT BeginTransaction(BSTR caption) override;
    HRESULT EndTransaction() override;
    HRESULT get_UndoRedoInProgress(VARIANT_BOOL* inProgress) override;
    HRESULT get_GanttChartGrid(IGanttChartGrid** grid) override;
    HRESULT get_GanttChartPane(IGanttChartPane** pane) override;
    HRESULT CellFormatChanged(RuxFormatBarControlType type) override;
    HRESULT IsKeyDownHandled(SHORT key, VARIANT_BOOL* handled) override;
    HRESULT MoveSheets(LONG from, LONG to) override;
    HRESULT DeleteOldTaskscope() override;

    // IChartPrintSettings
    HRESULT get_PagesAcross(SHORT* pages) override;
    HRESULT put_PagesAcross(SHORT pages) override;
    HRESULT get_PrintFrame(VARIANT_BOOL* frame) override;
    HRESULT put_PrintFrame(VARIANT_BOOL frame) override;
    HRESULT get_TimelineOnEveryPage(VARIANT_BOOL* every) override;
    HRESULT put_TimelineOnEveryPage(VARIANT_BOOL every) override;
    HRESULT put_FitPagesAcross(SHORT pages) override;
    HRESULT get_FitPagesAcross(SHORT* pages) override;
    HRESULT put_FitPagesDown(SHORT pages) override;
    HRESULT get_FitPagesDown(SHORT* pages) override;
    HRESULT put_ScaleMode(VARIANT_BOOL mode) override;
    HRESULT get_ScaleMode(VARIANT_BOOL* mode) override;
    HRESULT ApplySheetPrintOptions() override;
    HRESULT put_ReservedFlag(SHORT flag) override;
    HRESULT get_ReservedFlag(SHORT* flag) override;
    HRESULT put_HeaderText(BSTR text) override;
    HRESULT get_HeaderText(BSTR* text) override;
    HRESULT put_FooterText(BSTR text) override;
    HRESULT get_FooterText(BSTR* text) override;

    TaskTreeWindow& TreeWindow() noexcept { return treeWindow_; }
    rux::model::RuxTaskTree& Tree() noexcept { return tree_; }
    HWND PaneWindow() const noexcept { return paneHost_; }
    HWND SplitterWindow() const noexcept { return splitterHost_; }
    // The split between the task tree and the chart, in pixels from the left:
    // wide enough by default for the icon columns and readable names, kept
    // with the parameters when the user moves it.
    static constexpr LONG kDefaultTreePaneWidth = 330;
    LONG TreePaneWidth() const noexcept { return treePaneWidth_; }
    void SetTreePaneWidth(LONG width);
    // The splitter was moved: its place is the width kept.
    void KeepTreePaneWidth();
    HWND ChartPage() const noexcept { return chartPage_; }
    HWND SheetPage() const noexcept { return sheetPage_; }
    HWND ChartTitle() const noexcept { return chartTitle_; }
    HWND TreeBackground() const noexcept { return treeBackground_; }
    LONG CurrentViewNumber() const noexcept { return currentView_; }
    // Whether the critical path waits to be computed again.
    bool CriticalPathStale() const noexcept { return criticalPathStale_; }
    // Computes the critical path now when a change left it stale.
    void UpdateCriticalPath();

    // Lays the panes out in the client rectangle.
    void RepositionPanes();

private:
    // The roles, each reaching the control's state.
    friend class ChartControlChildEvents;
    friend class ChartControlEvents;
    friend class ChartControlModelOwner;
    friend class ChartControlModelSink;
    friend class ChartControlParametersHost;
    friend class ChartControlSheetsOwner;
    friend class ChartControlTaskView;
    friend class ChartControlTreeOwner;

    // Printing and export: the print job of the chart as shown now.
    ChartPrintJob PrintJob();
    HRESULT WriteImageExport(const std::wstring& folder, const std::wstring& base, const std::wstring& extension,
                             HDC pageDc, LONG pages, HBITMAP tile, HDC tileDc);

    friend LRESULT ObjectWindowProcedure<RuxGanttChartControl>(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    friend class ChartControlCreation;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate();
    void OnDestroy();
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void Construct();
    void PublishGlobals();
    void WithdrawGlobals();
    void InvalidatePane();
    void MarkCriticalPathStale();
    void ShowView(LONG view);
    // Ends every open edit before the shown sheet changes; false when a text was refused and its edit stays open.
    bool EndSheetEdit();
    void LayoutPanes();
    PaneVisibility Visibility() const;
    TaskTreeItem* ItemOf(ITask* task) const;

    // The roles the model, the windows and the sheets call back into.
    ChartControlEvents events_;
    ChartControlModelSink modelSink_{*this};
    ChartControlModelOwner modelOwner_{*this};
    ChartControlSheetsOwner sheetsOwner_{*this};
    ChartControlParametersHost parametersHost_{*this};
    ChartControlTreeOwner treeOwner_{*this};
    ChartControlChildEvents childEvents_{*this};

    // Construction state, in the order the constructor sets it.
    std::array<std::pair<double, double>, 3> dayPeriods_{};
    CComBSTR skinFolder_;
    CComBSTR backgroundFile_;
    CComPtr<rux::model::RuxResourcesPool> pool_;
    DATE projectStart_ = 0;
    DATE projectEnd_ = 0;
    VARIANT_BOOL viewAsCost_ = VARIANT_TRUE;
    CComPtr<rux::model::RuxCalendars> calendars_;
    CComPtr<ICalendar> defaultCalendar_;
    LONG defaultDateFormat_ = 0;
    CComBSTR defaultCostUnit_;
    LONG defaultDurationUnit_ = duDay;
    SHORT pagesAcross_ = 1;
    SHORT fitPagesAcross_ = 1;
    SHORT fitPagesDown_ = 1;
    VARIANT_BOOL scaleMode_ = VARIANT_TRUE;
    VARIANT_BOOL printFrame_ = VARIANT_FALSE;
    VARIANT_BOOL timelineOnEveryPage_ = VARIANT_FALSE;
    SHORT reservedFlag_ = 0;
    ChartPrinter printer_;
    CComBSTR headerText_;
    CComBSTR footerText_;
    rux::sheets::SheetPrintFlags sheetPrintFlags_;
    SettingsFonts fonts_;
    rux::sheets::ParametersStore parameters_{parametersHost_};
    double hoursPerDay_ = 8;
    LONG treePaneWidth_ = kDefaultTreePaneWidth;
    VARIANT_BOOL panesEnabled_ = VARIANT_TRUE;
    VARIANT_BOOL treePaneVisible_ = VARIANT_TRUE;
    VARIANT_BOOL chartPaneVisible_ = VARIANT_TRUE;
    rux::model::RuxTaskTree tree_;
    rux::model::RuxResources resources_;
    CComBSTR title_;
    LONG paneTopMargin_ = 0;
    LONG currentView_ = 0;
    std::array<VARIANT_BOOL, 4> treeColumnFlags_{VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE};
    std::shared_ptr<rux::common::Translator> translator_;

    // Windows and hosted controls, made by the creation sequence.
    HWND window_ = nullptr;
    HWND chartPage_ = nullptr;
    HWND sheetPage_ = nullptr;
    HWND tab_ = nullptr;
    HWND chartTitle_ = nullptr;
    HWND sheetTitle_ = nullptr;
    HWND treeBackground_ = nullptr;
    HFONT chartTitleFont_ = nullptr;
    HFONT sheetTitleFont_ = nullptr;
    HFONT tabFont_ = nullptr;
    HBRUSH titleBrush_ = nullptr;
    HIMAGELIST tabImages_ = nullptr;
    HIMAGELIST treeImages_ = nullptr;
    TaskTreeWindow treeWindow_;
    HWND splitterHost_ = nullptr;
    CComPtr<ISplitter> splitter_;
    HWND paneHost_ = nullptr;
    CComPtr<IGanttChartPane> pane_;
    RuxGanttChartPane* paneObject_ = nullptr; // pane_ when it is this library's own pane
    HWND spreadHost_ = nullptr;
    CComPtr<IDispatch> spreadsheet_;
    SheetCollectionSite sheets_;
    // The tree's view, with the visible rows it keeps until the rows change.
    ChartControlTaskView taskView_{*this};
    bool criticalPathStale_ = false;
    bool criticalPathPosted_ = false;
};

} // namespace rux::control
