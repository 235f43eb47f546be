// The surfaces and features of an editor document's model. A feature keeps
// its lock and hide flags and takes the surface editor's edits in the plane
// of its face by its sub-kind: a free polygon moves its points, a rectangle
// stays an axis-aligned rectangle and a circle a circle about the feature's
// origin. Its outlines in the views and in the surface editor are the
// object editors', reached through the feature view services.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/fixed.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"

namespace qc {

// The flags byte of an editable feature.
inline constexpr std::uint8_t kFeatureLocked = 0x01;
inline constexpr std::uint8_t kFeatureHidden = 0x02;

// Sub-kinds, as the surface editor's tools make them.
inline constexpr std::int16_t kFeatureFreePolygon = 1;
inline constexpr std::int16_t kFeatureRectangle = 2;
inline constexpr std::int16_t kFeatureCircle = 3;

// The hit states a feature's outline is given.
inline constexpr std::int16_t kFeatureHitNone = 0;
inline constexpr std::int16_t kFeatureHitWhole = 8;

class EditableFeature : public SurfaceFeature {
 public:
  // The base defaults and no flags.
  void InitFeature() override;
  // The base refresh, then the feature's outlines go stale.
  void RefreshFeature() override;

  std::uint8_t flags = 0;  // kFeatureLocked, kFeatureHidden

 protected:
  ~EditableFeature() override = default;
};

// A surface of an editable object: its features are editable features.
class EditableSurface : public Surface {
 public:
  SurfaceFeature* NewFeature() override;
};

inline EditableFeature* AsEditableFeature(SurfaceFeature* feature) { return dynamic_cast<EditableFeature*>(feature); }
inline std::uint8_t EditableFeatureFlags(const EditableFeature& feature) { return feature.flags; }
inline void SetEditableFeatureFlags(EditableFeature& feature, std::uint8_t flags) { feature.flags = flags; }

// Through the feature view services; nothing without them.
void SetFeatureHit(SurfaceFeature& feature, std::int16_t hit);
void RefreshFeatureOutlines(SurfaceFeature& feature, std::int16_t stale);

// The first side list that holds the feature, or none.
std::optional<FaceSide> FeatureSideIndex(const Surface& surface, const SurfaceFeature& feature);
// The feature's place in its side list, or -1.
std::int32_t FeatureIndexInSide(const Surface& surface, const SurfaceFeature& feature);
// Adds the feature to the side list through the surface's add-feature
// operation, at `index` (at the end for -1 or an index beyond it). 0, or -1
// when the surface did not take it.
[[nodiscard]] std::int16_t PutFeatureInSide(Surface& surface, SurfaceFeature& feature, FaceSide side, std::int32_t index);
// Takes the feature out of its side list and puts it into `side` at
// `index` (at the end for -1). -1 with nothing changed when no side list
// holds the feature or the side is not one.
[[nodiscard]] std::int16_t MoveFeatureToSide(Surface& surface, SurfaceFeature& feature, FaceSide side, std::int32_t index = -1);
// Moves the feature within its side list by `step` places toward the end
// (the front); +32000 and -32000 move it to the end and to the start. -1
// with nothing changed when no side list holds it.
[[nodiscard]] std::int16_t ReorderSurfaceFeature(Surface& surface, SurfaceFeature& feature, std::int32_t step);

// The edits of the surface editor. Offsets and points are in the face's
// plane; the vertex edits take them into the feature's own frame through
// its placement.
// Moves the placement. 0.
std::int16_t MoveEditableFeature(EditableFeature& feature, const FixedPoint& offset);
// Inserts the point after vertex `index` (a rectangle becomes a free
// polygon, a circle is rebuilt from vertex 0 with one point more). The
// index, or -1 when nothing was inserted.
std::int16_t InsertEditableFeatureVertex(EditableFeature& feature, const FixedPoint& point, std::int16_t index);
// Deletes vertex `index` and gives back the point that inserting it after
// vertex index - 1 puts back: a polygon's deleted vertex, a circle's vertex
// 0, from which the circle is rebuilt with one point fewer. The index (0
// for a circle), or -1 with nothing deleted when fewer than four vertices
// remain.
std::int16_t DeleteEditableFeatureVertex(EditableFeature& feature, FixedPoint& point, std::int16_t index);
// Drags the edge from vertex `index` to the next: a polygon moves both
// ends, a rectangle's edge moves only across itself, a circle takes the
// radius of the edge's moved midpoint. The edge's index afterwards.
std::int16_t DragFeatureEdge(EditableFeature& feature, const FixedPoint& offset, std::int16_t index);
// Drags vertex `index`: a polygon moves it alone, a rectangle's neighbours
// follow, a circle is rebuilt through it. The vertex's index afterwards.
std::int16_t DragFeatureVertex(EditableFeature& feature, const FixedPoint& offset, std::int16_t index);
// Vertex `index` of a rectangle or circle moved by the offset in the
// feature's frame, the shape kept; an outline that turned over is reversed
// and the index mirrored. The vertex's index afterwards. Does not refresh.
std::int16_t ReshapeFeature(EditableFeature& feature, const FixedPoint& offset, std::int16_t index);

}  // namespace qc
