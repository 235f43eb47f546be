/*
 * Sets up the program's documents and decides what opening a file does. InstallProgramDocuments
 * hands the framework three functions: one makes the shared objects and the application document,
 * one frees them, and one opens files. Opening reads the type from the file's header, sends a
 * library to the installed opener, and otherwise closes the front document before a model document
 * takes its place. A File travels by ownership: from the opening function to fileToOpen, then in
 * InitContents to the document's file, which ReleaseContents deletes.
 */
#include "app/program_documents.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "app/model_file_transfer.h"
#include "editing/editor_document.h"
#include "documents/model_file.h"
#include "framework/application_services.h"
#include "framework/file.h"
#include "framework/message_loop.h"
#include "framework/program_clipboard.h"
#include "framework/show_alert.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "model/textures/texture_manager.h"
#include "model/undo/undo_group.h"
#include "render/render_pools.h"

namespace qc {
namespace {

// The content's own window kind: the frame's front window is the document.
constexpr std::int16_t kFrontIsDocument = 44;
// The first chunk's tag, length and type.
constexpr std::int32_t kFileHeaderLength = 12;

// Null until SetLibraryOpener runs. Until then OpenFileInDocument treats a library like a file it
// cannot load.
LibraryOpener& TheLibraryOpener() {
  static LibraryOpener opener = nullptr;
  return opener;
}

TextureManager* TheOwnedTextureManager = nullptr;

// The system's reason follows when the file did not open or read; a file
// that read but is no model has none.
void ShowCannotLoadAlert(const std::string& name, int failure) {
  std::string text = "Cannot load \"" + name + ".\"";
  // The number is an errno value: a missing file gives Cannot load "HOUSE.CRV." (No such file or
  // directory).
  if (failure != 0) text += std::string(" (") + std::strerror(failure) + ")";
  ShowAlert(text.c_str());
}

// Resolves links and ".." to one spelling per file. The file must exist; on failure the result is
// empty, which callers must not take for a match.
std::string CanonicalPath(const File& file) {
  std::string path;
  if (FileFullPath(file, path) != 0) return {};
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::canonical(path, error);
  return error ? std::string() : canonical.string();
}

// Offers the front document for saving and closes it; true when the
// application document is in front afterwards.
bool OfferAndCloseFront() {
  Document* front = FrontDocument();
  // When the close is refused, the document stays in front, so the comparison below gives false
  // and the caller stops.
  if (front != nullptr && front != ApplicationDocument()) DocumentCloseIfSaved(front);
  return FrontDocument() == ApplicationDocument();
}

// A new model document; it takes the file. DocumentInit closes it when its
// read fails.
void OpenModelDocument(std::int16_t mode, std::unique_ptr<File> file) {
  auto* document = new (std::nothrow) ModelFileDocument;
  if (document == nullptr) return;
  // From here the document owns the file, so deleting the document must not be followed by
  // deleting the file here.
  document->fileToOpen = file.release();
  if (DocumentInit(*document, mode, 0, kOpenWithFrame) == 0) {
    // Closed by DocumentInit; nothing may point at it any more.
    if (CurrentDocument() == document) SetCurrentDocument(nullptr);
    delete document;
  }
  // Posted after a failed opening too, since the documents may have changed either way.
  PostAppMessage(kCodeRebuildMenuBar);
}

}  // namespace

bool AppendMenu(ProgramDocument& document, Menu* menu) {
  // The array takes the address of the pointer and stores the pointer. A menu that could not be
  // appended is still held by the document's own field, through which ReleaseContents deletes it.
  return menu != nullptr && document.menus != nullptr && document.menus->ArrayAppend(&menu) >= 0;
}

ProgramDocument::ProgramDocument() { std::snprintf(applicationName, sizeof applicationName, "%s", kApplicationName); }

// Keeps the file's base name, the content and the document in step. File and content may both be
// missing, as while InitContents is still building the document.
void ProgramDocument::DocumentSetTitle(const char* text) {
  if (file != nullptr) FileSetBaseName(*file, text);
  if (content != nullptr) content->SetTitle(text);
  Document::DocumentSetTitle(text);
}

// The application document takes no file into itself: opening modes are passed on to
// OpenDocumentFile, and other modes do nothing.
std::int16_t ProgramDocument::Read(std::int16_t mode) {
  if (mode == kOpenRevert || mode == kOpenChoose || mode == kOpenFile) OpenDocumentFile(nullptr, mode);
  else if (mode == kOpenFromMenu) OpenDocumentFile(nullptr, kOpenChoose);
  return 0;
}

std::string ProgramDocument::DocumentFolder() const {
  if (file == nullptr || untitled != 0) return {};
  std::string directory, base, letters;
  FileCopyNameParts(*file, directory, base, letters);
  return directory;
}

std::int16_t ProgramDocument::HasUnsavedChanges() { return content != nullptr ? DocumentModified(*content) : 0; }

std::int16_t ProgramDocument::InitContents(std::int16_t, std::int32_t) {
  kind = kApplicationKind;
  if (!MakeDocumentMenus(*this, false)) return 0;
  file = fileToOpen;
  // Cleared because ReleaseContents deletes both pointers; left set, the same file would be
  // deleted twice.
  fileToOpen = nullptr;
  std::snprintf(applicationName, sizeof applicationName, "%s", kApplicationName);
  return 1;
}

// Pointers are cleared as they are deleted, so a second call finds nothing to delete.
void ProgramDocument::ReleaseContents() {
  delete helpMenu;
  helpMenu = nullptr;
  delete fileMenu;
  fileMenu = nullptr;
  delete editMenu;
  editMenu = nullptr;
  delete file;
  file = nullptr;
  delete fileToOpen;
  fileToOpen = nullptr;
}

void ProgramDocument::WindowChanged(Window* window, std::int16_t code) {
  if (content == nullptr) return;
  const std::int16_t answer = content->WindowEvent(window, code);
  // An answer of -1 leaves the front window's kind as it was.
  if (answer != -1) frontWindowKind = answer;
}

void ModelFileDocument::HandOverFrame() {
  Document* application = ApplicationDocument();
  // The window passes to the application document when the global list is down to one document;
  // with more open it is not handed over here.
  if (application != nullptr && ArrayCountOf(GlobalDocumentList()) == 1) DocumentAttachWindow(*this, *application);
}

std::int16_t ModelFileDocument::Write(std::int16_t mode) { return WriteModelFile(*this, mode); }

std::int16_t ModelFileDocument::Read(std::int16_t mode) { return ReadModelFile(*this, mode); }

// The order matters: the menus come first because MakeModelContent shows the content in them, and
// content and file must both exist before Read. A 0 makes DocumentInit fail.
std::int16_t ModelFileDocument::InitContents(std::int16_t mode, std::int32_t) {
  kind = kModelKind;
  if (!MakeDocumentMenus(*this, true)) return 0;
  file = fileToOpen;
  fileToOpen = nullptr;
  if (file != nullptr) {
    DocumentSetTitle(FileFormatName(*file).c_str());
    // A file named on the command line or dropped comes without the
    // choosers' types; Save As offers the model's, as for an untitled model.
    // The file's own type code: a name without letters is given none.
    if (file->filterList.empty()) {
      FileAddFilter(*file, file->typeCode, kModelFileFilter);
      FileAddFilter(*file, file->typeCode, kSecondModelFileFilter);
    }
  }
  std::snprintf(applicationName, sizeof applicationName, "%s", kApplicationName);
  frontWindowKind = kFrontIsDocument;
  MakeModelContent(*this);
  if (content == nullptr) return 0;
  if (file == nullptr) {
    // A new model gets a File set up for Save As, because WriteModelFile gives up when there is
    // none.
    file = new (std::nothrow) File;
    if (file == nullptr) return 0;
    FileInit(*file, mode, kModelFileType, kProgramCreator, kModelFileFilter, "Save As");
    FileAddFilter(*file, kModelFileType, kSecondModelFileFilter);
  }
  // The two conventions are opposite: Read answers 0 for success, InitContents 1. A cancelled file
  // dialog gives 1 from Read and so 0 here.
  return Read(mode) != 0 ? 0 : 1;
}

void ModelFileDocument::ReleaseContents() {
  // The content is taken out of the document and the menus before it is destroyed, so neither is
  // left pointing at it. The menus themselves go last, in the base class.
  ModelDocument* gone = content;
  content = nullptr;
  ShowContentInMenus(*this);
  if (gone != nullptr) gone->Destroy();
  ProgramDocument::ReleaseContents();
}

// Gives the document a fresh, empty content, first taking down the old one and its windows. If
// memory runs out, content stays null and the caller must check.
void MakeModelContent(ProgramDocument& document) {
  if (document.content != nullptr) {
    // As when the frame closes: the content gives back what its windows
    // hold but do not own.
    document.WindowChanged(nullptr, kWindowDestroyed);
    while (ArrayCountOf(document.windows) > 0) {
      // Index 0 each time, because removing the entry moves the next one up. The window is
      // unlinked from the list and the document before it is destroyed.
      Window* window = PointerAt<Window>(document.windows, 0);
      static_cast<void>(document.windows->ArrayRemoveAt(0));  // the list is not empty
      if (window != nullptr) {
        window->document = nullptr;
        WindowDestroy(window);
      }
    }
    ModelDocument* gone = document.content;
    document.content = nullptr;
    ShowContentInMenus(document);
    gone->Destroy();
  }
  auto* content = new (std::nothrow) EditorDocument;
  if (content == nullptr) return;
  content->Init(&document);
  content->AttachToFrame(&document);
  document.content = content;
  ShowContentInMenus(document);
  char title[kDocumentTitleSize];
  // A copy, so that the setter is not given the document's own buffer as its source. The new
  // content learns the title through this call, and the untitled mark is carried across it.
  std::snprintf(title, sizeof title, "%s", document.title);
  const std::int16_t untitled = document.untitled;
  document.DocumentSetTitle(title);
  document.untitled = untitled;
}

// A false return leaves the menus made so far in the document's fields, for ReleaseContents to
// delete.
bool MakeDocumentMenus(ProgramDocument& document, bool selectionEdit) {
  document.helpMenu = new (std::nothrow) HelpMenu(&document);
  if (!AppendMenu(document, document.helpMenu)) return false;
  document.fileMenu = new (std::nothrow) FileMenu(&document);
  if (!AppendMenu(document, document.fileMenu)) return false;
  document.editMenu = selectionEdit ? new (std::nothrow) SelectionEditMenu(&document)
                                    : new (std::nothrow) EditMenu(&document);
  if (document.editMenu == nullptr) return false;
  document.editMenu->Build();
  if (!AppendMenu(document, document.editMenu)) return false;
  ShowContentInMenus(document);
  return true;
}

void ShowContentInMenus(ProgramDocument& document) {
  // Either menu can be missing, when making them stopped halfway.
  if (document.fileMenu != nullptr) SetFileMenuDocument(*document.fileMenu, document.content);
  if (document.editMenu != nullptr) document.editMenu->SetContent(document.content);
}

std::int16_t DocumentIsEmpty(const ProgramDocument& document) {
  return document.content == nullptr ? 1 : document.content->IsEmpty();
}

std::int16_t SameDocumentFile(const Document& document, const File& file) {
  const auto* program = dynamic_cast<const ProgramDocument*>(&document);
  if (program == nullptr || program->file == nullptr || FileExistsOnDisk(file) != 0) return 0;
  const std::string mine = CanonicalPath(*program->file);
  // The test for empty matters: two paths that both fail to resolve would otherwise compare equal.
  return !mine.empty() && mine == CanonicalPath(file) ? 1 : 0;
}

Document* FindDocumentForFile(const Document* skip, const File& file) {
  DynamicArray* list = GlobalDocumentList();
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i) {
    Document* document = PointerAt<Document>(list, i);
    if (document != nullptr && document != skip && SameDocumentFile(*document, file) != 0) return document;
  }
  return nullptr;
}

