/*
 * Answers questions about the screen, the mouse and the modifier keys, and does the rectangle
 * arithmetic for placing windows. System values are narrowed to the 16-bit coordinates of
 * ScreenRect and ScreenPoint. Point conversions work through the current pane's window, so their
 * result depends on which pane is current. The low memory level is a stored number that changes
 * only when it is set.
 */
#include "framework/screen_services.h"

#include "framework/drawing.h"
#include "framework/pane.h"
#include "w16/gdi.h"
#include "w16/user.h"

namespace qc {
namespace {

// The largest screen rectangle the program lays its default windows out on.
constexpr std::int16_t kLimitedWidth = 640;
constexpr std::int16_t kLimitedHeight = 480;

std::int16_t gLowMemoryLevel = 0;

// The top bit of the state marks a key as held, which makes the signed result negative. The state
// is that of the last input message taken from the queue, not of the hardware at this moment.
bool KeyDown(int vk) { return w16::GetKeyState(vk) < 0; }

// The child window of the current pane; without one points keep their
// coordinates.
w16::HWND CurrentPaneWindow() { return CurrentPane() ? PaneWindowHandle(*CurrentPane()) : w16::HWND{}; }

}  // namespace

void GetScreenRect(ScreenRect* out) {
  w16::HDC dc = w16::GetDC(w16::HWND{});
  const int width = w16::GetDeviceCaps(dc, w16::HORZRES);
  const int height = w16::GetDeviceCaps(dc, w16::VERTRES);
  w16::ReleaseDC(w16::HWND{}, dc);
  *out = {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
}

// Cuts the size but keeps the top left corner: a 1024 x 768 screen gives 0, 0, 640, 480, and a
// smaller screen is left whole.
void ScreenRectLimited(ScreenRect* out) {
  GetScreenRect(out);
  if (out->right - out->left > kLimitedWidth) out->right = static_cast<std::int16_t>(out->left + kLimitedWidth);
  if (out->bottom - out->top > kLimitedHeight) out->bottom = static_cast<std::int16_t>(out->top + kLimitedHeight);
}

std::int16_t CaptionHeight() { return static_cast<std::int16_t>(w16::GetSystemMetrics(w16::SM_CYCAPTION)); }

std::int16_t ScrollThumbSize() { return static_cast<std::int16_t>(w16::GetSystemMetrics(w16::SM_CYVTHUMB) + 1); }

std::int32_t MouseButtonState() {
  std::int32_t state = 0;
  if (KeyDown(w16::VK_LBUTTON)) state |= kStateLeftButton;
  // The right button and Ctrl share one bit, so a caller cannot tell them apart.
  if (KeyDown(w16::VK_RBUTTON)) state |= kStateRightOrCtrl;
  if (KeyDown(w16::VK_CONTROL)) state |= kStateRightOrCtrl;
  if (KeyDown(w16::VK_SHIFT)) state |= kStateShift;
  if (KeyDown(w16::VK_MENU)) state |= kStateAlt;
  return state;
}

std::uint32_t QueueStatus(std::uint32_t flags) { return w16::GetQueueStatus(flags); }

std::int16_t ButtonStillDown() { return 0; }

std::int16_t AlwaysZero() { return 0; }

std::int16_t CheckLowMemoryLevel() { return gLowMemoryLevel; }
void SetLowMemoryLevel(std::int16_t level) { gLowMemoryLevel = level; }

// The right and bottom edges lie outside: with left 0 and right 640, x 639 is inside and 640 is
// not.
bool PointInRect(ScreenPoint point, const ScreenRect& rect) {
  const w16::RECT r{rect.left, rect.top, rect.right, rect.bottom};
  return w16::PtInRect(&r, w16::POINT{point.x, point.y}) != 0;
}

void ClientToScreenPoint(ScreenPoint* point) {
  w16::POINT p{point->x, point->y};
  w16::ClientToScreen(CurrentPaneWindow(), &p);
  *point = {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)};
}

void ScreenToClientPoint(ScreenPoint* point) {
  w16::POINT p{point->x, point->y};
  w16::ScreenToClient(CurrentPaneWindow(), &p);
  *point = {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)};
}

// Moves the rectangle without resizing it. With bounds from 0 to 640, one from 600 to 700
// overshoots by 60 and ends at 540 to 640.
void KeepRectInside(ScreenRect* rect, const ScreenRect& bounds) {
  // Each step moves both edges by the same amount; the later step of a pair
  // wins, so an oversized rectangle ends on the bottom and right edges.
  auto shift = [](std::int16_t& low, std::int16_t& high, int by) {
    low = static_cast<std::int16_t>(low + by);
    high = static_cast<std::int16_t>(high + by);
  };
  if (rect->top < bounds.top) shift(rect->top, rect->bottom, bounds.top - rect->top);
  if (rect->bottom > bounds.bottom) shift(rect->top, rect->bottom, bounds.bottom - rect->bottom);
  if (rect->left < bounds.left) shift(rect->left, rect->right, bounds.left - rect->left);
  if (rect->right > bounds.right) shift(rect->left, rect->right, bounds.right - rect->right);
}

// Tries the right of the anchor, then its left, below and above, and takes the first side with
// room. Only that side of the bounds is narrowed, and KeepRectInside then moves the rectangle no
// further than needed. With bounds 0 to 640, an anchor from 100 to 200 and a width of 100, the
// left bound becomes 201, so a rectangle at 150 moves to 201. When no side has room the whole
// bounds apply and the rectangle may cover the anchor.
void PlaceRectBeside(ScreenRect* rect, const ScreenRect& bounds, const ScreenRect& anchor) {
  const int w = rect->right - rect->left;
  const int h = rect->bottom - rect->top;
  ScreenRect inside = bounds;
  if (bounds.right - anchor.right + 1 > w) {
    inside.left = static_cast<std::int16_t>(anchor.right + 1);
  } else if (anchor.left - 1 - bounds.left > w) {
    inside.right = static_cast<std::int16_t>(anchor.left - 1);
  } else if (bounds.bottom - anchor.bottom + 1 > h) {
    inside.top = static_cast<std::int16_t>(anchor.bottom + 1);
  } else if (anchor.top - 1 - bounds.top > h) {
    inside.bottom = static_cast<std::int16_t>(anchor.top - 1);
  }
  KeepRectInside(rect, inside);
}

// Zero flips the phase between 0 and 1 and selects inverting; any other value leaves the phase
// alone and selects the marching ants mode.
void MarchingAntsColor(std::int16_t flag) {
  SetForeColor(RGBColor{0, 0, 0});
  if (flag == 0) {
    SetMarchingAntsPhase(MarchingAntsPhase() == 0 ? 1 : 0);
    SetTransferMode(kModeInvertSolid);
  } else {
    SetTransferMode(kModeMarchingAnts);
  }
}

}  // namespace qc
