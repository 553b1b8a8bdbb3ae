// The version reader: the translation chosen by the user's language, the
// program's own version block and a file without one.

#include "app/shell/host/FileVersionInfo.h"
#include "app/shell/host/ProcessState.h"
#include "platform/com/activation/ClassRegistration.h"
#include "platform/shell/VersionBlock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace rux::shell {

namespace {

constexpr WORD kGerman = 0x0407;
constexpr WORD kFrench = 0x040C;
// 1252 is 04E4 in hexadecimal, the second half of the German block's name in the path queried
// below.
constexpr WORD kCodePageWestern = 1252;

VersionResource BlockOf(std::initializer_list<VersionTranslation> translations)
{
    VersionResource resource;
    for (const VersionTranslation& translation : translations) {
        // Room for the four digits and the terminating null, with space to spare.
        wchar_t tag[16];
        std::swprintf(tag, 16, L"%04x", unsigned(translation.language));
        resource.SetString(translation, L"ProductVersion", std::wstring(L"2.4.1.9 ") + tag);
        resource.SetString(translation, L"SpecialBuild", std::wstring(L"Build 1310 ") + tag);
    }
    return resource;
}

} // namespace

TEST(FileVersionInfoTest, TheTranslationFollowsTheUsersLanguageThenUsEnglish)
{
    const VersionTranslation german{kGerman, kCodePageWestern};
    const VersionTranslation english{kLanguageUsEnglish, kCodePageUnicode};
    const VersionTranslation french{kFrench, kCodePageWestern};
    struct Case {
        const char* name;
        VersionResource resource;
        WORD userLanguage;
        std::wstring productVersion, specialBuild;
    };
    // The order of each list matters. German stands second in the first case, so it wins by
    // language and not by place; US English stands second in the second case, so it beats the
    // first listed. In the third, 0x0411 matches nothing and French, the first, is taken.
    const Case cases[] = {
        {"German user", BlockOf({english, german}), kGerman, L"2.4.1.9 0407", L"Build 1310 0407"},
        {"French user", BlockOf({german, english}), kFrench, L"2.4.1.9 0409", L"Build 1310 0409"},
        {"neither language: the first listed", BlockOf({french, german}), 0x0411, L"2.4.1.9 040c", L"Build 1310 040c"},
        {"no translations", VersionResource(), kGerman, L"", L""},
    };
    for (const Case& c : cases) {
        const FileVersionInfo info(c.resource, c.userLanguage);
        EXPECT_EQ(info.ProductVersion, c.productVersion) << c.name;
        EXPECT_EQ(info.SpecialBuild, c.specialBuild) << c.name;
    }

    // A translation listed without a value of that name reads as empty, even
    // when another translation holds it.
    VersionResource partial = BlockOf({english});
    // German now has a product version but no special build, while English has both. The German
    // user must get an empty special build, not the English one.
    partial.SetString(german, L"ProductVersion", L"2.4.1.9");
    const FileVersionInfo info(partial, kGerman);
    EXPECT_EQ(info.ProductVersion, L"2.4.1.9");
    EXPECT_EQ(info.SpecialBuild, L"");
    // The block's hex digits are read in either case.
    ASSERT_NE(partial.Query(L"\\StringFileInfo\\040704E4\\ProductVersion"), nullptr);
}

TEST(FileVersionInfoTest, TheProgramsFileCarriesTheBuildsVersionAndOtherFilesNone)
{
    const FileVersionInfo program;
    EXPECT_EQ(program.path, ProgramPath());
    EXPECT_EQ(program.ProductVersion, ProgramVersionBlock().productVersion);
    EXPECT_EQ(program.SpecialBuild, ProgramVersionBlock().specialBuild);
    // Equality with the bare product version also proves that no blank is appended when the
    // special build is empty.
    EXPECT_EQ(ProgramVersionText(), ProgramVersionBlock().productVersion); // the build names no special build

    // The process id in the name keeps test runs at the same time from sharing the file.
    const std::filesystem::path other =
        std::filesystem::temp_directory_path() / ("rux-version-less-" + std::to_string(getpid()) + ".bin");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // reader opens the file.
    std::ofstream(other) << "no version block";
    // Three ways to have no version: a file without a block, an empty path, which the constructor
    // returns on before reading, and a file that does not exist.
    for (const std::wstring& path : {other.wstring(), std::wstring(), std::wstring(L"/no/such/file")}) {
        const FileVersionInfo info(path);
        EXPECT_EQ(info.ProductVersion, L"");
        EXPECT_EQ(info.SpecialBuild, L"");
    }
    // EXPECT failures do not leave the test, so the file is removed even when a check above fails.
    std::filesystem::remove(other);
}

} // namespace rux::shell
