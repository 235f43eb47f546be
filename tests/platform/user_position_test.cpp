// Show, hide, move and size sequences, WM_WINDOWPOSCHANGING edits, track
// sizes, coordinates, z-order with owned windows, minimise and restore.
#include "user_test_util.h"

namespace w16::testutil {
namespace {

// The tests act on a window and then compare either the names in Log() or, where the parameters
// matter, the entries in Raw().
class PositionTest : public WindowTest {};

// The target is given as edges and always compared with a start of {10, 10, 210, 110}, which is
// 200 by 100.
struct MoveCase {
  const char* what;
  DWORD style;
  RECT to;
  Lines expected;
};

TEST_F(PositionTest, MoveAndSizeSendTheirMessagesInOrder) {
  // WM_MOVE and WM_SIZE come only for what changed. {5, 6, 205, 106} is still 200 by 100, so there
  // is no size message; {10, 10, 310, 210} keeps the corner, so there is no move. The unchanged
  // rectangle still gets the two position messages.
  const MoveCase cases[] = {
      {"move and size a pop-up",
       WS_POPUP,
       {5, 6, 105, 56},
       {"w WINDOWPOSCHANGING", "w NCCALCSIZE", "w WINDOWPOSCHANGED", "w MOVE", "w SIZE"}},
      {"move only", WS_POPUP, {5, 6, 205, 106}, {"w WINDOWPOSCHANGING", "w NCCALCSIZE", "w WINDOWPOSCHANGED", "w MOVE"}},
      {"nothing changes", WS_POPUP, {10, 10, 210, 110}, {"w WINDOWPOSCHANGING", "w WINDOWPOSCHANGED"}},
      {"a sizing frame asks for its track sizes",
       WS_OVERLAPPEDWINDOW,
       {10, 10, 310, 210},
       {"w WINDOWPOSCHANGING", "w GETMINMAXINFO", "w NCCALCSIZE", "w WINDOWPOSCHANGED", "w SIZE"}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND h = Make("w", c.style, {10, 10, 210, 110});
    // Drops the messages of the creation, which are not part of the case.
    ClearLog();
    EXPECT_TRUE(MoveWindow(h, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top, TRUE));
    EXPECT_EQ(Log(), c.expected);
    DestroyWindow(h);
  }
}

TEST_F(PositionTest, MoveAndSizeCarryTheirNewValues) {
  // The border is one pixel wide, so the parent's client area starts at (101, 101).
  HWND parent = Make("parent", WS_POPUP | WS_BORDER, {100, 100, 400, 400});
  HWND child = Make("child", WS_CHILD, {10, 20, 60, 70}, parent);
  LogOnly({WM_MOVE, WM_SIZE});
  ClearLog();
  MoveWindow(child, -5, 300, 40, 30, TRUE);
  ASSERT_EQ(Raw().size(), 2u);
  // MAKEPOINT gives signed coordinates; LOWORD would turn -5 into 65531.
  EXPECT_EQ(MAKEPOINT(Raw()[0].lParam).x, -5) << "WM_MOVE carries the client origin in parent coordinates";
  EXPECT_EQ(MAKEPOINT(Raw()[0].lParam).y, 300);
  EXPECT_EQ(Raw()[1].wParam, SIZE_RESTORED);
  EXPECT_EQ(LOWORD(Raw()[1].lParam), 40);
  EXPECT_EQ(HIWORD(Raw()[1].lParam), 30);
  RECT r;
  GetWindowRect(child, &r);
  // The child has no border, so its window corner is also its client origin: 101 - 5 = 96 across
  // and 101 + 300 = 401 down.
  EXPECT_EQ(r.left, 101 - 5);
  EXPECT_EQ(r.top, 101 + 300);
}

TEST_F(PositionTest, PositionsFarOffTheScreenAreKept) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, {0, 0, 300, 200});
  // 100 by 100 is not below the frame's default minimum track size (100 by 27, tested further
  // down), so the far edges are simply 16384 + 100.
  MoveWindow(frame, 16384, 16384, 100, 100, TRUE);
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.left, 16384);
  EXPECT_EQ(r.top, 16384);
  EXPECT_EQ(r.right, 16484);
  EXPECT_EQ(r.bottom, 16484);
}

