/*
 * Starts each test with no autosave keys and lets tests plant and read what an instance leaves
 * behind. SetUp and TearDown both delete the two autosave key trees under HKEY_CURRENT_USER, and
 * the application is created only after the first deletion. The task helpers go through the
 * central object, while the free functions work straight on the registry, where
 * AutoSaveService::KeyNameFor turns an instance id into a key path.
 */
#include "app/shell/autosave/tests/AutoSaveTesting.h"

#include "app/shell/host/RegistryKeys.h"

#include "platform/com/interfaces/Guid.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::shell::testing {

void AutoSaveTest::SetUp()
{
    ShellTest::SetUp();
    ASSERT_TRUE(xml.Registered());
    DeleteKeyTree(HKEY_CURRENT_USER, kAutoSaveKey);
    DeleteKeyTree(HKEY_CURRENT_USER, kAutoSaveSettingsKey);
    // The settings are read when the service starts: a fresh one sees none.
    application = std::make_unique<GanttApplication>();
}

void AutoSaveTest::TearDown()
{
    // The base class finishes first, so a key written during its teardown is deleted below as
    // well.
    ShellTest::TearDown();
    // Copies left for recovery would be offered to the tests that follow in this process.
    DeleteKeyTree(HKEY_CURRENT_USER, kAutoSaveKey);
    DeleteKeyTree(HKEY_CURRENT_USER, kAutoSaveSettingsKey);
}

void AutoSaveTest::AddTask(const std::wstring& name)
{
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    CComPtr<ITask> task;
    ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(name.c_str()), &task), S_OK);
}

// Names must match exactly, including case. An unreadable item is skipped, and failing to get the
// tree, enumeration or count gives false, like a missing task.
bool AutoSaveTest::HasTask(const std::wstring& name)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    if (FAILED(Central().get_TaskTree(&tree)) || FAILED(tree->EnumTasks(&tasks)) || FAILED(tasks->get_Count(&count)))
        return false;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        CComBSTR text;
        if (SUCCEEDED(tasks->Item(index, &task)) && SUCCEEDED(task->get_Name(&text)) && text && name == text.m_str)
            return true;
    }
    return false;
}

// False also stands for no current adapter or a failed call.
bool AutoSaveTest::NeedsAutoSave()
{
    VARIANT_BOOL need = VARIANT_FALSE;
    return Central().CurrentAdapter() && SUCCEEDED(Central().CurrentAdapter()->get_IsNeedAutoSave(&need)) &&
           need == VARIANT_TRUE;
}

std::wstring NewInstanceId()
{
    GUID guid{};
    // The braced form takes 32 hex digits, 4 hyphens and 2 braces, 38 characters, plus the
    // terminating zero.
    wchar_t text[39] = {};
    CoCreateGuid(&guid);
    StringFromGUID2(guid, text, 39);
    return text;
}

std::optional<std::wstring> RecordedName(const std::wstring& id)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, AutoSaveService::KeyNameFor(id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t text[600] = {};
    // One character is held back, so a value stored without a terminator still ends in a zero. A
    // value longer than 599 characters fails the read and gives nothing.
    DWORD type = 0, bytes = sizeof text - sizeof(wchar_t);
    const LONG read = RegQueryValueExW(key, L"FileName", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(text);
}

bool KeyExists(const std::wstring& id)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, AutoSaveService::KeyNameFor(id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void WriteKey(const std::wstring& id, const std::optional<std::wstring>& name)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, AutoSaveService::KeyNameFor(id).c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminator: "Plan" is stored as 5 characters.
    if (name)
        RegSetValueExW(key, L"FileName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name->c_str()),
                       static_cast<DWORD>((name->size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void WriteUserDword(const wchar_t* path, const wchar_t* name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

std::filesystem::path SampleDocument()
{
    return std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3";
}

} // namespace rux::shell::testing
