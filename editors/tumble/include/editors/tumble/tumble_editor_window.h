// TumbleEditorWindow: the window (content kind 48) in which the user turns
// one object freely, colours its faces and cuts it with slice planes. A
// model window whose drawing pane is a Tumble pane; while active it puts
// its palettes into the Tools window: the Tumble tools, the colour swatch,
// the opacity-and-side group, the three turn-axis toggles, an orientation
// pane that mirrors the pane's orientation (both ways) and the slice list.
// The palettes are the document's, shared by every Tumble editor: each
// activation aims them at the window anew.
#pragma once

#include <cstdint>

#include "editing/model_window.h"
#include "editors/tumble/tumble_editor_pane.h"

namespace qc {

class EditableObject;
class ObjectOrientationPane;
class SliceListPane;
class SlicePlane;
class ToggleButtonGroup;
class TwoSetButtonGroup;

// The shared pane kinds the window asks its document for.
inline constexpr std::int16_t kPaneKindTogglePopUp = 5;
inline constexpr std::int16_t kPaneKindToggles = 12;
inline constexpr std::int16_t kPaneKindTumbleTools = 17;
inline constexpr std::int16_t kPaneKindTumbleStyle = 18;
inline constexpr std::int16_t kPaneKindSliceList = 19;
inline constexpr std::int16_t kPaneKindOrientationPreview = 20;

class TumbleEditorWindow : public ModelWindow {
 public:
  // The model window, then the shared palettes of kinds 17, 18, 20, 19, 5
  // and 12; the pane and the slice list get the object, the swatch its
  // colour; the flat view of side 2.
  void Init(Document* owner) override;
  // The shared palettes stay with the document, aimed at no window; the
  // slice list lets the object go when this window owned it.
  void Destroy() override;
  void ChangeState(std::int16_t code) override;
  // Kinds 5, 7, 12 and 17 to 20; the others the model window's.
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override;
  // Kind 9 the slice list, 20 the orientation pane; others the model window's.
  void PaneRect(ScreenRect* rect, std::int16_t kind) override;
  std::int16_t ShowsObject(ModelObject* object) override;
  void ToolCommand(std::int16_t character, std::int32_t mouseFlags, std::int16_t use) override;
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  using ModelWindow::Message;
  void Notify(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // Always "Tumble Editor".
  void SetTitle(const char* text) override;
  // 1 while a slice is selected.
  std::int16_t SelectionCount() override;
  // The clipboard begins with 'SLIC'; its position and mode are kept.
  std::int16_t CanPaste(Stream& clipboard) override;
  std::uint32_t SelectionState() override;
  DrawingView* MakeDrawingPane() override;
  void FillToolsWindow() override;

  TumbleEditorPane& Pane() const { return *static_cast<TumbleEditorPane*>(drawingPane); }

  EditableObject* edited = nullptr;  // the subject; not owned
  PopUpItemList* togglePane = nullptr;
  ToggleButtonGroup* toggles = nullptr;
  TwoSetButtonGroup* styleGroup = nullptr;
  SliceListPane* sliceList = nullptr;
  ObjectOrientationPane* orientationPane = nullptr;

 protected:
  ~TumbleEditorWindow() override = default;
};

// The slice's row is selected and the pane shows the slice as drawn.
void SelectSlice(TumbleEditorWindow& window, SlicePlane* slice);
// The selected row's slice, when this window's object owns it; else none.
SlicePlane* SelectedSlice(const TumbleEditorWindow& window);
// The selected slice keeps the other side of the object; no undo record.
// 1 when reversed, 0 without a selected slice.
std::int16_t ReverseSelectedSlice(TumbleEditorWindow& window);
// The side the style group chooses: 'a' 2 (outside), 'b' 1 (both), else 0.
std::int16_t SideMode(const TumbleEditorWindow& window);
// The maker of content kind 48: the subject is the edited object.
WindowContent* MakeTumbleEditorWindow(ModelObject* model, void* subject);

}  // namespace qc
