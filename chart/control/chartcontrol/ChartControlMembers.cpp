// The automation members of the chart control and its print settings.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"

#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/pool/RuxResourcesPool.h"
#include "chart/model/calendars/RuxCalendars.h"
#include "chart/sheets/files/CalendarFiles.h"
#include "chart/sheets/files/PoolFiles.h"
#include "chart/sheets/files/TemplateLoader.h"
#include "chart/model/tasks/RuxEnumTasks.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "common/SettingsStore.h"
#include "platform/com/DispatchCall.h"
#include "platform/oleaut/ComVariant.h"
#include "common/Translator.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinHandles.h"

#include <cmath>

using rux::model::ModelContext;
using rux::model::RuxEnumTasks;
using rux::model::RuxUndoManager;
using rux::sheets::RuxGrid;
using rux::sheets::SheetPrintFlag;
using rux::common::Translator;
namespace SettingsStore = rux::common::SettingsStore;

namespace rux::control {

namespace {

// Answers the automation calls made on the Gantt chart control: plain settings are kept in
// members, and other work goes to the timeline pane, the tree window, the sheets, the undo manager
// or the file functions. The getters lean on three small helpers that check the out pointer and
// then copy a value, copy a text or lend an interface. Selection queries and the single-sheet
// export depend on currentView_, where 0 means the task tree and other values mean a sheet. The
// pane and the sheets can be absent, so methods test for them and either fail or do nothing.
template <class T>
HRESULT Store(T* out, T value)
{
    if (out == nullptr)
        return E_POINTER;
    *out = value;
    return S_OK;
}

// Hands out an interface pointer under the COM rule that the caller releases what it receives. A
// null object is a valid answer: the caller gets a null pointer and S_OK, so success alone does
// not prove there is an object.
template <class I>
HRESULT Lend(I* object, I** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = object;
    // The reference is added for the caller; without it, the caller's Release would take away one
    // that the control still relies on.
    if (object != nullptr)
        object->AddRef();
    return S_OK;
}

// Gives the caller its own copy of a stored text, which the caller must free. The out pointer is
// cleared first, so it holds null, not a stray value, if the copy fails.
HRESULT CopyText(const CComBSTR& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // A text that was never set comes back as a null BSTR with S_OK, which automation treats as an
    // empty string.
    if (text.m_str == nullptr)
        return S_OK;
    CComBSTR copy(text);
    *out = copy.Detach();
    // The source was not null, so a null copy can only mean that the allocation failed.
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Keeps a copy of the caller's text. When the caller passes the stored pointer itself nothing
// happens, so the text is never replaced from the buffer that it is about to give up.
void ReplaceText(CComBSTR& stored, BSTR text)
{
    if (text != stored.m_str)
        stored = text;
}

// The window column of each tree column value; -1 for values outside the enumeration.
int WindowColumn(RuxGanttChartTaskTreeColumns column)
{
    switch (column) {
    case ttTreeColumn: return 4;
    case ttPriorColumn: return 0;
    case ttNotesColumn: return 2;
    case ttLinkColumn: return 1;
    case ttAttachmentsColumn: return 3;
    default: return -1;
    }
}

} // namespace

// Window handles carry only 32 significant bits, even in a 64-bit process, so a LONG holds one
// without loss.
HRESULT RuxGanttChartControl::get_Hwnd(LONG* window) { return Store(window, HandleToLong(window_)); }

HRESULT RuxGanttChartControl::put_Title(BSTR title)
{
    ReplaceText(title_, title);
    // The title window may not exist yet; the text is kept either way. FALSE repaints without
    // erasing the background first.
    if (chartTitle_ != nullptr)
        InvalidateRect(chartTitle_, nullptr, FALSE);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_Title(BSTR* title) { return CopyText(title_, title); }

HRESULT RuxGanttChartControl::put_ViewAsResourceCost(VARIANT_BOOL costView)
{
    viewAsCost_ = costView;
    return S_OK;
}

HRESULT RuxGanttChartControl::get_ViewAsResourceCost(VARIANT_BOOL* costView) { return Store(costView, viewAsCost_); }

// The answer is fixed: the indicator is reported as on, whatever the state of the control.
HRESULT RuxGanttChartControl::get_InsertIndicator(VARIANT_BOOL* indicator) { return Store(indicator, VARIANT_TRUE); }

HRESULT RuxGanttChartControl::get_Calendars(ICalendars** calendars)
{
    return Lend<ICalendars>(calendars_, calendars);
}

// Lends the collection to internal callers without adding a reference, unlike get_Calendars, so
// they must not release it.
ICalendars* RuxGanttChartControl::Calendars() { return calendars_; }

HRESULT RuxGanttChartControl::get_DefaultCalendar(ICalendar** calendar)
{
    return Lend<ICalendar>(defaultCalendar_, calendar);
}

// Makes the calendar the default for the control and the model, then passes it on to the
// resources. The unassigned resource takes it every time, while a listed resource takes it only if
// it has no calendar of its own. The undo history is emptied at the end, so steps recorded before
// the change can no longer be undone or redone.
HRESULT RuxGanttChartControl::put_DefaultCalendar(ICalendar* calendar)
{
    defaultCalendar_ = calendar;
    ModelContext::SetDefaultCalendar(calendar);
    CComPtr<IResource> unassigned;
    if (SUCCEEDED(resources_.get_UnassignedResource(&unassigned)) && unassigned)
        unassigned->put_Calendar(calendar);
    LONG count = 0;
    resources_.get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        // Both pointers live inside the loop so that each pass starts empty; a calendar left from
        // the previous resource would make the test below wrong.
        CComPtr<IResource> resource;
        CComPtr<ICalendar> own;
        // A resource that already has a calendar keeps it, even if that calendar is the former
        // default.
        if (SUCCEEDED(resources_.Item(index, &resource)) && resource && SUCCEEDED(resource->get_Calendar(&own)) &&
            !own)
            resource->put_Calendar(calendar);
    }
    InvalidatePane();
    return ClearUndoRedo();
}

HRESULT RuxGanttChartControl::get_ProjectStartEndDate(DATE* start, DATE* end)
{
    // A start of 0 means that no project range was set, and the range is then computed from the
    // tasks. Storing a start of 0 therefore switches back to the computed range, whatever end is
    // stored with it.
    if (projectStart_ == 0)
        return GetMinMaxDate(start, end);
    if (start == nullptr || end == nullptr)
        return E_POINTER;
    *start = projectStart_;
    *end = projectEnd_;
    return S_OK;
}

HRESULT RuxGanttChartControl::put_ProjectStartEndDate(DATE start, DATE end)
{
    projectStart_ = start;
    projectEnd_ = end;
    return S_OK;
}

HRESULT RuxGanttChartControl::SetSettingsFont(LONG index, BSTR face, LONG size, LONG back, LONG fore,
                                              VARIANT_BOOL bold, VARIANT_BOOL italic)
{
    const HRESULT hr = fonts_.Set(index, face, size, back, fore, bold, italic);
    // The tree window draws with its own font, so the face of entry 3 is passed on to it. This
    // happens only after the settings accepted the change and only when a face was given.
    if (SUCCEEDED(hr) && index == 3 && face != nullptr)
        treeWindow_.SetFontFace(face);
    return hr;
}

HRESULT RuxGanttChartControl::GetSettingsFont(LONG index, BSTR* face, LONG* size, LONG* back, LONG* fore,
                                              VARIANT_BOOL* bold, VARIANT_BOOL* italic)
{
    return fonts_.Get(index, face, size, back, fore, bold, italic);
}

// Reads the same table in the same way as GetSettingsFont, so the two members must stay in step.
HRESULT RuxGanttChartControl::SettingsFont(LONG index, BSTR* name, LONG* size, LONG* back, LONG* fore,
                                           VARIANT_BOOL* bold, VARIANT_BOOL* italic)
{
    return fonts_.Get(index, name, size, back, fore, bold, italic);
}

HRESULT RuxGanttChartControl::EnableGridEvents()
{
    // One connection at most: a second enable does not handle every event twice.
    if (sheets_.Collection() != nullptr && !sheets_.Collection()->EventsConnected())
        sheets_.SetHostSink(spreadsheet_);
    return S_OK;
}

HRESULT RuxGanttChartControl::DisableGridEvents()
{
    sheets_.UnadviseGridEvents();
    return S_OK;
}

HRESULT RuxGanttChartControl::GetSpreadSheetControl(IDispatch** spreadsheet)
{
    return Lend<IDispatch>(spreadsheet_, spreadsheet);
}

HRESULT RuxGanttChartControl::PrintPreviewSheet() { return S_OK; }
HRESULT RuxGanttChartControl::PrintSheet()
{
    // Without a sheet collection there is nothing to print, and the call still reports success.
    if (sheets_.Collection() != nullptr)
        sheets_.Collection()->PrintSheet();
    return S_OK;
}

HRESULT RuxGanttChartControl::RefreshSheetNames()
{
    if (!spreadsheet_)
        return S_OK;
    const wchar_t* keys[] = {L"sResourcesPage", L"sField_NamesPage"};
    // Sheet numbers start at 1 and the key array at 0, so sheet 1 takes sResourcesPage and sheet 2
    // takes sField_NamesPage. Each pass puts the sheet number first, then the two other
    // properties.
    for (short sheet = 1; sheet <= 2; ++sheet) {
        CComVariant number(sheet);
        DispatchCall(spreadsheet_, 405, DISPATCH_PROPERTYPUT, &number, 1, nullptr);
        CComVariant no(false);
        DispatchCall(spreadsheet_, 9, DISPATCH_PROPERTYPUT, &no, 1, nullptr);
        CComVariant name(Translator::Translate(keys[sheet - 1]).c_str());
        DispatchCall(spreadsheet_, 385, DISPATCH_PROPERTYPUT, &name, 1, nullptr);
    }
    return S_OK;
}

HRESULT RuxGanttChartControl::put_DefaultDateFormat(LONG format)
{
    defaultDateFormat_ = format;
    return S_OK;
}

HRESULT RuxGanttChartControl::get_DefaultDateFormat(LONG* format) { return Store(format, defaultDateFormat_); }

HRESULT RuxGanttChartControl::put_DefaultCostUnit(BSTR unit)
{
    ReplaceText(defaultCostUnit_, unit);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_DefaultCostUnit(BSTR* unit)
{
    // A null pointer is accepted here and ignored, whereas CopyText would answer it with
    // E_POINTER.
    if (unit == nullptr)
        return S_OK;
    return CopyText(defaultCostUnit_, unit);
}

std::wstring RuxGanttChartControl::DefaultCostUnit()
{
    return defaultCostUnit_.m_str != nullptr ? std::wstring(defaultCostUnit_.m_str) : std::wstring();
}

// The unit is held in four places: this member, the task tree, the model context and the settings
// store. They are written together so that tasks, model code and the saved setting agree.
HRESULT RuxGanttChartControl::put_DefaultDurationUnit(LONG unit)
{
    defaultDurationUnit_ = unit;
    tree_.put_DefaultDurationUnit(static_cast<RuxDurationUnit>(unit));
    ModelContext::SetDefaultDurationUnit(unit);
    SettingsStore::WriteSetting(L"DefaultDurationUnit", static_cast<DWORD>(unit));
    return S_OK;
}

HRESULT RuxGanttChartControl::get_DefaultDurationUnit(LONG* unit) { return Store(unit, defaultDurationUnit_); }

// Fills in a standard working day when the first period is still empty. It replaces all three
// periods, so values in the second or third are lost if the first is 0 to 0.
HRESULT RuxGanttChartControl::CheckDefaultTime()
{
    if (dayPeriods_[0].first == 0 && dayPeriods_[0].second == 0)
        dayPeriods_ = {{{1.0 / 3, 0.5}, {14.0 / 24, 0.75}, {0, 0}}};
    return S_OK;
}

// Gives one of the three daily periods as fractions of a day. An index outside 0 to 2 yields 0 for
// both ends, the same as an unused period, and either pointer may be null when the caller wants
// only one end.
void RuxGanttChartControl::GetDefaultWorkingPeriod(int index, double* start, double* end)
{
    const bool valid = index >= 0 && index < 3;
    if (start != nullptr)
        *start = valid ? dayPeriods_[std::size_t(index)].first : 0;
    if (end != nullptr)
        *end = valid ? dayPeriods_[std::size_t(index)].second : 0;
}

HRESULT RuxGanttChartControl::OpenParams()
{
    parameters_.Load();
    return S_OK;
}

HRESULT RuxGanttChartControl::SaveParams()
{
    return parameters_.Save();
}

// Only records the flag. The spreadsheet sees it when ApplySheetPrintOptions next runs.
void RuxGanttChartControl::StoreSheetPrintFlag(SheetPrintFlag flag, short value)
{
    switch (flag) {
    case SheetPrintFlag::ColumnHeaders: sheetPrintFlags_.columnHeaders = value; break;
    case SheetPrintFlag::RowHeaders: sheetPrintFlags_.rowHeaders = value; break;
    case SheetPrintFlag::Border: sheetPrintFlags_.border = value; break;
    case SheetPrintFlag::Color: sheetPrintFlags_.colour = value; break;
    case SheetPrintFlag::Grid: sheetPrintFlags_.grid = value; break;
    case SheetPrintFlag::Shadows: sheetPrintFlags_.shadows = value; break;
    }
}

std::wstring RuxGanttChartControl::SkinFolder()
{
    // A wstring must not be built from a null pointer, so a text that was never set becomes an
    // empty string.
    return skinFolder_.m_str != nullptr ? std::wstring(skinFolder_.m_str) : std::wstring();
}

std::wstring RuxGanttChartControl::BackgroundFile()
{
    return backgroundFile_.m_str != nullptr ? std::wstring(backgroundFile_.m_str) : std::wstring();
}

IFields* RuxGanttChartControl::Fields()
{
    CComPtr<IFields> fields;
    if (sheets_.Grids() == nullptr || FAILED(sheets_.Grids()->get_Fields(&fields)))
        return nullptr;
    // The collection keeps its field list: the pointer is lent.
    return fields;
}

// The zoom and time range members need the timeline pane and answer E_FAIL while there is none.
HRESULT RuxGanttChartControl::ZoomIn() { return pane_ ? pane_->ZoomIn() : E_FAIL; }
HRESULT RuxGanttChartControl::ZoomOut() { return pane_ ? pane_->ZoomOut() : E_FAIL; }

HRESULT RuxGanttChartControl::AdjustTimeRange()
{
    DATE start = 0, end = 0;
    GetMinMaxDate(&start, &end);
    // An end without a time part is midnight at the start of its day, which would cut that day off
    // the chart. Adding 1 takes in the whole day: 45000.0 becomes 45001.0, while 45000.75 stays as
    // it is.
    if (end == std::floor(end))
        end += 1;
    return pane_ ? pane_->AdjustTimeRange(start, end) : E_FAIL;
}

HRESULT RuxGanttChartControl::ResetTimeRange() { return pane_ ? pane_->ResetTimeRange() : E_FAIL; }
HRESULT RuxGanttChartControl::ExportToExcel(BSTR file)
{
    // Exports only while a sheet is in view. With the task tree in view nothing is written, and
    // the call still returns S_OK.
    if (currentView_ != 0 && sheets_.Collection() != nullptr) {
        // The resources sheet is set before the collection exports, so this order must be kept.
        sheets_.ResourcesSheet()->SetSheet();
        sheets_.Collection()->ExportToExcel(file);
    }
    return S_OK;
}

HRESULT RuxGanttChartControl::ExportAllBookToExcel(BSTR file)
{
    if (sheets_.Collection() != nullptr)
        sheets_.Collection()->ExportAllBookToExcel(file);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_CurrentViewSettings(BSTR* settings)
{
    return pane_ ? pane_->get_CurrentViewSettings(settings) : E_FAIL;
}

HRESULT RuxGanttChartControl::put_CurrentViewSettings(BSTR settings)
{
    return pane_ ? pane_->put_CurrentViewSettings(settings) : E_FAIL;
}

// Gives the top and bottom of the task's row in the tree. A null task, or one without a tree item,
// yields -1 for both and S_FALSE, which SUCCEEDED accepts, so callers must test for S_OK or for
// -1.
HRESULT RuxGanttChartControl::GetTaskTreeItemBounds(ITask* task, LONG* top, LONG* bottom)
{
    if (top == nullptr || bottom == nullptr)
        return E_POINTER;
    TaskTreeItem* item = task != nullptr ? ItemOf(task) : nullptr;
    if (item == nullptr) {
        *top = *bottom = -1;
        return S_FALSE;
    }
    const RECT bounds = item->GetBounds();
    *top = bounds.top;
    *bottom = bounds.bottom;
    return S_OK;
}

// The height is a constant 16 and is not measured from the tree window or its font.
HRESULT RuxGanttChartControl::GetTaskTreeItemHeight(LONG* height) { return Store<LONG>(height, 16); }
HRESULT RuxGanttChartControl::get_TaskTree(ITaskTree** tree) { return Lend<ITaskTree>(&tree_, tree); }
HRESULT RuxGanttChartControl::get_Resources(IResources** resources) { return Lend<IResources>(&resources_, resources); }
HRESULT RuxGanttChartControl::get_SelectedTask(ITask** task) { return SelectedTask(task); }
HRESULT RuxGanttChartControl::EditTaskName(ITask*) { return S_OK; }

HRESULT RuxGanttChartControl::get_SpreadHandle(LONG* window)
{
    // The spreadsheet's sheet window among the host's children; 0 when there is none.
    HWND found = spreadHost_ != nullptr ? FindDescendantByClass(spreadHost_, L"SPR32AU70_SpreadSheet") : nullptr;
    return Store(window, HandleToLong(found));
}


HRESULT RuxGanttChartControl::get_Grids(IGrids** grids) { return Lend<IGrids>(sheets_.Grids(), grids); }

HRESULT RuxGanttChartControl::get_ResourcesPool(IResourcesPool** pool)
{
    return Lend<IResourcesPool>(pool_, pool);
}

HRESULT RuxGanttChartControl::SetPenMode(VARIANT_BOOL mode) { return pane_ ? pane_->SetPenMode(mode) : E_FAIL; }

HRESULT RuxGanttChartControl::SetRedrawTree(VARIANT_BOOL redraw)
{
    // Only VARIANT_TRUE, which is -1, turns drawing on; any other value, 1 included, turns it off.
    treeWindow_.Tree().SetRedraw(redraw == VARIANT_TRUE);
    // Row and selection notices go out on both switching off and switching on, so listeners may be
    // told of a change when none took place.
    RowsChanged();
    FireTaskSelected();
    return S_OK;
}


HRESULT RuxGanttChartControl::GetTimelineViewIndex(LONG* index)
{
    return pane_ ? pane_->GetTimelineViewIndex(index) : E_FAIL;
}

HRESULT RuxGanttChartControl::PutTimelineViewIndex(LONG index)
{
    if (!pane_)
        return E_FAIL;
    const HRESULT hr = pane_->PutTimelineViewIndex(index);
    // The pane is redrawn even if it refused the index; the caller still receives the pane's own
    // result.
    InvalidatePane();
    return hr;
}

HRESULT RuxGanttChartControl::ShowDate(DATE date)
{
    if (pane_)
        pane_->put_StartDate(date);
    InvalidatePane();
    return S_OK;
}

HRESULT RuxGanttChartControl::LoadTemplate(BSTR file, DATE start, VARIANT_BOOL underSelected)
{
    return rux::sheets::LoadTemplate(this, file, start, underSelected);
}

HRESULT RuxGanttChartControl::GetTreeColumnVisible(RuxGanttChartTaskTreeColumns column, VARIANT_BOOL* visible)
{
    if (visible == nullptr)
        return E_POINTER;
    *visible = VARIANT_FALSE;
    const int index = WindowColumn(column);
    // A column that the window does not have is reported as hidden rather than as an error, and so
    // is a value outside the enumeration.
    if (index >= 0 && index < treeWindow_.Tree().Columns().Count())
        *visible = treeWindow_.IsColumnVisible(index) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RuxGanttChartControl::SetTreeColumnVisible(RuxGanttChartTaskTreeColumns column, VARIANT_BOOL visible)
{
    const int index = WindowColumn(column);
    // The tree column itself cannot be hidden, and unknown values are ignored; both return S_OK.
    // The test also keeps such values away from the flag array below.
    if (column == ttTreeColumn || index < 0)
        return S_OK;
    if (index < treeWindow_.Tree().Columns().Count())
        treeWindow_.SetColumnVisible(index, visible == VARIANT_TRUE);
    // The flag is stored even when the window lacks the column. Its position is the enumeration
    // value minus one, not the window column used above.
    treeColumnFlags_[std::size_t(column) - 1] = visible;
    return S_OK;
}

HRESULT RuxGanttChartControl::RefreshGanttChartPane()
{
    if (pane_)
        pane_->Refresh();
    InvalidatePane();
    return S_OK;
}

HRESULT RuxGanttChartControl::GetMinMaxDate(DATE* start, DATE* end)
{
    if (start == nullptr || end == nullptr)
        return E_POINTER;
    tree_.ComputeDateRange(start, end);
    return S_OK;
}

// The history is held by the undo manager, not by this control, so the undo and redo members keep
// no state of their own.
HRESULT RuxGanttChartControl::get_CountUndoActions(LONG* count)
{
    return Store(count, RuxUndoManager::Instance().CountUndo());
}

HRESULT RuxGanttChartControl::get_CountRedoActions(LONG* count)
{
    return Store(count, RuxUndoManager::Instance().CountRedo());
}

HRESULT RuxGanttChartControl::GetUndoActionCaption(LONG index, BSTR* caption)
{
    return RuxUndoManager::Instance().GetUndoCaption(index, caption);
}

HRESULT RuxGanttChartControl::GetRedoActionCaption(LONG index, BSTR* caption)
{
    return RuxUndoManager::Instance().GetRedoCaption(index, caption);
}

// Undoes up to the given number of steps and stops at the first one that does not return S_OK,
// handing that result back. Steps already undone stay undone. With a count of 0 or less nothing
// runs and the result is S_FALSE.
HRESULT RuxGanttChartControl::Undo(LONG steps)
{
    HRESULT hr = S_FALSE;
    for (LONG step = 0; step < steps; ++step)
        if ((hr = RuxUndoManager::Instance().Undo()) != S_OK)
            break;
    return hr;
}

// Works as Undo does, including the early stop and S_FALSE for a count of 0 or less.
HRESULT RuxGanttChartControl::Redo(LONG steps)
{
    HRESULT hr = S_FALSE;
    for (LONG step = 0; step < steps; ++step)
        if ((hr = RuxUndoManager::Instance().Redo()) != S_OK)
            break;
    return hr;
}

HRESULT RuxGanttChartControl::ClearUndoRedo()
{
    RuxUndoManager::Instance().Clear();
    return S_OK;
}

HRESULT RuxGanttChartControl::BeginTransaction(BSTR caption)
{
    RuxUndoManager::Instance().BeginTransaction(caption);
    return S_OK;
}

HRESULT RuxGanttChartControl::EndTransaction()
{
    RuxUndoManager::Instance().EndTransaction();
    return S_OK;
}

HRESULT RuxGanttChartControl::get_UndoRedoInProgress(VARIANT_BOOL* inProgress)
{
    return Store(inProgress, RuxUndoManager::Instance().IsInProgress() ? VARIANT_TRUE : VARIANT_FALSE);
}

HRESULT RuxGanttChartControl::get_GanttChartGrid(IGanttChartGrid** grid)
{
    return Lend<IGanttChartGrid>(sheets_.ChartGrid(), grid);
}

HRESULT RuxGanttChartControl::get_GanttChartPane(IGanttChartPane** pane) { return Lend<IGanttChartPane>(pane_, pane); }
HRESULT RuxGanttChartControl::CellFormatChanged(RuxFormatBarControlType type)
{
    if (RuxGrid* sheet = sheets_.ActiveSheet())
        sheet->Fire_CellFormatChanged(type);
    return S_OK;
}

// The answer starts as false, and the active sheet's event may change it. Without an active sheet
// the key counts as not handled.
HRESULT RuxGanttChartControl::IsKeyDownHandled(SHORT key, VARIANT_BOOL* handled)
{
    if (handled == nullptr)
        return E_FAIL;
    *handled = VARIANT_FALSE;
    if (RuxGrid* sheet = sheets_.ActiveSheet())
        sheet->Fire_HandleKeyDown(key, handled);
    return S_OK;
}

// ITaskTreeView

HRESULT RuxGanttChartControl::EnumVisibleTasks(IEnumTasks** tasks)
{
    if (tasks == nullptr)
        return E_POINTER;
    // The chart reads the visible tasks to paint: marks left stale by edits are computed first.
    UpdateCriticalPath();
    // Every paint asks; the list is made again only when the rows changed or a caller added to it.
    if (!visibleRows_ || visibleRowsRevision_ != rowsRevision_ || visibleRows_->Tasks().size() != visibleRowCount_) {
        // The new list is built apart from the old one, so a failed allocation leaves the cached
        // list and its counters as they were.
        CComPtr<RuxEnumTasks> list = MakeComObject<RuxEnumTasks>();
        if (!list)
            return E_OUTOFMEMORY;
        TaskTreeModel& model = treeWindow_.Tree();
        const int rows = model.RowCount();
        // The row count is an upper bound, because rows without a task are skipped below.
        list->Reserve(std::size_t(rows));
        for (int row = 0; row < rows; ++row)
            if (ITask* task = model.Row(row).Task())
                list->Append(task);
        // Callers share this one object rather than getting copies, so a caller that appends to it
        // changes the cache. The size noted next reveals that on the next call: if 40 tasks were
        // noted and the list holds 41, it is rebuilt.
        visibleRows_ = list;
        visibleRowCount_ = list->Tasks().size();
        visibleRowsRevision_ = rowsRevision_;
    }
    *tasks = visibleRows_;
    (*tasks)->AddRef();
    return S_OK;
}

namespace {

// Appends all tasks below the given items, depth first, each parent ahead of its children.
// Selection plays no part, and an item without a task is passed over while its children are still
// visited.
void AppendSubtree(RuxEnumTasks& list, TaskTreeItemList& items)
{
    for (int index = 0; index < items.Count(); ++index) {
        TaskTreeItem& item = items.At(index);
        if (item.Task() != nullptr)
            list.Append(item.Task());
        AppendSubtree(list, item.Children());
    }
}

// Walks down the tree until it meets a selected item and does not look for further selections
// beneath it. If A is selected with children B and C, and B is selected too, the result is A
// alone, or A, B, C when subtasks are wanted. B is never listed twice.
void AppendSelected(RuxEnumTasks& list, TaskTreeItemList& items, bool withSubtasks)
{
    for (int index = 0; index < items.Count(); ++index) {
        TaskTreeItem& item = items.At(index);
        if (item.IsSelected()) {
            if (item.Task() != nullptr)
                list.Append(item.Task());
            if (withSubtasks)
                AppendSubtree(list, item.Children());
        } else if (item.Children().Count() > 0) {
            AppendSelected(list, item.Children(), withSubtasks);
        }
    }
}

} // namespace

// Collects the selected tasks into a new list whose single reference passes to the caller. In a
// sheet view the list is filled through the sheet collection's event, and both flags are ignored.
// In the tree view either flag leads to the tree walk; with neither, every selected row that has a
// task is listed, including children of selected parents. The list may be empty.
HRESULT RuxGanttChartControl::EnumSelectedTasks(VARIANT_BOOL skipChild, VARIANT_BOOL withSubtasks, IEnumTasks** tasks)
{
    if (tasks == nullptr)
        return E_POINTER;
    CComPtr<RuxEnumTasks> list = MakeComObject<RuxEnumTasks>();
    if (currentView_ != 0) {
        if (RuxGrid* sheet = sheets_.ActiveSheet(); sheet != nullptr && sheets_.Collection() != nullptr)
            sheets_.Collection()->Fire_FillSelectedTasks(list);
    } else {
        TaskTreeModel& model = treeWindow_.Tree();
        if (skipChild == VARIANT_TRUE || withSubtasks == VARIANT_TRUE) {
            AppendSelected(*list, model.Roots(), withSubtasks == VARIANT_TRUE);
        } else {
            for (int entry = 0; entry < model.SelectionCount(); ++entry)
                if (ITask* task = model.SelectedRow(entry).Task())
                    list->Append(task);
        }
    }
    *tasks = list.Detach();
    return S_OK;
}

// Finds the one current task, with a reference for the caller. In a sheet view the active sheet
// names it by ID and the task tree looks it up; in the tree view it is the item with the focus,
// which need not match the whole selection.
HRESULT RuxGanttChartControl::SelectedTask(ITask** task)
{
    if (task == nullptr)
        return E_POINTER;
    *task = nullptr;
    if (currentView_ != 0) {
        RuxGrid* sheet = sheets_.ActiveSheet();
        if (sheet == nullptr)
            return S_OK;
        // The ID starts at -1, so a sheet that fills in nothing counts as having no selected task
        // and the result is S_FALSE.
        LONG id = -1;
        sheet->Fire_FillSelectedTaskID(&id);
        return id == -1 ? S_FALSE : tree_.GetTask(id, task);
    }
    TaskTreeItem* focus = treeWindow_.Tree().FocusItem();
    if (focus == nullptr || focus->Task() == nullptr)
        return S_FALSE;
    *task = focus->Task();
    (*task)->AddRef();
    return S_OK;
}

// IChartPrintSettings

HRESULT RuxGanttChartControl::get_PagesAcross(SHORT* pages) { return Store(pages, pagesAcross_); }

HRESULT RuxGanttChartControl::put_PagesAcross(SHORT pages)
{
    pagesAcross_ = pages;
    // Unlike the other print settings nearby, this one also goes to the pane at once; without a
    // pane it is only stored.
    if (pane_)
        pane_->put_PrintKoef(pages);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_PrintFrame(VARIANT_BOOL* frame) { return Store(frame, printFrame_); }
HRESULT RuxGanttChartControl::put_PrintFrame(VARIANT_BOOL frame) { printFrame_ = frame; return S_OK; }
HRESULT RuxGanttChartControl::get_TimelineOnEveryPage(VARIANT_BOOL* every) { return Store(every, timelineOnEveryPage_); }
HRESULT RuxGanttChartControl::put_TimelineOnEveryPage(VARIANT_BOOL every) { timelineOnEveryPage_ = every; return S_OK; }
HRESULT RuxGanttChartControl::put_FitPagesAcross(SHORT pages) { fitPagesAcross_ = pages; return S_OK; }
HRESULT RuxGanttChartControl::get_FitPagesAcross(SHORT* pages) { return Store(pages, fitPagesAcross_); }
HRESULT RuxGanttChartControl::put_FitPagesDown(SHORT pages) { fitPagesDown_ = pages; return S_OK; }
HRESULT RuxGanttChartControl::get_FitPagesDown(SHORT* pages) { return Store(pages, fitPagesDown_); }
HRESULT RuxGanttChartControl::put_ScaleMode(VARIANT_BOOL mode) { scaleMode_ = mode; return S_OK; }
HRESULT RuxGanttChartControl::get_ScaleMode(VARIANT_BOOL* mode) { return Store(mode, scaleMode_); }

// Sends the six flags noted by StoreSheetPrintFlag to the spreadsheet, each under its own dispatch
// ID.
HRESULT RuxGanttChartControl::ApplySheetPrintOptions()
{
    const std::pair<DISPID, VARIANT_BOOL> flags[] = {
        {80, sheetPrintFlags_.columnHeaders}, {92, sheetPrintFlags_.rowHeaders}, {79, sheetPrintFlags_.border},
        {81, sheetPrintFlags_.colour},        {83, sheetPrintFlags_.grid},       {93, sheetPrintFlags_.shadows}};
    for (const auto& [id, value] : flags) {
        // Any nonzero value counts as on, because the flags are stored as given and need not be
        // exactly VARIANT_TRUE.
        CComVariant flag(value != VARIANT_FALSE);
        DispatchCall(spreadsheet_, id, DISPATCH_PROPERTYPUT, &flag, 1, nullptr);
    }
    return S_OK;
}

HRESULT RuxGanttChartControl::put_ReservedFlag(SHORT flag) { reservedFlag_ = flag; return S_OK; }
HRESULT RuxGanttChartControl::get_ReservedFlag(SHORT* flag) { return Store(flag, reservedFlag_); }
HRESULT RuxGanttChartControl::put_HeaderText(BSTR text) { ReplaceText(headerText_, text); return S_OK; }
HRESULT RuxGanttChartControl::get_HeaderText(BSTR* text) { return CopyText(headerText_, text); }
HRESULT RuxGanttChartControl::put_FooterText(BSTR text) { ReplaceText(footerText_, text); return S_OK; }
HRESULT RuxGanttChartControl::get_FooterText(BSTR* text) { return CopyText(footerText_, text); }

// Calendar and pool files.

HRESULT RuxGanttChartControl::ImportCalendarXml(BSTR calendarName, BSTR fileName, BSTR* errorText,
                                                ICalendars* calendars)
{
    return rux::sheets::ImportCalendarXml(calendarName, fileName, errorText, calendars);
}

HRESULT RuxGanttChartControl::ExportCalendarXml(BSTR fileName, ICalendar* calendar)
{
    return rux::sheets::ExportCalendarXml(fileName, calendar);
}

HRESULT RuxGanttChartControl::ReadCalendarNameXml(BSTR fileName, BSTR* errorText, BSTR* calendarName)
{
    return rux::sheets::ReadCalendarNameXml(fileName, errorText, calendarName);
}

HRESULT RuxGanttChartControl::LoadResourcesPoolXml(BSTR fileName, IResources* resources)
{
    return rux::sheets::LoadResourcesPoolXml(this, fileName, resources);
}

HRESULT RuxGanttChartControl::MergeResourcesPoolXml(BSTR fileName, IResources* resources)
{
    return rux::sheets::MergeResourcesPoolXml(this, fileName, resources);
}

HRESULT RuxGanttChartControl::SaveResourcesPoolXml(BSTR fileName, IResources* resources)
{
    return rux::sheets::SaveResourcesPoolXml(this, fileName, resources);
}

// What the sheets ask of the control.

HRESULT RuxGanttChartControl::FireControlEvent(DISPID event, std::vector<CComVariant> arguments)
{
    // IDispatch expects arguments in reverse order, so (a, b, c) is sent as c, b, a. The VARIANTs
    // are plain copies that share strings and pointers with the arguments vector, which still owns
    // them and must outlive the call; clearing the copies would free the contents twice.
    std::vector<VARIANT> lastFirst(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    return connection_.FireDispatch(event, &params);
}

void RuxGanttChartControl::RefreshPageCaption()
{
    if (sheetTitle_ != nullptr)
        InvalidateRect(sheetTitle_, nullptr, FALSE);
}

void RuxGanttChartControl::RepaintSheets()
{
    // TRUE erases the background as well, unlike the caption repaint above.
    if (spreadHost_ != nullptr)
        InvalidateRect(spreadHost_, nullptr, TRUE);
}

// Gives the top left corner of the parent window in screen coordinates, or 0, 0 while the control
// has no window.
POINT RuxGanttChartControl::ContextMenuOrigin()
{
    RECT rect{};
    if (window_ != nullptr)
        GetWindowRect(GetParent(window_), &rect);
    return POINT{rect.left, rect.top};
}

void RuxGanttChartControl::SendClipboardMessageToFocus(UINT message)
{
    // GetFocus sees only windows of the calling thread, so nothing is sent when the focus lies
    // elsewhere.
    if (HWND focus = GetFocus())
        SendMessageW(focus, message, 0, 0);
}

// Copies the custom names and their values into pairs. Entries that cannot be read are left out,
// so the result may be shorter than the reported count and positions may shift. Null texts become
// empty strings.
std::vector<std::pair<std::wstring, std::wstring>> RuxGanttChartControl::CustomNames()
{
    std::vector<std::pair<std::wstring, std::wstring>> names;
    LONG count = 0;
    RuxCustomNamesMap::get_CustomNamesCount(&count);
    for (LONG index = 0; index < count; ++index) {
        CComBSTR name, value;
        if (SUCCEEDED(RuxCustomNamesMap::GetParameterByIndex(index, &name, &value)))
            names.emplace_back(name.m_str != nullptr ? name.m_str : L"", value.m_str != nullptr ? value.m_str : L"");
    }
    return names;
}

} // namespace rux::control
