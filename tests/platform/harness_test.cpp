// The harness itself: PNG files, golden comparison and screen read-back.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "gdi_test_util.h"

namespace w16::testing {
namespace {

// Named per process, so that test runs of several build trees at once do not
// share files.
std::string TempFile(const char* name) {
  return (std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name)).string();
}

TEST(HarnessTest, PngFilesRoundTrip) {
  Image rgb{3, 2, {}, {RGB(1, 2, 3), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9), 0}};
  // With a palette the pixels are indexes into it; the first image has none, so its pixels are the
  // colours themselves.
  Image indexed{2, 2, {RGB(0, 0, 0), RGB(10, 20, 30), RGB(255, 255, 255)}, {0, 1, 2, 1}};
  for (const Image& image : {rgb, indexed}) {
    std::string path = TempFile("roundtrip.png");
    ASSERT_TRUE(WritePng(image, path));
    std::optional<Image> back = ReadPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, image.width);
    EXPECT_EQ(back->height, image.height);
    EXPECT_EQ(back->palette, image.palette);
    EXPECT_EQ(back->pixels, image.pixels);
  }
  EXPECT_FALSE(ReadPng(TempFile("missing.png")).has_value());
  // An image without pixels is refused, and the caller learns it from the result.
  EXPECT_FALSE(WritePng(Image{}, TempFile("empty.png")));
}

// Golden comparison itself, with golden updating turned off for the test.
class GoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, since the pointer from getenv may not survive unsetenv.
    if (const char* v = std::getenv("W16_UPDATE_GOLDEN")) saved_ = v;
    unsetenv("W16_UPDATE_GOLDEN");
  }
  void TearDown() override {
    // Put back only if it was set before, so that later tests in this process see the environment
    // as it was.
    if (saved_) setenv("W16_UPDATE_GOLDEN", saved_->c_str(), 1);
  }
  std::optional<std::string> saved_;
};

TEST_F(GoldenTest, MismatchesAreCountedAndBounded) {
  std::string name = TempFile("golden_case");
  Image image{4, 4, {}, std::vector<std::uint32_t>(16, RGB(255, 255, 255))};
  ASSERT_TRUE(WritePng(image, name + ".png"));
  EXPECT_TRUE(MatchesGolden(image, name));
  image.pixels[5] = 0;   // (1, 1)
  image.pixels[14] = 0;  // (2, 3)
  ::testing::AssertionResult result = MatchesGolden(image, name);
  EXPECT_FALSE(result);
  // The right and bottom bounds are exclusive: the last differing pixel, (2, 3), gives (3, 4).
  EXPECT_NE(std::string(result.message()).find("2 pixels differ within (1, 1) - (3, 4)"), std::string::npos)
      << result.message();
  // All of its pixels look white, as the golden file's do, so only the pixel format can make it
  // fail.
  Image indexed{4, 4, {RGB(255, 255, 255)}, std::vector<std::uint32_t>(16, 0)};
  EXPECT_FALSE(MatchesGolden(indexed, name)) << "an indexed image never matches an RGB golden file";
  // Removes a leftover, so that the golden file is surely absent.
  std::filesystem::remove(TempFile("no_such_golden.png"));
  EXPECT_FALSE(MatchesGolden(image, TempFile("no_such_golden")));
}

TEST_F(GoldenTest, OtherFontsAreReportedAsSuch) {
  std::string name = TempFile("golden_fonts");
  Image image{2, 1, {}, {RGB(1, 1, 1), RGB(2, 2, 2)}};
  // The third argument is a note kept in the PNG; ReadPng hands it back, and a failed comparison
  // uses it to report that the fonts differ.
  ASSERT_TRUE(WritePng(image, name + ".png", "FreeType 0.0.0; made elsewhere"));
  std::string note;
  ASSERT_TRUE(ReadPng(name + ".png", &note).has_value());
  EXPECT_EQ(note, "FreeType 0.0.0; made elsewhere");
  EXPECT_TRUE(MatchesGolden(image, name)) << "equal pixels match whatever the fonts";
  image.pixels[0] = 0;
  ::testing::AssertionResult result = MatchesGolden(image, name);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("the fonts differ"), std::string::npos) << result.message();
}

TEST(HarnessTest, ScreenDcDrawsOnTheScreen) {
  for (const FormatCase& f : kAllFormats) {
    // Each pixel format gets a fresh session, so each one starts from a black screen.
    Session session(WithFormat(f.format));
    HDC screen = GetDC(HWND{});
    RECT r{10, 20, 14, 22};
    FillRect(screen, &r, StockBrush(WHITE_BRUSH));
    Image all = ReadScreen();
    EXPECT_EQ(all.width, 640);
    EXPECT_EQ(all.height, 480);
    // Column 9 is just left of the filled rectangle, which covers columns 10 to 13 and rows 20 and
    // 21.
    EXPECT_EQ(all.RgbAt(9, 20), RGB(0, 0, 0)) << f.name << ": the screen starts black";
    Image part = ReadScreen(RECT{10, 20, 14, 22});
    ASSERT_EQ(part.width, 4);
    // Depending on the format, a pixel value is a palette index or the colour itself.
    for (std::uint32_t v : part.pixels) EXPECT_EQ(part.Indexed() ? part.palette[v] : v, RGB(255, 255, 255)) << f.name;
    Image viaDc = ReadDC(screen, RECT{10, 20, 14, 22});
    EXPECT_EQ(viaDc.pixels, part.pixels);
    EXPECT_EQ(ReleaseDC(HWND{}, screen), 1);
  }
}

}  // namespace
}  // namespace w16::testing
