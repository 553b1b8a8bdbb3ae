/*
 * Gives an add-in a working application object whose state lives in plain members, so a test can
 * drive the add-in through COM interfaces and then look at what it did. AddCommand and CreateMenu
 * make a double, keep one reference and pass another to the caller through HandOut, so the test
 * sees the very objects the add-in configures. Events run the other way: Click and Enabled call
 * the sinks on a double's connection point, so they reach an add-in only once it has subscribed
 * there. The document has to be assigned before get_DocumentData can yield anything but null.
 */
#pragma once
// The application as the sheet add-ins see it: it hands out the document,
// commands whose events the test fires, and menus that write down their items
// and whether they were shown, whose events the test fires too.

#include "addins/sheets/tests/DocumentDouble.h"

#include <memory>

namespace rux::sheets::tests {

// The object through the interface, with a reference of the caller's own.
template <class Interface, class Object>
HRESULT HandOut(Object* object, Interface** out)
{
    *out = object;
    // A COM out-pointer carries a reference that the receiver releases, so one is added here. A
    // null object still answers S_OK with a null pointer, which callers must be ready for.
    if (object != nullptr)
        object->AddRef();
    return S_OK;
}

class CommandDouble : public ComObject<DispatchImpl<ICommand>, ConnectionPointContainerImpl> {
public:
    // Base classes are built before members, so AddConnectionPoint can already be used to bind the
    // reference.
    explicit CommandDouble(LONG id) : events(AddConnectionPoint(uuidof<_ICommandEvents>())), id_(id) {}
    ConnectionPoint& events;
    CComBSTR toolTip, imagePath;
    RuxGUIPlace place{};

    HRESULT get_ID(LONG* id) override
    {
        *id = id_;
        return S_OK;
    }
    HRESULT get_ToolTip(BSTR* text) override { return toolTip.CopyTo(text); }
    HRESULT put_ToolTip(BSTR text) override
    {
        // The assignment copies the text, so the caller goes on owning the BSTR it passed in.
        toolTip = text;
        return S_OK;
    }
    HRESULT get_GUIPlace(RuxGUIPlace* value) override
    {
        *value = place;
        return S_OK;
    }
    HRESULT put_GUIPlace(RuxGUIPlace value) override
    {
        place = value;
        return S_OK;
    }
    HRESULT get_ImagePath(BSTR* path) override { return imagePath.CopyTo(path); }
    HRESULT put_ImagePath(BSTR path) override
    {
        imagePath = path;
        return S_OK;
    }
    // Plays the user's click: every subscribed sink is called, and the caller gets whatever
    // ForEachSink returns for them.
    HRESULT Click() const
    {
        return events.ForEachSink<IDispatch>([](IDispatch* sink) { return _ICommandEventsCall::Click(sink); });
    }

private:
    LONG id_;
};

class MenuItemDouble : public ComObject<DispatchImpl<IMenuItem>> {
public:
    // A new item starts as a string item with command id 0 and empty texts until the add-in fills
    // it in.
    RuxMenuItemState state = MenuItemString;
    ULONG commandId = 0;
    CComBSTR caption, toolTip;

    HRESULT get_State(RuxMenuItemState* value) override
    {
        *value = state;
        return S_OK;
    }
    HRESULT put_State(RuxMenuItemState value) override
    {
        state = value;
        return S_OK;
    }
    HRESULT get_CommandID(ULONG* value) override
    {
        *value = commandId;
        return S_OK;
    }
    HRESULT put_CommandID(ULONG value) override
    {
        commandId = value;
        return S_OK;
    }
    HRESULT get_Caption(BSTR* text) override { return caption.CopyTo(text); }
    HRESULT put_Caption(BSTR text) override
    {
        caption = text;
        return S_OK;
    }
    HRESULT get_ToolTip(BSTR* text) override { return toolTip.CopyTo(text); }
    HRESULT put_ToolTip(BSTR text) override
    {
        toolTip = text;
        return S_OK;
    }
    HRESULT get_SubMenu(IMenu**) override { return E_NOTIMPL; }
};

class MenuDouble : public ComObject<DispatchImpl<IMenu>, ConnectionPointContainerImpl> {
public:
    MenuDouble() : events(AddConnectionPoint(uuidof<_IMenuEvents>())) {}
    ConnectionPoint& events;
    std::vector<CComPtr<MenuItemDouble>> items;
    int shown = 0;

