/*
 * Keeps a picker's current colour and a fixed list of recent ones, newest first, where selecting
 * moves a colour to the front and streaming stores a count and that many colours, up to the first
 * kEmptyColorMarker.
 */
#include "model/records/color_picker.h"

#include <algorithm>

#include "framework/stream.h"
#include "framework/typed_values.h"

namespace qc {

ColorPicker::ColorPicker() { recent.fill(kEmptyColorMarker); }

void ColorPickerSelect(ColorPicker& picker, const RGBColor* color) {
  if (color != nullptr && color != &picker.current) picker.current = *color;
  const RGBColor remembered = picker.current;
  auto& list = picker.recent;
  // The first later entry equal to the colour, or the one that falls off.
  auto leaving = std::find(list.begin(), list.end(), remembered);
  if (leaving == list.end()) leaving = list.end() - 1;
  // With A B C D at the front, selecting C shifts A and B one place right, giving C A B D.
  std::move_backward(list.begin(), leaving, leaving + 1);
  list.front() = remembered;
}

void MostRecentColor(RGBColor* out, const ColorPicker& picker) { *out = picker.recent.front(); }

std::int16_t StreamRecentColors(ColorPicker& picker, Stream& stream) {
  auto& list = picker.recent;
  std::uint16_t count = 0;
  if (stream.StreamMode() != kStreamRead) {
    count = static_cast<std::uint16_t>(std::find(list.begin(), list.end(), kEmptyColorMarker) - list.begin());
  }
  std::int16_t result = stream.StreamTransferValue(&count, kWordType);
  // Colours beyond the list's size are still read, into a spare, so the stream stays in step.
  for (std::uint16_t i = 0; result == kStreamOk && i < count; ++i) {
    RGBColor beyond{};
    result = TransferTypedField(stream, i < kRecentColorCount ? &list[i] : &beyond, kTypedColor);
  }
  return result;
}

}  // namespace qc
