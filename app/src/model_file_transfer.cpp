/*
 * Moves a model document between memory and its file, and settles what the document is afterwards.
 * ReadModelFile and WriteModelFile run the file dialog, then TransferDocumentFile, which picks
 * ReadTransfer or SaveTransfer by mode. Those two show the progress window, let the content stream
 * itself and reduce the outcome to one transfer state. From that state the outer functions choose
 * the alert, the title, the modified mark and the untitled mark. Both change the document's name
 * on the way, so they copy the old title first.
 */
#include "app/model_file_transfer.h"

#include <cstdio>
#include <string>

#include "app/program_documents.h"
#include "documents/document_file.h"
#include "documents/model_document.h"
#include "documents/model_file.h"
#include "framework/application_services.h"
#include "framework/dialog.h"
#include "framework/file.h"
#include "framework/file_dialog.h"
#include "framework/progress_window.h"
#include "framework/safe_save.h"
#include "framework/show_alert.h"
#include "model/transfer/transfer_hooks.h"

namespace qc {

namespace {

constexpr std::int16_t kOutOfMemoryResult = -3;
constexpr std::int16_t kCancelledResult = -2;
constexpr std::int16_t kFailedResult = -1;
// The content's state after a read: its windows reopen.
constexpr std::int16_t kContentReopen = 1;

// The chunk readers and writers poll the program's progress window.
class WindowProgress : public TransferProgress {
 public:
  // The leading :: reaches the framework's free function; without it the name would find this
  // member and the call would recurse without end.
  void SetProgressValue(std::int32_t value) override { ::qc::SetProgressValue(value); }
  std::int32_t ProgressValue() const override { return ::qc::ProgressValue(); }
  std::int16_t ProgressCheckCancel(std::int32_t increment) override { return ::qc::ProgressCheckCancel(increment); }
};

void ShowNameAlert(const char* format, const std::string& name) {
  char text[kDocumentTitleSize + 80];
  // A name too long for the buffer is cut, not written past its end.
  std::snprintf(text, sizeof text, format, name.c_str());
  ShowAlert(text);
}

void OpenProgress(const char* format, const File& file, std::int32_t total) {
  OpenProgressWindow();
  char caption[kDocumentTitleSize + 16];
  std::snprintf(caption, sizeof caption, format, FileFormatName(file).c_str());
  SetProgressCaption(caption);
  SetProgressLine(kApplicationName);
  SetProgressTotal(total);
  SetProgressValue(0);
  ProgressRefresh();
}

// Result 0 is done, -3 out of memory, -2 cancelled; other values count as failed. A damaged file
// has no case here, so ReadTransfer must test for it beforehand.
std::int16_t StateOfResult(std::int16_t result) {
  switch (result) {
    case 0: return kTransferDone;
    case kOutOfMemoryResult: return kTransferOutOfMemory;
    case kCancelledResult: return kTransferCancelledState;
    default: return kTransferFailed;
  }
}

std::int16_t ReadTransfer(ModelFileDocument& document) {
  File& file = *document.file;
  // A transfer never runs on a file that did not open.
  if (FileOpenOnDisk(file) != 0) return kTransferFailed;
  std::string path;
  static_cast<void>(FileFullPath(file, path));  // it opened by that path
  std::int16_t state = kTransferNothing;
  // A read-only file is still read after the alert. The state is only remembered here and joined
  // with the result at the end.
  if (FileIsReadOnly(file) != 0 || !FileWritableByPermission(path)) {
    state = kTransferReadOnly;
    ShowReadOnlyAlert(file);
  }
  document.DocumentSetTitle(FileFormatName(file).c_str());
  std::int32_t length = 0;
  static_cast<void>(file.StreamGetLength(length));  // always answers
  OpenProgress("Reading: %s", file, length);
  WindowProgress progress;
  TransferContext context;
  context.progress = &progress;
  std::int16_t result = kFailedResult;
  {
    // The inner block ends the scope, and with it the use of the local context, before the
    // progress window and the file are closed.
    TransferContextScope scope(file, context);
    result = document.content->Transfer(file);
  }
  CloseProgressWindow();
  static_cast<void>(FileClose(file));  // what was read stays read
  // Tested before the mapping, which would turn it into a plain failure and lose the fact that a
  // part was read. Damage also outranks the read-only state.
  if (result == kModelFileDamaged) return kTransferDamaged;
  const std::int16_t mapped = StateOfResult(result);
  // Read-only replaces success alone: result 0 on a read-only file gives kTransferReadOnly, while
  // -2 on the same file stays cancelled.
  return mapped == kTransferDone && state == kTransferReadOnly ? kTransferReadOnly : mapped;
}

std::int16_t SaveTransfer(ModelFileDocument& document) {
  File& target = *document.file;
  std::string path;
  if (FileFullPath(target, path) != 0) return kTransferFailed;
  // Judged by the permission bits, so that the superuser too keeps a file
  // that was made read-only.
  if (!FileWritableByPermission(path)) {
    ShowReadOnlyAlert(target);
    return kTransferRefused;
  }
  document.DocumentSetTitle(FileFormatName(target).c_str());
  // The total is asked of the content, because the length of the file on disk says nothing about
  // what is about to be written.
  OpenProgress("Writing: %s", target, DocumentModelLookup(*document.content, true));
  WindowProgress progress;
  TransferContext context;
  context.progress = &progress;
  // The content is written to the temporary file, so the transfer context is bound to that one and
  // not to the target.
  const SafeWriteResult outcome = WriteFileSafely(target, [&](File& temporary) {
    TransferContextScope scope(temporary, context);
    return document.content->Transfer(temporary);
  });
  CloseProgressWindow();
  // Once the target is replaced, the new contents stand under its name. A missing sync is
  // therefore a state of its own, which WriteModelFile treats as saved, with a warning.
  if (outcome.replaced) return outcome.synced ? kTransferDone : kTransferNotSynced;
  return StateOfResult(outcome.written);
}

// What a save may change of the document's file before it is written: the
// chooser's name and the modes it is asked in.
struct SavedFileState {
  std::string directory;
  std::string base;
  std::string letters;
  std::uint16_t flags = 0;
  std::string title;
  std::uint32_t typeCode = 0;
  std::int16_t accessMode = 0;
  std::string dialogTitle;
  std::int16_t nameSettled = 0;
  std::int16_t untitled = 0;
  std::int16_t streamMode = 0;
};

// Must run before the mode, the dialog or the title touch the file, since these overwrite the
// fields copied here.
SavedFileState KeepFileState(File& file) {
  SavedFileState state;
  FileCopyNameParts(file, state.directory, state.base, state.letters);
  state.flags = file.flags;
  state.title = file.title;
  state.typeCode = file.typeCode;
  state.accessMode = file.accessMode;
  state.dialogTitle = file.dialogTitle;
  state.nameSettled = file.nameSettled;
  state.untitled = file.untitled;
  state.streamMode = file.StreamMode();
  return state;
}

void RestoreFileState(File& file, const SavedFileState& state) {
  file.directory = state.directory;
  file.baseName = state.base;
  file.typeLetters = state.letters;
  file.flags = state.flags;
  file.title = state.title;
  file.typeCode = state.typeCode;
  file.accessMode = state.accessMode;
  file.dialogTitle = state.dialogTitle;
  file.nameSettled = state.nameSettled;
  file.untitled = state.untitled;
  static_cast<void>(file.StreamSetMode(state.streamMode));  // always answers 0
}

}  // namespace

std::int16_t TransferDocumentFile(ModelFileDocument& document, std::int16_t mode) {
  if (document.file == nullptr || document.content == nullptr) return kTransferFailed;
  // The two save modes write; every other mode reads.
  return mode == kWriteSave || mode == kWriteSaveAs ? SaveTransfer(document) : ReadTransfer(document);
}

// Returns 0 when the document may stay open and 1 when it may not: ModelFileDocument::InitContents
// turns the 1 into a failed opening. The mode decides whether a file is read, and the resulting
// state decides the rest.
std::int16_t ReadModelFile(ModelFileDocument& document, std::int16_t mode) {
  // Reading sets the title to the file's name; this copy lets a failed read put the old one back.
  char title[kDocumentTitleSize];
  std::snprintf(title, sizeof title, "%s", document.title);
  // The menu's mode runs as an ordinary choose, but is remembered because a cancel is answered
  // differently for it.
  const bool fromMenu = mode == kOpenFromMenu;
  if (fromMenu) mode = kOpenChoose;
  if (document.file == nullptr) return 1;
  FileSetModeAndTitle(*document.file, mode, "Open");
  std::int16_t state = kTransferNothing;
  switch (mode) {
    case kOpenRevert:
      // A titled document with changes reads its file again, empty or not.
      if (document.untitled == 0 && document.HasUnsavedChanges() != 0) {
        // Declining leaves the document as it was, changes included.
        if (AskDiscardChanges(title) == 0) return 0;
        // The old content goes before the read, so that the file is read into an empty one.
        MakeModelContent(document);
        state = RunFileDialog(*document.file) != 0 ? kTransferCancelledState : TransferDocumentFile(document, mode);
      } else {
        state = kTransferCancelledState;
      }
      break;
    case kOpenChoose:
      // A document in use is not read over. The request is passed on and this document is left
      // alone.
      if (DocumentIsEmpty(document) == 0 || document.HasUnsavedChanges() != 0) {
        OpenDocumentFile(nullptr, kOpenChoose);
        return 0;
      }
      state = RunFileDialog(*document.file) != 0 ? kTransferCancelledState : TransferDocumentFile(document, mode);
      break;
    case kOpenFile:
      state = RunFileDialog(*document.file) != 0 ? kTransferCancelledState : TransferDocumentFile(document, mode);
      break;
    default:
      break;
  }
  // Fetched after the switch, because a revert may have replaced the content and an earlier
  // pointer would be stale.
  ModelDocument* content = document.content;
  // Puts the old title back and leaves the document unmodified and untitled. Being untitled, its
  // next Save becomes a Save As in WriteModelFile instead of writing to the file that failed to
  // load.
  const auto failed = [&](bool reopen) {
    if (reopen && content != nullptr) content->ChangeState(kContentReopen);
    document.DocumentSetTitle(title);
    if (content != nullptr) content->SetModified(0);
    document.untitled = 1;
  };
  switch (state) {
    case kTransferNothing:
      if (content != nullptr) content->ChangeState(kContentReopen);
      document.untitled = 1;
      return 0;
    case kTransferDone:
      if (content != nullptr) content->ChangeState(kContentReopen);
      return 0;
    case kTransferCancelledState:
      failed(false);
      // A cancel from the menu is no error for the open document. In the other modes the 1 makes a
      // document that is just being opened fail its initialization.
      return fromMenu ? 0 : 1;
    case kTransferOutOfMemory:
      ShowNameAlert("There was not enough memory to load \"%s.\"", FileFormatName(*document.file));
      failed(false);
      return 1;
    case kTransferReadOnly:
      if (content != nullptr) content->ChangeState(kContentReopen);
      // The contents stay open, but the next Save asks for a name, as the file itself cannot be
      // written.
      document.untitled = 1;
      return 0;
    case kTransferDamaged:
      ShowNameAlert("\"%s\" is a damaged file, only part of it could be read.", FileFormatName(*document.file));
      if (content != nullptr) content->ChangeState(kContentReopen);
      // What could be read stays open as an untitled document, so a plain Save does not put the
      // partial model over the damaged file.
      document.untitled = 1;
      return 0;
    default:
      ShowNameAlert("Error in loading file \"%s.\"", FileFormatName(*document.file));
      failed(true);
      return 1;
  }
}

// Returns 0 when the document is saved or has nothing to save, and 1 when it was not saved.
std::int16_t WriteModelFile(ModelFileDocument& document, std::int16_t mode) {
  if (document.file == nullptr || document.content == nullptr) return 1;
  char title[kDocumentTitleSize];
  std::snprintf(title, sizeof title, "%s", document.title);
  const std::int16_t wasUntitled = document.untitled;
  if (mode == kWriteSave) {
    // Unchanged contents need no writing, except that an empty document goes on to be written even
    // without changes.
    if (document.HasUnsavedChanges() == 0 && DocumentIsEmpty(document) == 0) return 0;
    // An untitled document has no file name of its own yet, so Save has to ask for one.
    if (wasUntitled != 0) mode = kWriteSaveAs;
  }
  const std::int16_t wasModified = DocumentModified(*document.content);
  const SavedFileState before = KeepFileState(*document.file);
  FileSetModeAndTitle(*document.file, mode, "Save As");
  const std::int16_t state =
      RunFileDialog(*document.file) != 0 ? kTransferCancelledState : TransferDocumentFile(document, mode);
  // The file under the new name holds the document, whole or not yet synced.
  if (state == kTransferDone || state == kTransferReadOnly || state == kTransferNotSynced) {
    document.content->SetModified(0);
    if (state == kTransferNotSynced) ShowReplacedNotSynced(*document.file);
    return 0;
  }
  // A refused read-only file had its alert in SaveTransfer, and a cancel needs none.
  if (state == kTransferFailed) ShowNameAlert("Error in saving file \"%s.\"", FileFormatName(*document.file));
  // Nothing was saved: the document keeps its name, its file and its
  // changes, so that the next Save and a Revert find the file they had.
  document.DocumentSetTitle(title);
  document.untitled = wasUntitled;
  // Follows DocumentSetTitle, which also writes the title into the file's base name; in the other
  // order it would overwrite part of the restored name.
  RestoreFileState(*document.file, before);
  document.content->SetModified(wasModified);
  return 1;
}

}  // namespace qc
