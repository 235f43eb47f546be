// The graphics port's base operations, its drawing defaults around a lock,
// and the drawing switches.
#include "framework/graphics_port.h"

#include "framework/color_matching.h"
#include "framework/drawing.h"

namespace qc {

namespace {

struct Switches {
  std::int16_t outputDrawing = 0;
  std::int16_t flashGraphics = 0;
  std::int16_t directDrawingAvailable = 0;
};

// Created on the first call, so the switches are ready even for code that runs during static
// initialisation.
Switches& DrawingSwitches() {
  static Switches switches;
  return switches;
}

// Handing back the old value lets a caller set a switch for a while and then restore it with a
// second call.
std::int16_t Exchange(std::int16_t& word, std::int16_t flag) {
  std::int16_t previous = word;
  word = flag;
  return previous;
}

// The type named by the caller must fit the stock index, since the word is wrapped without a
// check.
template <typename Handle>
Handle Stock(int index) {
  return Handle{w16::HandleWord(w16::GetStockObject(index))};
}

}  // namespace

// A depth of kDepthFromPort is replaced by the screen's depth once, at construction; GetDepth
// instead asks the screen on each call and ignores the field.
GraphicsPort::GraphicsPort(std::int16_t portKind, std::int16_t portDepth)
    : kind(portKind), depth(portDepth == kDepthFromPort ? static_cast<std::int16_t>(ScreenDepth()) : portDepth) {}

std::int16_t GraphicsPort::Transfer(Stream&) { return 0; }
std::int16_t GraphicsPort::Activate() { return 0; }
std::int16_t GraphicsPort::Deactivate() { return 0; }
std::int16_t GraphicsPort::GetDepth() { return static_cast<std::int16_t>(ScreenDepth()); }
std::int16_t GraphicsPort::Reserved4() { return 0; }
void GraphicsPort::GetBounds(ScreenRect* out) {
  if (out) *out = bounds;
}
// The base port has no device context to give: the handle is empty, and releasing it does nothing.
w16::HDC GraphicsPort::GetPortDC(ScreenRect*) { return w16::HDC{}; }
void GraphicsPort::ReleasePortDC(w16::HDC) {}
std::int16_t GraphicsPort::Lock() { return 0; }
void GraphicsPort::Unlock() {}

// Pair with ReleaseDrawingDC on the same window.
w16::HDC GetDrawingDC(w16::HWND window) {
  w16::HDC dc = w16::GetDC(window);
  w16::SetPolyFillMode(dc, w16::WINDING);
  w16::SetROP2(dc, w16::R2_COPYPEN);
  return dc;
}

void ReleaseDrawingDC(w16::HWND window, w16::HDC dc) { w16::ReleaseDC(window, dc); }

// A new memory context starts with default attributes rather than the source's, so the fill and
// pen modes are set again here. The caller has to delete it.
w16::HDC CreateDrawingMemoryDC(w16::HDC dc) {
  w16::HDC memory = w16::CreateCompatibleDC(dc);
  w16::SetPolyFillMode(memory, w16::WINDING);
  w16::SetROP2(memory, w16::R2_COPYPEN);
  return memory;
}

void PortSetKind(GraphicsPort& port, std::int16_t kind) { port.kind = kind; }
std::int16_t PortGetKind(const GraphicsPort& port) { return port.kind; }

void PortSetDepthIfBlt(GraphicsPort& port, std::int16_t depth) {
  port.depth = DisplayCaps().canBitBlt ? depth : 0;
}

void PortGetBounds(const GraphicsPort& port, ScreenRect* bounds) {
  if (bounds) *bounds = port.bounds;
}
void PortSetBounds(GraphicsPort& port, const ScreenRect& bounds) { port.bounds = bounds; }

// Needs port.dc set beforehand. A second call without PortRestoreDefaults in between would
// overwrite the saved objects with the stock ones.
void PortSelectDefaults(GraphicsPort& port) {
  port.savedBrush = w16::SelectObject(port.dc, Stock<w16::HBRUSH>(w16::BLACK_BRUSH));
  port.savedPen = w16::SelectObject(port.dc, Stock<w16::HPEN>(w16::BLACK_PEN));
  port.savedFont = w16::SelectObject(port.dc, Stock<w16::HFONT>(w16::SYSTEM_FONT));
  if (!w16::IsNull(ProgramPalette())) port.savedPalette = w16::SelectPalette(port.dc, ProgramPalette(), w16::FALSE);
  port.previousDC = CurrentDC();
}

void PortRestoreDefaults(GraphicsPort& port) {
  // What comes out is the brush and pen the drawing layer made meanwhile (or
  // the stock defaults, whose deletion does nothing).
  w16::HBRUSH brush = w16::SelectObject(port.dc, port.savedBrush);
  // Deleted only after the saved brush is back in, because GDI does not delete an object that is
  // still selected. The pen below follows the same order.
  if (!w16::IsNull(brush)) w16::DeleteObject(brush);
  w16::HPEN pen = w16::SelectObject(port.dc, port.savedPen);
  if (!w16::IsNull(pen)) w16::DeleteObject(pen);
  // The font that comes out is not deleted, unlike the brush and pen, so whoever made it still has
  // to free it.
  w16::SelectObject(port.dc, port.savedFont);
  if (!w16::IsNull(ProgramPalette()) && !w16::IsNull(port.savedPalette))
    w16::SelectPalette(port.dc, port.savedPalette, w16::FALSE);
  // Emptied so that a later restore cannot select handles from this lock.
  port.savedBrush = w16::HBRUSH{};
  port.savedPen = w16::HPEN{};
  port.savedFont = w16::HFONT{};
  port.savedPalette = w16::HPALETTE{};
  // Makes the context that was current at PortSelectDefaults current again, which lets locks nest.
  SetCurrentDC(port.previousDC);
}

std::int16_t SetOutputDrawing(std::int16_t flag) { return Exchange(DrawingSwitches().outputDrawing, flag); }
std::int16_t OutputDrawingOn() { return DrawingSwitches().outputDrawing; }
std::int16_t SetFlashGraphics(std::int16_t flag) { return Exchange(DrawingSwitches().flashGraphics, flag); }
std::int16_t FlashGraphicsOn() { return DrawingSwitches().flashGraphics; }
std::int16_t SetDirectDrawingAvailable(std::int16_t flag) {
  return Exchange(DrawingSwitches().directDrawingAvailable, flag);
}
std::int16_t DirectDrawingAvailable() { return DrawingSwitches().directDrawingAvailable; }

}  // namespace qc
