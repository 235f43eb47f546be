// The rulers: the tick step chosen for a zoom, the conversions and the
// snapping, marker drags through the input script with their undo groups,
// the origin reset, the depth ruler's paced page steps, and the pictures of
// a horizontal and a vertical ruler.
#include "editing/ruler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../framework/window_fixture.h"
#include "editing/ruler_corner_pane.h"
#include "editing/view_ruler.h"
#include "framework/four_char_code.h"
#include "framework/typed_array.h"
#include "model/undo/undo_group.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/sound.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

// The codes are cast to signed 32-bit values because the tests hand them straight to
// Ruler::Command, with no menu in between.
constexpr std::int32_t kOrgn = static_cast<std::int32_t>(FourCharCode("ORGN"));
constexpr std::int32_t kUndo = static_cast<std::int32_t>(FourCharCode("UNDO"));

// A Fixed keeps its whole part in the upper sixteen bits, so n must stay between -32768 and 32767.
// Halves and quarters are added in the tests as raw bits: 0x8000 is 0.5 and 0x4000 is 0.25.
Fixed Whole(int n) { return static_cast<Fixed>(n * FixedOne); }

// UnitsFormatCreate fills the format before the kind is chosen, so two results differ in nothing
// but what SetKind changes.
UnitsFormat Units(std::int16_t kind) {
  UnitsFormat units{};
  UnitsFormatCreate(units);
  UnitsSetKind(units, kind);
  return units;
}

// What a window with rulers is asked; it owns the guide markers.
class RecordingOwner : public RulerOwner {
 public:
  // Frees the markers still in the array when the test ends. A marker that an edit has taken out
  // again is not freed here. The body runs before the array member is destroyed, so the pointers
  // can still be read.
  ~RecordingOwner() {
    for (std::int32_t i = 0; i < guides.ArrayCount(); ++i) RulerMarkerFree(PointerAt<RulerMarker>(&guides, i));
  }
  void DrawCursorLine(std::int16_t pixel, std::int16_t, std::int16_t style) override {
    lines.push_back({pixel, style});
  }
  // Keeps the x value alone. The test that reads a reported value uses the horizontal ruler; the
  // depth ruler's test asks just whether the list is empty.
  void RulerReport(const MeasurementRecord& record) override { reports.push_back(record.current.x); }
  void RulerReportEnd() override { ++reportEnds; }
  void SetMeasureLayout(const MeasureLayout& layout) override { layouts.push_back(layout); }
  void MarkerChanged(std::int16_t kind, RulerMarker* marker) override { changes.push_back({kind, marker}); }
  void ScrollView(std::int16_t h, std::int16_t v) override { scrolls.push_back({h, v}); }
  std::int16_t WindowKind() override { return kind; }
  // Hands out the array itself, not a copy: guides that a drag or an undo adds or removes show up
  // directly in the counts the tests check.
  DynamicArray* GuideMarkers() override { return &guides; }
  RGBColor GuideColor() override { return guideColor; }
  // With both pointers set, each ruler is the other's partner. Tests that make a single ruler
  // leave both null, and the answer is then null: no partner.
  Ruler* PartnerRuler(const Ruler& ruler) override { return &ruler == first ? second : first; }
  std::int16_t OwnerState() override { return state; }
  // The top, 100, is the larger number here, since depths grow upward. GetExtent has to turn this
  // into a rectangle with top -100 and bottom 100.
  void DepthExtent(ScreenRect* extent) override { *extent = {0, 100, 0, -100}; }
  void RulerToPlanView(std::int16_t axis) override { planViewAxes.push_back(axis); }
  void SizeCheck(ScreenPoint p) override { sizeChecks.push_back(p); }

  // Puts a marker into the document's array and nowhere else. No ruler has a handle for it until
  // AddRulerGuideMarker is called. Axis 1 is the horizontal ruler's and 2 the vertical one's.
  RulerMarker* AddGuide(Fixed position, std::int16_t axis) {
    auto* marker = new RulerMarker;
    marker->position = position;
    marker->axis = axis;
    (void)guides.ArrayAppend(&marker);
    return marker;
  }
  RulerMarker* Guide(std::int32_t i) { return PointerAt<RulerMarker>(&guides, i); }

  DynamicArray guides{0, sizeof(RulerMarker*), 4};
  std::int16_t kind = 46;
  std::int16_t state = 1;
  RGBColor guideColor{0, 0x8000, 0xFFFF};
  Ruler* first = nullptr;
  Ruler* second = nullptr;
  struct LineCall {
    std::int16_t pixel, style;
  };
  struct Change {
    std::int16_t kind;
    RulerMarker* marker;
  };
  std::vector<LineCall> lines;
  std::vector<Fixed> reports;
  std::vector<MeasureLayout> layouts;
  std::vector<Change> changes;
  std::vector<ScreenPoint> scrolls;
  std::vector<std::int16_t> planViewAxes;
  std::vector<ScreenPoint> sizeChecks;
  int reportEnds = 0;
};

