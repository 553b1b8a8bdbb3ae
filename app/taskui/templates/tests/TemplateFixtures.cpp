/*
 * Builds the test documents and packages and gives each test its own temporary program folder.
 * SetUp creates the folder tree first and then derives folders_ from it, and the helpers write
 * into that tree. TearDown removes it all again, so tests share nothing on disk.
 */
#include "app/taskui/templates/tests/TemplateFixtures.h"

#include "common/files/WidePath.h"
#include "platform/zip/ZipWriter.h"

#include <QString>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace rux::templates::tests {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Utf16Document(const std::wstring& xml)
{
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    // Going through QString turns characters beyond U+FFFF into surrogate pairs. Each unit is
    // stored low byte first: U+00E4 becomes E4 00.
    for (char16_t unit : QString::fromStdWString(xml).toStdU16String()) {
        bytes.push_back(std::uint8_t(unit & 0xFF));
        bytes.push_back(std::uint8_t(unit >> 8));
    }
    return bytes;
}

std::vector<std::uint8_t> Utf8Document(const std::string& xml)
{
    return {xml.begin(), xml.end()};
}

void TemplateFolderTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "rux-templates-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so the string must be writable and
    // holds the real path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    program_ = pattern;
    fs::create_directories(Root());
    fs::create_directories(program_ / "Skins");
    fs::create_directories(program_ / "Backgrounds");
    folders_ = TemplateFolders::Beside(program_);
}

void TemplateFolderTest::TearDown()
{
    std::error_code error;
    // The overload with an error code keeps a failed clean-up from throwing. Links are removed,
    // not followed.
    fs::remove_all(program_, error);
}

void TemplateFolderTest::WritePackage(const fs::path& file,
                                      const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries)
{
    zip::ZipWriter writer;
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(writer.Create(file));
    for (const auto& [name, bytes] : entries)
        ASSERT_TRUE(writer.AddEntry(name, bytes));
    ASSERT_TRUE(writer.Commit());
}

void TemplateFolderTest::WriteFile(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

std::wstring TemplateFolderTest::W(const fs::path& path) const
{
    return common::WideFromPath(path);
}

} // namespace rux::templates::tests
