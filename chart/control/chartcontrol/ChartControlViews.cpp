// Views and pane layout: which page is shown, and where the chart page's
// windows go when the control is sized, a pane is shown or hidden or the
// splitter moves.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/sheets/grids/RuxGrid.h"
#include "chart/sheets/grids/RuxGrids.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/OpenEdits.h"
#include "platform/win/windows/PaintApi.h"

using rux::sheets::RuxGrid;
using rux::sheets::RuxGrids;
using rux::sheets::RuxGridTemplate;

namespace rux::control {

namespace {

// Two pages share the control's client area: the chart page for view 0 and the sheet page for the
// other views. `currentView_` is set before any window or event is touched, because clients that
// answer an event may ask for the view or the selected task, and both depend on it. Pane changes
// take another path: a setter stores the flag, LayoutPanes shows or hides the windows, and
// RepositionPanes computes and applies the rectangles. Visibility() is the one place where the
// three pane flags are gathered.
LONG ReadLong(IDispatch* target, DISPID id)
{
    // A missing object, a failed call and a value that does not convert to a number all end as 0,
    // so callers cannot tell these from a real 0.
    CComVariant value;
    if (target == nullptr || FAILED(DispatchCall(target, id, DISPATCH_PROPERTYGET, nullptr, 0, &value)) ||
        FAILED(value.ChangeType(VT_I4)))
        return 0;
    return value.lVal;
}

// Takes edges and passes MoveWindow a width and height. A window not created yet is skipped, so
// callers need no test of their own.
void Move(HWND window, const RECT& rect, BOOL repaint)
{
    if (window != nullptr)
        MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

} // namespace

bool RuxGanttChartControl::EndSheetEdit()
{
    // Each sheet's open edit ends as Enter ends it there, through the sheet's own events and write-back.
    return win::EndOpenEdits();
}

PaneVisibility RuxGanttChartControl::Visibility() const
{
    // Without a pane the timeline counts as hidden.
    VARIANT_BOOL timeline = VARIANT_FALSE;
    if (pane_)
        pane_->get_TimelinePaneVisible(&timeline);
    return PaneVisibility{treePaneVisible_ != VARIANT_FALSE, chartPaneVisible_ != VARIANT_FALSE,
                          timeline != VARIANT_FALSE};
}

void RuxGanttChartControl::SetTreePaneWidth(LONG width)
{
    // A width that leaves no tree (or a damaged setting) gives the default back.
    constexpr LONG kNarrowest = 10, kWidest = 8000;
    // Both limits are allowed: 10 and 8000 are kept, while 9 and 8001 give the default.
    treePaneWidth_ = width >= kNarrowest && width <= kWidest ? width : kDefaultTreePaneWidth;
    RepositionPanes();
}

void RuxGanttChartControl::KeepTreePaneWidth()
{
    RECT splitter{};
    if (splitterHost_ == nullptr || !GetWindowRect(splitterHost_, &splitter))
        return;
    // GetWindowRect gives screen coordinates, and the kept width is measured from the left edge of
    // the chart page. The 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, chartPage_, reinterpret_cast<POINT*>(&splitter), 2);
    treePaneWidth_ = splitter.left;
}

// Moves the pages first, then the panes inside the chart page. The windows may be missing while
// the control is being built, and the steps allow for that.
void RuxGanttChartControl::RepositionPanes()
{
    if (window_ == nullptr)
        return;
    RECT client{};
    GetClientRect(window_, &client);
    Move(chartPage_, client, FALSE);
    Move(sheetPage_, client, FALSE);
    // The title takes the top 30 pixels of the sheet page and the spreadsheet host starts right
    // below it, so the two values of 30 must change together.
    Move(sheetTitle_, RECT{0, 0, client.right, 30}, FALSE);
    Move(spreadHost_, RECT{0, 30, client.right, client.bottom}, FALSE);

    RECT page{};
    // Read after the page has been moved, so the panes are arranged for the new size.
    GetClientRect(chartPage_, &page);
    const PaneVisibility shown = Visibility();
    // Stays 0 while the timeline is hidden, so no room is asked for it.
    LONG timelineHeight = 0;
    if (shown.timeline && pane_)
        pane_->get_TimelineHeight(&timelineHeight);
    RECT splitter{};
    if (splitterHost_ != nullptr) {
        GetWindowRect(splitterHost_, &splitter);
        MapWindowPoints(nullptr, chartPage_, reinterpret_cast<POINT*>(&splitter), 2);
        // The kept width, which a page too narrow for it only hides for a while.
        splitter.left = treePaneWidth_;
        // The splitter is 4 pixels wide: a kept width of 300 puts it from 300 to 304.
        splitter.right = treePaneWidth_ + 4;
    }
    const PaneRects rects = PaneLayout::Arrange(page, splitter, timelineHeight, shown);
    if (rects.splitterMoved)
        Move(splitterHost_, rects.splitter, FALSE);
    if (rects.paneMoved) {
        Move(paneHost_, rects.pane, FALSE);
        if (paneHost_ != nullptr) {
            // A region value of 1 asks for the whole frame to be redrawn, which is needed because
            // the move itself was made without repainting.
            SendMessageW(paneHost_, WM_NCPAINT, 1, 0);
            InvalidatePane();
        }
    }
    if (rects.titleMoved) {
        Move(chartTitle_, rects.chartTitle, TRUE);
        InvalidateRect(chartTitle_, nullptr, FALSE);
    }
    if (rects.treePaneMoved && treeBackground_ != nullptr) {
        Move(treeBackground_, rects.treePane, TRUE);
        RECT tree{};
        GetClientRect(treeBackground_, &tree);
        // The margin above the tree is left only while the chart pane is shown; a tree on its own
        // fills its background from the top.
        if (shown.chart)
            tree.top += paneTopMargin_;
        Move(treeWindow_.Window(), tree, TRUE);
    }
}

// Shows or hides each window by the current flags and then places them. The title needs all three
// panes, and the splitter needs a tree and a chart to stand between.
void RuxGanttChartControl::LayoutPanes()
{
    const PaneVisibility shown = Visibility();
    if (chartTitle_ != nullptr)
        ShowWindow(chartTitle_, shown.tree && shown.chart && shown.timeline ? SW_SHOW : SW_HIDE);
    if (treeBackground_ != nullptr)
        ShowWindow(treeBackground_, shown.tree ? SW_SHOW : SW_HIDE);
    if (paneHost_ != nullptr)
        ShowWindow(paneHost_, shown.chart ? SW_SHOW : SW_HIDE);
    if (splitterHost_ != nullptr)
        ShowWindow(splitterHost_, shown.tree && shown.chart ? SW_SHOW : SW_HIDE);
    RepositionPanes();
}

// Makes the windows match a view number: 0 is the chart page, 1 and 2 are the built-in sheets, and
// 3 is whichever other sheet is current. It does not store the number, so the caller sets
// `currentView_` first.
void RuxGanttChartControl::ShowView(LONG view)
{
    RuxGrids* sheets = sheets_.Collection();
    if (view == 0) {
        events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::HideFormatingBar(sink); });
        ShowWindow(sheetPage_, SW_HIDE);
        ShowWindow(chartPage_, SW_SHOW);
        // No sheet number is negative, so -1 leaves the collection without a sheet while the chart
        // is shown.
        if (sheets != nullptr)
            sheets->SetSheet(-1);
        if (treeWindow_.Window() != nullptr)
            SetFocus(treeWindow_.Window());
        events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::SelectView(sink, 0); });
        events_.FireTaskSelected();
        return;
    }
    if (view == 1 || view == 2) {
        events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::HideFormatingBar(sink); });
        // With a collection the change goes through its SetSheet; without one the control raises
        // SelectView itself, so clients still learn of the new view.
        if (sheets != nullptr)
            sheets->SetSheet(view);
        else
            events_.Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::SelectView(sink, view); });
        CComVariant sheet(static_cast<short>(view));
        DispatchCall(spreadsheet_, 382, DISPATCH_PROPERTYPUT, &sheet, 1, nullptr);
    } else if (view == 3 && sheets != nullptr) {
        sheets->ActivateCurrentSheet();
    }
    ShowWindow(chartPage_, SW_HIDE);
    ShowWindow(sheetPage_, SW_SHOW);
    if (spreadHost_ != nullptr)
        SetFocus(spreadHost_);
    events_.FireTaskSelected();
}

