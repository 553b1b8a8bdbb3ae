/*
 * Runs the page that ties a document to a shared resource pool file. OnCommand sends each click to
 * one handler; the handlers that need a file first ask whether the document may use a pool, then
 * show the file dialog, then work on the chart's pool object. The text of the path box is the
 * page's own record of whether a pool is linked, and guids_ runs parallel to the rows of the
 * project list, so both must change together. Each handler sets the enabled state of the controls
 * it affects, as no central update does it.
 */
#include "app/options/poolpage/RuxParametersResourcePool.h"

#include "app/options/calendarpage/PageDialogs.h"

#include "platform/controls/CommonControls.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/win/services/DialogServices.h"

#include <QListWidget>

namespace rux::poolpage {

namespace {

using Page = RuxParametersResourcePool;

dialogs::DialogTemplate PoolPageTemplate()
{
    using namespace dialogs;
    DialogTemplate page;
    page.id = Page::kTemplateId;
    page.caption = L"diResourcePool";
    page.width = 260;
    page.height = 160;
    page.child = true;
    // The path box is read-only, so its text changes only through code, and the handlers can rely
    // on it to tell whether a pool is linked.
    page.controls = {
        CheckBox(Page::kUsePoolId, L"dichUseResourcesPool", {7, 7, 200, 10}, BS_AUTOCHECKBOX | WS_TABSTOP),
        StaticText(-1, L"diResourcePoolFile", {7, 23, 80, 8}),
        EditBox(Page::kPathId, {7, 33, 246, 14}, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP),
        Button(Page::kOpenId, L"dirpOpen", {7, 52, 58, 14}, WS_TABSTOP),
        Button(Page::kMergeId, L"dirpMerge", {69, 52, 58, 14}, WS_TABSTOP),
        Button(Page::kSaveId, L"dirpSave", {131, 52, 58, 14}, WS_TABSTOP),
        Button(Page::kCreateId, L"dirpCreate", {193, 52, 60, 14}, WS_TABSTOP),
        StaticText(-1, L"diProjectsInResourcePool", {7, 73, 200, 8}),
        ListBox(Page::kProjectsId, {7, 83, 246, 52}, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP),
        Button(Page::kRemoveId, L"dirpRemove", {193, 139, 60, 14}, WS_TABSTOP),
    };
    return page;
}

std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

} // namespace

// document_ is never null after construction, so the handlers use it unchecked. The context is
// kept by reference and must outlive the page.
RuxParametersResourcePool::RuxParametersResourcePool(options::ParametersSheetContext& context,
                                                     std::unique_ptr<PoolDocument> document)
    : PropertyPage(PoolPageTemplate()), context_(context),
      document_(document ? std::move(document) : std::make_unique<ContextPoolDocument>(context))
{
}

RuxParametersResourcePool::~RuxParametersResourcePool()
{
    // The window is destroyed here, while this class's members and overrides still exist; in the
    // base destructor they would be gone already.
    DestroyWindow();
}

// Fetches the pool anew on each call. The result is null without a chart or when the chart gives
// none, so callers must check it.
CComPtr<IResourcesPool> RuxParametersResourcePool::Pool() const
{
    CComPtr<IResourcesPool> pool;
    if (context_.chart)
        context_.chart->get_ResourcesPool(&pool);
    return pool;
}

void RuxParametersResourcePool::EnableItems(std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        EnableItem(id, enable);
}

bool RuxParametersResourcePool::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    TranslateDialog();
    // Create starts disabled with or without a pool: it becomes available when the user ticks the
    // switch.
    EnableItem(kCreateId, false);
    const CComPtr<IResourcesPool> pool = Pool();
    CComBSTR name;
    if (pool)
        pool->get_FileName(&name);
    // A pool object without a file name counts as no pool, just like a missing pool object.
    if (Text(name).empty()) {
        CheckButton(kUsePoolId, 0);
        EnableItems({kOpenId, kMergeId, kSaveId, kRemoveId, kProjectsId, kPathId}, false);
        return true;
    }
    CheckButton(kUsePoolId, 1);
    // Filling the list also disables Remove, which therefore stays out of the enabled set below
    // until a project is selected.
    FillProjectList();
    SetItemText(kPathId, Text(name));
    EnableItems({kOpenId, kMergeId, kSaveId, kProjectsId, kPathId}, true);
    return true;
}

