// The pane's item list: attaching, drawing, enabling, presses, moves and
// notifications in list order, and the Tab order.
#include "framework/item_list.h"

#include "framework/dialog_item.h"
#include "framework/screen_services.h"

namespace qc {
namespace {

constexpr std::int32_t kItemGrowStep = 4;

// Holds the array locked while a walk runs: an item's operation may add
// items, but cannot move the block under the walk.
class Walk {
 public:
  // The destructor unlocks, so walks that return early on an answer still release the array.
  // Copying is barred because a copy would unlock a second time.
  explicit Walk(PaneItemList& list) : list_(list) { list_.ArrayLock(); }
  ~Walk() { list_.ArrayUnlock(); }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

 private:
  PaneItemList& list_;
};

}  // namespace

PaneItemList::PaneItemList() : DynamicArray(0, sizeof(DialogItem*), kItemGrowStep) {}

// The list owns its items. The Tab order holds pointers to items without owning them, so only its
// array is deleted.
PaneItemList::~PaneItemList() {
  delete tabOrder;
  tabOrder = nullptr;
  for (std::int32_t i = ArrayCount() - 1; i >= 0; --i) delete ItemListAt(*this, i);
}

DialogItem* ItemListAt(const PaneItemList& list, std::int32_t index) {
  DialogItem* item = nullptr;
  return list.ArrayGetAt(index, &item) == kArrayOk ? item : nullptr;
}

// Sets the owner first, so that an item added from within Attach is attached too. The count is
// read again on each pass, so the walk also reaches such an item.
void ItemListAttachPane(PaneItemList& list, Pane* pane) {
  list.owner = pane;
  Walk walk(list);
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) ItemListAt(list, i)->Attach(pane);
}

void ItemListDetachAll(PaneItemList& list) {
  Walk walk(list);
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) ItemListAt(list, i)->Detach();
}

// An item already in the list is not added twice but is attached again when there is a pane. If
// the append fails, its negative code is returned and the item is not attached.
std::int16_t ItemListAddItem(PaneItemList& list, DialogItem* item) {
  if (!item) return kArrayBadIndex;
  std::int16_t result = kArrayOk;
  if (list.ArrayIndexOf(&item) < 0) {
    const std::int32_t added = list.ArrayAppend(&item);
    if (added < 0) return static_cast<std::int16_t>(added);
  }
  if (list.owner) item->Attach(list.owner);
  return result;
}

// Detaches and unlinks the item without deleting it, so ownership passes back to the caller. The
// Tab order is left as it is and needs ItemListRemoveFromTabOrder.
std::int16_t ItemListRemoveItem(PaneItemList& list, DialogItem* item) {
  const std::int32_t index = list.ArrayIndexOf(&item);
  if (index < 0) return static_cast<std::int16_t>(index);
  item->Detach();
  return list.ArrayRemoveAt(index);
}

void ItemListAddToTabOrder(PaneItemList& list, DialogItem* item) {
  if (!list.tabOrder) list.tabOrder = new DynamicArray(0, sizeof(DialogItem*), kItemGrowStep);
  // Drops an array that was just made but got no item, so that a Tab order that exists has at
  // least one entry.
  if (list.tabOrder->ArrayAppend(&item) < 0 && list.tabOrder->ArrayCount() == 0) {
    delete list.tabOrder;
    list.tabOrder = nullptr;
  }
}

void ItemListRemoveFromTabOrder(PaneItemList& list, DialogItem* item) {
  if (!list.tabOrder) return;
  const std::int32_t index = list.tabOrder->ArrayIndexOf(&item);
  if (index < 0 || list.tabOrder->ArrayRemoveAt(index) != kArrayOk) return;
  // Keeps the same rule from the other side: removing the last entry removes the array.
  if (list.tabOrder->ArrayCount() == 0) {
    delete list.tabOrder;
    list.tabOrder = nullptr;
  }
}

void ItemListFocusNext(PaneItemList& list, DialogItem* item) {
  if (!list.tabOrder) return;
  const std::int32_t count = list.tabOrder->ArrayCount();
  const std::int32_t index = item ? list.tabOrder->ArrayIndexOf(&item) : -1;
  // An item outside the Tab order gives no valid position: it takes the focus itself.
  DialogItem* next = item;
  if (!item || index >= 0) {
    // With three entries, index 2 wraps to 0 and index 0 goes to 1; with no item given, the first
    // entry takes the focus.
    const std::int32_t position = item ? (index + 1 == count ? 0 : index + 1) : 0;
    if (list.tabOrder->ArrayGetAt(position, &next) != kArrayOk) return;
  }
  if (next) next->TakeTabFocus();
}

void ItemListDrawAll(PaneItemList& list) {
  Walk walk(list);
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) ItemListAt(list, i)->Draw();
}

void ItemListEnableAll(PaneItemList& list, std::int16_t flag) {
  Walk walk(list);
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) ItemListAt(list, i)->Enable(flag);
}

// Asks only items whose rectangle holds the point. An answer of 0 passes the question on to the
// next item, so with overlapping items the earliest that answers wins.
std::int16_t ItemListMouseOver(PaneItemList& list, ScreenPoint point, std::int32_t flags) {
  Walk walk(list);
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
    DialogItem* item = ItemListAt(list, i);
    ScreenRect r{};
    item->GetRect(&r);
    if (!PointInRect(point, r)) continue;
    if (const std::int16_t answer = item->MouseOver(point, flags)) return answer;
  }
  return 0;
}

std::int16_t ItemListMouseDown(PaneItemList& list, ScreenPoint point, std::int32_t flags) {
  Walk walk(list);
  // The answer is the position plus one, since 0 means that no item took the press. No rectangle
  // is tested here, so each item must judge the point itself.
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i)
    if (ItemListAt(list, i)->MouseDown(point, flags) != 0) return static_cast<std::int16_t>(i + 1);
  return 0;
}

std::uint16_t ItemListNotify(PaneItemList& list, w16::HWND control, std::uint16_t code) {
  Walk walk(list);
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i)
    if (const std::uint16_t answer = ItemListAt(list, i)->Notify(control, code)) return answer;
  return 0;
}

void ItemListBackBufferDrawing(PaneItemList& list, std::int16_t flag) {
  Walk walk(list);
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) ItemListAt(list, i)->BackBufferDrawing(flag);
}

}  // namespace qc
