/*
 * Shows and sets a focal length through a vertical logarithmic scale with a knob, a text field and
 * a small picture that grows with the value. A table ties each pixel of the scale to a length in
 * millimetres, and the knob's index is looked up in it. Typed values, keys and the end of a drag
 * go through SetLens, which updates the pane, and then ApplyLens, which stores the value in the
 * navigation record and tells the walk window. Drawing also computes the scale's rectangle, which
 * the mouse handlers measure against, so a draw has to come before the first press.
 */
#include "walk_window/lens_pane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "walk_window/walk_view_window.h"
#include "framework/application.h"
#include "framework/bitmap_resource.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/rgb_color.h"
#include "model/records/preference_set.h"
#include "render/rect_clip.h"
#include "w16/user.h"

namespace qc {

namespace {

// The scale: a white column 130 pixels high, 40 pixels under the picture
// panel; the drag marker is a line across it.
constexpr std::int16_t kScaleLeft = 18;
constexpr std::int16_t kScaleRight = 32;
constexpr std::int16_t kScaleBelowPanel = 40;
constexpr std::int16_t kMarkerLeft = 19;
constexpr std::int16_t kMarkerRight = 31;
// A press this far below or above the knob's position still grabs it.
constexpr std::int16_t kGrabBelow = -16;
constexpr std::int16_t kGrabAbove = 15;

// Ticks every 25 mm, longer at 50, 150 ... 450 and longest at 100 ... 400.
constexpr std::int16_t kTickStep = 25;
constexpr std::int16_t kFirstTick = 25;
constexpr std::int16_t kLastTick = 475;
constexpr std::int16_t kShortTick = 6;
constexpr std::int16_t kMiddleTick = 8;
constexpr std::int16_t kLongTick = 10;
constexpr std::int16_t kHundred = 100;
constexpr std::int16_t kFifty = 50;

// The knob's track and the knob beside the scale.
constexpr std::int16_t kTrackLeft = 43;
constexpr std::int16_t kTrackRight = 49;
constexpr std::int16_t kKnobGap = 2;

// The picture panel takes the top four fifths of the pane's width, inset by
// a pixel; the field sits under it.
constexpr std::int16_t kPanelNumerator = 4;
constexpr std::int16_t kPanelDenominator = 5;
constexpr std::int16_t kFieldInset = 19;
constexpr std::int16_t kFieldTop = 1;
constexpr std::int16_t kFieldBottom = 13;
constexpr ScreenRect kInitialField{32, 3, 69, 15};

// The labels: "15 mm" under the scale, "500 mm" over it, "mm" after the
// field.
constexpr std::int16_t kLabelFont = 1;
constexpr std::int16_t kLabelSize = 9;
constexpr std::int16_t kLabelLine = 10;
constexpr std::int16_t kLabelLeft = kScaleLeft - 10;
constexpr std::int16_t kUnitsAfterField = 38;

// The picture: figures scaled by the focal length / 64 about the panel's
// centre.
constexpr int kFigureShift = 6;
// Points are offsets from the panel's centre with y counted upwards. A closed figure gets one more
// segment, from its last point back to its first.
struct Figure {
  const ScreenPoint* points;
  int count;
  bool closed;
};
constexpr ScreenPoint kMountains[] = {{-120, -135}, {-30, 25}, {-10, -5}, {10, -5}, {30, -35}, {60, 25}, {120, -135}};
// Left open at the bottom: its feet stand at -5, on the level stretch of the mountain line between
// x -10 and 10, which serves as the floor.
constexpr ScreenPoint kHouse[] = {{-5, -5}, {-5, 5}, {0, 10}, {5, 5}, {5, -5}};
constexpr ScreenPoint kSquare[] = {{-3, -3}, {-3, 3}, {3, 3}, {3, -3}};
constexpr ScreenPoint kCross[] = {{0, -3}, {0, 3}, {3, 0}, {-3, 0}};  // two separate segments
constexpr Figure kFigures[] = {{kMountains, static_cast<int>(std::size(kMountains)), false},
                               {kHouse, static_cast<int>(std::size(kHouse)), false},
                               {kSquare, static_cast<int>(std::size(kSquare)), true}};

// Grey on screens of 4 or more bits, white on fewer.
constexpr std::uint16_t kPaneGrey = 0xBAE1;
constexpr int kGreyDepth = 4;
constexpr RGBColor kPaper{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kInk{0, 0, 0};

// The walk window's message that the navigation record changed.
constexpr std::int16_t kNotifyPreferences = 7;
constexpr std::int16_t kCodeNavigationAids = 1014;

constexpr std::int16_t kArrowCursor = 0;

std::int16_t Short(int v) { return static_cast<std::int16_t>(v); }

RGBColor Background() { return ScreenDepth() >= kGreyDepth ? RGBColor{kPaneGrey, kPaneGrey, kPaneGrey} : kPaper; }

// The panel and the scale from the pane's size.
void PlaceParts(LensPane& pane) {
  const ScreenRect& c = pane.content;
  if (pane.compact) {
    pane.panelRect = {};
  } else {
    // The panel's height comes from the pane's width, not its height. With the pane at 0 and 100
    // wide, the bottom is 80, the panel runs from 1 to 79, and its height of 78 puts the scale's
    // top at 118.
    const std::int16_t bottom = Short(c.left + (c.right - c.left) * kPanelNumerator / kPanelDenominator);
    pane.panelRect = {Short(c.left + 1), Short(c.top + 1), Short(c.right - 1), Short(bottom - 1)};
  }
  // A compact pane has an empty panel of height 0, so the scale moves up to 40.
  const int panelHeight = pane.panelRect.bottom - pane.panelRect.top;
  pane.scaleRect = {kScaleLeft, Short(panelHeight + kScaleBelowPanel), kScaleRight,
                    Short(panelHeight + kScaleBelowPanel + kLensPositions)};
}

// The first entry not below each tick value becomes the value, so that the
// ticks fall on round focal lengths.
void RoundTickEntries(LensPane& pane) {
  // With 130 positions from 15 to 500 mm, the tick 100 finds entry 70, which holds 101, and sets
  // it to 100. The neighbours are 98 and 103, so the table stays ascending, and a repeat at the
  // next whole draw changes nothing.
  for (std::int16_t v = kFirstTick; v <= kLastTick; v = Short(v + kTickStep))
    pane.lensTable[static_cast<std::size_t>(LensIndexOf(pane, v))] = v;
}

void DrawScale(LensPane& pane) {
  const ScreenRect& s = pane.scaleRect;
  SetForeColor(kPaper);
  PaintRect(s);
  SetForeColor(kInk);
  FrameRect(s);
  RoundTickEntries(pane);
  for (std::int16_t v = kFirstTick; v <= kLastTick; v = Short(v + kTickStep)) {
    // For example 200 gives the long tick, 150 the middle one and 175 the short one.
    const int length = v % kHundred == 0 ? kLongTick : (v % kHundred == kFifty ? kMiddleTick : kShortTick);
    // Indexes count upwards from the scale's bottom while screen rows count downwards, hence the
    // subtraction. The knob and the marker use the same rule, so they line up with the ticks.
    const int y = s.bottom - LensIndexOf(pane, v);
    PenMoveTo(s.left, y);
    PenLineTo(s.left + length, y);
  }
}

void DrawLabels(LensPane& pane) {
  SetFont(kLabelFont, kLabelSize, 0);
  SetTextMode(kTextTransparent);
  const ScreenRect& s = pane.scaleRect;
  const auto text = [](const char* t, int x, int y) {
    DrawTextAt(t, 0, static_cast<int>(std::char_traits<char>::length(t)), {Short(x), Short(y)});
  };
  text("15", kLabelLeft, s.bottom + 1);
  text("mm", kLabelLeft, s.bottom + 1 + kLabelLine);
  text("500", kLabelLeft, s.top - 2 * kLabelLine - 1);
  text("mm", kLabelLeft, s.top - kLabelLine - 1);
  if (pane.lensField != nullptr) {
    // Kept inside a narrow pane.
    const int width = TextWidth("mm", 0, 2);
    text("mm", std::min(pane.lensField->rect.left + kUnitsAfterField, pane.content.right - width - 1),
         pane.lensField->rect.top);
  }
}

// A focal length of 64 draws a figure at one pixel per unit, 32 at half that size. At 500 the
// mountain's x of 120 lands 937 pixels from the centre, far outside the panel, so the segment is
// clipped in wide coordinates before it reaches the pen. The clip shortens both ends in place and
// answers 0 when nothing is left to draw.
void DrawSegment(const ScreenRect& clip, ScreenPoint centre, int f, ScreenPoint a, ScreenPoint b) {
  LongPoint p{centre.x + ((a.x * f) >> kFigureShift), centre.y - ((a.y * f) >> kFigureShift)};
  LongPoint q{centre.x + ((b.x * f) >> kFigureShift), centre.y - ((b.y * f) >> kFigureShift)};
  if (ClipSegmentToRectInt(&p, &q, clip) == 0) return;
  PenMoveTo(static_cast<int>(p.x), static_cast<int>(p.y));
  PenLineTo(static_cast<int>(q.x), static_cast<int>(q.y));
}

void DrawPanel(LensPane& pane) {
  const ScreenRect& r = pane.panelRect;
  if (pane.compact || r.right <= r.left || r.bottom <= r.top) return;
  SetForeColor(kPaper);
  PaintRect(r);
  SetForeColor(kInk);
  const ScreenPoint centre{Short((r.left + r.right) / 2), Short((r.top + r.bottom) / 2)};
  // The clip is inclusive: the panel's last column and row.
  const ScreenRect clip{r.left, r.top, Short(r.right - 1), Short(r.bottom - 1)};
  const int f = pane.focalLength;
  for (const Figure& figure : kFigures) {
    for (int i = 0; i + 1 < figure.count; ++i) DrawSegment(clip, centre, f, figure.points[i], figure.points[i + 1]);
    if (figure.closed) DrawSegment(clip, centre, f, figure.points[figure.count - 1], figure.points[0]);
  }
  DrawSegment(clip, centre, f, kCross[0], kCross[1]);
  DrawSegment(clip, centre, f, kCross[2], kCross[3]);
  // The frame comes last, because the clipped lines may run onto the panel's border pixels.
  FrameRect(r);
}

// The strip right of the scale that the knob can cover: the scale's height
// and half the knob's above and below it.
ScreenRect KnobColumn(const LensPane& pane) {
  // Half the height is rounded up so that an odd knob is covered too: a height of 15 reaches 8
  // pixels. Without a knob picture the column is just the scale's height and one row.
  const int reach = pane.knobPicture != nullptr ? (pane.knobPicture->bounds.bottom + 1) / 2 : 0;
  return {pane.scaleRect.right, Short(pane.scaleRect.top - reach), pane.content.right,
          Short(pane.scaleRect.bottom + reach + 1)};
}

void DrawKnobColumn(LensPane& pane) {
  const ScreenRect& s = pane.scaleRect;
  SetForeColor(Background());
  // Clearing the whole column removes the knob from its former place, so no earlier position has
  // to be remembered.
  PaintRect(KnobColumn(pane));
  SetForeColor(kInk);
  const ScreenRect track{kTrackLeft, s.top, kTrackRight, s.bottom};
  SetPenPattern(kPatternCheckerboard);
  PaintRect(track);
  SetPenPattern(kPatternSolid);
  FrameRect(track);
  // A second frame one pixel right and down gives the track a shadow edge.
  FrameRect({Short(track.left + 1), Short(track.top + 1), Short(track.right + 1), Short(track.bottom + 1)});
  Q_Offscreen* buffer = BackBuffer();
  if (pane.knobPicture == nullptr || buffer == nullptr) return;
  const ScreenRect source = pane.knobPicture->bounds;
  const int height = source.bottom - source.top;
  // Centres the knob on its index: with a height of 15 its top lies 7 rows above the index's row.
  const int top = s.bottom - pane.lensIndex - height / 2;
  const ScreenRect at{Short(s.right + kKnobGap), Short(top), Short(s.right + kKnobGap + source.right - source.left),
                      Short(top + height)};
  if (ScreenDepth() >= kGreyDepth && pane.knobMask != nullptr)
    CopyPortRectMasked(*pane.knobPicture, *buffer, *pane.knobMask, source, source, at);
  else
    CopyPortRect(*pane.knobPicture, *buffer, source, at);
}

// The drag marker, inverting, straight onto the pane.
void InvertMarker(LensPane& pane, std::int16_t index) {
  // The caller may already be drawing this pane. Only a drawing begun here is ended here.
  const bool began = CurrentPane() != &pane;
  if (began) PaneBeginDraw(pane);
  const int y = pane.scaleRect.bottom - index;
  SetPenPattern(kPatternCheckerboard);
  SetTransferMode(kModeInvert);
  PenMoveTo(kMarkerLeft, y);
  PenLineTo(kMarkerRight, y);
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  if (began) PaneEndDraw(pane);
}

// Inverting the same pixels twice restores them, so the old marker is removed by drawing it again.
// This needs markerIndex to name the marker now on the screen, or kNoMarker for none. The marker
// lies within the scale, which a partial draw does not copy, so redraws during a drag leave it
// intact.
void MoveMarker(LensPane& pane, std::int16_t index) {
  if (pane.markerIndex != kNoMarker) InvertMarker(pane, pane.markerIndex);
  pane.markerIndex = index;
  if (index != kNoMarker) InvertMarker(pane, index);
}

// Within the pane's own drawing at once; a redraw would end that drawing
// under the caller.
void DrawPartly(LensPane& pane) {
  if (CurrentPane() == &pane) pane.Draw(kLensPartialDraw, 0, 0);
  else PaneRedraw(pane, kLensPartialDraw);
}

void ShowValue(LensPane& pane) {
  if (pane.lensField == nullptr) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", pane.focalLength);
  pane.lensField->SetText(text);
}

}  // namespace

// Equal steps of the logarithm make each position about 2.7 per cent longer than the one below it.
// After rounding to whole millimetres, neighbours at the short end can be equal: the table starts
// 15, 15, 16, 16.
std::array<std::int16_t, kLensPositions> MakeLensTable() {
  std::array<std::int16_t, kLensPositions> table{};
  const double first = std::log(static_cast<double>(kMinFocalLength));
  const double step = (std::log(static_cast<double>(kMaxFocalLength)) - first) / kLastLensIndex;
  double exponent = first;
  for (std::int16_t& entry : table) {
    entry = static_cast<std::int16_t>(std::floor(std::exp(exponent) + 0.5));
    exponent += step;
  }
  // Set outright, since the rounding errors of the repeated addition could leave the last entry
  // off the maximum.
  table[kLastLensIndex] = kMaxFocalLength;
  return table;
}

// Finds the first entry not below the value, which relies on the table being ascending. Of equal
// entries the lowest index wins, and a value above all the others gives the last index.
std::int16_t LensIndexOf(const LensPane& pane, std::int16_t millimetres) {
  for (std::int16_t i = 0; i < kLastLensIndex; ++i)
    if (pane.lensTable[static_cast<std::size_t>(i)] >= millimetres) return i;
  return kLastLensIndex;
}

// Return or the commit key without Alt takes the typed number; other keys go to the base field.
// Leading digits are enough, so "35mm" gives 35. Text without a number keeps the present length,
// and numbers out of range are clamped before narrowing to 16 bits, so 9 gives the minimum and 900
// the maximum. SetLens then rewrites the field with the value taken.
std::int16_t LensField::KeyFilter(std::uint16_t key, std::int32_t modifiers) {
  const std::uint16_t code = key & 0xFF;
  if (lens == nullptr || (modifiers & kModifierAlt) || (code != kReturnKey && code != kCommitKey))
    return EditTextItem::KeyFilter(key, modifiers);
  char typed[kItemTextBuffer] = {};
  GetText(typed, sizeof typed);
  char* end = nullptr;
  const long value = std::strtol(typed, &end, 10);
  const long taken = end == typed ? lens->focalLength : std::clamp<long>(value, kMinFocalLength, kMaxFocalLength);
  SetLens(*lens, static_cast<std::int16_t>(taken));
  ApplyLens(*lens);
  return 1;
}

// A knob or mask that fails to load is dropped, and drawing tests for that: no picture means no
// knob, no mask means a plain copy. The table must be filled before the index is looked up in it.
void LensPane::Init(std::uint16_t paneFlags) {
  focalLength = kInitialFocalLength;
  PaneInit(*this, paneFlags);
  knobPicture = std::make_unique<Q_Offscreen>();
  if (OffscreenFromBitmapResource(*knobPicture, AppInstance(), kLensKnobBitmap, kDepthFromPort) != 0)
    knobPicture.reset();
  knobMask = std::make_unique<Q_Offscreen>();
  if (OffscreenFromBitmapResource(*knobMask, AppInstance(), kLensKnobMaskBitmap, 0) != 0) knobMask.reset();
  lensField = new LensField;
  lensField->lens = this;
  lensField->SetRect(kInitialField);
  PaneAddItem(*this, lensField);
  lensTable = MakeLensTable();
  lensIndex = LensIndexOf(*this, focalLength);
  ShowValue(*this);
  SetCursorShape(kArrowCursor);
}

// A partial draw renders and copies only the panel and the knob's column. The rest of the back
// buffer was not painted by this call, so copying the whole pane then would show stale pixels.
void LensPane::Draw(std::int16_t reason, std::int16_t, std::int16_t) {
  const bool whole = reason != kLensPartialDraw;
  Lock();
  if (whole) {
    SetTransferMode(kModeCopy);
    SetPenPattern(kPatternSolid);
    SetForeColor(Background());
    PaintRect(content);
    SetForeColor(kInk);
  }
  PlaceParts(*this);
  if (whole) {
    DrawScale(*this);
    DrawLabels(*this);
  }
  DrawPanel(*this);
  DrawKnobColumn(*this);
  if (whole) {
    PaneDrawFromOffscreen(*this, content);
  } else {
    if (!compact) PaneDrawFromOffscreen(*this, panelRect);
    PaneDrawFromOffscreen(*this, KnobColumn(*this));
  }
  Unlock();
  if (whole) PaneDrawItems(*this);
}

void LensPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t layoutMode, std::int16_t collapse) {
  if (lensTarget != nullptr) lensTarget->PaneRect(rect, kPaneKindLens);
  // Asking for the bounds (every drawing does) carries no collapse flag:
  // the layout stays as the window last placed it.
  if (layoutMode == kLayoutBounds) return;
  // For a width of 100 the field spans 19 to 81 across and 81 to 93 down, just under the panel.
  // Collapsed, it moves to the top of the pane, and the next draw leaves out the panel.
  const int width = rect->right - rect->left;
  const int b = collapse ? 0 : width * kPanelNumerator / kPanelDenominator;
  const ScreenRect field{kFieldInset, Short(b + kFieldTop), Short(width - kFieldInset), Short(b + kFieldBottom)};
  if (lensField != nullptr && lensField->rect != field) lensField->SetRect(field);
  compact = collapse ? 1 : 0;
}

// Only the height of the press decides whether the knob is grabbed; its column is not tested. The
// offset from the knob's index is kept for the whole drag, so the knob does not jump to the
// pointer: grabbed at height 75 with index 70, it stands at 75 when the pointer reaches 80.
void LensPane::MouseDown(ScreenPoint point, std::int32_t) {
  // The dial takes the keyboard, as a field does, so that Up and Down reach
  // it; its palette keeps the activation meanwhile.
  w16::SetFocus(childWindow);
  dragStart = Short(scaleRect.bottom - point.y);
  dragOffset = Short(dragStart - lensIndex);
  if (dragOffset >= kGrabBelow && dragOffset <= kGrabAbove) {
    // Forgets any earlier marker first, so that MoveMarker draws the new one without inverting an
    // old place.
    markerIndex = kNoMarker;
    MoveMarker(*this, lensIndex);
    dragging = 1;
  }
  SetCursorShape(kArrowCursor);
}

// Sets the index and length directly instead of through SetLens, whose lookup would pull the knob
// down to the first of several equal entries while it is being dragged. The record and the walk
// window hear nothing until the release.
void LensPane::MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) {
  Pane::MouseMoved(point, mouseFlags, inside);
  if (!(mouseFlags & kMouseButtonHeld) || !dragging) return;
  const int index = std::clamp(scaleRect.bottom - point.y - dragOffset, 0, static_cast<int>(kLastLensIndex));
  if (index == lensIndex) return;
  lensIndex = Short(index);
  MoveMarker(*this, lensIndex);
  focalLength = lensTable[static_cast<std::size_t>(lensIndex)];
  ShowValue(*this);
  DrawPartly(*this);
}

