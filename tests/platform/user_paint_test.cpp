// Painting: update regions, WM_PAINT synthesis and order, BeginPaint and
// erasing, UpdateWindow, RedrawWindow, ScrollWindow, window DCs clipped to
// the visible region, and the screen read back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "w16/gdi.h"
#include "w16/user.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace w16 {
namespace {

using Lines = std::vector<std::string>;

// Expected where the class brush has erased and the window, whose long 0 is 0, has painted nothing
// over it.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBackground = RGB(0xC0, 0xC0, 0xC0);  // COLOR_BACKGROUND

// Windows paint their client area in the colour held in window long 0
// (nothing when it is 0) and log their WM_PAINT and WM_ERASEBKGND.
std::vector<std::string>* paintLog = nullptr;
// Both pointers are null unless a PaintTest is running, so windows of the same class made by other
// tests log nothing.
std::map<HWND, std::string>* names = nullptr;
// While true, the erase message is logged but answered 0 before DefWindowProc can fill, which is
// how a window tells BeginPaint that nothing was erased.
bool eraseItself = false;

LRESULT PaintingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT || m == WM_ERASEBKGND) {
    // The count check keeps operator[] from adding an empty name for an unknown window. Messages
    // that arrive inside CreateWindow are skipped as well, since Make records the name only
    // afterwards.
    if (paintLog && names && names->count(h)) paintLog->push_back((*names)[h] + (m == WM_PAINT ? " paint" : " erase"));
  }
  if (m == WM_ERASEBKGND && eraseItself) return 0;
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    // The WM_ERASEBKGND comes from inside this call, after the paint has been logged, so every
    // expected list shows "paint" before "erase" for the same window.
    HDC dc = BeginPaint(h, &ps);
    // Black is RGB(0, 0, 0), which is 0, so it cannot be chosen as a paint colour here: the window
    // would only be erased.
    if (auto colour = static_cast<COLORREF>(GetWindowLong(h, 0))) {
      HBRUSH brush = CreateSolidBrush(colour);
      RECT all;
      GetClientRect(h, &all);
      // The whole client area is asked for, but the DC from BeginPaint lets only the update region
      // through. The tests rely on this to tell repainted pixels from old ones.
      FillRect(dc, &all, brush);
      DeleteObject(brush);
    }
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

// The class of the painting test windows: they log their paint messages and
// erase with the work-space colour.
ATOM RegisterPaintWindowClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = &PaintingProc;
  // Room for the COLORREF at offset 0 that Make stores and PaintingProc reads.
  wc.cbWndExtra = 4;
  // A class may give a system colour index plus one in place of a brush handle; the added one
  // keeps index 0 distinct from no brush.
  wc.hbrBackground = HBRUSH{COLOR_APPWORKSPACE + 1};
  wc.lpszClassName = "PaintWindow";
  return RegisterClass(&wc);
}

// Ties the free window procedure to one test at a time: SetUp points the globals at this object's
// log and names, and TearDown clears them. The session opens with the object, before SetUp
// registers the class in it. Being declared first, it is also destroyed last, after log_ and
// names_, so the pointers must be null by then or a late message would reach dead members.
class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(RegisterPaintWindowClass(), 0);
    paintLog = &log_;
    names = &names_;
    eraseItself = false;
  }
  void TearDown() override {
    paintLog = nullptr;
    names = nullptr;
  }

  // Takes edges, not a size: {60, 0, 110, 50} becomes a 50 by 50 window at (60, 0). For a child
  // the edges are in the parent's client coordinates.
  HWND Make(const char* name, DWORD style, RECT r, HWND parent = HWND{}, COLORREF colour = 0) {
    HWND h = CreateWindow("PaintWindow", name, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                          HMENU{}, HINSTANCE{}, nullptr);
    names_[h] = name;
    // Setting the colour after creation is early enough, because a new window's WM_PAINT waits
    // until the queue is read.
    SetWindowLong(h, 0, static_cast<std::intptr_t>(colour));
    return h;
  }

  // Paints everything that is waiting and forgets the log.
  void Settle() {
    testing::Pump();
    log_.clear();
  }

  // Takes screen coordinates and reads the whole screen anew on each call, so it shows the drawing
  // done so far. Loops over many pixels should keep one image instead.
  COLORREF At(int x, int y) { return testing::ReadScreen().RgbAt(x, y); }

  testing::Session session_;
  std::vector<std::string> log_;
  std::map<HWND, std::string> names_;
};

