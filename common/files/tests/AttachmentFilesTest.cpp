// Attachment file helpers on real folders: the per-user attachments folder,
// emptying a folder, sizes and file times, and the per-process undo folder.

#include "common/files/AttachmentFiles.h"
#include "common/files/UndoAttachmentsFolder.h"
#include "common/files/WidePath.h"

#include "platform/win/services/NamedMutex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace rux::common::tests {

namespace fs = std::filesystem;

namespace {

// A fresh per-user data folder for each test.
class AttachmentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X's, so the pattern has to be a
        // modifiable string.
        std::string pattern = (fs::temp_directory_path() / "rux-attachments-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        const char* previous = std::getenv("XDG_DATA_HOME");
        // Copied before setenv below, which may invalidate the pointer getenv returned.
        previousDataHome_ = previous ? previous : "";
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
        fs::remove_all(root_);
    }

    // The temporary stream closes at the end of the statement, so the one-byte file is complete on
    // return. The parent folder has to exist already.
    static void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

    fs::path root_;
    std::string previousDataHome_;
};

TEST_F(AttachmentFilesTest, TheAttachmentsFolderIsCreatedLevelByLevel)
{
    const std::wstring folder = GetUserAttachmentsFolder();
    // SetUp only names "data" and does not create it, so every level below root_ is made by the
    // call.
    EXPECT_EQ(PathFromWide(folder), root_ / "data" / "Kestrelway" / "RuxGanttPro2" / "Attachments");
    EXPECT_TRUE(fs::is_directory(PathFromWide(folder)));
    EXPECT_NE(folder.back(), L'/');
    // An existing folder is left as it is.
    Touch(PathFromWide(folder) / "kept.txt");
    // A second call gives the same path and leaves the contents alone.
    EXPECT_EQ(GetUserAttachmentsFolder(), folder);
    EXPECT_TRUE(fs::exists(PathFromWide(folder) / "kept.txt"));
}

TEST_F(AttachmentFilesTest, DeleteFolderFilesRemovesFilesButNotFolders)
{
    // A space and a non-ASCII letter take the name through the wide and UTF-8 conversions.
    const fs::path folder = root_ / "f\u00fcr alle";
    fs::create_directories(folder / "inner");
    Touch(folder / "a.txt");
    Touch(folder / "read-only.txt");
    Touch(folder / "inner" / "deep.txt");
    // On POSIX, removing a file needs write permission on its folder, not on the file, so this one
    // goes too.
    fs::permissions(folder / "read-only.txt", fs::perms::owner_read);

    DeleteFolderFiles(WideFromPath(folder));
    EXPECT_FALSE(fs::exists(folder / "a.txt"));
    EXPECT_FALSE(fs::exists(folder / "read-only.txt"));
    // The subfolder is neither removed nor entered.
    EXPECT_TRUE(fs::exists(folder / "inner" / "deep.txt"));
    // Nothing to compare here: a missing folder just has to be passed over without an exception.
    DeleteFolderFiles(WideFromPath(root_ / "missing"));
}