void LensPane::MouseUp(ScreenPoint, std::int32_t) {
  if (!dragging) return;
  // The marker goes while the pixels it inverted are still there; after a repaint of the scale, a
  // second inversion would draw it instead.
  MoveMarker(*this, kNoMarker);
  SetLens(*this, focalLength);
  ApplyLens(*this);
  dragging = 0;
}

std::int16_t LensPane::Key(std::uint16_t key, std::int32_t) {
  if (key == w16::VK_UP) {
    if (lensIndex < kLastLensIndex) {
      // Passes over equal entries so that each press changes the value: from index 0 (15 mm) it
      // skips index 1, also 15, and stops at index 2, 16 mm.
      while (lensIndex < kLastLensIndex &&
             lensTable[static_cast<std::size_t>(lensIndex + 1)] == lensTable[static_cast<std::size_t>(lensIndex)])
        ++lensIndex;
      lensIndex = std::min<std::int16_t>(Short(lensIndex + 1), kLastLensIndex);
    }
  } else if (key == w16::VK_DOWN) {
    lensIndex = std::max<std::int16_t>(Short(lensIndex - 2), 0);
  } else {
    return 0;
  }
  SetLens(*this, lensTable[static_cast<std::size_t>(lensIndex)]);
  ApplyLens(*this);
  return 1;
}

