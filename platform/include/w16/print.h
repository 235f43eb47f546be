// Printing: printer DCs for the layer's printers, their settings and the
// calls of a print job. A printer DC draws like a 24-bit memory DC on the
// page in progress; DeleteDC (gdi.h) deletes it.
#pragma once

#include "w16/types.h"

namespace w16 {

inline constexpr int CCHDEVICENAME = 32;

// The settings of a printer. The layer reads a field only when its DM_ bit
// is set in dmFields and its value is one it offers.
struct DEVMODE {
  char dmDeviceName[CCHDEVICENAME];
  UINT dmSpecVersion;
  UINT dmDriverVersion;
  UINT dmSize;  // sizeof(DEVMODE); a DEVMODE of another size is refused
  UINT dmDriverExtra;
  DWORD dmFields;
  int dmOrientation;
  int dmPaperSize;
  int dmPaperLength;  // tenths of a millimetre
  int dmPaperWidth;
  int dmScale;
  int dmCopies;
  int dmDefaultSource;
  int dmPrintQuality;  // dots per inch
};

// Followed in its block by the three strings the offsets point at (byte
// offsets from the start of the structure).
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};

struct DOCINFO {
  int cbSize;  // sizeof(DOCINFO)
  LPCSTR lpszDocName;
  // For a printer that asks for its output file ("PDF File"): the path it
  // proposes; NULL or empty proposes the document name. Other printers
  // decide where the job goes.
  LPCSTR lpszOutput;
};

inline constexpr UINT DM_SPECVERSION = 0x030A;
inline constexpr DWORD DM_ORIENTATION = 0x0001;
inline constexpr DWORD DM_PAPERSIZE = 0x0002;
inline constexpr DWORD DM_COPIES = 0x0100;
inline constexpr DWORD DM_PRINTQUALITY = 0x0400;
inline constexpr int DMORIENT_PORTRAIT = 1;
inline constexpr int DMORIENT_LANDSCAPE = 2;
inline constexpr int DMPAPER_LETTER = 1;
inline constexpr int DMPAPER_A4 = 9;
inline constexpr WORD DN_DEFAULTPRN = 0x0001;

// Job results.
inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;
inline constexpr int SP_USERABORT = -3;
inline constexpr int SP_OUTOFDISK = -4;
inline constexpr int SP_OUTOFMEMORY = -5;

// A printer DC: driver "PDF", device "PDF File", output "FILE:", or driver
// "SPOOL" with the spooler destination as device and output. Null devmode
// means the printer's current settings. 0 for an unknown printer.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* devmode);

// > 0 when the job starts. "PDF File" asks for the output file here: Cancel
// gives SP_USERABORT, a file that cannot be created SP_ERROR.
int StartDoc(HDC hdc, const DOCINFO* info);
// Clears the page to white; > 0 on success.
int StartPage(HDC hdc);
// Adds the page to the job; > 0, or SP_OUTOFDISK / SP_ERROR when writing fails.
int EndPage(HDC hdc);
// Finishes the job (and hands it to the spooler); > 0 on success.
int EndDoc(HDC hdc);
// Discards the job and removes a partial file; > 0 when a job was open.
int AbortDoc(HDC hdc);

}  // namespace w16
