/*
 * Writes archives to a scratch folder and reads them back, checking name rules, size bounds,
 * damage reports and the replacing of an old archive. Ordinary archives come from ZipWriter. Those
 * it would refuse to write come from WriteRawArchive, which calls minizip directly, and
 * DeclareSize then patches the size an archive claims for its entry. The tests share no files, as
 * the folder is emptied before and removed after each one.
 */
#include "platform/zip/ZipEntryName.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace rux::zip;

namespace {

// Gives each test a folder named after the process and the test, so that runs side by side do not
// meet in the same files.
class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("zip-test-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a broken-off run with the same process id may have left; a stray file would
        // upset the test that counts the folder's contents.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

    static std::string ReadText(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // An archive written without our writer's checks, as a hostile file would be.
    void WriteRawArchive(const fs::path& file, const std::string& entryName, const std::string& content)
    {
        zipFile zf = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
        // A failing ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_NE(zf, nullptr);
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zf, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zf, content.data(), unsigned(content.size())), ZIP_OK);
        zipCloseFileInZip(zf);
        // The directory is written here, so the file can be opened as an archive only after this
        // call.
        zipClose(zf, nullptr);
    }

    fs::path folder_;
};

// Looks entries up in another case and with the other separator than they were stored with, and
// expects the stored spelling back in names and paths.
TEST_F(ZipArchiveTest, RoundTripFindsEntriesWithoutRegardToCase)
{
    const fs::path source = folder_ / "note.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before AddFile
    // reads it.
    std::ofstream(source) << "attached file";
    const fs::path archive = folder_ / "doc.rux3";

    ZipWriter writer;
    ASSERT_TRUE(writer.Create(archive));
    ASSERT_TRUE(writer.AddEntry("Document.xml", Bytes("<Doc/>")));
    ASSERT_TRUE(writer.AddFile("Attachments/note.txt", source));
    ASSERT_TRUE(writer.Commit()) << writer.ErrorText();

    ZipReader reader;
    ASSERT_TRUE(reader.Open(archive)) << reader.ErrorText();
    EXPECT_EQ(reader.EntryNames(), (std::vector<std::string>{"Document.xml", "Attachments/note.txt"}));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(reader.ReadEntry("DOCUMENT.XML", &bytes));
    EXPECT_EQ(bytes, Bytes("<Doc/>"));
    EXPECT_TRUE(reader.Contains("attachments\\NOTE.txt"));
    ASSERT_TRUE(reader.ExtractEntryInto("attachments/note.txt", folder_ / "out"));
    // Asked for as "attachments" but written under the stored "Attachments": on a file system that
    // tells case apart, this fails if the requested spelling is used for the path.
    EXPECT_EQ(ReadText(folder_ / "out" / "Attachments" / "note.txt"), "attached file");
    EXPECT_FALSE(reader.ReadEntry("missing.xml", &bytes));
    EXPECT_NE(reader.ErrorText().find("missing.xml"), std::string::npos);
}

