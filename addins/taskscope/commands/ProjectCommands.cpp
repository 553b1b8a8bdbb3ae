/*
 * Forwards the sheet's events to the functions and members that answer them, and provides the
 * factory for the command object.
 */
#include "addins/taskscope/commands/ProjectCommands.h"

#include "addins/taskscope/commands/DoubleClick.h"
#include "addins/taskscope/commands/ExportPreparation.h"

namespace rux::taskscope {

HRESULT ProjectCommands::Export(VARIANT_BOOL before)
{
    return PrepareExport(context_, before);
}

HRESULT ProjectCommands::DblClick(LONG col, LONG row)
{
    return OnDoubleClick(context_, col, row);
}

HRESULT ProjectCommands::Remove()
{
    // The menu's release has no result; the caller gets that of the options pane.
    menu_.Release();
    return options_.Remove();
}

std::unique_ptr<SheetCommands> CreateSheetCommands(SheetContext& context)
{
    return std::make_unique<ProjectCommands>(context);
}

} // namespace rux::taskscope
