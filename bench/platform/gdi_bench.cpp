// GDI speed: whole-screen copies and fills, many small polygons, many short
// texts, on a 1024 x 768 screen at 32 bits.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "w16/gdi.h"
#include "w16test/session.h"
#include "bench_screen.h"

namespace {

using namespace w16;

using w16::bench::Screen1024;

// The yardstick: a plain copy of the same bytes.
void BM_MemcpyScreenBytes(benchmark::State& state) {
  // Filling both buffers touches their pages before the timing, so first-use page faults stay out
  // of it.
  std::vector<unsigned char> a(1024 * 768 * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    // Makes the compiler treat the copied bytes as read, so it cannot drop the copy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(a.size()));
}
BENCHMARK(BM_MemcpyScreenBytes);

void BM_BitBltSrcCopy1024x768(benchmark::State& state) {
  w16::testing::Session session(Screen1024());
  HDC screen = GetDC(HWND{});
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1024, 768);
  HBITMAP old = SelectObject(memory, bitmap);
  for (auto _ : state) BitBlt(screen, 0, 0, 1024, 768, memory, 0, 0, SRCCOPY);
  // Counts the same 3,145,728 bytes a turn as the memcpy benchmark, so the two rates compare
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1024 * 768 * 4);
  // The bitmap has to leave the memory DC before it is deleted: GDI does not delete a bitmap that
  // is still selected.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(HWND{}, screen);
}
BENCHMARK(BM_BitBltSrcCopy1024x768);

// The four-plane screen: copies and fills at full screen.
void BM_Planar4BitBltAndFill1024x768(benchmark::State& state) {
  w16::testing::SessionOptions options = Screen1024();
  options.format = w16::testing::ScreenFormat::Planar4;
  w16::testing::Session session(options);
  HDC screen = GetDC(HWND{});
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1024, 768);
  HBITMAP old = SelectObject(memory, bitmap);
  RECT all{0, 0, 1024, 768};
  for (auto _ : state) {
    // The fill is inside the loop, so the reported time is the sum of one fill and one copy.
    FillRect(memory, &all, HBRUSH{HandleWord(GetStockObject(BLACK_BRUSH))});
    // Starting at x = 3 puts source and destination at different bit positions within a plane's
    // bytes, so the copy cannot be a plain move of whole bytes. The width of 1021 ends it exactly
    // at the right edge, 3 + 1021 = 1024.
    BitBlt(screen, 3, 0, 1021, 768, memory, 0, 0, SRCCOPY);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(HWND{}, screen);
}
BENCHMARK(BM_Planar4BitBltAndFill1024x768);

// The masked-copy steps run the general ternary path.
void BM_BitBltSrcAnd1024x768(benchmark::State& state) {
  w16::testing::Session session(Screen1024());
  HDC screen = GetDC(HWND{});
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1024, 768);
  HBITMAP old = SelectObject(memory, bitmap);
  // SRCAND needs the destination's pixels as well as the source's. The picture settles after the
  // first turn, since ANDing the same source in again changes nothing.
  for (auto _ : state) BitBlt(screen, 0, 0, 1024, 768, memory, 0, 0, SRCAND);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(HWND{}, screen);
}
BENCHMARK(BM_BitBltSrcAnd1024x768);

void BM_PatBlt1024x768(benchmark::State& state) {
  w16::testing::Session session(Screen1024());
  HDC screen = GetDC(HWND{});
  HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
  SelectObject(screen, brush);
  for (auto _ : state) PatBlt(screen, 0, 0, 1024, 768, PATCOPY);
  // A stock brush takes the place of the created one, which must not be selected when it is
  // deleted.
  SelectObject(screen, HBRUSH{HandleWord(GetStockObject(WHITE_BRUSH))});
  DeleteObject(brush);
  ReleaseDC(HWND{}, screen);
}
BENCHMARK(BM_PatBlt1024x768);

void BM_Polygon1000SmallTriangles(benchmark::State& state) {
  w16::testing::Session session(Screen1024());
  HDC screen = GetDC(HWND{});
  // Without a pen no outline is drawn, so the time is that of the fills alone.
  SelectObject(screen, HPEN{HandleWord(GetStockObject(NULL_PEN))});
  HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
  SelectObject(screen, brush);
  SetPolyFillMode(screen, WINDING);
  // The fixed seed gives the same triangles on every run of a build, which keeps timings
  // comparable.
  std::mt19937 random(1);
  std::uniform_int_distribution<int> x(0, 1000), y(0, 740), d(-20, 20);
  std::vector<POINT> points;
  for (int i = 0; i < 1000; ++i) {
    POINT a{x(random), y(random)};
    points.push_back(a);
    // Braced initializers are evaluated left to right, so the order of the random draws is fixed.
    // This corner lies 10 to 30 pixels right of the first and up to 20 above or below it; the next
    // lies 10 to 30 below. Some corners pass the screen's edge, as x can reach 1000 + 30.
    points.push_back(POINT{a.x + 20 + d(random) / 2, a.y + d(random)});
    points.push_back(POINT{a.x + d(random), a.y + 20 + d(random) / 2});
  }
  // Triangle i is points 3i to 3i + 2, all made beforehand, so only the drawing is timed.
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) Polygon(screen, &points[3 * static_cast<std::size_t>(i)], 3);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
  SelectObject(screen, HBRUSH{HandleWord(GetStockObject(WHITE_BRUSH))});
  DeleteObject(brush);
  ReleaseDC(HWND{}, screen);
}
BENCHMARK(BM_Polygon1000SmallTriangles);

// The plan views' wireframes: many short lines.
void BM_LineTo1000ShortLines(benchmark::State& state) {
  w16::testing::Session session(Screen1024());
  HDC screen = GetDC(HWND{});
  for (auto _ : state) {
    // LineTo moves the current position, so going back to the start makes every turn draw the same
    // path.
    MoveToEx(screen, 10, 10, nullptr);
    // Most steps are 37 across and 53 down, about 65 pixels. The remainders keep x within 10 to
    // 1009 and y within 10 to 709, all on the screen; where one wraps, the line runs back across
    // it.
    for (int i = 0; i < 1000; ++i) LineTo(screen, 10 + (i * 37) % 1000, 10 + (i * 53) % 700);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
  ReleaseDC(HWND{}, screen);
}
BENCHMARK(BM_LineTo1000ShortLines);

void BM_TextOut1000ShortStrings(benchmark::State& state) {
  w16::testing::Session session(Screen1024());
  HDC screen = GetDC(HWND{});
  // A negative height asks for the character height, without the internal leading, rather than the
  // cell height.
  HFONT font = CreateFont(-9, 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  SelectObject(screen, font);
  // The texts form 20 columns and 50 rows; the last, i = 999, starts at (950, 735), still on the
  // screen.
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) TextOut(screen, (i % 20) * 50, (i / 20) * 15, "12.5 mm", 7);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
  SelectObject(screen, HFONT{HandleWord(GetStockObject(SYSTEM_FONT))});
  DeleteObject(font);
  ReleaseDC(HWND{}, screen);
}
BENCHMARK(BM_TextOut1000ShortStrings);

}  // namespace
