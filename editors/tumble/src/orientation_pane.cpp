// Orientation panes: the preview drawn through the back buffer, the
// trackball drags with their Shift constraint, the four-step turn toward a
// face, and the owner's news of every turn.
#include "editors/tumble/orientation_pane.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "documents/window_content.h"
#include "framework/drawing.h"
#include "framework/dynamic_array.h"
#include "framework/offscreen.h"
#include "geometry/transform.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_faces.h"
#include "model/surfaces/surface.h"

namespace qc {
namespace {

// Shows a small lettered box that the user turns by dragging, and keeps its orientation in a
// matrix. Drawing sets the view geometry and centreOffset, projects the preview and then paints
// it; the mouse code reuses that centreOffset and the projected points, so it depends on an
// earlier draw. A drag goes through the base pane, which turns the matrix and redraws, and the
// derived pane then messages its owner. Turns set from outside, by angles or by matrix, change the
// matrix without messaging the owner. The preview cube belongs to the pane, while the mesh only
// points at it.
constexpr RGBColor kPanelGrey{0xBAE1, 0xBAE1, 0xBAE1};
constexpr RGBColor kInk{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr std::uint16_t kWhiteOpaque = 0xFFFF;
// Panes are grey from this depth on, white below it.
constexpr std::int16_t kGreyPanelDepth = 4;
// The preview keeps this far from the pane's edges.
constexpr std::int16_t kPreviewMargin = 10;
// The model area an orientation pane shows: all of it.
constexpr std::int16_t kPreviewReach = 16383;
constexpr Fixed kDefaultHalfSize = 100 * FixedOne;
// A quarter turn, as the placements take it.
constexpr Fixed kQuarterTurn = 0x00019220;
// The length of a matrix row in 2.14, as a Fixed vector to turn.
constexpr Fixed kRowLength = static_cast<Fixed>(kOrientationOne) * FixedOne;
constexpr int kFaceTurnSteps = 4;
// Must stay the base-two logarithm of kFaceTurnSteps: 4 steps, shift by 2. Otherwise the last step
// would not land on the target.
constexpr int kFaceTurnShift = 2;  // divides by the steps
// SetOrientationAngles: 1/256 turn to the matrix's 1/16384.
constexpr std::int16_t kAngleStep = 64;
constexpr std::int32_t kShiftKey = kMouseMiddle;
constexpr std::int32_t kCtrlKey = kMouseRight;

std::int16_t RoundToWhole(Fixed value) {
  return static_cast<std::int16_t>((static_cast<std::int64_t>(value) + FixedOne / 2) >> 16);
}

std::int16_t Half(std::int32_t extent) { return static_cast<std::int16_t>(extent / 2); }

// Called after the matrix has changed, so that an owner reading it back gets the new orientation.
// Without an owner nothing is sent.
void TellOwner(ObjectOrientationPane& pane) {
  if (pane.owner == nullptr) return;
  pane.owner->Message(nullptr, kOrientationTurnedKind, kOrientationTurnedCode, 0);
  // The owner may have drawn elsewhere: this pane draws on.
  PaneBeginDraw(pane);
}

void RedrawNow(Pane& pane) { PaneRedraw(pane, kDrawFirst); }

}  // namespace

OrientationPane::OrientationPane() = default;

// Runs before the members are destroyed, so the object goes while its holder still exists.
OrientationPane::~OrientationPane() {
  if (object != nullptr) object->Destroy();
}

void OrientationPane::Init(std::uint16_t paneFlags) {
  // A preview that a derived class has already made is kept.
  if (preview == nullptr) preview = std::make_unique<PreviewBox>();
  InitViewFlags(view);
  SetPreviewMeshView(*preview, &view);
  PaneInit(*this, paneFlags);
  OrientationIdentity(matrix);
  OrientationSetFlags(matrix, kOrientationAllowXY | kOrientationAllowXZ | kOrientationAllowYZ);
  delta = {0, 0};
}

// The zoom depends only on the layout and the object's bounds, so it is worked out here and not at
// each draw. A content area of 100 by 100 leaves 80 by 80 for the preview.
void OrientationPane::AfterLayout() {
  if (preview == nullptr) return;
  const ScreenRect inner{static_cast<std::int16_t>(content.left + kPreviewMargin),
                         static_cast<std::int16_t>(content.top + kPreviewMargin),
                         static_cast<std::int16_t>(content.right - kPreviewMargin),
                         static_cast<std::int16_t>(content.bottom - kPreviewMargin)};
  zoom = PreviewZoomFactor(*preview, inner);
}

void OrientationPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  PaneDrawItems(*this);
  if (preview == nullptr) return;
  // Adding this offset to a pane point gives the point relative to the centre: in a pane 101 wide,
  // x = 50 becomes 0. The mouse methods rely on it.
  centreOffset = {-Half(content.right - content.left), -Half(content.bottom - content.top)};
  SetViewGeometry(view, content, {-kPreviewReach, kPreviewReach, kPreviewReach, -kPreviewReach}, centreOffset.x,
                  centreOffset.y, zoom, depth);
  // Both calls only project. They must come before the outline call below, which paints from the
  // facing values they leave.
  if (auto* box = dynamic_cast<PreviewBox*>(preview.get()); box != nullptr) DrawPreviewBox(*box, matrix.m);
  else DrawPreviewMesh(*preview, matrix.m);
  DrawPreviewMeshOutline(*preview);
}

void OrientationPane::MouseDown(ScreenPoint point, std::int32_t) {
  axisLock = kAxisLockNone;
  pressPoint = lastPoint = point;
}

void OrientationPane::MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool) {
  const std::int16_t r = std::min(Half(content.right - content.left), Half(content.bottom - content.top));
  // With no button held, a nonzero momentum repeats the last drag step, using the grab and delta
  // it left. A drag that ended on a move of zero length leaves a zero delta.
  if ((mouseFlags & kMouseButtonHeld) == 0) {
    if (momentum != 0) {
      OrientationTrackball(matrix, grab.x, grab.y, delta.x, delta.y, r);
      RedrawNow(*this);
    }
    return;
  }
  delta = {static_cast<std::int16_t>(point.x - lastPoint.x), static_cast<std::int16_t>(point.y - lastPoint.y)};
  grab = {static_cast<std::int16_t>(point.x + centreOffset.x), static_cast<std::int16_t>(point.y + centreOffset.y)};
  if ((mouseFlags & kShiftKey) == 0) {
    axisLock = kAxisLockNone;
  } else if (axisLock == kAxisLockNone) {
    // The first Shift move that can decide picks the axis, and the lock holds until Shift is let
    // go or a new press. Outside the ball it is a roll: with r = 50, a grab at (40, 40) gives 3200
    // against 2500.
    const std::int32_t distance = grab.x * grab.x + grab.y * grab.y;
    if (r * r < distance) {
      axisLock = kAxisLockRoll;
    } else {
      // Measured from the press, not from the last move. On a tie no axis is locked and the next
      // move tries again.
      const int across = std::abs(point.x - pressPoint.x), along = std::abs(point.y - pressPoint.y);
      if (across > along) axisLock = kAxisLockHorizontal;
      else if (along > across) axisLock = kAxisLockVertical;
    }
  }
  // The lock replaces the pane's own turn flags for one trackball step only; they are put back
  // after the redraw, so a Shift drag does not change which axes the pane allows.
  const std::uint8_t own = OrientationGetFlags(matrix);
  std::uint8_t allowed = own;
  if (axisLock == kAxisLockHorizontal) allowed = kOrientationAllowXY;
  else if (axisLock == kAxisLockRoll) allowed = kOrientationAllowXZ;
  else if (axisLock == kAxisLockVertical) allowed = kOrientationAllowYZ;
  if (delta.x != 0 || delta.y != 0) {
    OrientationSetFlags(matrix, allowed);
    OrientationTrackball(matrix, grab.x, grab.y, delta.x, delta.y, r);
    RedrawNow(*this);
    OrientationSetFlags(matrix, own);
  }
  lastPoint = point;
}

