// Pane: a rectangular region of a Window with its own child window, its own
// drawing, mouse, key and command operations and optional scroll bars. Every
// visible part of the program's windows is a pane. The base class lays the
// pane out in its window, draws it (straight into its child window or
// through the shared back buffer), runs the mouse protocol with capture and
// the self-posted tracking step 1066, scrolls, and shows a pane as a modal
// pop-up.
#pragma once

#include <cstdint>

#include "framework/dialog_item.h"
#include "framework/graphics_port.h"
#include "framework/short_types.h"
#include "w16/user.h"

namespace qc {

class PaneItemList;
class OwnerMenuList;
class Window;

// Pane flags.
inline constexpr std::uint16_t kPaneVerticalBar = 0x1;
inline constexpr std::uint16_t kPaneHorizontalBar = 0x2;
inline constexpr std::uint16_t kPaneInactiveOverlay = 0x4;

// Mode word bits.
inline constexpr std::uint16_t kPaneReleaseDismisses = 0x10;  // a release posts command 13
inline constexpr std::uint16_t kPanePopUpTracking = 0x40;

// Mouse flags added to the message's key word: a middle-button drag acts as
// a Shift drag, a right-button drag as a Ctrl drag.
inline constexpr std::int32_t kMouseButtonHeld = 0x1;
inline constexpr std::int32_t kMouseMiddle = 0x4;
inline constexpr std::int32_t kMouseRight = 0x8;
inline constexpr std::int32_t kMouseDoubleClick = 0x10000;

// Draw reasons of the base class.
inline constexpr std::int16_t kDrawFirst = 1;
inline constexpr std::int16_t kDrawScrolled = 2;
inline constexpr std::int16_t kDrawBarsActive = 3;
inline constexpr std::int16_t kDrawBarsInactive = 4;
inline constexpr std::int16_t kDrawPainted = 7;
inline constexpr std::int16_t kDrawPrinting = 10;  // into a printer port
inline constexpr std::int16_t kDrawPicture = 11;   // into a picture port

// Layout modes.
inline constexpr std::int16_t kLayoutCreate = 1;
inline constexpr std::int16_t kLayoutMove = 2;
inline constexpr std::int16_t kLayoutBounds = 3;
inline constexpr std::int16_t kLayoutPopUp = 4;

// Where a pane that the mouse left is told the mouse went.
inline constexpr ScreenPoint kMouseGone{-32000, -32000};

// One of the pane's standard scroll bars (the child window's own).
class ScrollBarItem : public DialogItem {
 public:
  explicit ScrollBarItem(int barKind) : bar(barKind) {}

  int bar;  // w16::SB_HORZ or w16::SB_VERT
  std::int16_t pageStep = 1;
  std::int16_t lineStep = 1;
  std::int16_t value = 1;
};

class HorizontalScrollBarItem : public ScrollBarItem {
 public:
  HorizontalScrollBarItem() : ScrollBarItem(w16::SB_HORZ) {}
};

class VerticalScrollBarItem : public ScrollBarItem {
 public:
  VerticalScrollBarItem() : ScrollBarItem(w16::SB_VERT) {}
};

class Pane : public GraphicsPort {
 public:
  Pane();
  ~Pane() override;
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  // The layout's rectangle (mode 3) for the window's client area.
  void GetBounds(ScreenRect* bounds) override;
  w16::HDC GetPortDC(ScreenRect* bounds) override;
  void ReleasePortDC(w16::HDC dc) override;
  // Drawing through the shared back buffer.
  std::int16_t Lock() override;
  void Unlock() override;

  virtual std::int16_t WantsContinuousTracking();
  virtual void Init(std::uint16_t flags);
  // Removes the pane from its window and frees it.
  virtual void Destroy();
  // Bit 1: the vertical delta could not scroll; bit 2: the horizontal one.
  virtual std::int16_t ScrollBy(std::int16_t horizontal, std::int16_t vertical);
  virtual void ActivatePane();
  virtual void FitToWindow();
  virtual void ComputeScrollRanges();
  virtual void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical);
  // In: the window's client rectangle (or the screen) and the scroll
  // positions; out: the pane's rectangle and positions.
  virtual void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse);
  virtual void AfterLayout();
  virtual void MouseDown(ScreenPoint point, std::int32_t flags);
  virtual void MouseUp(ScreenPoint point, std::int32_t flags);
  // Nonzero when taken.
  virtual std::int16_t Key(std::uint16_t key, std::int32_t modifiers);
  virtual std::int32_t Command(std::int32_t code, std::int32_t extra);
  virtual void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside);
  virtual void GetExtent(ScreenRect* extent);
  virtual std::int16_t VerticalScrollHook();
  virtual std::int16_t HorizontalScrollHook();
  virtual void Cursor(ScreenPoint point, std::int32_t flags);

  Window* window = nullptr;
  ScreenRect frame{};
  ScreenRect boundsRect{};
  ScreenRect content{};
  ScreenRect extent{};
  // Horizontal minimum, vertical minimum, horizontal maximum, vertical maximum.
  ScreenRect scrollRanges{};
  ScrollBarItem* horizontalBar = nullptr;
  ScrollBarItem* verticalBar = nullptr;
  w16::HWND childWindow{};
  w16::HGDIOBJ gdiObject{};
  std::int16_t painting = 0;
  std::int16_t layoutKeptSize = 0;
  ScreenPoint lastMouseDown{};
  std::int16_t active = 0;
  ScreenPoint centre{};
  std::int16_t layoutInset = 16;
  ScreenPoint originOffset{};
  w16::HPALETTE palette{};
  std::uint16_t mode = 0;
  std::int16_t inactiveOverlay = 0;
  GraphicsPort* redirect = nullptr;  // while set (printing) the pane opens no DC of its own
  std::uint16_t flags = 0;
  ScreenPoint savedScroll{};  // horizontal, vertical, kept while out of a window
  ScreenPoint trackScrollPoint{};  // where PaneTrackScroll last saw the pointer
  std::int16_t created = 0;
  std::int16_t previewWord = 0;  // 1: a printer port starts and ends no pages
  OwnerMenuList* menus = nullptr;  // the menus the pane adds to the bar while its window is active
  PaneItemList* items = nullptr;  // the pane's dialog items, made by PaneInit

  w16::PAINTSTRUCT paintStruct{};  // while painting
};

