// The thumbnail command end to end, as a file manager runs it: the picture
// written as PNG at the size asked for, its arguments checked, and a hostile
// input or output refused without writing anywhere else.

#include "thumbnail/ThumbnailerCommand.h"

#include "common/files/WidePath.h"
#include "common/preview/tests/PreviewFixtures.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks the thumbnail command on two levels: the argument parser is called directly, and the
// built program is run as a child process. The process tests use a fixture that gives them a
// temporary folder of their own, where inputs are written and the output is expected. Each run is
// judged by its exit status and by what is in the folder afterwards, so stray files and damaged
// neighbours are noticed as well as wrong pictures.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using rux::thumbnail::ParseThumbnailerArguments;
using namespace rux::common::testing;

constexpr COLORREF kGreen = RGB(20, 160, 40);

// Runs the built command with the arguments; its exit status, or -1.
int RunCommand(const std::vector<std::string>& arguments)
{
    const char* binaries = std::getenv("RUX_BINARY_DIR");
    const std::string program = (fs::path(binaries ? binaries : ".") / "ruxthumbnailer").string();
    // The first entry is the program's own path, by convention. posix_spawn wants pointers to
    // non-const characters, hence the casts; the strings they point into outlive the call, and a
    // null pointer has to end the list.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's error output to /dev/null, so the messages of expected refusals do not mix
    // with the test's own output.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: waitpid is reached only when a child was started, and the status is
    // examined only after it was collected. A child ended by a signal also gives -1, which matches
    // none of the statuses the tests expect.
    if (spawned != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// GoogleTest builds a new fixture object for each test, so files left by one test cannot influence
// another.
class ThumbnailerCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rux-thumbnailer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so trouble while cleaning up cannot fail
        // a test that passed.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

TEST(ThumbnailerArguments, OnlyTheDocumentedFormIsTaken)
{
    std::string error;
    const auto parsed = ParseThumbnailerArguments({"-s", "128", "in.rux3", "out.png"}, &error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->size, 128);
    EXPECT_EQ(parsed->input, "in.rux3");
    EXPECT_EQ(parsed->output, "out.png");
    // Apart from the empty list, each entry departs from the accepted form in one respect: a
    // missing or extra argument, another option, an empty input name or a size that is zero,
    // negative, too large, followed by letters or beyond the range of an int. As 1025 is refused,
    // the largest size accepted is at most 1024.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"-s", "128", "in.rux3"},
        {"-x", "128", "in.rux3", "out.png"},
        {"-s", "0", "in.rux3", "out.png"},
        {"-s", "-5", "in.rux3", "out.png"},
        {"-s", "1025", "in.rux3", "out.png"},
        {"-s", "12px", "in.rux3", "out.png"},
        {"-s", "99999999999999", "in.rux3", "out.png"},
        {"-s", "64", "", "out.png"},
        {"-s", "64", "in.rux3", "out.png", "extra"},
    };
    for (const auto& arguments : refused) {
        // Cleared before each call, so a message left by the previous entry cannot pass for one
        // from this entry.
        error.clear();
        EXPECT_FALSE(ParseThumbnailerArguments(arguments, &error)) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ThumbnailerCommand, WritesThePictureAsPngOfTheSizeAsked)
{
    // The spaces in the name show that the path reaches the program as a single argument.
    const fs::path input = folder_ / "plan with spaces.rux3";
    ASSERT_TRUE(WritePackage(input, "IMAGE.JPEG", SolidJpeg(50, 100, kGreen)));
    const fs::path output = folder_ / "out.png";
    ASSERT_EQ(RunCommand({"-s", "64", input.string(), output.string()}), 0);
    std::ifstream png(output, std::ios::binary);
    char signature[4] = {};
    png.read(signature, 4);
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips
    // the first of the four bytes read.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    HBITMAP picture = LoadBitmapFile(rux::common::WideFromPath(output).c_str());
    ASSERT_NE(picture, nullptr);
    BITMAP description{};
    GetObjectW(picture, sizeof description, &description);
    // The source is 50 by 100, and fitting it into 64 would give 32 by 64. Expecting 64 both ways
    // checks that the output is the full square and not just the fitted picture.
    EXPECT_EQ(description.bmWidth, 64);
    EXPECT_EQ(description.bmHeight, 64);
    DeleteObject(picture);
    // The two entries are the input and the output, so a temporary file left behind would make a
    // third.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
        << "nothing but the output is written";
}

TEST_F(ThumbnailerCommand, RefusesWhatItCannotDrawOrWriteAndLeavesTheRestAlone)
{
    const fs::path xml = folder_ / "plain.rux3";
    std::ofstream(xml) << "<?xml version=\"1.0\"?><Project/>";
    const fs::path package = folder_ / "plan.rux3";
    ASSERT_TRUE(WritePackage(package, "Image.jpeg", SolidJpeg(8, 8, kGreen)));
    const fs::path victim = folder_ / "victim.txt";
    std::ofstream(victim) << "keep";
    const fs::path link = folder_ / "link.png";
    fs::create_symlink(victim, link);
    const fs::path fifo = folder_ / "pipe.rux3";
    // Nobody writes to this pipe. A program that opened it for plain reading would block, and the
    // test would hang in waitpid, so the command has to turn it down without waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        // The table expects 1 when the arguments are well formed but a file cannot be used, and 2
        // when the arguments themselves are refused.
        int status;
    };
    const fs::path out = folder_ / "out.png";
    const Case cases[] = {
        {"plain XML", {"-s", "64", xml.string(), out.string()}, 1},
        {"a missing input", {"-s", "64", (folder_ / "none.rux3").string(), out.string()}, 1},
        {"a pipe as input", {"-s", "64", fifo.string(), out.string()}, 1},
        {"an output that is a link", {"-s", "64", package.string(), link.string()}, 1},
        {"an output in a missing folder", {"-s", "64", package.string(), (folder_ / "no/out.png").string()}, 1},
        {"a size past the bound", {"-s", "5000", package.string(), out.string()}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunCommand(c.arguments), c.status) << c.what;
        // Checked after each case, including those that name another output, so a picture written
        // to the usual place by mistake is caught at the case that caused it.
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
    // Opening the link for writing would have emptied or overwritten this file, so its unchanged
    // word shows that the link was not followed.
    std::ifstream kept(victim);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
}

} // namespace
