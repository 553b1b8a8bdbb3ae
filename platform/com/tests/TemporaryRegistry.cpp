/*
 * Points the registry at another folder for the lifetime of an object, by changing an environment
 * variable and putting the old value back in the destructor. The variable belongs to the whole
 * process, so nested objects must end in reverse order. The remaining functions give tests the
 * build folder and simple access to keys in whichever registry is current.
 */
#include "platform/com/tests/TemporaryRegistry.h"

#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

constexpr const char* RegistryVariable = "RUX_REGISTRY_DIR";

std::optional<std::string> ReplaceRegistryVariable(const std::string& folder)
{
    std::optional<std::string> previous;
    // The text is copied before setenv, which may invalidate the pointer from getenv. An unset
    // variable gives an empty optional, distinct from an empty string.
    if (const char* value = std::getenv(RegistryVariable))
        previous = value;
    setenv(RegistryVariable, folder.c_str(), 1);
    return previous;
}

void RestoreRegistryVariable(const std::optional<std::string>& previous)
{
    if (previous)
        setenv(RegistryVariable, previous->c_str(), 1);
    else
        unsetenv(RegistryVariable);
}

std::string RequiredVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value counts as missing.
    if (value == nullptr || *value == '\0')
        throw std::runtime_error(std::string(name) + " is not set; run the tests through ctest");
    return value;
}

} // namespace

TemporaryRegistry::TemporaryRegistry()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "comtests-XXXXXX").string();
    // Replaces the X characters in place with a unique name, so it needs a writable buffer.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary registry folder");
    folder_ = pattern;
    // Comes last, so an exception above leaves the environment unchanged.
    previous_ = ReplaceRegistryVariable(folder_.string());
}

TemporaryRegistry::~TemporaryRegistry()
{
    RestoreRegistryVariable(previous_);
    // With an error code, removal reports file errors without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// The variable is read before the replacement, so a missing one throws with the environment
// untouched. The folder was not created here and is not deleted.
BuildRegistry::BuildRegistry() : previous_(ReplaceRegistryVariable(RequiredVariable("RUX_BUILD_REGISTRY_DIR"))) {}

BuildRegistry::~BuildRegistry()
{
    RestoreRegistryVariable(previous_);
}

std::filesystem::path BinaryFolder()
{
    return RequiredVariable("RUX_BINARY_DIR");
}

void WriteClassesRootText(const std::wstring& keyPath, const wchar_t* name, const std::wstring& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_WRITE, nullptr, &key, nullptr));
    // The size is in bytes and includes the terminating null: with 4-byte characters, three
    // letters take 16 bytes. The result is checked only after the key is closed, since ASSERT
    // returns at once.
    LONG result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 DWORD((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, result);
}

bool ClassesRootKeyExists(const std::wstring& keyPath)
{
    HKEY key = nullptr;
    // Any failure to open the key counts as absent.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}