// A ruler made as a window makes it, without a window.
void MakeRuler(Ruler& ruler, RecordingOwner& owner, std::int16_t orientation, std::int16_t unitKind) {
  // The ruler keeps the pointer to its owner, so the callers declare the owner first and it is
  // destroyed last. The content rectangle is not set here; a test that depends on the ruler's
  // width sets it before the zoom.
  ruler.Init(0);
  RulerSetOwner(ruler, &owner);
  SetRulerOrientation(ruler, orientation);
  SetRulerUnits(ruler, Units(unitKind));
}

// ---- The step choice ----

struct StepCase {
  const char* name;
  std::int16_t unitKind;
  // The zoom handed to SetRulerZoom, in pixels per unit of the chosen kind.
  double asked;
  double zoom;           // what the ruler uses
  Fixed step;
  // The pixels between two major ticks, which is the zoom used times the step: 20 pixels an inch
  // times 6 inches gives 120.
  std::int16_t spacing;
  std::int16_t subdivisions;
  // One when the asked zoom fits no step and is clamped, otherwise zero.
  int beeps;
};

// The alert sound needs a session.
class RulerStepTest : public WindowTest {};

TEST_F(RulerStepTest, TheStepIsTheFirstWhoseMajorTicksLieFiftyToHundredThirtyPixelsApart) {
  // For an inch at 20, the steps 1 and 2 give 20 and 40 pixels, below 50, so 6 is taken with 120.
  // At 300 even the smallest step is too wide and the zoom falls to 130. At 0.001 the largest
  // step, 6000, would give 6 pixels, so the zoom is raised to 50/6000.
  const StepCase cases[] = {
      {"inch at 100", UnitInch, 100, 100, Whole(1), 100, 8, 0},
      {"inch at 20: 1 and 2 too close", UnitInch, 20, 20, Whole(6), 120, 12, 0},
      {"inch at 300 clamps and beeps", UnitInch, 300, 130, Whole(1), 130, 8, 1},
      {"inch: ']' from 65 is taken at 130", UnitInch, 130, 130, Whole(1), 130, 8, 0},
      {"inch: exactly 50 is taken", UnitInch, 25, 25, Whole(2), 50, 8, 0},
      {"inch far out clamps at the last step", UnitInch, 0.001, 50.0 / 6000, Whole(6000), 50, 10, 1},
      {"foot at 100: a half foot", UnitFoot, 100, 100, 0x8000, 50, 12, 0},
      {"foot at 1: fifty feet", UnitFoot, 1, 1, Whole(50), 50, 10, 0},
      {"mile at 100: a half mile", UnitMile, 100, 100, 0x8000, 50, 10, 0},
      {"metre at 3: twenty", UnitMetre, 3, 3, Whole(20), 60, 10, 0},
      {"metre at 200 clamps and beeps", UnitMetre, 200, 130, Whole(1), 130, 10, 1},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new owner and ruler for each row, so that a zoom clamped in one row cannot influence the
    // step chosen in the next.
    RecordingOwner owner;
    Ruler ruler;
    MakeRuler(ruler, owner, kRulerHorizontal, c.unitKind);
    // The beep counter is not reset between rows, so the difference around the call is what gets
    // compared.
    const int beeps = w16::testing::Beeps();
    const double used = SetRulerZoom(ruler, c.asked);
    // The returned double is compared closely, while the zoom read back from the ruler gets a
    // wider tolerance. A caller that asked for too much learns the zoom in use from the return
    // value.
    EXPECT_NEAR(used, c.zoom, 1e-9);
    EXPECT_NEAR(RulerZoom(ruler), c.zoom, 1e-4);
    EXPECT_EQ(ruler.tickStep.step, c.step);
    EXPECT_EQ(ruler.majorSpacing, c.spacing);
    EXPECT_EQ(ruler.tickStep.subdivisions, c.subdivisions);
    EXPECT_EQ(w16::testing::Beeps() - beeps, c.beeps);
  }
}

TEST_F(RulerStepTest, AtAHundredPixelsPerInchEighthsLieTwelveAndAHalfPixelsApartWithTheHalfMedium) {
  RecordingOwner owner;
  Ruler ruler;
  MakeRuler(ruler, owner, kRulerHorizontal, UnitInch);
  // There is no window to lay the pane out, so the width is given by hand. It has to come before
  // SetRulerZoom, because the ticks are read right after that call without a separate
  // BuildRulerTicks.
  ruler.content = {0, 0, 400, 21};
  SetRulerZoom(ruler, 100);
  std::vector<std::int16_t> positions, kinds;
  for (std::int32_t i = 0; i < ruler.ticks.ArrayCount(); ++i) {
    positions.push_back(ArrayAt<RulerTick>(ruler.ticks, i).position);
    kinds.push_back(ArrayAt<RulerTick>(ruler.ticks, i).kind);
  }
  // The slices below run up to index 17. With fewer ticks their iterators would pass the end of
  // the vectors, so the test must stop here.
  ASSERT_GE(positions.size(), 18u);
  // The first tick is the major tick before pixel 0.
  EXPECT_EQ(positions[0], -100);
  // Eight subdivisions follow the major tick at -100, so index 8 is the major tick at pixel 0 and
  // index 16 the one at 100.
  const std::vector<std::int16_t> eighths(positions.begin() + 8, positions.begin() + 17);
  EXPECT_EQ(eighths, (std::vector<std::int16_t>{0, 13, 25, 38, 50, 63, 75, 88, 100}));
  const std::vector<std::int16_t> eighthKinds(kinds.begin() + 8, kinds.begin() + 17);
  EXPECT_EQ(eighthKinds, (std::vector<std::int16_t>{kTickMajor, kTickMinor, kTickMinor, kTickMinor, kTickMedium,
                                                     kTickMinor, kTickMinor, kTickMinor, kTickMajor}));
}