// The window is invalid from its creation, before WM_USER is posted, yet the posted message comes
// out first: a paint is made up only when nothing else waits.
TEST_F(PaintTest, PaintIsSynthesisedLastAndUntilValidated) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  PostMessage(h, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  // PM_REMOVE has no stored message to take away here. The update region stays, so the next
  // unfiltered peek finds WM_PAINT again.
  ASSERT_TRUE(PeekMessage(&m, HWND{}, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_EQ(m.hwnd, h);
  ASSERT_TRUE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) << "removing it validates nothing";
  EXPECT_EQ(m.message, WM_PAINT);
  // Runs PaintingProc, whose BeginPaint empties the update region and so ends the stream of
  // paints.
  DispatchMessage(&m);
  EXPECT_FALSE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) << "BeginPaint validated";
  EXPECT_EQ(At(50, 50), kWhite) << "erased with the class brush";
}

// Runs BeginPaint by hand twice: first on a small part without erasing, then on the whole client
// area with a window that refuses to erase.
TEST_F(PaintTest, BeginPaintErasesClipsAndReportsTheUpdate) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, HWND{}, RGB(255, 0, 0));
  Settle();
  RECT r{10, 20, 30, 40};
  InvalidateRect(h, &r, FALSE);
  RECT bounds;
  // Has to be asked before BeginPaint, which empties the update region.
  EXPECT_TRUE(GetUpdateRect(h, &bounds, FALSE));
  EXPECT_EQ(bounds.left, 10);
  EXPECT_EQ(bounds.bottom, 40);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  EXPECT_FALSE(ps.fErase);
  EXPECT_EQ(ps.rcPaint.top, 20);
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  // Only x 10 to 29 and y 20 to 39 may turn black. (15, 25) lies inside, (5, 25) to the left and
  // (15, 45) below, so the last two keep the red of the first paint.
  RECT all{0, 0, 100, 100};
  FillRect(dc, &all, black);  // clipped to the update region
  DeleteObject(black);
  EndPaint(h, &ps);
  EXPECT_EQ(At(15, 25), RGB(0, 0, 0));
  EXPECT_EQ(At(5, 25), RGB(255, 0, 0));
  EXPECT_EQ(At(15, 45), RGB(255, 0, 0));
  EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
  EXPECT_TRUE(log_.empty()) << "no erase without the erase flag";

  eraseItself = true;
  InvalidateRect(h, nullptr, TRUE);
  // Called directly rather than through a dispatched WM_PAINT, so the log holds the erase but no
  // "w paint".
  BeginPaint(h, &ps);
  EXPECT_TRUE(ps.fErase) << "the window answered 0: it has to erase itself";
  EndPaint(h, &ps);
  EXPECT_EQ(log_, (Lines{"w erase"}));
}

// BeginPaint on a destroyed window must overwrite ps.hdc with null. If it left the old value,
// EndPaint would release a DC that belongs to someone else.
TEST_F(PaintTest, APaintOfAGoneWindowLeavesNoDCForEndPaintToRelease) {
  HWND gone = Make("gone", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, HWND{}, 0);
  HWND kept = Make("kept", WS_POPUP | WS_VISIBLE, {60, 0, 110, 50}, HWND{}, 0);
  DestroyWindow(gone);
  HDC held = GetDC(kept);
  PAINTSTRUCT ps;
  ps.hdc = held;  // what a caller's earlier paint left in it
  EXPECT_TRUE(IsNull(BeginPaint(gone, &ps)));
  EXPECT_TRUE(IsNull(ps.hdc));
  EndPaint(gone, &ps);
  // A live DC reports a width other than 0, so this shows that EndPaint left the held DC alone.
  EXPECT_NE(GetDeviceCaps(held, HORZRES), 0) << "the DC another window holds is still alive";
  ReleaseDC(kept, held);
}

