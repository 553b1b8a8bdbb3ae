/*
 * Runs the life of the chart control, from wiring the model to its sinks, through window creation
 * and message handling, to teardown. The constructor connects the task tree, resources, pool and
 * calendars and publishes the tree, events and parameters in process-wide slots; the destructor
 * detaches them before the members die. Window messages pass through HandleMessage, which hands
 * layout, focus, drawing and view changes to the other methods. Critical path work is put off: a
 * change marks it stale and posts one message, and the computation runs when that message arrives
 * or when UpdateCriticalPath is called earlier.
 */
#include "chart/control/chartcontrol/RuxGanttChartControl.h"

#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/pool/RuxResourcesPool.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "common/files/UndoAttachmentsFolder.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/TraceLog.h"
#include "common/settings/Translator.h"
#include "common/text/LineBreaks.h"
#include "platform/controls/CommonControls.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"

#include <cmath>

using rux::common::FlattenLineBreaks;
using rux::common::InitTranslator;
using rux::common::ReleaseTranslator;
using rux::common::Translator;
using rux::common::UndoAttachmentsFolder;
using rux::common::WriteLogLine;
using rux::model::ModelContext;
using rux::model::RuxCalendars;
using rux::model::RuxResourcesPool;
using rux::model::RuxTask;
using rux::model::RuxUndoManager;

