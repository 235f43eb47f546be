// The left column of the library window: the "Objects" header, whose right
// edge is the grip that resizes the column, and below it the list of the
// library's items, one row each. A click shows an item, a press held on a
// row offers "Change Name...", and the Edit commands and the Delete key go
// to the window, which changes the library file.
#pragma once

#include <cstdint>

#include "framework/list_pane.h"
#include "framework/menu.h"

namespace qc {

struct LibraryItem;
class LibraryItemList;

// The layout kinds the panes ask their window for.
inline constexpr std::int16_t kLibraryListPaneKind = 9;
inline constexpr std::int16_t kLibraryObjectsPaneKind = 34;
// The header's height above the list.
inline constexpr std::int16_t kLibraryHeaderHeight = 20;
// A press held longer than this many 16 ms ticks opens the item menu.
inline constexpr std::int32_t kLibraryMenuHoldTicks = 60;
// The column's edges stay this far from the window's left and right.
inline constexpr std::int16_t kLibrarySplitterMargin = 20;
// The grip: the strip this wide at the header's right edge.
inline constexpr std::int16_t kLibraryGripWidth = 5;
inline constexpr int kResizeCursor = 10004;
// The notification a renamed row sends its window (kind 6).
inline constexpr std::int16_t kKindRowRenamed = 6;
inline constexpr std::int16_t kCodeLibraryRows = 1003;
inline constexpr std::size_t kLibraryRowNameSize = 256;

// What the panes ask of the window they serve.
class LibraryPaneOwner {
 public:
  virtual void LibraryPaneRect(ScreenRect* rect, std::int16_t kind) = 0;
  virtual void ShowLibraryItem(std::int32_t index) = 0;
  // 0 or more when handled, -1 when not possible.
  virtual std::int16_t LibraryWindowCommand(std::uint32_t code, std::int32_t argument) = 0;
  virtual void SetLibraryListWidth(std::int16_t width) = 0;
  // A notification of a pane (a renamed row: kKindRowRenamed).
  virtual void LibraryPaneNotify(std::int16_t kind, std::int16_t code) = 0;

 protected:
  ~LibraryPaneOwner() = default;
};

class LibraryItemRow : public ListItem {
 public:
  void ListItemFree() override;
  // DrawLibraryRow: the marker glyph when set, the label, the column's edge.
  void ListItemDraw() override;

  LibraryPaneOwner* owner = nullptr;
  LibraryItem* item = nullptr;  // the list's record, not owned
  char name[kLibraryRowNameSize] = {};
  std::int16_t marker = 1;
};

// The row shows the item: its name, or "Object n" with n = index + 1.
void SetLibraryRowItem(LibraryItemRow& row, LibraryItem* item, std::int32_t index);
void SetLibraryRowName(LibraryItemRow& row, const char* text);
const char* LibraryRowName(const LibraryItemRow& row);

class LibraryItemListPane : public ListPane {
 public:
  void Init(std::uint16_t paneFlags) override;
  // DrawLibraryItemList: the rows, then the column's right edge.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // LibraryItemListRect: the owner's rectangle for kind 9.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  // Shows the pressed row's item, unless the selection left it.
  void MouseUp(ScreenPoint point, std::int32_t flags) override;
  // LibraryListKeyDown: Delete, as the key or as the menus' Del, clears.
  std::int16_t Key(std::uint16_t key, std::int32_t modifiers) override;
  // LibraryListCommand: the Edit commands go to the owner.
  std::int32_t Command(std::int32_t code, std::int32_t extra) override;
  // A hold over kLibraryMenuHoldTicks on the pressed row opens its menu.
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;

  // Opens the row's menu at the point and runs the choice; separate so that
  // tests can stand in for the user's choice.
  virtual void LibraryItemMenuAt(ScreenPoint point);

  LibraryPaneOwner* owner = nullptr;
  std::int32_t pressTime = 0;  // in 16 ms ticks
  std::int16_t held = 0;
  std::int16_t pressedRow = -1;
};

LibraryItemRow* LibraryRowAt(const ListPane& pane, std::int32_t index);
void SetLibraryListOwner(LibraryItemListPane& pane, LibraryPaneOwner* owner);
// A row per record of the list, in its order; the rows before are freed.
void SetLibraryRows(LibraryItemListPane& pane, const LibraryItemList& list);
// A new selected row without an item at the selection (0 for none): 1.
std::int16_t NewLibraryRow(LibraryItemListPane& pane);
// 0 without rows; else the selected row goes and the pane is re-fitted: 1.
std::int16_t DeleteSelectedLibraryRow(LibraryItemListPane& pane);
// The list's re-fit: scroll range and drawing follow the rows.
void RefitLibraryList(LibraryItemListPane& pane);

// The menu a held press opens: "Change Name..." of the row.
class LibraryItemMenu : public Menu {
 public:
  explicit LibraryItemMenu(LibraryItemRow* row);
  // LibraryItemMenuCommand.
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;

  LibraryItemRow* row = nullptr;
};

inline constexpr std::int16_t kLibraryItemChangeName = 1;

// AskLibraryItemName: the "Change Name" prompt on the row's label; when
// confirmed the label changes and the owner hears kKindRowRenamed. 1, or 0
// when cancelled.
std::int16_t AskLibraryItemName(LibraryItemRow& row);

class LibraryObjectsPane : public Pane {
 public:
  void Init(std::uint16_t paneFlags) override;
  // DrawLibraryObjectsPane.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The owner's rectangle for kind 34.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  void MouseUp(ScreenPoint point, std::int32_t flags) override;
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;

  LibraryPaneOwner* owner = nullptr;
  ScreenPoint dragLine{};  // x used
  std::int16_t dragging = 0;
};

inline constexpr std::int16_t kSplitterStart = 0;
inline constexpr std::int16_t kSplitterMove = 1;
inline constexpr std::int16_t kSplitterEnd = 2;

// The drag line of the column's edge, in the window: started, moved (when x
// changed) or ended, which gives the owner the new width. x is kept at least
// kLibrarySplitterMargin from either side of the window's content.
void TrackLibrarySplitter(LibraryObjectsPane& pane, ScreenPoint point, std::int16_t step);

}  // namespace qc
