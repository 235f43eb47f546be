/*
 * Keeps a flat drawing of a surface or feature outline in a view's pixels, and uses it to draw,
 * hit-test and preview edits. A rebuild projects the editor's model points into cached pixel
 * points, a centre and model bounds; most drawing and testing calls do this first when the outline
 * is marked stale. Pane coordinates come later, by subtracting the view's pixel origin. The hit
 * test stores what was hit and its index in the outline, and the drag previews read both, so a hit
 * test has to come before them. Previews that can refuse a shape return 0 and draw the outline
 * without the refused point or edge.
 */
#include "editors/surface/feature_outline.h"

#include <algorithm>
#include <optional>

#include "editing/drag_feedback.h"
#include "editing/drawing_view.h"
#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "geometry/plane_geometry.h"
#include "geometry/transform.h"
#include "geometry/trigonometry.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_image.h"
#include "render/rect_clip.h"
#include "render/region_drawing.h"
#include "render/region_module.h"
#include "render/screen_textured_polygon.h"
#include "render/textured_faces.h"
#include "render/view_points.h"

namespace qc {

namespace {

constexpr std::int16_t kForward = 1;
// Handles: squares from 2 pixels before to 3 after the vertex.
constexpr std::int16_t kHandleBefore = 2;
constexpr std::int16_t kHandleAfter = 3;
// A vertex is hit within this many pixels.
constexpr std::int16_t kVertexReach = 3;
constexpr std::int32_t kPaneLimit = 32767;
// Model bounds start beyond any point of a face.
constexpr Fixed kFarModel = 32767 * FixedOne;
// Vertex drags of a triangle cannot cross it; a quadrilateral's edge moves freely.
constexpr std::int32_t kTriangle = 3;
constexpr std::int32_t kQuadrilateral = 4;
// The flat view shows textures unshaded: the shading tables' first level.
constexpr int kUnshadedLevel = 0;

// In this view type the rebuild negates x, so whatever depends on turning direction, such as a
// shown angle or the outer side of an edge, has to be swapped as well.
bool Mirrored(const ViewGeometry& view) { return ViewType(view) == kViewFlatSide0; }

// Clamps instead of wrapping, so a far point stays on its own side: 40000 becomes 32767, where a
// plain cast would give -25536.
std::int16_t ToShort(std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -kPaneLimit, kPaneLimit)); }

// The integer part of a Fixed, toward zero.
std::int16_t WholePart(Fixed v) { return static_cast<std::int16_t>(v / FixedOne); }

// A bound feature takes precedence even when its array is null; the surface's points are not a
// fallback for it.
const DynamicArray* SourcePoints(const FeatureOutline& outline) {
  if (outline.feature != nullptr) return outline.feature->editorPoints.get();
  return outline.owner != nullptr ? outline.owner->editorPoints.get() : nullptr;
}

// The outline's points in pane pixels.
BandPoints PanePoints(const FeatureOutline& outline) {
  const LongPoint origin = OutlinePixelOrigin(outline);
  std::vector<ScreenPoint> points;
  points.reserve(outline.screenPoints.size());
  for (const LongPoint& p : outline.screenPoints) points.push_back(OutlinePanePoint(p, origin));
  return BandPoints(std::move(points));
}

void MoveTo(ScreenPoint p) { PenMoveTo(p.x, p.y); }
void LineTo(ScreenPoint p) { PenLineTo(p.x, p.y); }
ScreenPoint Pixel(std::int32_t x, std::int32_t y) { return {ToShort(x), ToShort(y)}; }

std::int16_t FlatSide(const FeatureOutline& outline) {
  return outline.view != nullptr ? FlatViewSide(*outline.view) : kFlatSideBack;
}

// The angle of the feature's placement as the view shows it.
Fixed ShownAngle(const FeatureOutline& outline) {
  const Transform* placement = outline.feature != nullptr ? outline.feature->placement.get() : nullptr;
  const Fixed angle = placement != nullptr ? placement->rotation.z : 0;
  // Negating x reverses the sense of rotation, so a placement turned by 30 degrees is shown at -30
  // in the mirrored view.
  return outline.view != nullptr && Mirrored(*outline.view) ? -angle : angle;
}

