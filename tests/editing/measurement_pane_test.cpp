// The measurement pane: the value of every kind of field from a record in a
// Top view (the depth box from the View window's copy or the defaults'),
// the formats they show in, the rows a choice lays out, a refresh that
// redraws only what changed, and its look.
#include "editing/measurement_pane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../documents/document_fixture.h"
#include "../walk_window/palette_fixture.h"
#include "framework/drawing.h"
#include "geometry/view_geometry.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "w16test/image.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

// Checks how a measurement pane turns a record of a drag, turn or resize into field values, texts,
// rows and pixels. Numbers are 16.16 fixed point, so 1.5 is 98304. The first tests call a field's
// Value directly on a pane without a window; the later ones put the pane in a window and go
// through RefreshMeasurements. Depth fields do not read the record but the pane's target, or the
// document's defaults when the target has no depth box, so the target is set before values are
// asked for.
constexpr Fixed F(double x) { return static_cast<Fixed>(x * 65536.0); }
FixedVector3 P(double x, double y, double z) { return {F(x), F(y), F(z)}; }

// A View window's own depth box.
class DepthBoxWindow : public RecordingContent, public MeasureDepthSource {
 public:
  void ViewWindowDepthRange(FixedVector3* from, FixedVector3* to) override {
    *from = depthFrom;
    *to = depthTo;
  }
  // The box has a different size along each axis (3, 6 and 5), so a field that read the wrong axis
  // would show a wrong number.
  FixedVector3 depthFrom = P(1, 2, 7);
  FixedVector3 depthTo = P(4, 8, 12);
};

// The kind doubles as the index into the pane's fields; the text names the row in a failure
// message.
struct ValueCase {
  const char* what;
  std::int16_t kind;
  MeasurementRecord record;
  Fixed expected;
};

MeasurementRecord Drag(FixedVector3 start, FixedVector3 current) {
  MeasurementRecord r;
  r.start = start;
  r.current = current;
  return r;
}
MeasurementRecord Turned(double degrees) {
  MeasurementRecord r;
  r.angles.z = F(degrees);
  return r;
}
// A scale is the distance moved divided by the distance from start to reference. Along x, start 0,
// current 6 and reference 4 give 6/4, or 150%. Where start equals reference, or nothing moved, the
// value is 100%.
MeasurementRecord Resized(FixedVector3 start, FixedVector3 current, FixedVector3 reference) {
  MeasurementRecord r = Drag(start, current);
  r.reference = reference;
  return r;
}

TEST(MeasureFieldTest, ValuesInATopView) {
  ViewGeometry top;
  SetViewType(top, kViewTop);
  DepthBoxWindow window;
  MeasurementPane pane;
  pane.Init(0);
  SetMeasureTarget(pane, &window);
  SetMeasureObject(pane, &top);
  // In a Top view h is x, v is y and z is the depth axis. So z gives 7 from the box, not the
  // record's 5, and dz gives 12 - 7 = 5. A length leaves depth out: (1,1,0) to (4,5,9) is 5. An
  // angle of 270 becomes 270 - 360 = -90.
  const ValueCase cases[] = {
      {"h", kMeasureH, Drag(P(0, 0, 0), P(3, 4, 5)), F(3)},
      {"v", kMeasureV, Drag(P(0, 0, 0), P(3, 4, 5)), F(4)},
      {"dh", kMeasureDeltaH, Drag(P(1, 1, 0), P(3, 4, 5)), F(2)},
      {"x", kMeasureX, Drag(P(0, 0, 0), P(3, 4, 5)), F(3)},
      {"z on the depth axis: the box's From", kMeasureZ, Drag(P(0, 0, 0), P(3, 4, 5)), F(7)},
      {"dy", kMeasureDeltaY, Drag(P(0, 1, 0), P(3, 4, 5)), F(3)},
      {"dz on the depth axis: the box's To - From", kMeasureDeltaZ, Drag(P(0, 0, 0), P(3, 4, 5)), F(5)},
      {"a 3 by 4 drag", kMeasureLength, Drag(P(1, 1, 0), P(4, 5, 9)), F(5)},
      {"a drag whose squares pass 32 bits", kMeasureLength, Drag(P(0, 0, 0), P(20000, 20000, 0)),
       FixedFromDouble(std::sqrt(2.0) * 20000)},
      {"270 degrees", kMeasureAngle, Turned(270), F(-90)},
      {"180 degrees stay", kMeasureDeltaAngle, Turned(180.5), F(180.5)},
      {"equal h: 100%", kMeasureScaleH, Resized(P(2, 0, 0), P(5, 3, 0), P(2, 6, 0)), FixedOne},
      {"v halfway", kMeasureScaleV, Resized(P(0, 2, 0), P(5, 3, 0), P(2, 4, 0)), FixedOne / 2},
      {"along x", kMeasureScaleX, Resized(P(0, 0, 0), P(6, 0, 0), P(4, 0, 0)), FixedOne * 3 / 2},
      {"along z unmoved", kMeasureScaleZ, Resized(P(0, 0, 1), P(6, 0, 1), P(4, 0, 9)), FixedOne},
      {"f", kMeasureDepthFrom, MeasurementRecord{}, F(7)},
      {"d", kMeasureDepthSize, MeasurementRecord{}, F(5)},
  };
  for (const ValueCase& c : cases)
    EXPECT_EQ(pane.fields[static_cast<std::size_t>(c.kind)]->Value(c.record, &top), c.expected) << c.what;
  // A value that is not negative starts with a space, in the place where -90 has its minus sign.
  EXPECT_EQ(FormatMeasure(pane, kMeasureScaleH, FixedOne), " 100%");
}

