#include "adapters/xml/LoadProgress.h"

#include <string_view>

namespace rux::xmladapter {

namespace {

// Whether the character after a tag name ends the name.
bool EndsName(std::uint32_t c)
{
    return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

// Counts "<task" followed by a name end, reading code units of the given width
// (1 for UTF-8, 2 for UTF-16) with the low byte first or last.
long CountTags(std::span<const std::uint8_t> xml, std::size_t width, bool lowFirst)
{
    constexpr std::string_view tag = "<task";
    const auto unit = [&](std::size_t at) -> std::uint32_t {
        if (width == 1)
            return xml[at];
        return lowFirst ? xml[at] | (std::uint32_t(xml[at + 1]) << 8) : (std::uint32_t(xml[at]) << 8) | xml[at + 1];
    };
    long count = 0;
    const std::size_t units = xml.size() / width;
    for (std::size_t i = 0; i + tag.size() < units; ++i) {
        std::size_t matched = 0;
        while (matched < tag.size() && unit((i + matched) * width) == std::uint32_t(tag[matched]))
            ++matched;
        if (matched == tag.size() && EndsName(unit((i + matched) * width))) {
            ++count;
            i += matched - 1;
        }
    }
    return count;
}

} // namespace

long LoadProgress::CountTaskElements(std::span<const std::uint8_t> xml)
{
    if (xml.size() >= 2 && xml[0] == 0xFF && xml[1] == 0xFE)
        return CountTags(xml, 2, true);
    if (xml.size() >= 2 && xml[0] == 0xFE && xml[1] == 0xFF)
        return CountTags(xml, 2, false);
    // UTF-16 without a byte-order mark starts "<" with a zero byte beside it.
    if (xml.size() >= 2 && xml[0] == '<' && xml[1] == 0)
        return CountTags(xml, 2, true);
    if (xml.size() >= 2 && xml[0] == 0 && xml[1] == '<')
        return CountTags(xml, 2, false);
    return CountTags(xml, 1, true);
}

LoadProgress::LoadProgress(IDocumentData* document, std::span<const std::uint8_t> xml)
{
    if (document == nullptr)
        return;
    const long tasks = CountTaskElements(xml);
    if (tasks < kShownFrom)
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

} // namespace rux::xmladapter
