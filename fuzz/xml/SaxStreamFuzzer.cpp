// A document parsed from memory and from a source in small parts: neither may
// crash, and both must agree on whether it is well-formed and, when it is, on what it holds.

#include "platform/xml/SaxReader.h"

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

class Counting : public rux::xml::SaxContentHandler {
public:
    HRESULT StartDocument() override { return S_OK; }
    HRESULT EndDocument() override { return S_OK; }
    HRESULT EndElement(std::wstring_view, std::wstring_view, std::wstring_view) override { return S_OK; }
    HRESULT Characters(std::wstring_view chunk) override
    {
        characters += long(chunk.size());
        return S_OK;
    }
    HRESULT StartElement(std::wstring_view, std::wstring_view, std::wstring_view,
                         const rux::xml::SaxAttributes&) override
    {
        ++elements;
        return S_OK;
    }
    long elements = 0;
    long characters = 0;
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
    return 0;
}
