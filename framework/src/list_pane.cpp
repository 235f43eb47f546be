// The list pane: row layout and drawing, scrolling by whole rows, the
// selection by keys, clicks and drags, and the reorderable variant's row
// drag.
#include "framework/list_pane.h"

#include <algorithm>

#include "framework/drawing.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"

namespace qc {
namespace {

constexpr std::int32_t kListGrowStep = 16;
constexpr int kArrowCursor = 0;  // any id without a cursor of its own
constexpr std::int16_t kFirstDrawKind = 1;
constexpr std::int16_t kLastDrawKind = 8;

short Short(int v) { return static_cast<short>(v); }
int Height(const ScreenRect& r) { return r.bottom - r.top; }

// Swapping the edges hides the outline; a second swap shows it again.
bool OutlineHidden(const ScreenRect& r) { return r.top > r.bottom; }
void SwapEdges(ScreenRect& r) {
  std::swap(r.top, r.bottom);
  std::swap(r.left, r.right);
}

// The dotted frame inverts what it covers, so drawing it twice erases it;
// the pen that inverts follows the phase of the dotted mode.
void InvertOutline(const ScreenRect& r) {
  SetTransferMode(kModeMarchingAnts);
  SetForeColor(MarchingAntsPhase() != 0 ? RGBColor{0, 0, 0} : RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  FrameRect(r);
}

// Needed after InvertOutline, which leaves the inverting mode and possibly a white pen behind for
// whatever is drawn next.
void RestoreCopyMode() {
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  SetForeColor(RGBColor{0, 0, 0});
}

// The old row drawn plain, the new one selected.
void RedrawSelectionChange(ListPane& pane, std::int16_t before) {
  // An unchanged selection draws nothing, so a drag within one row does not flicker.
  if (pane.selected == before) return;
  if (ListItem* old = ListItemAt(pane, before)) old->ListItemSetSelected(0);
  if (ListItem* now = ListItemAt(pane, pane.selected)) now->ListItemSetSelected(1);
}

// One row toward the end (below the pane) or the start (above it); a scroll
// ends the drawing the caller is in, so it is taken up again.
bool ScrollOneRow(ListPane& pane, ScreenPoint point) {
  // Returns true only if it scrolled, which tells the caller that firstVisible and lastVisible are
  // worth reading again.
  const std::int32_t count = pane.ListItemCount();
  std::int16_t rows = 0;
  if (point.y > pane.content.bottom && pane.selected < count - 1 && pane.lastVisible < count) rows = -1;
  else if (point.y < pane.content.top && pane.firstVisible != 0) rows = 1;
  if (rows == 0) return false;
  pane.ScrollBy(0, rows);
  PaneBeginDraw(pane);
  return true;
}

}  // namespace

void ListPane::Init(std::uint16_t paneFlags) {
  PaneInit(*this, static_cast<std::uint16_t>(paneFlags | kPaneVerticalBar));
  // A repeated Init keeps the array and its rows, and resets just the selection and the visible
  // range.
  if (ownArray == nullptr) ownArray = NewArrayOf<ListItem*>(kListGrowStep);
  itemArray = ownArray;
  selected = firstVisible = lastVisible = 0;
  // The scroll unit is a row, not a pixel, here as in ComputeScrollRanges and GetExtent.
  PaneSetVScrollLine(*this, 1);
  PaneSetVScrollPage(*this, kListPageRows);
}

// Frees the rows of the pane's own array only; if itemArray points to another array, that one is
// not touched. Each row goes through ListItemFree, so it decides how it is disposed of.
ListPane::~ListPane() {
  for (std::int32_t i = 0; i < ArrayCountOf(ownArray); ++i) PointerAt<ListItem>(ownArray, i)->ListItemFree();
  delete ownArray;
}

// The furthest first row is the count less the rows that fit: 10 rows of height 20 in a content
// height of 100 give 10 - 5 = 5.
void ListPane::ComputeScrollRanges() {
  const int rows = Height(content) / ListRowHeight();
  scrollRanges = {0, 0, 0, Short(std::max(0, static_cast<int>(ListItemCount()) - rows))};
}

void ListPane::GetExtent(ScreenRect* out) {
  *out = {0, 0, 0, Short(std::max<std::int32_t>(ListItemCount(), 1))};
}

std::int32_t ListPane::ListItemCount() { return ArrayCountOf(itemArray); }
std::int16_t ListPane::ListRowHeight() { return kListRowHeight; }

// Lays out the rows from the given first one, draws them and records what is visible for scrolling
// and hit tests. An empty list returns early and leaves those fields unchanged.
void ListPane::DrawListRows(std::int16_t first, std::int16_t kind) {
  const int count = ListItemCount();
  if (count == 0) return;
  const int rowHeight = ListRowHeight();
  const int height = Height(content);
  int top = first;
  int last = 0;
  // A scrolled draw keeps the row asked for, because Draw has already moved the pixels to suit it.
  if (kind == kDrawScrolled) {
    last = std::min(first + height / rowHeight, count - 1);
    top = std::max(top, 0);
  } else {
    last = first + height / rowHeight;
    // Slides the range back when it runs past the end. With 10 rows, room for 5 and first = 7,
    // last is 12 and the shortfall 3, so rows 4 to 9 are drawn.
    if (const int shortfall = 1 - (count - last); shortfall > 0) {
      top = std::max(top - shortfall, 0);
      last -= shortfall;
    }
    last = std::min(last, count - 1);
  }
  // Rows not shown are marked so, whatever the kind: a row selected later
  // must not draw over the rows that are.
  for (int i = 0; i < count; ++i) {
    if (i < top || i > last) ListItemAt(*this, i)->rowBottom = kOffScreenRow;
  }
  int bottom = content.top;
  for (int i = top; i <= last; ++i) {
    ListItem* item = ListItemAt(*this, i);
    bottom = (i - top + 1) * rowHeight;
    item->rowBottom = Short(bottom);
    item->ListItemDraw();
  }
  // The rows were drawn as their state stood, so the selected one is drawn again with its state
  // set.
  if (selected >= top && selected <= last) ListItemAt(*this, selected)->ListItemSetSelected(1);
  firstVisible = Short(top);
  lastVisible = Short(last);
  // The space below the last row, negative when that row is cut off. Content ending at 100 and
  // rows ending at 120 give -21, from which Draw gets back 120 and clamps it to 100.
  leftover = Short(content.bottom - 1 - bottom);
}

void ListPane::Draw(std::int16_t reason, std::int16_t, std::int16_t vertical) {
  if (reason < kFirstDrawKind || reason > kLastDrawKind) return;
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  // If the new first row lies beyond the last visible one, no pixels can be reused, so everything
  // is erased and drawn as a first draw.
  if (reason != kDrawScrolled || vertical > lastVisible) {
    EraseRect(content);
    DrawListRows(vertical, reason == kDrawScrolled ? kDrawFirst : reason);
    return;
  }
  // Whole rows move; the strip they uncover is erased and the rows drawn.
  const int dy = (firstVisible - vertical) * ListRowHeight();
  ScreenRect rows = content;
  rows.bottom = Short(std::clamp(content.bottom - 1 - leftover, static_cast<int>(content.top),
                                 static_cast<int>(content.bottom)));
  const w16::RECT area{rows.left, rows.top, rows.right, rows.bottom};
  w16::ScrollWindow(childWindow, 0, dy, &area, &area);
  ScreenRect strip = rows;
  if (dy > 0) strip.bottom = Short(std::min(rows.top + dy, static_cast<int>(rows.bottom)));
  else strip.top = Short(std::max(rows.bottom + dy, static_cast<int>(rows.top)));
  EraseRect(strip);
  DrawListRows(vertical, kDrawScrolled);
}

void ListPane::RowAtPoint(ScreenPoint point) {
  const int count = ListItemCount();
  // With firstVisible 3 and height 20, y = 45 gives row 5. Points below the last row pick the last
  // row, and the inner max keeps the clamp's bounds in order for an empty list.
  selected = Short(std::clamp(firstVisible + point.y / ListRowHeight(), 0, std::max(count - 1, 0)));
}

void ListPane::MouseDown(ScreenPoint point, std::int32_t flags) {
  if (ListItemCount() == 0) return;
  const std::int16_t before = selected;
  RowAtPoint(point);
  RedrawSelectionChange(*this, before);
  if ((flags & kMouseDoubleClick) != 0) {
    if (ListItem* item = ListSelectedItem(*this)) item->ListItemClick(&point, flags);
  }
}

void ListPane::MouseUp(ScreenPoint, std::int32_t) {}

// Acts only with the kStateRightOrCtrl modifier; adding shift jumps to the first or last row. At
// the end of the list the key is answered with 0, as not handled.
std::int16_t ListPane::Key(std::uint16_t key, std::int32_t modifiers) {
  const int count = ListItemCount();
  if (count == 0 || (modifiers & kStateRightOrCtrl) == 0) return 0;
  const bool toEnd = (modifiers & kStateShift) != 0;
  int next = 0;
  if (key == w16::VK_UP && selected > 0) next = toEnd ? 0 : selected - 1;
  else if (key == w16::VK_DOWN && selected < count - 1) next = toEnd ? count - 1 : selected + 1;
  else return 0;
  ListSelect(*this, next);
  // ListSelect changes states without drawing, so the pane has to be redrawn here.
  PaneRedraw(*this, kDrawFirst);
  // The point is null for a key, so an override of ListItemClick must not read it unchecked.
  if (ListItem* item = ListSelectedItem(*this)) item->ListItemClick(nullptr, modifiers);
  return 1;
}

void ListPane::MouseMoved(ScreenPoint point, std::int32_t flags, bool) {
  if ((flags & kMouseButtonHeld) != 0) TrackListSelection(point, flags);
  SetCursorShape(kArrowCursor);
}

void ListPane::TrackListSelection(ScreenPoint point, std::int32_t) {
  if (ListItemCount() == 0) return;
  const std::int16_t before = selected;
  if (PointInRect(point, content)) {
    RowAtPoint(point);
  } else if (ScrollOneRow(*this, point)) {
    // After a scroll the selection follows the edge the pointer is beyond. If nothing scrolled, it
    // stays where it was.
    selected = point.y > content.bottom ? lastVisible : firstVisible;
  }
  RedrawSelectionChange(*this, before);
}

void ReorderListPane::MouseDown(ScreenPoint point, std::int32_t flags) {
  if (ListItemCount() == 0) return;
  pressPoint = point;
  const std::int16_t before = selected;
  RowAtPoint(point);
  if (selected != before) {
    if (ListItem* old = ListItemAt(*this, before); old != nullptr && ListItemState(*old) != 0)
      old->ListItemSetSelected(0);
  }
  ListItem* item = ListSelectedItem(*this);
  if (item == nullptr) return;
  item->ListItemSetSelected(1);
  if ((flags & kMouseDoubleClick) != 0) {
    item->ListItemClick(&point, flags);
    return;
  }
  // Copied from the content first because the base ListItemRect does not set the right edge.
  dragOutline = content;
  item->ListItemRect(&dragOutline);
  // Where in the row it was gripped: a press at 47 on a row starting at 40 gives 7, so moving to
  // 70 puts the outline's top at 63.
  grabOffset = Short(point.y - dragOutline.top);
  dragging = 0;
}

// The first real movement only shows the outline over the pressed row; later calls move it. The
// selection stays on the dragged row throughout, which MouseUp depends on.
void ReorderListPane::TrackListSelection(ScreenPoint point, std::int32_t) {
  if (ListItemCount() == 0) return;
  if (dragging == 0) {
    if (reorderable != 1) return;
    if (point == pressPoint && point.y >= dragOutline.top && point.y < dragOutline.bottom) return;
    InvertOutline(dragOutline);
    dragging = 1;
  } else if (PointInRect(point, content)) {
    if (OutlineHidden(dragOutline)) {
      SwapEdges(dragOutline);
      InvertOutline(dragOutline);
    }
    // Redrawn only when it has moved: the first inversion erases the old frame, the second draws
    // the new one.
    if (point.y - grabOffset != dragOutline.top) {
      InvertOutline(dragOutline);
      dragOutline.top = Short(point.y - grabOffset);
      dragOutline.bottom = Short(dragOutline.top + ListRowHeight());
      InvertOutline(dragOutline);
    }
  } else {
    // The outline has to be gone before the rows scroll, or inverting it again would no longer
    // cancel the pixels it left.
    if (!OutlineHidden(dragOutline)) {
      InvertOutline(dragOutline);
      SwapEdges(dragOutline);
    }
    ScrollOneRow(*this, point);
  }
  RestoreCopyMode();
}

void ReorderListPane::MouseUp(ScreenPoint point, std::int32_t flags) {
  if (ListItemCount() == 0) return;
  if (dragging != 0 && !OutlineHidden(dragOutline)) {
    InvertOutline(dragOutline);
    SwapEdges(dragOutline);
    RestoreCopyMode();
  }
  // Runs while the selection is still the dragged row, before RowAtPoint changes it to the row
  // under the pointer.
  if (ListItem* item = ListSelectedItem(*this)) item->ListItemClick(&point, flags);
  if (dragging != 0) {
    const std::int16_t dragged = selected;
    RowAtPoint(point);
    if (selected != dragged && dragged >= 0) {
      // The selection already names the drop position, so it stays with the row that moved there.
      MoveListItem(*this, dragged, selected);
      PaneRedraw(*this, kDrawFirst);
      PaneBeginDraw(*this);
    }
  }
  dragging = 0;
}

ListItem* ListItemAt(const ListPane& pane, std::int32_t index) { return PointerAt<ListItem>(pane.itemArray, index); }

// Changes the states without drawing; ListSelectRedraw is the drawing counterpart. The index is
// capped only at the upper end, so 12 in a list of 10 selects row 9.
std::int16_t ListSelect(ListPane& pane, std::int32_t index) {
  const std::int32_t count = pane.ListItemCount();
  if (count == 0) return pane.selected;
  if (ListItem* old = ListItemAt(pane, pane.selected)) ListItemSetState(*old, 0);
  pane.selected = Short(std::min(index, count - 1));
  if (ListItem* now = ListItemAt(pane, pane.selected)) ListItemSetState(*now, 1);
  return pane.selected;
}

std::int16_t ListSelectRedraw(ListPane& pane, std::int32_t index) {
  const std::int32_t count = pane.ListItemCount();
  if (count == 0) return pane.selected;
  // Drawing is ended only if this pane was not already the current one, so a caller in the middle
  // of drawing can carry on.
  const bool began = CurrentPane() != &pane;
  PaneBeginDraw(pane);
  if (ListItem* old = ListItemAt(pane, pane.selected)) old->ListItemSetSelected(0);
  pane.selected = Short(std::min(index, count - 1));
  if (ListItem* now = ListItemAt(pane, pane.selected)) now->ListItemSetSelected(1);
  if (began) PaneEndDraw(pane);
  return pane.selected;
}

ListItem* ListSelectedItem(const ListPane& pane) { return ListItemAt(pane, pane.selected); }

std::int16_t ListDeleteSelected(ListPane& pane) {
  ListItem* item = ListSelectedItem(pane);
  if (item == nullptr) return 0;
  // Taken out of the array before it is freed; if the removal fails, the row lives on and nothing
  // changes.
  if (pane.itemArray->ArrayRemoveAt(pane.selected) != kArrayOk) return 0;
  item->ListItemFree();
  // The row before takes over the selection. Deleting row 0 leaves -1, meaning no row. Nothing is
  // redrawn here.
  pane.selected = Short(pane.selected - 1);
  if (ListItem* before = ListSelectedItem(pane)) ListItemSetState(*before, 1);
  return 1;
}

void SetAllItemStates(ListPane& pane, std::int16_t state) {
  for (std::int32_t i = 0; i < pane.ListItemCount(); ++i) {
    ListItem* item = ListItemAt(pane, i);
    // Rows already in the wanted state are skipped, which saves an erase and a draw for each.
    if (ListItemState(*item) != state) item->ListItemSetSelected(state);
  }
}

// The target counts positions after the removal: moving A from 0 to 2 in A B C D gives B C A D.
// The clamp allows the end, so 3 gives B C D A.
void MoveListItem(ListPane& pane, std::int32_t from, std::int32_t to) {
  ListItem* item = ListItemAt(pane, from);
  if (item == nullptr || pane.itemArray->ArrayRemoveAt(from) != kArrayOk) return;
  // The slot just freed takes the item back, wherever it goes.
  (void)pane.itemArray->ArrayInsertAt(std::clamp(to, 0, pane.itemArray->ArrayCount()), &item);
}

// Only the value 1 turns row dragging on, since TrackListSelection compares with exactly that.
void SetListReorderable(ListPane& pane, std::int16_t flag) { pane.reorderable = flag; }

}  // namespace qc
