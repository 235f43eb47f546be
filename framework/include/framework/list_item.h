// ListItem: one 13-pixel row of a list pane. The using classes draw their
// rows and react to clicks; the base keeps where its row sits in the pane and
// whether it is the selected row.
#pragma once

#include <cstdint>

#include "framework/short_types.h"
#include "framework/streamable.h"

namespace qc {

// The rowBottom of a row that is not shown.
inline constexpr std::int16_t kOffScreenRow = -32000;
inline constexpr std::int16_t kListRowHeight = 13;
// The right edge a row is erased to when it is selected: wider than any list.
inline constexpr std::int16_t kListRowEraseRight = 500;

class ListItem : public Streamable {
 public:
  // Releases the item's memory.
  virtual void ListItemFree();
  // Stores the state, erases the row and draws it again.
  virtual void ListItemSetSelected(std::int16_t selected);
  // The base draws nothing.
  virtual void ListItemDraw();
  // A double click, a release or a key step (a null point); the base does
  // nothing.
  virtual void ListItemClick(const ScreenPoint* point, std::int32_t flags);
  virtual std::int16_t ListItemHeight();
  // Left, top and bottom of the row; the right edge stays as the caller set it.
  virtual void ListItemRect(ScreenRect* rect);

  // The y of the row's bottom edge in the pane, or kOffScreenRow.
  std::int16_t rowBottom = kOffScreenRow;
  // 1 for the selected row, else 0.
  std::int16_t state = 0;
};

// The state word, without drawing.
inline void ListItemSetState(ListItem& item, std::int16_t state) { item.state = state; }
inline std::int16_t ListItemState(const ListItem& item) { return item.state; }

}  // namespace qc
