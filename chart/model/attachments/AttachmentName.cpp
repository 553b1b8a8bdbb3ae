/*
 * Checks an attachment name by its counted BSTR length, so embedded zeros reach the test; null
 * counts as empty.
 */
#include "chart/model/attachments/AttachmentName.h"

#include "common/files/PlainFileName.h"
#include "platform/oleaut/text/Bstr.h"

#include <string_view>

namespace rux::model {

bool IsSafeAttachmentName(BSTR name)
{
    return common::IsPlainFileName(std::wstring_view(name != nullptr ? name : L"", SysStringLen(name)));
}

} // namespace rux::model
