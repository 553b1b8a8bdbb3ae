#include "app/shell/actions/FileActions.h"

#include "app/shell/actions/FileDialogs.h"
#include "app/shell/host/ShellHost.h"
#include "app/taskui/pane/TaskPanesController.h"

#include "common/files/WidePath.h"
#include "common/settings/Translator.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/files/ReplacementFile.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/shell/PathApi.h"
#include "platform/shell/WaitCursor.h"

#include <filesystem>
#include <vector>

using rux::common::PathFromWide;
using rux::common::Translator;

// The File commands that write the document: save, save as, export and the
// save prompt.
namespace rux::shell {

namespace {

std::wstring Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

std::wstring Text(BSTR text)
{
    return text ? std::wstring(text) : std::wstring();
}

// The file name of a path, as the document title shows it.
std::wstring FileNamePart(const std::wstring& path)
{
    wchar_t full[4096] = {};
    if (GetFullPathNameW(path.c_str(), 4096, full, nullptr) == 0)
        return path;
    return PathFindFileNameW(full);
}

} // namespace

HRESULT FileActions::SaveModified()
{
    VARIANT_BOOL modified = VARIANT_FALSE;
    owner_->Document().get_IsModified(&modified);
    if (modified != VARIANT_TRUE)
        return S_OK;
    // A program nobody sees (run by automation, its window hidden) has nobody
    // to answer: the changes stay, and the caller hears why at once instead of
    // waiting for ever on a question no one is shown.
    IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr;
    if (frame == nullptr || !frame->IsVisible())
        return ReportError(E_ABORT, Tr(L"sAppTitle").c_str(),
                           (Tr(L"sUnsavedChangesUnasked") + L" " + documentName_).c_str());
    const std::wstring text = Tr(L"sSaveChanges") + L" " + documentName_ + L" ?";
    switch (owner_->ShowMessage(text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        pane::TaskPanesController::Instance().CommitTaskNote();
        owner_->NotifyFileSave(L"");
        if (HRESULT hr = SaveDocument(false); hr != S_OK)
            return hr;
        return S_OK;
    case IDNO: return S_OK;
    default: return kCancelled;
    }
}

HRESULT FileActions::SaveDocument(bool quiet)
{
    // The note being written belongs in the file.
    pane::TaskPanesController::Instance().CommitTaskNote();
    IGanttAdapter* adapter = owner_->CurrentAdapter();
    if (!adapter)
        return E_FAIL;
    VARIANT_BOOL isNew = VARIANT_FALSE;
    if (HRESULT hr = adapter->get_FileIsNew(&isNew); FAILED(hr))
        return hr;
    if (isNew != VARIANT_FALSE)
        return quiet ? E_FAIL : OnFileSaveAs();
    CComBSTR fileName;
    adapter->get_FileName(&fileName);
    if (rux::files::IsWriteProtected(PathFromWide(Text(fileName))))
        return SaveReadOnlyElsewhere(Text(fileName), quiet);
    // Add-ins hear of the save before it; the undo history goes only once the
    // document is safely written.
    owner_->NotifyFileSave(L"");
    HRESULT hr;
    {
        WaitCursor wait;
        hr = adapter->FileSave();
    }
    if (FAILED(hr)) {
        if (!quiet)
            owner_->ReportAdapterError();
        return hr;
    }
    if (IGanttChartControl* chart = owner_->ChartControl())
        chart->ClearUndoRedo();
    owner_->DiscardAutoSaveCopy();
    RewriteResourcePool();
    return hr;
}

HRESULT FileActions::OnFileSaveAs()
{
    pane::TaskPanesController::Instance().CommitTaskNote();
    IGanttAdapter* adapter = owner_->CurrentAdapter();
    if (!adapter)
        return E_FAIL;
    CComPtr<IAdapterDocTypes> types;
    LONG count = 0;
    std::vector<SaveTypeRow> rows;
    if (SUCCEEDED(adapter->GetDocTypes(&types)) && types && SUCCEEDED(types->get_Count(&count))) {
        for (LONG index = 0; index < count; ++index) {
            CComBSTR name, extension;
            types->get_FilterNames(index, &name);
            types->get_Extensions(index, &extension);
            // Documents are never written in the old package form.
            if (Text(extension) == L"rux2")
                continue;
            rows.push_back({Tr(Text(name)), Text(extension), index});
        }
    }
    // The document's own type is offered first; an old package proposes the current one.
    long currentType = owner_->CurrentDocTypeIndex();
    CComBSTR current;
    if (types && SUCCEEDED(types->get_Extensions(currentType, &current)) && Text(current) == L"rux2")
        for (const SaveTypeRow& row : rows)
            if (row.extension == L"rux3") {
                currentType = row.index;
                break;
            }
    CComBSTR fileName;
    adapter->get_FileName(&fileName);
    std::wstring initial = Tr(Text(fileName));
    std::vector<wchar_t> buffer(initial.begin(), initial.end());
    buffer.push_back(L'\0');
    PathRemoveExtensionW(buffer.data());
    const SaveTypeRow* chosen = nullptr;
    const std::wstring path = AskForSaveName(rows, currentType, buffer.data(), &chosen);
    if (path.empty())
        return kCancelled;
    const HRESULT hr = SaveDocumentAs(path, false);
    // The document now has the type it was written as.
    if (SUCCEEDED(hr) && chosen)
        owner_->SetCurrentAdapter(adapter, chosen->index);
    return hr;
}

std::wstring FileActions::AskForSaveName(const std::vector<SaveTypeRow>& rows, long initialType,
                                         const std::wstring& initialName, const SaveTypeRow** chosen)
{
    std::wstring filter;
    std::vector<std::wstring> extensions;
    DWORD initialRow = 1;
    for (const SaveTypeRow& row : rows) {
        filter += row.filterName + L"|*." + row.extension + L"|";
        extensions.push_back(row.extension);
        if (row.index == initialType)
            initialRow = static_cast<DWORD>(extensions.size());
    }
    if (!filter.empty())
        filter += L"|";
    IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr;
    HWND owner = frame ? frame->Handle() : nullptr;
    std::wstring name = initialName;
    for (;;) {
        DWORD row = initialRow;
        // No default extension: the chosen type's is added here, where the
        // question about an existing file can follow the name really written.
        const std::wstring typed = AskForFile(true, owner, filter, L"", name, kSaveFlags, &row, initialRow);
        if (typed.empty())
            return {};
        const SaveTypeRow* type = row >= 1 && row <= rows.size() ? &rows[row - 1] : nullptr;
        const std::wstring path = type ? WithTypeExtension(typed, type->extension, extensions) : typed;
        if (chosen)
            *chosen = type;
        // The dialog has asked about the name typed; a name completed here is asked about here.
        std::error_code ignored;
        if (path == typed || !std::filesystem::exists(PathFromWide(path), ignored))
            return path;
        const std::wstring question = Tr(L"sReplaceExistingFile") + L"\n\n" + path;
        if (owner_->ShowMessage(question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES)
            return path;
        // The file stays; the dialog comes back with the name for another choice.
        name = path;
        initialRow = row;
    }
}

HRESULT FileActions::SaveDocumentAs(const std::wstring& path, bool quiet)
{
    IGanttAdapter* adapter = owner_->CurrentAdapter();
    if (!adapter)
        return E_FAIL;
    if (rux::files::IsWriteProtected(PathFromWide(path)))
        return SaveReadOnlyElsewhere(path, quiet);
    owner_->NotifyFileSave(L"");
    HRESULT hr;
    {
        WaitCursor wait;
        hr = adapter->FileSaveAs(CComBSTR(path.c_str()));
    }
    if (FAILED(hr)) {
        if (!quiet)
            owner_->ReportAdapterError();
        return hr;
    }
    if (IGanttChartControl* chart = owner_->ChartControl())
        chart->ClearUndoRedo();
    owner_->DiscardAutoSaveCopy();
    if (owner_->Host())
        owner_->Host()->AddRecentFile(path);
    SetDocumentTitle(FileNamePart(path));
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<IResourcesPool> pool;
    CComPtr<ITaskTree> tree;
    if (chart && SUCCEEDED(chart->get_ResourcesPool(&pool)) && pool &&
        SUCCEEDED(owner_->Document().get_TaskTree(&tree)) && tree) {
        CComBSTR guid;
        tree->get_GUID(&guid);
        pool->SetFileNameByGuid(guid, CComBSTR(path.c_str()));
    }
    RewriteResourcePool();
    return hr;
}

HRESULT FileActions::SaveReadOnlyElsewhere(const std::wstring& path, bool quiet)
{
    if (quiet)
        return E_ACCESSDENIED;
    const std::wstring text = L"\"" + path + L"\" " + Tr(L"sReadOnlyDocument");
    if (owner_->ShowMessage(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return kCancelled;
    return OnFileSaveAs();
}

HRESULT FileActions::OnFileExport()
{
    pane::TaskPanesController::Instance().CommitTaskNote();
    IGanttAdapter* current = owner_->CurrentAdapter();
    const std::vector<DocTypeEntry> entries = BuildFileFilter(current, owner_->CurrentDocTypeIndex());
    if (entries.empty()) {
        owner_->ShowMessage(Tr(L"sSyncMM"), MB_OK | MB_ICONWARNING);
        return S_OK;
    }
    const int row = ChooseDocType(entries, L"diExportDocument");
    if (row < 0)
        return kCancelled;
    const DocTypeEntry& entry = entries[static_cast<size_t>(row)];
    const std::wstring path = AskForSaveName({{entry.filter, entry.extension, entry.index}}, entry.index, L"");
    if (path.empty())
        return kCancelled;
    WaitCursor wait;
    owner_->NotifyFileSave(L"");
    const HRESULT hr = entry.adapter->FileExport(entry.index, CComBSTR(path.c_str()), VARIANT_FALSE);
    if (FAILED(hr))
        owner_->ReportAdapterError();
    return hr;
}

} // namespace rux::shell
