// The ruler's picture: ticks and labels, borders, the marker strip with its
// glyphs, the end box and the cursor tick. Coordinates are taken along the
// ruler and across it, so that one drawing serves both orientations.
#include <algorithm>
#include <cstring>
#include <string>

#include "editing/ruler.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/typed_array.h"

namespace qc {

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kEndBoxGrey{0x87AE, 0x87AE, 0x87AE};

// Display depths below which colours give way to black, white and patterns.
constexpr int kColourDepth = 4;
constexpr int kGreyDepth = 2;

constexpr std::int16_t kStripDepth = 7;
constexpr std::int16_t kTicksDepth = 12;
// One more than the strip's depth: the strip fills edge + 1 to edge + 7, and the inner border lies
// at edge + 8.
constexpr std::int16_t kStripToTickEdge = 8;
constexpr std::int16_t kMajorLength = 12;
constexpr std::int16_t kMediumLength = 5;
constexpr std::int16_t kMinorLength = 2;
constexpr std::int16_t kCursorTickLength = 11;
constexpr std::int16_t kEndBoxLength = 15;
constexpr std::int16_t kGlyphSize = 3;

constexpr std::int16_t kLabelFontAcross = 2, kLabelSizeAcross = 9;
constexpr std::int16_t kLabelFontDown = 126, kLabelSizeDown = 6;
constexpr std::int16_t kLabelHeight = 9;
constexpr std::int16_t kLabelLeftOfTick = 11;
// With the strip shown the insets grow by 8, here as in kCharLeftInsetStrip, because the tick edge
// moves out by kStripToTickEdge. The three have to change together.
constexpr std::int16_t kLabelBottomInset = 4, kLabelBottomInsetStrip = 12;
constexpr std::int16_t kCharBoxBelowTick = 7, kCharStep = 6;
constexpr std::int16_t kCharLeftInset = 13, kCharLeftInsetStrip = 21;
constexpr std::int16_t kAxisLetterLeft = 5, kAxisLetterLeftDown = 4;
constexpr std::int16_t kAxisLetterBottom = 10, kAxisLetterBottomDown = 11;

bool Vertical(const Ruler& r) { return r.orientation == kRulerVertical; }
bool StripShown(const Ruler& r) { return (r.displayFlags & kRulerShowStrip) != 0; }
bool TicksShown(const Ruler& r) { return (r.displayFlags & kRulerShowTicks) != 0; }

// The outer edge (away from the view) and the inner edge (next to it).
std::int16_t OuterEdge(const Ruler& r) { return Vertical(r) ? r.content.left : r.content.top; }
std::int16_t InnerEdge(const Ruler& r) {
  return static_cast<std::int16_t>((Vertical(r) ? r.content.right : r.content.bottom) - 1);
}
std::int16_t AlongStart(const Ruler& r) { return Vertical(r) ? r.content.top : r.content.left; }

std::int16_t TickEdge(const Ruler& r) {
  return static_cast<std::int16_t>(InnerEdge(r) - (StripShown(r) ? kStripToTickEdge : 0));
}

// Along and across become x and y, or y and x on a vertical ruler. `along` counts from the pane's
// start, while `across` is taken as a pane coordinate.
void Move(const Ruler& r, int along, int across) {
  const int a = AlongStart(r) + along;
  if (Vertical(r)) PenMoveTo(across, a);
  else PenMoveTo(a, across);
}
void Line(const Ruler& r, int along, int across) {
  const int a = AlongStart(r) + along;
  if (Vertical(r)) PenLineTo(across, a);
  else PenLineTo(a, across);
}
// [along0, along1) x [across0, across1).
ScreenRect Box(const Ruler& r, int along0, int along1, int across0, int across1) {
  const int a = AlongStart(r);
  if (Vertical(r))
    return {static_cast<std::int16_t>(across0), static_cast<std::int16_t>(a + along0),
            static_cast<std::int16_t>(across1), static_cast<std::int16_t>(a + along1)};
  return {static_cast<std::int16_t>(a + along0), static_cast<std::int16_t>(across0),
          static_cast<std::int16_t>(a + along1), static_cast<std::int16_t>(across1)};
}

// A one-pixel run across the ruler's axis at `along`, from `across` over
// `half` pixels each side.
void Row(const Ruler& r, int along, int across, int half) {
  // The pen leaves out its end point, hence the + 1: half 3 around 20 covers 17 to 23.
  Move(r, along - half, across);
  Line(r, along + half + 1, across);
}

void SetMarkerColour(const RGBColor& colour) { SetForeColor(ScreenDepth() > kGreyDepth ? colour : kBlack); }

// A border along the ruler `inset` pixels in from the outer edge, closed by
// lines to the outer edge at pixel 0 and at the end.
void DrawRulerBaseLine(const Ruler& r, std::int16_t across) {
  const std::int16_t end = RulerEnd(r);
  const std::int16_t outer = OuterEdge(r);
  Move(r, 0, outer);
  Line(r, 0, across);
  Line(r, end, across);
  Line(r, end, outer - 1);
}

// Rows of the guide diamond or the origin triangle from the tick edge in.
void DrawRulerMarkerGlyph(const Ruler& r, std::int16_t kind, std::int16_t at) {
  const std::int16_t edge = TickEdge(r);
  if (kind == kMarkerGuide) {
    for (int row = 0; row <= 2 * kGlyphSize; ++row) {
      const int half = row <= kGlyphSize ? row : 2 * kGlyphSize - row;
      Row(r, at, edge + row, half);
    }
  } else {
    for (int row = 0; row < 2 * (kGlyphSize + 1); ++row) Row(r, at, edge + row, row / 2);
  }
}

// Half-widths 3, 2, 1, 0 from the first strip row, so the tip points away from the ticks.
void DrawSpanEndGlyph(const Ruler& r, std::int16_t at) {
  const std::int16_t edge = TickEdge(r);
  constexpr int kRows = 4;
  for (int row = 0; row < kRows; ++row) Row(r, at, edge + 1 + row, kRows - 1 - row);
}

// Draws the shown markers from the pixels stored in their handles, except that `moving` is drawn
// at `at` and `second`. A drag can thus be shown without changing the handle; with null for
// `moving` no handle matches and all stand where they are. The order is span, origin, guides, so
// that the small glyphs lie on top of the span's bar.
void DrawRulerMarkers(const Ruler& r, const RulerMarkerHandle* moving, std::int16_t at, std::int16_t second) {
  const auto position = [&](const RulerMarkerHandle& h) { return &h == moving ? at : h.screenPosition; };
  const auto secondPosition = [&](const RulerMarkerHandle& h) { return &h == moving ? second : h.secondScreenPosition; };
  const std::int16_t edge = TickEdge(r);
  if ((r.displayFlags & kRulerShowSpan) != 0 && r.spanHandle != nullptr) {
    const RulerMarkerHandle& span = *r.spanHandle;
    const std::int16_t a = position(span), b = secondPosition(span);
    SetMarkerColour(RulerMarkerColor(*span.marker));
    // On a shallow screen the bar is a pattern, which must be reset to solid before the end glyphs
    // are drawn.
    if (ScreenDepth() < kColourDepth) SetPenPattern(kPatternCheckerboard);
    PaintRect(Box(r, std::min(a, b), std::max(a, b) + 1, edge + 1, edge + 1 + kStripDepth));
    SetPenPattern(kPatternSolid);
    SetForeColor(kBlack);
    DrawSpanEndGlyph(r, a);
    DrawSpanEndGlyph(r, b);
  }
  if ((r.displayFlags & kRulerShowOrigin) != 0 && r.originHandle.marker != nullptr) {
    SetMarkerColour(RulerMarkerColor(*r.originHandle.marker));
    DrawRulerMarkerGlyph(r, kMarkerOrigin, position(r.originHandle));
  }
  if ((r.displayFlags & kRulerShowGuides) != 0) {
    for (std::int32_t i = 0; i < r.guideHandles.ArrayCount(); ++i) {
      const RulerMarkerHandle& h = *PointerAt<RulerMarkerHandle>(&r.guideHandles, i);
      SetMarkerColour(RulerMarkerColor(*h.marker));
      DrawRulerMarkerGlyph(r, kMarkerGuide, position(h));
    }
  }
  // A new guide on its way out of the end box is in no list yet.
  if (moving != nullptr && RulerMarkerKind(*moving->marker) == kMarkerGuide &&
      r.guideHandles.ArrayIndexOf(&moving) < 0) {
    SetMarkerColour(RulerMarkerColor(*moving->marker));
    DrawRulerMarkerGlyph(r, kMarkerGuide, at);
  }
  SetForeColor(kBlack);
}

// Labels the k-th major tick after the base tick. The value comes from baseValue and whole steps,
// not from the pixel, so pixel rounding does not show: base 4 and step 2 give 10 for k = 3, or -2
// on a vertical ruler, where values fall downward.
void DrawRulerLabel(const Ruler& r, std::int16_t at, std::int32_t k) {
  const auto step = static_cast<std::int64_t>(r.tickStep.step) * k;
  const auto value = static_cast<Fixed>(r.baseValue + (Vertical(r) ? -step : step));
  const std::string text = FormatLength(r.units, value);
  // The leading blank of a positive value takes no room on a ruler.
  const std::size_t first = !text.empty() && text.front() == ' ' ? 1 : 0;
  const std::int16_t across = static_cast<std::int16_t>(
      OuterEdge(r) + r.thickness - (StripShown(r) ? (Vertical(r) ? kCharLeftInsetStrip : kLabelBottomInsetStrip)
                                                  : (Vertical(r) ? kCharLeftInset : kLabelBottomInset)));
  if (!Vertical(r)) {
    DrawTextAt(text.c_str(), static_cast<int>(first), static_cast<int>(text.size() - first),
               {static_cast<std::int16_t>(AlongStart(r) + at - kLabelLeftOfTick),
                static_cast<std::int16_t>(across - kLabelHeight)});
    return;
  }
  // The insets put the character boxes past the outer edge, where the pane
  // clips them away: they start at the edge instead.
  const std::int16_t left = std::max(across, OuterEdge(r));
  for (std::size_t i = first; i < text.size(); ++i) {
    // Each further character stands 6 pixels higher, so the text runs upward: for a tick at 100
    // the boxes start at 107, 101, 95.
    const int top = at + kCharBoxBelowTick - kCharStep * static_cast<int>(i - first);
    DrawChar(text[i], {left, static_cast<std::int16_t>(AlongStart(r) + top)});
  }
}

void DrawRulerEndBox(const Ruler& r) {
  const ScreenRect box = RulerEndBoxRect(r);
  // One pixel more on the outer side and past the end.
  ScreenRect drawn = box;
  if (Vertical(r)) {
    --drawn.left;
    ++drawn.bottom;
  } else {
    --drawn.top;
    ++drawn.right;
  }
  SetForeColor(ScreenDepth() > kGreyDepth ? kEndBoxGrey : kWhite);
  PaintRect(drawn);
  SetForeColor(kBlack);
  FrameRect(drawn);
  static constexpr const char* kAxisLetters[] = {"", "X", "Y", "Z"};
  const char* letter = r.axis <= 3 ? kAxisLetters[r.axis] : "";
  SetFont(kLabelFontAcross, kLabelSizeAcross, 0);
  const std::int16_t left = static_cast<std::int16_t>(box.left + (Vertical(r) ? kAxisLetterLeftDown : kAxisLetterLeft));
  const std::int16_t bottom =
      static_cast<std::int16_t>(box.top + (Vertical(r) ? kAxisLetterBottomDown : kAxisLetterBottom));
  DrawTextAt(letter, 0, static_cast<int>(std::strlen(letter)), {left, static_cast<std::int16_t>(bottom - kLabelHeight)});
  if ((r.displayFlags & kRulerAnyMarker) == 0) return;
  // With guides hidden the glyph is still drawn, but in checkerboard; without any marker flag it
  // is left out.
  if ((r.displayFlags & kRulerShowGuides) == 0) SetPenPattern(kPatternCheckerboard);
  // The guide glyph in the box's middle, pointing as on the strip.
  const std::int16_t middleAlong = static_cast<std::int16_t>(RulerEnd(r) - kEndBoxLength / 2 - 1);
  // The diamond is seven rows deep, so it starts three before the middle. Along the ruler the box
  // covers end - 15 to end - 1, whose middle is end - 8.
  const int acrossMiddle = (Vertical(r) ? box.left + box.right : box.top + box.bottom) / 2 - kGlyphSize;
  for (int row = 0; row <= 2 * kGlyphSize; ++row) {
    const int half = row <= kGlyphSize ? row : 2 * kGlyphSize - row;
    Row(r, middleAlong, acrossMiddle + row, half);
  }
  SetPenPattern(kPatternSolid);
}

void DrawRulerBeyondEnd(const Ruler& r) {
  const std::int16_t length = RulerPaneLength(r);
  // Only when the model's range ends before the pane does is there a stretch without values, and
  // that is patterned over the full thickness.
  if (r.rulerLength >= length) return;
  SetForeColor(kBlack);
  SetPenPattern(kPatternCheckerboard);
  PaintRect(Box(r, r.rulerLength, length, OuterEdge(r), InnerEdge(r) + 1));
  SetPenPattern(kPatternSolid);
}

// Clears the pixels between the tick edge and the inner edge, both left out, so that a drag can
// redraw the markers without drawing ticks, labels and the long borders again.
void EraseStrip(const Ruler& r) {
  const ScreenRect strip = Box(r, 0, RulerPaneLength(r), TickEdge(r) + 1, InnerEdge(r));
  if (ScreenDepth() < kColourDepth) {
    EraseRect(strip);
  } else {
    SetForeColor(r.backColor);
    PaintRect(strip);
    SetForeColor(kBlack);
  }
}

}  // namespace

