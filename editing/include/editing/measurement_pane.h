// MeasurementPane: the readouts of what the user is doing in an editing
// window: the mouse position in view and model coordinates, how far a drag
// went, its length and angle, the scale of a resize and the model's extent
// along the depth axis. Each readout is a MeasureField, a one-line text with
// a one-letter label; the window chooses which fields show and passes a
// MeasurementRecord whenever the mouse moves or a drag changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/dialog_item.h"
#include "framework/fixed.h"
#include "framework/pane.h"
#include "geometry/units_format.h"

namespace qc {

struct ViewGeometry;
class WindowContent;

// The pane kind by which the pane asks its window for its rectangle.
inline constexpr std::int16_t kMeasurePaneKind = 8;
inline constexpr std::int16_t kMeasureFieldCount = 20;
inline constexpr std::int16_t kMeasureRowsMax = 8;
// The force flag: every shown field redraws, changed or not.
inline constexpr std::uint8_t kMeasureForce = 0x01;

// Field kinds (the readouts' table).
inline constexpr std::int16_t kMeasureH = 0, kMeasureV = 1, kMeasureDeltaH = 2, kMeasureDeltaV = 3;
inline constexpr std::int16_t kMeasureX = 4, kMeasureY = 5, kMeasureZ = 6;
inline constexpr std::int16_t kMeasureDeltaX = 7, kMeasureDeltaY = 8, kMeasureDeltaZ = 9;
inline constexpr std::int16_t kMeasureLength = 10, kMeasureAngle = 11, kMeasureDeltaAngle = 12;
inline constexpr std::int16_t kMeasureScaleH = 13, kMeasureScaleV = 14;
inline constexpr std::int16_t kMeasureScaleX = 15, kMeasureScaleY = 16, kMeasureScaleZ = 17;
inline constexpr std::int16_t kMeasureDepthFrom = 18, kMeasureDepthSize = 19;

// What the windows and rulers pass; points in model units.
struct MeasurementRecord {
  FixedVector3 start{};
  FixedVector3 current{};
  FixedVector3 angles{};  // the third is the angle of a rotation, degrees
  FixedVector3 reference{};  // the far corner of what is being resized
  std::uint8_t force = 0;
};

// A window that keeps its own copy of the depth box (the View windows)
// gives it through this; other windows' fields show the new-model defaults'
// box.
class MeasureDepthSource {
 public:
  virtual void ViewWindowDepthRange(FixedVector3* from, FixedVector3* to) = 0;

 protected:
  ~MeasureDepthSource() = default;
};

class MeasureField : public StaticTextItem {
 public:
  // MeasureFieldInit: the kind, its label and delta mark; value 0.
  explicit MeasureField(std::int16_t fieldKind);
  // DrawMeasureField: the frame, the label left of it, the delta mark.
  void Draw() override;
  // MeasureFieldNoClick.
  std::int16_t MouseDown(ScreenPoint point, std::int32_t flags) override;
  // The value the record gives this field; the base gives the stored value.
  virtual Fixed Value(const MeasurementRecord& record, const ViewGeometry* view);

  WindowContent* target = nullptr;
  Fixed value = 0;  // the value last shown
  std::int16_t kind;
  std::int16_t deltaMark;
  std::int16_t shown = 1;
  std::string valueText;  // the text last shown
};

// The measurement pane's layout: a count (at most 8) and the field kinds
// of the rows, top first.
struct MeasureLayout {
  std::int16_t count = 0;
  std::int16_t kinds[kMeasureRowsMax]{};
  friend bool operator==(const MeasureLayout&, const MeasureLayout&) = default;
};

class MeasurementPane : public Pane {
 public:
  MeasurementPane();
  ~MeasurementPane() override;
  void Init(std::uint16_t paneFlags) override;
  // DrawMeasurementPane.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // MeasurementLayoutRect: the bottom 83 pixels of the window's kind 8.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;

  WindowContent* target = nullptr;
  const ViewGeometry* view = nullptr;
  UnitsFormat horizontalUnits{};
  UnitsFormat verticalUnits{};
  UnitsFormat lengthUnits{};
  UnitsFormat angleUnits{};
  UnitsFormat percentUnits{};
  // Every field in kind order; the pane's item list holds the shown ones.
  std::array<std::unique_ptr<MeasureField>, kMeasureFieldCount> fields;
  MeasureLayout layout{};
};

// The new field of that kind (0 to 19), null for other kinds.
std::unique_ptr<MeasureField> MakeMeasureField(std::int16_t kind);
void SetMeasureTarget(MeasurementPane& pane, WindowContent* window);
void SetMeasureObject(MeasurementPane& pane, const ViewGeometry* view);
// Into the horizontal, vertical and other-length formats.
void SetMeasureUnits(MeasurementPane& pane, const UnitsFormat& units);
// Positions are shown from the rulers' zero points; differences are not.
void SetMeasureOrigin(MeasurementPane& pane, Fixed horizontalOrigin, Fixed verticalOrigin);
void SetMeasureLayout(MeasurementPane& pane, const MeasureLayout& choice);
// The rectangle of row `row` in pane coordinates.
ScreenRect MeasureRowRect(const MeasurementPane& pane, std::int16_t row);
// Shows the record's values in the shown fields that changed (every one
// with the force flag); nothing while the pane has no window.
void RefreshMeasurements(MeasurementPane& pane, const MeasurementRecord& record);
// The text a field of that kind shows for the value.
std::string FormatMeasure(const MeasurementPane& pane, std::int16_t kind, Fixed value);

}  // namespace qc
