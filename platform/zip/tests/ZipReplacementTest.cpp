// An archive written over a document replaces the document, not the path to
// it: the mode stays, links stay links, and what a killed save left goes.

#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace rux::zip;

namespace {

TEST(ZipReplacementTest, AnArchiveReplacesTheLinkedDocumentKeepingItsModeAndClearsLeftovers)
{
    const fs::path folder = fs::temp_directory_path() / ("zip-replacement-" + std::to_string(::getpid()));
    // Process ids come round again, so a folder an earlier run left under this name goes first;
    // its entries would upset the count at the end.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path document = folder / "plan.rux3";
    const fs::path link = folder / "shortcut.rux3";
    std::ofstream(document) << "old";
    ::chmod(document.c_str(), 0600);
    // The target is relative and resolves against the folder holding the link.
    fs::create_symlink("plan.rux3", link);
    std::ofstream(folder / "plan.rux3.tmp-Zz9Zz9") << "left by a save that was killed";

    ZipWriter writer;
    // The writer is given the link, while the mode and content are checked on the document behind
    // it.
    ASSERT_TRUE(writer.Create(link)) << writer.ErrorText();
    const std::string text = "new";
    ASSERT_TRUE(writer.AddEntry("Document.xml", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), 3)));
    ASSERT_TRUE(writer.Commit()) << writer.ErrorText();

    EXPECT_TRUE(fs::is_symlink(link));
    struct stat status {};
    ASSERT_EQ(::stat(document.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries, so only the permission bits are
    // compared.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ZipReader reader;
    ASSERT_TRUE(reader.Open(document));
    EXPECT_TRUE(reader.Contains("Document.xml"));
    // Directory iterators leave out "." and "..", so 2 stands for plan.rux3 and shortcut.rux3.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "only the document and its link";
    fs::remove_all(folder);
}

} // namespace
