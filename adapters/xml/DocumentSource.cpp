/*
 * Serves the document bytes from a plain file or a package entry through one Read. Either open
 * call reads the first part into head_; Read hands that part out first and then goes on with the
 * file or entry from where the head stopped. ReadBeyondHead is where both kinds of source are
 * read, and a failure there sets failed_, after which Read refuses.
 */
#include "adapters/xml/DocumentSource.h"

#include "platform/zip/ZipReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rux::xmladapter {

DocumentSource::~DocumentSource()
{
    // Only a successful open sets file_ or package_, so nothing is closed that was not opened,
    // while a source whose head could not be read is still closed here.
    if (file_)
        std::fclose(file_);
    if (package_)
        package_->CloseEntryStream();
}

bool DocumentSource::OpenFile(const std::filesystem::path& file, std::uint64_t ceiling)
{
    errno = 0;
    file_ = std::fopen(file.c_str(), "rb");
    if (!file_) {
        fileError_ = errno;
        return false;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // An unknown size is no failure: 0 makes ReadHead reserve the full head.
    declaredSize_ = error ? 0 : std::uint64_t(size);
    ceiling_ = ceiling;
    return SUCCEEDED(ReadHead());
}

bool DocumentSource::OpenEntry(rux::zip::ZipReader& package, std::string_view entry)
{
    if (!package.OpenEntryStream(entry))
        return false;
    package_ = &package;
    declaredSize_ = package.StreamDeclaredSize();
    return SUCCEEDED(ReadHead());
}

HRESULT DocumentSource::ReadHead()
{
    // The head takes what is read, in parts, and room for the size the whole declares: a small document's
    // head is its own size, and no byte of it is written twice.
    head_.clear();
    head_.reserve(declaredSize_ > 0 ? std::size_t(std::min<std::uint64_t>(declaredSize_, kHeadBytes)) : kHeadBytes);
    // A document declaring 1,000 bytes gets a part of about that size instead of 64 KB.
    std::vector<std::uint8_t> part(std::min<std::size_t>(head_.capacity(), kHeadPartBytes));
    while (head_.size() < kHeadBytes) {
        std::size_t got = 0;
        const std::size_t wanted = std::min(part.size(), kHeadBytes - head_.size());
        if (const HRESULT hr = ReadBeyondHead(part.data(), wanted, &got); FAILED(hr))
            return hr;
        // Zero bytes mean the end, so a short read alone does not stop the loop.
        if (got == 0)
            break;
        head_.insert(head_.end(), part.begin(), part.begin() + std::ptrdiff_t(got));
    }
    return S_OK;
}

HRESULT DocumentSource::Read(std::span<std::uint8_t> into, std::size_t* got)
{
    *got = 0;
    if (failed_)
        return E_FAIL;
    // A call gets head bytes or later bytes, not both, so it may return less than asked before the
    // end.
    if (headServed_ < head_.size()) {
        *got = std::min(into.size(), head_.size() - headServed_);
        std::memcpy(into.data(), head_.data() + headServed_, *got);
        headServed_ += *got;
        return S_OK;
    }
    return ReadBeyondHead(into.data(), into.size(), got);
}

bool DocumentSource::Drain()
{
    std::vector<std::uint8_t> part(std::size_t(1) << 20);
    std::size_t got = 0;
    do {
        if (FAILED(Read(part, &got)))
            return false;
    } while (got != 0);
    return true;
}

HRESULT DocumentSource::ReadBeyondHead(std::uint8_t* into, std::size_t size, std::size_t* got)
{
    *got = 0;
    if (package_) {
        // Covers the one read, leaving the package free for other entries between parts.
        const std::lock_guard lock(packageLock_);
        const long long read = package_->ReadEntryStream(into, size);
        if (read < 0) {
            failed_ = true;
            return E_FAIL;
        }
        *got = std::size_t(read);
        return S_OK;
    }
    if (!file_)
        return E_FAIL;
    errno = 0;
    *got = std::fread(into, 1, size, file_);
    // A short count is also normal at the end of a file; ferror tells the two apart.
    if (*got < size && std::ferror(file_)) {
        fileError_ = errno;
        failed_ = true;
        return E_FAIL;
    }
    read_ += *got;
    // The file may have grown since its size was checked: the ceiling holds for what is read.
    if (read_ > ceiling_) {
        // fileError_ stays 0 here, which is how a file past its ceiling differs from a failed
        // read.
        failed_ = true;
        return E_FAIL;
    }
    return S_OK;
}

} // namespace rux::xmladapter
