// The row table of an offscreen's bitmap, from the address and stride that
// the platform gives for every bitmap.
#include <new>

#include "offscreen_internal.h"

namespace qc {
namespace {

constexpr std::int32_t kRowGrow = 1;
constexpr int kBitsPerByte = 8;

std::int16_t Fail(Q_Offscreen& port) {
  ForgetRows(port);
  return 0;
}

}  // namespace

void ForgetRows(Q_Offscreen& port) {
  if (port.rowArray) static_cast<void>(port.rowArray->ArraySetCount(0));  // shrinking keeps the block
  port.rowTable = nullptr;
  port.bitsStart = nullptr;
  port.bits = nullptr;
  port.directAccess = 0;
  port.directDepth = 0;
}

std::int16_t LockBitmapBits(Q_Offscreen& port, w16::HDC, w16::HBITMAP bitmap) {
  w16::BITMAP bm{};
  if (w16::IsNull(bitmap) || w16::GetObject(bitmap, sizeof bm, &bm) == 0) {
    port.width = port.bounds.right;
    port.height = port.bounds.bottom;
    port.widthBytes = static_cast<std::int16_t>(port.width / kBitsPerByte);
    port.planes = 1;
    port.bitsPerPixel = 1;
    port.planeStride = port.widthBytes;
    return Fail(port);
  }
  port.width = static_cast<std::int16_t>(bm.bmWidth);
  port.height = static_cast<std::int16_t>(bm.bmHeight);
  port.widthBytes = static_cast<std::int16_t>(bm.bmWidthBytes);
  port.planes = bm.bmPlanes;
  port.bitsPerPixel = bm.bmBitsPixel;
  // The planes of one row follow each other, each one plane row long.
  port.planeStride = port.widthBytes;
  if (!bm.bmBits) return Fail(port);

  if (!port.rowArray) {
    port.rowArray.reset(new (std::nothrow) DynamicArray(0, sizeof(std::uint8_t*), kRowGrow));
    if (!port.rowArray) return Fail(port);
  }
  if (port.rowArray->ArraySetCount(port.height) != kArrayOk) return Fail(port);
  auto* rows = static_cast<std::uint8_t**>(port.rowArray->ArrayData());
  auto* first = static_cast<std::uint8_t*>(bm.bmBits);
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(port.planes) * port.widthBytes;
  for (std::int32_t i = 0; i < port.height; ++i) rows[i] = first + i * stride;
  port.rowTable = rows;
  port.bitsStart = first;
  port.directAccess = 1;
  port.directDepth = static_cast<std::int16_t>(port.planes * port.bitsPerPixel);
  return 1;
}

}  // namespace qc
