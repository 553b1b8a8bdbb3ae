/*
 * Carries BSTRs and object references in the bridge's messages. Each starts with a marker byte
 * that tells null from a value, and the reading functions accept just the markers the writing ones
 * produce. Bad input fails the reader, so a null or false result has to be checked against the
 * reader's state.
 */
#include "platform/base/TextEncoding.h"
#include "platform/bridge/VariantWire.h"
#include "platform/oleaut/text/Bstr.h"

#include <string>

namespace bridge {

namespace {

// These values are part of the message format, so both processes must agree on them.
enum TextKind : uint8_t { kNullText = 0, kUtf8Text = 1, kByteText = 2 };

// Characters of the decoding buffer kept for the next text; a larger one is freed.
constexpr size_t kKeptTextBuffer = 64 * 1024;

} // namespace

// An empty BSTR is sent as kUtf8Text with a count of 0, which keeps it distinct from null.
void WriteBstr(WireWriter& writer, BSTR text)
{
    if (text == nullptr) {
        writer.U8(kNullText);
        return;
    }
    const UINT byteCount = SysStringByteLen(text);
    // A length of 5 bytes, for example, is no whole number of characters and goes straight to the
    // byte form.
    if (byteCount % sizeof(OLECHAR) == 0) {
        const size_t start = writer.Size();
        writer.U8(kUtf8Text);
        if (writer.Utf8(std::wstring_view(text, SysStringLen(text))))
            return;
        // Utf8 has removed its own output, but the kind byte written before it must go too.
        writer.Truncate(start);
    }
    // Not whole characters, or not all Unicode scalar values: the bytes as they are.
    writer.U8(kByteText);
    writer.Bytes(std::string_view(reinterpret_cast<const char*>(text), byteCount));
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
        // Allocated by byte length, so an odd count survives unchanged.
        result = SysAllocStringByteLen(bytes.data(), UINT(bytes.size()));
    } else {
        // Decoded into a buffer kept between texts, then copied once into the BSTR.
        thread_local std::wstring text;
        if (!rux::AssignWideFromUtf8(text, bytes)) {
            reader.Fail("a text is not valid UTF-8");
            return nullptr;
        }
        result = SysAllocStringLen(text.data(), UINT(text.size()));
        // Clearing the text would keep its capacity; swapping with an empty string frees it, so
        // one huge text does not hold memory for the thread's lifetime.
        if (text.capacity() > kKeptTextBuffer)
            std::wstring().swap(text);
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
    // The length is bounded at 255 bytes, the longest name the bus allows.
    reference.owner = std::string(reader.Bytes(255));
    reference.id = reader.U64();
    if (reader.Failed())
        return false;
    // Owners are the bus's unique names: ':' and printable ASCII.
    bool printable = reference.owner.size() > 1 && reference.owner[0] == ':';
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7F. So ":1.42" passes, while ":" alone was already refused for its length.
    for (char c : reference.owner)
        printable = printable && c > ' ' && c < 0x7F;
    // Id 0 is refused, so a reference that was read successfully has a nonzero id.
    if (!printable || reference.id == 0) {
        reader.Fail("an object reference names no process's object");
        return false;
    }
    return true;
}

} // namespace bridge
