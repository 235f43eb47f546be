// The pixel-depth converters: set-up, the conversion of pieces of rows,
// and the tables of the indexed kinds and of direct to direct.
#include "settings/pixel_converter.h"

#include <algorithm>
#include <new>

#include "framework/show_alert.h"
#include "pixel_layouts.h"

namespace qc {
namespace {

constexpr int kBitsPerByte = 8;
constexpr int kByteValues = 256;
constexpr const char* kMemoryAlert = "There is not enough memory allocated to complete this operation.";

bool IsIndexed(int depth) { return depth == 1 || depth == 2 || depth == 4 || depth == 8; }
bool IsDirect(int depth) { return depth == 16 || depth == 24 || depth == 32; }
int DirectBytes(int depth) { return depth / kBitsPerByte; }

// Returns -1 so that a failing set-up step can alert and leave in one statement.
std::int16_t Refuse(const char* text) {
  ShowAlert(text);
  return -1;
}

// A zeroed byte table of that many entries, or null after the alert.
std::int16_t MakeTable(PixelConverter& converter, std::int32_t entries, std::int32_t entrySize) {
  // Kept for the lookups, which find entry v at v * entrySize.
  converter.entrySize = entrySize;
  auto* table = new (std::nothrow) DynamicArray(entries * entrySize, 1, 1);
  // Either the array object or its storage can fail; delete accepts null, so one branch covers
  // both.
  if (table == nullptr || table->ArrayData() == nullptr) {
    delete table;
    return Refuse(kMemoryAlert);
  }
  // The zeroes are needed: the widening table is built by OR-ing pixels into its entries.
  std::fill_n(static_cast<std::uint8_t*>(table->ArrayData()), entries * entrySize, std::uint8_t{0});
  converter.table.reset(table);
  return 0;
}

std::uint8_t* TableData(PixelConverter& converter) { return static_cast<std::uint8_t*>(converter.table->ArrayData()); }

// Pixel `pixel` of an indexed byte, most significant first.
int PixelOfByte(std::uint8_t byte, int pixel, int depth) {
  // For depth 2 and pixel 1 the shift is 8 - 2 * 2 = 4, so byte 0xB4 (10 11 01 00) gives 0xB & 3 =
  // 3.
  const int shift = kBitsPerByte - depth * (pixel + 1);
  return (byte >> shift) & ((1 << depth) - 1);
}

// The colour table entry as the layout's channels (their high bytes).
Channels ChannelsOf(const PixelConverter& converter, int index) {
  // A colour table shorter than the depth allows is accepted; the indexes past its end become
  // black.
  if (index >= static_cast<int>(converter.colors.size())) return {0, 0, 0};
  const RGBColor& c = converter.colors[static_cast<std::size_t>(index)];
  return {static_cast<std::uint8_t>(c.red >> 8), static_cast<std::uint8_t>(c.green >> 8),
          static_cast<std::uint8_t>(c.blue >> 8)};
}

// Writes one indexed value into the byte being packed; the byte goes out
// when full.
void PackIndexed(PixelConverter& c, std::uint8_t value, std::uint8_t* output, std::int32_t* outputPosition) {
  // At depth 4, value 0xA goes in at shift 4 and makes 0xA0; value 0x5 follows at shift 0 and
  // makes 0xA5, which completes the byte.
  c.outputByte = static_cast<std::uint8_t>(c.outputByte | (value << (kBitsPerByte - c.destinationDepth - c.outputBit)));
  // Written after each pixel, not just when full, so a partly filled byte is already in place when
  // a row or a call ends. The output position stays on it until it is complete.
  output[*outputPosition] = c.outputByte;
  c.outputBit += c.destinationDepth;
  if (c.outputBit == kBitsPerByte) {
    ++*outputPosition;
    c.outputBit = 0;
    c.outputByte = 0;
  }
}

// After a row's last pixel both sides move on to a byte of their own.
void EndRow(PixelConverter& c, std::int32_t* inputPosition, std::int32_t* outputPosition) {
  // A side whose bit count is 0 has already stepped past its last byte, so only a part-used byte
  // is skipped. A row of 10 one-bit pixels takes 2 bytes, and the 6 bits left over are not read as
  // pixels. Rows are padded to a byte, no further.
  c.rowPosition = 0;
  if (c.inputBit != 0) {
    c.inputBit = 0;
    ++*inputPosition;
  }
  if (c.outputBit != 0) {
    ++*outputPosition;
    c.outputBit = 0;
    c.outputByte = 0;
  }
}

}  // namespace

PixelConverter::~PixelConverter() = default;

// Resets the row, bit and carry state, so a converter can be set up again. The fields come before
// BuildTable, which reads the depths, the colours and the flag. A result other than 0 means the
// converter must not be used.
std::int16_t InitPixelConverter(PixelConverter& converter, std::int16_t sourceDepth, std::int16_t destinationDepth,
                                std::int32_t rowWidth, std::int16_t flag, const std::vector<RGBColor>& colors) {
  converter.sourceDepth = sourceDepth;
  converter.destinationDepth = destinationDepth;
  converter.rowWidth = rowWidth;
  converter.rowPosition = 0;
  converter.channelOrderFlag = flag;
  converter.colors = colors;
  converter.inputBit = converter.outputBit = converter.carried = 0;
  converter.outputByte = 0;
  converter.table.reset();
  // rowPosition is raised before it is compared with rowWidth, so a width of 0 or less would never
  // match and no row would end.
  if (rowWidth <= 0) return Refuse(kColorComplexityAlert);
  return converter.BuildTable();
}

// Converts as many whole pixels as input and output allow and returns their count. Both positions
// are advanced in place, while part-read pixels, part-filled bytes and the place in the row stay
// in the converter. A picture can thus arrive in pieces cut anywhere, provided they come in order.
std::int32_t ConvertPixels(PixelConverter& c, const std::uint8_t* input, std::int32_t inputLength,
                           std::int32_t* inputPosition, std::uint8_t* output, std::int32_t outputLength,
                           std::int32_t* outputPosition) {
  const bool indexedSource = IsIndexed(c.sourceDepth), indexedDestination = IsIndexed(c.destinationDepth);
  const int sourceBytes = indexedSource ? 1 : DirectBytes(c.sourceDepth);
  const int destinationBytes = indexedDestination ? 1 : DirectBytes(c.destinationDepth);
  std::int32_t converted = 0;
  for (;;) {
    // Tested before any input is taken, so a full output loses no source pixel.
    if (*outputPosition + destinationBytes > outputLength) break;
    const std::uint8_t* source = nullptr;
    int pixel = 0;
    if (indexedSource) {
      if (*inputPosition >= inputLength) break;
      source = input + *inputPosition;
      // At depth 2, input bit 6 means pixel 3, the last of the byte.
      pixel = c.inputBit / c.sourceDepth;
    } else {
      // The pixel's bytes, completed from the carry of the call before.
      while (c.carried < sourceBytes && *inputPosition < inputLength) c.carry[c.carried++] = input[(*inputPosition)++];
      // The bytes read so far stay in the carry. If a piece ends 2 bytes into a 24-bit pixel,
      // carried remains 2 and the next call takes just one more byte.
      if (c.carried < sourceBytes) break;
      c.carried = 0;
      source = c.carry;
    }
    // Four bytes hold the widest direct pixel, 32 bits.
    std::uint8_t direct[4] = {};
    const std::uint8_t value = c.ConvertPixel(source, pixel, direct);
    if (indexedDestination) {
      PackIndexed(c, value, output, outputPosition);
    } else {
      std::copy_n(direct, destinationBytes, output + *outputPosition);
      *outputPosition += destinationBytes;
    }
    if (indexedSource) {
      c.inputBit += c.sourceDepth;
      // Equality is enough because the indexed depths 1, 2, 4 and 8 all divide 8.
      if (c.inputBit == kBitsPerByte) {
        c.inputBit = 0;
        ++*inputPosition;
      }
    }
    ++converted;
    // Comes after the input step above, so EndRow sees a bit count of 0 when the row ended on a
    // whole byte and does not skip another.
    if (++c.rowPosition == c.rowWidth) EndRow(c, inputPosition, outputPosition);
  }
  return converted;
}

void DestroyPixelConverter(PixelConverter* converter) { delete converter; }

// Builds one of two tables. Equal or smaller depths get one byte per pixel value; larger depths
// get one entry per source byte, holding its pixels already widened. ConvertPixel chooses its
// lookup by the same expand flag.
std::int16_t IndexedDepthConverter::BuildTable() {
  if (!IsIndexed(sourceDepth) || !IsIndexed(destinationDepth)) return Refuse(kColorComplexityAlert);
  expand = sourceDepth < destinationDepth;
  // The index map keeps the value; a smaller depth keeps its top bits.
  const int drop = std::max(0, sourceDepth - destinationDepth);
  const auto mapped = [drop](int value) { return static_cast<std::uint8_t>(value >> drop); };
  if (!expand) {
    if (MakeTable(*this, kByteValues, 1) != 0) return -1;
    // From 8 bits to 4, drop is 4 and value 0xB7 becomes 0xB.
    for (int v = 0; v < (1 << sourceDepth); ++v) TableData(*this)[v] = mapped(v);
    return 0;
  }
  // Entry v: the pixels of source byte v widened, packed into the bytes of
  // the destination.
  const int perByte = kBitsPerByte / sourceDepth;
  // A source byte's 8 / sourceDepth pixels need destinationDepth bits each, which is
  // destinationDepth / sourceDepth bytes. From 2 bits to 4 that is 2 bytes: 0xB4 holds 2, 3, 1, 0
  // and becomes 0x23, 0x10.
  if (MakeTable(*this, kByteValues, destinationDepth / sourceDepth) != 0) return -1;
  for (int v = 0; v < kByteValues; ++v) {
    std::uint8_t* entry = TableData(*this) + v * entrySize;
    for (int k = 0; k < perByte; ++k) {
      const int bit = k * destinationDepth;
      entry[bit / kBitsPerByte] = static_cast<std::uint8_t>(
          entry[bit / kBitsPerByte] |
          mapped(PixelOfByte(static_cast<std::uint8_t>(v), k, sourceDepth)) << (kBitsPerByte - destinationDepth - bit % kBitsPerByte));
    }
  }
  return 0;
}

std::uint8_t IndexedDepthConverter::ConvertPixel(const std::uint8_t* source, int pixel, std::uint8_t*) {
  if (!expand) return TableData(*this)[PixelOfByte(*source, pixel, sourceDepth)];
  const std::uint8_t* entry = TableData(*this) + *source * entrySize;
  // Finds the pixel where BuildTable packed it. From 2 bits to 4, pixel 2 starts at bit 8, which
  // is the first pixel of the entry's second byte.
  const int bit = pixel * destinationDepth;
  return static_cast<std::uint8_t>(PixelOfByte(entry[bit / kBitsPerByte], (bit % kBitsPerByte) / destinationDepth,
                                               destinationDepth));
}

std::int16_t IndexedToDirectConverter::BuildTable() {
  if (!IsIndexed(sourceDepth) || !IsDirect(destinationDepth)) return Refuse(kColorComplexityAlert);
  const int perByte = kBitsPerByte / sourceDepth, bytes = DirectBytes(destinationDepth);
  // An entry holds the finished direct pixels of one source byte: from 4 bits to 24 that is 2 * 3
  // = 6 bytes, and 1536 for the table.
  if (MakeTable(*this, kByteValues, perByte * bytes) != 0) return -1;
  // 16-bit pixels follow the flag; 24 and 32 bits are always c3, c2, c1.
  const bool flag = destinationDepth == 16 ? channelOrderFlag != 0 : true;
  for (int v = 0; v < kByteValues; ++v)
    for (int k = 0; k < perByte; ++k)
      EncodeDirect(ChannelsOf(*this, PixelOfByte(static_cast<std::uint8_t>(v), k, sourceDepth)), destinationDepth, flag,
                   TableData(*this) + v * entrySize + k * bytes);
  return 0;
}

// The pixel goes out through direct; ConvertPixels ignores the returned 0 for a direct
// destination.
std::uint8_t IndexedToDirectConverter::ConvertPixel(const std::uint8_t* source, int pixel, std::uint8_t* direct) {
  const int bytes = DirectBytes(destinationDepth);
  std::copy_n(TableData(*this) + *source * entrySize + pixel * bytes, bytes, direct);
  return 0;
}

std::int16_t DirectDepthConverter::BuildTable() {
  if (!IsDirect(sourceDepth) || !IsDirect(destinationDepth)) return Refuse(kColorComplexityAlert);
  // No table is made, so table stays null and ConvertPixel must not look into it.
  entrySize = 0;
  return 0;
}

// Source and destination share the one flag, so the channel order carries over. Equal depths are
// rebuilt too, which turns a 32-bit pixel's fourth byte into 0.
std::uint8_t DirectDepthConverter::ConvertPixel(const std::uint8_t* source, int, std::uint8_t* direct) {
  const bool flag = channelOrderFlag != 0;
  EncodeDirect(DecodeDirect(source, sourceDepth, flag), destinationDepth, flag, direct);
  return 0;
}

}  // namespace qc
