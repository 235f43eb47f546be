// The drawing layer's start-up and shutdown.
#include "drawing_state.h"
#include "framework/color_matching.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/stream.h"

namespace qc {

using namespace drawing_detail;

namespace {

constexpr RGBColor kBlack{0, 0, 0};
// Channels are 16 bits wide and PaletteRelative keeps the high byte, so 0xFFFF becomes 0xFF.
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Both hooks are optional and are tested for null before each call.
struct RegionHooks {
  RegionModuleHook init = nullptr;
  RegionModuleHook free = nullptr;
};

RegionHooks& Hooks() {
  static RegionHooks hooks;
  return hooks;
}

void StepWaitCursorForStreams() { SetCursorShape(kCursorWait); }

void RecordDisplayCapabilities() {
  w16::HDC dc = GetDrawingDC(w16::HWND{});
  DisplayCapabilities& caps = MutableDisplayCaps();
  caps.rasterCaps = w16::GetDeviceCaps(dc, w16::RASTERCAPS);
  caps.canBitBlt = (caps.rasterCaps & w16::RC_BITBLT) != 0;
  caps.hasPalette = (caps.rasterCaps & w16::RC_PALETTE) != 0;
  caps.bitsPixel = w16::GetDeviceCaps(dc, w16::BITSPIXEL);
  caps.planes = w16::GetDeviceCaps(dc, w16::PLANES);
  caps.numColors = w16::GetDeviceCaps(dc, w16::NUMCOLORS);
  // The palette figures are asked for only on a palette device and are 0 elsewhere.
  caps.sizePalette = caps.hasPalette ? w16::GetDeviceCaps(dc, w16::SIZEPALETTE) : 0;
  caps.numReserved = caps.hasPalette ? w16::GetDeviceCaps(dc, w16::NUMRESERVED) : 0;
  caps.colorRes = caps.hasPalette ? w16::GetDeviceCaps(dc, w16::COLORRES) : 0;
  // Four planes of 1 bit and one plane of 4 bits both give a depth of 4.
  caps.depth = caps.bitsPixel * caps.planes;
  ReleaseDrawingDC(w16::HWND{}, dc);
}

}  // namespace

// Replaces both hooks at once. The init hook runs only if it is set before InitDrawingLayer.
void SetRegionModuleHooks(RegionModuleHook init, RegionModuleHook free) { Hooks() = {init, free}; }

void InitDrawingLayer(w16::HINSTANCE instance) {
  RecordDisplayCapabilities();
  LoadCursors(instance);
  LoadFontFile();
  BuildProgramPalette(instance);
  if (Hooks().init) Hooks().init();
  // The rows must be in place before RebuildPatternBitmap reads them.
  ResetPatterns();
  PenState& s = Pen();
  s.pattern = kPatternSolid;
  RebuildPatternBitmap();
  s.pattern = 0;  // the first SetPenPattern builds the brush
  SetForeColor(kBlack);
  SetBackColor(kWhite);
  SetStreamWaitCursorStep(StepWaitCursorForStreams);
}

void ShutdownDrawingLayer() {
  // Unhooked first, so that streams no longer step the wait cursor once the cursors are freed.
  SetStreamWaitCursorStep(nullptr);
  PenState& s = Pen();
  // Deleted before the state is reset, which would lose the handle.
  if (!w16::IsNull(s.patternBitmap)) w16::DeleteObject(s.patternBitmap);
  s = PenState{};
  if (Hooks().free) Hooks().free();
  FreeProgramPalette();
  FreeFonts();
  FreeCursors();
  SetCurrentDC(w16::HDC{});
  MutableDisplayCaps() = DisplayCapabilities{};
}

}  // namespace qc
