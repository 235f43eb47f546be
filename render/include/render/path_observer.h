// The walk observer of a document: an observer that keeps its position and
// angles a second time in Fixed together with the ones before the latest
// change (the plan views erase the old marker from them), and the path of
// points it records.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/typed_array.h"
#include "render/observer.h"

namespace qc {

class ModelDocument;

// One point of a recorded path: a position in model units and the angles in
// 1/256 turn, both with fractions.
class PathPoint : public Streamable {
 public:
  FixedVector3 position{};
  FixedVector3 angles{};
};

class PathObserver : public Observer {
 public:
  // No document, the observer's own set-up, not recording, every Fixed
  // copy zero and an empty path.
  [[nodiscard]] std::int16_t InitObserver(ModelRootHolder* holder) override;
  // Frees the path, then the observer.
  void CleanupObserver() override;
  // The setters keep the previous Fixed copies and store the new whole
  // values before the observer's own step.
  void SetObserverPosition(std::int16_t x, std::int16_t y, std::int16_t z) override;
  // Rounded to the nearest unit (halves up), saturated to 16 bits.
  void SetObserverPositionFixed(Fixed x, Fixed y, Fixed z) override;
  void SetObserverAngles(std::int16_t roll, std::int16_t pitch, std::int16_t heading) override;
  // The moves keep the previous Fixed copies, take the observer's new whole
  // values afterwards and, while recording, add the new place to the path.
  void LevelObserver() override;
  void MoveObserver(std::int16_t forward, std::int16_t sideways, std::int16_t rise, std::int16_t turnHeading,
                    std::int16_t turnPitch, std::int16_t turnRoll) override;
  void MoveObserverWithCollision(std::int16_t forward, std::int16_t sideways, std::int16_t rise,
                                 std::int16_t turnHeading, std::int16_t turnPitch, std::int16_t turnRoll) override;

  // One step of the walk by amounts with fractions: `move` forward,
  // sideways and up in model units along the heading, `turn` heading, pitch
  // and roll in 1/256 turn. The Fixed place keeps the fractions, so that
  // small steps add up, and the observer stands at its nearest whole place;
  // a collision leaves the whole place it stopped at. The angles are kept
  // modulo 256. While recording, the place joins the path.
  virtual void StepObserver(const FixedVector3& move, const FixedVector3& turn, bool collisions);

  ModelDocument* document = nullptr;  // not owned
  OwningArrayPtr<PathPoint> points;
  FixedVector3 positionFixed{};
  FixedVector3 previousPositionFixed{};
  FixedVector3 anglesFixed{};  // roll, pitch, heading; not reduced modulo 256
  FixedVector3 previousAnglesFixed{};
  std::int16_t recording = 0;
  std::int16_t playbackIndex = 0;

 protected:
  ~PathObserver() override = default;
};

void SetObserverDocument(PathObserver& observer, ModelDocument* document);
// Each angle rounded as the position is, then set.
void SetAnglesRounded(PathObserver& observer, Fixed roll, Fixed pitch, Fixed heading);
// Position and angles; while recording, the place joins the path.
void MoveObserverTo(PathObserver& observer, const FixedVector3& position, const FixedVector3& angles);
// The Fixed position, and the angles in radians (2 pi / 256 as the Fixed 1609).
void ObserverPlacementRadians(const PathObserver& observer, FixedVector3& position, FixedVector3& angles);
// The most points a path holds: the model file counts them in 16 bits, and
// a reader that takes the count as signed must read it whole. Recording
// goes on past it without adding points.
inline constexpr std::int32_t kMaxPathPoints = 32767;

// Appends the current Fixed position and angles to the path; 0, or -108
// when the point could not be had or the path is full (it is then as it
// was).
[[nodiscard]] std::int16_t RecordPathPoint(PathObserver& observer);
void ClearPath(PathObserver& observer);
// Recording on or off; `clear` 1 empties the path first.
void SetRecording(PathObserver& observer, std::int16_t flag, std::int16_t clear);
// Shows the path's point `index` (clamped into the path). 0, or 1 after a
// beep when the path is empty (nothing shown) or the index was outside it.
[[nodiscard]] std::int16_t StartPlayback(PathObserver& observer, std::int16_t index);

// The "QPRF" payload: version 1, the Fixed position, the angles in radians
// (with pi as the Fixed 205887), focal length, film width, the number of
// points and each point (StreamPathPoint). Reading a later version changes
// nothing; a lens the lens pane cannot show becomes 35 mm on 36 mm film; the
// count is unsigned and never more than the chunk holds nor than a full
// path (kMaxPathPoints), and reading stops at the first failure, keeping the
// whole points before it. 0, or the first failure (-108 when a point cannot
// be made, kStreamCountTooLarge for a count past a full path).
[[nodiscard]] std::int16_t StreamPathObserver(PathObserver& observer, Stream& stream);
// A point's position (typed 107) and its angles in radians (typed 108).
[[nodiscard]] std::int16_t StreamPathPoint(PathPoint& point, Stream& stream);

}  // namespace qc
