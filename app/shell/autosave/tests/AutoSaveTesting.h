#pragma once
// What the autosave and recovery tests share: a fixture with the XML adapter
// (the one offering the copies' format) and no autosave keys left by earlier
// tests, and readers of the copies and their keys.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/autosave/AutoSaveService.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rux::shell::testing {

class AutoSaveTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    AutoSaveService& Service() { return *AutoSaveService::Current(); }
    std::filesystem::path CopyOf(const std::wstring& id) { return Service().FileNameFor(id); }
    std::filesystem::path OwnCopy() { return CopyOf(Service().InstanceId()); }
    void AddTask(const std::wstring& name);
    bool HasTask(const std::wstring& name);
    bool NeedsAutoSave();

    XmlAdapterRegistration xml;
};

std::wstring NewInstanceId();
// The "FileName" of an instance's key; nothing when the key or value is missing.
std::optional<std::wstring> RecordedName(const std::wstring& id);
bool KeyExists(const std::wstring& id);
// A key as a crashed instance leaves it; without a name when name is empty.
void WriteKey(const std::wstring& id, const std::optional<std::wstring>& name);
void WriteUserDword(const wchar_t* key, const wchar_t* name, DWORD value);
std::filesystem::path SampleDocument();

} // namespace rux::shell::testing
