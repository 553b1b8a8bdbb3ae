#pragma once
// Menus by handle: created empty or from a menu template, filled by position or
// by command, with check marks, enabled and greyed items and sub-menus. Calls
// that name an item by command search the sub-menus too.

#include "platform/base/WinTypes.h"
#include "platform/win/windows/WinMessages.h"

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus; FALSE for a bad handle.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// Appends or inserts an item: with MF_POPUP the id is the sub-menu's handle,
// with MF_SEPARATOR the text is ignored. Insertion by position at or past the
// end appends; by command it goes before the item of that command (FALSE when
// there is none).
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
// Replaces the item's kind, id and text, keeping nothing of the old one.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
// DeleteMenu destroys the sub-menu of a pop-up item; RemoveMenu hands it back to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

// The previous check state (MF_CHECKED or MF_UNCHECKED), or -1 (as DWORD) when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The previous MF_GRAYED and MF_DISABLED bits, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);

// -1 for a bad handle.
int GetMenuItemCount(HMENU menu);
// The command at the position; -1 (as UINT) for a pop-up item or a bad position, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
// The sub-menu of the pop-up item at the position, or null.
HMENU GetSubMenu(HMENU menu, int position);
// The item's flags; for a pop-up item the number of its items in the high byte.
// -1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item's text (at most capacity - 1 characters and a terminator) and
// returns its length; with a null buffer only the length. 0 when there is no such item.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int capacity, UINT flags);
