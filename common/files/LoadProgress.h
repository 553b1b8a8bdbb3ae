#pragma once
// The host's progress window over the open of a large document: shown with
// the number of tasks the document holds (estimated for one read a part at a
// time), advanced as each task is read and hidden when the read ends, however
// it ends. Small documents open without it.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <cstdint>
#include <span>

namespace rux::common {

class LoadProgress {
public:
    // From this many tasks on, an open shows its progress.
    static constexpr long kShownFrom = 2000;

    LoadProgress(IDocumentData* document, std::span<const std::uint8_t> xml);
    // For a document read a part at a time: the count is estimated from its head and its whole size.
    LoadProgress(IDocumentData* document, std::span<const std::uint8_t> head, std::uint64_t wholeSize);
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // A failure (the user cancelled the open) tells the reader to stop.
    HRESULT TaskRead();

    // The "task" start tags in the document's bytes, in UTF-8 or UTF-16
    // (either byte order): one pass, no parse. first, when given, is set to
    // the offset of the first one (the size when there is none).
    static long CountTaskElements(std::span<const std::uint8_t> xml, std::size_t* first = nullptr);
    // The tasks of a document of wholeSize bytes that starts with head: counted
    // when head is the whole, estimated from the head's density of tasks otherwise.
    static long EstimateTaskElements(std::span<const std::uint8_t> head, std::uint64_t wholeSize);
    static constexpr long kMaxEstimate = 100'000'000;

private:
    void Show(IDocumentData* document, long tasks);

    IDocumentData* document_ = nullptr; // null while no progress is shown
};

} // namespace rux::common