HRESULT RuxGanttChartControl::put_CurrentView(RuxGanttChartView view)
{
    // Set before ShowView, whose FireTaskSelected may make clients ask for the selected task. With
    // the old number they would be answered from the page just left.
    currentView_ = view;
    ShowView(view);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_CurrentView(RuxGanttChartView* view)
{
    if (view == nullptr)
        return E_POINTER;
    *view = currentView_ >= 0 && currentView_ <= 2 ? static_cast<RuxGanttChartView>(currentView_) : gcAddedView;
    // A sheet that reports its own kind (the project view) says what the view is.
    if (RuxGrid* sheet = sheets_.ActiveSheet())
        return sheet->get_GanttChartView(view);
    return S_OK;
}

// Shows the sheet page for the sheet the spreadsheet already has in front; unlike ShowView it
// selects none.
HRESULT RuxGanttChartControl::ShowGrid()
{
    currentView_ = 3;
    const LONG shown = ReadLong(spreadsheet_, 382);
    // A sheet shown again after the chart view gets its events back though its page did not change.
    if (sheets_.Collection() != nullptr && shown >= 3)
        sheets_.Collection()->FollowShownSheet(shown);
    events_.Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::SelectView(sink, shown); });
    ShowWindow(chartPage_, SW_HIDE);
    ShowWindow(sheetPage_, SW_SHOW);
    if (spreadHost_ != nullptr)
        SetFocus(spreadHost_);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_CurrentList(LONG* list)
{
    if (list == nullptr)
        return E_POINTER;
    *list = currentView_ == 0 ? 0 : ReadLong(spreadsheet_, 382);
    return S_OK;
}

