/*
 * Keeps one number per sheet position in the settings store; reading and writing build the same
 * value name, so position 1 is "SheetMove1" for both.
 */
#include "chart/sheets/grids/SheetMoveSetting.h"

#include "common/settings/SettingsStore.h"

#include <string>

namespace SettingsStore = rux::common::SettingsStore;

namespace rux::sheets {

namespace SheetMoveSetting {

namespace {
std::wstring ValueName(int position)
{
    return L"SheetMove" + std::to_wstring(position);
}
} // namespace

DWORD Read(int position)
{
    // Set before the read, so a read that stores nothing answers 2.
    DWORD value = 2;
    SettingsStore::ReadSetting(ValueName(position).c_str(), value);
    return value;
}

void Write(int position, DWORD value)
{
    SettingsStore::WriteSetting(ValueName(position).c_str(), value);
}

} // namespace SheetMoveSetting

} // namespace rux::sheets