namespace rux::control {

namespace {

// A private message that computes the critical path once the model operation that marked it is over.
constexpr UINT WM_UPDATE_CRITICAL_PATH = WM_APP + 0x101;

bool RegisterControlClass()
{
    // The static runs the registration once per process and keeps its result, so a failed
    // registration is not tried again. CS_DBLCLKS is needed for the window to receive double-click
    // messages.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = ObjectWindowProcedure<RuxGanttChartControl>;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = RuxGanttChartControl::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

// The inner cast names one base because the control inherits IUnknown by several paths. Members
// are built in declaration order, so treeOwner_ already exists when treeWindow_ takes it, here for
// both of its roles.
RuxGanttChartControl::RuxGanttChartControl()
    : events_(*this, AddConnectionPoint(uuidof<_IGanttChartControlEvents>())),
      tree_(static_cast<IUnknown*>(static_cast<DispatchImpl<IGanttChartControl>*>(this))),
      resources_(static_cast<IUnknown*>(static_cast<DispatchImpl<IGanttChartControl>*>(this))),
      treeWindow_(treeOwner_, treeOwner_)
{
    Construct();
}

void RuxGanttChartControl::Construct()
{
    pool_ = MakeComObject<RuxResourcesPool>();
    footerText_ = L"/p///pc";
    headerText_ = L"";
    pool_->SetOwner(&modelOwner_);
    WriteLogLine(L"RuxGanttChartControl::RuxGanttChartControl");
    translator_ = InitTranslator();

    // Sinks and view are attached in the body, not in the initializer list, because taskView_ is
    // declared after tree_ and is not yet built when tree_ is.
    tree_.SetSinks(&modelSink_, &modelSink_, &modelSink_, &events_);
    tree_.SetView(&taskView_);
    tree_.SetResources(&resources_);
    resources_.SetTaskTree(&tree_);
    resources_.SetSink(&modelSink_);
    PublishGlobals();

    // Times are fractions of a day: 8:00 to 12:00 is 0.333 to 0.5 and 14:00 to 18:00 is 0.583 to
    // 0.75, eight hours together; the third period is empty. Subtracting the floor drops whole
    // days, so 1.25 would become 0.25, and leaves the present values as they are.
    dayPeriods_ = {{{8.0 / 24, 12.0 / 24}, {14.0 / 24, 18.0 / 24}, {0, 0}}};
    for (auto& [start, end] : dayPeriods_) {
        start -= std::floor(start);
        end -= std::floor(end);
    }
    calendars_ = MakeComObject<RuxCalendars>();
    resources_.SetCalendars(calendars_);
    put_DefaultDurationUnit(duDay);
    // The per-process folder: a second running instance never loses the copies of the first.
    UndoAttachmentsFolder::Reset();
}

// Teardown runs from the outside in: window first, then callbacks, tasks, undo history and global
// slots.
RuxGanttChartControl::~RuxGanttChartControl()
{
    if (window_ != nullptr && IsWindow(window_)) {
        // The user data is cleared and OnDestroy called directly, so the cleanup does not depend
        // on WM_DESTROY reaching an object already being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        OnDestroy();
        DestroyWindow(window_);
    }
    // Detached before the tasks are deleted, so the deletion does not call back into the control.
    // The view must go in any case: taskView_ is declared after tree_ and therefore dies before
    // it.
    tree_.SetSinks(nullptr, nullptr, nullptr, nullptr);
    tree_.SetView(nullptr);
    resources_.SetSink(nullptr);
    tree_.DeleteAllTasks();
    // Cleared after the deletion, so that any entries it recorded go too.
    RuxUndoManager::Instance().Clear();
    WithdrawGlobals();
    // Pool and calendars are reference counted and can outlive the control, so they must not keep
    // a pointer to their owner.
    if (pool_)
        pool_->SetOwner(nullptr);
    if (calendars_)
        calendars_->SetOwner(nullptr);
}

void RuxGanttChartControl::PublishGlobals()
{
    ModelContext::PublishTaskTree(&tree_);
    ModelContext::PublishTransactionEvents(&events_);
    ModelContext::PublishParametersMap(static_cast<RuxParametersMap*>(this));
}

void RuxGanttChartControl::WithdrawGlobals()
{
    // Clients may still hold model objects after the window went: nothing of
    // this control may be reached through the process-wide slots after it dies.
    ModelContext::WithdrawTaskTree(&tree_);
    ModelContext::WithdrawTransactionEvents(&events_);
    ModelContext::WithdrawParametersMap(static_cast<RuxParametersMap*>(this));
    // The slot is emptied only while it still holds this control's calendar; a default set by
    // someone else stays.
    if (defaultCalendar_ && ModelContext::DefaultCalendar() == defaultCalendar_)
        ModelContext::SetDefaultCalendar(nullptr);
    // OnDestroy may have released the translator already; the reset there keeps this from
    // releasing it twice.
    if (translator_) {
        ReleaseTranslator(translator_);
        translator_.reset();
    }
}

HRESULT RuxGanttChartControl::CreateControlWindow(HWND parent, const RECT& rect, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = nullptr;
    // A second call creates nothing: the existing window is moved to the new rectangle and
    // returned, and parent is ignored.
    if (window_ != nullptr) {
        MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        *window = window_;
        return S_OK;
    }
    if (!RegisterControlClass())
        return E_FAIL;
    // WM_CREATE is sent before this call returns, so OnCreate has run by the time the caller gets
    // the handle.
    HWND created = CreateWindowExW(0, WindowClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left,
                                   rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr,
                                   this);
    if (created == nullptr) {
        // Creation can fail after messages were already handled, so no handle to a dead window may
        // remain here.
        window_ = nullptr;
        return E_FAIL;
    }
    *window = created;
    return S_OK;
}

LRESULT RuxGanttChartControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_SIZE:
        // A width or height of zero, as when minimized, leaves the panes where they were.
        if (LOWORD(lParam) != 0 && HIWORD(lParam) != 0)
            RepositionPanes();
        return 0;
    case WM_SETFOCUS:
        // View 0 is the chart page, where the tree takes the focus; higher views give it to the
        // spreadsheet, and view 1 also has the resources sheet set again.
        if (currentView_ <= 0) {
            if (treeWindow_.Window() != nullptr)
                SetFocus(treeWindow_.Window());
        } else if (spreadHost_ != nullptr) {
            SetFocus(spreadHost_);
            if (currentView_ == 1 && sheets_.ResourcesSheet() != nullptr)
                sheets_.ResourcesSheet()->SetSheet();
            InvalidateRect(spreadHost_, nullptr, TRUE);
        }
        return 0;
    // Reports the background as erased, so Windows does not clear it before painting.
    case WM_ERASEBKGND: return 1;
    case WM_NOTIFY:
        if (lParam != 0) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The notification carries no view, so the newly selected one is read back through
            // get_CurrentView; if that fails, the page stays.
            RuxGanttChartView view = gcTasksView;
            if (header->idFrom == TabId && header->code == TCN_SELCHANGE && SUCCEEDED(get_CurrentView(&view)))
                ShowView(view);
        }
        return 0;
    case WM_DRAWITEM:
        if (lParam != 0)
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_UPDATE_CRITICAL_PATH:
        // Cleared before the computation, so a change made during it can post a new message.
        criticalPathPosted_ = false;
        UpdateCriticalPath();
        return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    default: return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void RuxGanttChartControl::OnDestroy()
{
    // The parameters are written once, while every window and the sheets still answer.
    if (pane_)
        parameters_.Save();
    // Events are disconnected and the pane's pointer back to the control is cleared before the
    // sheets are released, so the children stop calling in during the rest of the teardown.
    childEvents_.Disconnect(splitter_, pane_);
    if (pane_)
        pane_->SetGanttChartControl(nullptr);
    sheets_.Release();
    // Each handle is set to null once freed, so a further pass finds nothing to free.
    for (HIMAGELIST* list : {&treeImages_, &tabImages_})
        if (*list != nullptr) {
            ImageList_Destroy(*list);
            *list = nullptr;
        }
    for (HFONT* font : {&chartTitleFont_, &sheetTitleFont_, &tabFont_})
        if (*font != nullptr) {
            DeleteObject(*font);
            *font = nullptr;
        }
    if (titleBrush_ != nullptr) {
        DeleteObject(titleBrush_);
        titleBrush_ = nullptr;
    }
    // The translator goes with the window; the control's texts from now on are the keys.
    if (translator_) {
        ReleaseTranslator(translator_);
        translator_.reset();
    }
}

void RuxGanttChartControl::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    RECT rect = item.rcItem;
    std::wstring text;
    // The sheet title follows the current view: 1 and 2 have fixed translated names, higher views
    // ask the sheet collection, and view 0 leaves the text empty.
    if (item.CtlID == SheetTitleId) {
        if (currentView_ == 1)
            text = Translator::Translate(L"sResourcesPage");
        else if (currentView_ == 2)
            text = Translator::Translate(L"sField_NamesPage");
        else if (currentView_ != 0 && sheets_.Collection() != nullptr)
            sheets_.Collection()->CurrentPageName(text);
    } else if (item.CtlID == ChartTitleId) {
        // One pixel more puts the right and bottom frame lines just outside the item: with a width
        // of 200 the right line falls at x = 200, so only the left and top lines lie within it.
        rect.right += 1;
        rect.bottom += 1;
        if (title_.m_str != nullptr) {
            // The text is drawn with DT_SINGLELINE, so line breaks in the title are flattened
            // first.
            CComBSTR flat = FlattenLineBreaks(title_.m_str);
            if (flat.m_str != nullptr)
                text = flat.m_str;
        }
    } else {
        return;
    }
    FillRect(item.hDC, &rect, titleBrush_);
    if (item.CtlID == ChartTitleId) {
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        FrameRect(item.hDC, &rect, frame);
        DeleteObject(frame);
    }
    HGDIOBJ old = SelectObject(item.hDC, item.CtlID == ChartTitleId ? chartTitleFont_ : sheetTitleFont_);
    SetBkMode(item.hDC, TRANSPARENT);
    RECT textRect{rect.left + 4, rect.top, rect.right - 8, rect.bottom};
    // A title is a name as stored: an "&" in it is shown, not taken as a mnemonic.
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_WORD_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The previous font goes back into the DC, which belongs to the sender of the message.
    SelectObject(item.hDC, old);
}

TaskTreeItem* RuxGanttChartControl::ItemOf(ITask* task) const
{
    // Null for a null task or for an ITask that is not a RuxTask, so callers must check the
    // result. The cast of the tree item is unchecked and relies on the item being a TaskTreeItem.
    auto* ruxTask = dynamic_cast<RuxTask*>(task);
    return ruxTask != nullptr ? static_cast<TaskTreeItem*>(ruxTask->TreeItem()) : nullptr;
}

void RuxGanttChartControl::InvalidatePane()
{
    // Our own pane keeps one pending whole repaint; another pane is asked every time.
    if (paneObject_ != nullptr) {
        paneObject_->InvalidateWhole();
        return;
    }
    // The pane's own window is the first child of its host window.
    if (paneHost_ != nullptr)
        if (HWND pane = GetWindow(paneHost_, GW_CHILD))
            InvalidateRect(pane, nullptr, TRUE);
}

void RuxGanttChartControl::MarkCriticalPathStale()
{
    // Many changes in a row share one posted message. Without a window nothing is posted, and the
    // path stays stale until UpdateCriticalPath is called.
    criticalPathStale_ = true;
    if (!criticalPathPosted_ && window_ != nullptr) {
        criticalPathPosted_ = true;
        PostMessageW(window_, WM_UPDATE_CRITICAL_PATH, 0, 0);
    }
}

void RuxGanttChartControl::UpdateCriticalPath()
{
    // A posted message that arrives after a direct call finds nothing stale and ends here.
    if (!criticalPathStale_)
        return;
    // Reset before the computation, so a change marked while it runs is not lost.
    criticalPathStale_ = false;
    tree_.RecalcCriticalPath();
}

} // namespace rux::control
