#pragma once
// Creates a zip archive with deflated entries. The archive is built in a
// temporary file beside its target and replaces the target only on Commit,
// so a failed save never damages the previous archive. Large entries can be
// written in pieces and deflated at the fastest level.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rux::files {
class ReplacementFile;
}

namespace rux::zip {

// How hard an entry is deflated: Fastest trades some size for several times the speed.
enum class Compression { Default, Fastest };

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter(); // abandons an archive that was not committed
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool Create(const std::filesystem::path& archive);
    // Entry names use "/" between folders; names that would leave their folder are refused.
    bool AddEntry(std::string_view name, std::span<const std::uint8_t> bytes,
                  Compression compression = Compression::Default);
    bool AddFile(std::string_view name, const std::filesystem::path& file);
    // An entry of unknown size, written in pieces: OpenEntry, WriteEntry as often as
    // needed, CloseEntry. No other entry can be added or committed while it is open.
    bool OpenEntry(std::string_view name, Compression compression = Compression::Default);
    bool WriteEntry(std::span<const std::uint8_t> bytes);
    bool CloseEntry();
    bool Commit();
    void Abandon();

    const std::string& ErrorText() const;

private:
    bool Fail(std::string text);
    bool Open(std::string_view name, Compression compression, bool zip64);

    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::string openEntry_;                               // the entry being written in pieces; empty when none
    std::unique_ptr<files::ReplacementFile> replacement_; // the temporary the archive is built in
    std::string error_;
};

} // namespace rux::zip
