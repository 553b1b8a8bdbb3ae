/*
 * Checks the reading of whole files into both kinds of buffer: the exact bytes for several sizes,
 * the refusal of what is not a regular file, the ceiling, and paths that cannot be read. Most
 * buffers start with old content, so a failure that leaves them untouched is caught as well as a
 * wrong read. Files are made in a folder that the fixture empties before each test and removes
 * after it.
 */
#include "platform/files/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using rux::files::ReadWholeFile;
using rux::files::WholeFileError;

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
    // The last is past the size from which a buffer is mapped on its own.
    for (const std::size_t size :
         {std::size_t(0), std::size_t(1), std::size_t(65536), std::size_t(300001), rux::files::kLargeBufferBytes + 3}) {
        std::string content(size, '\0');
        // Gives 3, 10, 17 and so on, repeating after 256 bytes, so a block put a few bytes off its
        // place does not compare equal.
        for (std::size_t index = 0; index < size; ++index)
            content[index] = char(index * 7 + 3);
        std::vector<std::uint8_t> bytes{1, 2, 3};
        // The ceiling equals the size, the tightest value that must still succeed; for the empty
        // file it is 0.
        ASSERT_TRUE(ReadWholeFile(Write("data.bin", content), bytes, size)) << size;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content) << size;
        // Storage that is not cleared first holds the same bytes, nothing of what it held before.
        rux::files::ByteBuffer buffer(size + 5, 0xAB);
        ASSERT_TRUE(ReadWholeFile(folder_ / "data.bin", buffer, size)) << size;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), content) << size;
    }
}

// A pipe, a named pipe without a writer (whose plain open would wait for
// one) and a device without an end are refused at once.
TEST_F(WholeFileTest, ReadsOnlyRegularFiles)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // With data waiting, a reader that did not look at the file type would get "xyz" instead of a
    // refusal.
    ASSERT_EQ(::write(ends[1], "xyz", 3), 3);
    const fs::path fifo = folder_ / "pool.pool";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path link = folder_ / "zero.pool";
    fs::create_symlink("/dev/zero", link);
    struct Row {
        const char* what;
        fs::path file;
        WholeFileError error;
    };
    const Row rows[] = {
        {"pipe", "/proc/self/fd/" + std::to_string(ends[0]), WholeFileError::NotRegular},
        {"named pipe", fifo, WholeFileError::NotRegular},
        {"endless device", "/dev/zero", WholeFileError::NotRegular},
        {"link to a device", link, WholeFileError::NotRegular},
    };
    for (const Row& row : rows) {
        std::vector<std::uint8_t> bytes{1};
        const auto read = ReadWholeFile(row.file, bytes, 1 << 20);
        EXPECT_FALSE(read) << row.what;
        EXPECT_EQ(read.error, row.error) << row.what;
        EXPECT_TRUE(bytes.empty()) << row.what;
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST_F(WholeFileTest, ReadsNoMoreThanTheCeiling)
{
    const fs::path file = Write("data.bin", std::string(1000, 'x'));
    struct Row {
        std::size_t ceiling;
        bool read;
    };
    // The limit is inclusive: 1000 bytes pass a ceiling of 1000 and fail at 999. At SIZE_MAX one
    // byte more than the ceiling would wrap to 0; the reader computes that sum only when its
    // capacity exceeds the ceiling, which cannot happen here.
    for (const Row row : {Row{1000, true}, Row{999, false}, Row{0, false}, Row{SIZE_MAX, true}}) {
        std::vector<std::uint8_t> bytes{1};
        const auto read = ReadWholeFile(file, bytes, row.ceiling);
        EXPECT_EQ(bool(read), row.read) << row.ceiling;
        EXPECT_EQ(bytes.size(), row.read ? 1000u : 0u) << row.ceiling;
        EXPECT_EQ(read.error, row.read ? WholeFileError::None : WholeFileError::TooLarge) << row.ceiling;
        rux::files::ByteBuffer buffer{1};
        EXPECT_EQ(ReadWholeFile(file, buffer, row.ceiling).error, read.error) << row.ceiling;
        EXPECT_EQ(buffer.size(), bytes.size()) << row.ceiling;
    }
    // A sparse file of many gigabytes is refused from its length, before any memory is taken.
    const fs::path huge = folder_ / "huge.bin";
    std::ofstream(huge).close();
    // Extends the empty file to 4 GiB without writing data; the ceiling below is 256 MiB.
    fs::resize_file(huge, std::uintmax_t(4) << 30);
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile(huge, bytes, std::size_t(256) << 20).error, WholeFileError::TooLarge);
    // The length is compared before the buffer is resized, so the vector that started empty has no
    // storage.
    EXPECT_EQ(bytes.capacity(), 0u);
}

TEST_F(WholeFileTest, RefusesWhatCannotBeRead)
{
    std::vector<std::uint8_t> bytes{1};
    EXPECT_FALSE(ReadWholeFile(folder_ / "missing.bin", bytes, 1 << 20));
    EXPECT_TRUE(bytes.empty());
    bytes = {1};
    // A folder can be opened for reading, so unlike the missing file it is refused by its type.
    EXPECT_FALSE(ReadWholeFile(folder_, bytes, 1 << 20));
    EXPECT_TRUE(bytes.empty());
}

} // namespace
