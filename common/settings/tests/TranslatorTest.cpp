// The translator reads a real language file from a temporary folder.

#include "common/settings/Translator.h"
#include "common/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace rux::common::tests {

namespace fs = std::filesystem;

namespace {

// Keeps the language files in a temporary folder that the tests pass to the loader, in place of
// the default folder beside the module.
class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rux-languages-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Takes the language name without its extension, just as the loader does.
    void WriteLanguage(const std::string& name, const std::string& xml)
    {
        std::ofstream(folder_ / (name + ".xml"), std::ios::binary) << xml;
    }

    fs::path folder_;
};

TEST_F(TranslatorTest, EntriesFollowTheAttributeRules)
{
    // The text starts right after the opening parenthesis because an XML declaration must be the
    // very first thing in a document. The second item has its attributes in reverse order, since
    // their order must not matter.
    WriteLanguage("Deutsch", R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- entries of the chart library -->
<Strings>
  <Item String="sResourcesPage" Translation="Ressourcen"/>
  <Item Translation="Vorgang hinzuf&#252;gen" String="ucAddTask"/>
  <sOnlyString String="sElsewhere"/>
  <sNoString Translation="unnamed" Comment="x"/>
  <Item String="sEmpty" Other="y"/>
  <sPlain/>
  <Item String="sTwice" Translation="first"/>
  <Item String="sTwice" Translation="second"/>
  some text
  <!-- a comment among the entries -->
</Strings>)");
    Translator translator;
    translator.LoadLanguageFile(L"Deutsch", folder_);

    // An entry without text gives an empty string, while a key with no entry comes back as itself.
    // So "sOnlyString" gives nothing, and "sElsewhere" is returned unchanged because a lone
    // "String" attribute is not used as the key.
    const struct {
        const wchar_t* key;
        const wchar_t* text;
    } cases[] = {
        {L"sResourcesPage", L"Ressourcen"},
        {L"ucAddTask", L"Vorgang hinzuf\u00fcgen"},
        {L"sOnlyString", L""}, // one attribute: the element's name is the key
        {L"sElsewhere", L"sElsewhere"},
        {L"sNoString", L"unnamed"}, // two attributes but no "String": the element name is the key
        {L"sEmpty", L""},           // "String" without "Translation"
        {L"sPlain", L""},
        {L"sTwice", L"second"},
        {L"sresourcespage", L"sresourcespage"}, // keys compare exactly
        {L"sField_NamesPage", L"sField_NamesPage"},
        {L"", L""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(translator.TranslateString(row.key), row.text) << ::testing::PrintToString(row.key);
}

// Once loading fails, "sA" must come back as itself. Getting "A" would mean that entries of the
// earlier language had survived.
TEST_F(TranslatorTest, AFileThatCannotBeReadEmptiesTheTable)
{
    WriteLanguage("English", R"(<Strings><Item String="sA" Translation="A"/></Strings>)");
    // The item is never closed, so the document is not well formed. Its entry must not count,
    // although it stands before the error.
    WriteLanguage("Broken", R"(<Strings><Item String="sA" Translation="A"></Strings>)");
    Translator translator;
    translator.LoadLanguageFile(L"English", folder_);
    ASSERT_EQ(translator.TranslateString(L"sA"), L"A");

    for (const wchar_t* language : {L"Broken", L"Missing", L"../English", L""}) {
        // Loaded again in each round, so that every bad name meets a filled table and not one
        // emptied by the round before.
        translator.LoadLanguageFile(L"English", folder_);
        translator.LoadLanguageFile(language, folder_);
        EXPECT_EQ(translator.TranslateString(L"sA"), L"sA") << ::testing::PrintToString(language);
    }
}

// A missing and an empty setting both lead to the English file. A language without a file does not
// fall back to English: "Klingon" gives the bare key.
TEST_F(TranslatorTest, TheLanguageSettingChoosesTheFile)
{
    WriteLanguage("English", R"(<Strings><Item String="sCalendarName" Translation="Standard"/></Strings>)");
    WriteLanguage("Deutsch", R"(<Strings><Item String="sCalendarName" Translation="Standardkalender"/></Strings>)");
    const struct {
        const wchar_t* setting;
        const wchar_t* text;
    } cases[] = {
        {nullptr, L"Standard"},
        {L"", L"Standard"},
        {L"Deutsch", L"Standardkalender"},
        {L"Klingon", L"sCalendarName"},
    };
    for (const auto& row : cases) {
        // The null row writes nothing, so it has to come before the rows that store a setting.
        if (row.setting)
            SettingsStore::WriteSettingString(L"Language", row.setting);
        const std::shared_ptr<Translator> translator = InitTranslator(folder_);
        EXPECT_EQ(Translator::Translate(L"sCalendarName"), row.text) << ::testing::PrintToString(row.setting);
        // Withdrawn before the next round, so that each row ends without a module translator.
        ReleaseTranslator(translator);
    }
}

// Setting up a translator replaces the current one even while its owner still holds it, and
// releasing acts only on the one that is current.
TEST_F(TranslatorTest, TheModuleTranslatorIsWithdrawnByItsOwner)
{
    EXPECT_EQ(Translator::Translate(L"sCalendarName"), L"sCalendarName");
    // A folder without language files still gives a translator, only with an empty table, so the
    // result is not null.
    const std::shared_ptr<Translator> first = InitTranslator(folder_ / "empty");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Translator::Current(), first);
    // No language file in that folder: every key shows as itself.
    EXPECT_EQ(Translator::Translate(L"sCalendarName"), L"sCalendarName");

    const std::shared_ptr<Translator> second = InitTranslator(folder_ / "empty");
    // The first is no longer the module's translator, so releasing it must leave the second in
    // place. This lets owners end in either order.
    ReleaseTranslator(first);
    EXPECT_EQ(Translator::Current(), second);
    ReleaseTranslator(second);
    EXPECT_EQ(Translator::Current(), nullptr);
    EXPECT_EQ(Translator::Translate(L"sCalendarName"), L"sCalendarName");
}

} // namespace

} // namespace rux::common::tests
