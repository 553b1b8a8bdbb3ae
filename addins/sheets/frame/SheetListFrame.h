#pragma once
// The frame that the user-sheet and snapshot add-ins share: any number of
// sheets of their own in the document, found by their "ProgID" tag, one event
// connection per sheet, and a pop-up menu behind the add-in's command that adds
// a sheet, deletes the selected one or switches to one of them.

#include "addins/sheets/frame/SheetAddinHost.h"
#include "addins/sheets/frame/SheetConnections.h"

#include <vector>

namespace rux::sheets {

// The tag of the add-in's sheets and the keys of its menu.
struct SheetListTexts {
    const wchar_t* tag;
    const wchar_t* addCaption;
    const wchar_t* addTip;
    const wchar_t* deleteCaption;
    const wchar_t* deleteTip;
    const wchar_t* deleteQuestion;
};

// What the add-in does for the frame.
class SheetListOwner {
public:
    virtual HRESULT AddSheet() = 0;             // menu item 0
    virtual HRESULT OnSelectSheet(LONG id) = 0; // the add-in's own SelectSheet handler
    virtual HRESULT OnDeselectSheet() = 0;      // its own DeselectSheet handler
    virtual bool SheetSelected() const = 0;     // one of its sheets is the selected one
    virtual _IGridEventsHandler& SheetEvents() = 0;
    virtual HRESULT OnFileSave() { return S_OK; }
    // The own sheets were forgotten: a document opens or closes.
    virtual void OnSheetsUnbound() {}

protected:
    ~SheetListOwner() = default;
};

// The message box's caption for the delete question.
inline constexpr const wchar_t* kSheetAddinCaption = L"RuxGantt 2.0";

class SheetListFrame : private _IDocumentEventsHandler, private _ICommandEventsHandler {
public:
    SheetListFrame(const SheetListTexts& texts, SheetListOwner& owner);
    ~SheetListFrame() override;
    SheetListFrame(const SheetListFrame&) = delete;
    SheetListFrame& operator=(const SheetListFrame&) = delete;

    // The command (its click shows the menu) and the document's events.
    HRESULT AddCommand(const wchar_t* textKey, const wchar_t* imageName);
    HRESULT AdviseDocument() { return host.AdviseDocument(*this); }
    _IDocumentEventsHandler& DocumentEvents() { return *this; }
    _ICommandEventsHandler& CommandEvents() { return *this; }
    _IMenuEventsHandler& MenuEvents() { return menuEvents_; }

    HRESULT AdviseSheet(IGrid* sheet) { return connections_.Advise(sheet, owner_.SheetEvents()); }
    HRESULT UnadviseSheet(IGrid* sheet) { return connections_.Unadvise(sheet); }
    const SheetConnections& Connections() const { return connections_; }

    // The FileOpen handler: finds, connects and switches on the own sheets and
    // runs the owner's SelectSheet for an active one.
    HRESULT BindOwnSheets();
    // The FileClose handler: every own sheet unadvised, the list emptied.
    HRESULT UnbindOwnSheets();
    HRESULT ShowSheetMenu();
    HRESULT MenuClick(LONG itemId);
    HRESULT MenuUpdateState(LONG itemId, VARIANT_BOOL* enabled, VARIANT_BOOL* checked);
    // Deletes the sheet CurrentSheetId names when it is an own sheet; marks the
    // document modified in every case.
    HRESULT DeleteCurrentSheet();
    // Unadvises the menu's events and releases it.
    void ReleaseMenu();

    SheetAddinHost host;
    std::vector<CComPtr<IGrid>> ownSheets;
    LONG currentSheetId = -1;
    CComPtr<IMenu> menu;

private:
    class MenuHandler : public _IMenuEventsHandler {
    public:
        explicit MenuHandler(SheetListFrame& frame) : frame_(frame) {}
        HRESULT Click(LONG itemId) override { return frame_.MenuClick(itemId); }
        HRESULT UpdateState(LONG itemId, VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override
        {
            return frame_.MenuUpdateState(itemId, enabled, checked);
        }

    private:
        SheetListFrame& frame_;
    };

    // Document events.
    HRESULT FileOpen(BSTR) override { return BindOwnSheets(); }
    HRESULT FileSave(BSTR) override { return owner_.OnFileSave(); }
    HRESULT FileClose(BSTR) override { return UnbindOwnSheets(); }
    // Command events: enabled and unchecked whatever the host's state.
    HRESULT Click() override { return ShowSheetMenu(); }
    HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;

    HRESULT AddMenuItem(const CComBSTR& caption, const CComBSTR& tip, ULONG commandId);
    HRESULT AskToDelete();

    const SheetListTexts& texts_;
    SheetListOwner& owner_;
    SheetConnections connections_;
    MenuHandler menuEvents_{*this};
    rux::addin::EventSink<_IMenuEvents> menuSink_;
};

} // namespace rux::sheets
