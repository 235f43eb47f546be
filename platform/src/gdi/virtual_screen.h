// The one virtual screen: the surface that plays the display, its format, the
// 8-bit screen's system palette and the capabilities it reports.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gdi/colour.h"
#include "gdi/surface.h"

namespace w16::detail {

inline constexpr int kMinScreenWidth = 640;
inline constexpr int kMinScreenHeight = 480;

class VirtualScreen {
 public:
  int Width() const { return surface_->Width(); }
  int Height() const { return surface_->Height(); }
  PixelFormat Format() const { return surface_->Format(); }
  Surface& Pixels() { return *surface_; }
  SystemPalette& Palette() { return palette_; }
  bool ReportsBitBlt() const { return reportsBitBlt_; }
  void SetReportsBitBlt(bool on) { reportsBitBlt_ = on; }

  // A new screen of that size and format, black, with a fresh system
  // palette. Sizes below the minimum are raised to it. False when the
  // surface cannot be made (the old one stays).
  bool Reset(int width, int height, PixelFormat format);
  // Reallocates at a new size (at least the minimum), keeping the format and
  // the system palette; the contents start black.
  bool Resize(int width, int height);

 private:
  friend VirtualScreen& Screen();
  VirtualScreen();
  std::unique_ptr<Surface> surface_;
  SystemPalette palette_;
  bool reportsBitBlt_ = true;
};

// Made on first use: 640 x 480 at 32 bits until someone chooses otherwise.
VirtualScreen& Screen();

// The user setting W16_SCREEN: "WxH", "WxHxD" or "D", D one of 4 (four
// planes), 8, 16 (5-6-5), 24 or 32. A part not given is left out.
struct ScreenSetting {
  std::optional<int> width, height;
  std::optional<PixelFormat> format;
};
// Null for a malformed value (the message says why).
std::optional<ScreenSetting> ParseScreenSetting(const std::string& value, std::string* error);

// The size a setting without one gives.
inline constexpr int kDefaultScreenWidth = 1024;
inline constexpr int kDefaultScreenHeight = 768;
// Makes the screen the setting asks for (null: leaves it as it is); false
// with a message for a malformed setting.
bool ConfigureScreen(const char* setting, std::string* error);

}  // namespace w16::detail