TEST_F(PositionTest, WindowPosChangingEditsAreObeyed) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, {10, 10, 110, 110});
  UINT add = 0;
  int forceWidth = 0;
  // Captures by reference, so the test changes the edits between moves without setting a new
  // handler.
  SetHandler([&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_WINDOWPOSCHANGING) {
      auto* wp = reinterpret_cast<WINDOWPOS*>(l);
      wp->flags |= add;
      // 0 leaves the requested width alone.
      if (forceWidth) wp->cx = forceWidth;
      wp->flags &= ~SWP_HIDEWINDOW;
      return 0;
    }
    return std::nullopt;
  });
  // The flags are added after the move was asked for, and still the window stays at 10 to 110.
  add = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER;
  MoveWindow(h, 50, 50, 300, 300, TRUE);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 10) << "frozen";
  EXPECT_EQ(r.right, 110);
  add = 0;
  forceWidth = 77;
  // The position is taken as requested, but the width of 300 is replaced by 77.
  MoveWindow(h, 50, 50, 300, 300, TRUE);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right - r.left, 77);
  // Removing SWP_HIDEWINDOW keeps the window shown.
  ShowWindow(h, SW_HIDE);
  EXPECT_TRUE(IsWindowVisible(h));
}

TEST_F(PositionTest, SizingFramesAreClampedToTheirTrackSizes) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, {0, 0, 300, 200});
  // Without a handler the default minimum applies: 10 by 10 becomes 100 by 27.
  MoveWindow(frame, 0, 0, 10, 10, TRUE);
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 27);
  SetHandler([](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_GETMINMAXINFO) {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
      mmi->ptMinTrackSize = {150, 120};
      mmi->ptMaxTrackSize = {400, 300};
      return 0;
    }
    return std::nullopt;
  });
  // Hits both limits in one move: the width of 10 is raised to 150 and the height of 1000 cut to
  // 300.
  MoveWindow(frame, 0, 0, 10, 1000, TRUE);
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.right, 150);
  EXPECT_EQ(r.bottom, 300);
  // Pop-ups without a sizing border are not clamped.
  HWND popup = Make("popup", WS_POPUP, {0, 0, 300, 200});
  // The handler is still set, so a pop-up that was asked for track sizes would come out 150 wide.
  MoveWindow(popup, 0, 0, 10, 10, TRUE);
  GetWindowRect(popup, &r);
  EXPECT_EQ(r.right, 10);
}

TEST_F(PositionTest, PointsConvertThroughTheClientOrigins) {
  // The frame's client area starts 4 to the right and 24 below its corner.
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, {100, 50, 500, 450});  // client at (104, 74)
  // 104 + 10 + 1 for the border gives 115, and 74 + 20 + 1 gives 95.
  HWND pane = Make("pane", WS_CHILD | WS_BORDER, {10, 20, 210, 220}, frame);  // client at (115, 95)
  HWND item = Make("item", WS_CHILD, {3, 4, 50, 50}, pane);
  POINT p{1, 2};
  ClientToScreen(item, &p);
  EXPECT_EQ(p.x, 115 + 3 + 1);
  EXPECT_EQ(p.y, 95 + 4 + 2);
  // Takes the screen point (119, 101) back through another window: 119 - 115 = 4 and 101 - 95 = 6,
  // the item's offset plus the first point.
  ScreenToClient(pane, &p);
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 6);
}

