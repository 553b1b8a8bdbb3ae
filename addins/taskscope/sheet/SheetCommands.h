#pragma once
// What the project view does beyond showing the tasks, as the sheet half hands
// it the sheet's events: the context menu, export preparation, double clicks,
// row dragging, and the options page added and removed with the connection.

#include "addins/taskscope/sheet/SheetContext.h"

#include <memory>

namespace rux::taskscope {

class SheetCommands {
public:
    virtual ~SheetCommands() = default;
    virtual HRESULT RightClick(VARIANT_BOOL* handled) = 0;
    virtual HRESULT Export(VARIANT_BOOL before) = 0;
    virtual HRESULT DblClick(LONG col, LONG row) = 0;
    virtual HRESULT MouseDown(LONG x, LONG y) = 0;
    virtual HRESULT MouseMove(LONG x, LONG y) = 0;
    virtual HRESULT MouseUp(LONG x, LONG y) = 0;
    // At connection and disconnection: the options page, and the menu let go.
    virtual HRESULT AddOptionsPage() = 0;
    virtual HRESULT Remove() = 0;
};

// Made by the commands' own folder.
std::unique_ptr<SheetCommands> CreateSheetCommands(SheetContext& context);

} // namespace rux::taskscope
