/*
 * Keeps the single screen surface and sets it up from the user's setting string. Screen makes the
 * object on first use; ConfigureScreen parses the setting and passes size and format to Reset,
 * filling in defaults. Reset and Resize build the new surface before dropping the old one, so
 * failure changes nothing, while success invalidates references obtained from Pixels.
 */
#include "gdi/virtual_screen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace w16::detail {

VirtualScreen::VirtualScreen() {
  surface_ = Surface::Create(kMinScreenWidth, kMinScreenHeight, PixelFormat::Rgb32);
  palette_.Reset();
}

VirtualScreen& Screen() {
  static VirtualScreen screen;
  return screen;
}

bool VirtualScreen::Reset(int width, int height, PixelFormat format) {
  auto s = Surface::Create(std::max(width, kMinScreenWidth), std::max(height, kMinScreenHeight), format);
  if (!s) return false;
  surface_ = std::move(s);
  palette_.Reset();
  // Reset also undoes SetReportsBitBlt, whereas Resize keeps that choice.
  reportsBitBlt_ = true;
  return true;
}

bool VirtualScreen::Resize(int width, int height) {
  auto s = Surface::Create(std::max(width, kMinScreenWidth), std::max(height, kMinScreenHeight), Format());
  if (!s) return false;
  surface_ = std::move(s);
  return true;
}

namespace {

// Depth 4 means the planar form and 16 means 5-6-5; Packed4, Rgb555 and Mono1 cannot be chosen
// this way.
std::optional<PixelFormat> DepthFormat(long depth) {
  switch (depth) {
    case 4: return PixelFormat::Planar4;
    case 8: return PixelFormat::Index8;
    case 16: return PixelFormat::Rgb565;
    case 24: return PixelFormat::Rgb24;
    case 32: return PixelFormat::Rgb32;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<ScreenSetting> ParseScreenSetting(const std::string& value, std::string* error) {
  std::vector<long> numbers;
  std::size_t pos = 0;
  // The test includes the end so that "640x" yields an empty last part and is refused, as is an
  // empty string.
  while (pos <= value.size()) {
    std::size_t end = value.find_first_of("xX", pos);
    if (end == std::string::npos) end = value.size();
    std::string part = value.substr(pos, end - pos);
    char* stop = nullptr;
    // Demanding a leading digit rejects the signs and blanks strtol would accept, and six
    // characters cannot overflow a long.
    bool digits = !part.empty() && part.size() <= 6 && std::isdigit(static_cast<unsigned char>(part[0]));
    long n = digits ? std::strtol(part.c_str(), &stop, 10) : -1;
    // When digits is false, n is -1 and the null stop is not read.
    if (n <= 0 || *stop != '\0') {
      if (error) *error = "W16_SCREEN \"" + value + "\" is not WxH, WxHxD or D";
      return std::nullopt;
    }
    numbers.push_back(n);
    pos = end + 1;
  }
  ScreenSetting setting;
  if (numbers.size() == 2 || numbers.size() == 3) {
    if (numbers[0] > kMaxSurfaceSide || numbers[1] > kMaxSurfaceSide) {
      if (error) *error = "W16_SCREEN \"" + value + "\" is larger than a screen can be";
      return std::nullopt;
    }
    setting.width = static_cast<int>(numbers[0]);
    setting.height = static_cast<int>(numbers[1]);
  }
  // A lone number is a depth, not a width.
  if (numbers.size() == 1 || numbers.size() == 3) {
    setting.format = DepthFormat(numbers.back());
    if (!setting.format) {
      if (error) *error = "W16_SCREEN depth " + std::to_string(numbers.back()) + " is not one of 4, 8, 16, 24, 32";
      return std::nullopt;
    }
  }
  if (numbers.size() > 3) {
    if (error) *error = "W16_SCREEN \"" + value + "\" is not WxH, WxHxD or D";
    return std::nullopt;
  }
  return setting;
}

bool ConfigureScreen(const char* setting, std::string* error) {
  if (!setting) return true;
  std::optional<ScreenSetting> s = ParseScreenSetting(setting, error);
  if (!s) return false;
  // "16" gives 1024 x 768 in 5-6-5. Parsing accepts 32767x32767, but at 32 bits Reset fails on the
  // memory limit.
  if (!Screen().Reset(s->width.value_or(kDefaultScreenWidth), s->height.value_or(kDefaultScreenHeight),
                      s->format.value_or(PixelFormat::Rgb32))) {
    if (error) *error = std::string("the screen of W16_SCREEN \"") + setting + "\" cannot be made";
    return false;
  }
  return true;
}

}  // namespace w16::detail
