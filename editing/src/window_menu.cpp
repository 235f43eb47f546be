// The Window menu: the platform arranges the frame's windows; the document
// shows and hides its Tools and Depth windows. The frame's window list
// follows the items.
#include <new>

#include "documents/window_content.h"
#include "editing/editor_document.h"
#include "editing/view_menus.h"
#include "framework/document.h"
#include "framework/window.h"
#include "w16/mdi.h"
#include "w16/user.h"

namespace qc {
namespace {

// The title's mnemonic letter, kept only.
constexpr std::int16_t kWindowMenuLetter = 'W';
constexpr std::int16_t kToolsMnemonic = 3;

// Reads the window's visibility from the document each time instead of remembering it, so the
// toggle stays right when the window was shown or hidden some other way.
void ToggleFloating(EditorDocument& document, std::int16_t kind, std::uint16_t bit) {
  document.ToggleDocumentWindow(kind, (document.VisiblePalettes() & bit) != 0 ? kToggleHide : kToggleShow);
}

}  // namespace

WindowMenu::WindowMenu(Document* owner) : Menu("Window", owner) {
  MenuSetTitleMnemonic(*this, kWindowMenuLetter);
  MenuSetChainEnd(*this, kChainWindowList);
  MenuSetSortKey(*this, kSortWindowList);
}

void WindowMenu::DoCommand(std::int16_t item, std::int32_t) {
  if (item >= kWindowItemCascade && item <= kWindowItemArrangeIcons) {
    // Indexed by distance from the Cascade item, so the three items must stay consecutive and in
    // this order: Tile, one past Cascade, picks WM_MDITILE.
    constexpr w16::UINT kArrange[] = {w16::WM_MDICASCADE, w16::WM_MDITILE, w16::WM_MDIICONARRANGE};
    // The client of the document whose child window is active.
    const Window* active = ActiveDocumentWindow();
    const Document* frame = active != nullptr ? active->document : nullptr;
    if (frame != nullptr && frame->mdiClient != w16::HWND{})
      w16::SendMessage(frame->mdiClient, kArrange[item - kWindowItemCascade], 0, 0);
    return;
  }
  // The arranging items above work without a document; Tools and Depth need the one given to
  // SetWindowMenuDocument.
  if (content == nullptr) return;
  if (item == kWindowItemTools) ToggleFloating(*content, kKindToolsWindow, kPaletteToolsShown);
  if (item == kWindowItemDepth) ToggleFloating(*content, kKindDepthWindow, kPaletteDepthShown);
}

void WindowMenu::UpdateMenu() {
  if (content == nullptr) return;
  const std::uint16_t shown = content->VisiblePalettes();
  MenuCheckItem(*this, kWindowItemTools, (shown & kPaletteToolsShown) != 0);
  MenuCheckItem(*this, kWindowItemDepth, (shown & kPaletteDepthShown) != 0);
  const std::int16_t kind = ActiveContentKind(*content);
  // Depth needs a View window in front, Tools does not: with a surface editor active, Tools is
  // enabled and Depth is greyed. Full screen turns off both.
  const bool off = kind == kKindModelDocument || kind == kKindNoContent || content->fullScreen != 0;
  MenuEnableItem(*this, kWindowItemTools, !off);
  MenuEnableItem(*this, kWindowItemDepth, !off && kind == kKindViewWindow);
}

// The order of the texts must match the kWindowItem constants, and the null entry becomes the
// separator. If any append fails, the partly built menu is deleted and the caller gets null.
WindowMenu* BuildWindowMenu(Document* owner) {
  auto* menu = new (std::nothrow) WindowMenu(owner);
  if (menu == nullptr) return nullptr;
  const char* const texts[] = {"Cascade", "Tile", "Arrange Icons", nullptr, "Tools Window", "Depth Window"};
  for (const char* text : texts) {
    if ((text != nullptr ? menu->MenuAppendItem(text) : MenuAppendSeparator(*menu)) < 0) {
      delete menu;
      return nullptr;
    }
  }
  MenuSetItemShortcut(*menu, kWindowItemTools, ']');
  MenuSetItemShortcut(*menu, kWindowItemDepth, '[');
  MenuSetItemMnemonicPosition(*menu, kWindowItemTools, kToolsMnemonic);
  return menu;
}

// Null is allowed: UpdateMenu then leaves the items as they are, and the Tools and Depth commands
// do nothing.
void SetWindowMenuDocument(WindowMenu& menu, EditorDocument* document) { menu.content = document; }

}  // namespace qc
