// ListPane: a scrolling one-column list of 13-pixel rows, one ListItem a
// row, with one selected row. The keys step the selection, a drag moves it
// along the rows (scrolling a row at a time beyond the pane's edges), and
// the reorderable variant drags a row to a new place. The rows draw
// themselves.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/list_item.h"
#include "framework/pane.h"

namespace qc {

// Rows a page click of the scroll bar moves.
inline constexpr std::int16_t kListPageRows = 5;

class ListPane : public Pane {
 public:
  // Makes the pane's own empty array, selects row 0 and gives the pane a
  // vertical bar of one row per arrow and five per page click; the flags
  // are added to the bar's.
  void Init(std::uint16_t paneFlags) override;
  // Frees the pane's own array with its items; an array lent to it stays
  // with its owner.
  ~ListPane() override;
  void ComputeScrollRanges() override;
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  void MouseUp(ScreenPoint point, std::int32_t flags) override;
  // ListPaneKeyDown.
  std::int16_t Key(std::uint16_t key, std::int32_t modifiers) override;
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;
  // No columns and max(count, 1) rows.
  void GetExtent(ScreenRect* extent) override;

  // Lays out and draws the rows from `first`; kind 2 after a scroll.
  virtual void DrawListRows(std::int16_t first, std::int16_t kind);
  // The drag while the left button is held.
  virtual void TrackListSelection(ScreenPoint point, std::int32_t flags);
  // Sets the selection from a point.
  virtual void RowAtPoint(ScreenPoint point);
  virtual std::int32_t ListItemCount();
  virtual std::int16_t ListRowHeight();

  // The rows shown: the pane's own array or one another object owns.
  DynamicArray* itemArray = nullptr;
  // The array the pane made and frees, null once it let it go.
  DynamicArray* ownArray = nullptr;
  std::int16_t selected = 0;  // -1 for none
  std::int16_t firstVisible = 0;  // also the vertical scroll position
  std::int16_t lastVisible = 0;
  // Pixels between the last drawn row's bottom and the pane's bottom, minus one.
  std::int16_t leftover = 0;
  // The outline of a dragged row; top above bottom while it is hidden.
  ScreenRect dragOutline{};
  ScreenPoint pressPoint{};
  std::int16_t grabOffset = 0;  // from the dragged row's top to the press
  std::int16_t dragging = 0;    // 1 while the outline is shown
  std::int16_t reorderable = 0;
};

// Rows can be dragged to a new place when `reorderable` is 1.
class ReorderListPane : public ListPane {
 public:
  // ReorderMouseDown.
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  // ReorderMouseUp.
  void MouseUp(ScreenPoint point, std::int32_t flags) override;
  // TrackReorderDrag.
  void TrackListSelection(ScreenPoint point, std::int32_t flags) override;
};

// The item at the index, or null.
ListItem* ListItemAt(const ListPane& pane, std::int32_t index);
// Selection without drawing; the index is clamped to the last row (a
// negative one means none). Nothing for an empty list; the new selection.
std::int16_t ListSelect(ListPane& pane, std::int32_t index);
// The same, drawing the old and the new row.
std::int16_t ListSelectRedraw(ListPane& pane, std::int32_t index);
// Null when nothing is selected.
ListItem* ListSelectedItem(const ListPane& pane);
// Removes and frees the selected item and selects the row before it; 1, or 0
// when nothing was selected.
std::int16_t ListDeleteSelected(ListPane& pane);
// Draws every item whose state differs with that state.
void SetAllItemStates(ListPane& pane, std::int16_t state);
void MoveListItem(ListPane& pane, std::int32_t from, std::int32_t to);
void SetListReorderable(ListPane& pane, std::int16_t flag);

}  // namespace qc
