// The pop-ups of the export options: the view and the fill colour.
#include <iterator>

#include "settings/export_options.h"

namespace qc {
namespace {

// Fills the view and fill-colour pop-ups and converts between their entry values and the stored
// direction vector or colour number. An entry's value is its table index plus one, so filling,
// selecting and storing agree only while the tables and the entry constants keep the same order.
struct ViewEntry {
  const char* text;
  FixedVector3 direction;
};
// In the pop-up's order: values 1 to 6.
constexpr ViewEntry kViews[] = {{"Top", {0, 0, FixedOne}},    {"Bottom", {0, 0, -FixedOne}},
                                {"Front", {0, -FixedOne, 0}}, {"Back", {0, FixedOne, 0}},
                                {"Left", {-FixedOne, 0, 0}},  {"Right", {FixedOne, 0, 0}}};
constexpr std::int16_t kTop = 1, kBottom = 2, kFront = 3, kBack = 4, kLeft = 5, kRight = 6;

constexpr const char* kFillColors[] = {"None", "Object", "White"};  // fill colours 1 to 3
constexpr std::int16_t kNoEntry = 0;

}  // namespace

void ViewPopUp::FillList() {
  for (const ViewEntry& view : kViews) ItemSendText(*this, view.text);
}

// Tests x, then y, then z, so the sign of the first non-zero component decides: {0, -FixedOne, 0}
// selects 3, "Front". A zero vector ends as Bottom.
void SelectViewDirection(ViewPopUp& popUp, const FixedVector3& direction) {
  std::int16_t entry = kBottom;
  if (direction.x != 0) {
    entry = direction.x > 0 ? kRight : kLeft;
  } else if (direction.y != 0) {
    entry = direction.y > 0 ? kBack : kFront;
  } else if (direction.z > 0) {
    entry = kTop;
  }
  popUp.SetValue(entry);
}

void StoreViewDirection(ViewPopUp& popUp, FixedVector3* direction) {
  const std::int16_t entry = popUp.GetValue();
  // Without a valid entry the caller's direction stays untouched. Otherwise the table's axis
  // vector replaces it, so a slanted direction comes back as a pure axis.
  if (entry >= kTop && entry <= static_cast<std::int16_t>(std::size(kViews))) *direction = kViews[entry - 1].direction;
}

void FillColorPopUp::FillList() {
  for (const char* text : kFillColors) ItemSendText(*this, text);
}

void SelectFillColor(FillColorPopUp& popUp, std::int16_t fillColor) {
  const bool known = fillColor >= 1 && fillColor <= static_cast<std::int16_t>(std::size(kFillColors));
  popUp.SetValue(known ? fillColor : kNoEntry);
}

std::int16_t SelectedFillColor(FillColorPopUp& popUp, std::int16_t otherwise) {
  const std::int16_t entry = popUp.GetValue();
  return entry >= 1 && entry <= static_cast<std::int16_t>(std::size(kFillColors)) ? entry : otherwise;
}

}  // namespace qc
