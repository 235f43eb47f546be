// The base row of a list pane.
#include "framework/list_item.h"

#include "framework/drawing.h"

namespace qc {

// Rows must come from new, and the pointer is dead after this call.
void ListItem::ListItemFree() { delete this; }

void ListItem::ListItemSetSelected(std::int16_t selected) {
  state = selected;
  ScreenRect row{0, 0, kListRowEraseRight, 0};
  ListItemRect(&row);
  EraseRect(row);
  ListItemDraw();
}

void ListItem::ListItemDraw() {}
void ListItem::ListItemClick(const ScreenPoint*, std::int32_t) {}
std::int16_t ListItem::ListItemHeight() { return kListRowHeight; }

// Leaves the right edge to the caller: ListItemSetSelected relies on this to erase out to
// kListRowEraseRight.
void ListItem::ListItemRect(ScreenRect* rect) {
  rect->left = 0;
  rect->top = static_cast<std::int16_t>(rowBottom - ListItemHeight());
  rect->bottom = rowBottom;
}

}  // namespace qc
