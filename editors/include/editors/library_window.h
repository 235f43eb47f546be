// The library window: on the left the "Objects" column with a row per item
// of the open library, on the right a walk view of the selected item on a
// preview model of its own. It carries the Edit commands between the
// library file and the program's clipboard: Copy takes an item's stored
// bytes, Paste stores the clipboard's objects as a new item, Clear deletes
// one and Change Name renames one, each changing the file at once.
#pragma once

#include <cstdint>
#include <memory>

#include "editors/library/library_item.h"
#include "editors/library_panes.h"
#include "walk_window/walk_view_window.h"

namespace qc {

class File;
class LibraryDocument;
class ModelObject;
class Stream;

// The pane kinds the window makes.
inline constexpr std::int16_t kPaneKindLibraryList = 33;
inline constexpr std::int16_t kPaneKindLibraryObjects = 34;
inline constexpr std::int16_t kPaneKindLibraryItems = 35;
inline constexpr std::int16_t kLibraryListWidth = 135;
inline constexpr std::int16_t kNoShownItem = -1;
// The result of a command that is not possible.
inline constexpr std::int16_t kLibraryCommandRefused = -1;

class LibraryWindow : public WalkViewWindow, public LibraryPaneOwner {
 public:
  // LibraryWindowTransfer: the item list's StreamLibraryItems, then a row
  // per item.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // InitLibraryWindow: the walk pane, the item list and the two panes.
  void Init(Document* owner) override;
  // DeleteLibraryWindow.
  void Destroy() override;
  // LibraryWindowEvent.
  void ChangeState(std::int16_t code) override;
  // LibraryCreatePane: kinds 33, 34 and 35; the others the walk window's.
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override;
  void PaneRect(ScreenRect* rect, std::int16_t kind) override;
  // LibraryWindowNotify: the panes' notifications.
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // LibraryWindowUpdate: the document's broadcast.
  void Notify(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // SetLibraryWindowTitle: always empty.
  void SetTitle(const char* text) override;
  // LibraryCanPaste.
  std::int16_t CanPaste(Stream& clipboard) override;
  // The selected row is the Edit menus' selection: LibraryHasRows.
  std::int16_t SelectionCount() override;

  // LibraryPaneRect.
  void LibraryPaneRect(ScreenRect* rect, std::int16_t kind) override;
  // Reads item `index` into the preview (again only after kNoShownItem).
  void ShowLibraryItem(std::int32_t index) override;
  // COPY, CUTT, CLER, DUPL, PAST and NNAM: 0 handled, -1 not possible.
  std::int16_t LibraryWindowCommand(std::uint32_t code, std::int32_t argument) override;
  void SetLibraryListWidth(std::int16_t width) override;
  void LibraryPaneNotify(std::int16_t kind, std::int16_t code) override;

  LibraryItemListPane* itemListPane = nullptr;  // the window's once shown
  LibraryObjectsPane* objectsPane = nullptr;
  std::unique_ptr<LibraryItemList> itemList;
  ModelObject* floor = nullptr;  // the preview floor of a feature item
  std::int16_t listWidth = kLibraryListWidth;
  std::int16_t shownIndex = kNoShownItem;

 protected:
  ~LibraryWindow() override = default;

 private:
  LibraryDocument* Document() const;
  // The library file prepared for an operation (set to reading and opened);
  // null when it cannot be opened.
  File* OpenLibrary(const char* title);
  void CloseLibrary(File& file);
  std::int16_t CopyItem();
  std::int16_t PasteItem();
  std::int16_t ClearItem();
  std::int16_t RenameItem();
  // An edit's failure: "Error in saving file", or the read-only alert.
  void ReportEditFailure(std::int16_t result);
  void RedrawPane(Pane* pane);
  void RedrawWalkPaneNow();
  void FitPane(Pane* pane);
  void ReattachObserver();
  void ApplyDocumentPreferences();
  void SetPreviewRootColor();

  bool panesInWindow_ = false;
};

// 1 when the item list pane has rows.
std::int16_t LibraryHasRows(const LibraryWindow& window);
// 1 without an item list pane or without rows.
std::int16_t LibraryWindowEmpty(const LibraryWindow* window);
// Reads the item body after its leading code, chunk by chunk, into the
// preview; `withFloor` takes "UNIT" and "FEAT" onto the floor. The first
// failure, or 0.
[[nodiscard]] std::int16_t ReadLibraryItemBody(LibraryWindow& window, Stream& stream);

// The alerts of a library's file.
inline constexpr const char* kLibraryLoadError = "Error in loading file \"%s.\"";
inline constexpr const char* kLibrarySaveError = "Error in saving file \"%s.\"";

}  // namespace qc
