/*
 * Draws a model's objects in one view as filled faces, handles and inverted marks. DrawObjectTree
 * walks the tree from parent to child and gathers an ObjectDrawContext for an outline that meets
 * the view; DrawOutlineFilled then brings the projection up to date and DrawOutlineFaces fills the
 * faces through the clipper. The projected points live in the outline and are shared by all three
 * kinds of drawing; the stale flag tells when they must be projected again. Pen pattern and
 * transfer mode are global drawing state, so the routines for handles and marks put back the solid
 * pattern and copy mode when done.
 */
#include "editing/object_drawing.h"

#include <algorithm>
#include <span>

#include "framework/drawing.h"
#include "model/records/layer_record.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface.h"
#include "model/edits/view_outlines.h"
#include "render/rect_clip.h"
#include "render/region_drawing.h"
#include "render/region_module.h"

namespace qc {

namespace {

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBlackColor{0, 0, 0};
// Handles and marks: squares from 2 pixels before to 3 after the vertex.
constexpr std::int32_t kHandleBefore = 2;
constexpr std::int32_t kHandleAfter = 3;
// The style of locked objects' faces: a grey checkerboard frame.
constexpr std::int16_t kLockedPattern = kPatternCheckerboard;
constexpr std::int16_t kForward = 1;

// The span borrows the array's storage, so take it only after any ProjectObjectOutline call, as
// DrawOutlineHandles does.
std::span<const LongPoint> PointsOf(const ObjectOutline& outline) {
  const DynamicArray* points = outline.points.get();
  if (points == nullptr || points->ArrayCount() == 0) return {};
  return {static_cast<const LongPoint*>(points->ArrayData()), static_cast<std::size_t>(points->ArrayCount())};
}

// Read in place: a model's thousands of objects are visited on every redraw.
std::span<ModelObject* const> ChildrenOf(const EditableObject& object) {
  const DynamicArray* children = object.children;
  if (children == nullptr || children->ArrayCount() == 0) return {};
  return {static_cast<ModelObject* const*>(children->ArrayData()), static_cast<std::size_t>(children->ArrayCount())};
}

std::span<const std::int16_t> IndicesOf(const DynamicArray* indices) {
  if (indices == nullptr || indices->ArrayCount() == 0) return {};
  return {static_cast<const std::int16_t*>(indices->ArrayData()), static_cast<std::size_t>(indices->ArrayCount())};
}

// The clipper reads the points by index: every index must name one.
bool IndicesWithin(std::span<const std::int16_t> indices, std::size_t count) {
  return std::all_of(indices.begin(), indices.end(),
                     [&](std::int16_t i) { return i >= 0 && static_cast<std::size_t>(i) < count; });
}

// A single index out of range drops the whole polygon; an empty result means there is nothing to
// draw.
std::span<const ScreenPoint> ClipIndexed(std::span<const LongPoint> points, std::span<const std::int16_t> indices,
                                         const ViewGeometry& view, LongPoint origin) {
  if (indices.empty() || !IndicesWithin(indices, points.size())) return {};
  return ClipPolygonToRect(points, indices, view.frame, origin);
}

// All four edges count as inside.
bool InsideFrame(const ScreenRect& frame, std::int32_t x, std::int32_t y) {
  return x >= frame.left && x <= frame.right && y >= frame.top && y <= frame.bottom;
}

// A vertex at (10, 20) gives 8, 18, 13, 23. Callers test against the frame first, so far-off
// 32-bit coordinates do not reach the narrowing casts.
ScreenRect HandleSquare(std::int32_t x, std::int32_t y) {
  return {static_cast<std::int16_t>(x - kHandleBefore), static_cast<std::int16_t>(y - kHandleBefore),
          static_cast<std::int16_t>(x + kHandleAfter), static_cast<std::int16_t>(y + kHandleAfter)};
}

void FillFace(const ObjectOutline& outline, const RenderItem& item, LongPoint origin, const ObjectDrawContext& context) {
  const std::span<const ScreenPoint> clipped =
      ClipIndexed(PointsOf(outline), IndicesOf(item.indices), *context.view, origin);
  if (clipped.empty()) return;
  // Locked objects use the checkerboard for both pattern arguments, unlocked ones pass 0.
  const std::int16_t pattern = context.unlocked != 0 ? 0 : kLockedPattern;
  FillPolygonInRegion(ModuleRegion(), clipped, kDrawFrame, 0, pattern, pattern, &kWhite, &context.color, kForward);
}

void DrawFaceFeatures(const RenderItem& item, std::int16_t seen, ObjectDrawContext& context) {
  FeatureViewServices* services = CurrentFeatureViewServices();
  // The flag test spares the walk through the lists for a surface without features.
  if (services == nullptr || item.surface == nullptr || (item.surface->flags & kFeatureListMask) == 0) return;
  // The context is shared by all faces of the object, so this is set anew for each face before its
  // features are drawn.
  context.edgeOn = seen == kInViewPlane ? 1 : 0;
  for (const DynamicArray* list : item.surface->features)
    for (std::int32_t k = 0; k < ArrayCountOf(list); ++k)
      if (SurfaceFeature* feature = PointerAt<SurfaceFeature>(list, k); feature != nullptr)
        services->DrawFeatureInView(*feature, context);
}

}  // namespace

// The context borrows its pointers from the object and the view; both must outlive it, and it
// should be made again after the object changes.
ObjectDrawContext MakeObjectDrawContext(const EditableObject& object, const ViewGeometry& view) {
  ObjectDrawContext context;
  context.worldVertices = object.worldVertices.get();
  context.layer = object.layer;
  context.renderDataList = object.renderDataList;
  context.renderData = object.renderData;
  context.view = &view;
  // The layer's colour wins only if the layer asks for it; otherwise the object's own inside
  // colour is used.
  const bool layerColour = object.layer != nullptr && (LayerFlags(*object.layer) & kLayerColor) != 0;
  context.color = layerColour ? object.layer->color : object.insideColor;
  // Without a placement, translation and rotation keep the context's initial values.
  if (object.worldPlacement != nullptr) {
    context.translation = object.worldPlacement->translation;
    context.rotation = object.worldPlacement->rotation;
  }
  context.boundsMin = object.worldBounds.min;
  context.boundsMax = object.worldBounds.max;
  context.viewWord = object.view;
  context.unlocked = (ObjectLockFlags(object) & kObjectLocked) == 0 ? 1 : 0;
  return context;
}

// An object is drawn before its children, so they paint over it. A hidden object, or one outside
// the view, does not stop the walk: its children are still visited and judged by themselves.
void DrawObjectTree(EditableObject& object, const ViewGeometry& view) {
  if (!IsRootOrUnset(object)) {
    SetTransferMode(kModeCopy);
    // An outline wholly outside the view is neither drawn nor projected: the
    // context is filled only for one that shows, which keeps a large model's
    // objects outside the view cheap.
    ObjectOutline* outline = OutlineForView(object, view);
    if (outline != nullptr && ViewRectOverlaps(view, outline->viewBounds) != 0) {
      ObjectDrawContext context = MakeObjectDrawContext(object, view);
      if ((ObjectLockFlags(object) & kObjectHidden) != 0) {
        // Kept current while hidden, so that picking and bounds stay right.
        if (outline->stale != 0) ProjectObjectOutline(*outline, context);
      } else if (!IsGroup(object)) {
        DrawOutlineFilled(*outline, context);
      }
    }
  }
  for (ModelObject* child : ChildrenOf(object))
    if (EditableObject* editable = AsEditable(child); editable != nullptr) DrawObjectTree(*editable, view);
  SetPenPattern(kPatternSolid);
}

void DrawObjectHandles(EditableObject& object, const ViewGeometry& view) {
  if ((ObjectLockFlags(object) & (kObjectLocked | kObjectHidden)) != 0) return;
  ObjectOutline* outline = OutlineForView(object, view);
  if (outline == nullptr) return;
  // Needed only in case the outline is stale and must be projected before its handles are drawn.
  const ObjectDrawContext context = MakeObjectDrawContext(object, view);
  DrawOutlineHandles(*outline, context);
}

// The marks invert what lies under them, so a second call with the same outline and view takes
// them off again.
void DrawObjectOutlineXor(EditableObject& object, const ViewGeometry& view) {
  if (IsRootOrUnset(object)) return;
  if (const ObjectOutline* outline = OutlineForView(object, view); outline != nullptr) DrawOutlineMarks(*outline);
}

void DrawOutlineFilled(ObjectOutline& outline, ObjectDrawContext& context) {
  const ViewGeometry& view = *context.view;
  if (ViewRectOverlaps(view, outline.viewBounds) == 0) return;
  // Comes before the layer test, so the outline of an object on a hidden layer stays current too.
  if (outline.stale != 0) ProjectObjectOutline(outline, context);
  if (context.layer != nullptr && (LayerFlags(*context.layer) & kLayerHide) != 0) return;
  if (context.renderData == nullptr) return;
  SetTransferMode(kModeCopy);
  DrawOutlineFaces(outline, *context.renderData, ViewModelRect(view), context);
}

// Works in two passes. The first fills the faces turned toward the viewer, each followed by its
// features; the second runs only if there were none and fills every face, without features.
void DrawOutlineFaces(const ObjectOutline& outline, const ObjectRenderData& renderData, LongPoint origin,
                      ObjectDrawContext& context) {
  const bool features = context.layer != nullptr && (LayerFlags(*context.layer) & kLayerFeatures) != 0;
  bool anyFacing = false;
  for (std::int32_t i = 0; i < RenderItemCount(renderData); ++i) {
    const RenderItem* item = RenderItemAt(renderData, i);
    if (item == nullptr) continue;
    const std::int16_t seen = ClassifyDirectionInView(*context.view, item->worldNormal);
    const bool facing = (seen & kTowardViewer) != 0;
    if (facing) {
      anyFacing = true;
      FillFace(outline, *item, origin, context);
    }
    // A face seen edge-on is not filled, yet its features are still drawn.
    if (features && (facing || seen == kInViewPlane)) DrawFaceFeatures(*item, seen, context);
  }
  // A flat shape seen from behind still shows.
  if (anyFacing) return;
  for (std::int32_t i = 0; i < RenderItemCount(renderData); ++i)
    if (const RenderItem* item = RenderItemAt(renderData, i); item != nullptr) FillFace(outline, *item, origin, context);
}

// Inverts a square at each vertex inside the frame and then a dotted fill over the clipped
// outline. Drawing the same state twice restores the picture, so any change to the outline between
// the two calls would leave traces.
void DrawOutlineHandles(ObjectOutline& outline, const ObjectDrawContext& context) {
  if (outline.stale != 0) ProjectObjectOutline(outline, context);
  const ViewGeometry& view = *context.view;
  const LongPoint origin = ViewModelRect(view);
  const std::span<const LongPoint> points = PointsOf(outline);
  const std::span<const std::int16_t> indices = IndicesOf(outline.vertexIndices.get());
  const std::span<const ScreenPoint> clipped = ClipIndexed(points, indices, view, origin);
  SetPenPattern(outline.shapeKind == kOutlineBox ? kPatternCheckerboard : kPatternSolid);
  SetTransferMode(kModeInvert);
  SetForeColor(kBlackColor);
  SetBackColor(kWhite);
  for (const std::int16_t index : indices) {
    // A bad index costs only its own handle here, whereas ClipIndexed gives up the whole fill.
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) continue;
    // Subtracting the view's origin turns a projected point into pane pixels: x 1200 with the
    // origin at 1000 lands on 200.
    const std::int32_t x = points[static_cast<std::size_t>(index)].x - origin.x;
    const std::int32_t y = points[static_cast<std::size_t>(index)].y - origin.y;
    if (!InsideFrame(view.frame, x, y)) continue;
    // Side outlines frame their handles: their corners stand for whole ends.
    if (outline.shapeKind == kOutlineSide) {
      FrameRect(HandleSquare(x, y));
    } else {
      PaintRect(HandleSquare(x, y));
    }
  }
  SetPenPattern(kPatternDot);
  if (!clipped.empty())
    FillPolygonInRegion(ModuleRegion(), clipped, kDrawFill, 0, 0, kPatternSolid, nullptr, nullptr, kForward);
  // Later drawing would otherwise come out dotted and inverted.
  SetPenPattern(kPatternSolid);
  SetTransferMode(kModeCopy);
}

// The outline brings its own view, so no context is needed. It is const here and is not projected:
// the marks use the points as they stand, even when stale.
void DrawOutlineMarks(const ObjectOutline& outline) {
  if (outline.viewGeometry == nullptr) return;
  const ViewGeometry& view = *outline.viewGeometry;
  const LongPoint origin = ViewModelRect(view);
  const std::span<const LongPoint> points = PointsOf(outline);
  SetTransferMode(kModeInvert);
  SetPenPattern(kPatternSolid);
  for (const std::int16_t index : IndicesOf(outline.vertexIndices.get())) {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) continue;
    const std::int32_t x = points[static_cast<std::size_t>(index)].x - origin.x;
    const std::int32_t y = points[static_cast<std::size_t>(index)].y - origin.y;
    // Across, the square's left edge is tested instead of the vertex: with the frame's left at 0,
    // a vertex at x 1 gets no mark.
    if (InsideFrame(view.frame, x - kHandleBefore, y)) FrameRect(HandleSquare(x, y));
  }
  SetPenPattern(kPatternSolid);
  SetTransferMode(kModeCopy);
}

}  // namespace qc
