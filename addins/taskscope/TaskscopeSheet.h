#pragma once
// The sheet half of the project view: binds the project-view sheet, fills it
// and keeps its rows in step with the document. The add-in object makes one
// when it connects, advises its document handler on the document (FileOpen
// with an empty name binds and fills the sheet) and, once a sheet is bound,
// the sheet's events go to its sheet handler through context.sheetEvents.

#include "addins/taskscope/TaskscopeContext.h"

#include <memory>

namespace rux::taskscope {

class TaskscopeSheet {
public:
    virtual ~TaskscopeSheet() = default;
    virtual _IDocumentEventsHandler& DocumentEvents() = 0;
    virtual _IGridEventsHandler& SheetEvents() = 0;
    // The options page as a parameter pane, added at connection; removed with the context menu at disconnection.
    virtual HRESULT AddOptionsPage() = 0;
    virtual HRESULT RemoveCommands() = 0;
};

std::unique_ptr<TaskscopeSheet> CreateTaskscopeSheet(TaskscopeContext& context);

} // namespace rux::taskscope
