#pragma once
// The project view's keys and its answer to which tasks are selected. Task
// commands are the main program's (through its action handler, on the task
// selected there); priority and progress change here without opening a cell.
// While the view is sortable no key acts and no task is reported.

#include "addins/taskscope/sheet/SheetContext.h"

#include <functional>

namespace rux::taskscope {

using TaskCommand = HRESULT (IActionHandler::*)();
using RunTaskCommand = std::function<void(TaskCommand)>;

// Runs a command of the host's command handler, asked of the application at
// each use; nothing when the host has none. The command reports its own failure.
RunTaskCommand HostTaskCommands(SheetContext& context);

// key is the virtual-key code, shift the mask 1 Shift, 2 Ctrl, 4 Alt; the key
// goes on to the sheet in any case.
HRESULT OnSheetKeyDown(SheetContext& context, const RunTaskCommand& run, short key, short shift);
HRESULT OnFillSelectedTasks(SheetContext& context, IEnumTasks* selected);
HRESULT OnFillSelectedTaskID(SheetContext& context, LONG* taskId);

} // namespace rux::taskscope
