// The drawing layer's cursors, the animated wait cursor on the fake clock,
// the program's font file and the font cache.
#include <gtest/gtest.h>

#include <vector>

#include "drawing_fixture.h"
#include "framework/stream.h"
#include "port_fixture.h"
#include "w16test/input_script.h"
#include "w16test/windows.h"

namespace qc {
namespace {

using testing::LayerSession;
using w16::testing::CurrentCursor;

// Checks what the drawing layer shows for cursor ids and what its font cache hands out. Each test
// opens a LayerSession, which starts the layer on a harness screen with a small cursor table. The
// cursor tests set a shape, move the fake clock with Advance and read the result back through
// Shown. The font tests compare the handles the cache returns and read the LOGFONT behind them.
constexpr w16::WORD kArrow = 32512;

// The cursor now as (system, id); (true, 0) while hidden.
std::pair<bool, int> Shown() {
  auto c = CurrentCursor();
  return c ? std::pair<bool, int>{c->system, c->id} : std::pair<bool, int>{true, 0};
}

TEST(CursorTest, IdsShowTheirCursorsAndMissingOnesTheArrow) {
  struct Case {
    int id;
    bool system;
    int shown;
  };
  // Of the program's own cursors asked for here only 10000 is in the fixture's table. Id 129 is in
  // that table too, as a wait frame, yet asking for it by id still gives the arrow.
  const Case cases[] = {
      {10000, false, 10000}, {10001, true, kArrow},  // missing from the resources
      {10012, true, kArrow}, {1, true, 32513},       {2, true, 32515},
      {0, true, kArrow},     {10013, true, kArrow},  {129, true, kArrow},
  };
  LayerSession layer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SetCursorShape(c.id);
    EXPECT_EQ(Shown(), (std::pair<bool, int>{c.system, c.shown}));
  }
}

TEST(CursorTest, TheWaitCursorSpinsOnlyWhenTheWaitLasts) {
  LayerSession layer;
  SetCursorShape(kCursorCross);
  const auto cross = Shown();
  // Within 30 units of 16 ms nothing changes, however often it is called.
  for (int step = 0; step < 30; ++step) {
    SetCursorShape(kCursorWait);
    EXPECT_EQ(Shown(), cross) << step;
    w16::testing::Advance(16);
  }
  // The loop checked units 0 to 29 and left the clock at 30 x 16 = 480 ms, so this call falls on
  // the limit itself.
  SetCursorShape(kCursorWait);
  EXPECT_EQ(Shown(), cross) << "still at the 30th unit";

  std::vector<int> frames;
  for (int step = 0; step < 120; ++step) {
    w16::testing::Advance(16);
    SetCursorShape(kCursorWait);
    // Calls within one frame collapse into one entry, so the list holds only the changes.
    if (frames.empty() || frames.back() != Shown().second) frames.push_back(Shown().second);
  }
  ASSERT_GE(frames.size(), 9u);
  // Seven frames, 128 to 134, and then the cycle starts again at 128.
  EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 9),
            (std::vector<int>{128, 129, 130, 131, 132, 133, 134, 128, 129}));
}

TEST(CursorTest, FramesComeAtMostEverySevenUnits) {
  LayerSession layer;
  SetCursorShape(kCursorWait);
  // 31 units is the first step past the limit of 30, so the first frame appears here; 6 units
  // later it still stands and the 7th brings 129.
  w16::testing::Advance(31 * 16);
  SetCursorShape(kCursorWait);
  ASSERT_EQ(Shown().second, 128);
  w16::testing::Advance(6 * 16);
  SetCursorShape(kCursorWait);
  EXPECT_EQ(Shown().second, 128);
  w16::testing::Advance(16);
  SetCursorShape(kCursorWait);
  EXPECT_EQ(Shown().second, 129);
}

TEST(CursorTest, StreamTransfersStepTheWaitCursor) {
  LayerSession layer;
  SetCursorShape(kCursorCross);
  Stream stream(kStreamWrite);
  std::uint32_t value = 7;
  EXPECT_EQ(stream.StreamTransferValue(&value, 4), 0);
  // The first transfer starts the wait. 40 units later the second one shows frame 128, with no
  // call to SetCursorShape for the wait cursor in this test.
  w16::testing::Advance(40 * 16);
  EXPECT_EQ(stream.StreamTransferValue(&value, 4), 0);
  EXPECT_EQ(Shown(), (std::pair<bool, int>{false, 128}));
}

TEST(FontTest, TheFontFileBesideTheProgramIsLoaded) {
  LayerSession layer;
  EXPECT_TRUE(FontFileLoaded());
  FreeFonts();
  EXPECT_FALSE(FontFileLoaded());
}

TEST(FontTest, FontsAreMadeOncePerNumberSizeAndStyle) {
  LayerSession layer;
  const w16::HFONT system{w16::HandleWord(w16::GetStockObject(w16::SYSTEM_FONT))};
  // Number 0 is the stock system font, whatever the size and style.
  EXPECT_EQ(GetCachedFont(0, 12, kStyleBold), system);
  const w16::HFONT dialog = GetCachedFont(1, 9, 0);
  ASSERT_FALSE(w16::IsNull(dialog));
  const w16::HFONT bold = GetCachedFont(1, 9, kStyleBold);
  EXPECT_NE(bold, dialog);
  // The bold font was asked for last, so this request has to search the list; the next one repeats
  // it and meets the last font.
  EXPECT_EQ(GetCachedFont(1, 9, 0), dialog) << "found in the list";
  EXPECT_EQ(GetCachedFont(1, 9, 0), dialog) << "the last font";
  EXPECT_NE(GetCachedFont(5, 9, 0), dialog) << "another number is another font";

  w16::LOGFONT font{};
  w16::GetObject(GetCachedFont(4, 9, kStyleItalic | kStyleUnderline), sizeof font, &font);
  // A negative height asks Windows for the character height without the internal leading.
  EXPECT_EQ(font.lfHeight, -9);
  EXPECT_EQ(font.lfWeight, 0);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_EQ(font.lfCharSet, w16::OEM_CHARSET);
  EXPECT_STREQ(font.lfFaceName, "QTimes");
  w16::GetObject(bold, sizeof font, &font);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfCharSet, w16::ANSI_CHARSET);
  EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");

  FreeFonts();
  EXPECT_EQ(w16::GetObject(dialog, sizeof font, &font), 0) << "freed with the list";
}

TEST(FontTest, TextIsMeasuredInTheSelectedFont) {
  LayerSession layer;
  testing::BitmapPort port(64, 32);
  testing::Drawing drawing(port);
  SetFont(125, 16, 0);
  // Start 1 and count 2 leave out both x's: 2 x 17 = 34.
  EXPECT_EQ(TextWidth("xAAx", 1, 2), 34) << "two button glyphs 17 wide";
  SetFont(0, 0, 0);
  EXPECT_GT(TextWidth("AA", 0, 2), 0);
  EXPECT_NE(TextWidth("AA", 0, 2), 34);
}

}  // namespace
}  // namespace qc
