/*
 * Carries out the File commands that create, open and close the document and edit its properties,
 * and sets when they are enabled. The adapters' document types are flattened into one list of
 * entries, and the entry picked from it names the adapter and type index that do the work. Both
 * ways of opening settle unsaved changes first, then set the open document aside, read the new one
 * through OpenWithAdapter, and give the old one back or make a default document if that fails. The
 * owner's current adapter is shared by all these steps, so the order in which it is switched,
 * closed and cleared matters. OpenWithAdapter also leaves the adapter's own message in
 * adapterText_, where OpenFile picks it up.
 */
#include "app/shell/actions/FileActions.h"

#include "app/shell/actions/ChartTransactionScope.h"
#include "app/shell/actions/FileDialogs.h"
#include "app/shell/dialogs/DocTypeChooser.h"
#include "app/shell/dialogs/DocumentPropertiesDialog.h"
#include "app/shell/host/AdapterErrorText.h"
#include "app/shell/host/ShellHost.h"
#include "app/shell/opening/DocumentClearing.h"
#include "app/shell/opening/KeptDocument.h"
#include "app/shell/opening/OpenFailureText.h"
#include "app/taskui/pane/TaskPanesController.h"

#include "common/files/WidePath.h"
#include "common/memory/HeapWarmUp.h"
#include "common/settings/Translator.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/shell/PathApi.h"
#include "platform/shell/WaitCursor.h"
#include "platform/win/services/DialogServices.h"

#include <vector>

using rux::common::PathFromWide;
using rux::common::Translator;