// ---- Conversions, origin and snapping ----

TEST(RulerValueTest, PixelsRoundHalvesUpAreNegatedDownwardAndClampToSixteenBits) {
  RecordingOwner owner;
  Ruler across, down;
  MakeRuler(across, owner, kRulerHorizontal, UnitMetre);
  MakeRuler(down, owner, kRulerVertical, UnitMetre);
  struct Case {
    Fixed value;
    std::int16_t across, down;
  };
  // At 2 pixels a metre a value of 0.75 (0xC000) is 1.5 pixels. This test runs without a session,
  // so the zoom must be one that is taken without the alert sound.
  for (Ruler* r : {&across, &down}) SetRulerZoom(*r, 2.0);
  const Case cases[] = {
      {0xC000, 2, -2},                 // 1.5 pixels round up
      {0xBFFF, 1, -1},                 // just below a half
      {-0xC000, -1, 1},                // -1.5 rounds up to -1, then turns over
      {Whole(20000), 32767, -32767},   // clamped
      {Whole(-20000), -32767, 32767},
  };
  // Rounding comes before the sign is turned for the vertical ruler: -1.5 becomes -1 and then 1,
  // where the other order would give 2. The clamp is 32767 on both sides, so turning the sign
  // cannot overflow sixteen bits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RulerValueToPixel(across, c.value, false), c.across);
    EXPECT_EQ(RulerValueToPixel(down, c.value, false), c.down);
  }
  // Relative to the origin, which lies on a whole pixel of the major ticks.
  SetRulerOrigin(across, Whole(10));
  // The value 15 lies 5 metres after the origin 10, which is 10 pixels at this zoom. The way back
  // must give exactly 15 again.
  EXPECT_EQ(RulerValueToPixel(across, Whole(15), true), 10);
  EXPECT_EQ(RulerPixelToValue(across, 10, true), Whole(15));
}

TEST(RulerValueTest, TheOriginIsNudgedSoThatMajorTicksFallOnWholePixels) {
  RecordingOwner owner;
  Ruler ruler;
  MakeRuler(ruler, owner, kRulerHorizontal, UnitInch);
  ruler.content = {0, 0, 400, 21};
  SetRulerZoom(ruler, 100);  // a major tick every inch, 100 pixels
  const Fixed origin = SetRulerOrigin(ruler, Whole(2) + 0x4000);  // 2.25
  // The base is the major tick at or before the origin. With the origin at 2.25 inches that is 2,
  // a quarter inch or 25 pixels before the pane's edge; 3 then falls on -25 + 100 = 75.
  EXPECT_EQ(ruler.basePixel, -25);
  EXPECT_EQ(ruler.baseValue, Whole(2));
  EXPECT_EQ(RulerValueToPixel(ruler, Whole(3), true), 75);
  // The function returns the origin after the nudge, which may differ from the 2.25 asked for. The
  // tolerance of 0.01 inch is one pixel at this zoom.
  EXPECT_NEAR(FixedToDouble(origin), 2.25, 0.01);
  // A zero between makes the ticks lie at its multiples.
  SetRulerZero(ruler, 0x8000);
  // With the zero at 0.5 the major ticks lie at 0.5, 1.5, 2.5 and so on. The last one before the
  // origin 2.25 is 1.5, and 2.5 follows it at pixel 25.
  EXPECT_EQ(ruler.baseValue, Whole(1) + 0x8000);
  EXPECT_EQ(RulerValueToPixel(ruler, Whole(2) + 0x8000, true), 25);
}

