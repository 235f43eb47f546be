// Ports for the drawing tests: a port on a memory DC holding a bitmap of the
// screen's format (or monochrome), locked the way the program's ports lock,
// and a port without a DC.
#pragma once

#include <gtest/gtest.h>

#include "framework/color_matching.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "w16/gdi.h"
#include "w16test/image.h"

namespace qc::testing {

class BitmapPort : public GraphicsPort {
 public:
  BitmapPort(int width, int height, bool monochrome = false) : GraphicsPort(kPortOffscreen, kDepthFromPort) {
    w16::HDC screen = w16::GetDC(w16::HWND{});
    dc = CreateDrawingMemoryDC(screen);
    bitmap_ = monochrome ? w16::CreateBitmap(width, height, 1, 1, nullptr)
                         : w16::CreateCompatibleBitmap(screen, width, height);
    w16::ReleaseDC(w16::HWND{}, screen);
    originalBitmap = w16::SelectObject(dc, bitmap_);
    bounds = {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    const w16::RECT all{0, 0, width, height};
    w16::FillRect(dc, &all, w16::HBRUSH{w16::HandleWord(w16::GetStockObject(w16::WHITE_BRUSH))});
  }
  ~BitmapPort() override {
    w16::SelectObject(dc, originalBitmap);
    w16::DeleteDC(dc);
    w16::DeleteObject(bitmap_);
  }

  w16::HDC GetPortDC(ScreenRect* out) override {
    if (out) *out = bounds;
    return dc;
  }
  std::int16_t Lock() override {
    if (lockCount++ == 0) {
      PortSelectDefaults(*this);
      SetCurrentDC(dc);
    }
    return 0;
  }
  void Unlock() override {
    if (lockCount > 0 && --lockCount == 0) PortRestoreDefaults(*this);
  }

  // Fills the record's description of this port's bitmap as a device.
  void DescribeDevice(DeviceColorRecord& record) const {
    w16::BITMAP bm{};
    w16::GetObject(bitmap_, sizeof bm, &bm);
    record.planes = bm.bmPlanes;
    record.bitsPerPixel = bm.bmBitsPixel;
    record.directAccess = true;
    record.row0 = static_cast<std::uint8_t*>(bm.bmBits);
    record.rowBytes = bm.bmWidthBytes;
  }

  w16::HBITMAP bitmap() const { return bitmap_; }
  w16::testing::Image Read() const { return w16::testing::ReadBitmap(bitmap_); }

 private:
  w16::HBITMAP bitmap_{};
};

// Draws between Lock and Unlock.
class Drawing {
 public:
  explicit Drawing(GraphicsPort& port) : port_(port) { port_.Lock(); }
  ~Drawing() { port_.Unlock(); }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

 private:
  GraphicsPort& port_;
};

inline constexpr RGBColor kRed{0xFFFF, 0, 0};
inline constexpr RGBColor kBlue{0, 0, 0xFFFF};
inline constexpr RGBColor kBlackColor{0, 0, 0};
inline constexpr RGBColor kWhiteColor{0xFFFF, 0xFFFF, 0xFFFF};

}  // namespace qc::testing