void ObjectOrientationPane::Init(std::uint16_t paneFlags) {
  owner = nullptr;
  // Made before the base Init, and needed by BuildPreviewObject, which puts the letters on it and
  // hands it the cube.
  preview = std::make_unique<PreviewBox>();
  OrientationPane::Init(paneFlags);
  BuildPreviewObject(*this, kDefaultHalfSize);
  SetPreviewMeshDrawMode(*preview, kPreviewModeOutlines);
}

// Background, frame and box are drawn between Lock and the copy from the offscreen, so the pane
// appears in one piece.
void ObjectOrientationPane::Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) {
  Lock();
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  if (depth >= kGreyPanelDepth) {
    SetForeColor(kPanelGrey);
    PaintRect(content);
    SetForeColor(kInk);
  } else {
    EraseRect(content);
  }
  FrameRect(content);
  OrientationPane::Draw(reason, horizontal, vertical);
  PaneDrawFromOffscreen(*this, content);
  Unlock();
}

// Without an owner the rectangle is left as it came.
void ObjectOrientationPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (owner != nullptr && rect != nullptr) owner->PaneRect(rect, kOrientationPaneKind);
}

void ObjectOrientationPane::MouseDown(ScreenPoint point, std::int32_t mouseFlags) {
  gesturePress = point;
  // A double click turns the box to the face under the pointer and starts no drag: the base
  // MouseDown is skipped. A point off the box gives -1 and does nothing.
  if ((mouseFlags & kMouseDoubleClick) != 0) {
    if (preview == nullptr) return;
    const ScreenPoint fromCentre{static_cast<std::int16_t>(point.x + centreOffset.x),
                                 static_cast<std::int16_t>(point.y + centreOffset.y)};
    const std::int16_t face = PreviewMeshFaceAt(*preview, fromCentre);
    if (face < 0) return;
    TurnPreviewToFace(*this, face);
    TellOwner(*this);
    return;
  }
  OrientationPane::MouseDown(point, mouseFlags);
}