TEST(RulerSnapTest, APixelSnapsToTheNearerTickAndToTheLaterOneAtATie) {
  RecordingOwner owner;
  Ruler ruler;
  MakeRuler(ruler, owner, kRulerHorizontal, UnitInch);
  ruler.content = {0, 0, 400, 21};
  SetRulerZoom(ruler, 10);  // 6 inches every 60 pixels, a tick every 5 pixels (half an inch)
  // In the snapping mode the second argument is a switch, 1 for on and 0 for off. With
  // kRulerFlagsSet it is the set of parts to show, and setting those further down leaves the
  // snapping on.
  SetRulerDisplayFlags(ruler, 1, kRulerFlagsSnapping);
  struct Case {
    std::int16_t pixel, snapped;
    Fixed value;
  };
  const Case cases[] = {
      {11, 10, Whole(1)},            // nearer the earlier
      {13, 15, Whole(1) + 0x8000},   // nearer the later
      {12, 10, Whole(1)},            // 2 from 10, 3 from 15
      {0, 0, 0},
      {60, 60, Whole(6)},
      {-3, -5, -0x8000},             // before the pane, on the base tick's steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixel);
    // The call writes the snapped pixel back through the pointer, so it is given a copy and the
    // table stays as it is.
    std::int16_t pixel = c.pixel;
    EXPECT_EQ(SnapRulerPosition(ruler, &pixel), c.value);
    EXPECT_EQ(pixel, c.snapped);
  }
  // A tie between a tick and a guide 2 pixels after it.
  RulerMarker* guide = owner.AddGuide(Whole(2) + 0x3333, 1);  // about pixel 22
  SetRulerDisplayFlags(ruler, kRulerShowTicks | kRulerShowStrip | kRulerShowGuides, kRulerFlagsSet);
  ASSERT_TRUE(AddRulerGuideMarker(ruler, guide));
  // The guide is attached first and the ticks are built after it, so that the snapping below can
  // find the guide among them.
  BuildRulerTicks(ruler);
  std::int16_t between = 21;  // 1 from the tick at 20, 1 from the guide at 22
  // At equal distance the later candidate wins, here the guide. The value returned is the guide's
  // own stored position of about 2.2 inches, not one worked out again from pixel 22.
  EXPECT_EQ(SnapRulerPosition(ruler, &between), guide->position);
  EXPECT_EQ(between, 22);
  // Without snapping a pixel off the ticks gives its own value.
  SetRulerDisplayFlags(ruler, 0, kRulerFlagsSnapping);
  std::int16_t off = 12;
  EXPECT_EQ(SnapRulerPosition(ruler, &off), RulerPixelToValue(ruler, 12, true));
  EXPECT_EQ(off, 12);
  // Beyond the ruler's length the pixel stops at it.
  std::int16_t far = 30000;
  (void)SnapRulerPosition(ruler, &far);
  // The limit holds even though the snapping was switched off above.
  EXPECT_EQ(far, ruler.rulerLength);
}

TEST(RulerLifeTest, ARulerGoneDuringADragFromItsEndBoxTakesTheNewGuideWithIt) {
  RecordingOwner owner;
  {
    // The inner block ends the ruler's life while the button is still down, before the owner's
    // array is looked at.
    Ruler ruler;
    MakeRuler(ruler, owner, kRulerHorizontal, UnitInch);
    ruler.content = {0, 0, 400, 21};
    SetRulerDisplayFlags(ruler, kRulerShowTicks | kRulerShowStrip | kRulerShowGuides, kRulerFlagsSet);
    SetRulerZoom(ruler, 10);
    // The press is passed to the ruler directly, without a window. Pixel 390 of 400 falls in the
    // end box, as the guide kind of the pressed handle confirms.
    ruler.MouseDown({390, 15}, kMouseButtonHeld);
    ASSERT_NE(ruler.pressedHandle, nullptr);
    EXPECT_EQ(RulerMarkerKind(*ruler.pressedHandle->marker), kMarkerGuide);
  }
  // The document never had it (the sanitizer build reports it if lost).
  EXPECT_EQ(owner.guides.ArrayCount(), 0);
}

// ---- Drags through the input script ----

constexpr ScreenRect kClient{20, 20, 440, 340};
constexpr std::uint8_t kAllMarkers = kRulerShowTicks | kRulerShowStrip | kRulerShowGuides | kRulerShowOrigin |
                                     kRulerShowSpan | kRulerGuideLines;

class RulerDragTest : public WindowTest {
 protected:
  // Both rulers get the same units, flags and snapping; the second is then turned into the
  // vertical one with axis 2. They are made known to the owner as partners, which the reset of
  // both origins depends on.
  void SetUp() override {
    WindowTest::SetUp();
    window_ = MakeWindow(kDocumentWindowStyle, kClient);
    for (Ruler* r : {&across_, &down_}) {
      r->Init(0);
      RulerSetOwner(*r, &owner_);
      SetRulerUnits(*r, Units(UnitInch));
      SetRulerDisplayFlags(*r, kAllMarkers, kRulerFlagsSet);
      SetRulerDisplayFlags(*r, 1, kRulerFlagsSnapping);
    }
    RulerSetAxis(down_, 2);
    SetRulerOrientation(down_, kRulerVertical);
    owner_.first = &across_;
    owner_.second = &down_;
    AddPane(*window_, &across_);
    AddPane(*window_, &down_);
    for (Ruler* r : {&across_, &down_}) SetRulerZoom(*r, 10);  // a tick every 5 pixels, half an inch
    w16::testing::Pump();
    // Opens an empty group so that there is a current group from the start. GroupKind dereferences
    // it, and a drag that records something shows as a change of kind.
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
  }
  void TearDown() override {
    // The panes are the test's: the window lets them go first.
    RemovePane(*window_, &across_);
    RemovePane(*window_, &down_);
    WindowDestroy(window_);
    // The undo list goes while the owner and the rulers still exist, since they are members and
    // are destroyed after TearDown.
    ReleaseUndoList();
    WindowTest::TearDown();
  }

