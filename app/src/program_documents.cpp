// The application document, the frame documents and the opening of
// documents: for now every document is an empty frame with one window.
#include "app/program_documents.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "framework/application_services.h"
#include "framework/file.h"
#include "framework/menu_bar.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/drawing.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "framework/window.h"

namespace qc {
namespace {

constexpr std::uint32_t kExitShortcut = 'Q';
constexpr std::int16_t kExitItem = 1;
// The document window's client area in the MDI client, and its size limits.
constexpr ScreenRect kDocumentWindowRect{8, 8, 488, 328};
constexpr ShortSize kDocumentWindowMinimum{100, 60};
constexpr ShortSize kDocumentWindowMaximum{4000, 3000};

// The one pane of a document window: it erases itself.
class ErasingPane : public Pane {
 public:
  ErasingPane() { Init(0); }
  void Draw(std::int16_t, std::int16_t, std::int16_t) override {
    ScreenRect bounds{};
    GetBounds(&bounds);
    EraseRect(bounds);
  }
};

void OpenDocumentWindow(Document& document) {
  Window* window = new (std::nothrow) Window;
  if (!window) return;
  WindowCreate(*window, kDocumentWindowRect, document.title, kDocumentWindowMinimum, kDocumentWindowMaximum, {0, 0},
               kDocumentWindowStyle, kCloseDestroys);
  DocumentAddWindow(document, window);
  if (Pane* pane = new (std::nothrow) ErasingPane) AddPane(*window, pane);
  WindowShow(*window);
}

}  // namespace

FileMenu::FileMenu(Document* document) : Menu("File", document) {
  MenuSetSortKey(*this, kSortFile);
  MenuAppendItem("Exit");
  MenuSetItemShortcut(*this, kExitItem, kExitShortcut);
  MenuSetItemMnemonicPosition(*this, kExitItem, 1);
}

void FileMenu::DoCommand(std::int16_t item, std::int32_t) {
  if (item == kExitItem) CloseAllDocuments(FrontDocument());
}

ProgramApplicationDocument::ProgramApplicationDocument() {
  std::snprintf(applicationName, sizeof applicationName, "%s", kApplicationName);
}

std::int16_t ProgramApplicationDocument::InitContents(std::int16_t, std::int32_t) {
  fileMenu_ = new (std::nothrow) FileMenu(this);
  if (fileMenu_ && menus && menus->ArrayAppend(&fileMenu_) < 0) return 0;
  return 1;
}

void ProgramApplicationDocument::ReleaseContents() {
  delete fileMenu_;
  fileMenu_ = nullptr;
}

void FrameDocument::HandOverFrame() {
  Document* application = ApplicationDocument();
  if (application && ArrayCountOf(GlobalDocumentList()) == 1) DocumentAttachWindow(*this, *application);
}

void InitApplicationObjects() {
  auto* application = new (std::nothrow) ProgramApplicationDocument;
  if (!application) return;
  DocumentInit(*application, kOpenUntitled, 0, kOpenWithoutFrame);
  SetApplicationDocument(application);
}

void ReleaseApplicationObjects() {
  Document* application = ApplicationDocument();
  if (!application) return;
  application->DocumentClose();
  delete application;
}

void OpenDocumentFile(File* file, std::int16_t mode) {
  std::unique_ptr<File> owned(file);
  auto* document = new (std::nothrow) FrameDocument;
  if (!document) return;
  if (DocumentInit(*document, mode, 0, kOpenWithFrame) == 0) {
    delete document;
    return;
  }
  // Files are not read yet: the document only takes the file's name.
  std::string path;
  if (owned && FileFullPath(*owned, path) == 0 && !path.empty())
    document->DocumentSetTitle(path.substr(path.rfind('/') + 1).c_str());
  OpenDocumentWindow(*document);
  PostAppMessage(kCodeRebuildMenuBar);
}

}  // namespace qc