void ObjectOrientationPane::MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) {
  SetCursorShape(kTurningCursor);
  // Kept because the base method overwrites lastPoint during a drag, and the test below needs the
  // old value.
  const ScreenPoint before = lastPoint;
  OrientationPane::MouseMoved(point, mouseFlags, inside);
  // With Ctrl held the box still turns, but the owner hears nothing until MouseUp.
  if ((mouseFlags & kMouseButtonHeld) != 0 && (mouseFlags & kCtrlKey) == 0 && point != before) TellOwner(*this);
  lastPoint = point;
}

void ObjectOrientationPane::MouseUp(ScreenPoint, std::int32_t) {
  // A release where the gesture began counts as a plain click. After telling, gesturePress moves
  // to the end point, so a second release there stays silent.
  if (lastPoint == gesturePress) return;
  TellOwner(*this);
  gesturePress = lastPoint;
}

void ObjectOrientationPane::Cursor(ScreenPoint, std::int32_t) {}

void ObjectOrientationPane::SetPreviewOwner(WindowContent* newOwner) { owner = newOwner; }
WindowContent* ObjectOrientationPane::PreviewOwner() const { return owner; }
// Only invalidates the pane and does not message the owner, so an owner that sets the angles gets
// no message back.
void ObjectOrientationPane::ShowPreviewAngles(std::int16_t a, std::int16_t b, std::int16_t c) {
  SetOrientationAngles(*this, a, b, c);
}

Pane* MakeObjectOrientationPane() {
  auto* pane = new (std::nothrow) ObjectOrientationPane;
  if (pane != nullptr) pane->Init(0);
  return pane;
}

// Builds a cube with corners at plus and minus s: a square outline of four points, extruded along
// y from s to -s. For s = 100 the sides are 200 units. The letters are set first, from the same
// half size, so that they sit on the cube's sides.
void BuildPreviewObject(OrientationPane& pane, Fixed s) {
  if (auto* box = dynamic_cast<PreviewBox*>(pane.preview.get()); box != nullptr) BuildPreviewBox(*box, s, s, s);
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{-s, -s}, FixedPoint{-s, s}, FixedPoint{s, s}, FixedPoint{s, -s}})
    if (outline.ArrayAppend(&p) < 0) return;
  if (pane.holder == nullptr) {
    pane.holder = std::make_unique<ModelRootHolder>(nullptr);
    if (pane.holder->InitModelRootHolder() != 0) return;
  }
  ModelObject* cube = pane.holder->NewRootObject();
  if (cube == nullptr) return;
  cube->Init(pane.holder.get());
  // Until SetPreviewObject takes it over, the cube is this function's to destroy.
  if (MakePrism(*cube, static_cast<std::uint8_t>(AxisY), kFormPlain, outline, s, -s) != 0) {
    cube->Destroy();
    return;
  }
  SetObjectColor(*cube, kWhite, kWhiteOpaque, kObjectBothSides);
  SetPreviewObject(pane, cube);
}

