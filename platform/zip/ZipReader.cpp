/*
 * Opens a zip archive through minizip, lists its directory once and inflates entries within two
 * bounds. Open fills entries_, which lookups scan by name; a read then jumps to the position kept
 * there. Whole reads and the piecewise stream add to the same inflated_ count, so both use up the
 * total bound, though the stream inflates through a handle of its own. A failed call leaves its
 * reason in error_ and boundMet_, and a later successful read does not clear them; a successful
 * Open does.
 */
#include "platform/zip/ZipReader.h"

#include "platform/files/AtomicFile.h"
#include "platform/zip/ZipEntryName.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <unzip.h>

namespace rux::zip {

// One directory record. The declared size is the archive's own claim, so it serves to refuse early
// and to plan storage, not to tell how much was really inflated.
struct ZipReader::Entry {
    std::string name;
    unz64_file_pos position;
    std::uint64_t declaredSize;
};

// Owns the minizip handle, so that an early return from Open or OpenEntryStream still closes the
// file.
struct ZipReader::Archive {
    unzFile handle = nullptr;
    ~Archive()
    {
        if (handle)
            unzClose(handle);
    }
};

// The state of the one piecewise read. Name and declared size are copies, so ReadEntryStream can
// word its errors without another lookup in entries_.
struct ZipReader::Stream {
    Archive archive;
    std::string name;
    std::uint64_t declaredSize = 0;
    std::uint64_t limit = 0; // the smaller of the two bounds when the stream opened
    ZipBound bound = ZipBound::Entry;
    std::uint64_t read = 0;
    bool ended = false;
};

// Defaulted here rather than in the header, because the owning members can only be destroyed where
// Entry, Archive and Stream are complete types.
ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;

// Returns false so that a caller can fail in one statement. Without a bound argument boundMet_
// goes back to None, which wipes the bound left by an earlier refusal.
bool ZipReader::Fail(std::string text, ZipBound bound)
{
    error_ = std::move(text);
    boundMet_ = bound;
    return false;
}

bool ZipReader::TooLarge(const Entry& entry, ZipBound bound)
{
    const char* which = bound == ZipBound::Entry ? "the bound of one entry" : "the bound of the whole archive";
    return Fail("The entry \"" + entry.name + "\" is too large: it passes " + which + ".", bound);
}

bool ZipReader::Open(const std::filesystem::path& archivePath)
{
    // The old archive goes first, so a failed Open leaves the reader closed and not still on the
    // previous file.
    Close();
    auto archive = std::make_unique<Archive>();
    archive->handle = unzOpen64(archivePath.c_str());
    if (!archive->handle)
        return Fail("Cannot open \"" + archivePath.string() + "\" as a zip archive.");

    // Collected in a local and moved over at the end: a directory found damaged halfway leaves no
    // partial list behind.
    std::vector<Entry> entries;
    for (int status = unzGoToFirstFile(archive->handle); status == UNZ_OK; status = unzGoToNextFile(archive->handle)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(archive->handle, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Fail("The archive \"" + archivePath.string() + "\" has a damaged directory.");
        // The stored name may be longer than the buffer, so its length is cut to 1023 and the
        // string is never built from bytes beyond the array.
        Entry entry{
            std::string(name, std::min<std::size_t>(info.size_filename, sizeof name - 1)), {}, info.uncompressed_size};
        unzGetFilePos64(archive->handle, &entry.position);
        entries.push_back(std::move(entry));
    }
    // A size that cannot be read does not fail the open. It becomes 0, which leaves
    // BoundMapPackage with just the small allowance.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(archivePath, sizeError);
    archive_ = std::move(archive);
    archivePath_ = archivePath;
    entries_ = std::move(entries);
    archiveSize_ = sizeError ? 0 : std::uint64_t(size);
    // Only the count starts anew; bounds set earlier stay in force for the new archive.
    inflated_ = 0;
    error_.clear();
    boundMet_ = ZipBound::None;
    return true;
}

// Drops an open stream along with the archive. The error text and the bounds are kept, so a
// failure can still be asked about afterwards.
void ZipReader::Close()
{
    stream_.reset();
    archive_.reset();
    entries_.clear();
    archiveSize_ = 0;
    inflated_ = 0;
}

bool ZipReader::IsOpen() const
{
    return archive_ != nullptr;
}

std::vector<std::string> ZipReader::EntryNames() const
{
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_)
        names.push_back(entry.name);
    return names;
}

// Scans in archive order, so the first of several equal names wins. The pointer leads into
// entries_ and is good until the next Open or Close.
const ZipReader::Entry* ZipReader::FindEntry(std::string_view name) const
{
    const std::string wanted = NormalizedEntryName(name);
    for (const Entry& entry : entries_)
        if (EntryNamesEqual(NormalizedEntryName(entry.name), wanted))
            return &entry;
    return nullptr;
}

bool ZipReader::Contains(std::string_view name) const
{
    return FindEntry(name) != nullptr;
}

std::uint64_t ZipReader::DeclaredTotalSize() const
{
    std::uint64_t total = 0;
    // Stops at kUnbounded instead of wrapping round: with total 5 below it, an entry declaring 10
    // adds only 5.
    for (const Entry& entry : entries_)
        total += std::min(entry.declaredSize, kUnbounded - total);
    return total;
}

bool ZipReader::ReadEntry(std::string_view name, std::vector<std::uint8_t>* bytes)
{
    return ReadInto(name, bytes);
}

bool ZipReader::ReadEntry(std::string_view name, files::ByteBuffer* bytes)
{
    return ReadInto(name, bytes);
}

// The shared body of both ReadEntry overloads. It inflates into a local and moves that to the
// caller only on success, so a failed read leaves the caller's storage as it was.
template <typename Bytes>
bool ZipReader::ReadInto(std::string_view name, Bytes* bytes)
{
    if (!archive_)
        return Fail("No archive is open.");
    const Entry* entry = FindEntry(name);
    if (!entry)
        return Fail("The archive has no entry \"" + std::string(name) + "\".");
    // The smaller of the two bounds holds for this read; the declared size is checked first.
    const std::uint64_t totalLeft = maxTotalSize_ - std::min(inflated_, maxTotalSize_);
    // With a total bound of 150000 and 100000 already inflated, 50000 are left and Total is the
    // bound reported; on a tie it is Entry. If the total was set below what is already inflated,
    // totalLeft is 0 and not a wrapped, huge number.
    const ZipBound bound = totalLeft < maxEntrySize_ ? ZipBound::Total : ZipBound::Entry;
    const std::uint64_t limit = std::min(totalLeft, maxEntrySize_);
    if (entry->declaredSize > limit)
        return TooLarge(*entry, bound);

    unz64_file_pos position = entry->position;
    if (unzGoToFilePos64(archive_->handle, &position) != UNZ_OK || unzOpenCurrentFile(archive_->handle) != UNZ_OK)
        return Fail("The entry \"" + entry->name + "\" cannot be read.");

    // Inflated straight into the result, a step at a time: the declared size
    // may lie, so only memory really written to is ever touched, and the bound
    // holds for what is really inflated.
    Bytes data;
    data.reserve(static_cast<std::size_t>(entry->declaredSize));
    constexpr std::size_t kStep = 1024 * 1024;
    const std::size_t largest = static_cast<std::size_t>(std::min<std::uint64_t>(limit, SIZE_MAX));
    std::size_t filled = 0;
    int read = 0;
    for (;;) {
        if (filled == data.size()) {
            // At the limit one more byte is tried, to tell an entry that ends exactly there from
            // one that goes on. The result lands in read, so a negative value still reaches the
            // damage check below. With a limit of 0 this runs at once, and an empty entry still
            // succeeds.
            if (filled >= largest) {
                std::uint8_t beyond = 0;
                if ((read = unzReadCurrentFile(archive_->handle, &beyond, 1)) > 0) {
                    unzCloseCurrentFile(archive_->handle);
                    inflated_ += filled;
                    return TooLarge(*entry, bound);
                }
                break;
            }
            // The first step takes what the archive declares (small entries are read into
            // small storage); the declared size may lie, so later steps grow by kStep.
            const std::size_t step =
                filled == 0 ? std::max<std::size_t>(std::min<std::uint64_t>(entry->declaredSize + 1, kStep), 4096)
                            : kStep;
            // A declared size of 100000 under a larger limit makes the first step 100001 bytes.
            // The spare byte leaves room for the call that returns 0 at the end, so no further
            // growth is needed. Growth stops at largest.
            data.resize(filled + std::min(step, largest - filled));
        }
        // Never more than one step, well within the int count the call returns.
        const std::size_t room = data.size() - filled;
        read = unzReadCurrentFile(archive_->handle, data.data() + filled, static_cast<unsigned>(room));
        if (read <= 0)
            break;
        filled += std::size_t(read);
    }
    data.resize(filled);
    // Counted before the damage check, since bytes inflated from a damaged entry use up the total
    // bound too.
    inflated_ += filled;
    // unzCloseCurrentFile compares the checksum once the entry is read to its end, so damage may
    // show only here. The data is therefore handed over after the close, not before.
    const int closed = unzCloseCurrentFile(archive_->handle);
    if (read < 0 || closed != UNZ_OK)
        return Fail("The entry \"" + entry->name + "\" is damaged.");
    *bytes = std::move(data);
    return true;
}

// The entry is inflated whole before the file is touched, so a damaged or oversized one writes
// nothing.
bool ZipReader::ExtractEntry(std::string_view name, const std::filesystem::path& file)
{
    std::vector<std::uint8_t> data;
    if (!ReadEntry(name, &data))
        return false;
    std::string error;
    if (!files::WriteFileAtomically(file, data, &error))
        return Fail(error);
    return true;
}

bool ZipReader::ExtractEntryInto(std::string_view name, const std::filesystem::path& folder)
{
    const Entry* entry = FindEntry(name);
    if (!entry)
        return Fail("The archive has no entry \"" + std::string(name) + "\".");
    // The stored name is checked, not the one asked for: it becomes the path, and the two can
    // differ in case and separators.
    if (!IsSafeEntryName(entry->name))
        return Fail("The entry name \"" + entry->name + "\" would leave its folder.");
    const std::filesystem::path target = folder / std::filesystem::path(NormalizedEntryName(entry->name));
    std::error_code ignored;
    // The outcome is not looked at here; the write in ExtractEntry decides whether the call
    // succeeds.
    std::filesystem::create_directories(target.parent_path(), ignored);
    return ExtractEntry(entry->name, target);
}

// Ends a stream already open, even when the new one then fails to open. The new stream is kept
// only after its entry has opened, so after a failure there is none.
bool ZipReader::OpenEntryStream(std::string_view name)
{
    CloseEntryStream();
    if (!archive_)
        return Fail("No archive is open.");
    const Entry* entry = FindEntry(name);
    if (!entry)
        return Fail("The archive has no entry \"" + std::string(name) + "\".");
    auto stream = std::make_unique<Stream>();
    const std::uint64_t totalLeft = maxTotalSize_ - std::min(inflated_, maxTotalSize_);
    stream->bound = totalLeft < maxEntrySize_ ? ZipBound::Total : ZipBound::Entry;
    stream->limit = std::min(totalLeft, maxEntrySize_);
    if (entry->declaredSize > stream->limit)
        return TooLarge(*entry, stream->bound);
    stream->name = entry->name;
    stream->declaredSize = entry->declaredSize;
    stream->archive.handle = unzOpen64(archivePath_.c_str());
    unz64_file_pos position = entry->position;
    if (!stream->archive.handle || unzGoToFilePos64(stream->archive.handle, &position) != UNZ_OK ||
        unzOpenCurrentFile(stream->archive.handle) != UNZ_OK)
        return Fail("The entry \"" + entry->name + "\" cannot be read.");
    stream_ = std::move(stream);
    return true;
}

long long ZipReader::ReadEntryStream(std::uint8_t* into, std::size_t size)
{
    if (!stream_) {
        Fail("No entry is being read.");
        return -1;
    }
    Stream& stream = *stream_;
    // After the end the entry is already closed, so later calls return 0 without touching the
    // handle. A size of 0 also gives 0, which then does not mean the end.
    if (stream.ended || size == 0)
        return 0;
    // One byte past the bound is asked for, so that an entry ending exactly there is told from a longer one.
    const std::uint64_t room = stream.limit - stream.read + 1;
    // The cap of 1 GiB keeps the count within the int that the call returns.
    const auto wanted = static_cast<unsigned>(std::min<std::uint64_t>({size, room, std::uint64_t(1) << 30}));
    const int read = unzReadCurrentFile(stream.archive.handle, into, wanted);
    if (read < 0) {
        Fail("The entry \"" + stream.name + "\" is damaged.");
        return -1;
    }
    if (read == 0) {
        // Set before the close, so that CloseEntryStream does not close the same entry again.
        stream.ended = true;
        if (unzCloseCurrentFile(stream.archive.handle) != UNZ_OK) {
            Fail("The entry \"" + stream.name + "\" is damaged.");
            return -1;
        }
        return 0;
    }
    // With a limit of 1000 and 990 read, up to 11 bytes are asked for. Ten more reach 1000 and
    // pass; eleven make 1001 and are refused, though they are already in the caller's buffer.
    stream.read += std::uint64_t(read);
    inflated_ += std::uint64_t(read);
    if (stream.read > stream.limit) {
        TooLarge(Entry{stream.name, {}, stream.declaredSize}, stream.bound);
        return -1;
    }
    return read;
}

void ZipReader::CloseEntryStream()
{
    // An entry read to its end was closed by ReadEntryStream. For one left midway the result is
    // ignored, as its checksum cannot be judged.
    if (stream_ && !stream_->ended)
        unzCloseCurrentFile(stream_->archive.handle);
    stream_.reset();
}

std::uint64_t ZipReader::StreamDeclaredSize() const
{
    return stream_ ? stream_->declaredSize : 0;
}

void ZipReader::SetMaxEntrySize(std::uint64_t bytes)
{
    maxEntrySize_ = bytes;
}

const std::string& ZipReader::ErrorText() const
{
    return error_;
}

} // namespace rux::zip
