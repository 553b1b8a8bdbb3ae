#include "app/shell/addins/AddinPanes.h"

#include "app/shell/addins/NumberedItems.h"
#include "app/shell/commands/ShellCommandIds.h"

#include "platform/dispatch/EnumVariant.h"

namespace rux::shell {

AddinPanes::AddinPanes(AddinPane::FrameLookup frame) : frame_(std::move(frame))
{
    ListBuiltInPanes();
}

AddinPanes::~AddinPanes()
{
    ForgetFrame();
}

void AddinPanes::ForgetFrame()
{
    frame_ = nullptr;
    for (const auto& pane : panes_)
        pane->Detach();
}

void AddinPanes::ListBuiltInPanes()
{
    // A collection asked for before the frame existed gets the built-in panes
    // as soon as there is one; add-in panes need the frame, so none can be
    // listed before them.
    if (builtInsListed_ || !frame_ || !frame_())
        return;
    static const std::pair<RuxPaneType, UINT> kBuiltIn[] = {{ptTaskInfo, kTaskInfoPane},
                                                            {ptHelp, kHelpPane},
                                                            {ptGanttParts, kTemplatePane},
                                                            {ptTabletPC, kTabletHelpPane},
                                                            {ptTaskNote, kTaskNotePane}};
    std::vector<CComPtr<AddinPane>> listed;
    for (const auto& [type, id] : kBuiltIn) {
        listed.push_back(MakeComObject<AddinPane>(frame_, type, id, -1));
        if (!listed.back())
            return;
    }
    panes_.insert(panes_.begin(), listed.begin(), listed.end());
    builtInsListed_ = true;
    Renumber(panes_);
}

HRESULT AddinPanes::get__NewEnum(IUnknown** enumerator)
{
    ListBuiltInPanes();
    return CreateDispatchEnumerator(panes_, enumerator);
}

HRESULT AddinPanes::Item(LONG index, IPane** pane)
{
    ListBuiltInPanes();
    return NumberedItem(panes_, index, pane);
}

HRESULT AddinPanes::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    ListBuiltInPanes();
    *count = static_cast<LONG>(panes_.size());
    return S_OK;
}

HRESULT AddinPanes::Add(LONG window, BSTR iconPath, BSTR name, IPane** pane)
{
    if (pane == nullptr)
        return E_POINTER;
    *pane = nullptr;
    IPaneHost* frame = frame_ ? frame_() : nullptr;
    if (!frame)
        return E_FAIL;
    ListBuiltInPanes();
    UINT id = 0;
    if (!frame->CreateAddinPane(name ? std::wstring(name) : std::wstring(), id))
        return E_FAIL;
    CComPtr<AddinPane> created = MakeComObject<AddinPane>(frame_, ptCustom, id, static_cast<LONG>(id));
    if (!created) {
        frame->RemoveAddinPane(id);
        return E_OUTOFMEMORY;
    }
    panes_.push_back(created);
    created->SetIndex(static_cast<LONG>(panes_.size()) - 1);
    created->put_ImagePath(iconPath);
    // A window that cannot be shown leaves an empty pane.
    created->put_hWnd(window);
    *pane = created.Detach();
    return S_OK;
}

HRESULT AddinPanes::Delete(LONG index)
{
    ListBuiltInPanes();
    if (index < 0 || index >= static_cast<LONG>(panes_.size()))
        return E_INVALIDARG;
    const CComPtr<AddinPane> pane = panes_[static_cast<size_t>(index)];
    if (pane->Type() != ptCustom)
        return E_INVALIDARG;
    if (IPaneHost* frame = frame_ ? frame_() : nullptr)
        frame->RemoveAddinPane(pane->BarId());
    pane->Detach();
    panes_.erase(panes_.begin() + index);
    Renumber(panes_);
    return S_OK;
}

} // namespace rux::shell
