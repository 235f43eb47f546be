// The library window: its panes and layout, the preview of the item shown,
// the Edit commands on the library file and the notification tables.
#include "editors/library_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "documents/document_file.h"
#include "documents/model_document.h"
#include "editors/library/library_file.h"
#include "editors/library_document.h"
#include "framework/file.h"
#include "framework/pane.h"
#include "framework/program_clipboard.h"
#include "framework/safe_save.h"
#include "framework/show_alert.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "model/objects/model_object.h"
#include "model/records/preference_set.h"
#include "model/records/texture_table_chunks.h"
#include "model/textures/texture_manager.h"
#include "render/path_observer.h"
#include "walk_window/walk_navigation_pane.h"

namespace qc {
namespace {

// The panes' notifications and the document's broadcast.
constexpr std::int16_t kNotifyModelEdited = 3, kNotifyRenamed = 6, kNotifyPanes = 7;
// A code only means something together with the kind it comes with. kCodeRows redraws the list
// under kNotifyView, runs the rename under kNotifyRenamed and refits the list under kNotifyPanes.
constexpr std::int16_t kCodeObjectAdded = 1001, kCodeRows = 1003, kCodeNavigationAids = 1014;

// LibraryWindowCommand compares against these codes, and any other code falls through to its plain
// 0.
constexpr std::uint32_t kCopy = FourCharCode("COPY"), kCut = FourCharCode("CUTT"), kClear = FourCharCode("CLER"),
                        kDuplicate = FourCharCode("DUPL"), kPaste = FourCharCode("PAST"),
                        kRename = FourCharCode("NNAM");
constexpr std::uint32_t kCodeShape = FourCharCode("PRSM"), kCodeGroup = FourCharCode("PGRP");
constexpr std::int32_t kCopyBlock = 256;
constexpr std::uint32_t kLibraryFeatureCode = FourCharCode("FEAT");
// Opacity -1: the colour alone changes.
constexpr std::uint16_t kPreviewOpacity = 0xFFFF;
constexpr std::int32_t kLeadingCodeLength = 4;

constexpr const char* kShowTitle = "Open Library:";
constexpr const char* kCommandTitle = "Load Library:";

Stream* Clipboard() { return ProgramClipboard(); }

// The format must take exactly one string, the file's name. snprintf cuts a text longer than the
// buffer, so a long name shortens the alert and does not overrun it.
void ShowNameAlert(const char* format, const File& file) {
  char text[kContentTitleSize + 128];
  std::snprintf(text, sizeof text, format, FileFormatName(file).c_str());
  ShowAlert(text);
}

// The clipboard holds objects the library can keep: its first four bytes
// are a shape's or a group's code. Its mode and position stay as they were.
bool ClipboardHoldsObjects(Stream& clipboard) {
  std::int32_t length = 0;
  if (clipboard.StreamGetLength(length) != 0 || length < kLeadingCodeLength) return false;
  // Mode and position are read before the mode switch below, since both are put back however the
  // read turns out.
  const std::int16_t mode = clipboard.StreamMode();
  const std::int32_t position = clipboard.StreamPosition();
  std::uint32_t code = 0;
  bool read = clipboard.StreamSetMode(kStreamRead) == 0 && clipboard.StreamTransferValueAt(&code, 4, 0) == 0;
  static_cast<void>(clipboard.StreamSetMode(mode));  // a memory stream switches without failing
  static_cast<void>(clipboard.StreamSeek(position));
  return read && (code == kCodeShape || code == kCodeGroup);
}

}  // namespace

// The cast gives null when there is no supervisor or it is another kind of document, which is why
// callers test the result before using it.
LibraryDocument* LibraryWindow::Document() const { return dynamic_cast<LibraryDocument*>(supervisor); }

// The list pane's rows are rebuilt only after a transfer that succeeded. On an error they stay as
// they were and the code goes back to the caller.
std::int16_t LibraryWindow::Transfer(Stream& stream) {
  if (itemList == nullptr) return kLibraryDamaged;
  const std::int16_t result = StreamLibraryItems(*itemList, stream);
  if (result == 0 && itemListPane != nullptr) SetLibraryRows(*itemListPane, *itemList);
  return result;
}

void LibraryWindow::Init(qc::Document* newOwner) {
  recordMode = kWalkStopped;
  WindowContent::Init(newOwner);
  // The preview has no palettes: only the walk pane of the walk window.
  walkPane = static_cast<WalkNavigationPane*>(WalkViewWindow::CreatePane(this, kPaneKindWalkNavigation));
  // The item list has to exist before the list pane is made, because CreatePane fills a new pane's
  // rows from it. The window owns this list through itemList, while the panes are held as plain
  // pointers.
  itemList.reset(static_cast<LibraryItemList*>(CreatePane(this, kPaneKindLibraryItems)));
  itemListPane = static_cast<LibraryItemListPane*>(CreatePane(this, kPaneKindLibraryList));
  objectsPane = static_cast<LibraryObjectsPane*>(CreatePane(this, kPaneKindLibraryObjects));
  listWidth = kLibraryListWidth;
  shownIndex = kNoShownItem;
  floor = nullptr;
}

void LibraryWindow::Destroy() {
  // The document asks its window no more once the window is gone.
  if (LibraryDocument* document = Document(); document != nullptr && document->libraryWindow == this)
    document->libraryWindow = nullptr;
  // Only panes that were never added to a window are destroyed here. Once ChangeState has added
  // them, this method just drops its pointers to them.
  if (!panesInWindow_) {
    if (itemListPane != nullptr) itemListPane->Destroy();
    if (objectsPane != nullptr) objectsPane->Destroy();
  }
  itemListPane = nullptr;
  objectsPane = nullptr;
  itemList.reset();
  WalkViewWindow::Destroy();
}

void LibraryWindow::ChangeState(std::int16_t code) {
  // Every state but deactivation points both panes back at this window, so that what they report
  // arrives here.
  if (code != kStateDeactivated) {
    if (objectsPane != nullptr) objectsPane->owner = this;
    if (itemListPane != nullptr) SetLibraryListOwner(*itemListPane, this);
  }
  if (code == kStateJustMade) {
    Window* window = WindowForKind(kKindLibraryWalkView);
    if (window != nullptr) {
      if (objectsPane != nullptr) AddPane(*window, objectsPane);
      if (itemListPane != nullptr) AddPane(*window, itemListPane);
      // In the same window: the walk window finds its pane there.
      if (walkPane != nullptr) AddPane(*window, walkPane);
      panesInWindow_ = true;
    }
    // The (empty) title.
    WalkViewWindow::ChangeState(code);
    // An empty library shows nothing at this point. Otherwise the first item is loaded and its row
    // selected, so preview and list start out agreeing.
    if (itemList != nullptr && itemList->ArrayCount() > 0 && itemListPane != nullptr) {
      ShowLibraryItem(0);
      ListSelect(*itemListPane, 0);
    }
  } else {
    WindowContent::ChangeState(code);
  }
  // This comes last on purpose: ShowLibraryItem above may have set subject from the document, and
  // for these three states the context's root replaces it. Without a context, subject keeps its
  // value.
  if ((code == kStateActivatedSameKind || code == kStateJustMade || code == kStateActivatedOtherKind) &&
      context != nullptr)
    subject = context->modelRoot;
}

// Makes the three kinds this window adds and leaves the rest to WalkViewWindow. Allocation does
// not throw, so a caller can get null and must test for it.
Streamable* LibraryWindow::CreatePane(WindowContent* requester, std::int16_t paneKind) {
  if (paneKind == kPaneKindLibraryList) {
    auto* pane = new (std::nothrow) LibraryItemListPane;
    if (pane == nullptr) return nullptr;
    pane->Init(0);
    SetLibraryListOwner(*pane, this);
    // This holds during Init only because the item list is made first. A list pane created without
    // an item list starts with no rows filled in here.
    if (itemList != nullptr) SetLibraryRows(*pane, *itemList);
    return pane;
  }
  if (paneKind == kPaneKindLibraryObjects) {
    auto* pane = new (std::nothrow) LibraryObjectsPane;
    if (pane == nullptr) return nullptr;
    pane->Init(0);
    pane->owner = this;
    return pane;
  }
  if (paneKind == kPaneKindLibraryItems) return new (std::nothrow) LibraryItemList;
  return WalkViewWindow::CreatePane(requester, paneKind);
}

void LibraryWindow::PaneRect(ScreenRect* rect, std::int16_t paneKind) { LibraryPaneRect(rect, paneKind); }

// Narrows the rectangle it is given to one pane's share. With left 0, right 600 and a listWidth of
// 150, the header and the list both end at 150 and the walk pane runs from 150 to 600. Kinds not
// named here keep the whole rectangle.
void LibraryWindow::LibraryPaneRect(ScreenRect* rect, std::int16_t paneKind) {
  if (rect == nullptr) return;
  const LibraryDocument* document = Document();
  // Full screen counts as a list width of 0, so the two left panes shrink to nothing and the walk
  // pane takes the full width. listWidth itself is untouched and applies again afterwards.
  const std::int16_t width = document != nullptr && document->fullScreen != 0 ? 0 : listWidth;
  if (paneKind == kPaneKindLibraryObjects) {
    rect->bottom = static_cast<std::int16_t>(rect->top + kLibraryHeaderHeight);
    rect->right = static_cast<std::int16_t>(rect->left + width);
  } else if (paneKind == kLibraryListPaneKind) {
    rect->top = static_cast<std::int16_t>(rect->top + kLibraryHeaderHeight);
    rect->right = static_cast<std::int16_t>(rect->left + width);
  } else if (paneKind == kPaneKindWalkNavigation) {
    rect->left = static_cast<std::int16_t>(rect->left + width);
  }
}

// Handles what the panes report, choosing by kind first and code second. Pairs that are not listed
// do nothing, and the sender is not looked at.
void LibraryWindow::Message(Streamable*, std::int16_t notifyKind, std::int16_t code, std::int16_t) {
  if (notifyKind == kNotifyView) {
    if (code == kCodeEditDone || code == kCodeNavigationAids || code == kCodeObserverMoved) RedrawWalkPaneNow();
    else if (code == kCodeRows) RedrawPane(itemListPane);
  } else if (notifyKind == kNotifyRenamed && code == kCodeRows) {
    static_cast<void>(LibraryWindowCommand(kRename, 0));
  } else if (notifyKind == kNotifyPanes) {
    if (code == kCodeRows) {
      FitPane(itemListPane);
    } else if (code == kCodeNavigationAids) {
      ReattachObserver();
      RedrawWalkPaneNow();
    } else if (code == kCodeModelSetUp) {
      // All three panes share the split at listWidth, so a change of width has to refit each of
      // them.
      FitPane(itemListPane);
      FitPane(walkPane);
      FitPane(objectsPane);
    }
  }
}

// Handles broadcasts in two stages. The kind and code first decide what is refitted or reapplied
// and whether the observer is attached again, then the code alone decides which pane is redrawn.
// Model broadcasts are finished in the first stage and return early.
void LibraryWindow::Notify(Streamable*, std::int16_t notifyKind, std::int16_t code, std::int16_t) {
  if (notifyKind == kNotifyModel) {
    if (code == kCodeNavigationAids) {
      ApplyDocumentPreferences();
    } else if (code == kCodeModelRead) {
      // LibraryHasRows also proves that itemListPane is not null, so the lines inside use it
      // without another test.
      if (LibraryHasRows(*this) != 0) {
        ListSelect(*itemListPane, 0);
        FitPane(itemListPane);
        ShowLibraryItem(0);
      }
    } else if (code == kCodeModelSetUp) {
      if (const LibraryDocument* document = Document()) subject = document->modelRoot;
      SetPreviewRootColor();
      ApplyDocumentPreferences();
    }
    return;
  }
  bool attach = false;
  if (notifyKind == kNotifyPanes) {
    if (code == kCodeRows) {
      FitPane(itemListPane);
    } else if (code == kCodeNavigationAids) {
      ApplyDocumentPreferences();
      RedrawWalkPaneNow();
    } else if (code == kCodeModelRead) {
      ApplyDocumentPreferences();
    } else if (code == kCodeModelSetUp) {
      SetPreviewRootColor();
      ApplyDocumentPreferences();
    } else {
      // A pane code not handled above stops here, without attaching the observer or redrawing.
      return;
    }
    attach = true;
  } else if (notifyKind == kNotifyModelEdited || notifyKind == kNotifyModelChanging ||
             notifyKind == kNotifyRenamed) {
    attach = true;
  } else if (notifyKind != kNotifyView) {
    return;
  }
  // The observer is attached before the redraw, so that the walk pane is drawn with it already on
  // the current model.
  if (attach) ReattachObserver();
  if (code == kCodeObjectAdded || code == kCodeEditDone || code == kCodeNavigationAids || code == kCodeObserverMoved)
    RedrawWalkPaneNow();
  else if (code == kCodeRows)
    RedrawPane(itemListPane);
}

void LibraryWindow::SetTitle(const char*) { WindowContent::SetTitle(""); }

std::int16_t LibraryWindow::CanPaste(Stream& clipboard) {
  // The check reads the stream and puts it back as it was.
  auto& stream = const_cast<Stream&>(clipboard);
  // Position zero is taken as nothing to paste, since CopyItem leaves the stream standing after
  // the bytes it wrote. PasteItem puts the position back to that end for the same reason.
  return stream.StreamPosition() != 0 && ClipboardHoldsObjects(stream) ? 1 : 0;
}

// The answer is 1 as soon as there are rows and never more, because the commands here work on one
// selected row.
std::int16_t LibraryWindow::SelectionCount() { return LibraryHasRows(*this); }

// Replaces the preview model with the item at index. The library file is opened for the length of
// the call, the item's body is read into a new model, and preferences are applied once the file is
// closed.
void LibraryWindow::ShowLibraryItem(std::int32_t index) {
  if (index == shownIndex) return;
  // The index is recorded before anything can fail, so asking again for the same item does not
  // repeat a failed load. Code that changes the item at this index must first set shownIndex to
  // kNoShownItem.
  shownIndex = static_cast<std::int16_t>(index);
  LibraryDocument* document = Document();
  if (document == nullptr || itemList == nullptr) return;
  File* file = OpenLibrary(kShowTitle);
  if (file == nullptr) return;
  std::uint32_t code = 0;
  if (SeekLibraryItem(*itemList, *file, index) != 0) {
    CloseLibrary(*file);
    return;
  }
  // Only an item that opens with the feature code gets a floor. No seek follows, so
  // ReadLibraryItemBody carries on from where this read leaves the file.
  const bool withFloor = file->StreamTransferValue(&code, 4) == 0 && code == kLibraryFeatureCode;
  floor = NewLibraryPreviewModel(*document, withFloor);
  // subject is fetched again after the new model is made, so that it does not go on pointing at
  // the previous root.
  subject = document->modelRoot;
  TextureManager* textures = TheTextureManager();
  if (textures != nullptr && document->textureTable != nullptr)
    BeginTextureTable(*textures, *file, *document->textureTable);
  // What was read before a failure stays shown.
  static_cast<void>(ReadLibraryItemBody(*this, *file));
  // The condition must stay the same as the one for BeginTextureTable above, so that every table
  // begun is also ended, even when reading the body failed.
  if (textures != nullptr && document->textureTable != nullptr) EndTextureTableForClip(*textures);
  static_cast<void>(EndLibraryItem(*file));
  CloseLibrary(*file);
  ApplyPreferences(PreferenceSetOf(), 1);
}

// kLibraryCommandRefused means the command did not apply, for example with no row to act on.
// Failures during the work are handled inside the commands, which still return 0.
std::int16_t LibraryWindow::LibraryWindowCommand(std::uint32_t code, std::int32_t) {
  if (code == kCopy) return CopyItem();
  if (code == kRename) return RenameItem();
  if (code == kPaste) return PasteItem();
  if (code == kClear) return ClearItem();
  if (code == kCut) {
    static_cast<void>(CopyItem());
    return ClearItem();
  }
  // Only a refused copy stops the duplicate here. A copy that failed partway returns 0 but leaves
  // the clipboard empty, and PasteItem then refuses because there are not four bytes to check.
  if (code == kDuplicate) {
    const std::int16_t copied = CopyItem();
    return copied == kLibraryCommandRefused ? copied : PasteItem();
  }
  return 0;
}

void LibraryWindow::SetLibraryListWidth(std::int16_t width) {
  listWidth = width;
  Message(this, kNotifyPanes, kCodeModelSetUp, 0);
}

void LibraryWindow::LibraryPaneNotify(std::int16_t notifyKind, std::int16_t code) {
  Message(nullptr, notifyKind, code, 0);
}

// Opens the document's file for reading and gives null if any step fails. The file belongs to the
// document, so callers never delete it, but each non-null result needs a matching CloseLibrary.
File* LibraryWindow::OpenLibrary(const char* title) {
  const LibraryDocument* document = Document();
  File* file = document != nullptr ? LibraryDocumentFile(*document) : nullptr;
  if (file == nullptr) return nullptr;
  FileSetModeAndTitle(*file, kAccessOpen, title);
  // Writing mode would empty the file as it opens.
  if (file->StreamSetMode(kStreamRead) != 0 || FileOpenOnDisk(*file) != 0) return nullptr;
  return file;
}

void LibraryWindow::CloseLibrary(File& file) { static_cast<void>(FileClose(file)); }

std::int16_t LibraryWindow::CopyItem() {
  Stream* clipboard = Clipboard();
  if (LibraryHasRows(*this) == 0 || clipboard == nullptr) return kLibraryCommandRefused;
  const std::int32_t selected = itemListPane->selected;
  const LibraryItem* item = itemList->ItemAt(selected);
  // The clipboard is emptied before the file is opened, so a failed open leaves it empty and not
  // holding an earlier copy.
  clipboard->StreamReset(kStreamWrite);
  File* file = item != nullptr ? OpenLibrary(kCommandTitle) : nullptr;
  if (file == nullptr) return 0;
  bool copied = SeekLibraryItem(*itemList, *file, selected) == 0;
  if (copied) {
    char block[kCopyBlock];
    // Copies in blocks, the last one cut to what remains: a body of 600 bytes goes as 256, 256 and
    // 88. A body of length 0 skips the loop and still counts as copied.
    for (std::int32_t done = 0; copied && done < item->bodyLength; done += kCopyBlock) {
      const std::int32_t count = std::min(kCopyBlock, item->bodyLength - done);
      copied = file->StreamTransferBytes(block, count) == 0 && clipboard->StreamTransferBytes(block, count) == 0;
    }
    // Ending the item belongs to a seek that worked, so it runs after a failed block copy but not
    // after a failed seek.
    static_cast<void>(EndLibraryItem(*file));
  }
  CloseLibrary(*file);
  // Half an item is no object: the clipboard is left empty.
  if (!copied) clipboard->StreamReset(kStreamWrite);
  return 0;
}

// Adds the clipboard's object as a new item. The list row is made first because its place decides
// where the item goes in the file, and it is taken away again if the insertion fails.
std::int16_t LibraryWindow::PasteItem() {
  Stream* clipboard = Clipboard();
  if (clipboard == nullptr || itemListPane == nullptr || itemList == nullptr || !ClipboardHoldsObjects(*clipboard))
    return kLibraryCommandRefused;
  File* file = OpenLibrary(kCommandTitle);
  if (file == nullptr) {
    ShowNameAlert(kLibrarySaveError, *LibraryDocumentFile(*Document()));
    return 0;
  }
  NewLibraryRow(*itemListPane);
  const std::int16_t selected = itemListPane->selected;
  const std::int16_t mode = clipboard->StreamMode();
  // The clipboard stands at its end between commands. That place is saved here and restored after
  // the insertion, which has to read from the start.
  const std::int32_t end = clipboard->StreamPosition();
  static_cast<void>(clipboard->StreamSeek(0));
  static_cast<void>(clipboard->StreamSetMode(kStreamRead));
  const std::int16_t result = InsertLibraryItem(*itemList, *file, selected, *clipboard);
  static_cast<void>(clipboard->StreamSetMode(mode));
  static_cast<void>(clipboard->StreamSeek(end));
  CloseLibrary(*file);
  // kLibraryReplacedNotSynced means the change did take effect, so it is reported further down but
  // treated as success. Every other non-zero result undoes the new row.
  if (result != 0 && result != kLibraryReplacedNotSynced) {
    // File and list are as they were: the new row goes.
    DeleteSelectedLibraryRow(*itemListPane);
    // The index is held to the rows left. If row 3 was new and three rows remain, min(3, 2)
    // selects row 2. With no rows left the index is -1.
    ListSelect(*itemListPane, std::min<std::int32_t>(selected, itemListPane->ListItemCount() - 1));
    ReportEditFailure(result);
    RedrawPane(itemListPane);
    return 0;
  }
  if (result == kLibraryReplacedNotSynced) ReportEditFailure(result);
  if (LibraryItemRow* row = LibraryRowAt(*itemListPane, selected))
    SetLibraryRowItem(*row, itemList->ItemAt(selected), itemList->ArrayCount() - 1);
  // The new item can sit at the index already shown. Without this reset ShowLibraryItem would
  // return at once and keep the old preview.
  shownIndex = kNoShownItem;
  ShowLibraryItem(selected);
  Message(this, kNotifyPanes, kCodeRows, 0);
  return 0;
}

std::int16_t LibraryWindow::ClearItem() {
  if (LibraryHasRows(*this) == 0) return kLibraryCommandRefused;
  File* file = OpenLibrary(kCommandTitle);
  if (file == nullptr) {
    ShowNameAlert(kLibrarySaveError, *LibraryDocumentFile(*Document()));
    return 0;
  }
  // The file is changed before the list, so a deletion that fails returns with the row still in
  // place and matching the file.
  const std::int16_t result = DeleteLibraryItem(*itemList, *file, itemListPane->selected);
  CloseLibrary(*file);
  if (result != 0) ReportEditFailure(result);
  if (result != 0 && result != kLibraryReplacedNotSynced) return 0;
  DeleteSelectedLibraryRow(*itemListPane);
  if (LibraryHasRows(*this) != 0) {
    if (itemListPane->selected < 0) itemListPane->selected = 0;
    if (ListItem* row = ListSelectedItem(*itemListPane)) ListItemSetState(*row, 1);
    // After a deletion the same index can stand for the next item, so the preview is forced to
    // load again.
    shownIndex = kNoShownItem;
    ShowLibraryItem(itemListPane->selected);
  } else if (LibraryDocument* document = Document()) {
    floor = NewLibraryPreviewModel(*document, false);
    // The model broadcast below returns before Notify reaches its own attach step, so the observer
    // is attached here. Notify then sets subject, root colour and preferences, and the view
    // message redraws the walk pane.
    ReattachObserver();
    Notify(nullptr, kNotifyModel, kCodeModelSetUp, 0);
    Message(this, kNotifyView, kCodeNavigationAids, 0);
  }
  return 0;
}

// Writes the name held by the selected row into the library file. The row already carries the new
// name at this point, so a failure has to put the stored one back.
std::int16_t LibraryWindow::RenameItem() {
  LibraryItemRow* row = itemListPane != nullptr ? LibraryRowAt(*itemListPane, itemListPane->selected) : nullptr;
  if (row == nullptr || itemList == nullptr) return 0;
  File* file = OpenLibrary(kCommandTitle);
  // Starting from an error lets a file that did not open take the same report and restore path as
  // a failed transfer.
  std::int16_t result = kFileError;
  if (file != nullptr) {
    result = TransferLibraryItem(*itemList, *file, itemListPane->selected, LibraryRowName(*row));
    CloseLibrary(*file);
  }
  if (result != 0) ReportEditFailure(result);
  // A rename that did not reach the file leaves the row as the file has it.
  if (result != 0 && result != kLibraryReplacedNotSynced)
    SetLibraryRowItem(*row, itemList->ItemAt(itemListPane->selected), itemListPane->selected);
  RedrawPane(itemListPane);
  return 0;
}

// Picks the alert for a result code. Codes without an alert of their own share the save error, and
// without a document file nothing is shown.
void LibraryWindow::ReportEditFailure(std::int16_t result) {
  const LibraryDocument* document = Document();
  const File* file = document != nullptr ? LibraryDocumentFile(*document) : nullptr;
  if (file == nullptr) return;
  if (result == kLibraryReadOnly) ShowReadOnlyAlert(*file);
  else if (result == kLibraryDamaged) ShowNameAlert(kLibraryLoadError, *file);
  else if (result == kLibraryReplacedNotSynced) ShowReplacedNotSynced(*file);
  else ShowNameAlert(kLibrarySaveError, *file);
}

// A null pane or one not yet in a window is skipped, so callers can pass their pane pointers
// without testing them.
void LibraryWindow::RedrawPane(Pane* pane) {
  if (pane != nullptr && pane->window != nullptr) PaneRedraw(*pane, kDrawFirst);
}

void LibraryWindow::RedrawWalkPaneNow() { RedrawPane(walkPane); }

void LibraryWindow::FitPane(Pane* pane) {
  if (pane != nullptr && pane->window != nullptr) pane->FitToWindow();
}

void LibraryWindow::ReattachObserver() {
  if (observer != nullptr) AttachObserverToModel(*observer);
}

void LibraryWindow::ApplyDocumentPreferences() { ApplyPreferences(PreferenceSetOf(), 1); }

// Gives the model's root the sky colour from the document's preferences. Nothing happens until the
// document has both a model and preferences.
void LibraryWindow::SetPreviewRootColor() {
  const LibraryDocument* document = Document();
  if (document != nullptr && document->modelRoot != nullptr && document->preferences != nullptr)
    SetObjectColor(*document->modelRoot, document->preferences->lighting->skyColor, kPreviewOpacity,
                   kObjectBothSides);
}

std::int16_t LibraryHasRows(const LibraryWindow& window) {
  return window.itemListPane != nullptr && window.itemListPane->ListItemCount() > 0 ? 1 : 0;
}

// No window at all counts as an empty one.
std::int16_t LibraryWindowEmpty(const LibraryWindow* window) {
  return window == nullptr || LibraryHasRows(*window) == 0 ? 1 : 0;
}

}  // namespace qc
