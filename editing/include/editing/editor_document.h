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
class ViewMenu;
class WindowMenu;

// The plan views' marker pictures: the walk observer seen along z and from
// the side, and the glyphs 136 and 'W'.
inline constexpr std::int16_t kMarkerPictureAlongZ = 0;
inline constexpr std::int16_t kMarkerPictureSide = 1;
inline constexpr std::int16_t kMarkerPictureSpare = 2;
inline constexpr std::int16_t kMarkerPictureWalk = 3;
inline constexpr std::int16_t kMarkerPictureCount = 4;
inline constexpr std::uint8_t kMarkerGlyphSpare = 136;
inline constexpr std::uint8_t kMarkerGlyphWalk = 'W';

// Shared object kinds the document answers itself: the Tools window emptied
// (kSharedEmptyTools gives no object), its selection, its layer list
// (emptied first), its view index table.
inline constexpr std::int16_t kSharedEmptyTools = 1;
inline constexpr std::int16_t kSharedSelection = 26;
inline constexpr std::int16_t kSharedLayerList = 27;
inline constexpr std::int16_t kSharedViewIndexTable = 28;

class EditorDocument : public ModelDocument, public EditorModelDocument {
 public:
  // The marker pictures, the trace root, the model document's set-up (which
  // gives the new model its layer), then an empty undo group.
  // The View and Window menus are built for the frame too.
  void Init(Document* owner) override;
  // The layers palette gives the document's layers back first; the View
  // and Window menus leave the bar.
  void Destroy() override;
  // The View and Window menus join the frame's menus.
  void AttachToFrame(Document* frame) override;
  // 7 destroys every window; 1 (after a read or a new model) reopens the
  // stored window layout.
  void ChangeState(std::int16_t how) override;
  void ObjectChanged(ModelObject* object, std::int16_t how) override;
  // GetSharedPane: the document's own objects of kinds 1, 26, 27, 28 and 32;
  // any other kind the object recorded under it, else the requester's own,
  // recorded.
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override;
  // EditorDocumentNotify: the editor's part of a notification (which may
  // turn an edit that grew the extent into a state change of kind 7), then
  // the model document's.
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // WindowFactory: kinds 1 to 6 open a View window, 7, 8 and 47 the surface
  // editor, 48 the Tumble and 50 the lighting editor, each through the maker
  // of its content kind; 42 and 43 move and show the Tools and Depth
  // windows; 49 and 52 go to the model document; any other kind, and a
  // kind without its maker, opens nothing.
  void OpenWindow(const ScreenRect& rect, std::int16_t value, Fixed scale, void* subject, std::int16_t kind) override;
  // MakeDocumentWindow: 1011 the Tools window, 1024 the Depth window; a
  // child window at the last frame rectangle for kinds 46, 49 and 52, just
  // below the front window's caption for 47, 48 and 50.
  Window* WindowForKind(std::int16_t kind) override;
  // HandleWindowEvent: activation moves the content to the front of the
  // window list; closing a window destroys its content and record, frees a
  // View window's view index, hides the Depth window after the last View
  // window and the Tools window after the last window of all (answering 44
  // then). A window no record knows gives -1.
  std::int16_t WindowEvent(Window* window, std::int16_t event) override;
  // The picture of the walk window when there is one, else of the active
  // window.
  [[nodiscard]] std::int16_t WritePicture(Stream& target, std::int16_t format) override;
  // SetFullScreenKeepingPalettes: the Tools and Depth windows hide while
  // full screen and come back as they were.
  std::int32_t SetFullScreen(WindowContent& content, std::int16_t on) override;
  // StoreWindowLayout: the layout record gets where the Tools and Depth
  // windows, the frame and the contents (front first) stand now, all on the
  // screen; a walk window full screen where it stood before. Without windows
  // it gets the default layout; a document without a frame keeps the record
  // it has, as it was laid out on no screen.
  void StoreLayout(PreferenceSet* preferences) override;
  // ScaleModel: 1 when the factor would take the model's box beyond the
  // 16-bit range or shrink all of it within one unit, nothing changed; else
  // the depth box, the model and the walk camera are scaled, 0.
  [[nodiscard]] std::int16_t ScaleBy(double factor) override;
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
  // The Tools (42) or Depth (43) window, made hidden on first use; none for
  // other kinds.
  Window* FloatingPaletteWindow(std::int16_t kind);
  // kPaletteToolsShown, kPaletteDepthShown and kPaletteDocumentShown for the
  // windows of those kinds that are visible.
  std::uint16_t VisiblePalettes() const;
  // how kToggleShow shows the Tools or Depth window when hidden, kToggleHide
  // hides it when visible; the window is made first when there is none.
  void ToggleDocumentWindow(std::int16_t kind, std::int16_t how);
  // Hides the floating window of the kind and takes the shared panes out of
  // it.
  void PutAwayFloatingWindow(std::int16_t kind);
  // The first content of the window list that shows the object (none: the
  // model root) with the kind (7 and 8: 47, editing the subject) comes to the
  // front; without one a window of the kind opens below the front window's
  // caption at the scale.
  void FindDocumentWindow(ModelObject* object, Fixed scale, void* subject, std::int16_t kind) override;
  // GrowModelExtent: for the model root or one of its children, the extent
  // takes in the bounds of both roots' children, PDEF's depth box and the
  // box from -300 to 300; 1 when it grew.
  std::int16_t GrowModelExtent(ModelObject* object);
  void ModelExtentOf(FixedVector3& min, FixedVector3& max) const {
    min = extentMin;
    max = extentMax;
  }
  // Destroys the window of every content, front first, and puts the
  // floating windows away.
  void CloseAllWindows();
  // A model without layers gets its first one; objects on no layer go onto
  // the first.
  void KeepObjectsOnLayers();

