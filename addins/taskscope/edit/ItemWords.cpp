/*
 * Finds the bounds of one word in a semicolon-separated text by scanning backwards for its start
 * and forwards for its end.
 */
#include "addins/taskscope/edit/ItemWords.h"

#include <algorithm>

namespace rux::taskscope {

long FindItemStart(const std::wstring& text, long position, bool skipSeparator)
{
    // An empty text gives -1 here, so the loop is skipped and the start is 0.
    const long last = static_cast<long>(text.size()) - 1;
    for (long at = std::min(position, last); at >= 0; --at) {
        const wchar_t c = text[static_cast<std::size_t>(at)];
        if (c == L';')
            return skipSeparator ? at + 1 : at;
        if (c == L' ')
            return at + 1;
    }
    return 0;
}

long FindItemEnd(const std::wstring& text, long position)
{
    // A position at or past this length returns the length.
    const long length = static_cast<long>(text.size());
    for (long at = std::max(0L, position); at < length; ++at) {
        const wchar_t c = text[static_cast<std::size_t>(at)];
        if (c == L' ' || c == L';')
            return at;
    }
    return length;
}

} // namespace rux::taskscope
