/*
 * Turns the thread's COM error object into plain text; a failure at any step gives an empty
 * string.
 */
#include "app/shell/host/AdapterErrorText.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::shell {

std::wstring TakeAdapterErrorText()
{
    CComPtr<IErrorInfo> error;
    CComBSTR description;
    // GetErrorInfo also clears the thread's error object, so a second call in a row finds none.
    if (GetErrorInfo(0, &error) != S_OK || !error || FAILED(error->GetDescription(&description)) || !description)
        return {};
    return std::wstring(description);
}

} // namespace rux::shell
