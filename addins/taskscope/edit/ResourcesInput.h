#pragma once
// Resource names typed into a Resources cell, separated by ";": the task keeps
// the named resources it has, loses the others and gains the missing ones; a
// name the document does not know becomes a new resource with the flat unit.

#include "addins/taskscope/sheet/SheetContext.h"

#include <string>

namespace rux::taskscope {

HRESULT SetTaskResourcesFromText(SheetContext& context, const std::wstring& text, ITask* task);
// Assigns the document's resource of that name (the last of equal names),
// creating it when there is none. An empty name does nothing.
HRESULT AddTaskResourceByName(SheetContext& context, const std::wstring& name, ITaskResources* assigned);

} // namespace rux::taskscope
