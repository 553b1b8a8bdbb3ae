#pragma once
// What the adapter's tests share: a host over the real chart control with a
// connected adapter, a temporary folder, file helpers and the error text the
// adapter left for the thread.

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "platform/oleaut/text/ComBstr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rux::xmladapter {

class AdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    std::wstring PathText(const std::string& name) const;
    CComPtr<ITask> AddTask(LONG parent, const wchar_t* name);
    CComPtr<IResource> AddResource(const wchar_t* name);
    void Attach(ITask* task, const std::string& sourceName, const std::string& content, const wchar_t* displayName);

    std::filesystem::path folder;
    std::unique_ptr<ControlDocumentHost> host;
};

// The description of the thread's error object, taken from it; empty when there is none.
std::wstring TakeErrorText();
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
// How many top-level tasks the host's project holds.
LONG RootCount(ControlDocumentHost& host);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// The text as UTF-16LE with a byte-order mark.
std::string Utf16Document(const std::wstring& text);

} // namespace rux::xmladapter
