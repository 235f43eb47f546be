// The content of a model file opened for editing: a model document whose
// objects are editable, with the editor's layers, trace items and credits,
// and the factory of its windows.
#pragma once

#include <cstdint>
#include <memory>

#include "documents/model_document.h"
#include "walk_window/walk_view_window.h"
#include "framework/offscreen.h"
#include "model/edits/editor_document.h"

namespace qc {

class GraphicsPort;

// The plan views' marker pictures: for views along z, and for side views.
inline constexpr std::int16_t kMarkerPictureAlongZ = 0;
inline constexpr std::int16_t kMarkerPictureSide = 1;
inline constexpr std::int16_t kMarkerPictureCount = 2;

class EditorDocument : public ModelDocument, public EditorModelDocument {
 public:
  // The marker pictures, the trace root, the model document's set-up (which
  // gives the new model its layer), then an empty undo group.
  void Init(Document* owner) override;
  // 7 destroys every window; 1 (after a read or a new model) reopens the
  // stored window layout.
  void ChangeState(std::int16_t how) override;
  void ObjectChanged(ModelObject* object, std::int16_t how) override;
  // The editor's part of a notification, then the model document's.
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // The window factory: the walk view kinds go to the model document.
  void OpenWindow(const ScreenRect& rect, std::int16_t value, Fixed scale, void* subject, std::int16_t kind) override;
  // The frame window of a content: the Tools window for its palette
  // (kKindFloatingPalette), a child window at the last frame rectangle for the
  // view kinds.
  Window* WindowForKind(std::int16_t kind) override;
  // The model document's part; the Tools window gives the shared panes back
  // before the frame's windows go, and hides when no window is left.
  std::int16_t WindowEvent(Window* window, std::int16_t event) override;
  // The picture of the walk window when there is one, else of the active
  // window.
  [[nodiscard]] std::int16_t WritePicture(Stream& target, std::int16_t format) override;
  // The Tools window hides while full screen and comes back as it was.
  std::int32_t SetFullScreen(WindowContent& content, std::int16_t on) override;
  // StoreWindowLayout: the layout record gets where the Tools window, the
  // frame and the walk windows (front first) stand now, all on the screen; a
  // walk window full screen where it stood before. Without windows it gets
  // the default layout; a document without a frame keeps the record it has,
  // as it was laid out on no screen.
  void StoreLayout(PreferenceSet* preferences) override;
  ModelRootHolder* MakeRootHolder() override;
  // A plan view observer, which the plan views show as a marker.
  PathObserver* MakeObserver() override;
  void FillWindowContext(WindowContent& content) override;
  // "TRAC", "LAYR" and "CRED".
  [[nodiscard]] std::int16_t ReadDocumentChunk(Stream& stream, std::uint32_t tag) override;
  // "CRED" after "VERS"; "LAYR" and the trace items before "ROOT".
  [[nodiscard]] std::int16_t WriteLeadingChunks(Stream& stream) override;
  [[nodiscard]] std::int16_t WriteTrailingChunks(Stream& stream) override;

  void ObjectRemoved(ModelObject& object) override;
  ModelObject* ModelRoot() const override { return modelRoot; }

  // Places the frame at the layout's frame entry and opens the windows of
  // its entries, the last first.
  void SetUpWindows();
  // The Tools window, made hidden on first use.
  Window* FloatingPaletteWindow();
  // kPaletteToolsShown when the Tools window is visible.
  std::uint16_t VisiblePalettes() const;
  // Hides the Tools window and takes the shared panes out of it.
  void PutAwayToolsWindow();
  // A model without layers gets its first one; objects on no layer go onto
  // the first.
  void KeepObjectsOnLayers();

  ScreenRect lastFrameRect{};  // the rectangle last given to OpenWindow
  std::uint16_t palettesBeforeFullScreen = 0;

  // Either is missing when it could not be made (the marker then draws only
  // its line).
  std::unique_ptr<Q_Offscreen> markerPictures[kMarkerPictureCount];

 protected:
  ~EditorDocument() override = default;
};

// What ObjectChanged's how says of a deleted object.
inline constexpr std::int16_t kObjectDeleted = 4;

// The records of the floating Tools and Depth windows; a content asks for
// the Tools window, where its palette panes go, as kKindFloatingPalette.
inline constexpr std::int16_t kKindToolsWindow = 42;
inline constexpr std::int16_t kKindDepthWindow = 43;
// VisiblePalettes bits.
inline constexpr std::uint16_t kPaletteToolsShown = 0x1;

// A 16 x 16 picture of the program font's glyph: white on black, so that a
// copy with SRCINVERT inverts the glyph's pixels and leaves the rest. 0, or
// -1 when the offscreen could not be made.
[[nodiscard]] std::int16_t MakeGlyphBitmap(Q_Offscreen& picture, std::uint8_t glyph);
// The editor document's marker picture, or none (another document, no
// picture).
GraphicsPort* DocumentMarkerPicture(const ModelDocument* document, std::int16_t index);

}  // namespace qc