TEST_F(PositionTest, ShowWindowAnswersThePreviousVisibility) {
  HWND frame = Make("frame", WS_POPUP, {0, 0, 100, 100});
  HWND pane = Make("pane", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, frame);
  EXPECT_FALSE(IsWindowVisible(pane)) << "visible needs the ancestors visible too";
  ClearLog();
  EXPECT_FALSE(ShowWindow(frame, SW_HIDE));
  EXPECT_TRUE(Log().empty()) << "hiding a hidden window does nothing";
  // The answer is the state before the call, so showing a hidden window returns FALSE.
  EXPECT_FALSE(ShowWindow(frame, SW_SHOWNA));
  EXPECT_TRUE(IsWindowVisible(pane));
  EXPECT_TRUE(IsNull(GetActiveWindow())) << "SW_SHOWNA does not activate";
  // The frame is already visible, so only the activation is new.
  EXPECT_TRUE(ShowWindow(frame, SW_SHOW));
  EXPECT_EQ(GetActiveWindow(), frame);
  ClearLog();
  EXPECT_TRUE(ShowWindow(pane, SW_HIDE));
  EXPECT_EQ(Log(), (Lines{"pane SHOWWINDOW", "pane WINDOWPOSCHANGING", "pane WINDOWPOSCHANGED"}));
}

// Top-level windows from the top of the z-order.
std::vector<HWND> ZOrder() {
  std::vector<HWND> order;
  // Reads USER's own list, which runs from the top down, so hidden top-level windows would be
  // included too.
  for (HWND h : detail::User().topLevel) order.push_back(h);
  return order;
}

TEST_F(PositionTest, OwnedWindowsStayAboveTheirOwner) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  HWND palette = Make("palette", WS_CAPTION | WS_VISIBLE, {0, 0, 50, 50}, frame);
  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  // "other" was created last and is on top; the palette keeps its place directly above its owner.
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{other, palette, frame}));
  SetActiveWindow(frame);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{palette, frame, other})) << "activation raises the owned windows along";
  BringWindowToTop(other);
  EXPECT_EQ(GetActiveWindow(), frame) << "BringWindowToTop does not activate";
  BringWindowToTop(frame);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{palette, frame, other}));
  // The request for the bottom is limited by the owner: the palette stays above the frame, and the
  // frame is not pulled down with it.
  SetWindowPos(palette, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{palette, frame, other})) << "never below its owner";

  // A floating window that freezes itself keeps its place when its owner rises.
  SetHandler([&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_WINDOWPOSCHANGING && h == palette) {
      reinterpret_cast<WINDOWPOS*>(l)->flags |= SWP_NOZORDER;
      return 0;
    }
    return std::nullopt;
  });
  SetActiveWindow(other);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{other, palette, frame}));
}

// The restore has to tell the palette, hidden by the minimising, from a window that was never
// shown. Both are owned by the frame and invisible at that moment.
TEST_F(PositionTest, MinimisingAnOwnerHidesItsOwnedWindowsUntilRestored) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  HWND palette = Make("palette", WS_CAPTION | WS_VISIBLE, {0, 0, 50, 50}, frame);
  HWND hidden = Make("hidden", WS_CAPTION, {0, 0, 50, 50}, frame);
  // Leaves a single entry to check, the size message of the frame.
  LogOnly({WM_SIZE});
  ClearLog();
  ShowWindow(frame, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(frame));
  EXPECT_FALSE(IsWindowVisible(palette));
  ASSERT_EQ(Raw().size(), 1u);
  EXPECT_EQ(Raw()[0].wParam, SIZE_MINIMIZED);
  ShowWindow(frame, SW_RESTORE);
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_TRUE(IsWindowVisible(palette));
  EXPECT_FALSE(IsWindowVisible(hidden)) << "only the windows it hid come back";
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 300);
}

// The sizing frame is 4 pixels wide and hangs over each edge of the 640 by 480 screen, giving -4
// to 644 and -4 to 484. The old rectangle must survive this for the restore.
TEST_F(PositionTest, MaximisedWindowsCoverTheScreenWithTheirFrameOutside) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 300, 300});
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(frame));
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.top, -4);
  EXPECT_EQ(r.right, 640 + 4);
  EXPECT_EQ(r.bottom, 480 + 4);
  ShowWindow(frame, SW_RESTORE);
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 300);
}

}  // namespace
}  // namespace w16::testutil