void SetLensTarget(LensPane& pane, WalkViewWindow* window) { pane.lensTarget = window; }

// A length out of range is ignored and the pane stays as it was. The exact millimetres are kept
// even when no entry equals them: only the knob goes to the next entry up. The document learns of
// the value through ApplyLens, which callers run afterwards.
void SetLens(LensPane& pane, std::int16_t millimetres) {
  if (millimetres < kMinFocalLength || millimetres > kMaxFocalLength) return;
  pane.focalLength = millimetres;
  pane.lensIndex = LensIndexOf(pane, millimetres);
  ShowValue(pane);
  DrawPartly(pane);
}

void ApplyLens(LensPane& pane) {
  if (pane.lensTarget == nullptr) return;
  PreferenceSet* set = pane.lensTarget->PreferenceSetOf();
  auto* navigation = set != nullptr ? dynamic_cast<NavigationPrefs*>(GetPreferenceRecord(*set, kPrefNavigation)) : nullptr;
  if (navigation == nullptr) return;
  // The lens is saved with the model: a new one changes the model, as a step
  // does.
  if (navigation->focalLength != pane.focalLength) pane.lensTarget->SetModified(1);
  // Stored only after the comparison above, which needs the old value.
  navigation->focalLength = pane.focalLength;
  // The record is marked as changed just for the length of the message, because the walk window
  // applies preference records that are marked so.
  SetPreferenceState(*navigation, kPreferenceChanged);
  pane.lensTarget->Message(&pane, kNotifyPreferences, kCodeNavigationAids, 0);
  SetPreferenceState(*navigation, kPreferenceUnchanged);
}

}  // namespace qc
