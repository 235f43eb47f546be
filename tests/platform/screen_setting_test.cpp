/*
 * Checks how ParseScreenSetting reads a screen value as a size, a depth or both. Accepted values
 * are compared field by field, with an absent width or height read as 0; refused ones must give no
 * setting and an error text that names W16_SCREEN.
 */
#include <string>

#include <gtest/gtest.h>

#include "gdi/virtual_screen.h"

namespace w16::detail {
namespace {

TEST(ScreenSettingTest, SizesAndDepths) {
  struct Case {
    const char* value;
    int width, height;  // 0: not given
    std::optional<PixelFormat> format;
  } cases[] = {
      {"1024x768", 1024, 768, std::nullopt},
      {"800x600x8", 800, 600, PixelFormat::Index8},
      {"640X480X4", 640, 480, PixelFormat::Planar4},
      {"16", 0, 0, PixelFormat::Rgb565},
      {"24", 0, 0, PixelFormat::Rgb24},
      {"32", 0, 0, PixelFormat::Rgb32},
  };
  for (const Case& c : cases) {
    std::optional<ScreenSetting> s = ParseScreenSetting(c.value, nullptr);
    ASSERT_TRUE(s.has_value()) << c.value;
    EXPECT_EQ(s->width.value_or(0), c.width) << c.value;
    EXPECT_EQ(s->height.value_or(0), c.height) << c.value;
    EXPECT_EQ(s->format, c.format) << c.value;
  }
}

TEST(ScreenSettingTest, MalformedValuesAreRefusedWithAReason) {
  // Among the near misses, 12 and 15 are numbers but not accepted depths, and 40000x300 has the
  // right form, so its size is what refuses it.
  for (const char* value : {"", "x", "1024x", "x768", "12", "1024x768x15", "-5", "800x600x8x1", "99999999x2",
                            "40000x300", "800 x 600", "800x 600", "abc"}) {
    std::string error;
    EXPECT_FALSE(ParseScreenSetting(value, &error).has_value()) << value;
    EXPECT_NE(error.find("W16_SCREEN"), std::string::npos) << value;
  }
}

}  // namespace
}  // namespace w16::detail
