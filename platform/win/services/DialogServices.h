#pragma once
// Message boxes and file dialogs. The calls go to a dialog provider: the Qt
// dialogs, or a provider a test puts in place to answer without a screen.

#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

// MessageBoxW types: buttons, icon and default button, or-ed together.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFMASK = 0x0F00;

// The buttons, as MessageBoxW reports the one chosen.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The chosen button; a null caption reads "Error". 0 when no box can be shown.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// File dialog flags.
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
// CommDlgExtendedError after a failed file dialog.
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAMEW {
    DWORD lStructSize = sizeof(OPENFILENAMEW);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    // Pairs of a description and its patterns ("*.rux3;*.rux2"), each ended by
    // a null character, the list ended by a second one.
    LPCWSTR lpstrFilter = nullptr;
    LPWSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;     // 1-based; the chosen filter afterwards
    LPWSTR lpstrFile = nullptr; // the proposed name, the chosen path afterwards
    DWORD nMaxFile = 0;
    LPWSTR lpstrFileTitle = nullptr; // the chosen file's name without its folder
    DWORD nMaxFileTitle = 0;
    LPCWSTR lpstrInitialDir = nullptr;
    LPCWSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;          // where the name starts in lpstrFile
    WORD nFileExtension = 0;       // where the extension starts, 0 for none
    LPCWSTR lpstrDefExt = nullptr; // added, without its dot, to a name without extension
};

// TRUE with the chosen path; FALSE when the user cancelled or the path does not
// fit the buffer (CommDlgExtendedError then tells FNERR_BUFFERTOOSMALL). Unless
// OFN_NOCHANGEDIR, the current folder becomes the chosen file's folder.
BOOL GetOpenFileNameW(OPENFILENAMEW* request);
BOOL GetSaveFileNameW(OPENFILENAMEW* request);
DWORD CommDlgExtendedError();

namespace rux::win {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = MB_OK;
};

struct FileFilter {
    std::wstring description;
    std::wstring patterns; // "*.rux3;*.rux2"
};

struct FileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    std::wstring title;
    std::vector<FileFilter> filters;
    int filterIndex = 1; // 1-based
    std::wstring initialFolder;
    std::wstring fileName;
    DWORD flags = 0;
};

struct FileDialogAnswer {
    bool accepted = false;
    std::wstring path;
    int filterIndex = 1;
};

class IDialogProvider {
public:
    virtual ~IDialogProvider() = default;
    // The button the user chose (IDOK, IDCANCEL, IDYES...).
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // The chosen file; not accepted when the user cancelled.
    virtual FileDialogAnswer ShowFileDialog(const FileDialogRequest& request) = 0;
};

// Puts a provider in place for its lifetime and the previous one back after.
class ScopedDialogProvider {
public:
    explicit ScopedDialogProvider(IDialogProvider& provider);
    ~ScopedDialogProvider();
    ScopedDialogProvider(const ScopedDialogProvider&) = delete;
    ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;

private:
    IDialogProvider* previous_;
};

// The provider in use.
IDialogProvider& DialogProvider();

} // namespace rux::win
