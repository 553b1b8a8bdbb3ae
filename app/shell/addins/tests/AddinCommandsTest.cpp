// Add-in commands in the main frame: where the test add-in's commands stand in
// the File menu, the Import/Export menu, the Help menu and on the add-ins
// tool bar, the separators that come before the first command of a menu, what
// deleting a command takes away, and the menus rebuilt on leaving host mode.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/addins/AddinCommand.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "platform/frame/KitToolBar.h"
#include "platform/menus/MenuApi.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <QAction>
#include <QIcon>
#include <QImage>

#include <fstream>
#include <string>
#include <vector>

namespace rux::shell::testing {

namespace {

// A menu's items as words: "-" a separator, "popup" a sub-menu, "item" one of
// the program's own commands, and an add-in command by its text.
std::vector<std::wstring> Items(HMENU menu, int from = 0, int to = -1)
{
    const int end = to < 0 ? GetMenuItemCount(menu) : to;
    std::vector<std::wstring> items;
    for (int position = from; position < end; ++position) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        const UINT id = GetMenuItemID(menu, position);
        // A sub-menu's state holds its item count in the high byte, where the separator flag lies too.
        if (state & MF_POPUP) {
            items.push_back(L"popup");
        } else if (state & MF_SEPARATOR) {
            items.push_back(L"-");
        } else if (id >= kAddinCommandFirst && id <= kAddinCommandLast) {
            wchar_t text[128] = {};
            GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
            items.push_back(text);
        } else {
            items.push_back(L"item");
        }
    }
    return items;
}

// The last count items of a menu.
std::vector<std::wstring> Tail(HMENU menu, int count)
{
    return Items(menu, GetMenuItemCount(menu) - count);
}

using Words = std::vector<std::wstring>;

class AddinCommandsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ListAddin(HKEY_CURRENT_USER, L"RuxShellTest.CommandsAddin", 1);
    }

    HMENU File() { return GetSubMenu(Frame().Menu(), 0); }
    HMENU ImportExport() { return GetSubMenu(File(), Frame().IsHostMenu() ? 0 : 6); }
    HMENU Task() { return GetSubMenu(Frame().Menu(), 2); }
    HMENU Help() { return GetSubMenu(Frame().Menu(), GetMenuItemCount(Frame().Menu()) - 1); }
    std::vector<UINT> AddinButtons() { return Frame().Window().ToolBar(kAddinsBar)->Commands(); }
    LONG IdOf(const std::wstring& name)
    {
        for (const auto& command : Central().Commands())
            if (command->Name() == name)
                return command->Id();
        ADD_FAILURE() << "no command " << std::string(name.begin(), name.end());
        return 0;
    }
    CComPtr<ICommand> AddCommand(const wchar_t* name, std::initializer_list<RuxGUIPlace> places)
    {
        CComPtr<ICommand> command;
        EXPECT_EQ(Central().AddCommand(CComBSTR(name), &command), S_OK);
        for (RuxGUIPlace place : places)
            command->put_GUIPlace(place);
        return command;
    }
};

} // namespace

TEST_F(AddinCommandsTest, CommandsStandAtTheirPlacesWithOneSeparatorBeforeTheFirstOfAMenu)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Central().Commands().size(), 6u);

    // File: inserted at position 7 after the Import/Export menu, the later one
    // above the earlier, no separator of their own.
    EXPECT_EQ(Items(File(), 4, 10), (Words{L"item", L"-", L"popup", L"Publish plan", L"Check plan", L"-"}));
    EXPECT_EQ(GetMenuItemID(File(), 7), UINT(IdOf(L"Publish plan")));
    // Import/Export, item 6 of File: appended after one separator, in order.
    EXPECT_EQ(Tail(ImportExport(), 4), (Words{L"item", L"-", L"Import from tracker", L"Export to tracker"}));
    // Help: the same.
    EXPECT_EQ(Tail(Help(), 3), (Words{L"item", L"-", L"About the tracker"}));
    EXPECT_EQ(Tail(Task(), 1), Words{L"item"}) << "no command, no separator";

    // The tool-bar command: a button at the end of the add-ins bar, shown, with its tool-tip.
    EXPECT_TRUE(Frame().Window().IsBarShown(kAddinsBar));
    const UINT sync = static_cast<UINT>(IdOf(L"Sync now"));
    EXPECT_EQ(AddinButtons(), std::vector<UINT>{sync});
    EXPECT_EQ(Frame().Window().Commands().TooltipOf(sync).toStdWString(), L"Synchronises the plan");
    EXPECT_EQ(Frame().Window().Commands().StatusOf(sync).toStdWString(), L"Synchronises the plan");
    const auto inMenus = [&](UINT id) {
        for (HMENU menu : {File(), ImportExport(), Task(), Help()})
            for (int position = 0; position < GetMenuItemCount(menu); ++position)
                if (GetMenuItemID(menu, position) == id)
                    return true;
        return false;
    };
    EXPECT_FALSE(inMenus(sync)) << "a tool-bar command has no menu item";
    EXPECT_FALSE(Frame().Window().QueryCommand(sync).enabled) << "no add-in listens to it";

    // Its picture: a file that loads becomes the button's icon; one that does not changes nothing.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdString(TempFile("sync.bmp").string()), "BMP"));
    std::ofstream(TempFile("broken.bmp")) << "not a picture";
    CComPtr<AddinCommand> command = Central().FindCommandById(static_cast<LONG>(sync));
    ASSERT_TRUE(command);
    const auto iconPixel = [&] {
        const QImage shown = Frame().Window().ToolBar(kAddinsBar)->ActionOf(sync)->icon().pixmap(16, 16).toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(8, 8);
    };
    EXPECT_FALSE(iconPixel().isValid());
    EXPECT_EQ(command->put_ImagePath(CComBSTR(TempFile("sync.bmp").wstring().c_str())), S_OK);
    EXPECT_EQ(iconPixel(), QColor(Qt::darkGreen));
    EXPECT_EQ(command->put_ImagePath(CComBSTR(TempFile("broken.bmp").wstring().c_str())), S_OK);
    EXPECT_EQ(iconPixel(), QColor(Qt::darkGreen));

    // Later commands of the same menus come without a separator.
    AddCommand(L"Second help", {gpHelpMenu});
    AddCommand(L"Third import", {gpImportExportMenu});
    EXPECT_EQ(Tail(Help(), 3), (Words{L"-", L"About the tracker", L"Second help"}));
    EXPECT_EQ(Tail(ImportExport(), 3), (Words{L"Import from tracker", L"Export to tracker", L"Third import"}));
    // A place outside 1 to 5 shows the command nowhere.
    CComPtr<ICommand> nowhere = AddCommand(L"Nowhere", {static_cast<RuxGUIPlace>(6)});
    LONG id = 0;
    nowhere->get_ID(&id);
    EXPECT_FALSE(inMenus(static_cast<UINT>(id)));
    EXPECT_EQ(AddinButtons().size(), 1u);
}

