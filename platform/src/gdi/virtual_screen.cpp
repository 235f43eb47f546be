#include "gdi/virtual_screen.h"

#include <algorithm>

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
  reportsBitBlt_ = true;
  return true;
}

bool VirtualScreen::Resize(int width, int height) {
  auto s = Surface::Create(std::max(width, kMinScreenWidth), std::max(height, kMinScreenHeight), Format());
  if (!s) return false;
  surface_ = std::move(s);
  return true;
}

}  // namespace w16::detail