ScreenRect RulerEndBoxRect(const Ruler& ruler) {
  const std::int16_t end = RulerEnd(ruler);
  return Box(ruler, end - kEndBoxLength, end, OuterEdge(ruler), InnerEdge(ruler) + 1);
}

// Draws the whole picture first and has PaneDrawFromOffscreen show it at the end. Later parts
// cover earlier ones: markers, ticks, end box, the stretch past the end, and the disabled pattern
// over it all.
void Ruler::DrawWhole() {
  Lock();
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  if (ScreenDepth() < kColourDepth) {
    EraseRect(content);
  } else {
    SetForeColor(backColor);
    PaintRect(content);
  }
  SetForeColor(kBlack);
  SetBackColor(kWhite);
  if (StripShown(*this)) {
    DrawRulerMarkers(*this, nullptr, 0, 0);
    DrawRulerBaseLine(*this, InnerEdge(*this));
  }
  if (TicksShown(*this)) {
    const std::int16_t edge = TickEdge(*this);
    DrawRulerBaseLine(*this, edge);
    SetTextMode(kTextTransparent);
    if (Vertical(*this)) SetFont(kLabelFontDown, kLabelSizeDown, 0);
    else SetFont(kLabelFontAcross, kLabelSizeAcross, 0);
    // Counting from 1 suits DrawRulerLabel because the list begins with the base tick, which is
    // not of the major kind; the first major tick is one step past baseValue.
    std::int32_t major = 0;
    for (std::int32_t i = 0; i < ticks.ArrayCount(); ++i) {
      const RulerTick& tick = ArrayAt<RulerTick>(ticks, i);
      std::int16_t length = 0;
      if (tick.kind == kTickMajor) {
        DrawRulerLabel(*this, tick.position, ++major);
        length = kMajorLength;
      } else if (tick.kind == kTickMedium) {
        length = kMediumLength;
      } else if (tick.kind == kTickMinor) {
        length = kMinorLength;
      } else {
        // Guide entries are in the list for snapping; their glyphs were drawn with the strip.
        continue;
      }
      Move(*this, tick.position, edge);
      Line(*this, tick.position, edge - length - 1);
    }
  }
  DrawRulerEndBox(*this);
  DrawRulerBeyondEnd(*this);
  SetTextMode(0);
  if (Disabled()) {
    SetPenPattern(kPatternCheckerboard);
    SetTransferMode(kModeCopy);
    PaintRect(content);
    SetPenPattern(kPatternSolid);
  }
  // The cursor tick was drawn over the old picture.
  cursorTickState = 2;
  PaneDrawFromOffscreen(*this, content);
  Unlock();
}

