// Item tables of the document menus and what their updates ask of the
// active window.
#pragma once

#include <cstdint>
#include <span>

#include "app/document_menus.h"
#include "framework/menu.h"

namespace qc {

class ModelDocument;
class WindowContent;

// One row of a menu: its text (none for a separator), the index before which
// "&" goes, and the shortcut word.
struct MenuItemSpec {
  const char* text = nullptr;
  std::int16_t mnemonicAt = 0;
  std::uint32_t shortcut = 0;
};

inline constexpr MenuItemSpec kMenuSeparator{};

// Appends the rows after the menu's items.
void AppendMenuItems(Menu& menu, std::span<const MenuItemSpec> rows);
// The menu's title, its mnemonic letter and its place in the bar.
void SetMenuTitle(Menu& menu, char letter, std::int16_t sortKey);

// The active window of the content, or none when the document itself is in
// front.
WindowContent* ActiveContentView(const ModelDocument& content);
// The active window's kind: the document's own when none is active, and
// `withoutContent` when there is no content.
std::int16_t ActiveWindowKind(const ModelDocument* content, std::int16_t withoutContent);

// What the active window says of its selection; nothing without one.
struct SelectionFacts {
  bool hasSelection = false;
  bool canPaste = false;
  std::uint32_t attributes = 0;
};
SelectionFacts AskActiveView(const ModelDocument* content);

// The installed maker of library documents, or none.
LibraryDocumentMaker InstalledLibraryMaker();
bool PreferencesDialogAvailable();

}  // namespace qc
