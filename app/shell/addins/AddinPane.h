#pragma once
// A docking pane of the main frame as add-ins see it: one of the five
// built-in panes or a pane made for an add-in's window. The object asks the
// frame on every call, so it fails (E_FAIL) while there is no frame and after
// its pane was deleted, and never keeps a pointer to a window.

#include "app/shell/host/PaneHost.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <functional>

namespace rux::shell {

class AddinPane final : public ComObject<DispatchImpl<IPane>> {
public:
    // The frame's panes, or null while there is no frame.
    using FrameLookup = std::function<IPaneHost*()>;

    // barId is the pane's id in the frame; commandId is -1 for a built-in pane.
    AddinPane(FrameLookup frame, RuxPaneType type, UINT barId, LONG commandId);

    UINT BarId() const { return barId_; }
    RuxPaneType Type() const { return type_; }
    void SetIndex(LONG index) { index_ = index; }
    // The pane is gone (deleted, or its collection with it): calls fail from now on.
    void Detach();

    HRESULT get_Type(RuxPaneType* type) override;
    HRESULT get_Visible(VARIANT_BOOL* visible) override;
    HRESULT put_Visible(VARIANT_BOOL visible) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_hWnd(LONG* window) override;
    HRESULT put_hWnd(LONG window) override;
    HRESULT put_ImagePath(BSTR path) override;
    HRESULT Activate() override;
    HRESULT get_Index(LONG* index) override;

private:
    // The frame when it has this pane, else null.
    IPaneHost* Frame() const;

    FrameLookup frame_;
    RuxPaneType type_;
    UINT barId_;
    LONG commandId_;
    LONG index_ = -1;
};

} // namespace rux::shell
