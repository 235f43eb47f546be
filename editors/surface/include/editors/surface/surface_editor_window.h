// The surface editor window: a model window whose drawing pane edits the
// features on one face of a model object, with its tool, transform and
// style palettes, titled "Surface:Outside" or "Surface:Inside" by the face
// shown. Its subject is the surface's owner object, so that deleting the
// object (or its layer) closes the editor first.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/model_window.h"
#include "editors/surface/surface_editor_pane.h"

namespace qc {

// The surface editor's own palettes (shared pane kinds).
inline constexpr std::int16_t kPaneKindSurfaceTools = 15;
inline constexpr std::int16_t kPaneKindSurfaceStyle = 16;
inline constexpr std::int16_t kPaneKindSurfaceTransform = 38;

class SurfaceEditorWindow : public ModelWindow {
 public:
  void Init(Document* owner) override;
  void Destroy() override;
  void ChangeState(std::int16_t code) override;
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override;
  std::int16_t ShowsObject(ModelObject* object) override;
  void* EditedSubject() override { return surface; }
  void ToolCommand(std::int16_t character, std::int32_t flags, std::int16_t use) override;
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  using ModelWindow::Message;
  void Notify(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // "Surface:Inside" or "Surface:Outside"; the text is not used.
  void SetTitle(const char* text) override;
  std::int16_t SelectionCount() override;
  std::int16_t CanPaste(Stream& clipboard) override;
  std::uint32_t SelectionState() override;
  DrawingView* MakeDrawingPane() override;

  SurfaceEditorPane& Pane() { return *static_cast<SurfaceEditorPane*>(drawingPane); }

  EditableSurface* surface = nullptr;  // the document's
  std::unique_ptr<DynamicArray> selectedFeatures;  // EditableFeature*
  ToolButtonGroup* surfaceTools = nullptr;      // the document's shared palettes
  ToolButtonGroup* transformGroup = nullptr;
  ToolButtonGroup* surfaceStyle = nullptr;

 protected:
  ~SurfaceEditorWindow() override = default;
};

inline void SetFeatureEditorTarget(SurfaceEditorWindow& window, EditableSurface* surface) { window.surface = surface; }
inline EditableSurface* FeatureEditorTarget(const SurfaceEditorWindow& window) { return window.surface; }
// The side list the style palette's side buttons choose: 'a' 2, 'b' 1, else 0.
std::int16_t SurfaceSideChoice(const SurfaceEditorWindow& window);
// The document's View windows draw the object of the new features again.
void ReportNewFeatures(SurfaceEditorWindow& window);
// The maker of content kind 47: the subject is the surface to edit.
WindowContent* MakeSurfaceEditorWindow(ModelObject* model, void* subject);

}  // namespace qc
