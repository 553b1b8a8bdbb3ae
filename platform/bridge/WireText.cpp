#include "platform/bridge/VariantWire.h"
#include "platform/oleaut/text/Bstr.h"

#include <string>

namespace bridge {

namespace {

enum TextKind : uint8_t { kNullText = 0, kUtf8Text = 1, kByteText = 2 };

bool IsScalarValue(uint32_t c)
{
    return c < 0xD800 || (c >= 0xE000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool DecodeUtf8(std::string_view bytes, std::wstring& out)
{
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t lead = uint8_t(bytes[i]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        if (extra < 0 || size_t(extra) > bytes.size() - i - 1)
            return false;
        uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[extra] || !IsScalarValue(c))
            return false;
        out += wchar_t(c);
        i += size_t(extra) + 1;
    }
    return true;
}

} // namespace

bool IsValidText(BSTR text)
{
    if (SysStringByteLen(text) % sizeof(OLECHAR) != 0)
        return false;
    const UINT length = SysStringLen(text);
    for (UINT i = 0; i < length; ++i)
        if (!IsScalarValue(uint32_t(text[i])))
            return false;
    return true;
}

void WriteBstr(WireWriter& writer, BSTR text)
{
    if (text == nullptr) {
        writer.U8(kNullText);
        return;
    }
    if (!IsValidText(text)) {
        writer.U8(kByteText);
        writer.Bytes(std::string_view(reinterpret_cast<const char*>(text), SysStringByteLen(text)));
        return;
    }
    std::string utf8;
    const UINT length = SysStringLen(text);
    utf8.reserve(length);
    for (UINT i = 0; i < length; ++i)
        AppendUtf8(utf8, uint32_t(text[i]));
    writer.U8(kUtf8Text);
    writer.Bytes(utf8);
}

BSTR ReadBstr(WireReader& reader)
{
    const uint8_t kind = reader.U8();
    if (reader.Failed() || kind == kNullText)
        return nullptr;
    if (kind != kUtf8Text && kind != kByteText) {
        reader.Fail("unknown text kind " + std::to_string(kind));
        return nullptr;
    }
    const std::string_view bytes = reader.Bytes(kMaxTextBytes);
    if (reader.Failed())
        return nullptr;
    BSTR result = nullptr;
    if (kind == kByteText) {
        result = SysAllocStringByteLen(bytes.data(), UINT(bytes.size()));
    } else {
        std::wstring text;
        if (!DecodeUtf8(bytes, text)) {
            reader.Fail("a text is not valid UTF-8");
            return nullptr;
        }
        result = SysAllocStringLen(text.data(), UINT(text.size()));
    }
    if (result == nullptr)
        reader.Fail("no memory for a text of " + std::to_string(bytes.size()) + " bytes");
    return result;
}

void WriteObjectReference(WireWriter& writer, const ObjectReference* reference)
{
    writer.U8(reference != nullptr ? 1 : 0);
    if (reference == nullptr)
        return;
    writer.Bytes(reference->owner);
    writer.U64(reference->id);
}

bool ReadObjectReference(WireReader& reader, ObjectReference& reference)
{
    const uint8_t present = reader.U8();
    if (reader.Failed() || present == 0)
        return false;
    if (present != 1) {
        reader.Fail("an object reference is marked " + std::to_string(present));
        return false;
    }
    reference.owner = std::string(reader.Bytes(255));
    reference.id = reader.U64();
    if (reader.Failed())
        return false;
    // Owners are the bus's unique names: ':' and printable ASCII.
    bool printable = reference.owner.size() > 1 && reference.owner[0] == ':';
    for (char c : reference.owner)
        printable = printable && c > ' ' && c < 0x7F;
    if (!printable || reference.id == 0) {
        reader.Fail("an object reference names no process's object");
        return false;
    }
    return true;
}

} // namespace bridge
