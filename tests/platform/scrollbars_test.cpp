// Standard scroll bars: the code a press on each part sends, thumb tracking,
// repeats while held, ranges that hide and show the bar, disabled arrows and
// the look of the bars.
#include <gtest/gtest.h>

#include <vector>

#include "w16/user.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace w16 {
namespace {

struct Scroll {
  UINT message;
  WPARAM code;
  WORD pos;
};
// Global because BarProc is a plain function; the records outlive each test, so SetUp clears them.
std::vector<Scroll> scrolls;
int pageStep = 0;  // the window moves its thumb by this on a page code
std::vector<LPARAM> sizes;

// Records scroll messages and answers them without moving the thumb, unless pageStep is set.
// WM_SIZE is noted and still goes on to DefWindowProc.
LRESULT BarProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_VSCROLL || m == WM_HSCROLL) {
    scrolls.push_back({m, w, LOWORD(l)});
    int bar = m == WM_VSCROLL ? SB_VERT : SB_HORZ;
    if (pageStep && w == SB_PAGEDOWN) SetScrollPos(h, bar, GetScrollPos(h, bar) + pageStep, TRUE);
    return 0;
  }
  if (m == WM_SIZE) sizes.push_back(l);
  return DefWindowProc(h, m, w, l);
}

class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scrolls.clear();
    sizes.clear();
    pageStep = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = &BarProc;
    wc.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
    wc.lpszClassName = "BarWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    // Client (100, 100)-(283, 233); the vertical bar x 283..300, the
    // horizontal one y 233..250.
    window_ = CreateWindow("BarWindow", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 100, 100, 200, 150,
                           HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    // Mid-range leaves track to press both above and below the thumb; the horizontal bar stays at
    // its start and has track only on the right.
    SetScrollPos(window_, SB_VERT, 50, FALSE);
  }
  std::vector<WPARAM> Codes() const {
    std::vector<WPARAM> codes;
    for (const Scroll& s : scrolls) codes.push_back(s.code);
    return codes;
  }
  testing::Session session_;
  HWND window_{};
};

TEST_F(ScrollBarTest, APressOnEachPartSendsItsCode) {
  // Vertical track 117..216 with the thumb (17) at 117 + 50 * 82 / 100 = 158.
  struct Case {
    const char* part;
    POINT at;
    UINT message;
    WPARAM code;
  } const cases[] = {
      {"up arrow", {291, 108}, WM_VSCROLL, SB_LINEUP},       {"down arrow", {291, 225}, WM_VSCROLL, SB_LINEDOWN},
      {"track above", {291, 130}, WM_VSCROLL, SB_PAGEUP},   {"track below", {291, 200}, WM_VSCROLL, SB_PAGEDOWN},
      {"left arrow", {105, 241}, WM_HSCROLL, SB_LINELEFT},  {"right arrow", {275, 241}, WM_HSCROLL, SB_LINERIGHT},
      {"track right", {200, 241}, WM_HSCROLL, SB_PAGERIGHT},
  };
  // With pageStep 0 no position changes between cases, so the points stay right: 130 lies above
  // the thumb's 158..175 and 200 below it.
  for (const Case& c : cases) {
    scrolls.clear();
    testing::Wait(1000);  // no double clicks
    testing::MoveTo(c.at.x, c.at.y);
    testing::Click();
    testing::Pump();
    ASSERT_EQ(scrolls.size(), 2u) << c.part;
    EXPECT_EQ(scrolls[0].message, c.message) << c.part;
    EXPECT_EQ(scrolls[0].code, c.code) << c.part;
    EXPECT_EQ(scrolls[1].code, SB_ENDSCROLL) << c.part;
  }
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 50) << "the bar moves nothing itself";
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
  // The press at 165 holds the thumb 7 pixels below its top. At 175 the top is 168, and 51 * 100 /
  // 82 gives 62; at 300 it would be 293, past the last possible top of 199, so the position is
  // 100.
  testing::Drag({{291, 165}, {291, 175}, {291, 300}});
  testing::Pump();
  // At least two tracks, the position and the end. Extra tracks are allowed, so the later checks
  // count from the back.
  ASSERT_GE(scrolls.size(), 4u);
  EXPECT_EQ(scrolls[0].code, SB_THUMBTRACK);
  EXPECT_EQ(scrolls[0].pos, 62) << "(158 + 10 - 117) * 100 / 82, rounded";
  EXPECT_EQ(scrolls[scrolls.size() - 3].code, SB_THUMBTRACK);
  EXPECT_EQ(scrolls[scrolls.size() - 3].pos, 100) << "clamped to the end of the track";
  EXPECT_EQ(scrolls[scrolls.size() - 2].code, SB_THUMBPOSITION);
  EXPECT_EQ(scrolls[scrolls.size() - 2].pos, 100);
  EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, HeldPartsRepeatAfterTheDelay) {
  testing::MoveTo(291, 225);
  testing::Press();
  testing::Wait(399);
  // Checked as a step of the script, at 399 ms, since by the end the repeats have come too.
  testing::WhenIdle([] { EXPECT_EQ(scrolls.size(), 1u) << "no repeat before 400 ms"; });
  testing::Wait(1);
  testing::Wait(50);
  // Repeats fall at 400 and 450 ms; this wait ends at 499, just short of the next at 500, so three
  // line codes are sent in all.
  testing::Wait(49);
  testing::Release();
  testing::Pump();
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));

  // On the track the repeats stop once the thumb reaches the pointer.
  scrolls.clear();
  pageStep = 20;
  testing::Wait(1000);
  // Positions 50, 70 and 90 put the thumb's top at about 158, 174 and 191; with its 17 pixels only
  // the last covers y 200.
  testing::MoveTo(291, 200);
  testing::Press();
  // 800 ms leaves room for more repeats, so their absence shows that the thumb's arrival stopped
  // them.
  for (int i = 0; i < 8; ++i) testing::Wait(100);
  testing::Release();
  testing::Pump();
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}))
      << "the thumb goes from 50 to 70 to 90, where it covers the pointer";
}

