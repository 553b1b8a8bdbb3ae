#pragma once
// A fill of the project view's rows under way in slices: where the walk of the
// task tree stands, what it gathered, and which of the steps after the rows
// comes next. Between two slices the rows above the walk are written, those
// below it not yet; the row list holds the written rows only.

#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/SheetRowCapacity.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <chrono>
#include <optional>
#include <vector>

namespace rux::taskscope {

struct FillProgress {
    // What comes after the rows, in this order, each done in steps of a row or of a block of rows: the
    // other-task font on every row, the group rows' font, the Depend and the Resources texts, the tree
    // columns with the hidden rows, and the tree glyphs.
    enum class Stage { Rows, Fonts, GroupFonts, Depend, Resources, Tree, Glyphs, Done };

    // One level of the walk: a task's subtasks (or the top tasks), the next to take and their depth.
    struct Level {
        CComPtr<ITasks> tasks;
        LONG count = 0;
        LONG next = 0;
        LONG depth = 0;
    };

    FillProgress(IGrid* sheet, LONG oldCount) : capacity(sheet), oldCount(oldCount) {}

    std::vector<Level> walk;
    SheetRowCapacity capacity;
    // The rows an earlier fill left: those below the new last row are emptied after the walk.
    LONG oldCount = 0;
    // The rows whose task shows subtasks: they take the group font once every row is written.
    std::vector<LONG> groupRows;
    Stage stage = Stage::Rows;
    // The next row of the stage under way, or for the group fonts the next of the group rows, from 0.
    LONG row = 0;
    // The sheet's drawing, held off from one slice to the next and let go a few times a second, when the
    // last rows were shown a while ago: a sheet that drew after every slice would take the program's time
    // drawing rather than filling.
    std::optional<RedrawOffScope> redrawOff;
    std::chrono::steady_clock::time_point shown;
};

} // namespace rux::taskscope
