/*
 * Serves bytes held in a vector through IStream, with one position that Read, Write and Seek share
 * and move. CreateMemoryStream takes the initial bytes and returns the object as a plain IStream,
 * and MemoryStreamBytes goes the other way by finding the concrete class behind the interface. The
 * position may lie beyond the end after Seek or SetSize, so Read and Write both allow for that.
 */
#include "platform/com/objects/Stream.h"

#include "platform/com/objects/ComObject.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

class MemoryStream : public ComObject<IStream> {
public:
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // Answers for the base interface of IStream, which the template argument does not name. It
    // takes no reference itself.
    void* FindOtherInterface(REFIID riid) noexcept override
    {
        return riid == ISequentialStream::iid ? static_cast<ISequentialStream*>(this) : nullptr;
    }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (buffer == nullptr && count > 0)
            return STG_E_INVALIDPOINTER;
        // The test keeps the unsigned subtraction from wrapping when the position is past the end.
        // With 10 bytes, position 8 and count 5, two bytes are taken and the result is S_FALSE.
        const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const std::size_t taken = std::min<std::size_t>(count, available);
        if (taken > 0)
            std::memcpy(buffer, bytes_.data() + position_, taken);
        position_ += taken;
        if (read)
            *read = ULONG(taken);
        return taken == count ? S_OK : S_FALSE;
    }

    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        if (buffer == nullptr && count > 0)
            return STG_E_INVALIDPOINTER;
        try {
            // Growth comes before copying, so a failed allocation leaves the bytes and position as
            // they were. With 4 bytes, position 6 and count 2, the vector grows to 8 and bytes 4
            // and 5 become zero.
            if (position_ + count > bytes_.size())
                bytes_.resize(position_ + count);
        } catch (const std::bad_alloc&) {
            return STG_E_MEDIUMFULL;
        }
        if (count > 0)
            std::memcpy(bytes_.data() + position_, buffer, count);
        position_ += count;
        if (written)
            *written = count;
        return S_OK;
    }

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        std::int64_t base = 0;
        if (origin == STREAM_SEEK_CUR)
            base = std::int64_t(position_);
        else if (origin == STREAM_SEEK_END)
            base = std::int64_t(bytes_.size());
        else if (origin != STREAM_SEEK_SET)
            return STG_E_INVALIDFUNCTION;
        // A negative move goes backwards: from the end of 10 bytes, -3 gives 7. A target before
        // the start is refused and the position stays, while one past the end is accepted.
        const std::int64_t target = base + move.QuadPart;
        if (target < 0)
            return STG_E_INVALIDFUNCTION;
        position_ = std::size_t(target);
        if (position)
            position->QuadPart = position_;
        return S_OK;
    }

    // Cuts the bytes or extends them with zeros, and leaves the position alone.
    HRESULT SetSize(ULARGE_INTEGER size) override
    {
        try {
            bytes_.resize(std::size_t(size.QuadPart));
        } catch (const std::exception&) {
            return STG_E_MEDIUMFULL;
        }
        return S_OK;
    }

    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    HRESULT Stat(STATSTG* stat, DWORD) override
    {
        if (stat == nullptr)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{};
        stat->type = 2; // a stream
        stat->cbSize.QuadPart = bytes_.size();
        return S_OK;
    }

    HRESULT Clone(IStream** stream) override
    {
        if (stream == nullptr)
            return STG_E_INVALIDPOINTER;
        // The clone gets its own copy of the bytes, so later writes to one stream do not show in
        // the other.
        auto copy = MakeComObject<MemoryStream>(bytes_);
        if (!copy)
            return E_OUTOFMEMORY;
        copy->position_ = position_;
        *stream = copy.Detach();
        return S_OK;
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace

CComPtr<IStream> CreateMemoryStream(std::vector<std::uint8_t> bytes)
{
    CComPtr<MemoryStream> stream = MakeComObject<MemoryStream>(std::move(bytes));
    // The new pointer takes its own reference before the local one gives its up.
    return CComPtr<IStream>(stream.p);
}

std::vector<std::uint8_t> MemoryStreamBytes(IStream* stream)
{
    // The cast yields null for a null pointer or another stream class. The result is a copy and
    // does not depend on the position.
    auto* memory = dynamic_cast<MemoryStream*>(stream);
    return memory ? memory->Bytes() : std::vector<std::uint8_t>{};
}
