#include "platform/files/WholeFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using rux::files::ReadWholeFile;

namespace {

class WholeFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("whole-file-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        const fs::path file = folder_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    fs::path folder_;
};

TEST_F(WholeFileTest, ReadsEveryByteOfFilesOfAnySize)
{
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(65536), std::size_t(300001)}) {
        std::string content(size, '\0');
        for (std::size_t index = 0; index < size; ++index)
            content[index] = char(index * 7 + 3);
        std::vector<std::uint8_t> bytes{1, 2, 3};
        ASSERT_TRUE(ReadWholeFile(Write("data.bin", content), bytes)) << size;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content) << size;
    }
}

TEST_F(WholeFileTest, ReadsAStreamWithoutALengthToItsEnd)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string content(100000, 'x');
    // The pipe holds 64 KiB: a writer process keeps it filled while the reader drains it.
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(ends[0]);
        std::size_t written = 0;
        while (written < content.size()) {
            const ssize_t put = ::write(ends[1], content.data() + written, content.size() - written);
            if (put <= 0)
                ::_exit(1);
            written += std::size_t(put);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile("/proc/self/fd/" + std::to_string(ends[0]), bytes));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_EQ(bytes.size(), content.size());
}

TEST_F(WholeFileTest, RefusesWhatCannotBeRead)
{
    std::vector<std::uint8_t> bytes{1};
    EXPECT_FALSE(ReadWholeFile(folder_ / "missing.bin", bytes));
    EXPECT_TRUE(bytes.empty());
    bytes = {1};
    EXPECT_FALSE(ReadWholeFile(folder_, bytes));
    EXPECT_TRUE(bytes.empty());
}

} // namespace
