// The "Objects" header above the library's item list, and its right edge:
// the grip dragged to resize the column, shown while dragged as an inverted
// line across the window.
#include <algorithm>
#include <cstring>

#include "editors/library_panes.h"
#include "framework/drawing.h"
#include "framework/pop_up_frame.h"
#include "framework/window.h"

namespace qc {
namespace {

constexpr int kArrowCursor = 0;  // any id without a cursor of its own
constexpr std::int16_t kButtonHeaderDepth = 4;  // the header is a raised button from this depth on
constexpr std::int16_t kCopyStripDepth = 2;     // the grip is painted in copy mode up to this depth
constexpr std::int16_t kTitleLeft = 12, kTitleTop = 1;
constexpr std::int16_t kDefaultFontSize = 12;
constexpr std::int16_t kOpaqueText = 0;
constexpr std::int16_t kSplitterPen = 3;
constexpr const char* kObjectsTitle = "Objects";
constexpr RGBColor kBlack{0, 0, 0};
constexpr PopUpFrameColors kButtonColors{{0xC000, 0xC000, 0xC000},
                                         {0xFF00, 0xFF00, 0xFF00},
                                         {0x8000, 0x8000, 0x8000},
                                         {0x8000, 0x8000, 0x8000},
                                         {0xFF00, 0xFF00, 0xFF00}};

short Short(int v) { return static_cast<short>(v); }

bool NearGrip(const LibraryObjectsPane& pane, ScreenPoint point) {
  // A point to the right of the pane's edge gives a negative difference and counts as on the grip
  // too.
  return pane.content.right - point.x < kLibraryGripWidth;
}

// Relies on the pen and the invert mode set by TrackLibrarySplitter. Drawing the same line a
// second time restores what was under it.
void InvertLine(std::int16_t x, std::int16_t bottom) {
  PenMoveTo(x, 0);
  PenLineTo(x, bottom);
}

}  // namespace

void LibraryObjectsPane::Init(std::uint16_t paneFlags) {
  PaneInit(*this, paneFlags);
  owner = nullptr;
  dragLine = {};
  dragging = 0;
}

// Draws the header up to the grip, then the grip as a filled strip at the right edge. The
// offscreen image is copied to the pane last, when everything is in it.
void LibraryObjectsPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  Lock();
  // The header stops one grip width short of the edge; the strip painted below starts at
  // header.right and fills the rest.
  const ScreenRect header{content.left, content.top, Short(content.right - kLibraryGripWidth), content.bottom};
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  if (depth >= kButtonHeaderDepth) DrawPopUpTriangle(header, kButtonColors);
  else DrawPopUpFrame(header, kPopUpFrameErase);
  SetFont(0, kDefaultFontSize, 0);
  SetTextMode(kTextTransparent);
  SetForeColor(kBlack);
  DrawTextAt(kObjectsTitle, 0, static_cast<int>(std::strlen(kObjectsTitle)),
             {Short(header.left + kTitleLeft), Short(header.top + kTitleTop)});
  // Puts the shared text mode back, since the title was drawn transparently over the header.
  SetTextMode(kOpaqueText);
  if (depth <= kCopyStripDepth) SetTransferMode(kModeCopy);
  PaintRect({header.right, content.top, content.right, content.bottom});
  PaneDrawFromOffscreen(*this, content);
  Unlock();
}

void LibraryObjectsPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (owner != nullptr) owner->LibraryPaneRect(rect, kLibraryObjectsPaneKind);
}

// A press outside the grip is ignored. Since dragging then stays 0, the matching release does
// nothing either.
void LibraryObjectsPane::MouseDown(ScreenPoint point, std::int32_t) {
  if (!NearGrip(*this, point)) return;
  dragging = 1;
  TrackLibrarySplitter(*this, point, kSplitterStart);
}

void LibraryObjectsPane::MouseUp(ScreenPoint point, std::int32_t) {
  // The end step clears dragging itself, after erasing the line.
  if (dragging != 0) TrackLibrarySplitter(*this, point, kSplitterEnd);
}

void LibraryObjectsPane::MouseMoved(ScreenPoint point, std::int32_t, bool) {
  if (dragging != 0) {
    // While dragging, the resize cursor stays even when the pointer is no longer over the grip.
    SetCursorShape(kResizeCursor);
    TrackLibrarySplitter(*this, point, kSplitterMove);
  } else {
    SetCursorShape(NearGrip(*this, point) ? kResizeCursor : kArrowCursor);
  }
}

// Runs one step of the drag. Start draws the line, a move shifts it, and end erases it and hands
// the new width to the owner. The steps must come in this order, because dragLine.x records where
// the inverted line stands on the screen.
void TrackLibrarySplitter(LibraryObjectsPane& pane, ScreenPoint point, std::int16_t step) {
  if (pane.window == nullptr) return;
  // The pane's points are the window's: the column starts at its left edge.
  ScreenRect bounds{};
  pane.window->GetBounds(&bounds);
  const std::int16_t right = Short(bounds.right - bounds.left);
  const std::int16_t bottom = Short(bounds.bottom - bounds.top);
  // Keeps the line a margin away from both window edges. If the margin were 50, a window 300 wide
  // would allow 50 to 250. In one 80 wide the upper limit would be 30, and the outer max would
  // raise it to 50, so the left margin wins.
  const std::int16_t x = Short(std::max<int>(kLibrarySplitterMargin,
                                             std::min<int>(point.x, right - kLibrarySplitterMargin)));
  // The window is locked rather than the pane, because the line runs over its full height and may
  // lie outside this pane.
  pane.window->Lock();
  ResetDrawingMode();
  SetPenSize(kSplitterPen, kSplitterPen);
  SetPenPattern(kPatternCheckerboard);
  SetTransferMode(kModeInvert);
  if (step == kSplitterStart) {
    pane.dragLine.x = x;
    InvertLine(x, bottom);
  } else if (step == kSplitterMove) {
    // An unchanged position is skipped, as erasing and redrawing the same line would just flicker.
    if (x != pane.dragLine.x) {
      InvertLine(pane.dragLine.x, bottom);
      pane.dragLine.x = x;
      InvertLine(x, bottom);
    }
  } else {
    // Erased at the recorded place, not at x: the release may come at a point for which no move
    // was seen.
    InvertLine(pane.dragLine.x, bottom);
  }
  // Pen size and mode are shared drawing state, so they are reset before anything else draws.
  SetPenSize(1, 1);
  ResetDrawingMode();
  pane.window->Unlock();
  if (step == kSplitterEnd) {
    pane.dragging = 0;
    // Called once the line is gone and the window unlocked. The column starts at the window's left
    // edge, so the limited x is also its width.
    if (pane.owner != nullptr) pane.owner->SetLibraryListWidth(x);
  }
}

}  // namespace qc
