// What the document's colour picker remembers: the current colour and the
// 30 most recently picked colours, most recent first. The pop-up that shows
// them belongs to the editing views; the new-model defaults own the picker
// and store its recent colours with the preferences.
#pragma once

#include <array>
#include <cstdint>

#include "framework/rgb_color.h"

namespace qc {

class Stream;

inline constexpr std::int16_t kRecentColorCount = 30;  // 15 columns x 2 rows
// An unused recent entry: no picked colour has channels this dark and odd.
inline constexpr RGBColor kEmptyColorMarker{1, 2, 3};

class ColorPicker {
 public:
  // Current colour black, every recent entry empty (ColorPickerCreate).
  ColorPicker();

  RGBColor current{0, 0, 0};
  std::array<RGBColor, kRecentColorCount> recent;
};

// Makes the colour current and remembers it: it goes to the front of the
// recent list, and the first later entry equal to it leaves, or the oldest
// when there is none. A null colour, or the current record itself, is only
// remembered.
void ColorPickerSelect(ColorPicker& picker, const RGBColor* color);
// The first recent colour.
void MostRecentColor(RGBColor* out, const ColorPicker& picker);
// A 16-bit count and that many colours (typed 110), most recent first.
// Writing counts up to the first empty entry. Reading keeps at most the
// first 30 of a longer list (the rest are read past) and stops at the first
// failure, keeping the entries read so far; entries beyond the count keep
// what they held. 0 or the last transfer's failure.
[[nodiscard]] std::int16_t StreamRecentColors(ColorPicker& picker, Stream& stream);

}  // namespace qc
