#pragma once
// Shared helpers of the registry tests: a fresh hive folder per test, short
// forms of common calls, and running code in a child process.

#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rux::registry::tests {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string FilePath(const char* name) const { return folder_ + "/" + name; }
    std::string ReadFile(const char* name) const;
    void WriteFile(const char* name, const std::string& text) const;

    std::string folder_;
};

// Creates the key (with intermediate keys) and returns an all-access handle.
HKEY CreateKey(HKEY root, const wchar_t* path);
LONG SetString(HKEY key, const wchar_t* name, const std::wstring& text);
LONG SetDword(HKEY key, const wchar_t* name, DWORD value);
// The string value, or "<error N>".
std::wstring QueryString(HKEY key, const wchar_t* name);
bool KeyExists(HKEY root, const wchar_t* path);

// Runs the function in a forked child process and returns its exit code.
int RunInChild(const std::function<int()>& body);

} // namespace rux::registry::tests
