// Until the sheet half is built: a sheet half that binds no sheet and ignores
// the document's and the sheet's events.

#include "addins/taskscope/TaskscopeSheet.h"

namespace rux::taskscope {

namespace {

class NoSheet final : public TaskscopeSheet, private _IDocumentEventsHandler, private _IGridEventsHandler {
public:
    _IDocumentEventsHandler& DocumentEvents() override { return *this; }
    _IGridEventsHandler& SheetEvents() override { return *this; }
};

} // namespace

std::unique_ptr<TaskscopeSheet> CreateTaskscopeSheet(TaskscopeContext&)
{
    return std::make_unique<NoSheet>();
}

} // namespace rux::taskscope
