#pragma once
// Predecessors typed into a Depend cell: row numbers separated by ";" or ",",
// each with at most one type code before or after it ("FS3", "3FS", "3 FS"),
// the code as the cell shows it or untranslated; a bare number is
// finish-to-start. The text is read whole or not at all.

#include "addins/taskscope/sheet/SheetContext.h"
#include "addins/taskscope/sheet/TypedText.h"

#include <string>
#include <vector>

namespace rux::taskscope {

struct TypedLink {
    LONG row = 0;
    RuxDependencyType type = dtFinishToStart;
    std::wstring token; // as typed, trimmed
};

// The links the text names, or, in `refused`, the first token that is no row of the sheet with at most
// one code, or that names a row again with another code; then `links` is empty.
struct PredecessorText {
    std::vector<TypedLink> links;
    std::wstring refused;
};
PredecessorText ReadPredecessorText(SheetContext& context, const std::wstring& text);

// Gives the task the predecessors the text names: links that stay keep their place, others are added
// and removed. A text not read whole, or a link the model refuses, leaves every link as it was and names
// the token in `refused`. A failing model call is returned. The task's Depend cell is written again.
HRESULT SetTaskPredecessorsFromText(SheetContext& context, const std::wstring& text, ITask* task,
                                    std::wstring& refused);

} // namespace rux::taskscope