// Previews the two edges that meet at the dragged vertex. Returns 1 when the new position is
// accepted, and 0 when it would break convexity; the preview then joins the two neighbours
// directly, leaving the vertex out.
std::int16_t DrawVertexDrag(const FeatureOutline& outline, const BandPoints& band, ScreenPoint current, bool ctrl) {
  const std::int32_t i = outline.hitIndex;
  MoveTo(band.At(i - 1));
  // The test needs two distinct neighbours on each side. In a triangle i - 2 and i + 1 are the
  // same vertex, as are i + 2 and i - 1, so the test is skipped there. Ctrl skips it for larger
  // outlines too.
  if (!ctrl && band.Count() > kTriangle &&
      ChainStaysConvex(band.At(i - 2), band.At(i - 1), band.At(i + 2), band.At(i + 1), current) == 0) {
    LineTo(band.At(i + 1));
    return 0;
  }
  LineTo(current);
  LineTo(band.At(i + 1));
  return 1;
}

// Previews edge i to i + 1 moved in parallel, together with the two edges that join it to the rest
// of the outline. Returns 0 when the move is refused; the line drawn then runs from i - 1 to i +
// 2, without the edge.
std::int16_t DrawEdgeDrag(const FeatureOutline& outline, const BandPoints& band, ScreenPoint d, bool ctrl) {
  const std::int32_t i = outline.hitIndex;
  // The offset d is start minus current, hence the subtraction: a drag from x 100 to x 110 gives
  // d.x = -10, which moves the point 10 to the right.
  const auto moved = [&](std::int32_t k) { return Pixel(band.At(k).x - d.x, band.At(k).y - d.y); };
  const ScreenPoint first = moved(i);
  const ScreenPoint second = moved(i + 1);
  // With four points, i + 3 is i - 1 and i + 2 is i - 2, so there are no further neighbours whose
  // turns could be compared.
  if (!ctrl && band.Count() > kQuadrilateral &&
      EdgeMoveKeepsTurns(band.At(i + 3), band.At(i + 2), band.At(i - 2), band.At(i - 1), first, second) == 0) {
    MoveTo(band.At(i - 1));
    LineTo(band.At(i + 2));
    return 0;
  }
  MoveTo(band.At(i - 1));
  LineTo(first);
  LineTo(second);
  LineTo(band.At(i + 2));
  return 1;
}

// The corner opposite the hit one, two places on, is handed over as the other end of the box. The
// offset is measured from the hit corner to the pointer, not from where the press began.
void DrawRectangleDrag(const FeatureOutline& outline, const BandPoints& band, ScreenPoint current) {
  const std::int32_t i = outline.hitIndex;
  const ScreenPoint corner = band.At(i);
  std::int16_t mode = kBoxFreeCorner;
  // Edge i starts at corner i, so edges 0 and 2 are one pair of parallel sides and edges 1 and 3
  // the other; the parity of i tells which pair is being dragged.
  if (outline.hitResult == kOutlineHitEdge) mode = (i % 2) == 0 ? kBoxKeepFirstSide : kBoxKeepSecondSide;
  RotatedBoxCorners(corner, band.At(i + 2), static_cast<std::int16_t>(current.x - corner.x),
                    static_cast<std::int16_t>(current.y - corner.y), ShownAngle(outline), mode, CurrentDC());
}

// The radius follows the pointer's distance from the centre: an offset of 3 and 4 pixels gives 5.
// A vertex drag also turns the ring towards the pointer, while an edge drag keeps the angle of
// point 0, so that the polygon grows without turning.
void DrawCircleDrag(const FeatureOutline& outline, const BandPoints& band, ScreenPoint current) {
  const LongPoint origin = OutlinePixelOrigin(outline);
  const ScreenPoint c = OutlinePanePoint(outline.centre, origin);
  const std::int32_t dx = current.x - c.x;
  const std::int32_t dy = current.y - c.y;
  const std::int16_t radius = IntegerSqrt(dx * dx + dy * dy);
  std::int16_t start = 0;
  if (outline.hitResult == kOutlineHitVertex) {
    start = Atan2Degrees(static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy));
  } else if (outline.hitResult == kOutlineHitEdge) {
    const ScreenPoint v0 = band.At(0);
    start = Atan2Degrees(static_cast<std::int16_t>(v0.x - c.x), static_cast<std::int16_t>(v0.y - c.y));
  }
  // The preview has as many points as the outline, so it shows the polygon that stands for the
  // circle.
  const std::unique_ptr<DynamicArray> circle =
      ArcPoints(static_cast<std::int16_t>(band.Count()), c.x, c.y, radius, start);
  if (circle != nullptr) DrawClosedPolygon(*circle);
}

