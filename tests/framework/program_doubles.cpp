/*
 * Plays the part of the model layer: it makes the application document, opens documents with blank
 * windows, and frees them all at the end. WinMain hands these three functions to the framework
 * before it runs ApplicationMain, which calls back into them. Tests steer them through the one
 * record that Doubles returns, and read from the same record what was opened and where the mouse
 * moved. The record lives as long as the process, so it has to be reset between runs.
 */
#include "program_doubles.h"

#include <algorithm>
#include <memory>

#include "framework/application.h"
#include "framework/application_services.h"
#include "framework/file.h"
#include "framework/pane.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "w16/kernel.h"

namespace qc {
namespace testing {

ProgramDoubles& Doubles() {
  static ProgramDoubles doubles;
  return doubles;
}
void ResetDoubles() { Doubles() = ProgramDoubles{}; }

std::string WindowTitle(const std::string& documentTitle, int n) { return documentTitle + " " + std::to_string(n); }

namespace {

class TestDocument : public Document {
 public:
  std::int16_t HasUnsavedChanges() override {
    // Documents are matched by their exact title, so a test has to list the title the document
    // will have, such as "Untitled".
    const auto& unsaved = Doubles().unsaved;
    return std::find(unsaved.begin(), unsaved.end(), std::string(title)) != unsaved.end() ? 1 : 0;
  }
  // As the model documents do: the last one gives the frame back.
  void HandOverFrame() override {
    // The frame moves only when this is the last document in the list and an application document
    // exists to take it. The application document never hands the frame to itself.
    Document* application = ApplicationDocument();
    if (application && application != this && ArrayCountOf(GlobalDocumentList()) == 1)
      DocumentAttachWindow(*this, *application);
  }
};

class BlankPane : public Pane {
 public:
  BlankPane() { Init(0); }
  void MouseMoved(ScreenPoint point, std::int32_t, bool) override { Doubles().paneMoves.push_back(point); }
};

void MakeApplicationObjects() {
  if (!Doubles().makeApplicationDocument) return;
  auto* application = new TestDocument;
  DocumentInit(*application, kOpenUntitled, 0, kOpenWithoutFrame);
  SetApplicationDocument(application);
}

void FreeApplicationObjects() {
  // A quit that did not come from closing the documents (a session end
  // during a question) leaves some open: they go here, so that a run frees
  // everything it made.
  while (Document* left = PointerAt<Document>(GlobalDocumentList(), 0)) {
    // The loop looks at entry 0 each time, so it ends only because a closed and deleted document
    // leaves the list.
    left->DocumentClose();
    delete left;
  }
  // Goes last, because a closing document may still hand its frame over to it.
  if (Document* application = ApplicationDocument()) {
    application->DocumentClose();
    delete application;
  }
}

void OpenFileInDocument(File* file, std::int16_t mode) {
  std::unique_ptr<File> owned(file);
  std::string name;
  // Keeps what follows the last slash: "/tmp/b.qmd" gives "b.qmd". Without a slash, rfind gives
  // npos, npos + 1 wraps to 0, and the whole name stays.
  if (owned && FileFullPath(*owned, name) == 0) name = name.substr(name.rfind('/') + 1);
  Doubles().opened.push_back({name, mode});
  auto* document = new TestDocument;
  if (DocumentInit(*document, mode, 0, kOpenWithFrame) == 0) {
    delete document;
    return;
  }
  if (!name.empty()) document->DocumentSetTitle(name.c_str());
  // The key is the bare file name, without its folder. An untitled document looks up the empty
  // name and normally gets one window.
  const auto found = Doubles().windowsOf.find(name);
  const int windows = found == Doubles().windowsOf.end() ? 1 : found->second;
  for (int n = 1; n <= windows; ++n) {
    auto* window = new Window;
    WindowCreate(*window, {10, 10, 300, 200}, WindowTitle(document->title, n).c_str(), {50, 50},
                 {2000, 2000}, {0, 0}, kDocumentWindowStyle, kCloseDestroys);
    DocumentAddWindow(*document, window);
    AddPane(*window, new BlankPane);
    WindowShow(*window);
  }
}

}  // namespace
}  // namespace testing
}  // namespace qc

namespace w16 {
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  qc::SetApplicationServices({&qc::testing::MakeApplicationObjects, &qc::testing::FreeApplicationObjects,
                              &qc::testing::OpenFileInDocument});
  return qc::ApplicationMain(instance, previous, commandLine, show);
}
}  // namespace w16
