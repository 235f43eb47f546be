/*
 * Supplies two Edit menus, a short one and one with selection commands, plus the Modify Selected
 * submenu. A picked item number is looked up in a table of codes and the code is posted as an
 * application message; only Preferences opens its dialog straight from the menu. Before display,
 * UpdateMenu asks for the kind of the active window and for facts about its selection, and enables
 * items from these. Item numbers are positions in the appended arrays, so the arrays, the enums
 * and the code tables must change together.
 */
#include <array>
#include <initializer_list>
#include <new>

#include "app/document_menus.h"
#include "app/program_documents.h"
#include "documents/window_content.h"
#include "framework/message_loop.h"
#include "menu_items.h"
#include "model/undo/undo_group.h"

namespace qc {
namespace {

// Positions count from 1 and include separators: the seven common items are 1 to 7, the separator
// that opens kEditTail is 8, so Preferences is 9.
enum EditItem : std::int16_t {
  kEditUndo = 1,
  kEditCut = 3,
  kEditCopy = 4,
  kEditDuplicate = 5,
  kEditPaste = 6,
  kEditDelete = 7,
  kEditPreferences = 9,
};

// Continues after the seven common items: the separator is 8, Modify Selected 9, the second
// separator 16 and Preferences 17. Number 9 therefore means something else here than in EditItem.
enum SelectionItem : std::int16_t {
  kSelectionModify = 9,
  kSelectionSelectAll = 10,
  kSelectionUnselectAll = 11,
  kSelectionHide = 12,
  kSelectionShowAll = 13,
  kSelectionLock = 14,
  kSelectionUnlockAll = 15,
  kSelectionPreferences = 17,
};

// Leaves the low byte free for the letter: kCtrlShift | 'A' is 0x2041.
constexpr std::uint32_t kCtrlShift = 0x2000;

// Items 1 to 7, the same in both Edit menus.
constexpr std::array kEditCommonItems{
    MenuItemSpec{"Undo", 0, 'Z'},      kMenuSeparator,
    MenuItemSpec{"Cut", 2, 'X'},       MenuItemSpec{"Copy", 0, 'C'},
    MenuItemSpec{"Duplicate", 0, 'D'}, MenuItemSpec{"Paste", 0, 'V'},
    MenuItemSpec{"Delete", 1, 0x200},  // Del
};

constexpr std::array kEditTail{kMenuSeparator, MenuItemSpec{"Preferences...", 3, ';'}};

constexpr std::array kSelectionTail{
    kMenuSeparator,
    MenuItemSpec{"Modify Selected"},
    MenuItemSpec{"Select All", 0, 'A'},
    MenuItemSpec{"Unselect All", 1, kCtrlShift | 'A'},
    MenuItemSpec{"Hide Selected", 0, 'H'},
    MenuItemSpec{"Show All", 3, kCtrlShift | 'H'},
    MenuItemSpec{"Lock Selected", 0, 'J'},
    MenuItemSpec{"Unlock All", 5, kCtrlShift | 'J'},
    kMenuSeparator,
    MenuItemSpec{"Preferences...", 3, ';'},
};

// The posted code of each item of the menus below, 0 for none.
constexpr std::array<std::int32_t, 8> kEditCodes{
    0, kCommandUndo, 0, kCommandCut, kCommandCopy, kCommandDuplicate, kCommandPaste, kCommandClear,
};

// Indexed by item number. Entries 1 to 7 stay 0 because EditMenu answers those items, 8 is a
// separator and 9 only opens the submenu. Preferences, 17, lies past the end and is handled before
// the lookup.
constexpr std::array<std::int32_t, 16> kSelectionCodes{
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    kCommandSelectAll, kCommandUnselectAll, kCommandHideSelected, kCommandShowAll, kCommandLockSelected,
    kCommandUnlockAll,
};

// Keeps an item and its code side by side, so inserting a row cannot shift one against the other.
// Separators carry code 0, which PostCode drops.
struct ModifyRow {
  MenuItemSpec item;
  std::uint32_t code;
};

// The order of these rows is also the order of the enabled array in
// ModifySelectedMenu::UpdateMenu; a row added or moved here must be added or moved there.
constexpr std::array kModifyRows{
    ModifyRow{{"UnRotate"}, FourCharCode("UROT")},  ModifyRow{{"UnScale", 4}, FourCharCode("USCL")},
    ModifyRow{{"UnSkew", 4}, FourCharCode("SKEW")}, ModifyRow{kMenuSeparator, 0},
    ModifyRow{{"Color..."}, FourCharCode("CLRP")},  ModifyRow{{"Opaque"}, FourCharCode("OPAK")},
    ModifyRow{{"Translucent", 5}, FourCharCode("TLUC")}, ModifyRow{{"Transparent"}, FourCharCode("TPAR")},
    ModifyRow{kMenuSeparator, 0},                   ModifyRow{{"Single", 2}, FourCharCode("SNGL")},
    ModifyRow{{"Double"}, FourCharCode("DOBL")},    ModifyRow{{"Flip"}, FourCharCode("FLIP")},
    ModifyRow{kMenuSeparator, 0},                   ModifyRow{{"Straight"}, FourCharCode("EXTR")},
    ModifyRow{{"Pointed"}, FourCharCode("CONV")},   ModifyRow{{"Rounded"}, FourCharCode("ELLP")},
    ModifyRow{kMenuSeparator, 0},                   ModifyRow{{"Sides..."}, FourCharCode("SIDS")},
    ModifyRow{{"Levels...", 2}, FourCharCode("LEVL")},
};

// Selection attribute bits the Modify Selected items look at.
constexpr std::uint32_t kAttrStraight = 0x0001;
constexpr std::uint32_t kAttrPointed = 0x0002;
constexpr std::uint32_t kAttrRounded = 0x0004;
constexpr std::uint32_t kAttrOpaque = 0x0010;
constexpr std::uint32_t kAttrTranslucent = 0x0020;
constexpr std::uint32_t kAttrTransparent = 0x0040;
constexpr std::uint32_t kAttrRotated = 0x0100;
constexpr std::uint32_t kAttrScaled = 0x0200;
constexpr std::uint32_t kAttrSkewed = 0x0400;
constexpr std::uint32_t kAttrDouble = 0x1000;
constexpr std::uint32_t kAttrSingle = 0x2000;
constexpr std::uint32_t kAttrLevels = 0x4000;
constexpr std::uint32_t kAttrSides = 0x8000;

// Zero stands for an item with nothing to post, such as a separator, so callers can pass a lookup
// result on unchecked.
void PostCode(std::uint32_t code) {
  if (code != 0) PostAppMessage(static_cast<std::int32_t>(code));
}

// Gives 0 for an item outside the table instead of reading past it. With the 8 entries of
// kEditCodes, item 7 gives kCommandClear and item 8 gives 0.
template <std::size_t N>
std::uint32_t CodeOf(const std::array<std::int32_t, N>& codes, std::int16_t item) {
  return item > 0 && static_cast<std::size_t>(item) < N ? static_cast<std::uint32_t>(codes[item]) : 0;
}

// Does nothing for a null frame, a frame that is not a ProgramDocument, or a frame without
// content.
void OpenPreferencesOf(Document* frame, const ModelDocument* content) {
  auto* program = dynamic_cast<ProgramDocument*>(frame);
  if (program != nullptr && content != nullptr) static_cast<void>(OpenPreferencesDialog(*program));
}

// True when the current undo group is of one of the given kinds; with no group at all it is false,
// which greys Undo.
bool UndoKindIs(std::initializer_list<std::int16_t> kinds) {
  const UndoGroup* group = CurrentUndoGroup();
  if (group == nullptr) return false;
  for (const std::int16_t kind : kinds)
    if (GetUndoGroupKind(*group) == kind) return true;
  return false;
}

}  // namespace

// Items are left to Build, because SelectionEditMenu derives from this class and appends a
// different tail; adding them here would give it both.
EditMenu::EditMenu(Document* frame) : Menu("Edit", frame) {}

void EditMenu::Build() {
  AppendMenuItems(*this, kEditCommonItems);
  AppendMenuItems(*this, kEditTail);
  SetMenuTitle(*this, 'E', kSortEdit);
}

void EditMenu::SetContent(ModelDocument* document) { content = document; }

void EditMenu::DoCommand(std::int16_t item, std::int32_t) {
  if (item == kEditPreferences) OpenPreferencesOf(document, content);
  else PostCode(CodeOf(kEditCodes, item));
}

// Undo stays off in this menu, and the editing items work only in the two walk view kinds. Paste
// depends on canPaste rather than on a selection.
void EditMenu::UpdateMenu() {
  MenuEnableItem(*this, kEditUndo, false);
  const std::int16_t kind = ActiveWindowKind(content, kKindNoContent);
  const bool walk = kind == kKindWalkView || kind == kKindLibraryWalkView;
  const SelectionFacts facts = content != nullptr ? AskActiveView(content) : SelectionFacts{};
  for (const std::int16_t item : {kEditCut, kEditCopy, kEditDuplicate, kEditDelete})
    MenuEnableItem(*this, item, walk && facts.hasSelection);
  MenuEnableItem(*this, kEditPaste, walk && facts.canPaste);
  MenuEnableItem(*this, kEditPreferences, content != nullptr && PreferencesDialogAvailable());
}

SelectionEditMenu::SelectionEditMenu(Document* frame) : EditMenu(frame) {}

void SelectionEditMenu::Build() {
  AppendMenuItems(*this, kEditCommonItems);
  AppendMenuItems(*this, kSelectionTail);
  SetMenuTitle(*this, 'E', kSortEdit);
  // If memory runs out the item stays without a submenu, so later uses of modifyMenu test it for
  // null.
  modifyMenu = new (std::nothrow) ModifySelectedMenu(document);
  if (modifyMenu != nullptr) MenuSetItemSubmenu(*this, kSelectionModify, modifyMenu);
}

// The submenu holds its own content pointer; both must change together, or the submenu would judge
// its items by the previous document.
void SelectionEditMenu::SetContent(ModelDocument* document) {
  EditMenu::SetContent(document);
  if (modifyMenu != nullptr) modifyMenu->content = document;
}

// Items below 8 go to EditMenu and the rest to kSelectionCodes. The bound also keeps 9 from
// EditMenu, which would take it for Preferences. Item 10, for example, posts kCommandSelectAll.
void SelectionEditMenu::DoCommand(std::int16_t item, std::int32_t modifiers) {
  if (item == kSelectionPreferences) OpenPreferencesOf(document, content);
  else if (item < static_cast<std::int16_t>(kEditCodes.size())) EditMenu::DoCommand(item, modifiers);
  else PostCode(CodeOf(kSelectionCodes, item));
}

// The window kind first decides which groups of items make sense; the selection facts then narrow
// them further.
void SelectionEditMenu::UpdateMenu() {
  bool edit = false, modify = false, select = false, hide = false, undo = false;
  switch (ActiveWindowKind(content, kKindNoContent)) {
    case kKindModelDocument:
    case kKindNoContent:
    case kKindWalkView:
    case kKindLibraryWalkView: break;
    case kKindViewWindow:
      edit = select = hide = true;
      // Undo is offered only if the last change belongs to this kind of window: a feature change
      // does not enable it here, but does in the surface editor.
      undo = UndoKindIs({kUndoTargetObject, kUndoTargetRuler});
      break;
    case kKindSurfaceEditor:
      edit = modify = select = hide = true;
      undo = UndoKindIs({kUndoTargetFeature, kUndoTargetRuler});
      break;
    case kKindTumbleEditor:
      edit = modify = true;
      undo = UndoKindIs({kUndoTargetObject, kUndoTargetFeature, kUndoTargetRuler});
      break;
    // Other window kinds get cut, copy, paste and the like, but no undo, select or hide items.
    default: edit = true; break;
  }
  const SelectionFacts facts = AskActiveView(content);
  const bool selected = facts.hasSelection;
  MenuEnableItem(*this, kEditUndo, undo);
  for (const std::int16_t item : {kEditCut, kEditCopy, kEditDuplicate, kEditDelete})
    MenuEnableItem(*this, item, edit && selected);
  MenuEnableItem(*this, kEditPaste, edit && facts.canPaste);
  // In the surface and tumble editors this is on even with nothing selected; elsewhere it follows
  // the selection.
  MenuEnableItem(*this, kSelectionModify, modify || selected);
  MenuEnableItem(*this, kSelectionSelectAll, select);
  MenuEnableItem(*this, kSelectionUnselectAll, select && selected);
  MenuEnableItem(*this, kSelectionHide, hide && selected);
  MenuEnableItem(*this, kSelectionLock, hide && selected);
  MenuEnableItem(*this, kSelectionShowAll, hide);
  MenuEnableItem(*this, kSelectionUnlockAll, hide);
  MenuEnableItem(*this, kSelectionPreferences, content != nullptr && PreferencesDialogAvailable());
}

// The items sit inside rows and not in an array of their own, so each is appended as a span of
// one.
ModifySelectedMenu::ModifySelectedMenu(Document* frame) : Menu("Modify Selected", frame) {
  for (const ModifyRow& row : kModifyRows) AppendMenuItems(*this, std::span(&row.item, 1));
}

// Item numbers start at 1 and rows at 0: item 5 is row 4 and posts "CLRP", while item 4 is a
// separator and posts nothing.
void ModifySelectedMenu::DoCommand(std::int16_t item, std::int32_t) {
  if (item >= 1 && static_cast<std::size_t>(item) <= kModifyRows.size())
    PostCode(kModifyRows[static_cast<std::size_t>(item - 1)].code);
}

void ModifySelectedMenu::UpdateMenu() {
  const std::int16_t kind = ActiveWindowKind(content, kKindNoContent);
  const bool rotate = kind == kKindViewWindow || kind == kKindSurfaceEditor;
  const bool prism = kind == kKindViewWindow;
  const bool opacity = rotate || kind == kKindTumbleEditor;
  const std::uint32_t a = AskActiveView(content).attributes;
  // True if at least one of the given bits is set, so Flip is on for a single or a double
  // selection.
  const auto has = [a](std::uint32_t bits) { return (a & bits) != 0; };
  // One entry per row of kModifyRows, in the same order; a missing last entry would silently
  // become false. With attributes 0x0110 in a view window, UnRotate is on, UnScale off, Opaque
  // off, and Translucent and Transparent on.
  const std::array<bool, kModifyRows.size()> enabled{
      rotate && has(kAttrRotated),   rotate && has(kAttrScaled),      prism && has(kAttrSkewed),
      false,                         true,                            opacity && !has(kAttrOpaque),
      opacity && !has(kAttrTranslucent), opacity && !has(kAttrTransparent), false,
      prism && has(kAttrSingle),     prism && has(kAttrDouble),       prism && has(kAttrDouble | kAttrSingle),
      false,                         prism && !has(kAttrStraight),    prism && !has(kAttrPointed),
      prism && !has(kAttrRounded),   false,                           rotate && has(kAttrSides),
      prism && has(kAttrLevels),
  };
  // Rows without text are separators and are skipped, but still count towards the item number.
  for (std::size_t i = 0; i < enabled.size(); ++i)
    if (kModifyRows[i].item.text != nullptr) MenuEnableItem(*this, static_cast<std::int16_t>(i + 1), enabled[i]);
}

}  // namespace qc