    // Positions count from zero: with two items, 0 and 1 are valid, while 2 and -1 give
    // E_INVALIDARG and leave the out-pointer untouched.
    HRESULT Item(LONG index, IMenuItem** item) override
    {
        if (index < 0 || static_cast<size_t>(index) >= items.size())
            return E_INVALIDARG;
        return HandOut<IMenuItem>(items[static_cast<size_t>(index)].p, item);
    }
    HRESULT get_Count(LONG* count) override
    {
        *count = static_cast<LONG>(items.size());
        return S_OK;
    }
    HRESULT Add(IMenuItem** item) override
    {
        // The item is appended blank and the add-in fills it in through the returned pointer; the
        // list holds the same object, so later changes show up here too.
        items.push_back(MakeComObject<MenuItemDouble>());
        return HandOut<IMenuItem>(items.back().p, item);
    }
    HRESULT Clear() override
    {
        // Drops only the menu's own references, so an item the add-in still holds lives on. The
        // shown counter is not reset.
        items.clear();
        return S_OK;
    }
    HRESULT Show() override
    {
        // No window opens and nothing is chosen; a test follows up with Click to play the choice.
        ++shown;
        return S_OK;
    }
    // The id goes to the sinks as given, without checking that an item carries it.
    HRESULT Click(LONG id) const
    {
        return events.ForEachSink<IDispatch>([id](IDispatch* sink) { return _IMenuEventsCall::Click(sink, id); });
    }
    // The enabled state the add-in gives the item.
    bool Enabled(LONG id) const
    {
        // Both start at the value that makes the result false, so a sink must write both of them.
        // With no sink, or one that leaves them alone, the answer is false.
        VARIANT_BOOL enabled = VARIANT_FALSE, checked = VARIANT_TRUE;
        events.ForEachSink<IDispatch>(
            [&](IDispatch* sink) { return _IMenuEventsCall::UpdateState(sink, id, &enabled, &checked); });
        return enabled == VARIANT_TRUE && checked == VARIANT_FALSE;
    }
};

class ApplicationDouble : public ComObject<DispatchImpl<IApplication>> {
public:
    CComPtr<DocumentDouble> document;
    // Set independently of the document pointer, so a test can report a closed document while one
    // is still assigned.
    bool documentOpen = true;
    std::vector<CComPtr<CommandDouble>> commands;
    CComPtr<MenuDouble> menu; // the last one made

    HRESULT get_DocumentData(IDocumentData** data) override { return HandOut<IDocumentData>(document.p, data); }
    HRESULT GetIsDocOpen(VARIANT_BOOL* open) override
    {
        *open = documentOpen ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_hWnd(LONG* window) override
    {
        *window = 0;
        return S_OK;
    }
    HRESULT AddCommand(BSTR, ICommand** command) override
    {
        // Ids run upwards from 100: the first command gets 100, the second 101. A deleted
        // command's id is not given out again.
        commands.push_back(MakeComObject<CommandDouble>(nextId_++));
        return HandOut<ICommand>(commands.back().p, command);
    }
    HRESULT DeleteCommand(LONG id) override
    {
        // An unknown id removes nothing and still answers S_OK. A removed command lives on while
        // the add-in holds a reference to it.
        std::erase_if(commands, [id](const CComPtr<CommandDouble>& command) {
            LONG own = 0;
            command->get_ID(&own);
            return own == id;
        });
        return S_OK;
    }
    HRESULT CreateMenu(IMenu** made) override
    {
        // Replaces the previous menu here; an add-in that kept its own reference to the earlier
        // one can still use it.
        menu = MakeComObject<MenuDouble>();
        return HandOut<IMenu>(menu.p, made);
    }
    HRESULT Connect(IUnknown*, BSTR, LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT Disconnect() override { return E_NOTIMPL; }
    HRESULT get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_Visible(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT Quit() override { return E_NOTIMPL; }
    HRESULT get_Panes(IPanes**) override { return E_NOTIMPL; }
    HRESULT get_Version(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ObjectModelVersion(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ParameterPanes(IParameterPanes**) override { return E_NOTIMPL; }

private:
    LONG nextId_ = 100;
};

} // namespace rux::sheets::tests
