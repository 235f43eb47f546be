// The two menus every model document opened for editing adds to its frame's
// bar: "View" (with its "Change View" and "New View" submenus) and
// "Window". They do not touch the model: the View items post four-character
// codes that the active window's drawing pane answers, New View asks the
// document for a window, and Window arranges the frame's windows and shows
// or hides the Tools and Depth windows. Their updates go by the kind of the
// document's active content.
#pragma once

#include <cstdint>

#include "framework/four_char_code.h"
#include "framework/menu.h"

namespace qc {

class EditorDocument;

// Items of the View menu.
inline constexpr std::int16_t kViewItemChangeView = 1;
inline constexpr std::int16_t kViewItemNewView = 2;
inline constexpr std::int16_t kViewItemHomeToEditor = 4;
inline constexpr std::int16_t kViewItemHomeToObserver = 5;
inline constexpr std::int16_t kViewItemHomeEditor = 7;
inline constexpr std::int16_t kViewItemHomeObserver = 8;
inline constexpr std::int16_t kViewItemCenterObserver = 9;
inline constexpr std::int16_t kViewItemResetOrigin = 11;
inline constexpr std::int16_t kViewItemLevelObserver = 12;

// Items of the Change View and New View submenus.
inline constexpr std::int16_t kChangeItemTop = 1;
inline constexpr std::int16_t kChangeItemBottom = 2;
inline constexpr std::int16_t kChangeItemFront = 3;
inline constexpr std::int16_t kChangeItemBack = 4;
inline constexpr std::int16_t kChangeItemLeft = 5;
inline constexpr std::int16_t kChangeItemRight = 6;
inline constexpr std::int16_t kChangeItemOpposite = 8;
inline constexpr std::int16_t kNewItemWalkView = 8;

// Items of the Window menu.
inline constexpr std::int16_t kWindowItemCascade = 1;
inline constexpr std::int16_t kWindowItemTile = 2;
inline constexpr std::int16_t kWindowItemArrangeIcons = 3;
inline constexpr std::int16_t kWindowItemTools = 5;
inline constexpr std::int16_t kWindowItemDepth = 6;

// The codes the View menu and Change View post.
inline constexpr std::int32_t kCommandHomeToEditor = FourCharCode("OCTR");
inline constexpr std::int32_t kCommandHomeToObserver = FourCharCode("CTRV");
inline constexpr std::int32_t kCommandHomeEditor = FourCharCode("OCTO");
inline constexpr std::int32_t kCommandHomeObserver = FourCharCode("CTRO");
inline constexpr std::int32_t kCommandCenterObserver = FourCharCode("OTCV");
inline constexpr std::int32_t kCommandResetOrigin = FourCharCode("ORGN");
inline constexpr std::int32_t kCommandLevelObserver = FourCharCode("TILT");
inline constexpr std::int32_t kCommandViewTop = FourCharCode("VTOP");
inline constexpr std::int32_t kCommandViewBottom = FourCharCode("VBOT");
inline constexpr std::int32_t kCommandViewFront = FourCharCode("VFRN");
inline constexpr std::int32_t kCommandViewBack = FourCharCode("VBAK");
inline constexpr std::int32_t kCommandViewRight = FourCharCode("VRIT");
inline constexpr std::int32_t kCommandViewLeft = FourCharCode("VLFT");
inline constexpr std::int32_t kCommandViewOpposite = FourCharCode("VOPP");

// The New View window's scale: one half.
inline constexpr std::int32_t kNewViewScale = 0x8000;

class ChangeViewMenu : public Menu {
 public:
  explicit ChangeViewMenu(Document* owner);
  // ChangeViewMenuCommand: Shift (kFlagShift) turns Top into Bottom and
  // Front into Back.
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  // ChangeViewMenuUpdate.
  void UpdateMenu() override;
  EditorDocument* content = nullptr;
};

class NewViewMenu : public Menu {
 public:
  explicit NewViewMenu(Document* owner);
  // NewViewMenuCommand; its items are always enabled.
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  EditorDocument* content = nullptr;
};

class ViewMenu : public Menu {
 public:
  // Builds both submenus, which items 1 and 2 own.
  explicit ViewMenu(Document* owner);
  // ViewMenuCommand.
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  // ViewMenuUpdate.
  void UpdateMenu() override;
  EditorDocument* content = nullptr;
  NewViewMenu* newViewMenu = nullptr;        // owned by item 2
  ChangeViewMenu* changeViewMenu = nullptr;  // owned by item 1
  std::int16_t activeKind = 0;               // taken by the last update
};

class WindowMenu : public Menu {
 public:
  explicit WindowMenu(Document* owner);
  // WindowMenuCommand.
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  // WindowMenuUpdate.
  void UpdateMenu() override;
  EditorDocument* content = nullptr;
};

// The menus with their items; none when memory ran out.
ViewMenu* BuildViewMenu(Document* owner);
WindowMenu* BuildWindowMenu(Document* owner);
// The View menu and both submenus.
void SetViewMenuDocument(ViewMenu& menu, EditorDocument* document);
void SetWindowMenuDocument(WindowMenu& menu, EditorDocument* document);

// The kind of the document's active content; the document's own kind when
// no window is active.
std::int16_t ActiveContentKind(const EditorDocument& document);

}  // namespace qc
