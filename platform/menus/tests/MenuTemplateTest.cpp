/*
 * Checks that a menu described in code can be registered for a module, loaded as a real menu and
 * translated. The sample description serves both halves: the first test registers and loads it,
 * the second builds it directly and runs the translation over it. The translation fixture writes a
 * small language file to a temporary folder and loads it, so the lookups go through a real
 * Translator. Text reads the results back by position.
 */
#include "platform/menus/MenuTemplate.h"
#include "platform/base/ModuleInstance.h"
#include "platform/menus/MenuApi.h"
#include "platform/menus/MenuTranslation.h"

#include "common/settings/Translator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using rux::common::Translator;

namespace {

using rux::menus::MenuTemplateItem;

// A part of the main menu: a pop-up with a sub-menu, separators and a checked item.
rux::menus::MenuTemplate SampleMenu()
{
    // The tests name these items by position and command, so a change here has to be carried into
    // their tables.
    return {
        MenuTemplateItem::Popup(L"miFile",
                                {MenuTemplateItem::Command(57600, L"miNew"), MenuTemplateItem::Separator(),
                                 MenuTemplateItem::Popup(L"miRecentFiles", {MenuTemplateItem::Command(57616, L"q")}),
                                 MenuTemplateItem::Command(57665, L"miExit")}),
        MenuTemplateItem::Popup(L"miView", {MenuTemplateItem::Command(136, L"miTimeLinePane", MF_CHECKED),
                                            MenuTemplateItem::Command(130, L"miRefresh", MF_GRAYED)}),
    };
}

std::wstring Text(HMENU menu, UINT position)
{
    wchar_t buffer[64] = {};
    GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
    return buffer;
}

TEST(MenuTemplateTest, LoadBuildsAFreshMenuFromTheModulesDescription)
{
    // Loading looks the description up by module and number, so it has to be registered first.
    rux::menus::RegisterMenuTemplate("kittest", 128, SampleMenu());
    HMENU first = LoadMenuW(ModuleInstance("kittest"), MAKEINTRESOURCEW(128));
    HMENU second = LoadMenuW(ModuleInstance("kittest"), MAKEINTRESOURCEW(128));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Changing the first menu must leave the second at its two pop-ups.
    DeleteMenu(first, 0, MF_BYPOSITION);
    EXPECT_EQ(GetMenuItemCount(second), 2) << "each load is a menu of its own";

    HMENU file = GetSubMenu(second, 0);
    struct Row {
        int position;
        UINT id;
        std::wstring text;
    };
    // A separator has command 0 and no text, while a pop-up has a text but reports UINT(-1) for
    // its command.
    for (const Row& row :
         {Row{0, 57600, L"miNew"}, Row{1, 0, L""}, Row{2, UINT(-1), L"miRecentFiles"}, Row{3, 57665, L"miExit"}}) {
        EXPECT_EQ(GetMenuItemID(file, row.position), row.id) << row.position;
        EXPECT_EQ(Text(file, UINT(row.position)), row.text) << row.position;
    }
    EXPECT_EQ(GetMenuItemID(GetSubMenu(file, 2), 0), 57616u);
    EXPECT_EQ(GetMenuState(second, 136, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(second, 130, MF_BYCOMMAND), MF_GRAYED);

    // Three misses, each with one part changed: another number, another module, and a name in
    // place of a number.
    EXPECT_EQ(LoadMenuW(ModuleInstance("kittest"), MAKEINTRESOURCEW(129)), nullptr);
    EXPECT_EQ(LoadMenuW(ModuleInstance("elsewhere"), MAKEINTRESOURCEW(128)), nullptr);
    EXPECT_EQ(LoadMenuW(ModuleInstance("kittest"), L"named"), nullptr);
    DestroyMenu(first);
    DestroyMenu(second);
}

class MenuTranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("rux-menus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is loaded. The XML's &amp; is read as a plain &, the mnemonic mark of the menu
        // text.
        std::ofstream(folder_ / "Test.xml") << R"(<Language Name="Test">
  <Entry String="miFile" Translation="&amp;File"/>
  <Entry String="miNew" Translation="&amp;New"/>
  <Entry String="miRecentFiles" Translation="Recent &amp;Files"/>
  <Entry String="miTimeLinePane" Translation="Timeline"/>
  <Entry String="miExit" Note="no translation"/>
</Language>)";
        translator_.LoadLanguageFile(L"Test", folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    Translator translator_;
};

TEST_F(MenuTranslationTest, EveryItemIsTranslatedByItsKeyKeepingCommandSubMenuAndState)
{
    HMENU menu = rux::menus::BuildMenu(SampleMenu());
    const auto translate = [this](std::wstring_view key) { return translator_.TranslateString(key); };
    ASSERT_TRUE(rux::menus::TranslateMenu(menu, translate));
    // The handles are taken after the translation, so finding them also shows that the pop-ups
    // kept their sub-menus.
    HMENU file = GetSubMenu(menu, 0);
    HMENU recent = GetSubMenu(file, 2);
    ASSERT_TRUE(recent);

    struct Row {
        HMENU menu;
        UINT position;
        std::wstring text;
    };
    const Row rows[] = {
        {menu, 0, L"&File"},         {menu, 1, L"miView"}, // no entry: the key stays
        {file, 0, L"&New"},          {file, 1, L""},       // separator
        {file, 2, L"Recent &Files"}, {file, 3, L"miExit"}, // an empty translation leaves the key
        {recent, 0, L"q"},
    };
    // The first pass checks the translation made above, the second the one made at the end of the
    // first pass. By then the items hold texts such as "&File", which are no keys of the language
    // file and have to stay.
    for (int pass = 0; pass < 2; ++pass) { // a second pass changes nothing
        for (const Row& row : rows)
            EXPECT_EQ(Text(row.menu, row.position), row.text) << "pass " << pass << " position " << row.position;
        ASSERT_TRUE(rux::menus::TranslateMenu(menu, translate));
    }
    EXPECT_EQ(GetMenuItemID(file, 0), 57600u);
    EXPECT_EQ(GetMenuItemID(recent, 0), 57616u);
    EXPECT_EQ(GetMenuState(menu, 136, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_FALSE(rux::menus::TranslateMenu(nullptr, translate));
    DestroyMenu(menu);
}

} // namespace
