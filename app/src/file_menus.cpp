#include <array>
#include <new>

#include "app/document_menus.h"
#include "app/program_documents.h"
#include "app/snapshot_file.h"
#include "documents/model_document.h"
#include "framework/application_services.h"
#include "framework/dialog.h"
#include "framework/message_loop.h"
#include "framework/printer_port.h"
#include "framework/show_alert.h"
#include "model/records/export_settings.h"
#include "menu_items.h"
#include "w16/controls.h"

namespace qc {
namespace {

enum HelpItem : std::int16_t { kHelpContents = 1, kHelpSearch = 2, kHelpOnHelp = 3, kHelpAbout = 5 };

enum FileItem : std::int16_t {
  kFileNew = 1,
  kFileOpen = 2,
  kFileClose = 3,
  kFileSave = 5,
  kFileSaveAs = 6,
  kFileRevert = 7,
  kFilePrint = 9,
  kFilePrintSetup = 10,
  kFileSnapshot = 12,
  kFileLibrary = 13,
  kFileExit = 15,
};

constexpr std::int16_t kExportBmpItem = 1;

// Alt+F4: F4 is special key 0x14. The frame's close box and the system key
// end the program; the item shows it.
constexpr std::uint32_t kAltF4 = 0x9400;
// DocumentInit's mode and window flag for a library document opened empty.
constexpr std::int16_t kOpenLibraryEmpty = 5;

constexpr std::array kHelpItems{
    MenuItemSpec{"Contents"},      MenuItemSpec{"Search for Help On..."}, MenuItemSpec{"How to Use Help"},
    kMenuSeparator,                MenuItemSpec{"About Quarle Corvanthium Brannic Edition..."},
};

constexpr std::array kFileItems{
    MenuItemSpec{"New", 0, 'N'},       MenuItemSpec{"Open...", 0, 'O'},     MenuItemSpec{"Close", 0, 'W'},
    kMenuSeparator,                    MenuItemSpec{"Save", 0, 'S'},        MenuItemSpec{"Save As...", 5},
    MenuItemSpec{"Revert to Saved", 2}, kMenuSeparator,                     MenuItemSpec{"Print...", 0, 'P'},
    MenuItemSpec{"Print Setup...", 1}, kMenuSeparator,                      MenuItemSpec{"Snapshot", 7},
    MenuItemSpec{"Library...", 2},     kMenuSeparator,                      MenuItemSpec{"Exit", 1, kAltF4},
};

constexpr std::array kExportItems{MenuItemSpec{"BMP..."}};

// Closes a frame document and frees it: what the menus close is gone.
void CloseAndFree(Document* document) {
  document->DocumentClose();
  if (CurrentDocument() == document) SetCurrentDocument(nullptr);
  delete document;
  PostAppMessage(kCodeRebuildMenuBar);
}

void NewDocumentDefault() { OpenDocumentFile(nullptr, kOpenDefaultUntitled); }

void RevertToSaved(ProgramDocument* document) {
  if (document->untitled != 0) {
    // An untitled document has no file to go back to: it is replaced by a
    // new one, after the changes were given up.
    if (document->HasUnsavedChanges() != 0 && AskDiscardChanges(document->title) == 0) return;
    CloseAndFree(document);
    NewDocumentDefault();
    return;
  }
  document->closing = 1;
  if (document->Read(kOpenRevert) != 0) {
    CloseAndFree(document);
    return;
  }
  document->closing = 0;
}

void OpenLibraryDocument() {
  const LibraryDocumentMaker maker = InstalledLibraryMaker();
  if (maker == nullptr || LibraryDocumentOpen()) return;
  Document* library = maker();
  if (library == nullptr) return;
  if (DocumentInit(*library, kOpenLibraryEmpty, 0, kOpenWithFrame) == 0) {
    // Closed by DocumentInit.
    if (CurrentDocument() == library) SetCurrentDocument(nullptr);
    delete library;
  }
  PostAppMessage(kCodeRebuildMenuBar);
}

}  // namespace

HelpMenu::HelpMenu(Document* frame) : Menu("Help", frame) {
  AppendMenuItems(*this, kHelpItems);
  SetMenuTitle(*this, 'H', kSortHelp);
  MenuSetChainEnd(*this, kChainEnd);
}

void HelpMenu::DoCommand(std::int16_t item, std::int32_t) {
  if (item == kHelpAbout) {
    ShowAlert(kApplicationName);
    return;
  }
  if (document == nullptr || w16::IsNull(document->frameWindow)) return;
  const w16::HWND frame = document->frameWindow;
  // The search opens with an empty key.
  if (item == kHelpContents) w16::WinHelp(frame, HelpFilePath().c_str(), w16::HELP_CONTENTS, 0);
  else if (item == kHelpSearch)
    w16::WinHelp(frame, HelpFilePath().c_str(), w16::HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(""));
  else if (item == kHelpOnHelp) w16::WinHelp(frame, "", w16::HELP_HELPONHELP, 0);
}

ExportMenu::ExportMenu(Document* frame) : Menu("Export...", frame) { AppendMenuItems(*this, kExportItems); }

void ExportMenu::DoCommand(std::int16_t item, std::int32_t) {
  auto* frame = dynamic_cast<ProgramDocument*>(document);
  if (item == kExportBmpItem && frame != nullptr)
    static_cast<void>(SaveSnapshot(*frame, kSnapshotOfView, kExportBmp));  // the dialogs tell the user
}

void ExportMenu::UpdateMenu() { MenuEnableItem(*this, kExportBmpItem, true); }

FileMenu::FileMenu(Document* frame) : Menu("File", frame) {
  AppendMenuItems(*this, kFileItems);
  SetMenuTitle(*this, 'F', kSortFile);
  exportMenu = new (std::nothrow) ExportMenu(frame);
  if (exportMenu != nullptr) MenuSetItemSubmenu(*this, kFileSnapshot, exportMenu);
}

void SetFileMenuDocument(FileMenu& menu, ModelDocument* content) {
  menu.content = content;
  if (menu.exportMenu != nullptr) menu.exportMenu->content = content;
}

void FileMenu::DoCommand(std::int16_t item, std::int32_t) {
  // The frame document may be freed with this menu: keep it in a local.
  Document* frame = document;
  if (frame == nullptr) return;
  // Opening, reverting and closing replace or free a document, which the
  // caller of a running modal loop (a transfer's progress, a dialog) may
  // still be using: refused, as Cancel would be.
  const bool replacesDocuments = item == kFileNew || item == kFileOpen || item == kFileClose || item == kFileRevert;
  if (replacesDocuments && ModalLoopRunning()) return;
  switch (item) {
    case kFileNew: NewDocumentDefault(); return;
    case kFileOpen:
      if (frame->Read(kOpenFromMenu) != 0) {
        CloseAndFree(frame);
        NewDocumentDefault();
      }
      return;
    case kFileClose: DocumentCloseIfSaved(frame); return;
    case kFileSave: static_cast<void>(frame->Write(kWriteSave)); return;  // the write tells the user
    case kFileSaveAs: static_cast<void>(frame->Write(kWriteSaveAs)); return;
    case kFileRevert:
      if (auto* program = dynamic_cast<ProgramDocument*>(frame)) RevertToSaved(program);
      return;
    case kFilePrint: PostAppMessage(static_cast<std::int32_t>(kCommandPrint)); return;
    case kFilePrintSetup: PostAppMessage(kCodePrintSetup); return;
    case kFileLibrary: OpenLibraryDocument(); return;
    case kFileExit: CloseAllDocuments(frame); return;
    default: return;
  }
}

void FileMenu::UpdateMenu() {
  const auto* program = dynamic_cast<ProgramDocument*>(document);
  bool close = false, printSetup = false, save = false;
  if (program != nullptr && DocumentKindCode(*program) == kLibraryKind) {
    close = printSetup = true;
  } else {
    switch (ActiveWindowKind(content, kKindModelDocument)) {
      case kKindModelDocument:
      case kKindNoContent: break;
      case kKindWithoutWindow: close = printSetup = true; break;
      default: close = printSetup = save = true; break;
    }
  }
  MenuEnableItem(*this, kFileClose, close);
  MenuEnableItem(*this, kFilePrintSetup, printSetup);
  MenuEnableItem(*this, kFileSave, save);
  MenuEnableItem(*this, kFileSaveAs, save);
  MenuEnableItem(*this, kFileSnapshot, save);
  MenuEnableItem(*this, kFileNew, true);
  MenuEnableItem(*this, kFileOpen, true);
  MenuEnableItem(*this, kFileLibrary, InstalledLibraryMaker() != nullptr && !LibraryDocumentOpen());
  MenuEnableItem(*this, kFileRevert, document != nullptr && document->HasUnsavedChanges() != 0);
  const PrinterPort* port = document != nullptr ? document->printerPort : nullptr;
  MenuEnableItem(*this, kFilePrint, port != nullptr && close && port->defaultPrinterKnown != 0);
}

}  // namespace qc
