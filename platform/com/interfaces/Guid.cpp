/*
 * Converts GUIDs between the struct, a 16-byte array in text order and the braced registry text,
 * and creates random ones. Writing and parsing both pass through the byte array, so one table of
 * digit positions serves both directions and neither depends on the byte order of the machine. The
 * exported functions are thin wrappers that check their arguments and share the helpers of the
 * unnamed namespace. No state is kept between calls.
 */
#include "platform/com/interfaces/Guid.h"

#include "platform/base/HResult.h"
#include "platform/com/interfaces/TaskMemory.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <cwchar>

namespace {

constexpr int GuidTextLength = 38;

// Positions of the hexadecimal digit pairs of each byte in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// in the order Data1 (big-endian), Data2, Data3, Data4[0..7].
constexpr int DigitPairOffsets[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
constexpr int DashOffsets[4] = {9, 14, 19, 24};

// Shifts put the most significant byte first, as the text shows it: Data1 0x01234567 becomes 01 23
// 45 67. Copying the struct whole would reverse the three integer fields on a little-endian
// machine. Data4 is already a byte sequence and is copied as it stands.
void GuidToBytes(const GUID& guid, BYTE bytes[16])
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = BYTE(guid.Data1 >> (24 - 8 * i));
    bytes[4] = BYTE(guid.Data2 >> 8);
    bytes[5] = BYTE(guid.Data2);
    bytes[6] = BYTE(guid.Data3 >> 8);
    bytes[7] = BYTE(guid.Data3);
    std::memcpy(bytes + 8, guid.Data4, 8);
}

GUID GuidFromBytes(const BYTE bytes[16])
{
    GUID guid{};
    for (int i = 0; i < 4; ++i)
        guid.Data1 = (guid.Data1 << 8) | bytes[i];
    guid.Data2 = WORD((bytes[4] << 8) | bytes[5]);
    guid.Data3 = WORD((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return guid;
}

int HexValue(OLECHAR c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

bool ParseBracedGuid(LPCOLESTR text, GUID* guid)
{
    // The length test has to precede the indexing: the fixed offsets below reach up to 36 and are
    // in bounds only for a text of exactly 38 characters.
    if (text == nullptr || std::wcslen(text) != GuidTextLength || text[0] != L'{' || text[GuidTextLength - 1] != L'}')
        return false;
    for (int offset : DashOffsets)
        if (text[offset] != L'-')
            return false;
    BYTE bytes[16];
    for (int i = 0; i < 16; ++i) {
        int high = HexValue(text[DigitPairOffsets[i]]);
        // HexValue gives -1 for a non-digit, so both halves are checked before they are combined.
        // "A1" gives 10 and 1, hence 10 * 16 + 1 = 161, which is 0xA1.
        int low = HexValue(text[DigitPairOffsets[i] + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = BYTE(high * 16 + low);
    }
    *guid = GuidFromBytes(bytes);
    return true;
}

// On success the caller owns the block; when the allocation fails, the caller's pointer has been
// set to null.
HRESULT AllocateGuidText(REFGUID guid, LPOLESTR* text)
{
    if (text == nullptr)
        return E_INVALIDARG;
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((GuidTextLength + 1) * sizeof(OLECHAR)));
    if (*text == nullptr)
        return E_OUTOFMEMORY;
    StringFromGUID2(guid, *text, GuidTextLength + 1);
    return S_OK;
}

HRESULT ParseGuidText(LPCOLESTR text, GUID* guid)
{
    if (guid == nullptr)
        return E_INVALIDARG;
    GUID parsed;
    if (!ParseBracedGuid(text, &parsed))
        return CO_E_CLASSSTRING;
    *guid = parsed;
    return S_OK;
}

} // namespace

HRESULT CoCreateGuid(GUID* guid)
{
    if (guid == nullptr)
        return E_INVALIDARG;
    BYTE bytes[16];
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from what is already filled.
    while (filled < sizeof bytes) {
        ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return E_FAIL;
        }
        filled += std::size_t(got);
    }
    // Byte 6 is the high byte of Data3 and byte 8 is Data4[0]. A random 0xFF becomes 0x4F in the
    // first and 0xBF in the second; the remaining 122 bits stay random.
    bytes[6] = BYTE((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = BYTE((bytes[8] & 0x3F) | 0x80); // variant 1
    *guid = GuidFromBytes(bytes);
    return S_OK;
}

int StringFromGUID2(REFGUID guid, LPOLESTR text, int cchMax)
{
    if (text == nullptr || cchMax < GuidTextLength + 1)
        return 0;
    static constexpr OLECHAR Digits[] = L"0123456789ABCDEF";
    BYTE bytes[16];
    GuidToBytes(guid, bytes);
    text[0] = L'{';
    for (int offset : DashOffsets)
        text[offset] = L'-';
    for (int i = 0; i < 16; ++i) {
        text[DigitPairOffsets[i]] = Digits[bytes[i] >> 4];
        text[DigitPairOffsets[i] + 1] = Digits[bytes[i] & 0x0F];
    }
    text[GuidTextLength - 1] = L'}';
    text[GuidTextLength] = L'\0';
    return GuidTextLength + 1;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text)
{
    return AllocateGuidText(clsid, text);
}

HRESULT StringFromIID(REFIID iid, LPOLESTR* text)
{
    return AllocateGuidText(iid, text);
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid)
{
    return ParseGuidText(text, clsid);
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid)
{
    return ParseGuidText(text, iid);
}

std::wstring GuidToString(REFGUID guid)
{
    OLECHAR text[GuidTextLength + 1];
    StringFromGUID2(guid, text, GuidTextLength + 1);
    return text;
}

bool GuidFromString(const std::wstring& text, GUID* guid)
{
    // The size is compared as well because ParseBracedGuid stops at the first null character and
    // would miss anything stored behind it.
    return guid != nullptr && text.size() == std::size_t(GuidTextLength) && ParseBracedGuid(text.c_str(), guid);
}