HRESULT RuxGanttChartControl::put_CurrentList(LONG list)
{
    // A refused text keeps its cell open, and the sheet shown.
    if (!EndSheetEdit())
        return S_FALSE;
    if (list > 2) {
        // Read before the puts below, since afterwards it would equal `list` every time and the
        // comparison would mean nothing.
        const LONG shown = ReadLong(spreadsheet_, 382);
        currentView_ = 3;
        CComVariant sheet(static_cast<short>(list));
        DispatchCall(spreadsheet_, 405, DISPATCH_PROPERTYPUT, &sheet, 1, nullptr);
        DispatchCall(spreadsheet_, 382, DISPATCH_PROPERTYPUT, &sheet, 1, nullptr);
        // Asking for the sheet already in front, 4 while 4 is shown, changes no page in the
        // spreadsheet, so the collection is told directly.
        if (list == shown && sheets_.Collection() != nullptr)
            sheets_.Collection()->SetSheet(list);
        ShowGrid();
        events_.FireTaskSelected();
        return S_OK;
    }
    return put_CurrentView(static_cast<RuxGanttChartView>(list));
}

HRESULT RuxGanttChartControl::InitGridPages()
{
    // The two built-in pages, and the pages of the sheets a document being
    // opened has restored by now: those keep their pages. Cutting the count to
    // two dropped them, and the reopened sheets were tabs without a page.
    LONG pages = 2;
    if (sheets_.Collection() != nullptr)
        for (const CComPtr<RuxGrid>& sheet : sheets_.Collection()->UserSheets())
            pages = std::max(pages, sheet->SheetNumber());
    CComVariant count(pages);
    DispatchCall(spreadsheet_, 386, DISPATCH_PROPERTYPUT, &count, 1, nullptr);
    // The control starts on the tasks view once the pages exist.
    return put_CurrentView(gcTasksView);
}

