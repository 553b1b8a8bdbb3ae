// IDocumentData and IExternalDocEvents of the central object: most members
// pass through to the chart control, which owns the project model.

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/autosave/AutoSaveService.h"

#include <filesystem>

namespace rux::shell {

namespace {

// The common answer of the members that cannot work before the chart control exists.
HRESULT NoChart()
{
    return E_FAIL;
}

} // namespace

// The result is cleared before the chart is asked, so a caller without a chart receives null along
// with the failure.
HRESULT RuxGanttDisplayApplication::get_TaskTree(ITaskTree** tree)
{
    if (tree == nullptr)
        return E_POINTER;
    *tree = nullptr;
    return chart_ ? chart_->get_TaskTree(tree) : NoChart();
}

HRESULT RuxGanttDisplayApplication::get_Resources(IResources** resources)
{
    if (resources == nullptr)
        return E_POINTER;
    *resources = nullptr;
    return chart_ ? chart_->get_Resources(resources) : NoChart();
}

// The properties belong to this object and not to the chart, so they are available without one.
// The added reference is the caller's to release.
HRESULT RuxGanttDisplayApplication::get_Properties(IDocumentProperties** properties)
{
    if (properties == nullptr)
        return E_POINTER;
    *properties = &properties_;
    properties_.AddRef();
    return S_OK;
}

// Without an adapter there is no document that could have changed, so the answer is a successful
// "not modified".
HRESULT RuxGanttDisplayApplication::get_IsModified(VARIANT_BOOL* modified)
{
    if (modified == nullptr)
        return E_POINTER;
    *modified = VARIANT_FALSE;
    return currentAdapter_ ? currentAdapter_->get_IsModified(modified) : S_OK;
}

// S_FALSE is a success code: callers testing with FAILED see no error, though no adapter took the
// flag.
HRESULT RuxGanttDisplayApplication::put_IsModified(VARIANT_BOOL modified)
{
    return currentAdapter_ ? currentAdapter_->put_IsModified(modified) : S_FALSE;
}

// Empties the chart and the properties for the next document. With createNew the listeners hear of
// the closing first and of the new document second, after everything has been emptied. Without a
// chart nothing is touched, the properties and the version included.
HRESULT RuxGanttDisplayApplication::DeleteContents(VARIANT_BOOL createNew)
{
    if (!chart_)
        return NoChart();
    CComPtr<IGanttChartGrid> grid;
    chart_->get_GanttChartGrid(&grid);
    chart_->put_CurrentView(gcTasksView);
    chart_->put_ProjectStartEndDate(0.0, 0.0);
    if (CComQIPtr<ICustomNamesMap> names(chart_); names)
        names->ClearCustomNamesMap();
    properties_.put_Name(nullptr);
    properties_.put_Description(nullptr);
    CComPtr<ITaskTree> tree;
    if (SUCCEEDED(chart_->get_TaskTree(&tree)) && tree)
        tree->Reset();
    // The grid is rebuilt after the tree's reset, so that it is made from the emptied tree and not
    // from the old tasks.
    if (grid)
        grid->RecreateGrid();
    documentEvents_ = false;
    // A cleared document has no version of its own: the next reader sets it,
    // and one that does not write it must not inherit the old document's.
    documentVersion_ = L"2.5";
    if (createNew == VARIANT_TRUE) {
        NotifyFileClosed(L"");
        NotifyNewDocument();
        if (currentAdapter_)
            chart_->put_CurrentView(gcTasksView);
    }
    return S_OK;
}

// The map is another interface of the chart itself, so it is obtained by QueryInterface, and the
// caller releases it.
HRESULT RuxGanttDisplayApplication::GetCustomNamesMap(ICustomNamesMap** map)
{
    if (map == nullptr)
        return E_POINTER;
    *map = nullptr;
    return chart_ ? chart_->QueryInterface(uuidof<ICustomNamesMap>(), reinterpret_cast<void**>(map)) : NoChart();
}

// A missing result pointer is accepted as nothing to do, unlike in the neighbouring members. A
// null key is looked up as an empty one. The caller frees the returned string.
HRESULT RuxGanttDisplayApplication::TranslateString(BSTR key, BSTR* translation)
{
    if (translation == nullptr)
        return S_OK;
    const std::wstring text = Tr(key ? std::wstring_view(key) : std::wstring_view());
    *translation = SysAllocString(text.c_str());
    return *translation ? S_OK : E_OUTOFMEMORY;
}

// Repaints the chart and then recomputes the dates of every task. Failures up to the task count
// end the call before the progress window is shown, so none of them leaves it open; after that, a
// task that cannot be fetched is passed over.
HRESULT RuxGanttDisplayApplication::RefreshTasks()
{
    if (!chart_)
        return NoChart();
    HRESULT hr = chart_->RefreshGanttChartPane();
    if (FAILED(hr))
        return hr;
    CComPtr<ITaskTree> tree;
    if (FAILED(hr = chart_->get_TaskTree(&tree)))
        return hr;
    CComPtr<IEnumTasks> tasks;
    if (FAILED(hr = tree->EnumTasks(&tasks)))
        return hr;
    LONG count = 0;
    if (FAILED(hr = tasks->get_Count(&count)))
        return hr;
    ShowProgress(count);
    // A task hidden by the filter is computed too: it is saved with its dates,
    // which the next opening computes again on the calendars.
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        if (SUCCEEDED(tasks->Item(index, &task)) && task)
            task->RecalcStartEndDate();
        // The result is ignored on purpose of completeness: pressing Cancel does not stop the
        // recalculation halfway.
        ProgressNextTask();
    }
    // One step beyond the tasks: for 10 tasks the window is stepped 11 times before it is hidden.
    ProgressNextTask();
    HideProgress();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::InitGridPages()
{
    return chart_ ? chart_->InitGridPages() : NoChart();
}

// E_ABORT is how a cancelled load reaches the code that reports its progress. Without a window
// there is nothing to step or cancel, and the call succeeds.
HRESULT RuxGanttDisplayApplication::ProgressNextTask()
{
    if (!progress_)
        return S_OK;
    progress_->Step();
    // The step handles the queued events, the Cancel button's click among them.
    return progress_->Cancelled() ? E_ABORT : S_OK;
}

// Creates the window without showing it. A later ShowProgress finds this same window, so the
// cancel setting made here is already in force when it appears.
void RuxGanttDisplayApplication::BeginCancellableLoad()
{
    if (!progress_)
        progress_ = std::make_unique<ProgressWindow>();
    progress_->SetCancellable(true);
}

bool RuxGanttDisplayApplication::EndCancellableLoad()
{
    // Read before the button is turned off, so the answer does not depend on what SetCancellable
    // does to the flag.
    const bool cancelled = progress_ && progress_->Cancelled();
    if (progress_)
        progress_->SetCancellable(false);
    return cancelled;
}

HRESULT RuxGanttDisplayApplication::ShowProgress(LONG count)
{
    if (!progress_)
        progress_ = std::make_unique<ProgressWindow>();
    progress_->Show(count);
    return S_OK;
}

// The window is hidden but kept, so the next ShowProgress reuses it and EndCancellableLoad can
// still ask it whether the user cancelled.
HRESULT RuxGanttDisplayApplication::HideProgress()
{
    if (progress_)
        progress_->Hide();
    return S_OK;
}

// A missing chart or grid is not an error here: the caller gets S_OK and a null vector, and must
// check the vector itself.
HRESULT RuxGanttDisplayApplication::get_PointerToCellVector(LONG sheet, BSTR* vector)
{
    if (vector == nullptr)
        return E_POINTER;
    *vector = nullptr;
    CComPtr<IGanttChartGrid> grid;
    if (chart_ && SUCCEEDED(chart_->get_GanttChartGrid(&grid)) && grid)
        grid->get_PointerToCellVector(sheet, vector);
    return S_OK;
}

// Without a grid the vector is dropped and the call still succeeds.
HRESULT RuxGanttDisplayApplication::put_PointerToCellVector(LONG sheet, BSTR vector)
{
    CComPtr<IGanttChartGrid> grid;
    if (chart_ && SUCCEEDED(chart_->get_GanttChartGrid(&grid)) && grid)
        grid->put_PointerToCellVector(sheet, vector);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::AdjustTimeRange()
{
    return chart_ ? chart_->AdjustTimeRange() : NoChart();
}

HRESULT RuxGanttDisplayApplication::ResetTimeRange()
{
    return chart_ ? chart_->ResetTimeRange() : NoChart();
}

HRESULT RuxGanttDisplayApplication::get_CurrentViewSettings(BSTR* settings)
{
    return chart_ ? chart_->get_CurrentViewSettings(settings) : NoChart();
}

HRESULT RuxGanttDisplayApplication::put_CurrentViewSettings(BSTR settings)
{
    return chart_ ? chart_->put_CurrentViewSettings(settings) : NoChart();
}

// Writes no file itself; it announces the saving to the listeners.
HRESULT RuxGanttDisplayApplication::SaveDocumentState()
{
    NotifyFileSaving(L"");
    return S_OK;
}

// The progress window goes first, so that it is no longer up while the listeners handle the opened
// document, whose result is returned.
HRESULT RuxGanttDisplayApplication::DocumentLoaded()
{
    HideProgress();
    return NotifyFileOpened(L"");
}

HRESULT RuxGanttDisplayApplication::GetCurrentGanttBitmap(LONG* bitmap)
{
    return chart_ ? chart_->GetCurrentGanttBitmap(bitmap) : NoChart();
}

HRESULT RuxGanttDisplayApplication::ShowSubHelp(BSTR, BSTR)
{
    // The help pane keeps its page.
    return S_OK;
}

// The host or its frame may be absent, and the request is then ignored.
HRESULT RuxGanttDisplayApplication::ShowTabletHelp(VARIANT_BOOL show)
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->ShowTabletHelpBar(show == VARIANT_TRUE);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::SetRedraw(VARIANT_BOOL redraw)
{
    if (!chart_)
        return NoChart();
    // Any non-zero value, such as 1, becomes VARIANT_TRUE, which is -1, so both chart calls below
    // receive a proper VARIANT_BOOL.
    const VARIANT_BOOL on = redraw != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    chart_->put_PanesEnabled(on);
    chart_->SetRedrawTree(on);
    return S_OK;
}

// Records the document's identifier in two places: in the resource pool, paired with the adapter's
// file name, and in the task tree. It does nothing unless there are both a chart and an adapter. A
// file name that cannot be read is reported, but the identifier is still stored.
HRESULT RuxGanttDisplayApplication::SetGuid(BSTR guid)
{
    if (!chart_ || !currentAdapter_)
        return S_OK;
    CComPtr<IResourcesPool> pool;
    chart_->get_ResourcesPool(&pool);
    CComPtr<ITaskTree> tree;
    chart_->get_TaskTree(&tree);
    CComBSTR fileName;
    if (FAILED(currentAdapter_->get_FileName(&fileName)))
        ReportAdapterError();
    if (pool)
        pool->SetFileNameByGuid(guid, fileName);
    if (tree)
        tree->put_GUID(guid);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::BeginTransaction(BSTR caption)
{
    return chart_ ? chart_->BeginTransaction(caption) : NoChart();
}

HRESULT RuxGanttDisplayApplication::EndTransaction()
{
    return chart_ ? chart_->EndTransaction() : NoChart();
}

HRESULT RuxGanttDisplayApplication::get_Grids(IGrids** grids)
{
    if (grids == nullptr)
        return E_POINTER;
    *grids = nullptr;
    return chart_ ? chart_->get_Grids(grids) : NoChart();
}

HRESULT RuxGanttDisplayApplication::Open(BSTR fileName)
{
    return files_.OpenFile(fileName ? fileName : L"", true, true);
}

// Opens the file, then makes the adapter treat it as a new, changed document under the custom
// name. Each adapter failure is reported and the remaining steps still run, because the document
// is already open.
HRESULT RuxGanttDisplayApplication::OpenAsNew(BSTR fileName, BSTR customName)
{
    HRESULT hr = files_.OpenFile(fileName ? fileName : L"", false, true);
    // Compares with S_OK and not with FAILED, so a success code such as S_FALSE also ends the call
    // before anything is renamed.
    if (hr != S_OK)
        return hr;
    if (currentAdapter_) {
        if (FAILED(currentAdapter_->put_FileName(customName)))
            ReportAdapterError();
        if (FAILED(currentAdapter_->put_FileIsNew(VARIANT_TRUE)))
            ReportAdapterError();
        if (FAILED(currentAdapter_->put_IsModified(VARIANT_TRUE)))
            ReportAdapterError();
    }
    files_.SetDocumentTitle(customName ? customName : L"");
    // The new document is covered at once, whatever the time since the last copy.
    if (AutoSaveService* autoSave = AutoSaveService::Current())
        autoSave->Tick(true);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::Save()
{
    // Without a current adapter there is nothing that could write the document.
    return currentAdapter_ ? files_.SaveDocument(true) : E_FAIL;
}

HRESULT RuxGanttDisplayApplication::SaveAs(BSTR fileName)
{
    return currentAdapter_ ? files_.SaveDocumentAs(fileName ? fileName : L"", true) : E_FAIL;
}

// The listeners are told while the adapter is still current. A failed FileClose is reported, but
// the adapter is dropped all the same, and the view is cleared before the default document takes
// its place.
HRESULT RuxGanttDisplayApplication::Close()
{
    NotifyFileClosed(L"");
    if (currentAdapter_) {
        if (FAILED(currentAdapter_->FileClose()))
            ReportAdapterError();
        SetCurrentAdapter(nullptr);
    }
    files_.ClearDocumentView();
    return files_.CreateDefaultDocument(true);
}

HRESULT RuxGanttDisplayApplication::get_UndoRedoInProgress(VARIANT_BOOL* inProgress)
{
    return chart_ ? chart_->get_UndoRedoInProgress(inProgress) : NoChart();
}

HRESULT RuxGanttDisplayApplication::get_Calendars(ICalendars** calendars)
{
    return chart_ ? chart_->get_Calendars(calendars) : NoChart();
}

HRESULT RuxGanttDisplayApplication::get_DefaultCalendar(ICalendar** calendar)
{
    return chart_ ? chart_->get_DefaultCalendar(calendar) : NoChart();
}

HRESULT RuxGanttDisplayApplication::put_DefaultCalendar(ICalendar* calendar)
{
    return chart_ ? chart_->put_DefaultCalendar(calendar) : NoChart();
}

HRESULT RuxGanttDisplayApplication::get_ParametersMap(IParametersMap** map)
{
    if (map == nullptr)
        return E_POINTER;
    *map = nullptr;
    return chart_ ? chart_->QueryInterface(uuidof<IParametersMap>(), reinterpret_cast<void**>(map)) : NoChart();
}

// The pool is checked for null as well as for failure, since the chart's call could succeed
// without handing one over.
HRESULT RuxGanttDisplayApplication::get_ResourcesPoolPath(BSTR* path)
{
    if (path == nullptr)
        return E_POINTER;
    *path = nullptr;
    CComPtr<IResourcesPool> pool;
    if (!chart_ || FAILED(chart_->get_ResourcesPool(&pool)) || !pool)
        return E_FAIL;
    return pool->get_FileName(path);
}

HRESULT RuxGanttDisplayApplication::put_ResourcesPoolPath(BSTR path)
{
    CComPtr<IResourcesPool> pool;
    if (!chart_ || FAILED(chart_->get_ResourcesPool(&pool)) || !pool)
        return E_FAIL;
    return pool->put_FileName(path);
}

// The path comes from a document: the pool is read only from a pool file; any
// other path stays the document's text alone.
HRESULT RuxGanttDisplayApplication::LoadResourcesPool(BSTR path)
{
    CComPtr<IResourcesPool> pool;
    if (!chart_ || FAILED(chart_->get_ResourcesPool(&pool)) || !pool)
        return E_FAIL;
    // The length is taken from the BSTR, so the whole path is passed on even if it contains a null
    // character. A path that is turned down gives S_OK, so the document goes on loading without
    // its pool.
    if (!files_.PoolConsent().NoteDocumentPath(path ? std::wstring(path, SysStringLen(path)) : std::wstring()))
        return S_OK;
    return pool->LoadResourcesPool(path);
}

// Deletes the resources that no task uses and keeps the assigned ones. A failure returns at once,
// and resources deleted before it stay deleted.
HRESULT RuxGanttDisplayApplication::UnlinkResourcesPool()
{
    CComPtr<IResources> resources;
    HRESULT hr = get_Resources(&resources);
    if (FAILED(hr))
        return hr;
    CComPtr<ITaskTree> tree;
    if (FAILED(hr = get_TaskTree(&tree)))
        return hr;
    LONG count = 0;
    if (FAILED(hr = resources->get_Count(&count)))
        return hr;
    CComPtr<IEnumTasks> tasks;
    if (FAILED(hr = tree->EnumTasks(&tasks)))
        return hr;
    LONG taskCount = 0;
    if (FAILED(hr = tasks->get_Count(&taskCount)))
        return hr;
    // Runs from the end because a deletion shifts the later items down. With five resources,
    // deleting index 3 moves the last one to 3, and that one has already been examined; a forward
    // loop would skip it.
    for (LONG index = count - 1; index >= 0; --index) {
        CComPtr<IResource> resource;
        if (FAILED(hr = resources->Item(index, &resource)))
            return hr;
        bool used = false;
        // Both inner loops stop at the first assignment found, since one is enough to keep the
        // resource.
        for (LONG t = 0; t < taskCount && !used; ++t) {
            CComPtr<ITask> task;
            CComPtr<ITaskResources> taskResources;
            LONG assigned = 0;
            if (FAILED(hr = tasks->Item(t, &task)) || FAILED(hr = task->get_Resources(&taskResources)) ||
                FAILED(hr = taskResources->get_Count(&assigned)))
                return hr;
            for (LONG r = 0; r < assigned && !used; ++r) {
                CComPtr<ITaskResource> taskResource;
                CComPtr<IResource> assignedResource;
                if (FAILED(hr = taskResources->Item(r, &taskResource)) ||
                    FAILED(hr = taskResource->get_Resource(&assignedResource)))
                    return hr;
                // COM promises one IUnknown pointer per object, while its other interface pointers
                // may differ. Both sides are therefore brought to IUnknown before they are
                // compared.
                used = CComPtr<IUnknown>(CComQIPtr<IUnknown>(assignedResource)) ==
                       CComPtr<IUnknown>(CComQIPtr<IUnknown>(resource));
            }
        }
        if (!used) {
            LONG id = 0;
            // Delete takes the resource's ID and not its index, so the ID has to be fetched first.
            if (FAILED(hr = resource->get_ID(&id)) || FAILED(hr = resources->Delete(id)))
                return hr;
        }
    }
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::get_DefaultCurrencySymbol(BSTR* symbol)
{
    return chart_ ? chart_->get_DefaultCostUnit(symbol) : NoChart();
}

HRESULT RuxGanttDisplayApplication::get_DefaultDateFormat(LONG* format)
{
    return chart_ ? chart_->get_DefaultDateFormat(format) : NoChart();
}

HRESULT RuxGanttDisplayApplication::get_Sortable(VARIANT_BOOL* sortable)
{
    CComPtr<IGanttChartGrid> grid;
    if (!chart_ || FAILED(chart_->get_GanttChartGrid(&grid)) || !grid)
        return E_FAIL;
    return grid->get_Sortable(sortable);
}

// Shared by the two font getters below: field 0 is used for group tasks and field 1 for the
// others. The chart supplies no underline, so that is always reported as off. All seven result
// pointers are required.
HRESULT RuxGanttDisplayApplication::ReadGroupFont(LONG field, BSTR* name, LONG* size, VARIANT_BOOL* bold,
                                                  VARIANT_BOOL* italic, VARIANT_BOOL* underline, OLE_COLOR* back,
                                                  OLE_COLOR* fore)
{
    if (!name || !size || !bold || !italic || !underline || !back || !fore)
        return E_POINTER;
    if (!chart_)
        return NoChart();
    // The chart reports colours as LONG, so they pass through local variables before being
    // converted to OLE_COLOR.
    LONG background = 0, color = 0;
    chart_->GetSettingsFont(field, name, size, &background, &color, bold, italic);
    *underline = VARIANT_FALSE;
    *back = static_cast<OLE_COLOR>(background);
    *fore = static_cast<OLE_COLOR>(color);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::GetGroupTaskFont(BSTR* name, LONG* size, VARIANT_BOOL* bold, VARIANT_BOOL* italic,
                                                     VARIANT_BOOL* underline, OLE_COLOR* back, OLE_COLOR* fore)
{
    return ReadGroupFont(0, name, size, bold, italic, underline, back, fore);
}

HRESULT RuxGanttDisplayApplication::GetNonGroupTaskFont(BSTR* name, LONG* size, VARIANT_BOOL* bold,
                                                        VARIANT_BOOL* italic, VARIANT_BOOL* underline, OLE_COLOR* back,
                                                        OLE_COLOR* fore)
{
    return ReadGroupFont(1, name, size, bold, italic, underline, back, fore);
}

// The caller receives its own copy of the string and frees it.
HRESULT RuxGanttDisplayApplication::get_DocumentVersion(BSTR* version)
{
    if (version == nullptr)
        return E_POINTER;
    return documentVersion_.CopyTo(version);
}

HRESULT RuxGanttDisplayApplication::put_DocumentVersion(BSTR version)
{
    documentVersion_ = version;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::get_IsInkMode(VARIANT_BOOL* inkMode)
{
    if (inkMode == nullptr)
        return E_POINTER;
    *inkMode = PenMode() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// ---- IExternalDocEvents

HRESULT RuxGanttDisplayApplication::ExternalDocClosed()
{
    // Called when the document has been closed from outside, so unlike Close this neither notifies
    // the listeners nor calls FileClose on the adapter; it only drops the adapter and returns to a
    // default document.
    SetCurrentAdapter(nullptr);
    files_.ClearDocumentView();
    files_.CreateDefaultDocument(false);
    return S_OK;
}

// Brings the title in line with the name the adapter now has, which a save may have changed.
// Without an adapter the title is left alone, and without a name it becomes empty.
HRESULT RuxGanttDisplayApplication::ExternalDocSaved()
{
    if (!currentAdapter_)
        return S_OK;
    CComBSTR name;
    currentAdapter_->get_FileName(&name);
    if (!name) {
        files_.SetDocumentTitle(L"");
        return S_OK;
    }
    std::error_code error;
    // The overload with an error code does not throw. Only the last part of the path is used, so
    // plans/site.ruxt gives the title site.ruxt.
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(std::wstring(name)), error);
    files_.SetDocumentTitle(full.filename().wstring());
    return S_OK;
}

} // namespace rux::shell