void SetLibraryOpener(LibraryOpener opener) { TheLibraryOpener() = opener; }

// Returns the four type bytes of the header, or 0 when they cannot be read. The failure number
// tells a system error apart from a file that is merely too short, which leaves it 0.
std::uint32_t DocumentFileType(const File& file, int* failure) {
  int error = 0;
  const std::uint32_t type = [&]() -> std::uint32_t {
    std::string path;
    if (FileFullPath(file, path) != 0) return 0;
    std::FILE* handle = std::fopen(path.c_str(), "rb");
    if (handle == nullptr) {
      error = errno;
      return 0;
    }
    unsigned char header[kFileHeaderLength] = {};
    const bool whole = std::fread(header, 1, sizeof header, handle) == sizeof header;
    // Taken before fclose, which may change errno.
    if (!whole && std::ferror(handle) != 0) error = errno;
    std::fclose(handle);
    if (!whole) return 0;
    // The first byte is the highest: 41 42 43 44 in hexadecimal gives 0x41424344, whatever the
    // byte order of the machine.
    return static_cast<std::uint32_t>(header[8]) << 24 | static_cast<std::uint32_t>(header[9]) << 16 |
           static_cast<std::uint32_t>(header[10]) << 8 | header[11];
  }();
  if (failure != nullptr) *failure = error;
  return type;
}

