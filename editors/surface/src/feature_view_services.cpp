/*
 * Connects general feature calls to the surface editor and draws features in a view. Each service
 * first asks whether the feature is an editable one and does nothing if it is not, then hands over
 * to the editor's own functions. Drawing looks up the feature's outline for the view, gathers
 * vertices, kind and colour into a record, and passes both on to be projected if stale. Line kinds
 * are then traced with the pen, while other drawable kinds are clipped to the view's frame and
 * filled.
 */
#include "editors/surface/feature_view_services.h"

#include <span>

#include "framework/drawing.h"
#include "framework/typed_array.h"
#include "model/records/layer_record.h"
#include "render/rect_clip.h"
#include "render/region_drawing.h"
#include "render/region_module.h"
#include "editors/surface/editable_surface.h"

namespace qc {

namespace {

constexpr std::int16_t kForward = 1;

// The span looks into the outline's own array, so it must not be kept across a new projection. A
// missing array and an empty one both give an empty span.
std::span<const LongPoint> PointsOf(const ObjectOutline& outline) {
  const DynamicArray* points = outline.points.get();
  if (points == nullptr || points->ArrayCount() == 0) return {};
  return {static_cast<const LongPoint*>(points->ArrayData()), static_cast<std::size_t>(points->ArrayCount())};
}

std::span<const std::int16_t> IndicesOf(const ObjectOutline& outline) {
  const DynamicArray* indices = outline.vertexIndices.get();
  if (indices == nullptr || indices->ArrayCount() == 0) return {};
  return {static_cast<const std::int16_t*>(indices->ArrayData()), static_cast<std::size_t>(indices->ArrayCount())};
}

// The outline's point at a place of its index list, in pane pixels; false
// when the place names no point.
bool PanePointAt(const ObjectOutline& outline, std::int32_t place, LongPoint origin, ScreenPoint& out) {
  LongPoint p{};
  if (!OutlinePointAt(outline, place, p)) return false;
  out = {static_cast<std::int16_t>(p.x - origin.x), static_cast<std::int16_t>(p.y - origin.y)};
  return true;
}

// With three places, a closed line starts at place 2 and draws to 0, 1 and 2; an open one starts
// at 0 and draws to 1 and 2.
void DrawPolyline(const ObjectOutline& outline, LongPoint origin, bool closed) {
  const std::int32_t n = static_cast<std::int32_t>(IndicesOf(outline).size());
  if (n == 0) return;
  ScreenPoint p{};
  // A closed line starts from its last point, so that it ends where it began.
  const std::int32_t first = closed ? n - 1 : 0;
  // Without a starting point nothing is drawn. A later place that names no point is passed over,
  // and the line goes straight on to the next good one.
  if (!PanePointAt(outline, first, origin, p)) return;
  PenMoveTo(p.x, p.y);
  for (std::int32_t i = closed ? 0 : 1; i < n; ++i)
    if (PanePointAt(outline, i, origin, p)) PenLineTo(p.x, p.y);
}

}  // namespace

void SurfaceFeatureServices::EnsureFeatureOutline(SurfaceFeature& feature, const ViewGeometry& view) {
  if (EditableFeature* editable = AsEditableFeature(&feature)) static_cast<void>(EnsureFeatureViewOutline(*editable, view));
}

void SurfaceFeatureServices::FreeFeatureViewOutline(SurfaceFeature& feature, const ViewGeometry& view) {
  // The qualifier is needed: inside this member the bare name would find the member itself, which
  // hides the free function.
  if (EditableFeature* editable = AsEditableFeature(&feature)) qc::FreeFeatureViewOutline(*editable, view);
}

void SurfaceFeatureServices::RefreshFeatureOutlines(SurfaceFeature& feature, std::int16_t stale) {
  if (EditableFeature* editable = AsEditableFeature(&feature)) RefreshEditorFeatureOutlines(*editable, stale);
}

void SurfaceFeatureServices::SetFeatureHit(SurfaceFeature& feature, std::int16_t hit) {
  if (EditableFeature* editable = AsEditableFeature(&feature)) SetEditorFeatureHit(*editable, hit);
}

void SurfaceFeatureServices::DrawFeatureInView(SurfaceFeature& feature, ObjectDrawContext& context) {
  EditableFeature* editable = AsEditableFeature(&feature);
  if (editable == nullptr || context.view == nullptr) return;
  // The outline is looked up, not created, so a feature without one for this view is not drawn.
  ObjectOutline* outline = FeatureViewOutline(*editable, *context.view);
  if (outline == nullptr || (EditableFeatureFlags(*editable) & kFeatureHidden) != 0) return;
  FeatureFaceRecord record;
  record.worldVertices = feature.worldVertices.get();
  record.subkind = feature.subkind;
  record.viewWord = context.viewWord;
  // A layer with its colour flag set overrides the feature's own colour.
  const bool layerColour = context.layer != nullptr && (LayerFlags(*context.layer) & kLayerColor) != 0;
  record.color = layerColour ? context.layer->color : feature.color;
  DrawFeatureFace(*outline, record, *context.view);
}

void InstallSurfaceFeatureServices() {
  // The static object lives for the rest of the run, so the registered pointer stays valid, and a
  // repeated call registers the same object.
  static SurfaceFeatureServices services;
  SetFeatureViewServices(&services);
}

void DrawFeatureFace(ObjectOutline& outline, const FeatureFaceRecord& record, const ViewGeometry& view) {
  // The lines below are drawn in this foreground colour; on a monochrome view it is left as it
  // was.
  if (ViewDisplayDepth(view) > kMonochromeDepth) SetForeColor(record.color);
  if (outline.stale != 0) {
    ObjectDrawContext context;
    context.worldVertices = record.worldVertices;
    context.view = &view;
    ProjectObjectOutline(outline, context);
  }
  const LongPoint origin = ViewModelRect(view);
  switch (record.subkind) {
    case kFeatureOpenLine:
    case kFeatureOpenLine2:
      SetPenPattern(kPatternSolid);
      DrawPolyline(outline, origin, false);
      return;
    case kFeatureClosedLine:
      SetPenPattern(kPatternSolid);
      DrawPolyline(outline, origin, true);
      return;
    case kFeatureUndrawnLine:
    case kFeatureUndrawnLine2:
    case kFeaturePicture:
      // No picture is ever given to a feature; these draw nothing.
      return;
    default:
      break;
  }
  const std::span<const LongPoint> points = PointsOf(outline);
  const std::span<const std::int16_t> indices = IndicesOf(outline);
  // One index out of range drops the whole face, as the indices are used to pick points when
  // clipping.
  for (const std::int16_t i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= points.size()) return;
  const std::span<const ScreenPoint> clipped = ClipPolygonToRect(points, indices, view.frame, origin);
  if (clipped.empty()) return;
  // Thinner than the view's outlines, so the face's own edge stays seen.
  const std::int16_t thin = static_cast<std::int16_t>(view.featurePenSize - 1);
  // A featurePenSize of 3 gives a pen of 2. The returns above come before this change, so they
  // have no pen size to put back.
  SetPenSize(thin, thin);
  FillPolygonInRegion(ModuleRegion(), clipped, kDrawFill | kDrawFrame, kModeCopy, kPatternSolid, kPatternSolid,
                      &record.color, &record.color, kForward);
  // The pen size is shared by later drawing, so it goes back to the view's general size, not to
  // featurePenSize.
  SetPenSize(view.penSize, view.penSize);
}

}  // namespace qc
