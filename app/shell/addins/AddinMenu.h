#pragma once
// Pop-up menus that add-ins build: a menu is a list of items (strings,
// separators and sub-menus) that the main frame shows at the cursor; the
// choice and the state requests come back through _IMenuEvents with the
// item's own command number.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <vector>

namespace rux::shell {

class AddinMenuItem final : public ComObject<DispatchImpl<IMenuItem>> {
public:
    AddinMenuItem();
    HRESULT get_State(RuxMenuItemState* state) override;
    HRESULT put_State(RuxMenuItemState state) override;
    HRESULT get_CommandID(ULONG* id) override;
    HRESULT put_CommandID(ULONG id) override;
    HRESULT get_Caption(BSTR* caption) override;
    HRESULT put_Caption(BSTR caption) override;
    HRESULT get_ToolTip(BSTR* toolTip) override;
    HRESULT put_ToolTip(BSTR toolTip) override;
    HRESULT get_SubMenu(IMenu** subMenu) override;

private:
    RuxMenuItemState state_ = MenuItemString;
    ULONG commandId_ = 0;
    CComBSTR caption_;
    CComBSTR toolTip_;
    CComPtr<IMenu> subMenu_;
};

class AddinMenu final : public ComObject<DispatchImpl<IMenu>, ConnectionPointContainerImpl> {
public:
    AddinMenu();
    HRESULT Item(LONG index, IMenuItem** item) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT Add(IMenuItem** item) override;
    HRESULT Clear() override;
    HRESULT Show() override;

    HRESULT FireClick(LONG itemId);
    // Enabled and checked count only as VARIANT_TRUE; false when the firing failed.
    bool FireUpdateState(LONG itemId, bool& enabled, bool& checked);

private:
    std::vector<CComPtr<IMenuItem>> items_;
    ConnectionPoint& events_;
};

} // namespace rux::shell
