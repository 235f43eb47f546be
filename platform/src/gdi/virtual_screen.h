// The one virtual screen: the surface that plays the display, its format, the
// 8-bit screen's system palette and the capabilities it reports.
#pragma once

#include <memory>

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

}  // namespace w16::detail
