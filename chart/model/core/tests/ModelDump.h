#pragma once
// A full text dump of a project model, read through the data interfaces only,
// for tests that check an edit and its undo leave the model exactly as before.
// Each task is one line, indented by its depth, with its links, assignments
// and attachment names; extend the dump when the model gains state.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::model {

std::string DumpTaskTree(ITaskTree* tree);
// A text as the dump writes it: quoted UTF-8, or (null).
std::string DumpText(BSTR text);
// A number as the dump writes it: ten significant digits.
std::string DumpNumber(double value);
std::string DumpTask(ITask* task);

} // namespace rux::model
