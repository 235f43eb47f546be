// The drawing layer: one current device context and the pen, brush, pattern,
// transfer mode, colours and font that every line and text drawing of the
// program uses, the program's font file, its cursors and the animated wait
// cursor. Whoever locks a port makes its DC current; while no DC is current
// nothing is drawn.
#pragma once

#include <cstdint>

#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "w16/gdi.h"
#include "w16/user.h"

namespace qc {

// What the display can do, recorded once by InitDrawingLayer.
struct DisplayCapabilities {
  bool canBitBlt = false;  // RASTERCAPS has RC_BITBLT
  int rasterCaps = 0;
  bool hasPalette = false;  // RASTERCAPS has RC_PALETTE
  int bitsPixel = 0;
  int planes = 0;
  int numColors = 0;
  int sizePalette = 0;  // palette devices only, else 0
  int numReserved = 0;
  int colorRes = 0;
  int depth = 0;  // bits per pixel times planes
};
const DisplayCapabilities& DisplayCaps();
// Bits per pixel times planes of the display.
int ScreenDepth();
// The same on a colour display; 0 on a monochrome one and before the layer
// is set up.
int ColorDisplayDepth();

// Patterns (SetPenPattern); any other number draws with a solid brush.
inline constexpr std::int16_t kPatternSolid = 1;
inline constexpr std::int16_t kPatternLight = 2;
inline constexpr std::int16_t kPatternCheckerboard = 3;
inline constexpr std::int16_t kPatternDark = 4;
inline constexpr std::int16_t kPatternBackground = 5;
inline constexpr std::int16_t kPatternDot = 6;

// Transfer modes with a meaning of their own (SetTransferMode); every other
// mode copies.
inline constexpr std::int16_t kModeInvert = 1;
inline constexpr std::int16_t kModeMergeNot = 3;
inline constexpr std::int16_t kModeCopy = 7;
inline constexpr std::int16_t kModeMarchingAnts = 8;
inline constexpr std::int16_t kModeInvertSolid = 9;

// Text mode that leaves the background behind text alone.
inline constexpr std::int16_t kTextTransparent = 5;

// Font style bits.
inline constexpr std::int16_t kStyleBold = 1;
inline constexpr std::int16_t kStyleItalic = 2;
inline constexpr std::int16_t kStyleUnderline = 4;

// Cursor ids (SetCursorShape); any other id shows the arrow.
inline constexpr int kCursorIBeam = 1;
inline constexpr int kCursorCross = 2;
inline constexpr int kCursorWait = 128;  // the animated wait cursor
inline constexpr int kFirstToolCursor = 10000;
inline constexpr int kToolCursorCount = 13;
inline constexpr int kWaitFrameCount = 7;

void SetCurrentDC(w16::HDC dc);
w16::HDC CurrentDC();

void SetPenPattern(std::int16_t pattern);
std::int16_t CurrentPattern();
// Moves the dot of the dot pattern to column x mod 8, row 7 - (y mod 8) of
// its cell and makes the next SetPenPattern rebuild.
void SetDotPatternOrigin(std::int16_t x, std::int16_t y);

void SetTransferMode(std::int16_t mode);
void GetPenMode(std::int16_t* mode);
void SetPenModeFrom(const std::int16_t* mode);
// The solid pattern and the copy mode.
void ResetDrawingMode();
void SetPenSize(std::int16_t width, std::int16_t height);

// The marching-ants phase word: while it is nonzero the marching-ants mode
// draws with R2_NOTXORPEN, else with R2_XORPEN.
std::int16_t MarchingAntsPhase();
void SetMarchingAntsPhase(std::int16_t phase);

void SetForeColor(const RGBColor& colour);
void SetBackColor(const RGBColor& colour);
void SetTextMode(std::int16_t mode);

void PenMoveTo(int x, int y);
void PenLineTo(int x, int y);
// The outline of [left, right) x [top, bottom) with the current pen.
void FrameRect(const ScreenRect& rect);
// Fills [left, right) x [top, bottom) with the current brush, no outline.
void PaintRect(const ScreenRect& rect);
void PaintRectCopy(const ScreenRect& rect);
void EraseRect(const ScreenRect& rect);
void DrawEllipse(const ScreenRect& rect);

// Fonts: number 0 is the system font; the others by the face table.
void SetFont(std::int16_t number, std::int16_t size, std::int16_t style);
void SelectFont(w16::HFONT font);
w16::HFONT GetCachedFont(std::int16_t number, std::int16_t size, std::int16_t style);
w16::HFONT CreateFontForNumber(std::int16_t number, std::int16_t size, std::int16_t style);
void DeleteFontObject(w16::HFONT font);
void DrawTextAt(const char* text, int first, int count, ScreenPoint at);
void DrawChar(char c, ScreenPoint at);
int TextWidth(const char* text, int first, int count);

// The program's font file "QCORVX.FON" next to the executable.
void LoadFontFile();
bool FontFileLoaded();
void FreeFonts();

void LoadCursors(w16::HINSTANCE instance);
void FreeCursors();
// Shows the cursor of that id; returns what SetCursor returns (0 when the
// wait cursor did not change).
w16::HCURSOR SetCursorShape(int id);

// The renderer's region module, started and stopped with the layer. The
// renderer registers it (the framework does not link the renderer).
using RegionModuleHook = void (*)();
void SetRegionModuleHooks(RegionModuleHook init, RegionModuleHook free);

// Start-up: display capabilities, cursors, font file, program palette, the
// region module, the first pattern and colours. Shutdown frees them.
void InitDrawingLayer(w16::HINSTANCE instance);
void ShutdownDrawingLayer();

}  // namespace qc
