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

// A check box or radio button draws its box at its left edge and its text
// this gap after it; the focus dots stand one pixel outside the text.
inline constexpr int kButtonBoxSize = 12;
inline constexpr int kButtonBoxGap = 4;
inline constexpr int kButtonFocusMargin = 1;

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

// The closed field shows its text this far in from its left edge and this
// far before the frame line left of the drop button, which is the
// scroll-bar width (SM_CXVSCROLL) inside the field's right frame line.
inline constexpr int kComboTextLeft = 2;
inline constexpr int kComboTextBeforeButton = 3;
inline constexpr int kComboFrame = 1;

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

// ---------------------------------------------------------------- icons

inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);

// System icons with instance 0; program icons from the ICON resources (32 x
// 32 with an AND mask). Loading one icon twice gives the same handle; 0 when
// it is missing.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Draws at (x, y): the AND mask, then the XOR image.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// Frees a program icon; system icons stay.
BOOL DestroyIcon(HICON icon);

// ---------------------------------------------------------------- message box

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;

// The layer's own modal box, centred on the screen: the text word-wrapped,
// the buttons of `type` below it; the owner is disabled while it runs (when
// it was enabled). Caption "Error" when null. Answers the button's id.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---------------------------------------------------------------- help

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

// The help engine on the layer's help window (one per program, owned by
// hwnd's top-level window): HELP_CONTENTS (HELP_INDEX) shows the contents
// of `file`, HELP_PARTIALKEY its search with the keyword `data` points to
// (none when 0), HELP_HELPONHELP the engine's own How to Use Help, and
// HELP_QUIT closes the window made for hwnd's top-level window. A file that
// cannot be opened or read gets a message box naming it and FALSE; other
// commands answer FALSE. `data` carries a pointer, so it is pointer-sized.
BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, std::uintptr_t data);

}  // namespace w16
