// The colour model of the direct-to-indexed converter: hue, lightness and
// saturation in integers, the destination colours as records sorted into
// hue buckets, and the nearest-colour table of the 4096 12-bit colours.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "framework/show_alert.h"
#include "pixel_layouts.h"
#include "settings/pixel_converter.h"

namespace qc {
namespace {

constexpr int kChannelMax = 255;
constexpr int kHueSectors = 6;
constexpr int kHueRounding = 5;
constexpr int kSecondSector = 510, kThirdSector = 1020;
constexpr int kHalfLightness = 128;
// Upper bounds (inclusive) of the hue buckets.
constexpr int kBucketBounds[kHueBuckets] = {20, 40, 60, 80, 100, 125, 145, 165, 185, 210, 230, kAchromaticHue};
constexpr int kHueReach = 5;  // a hue is matched against hues this far either way
constexpr int kNibbleScale = 17;  // a 4-bit channel to 0..255
constexpr int kNibbleShift = 4;
constexpr const char* kMemoryAlert = "There is not enough memory allocated to complete this operation.";

bool IsIndexed(int depth) { return depth == 1 || depth == 2 || depth == 4 || depth == 8; }
bool IsDirect(int depth) { return depth == 16 || depth == 24 || depth == 32; }

int BucketOf(int hue) {
  for (int b = 0; b < kHueBuckets; ++b)
    if (hue <= kBucketBounds[b]) return b;
  return kHueBuckets - 1;
}

bool Before(const HlsRecord& a, const HlsRecord& b) {
  if (a.hue != b.hue) return a.hue < b.hue;
  if (a.saturation != b.saturation) return a.saturation < b.saturation;
  return a.lightness < b.lightness;
}

// The record of `from` to `to` (exclusive) nearest in lightness, the first
// of equals; -1 for an empty range.
int NearestLightness(const std::vector<HlsRecord>& records, int from, int to, int lightness) {
  int best = -1;
  for (int i = from; i < to; ++i)
    if (best < 0 || std::abs(lightness - records[i].lightness) < std::abs(lightness - records[best].lightness))
      best = i;
  return best;
}

// The index of the nearest destination colour of a 12-bit colour.
std::uint8_t Match(const DirectToIndexedConverter& c, int first, int second, int third) {
  const HlsColor hls = RgbToHls(first, second, third);
  const int all = static_cast<int>(c.records.size());
  // Greys, and hues no bucket near them holds, go by their lightness among
  // the achromatic records (among all when there are none).
  const auto byLightness = [&] {
    int best = NearestLightness(c.records, c.chromaticCount, all, hls.lightness);
    if (best < 0) best = NearestLightness(c.records, 0, all, hls.lightness);
    return best < 0 ? std::uint8_t{0} : c.records[best].index;
  };
  if (hls.hue == kAchromaticHue) return byLightness();
  const HueRange range = HueBucketRange(c, hls.hue);
  if (range.count == 0) return byLightness();
  int winner = -1, best = 0;
  for (int n = 0; n < range.count; ++n) {
    const HlsRecord& r = c.records[(range.first + n) % c.chromaticCount];
    const int score = std::abs(hls.hue - r.hue) + std::abs(hls.saturation - r.saturation) +
                      std::abs(hls.lightness - r.lightness);
    if (winner < 0 || score < best) {
      winner = (range.first + n) % c.chromaticCount;
      best = score;
    }
  }
  const int off = std::abs(hls.lightness - c.records[winner].lightness);
  if (hls.lightness < off) return c.blackIndex;
  if (kChannelMax - hls.lightness < off) return c.whiteIndex;
  return c.records[winner].index;
}

}  // namespace

HlsColor RgbToHls(int first, int second, int third) {
  const int low = std::min({first, second, third}), high = std::max({first, second, third});
  const int d = high - low, sum = low + high;
  HlsColor out{kAchromaticHue, static_cast<std::int16_t>((sum + 1) / 2), 0};
  if (d == 0) return out;
  out.saturation = static_cast<std::int16_t>(out.lightness <= kHalfLightness
                                                 ? (d * kChannelMax + sum - 1) / sum
                                                 : (d * kChannelMax + 2 * kChannelMax - 1 - sum) / (2 * kChannelMax - sum));
  int hue = 0;
  if (first == high) {
    hue = (kChannelMax * (second - third) + d - 1) / d;
  } else if (second == high) {
    hue = (kChannelMax * (third - first) + d - 1) / d + kSecondSector;
  } else {
    hue = (kChannelMax * (first - second) + d - 1) / d + kThirdSector;
  }
  hue = (hue + kHueRounding) / kHueSectors;
  if (hue < 0) hue += kChannelMax;
  out.hue = static_cast<std::int16_t>(hue);
  return out;
}

HueRange HueBucketRange(const DirectToIndexedConverter& c, int hue) {
  const int last = kHueBuckets - 1;
  int bucket = last;
  bool extend = true;  // below 0 the last bucket, then round to the first
  if (hue - kHueReach >= 0) {
    bucket = BucketOf(hue - kHueReach);
    extend = hue + kHueReach > (bucket == last ? kChannelMax : kBucketBounds[bucket]);
  }
  HueRange range{c.bucketFirst[bucket], c.bucketCount[bucket]};
  if (extend) range.count += c.bucketCount[bucket == last ? 0 : bucket + 1];
  if (c.chromaticCount > 0) range.first %= c.chromaticCount;
  range.count = std::min(range.count, c.chromaticCount);
  return range;
}

std::int16_t DirectToIndexedConverter::BuildTable() {
  if (!IsDirect(sourceDepth) || !IsIndexed(destinationDepth)) {
    ShowAlert(kColorComplexityAlert);
    return -1;
  }
  // One record per destination colour.
  records.clear();
  const std::size_t count = std::min(colors.size(), std::size_t{1} << destinationDepth);
  for (std::size_t i = 0; i < count; ++i) {
    const HlsColor hls = RgbToHls(colors[i].red >> 8, colors[i].green >> 8, colors[i].blue >> 8);
    records.push_back({hls.hue, hls.saturation, hls.lightness, static_cast<std::uint8_t>(i)});
  }
  std::stable_sort(records.begin(), records.end(), Before);
  chromaticCount = static_cast<int>(
      std::find_if(records.begin(), records.end(), [](const HlsRecord& r) { return r.hue == kAchromaticHue; }) -
      records.begin());
  std::fill(std::begin(bucketCount), std::end(bucketCount), 0);
  for (int i = chromaticCount - 1; i >= 0; --i) {
    const int b = BucketOf(records[i].hue);
    bucketFirst[b] = i;
    ++bucketCount[b];
  }
  // An empty bucket starts where the next one does.
  for (int b = kHueBuckets - 1; b >= 0; --b)
    if (bucketCount[b] == 0) bucketFirst[b] = b + 1 < kHueBuckets ? bucketFirst[b + 1] : chromaticCount;
  // Black and white: the achromatic records of lightness 0 and 255, else
  // the darkest and the lightest colours.
  if (!records.empty()) {
    const auto darkest = std::min_element(records.begin(), records.end(), [](const HlsRecord& a, const HlsRecord& b) {
      return a.lightness < b.lightness;
    });
    const auto lightest = std::max_element(records.begin(), records.end(), [](const HlsRecord& a, const HlsRecord& b) {
      return a.lightness < b.lightness;
    });
    blackIndex = darkest->index;
    whiteIndex = lightest->index;
    for (int i = chromaticCount; i < static_cast<int>(records.size()); ++i) {
      if (records[i].lightness == 0) blackIndex = records[i].index;
      if (records[i].lightness == kChannelMax) whiteIndex = records[i].index;
    }
  }
  entrySize = 1;
  auto* inverse = new (std::nothrow) DynamicArray(kInverseTableSize, 1, 1);
  if (inverse == nullptr || inverse->ArrayData() == nullptr) {
    delete inverse;
    ShowAlert(kMemoryAlert);
    return -1;
  }
  table.reset(inverse);
  auto* bytes = static_cast<std::uint8_t*>(table->ArrayData());
  for (int i = 0; i < kInverseTableSize; ++i)
    bytes[i] = Match(*this, (i >> 8) * kNibbleScale, ((i >> 4) & 0xF) * kNibbleScale, (i & 0xF) * kNibbleScale);
  return 0;
}

std::uint8_t DirectToIndexedConverter::ConvertPixel(const std::uint8_t* source, int, std::uint8_t*) {
  const Channels c = DecodeDirect(source, sourceDepth, channelOrderFlag != 0);
  const int i = (c.c1 >> kNibbleShift) << 8 | (c.c2 >> kNibbleShift) << kNibbleShift | c.c3 >> kNibbleShift;
  return static_cast<const std::uint8_t*>(table->ArrayData())[i];
}

}  // namespace qc
