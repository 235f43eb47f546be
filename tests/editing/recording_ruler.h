// A ruler stand-in for the model window's tests: it keeps what the window
// sets, answers from that, logs the calls that tell a story and counts its
// fits. Its rectangle in the window is given, and its cursor tick reads a
// pixel as the model value of the same number.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "editing/window_ruler.h"
#include "framework/dynamic_array.h"
#include "geometry/units_format.h"

namespace qc::test {

// Takes the ruler's place and keeps each setting in a public field, so that a test can read what
// the window set or plant what the window will read. Most getters just return those fields,
// without drawing or measuring anything. Zooms are the exception: a requested zoom is logged and
// also turned into a full ruler state by StateFor, while a state set directly replaces the old one
// and is not logged.
class RecordingRuler : public WindowRuler {
 public:
  void Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) override {
    // The incoming rectangle is overwritten with the given place, so a test sets place before the
    // window lays out its panes.
    if (rect != nullptr) *rect = place;
  }
  void Draw(std::int16_t, std::int16_t, std::int16_t) override {}
  void FitToWindow() override {
    ++fits;
    // The base call keeps the pane's own fitting at work; the counter only adds to it.
    Pane::FitToWindow();
  }

  void RulerSetOwner(ModelWindow* window) override { owner = window; }
  // Only the pointer is kept, so the geometry must outlive its use here, and later changes to it
  // show through.
  void RulerSetView(const ViewGeometry* geometry) override { view = geometry; }
  void RulerSetAxis(std::int16_t a) override { axis = a; }
  std::int16_t RulerAxis() const override { return axis; }
  void SetRulerOrientation(std::int16_t o) override { orientation = o; }
  void RulerSetDirection(std::int16_t d) override { direction = d; }
  std::int16_t RulerDirection() const override { return direction; }

  void SetRulerZoom(double z) override {
    asked.push_back(z);
    state = StateFor(z);
  }
  double RulerZoom() const override { return state.zoom; }
  WindowRulerState GetRulerState() const override { return state; }
  void SetRulerState(const WindowRulerState& s) override { state = s; }
  void SetRulerZero(Fixed z) override { zero = z; }
  Fixed RulerZero() const override { return zero; }
  // The origin is accepted as it is and returned unchanged, with no rounding or limit.
  Fixed SetRulerOrigin(Fixed o) override { return origin = o; }
  Fixed RulerMinorStep() const override { return FixedOne; }
  void SetRulerUnits(const UnitsFormat& u) override { units = u; }

  const DynamicArray* RulerTicks() const override { return &ticks; }
  const DynamicArray* RulerGuides() const override { return &guides; }
  const RulerMarker* RulerActiveMarker() const override { return nullptr; }
  Fixed MoveRulerCursorTick(std::int16_t pixel, std::int16_t show) override {
    cursorShown = show;
    // Pixel 25 reads as the fixed value 25.0, whatever the zoom, origin or show flag.
    return static_cast<Fixed>(pixel) * FixedOne;
  }
  void FreeRulerHandles() override { handles.clear(); }
  void AddRulerGuideMarker(RulerMarker* marker, std::int16_t d, ModelWindow*) override {
    // The marker is borrowed, not owned: freeing the handles empties this list and deletes no
    // marker.
    handles.push_back({marker, d});
  }

  void SetRulerBackColor(RGBColor c) override { back = c; }
  RGBColor RulerMarkerDefaultColor() const override { return markerDefault; }
  void SetRulerMarkerDefaultColor(RGBColor c) override { markerDefault = c; }
  // The mask keeps the index inside the four colours, so kind 4 shares the slot of kind 0.
  RGBColor RulerMarkerColorOfKind(std::int16_t k) const override { return markerColors[k & 3]; }
  void SetRulerMarkerColors(std::int16_t k, RGBColor c) override { markerColors[k & 3] = c; }
  void SetRulerDisplayFlags(std::int16_t f, std::int16_t which) override {
    if (which == kWindowRulerSnapping) snapping = f;
    else shown = f;
  }
  std::int16_t RulerDisplayFlags() const override { return shown; }
  std::int16_t RulerSnapping() const override { return snapping; }

  // The forms of a zoom as the drawing pane keeps them.
  static WindowRulerState StateFor(double z) {
    WindowRulerState s;
    s.zoom = z;
    s.scale = FixedFromDouble(z);
    double r = 1.0 / z;
    std::int16_t k = 0;
    // Doubles 1/z until it reaches 512 or ten doublings are done, which keeps more fraction bits
    // in the fixed factor. Zoom 1 gives shift 9 and factor 512; zoom 4 stops at shift 10 with 256.
    while (r < 512.0 && k < 10) {
      ++k;
      r *= 2.0;
    }
    s.inverseShift = k;
    // Dividing the factor by two to the power of the shift gives 1/z again, so the two fields must
    // be used together.
    s.inverseFactor = FixedFromDouble(std::ldexp(1.0 / z, k));
    return s;
  }

  struct Handle {
    RulerMarker* marker;
    std::int16_t direction;
  };
  ScreenRect place{};
  ModelWindow* owner = nullptr;
  const ViewGeometry* view = nullptr;
  std::int16_t axis = 0, orientation = 1, direction = kWindowRulerNormal;
  WindowRulerState state = StateFor(1.0);
  std::vector<double> asked;
  Fixed zero = 0, origin = 0;
  UnitsFormat units{};
  DynamicArray ticks{0, 8, 4};
  DynamicArray guides{0, static_cast<std::int32_t>(sizeof(void*)), 4};
  // Starts at -1, which tells a tick that was never moved from one moved with show 0.
  std::int16_t cursorShown = -1;
  std::vector<Handle> handles;
  RGBColor back{}, markerDefault{};
  RGBColor markerColors[4]{};
  std::int16_t shown = 0, snapping = 0;
  int fits = 0;
};

}  // namespace qc::test
