#include "chart/model/attachments/AttachmentName.h"

#include "platform/oleaut/text/Bstr.h"

#include <string_view>

namespace rux::model {

bool IsSafeAttachmentName(BSTR name)
{
    std::wstring_view text(name != nullptr ? name : L"", SysStringLen(name));
    if (text.empty() || text == L"." || text == L"..")
        return false;
    return text.find_first_of(std::wstring_view(L"/\\\0", 3)) == std::wstring_view::npos;
}

} // namespace rux::model