// The offscreen that the textured filler may write into: the one the
// drawing goes to, its bits reachable, with Flash on and no printing.
Q_Offscreen* TextureTarget() {
  if (FlashGraphicsOn() == 0 || OutputDrawingOn() != 0) return nullptr;
  const DirectDrawingTarget& target = CurrentDirectTarget();
  if (target.port == nullptr || target.directAccess == 0 || target.rowTable == nullptr) return nullptr;
  return target.port->dc == CurrentDC() ? target.port : nullptr;
}

// The texture coordinates of the outline's points: the feature's own, or
// those of the surface's side on its face's one render item.
DynamicArray* OutlineTexCoords(const FeatureOutline& outline, std::int16_t s) {
  if (outline.feature != nullptr) return FeatureTexCoords(*outline.feature);
  const EditableSurface* surface = outline.owner;
  if (surface == nullptr || surface->renderItem == nullptr || surface->renderItems != nullptr) return nullptr;
  return FaceTexCoords(*surface->renderItem, static_cast<FaceSide>(s));
}

// What a textured fill of the outline needs, when it may be drawn: a
// picture, a coordinate for every point and a port to draw into. Without
// them the outline keeps its fill by opacity.
struct TexturedFill {
  // These pointers are borrowed, and the port is the one that matched the current drawing context,
  // so the record is meant for the draw call that made it and not for keeping.
  TextureEntry* texture = nullptr;
  DynamicArray* coords = nullptr;
  Q_Offscreen* port = nullptr;
};

std::optional<TexturedFill> TexturedFillOf(const FeatureOutline& outline, TextureEntry* texture, std::int16_t s) {
  if (texture == nullptr || texture->holder == nullptr || TextureEntryImageFrame(*texture, 0) == nullptr)
    return std::nullopt;
  DynamicArray* coords = OutlineTexCoords(outline, s);
  // Coordinates are matched to points by position, so a count that differs, say three coordinates
  // for four points, rules the texture out altogether.
  if (ArrayCountOf(coords) != static_cast<std::int32_t>(outline.screenPoints.size())) return std::nullopt;
  Q_Offscreen* port = TextureTarget();
  if (port == nullptr) return std::nullopt;
  return TexturedFill{texture, coords, port};
}

// True when the points run anticlockwise on the screen (y down).
bool Anticlockwise(std::span<const ScreenPoint> points) {
  // Sums the cross products around the ring. With y down, (0,0), (10,0), (10,10) gives 0 + 100 +
  // 0, which is positive and so clockwise. The products are widened first, as a few of them at
  // 32767 squared would overflow 32 bits. An empty or flat list sums to 0 and counts as not
  // anticlockwise.
  std::int64_t twiceArea = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ScreenPoint& p = points[i];
    const ScreenPoint& q = points[(i + 1) % points.size()];
    twiceArea += static_cast<std::int64_t>(p.x) * q.y - static_cast<std::int64_t>(q.x) * p.y;
  }
  return twiceArea < 0;
}

// The texture laid over the outline's pane points, unshaded. The filler
// fills only points that run clockwise on the screen: the inside face's
// mirror, and a feature's mirroring scale, turn them the other way, and
// both lists are then reversed.
void FillOutlineWithTexture(const FeatureOutline& outline, const TexturedFill& fill) {
  ShadeTableSet set;
  TextureParams params;
  if (!TextureParamsAtLevel(*fill.texture, kUnshadedLevel, &set, &params)) return;
  // This span looks into the shared list of OutlinePanePoints, so it is copied to scratch before
  // it is used for the fill.
  const std::span<const ScreenPoint> pane = OutlinePanePoints(outline.screenPoints, OutlinePixelOrigin(outline));
  const std::int16_t reversed = Anticlockwise(pane) ? 1 : 0;
  const std::span<const ScreenPoint> points = CopyPointsToScratch(pane, reversed);
  // The same reversed flag goes to points and coordinates; reversing one list alone would pin each
  // texel position to the wrong corner.
  const std::span<const PoolPair> coords = TexCoordsToScratch(
      {static_cast<const PoolPair*>(fill.coords->ArrayData()), static_cast<std::size_t>(fill.coords->ArrayCount())},
      TextureTurnHeight(*fill.texture), reversed);
  if (points.empty() || coords.size() != points.size()) return;
  TextureImageHolder& holder = *fill.texture->holder;
  // The lock is taken after every other check, so the early returns above have nothing to release.
  // A nonzero result means no lock is held, and the unlock is skipped.
  if (LockHolderImage(holder) != 0) return;
  TextureEntryImageQuery(*fill.texture);
  FillTexturedPolygon(params, *fill.port, coords, points);
  UnlockHolderImage(holder);
}

}  // namespace

