// Button item lists: the records, the list operations, variants and the
// grid and flow layouts.
#include "framework/button_list.h"

#include <new>

#include "framework/alert_sound.h"
#include "framework/pane.h"
#include "framework/pop_up_item_list.h"

namespace qc {
namespace {

// Keeps arrays of pointers to heap-allocated button records, edits the records, and places them as
// a grid or as flowing rows. A list owns its records: removal, reset and destruction free them.
// Edits that change how a button looks set its redraw flag, and the owner pane is then asked to
// draw the flagged ones. Positions exist only after a layout pass, so hit tests and rectangle
// queries depend on one having run. A button may point to a second list of variants, whose records
// supply its glyph and value.
constexpr std::int32_t kButtonGrowStep = 16;
constexpr std::int16_t kRowBreakHeight = 4;

short Short(int v) { return static_cast<short>(v); }

// Setting the state a record already has leaves redraw alone, so an unchanged button is not
// flagged for drawing.
void MarkState(ItemRecord& record, std::int16_t state) {
  if (record.state == state) return;
  record.state = state;
  record.redraw = 1;
}

// Searches from the end, so with several checked records this gives a different answer from
// ItemListFirstChecked.
std::int32_t LastChecked(const ItemList& list) {
  for (std::int32_t i = list.ArrayCount() - 1; i >= 0; --i)
    if (ItemListRecord(list, i)->state != 0) return i;
  return -1;
}

// The array still holds the freed pointers afterwards, so the caller must destroy or reinitialise
// it at once.
void FreeRecords(ItemList& list) {
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) ItemRecordFree(ItemListRecord(list, i));
}

void RedrawChanged(ItemList& list) {
  if (list.ownerPane) PaneRedraw(*list.ownerPane, kDrawChangedButtons);
}

// The buttons from `first` that share a flow row: at most `limit` of them
// (0: no limit), ending before the next row break.
std::int32_t FlowRowLength(const ItemList& list, std::int32_t first, std::int32_t limit) {
  std::int32_t k = 0;
  while (first + k < list.ArrayCount() && (limit == 0 || k < limit) &&
         ItemListRecord(list, first + k)->glyph != kGlyphRowBreak)
    ++k;
  return k;
}

void LayOutGrid(ItemList& list, const ScreenPoint* offset) {
  const std::int32_t count = list.ArrayCount();
  // Rounds up so that a part-filled last row counts: 7 buttons in 3 columns give (7 + 2) / 3 = 3
  // rows.
  list.rows = Short((count + list.columns - 1) / list.columns);
  for (std::int32_t i = 0; i < count; ++i) {
    ItemRecord& button = *ItemListRecord(list, i);
    // Cells fill row by row: with 3 columns, index 5 lands in column 5 % 3 = 2 of row 5 / 3 = 1.
    const int left = i % list.columns * list.cellWidth, top = i / list.columns * list.cellHeight;
    button.rect = {Short(left), Short(top), Short(left + list.cellWidth), Short(top + list.cellHeight)};
    // The extent is measured before the offset is added, so it gives the size of the grid from 0,
    // 0 wherever the buttons are moved.
    if (button.rect.right > list.extent.right) list.extent.right = button.rect.right;
    if (button.rect.bottom > list.extent.bottom) list.extent.bottom = button.rect.bottom;
    if (offset) {
      button.rect = {Short(button.rect.left + offset->x), Short(button.rect.top + offset->y),
                     Short(button.rect.right + offset->x), Short(button.rect.bottom + offset->y)};
    }
  }
}

// Button rectangles start at 0, 0 rather than at the area's corner; only the width of the area
// decides how they are placed.
void LayOutFlow(ItemList& list, const ScreenRect& area) {
  const int width = area.right - area.left;
  list.extent = {area.left, area.top, area.right, area.top};
  // Columns are zero or negative on this path: -4 means at most 4 buttons in a row, and 0 means no
  // limit.
  const std::int32_t limit = -list.columns;
  int y = 0;
  for (std::int32_t i = 0; i < list.ArrayCount();) {
    ItemRecord& first = *ItemListRecord(list, i);
    if (first.glyph == kGlyphRowBreak) {
      first.rect = {0, Short(y), Short(width), Short(y + kRowBreakHeight)};
      y += kRowBreakHeight;
      ++i;
    } else {
      const std::int32_t k = FlowRowLength(list, i, limit);
      // k is at least 1, so the division is valid: i is inside the list, is not a row break, and
      // the limit is never negative here.
      const int each = width / k;
      // The last button of the row takes the leftover width unless the row holds a kGlyphSpare
      // item, in which case the first of those takes it.
      std::int32_t spare = i + k - 1;
      for (std::int32_t j = i; j < i + k; ++j) {
        if (ItemListRecord(list, j)->glyph == kGlyphSpare) {
          spare = j;
          break;
        }
      }
      int x = 0;
      for (std::int32_t j = i; j < i + k; ++j) {
        // Whole-number division leaves a remainder: a width of 100 for 3 buttons gives 33 each,
        // and the spare one gets 33 + 1 = 34, so the row ends exactly at 100.
        const int w = each + (j == spare ? width - k * each : 0);
        ItemListRecord(list, j)->rect = {Short(x), Short(y), Short(x + w), Short(y + list.cellHeight)};
        x += w;
      }
      y += list.cellHeight;
      i += k;
    }
    if (y > list.extent.bottom) list.extent.bottom = Short(y);
  }
}

}  // namespace

