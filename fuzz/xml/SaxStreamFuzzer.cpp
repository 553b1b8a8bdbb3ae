// A document parsed from memory and from a source in small parts: neither may
// crash, and both must agree on whether it is well-formed and, when it is, on what it holds.
// The same source parsed on a thread of its own must make exactly the calls,
// with the same arguments and errors, that the parse on the caller's thread makes.

#include "platform/xml/SaxReader.h"
#include "platform/xml/ThreadedSaxReader.h"

#include <algorithm>
#include <cstring>

namespace {

class PartSource : public rux::xml::ByteSource {
public:
    PartSource(const std::uint8_t* data, std::size_t size, std::size_t piece) : data_(data), size_(size), piece_(piece)
    {
    }
    HRESULT Read(std::span<std::uint8_t> into, std::size_t* got) override
    {
        *got = std::min({into.size(), piece_, size_ - offset_});
        if (*got != 0)
            std::memcpy(into.data(), data_ + offset_, *got);
        offset_ += *got;
        return S_OK;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t piece_;
    std::size_t offset_ = 0;
};

// Counts elements and characters, and folds every call with its arguments into one number.
class Counting : public rux::xml::SaxContentHandler, public rux::xml::SaxErrorHandler {
public:
    HRESULT StartDocument() override { return Call(1); }
    HRESULT EndDocument() override { return Call(2); }
    HRESULT EndElement(std::wstring_view uri, std::wstring_view local, std::wstring_view qName) override
    {
        Fold(uri);
        Fold(local);
        Fold(qName);
        return Call(3);
    }
    HRESULT Characters(std::wstring_view chunk) override
    {
        characters += long(chunk.size());
        Fold(chunk);
        return Call(4);
    }
    HRESULT StartElement(std::wstring_view uri, std::wstring_view local, std::wstring_view qName,
                         const rux::xml::SaxAttributes& attributes) override
    {
        ++elements;
        Fold(uri);
        Fold(local);
        Fold(qName);
        for (int i = 0; i < attributes.Length(); ++i) {
            const auto& a = attributes.At(i);
            Fold(a.qName);
            Fold(a.localName);
            Fold(a.namespaceUri);
            Fold(a.value);
            Mix(std::uint64_t(a.nameId) * 2 + (a.specified ? 1 : 0));
        }
        return Call(5);
    }
    HRESULT ProcessingInstruction(std::wstring_view target, std::wstring_view data) override
    {
        Fold(target);
        Fold(data);
        return Call(6);
    }
    HRESULT Comment(std::wstring_view text) override
    {
        Fold(text);
        return Call(7);
    }
    HRESULT SkippedEntity(std::wstring_view name) override
    {
        Fold(name);
        return Call(8);
    }
    void FatalError(const rux::xml::SaxError& error) override
    {
        Fold(error.message);
        Mix(std::uint64_t(error.line) << 32 | std::uint32_t(error.column));
        Mix(9);
    }
    long elements = 0;
    long characters = 0;
    std::uint64_t digest = 1469598103934665603ull;
    long calls = 0;
    long failAt = -1; // the call that fails, to stop a parse part of the way

private:
    void Mix(std::uint64_t value) { digest = (digest ^ value) * 1099511628211ull; }
    void Fold(std::wstring_view text)
    {
        Mix(text.size());
        for (const wchar_t c : text)
            Mix(std::uint64_t(c));
    }
    HRESULT Call(std::uint64_t kind)
    {
        Mix(kind);
        return calls++ == failAt ? E_ABORT : S_OK;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t partSize = 8 + data[0] % 64;
    ++data;
    --size;
    Counting fromMemory, streamed;
    rux::xml::SaxReader memory;
    memory.SetContentHandler(&fromMemory);
    const HRESULT memoryResult = memory.ParseMemory({data, size});
    rux::xml::SaxReader stream;
    stream.SetContentHandler(&streamed);
    stream.SetPartSize(partSize);
    PartSource source(data, size, 1 + partSize / 3);
    const HRESULT streamResult = stream.ParseStream(source);
    // A well-formed document reads the same however it is cut; a broken one
    // stays broken (what was reported before the fault may differ).
    if (SUCCEEDED(memoryResult) != SUCCEEDED(streamResult))
        __builtin_trap();
    if (SUCCEEDED(memoryResult) &&
        (fromMemory.elements != streamed.elements || fromMemory.characters != streamed.characters))
        __builtin_trap();
    // On a thread of its own, in blocks that the data's first byte makes small,
    // once whole and once stopped by the handler part of the way: exactly the same.
    for (const long failAt : {-1L, streamed.calls / 2}) {
        Counting direct, threaded;
        direct.failAt = threaded.failAt = failAt;
        rux::xml::SaxReader directReader;
        rux::xml::ThreadedSaxReader threadedReader;
        directReader.SetContentHandler(&direct);
        directReader.SetErrorHandler(&direct);
        threadedReader.SetContentHandler(&threaded);
        threadedReader.SetErrorHandler(&threaded);
        directReader.SetPartSize(partSize);
        threadedReader.SetPartSize(partSize);
        threadedReader.SetBlockSize(16 * partSize);
        PartSource directSource(data, size, 1 + partSize / 3), threadedSource(data, size, 1 + partSize / 3);
        const HRESULT directResult = directReader.ParseStream(directSource);
        const HRESULT threadedResult = threadedReader.ParseStream(threadedSource);
        const rux::xml::SaxError& a = directReader.LastError();
        const rux::xml::SaxError& b = threadedReader.LastError();
        if (directResult != threadedResult || direct.digest != threaded.digest || direct.calls != threaded.calls ||
            a.line != b.line || a.column != b.column || a.message != b.message)
            __builtin_trap();
    }
    return 0;
}
