#pragma once
// The scroll bars of a window (WS_HSCROLL, WS_VSCROLL; WS_EX_LEFTSCROLLBAR puts
// the vertical one on the left). A scroll bar reports the user's actions to its
// window as WM_HSCROLL or WM_VSCROLL with a scroll code in the low word of
// wParam and, for SB_THUMBTRACK and SB_THUMBPOSITION, the position in the high
// word; the thumb stays where the window puts it with SetScrollInfo.

#include "platform/base/WinHandles.h"
#include "platform/win/windows/WinMessages.h"

// Which scroll bar.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_BOTH = 3;

// Scroll codes.
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

// SCROLLINFO members to set or get.
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// Sets the members named in fMask. The page is kept within the range's size and
// the position within [nMin, nMax - max(nPage - 1, 0)]. A scroll bar that has
// nothing to scroll is hidden, unless SIF_DISABLENOSCROLL keeps it shown
// disabled; one that has is shown. Returns the position after clamping, 0 for a bad window.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
// Fills the members named in fMask; SIF_TRACKPOS is the thumb's position while
// it is dragged. FALSE for a bad window or bar.
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
