/*
 * Drives the menu functions on a small real menu and compares what they return and what they leave
 * behind. The fixture builds a bar holding a file menu, which holds a sub-menu, and each test
 * starts from a new copy of that tree. Items turns a menu into a list of short strings, so a whole
 * menu can be compared in one step after a change. Between them the tests cover addressing by
 * position and by command, states, ownership of sub-menus and the answers for missing items and
 * destroyed handles.
 */
#include "platform/menus/MenuApi.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

std::wstring Text(HMENU menu, UINT item, UINT flags)
{
    // The zeroed buffer makes a lookup that writes nothing come back as an empty text.
    wchar_t buffer[64] = {};
    GetMenuStringW(menu, item, buffer, 64, flags);
    return buffer;
}

// The menu as "id:text" entries, "-" for separators and "[text]" for pop-ups.
std::vector<std::wstring> Items(HMENU menu)
{
    std::vector<std::wstring> items;
    // A destroyed handle has a count of -1, so the loop does not run and the list is empty.
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const UINT state = GetMenuState(menu, UINT(position), MF_BYPOSITION);
        if (state & MF_SEPARATOR)
            items.push_back(L"-");
        else if (state & MF_POPUP)
            items.push_back(L"[" + Text(menu, UINT(position), MF_BYPOSITION) + L"]");
        else
            items.push_back(std::to_wstring(GetMenuItemID(menu, position)) + L":" +
                            Text(menu, UINT(position), MF_BYPOSITION));
    }
    return items;
}

// The file menu's positions, which the tests rely on, are 0 miNew, 1 miOpen, 2 the separator, 3
// the sub-menu and 4 miExit. Only the bar is a root: the other two handles belong to the items
// that show them.
struct MenuFixture : ::testing::Test {
    void SetUp() override
    {
        bar = CreateMenu();
        file = CreatePopupMenu();
        recent = CreatePopupMenu();
        AppendMenuW(recent, MF_STRING, 57616, L"q");
        AppendMenuW(file, MF_STRING, 57600, L"miNew");
        AppendMenuW(file, MF_STRING, 57601, L"miOpen");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file, MF_POPUP, HandleNumber(recent), L"miRecentFiles");
        AppendMenuW(file, MF_STRING, 57665, L"miExit");
        AppendMenuW(bar, MF_POPUP, HandleNumber(file), L"miFile");
    }
    // Destroying the bar takes the attached menus with it, so they are not destroyed here one by
    // one.
    void TearDown() override { DestroyMenu(bar); }

    HMENU bar = nullptr;
    HMENU file = nullptr;
    HMENU recent = nullptr;
};

// The steps build on each other: every row's list is the file menu after all rows up to it, so a
// row cannot be moved or dropped without changing the lists below it.
TEST_F(MenuFixture, InsertAndDeleteByPositionAndByCommand)
{
    struct Step {
        const char* what;
        std::function<BOOL()> call;
        BOOL result;
        std::vector<std::wstring> after;
    };
    // Building the table changes nothing yet; the calls run one by one in the loop below.
    const std::vector<Step> steps = {
        {"insert by position",
         [&] { return InsertMenuW(file, 1, MF_BYPOSITION | MF_STRING, 40003, L"miSaveAs"); },
         TRUE,
         {L"57600:miNew", L"40003:miSaveAs", L"57601:miOpen", L"-", L"[miRecentFiles]", L"57665:miExit"}},
        {"insert past the end appends",
         [&] { return InsertMenuW(file, 99, MF_BYPOSITION | MF_STRING, 5, L"z"); },
         TRUE,
         {L"57600:miNew", L"40003:miSaveAs", L"57601:miOpen", L"-", L"[miRecentFiles]", L"57665:miExit", L"5:z"}},
        {"insert before a command",
         [&] { return InsertMenuW(file, 57665, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr); },
         TRUE,
         {L"57600:miNew", L"40003:miSaveAs", L"57601:miOpen", L"-", L"[miRecentFiles]", L"-", L"57665:miExit", L"5:z"}},
        {"insert before a missing command",
         [&] { return InsertMenuW(file, 1234, MF_BYCOMMAND, 6, L"y"); },
         FALSE,
         {L"57600:miNew", L"40003:miSaveAs", L"57601:miOpen", L"-", L"[miRecentFiles]", L"-", L"57665:miExit", L"5:z"}},
        {"delete by command",
         [&] { return DeleteMenu(file, 5, MF_BYCOMMAND); },
         TRUE,
         {L"57600:miNew", L"40003:miSaveAs", L"57601:miOpen", L"-", L"[miRecentFiles]", L"-", L"57665:miExit"}},
        {"delete by position",
         [&] { return DeleteMenu(file, 0, MF_BYPOSITION); },
         TRUE,
         {L"40003:miSaveAs", L"57601:miOpen", L"-", L"[miRecentFiles]", L"-", L"57665:miExit"}},
        {"delete a missing position",
         [&] { return DeleteMenu(file, 6, MF_BYPOSITION); },
         FALSE,
         {L"40003:miSaveAs", L"57601:miOpen", L"-", L"[miRecentFiles]", L"-", L"57665:miExit"}},
        {"delete a command inside a sub-menu through the bar",
         [&] { return DeleteMenu(bar, 57616, MF_BYCOMMAND); },
         TRUE,
         {L"40003:miSaveAs", L"57601:miOpen", L"-", L"[miRecentFiles]", L"-", L"57665:miExit"}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.call(), step.result) << step.what;
        EXPECT_EQ(Items(file), step.after) << step.what;
    }
    // The last step's list equals the one before it, because the deleted command sat in the
    // sub-menu. Its count of 0 is what shows that the search from the bar went down two levels.
    EXPECT_EQ(GetMenuItemCount(recent), 0);
}

