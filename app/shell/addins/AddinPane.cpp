#include "app/shell/addins/AddinPane.h"

#include "platform/oleaut/text/Bstr.h"

namespace rux::shell {

AddinPane::AddinPane(FrameLookup frame, RuxPaneType type, UINT barId, LONG commandId)
    : frame_(std::move(frame)), type_(type), barId_(barId), commandId_(commandId)
{
}

void AddinPane::Detach()
{
    frame_ = nullptr;
    index_ = -1;
}

IPaneHost* AddinPane::Frame() const
{
    IPaneHost* frame = frame_ ? frame_() : nullptr;
    return frame && frame->HasPane(barId_) ? frame : nullptr;
}

HRESULT AddinPane::get_Type(RuxPaneType* type)
{
    if (type == nullptr)
        return E_POINTER;
    *type = type_;
    return S_OK;
}

HRESULT AddinPane::get_Visible(VARIANT_BOOL* visible)
{
    if (visible == nullptr)
        return E_POINTER;
    IPaneHost* frame = Frame();
    *visible = frame && frame->IsPaneShown(barId_) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT AddinPane::put_Visible(VARIANT_BOOL visible)
{
    IPaneHost* frame = Frame();
    if (!frame)
        return E_FAIL;
    frame->ShowPane(barId_, visible == VARIANT_TRUE);
    return S_OK;
}

HRESULT AddinPane::get_Name(BSTR* name)
{
    if (name == nullptr)
        return E_POINTER;
    *name = nullptr;
    IPaneHost* frame = Frame();
    if (!frame)
        return E_FAIL;
    *name = SysAllocString(frame->PaneTitle(barId_).c_str());
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT AddinPane::put_Name(BSTR name)
{
    IPaneHost* frame = Frame();
    if (!frame)
        return E_FAIL;
    frame->SetPaneTitle(barId_, name ? std::wstring(name) : std::wstring());
    return S_OK;
}

HRESULT AddinPane::get_hWnd(LONG* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = 0;
    IPaneHost* frame = Frame();
    const HWND content = frame ? frame->PaneContent(barId_) : nullptr;
    if (!content)
        return E_FAIL;
    *window = HandleToLong(content);
    return S_OK;
}

HRESULT AddinPane::put_hWnd(LONG window)
{
    IPaneHost* frame = Frame();
    if (!frame || window == 0)
        return E_FAIL;
    return frame->SetPaneContent(barId_, HandleFromLong<HWND>(window)) ? S_OK : E_FAIL;
}

HRESULT AddinPane::put_ImagePath(BSTR path)
{
    // A built-in pane has no command of its own to carry a picture.
    IPaneHost* frame = Frame();
    if (frame && commandId_ >= 0)
        frame->SetPaneImage(static_cast<UINT>(commandId_), path ? std::wstring(path) : std::wstring());
    return S_OK;
}

HRESULT AddinPane::Activate()
{
    IPaneHost* frame = Frame();
    if (!frame)
        return E_FAIL;
    frame->ActivatePane(barId_);
    return S_OK;
}

HRESULT AddinPane::get_Index(LONG* index)
{
    if (index == nullptr)
        return E_POINTER;
    *index = index_;
    return S_OK;
}

} // namespace rux::shell
