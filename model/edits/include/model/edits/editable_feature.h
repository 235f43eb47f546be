// The surfaces and features of an editor document's model. A feature keeps
// its lock and hide flags and takes the surface editor's edits in the plane
// of its face by its sub-kind: a free polygon moves its points, a rectangle
// stays an axis-aligned rectangle and a circle a circle about the feature's
// origin. Its outlines in the views and in the surface editor are the
// object editors', reached through the feature view services.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/fixed.h"
#include "framework/typed_array.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"

namespace qc {

class LayerListItem;
struct ObjectOutline;
struct ViewGeometry;

// The surface editor's screen form of an outline, which the object editors
// define; a feature or surface open for editing owns one.
class EditableFeature;
class EditorOutline {
 public:
  virtual ~EditorOutline() = default;
  // A surface's outline gives a feature added to the open surface its
  // outline in the same view, on the side it went to.
  virtual void FeatureAdded(EditableFeature& /*feature*/, FaceSide /*side*/) {}
};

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
  // The base defaults, no flags, no per-view outlines.
  void InitFeature() override;
  // The base refresh; the per-view outlines take the new vertices, and
  // every outline goes stale.
  void RefreshFeature() override;

  std::uint8_t flags = 0;  // kFeatureLocked, kFeatureHidden
  ArrayPtr viewOutlines;   // ObjectOutline*, by view index; null entries for views without one
  // While its surface is open in the surface editor: the outline in the
  // face's frame with the owner's scale and shear, and its screen form.
  ArrayPtr editorPoints;  // FixedPoint
  std::unique_ptr<EditorOutline> editorOutline;
  // The layer current where the feature was made; the document's, kept
  // and never read.
  const LayerListItem* layer = nullptr;

 protected:
  // Frees the per-view outlines.
  ~EditableFeature() override;
};

// A surface of an editable object: its features are editable features.
// While it is open in the surface editor it keeps its own outline there.
class EditableSurface : public Surface {
 public:
  SurfaceFeature* NewFeature() override;
  // The base's add; on a surface open for editing the feature gets its
  // editor outline too (EditorOutline::FeatureAdded).
  void AddFeature(SurfaceFeature& feature, FaceSide side) override;

  ArrayPtr editorPoints;  // FixedPoint, while open
  std::unique_ptr<EditorOutline> editorOutline;
};

inline EditableSurface* AsEditableSurface(Surface* surface) { return dynamic_cast<EditableSurface*>(surface); }
inline void SetFeatureLayer(EditableFeature& feature, const LayerListItem* layer) { feature.layer = layer; }

// The feature's outline for the view, or null; made (all its vertices, in
// order) when there is none. Null when memory runs out.
ObjectOutline* EnsureFeatureViewOutline(EditableFeature& feature, const ViewGeometry& view);
ObjectOutline* FeatureViewOutline(const EditableFeature& feature, const ViewGeometry& view);
void FreeFeatureViewOutline(EditableFeature& feature, const ViewGeometry& view);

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
