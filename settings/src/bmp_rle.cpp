// The RLE8 and RLE4 row encoders of the BMP writer. Both look only at the
// row's own pixels, so rows of any width, down to one pixel, decode to
// exactly that width.
//
// Codes: (n, v) n pixels of v (at 4 bits alternating the two nibbles of v);
// (0, n, data, pad) n pixels as they stand, padded to an even byte count.
#include <cstdint>

#include "settings/bmp_writer.h"

namespace qc {
namespace {

constexpr std::int32_t kLongestCode = 255;  // pixels in one run or absolute code
constexpr std::int32_t kFirstAbsolute = 3;  // shorter literals are written as runs

class CodeWriter {
 public:
  explicit CodeWriter(std::uint8_t* out) : out_(out) {}
  void Put(std::uint8_t byte) { out_[n_++] = byte; }
  void Pad() {
    if (n_ & 1) Put(0);
  }
  std::int32_t Written() const { return n_; }

 private:
  std::uint8_t* out_;
  std::int32_t n_ = 0;
};

// Pixels held back until a run ends them.
struct Literal {
  std::int32_t start = 0;
  std::int32_t count = 0;
};

void FlushLiteral8(CodeWriter& w, const std::uint8_t* row, Literal& literal) {
  if (literal.count >= kFirstAbsolute) {
    w.Put(0);
    w.Put(static_cast<std::uint8_t>(literal.count));
    for (std::int32_t k = 0; k < literal.count; ++k) w.Put(row[literal.start + k]);
    w.Pad();
  } else {
    for (std::int32_t k = 0; k < literal.count; ++k) {
      w.Put(1);
      w.Put(row[literal.start + k]);
    }
  }
  literal.count = 0;
}

std::uint8_t Nibble(const std::uint8_t* row, std::int32_t k) {
  return static_cast<std::uint8_t>((k & 1) ? row[k >> 1] & 0x0F : row[k >> 1] >> 4);
}

// Some readers take an absolute run's byte count as half its pixels,
// rounded down, and lose the last pixel of an odd one: absolute runs here
// are even, and an odd pixel goes out as a run of its own.
void FlushLiteral4(CodeWriter& w, const std::uint8_t* row, Literal& literal) {
  const std::int32_t n = literal.count;
  auto pair = [&](std::int32_t k, std::int32_t end) {
    const std::uint8_t high = Nibble(row, literal.start + k);
    const std::uint8_t low = k + 1 < end ? Nibble(row, literal.start + k + 1) : 0;
    return static_cast<std::uint8_t>(high << 4 | low);
  };
  const std::int32_t absolute = n > kFirstAbsolute ? n & ~1 : 0;
  if (absolute > 0) {
    w.Put(0);
    w.Put(static_cast<std::uint8_t>(absolute));
    for (std::int32_t k = 0; k < absolute; k += 2) w.Put(pair(k, absolute));
    w.Pad();
  }
  // What is left, one or two pixels per run.
  for (std::int32_t k = absolute; k < n; k += 2) {
    const std::int32_t count = n - k >= 2 ? 2 : 1;
    w.Put(static_cast<std::uint8_t>(count));
    w.Put(pair(k, k + count));
  }
  literal.count = 0;
}

}  // namespace

std::int32_t RleRowCapacity(std::int32_t width) { return width > 0 ? 2 * width : 0; }

std::int32_t EncodeRle8Row(const std::uint8_t* row, std::int32_t width, std::uint8_t* out) {
  CodeWriter w(out);
  Literal literal;
  for (std::int32_t i = 0; i < width;) {
    std::int32_t run = 1;
    while (i + run < width && run < kLongestCode && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      FlushLiteral8(w, row, literal);
      w.Put(static_cast<std::uint8_t>(run));
      w.Put(row[i]);
      i += run;
      continue;
    }
    if (literal.count == 0) literal.start = i;
    ++i;
    if (++literal.count == kLongestCode) FlushLiteral8(w, row, literal);
  }
  FlushLiteral8(w, row, literal);
  return w.Written();
}

std::int32_t EncodeRle4Row(const std::uint8_t* row, std::int32_t width, std::uint8_t* out) {
  CodeWriter w(out);
  Literal literal;
  for (std::int32_t i = 0; i < width;) {
    // Pixels that alternate the first two: x y x y ...
    std::int32_t run = 1;
    while (i + run < width && run < kLongestCode && Nibble(row, i + run) == Nibble(row, i + (run & 1))) ++run;
    // A run of three starts fresh; breaking into a literal takes four.
    if (run >= (literal.count == 0 ? 3 : 4)) {
      FlushLiteral4(w, row, literal);
      w.Put(static_cast<std::uint8_t>(run));
      w.Put(static_cast<std::uint8_t>(Nibble(row, i) << 4 | (run > 1 ? Nibble(row, i + 1) : 0)));
      i += run;
      continue;
    }
    if (literal.count == 0) literal.start = i;
    ++i;
    if (++literal.count == kLongestCode) FlushLiteral4(w, row, literal);
  }
  FlushLiteral4(w, row, literal);
  return w.Written();
}

}  // namespace qc
