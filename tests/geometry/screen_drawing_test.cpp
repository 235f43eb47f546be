#include "geometry/screen_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../platform/gdi_test_util.h"
#include "geometry/trigonometry.h"

namespace qc {
namespace {

using w16::testing::MemoryCanvas;
using w16::testing::Session;

constexpr w16::COLORREF kBlack = 0x000000;
constexpr w16::COLORREF kWhite = 0xFFFFFF;

TEST(DrawShadowBox, ErasesFramesAndShadows) {
  Session session;
  MemoryCanvas canvas(40, 40);
  const w16::RECT all{0, 0, 40, 40};
  w16::FillRect(canvas.dc(), &all, w16::testing::StockBrush(w16::GRAY_BRUSH));
  DrawShadowBox(canvas.dc(), {5, 5, 25, 20});
  const w16::testing::Image image = canvas.Read();
  const w16::COLORREF gray = image.RgbAt(0, 0);
  struct Pixel {
    int x, y;
    w16::COLORREF colour;
  };
  const Pixel pixels[] = {
      {10, 10, kWhite},  // erased inside
      {5, 5, kBlack},    {24, 5, kBlack}, {24, 19, kBlack}, {5, 19, kBlack}, {5, 12, kBlack},  // the frame
      {25, 5, gray},     // right and bottom lie outside the rectangle
      {7, 20, kBlack},   {25, 20, kBlack}, {25, 8, kBlack},  // the shadow along the bottom and up the right
      {6, 20, gray},     // the shadow starts two in
      {25, 7, gray},     // and stops at top + 2
  };
  for (const auto& p : pixels) EXPECT_EQ(image.RgbAt(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST(FrameRectFromPoints, OutlineOfTheSpannedRectangle) {
  Session session;
  MemoryCanvas canvas(20, 20);
  FrameRectFromPoints(canvas.dc(), {12, 3}, {4, 15});
  const w16::testing::Image image = canvas.Read();
  for (const auto& [x, y] : {std::pair{4, 3}, {12, 3}, {12, 15}, {4, 15}, {8, 3}, {12, 9}, {8, 15}, {4, 9}}) {
    EXPECT_EQ(image.RgbAt(x, y), kBlack) << x << ", " << y;
  }
  EXPECT_EQ(image.RgbAt(8, 9), kWhite);
  EXPECT_EQ(image.RgbAt(13, 3), kWhite);
}

TEST(TruncateTextToWidth, CutsWithAnEllipsis) {
  Session session;
  MemoryCanvas canvas(8, 8);
  const auto width = [&](const std::string& s) {
    w16::SIZE size{};
    w16::GetTextExtentPoint(canvas.dc(), s.c_str(), static_cast<int>(s.size()), &size);
    return static_cast<int>(size.cx);
  };
  struct Case {
    std::string text;
    int limit;
    std::string result;
  };
  const Case cases[] = {
      {"Hello world", width("Hello world"), "Hello world"},  // fits exactly: unchanged
      {"Hello world", width("Hello..."), "Hello..."},
      {"Hello world", width("Hello...") - 1, "Hell..."},
      {"Hello world", 0, "..."},  // the ellipsis alone, though too wide
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    TruncateTextToWidth(canvas.dc(), text, c.limit);
    EXPECT_EQ(text, c.result) << c.text << " in " << c.limit;
  }
  // Very long texts keep at most 252 characters.
  std::string text(300, 'i');
  TruncateTextToWidth(canvas.dc(), text, 1 << 30);
  EXPECT_EQ(text, std::string(252, 'i'));
}

// A 4 x 2 source: columns of black, white, black, white.
class StretchSource {
 public:
  StretchSource() : canvas_(4, 2) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; x += 2) w16::SetPixel(canvas_.dc(), x, y, kBlack);
    }
  }
  w16::HDC dc() const { return canvas_.dc(); }

 private:
  MemoryCanvas canvas_;
};

TEST(StretchBltClamped, InRangeAndBeyond) {
  Session session;
  StretchSource source;
  const ScreenRect bounds{0, 0, 4, 2};
  {
    MemoryCanvas canvas(20, 10);
    w16::SetStretchBltMode(canvas.dc(), w16::BLACKONWHITE);
    StretchBltClamped(canvas.dc(), source.dc(), bounds, {0, 0, 4, 8});  // each source column two wide
    EXPECT_EQ(w16::GetStretchBltMode(canvas.dc()), w16::BLACKONWHITE);
    EXPECT_EQ(canvas.Rgb(0, 0), kBlack);
    EXPECT_EQ(canvas.Rgb(1, 3), kBlack);
    EXPECT_EQ(canvas.Rgb(2, 0), kWhite);
    EXPECT_EQ(canvas.Rgb(4, 2), kBlack);
    EXPECT_EQ(canvas.Rgb(8, 0), kWhite);  // right of the destination
  }
  {
    // Zoomed in far: each source column 40000 pixels wide, the image placed
    // at -60000, so columns 1 (white) and 2 (black, from 20000 on) fall
    // across the range and the visible part starts white.
    MemoryCanvas canvas(20, 10);
    const w16::RECT all{0, 0, 20, 10};
    w16::FillRect(canvas.dc(), &all, w16::testing::StockBrush(w16::GRAY_BRUSH));
    const w16::COLORREF gray = canvas.Rgb(0, 0);
    StretchBltClamped(canvas.dc(), source.dc(), bounds, {0, -60000, 6, 100000});
    EXPECT_EQ(canvas.Rgb(0, 0), kWhite);
    EXPECT_EQ(canvas.Rgb(19, 5), kWhite);
    EXPECT_EQ(canvas.Rgb(5, 6), gray);  // below the destination
  }
  {
    // The boundary between two columns inside the canvas stays in place:
    // source column 2 begins at -40000 + 2 x 20005 = 10.
    MemoryCanvas canvas(20, 10);
    StretchBltClamped(canvas.dc(), source.dc(), bounds, {0, -40000, 2, 40020});
    EXPECT_EQ(canvas.Rgb(9, 0), kWhite);
    EXPECT_EQ(canvas.Rgb(10, 0), kBlack);
    EXPECT_EQ(canvas.Rgb(19, 1), kBlack);
  }
  {
    // Entirely beyond the range, or reversed: nothing is drawn.
    MemoryCanvas canvas(20, 10);
    StretchBltClamped(canvas.dc(), source.dc(), bounds, {0, 40000, 4, 50000});
    StretchBltClamped(canvas.dc(), source.dc(), bounds, {0, 8, 4, 0});
    for (int x = 0; x < 20; ++x) EXPECT_EQ(canvas.Rgb(x, 0), kWhite) << x;
  }
}

TEST(RotatedBoxCorners, DrawsTheClosedOutline) {
  Session session;
  MemoryCanvas canvas(20, 20);
  const auto corners = RotatedBoxCorners({12, 14}, {2, 3}, 0, 0, 0, 0, canvas.dc());
  EXPECT_EQ(corners[2], (ScreenPoint{12, 14}));
  EXPECT_EQ(canvas.Rgb(2, 8), kBlack);    // A to corner 1, down the left
  EXPECT_EQ(canvas.Rgb(7, 14), kBlack);   // along the bottom
  EXPECT_EQ(canvas.Rgb(12, 8), kBlack);   // up the right
  EXPECT_EQ(canvas.Rgb(7, 3), kBlack);    // back along the top to A
  EXPECT_EQ(canvas.Rgb(7, 8), kWhite);
  MemoryCanvas untouched(20, 20);
  RotatedBoxCorners({12, 14}, {2, 3}, 0, 0, 0, 0);
  EXPECT_EQ(untouched.Rgb(2, 8), kWhite);
}

}  // namespace
}  // namespace qc
