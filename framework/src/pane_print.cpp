// Printing a pane: the pane draws itself into another port (the printer's)
// as though that port's page were its content, and gets its own
// rectangles back afterwards.
#include "framework/alert_sound.h"
#include "framework/pane.h"

namespace qc {

namespace {

// What printing changes in a pane, kept to be put back.
struct PaneLayoutState {
  ScreenRect frame, boundsRect, content, extent, scrollRanges;
  ScreenPoint scroll, originOffset, centre;
  w16::HPALETTE palette;
};

PaneLayoutState Save(const Pane &pane) {
  return {pane.frame,        pane.boundsRect,   pane.content,
          pane.extent,       pane.scrollRanges, {PaneHScrollPos(pane), PaneVScrollPos(pane)},
          pane.originOffset, pane.centre,       pane.palette};
}

void Restore(Pane &pane, const PaneLayoutState &s) {
  pane.frame = s.frame;
  pane.boundsRect = s.boundsRect;
  pane.content = s.content;
  pane.extent = s.extent;
  pane.scrollRanges = s.scrollRanges;
  PaneSetHScrollPos(pane, s.scroll.x);
  PaneSetVScrollPos(pane, s.scroll.y);
  pane.originOffset = s.originOffset;
  pane.centre = s.centre;
  pane.palette = s.palette;
}

std::int16_t ReasonFor(const GraphicsPort &port) {
  if (port.kind == kPortPrinter) return kDrawPrinting;
  if (port.kind == kPortPicture) return kDrawPicture;
  return port.kind;
}

}  // namespace

void PanePrintInto(Pane &pane, GraphicsPort &port) {
  if (Pane *current = CurrentPane(); current && current != &pane) PaneEndDraw(*current);
  SetCurrentPane(&pane);
  if (port.Activate() == 0) {
    pane.redirect = &port;
    const PaneLayoutState saved = Save(pane);
    ScreenRect page{};
    port.GetBounds(&page);
    pane.content = page;
    pane.palette = w16::HandleFromWord<w16::HPALETTE>(static_cast<w16::WORD>(port.Reserved4()));
    pane.centre = {static_cast<std::int16_t>((page.left + page.right) / 2),
                   static_cast<std::int16_t>((page.top + page.bottom) / 2)};
    pane.AfterLayout();
    pane.Draw(ReasonFor(port), PaneHScrollPos(pane), PaneVScrollPos(pane));
    const std::int16_t result = port.Deactivate();
    Restore(pane, saved);
    pane.redirect = nullptr;
    // Drawing opened once more puts the pane's own DC state back.
    SetCurrentPane(nullptr);
    PaneBeginDraw(pane);
    PaneEndDraw(pane);
    // A job that failed after drawing has no message of its own: its code.
    if (result != 0) ErrorAlert(result);
  }
  SetCurrentPane(nullptr);
}

}  // namespace qc