// Gives a newly added feature an outline bound to this view if it has none, and a point array if
// that is missing too. An outline that already exists keeps its view. Either way the side is
// recorded and the outline marked stale, so its points are projected at the next use.
void FeatureOutline::FeatureAdded(EditableFeature& added, FaceSide side) {
  if (view == nullptr) return;
  if (added.editorOutline == nullptr) {
    added.editorOutline = NewBoundFeatureOutline(added, *view);
    if (added.editorPoints == nullptr) added.editorPoints.reset(NewArrayOf<FixedPoint>(4));
  }
  if (auto* outline = dynamic_cast<FeatureOutline*>(added.editorOutline.get())) {
    outline->sideIndex = static_cast<std::int16_t>(side);
    outline->stale = 1;
  }
}

// The outline stores plain pointers to the surface and the view, so both must outlive it. Its
// feature stays unset, which makes later calls use the surface's points, colours and texture.
std::unique_ptr<FeatureOutline> NewSurfaceOutline(EditableSurface& surface, const ViewGeometry& view) {
  auto outline = std::make_unique<FeatureOutline>();
  outline->owner = &surface;
  outline->view = &view;
  return outline;
}

std::unique_ptr<FeatureOutline> NewBoundFeatureOutline(EditableFeature& feature, const ViewGeometry& view) {
  auto outline = std::make_unique<FeatureOutline>();
  outline->feature = &feature;
  outline->owner = AsEditableSurface(feature.surface);
  outline->view = &view;
  // When the surface cannot tell which side the feature is on, sideIndex keeps its default value.
  if (feature.surface != nullptr)
    if (const std::optional<FaceSide> side = FeatureSideIndex(*feature.surface, feature))
      outline->sideIndex = static_cast<std::int16_t>(*side);
  return outline;
}

// Projects the source points and derives two boxes in different spaces: bounds is in whole model
// units and is not mirrored, while centre is in view pixels and is. Callers must not mix the two.
void RebuildFeatureOutline(FeatureOutline& outline) {
  outline.stale = 0;
  const DynamicArray* source = SourcePoints(outline);
  const std::int32_t n = ArrayCountOf(source);
  outline.screenPoints.resize(static_cast<std::size_t>(n));
  // Without a view there is nothing to project with: the list has the right length, but bounds and
  // centre keep their earlier values.
  if (outline.view == nullptr) return;
  const ViewGeometry& view = *outline.view;
  const bool mirrored = Mirrored(view);
  FixedPoint origin{0, 0};
  if (outline.feature != nullptr && outline.feature->placement != nullptr)
    origin = GetTransformTranslation2D(*outline.feature->placement);
  // The placement's origin, or the model origin without one, seeds the pixel box, so it counts
  // towards the centre. With the origin at 0 and points from 10 to 30, the box is 0 to 30 and the
  // centre 15, not 20.
  LongPoint seed = ViewUnitsPoint2D(view, origin.x, origin.y);
  if (mirrored) seed.x = -seed.x;
  FixedPoint low{kFarModel, kFarModel};
  FixedPoint high{-kFarModel, -kFarModel};
  LongPoint boxLow = seed;
  LongPoint boxHigh = seed;
  for (std::int32_t i = 0; i < n; ++i) {
    const FixedPoint& p = ArrayAt<FixedPoint>(*source, i);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    LongPoint q = ViewUnitsPoint2D(view, p.x, p.y);
    if (mirrored) q.x = -q.x;
    outline.screenPoints[static_cast<std::size_t>(i)] = q;
    boxLow = {std::min(boxLow.x, q.x), std::min(boxLow.y, q.y)};
    boxHigh = {std::max(boxHigh.x, q.x), std::max(boxHigh.y, q.y)};
  }
  // Fractions are dropped toward zero: 2.75 gives 2 and -2.75 gives -2. With no points the
  // starting values remain, and the box is inverted, its low corner above its high one.
  outline.bounds = {WholePart(low.x), WholePart(low.y), WholePart(high.x), WholePart(high.y)};
  // Halving the difference rather than the sum avoids overflow with large coordinates. An odd
  // width rounds down: 10 to 15 gives 12.
  outline.centre = {boxLow.x + ((boxHigh.x - boxLow.x) >> 1), boxLow.y + ((boxHigh.y - boxLow.y) >> 1)};
}

