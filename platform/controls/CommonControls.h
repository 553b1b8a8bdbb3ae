#pragma once
// The standard controls the program uses, by class name: the static control
// (owner-drawn titles), the edit box, the tab control and the tracking tooltip.
// Their styles, messages, notifications and structures.

#include "platform/win/windows/WindowApi.h"

inline constexpr const wchar_t* WC_STATICW = L"Static";
inline constexpr const wchar_t* WC_EDITW = L"Edit";
inline constexpr const wchar_t* WC_COMBOBOXW = L"ComboBox";
inline constexpr const wchar_t* WC_TABCONTROLW = L"SysTabControl32";
inline constexpr const wchar_t* TOOLTIPS_CLASSW = L"tooltips_class32";

// Static control. An owner-drawn one asks its parent to draw it with
// WM_DRAWITEM (CtlType ODT_STATIC); the others show their text.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_OWNERDRAW = 0x000D;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;

// Edit box: a single line of text. Its procedure may be replaced (subclassed);
// the replaced procedure does the editing for WM_KEYDOWN, WM_CHAR and the mouse.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NUMBER = 0x2000; // only digits can be typed
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1; // wParam start, lParam end; (0, -1) all; start -1 none
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;  // wParam the limit in characters, 0 the largest
inline constexpr UINT EM_SETMARGINS = 0x00D3; // wParam EC_LEFTMARGIN | EC_RIGHTMARGIN, lParam MAKELPARAM(left, right)
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// lParam MAKELPARAM(x, y) in client coordinates; the result's low word is the index of the character nearest that point.
inline constexpr UINT EM_CHARFROMPOS = 0x00D7;
inline constexpr WPARAM EC_LEFTMARGIN = 0x0001;
inline constexpr WPARAM EC_RIGHTMARGIN = 0x0002;
// Notification in WM_COMMAND's high word of wParam, sent to the parent when the text changed.
inline constexpr WORD EN_CHANGE = 0x0300;

// Combo box, as a drop-down list (CBS_DROPDOWNLIST) of entries with item
// data; CBS_SORT keeps the entries sorted by text, case ignored. A user's
// choice reaches the parent as WM_COMMAND with CBN_SELCHANGE.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;   // wParam the entry to search after (-1: all), lParam the prefix
inline constexpr UINT CB_SELECTSTRING = 0x014D; // as CB_FINDSTRING, and selects what it found
inline constexpr UINT CB_SETCURSEL = 0x014E;    // wParam -1 selects nothing
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_ADDSTRING = 0x0143; // returns the new entry's index
inline constexpr UINT CB_GETCOMBOBOXINFO = 0x0164;
inline constexpr WORD CBN_SELCHANGE = 1;

struct COMBOBOXINFO {
    DWORD cbSize = sizeof(COMBOBOXINFO);
    RECT rcItem; // the closed box's text area
    RECT rcButton;
    DWORD stateButton = 0;
    HWND hwndCombo = nullptr;
    HWND hwndItem = nullptr;
    HWND hwndList = nullptr;
};

BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info);

// Tab control.
inline constexpr DWORD TCS_VERTICAL = 0x0080;
inline constexpr DWORD TCS_MULTILINE = 0x0200;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_SETEXTENDEDSTYLE = TCM_FIRST + 52;
inline constexpr UINT TCM_GETEXTENDEDSTYLE = TCM_FIRST + 53;
inline constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
inline constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCN_FIRST = 0u - 550u;
// The user chose another tab: TCN_SELCHANGING first (a non-zero answer keeps the
// old tab), then TCN_SELCHANGE. Both in a WM_NOTIFY to the parent.
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

struct TCITEMW {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPWSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

// Tooltip. A tracking tool is shown where TTM_TRACKPOSITION puts it while it is
// track-activated; a tool with LPSTR_TEXTCALLBACKW asks its window for the text
// with TTN_GETDISPINFOW each time the tip is shown or updated.
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_TRACK = 0x0020;
inline constexpr UINT TTF_ABSOLUTE = 0x0080;
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17; // wParam TRUE or FALSE, lParam the TOOLINFOW of the tool
inline constexpr UINT TTM_TRACKPOSITION = WM_USER + 18; // lParam the screen point, MAKELPARAM(x, y)
inline constexpr UINT TTM_UPDATE = WM_USER + 29;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;
inline constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;
inline constexpr UINT TTN_FIRST = 0u - 520u;
inline constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;
inline const LPWSTR LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(~std::uintptr_t(0));

struct TOOLINFOW {
    UINT cbSize = sizeof(TOOLINFOW);
    UINT uFlags = 0;
    HWND hwnd = nullptr; // the window that gets the tool's notifications
    UINT_PTR uId = 0;    // with TTF_IDISHWND, the tool's window
    RECT rect;
    HINSTANCE hinst = nullptr;
    LPWSTR lpszText = nullptr;
    LPARAM lParam = 0;
    void* lpReserved = nullptr;
};

// TTN_GETDISPINFOW: the handler points lpszText at the text or copies it into szText.
struct NMTTDISPINFOW {
    NMHDR hdr;
    LPWSTR lpszText = nullptr;
    WCHAR szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