void SetPreviewObject(OrientationPane& pane, ModelObject* object) {
  // The pane owns its object, so the old one is destroyed here; passing the same object again must
  // not destroy it.
  if (pane.object != nullptr && pane.object != object) pane.object->Destroy();
  pane.object = object;
  if (pane.preview != nullptr) SetPreviewMeshObject(*pane.preview, object);
}

Surface* PreviewFaceSurface(OrientationPane& pane, std::int16_t face) {
  if (face < 0 || pane.object == nullptr) return nullptr;
  return ObjectSurface(*pane.object, face);
}

void TurnMatrixToFace(OrientationMatrix& matrix, const Surface& surface, const std::function<void()>& afterStep) {
  Transform turn;
  ResetTransform(turn);
  RotateTransformAbout(turn, {0, -kQuarterTurn, 0}, ZeroVector3);
  if (surface.placement != nullptr) ApplyTransform(turn, *surface.placement);
  // Only directions are wanted, so the surface's position is dropped before the axes are turned
  // back through the inverse.
  SetTransformTranslation(turn, ZeroVector3);
  const FixedVector3 across = InverseTransformPoint(turn, {kRowLength, 0, 0});
  const FixedVector3 up = InverseTransformPoint(turn, {0, kRowLength, 0});
  const std::int16_t target[2][3] = {{RoundToWhole(across.x), RoundToWhole(across.y), RoundToWhole(across.z)},
                                     {RoundToWhole(up.x), RoundToWhole(up.y), RoundToWhole(up.z)}};
  // Blending runs from this fixed start, not from the previous step, so the weights go 3:1, 2:2,
  // 1:3 and 0:4. An element going from 0 to 16384 is set to 4096, 8192, 12288 and then 16384.
  std::int16_t start[3][3];
  OrientationGetMatrix(matrix, start);
  for (int step = 1; step <= kFaceTurnSteps; ++step) {
    std::int16_t elements[3][3];
    OrientationGetMatrix(matrix, elements);
    // Only the first two rows are blended. The third goes in as the previous step left it, and
    // Orthonormalize then works on the whole matrix, since blended rows need not be of unit length
    // or at right angles.
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 3; ++column)
        elements[row][column] = static_cast<std::int16_t>(
            (target[row][column] * step + start[row][column] * (kFaceTurnSteps - step)) >> kFaceTurnShift);
    OrientationSetMatrix(matrix, elements);
    Orthonormalize(matrix);
    afterStep();
  }
}

void TurnPreviewToFace(OrientationPane& pane, std::int16_t face) {
  const Surface* surface = PreviewFaceSurface(pane, face);
  if (surface == nullptr) return;
  TurnMatrixToFace(pane.matrix, *surface, [&pane] { PaneInvalidate(pane); });
  PaneInvalidate(pane);
}

// Does not invalidate the pane, unlike SetOrientationAngles; the caller has to ask for the redraw.
void SetPaneMatrix(OrientationPane& pane, const PreviewMatrix& elements) { OrientationSetMatrix(pane.matrix, elements); }
void GetPaneMatrix(const OrientationPane& pane, PreviewMatrix& elements) { OrientationGetMatrix(pane.matrix, elements); }

void SetOrientationPaneOwner(ObjectOrientationPane& pane, WindowContent* owner) { pane.owner = owner; }

// Starts from zero angles, so the result does not depend on the earlier orientation. Turns about
// different axes do not commute, so the order XY, YZ, XZ is part of the meaning of the angles. An
// angle of 64, a quarter turn, becomes -4096 of 16384.
void SetOrientationAngles(OrientationPane& pane, std::int16_t a, std::int16_t b, std::int16_t c) {
  OrientationFromAngles(pane.matrix, 0, 0, 0);
  OrientationTurnXY(pane.matrix, static_cast<std::int16_t>(-c * kAngleStep));
  OrientationTurnYZ(pane.matrix, static_cast<std::int16_t>(-b * kAngleStep));
  OrientationTurnXZ(pane.matrix, static_cast<std::int16_t>(-a * kAngleStep));
  Orthonormalize(pane.matrix);
  PaneInvalidate(pane);
}

}  // namespace qc
