/*
 * Builds a zip archive through minizip in a temporary file and puts it in the target's place at
 * the end. The order is Create, then entries, then Commit. openEntry_ names the entry in progress
 * and blocks both another entry and Commit until it is closed; AddEntry runs open, write and close
 * in one call, and AddFile goes through it. Calling Create again, or destroying the writer, drops
 * what was not committed.
 */
#include "platform/zip/ZipWriter.h"

#include "platform/files/ReplacementFile.h"
#include "platform/files/WholeFile.h"
#include "platform/zip/ZipEntryName.h"
#include "platform/zip/ZipReader.h"

#include <zip.h>

#include <ctime>
#include <utility>
#include <vector>

namespace rux::zip {

namespace {

// Bit 11 of the general purpose flags: the entry name is UTF-8.
constexpr unsigned long kUtf8NameFlag = 1u << 11;

zip_fileinfo EntryInfoNow()
{
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = unsigned(local.tm_sec);
    info.tmz_date.tm_min = unsigned(local.tm_min);
    info.tmz_date.tm_hour = unsigned(local.tm_hour);
    info.tmz_date.tm_mday = unsigned(local.tm_mday);
    info.tmz_date.tm_mon = unsigned(local.tm_mon);
    // std::tm counts years from 1900, so 100 becomes 2000. Months count from 0 in both structures
    // and need no shift.
    info.tmz_date.tm_year = unsigned(local.tm_year + 1900);
    return info;
}

} // namespace

// Closing on destruction only finishes the temporary file; without Commit it does not reach the
// target.
struct ZipWriter::Archive {
    zipFile handle = nullptr;
    ~Archive()
    {
        if (handle)
            zipClose(handle, nullptr);
    }
};

ZipWriter::ZipWriter() : replacement_(std::make_unique<files::ReplacementFile>()) {}

ZipWriter::~ZipWriter()
{
    Abandon();
}

bool ZipWriter::Fail(std::string text)
{
    error_ = std::move(text);
    return false;
}

bool ZipWriter::Create(const std::filesystem::path& archivePath)
{
    Abandon();
    std::string why;
    if (!replacement_->Create(archivePath, &why))
        return Fail("Cannot create the archive \"" + archivePath.string() + "\": " + why);
    auto archive = std::make_unique<Archive>();
    archive->handle = zipOpen64(replacement_->TemporaryPath().c_str(), APPEND_STATUS_CREATE);
    if (!archive->handle) {
        // No archive will be built in the temporary, so it is given up at once.
        replacement_->Abandon();
        return Fail("Cannot create the archive \"" + archivePath.string() + "\".");
    }
    archive_ = std::move(archive);
    error_.clear();
    return true;
}

// Starts an entry for both OpenEntry and AddEntry. Whether sizes take 64 bits must be settled
// here, because the entry's header is written before its data.
bool ZipWriter::Open(std::string_view name, Compression compression, bool zip64)
{
    if (!archive_)
        return Fail("No archive is being written.");
    // minizip would close the open entry by itself and begin the next, and further pieces would
    // land in the wrong one.
    if (!openEntry_.empty())
        return Fail("The entry \"" + openEntry_ + "\" is still being written.");
    if (!IsSafeEntryName(name))
        return Fail("The entry name \"" + std::string(name) + "\" would leave its folder.");
    const std::string storedName = NormalizedEntryName(name);
    const zip_fileinfo info = EntryInfoNow();
    const int level = compression == Compression::Fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    // The negative window size asks zlib for bare deflate data without a zlib header, which is
    // what a zip entry holds.
    if (zipOpenNewFileInZip4_64(archive_->handle, storedName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                kUtf8NameFlag, zip64 ? 1 : 0) != ZIP_OK)
        return Fail("Cannot add \"" + storedName + "\" to the archive.");
    openEntry_ = storedName;
    return true;
}

bool ZipWriter::OpenEntry(std::string_view name, Compression compression)
{
    // The size is not known yet, so the entry carries 64-bit sizes.
    return Open(name, compression, true);
}

bool ZipWriter::WriteEntry(std::span<const std::uint8_t> bytes)
{
    if (!archive_ || openEntry_.empty())
        return Fail("No entry is being written.");
    // zipWriteInFileInZip takes at most 4 GiB at a time.
    std::size_t offset = 0;
    // 2.5 GiB go out as pieces of 1, 1 and 0.5 GiB. An empty span skips the loop and succeeds.
    while (offset < bytes.size()) {
        const unsigned chunk = unsigned(std::min<std::size_t>(bytes.size() - offset, 1u << 30));
        if (zipWriteInFileInZip(archive_->handle, bytes.data() + offset, chunk) != ZIP_OK) {
            zipCloseFileInZip(archive_->handle);
            // After a failed write the entry no longer counts as open, so a CloseEntry that
            // follows fails with "No entry is being written."
            const std::string name = std::exchange(openEntry_, std::string());
            return Fail("Cannot write \"" + name + "\" into the archive.");
        }
        offset += chunk;
    }
    return true;
}

bool ZipWriter::CloseEntry()
{
    if (!archive_ || openEntry_.empty())
        return Fail("No entry is being written.");
    // Cleared before the close, so the entry does not stay open when closing fails; the copy is
    // kept for the message.
    const std::string name = std::exchange(openEntry_, std::string());
    if (zipCloseFileInZip(archive_->handle) != ZIP_OK)
        return Fail("Cannot write \"" + name + "\" into the archive.");
    return true;
}

bool ZipWriter::AddEntry(std::string_view name, std::span<const std::uint8_t> bytes, Compression compression)
{
    // The size is known here, so 64-bit sizes are used only from 4 GiB less one byte up. The chain
    // stops at the first step that fails, with that step's error text.
    return Open(name, compression, bytes.size() >= 0xFFFFFFFFu) && WriteEntry(bytes) && CloseEntry();
}

bool ZipWriter::AddFile(std::string_view name, const std::filesystem::path& file)
{
    // An entry larger than a reader takes could not be read back.
    std::vector<std::uint8_t> bytes;
    if (!files::ReadWholeFile(file, bytes, ZipReader::kDefaultMaxEntrySize))
        return Fail("Cannot read \"" + file.string() + "\".");
    return AddEntry(name, bytes);
}

bool ZipWriter::Commit()
{
    if (!archive_)
        return Fail("No archive is being written.");
    if (!openEntry_.empty())
        return Fail("The entry \"" + openEntry_ + "\" is still being written.");
    // zipClose writes the central directory, without which the file cannot be read as a zip, so
    // its result decides whether the target may be replaced.
    const int closed = zipClose(archive_->handle, nullptr);
    // The handle is spent whatever zipClose returned; clearing it keeps the destructor from
    // closing it a second time.
    archive_->handle = nullptr;
    archive_.reset();
    if (closed != ZIP_OK) {
        replacement_->Abandon();
        return Fail("Cannot finish the archive \"" + replacement_->Target().string() + "\".");
    }
    std::string why;
    if (!replacement_->Commit(&why))
        return Fail(why);
    return true;
}

void ZipWriter::Abandon()
{
    // The archive is closed before the temporary is given up, because zipClose still writes to
    // that file.
    archive_.reset();
    openEntry_.clear();
    replacement_->Abandon();
}

const std::string& ZipWriter::ErrorText() const
{
    return error_;
}

} // namespace rux::zip
