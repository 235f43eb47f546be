// The drawing layer's pens, patterns, transfer modes, colours and shapes on
// the current DC.
#include "framework/drawing.h"

#include <array>

#include "drawing_state.h"

namespace qc {

namespace drawing_detail {

PenState& Pen() {
  static PenState state;
  return state;
}

DisplayCapabilities& MutableDisplayCaps() {
  static DisplayCapabilities caps;
  return caps;
}

}  // namespace drawing_detail

using namespace drawing_detail;

namespace {

constexpr int kPatternRows = 8;
constexpr int kPatternCount = 6;
constexpr std::uint8_t kAllBackground = 0xFF;
constexpr int kDotPatternIndex = kPatternDot - 1;

using PatternTable = std::array<std::array<std::uint8_t, kPatternRows>, kPatternCount>;

// Rows top to bottom; a 0 bit takes the foreground, a 1 bit the background.
constexpr PatternTable kInitialPatterns{{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
}};

// The dot pattern's row changes with SetDotPatternOrigin.
PatternTable& Patterns() {
  static PatternTable patterns = kInitialPatterns;
  return patterns;
}

w16::HDC& Current() {
  static w16::HDC dc{};
  return dc;
}

std::int16_t& AntsPhase() {
  static std::int16_t phase = 0;
  return phase;
}

bool HasDC() { return !w16::IsNull(Current()); }

// Selects a freshly made pen or brush and deletes the one that comes out:
// the layer makes a new object on every change, so the old one is its own
// (or a stock object, whose deletion does nothing).
template <typename Handle>
void SelectAndDeleteOld(Handle object) {
  if (w16::IsNull(object)) return;
  Handle old = w16::SelectObject(Current(), object);
  if (!w16::IsNull(old)) w16::DeleteObject(old);
}

void RebuildPen() {
  if (!HasDC()) return;
  PenState& s = Pen();
  w16::HPEN pen = w16::CreatePenIndirect(&s.pen);
  SelectAndDeleteOld(pen);
  s.penDC = Current();
  s.penMade = pen;
  s.penMadeAs = s.pen;
}

void RebuildBrush() {
  if (!HasDC()) return;
  PenState& s = Pen();
  w16::HBRUSH brush = w16::IsNull(s.patternBitmap) ? w16::CreateSolidBrush(s.foreRef)
                                                    : w16::CreatePatternBrush(s.patternBitmap);
  SelectAndDeleteOld(brush);
  s.brushDC = Current();
  s.brush = brush;
  s.brushPattern = s.patternBitmap;
  s.brushRef = s.foreRef;
}

// Whether `made`, which the layer selected into `into`, is still what the
// current DC has selected. Selecting it again tells; anything else that was
// there goes back, for the rebuild to replace as before.
template <typename Handle>
bool StillSelected(w16::HDC into, Handle made) {
  if (w16::IsNull(made) || into != Current()) return false;
  const Handle out = w16::SelectObject(Current(), made);
  if (out == made) return true;
  if (!w16::IsNull(out)) w16::SelectObject(Current(), out);
  return false;
}

// A pattern brush takes its colours from the DC's text and background
// colours as it draws, so only a solid brush depends on the colour.
bool BrushHolds(const PenState& s) {
  const bool same = w16::IsNull(s.patternBitmap) ? w16::IsNull(s.brushPattern) && s.brushRef == s.foreRef
                                                 : s.brushPattern == s.patternBitmap;
  return same && StillSelected(s.brushDC, s.brush);
}

bool PenHolds(const PenState& s) {
  const bool same = s.penMadeAs.lopnStyle == s.pen.lopnStyle && s.penMadeAs.lopnWidth.x == s.pen.lopnWidth.x &&
                    s.penMadeAs.lopnWidth.y == s.pen.lopnWidth.y && s.penMadeAs.lopnColor == s.pen.lopnColor;
  return same && StillSelected(s.penDC, s.penMade);
}

struct ModeEntry {
  int rop2;
  int penStyle;
};

ModeEntry ModeFor(std::int16_t mode) {
  switch (mode) {
    case kModeInvert:
    case kModeInvertSolid:
      return {w16::R2_NOTXORPEN, w16::PS_SOLID};
    case kModeMergeNot:
      return {w16::R2_MERGEPENNOT, w16::PS_SOLID};
    case kModeMarchingAnts:
      return {AntsPhase() != 0 ? w16::R2_NOTXORPEN : w16::R2_XORPEN, w16::PS_DOT};
    default:
      return {w16::R2_COPYPEN, w16::PS_SOLID};
  }
}

w16::COLORREF PaletteRelative(const RGBColor& c) {
  return w16::PALETTERGB(static_cast<w16::BYTE>(c.red >> 8), static_cast<w16::BYTE>(c.green >> 8),
                         static_cast<w16::BYTE>(c.blue >> 8));
}

}  // namespace

namespace drawing_detail {

void ResetPatterns() { Patterns() = kInitialPatterns; }

void RebuildPatternBitmap() {
  PenState& s = Pen();
  if (!w16::IsNull(s.patternBitmap)) w16::DeleteObject(s.patternBitmap);
  s.patternBitmap = w16::HBITMAP{};
  if (s.pattern < 1 || s.pattern > kPatternCount) return;
  // Monochrome rows in the Win16 layout: each row byte followed by a pad byte.
  std::uint8_t bits[kPatternRows * 2] = {};
  const auto& rows = Patterns()[static_cast<std::size_t>(s.pattern - 1)];
  for (int y = 0; y < kPatternRows; ++y) bits[y * 2] = rows[static_cast<std::size_t>(y)];
  s.patternBitmap = w16::CreateBitmap(kPatternRows, kPatternRows, 1, 1, bits);
}

}  // namespace drawing_detail

const DisplayCapabilities& DisplayCaps() { return MutableDisplayCaps(); }
int ScreenDepth() { return MutableDisplayCaps().depth; }
int ColorDisplayDepth() { return ScreenDepth() > 1 ? ScreenDepth() : 0; }

void SetCurrentDC(w16::HDC dc) { Current() = dc; }
w16::HDC CurrentDC() { return Current(); }

void SetPenPattern(std::int16_t pattern) {
  PenState& s = Pen();
  if (pattern == s.pattern) return;
  s.pattern = pattern;
  RebuildPatternBitmap();
  RebuildBrush();
}

std::int16_t CurrentPattern() { return Pen().pattern; }

void SetDotPatternOrigin(std::int16_t x, std::int16_t y) {
  // Modulo 8 into 0..7 also for negative points: the dot keeps its place in
  // the 8 x 8 grid on both sides of the origin.
  const int column = x & (kPatternRows - 1);
  const int row = (kPatternRows - 1) - (y & (kPatternRows - 1));
  auto& dot = Patterns()[kDotPatternIndex];
  dot.fill(kAllBackground);
  dot[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(kAllBackground & ~(1u << column));
  Pen().pattern = -1;
}

void SetTransferMode(std::int16_t mode) {
  if (!HasDC()) return;
  PenState& s = Pen();
  s.mode = mode;
  ModeEntry entry = ModeFor(mode);
  w16::SetROP2(Current(), entry.rop2);
  if (s.pen.lopnStyle != static_cast<w16::UINT>(entry.penStyle)) {
    s.pen.lopnStyle = static_cast<w16::UINT>(entry.penStyle);
    RebuildPen();
  }
}

void GetPenMode(std::int16_t* mode) {
  if (mode) *mode = Pen().mode;
}

void SetPenModeFrom(const std::int16_t* mode) {
  if (mode) SetTransferMode(*mode);
}

void ResetDrawingMode() {
  SetPenPattern(kPatternSolid);
  SetTransferMode(kModeCopy);
}

void SetPenSize(std::int16_t width, std::int16_t height) {
  PenState& s = Pen();
  s.pen.lopnWidth = {width, height};  // GDI pens use only the width
  RebuildPen();
}

std::int16_t MarchingAntsPhase() { return AntsPhase(); }
void SetMarchingAntsPhase(std::int16_t phase) { AntsPhase() = phase; }

void SetForeColor(const RGBColor& colour) {
  if (!HasDC()) return;
  PenState& s = Pen();
  s.foreColor = colour;
  s.foreRef = PaletteRelative(colour);
  s.pen.lopnColor = s.foreRef;
  w16::SetTextColor(Current(), s.foreRef);
  // Drawing sets the colour often, mostly to the one it has.
  if (!BrushHolds(s)) RebuildBrush();
  if (!PenHolds(s)) RebuildPen();
}

void SetBackColor(const RGBColor& colour) {
  if (!HasDC()) return;
  PenState& s = Pen();
  s.backColor = colour;
  s.backRef = PaletteRelative(colour);
  w16::SetBkColor(Current(), s.backRef);
}

void SetTextMode(std::int16_t mode) {
  if (!HasDC()) return;
  w16::SetBkMode(Current(), mode == kTextTransparent ? w16::TRANSPARENT : w16::OPAQUE);
}

void PenMoveTo(int x, int y) {
  if (HasDC()) w16::MoveToEx(Current(), x, y, nullptr);
}

void PenLineTo(int x, int y) {
  if (HasDC()) w16::LineTo(Current(), x, y);
}

void FrameRect(const ScreenRect& r) {
  if (!HasDC()) return;
  w16::HDC dc = Current();
  w16::MoveToEx(dc, r.left, r.top, nullptr);
  w16::LineTo(dc, r.right - 1, r.top);
  w16::LineTo(dc, r.right - 1, r.bottom - 1);
  w16::LineTo(dc, r.left, r.bottom - 1);
  w16::LineTo(dc, r.left, r.top);
}

void PaintRect(const ScreenRect& r) {
  if (!HasDC()) return;
  w16::HDC dc = Current();
  w16::HPEN oldPen = w16::SelectObject(dc, w16::HPEN{w16::HandleWord(w16::GetStockObject(w16::NULL_PEN))});
  int oldFill = w16::SetPolyFillMode(dc, w16::WINDING);
  const w16::POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  w16::Polygon(dc, corners, 4);
  w16::SetPolyFillMode(dc, oldFill);
  w16::SelectObject(dc, oldPen);
}

void PaintRectCopy(const ScreenRect& rect) { PaintRect(rect); }

void EraseRect(const ScreenRect& r) {
  if (!HasDC()) return;
  const w16::RECT rect{r.left, r.top, r.right, r.bottom};
  w16::FillRect(Current(), &rect, w16::HBRUSH{w16::HandleWord(w16::GetStockObject(w16::WHITE_BRUSH))});
}

void DrawEllipse(const ScreenRect& r) {
  if (HasDC()) w16::Ellipse(Current(), r.left, r.top, r.right, r.bottom);
}

}  // namespace qc
