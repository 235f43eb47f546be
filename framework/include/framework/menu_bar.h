// The menu bar of a document frame: built from the document's menus, the
// active window's and its panes', with the document's window list; the road
// from WM_COMMAND to a menu; and context menus.
#pragma once

#include <cstdint>

#include "framework/menu.h"
#include "framework/short_types.h"

namespace qc {

class Document;
class Pane;
class Window;

// Lists the document's normal windows and the open documents.
class WindowListMenu : public Menu {
 public:
  explicit WindowListMenu(Document* document);
  // Brings the chosen window, or the chosen document, to the front.
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
};

// A window is listed when its style has none of floating, pop-up, modal and
// positioned.
bool IsNormalWindow(const Window& window);

void BuildWindowListMenu(Document& document);
void DocumentBuildMenuBar(Document& document);
// The bar of the active window's document (command -128).
void RebuildActiveMenuBar();
// Every menu of the bar brought up to date (WM_INITMENU).
void UpdateAllMenus(Document& document);
// True when a menu of the bar took the command.
bool DispatchMenuCommand(Document* document, int number, int position, std::int32_t modifiers);
// The shortcut search of the message loop over the bar's menus.
std::uint16_t FindBarCommandForKey(std::uint16_t key, std::uint16_t modifiers);
// A context menu at a point of the pane; the chosen position or 0.
std::int16_t PopUpMenuAt(Menu& menu, Pane& pane, ScreenPoint point);

}  // namespace qc
