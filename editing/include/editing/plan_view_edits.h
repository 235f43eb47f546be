// The plan view's edits of the model: what they ask of the View window
// beyond the drawing view's window (its style buttons, colour, layer, depth
// range, and the document behind it: the other View windows, the step
// reference, the editor windows), and the selection rule and the
// selection-wide edits that are not part of the drawing-view protocol.
#pragma once

#include <cstdint>

#include "documents/model_document.h"  // kCodeEditDone, kCodeObserverMoved
#include "framework/fixed.h"
#include "framework/rgb_color.h"

namespace qc {

class LayerListItem;
class ModelObject;
class PlanView;
class TextureEntry;

// The message of a refused selection across rooms.
inline constexpr const char* kSeparateRoomsAlert = "Can not select objects in separate rooms.";

// Notification codes the edits send.
inline constexpr std::int16_t kCodeObjectsChanged = 1001;
inline constexpr std::int16_t kCodeGeometryChanged = 1012;
inline constexpr std::int16_t kCodeSelectionLook = 1014;
inline constexpr std::int16_t kCodeObjectsCreated = 1033;

// The window kinds the click tools open.
inline constexpr std::int16_t kKindSurfaceEditorWindow = 47;
inline constexpr std::int16_t kKindTumbleEditorWindow = 48;
inline constexpr std::int16_t kKindLightingEditorWindow = 50;

class PlanEditWindow {
 public:
  // The handles of the object (none: of every selected object) drawn
  // inverting in every View window of the document.
  virtual void DrawHandlesInViews(ModelObject* object) = 0;
  // The object drawn in every View window of the document.
  virtual void DrawInViews(ModelObject* object) = 0;
  // The document's step reference (the source of the last Duplicate).
  virtual ModelObject* StepReference() = 0;
  virtual void SetStepReference(ModelObject* object) = 0;
  // 1 when a new object may go onto the current layer (a locked or hidden
  // one asks), 0 when refused.
  virtual std::int16_t CheckCreationLayer() = 0;
  virtual LayerListItem* CurrentLayer() = 0;
  // Profile (1 straight, 2 pointed, 4 rounded) and side (1, 2, 3 both) of
  // the style buttons.
  virtual void ShapeOptions(std::int16_t* profile, std::int16_t* side) = 0;
  // The opacity of new objects from the style buttons.
  virtual std::uint16_t NewObjectOpacity() = 0;
  virtual RGBColor CurrentColor() = 0;
  virtual void SetCurrentColor(RGBColor colour) = 0;
  virtual TextureEntry* CurrentTextureEntry() = 0;
  // The window's level count of rounded prisms.
  virtual std::int16_t LevelCount() = 0;
  // The depth box along model axis 1 x, 2 y or 3 z.
  virtual void DepthRange(std::int16_t axis, Fixed* to, Fixed* from) = 0;
  // The window switches to the tool as a palette press would.
  virtual void UseTool(std::int16_t tool, std::int32_t flags) = 0;
  // The window is told the object changed.
  virtual void EditedObject(ModelObject* object, std::int16_t how) = 0;
  // The document's editor window of the kind for the object's face comes
  // to the front, or opens.
  virtual void OpenSubjectWindow(ModelObject* object, std::int16_t face, std::int16_t kind) = 0;

 protected:
  ~PlanEditWindow() = default;
};

// SelectObject: with deselectAll the selection is emptied first; an object
// already selected leaves it; one in another room than the selection (the
// trace root goes with any room) is refused with the alert and answers 1;
// otherwise it joins with hit part 8. Handles follow in every View window;
// the step reference is cleared. 0 unless refused.
std::int16_t SelectObject(PlanView& view, ModelObject* object, std::int16_t deselectAll);

// The selected prisms' profile (1 straight, 2 pointed, 4 rounded) and side
// (1 the first end, 2 the other, 3 both; alone, 3 makes them double and 4
// single); -1 keeps either.
void SetSelectionShapeOptions(PlanView& view, std::int16_t profile, std::int16_t side);
// The selected prisms' ends exchanged where the test allows (-1: always).
void SetSelectionTaper(PlanView& view, std::int16_t value);
// The selected prisms extruded along the axis (outside the trace layers)
// take the View window's depth range on it.
void ApplyDepthRange(PlanView& view, std::int16_t axis);

}  // namespace qc