LongPoint OutlinePixelOrigin(const FeatureOutline& outline) {
  return outline.view != nullptr ? ViewModelRect(*outline.view) : LongPoint{0, 0};
}

ScreenPoint OutlinePanePoint(LongPoint point, LongPoint origin) {
  return {ToShort(point.x - origin.x), ToShort(point.y - origin.y)};
}

// The returned span is overwritten by the next call for any outline, so a caller uses or copies it
// before asking for another.
std::span<const ScreenPoint> OutlinePanePoints(std::span<const LongPoint> points, LongPoint origin) {
  // One list for every outline, kept for the run: drawing makes no list.
  static std::vector<ScreenPoint> shared;
  shared.clear();
  for (const LongPoint& p : points) shared.push_back(OutlinePanePoint(p, origin));
  return shared;
}

void DrawFeatureOutline(FeatureOutline& outline, std::int16_t /*locked*/) {
  if (outline.stale != 0) RebuildFeatureOutline(outline);
  if (outline.view == nullptr || outline.screenPoints.empty()) return;
  const std::int16_t s = FlatSide(outline);
  RGBColor colour{0, 0, 0};
  std::uint16_t opacity = 0xFFFF;
  TextureEntry* texture = nullptr;
  if (outline.feature != nullptr) {
    colour = outline.feature->color;
    opacity = outline.feature->opacity;
    texture = FeatureTexture(*outline.feature);
  } else if (outline.owner != nullptr) {
    colour = SurfaceSideColor(*outline.owner, static_cast<FaceSide>(s));
    opacity = SurfaceOpacity(*outline.owner);
    texture = SurfaceSideTexture(*outline.owner, static_cast<FaceSide>(s));
  }
  SetTransferMode(kModeCopy);
  const std::span<const ScreenPoint> clipped =
      ClipPolygonToRectCore(outline.screenPoints, outline.view->frame, OutlinePixelOrigin(outline));
  // An outline on the opening side is filled whichever face is shown; others are filled when their
  // own side faces the view.
  if (outline.sideIndex == static_cast<std::int16_t>(kOpeningSide) || outline.sideIndex == s) {
    const std::optional<TexturedFill> textured = TexturedFillOf(outline, texture, s);
    std::int16_t pattern = kPatternSolid;
    // Opacity falls into three bands: below kClearBelow the fill turns black, from there up to
    // kOpaqueFrom it uses the light pattern, and above that it is solid in the chosen colour.
    if (opacity < kClearBelow) colour = kBlack;
    else if (opacity < kOpaqueFrom) pattern = kPatternLight;
    // A texture covers the outline; a clear one is black beneath it.
    if (!clipped.empty() && (!textured || opacity < kClearBelow))
      FillPolygonInRegion(ModuleRegion(), clipped, kDrawFill | kDrawFrame, kModeCopy, pattern, kPatternSolid, &colour,
                          &kBlack, kForward);
    // Works from the full point list, not the clipped one: clipping can add or drop corners, and
    // the coordinates would no longer match them.
    if (textured) FillOutlineWithTexture(outline, *textured);
  } else if (!clipped.empty()) {
    // A feature of the other face: its frame only, which the checkerboard draws grey.
    FillPolygonInRegion(ModuleRegion(), clipped, kDrawFrame, kModeCopy, 0, kPatternCheckerboard, &colour, nullptr,
                        kForward);
  }
  SetForeColor(kBlack);
  SetPenPattern(kPatternSolid);
}

