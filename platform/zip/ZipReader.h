#pragma once
// Reads entries of a zip archive: lookup by name without regard to case, an
// entry read whole into memory or written to a file. Entries larger than the
// size bound are refused, whatever size the archive declares for them, and so
// is any read that would take the sum of everything inflated since the archive
// was opened past the total bound; a declared size over either bound is
// refused before any memory is taken for it. A large entry can also be read
// a part at a time, without holding it whole.

#include "platform/files/ByteBuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rux::zip {

// Which bound a failed read met, or that it met none.
enum class ZipBound { None, Entry, Total };

class ZipReader {
public:
    static constexpr std::uint64_t kDefaultMaxEntrySize = std::uint64_t(1) << 30;
    static constexpr std::uint64_t kUnbounded = ~std::uint64_t(0);

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool Open(const std::filesystem::path& archive);
    void Close();
    bool IsOpen() const;

    // Names as stored in the archive, in archive order.
    std::vector<std::string> EntryNames() const;
    bool Contains(std::string_view name) const;
    // The sum of the sizes the entries declare for themselves unpacked (they
    // may lie: a guide for planning, never a bound).
    std::uint64_t DeclaredTotalSize() const;

    bool ReadEntry(std::string_view name, std::vector<std::uint8_t>* bytes);
    // The same into storage that is not cleared first: for large entries read once.
    bool ReadEntry(std::string_view name, files::ByteBuffer* bytes);
    // Writes the entry to the file through a temporary file beside it, so a
    // failed extraction leaves any old file in place.
    bool ExtractEntry(std::string_view name, const std::filesystem::path& file);
    // Extracts the entry below the folder under its own name; names that would
    // leave the folder are refused.
    bool ExtractEntryInto(std::string_view name, const std::filesystem::path& folder);

    // Reads one entry a part at a time, within the same bounds as ReadEntry and
    // counted with every other read. The stream has a handle of its own, so
    // other entries can be read while it is open. One stream at a time.
    bool OpenEntryStream(std::string_view name);
    // Up to size bytes of the streamed entry: 0 at its end (its checksum then
    // verified), -1 for a damaged entry or a bound met (ErrorText and BoundMet say which).
    long long ReadEntryStream(std::uint8_t* into, std::size_t size);
    void CloseEntryStream();
    // The size the streamed entry declares (it may lie; the bounds hold whatever it says).
    std::uint64_t StreamDeclaredSize() const;

    void SetMaxEntrySize(std::uint64_t bytes);
    std::uint64_t MaxEntrySize() const { return maxEntrySize_; }
    // The most all reads together may inflate; what was read before counts.
    void SetMaxTotalSize(std::uint64_t bytes) { maxTotalSize_ = bytes; }
    // The archive file's size in bytes, as it was opened.
    std::uint64_t ArchiveSize() const { return archiveSize_; }
    // What went wrong with the last failed call.
    const std::string& ErrorText() const;
    // The bound the last failed call met (None when it failed for another reason).
    ZipBound BoundMet() const { return boundMet_; }

private:
    struct Entry;
    const Entry* FindEntry(std::string_view name) const;
    bool Fail(std::string text, ZipBound bound = ZipBound::None);
    bool TooLarge(const Entry& entry, ZipBound bound);
    template <typename Bytes>
    bool ReadInto(std::string_view name, Bytes* bytes);

    struct Archive;
    struct Stream;
    std::unique_ptr<Archive> archive_;
    std::unique_ptr<Stream> stream_;
    std::filesystem::path archivePath_;
    std::vector<Entry> entries_;
    std::uint64_t maxEntrySize_ = kDefaultMaxEntrySize;
    std::uint64_t maxTotalSize_ = kUnbounded;
    std::uint64_t inflated_ = 0; // by every read since the archive was opened
    std::uint64_t archiveSize_ = 0;
    std::string error_;
    ZipBound boundMet_ = ZipBound::None;
};

} // namespace rux::zip
