#pragma once
// The host's progress window over the open of a large document: shown with
// the number of tasks the document holds, advanced as each task is read and
// hidden when the read ends, however it ends. Small documents open without it.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <cstdint>
#include <span>

namespace rux::xmladapter {

class LoadProgress {
public:
    // From this many tasks on, an open shows its progress.
    static constexpr long kShownFrom = 2000;

    LoadProgress(IDocumentData* document, std::span<const std::uint8_t> xml);
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // A failure (the user cancelled the open) tells the reader to stop.
    HRESULT TaskRead();

    // The "task" start tags in the document's bytes, in UTF-8 or UTF-16
    // (either byte order): one pass, no parse.
    static long CountTaskElements(std::span<const std::uint8_t> xml);

private:
    IDocumentData* document_ = nullptr; // null while no progress is shown
};

} // namespace rux::xmladapter
