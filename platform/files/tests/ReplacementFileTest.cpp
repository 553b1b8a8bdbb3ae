/*
 * Checks the replacing of a file through a temporary beside it: which mode the result has, where
 * links lead, and which temporaries a save clears away. The fixture gives each test an empty
 * folder, and two of the tests compare the full set of names in it, so a file too many shows as
 * well as one missing. The leftovers test needs a second process, because a lock still held by a
 * living writer, or lost by a killed one, decides whether a temporary stays.
 */
#include "platform/files/ReplacementFile.h"
#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using rux::files::IsWriteProtected;
using rux::files::ReplacementFile;
using rux::files::WriteFileAtomically;

namespace {

class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name stands beside the process id, so the tests of one run get folders of
        // their own.
        folder = fs::temp_directory_path() / ("replacement-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string ReadText(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    static mode_t ModeOf(const fs::path& file)
    {
        struct stat status {};
        ::stat(file.c_str(), &status);
        // Keeps the set-id and sticky bits along with the permissions, so a stray one would fail
        // the comparison; the file type is masked off.
        return status.st_mode & 07777;
    }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

// A process id that no process has any more.
pid_t EndedProcess()
{
    // The child must be waited for: until then it remains as a zombie and its process id still
    // counts as taken.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(ReplacementFileTest, TheReplacedFileKeepsItsModeAndLinksLeadToTheReplacedTarget)
{
    // The umask can be read only by setting it, so it is set and put back at once. With 022, a new
    // document is expected to have 0666 & ~022 = 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct Row {
        const char* what;
        mode_t before;     // 0: the file does not exist yet
        const char* write; // the name written to; links lead to "data.txt"
        mode_t after;
    };
    const Row rows[] = {
        {"private document", 0600, "data.txt", 0600},
        {"shared with the group", 0640, "data.txt", 0640},
        {"read-only document replaced on purpose", 0444, "data.txt", 0444},
        {"new document", 0, "data.txt", mode_t(0666 & ~mask)},
        {"relative link", 0600, "link.txt", 0600},
        {"absolute link", 0640, "absolute.txt", 0640},
        {"link to a link", 0600, "chain.txt", 0600},
        {"link to a document not yet written", 0, "link.txt", mode_t(0666 & ~mask)},
    };
    for (const Row& row : rows) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path data = folder / "data.txt";
        if (row.before != 0) {
            WriteText(data, "old");
            ::chmod(data.c_str(), row.before);
        }
        // Made even when data.txt does not exist yet, so some rows write through a dangling link.
        // The relative text is resolved from the link's own folder, not from the working
        // directory.
        fs::create_symlink("data.txt", folder / "link.txt");
        fs::create_symlink(data, folder / "absolute.txt");
        fs::create_symlink("link.txt", folder / "chain.txt");

        std::string error;
        ASSERT_TRUE(WriteFileAtomically(folder / row.write, std::string_view("new"), &error)) << row.what << error;
        EXPECT_EQ(ReadText(data), "new") << row.what;
        EXPECT_EQ(ModeOf(data), row.after) << row.what;
        // A rename over the name as given would put a plain file in the link's place; the links
        // must survive and the new text must be in data.txt.
        for (const char* link : {"link.txt", "absolute.txt", "chain.txt"})
            EXPECT_TRUE(fs::is_symlink(folder / link)) << row.what << ": " << link;
        // Four names and no more: a temporary left beside the target would be a fifth.
        EXPECT_EQ(Names(), (std::set<std::string>{"data.txt", "link.txt", "absolute.txt", "chain.txt"})) << row.what;
    }
}

TEST_F(ReplacementFileTest, WriteProtectedFilesAreTold)
{
    const fs::path file = folder / "plan.txt";
    WriteText(file, "x");
    EXPECT_FALSE(IsWriteProtected(file));
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(IsWriteProtected(file));
    fs::create_symlink("plan.txt", folder / "link.txt");
    // The link is followed: the answer is about plan.txt, which is read-only by now.
    EXPECT_TRUE(IsWriteProtected(folder / "link.txt"));
    EXPECT_FALSE(IsWriteProtected(folder / "missing.txt"));
}

TEST_F(ReplacementFileTest, LeftoversOfDeadWritersGoWithTheNextSaveAndLivingWritersKeepTheirs)
{
    const fs::path file = folder / "plan.txt";
    WriteText(file, "first");
    // What writers that died left, by earlier and present names.
    const std::string dead = "plan.txt.tmp-" + std::to_string(EndedProcess()) + "-0";
    const std::string abandoned = "plan.txt.tmp-Ab3xZ9";
    // Kept: a user's files, a link, another file's temporary and one named after a process that runs.
    const std::string running = "plan.txt.tmp-" + std::to_string(::getpid()) + "-0";
    // Each name misses one condition for removal: "notes.txt" is not six letters or digits, LINK01
    // has the right form but is a link, the other.txt temporary belongs to another target, and the
    // last carries the id of this running test.
    const std::set<std::string> kept = {"plan.txt", "plan.txt.tmp-notes.txt", "plan.txt.tmp-LINK01",
                                        "other.txt.tmp-Ab3xZ9", running};
    for (const std::string& name :
         {dead, abandoned, std::string("plan.txt.tmp-notes.txt"), std::string("other.txt.tmp-Ab3xZ9"), running})
        WriteText(folder / name, "leftover");
    fs::create_symlink("plan.txt", folder / "plan.txt.tmp-LINK01");

    // A living writer in another process, stopped in the middle of its save.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        // Created after the fork, so the parent has no descriptor for the temporary, and its flock
        // lock ends with the child.
        ReplacementFile replacement;
        const bool created = replacement.Create(file, nullptr);
        const char done = created && ::write(replacement.Descriptor(), "partial", 7) == 7 ? 'y' : 'n';
        // Reported once the temporary exists and holds data, so the parent's read waits until
        // there is something to find. The pause keeps the object alive and the lock held.
        if (::write(report[1], &done, 1) == 1)
            ::pause();
        ::_exit(1);
    }
    char done = 0;
    ASSERT_EQ(::read(report[0], &done, 1), 1);
    ASSERT_EQ(done, 'y');
    // The living temporary's name is not known beforehand, so the known names are taken away and
    // one must be left. Erasing an absent name does nothing, so it does not matter whether Create
    // has already removed the dead ones.
    std::set<std::string> living = Names();
    for (const std::string& name : kept)
        living.erase(name);
    living.erase(dead);
    living.erase(abandoned);
    ASSERT_EQ(living.size(), 1u);

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("second"), &error)) << error;
    std::set<std::string> expected = kept;
    expected.insert(*living.begin());
    EXPECT_EQ(Names(), expected) << "the dead writers' temporaries went, the living writer's stayed";

    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(report[0]);
    ::close(report[1]);
    // SIGKILL runs no destructor, so the temporary stays on disk while the kernel drops its lock.
    // The wait above makes sure the writer has ended before this save looks.
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("third"), &error)) << error;
    EXPECT_EQ(Names(), kept) << "the killed writer's temporary went with the next save";
    EXPECT_EQ(ReadText(file), "third");
}

} // namespace