TEST_F(ZipArchiveTest, EntryNamesThatLeaveTheirFolderAreRefused)
{
    // Only a whole step of "." or ".." is refused, which is why "..x" passes. "C:evil" fails by
    // its colon and "a\nb" by its control character.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"Document.xml", true},
        {"a/b/c.txt", true},
        {"a\\b.txt", true},
        {"..x", true},
        {"../evil.txt", false},
        {"a/../../evil", false},
        {"/etc/passwd", false},
        {"\\evil", false},
        {"C:evil", false},
        {"a/./b", false},
        {"", false},
        {"a\nb", false},
        {"a\\..\\..\\b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << c.name;

    ZipWriter writer;
    ASSERT_TRUE(writer.Create(folder_ / "w.zip"));
    // The writer applies the same rule as the table above, so the archive for the reader's half of
    // the test has to be written raw.
    EXPECT_FALSE(writer.AddEntry("../evil.txt", Bytes("x")));
    EXPECT_NE(writer.ErrorText().find("leave its folder"), std::string::npos);

    const fs::path hostile = folder_ / "hostile.zip";
    WriteRawArchive(hostile, "../evil.txt", "payload");
    ZipReader reader;
    ASSERT_TRUE(reader.Open(hostile));
    // One level below folder_, so an entry "../evil.txt" that got through would land exactly where
    // the last check looks.
    fs::create_directories(folder_ / "inside");
    EXPECT_FALSE(reader.ExtractEntryInto("../evil.txt", folder_ / "inside"));
    EXPECT_FALSE(fs::exists(folder_ / "evil.txt"));
}

TEST_F(ZipArchiveTest, EntriesBeyondTheSizeBoundAreRefused)
{
    const fs::path archive = folder_ / "big.zip";
    WriteRawArchive(archive, "big.bin", std::string(100000, 'z'));
    ZipReader reader;
    ASSERT_TRUE(reader.Open(archive));
    // The entry honestly declares 100000, so this bound refuses it before anything is inflated.
    reader.SetMaxEntrySize(1000);
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(reader.ReadEntry("big.bin", &bytes));
    EXPECT_NE(reader.ErrorText().find("too large"), std::string::npos);
    // A refused read leaves the caller's vector as it was, here still empty.
    EXPECT_TRUE(bytes.empty());
    // Storage that is not cleared first meets the same bound, and reads the entry whole within it.
    rux::files::ByteBuffer buffer;
    EXPECT_FALSE(reader.ReadEntry("big.bin", &buffer));
    EXPECT_EQ(reader.BoundMet(), ZipBound::Entry);
    EXPECT_TRUE(buffer.empty());
    // Exactly the entry's size, to show that the bound is inclusive. The buffer fills to 100000,
    // the one extra byte ReadInto then tries is not there, and the read succeeds.
    reader.SetMaxEntrySize(100000);
    ASSERT_TRUE(reader.ReadEntry("big.bin", &buffer));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(100000, 'z'));
}

// The uncompressed size the archive's directory declares for its first entry, set to another value.
void DeclareSize(const fs::path& archive, std::uint32_t size)
{
    std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The signature of a directory record. The local header in front of the data is left alone and
    // keeps the true size.
    const std::size_t header = bytes.find("PK\x01\x02");
    ASSERT_NE(header, std::string::npos);
    // The size is stored lowest byte first, so 10 becomes 0A 00 00 00.
    for (int index = 0; index < 4; ++index)
        bytes[header + 24 + std::size_t(index)] = char((size >> (8 * index)) & 0xFF);
    // Reading left the position at the end of the file, and a file stream needs a seek between
    // reading and writing.
    file.seekp(0);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

TEST_F(ZipArchiveTest, ReadsTogetherStayWithinTheTotalBoundWhateverSizesAreDeclared)
{
    const struct {
        const char* what;
        std::uint32_t declared; // 0: as written
        ZipBound bound;         // the bound the second read meets
    } cases[] = {
        {"as written", 0, ZipBound::Total},
        {"declared far larger: refused before it is read", 0xFFFFFF00u, ZipBound::Total},
        // The archive's own headers then disagree: refused as damaged, nothing inflated.
        {"declared smaller than it inflates", 10, ZipBound::None},
    };
    // As written, the first read uses 100000 of 150000, and the second finds 50000 left and is
    // refused. The patched archives get a single read under a total of 50000: 0xFFFFFF00 is far
    // above that, while 10 passes the size check and fails when the entry is opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path archive = folder_ / "bomb.zip";
        // Written afresh in each round, so a size patched in the round before does not carry over.
        WriteRawArchive(archive, "big.bin", std::string(100000, 'z'));
        if (c.declared != 0)
            DeclareSize(archive, c.declared);
        ZipReader reader;
        ASSERT_TRUE(reader.Open(archive));
        // The size taken at Open has to be the real one, since MapPackageTotalBound multiplies it.
        EXPECT_EQ(reader.ArchiveSize(), fs::file_size(archive));
        reader.SetMaxTotalSize(150000);
        std::vector<std::uint8_t> bytes;
        if (c.declared == 0) {
            // Reading once successfully must leave BoundMet at None, although it uses up two
            // thirds of the total.
            ASSERT_TRUE(reader.ReadEntry("big.bin", &bytes));
            EXPECT_EQ(bytes.size(), 100000u);
            EXPECT_EQ(reader.BoundMet(), ZipBound::None);
        }
        // The second read (or the first, declared beyond the bound) passes the total.
        bytes.clear();
        if (c.declared != 0)
            reader.SetMaxTotalSize(50000);
        EXPECT_FALSE(reader.ReadEntry("big.bin", &bytes));
        EXPECT_EQ(reader.BoundMet(), c.bound);
        // The text must name the archive's bound and not the entry's, as both kinds of refusal say
        // "too large".
        if (c.bound == ZipBound::Total) {
            EXPECT_NE(reader.ErrorText().find("whole archive"), std::string::npos) << reader.ErrorText();
        }
        EXPECT_TRUE(bytes.empty());
    }
}

