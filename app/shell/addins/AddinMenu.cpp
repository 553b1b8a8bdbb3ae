#include "app/shell/addins/AddinMenu.h"

#include "app/shell/host/DocumentSite.h"
#include "app/shell/host/ProcessState.h"
#include "app/shell/host/ShellHost.h"

namespace rux::shell {

AddinMenuItem::AddinMenuItem() : caption_(L""), toolTip_(L"") {}

HRESULT AddinMenuItem::get_State(RuxMenuItemState* state)
{
    if (state == nullptr)
        return E_POINTER;
    *state = state_;
    return S_OK;
}

HRESULT AddinMenuItem::put_State(RuxMenuItemState state)
{
    state_ = state;
    return S_OK;
}

HRESULT AddinMenuItem::get_CommandID(ULONG* id)
{
    if (id == nullptr)
        return E_POINTER;
    *id = commandId_;
    return S_OK;
}

HRESULT AddinMenuItem::put_CommandID(ULONG id)
{
    commandId_ = id;
    return S_OK;
}

HRESULT AddinMenuItem::get_Caption(BSTR* caption)
{
    if (caption == nullptr)
        return E_POINTER;
    return caption_.CopyTo(caption);
}

HRESULT AddinMenuItem::put_Caption(BSTR caption)
{
    caption_ = caption;
    return S_OK;
}

HRESULT AddinMenuItem::get_ToolTip(BSTR* toolTip)
{
    if (toolTip == nullptr)
        return E_POINTER;
    return toolTip_.CopyTo(toolTip);
}

HRESULT AddinMenuItem::put_ToolTip(BSTR toolTip)
{
    toolTip_ = toolTip;
    return S_OK;
}

HRESULT AddinMenuItem::get_SubMenu(IMenu** subMenu)
{
    if (subMenu == nullptr)
        return E_POINTER;
    *subMenu = nullptr;
    if (state_ != MenuItemPopup)
        return E_FAIL;
    if (!subMenu_) {
        HRESULT hr = CreateComObject<AddinMenu>(uuidof<IMenu>(), reinterpret_cast<void**>(&subMenu_));
        if (FAILED(hr))
            return hr;
    }
    *subMenu = subMenu_;
    (*subMenu)->AddRef();
    return S_OK;
}

AddinMenu::AddinMenu() : events_(AddConnectionPoint(uuidof<_IMenuEvents>())) {}

HRESULT AddinMenu::Item(LONG index, IMenuItem** item)
{
    if (item == nullptr)
        return E_POINTER;
    *item = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        return E_INVALIDARG;
    *item = items_[static_cast<size_t>(index)];
    (*item)->AddRef();
    return S_OK;
}

HRESULT AddinMenu::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = static_cast<LONG>(items_.size());
    return S_OK;
}

HRESULT AddinMenu::Add(IMenuItem** item)
{
    if (item == nullptr)
        return E_POINTER;
    CComPtr<IMenuItem> created;
    HRESULT hr = CreateComObject<AddinMenuItem>(uuidof<IMenuItem>(), reinterpret_cast<void**>(&created));
    if (FAILED(hr))
        return hr;
    items_.push_back(created);
    *item = created.Detach();
    return S_OK;
}

HRESULT AddinMenu::Clear()
{
    items_.clear();
    return S_OK;
}

HRESULT AddinMenu::Show()
{
    DocumentSite* central = CurrentDocumentSite();
    IShellFrame* frame = central && central->Host() ? central->Host()->Frame() : nullptr;
    if (frame)
        frame->ShowAddinMenu(this);
    return S_OK;
}

HRESULT AddinMenu::FireClick(LONG itemId)
{
    return events_.ForEachSink<IDispatch>([&](IDispatch* sink) { return _IMenuEventsCall::Click(sink, itemId); });
}

bool AddinMenu::FireUpdateState(LONG itemId, bool& enabled, bool& checked)
{
    VARIANT_BOOL enable = VARIANT_FALSE;
    VARIANT_BOOL check = VARIANT_FALSE;
    const HRESULT hr = events_.ForEachSink<IDispatch>(
        [&](IDispatch* sink) { return _IMenuEventsCall::UpdateState(sink, itemId, &enable, &check); });
    if (FAILED(hr))
        return false;
    enabled = enable == VARIANT_TRUE;
    checked = check == VARIANT_TRUE;
    return true;
}

} // namespace rux::shell
