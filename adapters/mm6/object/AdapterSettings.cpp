/*
 * Moves the adapter's switches between the settings store and the program, and splits
 * comma-separated parameter text. The automatic-dependencies switch is kept as the text TRUE or
 * FALSE, while the map switches are DWORD values under a key of their own and are copied into the
 * AdapterState.
 */
#include "adapters/mm6/object/AdapterSettings.h"

#include "common/settings/LogScope.h"
#include "common/settings/SettingsStore.h"

using rux::common::LogScope;
namespace SettingsStore = rux::common::SettingsStore;

namespace rux::mm6adapter {

namespace {

constexpr const wchar_t* kAutoDependencies = L"AutoDependencies";
constexpr const wchar_t* kMapSettingsKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\MMSettings";

// When the read fails, the flag keeps the value the caller gave it, so the defaults in
// AdapterState hold. A DWORD of 1 switches on; 0, 2 or any other number switches off.
void ReadSwitch(const wchar_t* name, bool& flag)
{
    DWORD value = 0;
    // A value of another type is no switch: only a DWORD that was read counts.
    if (SettingsStore::ReadDword(name, value, kMapSettingsKey))
        flag = value == 1;
}

} // namespace

bool ReadAutoDependenciesSetting()
{
    // The comparison is exact: "true" or "1" reads as off.
    return SettingsStore::ReadSettingString(kAutoDependencies) == L"TRUE";
}

void WriteAutoDependenciesSetting(bool on)
{
    SettingsStore::WriteSettingString(kAutoDependencies, on ? L"TRUE" : L"FALSE");
}

void ReadMmSettings(AdapterState& state)
{
    ReadSwitch(L"ConvertTopicsToTasks", state.convertTopicsToTasks);
    ReadSwitch(L"RemoveTasksInfo", state.removeTasksInfo);
}

// Cuts text down to its first parameter and returns the remainder: "a,b,c" becomes "a" and "b,c"
// is returned. Without a comma text stays whole and the result is empty, the same result as for a
// trailing comma.
std::wstring GetNextParam(std::wstring& text)
{
    const std::size_t comma = text.find(L',');
    if (comma == std::wstring::npos)
        return {};
    // The remainder is copied before resize, which would otherwise discard it.
    std::wstring rest = text.substr(comma + 1);
    text.resize(comma);
    return rest;
}

void UpdateDependencies()
{
    LogScope scope(L"RuxMm5Adapter::UpdateDependencies");
}

} // namespace rux::mm6adapter