namespace rux::shell {

namespace {

// A key in the user's language.
std::wstring Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

// A null string becomes an empty one. The text is read up to its first zero; WholeText is the one
// that goes by the stored length.
std::wstring Text(BSTR text)
{
    return text ? std::wstring(text) : std::wstring();
}

// The whole text of a string, zeros within it included.
std::wstring WholeText(const CComBSTR& text)
{
    return std::wstring(text.m_str ? std::wstring_view(text.m_str, text.Length()) : std::wstring_view());
}

} // namespace

// Walks the types of each adapter and passes over an adapter that cannot list them. The skip pair
// leaves out one single type: both the adapter and the index must match.
std::vector<DocTypeEntry> FileActions::BuildFileFilter(IGanttAdapter* skipAdapter, long skipIndex) const
{
    std::vector<DocTypeEntry> entries;
    for (const auto& adapter : owner_->Adapters()) {
        CComPtr<IAdapterDocTypes> types;
        LONG count = 0;
        if (FAILED(adapter->GetDocTypes(&types)) || !types || FAILED(types->get_Count(&count)))
            continue;
        CComBSTR adapterName;
        adapter->GetName(&adapterName);
        for (LONG index = 0; index < count; ++index) {
            if (adapter == skipAdapter && index == skipIndex)
                continue;
            CComBSTR name, extension, filter;
            // A type without a name or an extension is dropped, while a missing filter name only
            // leaves that field empty.
            if (FAILED(types->get_DocTypeNames(index, &name)) || FAILED(types->get_Extensions(index, &extension)))
                continue;
            types->get_FilterNames(index, &filter);
            DocTypeEntry entry{adapter, index, Tr(Text(name)), Text(extension), Text(filter)};
            // This type is moved to the front, which makes it the first row of the open dialog and
            // the fallback of CreateDefaultDocument. The other types keep the order in which the
            // adapters list them.
            if (Text(adapterName) == L"RuxXmlAdapter" && entry.extension == L"rux3")
                entries.insert(entries.begin(), std::move(entry));
            else
                entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// Each entry gives exactly one row, in list order, so that OnFileOpen can turn the dialog's row
// back into an entry. An entry named Plan with extension abc becomes "Plan(*.abc)|*.abc|", and one
// more "|" closes the whole list. Without entries the result is empty, which OnFileOpen takes to
// mean that there is nothing to open with.
std::wstring FileActions::OpenFilterText(const std::vector<DocTypeEntry>& entries)
{
    std::wstring filter;
    for (const DocTypeEntry& entry : entries)
        filter += entry.name + L"(*." + entry.extension + L")|*." + entry.extension + L"|";
    if (!filter.empty())
        filter += L"|";
    return filter;
}

// The name is remembered even when there is no frame to show it.
void FileActions::SetDocumentTitle(const std::wstring& name)
{
    documentName_ = name;
    if (IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr)
        frame->SetDocumentTitle(name);
}

// Leaves the chart as it looks without a document, with its panes off. A later new or opened
// document turns the panes on again.
void FileActions::ClearDocumentView()
{
    SetDocumentTitle(L"");
    if (IGanttChartControl* chart = owner_->ChartControl()) {
        chart->put_CurrentView(gcTasksView);
        chart->put_PanesEnabled(VARIANT_FALSE);
        chart->ResetTimeRange();
    }
}

// Saves the pool back under the file name it reports itself. S_FALSE means that nothing was
// written: there is no chart or pool, or poolConsent_ does not allow that file. OpenWithAdapter
// therefore calls this only after the consent has been reviewed for the new document.
HRESULT FileActions::RewriteResourcePool()
{
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<IResourcesPool> pool;
    if (!chart || FAILED(chart->get_ResourcesPool(&pool)) || !pool)
        return S_FALSE;
    CComBSTR file;
    pool->get_FileName(&file);
    if (!poolConsent_.MayWrite(WholeText(file)))
        return S_FALSE;
    return pool->SaveResourcesPool(file);
}

// The adapter is closed first, then the resources are deleted. The owner's current adapter stays
// set, so the caller has to replace it afterwards.
void FileActions::ClearDocumentData(bool closeAdapter)
{
    if (closeAdapter && owner_->CurrentAdapter())
        owner_->CurrentAdapter()->FileClose();
    DeleteDocumentResources(*owner_);
}

// Returns an index into entries, not the row the user saw, or -1 when the user cancels or no row
// is left to offer. With three entries of which the second is skipped, rows holds 0 and 2, so
// choosing row 1 returns 2.
int FileActions::ChooseDocType(const std::vector<DocTypeEntry>& entries, const wchar_t* captionKey)
{
    // The names in the entries are already translated, so the name to skip has to be translated
    // before it is compared.
    const std::wstring skipped = Tr(L"Rux2 document");
    std::vector<int> rows;
    std::vector<std::wstring> names;
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].name == skipped)
            continue;
        rows.push_back(static_cast<int>(index));
        names.push_back(entries[index].name);
    }
    if (rows.empty())
        return -1;
    IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr;
    const int chosen = DocTypeChooser::Choose(frame ? frame->Handle() : nullptr, captionKey, names);
    if (chosen < 0 || static_cast<size_t>(chosen) >= rows.size())
        return -1;
    return rows[static_cast<size_t>(chosen)];
}

// The tree's new identity and the standard calendar are in place before the adapter is asked for
// its new document. The caller must already have cleared the old document and must set the current
// adapter on success.
HRESULT FileActions::MakeNewDocument(const DocTypeEntry& entry)
{
    CComPtr<ITaskTree> tree;
    if (SUCCEEDED(owner_->Document().get_TaskTree(&tree)) && tree)
        tree->CreateNewGuid();
    StartFromStandardCalendar(*owner_);
    return entry.adapter->FileNew(entry.index);
}

// The type is chosen before the save prompt, so cancelling the chooser leaves the open document
// alone. Only after SaveModified has answered S_OK is anything cleared.
HRESULT FileActions::OnFileNew()
{
    const std::vector<DocTypeEntry> entries = BuildFileFilter();
    if (entries.empty()) {
        owner_->ShowMessage(Tr(L"sSyncMM"), MB_OK | MB_ICONWARNING);
        return S_OK;
    }
    const int row = ChooseDocType(entries, L"diCreateNewDocument");
    if (row < 0)
        return kCancelled;
    IGanttChartControl* chart = owner_->ChartControl();
    if (chart)
        chart->put_CurrentView(gcTasksView);
    if (owner_->IsDocumentOpen()) {
        if (HRESULT hr = SaveModified(); hr != S_OK)
            return hr;
        ClearDocumentData(true);
        owner_->Document().DeleteContents(VARIANT_TRUE);
    }
    const DocTypeEntry& entry = entries[static_cast<size_t>(row)];
    HRESULT hr;
    {
        // The block ends the wait cursor's life before an error message can come up.
        WaitCursor wait;
        hr = MakeNewDocument(entry);
    }
    // The old document is already gone at this point, so a default one takes its place. The caller
    // still gets the failure of the type that was chosen.
    if (FAILED(hr)) {
        owner_->ReportAdapterError();
        CreateDefaultDocument(false);
        return hr;
    }
    owner_->SetCurrentAdapter(entry.adapter, entry.index);
    CComBSTR fileName;
    entry.adapter->get_FileName(&fileName);
    SetDocumentTitle(Tr(Text(fileName)));
    if (chart) {
        chart->put_PanesEnabled(VARIANT_TRUE);
        chart->put_ProjectStartEndDate(0.0, 0.0);
    }
    if (IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr) {
        frame->RefreshCalendarCombo(); // the new document's standard calendar
        frame->BringToFront();
    }
    return hr;
}

// Makes a document without asking for its type or about unsaved changes, so callers must have
// settled those first. With quiet set no message is shown, and an empty type list gives E_FAIL
// instead of a message and S_OK.
HRESULT FileActions::CreateDefaultDocument(bool quiet)
{
    IGanttChartControl* chart = owner_->ChartControl();
    if (chart)
        chart->put_CurrentView(gcTasksView);
    const std::vector<DocTypeEntry> entries = BuildFileFilter();
    if (entries.empty()) {
        if (quiet)
            return E_FAIL;
        owner_->ShowMessage(Tr(L"sSyncMM"), MB_OK | MB_ICONWARNING);
        return S_OK;
    }
    // The entry with this translated name is preferred; if none has it, the first entry of the
    // list is used.
    const std::wstring wanted = Tr(L"Rux2.5 document");
    const DocTypeEntry* entry = &entries.front();
    for (const DocTypeEntry& candidate : entries)
        if (candidate.name == wanted) {
            entry = &candidate;
            break;
        }
    HRESULT hr;
    {
        WaitCursor wait;
        CComPtr<ITaskTree> tree;
        if (SUCCEEDED(owner_->Document().get_TaskTree(&tree)) && tree)
            tree->CreateNewGuid();
        // After OnFileClose there is no current adapter and the resources are already deleted, so
        // this step is passed over.
        if (owner_->CurrentAdapter())
            ClearDocumentData(true);
        StartFromStandardCalendar(*owner_);
        hr = entry->adapter->FileNew(entry->index);
    }
    // Unlike OnFileNew, a failure here does not try for another default document, since this
    // method is itself that last resort. The current adapter has not been switched yet.
    if (FAILED(hr)) {
        if (!quiet)
            owner_->ReportAdapterError();
        return hr;
    }
    owner_->SetCurrentAdapter(entry->adapter, entry->index);
    CComBSTR fileName;
    entry->adapter->get_FileName(&fileName);
    SetDocumentTitle(Tr(Text(fileName)));
    if (chart) {
        chart->put_PanesEnabled(VARIANT_TRUE);
        CComPtr<IGanttChartGrid> grid;
        if (SUCCEEDED(chart->get_GanttChartGrid(&grid)) && grid)
            grid->ClearPages();
        chart->put_ProjectStartEndDate(0.0, 0.0);
    }
    if (IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr) {
        frame->RefreshCalendarCombo(); // the new document's standard calendar
        frame->BringToFront();
    }
    CComPtr<ITaskTree> tree;
    if (SUCCEEDED(owner_->Document().get_TaskTree(&tree)) && tree)
        tree->Reset();
    return hr;
}

HRESULT FileActions::OnFileOpen()
{
    const std::vector<DocTypeEntry> entries = BuildFileFilter();
    const std::wstring filter = OpenFilterText(entries);
    if (filter.empty()) {
        owner_->ShowMessage(Tr(L"sSyncMM"), MB_OK | MB_ICONWARNING);
        return S_OK;
    }
    IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr;
    DWORD row = 1;
    const std::wstring path = AskForFile(false, frame ? frame->Handle() : nullptr, filter, L"", L"", kOpenFlags, &row);
    if (path.empty())
        return kCancelled;
    // The document keeps its identity until the user has answered the save
    // prompt: a cancelled open leaves it exactly as it was.
    if (owner_->IsDocumentOpen())
        if (HRESULT hr = SaveModified(); hr != S_OK)
            return hr;
    // Set aside before the new one is read, and given back if that fails.
    KeptDocument kept(*owner_);
    // Without the copy a failed read could not be undone, so the open stops before the tree gets a
    // new identity or the reader is started.
    if (kept.CopyFailed()) {
        owner_->ShowMessage(kept.FailureText(), MB_OK | MB_ICONERROR);
        return E_FAIL;
    }
    CComPtr<ITaskTree> tree;
    if (SUCCEEDED(owner_->Document().get_TaskTree(&tree)) && tree)
        tree->CreateNewGuid();
    // The dialog counts its rows from 1, so row 2 picks entries[1]. A row of 0 or beyond the list
    // falls back to the first entry. The chosen row decides the type here, not the extension of
    // the path.
    const DocTypeEntry& entry = entries[row >= 1 && row <= entries.size() ? row - 1 : 0];
    // Not quiet, so OpenWithAdapter shows its own messages, and only the old document is left to
    // deal with here.
    const HRESULT hr = OpenWithAdapter(path, entry.adapter, entry.index, true, false, true, kept.HasCopy());
    if (FAILED(hr))
        GiveBackOrDefault(kept);
    return hr;
}

// Leaves the user with a document after a failed or cancelled open: the kept one if it can be
// restored, else a new default one.
void FileActions::GiveBackOrDefault(KeptDocument& kept)
{
    if (!kept.Restore())
        CreateDefaultDocument(false);
}

// Opens a path without a dialog, trying the types that have its extension, adapter by adapter,
// until one succeeds. With quiet set, failures go to the thread's error object instead of a
// message box, and the load cannot be cancelled. SaveModified is called in either case, and any
// answer but S_OK ends the open before the document is touched.
HRESULT FileActions::OpenFile(const std::wstring& path, bool addToRecent, bool quiet)
{
    WaitCursor wait;
    if (owner_->IsDocumentOpen())
        if (HRESULT hr = SaveModified(); hr != S_OK)
            return hr;
    KeptDocument kept(*owner_);
    if (kept.CopyFailed()) {
        if (quiet)
            return ReportError(E_FAIL, Tr(L"sAppTitle").c_str(), kept.FailureText().c_str());
        wait.Restore();
        owner_->ShowMessage(kept.FailureText(), MB_OK | MB_ICONERROR);
        return E_FAIL;
    }
    wchar_t full[260] = {};
    std::wstring extension;
    bool usable = false;
    const DWORD length = GetFullPathNameW(path.c_str(), 260, full, nullptr);
    // On success the call returns the length without the closing zero; when the buffer is too
    // small it returns the size needed, zero included. A path of 259 characters gives 259 and
    // fits, while one of 260 gives 261 and is refused.
    const bool madeAbsolute = length > 0 && length < 260;
    if (madeAbsolute) {
        const std::wstring absolute = full;
        const auto dot = absolute.rfind(L'.');
        if (dot != std::wstring::npos) {
            // The dot is left out, because the adapters' extensions are compared without one.
            extension = absolute.substr(dot + 1);
            usable = true;
        }
    }
    bool matched = false;
    HRESULT last = E_FAIL;
    std::wstring adapterText;
    // A path that names no readable file goes to no adapter: a folder or a
    // pipe is no document, and reading a pipe would wait for ever.
    const std::wstring named = madeAbsolute ? std::wstring(full) : path;
    const int readError = FileReadError(named);
    if (readError != 0)
        usable = false;
    if (usable) {
        for (const auto& adapter : owner_->Adapters()) {
            CComPtr<IAdapterDocTypes> types;
            LONG count = 0;
            if (FAILED(adapter->GetDocTypes(&types)) || !types || FAILED(types->get_Count(&count)))
                continue;
            for (LONG index = 0; index < count; ++index) {
                CComBSTR typeExtension;
                if (FAILED(types->get_Extensions(index, &typeExtension)) || Text(typeExtension) != extension)
                    continue;
                // Set before the attempt, so that the final message and result can tell a file no
                // type claims from one that a type failed to read.
                matched = true;
                // Each attempt runs quiet, because a later type may still succeed; the failures
                // end in one message after the loops.
                last = OpenWithAdapter(full, adapter, index, addToRecent, true, !quiet, kept.HasCopy());
                // A cancelled load ends the whole search: no other type is tried, and no failure
                // is shown.
                if (last == kLoadCancelled) {
                    GiveBackOrDefault(kept);
                    return kLoadCancelled;
                }
                if (SUCCEEDED(last)) {
                    if (!quiet && !adapterText_.empty()) {
                        wait.Restore();
                        owner_->ShowMessage(adapterText_, MB_OK | MB_ICONWARNING);
                    }
                    return S_OK;
                }
                // OpenWithAdapter overwrites adapterText_ on each attempt. The copy keeps the
                // latest text that was not empty, so an attempt that says nothing does not wipe
                // out an earlier reason.
                if (!adapterText_.empty())
                    adapterText = adapterText_;
            }
        }
    }
    const std::wstring message = OpenFailureText(named, readError, matched, adapterText);
    if (!quiet) {
        wait.Restore();
        owner_->ShowMessage(message, MB_OK | MB_ICONERROR);
    }
    // This comes before the error object is filled, because the calls made while restoring or
    // creating a document could replace that object.
    GiveBackOrDefault(kept);
    const HRESULT result = matched ? last : E_FAIL;
    // A quiet caller (automation, recovery) finds the reason in the thread's error object.
    if (quiet)
        ReportError(result, Tr(L"sAppTitle").c_str(), message.c_str());
    return result;
}

// Clears the open document and reads the file in its place, so the caller must have asked about
// unsaved changes and made any copy beforehand. Returns S_OK, also when only an attachment could
// not be restored, kLoadCancelled when the user stopped it, and E_FAIL for any other failure,
// whatever code the adapter gave. keptElsewhere only affects how the contents are deleted after a
// failure.
HRESULT FileActions::OpenWithAdapter(const std::wstring& path, IGanttAdapter* adapter, long index, bool addToRecent,
                                     bool quiet, bool askUser, bool keptElsewhere)
{
    poolConsent_.BeginDocument();
    IGanttChartControl* chart = owner_->ChartControl();
    // The open document's resources and calendars go too, whether or not it
    // counts as open: the reader adds to what the collections hold.
    if (owner_->IsDocumentOpen()) {
        ClearForReading(*owner_);
    } else {
        DeleteDocumentResources(*owner_);
        StartFromStandardCalendar(*owner_);
    }
    // A reader that writes no version must not inherit the previous document's.
    owner_->Document().put_DocumentVersion(CComBSTR(L"2.5"));
    // Redrawing stays off until either the failure branch or the successful path turns it on
    // again. A new return added in between must do the same.
    if (chart)
        chart->SetRedrawTree(VARIANT_FALSE);
    // The adapter's text after the call is its account of a failure, or of what a successful open left out.
    SetErrorInfo(0, nullptr);
    // The user's own open may be cancelled from the progress box: that is no failure to report.
    if (askUser)
        owner_->BeginCancellableLoad();
    // No return lies between this call and EndDocumentRead, so the pair is closed even when the
    // adapter fails.
    owner_->BeginDocumentRead();
    // A large document's fresh memory is made ready on another core while it is read.
    memory::WarmUpForDocument(memory::DocumentTextBytes(PathFromWide(path)));
    // What the document's model tells while it is read (a task added, an
    // attachment added) goes to the adapter reading it, not to the one of the
    // document it replaces.
    CComPtr<IGanttAdapter> previous = owner_->CurrentAdapter();
    // Kept together with the previous adapter, because both are needed to put the owner back if
    // the read fails. The smart pointer holds its own reference while the owner points to the new
    // adapter.
    const long previousIndex = owner_->CurrentDocTypeIndex();
    owner_->SetCurrentAdapter(adapter, index);
    const HRESULT hr = adapter->FileOpen(index, CComBSTR(path.c_str()));
    owner_->EndDocumentRead();
    // Asked only when BeginCancellableLoad was called. A cancel counts even if the adapter
    // returned success, and the contents it read are then thrown away.
    const bool cancelled = askUser && owner_->EndCancellableLoad();
    // Stays in the member after the return so that OpenFile can show it, and is emptied on a
    // cancel, which is not a failure to explain.
    adapterText_ = TakeAdapterErrorText();
    if (cancelled)
        adapterText_.clear();
    // An attachment that could not be restored does not undo the open: the document stays, and the
    // user is told below unless quiet is set.
    if (cancelled || (FAILED(hr) && hr != kAttachmentNotRestored)) {
        owner_->SetCurrentAdapter(previous, previousIndex);
        if (!quiet && !cancelled)
            owner_->ShowMessage(OpenFailureText(path, adapterText_), MB_OK | MB_ICONERROR);
        // A document kept elsewhere comes back in its place; otherwise this one is closed.
        owner_->Document().DeleteContents(keptElsewhere ? VARIANT_FALSE : VARIANT_TRUE);
        if (chart)
            chart->SetRedrawTree(VARIANT_TRUE);
        return cancelled ? kLoadCancelled : E_FAIL;
    }
    if (hr == kAttachmentNotRestored && !quiet)
        owner_->ShowMessage(Tr(L"sAttachmentCanNotLoaded"), MB_OK);
    if (!quiet && !adapterText_.empty())
        owner_->ShowMessage(adapterText_, MB_OK | MB_ICONWARNING);
    if (chart)
        chart->SetRedrawTree(VARIANT_TRUE);
    owner_->SetCurrentAdapter(adapter, index);
    if (addToRecent && owner_->Host())
        owner_->Host()->AddRecentFile(path);
    SetDocumentTitle(path);
    if (chart) {
        chart->put_PanesEnabled(VARIANT_TRUE);
        chart->InitGridPages();
    }
    if (IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr) {
        frame->RefreshCalendarCombo(); // the document may bring calendars of its own
        frame->BringToFront();
    }
    if (chart) {
        chart->put_CurrentView(gcTasksView);
        chart->InitGridPages();
        chart->put_ProjectStartEndDate(0.0, 0.0);
    }
    owner_->NotifyFileOpened(path);
    // Done after the view is set up and the opening is announced, so a modified mark left by those
    // steps does not make the fresh document look changed.
    adapter->put_IsModified(VARIANT_FALSE);
    // With askUser the review gets a way to put questions to the user through the owner's message
    // box; otherwise it gets none. It has to come before RewriteResourcePool, which depends on the
    // consent. The result of that rewrite does not affect the open.
    if (askUser)
        poolConsent_.ReviewOpenedDocument(
            [this](const std::wstring& text, unsigned int type) { return owner_->ShowMessage(text, type); });
    else
        poolConsent_.ReviewOpenedDocument(nullptr);
    RewriteResourcePool();
    return S_OK;
}

// Once SaveModified has answered S_OK the close goes through to the end: if the adapter fails to
// close, this is reported and returned, but the view is still cleared and a default document made.
HRESULT FileActions::OnFileClose()
{
    if (HRESULT hr = SaveModified(); hr != S_OK)
        return hr;
    {
        // The resources go before the close is announced, and each task losing an assignment is told to the
        // add-ins as a change: in one transaction, a handler that holds its per-task work until the end finds
        // the document closed by then, with nothing left to write.
        ChartTransactionScope closing(owner_->ChartControl(), L"ucCloseDocument");
        DeleteDocumentResources(*owner_);
        owner_->NotifyFileClosed(L"");
    }
    HRESULT hr = S_OK;
    if (IGanttAdapter* adapter = owner_->CurrentAdapter()) {
        hr = adapter->FileClose();
        if (FAILED(hr))
            owner_->ReportAdapterError();
    }
    // Must come before CreateDefaultDocument, which closes the current adapter if there is one and
    // would otherwise close this one a second time.
    owner_->SetCurrentAdapter(nullptr, 0);
    ClearDocumentView();
    CreateDefaultDocument(false);
    return hr;
}

// Whether a document is open plays no part here, unlike in the other rules. Each of these rules
// writes the flag both ways, so an earlier value does not survive.
void FileActions::UpdateNewOpen(VARIANT_BOOL* enabled)
{
    *enabled = owner_->IsStandalone() ? VARIANT_TRUE : VARIANT_FALSE;
}

void FileActions::UpdateNeedsOpenStandalone(VARIANT_BOOL* enabled)
{
    *enabled = owner_->IsStandalone() && owner_->IsDocumentOpen() ? VARIANT_TRUE : VARIANT_FALSE;
}

// The counterpart of UpdateNeedsOpenStandalone: with a document open, exactly one of the two
// enables its command, and without one neither does.
void FileActions::UpdateExport(VARIANT_BOOL* enabled)
{
    *enabled = !owner_->IsStandalone() && owner_->IsDocumentOpen() ? VARIANT_TRUE : VARIANT_FALSE;
}

void FileActions::UpdateNeedsOpen(VARIANT_BOOL* enabled)
{
    *enabled = owner_->IsDocumentOpen() ? VARIANT_TRUE : VARIANT_FALSE;
}

// Lets the user edit the name and description, and tells the adapter once, after the changed ones
// have been written. Returns kCancelled when the dialog is left without OK, and S_OK without
// calling the adapter when nothing changed.
HRESULT FileActions::OnFileProperties()
{
    // Without a document there is no adapter to hear of a change.
    if (!owner_->IsDocumentOpen())
        return E_FAIL;
    CComPtr<IDocumentProperties> properties;
    if (HRESULT hr = owner_->Document().get_Properties(&properties); FAILED(hr))
        return hr;
    CComBSTR name, description;
    properties->get_Name(&name);
    properties->get_Description(&description);
    DocumentPropertiesDialog dialog;
    // WholeText is used both here and in the comparison below, so a zero inside the text does not
    // cut it short on either side.
    dialog.name = WholeText(name);
    dialog.description = WholeText(description);
    IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr;
    if (dialog.DoModal(frame ? dialogs::OwnerWidget(frame->Handle()) : nullptr) != IDOK)
        return kCancelled;
    // Only what changed is written back, the name first.
    const bool nameChanged = dialog.name != WholeText(name);
    const bool descriptionChanged = dialog.description != WholeText(description);
    // The view carries the length, so zeros within the text reach the property. If writing the
    // name fails, the description is not tried.
    if (nameChanged)
        if (HRESULT hr = properties->put_Name(CComBSTR(std::wstring_view(dialog.name))); FAILED(hr))
            return hr;
    if (descriptionChanged)
        if (HRESULT hr = properties->put_Description(CComBSTR(std::wstring_view(dialog.description))); FAILED(hr))
            return hr;
    if (!nameChanged && !descriptionChanged)
        return S_OK;
    // The adapter of now: the document may have changed hands while the dialog was open.
    IGanttAdapter* adapter = owner_->CurrentAdapter();
    return adapter ? adapter->FilePropertiesUpdate() : E_FAIL;
}

} // namespace rux::shell
