// The library's item list: a row per item labelled with its name or its
// place, the owner protocol of the Edit commands and the Delete key, the
// click that shows an item and the held press that renames it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "editors/library/library_item.h"
#include "editors/library_panes.h"
#include "framework/dialog.h"
#include "framework/drawing.h"
#include "framework/four_char_code.h"
#include "framework/menu_bar.h"
#include "framework/message_loop.h"
#include "framework/typed_array.h"
#include "w16/kernel.h"

namespace qc {
namespace {

// Milliseconds in one tick of the hold timer: 400 ms count as 25 ticks.
constexpr std::uint32_t kTickMs = 16;
constexpr int kArrowCursor = 0;  // any id without a cursor of its own
constexpr std::int16_t kItemMenuOffset = 5;

constexpr std::int16_t kMarkerFont = 125, kMarkerSize = 16;
constexpr char kMarkerGlyph = 'O';
constexpr std::int16_t kMarkerLeft = 1;
constexpr std::int16_t kLabelFont = 1, kLabelSize = 9, kLabelLeft = 8;
constexpr std::int16_t kDefaultFontSize = 12;
constexpr std::int16_t kOpaqueText = 0;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// The Edit commands the window takes.
constexpr std::uint32_t kOwnerCommands[] = {FourCharCode("CLER"), FourCharCode("COPY"), FourCharCode("CUTT"),
                                            FourCharCode("DUPL"), FourCharCode("PAST")};
constexpr std::uint32_t kClearCommand = FourCharCode("CLER");

constexpr const char* kObjectLabel = "Object %i";
constexpr const char* kMenuTitle = "Library...";
constexpr const char* kMenuItemPlaceholder = "Library Item Name";
constexpr const char* kChangeNameItem = "Change Name...";
constexpr const char* kChangeNameTitle = "Change Name";
constexpr const char* kObjectNameLabel = "Object Name";

short Short(int v) { return static_cast<short>(v); }
// Dividing first brings the largest tick count, 4294967295 ms, down to 268435455, which fits the
// signed result.
std::int32_t TicksNow() { return static_cast<std::int32_t>(w16::GetTickCount() / kTickMs); }

// Gives the row the pane's owner, which AskLibraryItemName notifies after a rename. Returns null
// when memory runs out.
LibraryItemRow* NewRow(LibraryPaneOwner* owner) {
  auto* row = new (std::nothrow) LibraryItemRow();
  if (row != nullptr) row->owner = owner;
  return row;
}

}  // namespace

// The row deletes itself, so it must come from new, as in NewRow, and its pointer must not be used
// afterwards.
void LibraryItemRow::ListItemFree() { delete this; }

void LibraryItemRow::ListItemDraw() {
  const std::int16_t top = Short(rowBottom - kListRowHeight);
  SetTextMode(kTextTransparent);
  SetForeColor(kBlack);
  if (marker != 0) {
    SetFont(kMarkerFont, kMarkerSize, 0);
    DrawChar(kMarkerGlyph, {kMarkerLeft, top});
  }
  // The selected row's label stands out on black.
  const Pane* pane = CurrentPane();
  // The row takes its width from the pane being drawn and falls back to a fixed right edge when
  // there is none.
  const std::int16_t right = pane != nullptr ? pane->content.right : kListRowEraseRight;
  // Relies on the black set above; the white for the label must come after this fill.
  if (state != 0) PaintRect({kLabelLeft, top, right, rowBottom});
  SetForeColor(state != 0 ? kWhite : kBlack);
  SetFont(kLabelFont, kLabelSize, 0);
  DrawTextAt(name, 0, static_cast<int>(std::strlen(name)), {kLabelLeft, top});
  // Font, text mode and color are drawing state that outlasts this call, so they are put back. The
  // black is also needed for the edge line below, which would otherwise be white on a selected
  // row.
  SetFont(0, kDefaultFontSize, 0);
  SetTextMode(kOpaqueText);
  SetForeColor(kBlack);
  PenMoveTo(right - 1, top);
  PenLineTo(right - 1, rowBottom);
}

// Labels a row with the item's name or, if the item or its name is null, with its place counted
// from one: index 0 gives "Object 1". The row keeps the item pointer but copies the text.
void SetLibraryRowItem(LibraryItemRow& row, LibraryItem* item, std::int32_t index) {
  row.item = item;
  if (const char* name = item != nullptr ? LibraryItemName(*item) : nullptr) SetLibraryRowName(row, name);
  else std::snprintf(row.name, sizeof row.name, kObjectLabel, static_cast<int>(index + 1));
}

void SetLibraryRowName(LibraryItemRow& row, const char* text) {
  // A name too long for the row is cut to fit with its terminating zero, and null becomes an empty
  // name. The fixed format keeps percent signs in a name from being read as conversions.
  std::snprintf(row.name, sizeof row.name, "%s", text != nullptr ? text : "");
}

const char* LibraryRowName(const LibraryItemRow& row) { return row.name; }

void LibraryItemListPane::Init(std::uint16_t paneFlags) {
  ListPane::Init(paneFlags);
  owner = nullptr;
  pressTime = 0;
  held = 0;
  // -1 means that no press is under way, or that the pointer has left the row it started on.
  pressedRow = -1;
}

void LibraryItemListPane::Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) {
  // The rows are drawn first, so that the edge line ends up on top of them.
  ListPane::Draw(reason, horizontal, vertical);
  Lock();
  SetForeColor(kBlack);
  PenMoveTo(content.right - 1, content.top);
  PenLineTo(content.right - 1, content.bottom);
  Unlock();
}

void LibraryItemListPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (owner != nullptr) owner->LibraryPaneRect(rect, kLibraryListPaneKind);
}

void LibraryItemListPane::MouseDown(ScreenPoint point, std::int32_t flags) {
  pressTime = TicksNow();
  held = 1;
  ListPane::MouseDown(point, flags);
  // Read after ListPane::MouseDown, so that it holds the selection as the press left it.
  // MouseMoved compares later selections with it.
  pressedRow = selected;
}

void LibraryItemListPane::MouseUp(ScreenPoint point, std::int32_t flags) {
  held = 0;
  ListPane::MouseUp(point, flags);
  // Shows the item if the press is still valid. MouseMoved sets pressedRow to -1 when the
  // selection moves away: a press on row 2 dragged to row 3 shows nothing.
  if (pressedRow != -1 && ListItemCount() > 0 && owner != nullptr) owner->ShowLibraryItem(selected);
  pressedRow = -1;
}

// Turns both delete keys into the Clear command, so that they take the same path as the menu.
// Answers 1 if the owner's result is zero or more, else 0.
std::int16_t LibraryItemListPane::Key(std::uint16_t key, std::int32_t modifiers) {
  // The menus' shortcut search hands Delete and Backspace on as kKeyDel.
  if (key != w16::VK_DELETE && key != kKeyDel) return ListPane::Key(key, modifiers);
  if (owner == nullptr) return 0;
  return owner->LibraryWindowCommand(kClearCommand, modifiers) >= 0 ? 1 : 0;
}

// Passes on the commands listed in kOwnerCommands. Any other code, or a pane without an owner,
// gives 0 for not handled.
std::int32_t LibraryItemListPane::Command(std::int32_t code, std::int32_t extra) {
  const auto command = static_cast<std::uint32_t>(code);
  if (owner == nullptr || std::find(std::begin(kOwnerCommands), std::end(kOwnerCommands), command) ==
                              std::end(kOwnerCommands))
    return 0;
  return owner->LibraryWindowCommand(command, extra) >= 0 ? 1 : 0;
}

void LibraryItemListPane::MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) {
  SetCursorShape(kArrowCursor);
  if ((flags & kMouseButtonHeld) != 0) {
    // The menu needs a press that is still valid, has not yet opened the menu and has lasted
    // longer than the hold time. The time is checked when the mouse moves; no timer runs here.
    if (pressedRow != -1 && held != 0 && TicksNow() - pressTime > kLibraryMenuHoldTicks) {
      // Cleared before the menu opens, so that one press opens it once, even if further moves
      // arrive.
      held = 0;
      LibraryItemMenuAt({Short(point.x + kItemMenuOffset), point.y});
      PaneRedraw(*this, kDrawFirst);
    } else if (pressedRow != selected) {
      pressedRow = -1;
    }
  }
  // Called last, so a selection changed by this move is compared with pressedRow at a later one.
  ListPane::MouseMoved(point, flags, inside);
}

void LibraryItemListPane::LibraryItemMenuAt(ScreenPoint point) {
  LibraryItemRow* row = LibraryRowAt(*this, selected);
  if (row == nullptr) return;
  // The menu holds a plain pointer to the row and lives no longer than this call. A choice of zero
  // or less leaves the row alone.
  LibraryItemMenu menu(row);
  const std::int16_t chosen = PopUpMenuAt(menu, *this, point);
  if (chosen > 0) menu.DoCommand(chosen, 0);
}

