// Small helpers shared by the GDI tests: a memory DC holding a bitmap of a
// chosen format, released at the end of the test.
#pragma once

#include <gtest/gtest.h>

#include "w16/gdi.h"
#include "w16test/image.h"
#include "w16test/session.h"

namespace w16::testing {

class MemoryCanvas {
 public:
  // A bitmap of the screen's format (or monochrome), selected into a fresh
  // memory DC and cleared to white.
  MemoryCanvas(int width, int height, bool monochrome = false) {
    HDC screen = GetDC(HWND{});
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = monochrome ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(HWND{}, screen);
    original_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, HBRUSH{HandleWord(GetStockObject(WHITE_BRUSH))});
  }
  ~MemoryCanvas() {
    SelectObject(dc_, original_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  Image Read() const { return ReadBitmap(bitmap_); }
  COLORREF Rgb(int x, int y) const { return Read().RgbAt(x, y); }

 private:
  HDC dc_{};
  HBITMAP bitmap_{};
  HBITMAP original_{};
};

inline HBRUSH StockBrush(int index) { return HBRUSH{HandleWord(GetStockObject(index))}; }
inline HPEN StockPen(int index) { return HPEN{HandleWord(GetStockObject(index))}; }

// Every screen format with a short name for golden files.
struct FormatCase {
  ScreenFormat format;
  const char* name;
};
inline constexpr FormatCase kAllFormats[] = {
    {ScreenFormat::Planar4, "4p"}, {ScreenFormat::Packed4, "4"},   {ScreenFormat::Index8, "8"},
    {ScreenFormat::Rgb565, "565"}, {ScreenFormat::Rgb555, "555"}, {ScreenFormat::Rgb24, "24"},
    {ScreenFormat::Rgb32, "32"},
};

inline SessionOptions WithFormat(ScreenFormat f) {
  SessionOptions o;
  o.format = f;
  return o;
}

}  // namespace w16::testing
