// COMMDLG: the file choosers, the colour chooser and the print dialogs, all
// modal windows of the layer built from its own controls.
#pragma once

#include "w16/print.h"
#include "w16/types.h"

namespace w16 {

using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr DWORD OFN_READONLY = 0x0001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x0002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x0004;
inline constexpr DWORD OFN_ENABLEHOOK = 0x0020;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x0800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x8000;

struct OPENFILENAME {
  DWORD lStructSize;  // sizeof(OPENFILENAME); another size is refused
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of description and pattern, each zero-terminated, ended by a double zero
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based; written back
  LPSTR lpstrFile;     // in: a proposed name or a pattern; out: the full path
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;  // out: the name alone
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;  // "Open" / "Save As" when null
  DWORD Flags;
  WORD nFileOffset;     // out: where the name starts in lpstrFile
  WORD nFileExtension;  // out: just after the name's last ".", 0 without one
  LPCSTR lpstrDefExt;   // appended (with ".") to a name typed without an extension
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;  // with OFN_ENABLEHOOK: every message of the chooser first
  LPCSTR lpTemplateName;
};

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

inline constexpr DWORD CC_RGBINIT = 0x0001;
inline constexpr DWORD CC_FULLOPEN = 0x0002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;

struct CHOOSECOLOR {
  DWORD lStructSize;  // sizeof(CHOOSECOLOR)
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;      // with CC_RGBINIT the colour to start at; out: the chosen colour
  COLORREF* lpCustColors;  // 16 colours, written back
  DWORD Flags;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};

BOOL ChooseColor(CHOOSECOLOR* cc);

inline constexpr DWORD PD_ALLPAGES = 0x0000;
inline constexpr DWORD PD_SELECTION = 0x0001;
inline constexpr DWORD PD_PAGENUMS = 0x0002;
inline constexpr DWORD PD_NOSELECTION = 0x0004;
inline constexpr DWORD PD_NOPAGENUMS = 0x0008;
inline constexpr DWORD PD_PRINTSETUP = 0x0040;
inline constexpr DWORD PD_RETURNDC = 0x0100;
inline constexpr DWORD PD_RETURNIC = 0x0200;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x40000;

struct PRINTDLG {
  DWORD lStructSize;  // sizeof(PRINTDLG)
  HWND hwndOwner;
  HGLOBAL hDevMode;   // made on the first call, reused and updated later
  HGLOBAL hDevNames;
  HDC hDC;            // out with PD_RETURNDC or PD_RETURNIC; 0 when it could not be made
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnPrintHook;
  LPOFNHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};

// The print dialog ("Print": printer, range All, copies, "Setup...") or,
// with PD_PRINTSETUP, the setup dialog ("Print Setup": the printer,
// orientation, paper, resolution). TRUE on OK; Cancel changes nothing.
BOOL PrintDlg(PRINTDLG* pd);

// 0 after OK or Cancel, else the reason of the last failure.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
DWORD CommDlgExtendedError();

}  // namespace w16
