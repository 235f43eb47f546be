// Opening an object library in a frame document of its own: the library
// named on the command line, dropped, or chosen in the "Open Library"
// chooser, where a name that does not exist makes a new, empty library.
#include "app/library_file_document.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "editors/library/library_file.h"
#include "editors/library_document.h"
#include "editors/library_window.h"
#include "framework/file.h"
#include "framework/file_dialog.h"
#include "framework/message_loop.h"
#include "framework/show_alert.h"
#include "framework/typed_array.h"
#include "framework/window.h"

namespace qc {
namespace {

constexpr const char* kOpenLibraryTitle = "Open Library";
constexpr const char* kLibraryWord = "Library";
constexpr const char* kOutOfMemoryAlert = "There was not enough memory to load \"%s.\"";
constexpr std::int16_t kContentReopen = 1;
constexpr std::int16_t kOpenGivenFile = 8;

// The read's results.
constexpr std::int16_t kReadNothing = 0, kReadDone = 1, kReadCancelled = 2, kReadOutOfMemory = 4, kReadFailed = 5;

// At most one library is open at a time.
bool& LibraryOpenFlag() {
  // One flag for the whole program: InitContents sets it, and ReleaseContents clears it for the
  // document that set it.
  static bool open = false;
  return open;
}

// The format must hold exactly one %s, which receives the file's name; a text too long for the
// buffer is cut.
void ShowFileAlert(const char* format, const File& file) {
  char text[kDocumentTitleSize + 128];
  std::snprintf(text, sizeof text, format, FileFormatName(file).c_str());
  ShowAlert(text);
}

void ClearBaseNameFlag(File& file) { file.flags &= static_cast<std::uint16_t>(~kFileHasBaseName); }

// A new library file of the chosen name: the empty library, 12 bytes.
std::int16_t MakeEmptyLibrary(File& file) {
  if (FileCreateNew(file) != 0) return kReadFailed;
  LibraryItemList none;
  const std::int16_t written = StreamLibraryItems(none, file);
  // Closed even after a failed write, so that the file is no longer open when it is deleted. A
  // failed close counts as a failed write.
  const std::int16_t closed = FileClose(file);
  if (written == 0 && closed == 0) return kReadDone;
  static_cast<void>(FileDeleteFromDisk(file));  // half a library is none
  return kReadFailed;
}

}  // namespace

// Null when there is no content or it is not a library, so callers must test the result.
LibraryDocument* LibraryContent(const LibraryFileDocument& document) {
  return dynamic_cast<LibraryDocument*>(document.content);
}

// Acts only when the global list is down to one document and there is an application document to
// take the window.
void LibraryFileDocument::HandOverFrame() {
  Document* application = ApplicationDocument();
  if (application != nullptr && ArrayCountOf(GlobalDocumentList()) == 1) DocumentAttachWindow(*this, *application);
}

std::int16_t LibraryFileDocument::Write(std::int16_t) {
  // Every edit of the library reached its file as it was made.
  return 0;
}

// The mode picks how the file is found and read, which yields one of the read results; the switch
// then settles title, content and untitled state to match. Returns 0 on success and 1 on failure
// or cancel.
std::int16_t LibraryFileDocument::Read(std::int16_t mode) {
  if (file == nullptr) return 1;
  // Kept because the title must be put back if the read does not succeed.
  char saved[kDocumentTitleSize];
  std::snprintf(saved, sizeof saved, "%s", title);
  const bool wasUntitled = untitled != 0;
  if (wasUntitled) ClearBaseNameFlag(*file);
  FileSetModeAndTitle(*file, mode, kOpenLibraryTitle);
  // A mode that no branch below handles stays cancelled and answers 1.
  std::int16_t result = kReadCancelled;
  if (mode == kOpenGivenFile) {
    result = RunFileDialog(*file) != 0 ? kReadCancelled : TransferLibraryFile(*this, mode);
  } else if (mode == kOpenChoose) {
    // A document already holding something is not read over: ProgramDocument takes the request,
    // and this document's title and state are not settled here.
    if (DocumentIsEmpty(*this) == 0) {
      ProgramDocument::Read(kOpenChoose);
      return 0;
    }
    FileSetDialogFlag(*file, 1);
    if (RunFileDialog(*file) != 0) {
      result = kReadCancelled;
    } else if (Document* other = FindDocumentForFile(this, *file)) {
      // The library is already open elsewhere, so that document comes forward and this one ends as
      // if cancelled.
      DocumentBringToFront(*other, nullptr);
      result = kReadCancelled;
    } else if (FileExistsOnDisk(*file) != 0) {
      // A nonzero answer means the file is not there. The new library is then read back like an
      // existing one, so both take the same path to a window.
      result = MakeEmptyLibrary(*file);
      if (result == kReadDone) result = TransferLibraryFile(*this, mode);
    } else {
      result = TransferLibraryFile(*this, mode);
    }
  } else if (mode == kOpenFromMenu) {
    FileSetModeAndTitle(*file, kOpenChoose, kOpenLibraryTitle);
    ProgramDocument::Read(kOpenFromMenu);
    result = kReadDone;
  }
  const auto failed = [&] {
    DocumentSetTitle(saved);
    if (content != nullptr) content->SetModified(0);
    untitled = 1;
  };
  std::int16_t answer = 0;
  switch (result) {
    case kReadNothing:
      if (content != nullptr) content->ChangeState(kContentReopen);
      untitled = 1;
      break;
    case kReadDone:
      DocumentSetTitle(FileFormatName(*file).c_str());
      if (content != nullptr) content->ChangeState(kContentReopen);
      break;
    case kReadOutOfMemory:
      ShowFileAlert(kOutOfMemoryAlert, *file);
      failed();
      answer = 1;
      break;
    case kReadFailed:
      ShowFileAlert(kLibraryLoadError, *file);
      failed();
      answer = 1;
      break;
    // Cancelling shows no alert, but otherwise ends like a failure.
    default:
      failed();
      answer = 1;
      break;
  }
  if (wasUntitled) ClearBaseNameFlag(*file);
  return answer;
}

// Returns 0 on failure, the reverse of Read. The open flag and setUp_ are set before anything that
// can fail, so that ReleaseContents gives the flag back after a failed start.
std::int16_t LibraryFileDocument::InitContents(std::int16_t mode, std::int32_t extra) {
  if (LibraryOpenFlag()) return 0;
  LibraryOpenFlag() = true;
  setUp_ = true;
  const std::int16_t base = ProgramDocument::InitContents(mode, extra);
  std::snprintf(applicationName, sizeof applicationName, "%s %s", kApplicationName, kLibraryWord);
  if (base == 0) return 0;
  kind = kLibraryKind;
  // A file already present at this point is used as it is, apart from a filter if it has none;
  // otherwise a new one is made for the chooser.
  const bool given = file != nullptr;
  if (given) {
    DocumentSetTitle(FileFormatName(*file).c_str());
    if (file->filterList.empty()) FileAddFilter(*file, file->typeCode, kLibraryFileFilter);
  } else {
    file = new (std::nothrow) File;
    if (file == nullptr) return 0;
    FileInit(*file, mode, kLibraryFileType, kProgramCreator, kLibraryFileFilter, kOpenLibraryTitle);
    DocumentSetTitle(title);
    if (untitled != 0) ClearBaseNameFlag(*file);
  }
  auto* library = new (std::nothrow) LibraryDocument;
  if (library == nullptr) return 0;
  library->Init(this);
  library->AttachToFrame(this);
  SetLibraryFile(*library, file);
  // Must be set before Read, since TransferLibraryFile finds the library through it and fails when
  // it is null.
  content = library;
  ShowContentInMenus(*this);
  return Read(mode) != 0 ? 0 : base;
}

// A second document refused by InitContents has setUp_ false, so releasing it leaves the first
// one's flag alone. Content is cleared and the menus told before Destroy, so that they do not keep
// a pointer to a destroyed library.
void LibraryFileDocument::ReleaseContents() {
  if (setUp_) LibraryOpenFlag() = false;
  setUp_ = false;
  ModelDocument* gone = content;
  content = nullptr;
  ShowContentInMenus(*this);
  if (gone != nullptr) gone->Destroy();
  ProgramDocument::ReleaseContents();
}

// Opens the file for reading, makes a window the size of the MDI client area and reads the library
// into the content. The window is shown and maximized, and the model announced as read, only if
// the transfer succeeded; the file is closed either way.
std::int16_t TransferLibraryFile(LibraryFileDocument& document, std::int16_t) {
  LibraryDocument* content = LibraryContent(document);
  File* file = document.file;
  if (content == nullptr || file == nullptr) return kReadFailed;
  // Reading: writing mode would empty the file as it opens.
  if (file->StreamSetMode(kStreamRead) != 0 || FileOpenOnDisk(*file) != 0) return kReadFailed;
  w16::RECT client{};
  w16::GetClientRect(document.mdiClient, &client);
  const ScreenRect rect{0, 0, static_cast<std::int16_t>(client.right), static_cast<std::int16_t>(client.bottom)};
  content->OpenWindow(rect, 0, 0, nullptr, kKindLibraryWalkView);
  const std::int16_t result = content->Transfer(*file) != 0 ? kReadFailed : kReadDone;
  static_cast<void>(FileClose(*file));
  if (result == kReadDone) {
    if (content->libraryWindow != nullptr) {
      if (Window* window = content->libraryWindow->WindowForKind(kKindLibraryWalkView)) {
        WindowShow(*window);
        w16::SendMessage(window->handle, w16::WM_SYSCOMMAND, w16::SC_MAXIMIZE, 0);
      }
    }
    content->Message(nullptr, kNotifyModel, kCodeModelRead, 0);
    document.DocumentSetTitle(FileFormatName(*file).c_str());
  }
  return result;
}

Document* MakeLibraryFileDocument() { return new (std::nothrow) LibraryFileDocument; }

// Takes ownership of the given file at once, so an early return frees it; later it passes to the
// document through fileToOpen. The caller must not use the pointer again, even when the result is
// false.
bool OpenLibraryFile(File* given, std::int16_t mode) {
  std::unique_ptr<File> file(given);
  if (LibraryDocumentOpen()) return false;
  auto* document = new (std::nothrow) LibraryFileDocument;
  if (document == nullptr) return false;
  document->fileToOpen = file.release();
  if (DocumentInit(*document, mode, 0, kOpenWithFrame) == 0) {
    // Closed by DocumentInit; nothing may point at it any more.
    if (CurrentDocument() == document) SetCurrentDocument(nullptr);
    delete document;
    PostAppMessage(kCodeRebuildMenuBar);
    return false;
  }
  PostAppMessage(kCodeRebuildMenuBar);
  return true;
}

}  // namespace qc
