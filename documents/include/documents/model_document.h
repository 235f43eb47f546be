// ModelDocument: the content of one open model. It owns the model tree
// (through its root holder), the preference set, the texture table, the walk
// observer with its recorded path, and the records of the panes and windows
// opened for it. It supervises its windows: they report changes to it and it
// passes every notification on to all of them.
#pragma once

#include <cstdint>

#include "documents/view_record.h"
#include "documents/window_content.h"
#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/short_types.h"

namespace qc {

class ModelRootHolder;
class TextureTable;

// Notification kinds and codes the document and its windows exchange.
inline constexpr std::int16_t kNotifyModel = 1;
inline constexpr std::int16_t kNotifyModelChanging = 4;
inline constexpr std::int16_t kNotifyView = 5;
inline constexpr std::int16_t kCodeEditDone = 1002;
inline constexpr std::int16_t kCodeObserverMoved = 1015;
inline constexpr std::int16_t kCodeModelRead = 1027;
inline constexpr std::int16_t kCodeModelSetUp = 1028;

// The shared object kind under which a document makes its walk observer.
inline constexpr std::int16_t kSharedWalkObserver = 32;

// Window events the frame document passes on (Document::WindowChanged codes).
inline constexpr std::int16_t kEventActivated = 1;
inline constexpr std::int16_t kEventDeactivated = 2;
inline constexpr std::int16_t kEventShownActive = 4;
inline constexpr std::int16_t kEventClosed = 5;

class ModelDocument : public WindowContent {
 public:
  // The model file: TransferModelFile.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // InitModelDocument.
  void Init(Document* owner) override;
  // FreeModelDocument.
  void Destroy() override;
  // SetDocumentModified.
  void SetModified(std::int16_t value) override;
  // GetDocumentPane: kSharedWalkObserver is the document's walk observer,
  // made on the first request; any other kind the object recorded under the
  // kind, else the requester's own, recorded.
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override;
  // MakeFloatingPalette.
  Window* WindowForKind(std::int16_t kind) override;
  // DocumentNotify: the document's part, then every window's Notify.
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // DocumentPreferences.
  PreferenceSet* PreferenceSetOf() override;
  // ScaleDocumentModel.
  [[nodiscard]] std::int16_t ScaleBy(double ratio) override;
  // ApplyNavigationPrefs.
  void ApplyPreferences(PreferenceSet* preferences, std::int16_t force) override;
  // SetDocumentWindowTitles.
  void SetTitle(const char* text) override;
  // OpenViewWindow: the walk view kinds.
  void OpenWindow(const ScreenRect& rect, std::int16_t value, Fixed scale, void* subject, std::int16_t kind) override;

  // The window of the kind that shows the object (none: the model root)
  // comes to the front, or one opens; a document without editing windows
  // opens none.
  virtual void FindDocumentWindow(ModelObject* object, Fixed scale, void* subject, std::int16_t kind);
  // ViewWindowEvent: the window kind for the frame document, or -1.
  virtual std::int16_t WindowEvent(Window* window, std::int16_t event);
  // The window recorded for a content, or none.
  Window* RecordedWindow(const WindowContent* content) const;
  // Takes the content out of the window list and its record out of the view
  // records, then destroys it (its window stays the caller's).
  void CloseContent(WindowContent* content);
  // The content becomes the first of the window list, which keeps the
  // windows the most recently activated first.
  void BringContentToFront(WindowContent* content);
  // ModelIsEmpty.
  virtual std::int16_t IsEmpty();
  // ShareModelWithWindow: the model root and the walk observer.
  virtual void FillWindowContext(WindowContent& content);
  virtual ModelRootHolder* MakeRootHolder();
  virtual PathObserver* MakeObserver();
  // The walk window's content, through the program's maker; none without one.
  virtual WindowContent* MakeWalkWindow();
  // SetDocumentLink.
  virtual void AttachToFrame(Document* frame);
  // Model file steps: a chunk the file itself does not know, and the
  // document's own chunks written after "VERS" and after the observer.
  [[nodiscard]] virtual std::int16_t ReadDocumentChunk(Stream& stream, std::uint32_t tag);
  [[nodiscard]] virtual std::int16_t WriteLeadingChunks(Stream& stream);
  [[nodiscard]] virtual std::int16_t WriteTrailingChunks(Stream& stream);
  // Moves the content's window to a pop-up over the largest screen (on) or
  // back to a child window where it stood (off), with its panes; a window
  // maximised before comes back maximised. Answers fullScreen afterwards.
  virtual std::int32_t SetFullScreen(WindowContent& content, std::int16_t on);

  // ViewRecord*, owned; their windows are not: the frame document destroys
  // them.
  DynamicArray* viewRecords = nullptr;
  DynamicArray* windows = nullptr;      // WindowContent*, owned, the most recently activated first
  WindowContent* activeView = nullptr;
  ModelRootHolder* rootHolder = nullptr;  // owned
  PathObserver* walkObserver = nullptr;   // owned
  ModelObject* modelRoot = nullptr;
  PreferenceSet* preferences = nullptr;  // owned
  TextureTable* textureTable = nullptr;  // owned
  ScreenRect normalRect{};  // the full-screen window's client area before, in the MDI client
  std::uint8_t fullScreen = 0;
  std::int16_t modified = 0;
  std::int16_t wasZoomed = 0;

 protected:
  ~ModelDocument() override = default;
};

// The maker of walk window contents (the walk view installs its own).
using WalkWindowMaker = WindowContent* (*)();
void SetWalkWindowMaker(WalkWindowMaker maker);

inline std::int16_t DocumentModified(const ModelDocument& document) { return document.modified; }
inline WindowContent* ActiveView(const ModelDocument& document) { return document.activeView; }
// The first window content of the kind (the most recently activated), or
// none.
WindowContent* FindViewByKind(const ModelDocument& document, std::int16_t kind);
// The objects of the model tree; with containers, groups and the root count.
std::int32_t DocumentModelLookup(const ModelDocument& document, bool countContainers);

// The walk observer's placement (angles in 1/256 turn going in, radians
// coming out), its lens, and the placement of every walk window too.
void DocumentCameraMove(ModelDocument& document, const FixedVector3& position, const FixedVector3& angles);
void DocumentCameraState(const ModelDocument& document, FixedVector3& position, FixedVector3& angles);
void DocumentSetFocalLength(ModelDocument& document, std::int16_t focalLength, std::int16_t filmWidth);
void DocumentPlaceObserver(ModelDocument& document, const FixedVector3& position, const FixedVector3& angles);

}  // namespace qc
