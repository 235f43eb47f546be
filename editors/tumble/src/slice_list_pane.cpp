// The slice list: rows made from the object's slices, a chosen row shown in
// the owner window.
#include "editors/tumble/slice_list_pane.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "editors/tumble/tumble_editor_window.h"
#include "framework/drawing.h"
#include "framework/typed_array.h"
#include "model/edits/slice_plane.h"
#include "model/objects/model_object.h"

namespace qc {
namespace {

// Keeps a list of rows for the slices of the chosen object and passes clicks to the owner window.
// RebuildSliceList frees the old rows, makes new ones and resets the selection; rows are numbered
// from 1 in slice order. A row holds bare pointers to its slice and to the window, so the list has
// to be rebuilt when slices are added or removed, and given its owner again when that changes.
constexpr RGBColor kInk{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kPaletteGrey{0xBAE1, 0xBAE1, 0xBAE1};
constexpr std::int16_t kGreyGroundDepth = 4;
constexpr std::int16_t kBarWidth = 6;
constexpr std::int16_t kRowLeft = 7;
constexpr std::int16_t kNameLeft = 9;
constexpr std::int16_t kNameFont = 1, kNameSize = 9;
constexpr std::int16_t kPlainFont = 0, kPlainSize = 12;
// The text mode that paints behind the text, as the rows find it.
constexpr std::int16_t kTextOpaque = 4;

// Frees the rows but keeps the array itself, which the rebuild fills again. The count drops to
// zero so that no freed pointer is left to be read.
void FreeRows(SliceListPane& list) {
  DynamicArray* rows = list.itemArray;
  if (rows == nullptr) return;
  for (std::int32_t i = 0; i < rows->ArrayCount(); ++i)
    if (ListItem* row = PointerAt<ListItem>(rows, i)) row->ListItemFree();
  static_cast<void>(rows->ArraySetCount(0));
}

void Redraw(SliceListPane& list) {
  if (list.window != nullptr) LayerListRefit(list);
}

}  // namespace

void SliceListItem::ListItemFree() { delete this; }

void SliceListItem::ListItemDraw() {
  const Pane* pane = CurrentPane();
  const int depth = pane != nullptr ? pane->depth : 0;
  const std::int16_t top = static_cast<std::int16_t>(rowBottom - ListItemHeight());
  SetForeColor(kInk);
  SetPenPattern(kPatternSolid);
  PaintRect({0, top, kBarWidth, rowBottom});
  PenMoveTo(0, rowBottom - 1);
  PenLineTo(kBarWidth, rowBottom - 1);
  PenLineTo(kBarWidth, top);
  // The selected row's name white on black, as the layer rows have it.
  ScreenRect nameArea{0, 0, kListRowEraseRight, 0};
  ListItemRect(&nameArea);
  SetForeColor(state != 0 ? kInk : (depth >= kGreyGroundDepth ? kPaletteGrey : kWhite));
  PaintRect(nameArea);
  SetForeColor(state != 0 ? kWhite : kInk);
  SetFont(kNameFont, kNameSize, 0);
  SetTextMode(kTextTransparent);
  DrawTextAt(name, 0, static_cast<int>(std::strlen(name)), {kNameLeft, top});
  // Text mode, font and colour are put back for whatever draws next, since these settings outlast
  // the row.
  SetTextMode(kTextOpaque);
  SetFont(kPlainFont, kPlainSize, 0);
  SetForeColor(kInk);
}

void SliceListItem::ListItemClick(const ScreenPoint*, std::int32_t) {
  if (owner != nullptr) SelectSlice(*owner, slice);
}

void SliceListItem::ListItemRect(ScreenRect* rect) {
  // The base fills in the rest; the left edge then moves right to clear the bar, which ends at 6.
  ListItem::ListItemRect(rect);
  rect->left = kRowLeft;
}

void SliceListPane::Cursor(ScreenPoint, std::int32_t) {}

void SliceListPane::LayerListSetOwner(WindowContent* newOwner) {
  LayerListPane::LayerListSetOwner(newOwner);
  // Another kind of window gives null here, and clicks on the rows then do nothing.
  ownerWindow = dynamic_cast<TumbleEditorWindow*>(newOwner);
  if (itemArray == nullptr) return;
  for (std::int32_t i = 0; i < itemArray->ArrayCount(); ++i)
    if (auto* row = dynamic_cast<SliceListItem*>(PointerAt<ListItem>(itemArray, i))) row->owner = ownerWindow;
}

void SetSliceListObject(SliceListPane& list, ModelObject* object) {
  list.object = object;
  RebuildSliceList(list);
}

void RebuildSliceList(SliceListPane& list) {
  FreeRows(list);
  list.selected = -1;
  DynamicArray* rows = list.itemArray;
  const DynamicArray* slices = list.object != nullptr ? list.object->slices.get() : nullptr;
  for (std::int32_t i = 0; rows != nullptr && i < ArrayCountOf(slices); ++i) {
    auto* row = new (std::nothrow) SliceListItem;
    if (row == nullptr) break;
    std::snprintf(row->name, sizeof row->name, "%s %i", "slice", static_cast<int>(i + 1));
    row->owner = list.ownerWindow;
    // A plane of another type leaves a null slice but still gets its row, so row and slice
    // positions stay the same.
    row->slice = dynamic_cast<SlicePlane*>(PointerAt<Plane>(slices, i));
    ListItem* asItem = row;
    // The array stores ListItem pointers, hence the base pointer. A row it could not take belongs
    // to nobody and is deleted, and the list ends short.
    if (rows->ArrayAppend(&asItem) < 0) {
      delete row;
      break;
    }
  }
  Redraw(list);
}

// Without a match the first row is chosen, and of several matches the last. Nothing happens if the
// list is empty or the row is already selected.
void SelectSliceRow(SliceListPane& list, const SlicePlane* slice) {
  std::int32_t index = 0;
  for (std::int32_t i = 0; i < SliceRowCount(list); ++i)
    if (const auto* row = dynamic_cast<const SliceListItem*>(ListItemAt(list, i)); row != nullptr && row->slice == slice)
      index = i;
  if (SliceRowCount(list) == 0 || list.selected == index) return;
  if (list.window != nullptr) ListSelectRedraw(list, index);
  else ListSelect(list, index);
}

SlicePlane* SelectedSliceOf(const SliceListPane& list) {
  const auto* row = dynamic_cast<const SliceListItem*>(ListSelectedItem(list));
  return row != nullptr ? row->slice : nullptr;
}

void DeselectSlice(SliceListPane& list) {
  ListItem* row = ListSelectedItem(list);
  if (row == nullptr) return;
  if (list.window != nullptr) {
    PaneBeginDraw(list);
    row->ListItemSetSelected(0);
  } else {
    ListItemSetState(*row, 0);
  }
  list.selected = -1;
}

std::int32_t SliceRowCount(const SliceListPane& list) { return ArrayCountOf(list.itemArray); }

}  // namespace qc
