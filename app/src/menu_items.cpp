/*
 * Fills menus from tables of rows and answers what menu updates need to know: the kind of the
 * active window, what its selection allows and whether a library document is open. The answers are
 * worked out afresh at the call from the content, the program clipboard or the global document
 * list. Two function pointers, null until their setters run, let the menus reach the library maker
 * and the preferences dialog without naming the code behind them.
 */
#include "menu_items.h"

#include "app/document_menus.h"
#include "app/program_documents.h"
#include "documents/model_document.h"
#include "framework/drawing.h"
#include "framework/program_clipboard.h"
#include "framework/typed_array.h"

namespace qc {
namespace {

// The arrow: the updates ask the windows with it showing.
constexpr int kArrowCursor = 0;

LibraryDocumentMaker TheLibraryMaker = nullptr;
PreferencesDialogOpener ThePreferencesOpener = nullptr;

}  // namespace

void AppendMenuItems(Menu& menu, std::span<const MenuItemSpec> rows) {
  for (const MenuItemSpec& row : rows) {
    if (row.text == nullptr) {
      // A failed append ends the filling silently; the rows appended before it stay in the menu.
      if (MenuAppendSeparator(menu) < 0) return;
      continue;
    }
    if (menu.MenuAppendItem(row.text) < 0) return;
    // The count taken right after the append is the new item's position, so it must be read before
    // another row is added.
    const std::int16_t position = MenuItemCount(menu);
    if (row.shortcut != 0) MenuSetItemShortcut(menu, position, row.shortcut);
    MenuSetItemMnemonicPosition(menu, position, row.mnemonicAt);
    // The letter comes from the text itself: "Save" with mnemonicAt 2 gives 'v'. The index must
    // lie inside the text. The cast keeps a character above 127 from turning negative.
    MenuSetItemMnemonic(menu, position, static_cast<unsigned char>(row.text[row.mnemonicAt]));
  }
}

void SetMenuTitle(Menu& menu, char letter, std::int16_t sortKey) {
  MenuSetTitleMnemonic(menu, letter);
  MenuSetSortKey(menu, sortKey);
}

WindowContent* ActiveContentView(const ModelDocument& content) { return ActiveView(content); }

std::int16_t ActiveWindowKind(const ModelDocument* content, std::int16_t withoutContent) {
  if (content == nullptr) return withoutContent;
  const WindowContent* view = ActiveContentView(*content);
  return view != nullptr ? WindowKind(*view) : kKindModelDocument;
}

SelectionFacts AskActiveView(const ModelDocument* content) {
  SelectionFacts facts;
  WindowContent* view = content != nullptr ? ActiveContentView(*content) : nullptr;
  if (view == nullptr) return facts;
  SetCursorShape(kArrowCursor);
  facts.hasSelection = view->SelectionCount() != 0;
  // The program clipboard may be null, so it is tested before the view is asked.
  facts.canPaste = ProgramClipboard() != nullptr && view->CanPaste(*ProgramClipboard()) != 0;
  facts.attributes = view->SelectionState();
  return facts;
}


void SetLibraryDocumentMaker(LibraryDocumentMaker maker) { TheLibraryMaker = maker; }
LibraryDocumentMaker InstalledLibraryMaker() { return TheLibraryMaker; }

void SetPreferencesDialogOpener(PreferencesDialogOpener opener) { ThePreferencesOpener = opener; }
bool PreferencesDialogAvailable() { return ThePreferencesOpener != nullptr; }

std::int16_t OpenPreferencesDialog(ProgramDocument& document) {
  return ThePreferencesOpener != nullptr ? ThePreferencesOpener(document) : 0;
}

bool LibraryDocumentOpen() {
  DynamicArray* list = GlobalDocumentList();
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i) {
    // The cast gives null both for an empty entry and for a document of another class, so one test
    // below covers the two.
    const auto* document = dynamic_cast<const ProgramDocument*>(PointerAt<Document>(list, i));
    if (document != nullptr && DocumentKindCode(*document) == kLibraryKind) return true;
  }
  return false;
}

}  // namespace qc
