// USER: menu bars, pop-up menus, system menus and context menus.
#pragma once

#include "w16/types.h"

namespace w16 {

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_UNHILITE = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;

inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;

// What GetMenuItemID and GetMenuState answer for no such item (and
// GetMenuItemID for a pop-up item).
inline constexpr UINT kNoMenuItem = 0xFFFFFFFF;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Also destroys the pop-ups still attached to it.
BOOL DestroyMenu(HMENU menu);

// With MF_POPUP the item's id is the pop-up's handle: pass it as an HMENU,
// or as its 16-bit word.
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL AppendMenu(HMENU menu, UINT flags, HMENU popup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, HMENU popup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, HMENU popup, LPCSTR text);
// DeleteMenu destroys an item's pop-up, RemoveMenu keeps it.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

// Both return the item's previous state (MF_GRAYED | MF_DISABLED, or
// MF_CHECKED), -1 when there is no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
int CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's MF_ flags (for a pop-up item its item count in the high byte);
// kNoMenuItem when there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);

HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);
// The window's system menu (made on first use); with revert TRUE the
// standard one is made again and 0 returned.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// A modal context menu; the chosen item's WM_COMMAND is posted to `owner`
// before it returns. `rect` (screen coordinates, may be null) is the area in
// which a click does not dismiss the menu.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

}  // namespace w16
