/*
 * Keeps what the commands ask of the host in public members that tests read and set directly.
 * ApplicationDouble is the root: it creates menus, hands out one panes object whose Add makes the
 * panes, and passes requests for the action handler to a separate object. Objects go out as
 * interface pointers with a reference for the caller, while the double holds its own, so a test
 * can still inspect them after the commands let go. Menus and panes are also event sources: the
 * add-in connects a sink first, and the Fire methods then call it as the host would.
 */
#pragma once
// The main program as the project view's commands see it: menus it makes and
// "shows" (the test then plays the user's requests on them), the parameter
// panes with their events, and the action handler. Members the commands do not
// use answer E_NOTIMPL.

#include "addins/taskscope/commands/tests/ActionHandlerDouble.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string>
#include <vector>

namespace rux::taskscope::tests {

// Declared early because an item holds a pointer to its submenu while a menu holds its items.
class MenuDouble;

class MenuItemDouble : public ComObject<DispatchImpl<IMenuItem>> {
public:
    RuxMenuItemState state = MenuItemString;
    ULONG id = 0;
    std::wstring caption;
    std::wstring toolTip;
    CComPtr<MenuDouble> subMenu;

    HRESULT get_State(RuxMenuItemState* value) override { return *value = state, S_OK; }
    HRESULT put_State(RuxMenuItemState value) override { return state = value, S_OK; }
    HRESULT get_CommandID(ULONG* value) override { return *value = id, S_OK; }
    HRESULT put_CommandID(ULONG value) override { return id = value, S_OK; }
    // Detach gives the new string to the caller, who must free it.
    HRESULT get_Caption(BSTR* value) override { return *value = CComBSTR(caption.c_str()).Detach(), S_OK; }
    // A null BSTR counts as an empty string, and a std::wstring must not be assigned a null
    // pointer.
    HRESULT put_Caption(BSTR value) override { return caption = value ? value : L"", S_OK; }
    HRESULT get_ToolTip(BSTR* value) override { return *value = CComBSTR(toolTip.c_str()).Detach(), S_OK; }
    HRESULT put_ToolTip(BSTR value) override { return toolTip = value ? value : L"", S_OK; }
    HRESULT get_SubMenu(IMenu** menu) override;
};

class MenuDouble : public ComObject<DispatchImpl<IMenu>, ConnectionPointContainerImpl> {
public:
    // The connection point belongs to the container base, which is built before this member, so
    // the reference stays valid for the menu's whole life.
    MenuDouble() : events_(AddConnectionPoint(uuidof<_IMenuEvents>())) {}

    std::vector<CComPtr<MenuItemDouble>> items;
    int shown = 0;

    // Lets a test see whether the add-in has connected its sink and whether it has let go again.
    ULONG Connections() const { return events_.ConnectionCount(); }
    HRESULT FireClick(LONG id)
    {
        return events_.ForEachSink<IDispatch>([&](IDispatch* sink) { return _IMenuEventsCall::Click(sink, id); });
    }
    // The state the add-in gives the item, starting from what the host passes in.
    HRESULT FireUpdateState(LONG id, VARIANT_BOOL& enabled, VARIANT_BOOL& checked)
    {
        // The sinks write straight into the caller's two variables. Without a connected sink both
        // keep the values passed in.
        return events_.ForEachSink<IDispatch>(
            [&](IDispatch* sink) { return _IMenuEventsCall::UpdateState(sink, id, &enabled, &checked); });
    }

    HRESULT Item(LONG index, IMenuItem** item) override
    {
        // Indexes start at 0: with two items 0 and 1 are valid, while -1 and 2 give E_INVALIDARG
        // and leave the out pointer alone.
        if (index < 0 || static_cast<size_t>(index) >= items.size())
            return E_INVALIDARG;
        return items[static_cast<size_t>(index)]->QueryInterface(IMenuItem::iid, reinterpret_cast<void**>(item));
    }
    HRESULT get_Count(LONG* count) override { return *count = static_cast<LONG>(items.size()), S_OK; }
    HRESULT Add(IMenuItem** item) override
    {
        // The list keeps one reference and QueryInterface adds the caller's, so the item outlives
        // the caller's release.
        items.push_back(MakeComObject<MenuItemDouble>());
        return items.back()->QueryInterface(IMenuItem::iid, reinterpret_cast<void**>(item));
    }
    HRESULT Clear() override { return items.clear(), S_OK; }
    // Returns at once and only counts, so the test can fire requests on the menu afterwards.
    HRESULT Show() override { return ++shown, S_OK; }

private:
    ConnectionPoint& events_;
};

// Defined down here because making a MenuDouble needs the complete class.
inline HRESULT MenuItemDouble::get_SubMenu(IMenu** menu)
{
    // Only an item in the popup state has a submenu, so put_State(MenuItemPopup) has to come
    // before this call.
    if (state != MenuItemPopup)
        return E_FAIL;
    // Made on the first request and kept, so later calls get the same menu with the items already
    // added.
    if (!subMenu)
        subMenu = MakeComObject<MenuDouble>();
    return subMenu->QueryInterface(IMenu::iid, reinterpret_cast<void**>(menu));
}

class ParameterPaneDouble : public ComObject<DispatchImpl<IParameterPane>, ConnectionPointContainerImpl> {
public:
    ParameterPaneDouble() : events_(AddConnectionPoint(uuidof<_IParameterPaneEvents>())) {}