// Two separate matters: a file that is no zip gives an error text, and a writer dropped before
// Commit leaves the earlier archive alone.
TEST_F(ZipArchiveTest, DamagedArchiveIsReportedAndFailedSaveKeepsOldArchive)
{
    const fs::path damaged = folder_ / "damaged.rux3";
    std::ofstream(damaged) << "this is not a zip archive";
    ZipReader reader;
    EXPECT_FALSE(reader.Open(damaged));
    EXPECT_FALSE(reader.ErrorText().empty());

    const fs::path archive = folder_ / "keep.zip";
    {
        ZipWriter first;
        ASSERT_TRUE(first.Create(archive));
        ASSERT_TRUE(first.AddEntry("old.txt", Bytes("old")));
        ASSERT_TRUE(first.Commit());
    }
    {
        ZipWriter second; // never committed: the old archive stays, no temporary file remains
        // Create on an existing target must not touch it yet; the block then ends and the
        // destructor abandons the new archive.
        ASSERT_TRUE(second.Create(archive));
        ASSERT_TRUE(second.AddEntry("new.txt", Bytes("new")));
    }
    // The same reader whose Open failed above, which shows that a failure does not spoil it for
    // later use.
    ASSERT_TRUE(reader.Open(archive));
    EXPECT_TRUE(reader.Contains("old.txt"));
    EXPECT_FALSE(reader.Contains("new.txt"));
    // The two are damaged.rux3 and keep.zip; a temporary left behind would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(ZipArchiveTest, EntriesWrittenInPiecesReadBackWhole)
{
    std::string large;
    // More than 3 MiB, so reading it back takes ReadInto through several growth steps of 1 MiB.
    for (int i = 0; large.size() < (3u << 20); ++i)
        large += "<c r=\"A" + std::to_string(i) + "\"><v>" + std::to_string(i * 0.5) + "</v></c>";
    const fs::path archive = folder_ / "pieces.zip";
    ZipWriter writer;
    ASSERT_TRUE(writer.Create(archive));
    // Writing or closing before an entry is open must fail without harming the archive, as the
    // rest of the test goes on with the same writer.
    EXPECT_FALSE(writer.WriteEntry(Bytes("no entry is open")));
    EXPECT_FALSE(writer.CloseEntry());
    ASSERT_TRUE(writer.OpenEntry("sheet.xml", Compression::Fastest));
    // While sheet.xml is open, a second entry and Commit are refused, and those refusals must not
    // disturb the pieces that follow.
    EXPECT_FALSE(writer.OpenEntry("other.xml"));
    EXPECT_FALSE(writer.AddEntry("other.xml", Bytes("x")));
    EXPECT_FALSE(writer.Commit());
    // The text belongs to the last failure, the refused Commit, and names the entry still open.
    EXPECT_NE(writer.ErrorText().find("sheet.xml"), std::string::npos);
    const std::size_t half = large.size() / 2;
    ASSERT_TRUE(writer.WriteEntry(Bytes(std::string_view(large).substr(0, half))));
    // An empty piece between the halves is accepted and adds nothing.
    ASSERT_TRUE(writer.WriteEntry({}));
    ASSERT_TRUE(writer.WriteEntry(Bytes(std::string_view(large).substr(half))));
    ASSERT_TRUE(writer.CloseEntry());
    ASSERT_TRUE(writer.AddEntry("small.xml", Bytes("<small/>"), Compression::Fastest));
    ASSERT_TRUE(writer.Commit()) << writer.ErrorText();

    ZipReader reader;
    ASSERT_TRUE(reader.Open(archive));
    EXPECT_EQ(reader.EntryNames(), (std::vector<std::string>{"sheet.xml", "small.xml"}));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(reader.ReadEntry("sheet.xml", &bytes)) << reader.ErrorText();
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(bytes == Bytes(large));
    ASSERT_TRUE(reader.ReadEntry("small.xml", &bytes));
    EXPECT_EQ(bytes, Bytes("<small/>"));
    // The text repeats itself so much that even the fastest level must get below a quarter;
    // entries stored without deflating would fail here.
    EXPECT_LT(fs::file_size(archive), large.size() / 4);
}

} // namespace
