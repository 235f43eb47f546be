// The port copy for ports without a DC: pixel by pixel through the
// offscreens' pixel operations, each destination pixel the mean of the
// source cell it covers.
#include <cstdint>

#include "framework/drawing.h"
#include "framework/fixed.h"
#include "framework/graphics_port.h"
#include "framework/offscreen.h"

namespace qc {
namespace {

// The source cell of destination index i (from the destination's edge):
// floor(i x scale) to floor((i + 1) x scale) past the source's edge in
// 16.16, at least one pixel.
struct Cell {
  int first;
  int end;
};

Cell CellOf(int i, Fixed scale, int sourceStart) {
  const int first = FixedMul(i * FixedOne, scale) >> 16;
  const int end = FixedMul((i + 1) * FixedOne, scale) >> 16;
  return {sourceStart + first, sourceStart + (end > first ? end : first + 1)};
}

struct ChannelSums {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  void Add(const RGBColor& c) {
    red += c.red;
    green += c.green;
    blue += c.blue;
  }
  RGBColor Mean(std::uint32_t n) const {
    return {static_cast<std::uint16_t>(red / n), static_cast<std::uint16_t>(green / n),
            static_cast<std::uint16_t>(blue / n)};
  }
};

// The mean of the cell's column means.
RGBColor CellMean(Q_Offscreen& source, const Cell& columns, const Cell& rows) {
  ChannelSums ofColumns;
  const auto rowCount = static_cast<std::uint32_t>(rows.end - rows.first);
  for (int x = columns.first; x < columns.end; ++x) {
    ChannelSums column;
    for (int y = rows.first; y < rows.end; ++y)
      column.Add(source.GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
    ofColumns.Add(column.Mean(rowCount));
  }
  return ofColumns.Mean(static_cast<std::uint32_t>(columns.end - columns.first));
}

}  // namespace

void SoftCopyPortRect(GraphicsPort& sourcePort, GraphicsPort& destinationPort, const ScreenRect& sourceRect,
                      const ScreenRect& destinationRect) {
  // Only offscreens have pixels to read and write one by one.
  auto* source = dynamic_cast<Q_Offscreen*>(&sourcePort);
  auto* destination = dynamic_cast<Q_Offscreen*>(&destinationPort);
  if (!source || !destination) return;
  const int sourceWidth = sourceRect.right - sourceRect.left;
  const int sourceHeight = sourceRect.bottom - sourceRect.top;
  const int destinationWidth = destinationRect.right - destinationRect.left;
  const int destinationHeight = destinationRect.bottom - destinationRect.top;
  if (sourceWidth <= 0 || sourceHeight <= 0 || destinationWidth <= 0 || destinationHeight <= 0) return;

  source->LockMemory();
  destination->LockMemory();
  ScreenRect unused{};
  w16::HDC sourceDC = source->GetPortDC(&unused);
  w16::HDC destinationDC = destination->GetPortDC(&unused);

  const Fixed sx = FixedDiv(sourceWidth, destinationWidth);
  const Fixed sy = FixedDiv(sourceHeight, destinationHeight);
  for (int j = 0; j < destinationHeight; ++j) {
    const Cell rows = CellOf(j, sy, sourceRect.top);
    for (int i = 0; i < destinationWidth; ++i) {
      const Cell columns = CellOf(i, sx, sourceRect.left);
      destination->SetPixel(static_cast<std::int16_t>(destinationRect.left + i),
                            static_cast<std::int16_t>(destinationRect.top + j), CellMean(*source, columns, rows));
    }
    SetCursorShape(kCursorWait);
  }

  destination->ReleasePortDC(destinationDC);
  source->ReleasePortDC(sourceDC);
  destination->UnlockMemory();
  source->UnlockMemory();
}

}  // namespace qc