// This content is no depth source, so the pane follows its supervisor to the document. The size is
// 9 - (-3) = 12; the record stays empty because these fields do not use it.
TEST(MeasureFieldTest, OtherWindowsShowTheDefaultsDepthBox) {
  test::DocumentPtr document = test::NewDocument();
  document->preferences->modelDefaults->depthFrom = P(0, 0, -3);
  document->preferences->modelDefaults->depthTo = P(0, 0, 9);
  RecordingContentPtr window = NewRecordingContent();
  SetSupervisor(*window, document.get());
  ViewGeometry top;
  SetViewType(top, kViewTop);
  MeasurementPane pane;
  pane.Init(0);
  SetMeasureTarget(pane, window.get());
  EXPECT_EQ(pane.fields[kMeasureDepthFrom]->Value({}, &top), F(-3));
  EXPECT_EQ(pane.fields[kMeasureDepthSize]->Value({}, &top), F(12));
}

TEST(MeasureFieldTest, PositionsAreShownFromTheRulersZeroDifferencesAreNot) {
  MeasurementPane pane;
  pane.Init(0);
  UnitsFormat inches;
  UnitsFormatCreate(inches);
  UnitsSetKind(inches, UnitInch);
  UnitsSetPromotable(inches, 0);
  // Positions lose the origin and differences keep their value: h 15 - 10 = 5, v 0 - (-2) = 2, but
  // delta h stays 15.
  SetMeasureOrigin(pane, F(10), F(-2));
  SetMeasureUnits(pane, inches);
  EXPECT_EQ(FormatMeasure(pane, kMeasureH, F(15)), " 5\"");
  EXPECT_EQ(FormatMeasure(pane, kMeasureV, F(0)), " 2\"");
  EXPECT_EQ(FormatMeasure(pane, kMeasureDeltaH, F(15)), " 15\"");
  EXPECT_EQ(FormatMeasure(pane, kMeasureAngle, F(-90)), "-90\xB0");
}

constexpr ScreenRect kPanePlace{0, 0, 120, 200};

class MeasurementPaneTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    SetViewType(top_, kViewTop);
    // The content must know this rectangle before the pane is added, as the pane's frame is worked
    // out from it.
    content_->rects[kMeasurePaneKind] = kPanePlace;
    pane_ = new MeasurementPane;
    pane_->Init(0);
    SetMeasureTarget(*pane_, content_.get());
    SetMeasureObject(*pane_, &top_);
    UnitsFormat inches;
    UnitsFormatCreate(inches);
    UnitsSetKind(inches, UnitInch);
    SetMeasureUnits(*pane_, inches);
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 140, 220});
    AddPane(*window_, pane_);
    w16::testing::Pump();
  }
  // The window and its pane go before the content and the view the pane points to, which are
  // members.
  void TearDown() override {
    WindowDestroy(window_);
    WindowTest::TearDown();
  }
  // The count serves as the next free index while the kinds are copied, so rows come in the order
  // given. The list must fit the layout's array.
  void Choose(std::initializer_list<std::int16_t> kinds) {
    MeasureLayout choice;
    for (std::int16_t kind : kinds) choice.kinds[choice.count++] = kind;
    SetMeasureLayout(*pane_, choice);
  }
  // Paints a field's rectangle over, as if something else had drawn there.
  void Blot(std::int16_t kind) {
    // Only pixels change; the field still holds its last text, so a refresh with the same value
    // has no cause to draw.
    PaneBeginDraw(*pane_);
    SetForeColor(RGBColor{0, 0, 0xFFFF});
    PaintRect(pane_->fields[static_cast<std::size_t>(kind)]->rect);
    PaneEndDraw(*pane_);
  }
  // Reads a pixel near the top right corner, which short values leave bare: white means the field
  // was drawn again, blue that the blot is still there.
  w16::COLORREF FieldPixel(std::int16_t kind) {
    const ScreenRect& r = pane_->fields[static_cast<std::size_t>(kind)]->rect;
    return w16::testing::ReadWindow(pane_->childWindow).RgbAt(r.right - 2, r.top + 1);
  }

  ViewGeometry top_;
  RecordingContentPtr content_ = NewRecordingContent();
  MeasurementPane* pane_ = nullptr;
  Window* window_ = nullptr;
};