    LONG window = 0;
    std::wstring caption;
    // Counts the StateModified calls, by which the page reports a change by the user.
    int modified = 0;

    HRESULT FireOK()
    {
        return events_.ForEachSink<IDispatch>(
            [](IDispatch* sink) { return _IParameterPaneEventsCall::ClickedOK(sink); });
    }
    HRESULT FireCancel()
    {
        return events_.ForEachSink<IDispatch>(
            [](IDispatch* sink) { return _IParameterPaneEventsCall::ClickedCancel(sink); });
    }
    HRESULT FireApply()
    {
        return events_.ForEachSink<IDispatch>(
            [](IDispatch* sink) { return _IParameterPaneEventsCall::ClickedApply(sink, 0); });
    }

    HRESULT get_Caption(BSTR* value) override { return *value = CComBSTR(caption.c_str()).Detach(), S_OK; }
    HRESULT put_Caption(BSTR value) override { return caption = value ? value : L"", S_OK; }
    HRESULT get_hWnd(LONG* value) override { return *value = window, S_OK; }
    HRESULT put_hWnd(LONG value) override { return window = value, S_OK; }
    // The same answer for each pane, whatever its place in the list.
    HRESULT get_Index(LONG* index) override { return *index = 0, S_OK; }
    HRESULT StateModified() override { return ++modified, S_OK; }

private:
    ConnectionPoint& events_;
};

class ParameterPanesDouble : public ComObject<DispatchImpl<IParameterPanes>> {
public:
    // Tests reach the panes through this list, since Item and the enumerator are not implemented.
    std::vector<CComPtr<ParameterPaneDouble>> panes;

    HRESULT get__NewEnum(IUnknown**) override { return E_NOTIMPL; }
    HRESULT Item(LONG, IParameterPane**) override { return E_NOTIMPL; }
    HRESULT get_Count(LONG* count) override { return *count = static_cast<LONG>(panes.size()), S_OK; }
    HRESULT Add(LONG window, BSTR caption, IParameterPane** pane) override
    {
        panes.push_back(MakeComObject<ParameterPaneDouble>());
        panes.back()->window = window;
        panes.back()->caption = caption ? caption : L"";
        return panes.back()->QueryInterface(IParameterPane::iid, reinterpret_cast<void**>(pane));
    }
    HRESULT Delete(LONG index) override
    {
        if (index < 0 || static_cast<size_t>(index) >= panes.size())
            return E_INVALIDARG;
        // Later panes move down by one index. A pane that the test still holds stays alive after
        // it leaves the list.
        panes.erase(panes.begin() + index);
        return S_OK;
    }
};

class ApplicationDouble : public ComObject<DispatchImpl<IApplication>> {
public:
    CComPtr<IDocumentData> document;
    // A test can clear this pointer to play a host without an action handler.
    CComPtr<ActionHandlerDouble> actions = MakeComObject<ActionHandlerDouble>();
    CComPtr<ParameterPanesDouble> parameterPanes = MakeComObject<ParameterPanesDouble>();
    std::vector<CComPtr<MenuDouble>> menus; // every menu made, the last one last
    LONG window = 0;                        // the program's window; none by default

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        // The handler is an object of its own, so the returned pointer counts references on it and
        // not on the application.
        if (riid == IActionHandler::iid) {
            if (!actions)
                return *object = nullptr, E_NOINTERFACE;
            return actions->QueryInterface(riid, object);
        }
        return ComObject<DispatchImpl<IApplication>>::QueryInterface(riid, object);
    }

    HRESULT CreateMenu(IMenu** menu) override
    {
        menus.push_back(MakeComObject<MenuDouble>());
        return menus.back()->QueryInterface(IMenu::iid, reinterpret_cast<void**>(menu));
    }
    HRESULT get_ParameterPanes(IParameterPanes** panes) override
    {
        return parameterPanes->QueryInterface(IParameterPanes::iid, reinterpret_cast<void**>(panes));
    }
    HRESULT get_DocumentData(IDocumentData** data) override
    {
        *data = document;
        // The pointer was copied out raw, so the caller's reference is added by hand. Without a
        // document the call still succeeds and gives null.
        if (document)
            document.p->AddRef();
        return S_OK;
    }

    HRESULT Connect(IUnknown*, BSTR, LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT Disconnect() override { return E_NOTIMPL; }
    HRESULT get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_Visible(VARIANT_BOOL) override { return E_NOTIMPL; }
    // With no window set the call fails and leaves the output untouched.
    HRESULT get_hWnd(LONG* value) override { return window != 0 ? (*value = window, S_OK) : E_NOTIMPL; }
    HRESULT Quit() override { return E_NOTIMPL; }
    HRESULT GetIsDocOpen(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT AddCommand(BSTR, ICommand**) override { return E_NOTIMPL; }
    HRESULT DeleteCommand(LONG) override { return E_NOTIMPL; }
    HRESULT get_Panes(IPanes**) override { return E_NOTIMPL; }
    HRESULT get_Version(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ObjectModelVersion(BSTR*) override { return E_NOTIMPL; }
};

} // namespace rux::taskscope::tests
