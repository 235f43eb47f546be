// USER: the native controls ("BUTTON", "EDIT", "COMBOBOX"), dialog keyboard
// handling, the message box and help.
#pragma once

#include "w16/types.h"

namespace w16 {

// ---------------------------------------------------------------- dialog ids

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_GETDLGCODE = 0x0087;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Keyboard handling of a window that hosts controls: Tab, arrows, Return,
// Escape and mnemonics for messages of hDlg and its descendants (TRUE), which
// it otherwise translates and dispatches itself; FALSE for other messages.
BOOL IsDialogMessage(HWND hDlg, MSG* msg);

// ---------------------------------------------------------------- buttons

inline constexpr DWORD BS_PUSHBUTTON = 0x00;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
inline constexpr DWORD BS_CHECKBOX = 0x02;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x03;
inline constexpr DWORD BS_RADIOBUTTON = 0x04;
inline constexpr DWORD BS_GROUPBOX = 0x07;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x09;

inline constexpr UINT BM_GETCHECK = 0x0400;
inline constexpr UINT BM_SETCHECK = 0x0401;
inline constexpr UINT BM_GETSTATE = 0x0402;
inline constexpr UINT BM_SETSTATE = 0x0403;
inline constexpr UINT BM_SETSTYLE = 0x0404;

// BM_GETSTATE bits besides the check state.
inline constexpr LRESULT BST_PUSHED = 0x0004;
inline constexpr LRESULT BST_FOCUS = 0x0008;

inline constexpr WORD BN_CLICKED = 0;

// ---------------------------------------------------------------- edit fields

inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;

inline constexpr UINT EM_GETSEL = 0x0400;
inline constexpr UINT EM_SETSEL = 0x0401;
inline constexpr UINT EM_LIMITTEXT = 0x0415;

inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_MAXTEXT = 0x0501;

inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;

// ---------------------------------------------------------------- combo boxes

inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;

inline constexpr UINT CB_ADDSTRING = 0x0403;
inline constexpr UINT CB_DELETESTRING = 0x0404;
inline constexpr UINT CB_GETCOUNT = 0x0406;
inline constexpr UINT CB_GETCURSEL = 0x0407;
inline constexpr UINT CB_GETLBTEXT = 0x0408;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0409;
inline constexpr UINT CB_INSERTSTRING = 0x040A;
inline constexpr UINT CB_RESETCONTENT = 0x040B;
inline constexpr UINT CB_SETCURSEL = 0x040E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x040F;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0417;
inline constexpr LRESULT CB_ERR = -1;

inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;

}  // namespace w16
