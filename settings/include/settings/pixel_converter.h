// Pixel-depth converters: rows of pixels of one depth turned into rows of
// another, in pieces of any length, the place kept between calls (a direct
// pixel cut by the end of a piece is carried into the next). Four kinds,
// each with a lookup table built once:
//   indexed to indexed (1, 2, 4, 8 bits), the index kept (a smaller depth
//     keeps each value's top bits);
//   indexed to direct (1, 2, 4, 8 to 16, 24, 32), through the source's
//     colour table;
//   direct to direct (16, 24, 32);
//   direct to indexed (16, 24, 32 to 1, 2, 4, 8), by the nearest colour of
//     the destination's colour table in a hue-lightness-saturation space.
// Indexed pixels are packed most significant bits first and every row
// starts on a byte boundary. Direct pixels hold three 8-bit channels c1, c2,
// c3 (the red, green and blue of a colour table); the channel order flag
// chooses their layout (see pixel_layouts.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/dynamic_array.h"
#include "framework/rgb_color.h"

namespace qc {

inline constexpr const char* kColorComplexityAlert = "Cannot load an image of this color-complexity";
inline constexpr std::int16_t kAchromaticHue = 512;

class PixelConverter {
 public:
  virtual ~PixelConverter();
  // Checks the depth pair and builds the table; 0, or -1 after an alert.
  virtual std::int16_t BuildTable() = 0;
  // One pixel: for an indexed source `source` points at its byte and
  // `pixel` tells which of the byte's pixels; for a direct source at the
  // pixel's bytes. A direct destination's bytes go to `direct`; an indexed
  // destination's value is returned.
  virtual std::uint8_t ConvertPixel(const std::uint8_t* source, int pixel, std::uint8_t* direct) = 0;

  std::unique_ptr<DynamicArray> table;  // bytes
  std::int16_t sourceDepth = 0;
  std::int16_t destinationDepth = 0;
  std::int32_t rowWidth = 0;
  std::int32_t rowPosition = 0;  // pixels of the current row converted
  std::int16_t channelOrderFlag = 0;
  std::int32_t entrySize = 0;  // bytes of a table entry
  std::vector<RGBColor> colors;  // the colour table the kind reads

  // The place inside a byte and a direct pixel's bytes carried between calls.
  int inputBit = 0;
  int outputBit = 0;
  std::uint8_t outputByte = 0;  // the output byte being packed
  std::uint8_t carry[4] = {};
  int carried = 0;
};

class IndexedDepthConverter : public PixelConverter {
 public:
  std::int16_t BuildTable() override;
  std::uint8_t ConvertPixel(const std::uint8_t* source, int pixel, std::uint8_t* direct) override;
  bool expand = false;  // else the same depth or a reduction
};

class IndexedToDirectConverter : public PixelConverter {
 public:
  std::int16_t BuildTable() override;
  std::uint8_t ConvertPixel(const std::uint8_t* source, int pixel, std::uint8_t* direct) override;
};

class DirectDepthConverter : public PixelConverter {
 public:
  std::int16_t BuildTable() override;
  std::uint8_t ConvertPixel(const std::uint8_t* source, int pixel, std::uint8_t* direct) override;
};

// The palette records of the direct-to-indexed converter.
struct HlsRecord {
  std::int16_t hue;
  std::int16_t saturation;
  std::int16_t lightness;
  std::uint8_t index;
};

inline constexpr int kHueBuckets = 12;
inline constexpr int kInverseTableSize = 4096;

class DirectToIndexedConverter : public PixelConverter {
 public:
  std::int16_t BuildTable() override;
  std::uint8_t ConvertPixel(const std::uint8_t* source, int pixel, std::uint8_t* direct) override;

  std::vector<HlsRecord> records;  // sorted: the chromatic ones, then the achromatic
  int bucketFirst[kHueBuckets] = {};
  int bucketCount[kHueBuckets] = {};
  int chromaticCount = 0;
  std::uint8_t blackIndex = 0;
  std::uint8_t whiteIndex = 0;
};

// Stores the fields and the colour table (the source's for indexed to
// direct, the destination's for direct to indexed) and builds the kind's
// table. 0, or -1 after an alert.
std::int16_t InitPixelConverter(PixelConverter& converter, std::int16_t sourceDepth, std::int16_t destinationDepth,
                                std::int32_t rowWidth, std::int16_t flag, const std::vector<RGBColor>& colors = {});
// Converts whole pixels while the output holds them, advancing both
// positions; the pixels converted.
std::int32_t ConvertPixels(PixelConverter& converter, const std::uint8_t* input, std::int32_t inputLength,
                           std::int32_t* inputPosition, std::uint8_t* output, std::int32_t outputLength,
                           std::int32_t* outputPosition);
void DestroyPixelConverter(PixelConverter* converter);

struct HlsColor {
  std::int16_t hue;  // 0 to 255, kAchromaticHue for greys
  std::int16_t lightness;
  std::int16_t saturation;
};
// Channels 0 to 255.
HlsColor RgbToHls(int first, int second, int third);

// The records a hue is matched against: `count` from `first`, wrapping past
// the last chromatic record to the first.
struct HueRange {
  int first;
  int count;
};
HueRange HueBucketRange(const DirectToIndexedConverter& converter, int hue);

}  // namespace qc
