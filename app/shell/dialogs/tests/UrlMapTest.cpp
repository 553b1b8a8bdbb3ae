// The URL map: entries from the per-language file, duplicates and case,
// missing and damaged files, and the addresses built from it.

#include "app/shell/dialogs/UrlMap.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <fstream>

namespace rux::shell::testing {

namespace {

// The span only views the string's memory, so the string must outlive it. The callers pass a
// member of the case table, which lasts for the whole loop.
std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

// Looking up a key that has no entry gives an empty string, and the same result stands for a
// damaged file. In the first case LocalHelp has two attributes and only the first, whatever its
// name, supplies the address.
TEST(UrlMap, ReadsTheFirstAttributeOfEachEntryLastDuplicateWinning)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::pair<std::wstring, std::wstring>> lookups;
    };
    // In the case that is not well-formed, the HelpURL entry itself is complete before the error
    // comes, yet it must not be kept: a damaged file yields no entries at all.
    const Case cases[] = {
        {"attribute name is free",
         "<u><HelpURL a='https://h.example/'/><LocalHelp href='Help/index.html' other='x'/></u>",
         {{L"HelpURL", L"https://h.example/"}, {L"LocalHelp", L"Help/index.html"}, {L"VideoURL", L""}}},
        {"later duplicate replaces", "<u><HelpURL u='first'/><HelpURL u='second'/></u>", {{L"HelpURL", L"second"}}},
        {"keys are case-sensitive",
         "<u><HelpURL u='x'/></u>",
         {{L"helpurl", L""}, {L"HELPURL", L""}, {L"HelpURL", L"x"}}},
        {"prefix is not part of the key",
         "<u xmlns:w='urn:w'><w:WhatsNew u='news'/></u>",
         {{L"WhatsNew", L"news"}, {L"w:WhatsNew", L""}}},
        {"declaration and comment before the root",
         "<?xml version='1.0'?><!-- addresses --><u><VideoURL u='v'/></u>",
         {{L"VideoURL", L"v"}}},
        {"content, text, comments and bare elements hold no address",
         "<u>text<!-- c --><HelpURL>inside</HelpURL><?pi x?><WhatsNew u='n'>ignored</WhatsNew></u>",
         {{L"HelpURL", L""}, {L"WhatsNew", L"n"}}},
        {"not well-formed", "<u><HelpURL u='x'></u>", {{L"HelpURL", L""}}},
        {"empty file", "", {{L"HelpURL", L""}}},
        {"not XML", "\xff\xfe\x00garbage", {{L"HelpURL", L""}}},
    };
    for (const Case& c : cases) {
        const UrlMap urls(Bytes(c.file));
        for (const auto& [key, url] : c.lookups)
            EXPECT_EQ(urls.GetUrl(key), url) << c.name << ": " << std::string(key.begin(), key.end());
    }
}

// Every language in the loop must give an empty map, whether its file is absent, damaged or named
// by something that is not a plain language name.
TEST(UrlMap, ReadsTheFileOfTheLanguageAndIsEmptyWithoutOne)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "program";
    // This directory makes the path for "x/../../outside" resolvable: urls_x/.. is the program
    // folder, and one more step up holds outside.xml. Without it the lookup would fail for want of
    // a directory and prove nothing about the name.
    std::filesystem::create_directories(folder / "urls_x");
    std::ofstream(folder / "urls_English.xml") << "<urls><HelpURL url='https://guide.example/'/></urls>";
    // The root element is left open, so this file exists but is not well-formed.
    std::ofstream(folder / "urls_Broken.xml") << "<urls><HelpURL url='x'/>";
    // A file beside the program's folder, which a language name must not reach.
    std::ofstream(folder.parent_path() / "outside.xml") << "<urls><HelpURL url='outside'/></urls>";

    EXPECT_EQ(UrlMap(folder, L"English").GetUrl(L"HelpURL"), L"https://guide.example/");
    for (const wchar_t* language : {L"German", L"english", L"Broken", L"", L"x/../../outside", L"..", L"."}) {
        const UrlMap urls(folder, language);
        EXPECT_TRUE(urls.Empty()) << QString::fromWCharArray(language).toStdString();
    }
    // FileName only builds the path; nothing has to exist there.
    EXPECT_EQ(UrlMap::FileName("/opt/rux", L"English"), std::filesystem::path("/opt/rux/urls_English.xml"));
}

// The user guide is the HelpURL entry when there is one and falls back to the local help path
// otherwise, as the second case shows.
TEST(UrlMap, UserGuideAndLocalHelpAddresses)
{
    struct Case {
        std::string file;
        std::wstring localHelp;
        std::wstring userGuide;
    };
    const Case cases[] = {
        {"<u><HelpURL u='https://guide.example/'/><LocalHelp u='Help/index.html'/></u>", L"/opt/rux/Help/index.html",
         L"https://guide.example/"},
        {"<u><LocalHelp u='Help/index.html'/></u>", L"/opt/rux/Help/index.html", L"/opt/rux/Help/index.html"},
        // Both empty: the program's folder itself.
        {"<u/>", L"/opt/rux/", L"/opt/rux/"},
    };
    for (const Case& c : cases) {
        const UrlMap urls(Bytes(c.file));
        EXPECT_EQ(LocalHelpPath(urls, "/opt/rux"), c.localHelp) << c.file;
        // A trailing slash on the program folder must not be doubled in the result.
        EXPECT_EQ(LocalHelpPath(urls, "/opt/rux/"), c.localHelp) << c.file;
        EXPECT_EQ(UserGuideAddress(urls, "/opt/rux"), c.userGuide) << c.file;
    }
}

} // namespace rux::shell::testing
