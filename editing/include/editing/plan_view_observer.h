// The walk observer of an editor document as the plan views see it: a
// marker (the document's 16 x 16 picture with a line in the viewing
// direction) drawn inverting, so that drawing it again erases it; a press
// test that snaps onto it; its angles in radians for the observer tools;
// moves by an offset; and the rubber bands of the two observer tools.
// Everything draws on the drawing layer's current port, in the view's pane
// pixels (view units less the view's scroll origin).
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/short_types.h"
#include "geometry/view_geometry.h"
#include "render/path_observer.h"

namespace qc {

// The program font's marker glyphs: for views along z, and for side views.
inline constexpr std::uint8_t kMarkerGlyphAlongZ = 134;
inline constexpr std::uint8_t kMarkerGlyphSide = 135;

// The plan views' observer tools.
inline constexpr std::int16_t kToolPlaceObserver = 10;
inline constexpr std::int16_t kToolAimObserver = 11;

// How far from the marker's centre a press still hits it, in pixels.
inline constexpr std::int16_t kMarkerHitReach = 8;

class PlanViewObserver : public PathObserver {
 public:
  // The path observer's set-up, then the marker glyph numbers.
  [[nodiscard]] std::int16_t InitObserver(ModelRootHolder* holder) override;

  std::uint8_t markerGlyphs[2] = {};

 protected:
  ~PlanViewObserver() override = default;
};

// Where a model position shows in the view, in pane pixels (the low 16 bits
// of the 32-bit difference).
ScreenPoint ObserverViewPoint(const ViewGeometry& view, const FixedVector3& position);

// 1 when the point lies within kMarkerHitReach of the marker in both
// directions; the point then becomes the marker's centre. Else 0.
std::int16_t HitObserverMarker(const PlanViewObserver& observer, ScreenPoint& point, const ViewGeometry& view);

// Roll, pitch and heading in radians; and set from radians, keeping the
// position as the previous one.
void ObserverAnglesRadians(const PlanViewObserver& observer, FixedVector3& angles);
void SetObserverAnglesRadians(PlanViewObserver& observer, Fixed roll, Fixed pitch, Fixed heading);
// Moves by the offset, keeping the angles as the previous ones; while
// recording, the new place joins the path.
void MoveObserverByOffset(PlanViewObserver& observer, const FixedVector3& offset);

// The band of a tool at the point: an octagon of 16 pixels for placing, a
// line from the marker for aiming, nothing for other tools. The caller sets
// the drawing mode.
void DrawObserverToolFeedback(const PlanViewObserver& observer, const ViewGeometry& view, ScreenPoint point,
                              std::int16_t tool);

// The marker at the current place, inverting.
void DrawObserverMarker(const PlanViewObserver& observer, const ViewGeometry& view);
// The marker at the previous place (which erases it there), then at the
// current one.
void RedrawObserverMarker(const PlanViewObserver& observer, const ViewGeometry& view);
// One marker at the angles (1/256 turn) and position given, in the current
// drawing mode.
void DrawObserverMarkerAt(const PlanViewObserver& observer, const ViewGeometry& view, std::int16_t roll,
                          std::int16_t pitch, std::int16_t heading, const FixedVector3& position);

}  // namespace qc