TEST(AttachmentFileTextTest, FileSizesUseTheLargestUnitAboveItsBase)
{
    // A unit starts only above its base: 1024 stays in bytes, while 1025 becomes "1 KB", its zero
    // decimal dropped. The one decimal is cut, not rounded: 5000000 / 1048576 is 4.768 and gives
    // "4,7". GB is the last unit, so 2^50 bytes give 1048576 GB.
    const struct {
        std::uint64_t size;
        const wchar_t* text;
    } cases[] = {
        {0, L"0 bytes"},          {1023, L"1023 bytes"},
        {1024, L"1024 bytes"},    {1025, L"1 KB"},
        {1536, L"1,5 KB"},        {2048, L"2 KB"},
        {1048576, L"1024 KB"},    {5000000, L"4,7 MB"},
        {1073741825, L"1024 MB"}, {1ull << 50, L"1048576 GB"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(FormatFileSize(row.size), row.text) << row.size;
}

TEST(AttachmentFileTextTest, FileTimesCountFrom1601WithoutTimeZone)
{
    // Day 0 is 1899-12-30, which lies 109205 days after 1601-01-01; a day has 86400 seconds of
    // 10000000 ticks each. Day 25569 is 1970-01-01, and (109205 + 25569) * 86400 gives the
    // 11644473600 seconds used below.
    EXPECT_EQ(DateToFileTime(0.0), 109205ull * 86400 * 10000000);
    // 1970-01-01 12:00:30, the Unix epoch plus half a day and 30 seconds.
    EXPECT_EQ(DateToFileTime(25569.0 + (12 * 3600 + 30) / 86400.0), (11644473600ull + 12 * 3600 + 30) * 10000000);
    // 1e9 days would need about 8.6e20 ticks, more than 64 bits hold (about 1.8e19); such a date
    // gives 0.
    EXPECT_EQ(DateToFileTime(1e9), 0u);
}

TEST_F(AttachmentFilesTest, EachProcessKeepsItsOwnUndoFolder)
{
    const fs::path undoRoot = PathFromWide(GetUserAttachmentsFolder()) / "Undo";
    // Path() also creates this process's folder and the object holding its mutex, which lives on
    // until the process exits.
    const fs::path own = PathFromWide(UndoAttachmentsFolder::Path());
    EXPECT_EQ(own, undoRoot / std::to_string(::getpid()));
    ASSERT_TRUE(fs::is_directory(own));

    // Another living instance: its folder and its copies survive our reset.
    const std::string living = "999999991";
    // Held until the test ends, so Reset finds this owner alive.
    NamedMutex livingOwner(L"RuxGanttPro2.UndoAttachments." + std::wstring(living.begin(), living.end()), true);
    ASSERT_TRUE(livingOwner.IsValid());
    fs::create_directories(undoRoot / living);
    Touch(undoRoot / living / "copy.doc");
    // A process that died left its folder behind, and its lock file; another only its lock file.
    const auto ownerMutex = [](const char* processId) {
        return L"RuxGanttPro2.UndoAttachments." + std::wstring(processId, processId + std::strlen(processId));
    };
    {
        // The inner block gives the mutex up before Reset runs, as the end of a process would.
        NamedMutex ended(ownerMutex("999999992"), true);
    }
    {
        NamedMutex ended(ownerMutex("999999993"), true);
    }
    // Only 999999992 gets a folder; 999999993 has just its lock file, so the walk over the folders
    // cannot find it.
    fs::create_directories(undoRoot / "999999992");
    Touch(undoRoot / "999999992" / "copy.doc");
    // A file directly in "Undo" belongs to no process folder and has to go as well.
    Touch(undoRoot / "loose copy.doc");
    Touch(own / "ours.doc");

    UndoAttachmentsFolder::Reset();
    // Reset empties its own folder but keeps it, so a path handed out earlier stays usable.
    EXPECT_TRUE(fs::is_directory(own));
    EXPECT_FALSE(fs::exists(own / "ours.doc"));
    EXPECT_TRUE(fs::exists(undoRoot / living / "copy.doc"));
    EXPECT_FALSE(fs::exists(undoRoot / "999999992"));
    EXPECT_FALSE(fs::exists(undoRoot / "loose copy.doc"));
    EXPECT_FALSE(fs::exists(NamedMutex::LockFilePath(ownerMutex("999999992"))));
    EXPECT_FALSE(fs::exists(NamedMutex::LockFilePath(ownerMutex("999999993"))));
    // Lock files of held mutexes stay: the one this test holds and, below, this process's own.
    EXPECT_TRUE(fs::exists(NamedMutex::LockFilePath(ownerMutex(living.c_str()))));
    EXPECT_TRUE(fs::exists(NamedMutex::LockFilePath(ownerMutex(std::to_string(::getpid()).c_str()))));
}

} // namespace

} // namespace rux::common::tests