TEST_F(ScrollBarTest, AnEmptyRangeHidesTheBarAndTheClientGrows) {
  RECT r;
  GetClientRect(window_, &r);
  EXPECT_EQ(r.right, 183);
  sizes.clear();
  SetScrollRange(window_, SB_VERT, 0, 0, TRUE);
  GetClientRect(window_, &r);
  EXPECT_EQ(r.right, 200);
  ASSERT_EQ(sizes.size(), 1u) << "WM_SIZE";
  EXPECT_EQ(SendMessage(window_, WM_NCHITTEST, 0, MAKELPARAM_POINT({291, 150})), HTCLIENT);
  int lo = -1, hi = -1;
  GetScrollRange(window_, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 0);

  SetScrollRange(window_, SB_VERT, 10, 20, FALSE);
  GetClientRect(window_, &r);
  EXPECT_EQ(r.right, 183) << "shown again";
  // The empty range had already taken the position to 0; had it still been 50, the clamp would
  // give 20.
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 10) << "the position clamped into the range";
  EXPECT_EQ(SetScrollPos(window_, SB_VERT, 25, FALSE), 10);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 20);
  ShowScrollBar(window_, SB_BOTH, FALSE);
  GetClientRect(window_, &r);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 150);
}

TEST_F(ScrollBarTest, DisabledArrowsSendNothing) {
  EnableScrollBar(window_, SB_VERT, ESB_DISABLE_LTUP);
  testing::MoveTo(291, 108);
  testing::Click();
  testing::Wait(1000);
  testing::MoveTo(291, 225);
  testing::Click();
  testing::Pump();
  // The disabled arrow sends not even SB_ENDSCROLL, so both codes come from the down arrow.
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, TheSizeBoxSizesASizableWindow) {
  // The right edge 500 less a 4-pixel frame and the 17-pixel bar gives 479, and the bottom 410
  // gives 389 likewise. Dragging the box by (20, 20) adds 20 to width and height.
  HWND sizable = CreateWindow("BarWindow", "", WS_POPUP | WS_THICKFRAME | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 300,
                              260, 200, 150, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  // Its client ends at (479, 389); the box is the 17 x 17 square beyond it.
  EXPECT_EQ(SendMessage(sizable, WM_NCHITTEST, 0, MAKELPARAM_POINT({487, 397})), HTGROWBOX);
  testing::Drag({{487, 397}, {507, 417}});
  testing::Pump();
  RECT r;
  GetWindowRect(sizable, &r);
  EXPECT_EQ(r.right - r.left, 220);
  EXPECT_EQ(r.bottom - r.top, 170);
}

TEST_F(ScrollBarTest, BarsLookAsInWindows31) {
  EnableScrollBar(window_, SB_HORZ, ESB_DISABLE_BOTH);
  testing::Pump();
  // The window's rectangle, 100..300 by 100..250, with 5 pixels around it; one picture holds both
  // enabled and disabled arrows.
  testing::ExpectImage(testing::ReadScreen({95, 95, 305, 255}), "golden/scroll_bars");
}

}  // namespace
}  // namespace w16