TEST_F(MeasurementPaneTest, TakesTheBottomOfItsWindowsRectangle) {
  // The pane keeps the full width and the bottom edge and takes 83 pixels of height: 200 - 83 =
  // 117.
  EXPECT_EQ(pane_->frame, (ScreenRect{0, 117, 120, 200}));
}

TEST_F(MeasurementPaneTest, AChoicePutsItsFieldsInRows) {
  Choose({kMeasureH, kMeasureV, kMeasureDepthFrom, kMeasureDepthSize});
  EXPECT_EQ(pane_->layout.count, 4);
  // Rows are 10 high and 13 apart, starting at 5. The fourth starts at 5 + 3 * 13 = 44 and the
  // eighth at 96. A field has an owner only while it is in the layout.
  EXPECT_EQ(pane_->fields[kMeasureH]->rect, (ScreenRect{10, 5, 116, 15}));
  EXPECT_EQ(pane_->fields[kMeasureV]->rect, (ScreenRect{10, 18, 116, 28}));
  EXPECT_EQ(pane_->fields[kMeasureDepthSize]->rect, (ScreenRect{10, 44, 116, 54}));
  EXPECT_EQ(pane_->fields[kMeasureDepthFrom]->owner, pane_);
  EXPECT_EQ(pane_->fields[kMeasureX]->owner, nullptr);

  Choose({});
  EXPECT_EQ(pane_->layout.count, 0);
  EXPECT_EQ(pane_->fields[kMeasureH]->owner, nullptr) << "a choice of none shows no field";

  Choose({0, 1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(pane_->fields[kMeasureDeltaX]->rect, (ScreenRect{10, 96, 116, 106}));
}

TEST_F(MeasurementPaneTest, AnUnchangedValueIsNotDrawnAgainUnlessForced) {
  Choose({kMeasureH, kMeasureV});
  MeasurementRecord record = Drag(P(0, 0, 0), P(3, 4, 0));
  // The first refresh gives the fields the texts that the next one compares with.
  RefreshMeasurements(*pane_, record);
  EXPECT_EQ(pane_->fields[kMeasureH]->valueText, " 3\"");
  Blot(kMeasureH);
  Blot(kMeasureV);
  record.current.y = F(5);
  RefreshMeasurements(*pane_, record);
  const w16::COLORREF blue = w16::RGB(0, 0, 0xFF), white = w16::RGB(0xFF, 0xFF, 0xFF);
  EXPECT_EQ(FieldPixel(kMeasureH), blue) << "h did not change";
  EXPECT_EQ(FieldPixel(kMeasureV), white) << "v did";
  // The force flag draws every chosen field, even with an equal value.
  record.force = kMeasureForce;
  RefreshMeasurements(*pane_, record);
  EXPECT_EQ(FieldPixel(kMeasureH), white);
}

TEST_F(MeasurementPaneTest, LooksAsDrawnInInches) {
  Choose({kMeasureH, kMeasureV, kMeasureDepthFrom, kMeasureDepthSize});
  // The pane is drawn as a whole first, then the refresh puts the values in; v is negative to show
  // its minus sign.
  PaneRedraw(*pane_, kDrawFirst);
  RefreshMeasurements(*pane_, Drag(P(0, 0, 0), P(12.5, -3, 0)));
  w16::testing::ExpectImage(w16::testing::ReadWindow(pane_->childWindow), "golden/measurement_pane_32");
}

}  // namespace
}  // namespace qc::testing
