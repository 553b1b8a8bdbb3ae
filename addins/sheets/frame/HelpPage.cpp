/*
 * Finds the help folder beside the running program and passes it, with a file name, to the
 * document.
 */
#include "addins/sheets/frame/HelpPage.h"

#include "common/files/WidePath.h"
#include "platform/oleaut/text/ComBstr.h"

#include <filesystem>
#include <system_error>

namespace rux::sheets {

std::wstring HelpBarFolder()
{
    std::error_code error;
    // The Linux link to the running program; if unreadable, nothing is thrown and the folder
    // becomes the relative "HelpBar/".
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return rux::common::WideFromPath(program.parent_path() / "HelpBar") + L"/";
}

HRESULT ShowHelpPage(IDocumentData* document, const wchar_t* file)
{
    if (document == nullptr)
        return E_POINTER;
    return document->ShowSubHelp(CComBSTR(HelpBarFolder().c_str()), CComBSTR(file));
}

} // namespace rux::sheets
