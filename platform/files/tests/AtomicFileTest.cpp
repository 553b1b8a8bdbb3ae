/*
 * Checks that an atomic write gives a file its new content, and that a failed one leaves the old
 * content in place and reports an error. The single test writes twice with success, then provokes
 * failures, first through the folder's permissions and then through a missing parent folder.
 */
#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using rux::files::WriteFileAtomically;

namespace {

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AtomicFileTest, ReplacesTheFileAndKeepsItWhenWritingFails)
{
    const fs::path folder = fs::temp_directory_path() / ("atomic-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "data.txt";

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("first"), &error)) << error;
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("second"), &error)) << error;
    EXPECT_EQ(ReadText(file), "second");

    // A folder that refuses new files: the old content stays and the error names the cause.
    ::chmod(folder.c_str(), 0500);
    const bool written = WriteFileAtomically(file, std::string_view("third"), &error);
    ::chmod(folder.c_str(), 0700);
    // Permission bits do not stop root, whose third write may succeed, so the outcome is checked
    // for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadText(file), "second");
    }
    EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "x.txt", std::string_view("x"), &error));
    fs::remove_all(folder);
}

} // namespace
