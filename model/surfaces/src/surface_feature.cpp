/*
 * Creates and edits the polygon features that lie on a surface, and derives what is needed to draw
 * them. The outline and the placement are the source; RefreshFeature computes texture coordinates,
 * object vertices, world vertices, bounds and coverage from them. Most edits end with that
 * refresh, but AppendFeaturePoints, RemoveLastFeaturePoints and ScaleFeature do not. The derived
 * steps return early while a feature has no surface or owner, so it can be filled in before it is
 * attached. Lit colours are a separate matter, computed by ShadeFeature from the face normal and
 * the lights.
 */
#include "model/surfaces/surface_feature.h"

#include "geometry/plane_geometry.h"
#include "model/objects/model_object.h"
#include "model/objects/object_bounds.h"
#include "model/objects/object_rebuild.h"
#include "model/lights/shading.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_features.h"
#include "framework/typed_values.h"
#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"
#include "model/textures/texture_entry.h"

namespace qc {

namespace {

FixedPoint& PointAt(DynamicArray& outline, std::int32_t i) { return ArrayAt<FixedPoint>(outline, i); }

}  // namespace

// Returns null when the record itself cannot be allocated. A returned feature can still lack its
// placement if that allocation failed, so users of the placement have to test it.
SurfaceFeature* NewInitializedFeature() {
  auto* feature = new (std::nothrow) SurfaceFeature();
  if (feature != nullptr) feature->InitFeature();
  return feature;
}

// Meant for a fresh record: the texture pointer is cleared without a call to
// RemoveTextureUserFeature, so an entry already attached would go on listing the feature.
void SurfaceFeature::InitFeature() {
  surface = nullptr;
  name = nullptr;
  data = nullptr;
  texture = nullptr;
  // With this kind IsValidFeature is false until an outline has been made or read.
  kind = kFeatureKindNew;
  suppressed = 0;
  subkind = 0;
  color = litColorA = litColorB = RGBColor{0, 0, 0};
  opacity = 0;
  shadeLevelA = shadeLevelB = 0;
  frameStamp = 0;
  visible = 0;
  texCoords.reset(NewArrayOf<FixedPoint>(8));
  clippedTexCoords.reset(NewArrayOf<FixedPoint>(8));
  outline.reset(NewArrayOf<FixedPoint>(4));
  objectVertices.reset(NewArrayOf<FixedVector3>(8));
  worldVertices.reset(NewArrayOf<FixedVector3>(8));
  placement.reset(new (std::nothrow) Transform());
  if (placement != nullptr) ResetTransform(*placement);
  partners[0].reset();
  partners[1].reset();
  coverage[0] = coverage[1] = 0;
}

// The arrays and the placement go with the record.
void SurfaceFeature::CleanupFeature() {
  if (texture != nullptr) static_cast<void>(RemoveTextureUserFeature(*texture, this));  // -3: never listed
  delete this;
}

void SurfaceFeature::SetFeatureSubkind(std::int16_t value) { subkind = value; }

// The order matters: the winding is settled before anything is derived from the points, world
// vertices are computed from the object vertices, and the bounds follow once both arrays are
// filled.
void SurfaceFeature::RefreshFeature() {
  // Keeps the outline in one winding. A reversal renumbers the points, so an index held across an
  // edit may name another point: of 4 points, index 0 becomes 3.
  if (outline != nullptr && PolygonOrientation(*outline) == 0) outline->ArrayReverse();
  ComputeFeatureTexCoords(*this);
  ComputeFeatureVertices(*this);
  ComputeFeatureWorldVertices(*this);
  if (surface != nullptr && surface->owner != nullptr) RecomputeObjectBounds(*surface->owner);
  UpdateFeatureCoverage(*this);
}

void SetFeatureName(SurfaceFeature& feature, const void* bytes, std::int32_t n) {
  SetArrayBytes(feature.name, bytes, n);
}
void SetFeatureData(SurfaceFeature& feature, const void* bytes, std::int32_t n) {
  SetArrayBytes(feature.data, bytes, n);
}
std::int32_t CopyFeatureName(const SurfaceFeature& feature, void* buffer, std::int32_t size) {
  return CopyArrayBytes(feature.name, buffer, size);
}
std::int32_t CopyFeatureData(const SurfaceFeature& feature, void* buffer, std::int32_t size) {
  return CopyArrayBytes(feature.data, buffer, size);
}

std::int32_t FeaturePointCount(const SurfaceFeature& feature) { return ArrayCountOf(feature.outline); }

// Only the translation of the placement is set; a rotation or scale already there remains. Fewer
// than three points are accepted, but IsValidFeature then stays false.
std::int16_t MakePolygonFeature(SurfaceFeature& feature, const DynamicArray& points, Fixed x, Fixed y) {
  // More points than a file holds are refused; the outline is copied first:
  // when it cannot be, nothing has changed.
  if (points.ArrayCount() > kMaxWordCount) return kStreamCountTooLarge;
  if (feature.outline == nullptr) return kArrayOutOfMemory;
  if (const std::int16_t result = points.ArrayCopyTo(*feature.outline); result != kArrayOk) return result;
  feature.kind = kFeatureKindPolygon;
  feature.subkind = 1;
  if (feature.placement != nullptr) SetTransformTranslation2D(*feature.placement, x, y);
  feature.color = RGBColor{0, 0, 0};
  feature.opacity = 0xFFFF;
  feature.RefreshFeature();
  return kArrayOk;
}

// An index equal to the count is allowed and puts the point at the end.
void InsertFeaturePoint(SurfaceFeature& feature, std::int32_t index, FixedPoint point) {
  // A point beyond what a file can hold is refused.
  if (feature.outline == nullptr || index < 0 || index > feature.outline->ArrayCount() ||
      feature.outline->ArrayCount() >= kMaxWordCount)
    return;
  if (InsertValue(*feature.outline, index, point) != kArrayOk) return;
  feature.RefreshFeature();
}

// A polygon keeps at least three points, so a triangle is left as it is.
void DeleteFeatureVertex(SurfaceFeature& feature, std::int32_t index) {
  const std::int32_t count = FeaturePointCount(feature);
  if (index < 0 || index >= count || count <= 3) return;
  static_cast<void>(feature.outline->ArrayRemoveAt(index));  // the index was checked
  feature.RefreshFeature();
}

// Adds n copies of the last point, so 4 points and n = 2 give 6, of which the last three coincide.
// The limit is tested by subtraction because count + n could overflow for a huge n.
void AppendFeaturePoints(SurfaceFeature& feature, std::int32_t n) {
  const std::int32_t count = FeaturePointCount(feature);
  if (n < 0 || count == 0 || n > kMaxWordCount - count) return;
  // Taken by value, since reserving room may move the block a reference would point into.
  const FixedPoint last = PointAt(*feature.outline, count - 1);
  // All the points or none.
  if (ArrayReserve(*feature.outline, n) != kArrayOk) return;
  for (std::int32_t i = 0; i < n; ++i) static_cast<void>(AppendValue(*feature.outline, last));
}

// At least three points must remain: of 5 points, 2 can go and a request for 3 is refused. With
// fewer than three points to begin with, even n = 0 returns here.
void RemoveLastFeaturePoints(SurfaceFeature& feature, std::int32_t n) {
  const std::int32_t count = FeaturePointCount(feature);
  if (n < 0 || n > count - 3) return;
  static_cast<void>(feature.outline->ArraySetCount(count - n));  // shrinking keeps the block
}

// The shift is in the outline's own coordinates, before the placement applies: under a placement
// scale of 2 the vertex moves twice as far on the surface.
void MoveFeatureVertex(SurfaceFeature& feature, std::int32_t index, Fixed dx, Fixed dy) {
  if (index < 0 || index >= FeaturePointCount(feature)) return;
  FixedPoint& p = PointAt(*feature.outline, index);
  p = {FixedAdd(p.x, dx), FixedAdd(p.y, dy)};
  feature.RefreshFeature();
}

void MoveFeatureEdge(SurfaceFeature& feature, std::int32_t index, Fixed dx, Fixed dy) {
  const std::int32_t count = FeaturePointCount(feature);
  if (index < 0 || index >= count) return;
  // Edge i joins point i to the next one, and the modulo closes the ring: with 4 points, edge 3
  // moves points 3 and 0.
  for (const std::int32_t i : {index, (index + 1) % count}) {
    FixedPoint& p = PointAt(*feature.outline, i);
    p = {FixedAdd(p.x, dx), FixedAdd(p.y, dy)};
  }
  feature.RefreshFeature();
}

// Moves the placement and leaves the outline points alone, unlike the vertex and edge moves.
void MoveFeature(SurfaceFeature& feature, Fixed dx, Fixed dy) {
  if (feature.placement == nullptr) return;
  MoveTransform2D(*feature.placement, dx, dy);
  feature.RefreshFeature();
}

void SetFeaturePosition(SurfaceFeature& feature, Fixed x, Fixed y) {
  if (feature.placement == nullptr) return;
  SetTransformTranslation2D(*feature.placement, x, y);
  feature.RefreshFeature();
}

void RotateFeatureAbout(SurfaceFeature& feature, Fixed angle, const FixedPoint& centre) {
  if (feature.placement == nullptr) return;
  RotateTransform2DAbout(*feature.placement, angle, centre);
  feature.RefreshFeature();
}

void SetFeatureAngle(SurfaceFeature& feature, Fixed angle) {
  if (feature.placement == nullptr) return;
  SetTransformAngle2D(*feature.placement, angle);
  feature.RefreshFeature();
}

void ScaleFeatureAbout(SurfaceFeature& feature, const FixedPoint& factors, const FixedPoint& centre) {
  if (feature.placement == nullptr) return;
  ScaleTransform2DAbout(*feature.placement, factors, centre);
  feature.RefreshFeature();
}

// Factors of opposite sign mirror the feature; ComputeFeatureVertices then corrects the winding
// during the refresh.
void SetFeatureScale(SurfaceFeature& feature, const FixedPoint& factors) {
  if (feature.placement == nullptr) return;
  SetTransformScale2D(*feature.placement, factors.x, factors.y);
  feature.RefreshFeature();
}

// Scales the outline and the translation together, so the feature grows about the surface's origin
// while its own rotation and scale stay. With factor 2, point (1, 3) and translation (5, 0) become
// (2, 6) and (10, 0). The derived arrays are not refreshed.
void ScaleFeature(SurfaceFeature& feature, Fixed factor) {
  for (std::int32_t i = 0; i < FeaturePointCount(feature); ++i) {
    FixedPoint& p = PointAt(*feature.outline, i);
    p = {FixedMul(p.x, factor), FixedMul(p.y, factor)};
  }
  if (feature.placement == nullptr) return;
  const FixedPoint t = GetTransformTranslation2D(*feature.placement);
  SetTransformTranslation2D(*feature.placement, FixedMul(t.x, factor), FixedMul(t.y, factor));
}

// Works like the Fixed overload, but the ratio stays a double and is not first rounded to 1/65536
// steps.
void ScaleFeature(SurfaceFeature& feature, double ratio) {
  for (std::int32_t i = 0; i < FeaturePointCount(feature); ++i) {
    FixedPoint& p = PointAt(*feature.outline, i);
    p = {FixedScaledBy(p.x, ratio), FixedScaledBy(p.y, ratio)};
  }
  if (feature.placement == nullptr) return;
  const FixedPoint t = GetTransformTranslation2D(*feature.placement);
  SetTransformTranslation2D(*feature.placement, FixedScaledBy(t.x, ratio), FixedScaledBy(t.y, ratio));
}

// This decides whether a loaded feature is kept: an outline emptied after damage fails the point
// count.
bool IsValidFeature(const SurfaceFeature& feature) {
  return feature.kind == kFeatureKindPolygon && FeaturePointCount(feature) > 2;
}

bool FeatureHasScale(const SurfaceFeature& feature) {
  if (feature.placement == nullptr) return false;
  const FixedVector3& s = feature.placement->scale;
  return s.x != FixedOne || s.y != FixedOne || s.z != FixedOne;
}

bool FeatureHasRotation(const SurfaceFeature& feature) {
  if (feature.placement == nullptr) return false;
  const FixedVector3& r = feature.placement->rotation;
  return r.x != 0 || r.y != 0 || r.z != 0;
}

bool IsFeatureSubkind3(const SurfaceFeature& feature) {
  return feature.kind == kFeatureKindPolygon && feature.subkind == 3;
}

// Coverage is brought up to date only below the opaque threshold; an opaque feature keeps the
// coverage it had. The lit colours depend on the base colour, so shading follows.
void SetFeatureColor(SurfaceFeature& feature, const RGBColor& color, std::uint16_t opacity) {
  feature.color = color;
  feature.opacity = opacity;
  if (opacity < kOpaqueThreshold) UpdateFeatureCoverage(feature);
  ShadeFeature(feature);
}

void SetFeatureTexture(SurfaceFeature& feature, TextureEntry* entry) {
  if (entry == feature.texture) return;
  AttachFeatureTexture(feature, entry);
  ComputeFeatureTexCoords(feature);
}

// Keeps the entries' user lists in step with the texture pointer: the old entry loses the feature
// before the new one gains it. A null entry detaches the texture and leaves the old coordinates in
// place.
void AttachFeatureTexture(SurfaceFeature& feature, TextureEntry* entry) {
  if (entry == feature.texture) return;
  if (feature.texture != nullptr) static_cast<void>(RemoveTextureUserFeature(*feature.texture, &feature));
  // A failed count (no picture, a pending entry) still keeps the reference.
  if (entry != nullptr) static_cast<void>(AddTextureUserFeature(*entry, &feature));
  feature.texture = entry;
  ComputeFeatureTexCoords(feature);
}

void ComputeFeatureTexCoords(SurfaceFeature& feature) {
  if (feature.texture == nullptr || feature.surface == nullptr || feature.surface->owner == nullptr ||
      feature.outline == nullptr)
    return;
  const ScaleFactor* units = EffectiveUnits(*feature.surface->owner);
  if (units == nullptr) return;
  // The array leaves texCoords for the call, and whatever coords holds afterwards is put back. A
  // return between the two steps would leak it.
  DynamicArray* coords = feature.texCoords.release();
  MapOutlineToEntry(*feature.texture, *feature.outline, coords, GetScaleFactor(*units));
  feature.texCoords.reset(coords);
}

// Takes each outline point through two placements: the feature's, which works within the plane,
// and then the surface's, with z = 0, into the object's space.
void ComputeFeatureVertices(SurfaceFeature& feature) {
  if (feature.surface == nullptr || feature.surface->placement == nullptr || feature.placement == nullptr ||
      feature.objectVertices == nullptr)
    return;
  DynamicArray& vertices = *feature.objectVertices;
  // Vertices that cannot all be stored leave none: the feature is not drawn.
  if (vertices.ArraySetCount(0) != kArrayOk) return;
  if (ArrayReserve(vertices, FeaturePointCount(feature)) != kArrayOk) return;
  for (std::int32_t i = 0; i < FeaturePointCount(feature); ++i) {
    const FixedPoint p = TransformPoint2D(*feature.placement, PointAt(*feature.outline, i));
    static_cast<void>(AppendValue(vertices, TransformPoint(*feature.surface->placement, {p.x, p.y, 0})));
  }
  // A mirroring placement would turn the winding round.
  const FixedPoint scale = GetTransformScale2D(*feature.placement);
  // Only one negative factor mirrors: (-1, 1) reverses the order, while (-1, -1) is a half turn
  // and keeps it.
  if ((scale.x < 0) != (scale.y < 0)) vertices.ArrayReverse();
}

// Starts from the object vertices, so ComputeFeatureVertices has to run first. If the render
// record or world placement is missing, the previous world vertices stay.
void ComputeFeatureWorldVertices(SurfaceFeature& feature) {
  if (feature.surface == nullptr || feature.surface->owner == nullptr || feature.worldVertices == nullptr ||
      feature.objectVertices == nullptr)
    return;
  const ModelObject& owner = *feature.surface->owner;
  const ObjectRenderData* record = RenderRecordAt(owner, 0);
  if (record == nullptr || owner.worldPlacement == nullptr) return;
  DynamicArray& world = *feature.worldVertices;
  // As for the object's vertices: all of them, or none.
  if (world.ArraySetCount(0) != kArrayOk) return;
  if (ArrayReserve(world, feature.objectVertices->ArrayCount()) != kArrayOk) return;
  for (std::int32_t i = 0; i < feature.objectVertices->ArrayCount(); ++i)
    static_cast<void>(
        AppendValue(world, TransformPoint(*owner.worldPlacement, ArrayAt<FixedVector3>(*feature.objectVertices, i))));
  // The object vertices already allow for the feature's own mirroring, so only that of the render
  // record is left to undo.
  if (record->mirrored != 0) world.ArrayReverse();
}

// Widens the box passed in and does not reset it, so several features can be gathered into one
// box. Modes other than kLocalBounds use the world vertices.
void AddFeatureVertexBounds(const SurfaceFeature& feature, ShortVector3& min, ShortVector3& max, std::int16_t mode) {
  const DynamicArray* vertices = mode == kLocalBounds ? feature.objectVertices.get() : feature.worldVertices.get();
  // Fixed values reach a little beyond the 16-bit range: the box stops at its ends.
  auto clamp = [](std::int32_t v) { return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); };
  auto widen = [&](std::int16_t& lo, std::int16_t& hi, Fixed v) {
    // The low end rounds down and the high end up, so the whole-number box encloses the vertex:
    // 2.5 gives 2 and 3, and -2.5 gives -3 and -2.
    const std::int16_t whole = clamp(v >> 16);
    const std::int16_t upper = clamp((v >> 16) + ((v & 0xFFFF) != 0 ? 1 : 0));
    if (whole < lo) lo = whole;
    if (upper > hi) hi = upper;
  };
  for (std::int32_t i = 0; i < ArrayCountOf(vertices); ++i) {
    const FixedVector3& v = ArrayAt<FixedVector3>(*vertices, i);
    widen(min.x, max.x, v.x);
    widen(min.y, max.y, v.y);
    widen(min.z, max.z, v.z);
  }
}

// Needs the render item of the surface's face for its world normal; without one the lit colours
// stay as they were.
void ShadeFeature(SurfaceFeature& feature) {
  if (feature.surface == nullptr || feature.surface->owner == nullptr) return;
  ModelObject& owner = *feature.surface->owner;
  const RenderItem* item = ObjectFace(owner, SurfaceFaceIndex(*feature.surface));
  if (item == nullptr) return;
  const ShortVector3 n = item->worldNormal;
  const ShortVector3 against{static_cast<std::int16_t>(-n.x), static_cast<std::int16_t>(-n.y),
                             static_cast<std::int16_t>(-n.z)};
  const LightList* lightsA = EffectiveLights(owner);
  // The two results differ in lights and in direction: A uses the owner's lights with the reversed
  // normal, B the container's with the normal itself. Without a container both use the owner's
  // lights.
  const LightList* lightsB = owner.container != nullptr ? EffectiveLights(*owner.container) : lightsA;
  LightFace(lightsA, feature.color, against, feature.litColorA, feature.shadeLevelA);
  LightFace(lightsB, feature.color, n, feature.litColorB, feature.shadeLevelB);
}

}  // namespace qc
