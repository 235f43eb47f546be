// The pane's dialog items in the order they were added, and the optional
// order in which Tab moves the keyboard focus between them. The list owns
// its items; every walk over them holds the array locked.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/short_types.h"
#include "w16/user.h"

namespace qc {

class DialogItem;
class Pane;

class PaneItemList : public DynamicArray {
 public:
  PaneItemList();
  // Frees the Tab order and every item.
  ~PaneItemList() override;

  Pane* owner = nullptr;
  DynamicArray* tabOrder = nullptr;  // made on first use, freed when it empties
};

DialogItem* ItemListAt(const PaneItemList& list, std::int32_t index);
void ItemListAttachPane(PaneItemList& list, Pane* pane);
void ItemListDetachAll(PaneItemList& list);
// Appends unless listed; with an owner the item is attached either way.
std::int16_t ItemListAddItem(PaneItemList& list, DialogItem* item);
// Negative when not listed; else detaches and unlists it without freeing it.
std::int16_t ItemListRemoveItem(PaneItemList& list, DialogItem* item);
void ItemListAddToTabOrder(PaneItemList& list, DialogItem* item);
void ItemListRemoveFromTabOrder(PaneItemList& list, DialogItem* item);
// Gives the Tab focus to the item after `item` (the first for null).
void ItemListFocusNext(PaneItemList& list, DialogItem* item);
void ItemListDrawAll(PaneItemList& list);
void ItemListEnableAll(PaneItemList& list, std::int16_t flag);
std::int16_t ItemListMouseOver(PaneItemList& list, ScreenPoint point, std::int32_t flags);
// The taking item's position + 1, or 0.
std::int16_t ItemListMouseDown(PaneItemList& list, ScreenPoint point, std::int32_t flags);
// The answering control's handle word, or 0.
std::uint16_t ItemListNotify(PaneItemList& list, w16::HWND control, std::uint16_t code);
void ItemListBackBufferDrawing(PaneItemList& list, std::int16_t flag);

}  // namespace qc
