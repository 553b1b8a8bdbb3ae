// How much memory is set aside ahead of reading a document, and the text size
// a document file is planned by.

#include "common/memory/HeapWarmUp.h"

#include "platform/zip/ZipWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace rux::memory::tests {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
constexpr std::uint64_t kGiB = kMiB << 10;

// Makes a folder of its own under the system's temporary directory and removes it with its
// contents when the object goes. Path() is empty when the folder could not be made, so a test
// checks that before it writes into it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the six X in place, so afterwards the string holds the name of the
        // folder actually made.
        std::string pattern = (fs::temp_directory_path() / "rux-memory-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TemporaryFolder()
    {
        // With an error code remove_all reports a failure instead of throwing, which matters
        // inside a destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

// Each row can be traced through the plan: text times 28/20 plus 48 MiB, cut to a quarter of
// physical memory, less what is reused, then rounded to 32 MiB blocks. For 32 MiB of text that is
// 44.8 + 48 = 92.8 MiB, and the 28.8 MiB beyond two blocks round up to a third: 96 MiB. With 2000
// MiB of memory the bound is 500 MiB; rounding up would give 512, so the plan falls back to the
// 480 MiB that fit.
TEST(HeapWarmUpTest, PlansNothingForSmallDocumentsAndNeverPastAQuarterOfMemory)
{
    const struct {
        const char* what;
        std::uint64_t text, physical, held, planned;
        // Rows that leave this out count everything held as memory the document reuses.
        std::uint64_t own = 0;
    } cases[] = {
        {"an empty document", 0, 16 * kGiB, 0, 0},
        {"just below the smallest text worth it", 32 * kMiB - 1, 16 * kGiB, 0, 0},
        {"the smallest text worth it, rounded up", 32 * kMiB, 16 * kGiB, 0, 96 * kMiB},
        {"whole blocks, rounded down", 110 * kMiB, 16 * kGiB, 0, 192 * kMiB},
        {"rounded up to the nearest block", 100 * kMiB, 16 * kGiB, 0, 192 * kMiB},
        {"a large document", kGiB, 16 * kGiB, 0, 1472 * kMiB},
        {"rounded up no further than a quarter of memory", kGiB, 2000 * kMiB, 0, 480 * kMiB},
        {"a small machine", kGiB, 2 * kGiB, 0, 512 * kMiB},
        {"a machine too small to tell", kGiB, 0, 0, 0},
        {"held memory is used first", kGiB, 16 * kGiB, 500 * kMiB, 992 * kMiB},
        {"held memory covers it all", kGiB, 16 * kGiB, 2 * kGiB, 0},
        {"held memory past the bound", kGiB, 2 * kGiB, 600 * kMiB, 0},
        {"the program's own memory is no room for the document", 100 * kMiB, 16 * kGiB, 42 * kMiB, 192 * kMiB,
         42 * kMiB},
        {"only what is held beyond the program's own is reused", kGiB, 16 * kGiB, 540 * kMiB, 992 * kMiB, 40 * kMiB},
        {"less held than the program's own", kGiB, 2 * kGiB, 10 * kMiB, 512 * kMiB, 40 * kMiB},
        {"a declared size no file has", std::numeric_limits<std::uint64_t>::max(), 16 * kGiB, 0, 4 * kGiB},
        {"a declared size that overflows when scaled", std::uint64_t(13) << 60,
         std::numeric_limits<std::uint64_t>::max(), 0, (std::uint64_t(1) << 62) - 32 * kMiB},
    };
    for (const auto& row : cases)
        EXPECT_EQ(PlannedWarmUpBytes(row.text, row.physical, row.held, row.own), row.planned) << row.what;
}

TEST(HeapWarmUpTest, WhatIsSetAsideAndWhatIsHeldStayWithinAQuarterOfMemory)
{
    // The odd bytes keep a quarter of this memory from being a whole number of blocks, so rounding
    // up to a block could pass the bound if the plan did not check it.
    const std::uint64_t physical = 8 * kGiB + 12345;
    // The uneven step gives text sizes that fall at varying places within a block, so the rounding
    // goes both ways.
    for (std::uint64_t text = 0; text <= 4 * kGiB; text += 37 * kMiB + 4097) {
        for (std::uint64_t held : {std::uint64_t(0), 33 * kMiB, 700 * kMiB, 3 * kGiB}) {
            const std::uint64_t planned = PlannedWarmUpBytes(text, physical, held);
            // A plan of 0 says nothing about the sum: the 3 GiB held already exceed the quarter of
            // about 2 GiB on their own.
            if (planned == 0)
                continue;
            EXPECT_LE(planned + held, physical / 4) << text << " bytes of text, " << held << " held";
            EXPECT_EQ(planned % (32 * kMiB), 0u) << text << " bytes of text, " << held << " held";
        }
    }
}

// These sizes plan 0 bytes, so the results hold whether or not the program runs on the allocator
// that the warm-up needs.
TEST(HeapWarmUpTest, ASmallDocumentSetsNothingAside)
{
    EXPECT_EQ(WarmUpForDocument(0), 0u);
    EXPECT_EQ(WarmUpForDocument(32 * kMiB - 1), 0u);
    // Nor ahead of its read; giving back what was never prepared changes nothing.
    EXPECT_EQ(PrepareForDocument(32 * kMiB - 1), 0u);
    ReleasePreparedRegion();
    EXPECT_EQ(WarmUpForDocument(32 * kMiB - 1), 0u);
}

TEST(HeapWarmUpTest, ReadsTheTextSizeOfPackagesAndPlainFiles)
{
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The assertions inside return from the lambda only: after a failed write the test goes on to
    // its own checks.
    const auto writePackage = [](const fs::path& file, const std::vector<std::uint8_t>& document) {
        // The second entry shows that the text size is the sum over the entries: its 1000 bytes
        // appear in the expected 3 MiB + 1000.
        const std::vector<std::uint8_t> picture(1000, std::uint8_t(7));
        zip::ZipWriter writer;
        ASSERT_TRUE(writer.Create(file));
        ASSERT_TRUE(writer.AddEntry("Document.xml", document));
        ASSERT_TRUE(writer.AddEntry("Image.jpeg", picture));
        ASSERT_TRUE(writer.Commit());
    };
    // Text of sixteen letters packs to about half: the package's own size says little of its text.
    std::vector<std::uint8_t> text(3 * kMiB);
    // A fixed seed gives the same text, and so the same package, on each run.
    std::uint32_t seed = 1;
    for (std::uint8_t& letter : text) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits give 0 to 15, so the letters run from a to p. The first step makes the
        // seed 1015568748, whose top bits are 3: the letter d.
        letter = std::uint8_t('a' + (seed >> 28));
    }
    const fs::path package = folder.Path() / "plan.rux3";
    writePackage(package, text);
    // One letter repeated packs a thousandfold, far more than a document does: the declared size
    // is believed only as far as a document's text packs.
    const fs::path packed = folder.Path() / "packed.rux3";
    writePackage(packed, std::vector<std::uint8_t>(3 * kMiB, std::uint8_t('x')));
    const fs::path plain = folder.Path() / "plan.xml";
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // size is asked for.
    std::ofstream(plain, std::ios::binary) << std::string(5000, '<');
    const fs::path empty = folder.Path() / "empty.xml";
    std::ofstream(empty, std::ios::binary).flush();

    EXPECT_LT(fs::file_size(package), 2 * kMiB);
    EXPECT_EQ(DocumentTextBytes(package), 3 * kMiB + 1000);
    EXPECT_LT(fs::file_size(packed), 100 * 1000u);
    // The expected value is taken from the file's real size, so the check does not depend on how
    // well the packer does.
    EXPECT_EQ(DocumentTextBytes(packed), 64 * fs::file_size(packed));
    EXPECT_EQ(DocumentTextBytes(plain), 5000u);
    EXPECT_EQ(DocumentTextBytes(empty), 0u);
    // A missing file gives 0, the same answer as an empty one, and so plans nothing.
    EXPECT_EQ(DocumentTextBytes(folder.Path() / "missing.rux3"), 0u);
}

} // namespace rux::memory::tests
