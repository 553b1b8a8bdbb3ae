#pragma once
// Creates a zip archive with deflated entries. The archive is built in a
// temporary file beside its target and replaces the target only on Commit,
// so a failed save never damages the previous archive.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rux::zip {

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter(); // abandons an archive that was not committed
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool Create(const std::filesystem::path& archive);
    // Entry names use "/" between folders; names that would leave their folder are refused.
    bool AddEntry(std::string_view name, std::span<const std::uint8_t> bytes);
    bool AddFile(std::string_view name, const std::filesystem::path& file);
    bool Commit();
    void Abandon();

    const std::string& ErrorText() const;

private:
    bool Fail(std::string text);

    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::string error_;
};

} // namespace rux::zip
