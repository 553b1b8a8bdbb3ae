/*
 * Checks that a new file is made just where no name stands yet, and that deleting acts on the name
 * itself and not on what a link leads to. The fixture gives each test a working folder and,
 * outside it, a read-only target. The tests plant links to that target and then compare its text
 * and mode, where a write or a chmod through a link would show.
 */
#include "platform/files/NewFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using rux::files::MakeWritableAndDelete;
using rux::files::NewFile;

namespace {

class NewFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("new-file-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "working");
        // What a link planted in the working folder points to, outside it.
        target_ = folder_ / "elsewhere.txt";
        std::ofstream(target_) << "keep me";
        fs::permissions(target_, fs::perms::owner_read);
    }
    void TearDown() override
    {
        // The target is made writable again before the removal; the error code keeps a missing
        // target from throwing out of the teardown.
        std::error_code ignored;
        fs::permissions(target_, fs::perms::owner_all, ignored);
        fs::remove_all(folder_);
    }

    static std::string Text(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static fs::perms Mode(const fs::path& file) { return fs::status(file).permissions() & fs::perms::mask; }

    fs::path folder_;
    fs::path target_;
};

TEST_F(NewFileTest, AFileIsMadeOnlyWhereNothingStands)
{
    const fs::path free = folder_ / "working" / "free.bin";
    NewFile file;
    ASSERT_TRUE(file.Create(free));
    EXPECT_TRUE(file.Write("abc", 3));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Text(free), "abc");
    // Exactly 0600: under a umask of 022 a file asked for with 0666 would show 0644 here.
    EXPECT_EQ(Mode(free), fs::perms::owner_read | fs::perms::owner_write);

    // A link planted at the chosen name, to a file or to nothing, and a file
    // already there: none is opened, written through or truncated.
    const fs::path toFile = folder_ / "working" / "to-file.bin";
    const fs::path dangling = folder_ / "working" / "dangling.bin";
    fs::create_symlink(target_, toFile);
    // A plain creating open would follow this link and make the missing file, which the check
    // after the loop looks for.
    fs::create_symlink(folder_ / "made-through-the-link.txt", dangling);
    for (const fs::path& taken : {toFile, dangling, free}) {
        NewFile again;
        EXPECT_FALSE(again.Create(taken)) << taken;
        EXPECT_TRUE(again.NameTaken()) << taken;
        EXPECT_FALSE(again.Write("x", 1)) << taken;
    }
    EXPECT_EQ(Text(target_), "keep me");
    EXPECT_EQ(Text(free), "abc");
    EXPECT_FALSE(fs::exists(folder_ / "made-through-the-link.txt"));

    // A missing parent folder fails too, but NameTaken stays false, so the two causes can be told
    // apart.
    NewFile nowhere;
    EXPECT_FALSE(nowhere.Create(folder_ / "no-such-folder" / "x.bin"));
    EXPECT_FALSE(nowhere.NameTaken());
}

TEST_F(NewFileTest, DeletingNeverChangesWhatALinkPointsTo)
{
    const fs::path link = folder_ / "working" / "link.bin";
    fs::create_symlink(target_, link);
    MakeWritableAndDelete(link);
    // An exists() call would follow the link, so the status of the link itself is asked for.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link)));
    // A chmod by path follows links and would show as a changed mode on the target.
    EXPECT_EQ(Mode(target_), fs::perms::owner_read) << "the target stays read-only";
    EXPECT_EQ(Text(target_), "keep me");

    // A read-only working copy of its own goes; a missing one is no error.
    const fs::path copy = folder_ / "working" / "copy.bin";
    std::ofstream(copy) << "copy";
    fs::permissions(copy, fs::perms::owner_read);
    MakeWritableAndDelete(copy);
    EXPECT_FALSE(fs::exists(copy));
    MakeWritableAndDelete(copy);
}

} // namespace
