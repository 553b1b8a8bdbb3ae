#pragma once
// Predecessors typed into a Depend cell: row numbers separated by ";", each
// optionally led by a type code ("FS3; SS5"); a bare number is start-to-finish.

#include "addins/taskscope/sheet/SheetContext.h"
#include "addins/taskscope/sheet/TypedText.h"

#include <string>

namespace rux::taskscope {

// Deletes the task's predecessors, links the task of each valid token's row
// as a predecessor (tokens naming no task row, or links the model refuses, are
// skipped) and rewrites the task's Depend cell. A failure to delete is returned.
HRESULT SetTaskPredecessorsFromText(SheetContext& context, const std::wstring& text, ITask* task);
// Links one token; nothing for an empty token or a row outside 1..n.
void LinkPredecessorFromToken(SheetContext& context, const std::wstring& token, ITask* task);

} // namespace rux::taskscope