// The elements are pointers, so growing the array moves the pointers while the records keep their
// addresses.
ItemList::ItemList() : DynamicArray(0, sizeof(ItemRecord*), kButtonGrowStep) {}

ItemList::~ItemList() { FreeRecords(*this); }

// The pointer is read before the removal because afterwards the index no longer leads to it. It is
// freed only on success; after a failure the list still owns it.
std::int16_t ItemList::ArrayRemoveAt(std::int32_t index) {
  ItemRecord* record = ItemListRecord(*this, index);
  const std::int16_t result = DynamicArray::ArrayRemoveAt(index);
  if (result == kArrayOk) ItemRecordFree(record);
  return result;
}

// Changes only the cell size; existing rectangles stay as they are until the next ItemListLayout.
void ItemList::SetButtonStyle(std::int16_t style) {
  if (style == buttonStyle) return;
  buttonStyle = style;
  cellWidth = kCellWidth;
  cellHeight = style != 0 ? kTallCellHeight : kShortCellHeight;
}

void ItemList::ItemChosen(std::int32_t, std::int32_t) {}
void ItemList::ItemReleased(std::int32_t, std::int32_t, std::int32_t) {}
void ItemList::ItemTracked(std::int32_t, std::int32_t, std::int32_t) {}

// Leaves keyHigh, userValue, subIndex and redraw as they were, so a record used before keeps those
// values.
void ItemRecordInit(ItemRecord& record, std::uint8_t glyph) {
  record.glyph = glyph;
  record.state = 0;
  record.rect = {};
  record.subList = nullptr;
}

void ItemRecordFree(ItemRecord* record) { delete record; }

// Without a variant list, or with an index outside it, the button stays as it was. The variant's
// checked state is not copied.
void ItemRecordTakeVariant(ItemRecord& button, std::int32_t index) {
  const ItemRecord* variant = button.subList ? ItemListRecord(*button.subList, index) : nullptr;
  if (!variant) return;
  button.glyph = variant->glyph;
  button.keyHigh = kVariantKeyHigh;
  button.userValue = variant->userValue;
  button.subIndex = static_cast<std::uint16_t>(index);
  button.redraw = 1;
}

std::int32_t ItemListFirstChecked(const ItemList& list) {
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i)
    if (ItemListRecord(list, i)->state != 0) return i;
  return -1;
}

// Hands out the stored pointer, so the caller edits the list's own record. An index the array
// refuses gives null, which the accessors below turn into a no-op or a zero result.
ItemRecord* ItemListRecord(const ItemList& list, std::int32_t index) {
  ItemRecord* record = nullptr;
  return list.ArrayGetAt(index, &record) == kArrayOk ? record : nullptr;
}

std::int32_t ItemListAppend(ItemList& list, std::uint8_t glyph) {
  auto* record = new (std::nothrow) ItemRecord();
  if (!record) return kArrayOutOfMemory;
  ItemRecordInit(*record, glyph);
  const std::int32_t result = list.ArrayAppend(&record);
  // A negative result means the array did not take the pointer, so nobody else would free the
  // record.
  if (result < 0) ItemRecordFree(record);
  return result;
}

std::int16_t ItemListInsert(ItemList& list, std::int32_t index, std::uint8_t glyph) {
  auto* record = new (std::nothrow) ItemRecord();
  if (!record) return kArrayOutOfMemory;
  ItemRecordInit(*record, glyph);
  const std::int16_t result = list.ArrayInsertAt(index, &record);
  // Success here is exactly kArrayOk, while ItemListAppend treats any non-negative result as
  // success.
  if (result != kArrayOk) ItemRecordFree(record);
  return result;
}

// A positive column count selects the grid in ItemListLayout; zero or less selects the flow. The
// records must be freed before ArrayInit, while the array still leads to them.
void ItemListReset(ItemList& list, std::int16_t columns) {
  list.columns = columns;
  FreeRecords(list);
  // An empty array without a block still works: its first growth allocates.
  (void)list.ArrayInit(0, sizeof(ItemRecord*), kButtonGrowStep);
  list.SetButtonStyle(1);
}

void ItemListDestroyAll(ItemList* list) { delete list; }

