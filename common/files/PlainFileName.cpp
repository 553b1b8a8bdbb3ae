/*
 * Judges a name by its text alone, without looking at the disk.
 */
#include "common/files/PlainFileName.h"

namespace rux::common {

bool IsPlainFileName(std::wstring_view name)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    // The explicit length 3 keeps the zero in the searched set; a bare literal would end before
    // it.
    return name.find_first_of(std::wstring_view(L"/\\\0", 3)) == std::wstring_view::npos;
}

} // namespace rux::common