// The process-wide state of drawing and of the mouse protocol.
Pane* CurrentPane();
void SetCurrentPane(Pane* pane);
Pane* PaneBeingCreated();
Pane* HoverPane();

void PaneInit(Pane& pane, std::uint16_t flags);
void PaneCreateWindow(Pane& pane, Window& window);
void PaneDestroyWindow(Pane& pane);

void PaneBeginDraw(Pane& pane);
// Only for the current pane.
void PaneEndDraw(Pane& pane);
void PaneRedraw(Pane& pane, std::int16_t reason);
// The pane is drawn again at the next paint; nothing for a pane without a
// window.
void PaneInvalidate(Pane& pane);

void PaneMove(Pane& pane, std::int16_t collapse);
void PaneSetLayoutInset(Pane& pane, std::int16_t inset);

void PaneUpdateScrollBars(Pane& pane, bool redraw);
void PaneScrollTo(Pane& pane, std::int16_t horizontal, std::int16_t vertical, std::int16_t reason);
std::int16_t PaneVScrollPos(const Pane& pane);
std::int16_t PaneHScrollPos(const Pane& pane);
void PaneSetVScrollPos(Pane& pane, std::int16_t position);
void PaneSetHScrollPos(Pane& pane, std::int16_t position);
// The ranges are the pane's scroll ranges, given to its bars.
void PaneVScrollRange(const Pane& pane, std::int16_t* minimum, std::int16_t* maximum);
void PaneHScrollRange(const Pane& pane, std::int16_t* minimum, std::int16_t* maximum);
void PaneSetVScrollRange(Pane& pane, std::int16_t minimum, std::int16_t maximum);
void PaneSetHScrollRange(Pane& pane, std::int16_t minimum, std::int16_t maximum);
void PaneSetVScrollValue(Pane& pane, std::int16_t value);
void PaneSetHScrollValue(Pane& pane, std::int16_t value);
void PaneSetVScrollPage(Pane& pane, std::int16_t step);
void PaneSetHScrollPage(Pane& pane, std::int16_t step);
void PaneSetVScrollLine(Pane& pane, std::int16_t step);
void PaneSetHScrollLine(Pane& pane, std::int16_t step);
// Both positions, kept across leaving a window.
void PaneSaveVScroll(Pane& pane);
void PaneRestoreVScroll(Pane& pane);

// Tracking phases of a press: 1 press, 2 move inside, 3 release, 4 move
// outside with the button held.
inline constexpr std::int16_t kTrackPress = 1;
inline constexpr std::int16_t kTrackMove = 2;
inline constexpr std::int16_t kTrackRelease = 3;
inline constexpr std::int16_t kTrackOutside = 4;

// The hand: from the press on, every move scrolls the pane's contents with
// the pointer (ScrollBy the pointer's motion, which clamps to the scroll
// ranges) until the release.
void PaneTrackScroll(Pane& pane, ScreenPoint point, std::int16_t phase);

void PaneDeactivate(Pane& pane);
// Slot 24 within drawing, and the cursor while no button is held.
void PaneMouseMoved(Pane& pane, ScreenPoint point, std::int32_t flags);
// Tells the hover pane, unless it is `except`, that the mouse moved to
// `where` with no flags, and forgets it.
void PaneTellHoverMouseLeft(ScreenPoint where, const Pane* except);

// Copies a rectangle of the shared back buffer to the pane while the pane
// owns it.
void PaneDrawFromOffscreen(Pane& pane, const ScreenRect& rect);

// Shows the pane as a modal pop-up at `point` (the current pane's client
// coordinates) and tracks the mouse in it until a release inside or a press
// outside. `anchor` (screen coordinates) may be null.
void TrackPopUp(Pane& pane, ScreenPoint point, std::int16_t inset, const ScreenRect* anchor);

// Draws the pane into another port (a printer's, between the port's
// Activate and Deactivate) with its content the port's page; a failed job
// is reported with its code.
void PanePrintInto(Pane& pane, GraphicsPort& port);

// The pane's dialog items: added (attached when the pane has a window) and
// removed (detached, not freed); the base draw draws them.
std::int16_t PaneAddItem(Pane& pane, DialogItem* item);
std::int16_t PaneRemoveItem(Pane& pane, DialogItem* item);
void PaneDrawItems(Pane& pane);

w16::HWND PaneWindowHandle(const Pane& pane);
w16::LRESULT PANEWNDPROC(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);

}  // namespace qc