TEST_F(AddinCommandsTest, DeletingACommandTakesOutItsItemOrButtonAndLeavesTheSeparators)
{
    ASSERT_TRUE(Start());
    const int fileItems = GetMenuItemCount(File());
    EXPECT_EQ(Central().DeleteCommand(IdOf(L"Publish plan")), S_OK);
    EXPECT_EQ(Items(File(), 5, 9), (Words{L"-", L"popup", L"Check plan", L"-"})) << "by command, not by position";
    EXPECT_EQ(GetMenuItemCount(File()), fileItems - 1);
    EXPECT_EQ(Central().DeleteCommand(IdOf(L"Import from tracker")), S_OK);
    EXPECT_EQ(Central().DeleteCommand(IdOf(L"Export to tracker")), S_OK);
    EXPECT_EQ(Tail(ImportExport(), 2), (Words{L"item", L"-"}));
    EXPECT_EQ(Central().DeleteCommand(IdOf(L"Sync now")), S_OK);
    EXPECT_TRUE(AddinButtons().empty());

    // Placed twice, in the Task menu and on the bar: shown in both; deleting
    // it takes out only the button, as its place is the bar now.
    CComPtr<ICommand> both = AddCommand(L"Both places", {gpTaskMenu, gpToolBar});
    LONG id = 0;
    both->get_ID(&id);
    EXPECT_EQ(Tail(Task(), 2), (Words{L"-", L"Both places"}));
    EXPECT_EQ(AddinButtons(), std::vector<UINT>{static_cast<UINT>(id)});
    EXPECT_EQ(Central().DeleteCommand(id), S_OK);
    EXPECT_TRUE(AddinButtons().empty());
    EXPECT_EQ(Tail(Task(), 2), (Words{L"-", L"Both places"}));
}

TEST_F(AddinCommandsTest, LeavingHostModePlacesTheMenuCommandsAgainWithoutSeparators)
{
    ASSERT_TRUE(Start());
    CComVariant none;
    ASSERT_EQ(Central().Connect(nullptr, CComBSTR(L"Some.Host"), 0, none), S_OK);
    // The host's menu bar, as a frame made for a host has it: Import/Export is
    // the first item of File, Help the last menu after Options.
    Frame().SetMainMenuMode(false);
    ASSERT_TRUE(Frame().IsHostMenu());
    AddCommand(L"Host import", {gpImportExportMenu});
    AddCommand(L"Host help", {gpHelpMenu});
    AddCommand(L"Host task", {gpTaskMenu});
    EXPECT_EQ(Tail(GetSubMenu(File(), 0), 2), (Words{L"item", L"Host import"})) << "the separator came once, before";
    EXPECT_EQ(Tail(Help(), 2), (Words{L"item", L"Host help"}));
    EXPECT_EQ(Tail(Task(), 2), (Words{L"-", L"Host task"})) << "the first Task command";

    // Standalone again: the standard menus with every menu command in the
    // order of the command list, and no separator a second time.
    EXPECT_EQ(Central().Disconnect(), S_OK);
    ASSERT_FALSE(Frame().IsHostMenu());
    EXPECT_EQ(Items(File(), 5, 10), (Words{L"-", L"popup", L"Publish plan", L"Check plan", L"-"}));
    EXPECT_EQ(Tail(ImportExport(), 4), (Words{L"item", L"Import from tracker", L"Export to tracker", L"Host import"}));
    EXPECT_EQ(Tail(Help(), 3), (Words{L"item", L"About the tracker", L"Host help"}));
    EXPECT_EQ(Tail(Task(), 2), (Words{L"item", L"Host task"}));
    EXPECT_EQ(AddinButtons(), std::vector<UINT>{static_cast<UINT>(IdOf(L"Sync now"))}) << "the button stays, once";
}

} // namespace rux::shell::testing
