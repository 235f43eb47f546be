// Read-back of the screen, bitmaps and DCs as images, PNG files, and the
// comparison of images with golden files beside the test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "w16/gdi.h"

namespace w16::testing {

// An image: pixel values with their colour table for index formats (so that
// the values themselves are compared), RGB (0x00BBGGRR) otherwise.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> palette;  // empty for RGB images
  std::vector<std::uint32_t> pixels;

  bool Indexed() const { return !palette.empty(); }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  COLORREF RgbAt(int x, int y) const { return Indexed() ? palette[At(x, y)] : At(x, y); }
};

// The whole screen, or a rectangle of it (screen pixels, clipped to it).
Image ReadScreen();
Image ReadScreen(const RECT& rect);
// A bitmap by handle (also while it is selected into a DC); empty when the
// handle is not a bitmap.
Image ReadBitmap(HBITMAP bitmap);
// A rectangle of a DC's surface, in the DC's logical coordinates.
Image ReadDC(HDC hdc, const RECT& rect);

// PNG files; a non-empty note travels in a text chunk (golden files carry
// the font fingerprint in it).
// The 256 entries of the 8-bit screen's system palette as they stand.
std::vector<COLORREF> ReadSystemPalette();

bool WritePng(const Image& image, const std::string& path, const std::string& note = "");
std::optional<Image> ReadPng(const std::string& path, std::string* note = nullptr);

// Compares exactly with `name`.png beside the test (the working directory).
// On a mismatch writes name.actual.png, name.expected.png and name.diff.png
// to the test output directory and reports the number and bounding box of
// the differing pixels, or that the fonts differ from those the golden file
// was made with. With W16_UPDATE_GOLDEN=1 rewrites the golden file.
::testing::AssertionResult MatchesGolden(const Image& image, const std::string& name);
// The non-fatal assertion of MatchesGolden.
void ExpectImage(const Image& image, const std::string& name);

}  // namespace w16::testing