// The pop-up created last is topmost, so its whole tree paints before "bottom". Among children it
// is the earlier one that stands above, so "bottom.a" comes before "bottom.b". The hidden window
// logs nothing.
TEST_F(PaintTest, PaintOrderIsTopDownAndParentsFirst) {
  HWND bottom = Make("bottom", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  Make("bottom.a", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, bottom);
  Make("bottom.b", WS_CHILD | WS_VISIBLE, {60, 0, 110, 50}, bottom);
  HWND top = Make("top", WS_POPUP | WS_VISIBLE, {300, 0, 400, 100});
  Make("top.a", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, top);
  Make("hidden", WS_POPUP, {0, 300, 10, 310});
  Settle();
  // A null window invalidates all windows at once, so the order in the log owes nothing to the
  // order of invalidation.
  InvalidateRect(HWND{}, nullptr, FALSE);
  testing::Pump();
  EXPECT_EQ(log_, (Lines{"top paint", "top.a paint", "bottom paint", "bottom.a paint", "bottom.b paint"}));
}

// The two parents differ in WS_CLIPCHILDREN. The corner reaches (20, 20) and the item starts at
// (10, 10), so the item is hit through the pane; the doc is spared although its whole frame is
// invalidated.
TEST_F(PaintTest, InvalidationReachesChildrenUnlessTheParentClipsThem) {
  HWND pane = Make("pane", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  Make("item", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, pane);
  HWND frame = Make("frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {300, 0, 500, 200});
  Make("doc", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, frame);
  Settle();
  RECT corner{0, 0, 20, 20};
  InvalidateRect(pane, &corner, TRUE);
  InvalidateRect(frame, nullptr, TRUE);
  testing::Pump();
  EXPECT_EQ(log_, (Lines{"frame paint", "frame erase", "pane paint", "pane erase", "item paint", "item erase"}));

  log_.clear();
  InvalidateRect(pane, nullptr, FALSE);
  // Takes back only the pane's own region; the item was invalidated along with it and stays so.
  ValidateRect(pane, nullptr);
  // Null rectangle and region mean the whole client area. RDW_ERASE is not given, so no erase is
  // logged.
  RedrawWindow(pane, nullptr, HRGN{}, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(log_, (Lines{"pane paint"})) << "painted at once, without the children";
  log_.clear();
  testing::Pump();
  EXPECT_EQ(log_, (Lines{"item paint"})) << "ValidateRect of the pane left the item's invalidation";
}

// The descendants are painted depth first: "a.1" comes before "b", the next child of "w".
TEST_F(PaintTest, UpdateWindowPaintsTheWindowAndItsDescendantsAtOnce) {
  HWND w = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND a = Make("a", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, w);
  Make("a.1", WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, a);
  Make("b", WS_CHILD | WS_VISIBLE, {100, 0, 150, 50}, w);
  Settle();
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  EXPECT_EQ(log_, (Lines{"w paint", "a paint", "a.1 paint", "b paint"}));
  MSG m;
  // Nothing may be left for the queue, since UpdateWindow has already sent the paints itself.
  EXPECT_FALSE(PeekMessage(&m, HWND{}, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  ShowWindow(w, SW_HIDE);
  InvalidateRect(w, nullptr, FALSE);
  log_.clear();
  UpdateWindow(w);
  EXPECT_TRUE(log_.empty()) << "nothing for an invisible window";
}

// Fills far beyond each window and checks where the colour stops. "child" was created before
// "sibling" and stands above it, so (20, 20) lies in both windows but shows the child.
TEST_F(PaintTest, WindowDCsAreClippedToTheVisibleRegion) {
  HWND below = Make("below", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 200});
  Make("child", WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, below);
  HWND sibling = Make("sibling", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {5, 5, 40, 40}, below);
  Make("above", WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  Settle();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 1000, 1000};
  HDC dc = GetDC(below);
  FillRect(dc, &all, red);
  ReleaseDC(below, dc);
  EXPECT_EQ(At(50, 50), RGB(255, 0, 0));
  EXPECT_EQ(At(150, 150), kWhite) << "the window above clips";
  EXPECT_EQ(At(20, 20), kWhite) << "WS_CLIPCHILDREN excludes the children";
  EXPECT_EQ(At(250, 50), kBackground) << "nothing outside the client area";
  dc = GetDC(sibling);
  // The rectangle now counts from the sibling's corner at (5, 5). (35, 35) is in the sibling but
  // outside the child, which ends at 30.
  FillRect(dc, &all, red);
  ReleaseDC(sibling, dc);
  EXPECT_EQ(At(20, 20), kWhite) << "WS_CLIPSIBLINGS excludes the sibling above";
  EXPECT_EQ(At(35, 35), RGB(255, 0, 0));
  DeleteObject(red);
}

// Each window's long 0 is its paint colour, so changing it without a repaint makes carried pixels
// differ from newly painted ones.
TEST_F(PaintTest, UncoveredPartsAreRepaintedAndTheBackgroundFilled) {
  HWND below = Make("below", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, HWND{}, RGB(0, 0, 255));
  HWND above = Make("above", WS_POPUP | WS_VISIBLE, {150, 150, 300, 300}, HWND{}, RGB(255, 0, 0));
  Settle();
  EXPECT_EQ(At(160, 160), RGB(255, 0, 0));
  // Uncovers x and y 150 to 199 of "below", which is repainted; the rest of the hidden window has
  // no window under it and gets the background.
  ShowWindow(above, SW_HIDE);
  testing::Pump();
  EXPECT_EQ(log_, (Lines{"below paint", "below erase"}));
  EXPECT_EQ(At(160, 160), RGB(0, 0, 255));
  EXPECT_EQ(At(250, 250), kBackground);
  log_.clear();
  // A move carries the visible pixels along; only what was hidden is painted.
  SetWindowLong(below, 0, static_cast<std::intptr_t>(RGB(0, 255, 0)));
  // Nothing covers the window, so all its pixels can be carried: they stay blue, while a repaint
  // would have made them green.
  MoveWindow(below, 300, 0, 200, 200, TRUE);
  testing::Pump();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(At(350, 50), RGB(0, 0, 255)) << "carried";
  EXPECT_EQ(At(50, 50), kBackground);
  // Hides the window's left 50 columns, x 300 to 349, so the next move has no pixels to carry for
  // them.
  HWND cover = Make("cover", WS_POPUP | WS_VISIBLE, {300, 0, 350, 200}, HWND{}, RGB(255, 0, 0));
  Settle();
  // (420, 50) was (320, 50) under the cover and is painted green; (460, 50) was (360, 50),
  // visible, and stays blue.
  MoveWindow(below, 400, 0, 200, 200, TRUE);
  testing::Pump();
  EXPECT_EQ(log_, (Lines{"below paint", "below erase"}));
  EXPECT_EQ(At(420, 50), RGB(0, 255, 0)) << "the covered strip is painted again";
  EXPECT_EQ(At(460, 50), RGB(0, 0, 255)) << "the rest is carried";
  EXPECT_EQ(At(320, 50), RGB(255, 0, 0));
  (void)cover;
}

// The row at 26 to 38 moves up 13 to 13 to 25. The strip opened at the bottom is 87 to 99, and the
// pending part at 90 moves to 77, so the update bounds run from 77 to 100.
TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
  HWND list = Make("list", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Settle();
  HDC dc = GetDC(list);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT row{0, 26, 100, 39};  // the third 13-pixel row
  FillRect(dc, &row, blue);
  DeleteObject(blue);
  ReleaseDC(list, dc);
  RECT pending{0, 90, 10, 100};
  // Invalidated without erasing, so the erase in the log is due to the scrolled-in strip.
  InvalidateRect(list, &pending, FALSE);
  ScrollWindow(list, 0, -13, nullptr, nullptr);
  EXPECT_EQ(At(50, 13), RGB(0, 0, 255)) << "moved up one row";
  EXPECT_EQ(At(50, 30), kWhite);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(list, &update, FALSE));
  EXPECT_EQ(update.top, 77) << "the pending part moved with the pixels, the strip is new";
  EXPECT_EQ(update.bottom, 100);
  testing::Pump();
  EXPECT_EQ(log_, (Lines{"list paint", "list erase"}));
}

// Opens its own session for each screen format and so does without the fixture; the windows have
// no paint colour and show only the class brush and the blue row.
TEST(CarriedPixelsTest, ScrollAndMoveCarryPixelsInEveryScreenFormat) {
  for (testing::ScreenFormat format : {testing::ScreenFormat::Planar4, testing::ScreenFormat::Packed4,
                                       testing::ScreenFormat::Index8, testing::ScreenFormat::Rgb565,
                                       testing::ScreenFormat::Rgb24, testing::ScreenFormat::Rgb32}) {
    SCOPED_TRACE(static_cast<int>(format));
    testing::SessionOptions options;
    options.format = format;
    testing::Session session(options);
    ASSERT_NE(RegisterPaintWindowClass(), 0);
    HWND h = CreateWindow("PaintWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND{}, HMENU{}, HINSTANCE{},
                          nullptr);
    testing::Pump();
    HDC dc = GetDC(h);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Scrolled by (5, -13), the row covers x 8 to 101, cut off at 100, and y 13 to 25. The checks
    // sit on both sides of its edges. Where several pixels share a byte, a shift of 5 also moves
    // pixels to another place within the byte.
    RECT row{3, 26, 97, 39};
    FillRect(dc, &row, blue);
    DeleteObject(blue);
    ReleaseDC(h, dc);
    ScrollWindow(h, 5, -13, nullptr, nullptr);
    testing::Image image = testing::ReadScreen();
    EXPECT_EQ(image.RgbAt(8, 13), RGB(0, 0, 255));
    EXPECT_EQ(image.RgbAt(7, 13), kWhite);
    EXPECT_EQ(image.RgbAt(99, 25), RGB(0, 0, 255));
    EXPECT_EQ(image.RgbAt(50, 26), kWhite);
    testing::Pump();
    MoveWindow(h, 201, 100, 100, 100, TRUE);
    // Read before any Pump, so the pixels come from the move itself.
    image = testing::ReadScreen();
    EXPECT_EQ(image.RgbAt(201 + 8, 100 + 13), RGB(0, 0, 255)) << "carried by the move";
    EXPECT_EQ(image.RgbAt(201 + 7, 100 + 13), kWhite);
    // Compares with a spot no window covers instead of a constant, so it holds whatever colour the
    // format stores for the background.
    EXPECT_EQ(image.RgbAt(8, 13), image.RgbAt(600, 400)) << "the background";
  }
}

// The row spans y 90 to 110 and the list ends at 100, so its lower half has never been on the
// screen. After the scroll it spans 70 to 90, and the part from 80 down has to be painted; (50,
// 85) lies in it.
TEST_F(PaintTest, ScrollingTheWholeClientMovesTheChildren) {
  HWND list = Make("list", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
  HWND row = Make("row", WS_CHILD | WS_VISIBLE, {0, 90, 100, 110}, list, RGB(255, 0, 0));
  Settle();
  ScrollWindow(list, 0, -20, nullptr, nullptr);
  RECT r;
  GetWindowRect(row, &r);
  EXPECT_EQ(r.top, 70);
  testing::Pump();
  EXPECT_EQ(log_, (Lines{"list paint", "list erase", "row paint", "row erase"}))
      << "the part of the row that was off its parent's client area comes in";
  EXPECT_EQ(At(50, 85), RGB(255, 0, 0));
}

// A visible window gets its paint and erase wherever it stands; only the pixels are clipped away.
// No other window is open, so every sampled pixel must be background.
TEST_F(PaintTest, OffScreenWindowsPaintButDrawNothing) {
  HWND parked = Make("parked", WS_POPUP | WS_VISIBLE, {16384, 16384, 16484, 16484}, HWND{}, RGB(255, 0, 0));
  testing::Pump();
  EXPECT_EQ(log_, (Lines{"parked paint", "parked erase"}));
  testing::Image screen = testing::ReadScreen();
  for (int y = 0; y < screen.height; y += 40) {
    for (int x = 0; x < screen.width; x += 40) ASSERT_EQ(screen.RgbAt(x, y), kBackground) << x << "," << y;
  }
  (void)parked;
}

// A pane that draws a dot where the pointer goes while it holds the capture.
LRESULT DotPane(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) SetCapture(h);
  if (m == WM_LBUTTONUP) ReleaseCapture();
  if (m == WM_MOUSEMOVE && GetCapture() == h) {
    HDC dc = GetDC(h);
    // The mouse position is in client coordinates, as are those of the DC, so the dot lands under
    // the pointer without conversion.
    POINT p = MAKEPOINT(l);
    SetPixel(dc, p.x, p.y, RGB(255, 0, 0));
    ReleaseDC(h, dc);
    return 0;
  }
  return PaintingProc(h, m, w, l);
}

// The capture keeps the moves going to the pane even while the pointer is over the item, so
// clipping alone decides whether a dot appears there.
TEST_F(PaintTest, AScriptedDragAcrossAChildDrawsWhereThePaneIsVisible) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &DotPane;
  wc.cbWndExtra = 4;
  wc.hbrBackground = HBRUSH{COLOR_APPWORKSPACE + 1};
  wc.lpszClassName = "DotPane";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 300, 200});
  // Made without Make, which always uses the other class. The pane has no name and is not logged.
  HWND pane = CreateWindow("DotPane", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, frame, HMENU{1}, HINSTANCE{},
                           nullptr);
  HWND item = Make("item", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {50, 0, 100, 50}, frame,
                   RGB(0, 255, 0));
  // The item is above the pane, and the pane does not clip siblings: its
  // drawing lands on the item too. Give the pane WS_CLIPSIBLINGS for the
  // other half of the drag.
  SetWindowPos(item, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  testing::Pump();
  std::vector<POINT> path;
  // Points at x 10, 30 and so on to 190. The item covers x 50 to 99, so 50, 70 and 90 fall on it.
  for (int x = 10; x <= 190; x += 20) path.push_back({x, 25});
  testing::Drag(pane, path);
  testing::Pump();
  POINT origin{0, 0};
  // The frame has a caption and borders, so the pane's origin is not the screen's.
  ClientToScreen(pane, &origin);
  testing::Image image = testing::ReadScreen();
  EXPECT_EQ(image.RgbAt(origin.x + 10, origin.y + 25), kWhite) << "the first move came before the press";
  EXPECT_EQ(image.RgbAt(origin.x + 30, origin.y + 25), RGB(255, 0, 0));
  EXPECT_EQ(image.RgbAt(origin.x + 70, origin.y + 25), RGB(255, 0, 0)) << "over the item: no sibling clipping";
  EXPECT_EQ(image.RgbAt(origin.x + 170, origin.y + 25), RGB(255, 0, 0));

  // DotPane gets a new DC for each move, so the changed style already counts in the next drag.
  SetWindowLong(pane, GWL_STYLE, GetWindowLong(pane, GWL_STYLE) | WS_CLIPSIBLINGS);
  InvalidateRect(item, nullptr, TRUE);
  testing::Pump();
  std::vector<POINT> lower;
  // Ten pixels below the first drag, so its dots cannot be mistaken for new ones.
  for (int x = 10; x <= 190; x += 20) lower.push_back({x, 35});
  testing::Drag(pane, lower);
  testing::Pump();
  image = testing::ReadScreen();
  EXPECT_EQ(image.RgbAt(origin.x + 70, origin.y + 35), RGB(0, 255, 0)) << "the item clips the pane now";
  EXPECT_EQ(image.RgbAt(origin.x + 110, origin.y + 35), RGB(255, 0, 0));
  EXPECT_TRUE(IsNull(GetCapture()));
}

}  // namespace
}  // namespace w16