void DrawFeatureHandles(FeatureOutline& outline) {
  if (outline.stale != 0) RebuildFeatureOutline(outline);
  if (outline.view == nullptr) return;
  const ScreenRect& frame = outline.view->frame;
  const LongPoint origin = OutlinePixelOrigin(outline);
  SetForeColor(kBlack);
  // Inverting keeps the handles visible on any fill, and painting the same squares a second time
  // restores what was there.
  SetTransferMode(kModeInvert);
  for (const LongPoint& p : outline.screenPoints) {
    const std::int32_t x = p.x - origin.x;
    const std::int32_t y = p.y - origin.y;
    // The range test is made on 32-bit values before the casts below, so a far vertex cannot wrap
    // round into the pane.
    if (x < frame.left || x > frame.right || y < frame.top || y > frame.bottom) continue;
    PaintRect({static_cast<std::int16_t>(x - kHandleBefore), static_cast<std::int16_t>(y - kHandleBefore),
               static_cast<std::int16_t>(x + kHandleAfter), static_cast<std::int16_t>(y + kHandleAfter)});
  }
  SetTransferMode(kModeCopy);
}

// Tests vertices first, then edges, then the inside, so a press near a corner takes the corner and
// not one of its edges. On a vertex or edge hit, point is changed to lie exactly on it, and
// hitIndex is set. Without vertexMode only the inside test runs.
std::int16_t HitTestFeatureOutline(FeatureOutline& outline, ScreenPoint& point, std::int32_t flags,
                                   std::int16_t vertexMode) {
  if (outline.stale != 0) RebuildFeatureOutline(outline);
  const std::int32_t n = static_cast<std::int32_t>(outline.screenPoints.size());
  // The outline's pixel space in its low 16 bits, as the press point comes.
  const auto vertex = [&](std::int32_t i) {
    // The index wraps, so edge n - 1 runs from the last point back to point 0. Callers reach this
    // only with n above 0, as the loops do not run otherwise.
    const LongPoint& p = outline.screenPoints[static_cast<std::size_t>(i % n)];
    return ScreenPoint{static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)};
  };
  // Mirroring reverses the order in which the points run, and with it the side of an edge that
  // lies outside.
  const std::int16_t outsideSide = outline.view != nullptr && Mirrored(*outline.view) ? kSideLeft : kSideRight;
  std::int16_t r = kOutlineHitInside;
  if (n == 0) r = kOutlineHitNone;
  if (vertexMode != 0 && n > 0) {
    for (std::int32_t i = 0; i < n && r == kOutlineHitInside; ++i) {
      const ScreenPoint v = vertex(i);
      const ScreenRect reach{static_cast<std::int16_t>(v.x - kVertexReach), static_cast<std::int16_t>(v.y - kVertexReach),
                             static_cast<std::int16_t>(v.x + kVertexReach), static_cast<std::int16_t>(v.y + kVertexReach)};
      if (PointInRect(point, reach)) {
        r = kOutlineHitVertex;
        outline.hitIndex = static_cast<std::int16_t>(i);
        point = v;
      }
    }
    for (std::int32_t i = 0; i < n && r == kOutlineHitInside; ++i) {
      if (PointNearSegment(point, vertex(i), vertex(i + 1)) == 0) continue;
      point = ProjectPointOnLine(point, vertex(i), vertex(i + 1));
      r = kOutlineHitEdge;
      outline.hitIndex = static_cast<std::int16_t>(i);
    }
  }
  if (r == kOutlineHitInside) {
    // Inside a convex outline means on the inner side of every edge.
    for (std::int32_t i = 0; i < n; ++i) {
      if (SideOfLine(point, vertex(i), vertex(i + 1)) == outsideSide) {
        r = kOutlineHitNone;
        break;
      }
    }
  }
  // The stored result can differ from the returned one. In vertex mode a miss is stored as inside,
  // so a following drag moves the whole outline. With Shift, a press inside stores none and a miss
  // keeps the earlier result, which leaves other selected outlines alone.
  if (vertexMode != 0) outline.hitResult = r == kOutlineHitNone ? kOutlineHitInside : r;
  else if ((flags & kFlagShift) != 0) outline.hitResult = r == kOutlineHitInside ? kOutlineHitNone : outline.hitResult;
  else outline.hitResult = r;
  return r;
}