  // Along the horizontal ruler at a row of the marker strip.
  void DragAcross(const std::vector<int>& xs) {
    // The numbers are client pixels of the ruler: the first is where the button goes down, the
    // last where it is released. At 10 pixels an inch a release at 100 means the value 10.
    std::vector<w16::POINT> path;
    for (const int x : xs) path.push_back({x, kStripRow});
    w16::testing::Drag(across_.childWindow, path);
    w16::testing::Pump();
  }
  // Five pixels inside the box's left edge. It is asked of the ruler, so that a change of the
  // layout does not break the drags.
  int EndBoxX() const { return RulerEndBoxRect(across_).left + 5; }
  // Sets a guide up without an undo group, so a test starts with the guide in place and the group
  // still empty. A failed assertion here leaves this helper, not the test that called it.
  void AddGuide(Fixed at) {
    RulerMarker* marker = owner_.AddGuide(at, 1);
    ASSERT_TRUE(AddRulerGuideMarker(across_, marker));
    BuildRulerTicks(across_);
  }
  std::int16_t GroupKind() const { return GetUndoGroupKind(*CurrentUndoGroup()); }

  static constexpr int kStripRow = 15;
  // Declared before the rulers that point to it, so that it is destroyed after them.
  RecordingOwner owner_;
  Ruler across_, down_;
  Window* window_ = nullptr;
};

TEST_F(RulerDragTest, AGuideDraggedOutOfTheEndBoxIsAddedAndUndoTakesItAwayAndBringsItBack) {
  DragAcross({EndBoxX(), 300, 200, 100});
  ASSERT_EQ(owner_.guides.ArrayCount(), 1);
  RulerMarker* guide = owner_.Guide(0);
  EXPECT_EQ(guide->position, Whole(10));  // pixel 100 at 10 pixels an inch
  EXPECT_EQ(guide->axis, 1);
  // The new marker takes its colour from the owner's GuideColor.
  EXPECT_EQ(guide->color, owner_.guideColor);
  EXPECT_EQ(GroupKind(), kUndoRulerMarkers);
  ASSERT_EQ(across_.guideHandles.ArrayCount(), 1);
  ASSERT_FALSE(owner_.changes.empty());
  EXPECT_EQ(owner_.changes.back().kind, kMarkerGuide);
  // The guide line ended where the marker went.
  ASSERT_FALSE(owner_.lines.empty());
  EXPECT_EQ(owner_.lines.back().style, kCursorLineEnd);
  EXPECT_EQ(owner_.lines.back().pixel, 100);

  // Command answers 1 when the ruler carried the command out and 0 when it did not. An undo leaves
  // the inverted group as the current one, so the same command sent again redoes the drag.
  EXPECT_EQ(across_.Command(kUndo, 0), 1);
  EXPECT_EQ(owner_.guides.ArrayCount(), 0);
  EXPECT_EQ(across_.guideHandles.ArrayCount(), 0);
  EXPECT_EQ(across_.Command(kUndo, 0), 1);
  ASSERT_EQ(owner_.guides.ArrayCount(), 1);
  EXPECT_EQ(owner_.Guide(0)->position, Whole(10));
  EXPECT_EQ(across_.guideHandles.ArrayCount(), 1);
  // The vertical ruler's axis is not the group's.
  EXPECT_EQ(down_.Command(kUndo, 0), 0);
}

// A new guide starts at the value 0, so that a release at the zero's pixel
// is a move all the same: it is added wherever it is released.
TEST_F(RulerDragTest, AGuideDraggedOutOfTheEndBoxToTheZeroIsAdded) {
  static_cast<void>(SetRulerOrigin(across_, Whole(-10)));  // the zero at pixel 100
  BuildRulerTicks(across_);
  DragAcross({EndBoxX(), 300, 150, 100});
  ASSERT_EQ(owner_.guides.ArrayCount(), 1);
  EXPECT_EQ(owner_.Guide(0)->position, 0);
  EXPECT_EQ(across_.guideHandles.ArrayCount(), 1);
  // Put back where it was pressed, it was never made.
  DragAcross({EndBoxX(), 300, EndBoxX()});
  EXPECT_EQ(owner_.guides.ArrayCount(), 1);
}

