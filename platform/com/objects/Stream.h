#pragma once
// Byte streams as objects: ISequentialStream and IStream with their standard
// member order, and a stream over bytes in memory (the role of a stream on a
// global memory block). Controls save and load their properties through them.

#include "platform/base/HResult.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/com/interfaces/Guid.h"

#include <cstdint>
#include <vector>

inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHResult(0x80030001);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeHResult(0x80030009);
inline constexpr HRESULT STG_E_READFAULT = MakeHResult(0x8003001E);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHResult(0x80030070);

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

union LARGE_INTEGER {
    std::int64_t QuadPart;
};
union ULARGE_INTEGER {
    std::uint64_t QuadPart;
};

struct STATSTG {
    wchar_t* pwcsName = nullptr;
    DWORD type = 0;
    ULARGE_INTEGER cbSize{};
};

struct ISequentialStream : IUnknown {
    static constexpr IID iid = MakeGuid("0C733A30-2A1C-11CE-ADE5-00AA0044773D");
    // Reads up to count bytes; *read (when given) says how many came. S_FALSE when fewer than asked.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;
};

struct IStream : ISequentialStream {
    static constexpr IID iid = MakeGuid("0000000C-0000-0000-C000-000000000046");
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
    virtual HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
    virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
    virtual HRESULT Clone(IStream** stream) = 0;
};

// A stream over a copy of bytes, positioned at the start; writes grow it.
CComPtr<IStream> CreateMemoryStream(std::vector<std::uint8_t> bytes = {});
// All bytes of a stream made by CreateMemoryStream (empty for any other stream).
std::vector<std::uint8_t> MemoryStreamBytes(IStream* stream);
