/*
 * Drives renaming on the tree model with a fake edit box and no window. A test opens the box by
 * key or through Rename().Begin(), writes the typed text straight into the box, then commits or
 * cancels and compares the name, the owner's log and the repaint count. The last argument of
 * KeyDown tells a key forwarded by the box from one pressed in the tree. The ink tests cover rows
 * that show a bitmap, where F2 asks the owner to edit the task.
 */
#include "chart/control/tasktree/tests/TaskTreeTestDoubles.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <gtest/gtest.h>

namespace rux::control {

using namespace tests;

namespace {

// The row added last holds the focus, so F2 opens the box on task without a click first.
struct RenameFixture : TreeFixture {
    TaskTreeItem& first = Add(L"first");
    TaskTreeItem& task = Add(L"two\nlines");
};

TEST(TaskTreeRenameTest, LineBreaksShowAsCrLfAndAreStoredAsLineFeeds)
{
    RenameFixture t;
    t.tree.KeyDown(VK_F2, {}, false);
    ASSERT_TRUE(t.box.shown);
    EXPECT_EQ(t.box.text, L"two\r\nlines");
    // Over the name column, 15 pixels in from the row's indent, below the header.
    EXPECT_EQ(t.box.rect.left, 130 + 15);
    EXPECT_EQ(t.box.rect.top, t.task.Top() + 16);
    EXPECT_EQ(t.box.rect.bottom - t.box.rect.top, 18);

    t.box.text = L"new\r\nname";
    // The F2 above was logged as K; clearing leaves just what the commit reports.
    t.owner.log.clear();
    t.tree.KeyDown(VK_RETURN, {}, true);
    EXPECT_FALSE(t.box.shown);
    EXPECT_EQ(t.task.Name(), L"new\nname");
    EXPECT_EQ(t.owner.log, "N") << "a key forwarded by the box is not reported to the host";
}

// Return, F2 and a click commit alike: the new name is painted at once, an empty text keeps the name.
TEST(TaskTreeRenameTest, CommitPaths)
{
    struct Case {
        const char* name;
        std::wstring typed;
        bool byClick;
        UINT key;
        std::wstring expectedName;
        // Drives two checks: the N in the owner's log and the rise of the repaint count.
        bool edited;
        bool reopened;
    };
    const Case cases[] = {
        {"Return with an empty text keeps the name", L"", false, VK_RETURN, L"two\nlines", false, false},
        {"a click with an empty text keeps the name", L"", true, 0, L"two\nlines", false, false},
        {"Return commits", L"renamed", false, VK_RETURN, L"renamed", true, false},
        {"a click commits", L"renamed", true, 0, L"renamed", true, false},
        {"Escape cancels", L"other", false, VK_ESCAPE, L"two\nlines", false, false},
        {"F2 commits and reopens", L"renamed", false, VK_F2, L"renamed", true, true},
    };
    for (const Case& row : cases) {
        RenameFixture t;
        t.tree.Rename().Begin();
        t.box.text = row.typed;
        t.owner.log.clear();
        // Building the fixture may already have repainted, so the count is compared with this
        // start value and not with zero.
        const int repaints = t.surface.repaints;
        if (row.byClick)
            t.tree.Rename().Commit();
        else
            t.tree.KeyDown(row.key, {}, true);
        EXPECT_EQ(t.task.Name(), row.expectedName) << row.name;
        EXPECT_EQ(t.owner.log.find('N') != std::string::npos, row.edited) << row.name;
        EXPECT_EQ(t.surface.repaints > repaints, row.edited) << row.name << ": a new name is painted at once";
        EXPECT_EQ(t.box.shown, row.reopened) << row.name;
        if (row.reopened) {
            EXPECT_EQ(t.box.text, row.expectedName) << row.name;
        }
    }
}

TEST(TaskTreeRenameTest, TypingALetterStartsRenaming)
{
    RenameFixture t;
    EXPECT_FALSE(t.tree.TakeTypeToRename());
    t.tree.KeyDown('Q', {}, false);
    // Taking the flag also resets it, which the last check relies on.
    EXPECT_TRUE(t.tree.TakeTypeToRename());
    EXPECT_TRUE(t.box.shown);
    EXPECT_FALSE(t.tree.TakeTypeToRename()) << "the flag serves one character";
}

TEST(TaskTreeRenameTest, ScrollingMovesTheOpenBox)
{
    RenameFixture t;
    for (int index = 0; index < 40; ++index)
        t.Add(L"r");
    t.tree.SelectItem(&t.first);
    t.tree.Rename().Begin();
    const int offset = t.tree.VerticalOffset();
    t.tree.ScrollVertically(SB_LINEDOWN, 0);
    ASSERT_GT(t.tree.VerticalOffset(), offset);
    // A moved box is one pixel larger above and below than the 18 pixel row: at offset 2 the first
    // row's top 10 gives 7 to 27.
    EXPECT_EQ(t.box.rect.top, t.first.Top() - t.tree.VerticalOffset() - 1);
    EXPECT_EQ(t.box.rect.bottom - t.box.rect.top, 20);
}

TEST(TaskTreeInkTest, InkRowsEditTheTaskInsteadOfRenaming)
{
    RenameFixture t;
    HDC screen = CreateCompatibleDC(nullptr);
    t.task.SetBitmap(CreateCompatibleBitmap(screen, 80, 10));
    DeleteDC(screen);
    ASSERT_TRUE(t.task.IsInkRow());
    EXPECT_EQ(t.task.Height(), 16) << "never lower than 16";
    t.owner.log.clear();
    t.tree.KeyDown(VK_F2, {}, false);
    EXPECT_FALSE(t.box.shown);
    // K comes first because the key is reported to the host before the tree acts on it; E then
    // replaces the rename.
    EXPECT_EQ(t.owner.log, "KE");

    t.task.SetText(L"plain");
    EXPECT_FALSE(t.task.IsInkRow());
    EXPECT_EQ(t.task.Height(), 18);
}

TEST(TaskTreeInkTest, WithoutAnInkLayerTheRowKeepsItsLook)
{
    RenameFixture t;
    // The call has to fail before it touches the row: height, name and line break are compared
    // with their starting values.
    EXPECT_TRUE(FAILED(t.task.ShowInk(L"AAUcA4CABA==", 0.5)));
    EXPECT_FALSE(t.task.IsInkRow());
    EXPECT_EQ(t.task.Height(), 18);
    EXPECT_EQ(t.task.Name(), L"two\nlines");
}

} // namespace

} // namespace rux::control
