#pragma once
// Fresh registry and state folders per test, and values put in place.

#include "platform/registry/Registry.h"
#include "platform/registry/tests/RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rux::common::tests {

class FreshFoldersTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string folder_;
};

// Sets a value, creating its key.
void PutValue(HKEY root, const wchar_t* key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data);
std::vector<BYTE> DwordBytes(DWORD value);
std::vector<BYTE> TextBytes(const std::wstring& text, bool terminated = true);
std::string ReadWholeFile(const std::string& path);

using rux::registry::tests::RunInChild;

} // namespace rux::common::tests
