#include "common/files/LoadProgress.h"

#include <cstring>
#include <string_view>

namespace rux::common {

namespace {

// Whether the character after a tag name ends the name.
bool EndsName(std::uint32_t c)
{
    return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

// Counts "<task" followed by a name end, reading code units of the given width
// (1 for UTF-8, 2 for UTF-16) with the low byte first or last. Each "<" is
// found by the C library's byte search and the rest of the tag compared there;
// a find that starts inside a code unit is passed over.
long CountTags(std::span<const std::uint8_t> xml, std::size_t width, bool lowFirst, std::size_t* first)
{
    constexpr std::string_view name = "<task";
    const std::size_t lead = width == 2 && !lowFirst ? 1 : 0; // where the "<" byte sits in its unit
    std::uint8_t tag[2 * name.size()] = {};
    for (std::size_t index = 0; index < name.size(); ++index)
        tag[index * width + lead] = std::uint8_t(name[index]);
    const std::size_t tagSize = name.size() * width;
    const std::size_t size = xml.size() / width * width; // whole code units only
    const auto unit = [&](std::size_t at) -> std::uint32_t {
        if (width == 1)
            return xml[at];
        return lowFirst ? xml[at] | (std::uint32_t(xml[at + 1]) << 8) : (std::uint32_t(xml[at]) << 8) | xml[at + 1];
    };
    long count = 0;
    std::size_t from = 0;
    // Each tag needs the unit after it to tell "<task" from "<tasks".
    while (from + tagSize + width <= size) {
        const void* found = std::memchr(xml.data() + from + lead, '<', size - from - lead);
        if (found == nullptr)
            break;
        const std::size_t at = std::size_t(static_cast<const std::uint8_t*>(found) - xml.data()) - lead;
        if (at + tagSize + width > size)
            break;
        if (at % width == 0 && std::memcmp(xml.data() + at, tag, tagSize) == 0 && EndsName(unit(at + tagSize))) {
            if (count++ == 0)
                *first = at;
            from = at + tagSize;
        } else {
            from = at + 1;
        }
    }
    return count;
}

} // namespace

long LoadProgress::CountTaskElements(std::span<const std::uint8_t> xml, std::size_t* first)
{
    std::size_t ignored = 0;
    first = first ? first : &ignored;
    *first = xml.size();
    if (xml.size() >= 2 && xml[0] == 0xFF && xml[1] == 0xFE)
        return CountTags(xml, 2, true, first);
    if (xml.size() >= 2 && xml[0] == 0xFE && xml[1] == 0xFF)
        return CountTags(xml, 2, false, first);
    // UTF-16 without a byte-order mark starts "<" with a zero byte beside it.
    if (xml.size() >= 2 && xml[0] == '<' && xml[1] == 0)
        return CountTags(xml, 2, true, first);
    if (xml.size() >= 2 && xml[0] == 0 && xml[1] == '<')
        return CountTags(xml, 2, false, first);
    return CountTags(xml, 1, true, first);
}

long LoadProgress::EstimateTaskElements(std::span<const std::uint8_t> head, std::uint64_t wholeSize)
{
    std::size_t first = 0;
    const long counted = CountTaskElements(head, &first);
    if (wholeSize <= head.size() || counted == 0)
        return counted;
    // The tasks come before the sections that follow them: the rest of the
    // document is taken to hold tasks as densely as the head does from its first task on.
    const double perByte = double(counted) / double(head.size() - first);
    const double estimate = perByte * double(wholeSize - first);
    return estimate >= double(kMaxEstimate) ? kMaxEstimate : long(estimate);
}

LoadProgress::LoadProgress(IDocumentData* document, std::span<const std::uint8_t> xml)
{
    Show(document, CountTaskElements(xml));
}

LoadProgress::LoadProgress(IDocumentData* document, std::span<const std::uint8_t> head, std::uint64_t wholeSize)
{
    Show(document, EstimateTaskElements(head, wholeSize));
}

void LoadProgress::Show(IDocumentData* document, long tasks)
{
    if (document == nullptr || tasks < kShownFrom)
        return;
    if (SUCCEEDED(document->ShowProgress(tasks)))
        document_ = document;
}

LoadProgress::~LoadProgress()
{
    if (document_ != nullptr)
        document_->HideProgress();
}

HRESULT LoadProgress::TaskRead()
{
    return document_ != nullptr && FAILED(document_->ProgressNextTask()) ? E_ABORT : S_OK;
}

} // namespace rux::common