LibraryItemRow* LibraryRowAt(const ListPane& pane, std::int32_t index) {
  // The cast is unchecked: whatever is put into this pane's array must be a LibraryItemRow.
  return static_cast<LibraryItemRow*>(ListItemAt(pane, index));
}

void SetLibraryListOwner(LibraryItemListPane& pane, LibraryPaneOwner* owner) {
  pane.owner = owner;
  // Each row has its own owner pointer, so rows already in the list must be updated along with the
  // pane.
  for (std::int32_t i = 0; i < pane.ListItemCount(); ++i) LibraryRowAt(pane, i)->owner = owner;
}

// Rebuilds the rows in the order of the list, so row index and item index agree. If memory runs
// out, the rows made so far stay and the list is shorter.
void SetLibraryRows(LibraryItemListPane& pane, const LibraryItemList& list) {
  // The array holds pointers, so the rows are freed one by one before the count drops to zero.
  for (std::int32_t i = 0; i < pane.ListItemCount(); ++i) LibraryRowAt(pane, i)->ListItemFree();
  if (pane.itemArray->ArraySetCount(0) != kArrayOk) return;
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
    LibraryItemRow* row = NewRow(pane.owner);
    if (row == nullptr) return;
    SetLibraryRowItem(*row, list.ItemAt(i), i);
    // The array stores ListItem pointers and copies from an address, hence a variable of exactly
    // that type.
    ListItem* entry = row;
    if (pane.itemArray->ArrayAppend(&entry) < 0) {
      // The row did not get into the array, so nothing else would free it.
      row->ListItemFree();
      return;
    }
  }
}

// Inserts an empty row at the selected place and selects it. With rows A, B, C and B selected, the
// new row takes index 1 and B moves to 2. The old selection is switched off first, so that two
// rows are not highlighted.
std::int16_t NewLibraryRow(LibraryItemListPane& pane) {
  if (ListItem* before = ListSelectedItem(pane)) ListItemSetState(*before, 0);
  if (pane.selected < 0) pane.selected = 0;
  LibraryItemRow* row = NewRow(pane.owner);
  if (row == nullptr) return 1;
  ListItem* entry = row;
  // Keeps the index within the list: a selection of 5 in a list of 3 becomes 3, which appends the
  // row. In an empty list it is 0.
  const std::int32_t at = std::min<std::int32_t>(pane.selected, pane.ListItemCount());
  if (pane.itemArray->ArrayInsertAt(at, &entry) != kArrayOk) {
    row->ListItemFree();
    return 1;
  }
  pane.selected = Short(at);
  ListItemSetState(*row, 1);
  return 1;
}

// Answers 0 when there is no row to delete. The list is fitted to the window again if
// ListDeleteSelected reports a change.
std::int16_t DeleteSelectedLibraryRow(LibraryItemListPane& pane) {
  if (pane.ListItemCount() == 0) return 0;
  if (ListDeleteSelected(pane) != 0) RefitLibraryList(pane);
  return 1;
}

void RefitLibraryList(LibraryItemListPane& pane) {
  if (pane.window != nullptr) pane.FitToWindow();
}

LibraryItemMenu::LibraryItemMenu(LibraryItemRow* menuRow) : Menu(kMenuTitle, nullptr), row(menuRow) {
  mnemonicsEnabled = 0;
  MenuAppendItem(kMenuItemPlaceholder);
  MenuSetItemText(*this, kLibraryItemChangeName, kChangeNameItem);
}

void LibraryItemMenu::DoCommand(std::int16_t item, std::int32_t) {
  if (item == kLibraryItemChangeName && row != nullptr) AskLibraryItemName(*row);
}

std::int16_t AskLibraryItemName(LibraryItemRow& row) {
  char buffer[kLibraryRowNameSize] = {};
  // The prompt edits a copy, so a zero answer from it leaves the row's name as it was.
  std::snprintf(buffer, sizeof buffer, "%s", row.name);
  if (PromptForText(kChangeNameTitle, kObjectNameLabel, buffer, sizeof buffer, kWideField) == 0) return 0;
  SetLibraryRowName(row, buffer);
  // Sent after the new name is stored, so that the owner can read it from the row.
  if (row.owner != nullptr) row.owner->LibraryPaneNotify(kKindRowRenamed, kCodeLibraryRows);
  return 1;
}

}  // namespace qc