TEST_F(RulerDragTest, OnTheVerticalRulerValuesFallDownward) {
  // On this ruler the end box is found by its top, and the points of the drag change in y while x
  // stays on the marker strip.
  const int endBoxY = RulerEndBoxRect(down_).top + 5;
  w16::testing::Drag(down_.childWindow, {{kStripRow, endBoxY}, {kStripRow, 150}, {kStripRow, 100}});
  w16::testing::Pump();
  ASSERT_EQ(owner_.guides.ArrayCount(), 1);
  // Pixel 100 downward at 10 pixels an inch is -10, while the handle's screen position stays a
  // positive 100. The partner ruler gets no handle for a guide on axis 2.
  EXPECT_EQ(owner_.Guide(0)->position, Whole(-10));
  EXPECT_EQ(owner_.Guide(0)->axis, 2);
  ASSERT_EQ(down_.guideHandles.ArrayCount(), 1);
  EXPECT_EQ(PointerAt<RulerMarkerHandle>(&down_.guideHandles, 0)->screenPosition, 100);
  EXPECT_EQ(across_.guideHandles.ArrayCount(), 0);
}

TEST_F(RulerDragTest, CtrlInTheEndBoxDragsTheOriginMarker) {
  // The press is made with the right button. It takes hold of the origin marker, so no guide is
  // added, and the release at pixel 120 leaves the marker at 12 inches.
  w16::testing::Drag(across_.childWindow, {{EndBoxX(), kStripRow}, {200, kStripRow}, {120, kStripRow}},
                     w16::testing::Button::Right);
  w16::testing::Pump();
  EXPECT_EQ(owner_.guides.ArrayCount(), 0);
  EXPECT_EQ(RulerMarkerPosition(*across_.originHandle.marker), Whole(12));
  ASSERT_FALSE(owner_.changes.empty());
  EXPECT_EQ(owner_.changes.back().kind, kMarkerOrigin);
}

TEST_F(RulerDragTest, AGuideDraggedIntoTheEndBoxIsDeletedAndUndoPutsItBack) {
  AddGuide(Whole(20));  // pixel 200
  // The pointer is kept across the deletion, because the undo must put back this very marker and
  // not a copy of it.
  RulerMarker* guide = owner_.Guide(0);
  DragAcross({200, 300, EndBoxX()});
  EXPECT_EQ(owner_.guides.ArrayCount(), 0);
  EXPECT_EQ(across_.guideHandles.ArrayCount(), 0);
  EXPECT_EQ(GroupKind(), kUndoRulerMarkers);
  EXPECT_EQ(across_.Command(kUndo, 0), 1);
  ASSERT_EQ(owner_.guides.ArrayCount(), 1);
  EXPECT_EQ(owner_.Guide(0), guide);
  EXPECT_EQ(guide->position, Whole(20));
  EXPECT_EQ(across_.guideHandles.ArrayCount(), 1);
}

TEST_F(RulerDragTest, AGuideDraggedAlongTheRulerMovesByTheSnappedDistance) {
  AddGuide(Whole(20));
  // The press is one pixel beside the guide. Both ends are snapped, 201 to 200 and 252 to 250, so
  // the distance is 50 pixels or 5 inches and the guide goes from 20 to 25.
  DragAcross({201, 250, 252});
  ASSERT_EQ(owner_.guides.ArrayCount(), 1);
  EXPECT_EQ(owner_.Guide(0)->position, Whole(25));
  EXPECT_EQ(across_.Command(kUndo, 0), 1);
  EXPECT_EQ(owner_.Guide(0)->position, Whole(20));
}

TEST_F(RulerDragTest, APressAndReleaseWithoutMotionMakesNoGroup) {
  AddGuide(Whole(20));
  // The three presses are on the guide, two pixels beside it, and in the end box, where a new
  // guide is begun.
  for (const int x : {200, 202, EndBoxX()}) {
    SCOPED_TRACE(x);
    // Each pass opens its own empty group. The unchanged pointer shows that no new group was
    // begun, the unchanged kind that nothing was recorded in this one.
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    const UndoGroup* before = CurrentUndoGroup();
    w16::testing::MoveTo(across_.childWindow, x, kStripRow);
    w16::testing::Click();
    w16::testing::Pump();
    EXPECT_EQ(CurrentUndoGroup(), before);
    EXPECT_EQ(GroupKind(), kUndoEmpty);
    // The one guide stays; a new one made in the end box is freed (the
    // sanitizer build would report it lost).
    ASSERT_EQ(owner_.guides.ArrayCount(), 1);
    EXPECT_EQ(owner_.Guide(0)->position, Whole(20));
    EXPECT_EQ(across_.guideHandles.ArrayCount(), 1);
    EXPECT_EQ(across_.pressedHandle, nullptr);
  }
}

