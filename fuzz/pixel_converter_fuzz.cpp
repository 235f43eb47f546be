// The pixel-depth converters on arbitrary rows: the first bytes choose the
// kind, the depths, the row width, the channel order and the piece length,
// the rest are the rows (and the colours of the table). Every pair of
// depths the kinds take is reached; the output is exactly the rows' size,
// so a write past it is caught.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "settings/pixel_converter.h"

namespace {

constexpr std::int16_t kIndexed[] = {1, 2, 4, 8};
constexpr std::int16_t kDirect[] = {16, 24, 32};
constexpr std::size_t kHeader = 6;
constexpr int kMaxWidth = 64;

std::int32_t RowBytes(int width, int depth) { return (width * depth + 7) / 8; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  const int kind = data[0] % 4;
  const bool indexedSource = kind < 2, indexedDestination = kind == 0 || kind == 3;
  const std::int16_t source = indexedSource ? kIndexed[data[1] % 4] : kDirect[data[1] % 3];
  const std::int16_t destination = indexedDestination ? kIndexed[data[2] % 4] : kDirect[data[2] % 3];
  const int width = data[3] % kMaxWidth + 1;
  const std::int16_t flag = data[4] & 1;
  const std::int32_t piece = data[5] + 1;
  std::vector<qc::RGBColor> colors;
  for (std::size_t i = kHeader; i + 5 < size && colors.size() < 256; i += 6)
    colors.push_back({static_cast<std::uint16_t>(data[i] << 8 | data[i + 1]),
                      static_cast<std::uint16_t>(data[i + 2] << 8 | data[i + 3]),
                      static_cast<std::uint16_t>(data[i + 4] << 8 | data[i + 5])});
  std::unique_ptr<qc::PixelConverter> converter;
  switch (kind) {
    case 0: converter = std::make_unique<qc::IndexedDepthConverter>(); break;
    case 1: converter = std::make_unique<qc::IndexedToDirectConverter>(); break;
    case 2: converter = std::make_unique<qc::DirectDepthConverter>(); break;
    default: converter = std::make_unique<qc::DirectToIndexedConverter>(); break;
  }
  if (qc::InitPixelConverter(*converter, source, destination, width, flag, colors) != 0) return 0;
  const std::vector<std::uint8_t> rows(data + kHeader, data + size);
  const std::int32_t count = static_cast<std::int32_t>(rows.size()) / RowBytes(width, source);
  std::vector<std::uint8_t> output(static_cast<std::size_t>(count * RowBytes(width, destination)));
  std::int32_t in = 0, out = 0;
  const std::int32_t length = count * RowBytes(width, source);
  for (std::int32_t start = 0; start < length; start += piece) {
    const std::int32_t end = std::min(start + piece, length);
    std::vector<std::uint8_t> chunk(rows.begin() + start, rows.begin() + end);
    std::int32_t at = 0;
    qc::ConvertPixels(*converter, chunk.data(), static_cast<std::int32_t>(chunk.size()), &at, output.data(),
                      static_cast<std::int32_t>(output.size()), &out);
    in += at;
  }
  if (in != length || out != static_cast<std::int32_t>(output.size())) std::abort();
  return 0;
}
