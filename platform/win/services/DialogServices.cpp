// The dialog calls over the provider in use, and the file dialog's structure
// translated both ways.

#include "platform/win/services/DialogServices.h"

#include "platform/win/services/QtDialogProvider.h"

#include <cwchar>
#include <filesystem>
#include <utility>

namespace rux::win {

namespace {

// Turns the Win32 dialog calls into requests for a replaceable provider and writes its answers
// back into the caller's structure. The pointer held here is shared by DialogProvider, which falls
// back to the Qt dialogs while it is null, and by ScopedDialogProvider, which swaps it. Both file
// dialog calls go through RunFileDialog, which builds the request, shows the dialog and fills in
// the result.
IDialogProvider*& CurrentProvider()
{
    static IDialogProvider* provider = nullptr;
    return provider;
}

// Kept per thread and reset at the start of each file dialog, so after a cancel it reads 0 and not
// an older error.
thread_local DWORD lastDialogError = 0;

// The pairs of a null-separated filter list.
std::vector<FileFilter> ParseFilters(LPCWSTR list)
{
    std::vector<FileFilter> filters;
    // For "Plans\0*.a\0\0" the first pass takes both strings and the second stops at the empty
    // one. A description with no patterns after it is dropped, and a null list gives no filters.
    while (list && *list) {
        FileFilter filter;
        filter.description = list;
        list += filter.description.size() + 1;
        if (!*list)
            break;
        filter.patterns = list;
        list += filter.patterns.size() + 1;
        filters.push_back(std::move(filter));
    }
    return filters;
}

// The name with the default extension when it has none of its own.
std::wstring WithDefaultExtension(const std::wstring& path, LPCWSTR extension)
{
    const std::filesystem::path file(path);
    // With "rux" as default, "plan" becomes "plan.rux", but "plan.v2" stays because ".v2" already
    // counts as an extension.
    if (!extension || !*extension || file.filename().has_extension())
        return path;
    return path + L"." + extension;
}

FileDialogRequest RequestOf(const OPENFILENAMEW& request, bool save)
{
    FileDialogRequest result;
    result.save = save;
    result.owner = request.hwndOwner;
    result.title = request.lpstrTitle ? request.lpstrTitle : L"";
    result.filters = ParseFilters(request.lpstrFilter);
    result.filterIndex = request.nFilterIndex ? int(request.nFilterIndex) : 1;
    result.initialFolder = request.lpstrInitialDir ? request.lpstrInitialDir : L"";
    if (request.lpstrFile && request.nMaxFile)
        result.fileName.assign(request.lpstrFile, wcsnlen(request.lpstrFile, request.nMaxFile));
    result.flags = request.Flags;
    return result;
}

bool CopyInto(const std::wstring& text, LPWSTR buffer, DWORD capacity)
{
    // The extra one is for the terminator. On failure the buffer is left untouched, never cut
    // short.
    if (!buffer || text.size() + 1 > capacity)
        return false;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

BOOL RunFileDialog(OPENFILENAMEW* request, bool save)
{
    lastDialogError = 0;
    if (!request || request->lStructSize != sizeof(OPENFILENAMEW))
        return FALSE;
    const FileDialogAnswer answer = DialogProvider().ShowFileDialog(RequestOf(*request, save));
    if (!answer.accepted)
        return FALSE;
    const std::wstring path = WithDefaultExtension(answer.path, request->lpstrDefExt);
    if (!CopyInto(path, request->lpstrFile, request->nMaxFile)) {
        lastDialogError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    const std::filesystem::path file(path);
    const std::wstring name = file.filename().wstring();
    // For "/home/a/plan.rux" the name starts at 8, and with its dot at 4 the extension starts at 8
    // + 4 + 1 = 13.
    request->nFileOffset = WORD(path.size() - name.size());
    const std::size_t dot = name.rfind(L'.');
    request->nFileExtension = dot == std::wstring::npos ? 0 : WORD(request->nFileOffset + dot + 1);
    request->nFilterIndex = DWORD(answer.filterIndex);
    // The title is optional: a missing or short buffer is left as it was and the call still
    // succeeds.
    CopyInto(name, request->lpstrFileTitle, request->nMaxFileTitle);
    if (!(request->Flags & OFN_NOCHANGEDIR) && file.has_parent_path()) {
        std::error_code ignored;
        // The error code overload does not throw, so a folder that cannot be entered does not undo
        // the choice.
        std::filesystem::current_path(file.parent_path(), ignored);
    }
    return TRUE;
}

} // namespace

// Stores the old pointer for the destructor, so nested scopes must end in reverse order, and the
// provider must outlive its scope.
ScopedDialogProvider::ScopedDialogProvider(IDialogProvider& provider)
    : previous_(std::exchange(CurrentProvider(), &provider))
{
}

ScopedDialogProvider::~ScopedDialogProvider()
{
    CurrentProvider() = previous_;
}

IDialogProvider& DialogProvider()
{
    // Built on the first call, even when another provider is in place.
    static QtDialogProvider qtDialogs;
    return CurrentProvider() ? *CurrentProvider() : qtDialogs;
}

} // namespace rux::win

using namespace rux::win;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : L"";
    request.caption = caption ? caption : L"Error";
    request.type = type;
    return DialogProvider().ShowMessageBox(request);
}

BOOL GetOpenFileNameW(OPENFILENAMEW* request)
{
    return RunFileDialog(request, false);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* request)
{
    return RunFileDialog(request, true);
}

DWORD CommDlgExtendedError()
{
    return lastDialogError;
}