TEST_F(RulerDragTest, OrgnResetsBothOriginsInOneGroupThatUndoRestores) {
  // The two zeros differ from 0 and from each other, so that a ruler left out of the reset, or two
  // values exchanged by the undo, would be noticed.
  SetRulerZero(across_, Whole(5));
  SetRulerZero(down_, Whole(7));
  EXPECT_EQ(across_.Command(kOrgn, 0), 1);
  EXPECT_EQ(RulerMarkerPosition(*across_.originHandle.marker), 0);
  EXPECT_EQ(RulerMarkerPosition(*down_.originHandle.marker), 0);
  ASSERT_EQ(UndoListCount(*CurrentUndoGroup()), 2);
  ASSERT_EQ(owner_.changes.size(), 2u);
  // Drops the two reports of the reset, so that the size checked below counts those of the undo
  // alone.
  owner_.changes.clear();
  // Whichever ruler hears "UNDO", the group's first target is the
  // horizontal ruler's.
  EXPECT_EQ(down_.Command(kUndo, 0), 0);
  EXPECT_EQ(across_.Command(kUndo, 0), 1);
  EXPECT_EQ(RulerMarkerPosition(*across_.originHandle.marker), Whole(5));
  EXPECT_EQ(RulerMarkerPosition(*down_.originHandle.marker), Whole(7));
  // The window hears of both (the inverted group lists them the other way).
  ASSERT_EQ(owner_.changes.size(), 2u);
  EXPECT_EQ(owner_.changes[0].kind, kMarkerOrigin);
  EXPECT_EQ(owner_.changes[1].kind, kMarkerOrigin);
  EXPECT_NE(owner_.changes[0].marker, owner_.changes[1].marker);
  // A second "UNDO" redoes, now first on the vertical ruler's target.
  EXPECT_EQ(down_.Command(kUndo, 0), 1);
  EXPECT_EQ(RulerMarkerPosition(*across_.originHandle.marker), 0);
  EXPECT_EQ(RulerMarkerPosition(*down_.originHandle.marker), 0);
}

TEST_F(RulerDragTest, TheMouseOverARulerIsReportedUntilItLeaves) {
  // Pixel 101 snaps to 100, which is 10 inches. The second move lands in the window outside the
  // ruler and must end the reporting exactly once.
  w16::testing::MoveTo(across_.childWindow, 101, 5);
  w16::testing::MoveTo(window_->handle, 200, 200);
  w16::testing::Pump();
  ASSERT_FALSE(owner_.reports.empty());
  EXPECT_EQ(owner_.reports.front(), Whole(10));  // snapped to pixel 100
  EXPECT_EQ(owner_.reportEnds, 1);
}

// ---- The depth ruler ----

class CountingViewRuler : public ViewRuler {
 public:
  // A page step arrives as a draw of the kind kRulerDrawAddScroll. It is counted and then passed
  // on, so the ruler still scrolls as usual.
  void Draw(std::int16_t kind, std::int16_t h, std::int16_t v) override {
    if (kind == kRulerDrawAddScroll) ++pages;
    ViewRuler::Draw(kind, h, v);
  }
  int pages = 0;
};

class ViewRulerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 41, 320});
    ruler_.Init(0);
    RulerSetOwner(ruler_, &owner_);
    RulerSetAxis(ruler_, 3);
    SetRulerOrientation(ruler_, kRulerVertical);
    SetRulerUnits(ruler_, Units(UnitInch));
    SetRulerDisplayFlags(ruler_, kRulerShowTicks | kRulerShowStrip | kRulerShowSpan, kRulerFlagsSet);
    // The tests read spanHandle without checking it, so the marker has to exist before any of them
    // runs.
    ASSERT_TRUE(RulerEnsureSpanMarker(ruler_));
    AddPane(*window_, &ruler_);
    SetRulerZoom(ruler_, 10);
    // The scroll ranges depend on how many units are shown, so they are computed after the zoom:
    // 300 pixels at 10 an inch show 30.
    ruler_.ComputeScrollRanges();
    SetRulerSpan(ruler_, Whole(-10), Whole(-20));  // pixels 100 and 200 down
    w16::testing::Pump();
  }
  void TearDown() override {
    RemovePane(*window_, &ruler_);
    WindowDestroy(window_);
    ReleaseUndoList();
    WindowTest::TearDown();
  }
  RecordingOwner owner_;
  CountingViewRuler ruler_;
  Window* window_ = nullptr;
};

TEST_F(ViewRulerTest, AMarkerHeldPastTheEndPagesOncePerTwelveTicks) {
  constexpr int kWaits = 5;
  const int x = 15;
  const int y = ruler_.spanHandle->screenPosition;
  w16::testing::MoveTo(ruler_.childWindow, x, y);
  w16::testing::Press();
  // A first move inside the ruler starts the drag, before the pointer goes past the end.
  w16::testing::MoveTo(ruler_.childWindow, x, y + 50);
  w16::testing::MoveTo(ruler_.childWindow, x, 400);  // below the ruler
  // The move past the end pages once by itself. Each wait then lasts one paging interval and
  // brings one more step, hence 1 + 5 = 6 pages.
  for (int i = 0; i < kWaits; ++i) w16::testing::Wait(kViewRulerPageMs);
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(ruler_.pages, 1 + kWaits);
  EXPECT_LT(RulerOrigin(ruler_), 0);  // paged down to lower values
}

