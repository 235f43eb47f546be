// The frame documents' menus: Help, File (with its Snapshot submenu) and
// Edit, whose model form adds the selection commands and the Modify Selected
// submenu. Most commands post a four-character code to the current frame,
// where the active window's panes handle it; File commands call the document.
#pragma once

#include <cstdint>

#include "documents/window_content.h"
#include "framework/four_char_code.h"
#include "framework/menu.h"

namespace qc {

class ModelDocument;
class ProgramDocument;
class Stream;

// Codes the Edit and Modify Selected menus post.
inline constexpr std::int32_t kCommandPrint = FourCharCode("PRNT");
inline constexpr std::int32_t kCommandUndo = FourCharCode("UNDO");
inline constexpr std::int32_t kCommandCut = FourCharCode("CUTT");
inline constexpr std::int32_t kCommandCopy = FourCharCode("COPY");
inline constexpr std::int32_t kCommandDuplicate = FourCharCode("DUPL");
inline constexpr std::int32_t kCommandPaste = FourCharCode("PAST");
inline constexpr std::int32_t kCommandClear = FourCharCode("CLER");
inline constexpr std::int32_t kCommandSelectAll = FourCharCode("SEAL");
inline constexpr std::int32_t kCommandUnselectAll = FourCharCode("DEAL");
inline constexpr std::int32_t kCommandHideSelected = FourCharCode("HIAL");
inline constexpr std::int32_t kCommandShowAll = FourCharCode("SHAL");
inline constexpr std::int32_t kCommandLockSelected = FourCharCode("LOCK");
inline constexpr std::int32_t kCommandUnlockAll = FourCharCode("UNLK");

class HelpMenu : public Menu {
 public:
  explicit HelpMenu(Document* frame);
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
};

class ExportMenu : public Menu {
 public:
  explicit ExportMenu(Document* frame);
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  void UpdateMenu() override;
  ModelDocument* content = nullptr;
};

class FileMenu : public Menu {
 public:
  // Builds the menu and its Export submenu.
  explicit FileMenu(Document* frame);
  // Close, Exit, Revert and Open may close the frame document, which frees
  // this menu: nothing of it is touched after that.
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  void UpdateMenu() override;
  ExportMenu* exportMenu = nullptr;  // owned by item 12
  ModelDocument* content = nullptr;
};

class EditMenu : public Menu {
 public:
  explicit EditMenu(Document* frame);
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  void UpdateMenu() override;
  virtual void SetContent(ModelDocument* document);
  // Appends the items; run once after construction.
  virtual void Build();
  ModelDocument* content = nullptr;
};

class ModifySelectedMenu : public Menu {
 public:
  explicit ModifySelectedMenu(Document* frame);
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  void UpdateMenu() override;
  ModelDocument* content = nullptr;
};

class SelectionEditMenu : public EditMenu {
 public:
  explicit SelectionEditMenu(Document* frame);
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  void UpdateMenu() override;
  void SetContent(ModelDocument* document) override;
  // Also makes the Modify Selected submenu.
  void Build() override;
  ModifySelectedMenu* modifyMenu = nullptr;  // owned by item 9
};

void SetFileMenuDocument(FileMenu& menu, ModelDocument* content);

// The library document that File > Library... opens, and the preferences
// dialog of Edit > Preferences...; each item shows disabled until its maker
// is installed.
using LibraryDocumentMaker = Document* (*)();
void SetLibraryDocumentMaker(LibraryDocumentMaker maker);
using PreferencesDialogOpener = std::int16_t (*)(ProgramDocument& document);
void SetPreferencesDialogOpener(PreferencesDialogOpener opener);
// The dialog's result; 0 without a dialog.
std::int16_t OpenPreferencesDialog(ProgramDocument& document);
// Whether a library document is among the open documents.
bool LibraryDocumentOpen();

}  // namespace qc