// Keeps the collection's numbers and the spreadsheet's pages in step. An edit that refuses to
// close stops the move before either has changed.
HRESULT RuxGanttChartControl::MoveSheets(LONG from, LONG to)
{
    if (!EndSheetEdit())
        return S_FALSE;
    if (sheets_.Collection() != nullptr)
        sheets_.Collection()->MoveSheetNumber(from, to);
    // Moving down passes `to` as it is, moving up passes one more: from 5 to 3 gives 3, and from 3
    // to 5 gives 6.
    CComVariant arguments[] = {CComVariant(to < from ? to : to + 1), CComVariant(1L), CComVariant(from)};
    DispatchCall(spreadsheet_, 512, DISPATCH_METHOD, arguments, 3, nullptr);
    events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::RefreshLists(sink); });
    return S_OK;
}

HRESULT RuxGanttChartControl::DeleteOldTaskscope()
{
    if (sheets_.Collection() != nullptr)
        sheets_.Collection()->ShiftPageNumbers();
    CComVariant arguments[] = {CComVariant(1L), CComVariant(3L)};
    DispatchCall(spreadsheet_, 511, DISPATCH_METHOD, arguments, 2, nullptr);
    // Raised last, when both the collection and the spreadsheet have been told, so clients rebuild
    // their lists from the new numbering.
    events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::RefreshLists(sink); });
    return S_OK;
}

HRESULT RuxGanttChartControl::put_PanesEnabled(VARIANT_BOOL enabled)
{
    if (enabled == panesEnabled_)
        return S_OK;
    panesEnabled_ = enabled;
    // Only VARIANT_TRUE enables the pages; any other value, even a nonzero one, disables them.
    EnableWindow(chartPage_, enabled == VARIANT_TRUE);
    EnableWindow(sheetPage_, enabled == VARIANT_TRUE);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_PanesEnabled(VARIANT_BOOL* enabled)
{
    if (enabled == nullptr)
        return E_POINTER;
    *enabled = panesEnabled_;
    return S_OK;
}

HRESULT RuxGanttChartControl::put_TreePaneVisible(VARIANT_BOOL visible)
{
    // An unchanged value skips the layout, which saves a round of moves and repaints.
    if (visible != treePaneVisible_) {
        treePaneVisible_ = visible;
        LayoutPanes();
    }
    return S_OK;
}

HRESULT RuxGanttChartControl::get_TreePaneVisible(VARIANT_BOOL* visible)
{
    if (visible == nullptr)
        return E_POINTER;
    *visible = treePaneVisible_;
    return S_OK;
}

HRESULT RuxGanttChartControl::put_GanttChartPaneVisible(VARIANT_BOOL visible)
{
    if (visible != chartPaneVisible_) {
        chartPaneVisible_ = visible;
        LayoutPanes();
    }
    return S_OK;
}

HRESULT RuxGanttChartControl::get_GanttChartPaneVisible(VARIANT_BOOL* visible)
{
    if (visible == nullptr)
        return E_POINTER;
    *visible = chartPaneVisible_;
    return S_OK;
}

HRESULT RuxGanttChartControl::put_TimelinePaneVisible(VARIANT_BOOL visible)
{
    // The timeline's state is kept by the pane and not by the control, so without a pane there is
    // nothing to set.
    if (!pane_)
        return E_FAIL;
    const HRESULT hr = pane_->put_TimelinePaneVisible(visible);
    if (FAILED(hr))
        return hr;
    // Has to follow the put, because LayoutPanes reads the timeline's state and height back from
    // the pane.
    LayoutPanes();
    return S_OK;
}

HRESULT RuxGanttChartControl::get_TimelinePaneVisible(VARIANT_BOOL* visible)
{
    return pane_ ? pane_->get_TimelinePaneVisible(visible) : E_FAIL;
}

} // namespace rux::control