TEST_F(ViewRulerTest, ADeactivatedOwnerLeavesTheRulerDeaf) {
  owner_.state = kOwnerDeactivated;
  const int y = ruler_.spanHandle->screenPosition;
  w16::testing::Drag(ruler_.childWindow, {{15, y}, {15, y + 50}, {15, y + 60}});
  w16::testing::Pump();
  Fixed a = 0, b = 0;
  RulerSpan(ruler_, &a, &b);
  EXPECT_EQ(a, Whole(-10));
  EXPECT_TRUE(owner_.reports.empty());
  owner_.state = 1;
  w16::testing::Wait(1000);  // not a double click
  w16::testing::Drag(ruler_.childWindow, {{15, y}, {15, y + 50}, {15, y + 60}});
  w16::testing::Pump();
  RulerSpan(ruler_, &a, &b);
  EXPECT_NEAR(FixedToDouble(a), -16.0, 0.01);  // 60 pixels down at 10 an inch
  // No axis was reported, so the second press was taken as a drag and not as half of a double
  // click.
  EXPECT_TRUE(owner_.planViewAxes.empty());
}

TEST_F(ViewRulerTest, ADoubleClickOnTheSpanGoesToThePlanViewAndDragsNothing) {
  const int y = ruler_.spanHandle->screenPosition;
  w16::testing::MoveTo(ruler_.childWindow, 15, y);
  w16::testing::DoubleClick();
  w16::testing::Pump();
  EXPECT_EQ(owner_.planViewAxes, (std::vector<std::int16_t>{3}));
  // This fixture opens no undo group of its own, so a null group proves that the double click
  // recorded nothing.
  EXPECT_EQ(CurrentUndoGroup(), nullptr);
}

TEST_F(ViewRulerTest, ItsContentExtentIsTheOwnersDepthExtentTurnedOver) {
  ScreenRect extent{};
  ruler_.GetExtent(&extent);
  EXPECT_EQ(extent.top, -100);
  EXPECT_EQ(extent.bottom, 100);
  // The scroll units span the larger of the extent and what is shown: 100
  // units each way; a page is a quarter of the 30 units shown.
  EXPECT_NEAR(FixedToDouble(ruler_.unitsPerScroll), 100.0 / kRulerScrollUnits, 1e-4);
  EXPECT_NEAR(FixedToDouble(ruler_.scrollPerUnit), kRulerScrollUnits / 100.0, 1e-3);
  EXPECT_NEAR(ruler_.pageStep, 30 * kRulerScrollUnits / 100 / 4, 2);
  // After the ranges are computed, the bar's position must agree with the ruler's origin.
  EXPECT_EQ(PaneVScrollPos(ruler_), RulerValueToScroll(ruler_, RulerOrigin(ruler_)));
}

// ---- The corner pane ----

class RulerCornerTest : public WindowTest {};

TEST_F(RulerCornerTest, ItKeepsTheBottomSixteenPixelsAndPassesAPressOnInScreenCoordinates) {
  Window* window = MakeWindow(kDocumentWindowStyle, {20, 20, 120, 120});
  RecordingOwner owner;
  // The corner is not deleted here: it goes with the window. WindowDestroy runs at the end of the
  // test, while the owner the corner points to is still alive.
  auto* corner = new RulerCornerPane;
  corner->Init(0);
  corner->owner = &owner;
  AddPane(*window, corner);
  w16::testing::Pump();
  EXPECT_EQ(corner->content.bottom - corner->content.top, 16);
  w16::testing::MoveTo(corner->childWindow, 5, 6);
  w16::testing::Click();
  w16::testing::Pump();
  // The click is at 5, 6 in the pane, so the same point turned into screen coordinates is what the
  // owner must receive.
  w16::POINT expected{5, 6};
  w16::ClientToScreen(corner->childWindow, &expected);
  ASSERT_EQ(owner.sizeChecks.size(), 1u);
  EXPECT_EQ(owner.sizeChecks[0].x, expected.x);
  EXPECT_EQ(owner.sizeChecks[0].y, expected.y);
  WindowDestroy(window);
}

// ---- Pictures ----

TEST_F(RulerDragTest, AHorizontalAndAVerticalRulerWithTheirMarkers) {
  AddGuide(Whole(15));
  SetRulerZero(across_, Whole(3));
  RulerMarker* down = owner_.AddGuide(Whole(-8), 2);
  ASSERT_TRUE(AddRulerGuideMarker(down_, down));
  for (Ruler* r : {&across_, &down_}) {
    // The span marker has to be there before SetRulerSpan below gives it its ends. Red handles and
    // blue guides keep the two kinds apart in the pictures.
    ASSERT_TRUE(RulerEnsureSpanMarker(*r));
    SetRulerHandleColor(*r, {0xFFFF, 0, 0});
    SetRulerMarkerColors(*r, kMarkerGuide, {0, 0, 0xFFFF});
  }
  SetRulerSpan(across_, Whole(20), Whole(28));
  SetRulerSpan(down_, Whole(-5), Whole(-12));
  for (Ruler* r : {&across_, &down_}) PaneRedraw(*r, kDrawFirst);
  w16::testing::ExpectImage(w16::testing::ReadWindow(across_.childWindow), "golden/ruler_across_32");
  w16::testing::ExpectImage(w16::testing::ReadWindow(down_.childWindow), "golden/ruler_down_32");
}

}  // namespace
}  // namespace qc::testing
