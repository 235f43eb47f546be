// A drawing view that logs each protocol call (answering as a case needs)
// in a shown window, with a window stand-in that logs what the pane asks of
// it: the tool it hands out, the swaps, zooms, messages and layouts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../framework/window_fixture.h"
#include "editing/drawing_view.h"
#include "framework/item_list.h"
#include "model/records/preference_set.h"
#include "w16test/image.h"
#include "plan_view_canvas.h"
#include "w16test/running.h"

namespace qc::test {

// The sides are left, top, right and bottom. RecordingWindow gives this place to the drawing pane,
// and Pixels reads only its upper left 300 by 200.
inline constexpr ScreenRect kViewPlace{0, 0, 400, 300};

// Except for PressHit, the overrides replace the base class's work, so a test sees which call was
// made and not its usual effect.
class RecordingView : public DrawingView {
 public:
  void ComputeDrag(ScreenPoint p, std::int32_t, std::int16_t phase) override {
    Log("ComputeDrag " + std::to_string(phase) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  std::int16_t PressHit(ScreenPoint p, std::int32_t f) override {
    Log("PressHit");
    // The base still runs for its effects on the view, but its answer is dropped: the test decides
    // through pressHit what was hit.
    DrawingView::PressHit(p, f);
    // With an answer of 8 the list of action objects must not be empty. When the base found none,
    // the view's own address stands in as an object; it is kept in a member because ArrayAppend
    // takes the address of the element.
    if (pressHit == 8 && actionObjects->ArrayCount() == 0) (void)actionObjects->ArrayAppend(&someObject);
    return pressHit;
  }
  std::int16_t DrawDragFeedback(std::int32_t) override {
    Log("DrawDragFeedback");
    // An inverted square at the previous point, so that the pixels show
    // whether every band drawn was taken away.
    const ScreenPoint p = tracking[kPointPrevious];
    // For a previous point of (100, 50) the frame runs from (96, 46) to (104, 54). The casts are
    // needed because the sums are int and braces refuse a narrowing conversion.
    FrameRect({static_cast<std::int16_t>(p.x - 4), static_cast<std::int16_t>(p.y - 4),
               static_cast<std::int16_t>(p.x + 4), static_cast<std::int16_t>(p.y + 4)});
    return 1;
  }
  void FinishDrag(std::int32_t) override { Log("FinishDrag"); }
  std::int16_t EditCommand(std::int32_t code, std::int32_t) override {
    Log("EditCommand " + Code(code));
    return editAnswer;
  }
  void FinishCreation(ScreenPoint, std::int32_t) override {
    Log("FinishCreation");
    // The points are copied out by value, so a test can compare them after the view has moved on;
    // only the latest creation is kept.
    created.clear();
    for (std::int32_t i = 0; i < outlineModelPoints->ArrayCount(); ++i)
      created.push_back(*static_cast<const FixedPoint*>(outlineModelPoints->ArrayElementAddress(i)));
  }
  void GroupSelection(std::int16_t g) override { Log("GroupSelection " + std::to_string(g)); }
  void SelectAll(std::int16_t s) override { Log("SelectAll " + std::to_string(s)); }
  void MarqueeSelect(const ScreenRect&, std::int32_t) override { Log("MarqueeSelect"); }
  void SetSelectionColor(RGBColor c) override { Log("SetSelectionColor " + std::to_string(c.red)); }
  void SetSelectionOpacity(std::uint16_t o) override { Log("SetSelectionOpacity " + std::to_string(o)); }
  void SetSelectionSides(std::int16_t n, std::int16_t s) override {
    Log("SetSelectionSides " + std::to_string(n) + " " + std::to_string(s));
  }
  void ResetTransforms(std::int16_t t) override { Log("ResetTransforms " + std::to_string(t)); }
  void HideOrLock(std::int16_t w, std::int32_t, std::int16_t on) override {
    Log("HideOrLock " + std::to_string(w) + " " + std::to_string(on));
  }

  // Unpacks a four-character code from the highest byte down, with shifts of 24, 16, 8 and 0:
  // 0x636F7079 gives "copy". The mask removes the sign bits that a negative code would shift in.
  static std::string Code(std::int32_t code) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    return s;
  }
  void Log(const std::string& line) { calls.push_back(line); }
  // Counts the lines that begin with the prefix, since rfind from position 0 can match only there.
  // "HideOrLock 1" therefore counts both "HideOrLock 1 0" and "HideOrLock 1 1", and a short number
  // also matches longer ones that start with it.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<FixedPoint> created;
  std::int16_t pressHit = 0;
  std::int16_t editAnswer = 0;
  void* someObject = this;
};

// The message's third argument is not kept. The defaulted comparison lets a test compare whole
// vectors of messages.
struct WindowMessage {
  std::int16_t kind, code;
  friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};

// Its "rulers" give a pane point as the model point of the same numbers.
class RecordingWindow : public DrawingViewWindow {
 public:
  std::int16_t Tool() override { return tool; }
  void ToolClick(std::int32_t flags, std::int16_t mode) override { swaps.push_back({flags, mode}); }
  FixedPoint TrackPointer(ScreenPoint p, Fixed*) override {
    return {static_cast<Fixed>(p.x) << 16, static_cast<Fixed>(p.y) << 16};
  }
  void PointerLeft() override { ++pointerLeft; }
  void SetMeasureLayout(const MeasureLayout& layout) override { layouts.push_back(layout); }
  std::int16_t WindowKind() override { return kind; }
  std::int16_t PolygonSides() override { return sides; }
  RGBColor SwatchColor() override { return swatch; }
  void SetZoomKeepingCentre(double z) override { zooms.push_back(z); }
  void Message(std::int16_t k, std::int16_t c, std::int16_t) override { messages.push_back({k, c}); }
  FixedPoint PassOrigin(FixedPoint origin) override { return origin; }
  void ViewDrawn() override { ++drawn; }
  // The top is 1000 and the bottom -1000, so y grows upwards here, unlike in the pane's own
  // coordinates.
  ScreenRect ScrollLimits() override { return {-1000, 1000, 1000, -1000}; }
  void OpenLightingEditor() override { ++lightingEditors; }
  PreferenceSet* Preferences() override { return &preferences; }
  GraphicsPort* MarkerPicture(std::int16_t index) override {
    // The index must be 0 to 3. The request is logged even when the marker is null, which all four
    // are until a test sets them.
    pictures.push_back(index);
    return markers[index];
  }
  void PaneRect(ScreenRect* rect, std::int16_t kind) override {
    *rect = kind == kPaneKindDrawing ? kViewPlace : ScreenRect{400, 300, 416, 316};
  }