// Gives the pane point about which a drag works: the centre for free polygons and circles, and for
// a rectangle the corner opposite the hit one. With hitIndex 3 of 4 points that is (3 + 2) % 4 =
// 1. It does not rebuild, so a stale outline must be refreshed beforehand.
ScreenPoint FeatureDragAnchor(const FeatureOutline& outline, std::int16_t mode) {
  if (outline.feature == nullptr || outline.screenPoints.empty()) return {0, 0};
  const LongPoint origin = OutlinePixelOrigin(outline);
  const std::int16_t k = mode != 0 ? kFeatureFreePolygon : outline.feature->subkind;
  if (k == kFeatureFreePolygon || k == kFeatureCircle) return OutlinePanePoint(outline.centre, origin);
  if (k == kFeatureRectangle) {
    const std::size_t n = outline.screenPoints.size();
    return OutlinePanePoint(outline.screenPoints[(static_cast<std::size_t>(std::max<std::int16_t>(outline.hitIndex, 0)) + 2) % n],
                            origin);
  }
  return {0, 0};
}

std::int16_t FeatureOutlineWithinRect(const FeatureOutline& outline, const ScreenRect& rect) {
  const OutlineBounds& b = outline.bounds;
  // Here y grows upwards, as in the model: a rectangle with top 25 and bottom 5 holds bounds from
  // 10 to 20. Touching edges count as within.
  return rect.top >= b.maxY && rect.bottom <= b.minY && rect.left <= b.minX && rect.right >= b.maxX ? 1 : 0;
}

// Chooses the preview from the stored hit and the feature's kind. Returns 1 when the dragged shape
// was drawn as asked, and 0 when there was nothing to draw or the shape was refused.
std::int16_t DrawFeatureDragFeedback(FeatureOutline& outline, ScreenPoint start, ScreenPoint current,
                                     std::int32_t flags) {
  if (outline.feature == nullptr) return 0;
  if (outline.stale != 0) RebuildFeatureOutline(outline);
  const BandPoints band = PanePoints(outline);
  if (band.Empty()) return 0;
  const ScreenPoint d = Pixel(start.x - current.x, start.y - current.y);
  // A hit inside moves the whole outline, whatever the feature's kind, so this comes before the
  // choice by kind.
  if (outline.hitResult == kOutlineHitInside) {
    DrawBandMoved(band, d);
    return 1;
  }
  const bool ctrl = (flags & kFlagCtrl) != 0;
  // Ctrl has two effects: a rectangle or circle is edited point by point like a free polygon, and
  // the convexity tests in the vertex and edge previews are skipped.
  const std::int16_t k = ctrl ? kFeatureFreePolygon : outline.feature->subkind;
  switch (k) {
    case kFeatureFreePolygon:
      if (outline.hitResult == kOutlineHitVertex) return DrawVertexDrag(outline, band, current, ctrl);
      if (outline.hitResult == kOutlineHitEdge) return DrawEdgeDrag(outline, band, d, ctrl);
      return 0;
    case kFeatureRectangle:
      DrawRectangleDrag(outline, band, current);
      return 1;
    case kFeatureCircle:
      DrawCircleDrag(outline, band, current);
      return 1;
    default:
      return 0;
  }
}

std::int16_t DrawFeatureScaleFeedback(FeatureOutline& outline, ScreenPoint anchor, Fixed sx, Fixed sy) {
  if (outline.stale != 0) RebuildFeatureOutline(outline);
  DrawBandScaled(PanePoints(outline), anchor, sx, sy);
  return 1;
}

std::int16_t DrawFeatureRotateFeedback(FeatureOutline& outline, ScreenPoint anchor, std::int16_t degrees) {
  if (outline.stale != 0) RebuildFeatureOutline(outline);
  DrawBandRotated(PanePoints(outline), anchor, degrees);
  return 1;
}

// Previews a new point placed on the hit edge, between points i and i + 1. If it would break
// convexity, the plain edge is drawn and 0 returned. When the stored hit is not an edge, the two
// existing edges around point i are drawn unchanged.
std::int16_t DrawFeatureEdgeFeedback(FeatureOutline& outline, ScreenPoint point) {
  if (outline.stale != 0) RebuildFeatureOutline(outline);
  const BandPoints band = PanePoints(outline);
  if (band.Empty()) return 0;
  const std::int32_t i = outline.hitIndex;
  if (outline.hitResult == kOutlineHitEdge) {
    MoveTo(band.At(i));
    if (ChainStaysConvex(band.At(i - 1), band.At(i), band.At(i + 2), band.At(i + 1), point) == 0) {
      LineTo(band.At(i + 1));
      return 0;
    }
    LineTo(point);
    LineTo(band.At(i + 1));
    return 1;
  }
  MoveTo(band.At(i - 1));
  LineTo(band.At(i));
  LineTo(band.At(i + 1));
  return 1;
}

}  // namespace qc
