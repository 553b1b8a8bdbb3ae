#include "app/taskui/attachments/AttachmentFileDialogs.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

#include <algorithm>
#include <vector>

namespace rux::taskui {

namespace {

// Room for the longest path the desktop allows.
constexpr std::size_t kPathRoom = 4096;

// "All Files (*.*)" and its pattern, as the filter list of a file dialog.
std::wstring AllFilesFilter()
{
    std::wstring filter = dialogs::TranslateText(L"sAllFilesFilter");
    filter += L'\0';
    filter += L"*.*";
    filter += L'\0';
    filter += L'\0';
    return filter;
}

// Asks for a file: all files listed, the title "sSelectFile", the proposed name in file's storage.
bool RunFileDialog(std::vector<wchar_t>& file, DWORD flags, const wchar_t* defaultExtension, bool save,
                   std::wstring* path)
{
    const std::wstring filter = AllFilesFilter();
    const std::wstring title = dialogs::TranslateText(L"sSelectFile");
    OPENFILENAMEW request;
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = file.data();
    request.nMaxFile = DWORD(file.size());
    request.lpstrTitle = title.c_str();
    request.lpstrDefExt = defaultExtension;
    request.Flags = flags;
    const BOOL chosen = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    if (!chosen)
        return false;
    *path = request.lpstrFile;
    return true;
}

} // namespace

bool ChooseFileToAttach(QWidget*, std::wstring* path)
{
    std::vector<wchar_t> file(kPathRoom, L'\0');
    return RunFileDialog(file, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, nullptr, false, path);
}

bool ChooseCopyDestination(QWidget*, const std::wstring& fileName, std::wstring* path)
{
    std::vector<wchar_t> file(kPathRoom, L'\0');
    fileName.copy(file.data(), std::min(fileName.size(), file.size() - 1));
    const std::size_t dot = fileName.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : fileName.substr(dot + 1);
    return RunFileDialog(file, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, extension.c_str(), true, path);
}

} // namespace rux::taskui
