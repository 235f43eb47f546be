/*
 * Turns surfaces into Image values and compares them with golden PNG files. The screen, bitmap and
 * DC readers find their surface and pass it to ReadSurface, which clips the rectangle and keeps
 * raw indexes for formats with a colour table. MatchesGolden either rewrites the golden file or
 * checks size, kind and then pixels, in that order, and leaves images in the test output directory
 * for most mismatches.
 */
#include "w16test/image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "gdi/colour.h"
#include "gdi/dc_internal.h"
#include "gdi/font_engine.h"
#include "gdi/objects.h"
#include "gdi/virtual_screen.h"

namespace w16::testing {
namespace {

// A non-empty table is what makes an Image indexed, so the direct colour formats must return an
// empty one.
std::vector<COLORREF> ColourTable(detail::PixelFormat format) {
  using detail::PixelFormat;
  switch (format) {
    case PixelFormat::Mono1: return {RGB(0, 0, 0), RGB(255, 255, 255)};
    case PixelFormat::Planar4:
    case PixelFormat::Packed4: return {detail::kVgaColours.begin(), detail::kVgaColours.end()};
    case PixelFormat::Index8: {
      // Bitmaps use the screen's palette too. The copy keeps the image unchanged when the palette
      // changes later.
      auto& c = detail::Screen().Palette().colours;
      return {c.begin(), c.end()};
    }
    default: return {};
  }
}

// Right and bottom are exclusive. The rectangle {-5, 0, 10, 4} is clipped to {0, 0, 10, 4} and
// gives a 10 x 4 image whose first pixel is the clipped corner.
Image ReadSurface(const detail::Surface& s, RECT r) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, s.Width());
  r.bottom = std::min(r.bottom, s.Height());
  Image image;
  // Also catches reversed rectangles, whose negative width would turn into a huge size in the
  // reserve below.
  if (r.left >= r.right || r.top >= r.bottom) return image;
  image.width = r.right - r.left;
  image.height = r.bottom - r.top;
  image.palette = ColourTable(s.Format());
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  // Row by row, as Image::At computes its offset.
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      std::uint32_t v = s.Get(x, y);
      image.pixels.push_back(image.Indexed() ? v : detail::ValueToRgb(s.Format(), v, detail::Screen().Palette()));
    }
  }
  return image;
}

}  // namespace

Image ReadScreen() {
  auto& s = detail::Screen().Pixels();
  return ReadSurface(s, RECT{0, 0, s.Width(), s.Height()});
}

Image ReadScreen(const RECT& rect) { return ReadSurface(detail::Screen().Pixels(), rect); }

Image ReadBitmap(HBITMAP hBitmap) {
  detail::BitmapObject* bitmap = detail::FindBitmap(hBitmap);
  if (!bitmap) return {};
  return ReadSurface(*bitmap->surface, RECT{0, 0, bitmap->surface->Width(), bitmap->surface->Height()});
}

std::vector<COLORREF> ReadSystemPalette() {
  const auto& colours = detail::Screen().Palette().colours;
  return {colours.begin(), colours.end()};
}

// Both corners are converted to surface pixels, so the image's size can differ from the logical
// rectangle's. An unknown handle or a DC without a surface gives an empty image.
Image ReadDC(HDC hdc, const RECT& rect) {
  detail::DeviceContext* dc = detail::FindDc(hdc);
  if (!dc) return {};
  detail::Surface* s = detail::TargetSurface(*dc);
  if (!s) return {};
  return ReadSurface(*s, RECT{detail::SurfaceX(*dc, rect.left), detail::SurfaceY(*dc, rect.top),
                              detail::SurfaceX(*dc, rect.right), detail::SurfaceY(*dc, rect.bottom)});
}

namespace {

// Computed once per process, at first use.
const std::string& Fingerprint() {
  static const std::string fingerprint = detail::FontFingerprint();
  return fingerprint;
}

// Slashes become underscores so that no subdirectory is needed: "menus/file" gives
// "menus_file.actual.png".
std::string OutputPath(const std::string& name, const char* suffix) {
  std::string flat = name;
  std::replace(flat.begin(), flat.end(), '/', '_');
  return (std::filesystem::path(::testing::TempDir()) / (flat + suffix)).string();
}

}  // namespace

::testing::AssertionResult MatchesGolden(const Image& image, const std::string& name) {
  std::string golden = name + ".png";
  const char* update = std::getenv("W16_UPDATE_GOLDEN");
  // Just the value "1" updates; "0" or "true" still compares. An update succeeds without looking
  // at the old file.
  if (update && std::string(update) == "1") {
    if (!WritePng(image, golden, Fingerprint())) return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess();
  }
  std::string madeWith;
  std::optional<Image> expected = ReadPng(golden, &madeWith);
  if (!expected) {
    WritePng(image, OutputPath(name, ".actual.png"));
    return ::testing::AssertionFailure() << "no golden image " << golden << " (run with W16_UPDATE_GOLDEN=1 to make it)";
  }
  // Has to come before the pixel loop, which reads both images at the same coordinates, and At
  // checks no bounds.
  if (expected->width != image.width || expected->height != image.height) {
    WritePng(image, OutputPath(name, ".actual.png"));
    return ::testing::AssertionFailure() << golden << ": size " << image.width << " x " << image.height
                                         << ", expected " << expected->width << " x " << expected->height;
  }
  // An index and an RGB value are not comparable numbers.
  if (expected->Indexed() != image.Indexed()) {
    return ::testing::AssertionFailure() << golden << ": " << (image.Indexed() ? "indexed" : "RGB")
                                         << " image against a " << (expected->Indexed() ? "indexed" : "RGB")
                                         << " golden file";
  }
  long differing = 0;
  // Starts inside out so that the first differing pixel sets all four sides. Differences at (3, 5)
  // and (10, 6) give (3, 5) - (11, 7), with right and bottom exclusive.
  RECT box{image.width, image.height, 0, 0};
  // An RGB image, white where the two agree and red where they differ.
  Image diff{image.width, image.height, {}, std::vector<std::uint32_t>(image.pixels.size(), RGB(255, 255, 255))};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Indexed pixels must agree in index and in colour, so a changed palette entry counts where
      // a pixel uses it, while a change in an unused entry passes.
      bool same = image.At(x, y) == expected->At(x, y) &&
                  (!image.Indexed() || image.RgbAt(x, y) == expected->RgbAt(x, y));
      if (same) continue;
      ++differing;
      diff.pixels[static_cast<std::size_t>(y) * image.width + x] = RGB(255, 0, 0);
      box = RECT{std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                 std::max<int>(box.bottom, y + 1)};
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  WritePng(image, OutputPath(name, ".actual.png"));
  // Asked only after a mismatch, so equal images pass whatever the fonts. This branch leaves just
  // the actual image, since a diff would mostly show the other font.
  if (!madeWith.empty() && madeWith != Fingerprint()) {
    return ::testing::AssertionFailure() << golden << ": " << differing << " pixels differ, but the fonts differ too: "
                                         << "the golden file was made with [" << madeWith << "], this run has ["
                                         << Fingerprint() << "]";
  }
  WritePng(*expected, OutputPath(name, ".expected.png"));
  WritePng(diff, OutputPath(name, ".diff.png"));
  return ::testing::AssertionFailure() << golden << ": " << differing << " pixels differ within (" << box.left << ", "
                                       << box.top << ") - (" << box.right << ", " << box.bottom << "); images in "
                                       << ::testing::TempDir();
}

void ExpectImage(const Image& image, const std::string& name) { EXPECT_TRUE(MatchesGolden(image, name)); }

}  // namespace w16::testing