bool RuxParametersResourcePool::OnApply()
{
    // This state arises when the switch was ticked but no Open or Create has put a path in the box
    // yet.
    if (IsButtonChecked(kUsePoolId) == BST_CHECKED && ItemText(kPathId).empty()) {
        optionspages::AskKey(L"sResourcePoolNeedsFile", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return PropertyPage::OnApply();
}

void RuxParametersResourcePool::FillProjectList()
{
    auto* list = ItemAs<QListWidget>(kProjectsId);
    // Both containers are emptied before the pool is fetched, so a missing pool leaves an empty
    // list and no stale GUIDs.
    guids_.clear();
    list->clear();
    const CComPtr<IResourcesPool> pool = Pool();
    if (pool) {
        CComBSTR guid;
        CComBSTR file;
        // Only S_OK continues the walk: S_FALSE at the end and any error code both stop it.
        for (HRESULT hr = pool->GetFirstProjectFile(&guid, &file); hr == S_OK;
             hr = pool->GetNextProjectFile(&guid, &file)) {
            list->addItem(QString::fromStdWString(Text(file)));
            guids_.push_back(Text(guid));
            // The strings are released before the next call writes into them; overwriting the raw
            // pointers would leak the previous texts.
            guid.Empty();
            file.Empty();
        }
    }
    EnableItem(kRemoveId, false);
}

bool RuxParametersResourcePool::OnCommand(int id, WORD code)
{
    // Tested ahead of the click filter, because a selection change arrives with a code other than
    // BN_CLICKED and would go to the base class.
    if (id == kProjectsId && code == LBN_SELCHANGE) {
        OnProjectSelected();
        return true;
    }
    if (code != BN_CLICKED)
        return PropertyPage::OnCommand(id, code);
    switch (id) {
    case kUsePoolId: OnUsePool(); return true;
    case kOpenId: OnOpen(); return true;
    case kMergeId: OnMerge(); return true;
    case kSaveId: OnSave(); return true;
    case kCreateId: OnCreate(); return true;
    case kRemoveId: OnRemove(); return true;
    default: return PropertyPage::OnCommand(id, code);
    }
}

void RuxParametersResourcePool::OnUsePool()
{
    // An automatic check box has already flipped when the click arrives, so this reads the new
    // state. Ticking links nothing yet: Merge and Save wait until Open or Create has set a pool
    // file.
    if (IsButtonChecked(kUsePoolId)) {
        EnableItems({kOpenId, kCreateId, kProjectsId, kPathId}, true);
        EnableItems({kMergeId, kSaveId}, false);
        return;
    }
    // A document that named a pool file no longer does: it asks to be saved, so that a close keeps the change.
    const bool linked = !ItemText(kPathId).empty();
    // The link state was read above because the path box is emptied further down. Unlinking runs
    // in either case, but a switch ticked and cleared again without a file leaves the document
    // unmarked.
    document_->UnlinkPool();
    if (linked)
        document_->MarkModified();
    EnableItems({kOpenId, kMergeId, kSaveId, kCreateId, kRemoveId, kProjectsId, kPathId}, false);
    SetItemText(kPathId, L"");
    ItemAs<QListWidget>(kProjectsId)->clear();
    guids_.clear();
}

bool RuxParametersResourcePool::DocumentMayUsePool()
{
    // An unknown answer refuses without a message, as there is nothing certain to tell the user.
    const std::optional<bool> isNew = document_->FileIsNew();
    if (!isNew)
        return false;
    // Unsaved changes count only in standalone mode: a modified document with a host passes. If
    // the modified state cannot be read, it counts as unmodified.
    if (*isNew || (document_->Standalone() && document_->IsModified().value_or(false))) {
        optionspages::AskKey(L"sPleaseFirstSaveDocument", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// An empty result means that no file was chosen, and callers then leave the pool alone. Saving
// asks before it overwrites a file; opening accepts only a file that exists.
std::wstring RuxParametersResourcePool::AskForPoolFile(bool save, const std::wstring& initialName)
{
    optionspages::FileRequest request;
    request.save = save;
    request.filterKey = L"sResourePoolFilter";
    request.defaultExtension = L"pool";
    request.initialName = initialName;
    request.flags = save ? OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT
                         : OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    return optionspages::AskForFile(request);
}

void RuxParametersResourcePool::OnOpen()
{
    if (!DocumentMayUsePool())
        return;
    const std::wstring path = AskForPoolFile(false, L"");
    // The document leaves its pool only once another was chosen: Cancel keeps the link.
    if (!path.empty()) {
        // The old link goes before the new pool is loaded; unlinking afterwards would detach the
        // document from the pool just opened.
        if (!ItemText(kPathId).empty())
            document_->UnlinkPool();
        const CComPtr<IResourcesPool> pool = Pool();
        // On failure the page returns before the path, the list and the buttons change.
        if (!pool || !LinkOpenedPool(*pool, path))
            return;
        SetItemText(kPathId, path);
        FillProjectList();
        EnableItems({kMergeId, kSaveId}, true);
        EnableItem(kCreateId, false);
    }
    SetModified(true);
}

// Loads the file and makes sure that it lists the open document. With no document open there is
// nothing to record, which counts as success; false means that a needed answer was not available.
bool RuxParametersResourcePool::LinkOpenedPool(IResourcesPool& pool, const std::wstring& path)
{
    const CComBSTR file(path.c_str());
    pool.LoadResourcesPool(file);
    const std::optional<bool> open = document_->IsDocOpen();
    if (!open)
        return false;
    if (!*open)
        return true;
    const std::optional<std::wstring> guid = document_->Guid();
    if (!guid)
        return false;
    CComBSTR recorded;
    // Anything but S_OK means the pool does not know this GUID. Only then is the document added
    // and the file written, so opening a pool that already lists it leaves the file untouched.
    if (pool.GetFileNameByGuid(CComBSTR(guid->c_str()), &recorded) != S_OK) {
        const std::optional<std::wstring> name = document_->FileName();
        if (!name)
            return false;
        pool.SetFileNameByGuid(CComBSTR(guid->c_str()), CComBSTR(name->c_str()));
        pool.SaveResourcesPool(file);
    }
    // Reached whether or not the document was listed before, since its link to the pool is new
    // either way.
    document_->MarkModified();
    return true;
}

void RuxParametersResourcePool::OnMerge()
{
    if (!DocumentMayUsePool())
        return;
    const std::wstring path = AskForPoolFile(false, L"");
    const CComPtr<IResourcesPool> pool = Pool();
    if (!path.empty() && pool) {
        CComBSTR previous;
        // Loading gives the pool the name of the chosen file, so the current name must be taken
        // first. With shared.pool in use and other.pool chosen, other.pool is loaded and
        // shared.pool is then merged into it.
        pool->get_FileName(&previous);
        pool->LoadResourcesPool(CComBSTR(path.c_str()));
        pool->MergeResourcesPool(previous);
        FillProjectList();
    }
    SetModified(true);
}

void RuxParametersResourcePool::OnSave()
{
    if (!DocumentMayUsePool())
        return;
    // The dialog starts from the linked file's path. Choosing another name writes the pool there,
    // while the path shown on the page stays the same.
    const std::wstring path = AskForPoolFile(true, ItemText(kPathId));
    const CComPtr<IResourcesPool> pool = Pool();
    if (!path.empty() && pool)
        pool->SaveResourcesPool(CComBSTR(path.c_str()));
    SetModified(true);
}

void RuxParametersResourcePool::OnCreate()
{
    if (!DocumentMayUsePool())
        return;
    const std::wstring path = AskForPoolFile(true, ItemText(kPathId));
    const CComPtr<IResourcesPool> pool = Pool();
    if (!path.empty() && pool) {
        const CComBSTR file(path.c_str());
        // The projects known so far are cleared, so the new file lists only the open document.
        pool->ClearProjectsInfo();
        pool->put_FileName(file);
        SetItemText(kPathId, path);
        const std::optional<bool> open = document_->IsDocOpen();
        if (!open)
            return;
        if (*open) {
            const std::optional<std::wstring> guid = document_->Guid();
            // The name is asked for only when the GUID was read, so the single check below covers
            // both failures.
            const std::optional<std::wstring> name = guid ? document_->FileName() : std::nullopt;
            if (!name)
                return;
            pool->SetFileNameByGuid(CComBSTR(guid->c_str()), CComBSTR(name->c_str()));
            document_->MarkModified();
        }
        // The list and the buttons change only after the file was written; a failed save leaves
        // Merge, Save and Create as they were.
        if (FAILED(pool->SaveResourcesPool(file)))
            return;
        FillProjectList();
        EnableItems({kSaveId, kMergeId}, true);
        EnableItem(kCreateId, false);
    }
    SetModified(true);
}

void RuxParametersResourcePool::OnProjectSelected()
{
    const int selected = ItemAs<QListWidget>(kProjectsId)->currentRow();
    // currentRow is -1 without a selection, so the sign is tested before the cast to size_t, which
    // would turn -1 into a huge index.
    if (selected < 0 || size_t(selected) >= guids_.size()) {
        EnableItem(kRemoveId, false);
        return;
    }
    CComPtr<ITaskTree> tree;
    CComBSTR guid;
    if (context_.chart && SUCCEEDED(context_.chart->get_TaskTree(&tree)) && tree)
        tree->get_GUID(&guid);
    // The open document cannot be removed from its own pool.
    EnableItem(kRemoveId, CurrentLocale()->Collate(guids_[size_t(selected)], Text(guid), false) != 0);
}

void RuxParametersResourcePool::OnRemove()
{
    // Disabled at once, so a further removal needs a new selection.
    EnableItem(kRemoveId, false);
    auto* list = ItemAs<QListWidget>(kProjectsId);
    const int selected = list->currentRow();
    const CComPtr<IResourcesPool> pool = Pool();
    if (selected < 0 || size_t(selected) >= guids_.size() || !pool)
        return;
    pool->EraseGuid(CComBSTR(guids_[size_t(selected)].c_str()));
    // takeItem hands the item over to the caller, hence the delete. The GUID at the same index
    // goes next, which keeps guids_ in step with the rows.
    delete list->takeItem(selected);
    guids_.erase(guids_.begin() + selected);
    SetModified(true);
}

} // namespace rux::poolpage