  std::int16_t tool = kToolPointer;
  std::int16_t kind = 46;
  std::int16_t sides = 3;
  // The red part is 4660 in decimal, the number SetSelectionColor would log for this colour.
  RGBColor swatch{0x1234, 0, 0};
  std::vector<std::pair<std::int32_t, std::int16_t>> swaps;
  std::vector<MeasureLayout> layouts;
  std::vector<double> zooms;
  std::vector<WindowMessage> messages;
  int pointerLeft = 0, drawn = 0, lightingEditors = 0;
  PreferenceSet preferences;
  GraphicsPort* markers[4]{};
  std::vector<std::int16_t> pictures;  // the indices asked for
};

class DrawingViewTest : public qc::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The preferences are filled before the view is attached, so that the view never gets a
    // half-made set from its window.
    ASSERT_EQ(MakePreferenceSet(owner.preferences), 0);
    window = MakeWindow(kDocumentWindowStyle, {20, 20, 440, 340});
    view = new RecordingView;
    view->Init(kPaneVerticalBar | kPaneHorizontalBar);
    AttachDrawingView(*view, &owner);
    AddPane(*window, view);
    view->SetZoom(1.0);
    view->SetUpScrollBars();
    // Waiting messages are handled before the log is cleared, so a test starts with no calls from
    // the set-up. The counters in owner are not reset; a test compares them with a value taken
    // first.
    w16::testing::Pump();
    view->calls.clear();
  }
  void TearDown() override {
    WindowDestroy(window);
    WindowTest::TearDown();
  }

  // A press, moves through the points and a release, as the pane gets them.
  void Gesture(std::int16_t tool, const std::vector<ScreenPoint>& path, std::int32_t flags = 0) {
    owner.tool = tool;
    view->MouseDown(path.front(), flags | kMouseButtonHeld);
    for (std::size_t i = 1; i < path.size(); ++i) view->MouseMoved(path[i], flags | kMouseButtonHeld, true);
    view->MouseUp(path.back(), flags);
  }
  void Click(std::int16_t tool, ScreenPoint p, std::int32_t flags = 0) { Gesture(tool, {p}, flags); }

  w16::testing::Image Pixels() {
    const w16::HDC dc = w16::GetDC(view->childWindow);
    // A pixel at (x, y) is found at y * width + x, so tests may look only at x below 300 and y
    // below 200.
    w16::testing::Image image = w16::testing::ReadDC(dc, {0, 0, 300, 200});
    w16::ReleaseDC(view->childWindow, dc);
    return image;
  }

  // The view is attached to this object's address; as a member it outlives the window, which
  // TearDown destroys.
  RecordingWindow owner;
  Window* window = nullptr;
  RecordingView* view = nullptr;
};

// Turns whole numbers into fixed point with 16 fraction bits: Whole(100, 50) is {6553600,
// 3276800}.
inline FixedPoint Whole(int x, int y) { return {static_cast<Fixed>(x) << 16, static_cast<Fixed>(y) << 16}; }

}  // namespace qc::test
