// A finished outline gesture in the plan view becomes a new prism: centred
// on the outline, extruded over the View window's depth range, shaped and
// coloured by the window's style buttons, filed into the shape under the
// gesture's end, and selected unless its layer keeps it from being edited.
#include <span>

#include "editing/commit_pane_edit.h"
#include "editing/model_window.h"
#include "framework/alert_sound.h"
#include "model/edits/object_picking.h"
#include "model/objects/prism.h"
#include "model/records/layer_record.h"
#include "model/surfaces/surface.h"
#include "plan_view_parts.h"

namespace qc {
namespace {

// The style buttons' profiles and sides.
constexpr std::int16_t kProfilePointed = 2;
constexpr std::int16_t kProfileRounded = 4;
constexpr std::int16_t kSideOther = 2;
constexpr std::int16_t kSideBoth = 3;
// Layers whose new objects are not selected.
constexpr std::uint16_t kLayerKeepsUnselected = kLayerLock | kLayerHide | kLayerTrace;

std::int16_t ViewWordFor(std::int32_t tool) {
  if (tool == kToolPolygon) return kViewCircle;
  if (tool == kToolRectangle) return kViewRectangle;
  return kViewPolygon;
}

std::uint8_t FormFor(std::int16_t profile, std::int16_t side) {
  if (side == kSideBoth && profile == kProfilePointed) return kFormDoublePointed;
  if (side == kSideBoth && profile == kProfileRounded) return kFormDoubleRounded;
  if (profile == kProfilePointed) return kFormPointed;
  if (profile == kProfileRounded) return kFormRounded;
  return kFormPlain;
}

Fixed& Component(FixedVector3& v, std::int16_t axis) { return axis == AxisX ? v.x : (axis == AxisY ? v.y : v.z); }

void DropOutline(PlanView& view) {
  RecordOutlinePoint(view, {0, 0}, {0, 0}, false);
  PaneInvalidate(view);
}

// The records of a new object, in the order they apply.
bool AddCreationRecords(PlanView& view, UndoGroup& group, EditableObject& object, const FixedVector3& position,
                        std::uint16_t opacity, ScreenPoint end) {
  PlanEditWindow& window = *view.editWindow;
  const std::int16_t vertex = HitVertexIndex(object, view.geometry);
  auto* move = AddRecord<ObjectVectorUndoRecord>(group, kUndoMove);
  auto* turn = AddRecord<ObjectRotateUndoRecord>(group, kUndoSetRotation);
  auto* colour = AddRecord<ObjectColorUndoRecord>(group, kUndoColor);
  auto* insert = AddRecord<ObjectExistenceUndoRecord>(group, kUndoInsertObject);
  auto* texture = AddRecord<ObjectTextureUndoRecord>(group, kUndoTexture);
  if (move == nullptr || turn == nullptr || colour == nullptr || insert == nullptr || texture == nullptr) return false;
  for (UndoRecord* record : {static_cast<UndoRecord*>(move), static_cast<UndoRecord*>(turn)}) SetUndoCount(*record, vertex);
  SetUndoVectors(*move, ZeroVector3, position);
  SetUndoSecondVectors(*turn, ZeroVector3, ZeroVector3);
  SetUndoVectors(*turn, ZeroVector3, ZeroVector3);
  SetUndoColor(*colour, window.CurrentColor(), opacity, kObjectBothSides);
  EditableObject* room = FindObjectAtPoint(*view.modelRoot, &object, view.geometry, ViewUnits(view, end), nullptr);
  SetUndoOwner(*insert, room != nullptr ? room : view.modelRoot);
  SetUndoByte(*insert, 0);
  SetUndoTexture(*texture, window.CurrentTextureEntry(), FaceSide::kOpeningSide);  // both sides
  return true;
}

}  // namespace

void PlanView::FinishCreation(ScreenPoint point, std::int32_t) {
  if (editWindow == nullptr || modelRoot == nullptr) return;
  if (editWindow->CheckCreationLayer() == 0) {
    DropOutline(*this);
    return;
  }
  const std::int16_t axis = PlanViewDepthAxis(*this);
  EditableObject* object = NewEditableObject();
  if (object == nullptr) {
    PlayAlertSound(kRefusalSound);
    return;
  }
  object->Init(modelRoot->holder);
  LayerListItem* layer = editWindow->CurrentLayer();
  SetObjectLayer(*object, layer, 0);
  std::int16_t profile = 1, side = kSideBoth;
  editWindow->ShapeOptions(&profile, &side);
  const std::uint16_t opacity = editWindow->NewObjectOpacity();
  // The outline about its middle, in the prism's frame.
  DynamicArray outline(0, sizeof(FixedPoint), 8);
  if (outlineModelPoints->ArrayCopyTo(outline) != 0) {
    object->Destroy();
    PlayAlertSound(kRefusalSound);
    return;
  }
  auto* points = static_cast<FixedPoint*>(outline.ArrayData());
  FixedVector3 position = ProjectShapeOutline(geometry, std::span<FixedPoint>(points, static_cast<std::size_t>(outline.ArrayCount())), nullptr);
  Fixed to = 0, from = 0;
  editWindow->DepthRange(axis, &to, &from);
  const Fixed half = FixedFromDouble((FixedToDouble(to) - FixedToDouble(from)) / 2.0);
  Component(position, axis) = FixedAdd(from, half);
  const std::uint8_t form = FormFor(profile, side);
  const std::int16_t levels = profile == kProfileRounded ? editWindow->LevelCount() : 0;
  const Fixed first = side == kSideOther ? FixedNegate(half) : half;
  // A prism the model refuses is not made at all.
  if (MakePrism(*object, static_cast<std::uint8_t>(axis), form, outline, first, FixedNegate(first)) != 0) {
    object->Destroy();
    PlayAlertSound(kRefusalSound);
    DropOutline(*this);
    return;
  }
  SetObjectView(*object, ViewWordFor(tool));
  if (levels != 0) SetRoundedLevels(*object, levels);
  static_cast<void>(SelectObject(*this, nullptr, 1));
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  if (group == nullptr || !AddCreationRecords(*this, *group, *object, position, opacity, point) ||
      AddUndoTarget(*group, object, nullptr, kUndoTargetObject) == nullptr) {
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    object->Destroy();
    PlayAlertSound(kRefusalSound);
    return;
  }
  // A refused commit frees the object with the group.
  if (CommitPaneEdit(*group) != 0) return;
  // Only a selected object carries a hit part, which its handles follow.
  SetHitPart(*object, kHitNothing);
  if (layer == nullptr || (LayerFlags(*layer) & kLayerKeepsUnselected) == 0) {
    ModelObject* model = object;
    if (selection->ArrayAppend(&model) >= 0) SetHitPart(*object, kHitWhole);
  }
  editWindow->DrawInViews(object);
  NotifyWindow(*this, kNotifyEdited, kCodeObjectsCreated);
  NotifyWindow(*this, kNotifyEdited, kCodeSelectionLook);
}

}  // namespace qc
