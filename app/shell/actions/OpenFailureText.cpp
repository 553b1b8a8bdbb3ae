/*
 * Finds out why a document did not open and builds the message for it. The file itself is examined
 * first, then whether its type is known, and the adapter's own words are used only when neither
 * explains the failure.
 */
#include "app/shell/actions/OpenFailureText.h"

#include "common/files/WidePath.h"
#include "common/settings/Translator.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"

#include <unistd.h>

#include <filesystem>

using rux::common::PathFromWide;
using rux::common::Translator;

namespace rux::shell {

std::wstring UnreadableFileReason(const std::wstring& path)
{
    const std::filesystem::path file = PathFromWide(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // This test comes first because the access check below fails for a missing file too and would
    // blame the permissions.
    if (status.type() == std::filesystem::file_type::not_found)
        return Translator::Translate(L"sOpenFileNotFound");
    if (error || ::access(file.c_str(), R_OK) != 0)
        return Translator::Translate(L"sOpenFileNoPermission");
    // A folder that may be read passes the access check, so the file type needs a test of its own.
    if (status.type() != std::filesystem::file_type::regular)
        return Translator::Translate(L"sOpenFileNotAFile");
    return {};
}

std::wstring TakeAdapterErrorText()
{
    CComPtr<IErrorInfo> error;
    CComBSTR description;
    // GetErrorInfo takes the error object off the thread, so a second call finds none. It must
    // therefore run right after the failed adapter call, before other COM calls can replace the
    // object.
    if (GetErrorInfo(0, &error) != S_OK || !error || FAILED(error->GetDescription(&description)) || !description)
        return {};
    return std::wstring(description);
}

std::wstring CannotOpenFileText(const std::wstring& path, bool typeKnown, const std::wstring& adapterText)
{
    std::wstring reason = UnreadableFileReason(path);
    if (reason.empty() && !typeKnown)
        reason = Translator::Translate(L"sCannotOpenThisFile");
    // Reached only for a readable file of a known type; an adapter that gave no reason leaves the
    // general text about a damaged file.
    if (reason.empty())
        reason = adapterText.empty() ? Translator::Translate(L"sOpenFileDamaged") : adapterText;
    return Translator::Translate(L"sErrorOpenXml") + L"\n\n" + path + L"\n\n" + reason;
}

} // namespace rux::shell
