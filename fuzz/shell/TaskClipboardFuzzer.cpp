// Reads a task clipboard block; whatever it reads must write back to the same
// stream, so nothing is taken from beyond the block or half understood.

#include "app/shell/actions/TaskClipboardStream.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto records = rux::shell::ReadClipboardStream({data, size});
    if (!records)
        return 0;
    std::vector<std::uint8_t> written;
    for (const rux::shell::ClipboardTaskRecord& record : *records)
        if (!rux::shell::AppendClipboardTask(written, record))
            std::abort();
    rux::shell::AppendClipboardStreamEnd(written);
    if (written.size() > size || !std::equal(written.begin(), written.end(), data))
        std::abort();
    return 0;
}
