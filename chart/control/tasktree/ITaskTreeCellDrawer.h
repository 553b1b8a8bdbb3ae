#pragma once
// Draws the icon of one cell of the task tree. Not reference counted.

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/gdi/objects/GdiTypes.h"

namespace rux::control {

class TaskTreeItem;

class ITaskTreeCellDrawer {
public:
    // Draws the item's cell of the column into the rectangle of the device context.
    virtual void DrawCell(TaskTreeItem& item, int column, const RECT& cell, HDC dc) = 0;

protected:
    ~ITaskTreeCellDrawer() = default;
};

} // namespace rux::control