  // DrawObjectInViews: every View window draws the object in its plan view,
  // then the document is marked changed.
  void DrawObjectInViews(std::int16_t value, ModelObject* object);
  // DocumentViewsChanged: every View window redraws the object, then the
  // document is marked changed.
  void DocumentViewsChanged(ModelObject* object);
  // ForwardToPlanViews: every View window draws the object's handles (none:
  // the selection's).
  void ForwardToPlanViews(ModelObject* object, std::int16_t flag);
  // The source object of the plan views' last Duplicate.
  void SetSharedObject(ModelObject* object) { sharedObject = object; }
  ModelObject* SharedObject() const { return sharedObject; }

  // Entry i holds i while a View window uses view index i, -1 when free.
  ArrayPtr viewIndexTable;
  ModelObject* sharedObject = nullptr;
  ViewMenu* viewMenu = nullptr;  // owned; none when memory ran out
  WindowMenu* windowMenu = nullptr;
  FixedVector3 extentMin{};
  FixedVector3 extentMax{};
  ScreenRect lastFrameRect{};  // the rectangle last given to OpenWindow
  std::uint16_t palettesBeforeFullScreen = 0;

  // Either is missing when it could not be made (the marker then draws only
  // its line).
  std::unique_ptr<Q_Offscreen> markerPictures[kMarkerPictureCount];

 protected:
  ~EditorDocument() override = default;

 private:
  // Closes the content (its window stays the caller's), giving a View
  // window's view index back.
  void ForgetContent(WindowContent* content);
  // Each floating window that exists is shown when its VisiblePalettes bit
  // is in shown, else hidden.
  void ToggleFloatingWindows(std::uint16_t shown);

  // The frame's windows are being destroyed: none that comes to the front
  // meanwhile is activated.
  bool windowsGoing_ = false;
};

// What ObjectChanged's how says of a deleted object.
inline constexpr std::int16_t kObjectDeleted = 4;

// The records of the floating Tools and Depth windows; a content asks for
// the Tools window, where its palette panes go, as kKindFloatingPalette, and
// for the Depth window, where the depth ruler goes, as kKindDepthRulerWindow.
inline constexpr std::int16_t kKindToolsWindow = 42;
inline constexpr std::int16_t kKindDepthWindow = 43;
inline constexpr std::int16_t kKindDepthRulerWindow = 1024;
// VisiblePalettes bits.
inline constexpr std::uint16_t kPaletteToolsShown = 0x1;
inline constexpr std::uint16_t kPaletteDepthShown = 0x2;
inline constexpr std::uint16_t kPaletteDocumentShown = 0x20;
// ToggleDocumentWindow's how.
inline constexpr std::int16_t kToggleShow = 3;
inline constexpr std::int16_t kToggleHide = 4;

// A 16 x 16 picture of the program font's glyph: white on black, so that a
// copy with SRCINVERT inverts the glyph's pixels and leaves the rest. 0, or
// -1 when the offscreen could not be made.
[[nodiscard]] std::int16_t MakeGlyphBitmap(Q_Offscreen& picture, std::uint8_t glyph);
// The editor document's marker picture, or none (another document, no
// picture).
GraphicsPort* DocumentMarkerPicture(const ModelDocument* document, std::int16_t index);

}  // namespace qc
