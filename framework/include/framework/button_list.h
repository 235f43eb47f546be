// Button item lists: rows and grids of small tool buttons, each showing one
// glyph of the button font, with a check state, a rectangle, a key and an
// owner's value. A button may carry a sub-list of variants that pops up when
// the button is held; the chosen variant becomes the button's glyph and
// value. A PopUpItemList pane shows a list and tracks the mouse over it.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/short_types.h"

namespace qc {

class ItemList;
class PopUpItemList;

// Layout glyphs: never hit by the mouse.
inline constexpr std::uint8_t kGlyphNone = 0;
inline constexpr std::uint8_t kGlyphSpare = 1;     // takes the spare width of its flow row
inline constexpr std::uint8_t kGlyphRowBreak = 2;  // a 4-pixel separator between flow rows
inline constexpr std::uint8_t kLastLayoutGlyph = 2;
inline constexpr std::uint8_t kGlyphBlank = 32;  // a button that draws no glyph

// The high byte of a button's key once it took a variant's glyph.
inline constexpr std::uint8_t kVariantKeyHigh = 0x13;

inline constexpr std::int16_t kCellWidth = 25;
inline constexpr std::int16_t kTallCellHeight = 23;
inline constexpr std::int16_t kShortCellHeight = 18;

// The buttons are drawn raised in three greys on displays above this many
// bits per pixel, flat in black and white otherwise.
inline constexpr std::int16_t kFlatButtonDepth = 2;

struct ItemRecord {
  std::int16_t redraw = 0;  // 1: draw it again; drawing clears it
  std::int16_t state = 0;   // 0 up, 1 checked, 2 a second pressed look (raised only)
  ScreenRect rect{};
  ItemList* subList = nullptr;  // the variants, owned by the button's owner
  std::uint16_t subIndex = 0;   // the variant shown
  std::uint8_t glyph = 0;
  std::uint8_t keyHigh = 0;
  // A tool code or the address of a help text: wide enough for either.
  std::uintptr_t userValue = 0;
};

// A DynamicArray of ItemRecord pointers; the list owns its records.
class ItemList : public DynamicArray {
 public:
  ItemList();
  // Frees every record.
  ~ItemList() override;

  // Frees the record it removes.
  [[nodiscard]] std::int16_t ArrayRemoveAt(std::int32_t index) override;

  // Tall (nonzero) or short buttons: the cell size follows a change.
  virtual void SetButtonStyle(std::int16_t style);
  // A subclass reacts to a press (selects a tool, posts a command).
  virtual void ItemChosen(std::int32_t index, std::int32_t mouseFlags);
  virtual void ItemReleased(std::int32_t index, std::int32_t pressedIndex, std::int32_t mouseFlags);
  virtual void ItemTracked(std::int32_t index, std::int32_t previousIndex, std::int32_t mouseFlags);

  std::int16_t buttonStyle = 1;
  // > 0: a grid of that many columns; <= 0: flow rows of at most -columns
  // buttons (0: no limit but the row breaks).
  std::int16_t columns = 0;
  std::int16_t rows = 0;  // of the last grid layout
  std::int16_t cellWidth = kCellWidth;
  std::int16_t cellHeight = kTallCellHeight;
  ScreenRect extent{};  // the area the last layout used
  PopUpItemList* ownerPane = nullptr;
};

void ItemRecordInit(ItemRecord& record, std::uint8_t glyph);
void ItemRecordFree(ItemRecord* record);
// The button shows that variant of its sub-list: its glyph, value and index,
// with the variant key's high byte; nothing for an index out of range.
void ItemRecordTakeVariant(ItemRecord& button, std::int32_t index);
// Null for an index out of range.
ItemRecord* ItemListRecord(const ItemList& list, std::int32_t index);
// The first button not up, or -1.
std::int32_t ItemListFirstChecked(const ItemList& list);

// The new button's index, or a negative array result.
std::int32_t ItemListAppend(ItemList& list, std::uint8_t glyph);
std::int16_t ItemListInsert(ItemList& list, std::int32_t index, std::uint8_t glyph);
// Frees every button and empties the list with that column word; tall buttons.
void ItemListReset(ItemList& list, std::int16_t columns);
// Frees every button, then the list.
void ItemListDestroyAll(ItemList* list);

void ItemListSetState(ItemList& list, std::int32_t index, std::int16_t state);
std::int16_t ItemListGetState(const ItemList& list, std::int32_t index);
// The glyph in the low byte, the key's high byte above it.
void ItemListSetKey(ItemList& list, std::int32_t index, std::uint16_t key);
std::uint16_t ItemListGetKey(const ItemList& list, std::int32_t index);
void ItemListSetData(ItemList& list, std::int32_t index, std::uintptr_t value);
std::uintptr_t ItemListGetData(const ItemList& list, std::int32_t index);
// The button shows the last checked variant (the first when none is).
void ItemListSetSubList(ItemList& list, std::int32_t index, ItemList* subList);
void ItemListItemRect(const ItemList& list, std::int32_t index, ScreenRect* out);
void ItemListExtent(const ItemList& list, ScreenRect* out);
// The first button above the layout glyphs whose rectangle holds the point,
// edges included; -1 otherwise.
std::int32_t ItemListHitTest(const ItemList& list, ScreenPoint point);
// Radio behaviour: the first checked button goes up, `index` (unless
// negative) goes down, with the click, and the owner pane redraws.
void ItemListSelectOne(ItemList& list, std::int32_t index);
// The button shows its next variant, wrapping to the first.
void ItemListSelectNext(ItemRecord& record);
// Gives every button its rectangle (grid or flow rows) and puts the area
// used into `rect`; a grid is moved by `offset` when one is given.
void ItemListLayout(ItemList& list, ScreenRect* rect, const ScreenPoint* offset);
// Draw on the drawing layer's current DC; `style` above kFlatButtonDepth
// draws raised buttons.
void ItemListDrawAll(ItemList& list, std::int16_t style);
void ItemListDrawChanged(ItemList& list, std::int16_t style);

}  // namespace qc
