// Showing a pane as a modal pop-up: a window of its own beside the point
// that opened it, with the mouse tracked in it until a release inside or a
// press outside ends its nested loop.
#include "framework/drawing.h"
#include "framework/message_loop.h"
#include "framework/offscreen.h"
#include "framework/pane.h"
#include "framework/screen_services.h"
#include "framework/window.h"
#include "pane_internal.h"

namespace qc {
namespace {

constexpr std::int16_t kFirstBackBufferSide = 32;
constexpr const char* kPopUpTitle = "Pop Up";

short Short(int v) { return static_cast<short>(v); }

bool EnsureBackBuffer() {
  if (BackBuffer()) return true;
  auto* buffer = new Q_Offscreen();
  const ScreenRect rect{0, 0, kFirstBackBufferSide, kFirstBackBufferSide};
  if (OffscreenCreate(*buffer, rect, kDepthFromPort, nullptr, nullptr) != 0) {
    delete buffer;
    return false;
  }
  SetBackBuffer(buffer);
  return true;
}

}  // namespace

void TrackPopUp(Pane& pane, ScreenPoint point, std::int16_t inset, const ScreenRect* anchor) {
  const ScreenRect savedContent = pane.content, savedFrame = pane.frame, savedBounds = pane.boundsRect;
  const ScreenPoint savedCentre = pane.centre;

  // The press that opened the pop-up ends in the pane that saw it.
  ScreenPoint onScreen = point;
  ClientToScreenPoint(&onScreen);
  Pane* opener = CurrentPane();
  if (opener) {
    w16::SendMessage(opener->childWindow, w16::WM_LBUTTONUP, 0,
                     w16::MAKELPARAM(static_cast<w16::WORD>(point.x), static_cast<w16::WORD>(point.y)));
    PaneEndDraw(*opener);
  }

  if (!EnsureBackBuffer()) {
    w16::MessageBeep(0);
    pane.mode = 0;
    return;
  }

  pane.mode = kPanePopUpTracking;
  ScreenRect screen{};
  GetScreenRect(&screen);
  ScreenRect rect = screen;
  ScreenPoint scroll{PaneHScrollPos(pane), PaneVScrollPos(pane)};
  pane.Layout(&rect, &scroll, kLayoutPopUp, 0);
  rect = {Short(rect.left - inset), Short(rect.top - inset), Short(rect.right + inset + 1),
          Short(rect.bottom + inset + 1)};
  rect = {onScreen.x, onScreen.y, Short(onScreen.x + rect.right - rect.left),
          Short(onScreen.y + rect.bottom - rect.top)};
  if (anchor) PlaceRectBeside(&rect, screen, *anchor);
  else KeepRectInside(&rect, screen);

  auto* popUp = new Window();
  WindowCreate(*popUp, rect, kPopUpTitle, ShortSize{}, ShortSize{}, ShortSize{}, kPopUpPaneStyle, kCloseDestroys);
  AddPane(*popUp, &pane);
  // Without its windows nothing could end the loop: the pop-up does not open.
  if (!w16::IsNull(pane.childWindow)) {
    WindowShow(*popUp);
    PaneRedraw(pane, kDrawFirst);
    w16::SetCapture(pane.childWindow);
    detail::PaneGlobals& g = detail::Panes();
    g.buttonHeld = g.popUpTracking = true;
    RunMessageLoop(kModalLoop);
    // A quit that ended the loop early leaves no tracking behind.
    g.popUpTracking = false;
  }

  RemovePane(*popUp, &pane);
  CloseWindow(popUp);
  if (opener) PaneBeginDraw(*opener);
  pane.content = savedContent;
  pane.frame = savedFrame;
  pane.boundsRect = savedBounds;
  pane.centre = savedCentre;
  pane.mode = 0;
}

}  // namespace qc