// Shows the pressed marker at the pointer while leaving its handle and value as they are. Dragging
// one end keeps the other in place. Dragging the whole span moves both ends by the distance from
// the press: pressed at 50 with ends 40 and 80, a pointer at 55 gives 45 and 85.
void Ruler::TrackToPixel(std::int16_t pixel) {
  RulerMarkerHandle* h = pressedHandle;
  if (h == nullptr) return;
  std::int16_t at = pixel, second = h->secondScreenPosition;
  if (h->hit == kHitSecond) {
    at = h->screenPosition;
    second = pixel;
  } else if (h->hit == kHitSpan) {
    const auto shift = static_cast<std::int16_t>(pixel - pressPixel);
    at = static_cast<std::int16_t>(pressScreen + shift);
    second = static_cast<std::int16_t>(pressSecondScreen + shift);
  }
  const bool began = CurrentPane() != this;
  if (began) PaneBeginDraw(*this);
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  EraseStrip(*this);
  DrawRulerMarkers(*this, h, at, second);
  if (began) PaneEndDraw(*this);
}

// Moves the cursor mark to the snapped pixel and returns the value there; `*pixel` comes back
// snapped. A `show` other than 1 takes the mark away.
Fixed MoveRulerCursorTick(Ruler& ruler, std::int16_t* pixel, std::int16_t show) {
  const Fixed value = SnapRulerPosition(ruler, pixel);
  if (*pixel == ruler.cursorTick && ruler.cursorTickState == 1 && show == 1) return value;
  if (!TicksShown(ruler) || ruler.window == nullptr) {
    ruler.cursorTick = *pixel;
    return value;
  }
  const bool began = CurrentPane() != &ruler;
  if (began) PaneBeginDraw(ruler);
  SetTransferMode(kModeInvert);
  SetPenPattern(kPatternCheckerboard);
  const std::int16_t edge = TickEdge(ruler);
  const auto line = [&](std::int16_t at) {
    Move(ruler, at, edge);
    Line(ruler, at, edge - kCursorTickLength - 1);
  };
  // Inverting the same pixels twice restores them, so the old line is erased by drawing it again.
  // State 1 means it is on the screen and 2 that it is gone; DrawWhole sets 2, or this call would
  // draw a stray line on the fresh picture.
  if (ruler.cursorTickState == 1) line(ruler.cursorTick);
  ruler.cursorTickState = 2;
  ruler.cursorTick = *pixel;
  if (show == 1) {
    line(ruler.cursorTick);
    ruler.cursorTickState = 1;
  }
  SetPenPattern(kPatternSolid);
  SetTransferMode(kModeCopy);
  if (began) PaneEndDraw(ruler);
  return value;
}

void Ruler::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  // DrawRulerLabel reads this thickness, so a change of the strip or tick flags needs a new
  // Layout. Both shown give 7 + 12 = 19.
  thickness = static_cast<std::int16_t>((StripShown(*this) ? kStripDepth : 0) + (TicksShown(*this) ? kTicksDepth : 0));
  constexpr std::int16_t kMargin = 2;
  // The two rulers meet at the corner, each thickness + 2 from the window's edge.
  const auto across = static_cast<std::int16_t>(thickness + kMargin);
  if (Vertical(*this)) {
    rect->top = static_cast<std::int16_t>(rect->top + across);
    rect->right = static_cast<std::int16_t>(rect->left + across);
  } else {
    // The horizontal ruler starts past the vertical one, taking that one to be as thick as itself:
    // 21 pixels with strip and ticks.
    rect->left = static_cast<std::int16_t>(rect->left + across);
    rect->bottom = static_cast<std::int16_t>(rect->top + across);
  }
}

}  // namespace qc