void ItemListSetState(ItemList& list, std::int32_t index, std::int16_t state) {
  if (ItemRecord* record = ItemListRecord(list, index)) MarkState(*record, state);
}

// A missing record reads as 0, the same as an unchecked one.
std::int16_t ItemListGetState(const ItemList& list, std::int32_t index) {
  const ItemRecord* record = ItemListRecord(list, index);
  return record ? record->state : 0;
}

// The low byte becomes the glyph and the high byte keyHigh: 0x0241 is stored as 0x41 and 0x02, and
// ItemListGetKey joins them again.
void ItemListSetKey(ItemList& list, std::int32_t index, std::uint16_t key) {
  ItemRecord* record = ItemListRecord(list, index);
  if (!record) return;
  record->glyph = static_cast<std::uint8_t>(key & 0xFF);
  record->keyHigh = static_cast<std::uint8_t>(key >> 8);
  record->redraw = 1;
}

std::uint16_t ItemListGetKey(const ItemList& list, std::int32_t index) {
  const ItemRecord* record = ItemListRecord(list, index);
  return record ? static_cast<std::uint16_t>(record->keyHigh << 8 | record->glyph) : 0;
}

void ItemListSetData(ItemList& list, std::int32_t index, std::uintptr_t value) {
  if (ItemRecord* record = ItemListRecord(list, index)) record->userValue = value;
}

std::uintptr_t ItemListGetData(const ItemList& list, std::int32_t index) {
  const ItemRecord* record = ItemListRecord(list, index);
  return record ? record->userValue : 0;
}

void ItemListSetSubList(ItemList& list, std::int32_t index, ItemList* subList) {
  ItemRecord* record = ItemListRecord(list, index);
  if (!record) return;
  record->subList = subList;
  record->redraw = 1;
  if (!subList) return;
  // The last checked variant is shown, or the first when none is checked. An empty variant list
  // leaves the glyph unchanged.
  const std::int32_t shown = LastChecked(*subList);
  ItemRecordTakeVariant(*record, shown < 0 ? 0 : shown);
}

void ItemListItemRect(const ItemList& list, std::int32_t index, ScreenRect* out) {
  const ItemRecord* record = ItemListRecord(list, index);
  *out = record ? record->rect : ScreenRect{};
}

void ItemListExtent(const ItemList& list, ScreenRect* out) { *out = list.extent; }

// Returns the first match in list order, skipping layout glyphs. All four edges count as inside,
// so a point on the edge shared by two neighbours goes to the lower index.
std::int32_t ItemListHitTest(const ItemList& list, ScreenPoint point) {
  if (point.x < 0 || point.y < 0) return -1;
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
    const ItemRecord& record = *ItemListRecord(list, i);
    if (record.glyph > kLastLayoutGlyph && point.x >= record.rect.left && point.x <= record.rect.right &&
        point.y >= record.rect.top && point.y <= record.rect.bottom)
      return i;
  }
  return -1;
}

// Expects at most one checked button, since only the first is cleared. Clearing comes before
// setting so that choosing the checked button again leaves it checked. A negative index just
// clears.
void ItemListSelectOne(ItemList& list, std::int32_t index) {
  if (const std::int32_t checked = ItemListFirstChecked(list); checked >= 0) ItemListSetState(list, checked, 0);
  if (index >= 0) ItemListSetState(list, index, 1);
  PlayAlertSound(kAlertProgram);
  RedrawChanged(list);
}

void ItemListSelectNext(ItemRecord& record) {
  ItemList* variants = record.subList;
  if (!variants || variants->ArrayCount() == 0) return;
  ItemListSetState(*variants, record.subIndex, 0);
  // Steps on and wraps: with 3 variants, 1 goes to 2 and 2 goes to 0. A subIndex beyond a list
  // that has shrunk also wraps to 0, which exists because empty lists returned above.
  const std::int32_t next = record.subIndex + 1 < variants->ArrayCount() ? record.subIndex + 1 : 0;
  const ItemRecord& variant = *ItemListRecord(*variants, next);
  record.subIndex = static_cast<std::uint16_t>(next);
  record.glyph = variant.glyph;
  record.keyHigh = kVariantKeyHigh;
  record.redraw = 1;
  ItemListSetState(*variants, next, 1);
}

// rect carries the area in for the flow and the resulting extent out for both layouts; the grid
// ignores its incoming value. A flow list without an owner pane is left untouched, rect included.
void ItemListLayout(ItemList& list, ScreenRect* rect, const ScreenPoint* offset) {
  if (!list.ownerPane && list.columns <= 0) return;
  // The grid only ever enlarges the extent, so an old, larger one has to be cleared first.
  list.extent = {};
  if (list.columns > 0) LayOutGrid(list, offset);
  else LayOutFlow(list, *rect);
  *rect = list.extent;
}

}  // namespace qc
