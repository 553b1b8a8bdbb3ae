#pragma once
// The adapter's settings in the registry: "AutoDependencies" among the
// program's options (text "TRUE" or "FALSE"), and the map add-in's two
// switches "ConvertTopicsToTasks" and "RemoveTasksInfo" (DWORDs, only 1 is on),
// which the adapter only reads.

#include "adapters/mm6/AdapterState.h"

#include <string>

namespace rux::mm6adapter {

// True only when the stored text is exactly "TRUE".
bool ReadAutoDependenciesSetting();
void WriteAutoDependenciesSetting(bool on);

// Reads both switches into the state; a missing value leaves its flag as it was.
void ReadMmSettings(AdapterState& state);

// Ends text at its first comma and returns what followed it; without a comma
// text stays whole and the result is empty.
std::wstring GetNextParam(std::wstring& text);

// The map reader's hook for dependencies: nothing to do but its trace scope.
void UpdateDependencies();

} // namespace rux::mm6adapter