namespace {

void MakeApplicationObjects() {
  TheOwnedTextureManager = new (std::nothrow) TextureManager;
  // A manager that fails its creation is not installed for use, but stays owned here until
  // FreeApplicationObjects.
  if (TheOwnedTextureManager != nullptr && CreateTextureManager(*TheOwnedTextureManager) == 0) {
    SetTextureManager(TheOwnedTextureManager);
  }
  static_cast<void>(InitRenderPools());  // a walk view without pools draws nothing
  SetProgramClipboard(new (std::nothrow) Stream(kStreamWrite));  // none: nothing can be pasted
  auto* application = new (std::nothrow) ProgramDocument;
  if (application == nullptr) return;
  DocumentInit(*application, kOpenUntitled, 0, kOpenWithoutFrame);
  SetApplicationDocument(application);
}

void FreeApplicationObjects() {
  if (TheOwnedTextureManager != nullptr) {
    // Withdrawn first, so that nobody can fetch the manager while it is being destroyed.
    SetTextureManager(nullptr);
    DestroyTextureManager(*TheOwnedTextureManager);
    delete TheOwnedTextureManager;
    TheOwnedTextureManager = nullptr;
  }
  FreeRenderPools();
  ReleaseUndoList();
  delete ProgramClipboard();
  SetProgramClipboard(nullptr);
  Document* application = ApplicationDocument();
  if (application == nullptr) return;
  application->DocumentClose();
  SetApplicationDocument(nullptr);
  delete application;
}

void OpenFileInDocument(File* given, std::int16_t mode) {
  // Takes the file over at once, so each early return below frees it.
  std::unique_ptr<File> file(given);
  if (ModalLoopRunning()) return;
  if (file == nullptr) {
    if (OfferAndCloseFront()) OpenModelDocument(mode, nullptr);
    return;
  }
  int failure = 0;
  const std::uint32_t type = DocumentFileType(*file, &failure);
  if (type == kFormLibrary && TheLibraryOpener() != nullptr) {
    // A library that is already open comes to the front instead of being opened twice. This path
    // leaves the front document open.
    if (Document* open = FindDocumentForFile(nullptr, *file)) {
      DocumentBringToFront(*open, nullptr);
      return;
    }
    TheLibraryOpener()(file.release(), mode);
    return;
  }
  // Asked after the type is known and before a new document is made; a refusal ends the opening
  // without an alert.
  if (!OfferAndCloseFront()) return;
  if (type == kFormModel) {
    OpenModelDocument(mode, std::move(file));
    return;
  }
  // The front document is already closed, so an untitled one takes its place before the alert. The
  // file was not handed over and still supplies the name.
  OpenModelDocument(kOpenDefaultUntitled, nullptr);
  ShowCannotLoadAlert(FileFormatName(*file), failure);
}

}  // namespace

void InstallProgramDocuments() {
  SetApplicationServices({&MakeApplicationObjects, &FreeApplicationObjects, &OpenFileInDocument});
}

}  // namespace qc
