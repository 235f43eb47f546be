// The rulers beside an editing window's drawing pane, as the model window
// uses them: a pane along one model axis that keeps the window's zoom and
// zero point, shows ticks, a cursor tick and markers, and reports the
// pointer in model units. The model window makes its two rulers through the
// maker the program installs.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/pane.h"
#include "framework/rgb_color.h"

namespace qc {

class DynamicArray;
class ModelWindow;
class RulerMarker;
struct UnitsFormat;
struct ViewGeometry;

// The orientations and directions of a ruler.
inline constexpr std::int16_t kWindowRulerHorizontal = 1;
inline constexpr std::int16_t kWindowRulerVertical = 2;
inline constexpr std::int16_t kWindowRulerNormal = 4;
inline constexpr std::int16_t kWindowRulerReversed = 8;
// Which display word SetRulerDisplayFlags sets.
inline constexpr std::int16_t kWindowRulerShownParts = 1;
inline constexpr std::int16_t kWindowRulerSnapping = 4;

// The zoom as the ruler settled it, in the forms the drawing pane keeps.
struct WindowRulerState {
  double zoom = 1.0;  // pixels per model unit
  Fixed scale = FixedOne;
  Fixed inverseFactor = FixedOne;
  std::int16_t inverseShift = 0;
};

class WindowRuler : public Pane {
 public:
  virtual void RulerSetOwner(ModelWindow* owner) = 0;
  virtual void RulerSetView(const ViewGeometry* view) = 0;
  // The model axis measured: 1 x, 2 y, 3 z.
  virtual void RulerSetAxis(std::int16_t axis) = 0;
  virtual std::int16_t RulerAxis() const = 0;
  virtual void SetRulerOrientation(std::int16_t orientation) = 0;
  virtual void RulerSetDirection(std::int16_t direction) = 0;
  virtual std::int16_t RulerDirection() const = 0;

  // The ruler may round the zoom to its tick spacing.
  virtual void SetRulerZoom(double zoom) = 0;
  virtual double RulerZoom() const = 0;
  virtual WindowRulerState GetRulerState() const = 0;
  virtual void SetRulerState(const WindowRulerState& state) = 0;
  // The model value shown as 0.
  virtual void SetRulerZero(Fixed zero) = 0;
  virtual Fixed RulerZero() const = 0;
  // The scroll origin along the ruler; the answer is the origin the ruler
  // keeps (it may align it to its ticks).
  virtual Fixed SetRulerOrigin(Fixed origin) = 0;
  // The minor tick step in model units: the grid of the plan views.
  virtual Fixed RulerMinorStep() const = 0;
  virtual void SetRulerUnits(const UnitsFormat& units) = 0;

  // The ticks (RulerEntry), the guide markers shown (RulerMarker pointers)
  // and the marker being dragged, or none.
  virtual const DynamicArray* RulerTicks() const = 0;
  virtual const DynamicArray* RulerGuides() const = 0;
  virtual const RulerMarker* RulerActiveMarker() const = 0;
  // Moves the cursor tick to the pixel (shown or taken away) and gives its
  // model value, snapped when the ruler snaps.
  virtual Fixed MoveRulerCursorTick(std::int16_t pixel, std::int16_t show) = 0;
  virtual void FreeRulerHandles() = 0;
  virtual void AddRulerGuideMarker(RulerMarker* marker, std::int16_t direction, ModelWindow* window) = 0;

  virtual void SetRulerBackColor(RGBColor colour) = 0;
  virtual RGBColor RulerMarkerDefaultColor() const = 0;
  virtual void SetRulerMarkerDefaultColor(RGBColor colour) = 0;
  virtual RGBColor RulerMarkerColorOfKind(std::int16_t markerKind) const = 0;
  virtual void SetRulerMarkerColors(std::int16_t markerKind, RGBColor colour) = 0;
  // which kWindowRulerShownParts: the parts shown; kWindowRulerSnapping: 1 to snap.
  virtual void SetRulerDisplayFlags(std::int16_t flags, std::int16_t which) = 0;
  virtual std::int16_t RulerDisplayFlags() const = 0;
  virtual std::int16_t RulerSnapping() const = 0;
};

// A new ruler, initialised with flags 0, or none.
using WindowRulerMaker = WindowRuler* (*)();
// Null removes the maker; a model window made without one has no rulers.
void SetWindowRulerMaker(WindowRulerMaker maker);
WindowRulerMaker TheWindowRulerMaker();

}  // namespace qc
