/*
 * Checks small helpers for the screen, the mouse, the message queue, rectangles and Pascal
 * strings. Those that ask the system about its screen, input or queue run inside a Session, which
 * supplies that system; the rectangle placement and string tests work on plain values and need
 * none. Input is scripted, then pumped, and only then is the state read. Most cases stand in
 * tables that pair an input with the exact result.
 */
#include "framework/screen_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "framework/pascal_string.h"
#include "plain_window.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

using w16::testing::Session;
using w16::testing::SessionOptions;

SessionOptions Screen(int width, int height) {
  SessionOptions options;
  options.width = width;
  options.height = height;
  return options;
}

// Width and height are limited separately: 800 x 480 loses only its extra width, and 640 x 480
// passes through unchanged. Each row opens its own session because the screen size is fixed when
// the session is made.
TEST(ScreenRectLimited, PullsInAScreenLargerThan640By480) {
  struct Case {
    int width, height;
    ScreenRect full, limited;
  };
  const Case cases[] = {
      {1024, 768, {0, 0, 1024, 768}, {0, 0, 640, 480}},
      {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},
      {800, 480, {0, 0, 800, 480}, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    Session session(Screen(c.width, c.height));
    ScreenRect full{}, limited{};
    GetScreenRect(&full);
    ScreenRectLimited(&limited);
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(limited, c.limited);
  }
}

TEST(SystemValues, CaptionAndThumbFollowTheMetrics) {
  Session session;
  EXPECT_EQ(CaptionHeight(), w16::GetSystemMetrics(w16::SM_CYCAPTION));
  EXPECT_EQ(ScrollThumbSize(), w16::GetSystemMetrics(w16::SM_CYVTHUMB) + 1);
  EXPECT_EQ(ButtonStillDown(), 0);
  EXPECT_EQ(AlwaysZero(), 0);
}

// The right button and Ctrl share one bit, so a caller cannot tell them apart. Each row releases
// what it pressed and checks for 0, so that no bit carries over into the next row.
TEST(MouseButtonState, EachButtonAndModifierSetsItsBits) {
  struct Case {
    const char* name;
    std::function<void()> press, release;
    std::int32_t state;
  };
  using w16::testing::Button;
  const Case cases[] = {
      {"left", [] { w16::testing::Press(Button::Left); }, [] { w16::testing::Release(Button::Left); },
       kStateLeftButton},
      {"right", [] { w16::testing::Press(Button::Right); }, [] { w16::testing::Release(Button::Right); },
       kStateRightOrCtrl},
      {"ctrl", [] { w16::testing::KeyDown(w16::VK_CONTROL); }, [] { w16::testing::KeyUp(w16::VK_CONTROL); },
       kStateRightOrCtrl},
      {"shift", [] { w16::testing::KeyDown(w16::VK_SHIFT); }, [] { w16::testing::KeyUp(w16::VK_SHIFT); },
       kStateShift},
      {"alt", [] { w16::testing::KeyDown(w16::VK_MENU); }, [] { w16::testing::KeyUp(w16::VK_MENU); }, kStateAlt},
  };
  Session session;
  // Buttons count only where a window takes the press.
  testing::MakePlainWindow(0, 0, 200, 200);
  w16::testing::MoveTo(50, 50);
  w16::testing::Pump();
  EXPECT_EQ(MouseButtonState(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.press();
    // Scripted input takes effect when the messages are pumped, so the state is read only after
    // this, both for the press and for the release.
    w16::testing::Pump();
    EXPECT_EQ(MouseButtonState(), c.state);
    c.release();
    w16::testing::Pump();
    EXPECT_EQ(MouseButtonState(), 0);
  }
}

TEST(QueueStatus, ReportsPostedMessagesOfTheKindsAsked) {
  Session session;
  EXPECT_EQ(QueueStatus(w16::QS_POSTMESSAGE), 0u);
  w16::PostMessage(w16::HWND{}, w16::WM_USER, 0, 0);
  const std::uint32_t status = QueueStatus(w16::QS_POSTMESSAGE | w16::QS_KEY);
  // The high word tells which kinds are waiting in the queue now. Keys were asked for too, but
  // none is waiting, so only the bit for posted messages may be set.
  EXPECT_EQ(status >> 16, w16::QS_POSTMESSAGE);
}

TEST(PointConversions, WithoutACurrentPanePointsStayAsTheyAre) {
  Session session;
  ScreenPoint p{12, -7};
  ClientToScreenPoint(&p);
  EXPECT_EQ(p, (ScreenPoint{12, -7}));
  ScreenToClientPoint(&p);
  EXPECT_EQ(p, (ScreenPoint{12, -7}));
}

// Left and top belong to the rectangle, right and bottom do not: here x runs from 10 to 29 and y
// from 20 to 39.
TEST(PointInRect, RightAndBottomAreOutside) {
  Session session;
  const ScreenRect r{10, 20, 30, 40};
  EXPECT_TRUE(PointInRect({10, 20}, r));
  EXPECT_TRUE(PointInRect({29, 39}, r));
  EXPECT_FALSE(PointInRect({30, 25}, r));
  EXPECT_FALSE(PointInRect({15, 40}, r));
}

TEST(KeepRectInside, MovesWithoutResizing) {
  const ScreenRect screen{0, 0, 640, 480};
  struct Case {
    ScreenRect in, out;
  };
  // The second rectangle sticks out by 60 at the right and 70 at the bottom and moves back by just
  // that, to (540, 380). The last one is 800 x 620, so aligning it at 640 and 480 puts its corner
  // at 640 - 800 = -160 and 480 - 620 = -140.
  const Case cases[] = {
      {{-10, -10, 90, 90}, {0, 0, 100, 100}},
      {{600, 450, 700, 550}, {540, 380, 640, 480}},
      {{20, 30, 120, 130}, {20, 30, 120, 130}},
      // Larger than the bounds: aligned with the bottom and right edges.
      {{-50, -60, 750, 560}, {-160, -140, 640, 480}},
  };
  for (const Case& c : cases) {
    ScreenRect r = c.in;
    KeepRectInside(&r, screen);
    EXPECT_EQ(r, c.out) << c.in.left << ", " << c.in.top;
  }
}

// The sides are tried in the order right, left, below, above, with one pixel between pop-up and
// anchor. An anchor ending at 120 puts the pop-up at 121. One that starts at 600 and ends at 640
// has no room to its right, so the pop-up ends at 599 and starts at 499. If no side has room, the
// pop-up stays where it began.
TEST(PlaceRectBeside, TakesTheFirstSideWithRoom) {
  const ScreenRect screen{0, 0, 640, 480};
  struct Case {
    const char* name;
    ScreenRect anchor, out;
  };
  // A 100 x 100 pop-up that starts at the anchor's top-left corner.
  const Case cases[] = {
      {"right", {100, 100, 120, 120}, {121, 100, 221, 200}},
      {"left: the anchor at the right edge", {600, 100, 640, 120}, {499, 100, 599, 200}},
      {"below: the anchor spans the width", {0, 100, 640, 120}, {0, 121, 100, 221}},
      {"above: the anchor spans the width at the bottom", {0, 400, 640, 470}, {0, 299, 100, 399}},
      {"inside: the anchor covers the screen", {0, 0, 640, 480}, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    ScreenRect r{c.anchor.left, c.anchor.top, static_cast<std::int16_t>(c.anchor.left + 100),
                 static_cast<std::int16_t>(c.anchor.top + 100)};
    PlaceRectBeside(&r, screen, c.anchor);
    EXPECT_EQ(r, c.out) << c.name;
  }
}

TEST(PascalStrings, RoundTripInPlace) {
  struct Case {
    const char* text;
  };
  const Case cases[] = {{""}, {"a"}, {"Select layer color"}};
  for (const Case& c : cases) {
    char buffer[64] = {};
    std::strcpy(buffer, c.text);
    // The text moves up one byte to make room for its length in front. "Select layer color"
    // becomes the byte 18 followed by its 18 characters, which takes no more space than the text
    // with its closing zero did.
    CToPascalString(buffer);
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), std::strlen(c.text));
    EXPECT_EQ(std::memcmp(buffer + 1, c.text, std::strlen(c.text)), 0);
    PascalToCString(buffer);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST(PascalStrings, LengthZeroGivesTheEmptyText) {
  // The array has no closing zero after the letters, so the empty result has to come from the
  // length byte alone.
  char buffer[] = {0, 'x', 'y', 'z'};
  PascalToCString(buffer);
  EXPECT_STREQ(buffer, "");
}

TEST(PascalStrings, LengthByteKeepsTheLow8Bits) {
  char buffer[302] = {};
  std::memset(buffer, 'q', 300);
  CToPascalString(buffer);
  // 300 does not fit in a byte and leaves 300 - 256 = 44. All 300 characters are moved even so,
  // which is why the last one is found at index 300.
  EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 300 & 0xFF);
  EXPECT_EQ(buffer[300], 'q');
}

}  // namespace
}  // namespace qc
