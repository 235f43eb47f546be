// The items of the snapshot options: the frame-size and colour-depth
// pop-ups and the number fields.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "framework/drawing.h"
#include "framework/window.h"
#include "settings/format_options.h"

namespace qc {
namespace {

// Runs the snapshot options' pop-ups and number fields: it fills the lists, turns stored presets
// and depths into entry values and back, and keeps the width and height fields in step with the
// chosen size. Entry values count from 1 and 0 means no choice, so table lookups shift the index.
// LinkSizeFields and SetSizePopUpWindow supply what a size change uses; a field left null is
// skipped.
struct SizeEntry {
  const char* text;
  std::int16_t preset;
};
constexpr SizeEntry kSizeEntries[] = {{"320x200", kSize320x200}, {"640x480", kSize640x480},   {"800x600", kSize800x600},
                                      {"1024x768", kSize1024x768}, {"Screen", kSizeScreen}, {"Window", kSizeWindow},
                                      {"Custom", kSizeCustom}};
constexpr std::int16_t kNoEntry = 0;  // a pop-up's value without a choice

struct DepthEntry {
  const char* text;
  std::int16_t depth;  // the entry's depth, and the highest it stands for
};
constexpr DepthEntry kBlackAndWhite{"B & W", 1};
constexpr DepthEntry kColourDepths[] = {{"16", 4}, {"256", 8}, {"Millions", 32}};
// The six-depth pop-up's colour entries: each holds its own depth only.
constexpr DepthEntry kAllColourDepths[] = {{"4", 2}, {"16", 4}, {"256", 8}, {"Thousands", 16}, {"Millions", 32}};

}  // namespace

void WriteNumberField(EditTextItem* field, int value) {
  if (!field) return;
  char text[kItemTextBuffer];
  std::snprintf(text, sizeof text, "%i", value);
  field->SetText(text);
}

bool ReadNumberField(EditTextItem& field, std::int16_t* out) {
  char text[kItemTextBuffer];
  field.GetText(text, sizeof text);
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would make a good number
  // fail.
  errno = 0;
  // Decimal, whatever the leading digits: "0640" is 640.
  const long value = std::strtol(text, &end, 10);
  // No digits, as in an empty field, is a failure, and *out keeps its value on every failure. Text
  // after the number is ignored: "640x" reads as 640.
  if (end == text) return false;
  if (errno == ERANGE || value > std::numeric_limits<std::int16_t>::max() ||
      value < std::numeric_limits<std::int16_t>::min())
    return false;
  *out = static_cast<std::int16_t>(value);
  return true;
}

void SizePopUp::FillList() {
  for (const SizeEntry& entry : kSizeEntries) ItemSendText(*this, entry.text);
}

void SizePopUp::Click() {
  // The fields are brought up to date first, so they already hold the new size when the base class
  // handles the click.
  SizePopUpChanged(*this);
  ComboBoxItem::Click();
}

void LinkSizeFields(SizePopUp& popUp, EditTextItem* width, EditTextItem* height) {
  popUp.widthField = width;
  popUp.heightField = height;
}

void SetSizePopUpWindow(SizePopUp& popUp, const Window* window) { popUp.window = window; }

void SelectSizePreset(SizePopUp& popUp, std::int16_t preset) {
  std::int16_t value = kNoEntry;
  // The value is the index plus 1: kSize800x600 sits at index 2 and selects 3. A preset not in the
  // table leaves no choice.
  for (std::size_t i = 0; i < std::size(kSizeEntries); ++i)
    if (kSizeEntries[i].preset == preset) value = static_cast<std::int16_t>(i + 1);
  popUp.SetValue(value);
}

std::int16_t SelectedSizePreset(SizePopUp& popUp) {
  const std::int16_t value = popUp.GetValue();
  // No choice counts as custom, so SizePopUpChanged then keeps the numbers in the fields instead
  // of replacing them with a preset's.
  if (value < 1 || value > static_cast<std::int16_t>(std::size(kSizeEntries))) return kSizeCustom;
  return kSizeEntries[value - 1].preset;
}

void SizePopUpChanged(SizePopUp& popUp) {
  const std::int16_t preset = SelectedSizePreset(popUp);
  ShortSize size{0, 0};
  // Custom reads the fields and writes them back below, which tidies them: "0640" becomes "640",
  // and text that is no valid number becomes 0.
  if (preset == kSizeCustom) {
    if (popUp.widthField) ReadNumberField(*popUp.widthField, &size.width);
    if (popUp.heightField) ReadNumberField(*popUp.heightField, &size.height);
  } else {
    FrameSizePreset(preset, &size, popUp.window);
  }
  WriteNumberField(popUp.widthField, size.width);
  WriteNumberField(popUp.heightField, size.height);
}

void DepthPopUp::FillList() {
  ItemSendText(*this, kBlackAndWhite.text);
  // Without colour the list ends after "B & W", so value 1 is the only entry; selecting a depth
  // has to make the same test.
  if (ColorDisplayDepth() == 0) return;
  for (const DepthEntry& entry : kAllColourDepths) ItemSendText(*this, entry.text);
}

void DepthPopUp::SelectDepthValue(std::int16_t depth) {
  std::int16_t value = kNoEntry;
  if (depth <= kBlackAndWhite.depth && depth >= 0) value = 1;  // "B & W" for 0 and 1
  // Without colour entries nothing stands for a colour depth.
  if (ColorDisplayDepth() != 0) {
    // Only exact depths match. Value 1 is "B & W", so colour entries start at 2: depth 8 is at
    // index 2 and selects 4, while depth 3 selects nothing.
    for (std::size_t i = 0; i < std::size(kAllColourDepths); ++i)
      if (kAllColourDepths[i].depth == depth) value = static_cast<std::int16_t>(i + 2);
  }
  SetValue(value);
}

std::int16_t DepthPopUp::SelectedDepthValue(std::int16_t otherwise) {
  const std::int16_t value = GetValue();
  if (value == 1) return kBlackAndWhite.depth;
  // Five colour entries make 2 to 6 valid; value 4 gives index 2, depth 8. Anything else returns
  // the caller's fallback, so a depth that could not be shown is kept.
  if (value >= 2 && value < 2 + static_cast<std::int16_t>(std::size(kAllColourDepths)))
    return kAllColourDepths[value - 2].depth;
  return otherwise;
}

void SelectDepth(DepthPopUp& popUp, std::int16_t depth) { popUp.SelectDepthValue(depth); }
std::int16_t SelectedDepth(DepthPopUp& popUp, std::int16_t otherwise) { return popUp.SelectedDepthValue(otherwise); }

void BmpDepthPopUp::FillList() {
  ItemSendText(*this, kBlackAndWhite.text);
  if (ColorDisplayDepth() == 0) return;
  for (const DepthEntry& entry : kColourDepths) ItemSendText(*this, entry.text);
}

void BmpDepthPopUp::SelectDepthValue(std::int16_t depth) {
  std::int16_t value = 1;  // "B & W" for 0 and 1
  if (depth > kBlackAndWhite.depth) {
    // Starts at the last entry, then takes the first whose depth is high enough. Depth 5 passes
    // over 4 and stops at 8, value 3; a depth above 32 keeps value 4, "Millions".
    value = static_cast<std::int16_t>(std::size(kColourDepths) + 1);
    for (std::size_t i = 0; i < std::size(kColourDepths); ++i) {
      if (depth <= kColourDepths[i].depth) {
        value = static_cast<std::int16_t>(i + 2);
        break;
      }
    }
    // Without colour entries nothing stands for the depth.
    if (ColorDisplayDepth() == 0) value = kNoEntry;
  }
  SetValue(value);
}

std::int16_t BmpDepthPopUp::SelectedDepthValue(std::int16_t otherwise) {
  const std::int16_t value = GetValue();
  if (value == 1) return kBlackAndWhite.depth;
  if (value >= 2 && value < 2 + static_cast<std::int16_t>(std::size(kColourDepths))) return kColourDepths[value - 2].depth;
  return otherwise;
}

void SelectBmpDepth(BmpDepthPopUp& popUp, std::int16_t depth) { popUp.SelectDepthValue(depth); }
std::int16_t SelectedBmpDepth(BmpDepthPopUp& popUp, std::int16_t otherwise) { return popUp.SelectedDepthValue(otherwise); }

std::int16_t OptionNumberField::KeyFilter(std::uint16_t key, std::int32_t modifiers) {
  // The commit key applies the values and is reported as handled without reaching the base class.
  // Other keys, or a field without a host, get the normal edit handling.
  if (key != kCommitKey || !host) return EditTextItem::KeyFilter(key, modifiers);
  ApplyFormatOptions(*host);
  return 1;
}

}  // namespace qc
