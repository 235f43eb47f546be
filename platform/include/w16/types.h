// Integer types, handles, packing helpers and the basic structures of the
// Win16 API, with the widths Win16 gave them; pointer-carrying values are
// pointer-sized on this host.
#pragma once

#include <cstdint>

namespace w16 {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = int;
using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;
using LRESULT = std::int32_t;
using COLORREF = std::uint32_t;
using ATOM = std::uint16_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles: distinct 16-bit types so that kinds cannot be mixed by accident.
// Zero is "none" and what every call returns on failure.
enum class HWND : std::uint16_t {};
enum class HDC : std::uint16_t {};
enum class HMENU : std::uint16_t {};
enum class HGDIOBJ : std::uint16_t {};
enum class HPEN : std::uint16_t {};
enum class HBRUSH : std::uint16_t {};
enum class HFONT : std::uint16_t {};
enum class HBITMAP : std::uint16_t {};
enum class HRGN : std::uint16_t {};
enum class HPALETTE : std::uint16_t {};
enum class HICON : std::uint16_t {};
enum class HCURSOR : std::uint16_t {};
enum class HGLOBAL : std::uint16_t {};
enum class HRSRC : std::uint16_t {};
enum class HINSTANCE : std::uint16_t {};
enum class HTASK : std::uint16_t {};
using HDROP = HGLOBAL;
using HMODULE = HINSTANCE;

// The 16-bit word of a handle, for message packings, and back.
template <typename H>
constexpr WORD HandleWord(H h) { return static_cast<WORD>(h); }
template <typename H>
constexpr H HandleFromWord(WORD w) { return static_cast<H>(w); }
template <typename H>
constexpr bool IsNull(H h) { return static_cast<WORD>(h) == 0; }

// Every GDI object kind converts to HGDIOBJ.
constexpr HGDIOBJ ToGdiObj(HPEN h) { return HGDIOBJ{HandleWord(h)}; }
constexpr HGDIOBJ ToGdiObj(HBRUSH h) { return HGDIOBJ{HandleWord(h)}; }
constexpr HGDIOBJ ToGdiObj(HFONT h) { return HGDIOBJ{HandleWord(h)}; }
constexpr HGDIOBJ ToGdiObj(HBITMAP h) { return HGDIOBJ{HandleWord(h)}; }
constexpr HGDIOBJ ToGdiObj(HRGN h) { return HGDIOBJ{HandleWord(h)}; }
constexpr HGDIOBJ ToGdiObj(HPALETTE h) { return HGDIOBJ{HandleWord(h)}; }
constexpr HGDIOBJ ToGdiObj(HGDIOBJ h) { return h; }

// Packing helpers (constexpr functions in place of the Win16 macros).
constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr WORD LOWORD(LPARAM v) { return LOWORD(static_cast<DWORD>(v)); }
constexpr WORD HIWORD(LPARAM v) { return HIWORD(static_cast<DWORD>(v)); }
constexpr BYTE LOBYTE(WORD v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// A 32-bit Win16 packing carried in the low 32 bits of an LPARAM, sign-extended
// as the Win16 LONG it was.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<LONG>(MAKELONG(lo, hi))); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Resource names: an integer id or a string; integer ids live below 0x10000.
using LPCSTR = const char*;
using LPSTR = char*;
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }

struct POINT {
  int x;
  int y;
};

struct SIZE {
  int cx;
  int cy;
};

struct RECT {
  int left;
  int top;
  int right;
  int bottom;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// Mouse points packed into a Win16 lParam: 16-bit x in the low word, y in the
// high word, clamped to the signed 16-bit range.
constexpr short ClampToShort(int v) {
  return static_cast<short>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}
constexpr LPARAM MAKELPARAM_POINT(POINT p) {
  return MAKELPARAM(static_cast<WORD>(ClampToShort(p.x)), static_cast<WORD>(ClampToShort(p.y)));
}
constexpr POINT MAKEPOINT(LPARAM l) {
  return POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

}  // namespace w16
