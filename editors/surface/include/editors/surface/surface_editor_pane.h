// The drawing pane of the surface editor: one face of a surface shown flat
// (view type 8 the outside, 7 the inside mirrored), with the surface's
// outline and the features of its three side lists. Presses select
// features or the surface itself; the trackers' gestures become one undo
// group of surface features each, committed through the panes' one commit
// step.
#pragma once

#include <cstdint>
#include <memory>

#include "documents/model_document.h"
#include "editing/drawing_view.h"
#include "framework/four_char_code.h"
#include "framework/menu.h"
#include "editors/surface/editable_surface.h"

namespace qc {

class ModelObject;
class ScaleFactor;
struct TextureManager;
class ModelWindow;
class SurfaceEditorPane;
class TextureTable;

// The four-character codes of the pane.
inline constexpr std::int32_t kEditCodeCopy = FourCharCode("COPY");
inline constexpr std::int32_t kEditCodeClear = FourCharCode("CLER");
inline constexpr std::int32_t kEditCodeCut = FourCharCode("CUTT");
inline constexpr std::int32_t kEditCodeDuplicate = FourCharCode("DUPL");
inline constexpr std::int32_t kEditCodePaste = FourCharCode("PAST");
inline constexpr std::int32_t kEditCodeUndo = FourCharCode("UNDO");
inline constexpr std::uint32_t kClipboardFeatures = FourCharCode("FEAT");

// The codes the pane and its commands send their window: a feature or the
// selection changed, an edit done, what follows an edit, the selected
// features' flags changed.
inline constexpr std::int16_t kNotifyChange = 1001;
inline constexpr std::int16_t kNotifyEditDone = kCodeEditDone;
inline constexpr std::int16_t kNotifyAfterEdit = 1008;
inline constexpr std::int16_t kNotifyFlags = 1014;

// Style bits of the selected features (SelectionState).
inline constexpr std::uint32_t kStyleCircle = 0x8000;

// The "Surface" menu: the shared zoom items and the drawing order.
class SurfaceMenu : public Menu {
 public:
  explicit SurfaceMenu(Document* document);
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  void UpdateMenu() override;

  SurfaceEditorPane* pane = nullptr;  // not owned
};
inline constexpr std::int16_t kSurfaceMenuSortKey = 3;

class SurfaceEditorPane : public DrawingView {
 public:
  void Init(std::uint16_t paneFlags) override;
  void Destroy() override;
  // Centred on the surface when the window was just made.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  void UpdateScrollLimits() override;
  void ScaleChanged() override;
  void DrawContents(std::int16_t kind) override;
  std::int32_t Command(std::int32_t code, std::int32_t flags) override;

  std::int16_t PressHit(ScreenPoint point, std::int32_t flags) override;
  std::int16_t DrawDragFeedback(std::int32_t flags) override;
  void FinishDrag(std::int32_t flags) override;
  std::int16_t EditCommand(std::int32_t code, std::int32_t flags) override;
  void FinishCreation(ScreenPoint point, std::int32_t flags) override;
  void SelectAll(std::int16_t select) override;
  void MarqueeSelect(const ScreenRect& rect, std::int32_t flags) override;
  void SetSelectionColor(RGBColor colour) override;
  void SetSelectionOpacity(std::uint16_t opacity) override;
  void SetSelectionSides(std::int16_t count, std::int16_t sides) override;
  void EndCommand() override;
  void ResetTransforms(std::int16_t tool) override;
  void HideOrLock(std::int16_t which, std::int32_t flags, std::int16_t on) override;
  FixedPoint DefaultPivot(Fixed* depth) override;
  void SetSelectionTexture(void* texture) override;
  // SelectFeature.
  std::int16_t SelectItem(void* item, std::int16_t part, std::int32_t flags) override;
  // The "FEAT" clipboard both ways (TransferSurfaceClipboard).
  std::int16_t ClipboardStream(Stream& stream) override;

  ModelWindow* Window() const;

  ModelObject* ownerObject = nullptr;  // not owned
  EditableSurface* surface = nullptr;  // not owned
  EditableFeature* duplicateSource = nullptr;
  std::unique_ptr<SurfaceMenu> menu;
  std::int16_t surfaceSelected = 1;

 protected:
  ~SurfaceEditorPane() override = default;
};

// The pane's menu joins the window's menus and answers for the window.
void AttachSurfaceEditorPane(SurfaceEditorPane& pane, ModelWindow& window);
// Opens the surface for editing in the pane's view, outside face first.
void AttachSurfaceToPane(SurfaceEditorPane& pane, EditableSurface& surface);
inline void SetPaneSelection(SurfaceEditorPane& pane, DynamicArray* list) { pane.selection = list; }

// SelectFeature: a feature (Shift toggles it), or none, which empties the
// selection; the surface's handles go once a feature is selected.
void SelectFeature(SurfaceEditorPane& pane, EditableFeature* feature, std::int32_t flags);
// The side list the style palette's side buttons mean on the face shown:
// 'a' the face, 'b' through, 'c' the far face.
FaceSide EditTargetSide(const SurfaceEditorPane& pane);
// Moves the selected features to the list of the side button (2 'a', 1 'b',
// 0 'c', as the outside face sees them).
void SetSelectedFeaturesSide(SurfaceEditorPane& pane, std::int16_t side);
// Editor points back into face-frame points (mode 1), or the other way.
void EditorToFacePoints(const SurfaceEditorPane& pane, std::int16_t mode, DynamicArray& points);
// The handles of the feature, or of every selected one; inverting.
void DrawSelectionHandles(SurfaceEditorPane& pane, EditableFeature* feature);
// The style bits of the selected features.
std::uint32_t SurfaceSelectionStyle(const SurfaceEditorPane& pane);
// The texture table of the pane's document, or none.
TextureTable* PaneTextureTable(const SurfaceEditorPane& pane);

// The clipboard's features: writing the selection (last selected first)
// after "VERS" and "UNIT", then "TXTB"; reading the features into the front
// of the selection, scaled from the clipboard's units to the object's. 0;
// 1 when nothing was written or read; else the failure of a feature.
[[nodiscard]] std::int16_t TransferSurfaceClipboard(SurfaceEditorPane& pane, Stream& stream);
// The reading alone: into the front of the selection when taken, else
// freed; a feature that fails to read is freed and its status kept.
[[nodiscard]] std::int16_t ReadClipboardFeatures(Stream& stream, EditableSurface& surface, DynamicArray& selection,
                                                 const ScaleFactor& units, bool taken, TextureManager* textures);
void PlacePastedFeatures(SurfaceEditorPane& pane);
void PlaceDuplicates(SurfaceEditorPane& pane, const Transform* step, EditableFeature* source);
// 1 when the stream begins with the surface editor's code; the stream's
// place and mode stay.
std::int16_t ClipboardHoldsFeatures(Stream& clipboard);

}  // namespace qc
