// MDI: the client's children, their activation and its messages, next and
// previous, destruction, maximising and its hand-over, the arrangements, the
// system keys, and the frame's bar while a child is maximised.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "w16/user.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace w16 {
namespace {

using testing::MessageLog;
using Lines = std::vector<std::string>;

// Exercises an MDI frame, its client and its children by sending messages, scripted keys and mouse
// clicks, then comparing activation, rectangles, scroll ranges and screen pixels. The fixture
// builds a frame around a client of exactly 600 x 400, and its helpers create children through
// WM_MDICREATE and report positions relative to that client, so the expected numbers can be worked
// out by hand. The window procedures share the variables at namespace scope with the tests. SetUp
// fills in the client handle after the frame exists, and TearDown clears it before the session is
// destroyed.
HWND client{};
// Holds the address seen in the latest WM_CREATE. It is meant for comparing and not for reading
// through, because the structure it points to is a local of the code that created the child.
const void* createParams = nullptr;
std::vector<LPARAM> sysCommandParams;  // what the children's WM_SYSCOMMAND carried

// Creating the frame already sends messages here before there is a client, so DefFrameProc gets a
// null client handle at first.
LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefFrameProc(h, client, m, w, l); }

// Records what the tests want to see and then passes each message on, since DefMDIChildProc does
// the MDI work: maximising, restoring, activation and the system commands.
LRESULT ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CREATE) createParams = reinterpret_cast<const CREATESTRUCT*>(l)->lpCreateParams;
  if (m == WM_SYSCOMMAND) sysCommandParams.push_back(l);
  return DefMDIChildProc(h, m, w, l);
}

constexpr DWORD kDocument = WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                            WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

class MdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = &FrameProc;
    wc.lpszClassName = "MdiFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The same structure is reused, so whatever is not set again carries over from the frame's
    // class. The procedure and the class name must both change before the second registration.
    wc.lpfnWndProc = &ChildProc;
    wc.style = CS_DBLCLKS;
    wc.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
    wc.lpszClassName = "MdiDocument";
    ASSERT_NE(RegisterClass(&wc), 0);
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1u, "&Open");
    bar_ = CreateMenu();
    AppendMenu(bar_, MF_POPUP, file, "&File");
    // A frame whose client area is 600 x 400.
    int cx = 600 + 2 * 4, cy = 400 + 2 * 4 + 20 + 18;
    // The size comes to 608 x 466: a 4-pixel border on each side, a 20-pixel caption and an
    // 18-pixel menu bar around 600 x 400. Later tests rely on the same border and caption sizes.
    frame_ = CreateWindow("MdiFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 10, 10, cx, cy,
                          HWND{}, bar_, HINSTANCE{}, nullptr);
    CLIENTCREATESTRUCT ccs{HMENU{}, 0};
    // MDIS_ALLCHILDSTYLES makes the client take a child's style as given, which the tests need for
    // children that are hidden or have no caption.
    client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | MDIS_ALLCHILDSTYLES, 0, 0,
                          600, 400, frame_, HMENU{1}, HINSTANCE{}, &ccs);
    ASSERT_FALSE(IsNull(client));
  }
  void TearDown() override {
    // Runs before session_ is destroyed, so messages the frame may still get after this find a
    // null client instead of a stale handle.
    client = HWND{};
    sysCommandParams.clear();
  }

  HWND Child(const char* title, DWORD style = kDocument, RECT r = {10, 10, 210, 160}) {
    MDICREATESTRUCT mcs{"MdiDocument", title, HINSTANCE{}, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        style, 0};
    // The result of WM_MDICREATE carries the new child's handle in its low word, hence the
    // narrowing before the handle is built.
    HWND h{static_cast<WORD>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)))};
    EXPECT_EQ(createParams, &mcs) << "the creation messages come during WM_MDICREATE";
    return h;
  }
  // WM_MDIGETACTIVE packs two answers into one result: the active child's handle in the low word
  // and, in the high word, whether it is maximised.
  HWND Active() const { return HWND{LOWORD(static_cast<DWORD>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)))}; }
  bool ActiveMaximised() const { return HIWORD(static_cast<DWORD>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))) != 0; }
  // Gives the whole window, border and caption included, relative to the client's origin. Both are
  // taken in screen coordinates and subtracted, so the values can be negative for a child that
  // reaches out to the left or top.
  RECT Placement(HWND h) const {
    RECT r;
    GetWindowRect(h, &r);
    POINT o{0, 0};
    ClientToScreen(client, &o);
    return {r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
  }

  testing::Session session_;
  HWND frame_{};
  HMENU bar_{};
};