TEST_F(MenuFixture, CheckAndEnableReportThePreviousState)
{
    EXPECT_EQ(CheckMenuItem(bar, 57601, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    // This is the item checked through the bar one line above, now addressed by its position in
    // its own menu, so the state returned is the one that call set.
    EXPECT_EQ(CheckMenuItem(file, 1, MF_BYPOSITION | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(file, 999, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    EXPECT_EQ(EnableMenuItem(file, 57600, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(file, 57600, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(file, 57600, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(file, 999, MF_BYCOMMAND), -1);
    // The command is reached from the bar through two levels and then read in the sub-menu itself.
    CheckMenuItem(bar, 57616, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_EQ(GetMenuState(recent, 0, MF_BYPOSITION), MF_CHECKED);
}

TEST_F(MenuFixture, SubMenusAndTheirState)
{
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetSubMenu(file, 3), recent);
    EXPECT_EQ(GetSubMenu(file, 0), nullptr);
    EXPECT_EQ(GetMenuItemID(file, 3), UINT(-1)) << "a pop-up has no command";
    EXPECT_EQ(GetMenuItemID(file, 2), 0u) << "a separator";
    EXPECT_EQ(GetMenuItemID(file, 17), UINT(-1));
    // The sub-menu holds one item, so the state is 1 * 256 + 16 = 272.
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), (1u << 8) | MF_POPUP) << "the item count in the high byte";
    EXPECT_EQ(GetMenuState(file, 42, MF_BYPOSITION), UINT(-1));
    // Without a buffer the call only measures: "miExit" has 6 characters, the closing zero not
    // counted.
    EXPECT_EQ(GetMenuStringW(file, 57665, nullptr, 0, MF_BYCOMMAND), 6);
    wchar_t shortBuffer[4];
    // Four places hold three characters and the closing zero, which the call must write itself
    // because the buffer starts uninitialised.
    EXPECT_EQ(GetMenuStringW(file, 57665, shortBuffer, 4, MF_BYCOMMAND), 3);
    EXPECT_EQ(std::wstring(shortBuffer), L"miE");
}

TEST_F(MenuFixture, DeleteDestroysASubMenuAndRemoveHandsItBack)
{
    // After the removal no item owns the sub-menu, so it stays alive and can be inserted again;
    // the deletion that follows finds it owned once more and destroys it.
    ASSERT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    ASSERT_TRUE(InsertMenuW(file, 0, MF_BYPOSITION | MF_POPUP, HandleNumber(recent), L"again"));
    ASSERT_TRUE(DeleteMenu(file, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_FALSE(AppendMenuW(file, MF_POPUP, HandleNumber(recent), L"stale")) << "a destroyed sub-menu cannot be added";
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    // The handle is already destroyed, so it is cleared to keep TearDown from passing it on again.
    bar = nullptr;
}

TEST_F(MenuFixture, ModifyReplacesTextIdAndSubMenu)
{
    ASSERT_TRUE(ModifyMenuW(file, 57601, MF_BYCOMMAND | MF_STRING, 57602, L"miClose"));
    // Read by position, since the item no longer answers to its former command 57601.
    EXPECT_EQ(Items(file)[1], L"57602:miClose");
    HMENU other = CreatePopupMenu();
    // From here the item owns the new sub-menu, and TearDown destroys it along with the bar.
    ASSERT_TRUE(ModifyMenuW(file, 3, MF_BYPOSITION | MF_POPUP, HandleNumber(other), L"miOther"));
    EXPECT_FALSE(IsMenu(recent)) << "the replaced sub-menu belonged to the item";
    EXPECT_EQ(GetSubMenu(file, 3), other);
}

} // namespace
