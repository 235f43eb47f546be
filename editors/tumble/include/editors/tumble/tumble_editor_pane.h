// TumbleEditorPane: the drawing pane of the Tumble editor. It shows the
// edited object as a preview mesh turned by the pane's own orientation (the
// object itself never turns), turns it with the 'A' tool like a trackball,
// selects faces with '8', copies a face's colour with 'e', opens the
// surface editor on a face with '=', colours the selected faces' surfaces
// (or the whole object) through undoable edits, and draws, moves, removes
// and copies slice lines ('K' draws one).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editing/drawing_view.h"
#include "editing/plan_view_edits.h"  // kCodeSelectionLook, which the plan views send too
#include "editors/tumble/preview_mesh.h"
#include "framework/menu.h"
#include "geometry/orientation_matrix.h"

namespace qc {

class EditableObject;
class SlicePlane;
class Surface;
class TumbleEditorPane;
class TumbleEditorWindow;

// What a press hit.
inline constexpr std::int16_t kTumbleHitNothing = 0;
inline constexpr std::int16_t kTumbleHitFirstEnd = 1;
inline constexpr std::int16_t kTumbleHitSecondEnd = 2;
inline constexpr std::int16_t kTumbleHitLine = 3;
inline constexpr std::int16_t kTumbleHitFace = 16;
// A press this close to an end of the slice line (in x and in y) takes it.
inline constexpr std::int16_t kSliceEndReach = 3;
// Notification codes of the Tumble editor.
inline constexpr std::int16_t kCodeTumbleTurned = 1016;
inline constexpr std::int16_t kCodeSlicesChanged = 1026;
inline constexpr std::int16_t kCodeColorChanged = 1006;
// The leading code of the slices' clipboard.
inline constexpr std::uint32_t kSliceClipCode = 0x534C4943;  // 'SLIC'

// The "Tumble" menu: the three zoom items, a separator and "Reverse Slice".
inline constexpr std::int16_t kTumbleMenuReverseSlice = 5;
class TumbleMenu : public Menu {
 public:
  TumbleMenu();
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  // The Design menu's check; "Reverse Slice" only while a slice is selected.
  void UpdateMenu() override;

  TumbleEditorPane* pane = nullptr;
  TumbleEditorWindow* window = nullptr;  // where the commands go
};

class TumbleEditorPane : public DrawingView {
 public:
  // The drawing view, the mesh on the pane's geometry, the identity, the
  // menu among the pane's.
  void Init(std::uint16_t paneFlags) override;
  ~TumbleEditorPane() override;
  // The first drawing in a window brings the model origin to the pane's
  // centre.
  void Draw(std::int16_t kind, std::int16_t horizontal, std::int16_t vertical) override;
  // The square over the object tree's bounds.
  void UpdateScrollLimits() override;
  void ScaleChanged() override;
  void DrawContents(std::int16_t kind) override;
  FixedPoint ConstrainDrag(ScreenPoint point, std::int32_t flags) override;
  std::int16_t PressHit(ScreenPoint point, std::int32_t flags) override;
  std::int16_t DrawDragFeedback(std::int32_t flags) override;
  void FinishDrag(std::int32_t flags) override;
  std::int16_t EditCommand(std::int32_t code, std::int32_t flags) override;
  void FinishCreation(ScreenPoint point, std::int32_t flags) override;
  void SelectAll(std::int16_t select) override;
  void SetSelectionColor(RGBColor colour) override;
  void SetSelectionOpacity(std::uint16_t opacity) override;
  void HandTool(ScreenPoint point, std::int32_t flags, std::int16_t phase) override;
  void EndCommand() override;

  OrientationMatrix orientation{};  // its turn flags: the window's axis toggles
  std::unique_ptr<TumbleMenu> menu;
  PreviewMesh mesh;
  EditableObject* object = nullptr;  // not owned
  TumbleEditorWindow* tumbleWindow = nullptr;
  ScreenPoint delta{};
  ScreenPoint grab{};      // the pointer in view coordinates
  ScreenPoint previous{};  // the last turning step's point
  std::int16_t ballRadius = 0;
  ScreenPoint lineEnd1{};  // the shown slice line's ends, in view coordinates
  ScreenPoint lineEnd2{};
  std::int16_t lineShown = 0;
  std::int16_t hitPart = kTumbleHitNothing;
  std::vector<std::int16_t> selectedFaces;
  std::vector<std::int16_t> pressedFaces;  // the selection as a face press left it
  bool placed = false;
  bool turned = false;  // the current 'A' drag turned the view
};

// The window the pane serves: the menu's commands and the pane's messages
// go there.
void AttachTumblePane(TumbleEditorPane& pane, TumbleEditorWindow* window);
void SetTumbleObject(TumbleEditorPane& pane, EditableObject* object);
void SetTumbleMatrix(TumbleEditorPane& pane, const PreviewMatrix& elements);
void GetTumbleMatrix(const TumbleEditorPane& pane, PreviewMatrix& elements);
// 1 turn XY, 2 XZ, 4 YZ.
void SetTumbleTurnFlags(TumbleEditorPane& pane, std::uint8_t mask);
FixedVector3 GetTumbleAngles(const TumbleEditorPane& pane);
Surface* FaceSurface(TumbleEditorPane& pane, std::int16_t face);
void TurnPaneToFace(TumbleEditorPane& pane, std::int16_t face);
// Replace: the selection empties first; otherwise a selected face leaves
// the selection and another joins it. -1 names no face.
void SelectFace(TumbleEditorPane& pane, std::int16_t face, bool replace);
// Drawn again; with `rebuild` the mesh is made afresh from the object and
// the face selection empties (the faces may have changed).
void InvalidateTumblePane(TumbleEditorPane& pane, bool rebuild);

// The slice line: shown with a slice (the view turns to its orientation),
// hidden without. Drawn inverting, so that drawing it twice takes it away;
// hiding it deselects the slice row.
void ShowSliceOrientation(TumbleEditorPane& pane, const SlicePlane* slice);
void DrawSliceLine(TumbleEditorPane& pane, std::int16_t on);
void SwapSliceLineEnds(TumbleEditorPane& pane);

}  // namespace qc