TEST_F(MdiTest, ActivationSendsThePairToTheDeactivatedChildFirst) {
  HWND a = Child("A");
  EXPECT_EQ(Active(), a);
  HWND b = Child("B");
  EXPECT_EQ(Active(), b);
  EXPECT_EQ(GetFocus(), b) << "the focus moves to the activated child";
  EXPECT_EQ(GetActiveWindow(), frame_) << "the frame stays the active window";
  // The log starts after both children exist, so their creation and first activation are not in
  // it.
  MessageLog log;
  log.Only({WM_MDIACTIVATE, WM_NCACTIVATE});
  log.Watch(a, "A");
  log.Watch(b, "B");
  SendMessage(client, WM_MDIACTIVATE, HandleWord(a), 0);
  EXPECT_EQ(Active(), a);
  ASSERT_EQ(log.Lines(), (Lines{"B WM_NCACTIVATE", "B WM_MDIACTIVATE", "A WM_NCACTIVATE", "A WM_MDIACTIVATE"}));
  const auto& e = log.Entries();
  // Both children get the same lParam; wParam tells them which side they are on, FALSE for the one
  // losing the activation and TRUE for the one gaining it. Entries 1 and 3 are the two
  // WM_MDIACTIVATE messages in the order asserted above.
  LPARAM pair = MAKELPARAM(HandleWord(a), HandleWord(b));
  EXPECT_EQ(e[1].wParam, FALSE);
  EXPECT_EQ(e[1].lParam, pair) << "the activated child low, the deactivated one high";
  EXPECT_EQ(e[3].wParam, TRUE);
  EXPECT_EQ(e[3].lParam, pair);

  // Activating the active child again sends nothing.
  log.Clear();
  SendMessage(client, WM_MDIACTIVATE, HandleWord(a), 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MdiTest, AnInactiveFrameDrawsItsActiveChildInactive) {
  HWND a = Child("A");
  testing::Pump();
  POINT caption{100, -10};  // in the caption row, above the child's client area
  ClientToScreen(a, &caption);
  // Reads the screen afresh at each call, so one fixed point shows how the caption changes over
  // time.
  auto captionColour = [&] { return testing::ReadScreen().RgbAt(caption.x, caption.y); };
  EXPECT_EQ(captionColour(), RGB(0, 0, 0x80)) << "active";
  WNDCLASS wc{};
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = "Palette";
  ASSERT_NE(RegisterClass(&wc), 0);
  // Without WS_CHILD this is a top-level window owned by the frame, so showing it takes the
  // activation away from the frame. It stands well away from the pixel being sampled.
  HWND palette = CreateWindow("Palette", "Palette", WS_CAPTION | WS_VISIBLE, 500, 300, 100, 80, frame_, HMENU{},
                              HINSTANCE{}, nullptr);
  EXPECT_EQ(GetActiveWindow(), palette);
  EXPECT_EQ(captionColour(), RGB(0xFF, 0xFF, 0xFF)) << "drawn inactive with its frame";
  EXPECT_EQ(Active(), a) << "the MDI activation stays";
  SetActiveWindow(frame_);
  EXPECT_EQ(captionColour(), RGB(0, 0, 0x80));
}

TEST_F(MdiTest, NextPreviousAndDestroyMoveTheActivation) {
  HWND a = Child("A"), b = Child("B"), c = Child("C");
  // The z-order starts as C, B, A from the top. Next sends the active child to the bottom, giving
  // B, A, C and then A, C, B. Previous brings the bottom-most up, giving B, A, C, which is why
  // destroying B leaves A active and destroying A leaves C.
  SendMessage(client, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(), b) << "the next below the active one";
  SendMessage(client, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(), a);
  SendMessage(client, WM_MDINEXT, 0, 1);
  EXPECT_EQ(Active(), b) << "previous: the bottom-most";
  SendMessage(client, WM_MDIDESTROY, HandleWord(b), 0);
  EXPECT_FALSE(IsWindowVisible(b));
  EXPECT_EQ(Active(), a) << "the next child in z-order takes the activation";
  SendMessage(client, WM_MDIDESTROY, HandleWord(a), 0);
  EXPECT_EQ(Active(), c);
  SendMessage(client, WM_MDIDESTROY, HandleWord(c), 0);
  EXPECT_EQ(Active(), HWND{});
}

// Cascaded windows step by 20 pixels, so three of them are 600 - 2 * 20 = 560 wide and 360 high,
// and the last ends at the client's corner. Tiles fill rows from the active child at the top left;
// five make a row of two, 300 wide, above a row of three, 200 wide.
TEST_F(MdiTest, CascadeAndTileRectangles) {
  struct Case {
    const char* what;
    UINT message;
    int count;
    std::vector<RECT> expected;  // from the bottom-most child to the active one
  } const cases[] = {
      {"cascade of three", WM_MDICASCADE, 3, {{0, 0, 560, 360}, {20, 20, 580, 380}, {40, 40, 600, 400}}},
      {"tile of one", WM_MDITILE, 1, {{0, 0, 600, 400}}},
      {"tile of two side by side", WM_MDITILE, 2, {{300, 0, 600, 400}, {0, 0, 300, 400}}},
      {"tile of four", WM_MDITILE, 4, {{300, 200, 600, 400}, {0, 200, 300, 400}, {300, 0, 600, 200}, {0, 0, 300, 200}}},
      {"tile of five", WM_MDITILE, 5,
       {{400, 200, 600, 400}, {200, 200, 400, 400}, {0, 200, 200, 400}, {300, 0, 600, 200}, {0, 0, 300, 200}}},
  };
  for (const Case& c : cases) {
    std::vector<HWND> kids;
    // Each new visible child goes on top, so kids runs from the bottom-most to the active one, the
    // order of the expected rectangles.
    for (int i = 0; i < c.count; ++i) kids.push_back(Child("doc"));
    // Created last but invisible, so it is not activated and must neither take a place in the
    // arrangement nor be moved by it.
    HWND hidden = Child("hidden", kDocument & ~WS_VISIBLE);
    SendMessage(client, c.message, 0, 0);
    for (int i = 0; i < c.count; ++i) {
      RECT r = Placement(kids[static_cast<std::size_t>(i)]);
      RECT e = c.expected[static_cast<std::size_t>(i)];
      EXPECT_TRUE(r.left == e.left && r.top == e.top && r.right == e.right && r.bottom == e.bottom)
          << c.what << ", child " << i << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    EXPECT_EQ(Placement(hidden).left, 10) << "hidden children stay";
    // The client serves the next case too, so it has to be emptied; a leftover child would take a
    // tile of its own.
    for (HWND h : kids) SendMessage(client, WM_MDIDESTROY, HandleWord(h), 0);
    SendMessage(client, WM_MDIDESTROY, HandleWord(hidden), 0);
  }
}

TEST_F(MdiTest, AMaximisedChildHandsItsStateToTheNextActiveOne) {
  HWND a = Child("A"), b = Child("B");
  SendMessage(b, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_TRUE(IsZoomed(b));
  EXPECT_TRUE(ActiveMaximised());
  RECT r = Placement(b);
  // The window is larger than the client by the 4-pixel border on each side and the 20-pixel
  // caption on top: 0 - 4 - 20 = -24. What remains inside is exactly the 600 x 400 checked below.
  EXPECT_TRUE(r.left == -4 && r.top == -24 && r.right == 604 && r.bottom == 404)
      << "frame and caption outside the client area: " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  RECT inner;
  GetClientRect(b, &inner);
  EXPECT_EQ(inner.right, 600);
  EXPECT_EQ(inner.bottom, 400);

  SendMessage(client, WM_MDIACTIVATE, HandleWord(a), 0);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_EQ(Placement(b).left, 10) << "restored to its place";

  // The restore box at the right end of the frame's bar restores it.
  RECT fr;
  GetWindowRect(frame_, &fr);
  // Aims 5 pixels into the box: in from the right past the 4-pixel border, and down past the
  // border and the 20-pixel caption into the menu bar.
  testing::MoveTo(fr.right - 4 - 5, fr.top + 4 + 20 + 5);
  testing::Click();
  testing::Pump();
  EXPECT_FALSE(IsZoomed(a));
  EXPECT_FALSE(ActiveMaximised());
}

TEST_F(MdiTest, TheKeyboardReachesTheChildsSystemMenu) {
  testing::SetInteractiveMenus(true);
  Child("A");
  HWND b = Child("B");
  // Alt+- opens the active child's system menu; Maximize.
  testing::Chord("Alt+-");
  testing::KeyDown('X');
  testing::Pump();
  ASSERT_TRUE(IsZoomed(b));
  // Maximised, its system menu lies between the frame's and the first title.
  testing::KeyDown(VK_MENU);
  testing::KeyUp(VK_MENU);
  // Alt alone selects the first title of the bar, so one step left lands on the child's system
  // menu, Down opens it and R picks Restore.
  testing::KeyDown(VK_LEFT);
  testing::KeyDown(VK_DOWN);
  testing::KeyDown('R');
  testing::Pump();
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_EQ(Active(), b);
}

TEST_F(MdiTest, SystemKeysCloseAndCycleTheChildren) {
  HWND a = Child("A"), b = Child("B");
  // Ctrl+F6 goes to the next child, Ctrl+F4 closes the active one; the loop
  // offers every message to TranslateMDISysAccel first.
  testing::Chord("Ctrl+F6");
  // Checked between the two chords, because the final state alone would not show that Ctrl+F6
  // moved the activation to A before Ctrl+F4 closed it.
  testing::WhenIdle([&] { EXPECT_EQ(Active(), a); });
  testing::Chord("Ctrl+F4");
  testing::Chord("Ctrl+A");
  testing::WhenIdle([] { PostQuitMessage(0); });
  int translated = 0;
  MSG m;
  while (GetMessage(&m, HWND{}, 0, 0)) {
    // A message that was translated has been dealt with and must not be dispatched as well, or the
    // key would be handled twice.
    if (TranslateMDISysAccel(client, &m)) {
      ++translated;
      continue;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // Ctrl+F6 and Ctrl+F4 count once each, so their key-up messages are not claimed, and neither is
  // Ctrl+A.
  EXPECT_EQ(translated, 2) << "Ctrl+A is not the layer's";
  EXPECT_FALSE(IsWindowVisible(a)) << "closed";
  EXPECT_EQ(Active(), b);
  ASSERT_EQ(sysCommandParams.size(), 2u);
  for (LPARAM l : sysCommandParams) EXPECT_EQ(l, MAKELPARAM(0, 1)) << "the mark of an accelerator's command";
}

TEST_F(MdiTest, APressOnAnInactiveChildActivatesIt) {
  HWND a = Child("A", kDocument, {10, 10, 210, 160});
  HWND b = Child("B", kDocument, {300, 10, 500, 160});
  ASSERT_EQ(Active(), b);
  // Lies inside A's client area and clear of B, which begins at 300, so the click can land on no
  // other child.
  POINT p{50, 80};
  ClientToScreen(a, &p);
  testing::MoveTo(p.x, p.y);
  testing::Click();
  testing::Pump();
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(MdiTest, ChildStylesAndVisibility) {
  // With MDIS_ALLCHILDSTYLES a child has exactly its style: here no caption;
  // an invisible child is neither shown nor activated.
  HWND bare = Child("bare", WS_VISIBLE | WS_CLIPCHILDREN);
  // WS_VISIBLE is masked out because it follows the window's state; the client adds WS_CHILD and
  // WS_CLIPSIBLINGS to whatever style was asked for.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(bare, GWL_STYLE)) & ~WS_VISIBLE,
            WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  RECT r;
  GetClientRect(bare, &r);
  // The child was created 200 wide, so a client area just as wide proves that no border was added.
  EXPECT_EQ(r.right, 200) << "no frame";
  HWND hidden = Child("hidden", kDocument & ~WS_VISIBLE);
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_EQ(Active(), bare);
}

TEST_F(MdiTest, SetMenuReplacesTheFrameBarAndReturnsTheOldOne) {
  HMENU next = CreateMenu();
  AppendMenu(next, MF_STRING, 5u, "&Other");
  LRESULT old = SendMessage(client, WM_MDISETMENU, 0, MAKELPARAM(HandleWord(next), 0));
  EXPECT_EQ(HMENU{static_cast<WORD>(old)}, bar_);
  EXPECT_EQ(GetMenu(frame_), next);
}

TEST_F(MdiTest, TheClientScrollsChildrenThatReachBeyondIt) {
  HWND a = Child("A");
  RECT r;
  GetClientRect(client, &r);
  EXPECT_EQ(r.bottom, 400) << "no bars while every child is inside";
  // The child now spans 500 to 700 across but just 10 to 160 down, so it sticks out on the right
  // alone and only the horizontal bar is wanted.
  MoveWindow(a, 500, 10, 200, 150, TRUE);
  GetClientRect(client, &r);
  EXPECT_EQ(r.bottom, 400 - 17) << "the horizontal bar came";
  int lo = 0, hi = 0;
  GetScrollRange(client, SB_HORZ, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100) << "the child's right edge at 700 less the 600 of the client";
  SendMessage(client, WM_HSCROLL, SB_PAGEDOWN, 0);
  // The range ends at 100, so the page is cut to that and the child moves from 500 to 400, its
  // right edge now at 600.
  EXPECT_EQ(Placement(a).left, 400) << "scrolled to the end of the range";
  // The range is worked out again when scrolling ends. The child now fits, so the bar goes and the
  // client regains its full height.
  SendMessage(client, WM_HSCROLL, SB_ENDSCROLL, 0);
  GetClientRect(client, &r);
  EXPECT_EQ(r.bottom, 400) << "everything inside again: the bar went";
}

// A child dragged almost wholly out, an 8 x 27 sliver left inside, past
// either corner: both bars show and their ranges reach the child.
TEST_F(MdiTest, AChildLeftAsASliverInsideTheClientBringsBothBars) {
  constexpr int kWidth = 200, kHeight = 150, kSliverX = 8, kSliverY = 27, kBar = 17;
  struct Case {
    const char* corner;
    POINT at;  // where the child is moved, in the client
  };
  const Case cases[] = {
      {"right and bottom", {600 - kSliverX, 400 - kSliverY}},
      {"left and top", {kSliverX - kWidth, kSliverY - kHeight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    HWND a = Child("A");
    MoveWindow(a, c.at.x, c.at.y, kWidth, kHeight, TRUE);
    RECT r;
    // Read after the bars have come, since each bar takes 17 pixels from the other direction and
    // the ranges are measured against this smaller area.
    GetClientRect(client, &r);
    EXPECT_EQ(r.right, 600 - kBar) << "the vertical bar came";
    EXPECT_EQ(r.bottom, 400 - kBar) << "the horizontal bar came";
    RECT p = Placement(a);
    int lo = 0, hi = 0;
    GetScrollRange(client, SB_HORZ, &lo, &hi);
    // The range always includes 0. For the first case the child spans 592 to 792 in a client 583
    // wide, giving 0 to 209; for the second it spans -192 to 8, giving -192 to 0.
    EXPECT_EQ(lo, std::min<int>(0, p.left));
    EXPECT_EQ(hi, std::max<int>(0, p.right - r.right)) << "the range reaches the child's far edge";
    GetScrollRange(client, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, std::min<int>(0, p.top));
    EXPECT_EQ(hi, std::max<int>(0, p.bottom - r.bottom));
    SendMessage(client, WM_MDIDESTROY, HandleWord(a), 0);
    GetClientRect(client, &r);
    EXPECT_EQ(r.right, 600) << "no child left: the bars went";
  }
}

// A maximised child that ShowWindow restores, minimises or hides is no longer
// maximised for the client either: a child dragged out to a sliver then
// brings the bars, and the client no longer reports a maximised child.
TEST_F(MdiTest, AChildNoLongerMaximisedByShowWindowLeavesTheBarsToTheOthers) {
  constexpr int kSliverX = 8, kSliverY = 27, kBar = 17;
  struct Case {
    const char* how;
    int show;
  };
  const Case cases[] = {{"restored", SW_RESTORE}, {"minimised", SW_MINIMIZE}, {"hidden", SW_HIDE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    HWND a = Child("A");
    SendMessage(client, WM_MDIMAXIMIZE, HandleWord(a), 0);
    ASSERT_TRUE(ActiveMaximised());
    ShowWindow(a, c.show);
    EXPECT_FALSE(ActiveMaximised());
    // A restored child can be dragged itself. A minimised or hidden one cannot stand in for an
    // ordinary window, so another child is created to reach past the corner.
    HWND dragged = c.show == SW_RESTORE ? a : Child("B");
    MoveWindow(dragged, 600 - kSliverX, 400 - kSliverY, 200, 150, TRUE);
    RECT r;
    GetClientRect(client, &r);
    EXPECT_EQ(r.right, 600 - kBar) << "the vertical bar came";
    EXPECT_EQ(r.bottom, 400 - kBar) << "the horizontal bar came";
    int lo = 0, hi = 0;
    GetScrollRange(client, SB_HORZ, &lo, &hi);
    // The dragged child ends at 592 + 200 = 792 and the client is 583 wide, so the range must end
    // at 209. A client that still thought a child maximised would show no bars.
    EXPECT_EQ(hi, Placement(dragged).right - r.right) << "the range reaches the child";
    for (HWND h : {a, dragged}) SendMessage(client, WM_MDIDESTROY, HandleWord(h), 0);
  }
}

TEST_F(MdiTest, IconsAreArrangedAlongTheBottomEdge) {
  HWND a = Child("A"), b = Child("B");
  SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessage(client, WM_MDIICONARRANGE, 0, 0);
  RECT ra = Placement(a), rb = Placement(b);
  EXPECT_EQ(ra.bottom - ra.top, 32);
  // The integer division gives 400 - 75 + 10 = 335. Horizontally the icon is centred in its cell,
  // at 21 in the first and 96 in the second.
  EXPECT_EQ(ra.top, 400 - 75 + (75 - 32) / 4) << "in the bottom row of 75-pixel cells";
  EXPECT_EQ(rb.top, ra.top);
  EXPECT_EQ(ra.left, (75 - 32) / 2) << "the first minimised child first";
  EXPECT_EQ(rb.left, 75 + (75 - 32) / 2);
  // Each title is written below its icon.
  testing::Pump();
  POINT o{0, 0};
  ClientToScreen(client, &o);
  // A strip 16 pixels high starting 2 below the icon and 10 wider on each side, so it takes in the
  // title but none of the icon.
  testing::Image below = testing::ReadScreen({o.x + ra.left - 10, o.y + ra.bottom + 2, o.x + ra.right + 10, o.y + ra.bottom + 18});
  int ink = 0;
  // Counts pixels that are exactly black. A low threshold is enough to show that something was
  // written without tying the test to the shape of a letter.
  for (COLORREF p : below.pixels) ink += p == RGB(0, 0, 0);
  EXPECT_GT(ink, 5) << "the title \"A\" under the icon";
}

// The client is 600 pixels wide: eight 75-pixel icon cells to a row, the
// first row at the bottom edge.
constexpr int kIconLeft = (75 - 32) / 2, kIconTop = 400 - 75 + (75 - 32) / 4;

TEST_F(MdiTest, AMinimisedChildTakesTheFirstFreeIconCellAlongTheBottom) {
  HWND a = Child("A"), b = Child("B"), c = Child("C");
  SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  RECT rb = Placement(b);
  EXPECT_EQ(rb.left, kIconLeft) << "not where the window's corner was";
  EXPECT_EQ(rb.top, kIconTop);
  SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(Placement(a).left, 75 + kIconLeft) << "left to right along the bottom";
  EXPECT_EQ(Placement(a).top, kIconTop);
  // Restoring B frees the first cell while A keeps the second; A is not moved up to close the gap.
  SendMessage(b, WM_SYSCOMMAND, SC_RESTORE, 0);
  RECT back = Placement(b);
  EXPECT_TRUE(back.left == 10 && back.top == 10 && back.right == 210 && back.bottom == 160) << "restored in place";
  SendMessage(c, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(Placement(c).left, kIconLeft) << "the cell left free again";
  // A cell an icon was dragged onto is taken as well.
  SetWindowPos(a, HWND{}, kIconLeft + 10, kIconTop - 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A now stands at 31, 330, inside the first cell, and has left the second. C gives up its own
  // cell on being restored, so the first free one is the second.
  SendMessage(c, WM_SYSCOMMAND, SC_RESTORE, 0);
  SendMessage(c, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(Placement(c).left, 75 + kIconLeft);

  // Once the bottom row is full (a and c hold its first two cells) the next
  // row up fills.
  std::vector<HWND> more;
  for (int i = 0; i < 7; ++i) {
    more.push_back(Child("more"));
    SendMessage(more.back(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  }
  // The first six new icons take cells 2 to 7, so the sixth stands at 7 * 75 + 21 = 546. The
  // seventh finds the row full and starts the next one, 75 pixels higher.
  EXPECT_EQ(Placement(more[5]).left, 7 * 75 + kIconLeft);
  EXPECT_EQ(Placement(more[5]).top, kIconTop);
  EXPECT_EQ(Placement(more.back()).left, kIconLeft);
  EXPECT_EQ(Placement(more.back()).top, kIconTop - 75);
}

TEST_F(MdiTest, TileAndCascadeLineUpTheIconsAndLeaveTheirRowsFree) {
  struct Case {
    const char* what;
    UINT message;
    int icons;
    // Eight cells fit in a row, so one icon reserves 75 pixels and nine reserve 150, leaving 325
    // or 250 for the windows.
    int windowsBottom;  // the lowest edge of the arranged windows
  } const cases[] = {
      {"tile, one icon", WM_MDITILE, 1, 400 - 75},
      {"cascade, one icon", WM_MDICASCADE, 1, 400 - 75},
      {"tile, two rows of icons", WM_MDITILE, 9, 400 - 2 * 75},
      {"cascade, two rows of icons", WM_MDICASCADE, 9, 400 - 2 * 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<HWND> windows{Child("doc"), Child("doc"), Child("doc")}, icons;
    for (int i = 0; i < c.icons; ++i) {
      icons.push_back(Child("icon"));
      SendMessage(icons.back(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
    // An icon dragged out of its row goes back into line.
    SetWindowPos(icons.front(), HWND{}, 300, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // One message does both jobs: it puts the icons back in their cells and arranges the open
    // windows in the space above them.
    SendMessage(client, c.message, 0, 0);
    EXPECT_EQ(Placement(icons.front()).left, kIconLeft);
    EXPECT_EQ(Placement(icons.front()).top, kIconTop);
    int bottom = 0;
    for (HWND w : windows) {
      RECT r = Placement(w);
      bottom = std::max<int>(bottom, r.bottom);
      for (HWND i : icons) {
        RECT icon = Placement(i);
        // The usual overlap test for two rectangles. The comparisons are strict, so edges that
        // merely touch do not count.
        EXPECT_FALSE(r.left < icon.right && icon.left < r.right && r.top < icon.bottom && icon.top < r.bottom)
            << "a window covers an icon";
      }
    }
    // Needed besides the overlap check: an icon starts 10 pixels below the top of its cell, so a
    // window could reach into the reserved row without covering one.
    EXPECT_EQ(bottom, c.windowsBottom);
    for (HWND h : windows) SendMessage(client, WM_MDIDESTROY, HandleWord(h), 0);
    for (HWND h : icons) SendMessage(client, WM_MDIDESTROY, HandleWord(h), 0);
  }
}

TEST_F(MdiTest, AMinimisedChildShowsItsClassIconOverTheWorkSpace) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &ChildProc;
  wc.hIcon = LoadIcon(HINSTANCE{}, IDI_HAND);
  wc.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
  wc.lpszClassName = "MdiIconDocument";
  ASSERT_NE(RegisterClass(&wc), 0);
  // Filled in by hand because the Child helper creates windows of the MdiDocument class, which has
  // no icon.
  MDICREATESTRUCT mcs{"MdiIconDocument", "Icon", HINSTANCE{}, 10, 10, 200, 150, kDocument, 0};
  HWND h{static_cast<WORD>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)))};
  SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  testing::Pump();
  RECT r, inside;
  GetWindowRect(h, &r);
  ASSERT_EQ(r.right - r.left, 32);
  GetClientRect(h, &inside);
  // With no client area left, the window's own painting has nothing to cover the icon with.
  EXPECT_TRUE(inside.right <= inside.left || inside.bottom <= inside.top) << "all of it is icon";

  // What the screen shows is the icon drawn on the work-space colour.
  HDC screen = GetDC(HWND{});
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
  ReleaseDC(HWND{}, screen);
  HBITMAP old = SelectObject(dc, bitmap);
  RECT all{0, 0, 32, 32};
  HBRUSH work = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
  FillRect(dc, &all, work);
  DrawIcon(dc, 0, 0, wc.hIcon);
  // The bitmap is taken out of the device context before the context is deleted and the bitmap is
  // read, as GDI does not allow deleting a bitmap that is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(work);
  testing::Image expected = testing::ReadBitmap(bitmap);
  DeleteObject(bitmap);
  // Compares all 32 x 32 pixels, so both the icon and the work-space colour showing through around
  // it must match.
  EXPECT_EQ(testing::ReadScreen(r).pixels, expected.pixels);

  SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  GetClientRect(h, &inside);
  EXPECT_TRUE(inside.right > inside.left && inside.bottom > inside.top) << "restored, the client comes back";
}

}  // namespace
}  // namespace w16
