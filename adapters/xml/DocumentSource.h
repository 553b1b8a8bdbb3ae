#pragma once
// The document XML as the reader takes it, a part at a time: a plain file, or
// the document entry of a package, never held whole. Its start is read at
// once, so the progress of a large open can be judged before the parse.

#include "platform/xml/ByteSource.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace rux::zip {
class ZipReader;
}

namespace rux::xmladapter {

class DocumentSource : public rux::xml::ByteSource {
public:
    // How much of the start is read at once, and in parts of how much.
    static constexpr std::size_t kHeadBytes = std::size_t(4) << 20;
    static constexpr std::size_t kHeadPartBytes = std::size_t(64) << 10;

    ~DocumentSource() override;

    // A plain file of at most ceiling bytes; errno says why when it cannot be opened or read.
    bool OpenFile(const std::filesystem::path& file, std::uint64_t ceiling);
    // The entry of the package, within the package's bounds; its ErrorText and BoundMet say why it failed.
    bool OpenEntry(rux::zip::ZipReader& package, std::string_view entry);

    HRESULT Read(std::span<std::uint8_t> into, std::size_t* got) override;

    // Reads the rest and lets it go: a parse that failed may have met damage
    // the source only finds at its end (an entry's checksum). False when a read failed.
    bool Drain();

    // The first bytes, and the size the whole is said to have (the file's, or what the entry declares).
    std::span<const std::uint8_t> Head() const { return {head_.data(), head_.size()}; }
    std::uint64_t DeclaredSize() const { return declaredSize_; }
    // Whether a read failed: the file or the entry, not the parse.
    bool Failed() const { return failed_; }
    // For a file: the errno of the failed call, or 0 when the file grew past its ceiling.
    int FileError() const { return fileError_; }
    // Held around each read of the package's entry: a read may run on another
    // thread while the package's other entries are read.
    std::mutex& PackageLock() { return packageLock_; }

private:
    HRESULT ReadBeyondHead(std::uint8_t* into, std::size_t size, std::size_t* got);
    HRESULT ReadHead();

    std::FILE* file_ = nullptr;
    rux::zip::ZipReader* package_ = nullptr;
    std::uint64_t ceiling_ = 0;
    std::uint64_t read_ = 0;
    std::uint64_t declaredSize_ = 0;
    std::vector<std::uint8_t> head_;
    std::size_t headServed_ = 0;
    bool failed_ = false;
    int fileError_ = 0;
    std::mutex packageLock_;
};

} // namespace rux::xmladapter
