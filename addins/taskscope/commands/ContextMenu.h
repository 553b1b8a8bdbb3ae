#pragma once
// The project view's context menu: built anew at each right click from a menu
// the host makes, with four task commands of the main program, a sub-menu that
// shows or hides each data column, input from list and the editing of field
// names. The host shows it and asks for the items' states and reports the
// chosen item through the one connection the add-in keeps on the current menu.

#include "addins/skeleton/EventSink.h"
#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// Command ids of the menu items.
enum ProjectMenuItem : LONG {
    kMenuCopy = 0,
    kMenuInsertTask = 1,
    kMenuDeleteTask = 2,
    kMenuProperties = 3,
    kMenuFirstColumn = 4, // ids 4 to 15 show or hide a data column
    kMenuLastColumn = 15,
    kMenuInputFromList = 16,
    kMenuEditNames = 17,
};

// The data column of a column item, null for other ids.
const wchar_t* MenuItemColumn(LONG itemId);

class ContextMenu final : private _IMenuEventsHandler {
public:
    explicit ContextMenu(SheetContext& context) : context_(context) {}
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    // Replaces the current menu by a new one and shows it; handled turns TRUE once it was shown.
    HRESULT RightClick(VARIANT_BOOL* handled);
    // Ends the connection and lets the menu go (at disconnection).
    HRESULT Release();

    // The host's requests on the current menu.
    HRESULT Click(LONG itemId) override;
    HRESULT UpdateState(LONG itemId, VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;

private:
    HRESULT Build(IMenu* menu);

    SheetContext& context_;
    CComPtr<IMenu> menu_;
    rux::addin::EventSink<_IMenuEvents> events_;
};

} // namespace rux::taskscope
