#include "platform/base/TextEncoding.h"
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
    writer.U8(kUtf8Text);
    writer.Bytes(rux::Utf8FromWide(std::wstring_view(text, SysStringLen(text))).value_or(std::string()));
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
        if (!rux::AssignWideFromUtf8(text, bytes)) {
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
