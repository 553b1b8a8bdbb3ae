// A topic's XML as the map gives it: the ink put in and taken out as literal
// pieces, and the ink read through the DOM. Whatever the text, the cuts stay
// inside it, ink put in comes out again, and a text without ink is left alone;
// a text the quick check rules out never reads as ink.

#include "adapters/mm6/map/TopicInk.h"
#include "fuzz/mm6/FuzzText.h"

#include <cstdlib>

using namespace rux::mm6adapter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring xml = FuzzText(data, size);
    bool removed = false;
    const std::wstring without = RemoveTopicInk(xml, removed);
    if (!removed && without != xml)
        std::abort();
    if (without.size() > xml.size())
        std::abort();
    bool inserted = false;
    const std::wstring with = InsertTopicInk(without, L"SU5L", L"", inserted);
    if (!inserted && with != without)
        std::abort();
    if (inserted && with.find(L"<cor:Base64 xsi:nil=\"false\">SU5L</cor:Base64>") == std::wstring::npos)
        std::abort();
    TopicInkData ink;
    ReadTopicInk(xml, ink);
    if (ink.hasInk && !MayHoldTopicInk(xml))
        std::abort();
    ReadTopicInk(with, ink);
    return 0;
}
