#pragma once
// Reads entries of a zip archive: lookup by name without regard to case, an
// entry read whole into memory or written to a file. Entries larger than the
// size bound are refused, whatever size the archive declares for them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rux::zip {

class ZipReader {
public:
    static constexpr std::uint64_t kDefaultMaxEntrySize = std::uint64_t(1) << 30;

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

    bool ReadEntry(std::string_view name, std::vector<std::uint8_t>* bytes);
    // Writes the entry to the file through a temporary file beside it, so a
    // failed extraction leaves any old file in place.
    bool ExtractEntry(std::string_view name, const std::filesystem::path& file);
    // Extracts the entry below the folder under its own name; names that would
    // leave the folder are refused.
    bool ExtractEntryInto(std::string_view name, const std::filesystem::path& folder);

    void SetMaxEntrySize(std::uint64_t bytes);
    // What went wrong with the last failed call.
    const std::string& ErrorText() const;

private:
    struct Entry;
    const Entry* FindEntry(std::string_view name) const;
    bool Fail(std::string text);

    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::vector<Entry> entries_;
    std::uint64_t maxEntrySize_ = kDefaultMaxEntrySize;
    std::string error_;
};

} // namespace rux::zip
