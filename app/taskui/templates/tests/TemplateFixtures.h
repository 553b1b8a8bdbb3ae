#pragma once
// What the template tests share: a fresh folder beside a pretend program with
// its "Gantt Parts", "Skins" and "Backgrounds", and packages written in it.

#include "app/taskui/templates/TemplateFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rux::templates::tests {

// "Document.xml" as the writer stores it: UTF-16LE with a byte-order mark.
std::vector<std::uint8_t> Utf16Document(const std::wstring& xml);
std::vector<std::uint8_t> Utf8Document(const std::string& xml);

class TemplateFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A package holding the entries given (name, bytes).
    void WritePackage(const std::filesystem::path& file,
                      const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries);
    void WriteFile(const std::filesystem::path& file, const std::string& text = "x");
    std::filesystem::path Root() const { return program_ / "Gantt Parts"; }
    std::wstring W(const std::filesystem::path& path) const;

    std::filesystem::path program_;
    TemplateFolders folders_;
};

} // namespace rux::templates::tests
