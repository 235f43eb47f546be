/*
 * Pairs a pane's shared object with its kind and later frees both by a rule picked from that kind.
 * InitViewRecord fills a record without a window. DestroyViewRecord asks ReleaseOf how the content
 * goes, then deletes the record itself, so records must come from new. DestroyViewRecords does
 * this for a whole array and leaves it empty but alive.
 */
#include "documents/view_record.h"

#include "framework/button_list.h"
#include "framework/dynamic_array.h"
#include "framework/pane.h"
#include "framework/pop_up_item_list.h"
#include "framework/typed_array.h"

namespace qc {

namespace {

// How a record's shared object goes, by its kind.
enum class Release { kNone, kPopUp, kDestroy, kButtonList };

// The style palette: a button list that frees its own sub-groups.
constexpr std::int16_t kStylePaletteKind = 14;

Release ReleaseOf(std::int16_t kind) {
  const auto in = [kind](std::int16_t low, std::int16_t high) { return kind >= low && kind <= high; };
  if (IsPopUpPaneKind(kind)) return Release::kPopUp;
  // Pop-up kinds were answered above, so one that also fell in these ranges would still be
  // detached first.
  if (in(6, 9) || in(19, 21) || in(23, 25) || kind == 29 || kind == 30) return Release::kDestroy;
  if (in(10, 13) || in(15, 18) || kind == 22 || in(37, 40) || kind == kStylePaletteKind) return Release::kButtonList;
  return Release::kNone;
}

void DetachPopUp(const ViewRecord& record) {
  if (auto* popUp = dynamic_cast<PopUpItemList*>(record.content)) ItemListSetOwner(*popUp, nullptr);
}

}  // namespace

void InitViewRecord(ViewRecord& record, Streamable* content, std::int16_t kind) {
  record.window = nullptr;
  record.content = content;
  record.kind = kind;
}

void DestroyViewRecord(ViewRecord* record) {
  if (record == nullptr) return;
  Streamable* content = record->content;
  switch (ReleaseOf(record->kind)) {
    case Release::kPopUp:
      DetachPopUp(*record);
      [[fallthrough]];
    // Content that is null fails the cast and reaches delete, which does nothing.
    case Release::kDestroy:
      if (auto* pane = dynamic_cast<Pane*>(content)) pane->Destroy();
      else delete content;
      break;
    case Release::kButtonList:
      if (auto* list = dynamic_cast<ItemList*>(content)) ItemListDestroyAll(list);
      else delete content;
      break;
    // The content outlives the record here, so something else must own it.
    case Release::kNone:
      break;
  }
  delete record;
}

void DestroyViewRecords(DynamicArray* records) {
  if (records == nullptr) return;
  // Every pop-up loses its owner before any content is destroyed, since the second pass frees
  // contents in array order.
  for (std::int32_t i = 0; i < records->ArrayCount(); ++i) {
    const ViewRecord* record = PointerAt<ViewRecord>(records, i);
    if (record != nullptr && IsPopUpPaneKind(record->kind)) DetachPopUp(*record);
  }
  for (std::int32_t i = 0; i < records->ArrayCount(); ++i) DestroyViewRecord(PointerAt<ViewRecord>(records, i));
  static_cast<void>(records->ArraySetCount(0));  // shrinking cannot fail
}

}  // namespace qc
