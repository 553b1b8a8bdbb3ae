/*
 * Checks how KeptAttachments carries attachments through delete and undo, with real files at every
 * stage. Keeping empties the list and leaves one copy per attachment in the undo folder; restoring
 * adds the attachments back from those copies and clears them away. The fixture's sink holds
 * working copies in its own folder, so the tests compare contents as well as names. They count the
 * files in the undo folder exactly, so a copy left there by anything else makes them fail.
 */
#include "chart/model/attachments/tests/AttachmentTestSupport.h"

#include "chart/model/attachments/KeptAttachments.h"
#include "common/files/UndoAttachmentsFolder.h"
#include "platform/base/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>

using rux::common::UndoAttachmentsFolder;

namespace rux::model {

namespace fs = std::filesystem;

namespace {

fs::path UndoFolder()
{
    return rux::Utf8FromWide(UndoAttachmentsFolder::Path()).value_or("");
}

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ignored;
    // A folder that does not exist gives an empty list, because the error goes to the error_code
    // instead of being thrown.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        files.push_back(entry.path());
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// A task with attachments whose working copies a sink keeps in a real folder.
class KeptAttachmentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(working);
        // Add is refused while the task has no sink, so this comes before the first Attach.
        task.sink = &files;
        list = task.List();
    }

    // A failed ASSERT leaves only this helper, so the calling test goes on with a shorter list.
    void Attach(const std::string& name, const std::string& content)
    {
        fs::path source = sources.Path() / name;
        WriteTextFile(source, content);
        CComPtr<IAttachment> attachment;
        ASSERT_EQ(list->Add(CComBSTR(rux::WideFromUtf8(source.string()).value()),
                            CComBSTR(rux::WideFromUtf8(name).value()), &attachment),
                  S_OK);
    }

    struct Listed {
        std::wstring name, id;
        std::string content;
    };

    // Each attachment with the content of its working copy, in list order.
    std::vector<Listed> List()
    {
        std::vector<Listed> found;
        LONG count = 0;
        EXPECT_EQ(list->get_Count(&count), S_OK);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IAttachment> attachment;
            CComBSTR name, id;
            EXPECT_EQ(list->Item(i, &attachment), S_OK);
            EXPECT_EQ(attachment->get_FileName(&name), S_OK);
            EXPECT_EQ(attachment->get_ID(&id), S_OK);
            // The sink finds the file by list position, so i must be the index just used for Item.
            found.push_back({WideText(name), WideText(id), ReadTextFile(files.WorkingCopy(i))});
        }
        return found;
    }

    // Leaves out the IDs, since a restored attachment has a new one and could not be compared by
    // it.
    std::vector<std::pair<std::wstring, std::string>> Attachments()
    {
        std::vector<std::pair<std::wstring, std::string>> found;
        for (const Listed& listed : List())
            found.emplace_back(listed.name, listed.content);
        return found;
    }

    std::vector<std::wstring> Ids()
    {
        std::vector<std::wstring> ids;
        for (const Listed& listed : List())
            ids.push_back(listed.id);
        return ids;
    }

    // Order matters: working is built from sources, files takes both task and working, and list,
    // declared last, is released first while the task still lives.
    TemporaryFolder sources;
    fs::path working = sources.Path() / "working";
    FakeTask task;
    FileKeepingSink files{task, working};
    CComPtr<IAttachments> list;
};

TEST_F(KeptAttachmentsTest, KeepMovesCopiesAsideAndRestoreBringsThemBack)
{
    Attach("a.txt", "alpha");
    Attach("b.txt", "beta");
    // Taken before keeping, which empties the list; the copies in the undo folder are named by
    // these IDs.
    std::vector<std::wstring> oldIds = Ids();
    KeptAttachments kept;

    kept.KeepAttachmentForUndo(list);
    EXPECT_TRUE(Attachments().empty());
    EXPECT_TRUE(FilesIn(working).empty()) << "working copies are the control's to delete";
    std::vector<fs::path> copies = FilesIn(UndoFolder());
    ASSERT_EQ(copies.size(), 2u);
    for (const std::wstring& id : oldIds)
        EXPECT_TRUE(fs::exists(UndoFolder() / rux::Utf8FromWide(id).value()));
    EXPECT_EQ(ReadTextFile(UndoFolder() / rux::Utf8FromWide(oldIds[0]).value()), "alpha");

    kept.RestoreAttachmentsFromUndo(list);
    // Kept from the last to the first, so they come back the other way round.
    EXPECT_EQ(Attachments(),
              (std::vector<std::pair<std::wstring, std::string>>{{L"b.txt", "beta"}, {L"a.txt", "alpha"}}));
    for (const std::wstring& id : Ids())
        EXPECT_EQ(std::count(oldIds.begin(), oldIds.end(), id), 0) << "restored attachments get new IDs";
    EXPECT_TRUE(FilesIn(UndoFolder()).empty());
    EXPECT_EQ(kept.Count(), 0u);

    // Deleting again (a redo) moves them aside once more.
    kept.KeepAttachmentForUndo(list);
    EXPECT_EQ(FilesIn(UndoFolder()).size(), 2u);
    EXPECT_EQ(kept.Count(), 2u);
}

TEST_F(KeptAttachmentsTest, CopiesGoWithTheirOwner)
{
    Attach("a.txt", "alpha");
    {
        KeptAttachments kept;
        kept.KeepAttachmentForUndo(list);
        ASSERT_EQ(FilesIn(UndoFolder()).size(), 1u);
        // Both objects end at the closing brace, but only moved may own the copy: the file must
        // survive the move and go with its new owner.
        KeptAttachments moved = std::move(kept);
        EXPECT_EQ(FilesIn(UndoFolder()).size(), 1u);
        EXPECT_EQ(moved.Count(), 1u);
    }
    EXPECT_TRUE(FilesIn(UndoFolder()).empty());
}

// A copy that was not written must not cost the attachment: the control
// would delete its working copy with it.
TEST_F(KeptAttachmentsTest, AnAttachmentWhoseCopyIsMissingStaysOnTheTask)
{
    Attach("a.txt", "alpha");
    Attach("b.txt", "beta");
    // Save-as now answers S_OK without writing a file, so only a look at the disk can tell that
    // the copy failed.
    files.writeCopies = false;
    KeptAttachments kept;
    kept.KeepAttachmentForUndo(list);
    EXPECT_EQ(kept.Count(), 0u);
    EXPECT_EQ(Attachments(),
              (std::vector<std::pair<std::wstring, std::string>>{{L"a.txt", "alpha"}, {L"b.txt", "beta"}}));
}

TEST_F(KeptAttachmentsTest, ACopyThatCannotBeRestoredIsKept)
{
    Attach("a.txt", "alpha");
    KeptAttachments kept;
    kept.KeepAttachmentForUndo(list);
    ASSERT_EQ(kept.Count(), 1u);

    // Add now fails, so the list stays empty and the kept copy must stay for another try.
    files.addResult = E_ACCESSDENIED;
    kept.RestoreAttachmentsFromUndo(list);
    EXPECT_TRUE(Attachments().empty());
    EXPECT_EQ(kept.Count(), 1u);
    std::vector<fs::path> copies = FilesIn(UndoFolder());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadTextFile(copies[0]), "alpha");

    files.addResult = S_OK;
    kept.RestoreAttachmentsFromUndo(list);
    EXPECT_EQ(Attachments(), (std::vector<std::pair<std::wstring, std::string>>{{L"a.txt", "alpha"}}));
    EXPECT_TRUE(FilesIn(UndoFolder()).empty());
}

} // namespace

} // namespace rux::model
