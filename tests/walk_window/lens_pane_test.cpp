// The lens dial of a walk window: its scale of focal lengths, the field,
// the Up and Down keys, the knob's drag with its inverting marker, and the
// value that goes into the document's navigation record and on to the
// observer.
#include "walk_window/lens_pane.h"

#include <gtest/gtest.h>

#include <string>

#include "../documents/document_fixture.h"
#include "walk_window/walk_view_window.h"
#include "framework/application.h"
#include "model/records/preference_set.h"
#include "palette_fixture.h"
#include "render/path_observer.h"
#include "w16/controls.h"
#include "w16/resource_table.h"
#include "w16test/image.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

// The lens pane's place in the palette: the scale's bottom is at 226 (the
// picture panel 56 high, 40 above the scale, which is 130 high).
constexpr ScreenRect kLensPlace{0, 0, 73, 260};
// Position 0 of the scale lies on this row and higher positions further up, one pixel each:
// position 70 is on row 156.
constexpr std::int16_t kScaleBottom = 226;
constexpr std::int16_t kScaleX = 25;

// A walk window that gives the lens pane a fixed place.
class LensWalkWindow : public WalkViewWindow {
 public:
  void PaneRect(ScreenRect* rect, std::int16_t paneKind) override {
    if (paneKind == kPaneKindLens) *rect = kLensPlace;
    else WalkViewWindow::PaneRect(rect, paneKind);
  }

 protected:
  ~LensWalkWindow() override = default;
};

WindowContent* MakeLensWalkWindow() { return new LensWalkWindow; }

// The lens pane is made by the document's walk window but shown in a window of the fixture's own,
// so pixels can be read at fixed places while its values still go to the document.
class LensPaneTest : public WindowTest {
 protected:
  LensPaneTest() : WindowTest(&w16::ProgramResources()) {}

  void SetUp() override {
    WindowTest::SetUp();
    SetAppInstance(kProgram);
    // Must be set before OpenWindow, which makes the walk window; TearDown takes it back so that
    // later tests don't get this one.
    SetWalkWindowMaker(&MakeLensWalkWindow);
    document_ = test::NewDocument();
    document_->OpenWindow(ScreenRect{0, 0, 640, 300}, 0, FixedOne, nullptr, kKindWalkView);
    walk_ = dynamic_cast<WalkViewWindow*>(FindViewByKind(*document_, kKindWalkView));
    ASSERT_NE(walk_, nullptr);
    lens_ = walk_->lensPane;
    ASSERT_NE(lens_, nullptr) << "the walk window asks its document for a lens pane";
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 140, 320});
    AddPane(*window_, lens_);
    // Lets the first drawing happen before the test body. It alters the lens table, for example
    // position 70 from 101 to 100, and the tests expect the altered values.
    w16::testing::Pump();
  }
  void TearDown() override {
    // The document's panes leave the window before it goes.
    document_.reset();
    WindowDestroy(window_);
    SetWalkWindowMaker(nullptr);
    SetAppInstance(w16::HINSTANCE{});
    WindowTest::TearDown();
  }

  NavigationPrefs& Navigation() { return *document_->preferences->navigation; }
  std::string FieldText() {
    char text[kItemTextBuffer] = {};
    lens_->lensField->GetText(text, sizeof text);
    return text;
  }
  // The pixel row of a scale position.
  static std::int16_t RowOf(std::int16_t index) { return static_cast<std::int16_t>(kScaleBottom - index); }
  w16::testing::Image Shown() const { return w16::testing::ReadWindow(lens_->childWindow); }

  test::DocumentPtr document_;
  // walk_ and lens_ come from the document and must not be used once TearDown has reset it.
  WalkViewWindow* walk_ = nullptr;
  LensPane* lens_ = nullptr;
  Window* window_ = nullptr;
};

TEST(LensTableTest, FocalLengthsRiseInEqualRatiosFrom15To500) {
  // Neighbouring positions differ by a factor of about 1.0276, the 129th root of 500/15. Rounding
  // makes low values repeat, and position 70, about 100.6, becomes 101.
  const auto table = MakeLensTable();
  const std::int16_t first[] = {15, 15, 16, 16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22, 23, 23,
                                24, 24, 25, 26, 27, 27, 28, 29, 30, 30, 31, 32, 33, 34, 35, 36};
  const std::int16_t last[] = {425, 436, 448, 461, 474, 487, 500};
  for (std::size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(table[i], first[i]) << i;
  for (std::size_t i = 0; i < std::size(last); ++i) EXPECT_EQ(table[kLensPositions - std::size(last) + i], last[i]) << i;
  EXPECT_EQ(table[70], 101);
}

TEST_F(LensPaneTest, StartsAt36ThenShowsTheDocumentsLensAndTheFirstDrawPutsTheTicksOnRoundValues) {
  auto* fresh = new LensPane;
  fresh->Init(0);
  EXPECT_EQ(fresh->focalLength, 36);
  EXPECT_EQ(fresh->lensIndex, 32);
  EXPECT_NE(fresh->knobPicture, nullptr);
  EXPECT_NE(fresh->knobMask, nullptr);
  fresh->Destroy();

  EXPECT_EQ(lens_->focalLength, kDefaultFocalLength);
  EXPECT_EQ(lens_->lensIndex, 31);
  EXPECT_EQ(FieldText(), "35");
  EXPECT_EQ(lens_->lensTarget, walk_);
  EXPECT_EQ(lens_->scaleRect, (ScreenRect{18, 96, 32, kScaleBottom}));
  EXPECT_EQ(lens_->lensTable[70], 100);
  // In the fresh table this position holds 461; the first draw puts it on the round 450. From then
  // on the pane's own table differs from what MakeLensTable returns.
  EXPECT_EQ(lens_->lensTable[126], 450);
  EXPECT_EQ(lens_->lensTable[129], 500);
}

TEST_F(LensPaneTest, LooksAsDrawn) {
  w16::testing::ExpectImage(Shown(), "golden/lens_pane_32");
}

TEST_F(LensPaneTest, TheFieldTakesATypedValueWithinTheLensRangeOnEnterOrPlus) {
  struct Case {
    const char* typed;
    std::uint16_t key;
    std::int16_t focalLength;
  };
  // The order matters for "wide", which keeps the 75 set just before it. "0640" is read as decimal
  // 640 and clamped to 500; read as octal it would be 416, which is in range. The last number
  // doesn't fit in 32 bits and must clamp rather than wrap.
  for (const Case& c : {Case{"10", kReturnKey, 15}, Case{"900", kReturnKey, 500}, Case{"120", kCommitKey, 120},
                        Case{"0640", kReturnKey, 500}, Case{"75", kReturnKey, 75}, Case{"wide", kReturnKey, 75},
                        Case{"99999999999", kCommitKey, 500}}) {
    SCOPED_TRACE(c.typed);
    lens_->lensField->SetText(c.typed);
    EXPECT_EQ(lens_->lensField->KeyFilter(c.key, 0), 1);
    EXPECT_EQ(lens_->focalLength, c.focalLength);
    EXPECT_EQ(FieldText(), std::to_string(c.focalLength));
    EXPECT_EQ(Navigation().focalLength, c.focalLength);
    EXPECT_EQ(PreferenceState(Navigation()), kPreferenceUnchanged);
    EXPECT_EQ(document_->walkObserver->focalLength, c.focalLength) << "the observer's lens follows";
  }
  // Leaving the field takes what was typed, as "+" does.
  lens_->lensField->SetText("80");
  lens_->lensField->Notify(lens_->lensField->window, w16::EN_KILLFOCUS);
  EXPECT_EQ(lens_->focalLength, 80);
  EXPECT_EQ(document_->walkObserver->focalLength, 80);

  lens_->lensField->SetText("40");
  EXPECT_EQ(lens_->lensField->KeyFilter('4', 0), 0);
  EXPECT_EQ(lens_->focalLength, 80) << "only Enter and \"+\" take the value";
}

TEST_F(LensPaneTest, ANewLensMarksTheModelModifiedAndTheSameOneDoesNot) {
  enum class Way { kTyped, kUp, kDrag };
  struct Case {
    Way way;
    std::int16_t from, to;
    std::int16_t modified;
  };
  for (const Case& c : {Case{Way::kTyped, 35, 100, 1}, Case{Way::kTyped, 100, 100, 0}, Case{Way::kUp, 36, 37, 1},
                        Case{Way::kUp, 500, 500, 0}, Case{Way::kDrag, 35, 100, 1}}) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.way) << " from " << c.from);
    // SetLens gives the pane its value and ApplyLens passes it on to the document. The modified
    // flag is cleared after both, so what is read at the end comes from the action alone.
    SetLens(*lens_, c.from);
    ApplyLens(*lens_);
    document_->SetModified(0);
    switch (c.way) {
      case Way::kTyped:
        lens_->lensField->SetText(std::to_string(c.to).c_str());
        lens_->lensField->KeyFilter(kReturnKey, 0);
        break;
      case Way::kUp:
        lens_->Key(w16::VK_UP, 0);
        break;
      case Way::kDrag:
        lens_->MouseDown({kScaleX, RowOf(lens_->lensIndex)}, 0);
        lens_->MouseMoved({kScaleX, RowOf(70)}, kMouseButtonHeld, true);
        lens_->MouseUp({kScaleX, RowOf(70)}, 0);
        break;
    }
    EXPECT_EQ(Navigation().focalLength, c.to);
    EXPECT_EQ(DocumentModified(*document_), c.modified);
  }
}

TEST_F(LensPaneTest, SetLensIgnoresValuesOutsideTheRange) {
  // Values out of range are dropped here, not clamped as typed ones are: 501 leaves 35 and doesn't
  // become 500.
  for (std::int16_t outside : {700, 14, 501, -36}) {
    SetLens(*lens_, outside);
    EXPECT_EQ(lens_->focalLength, 35) << outside;
    EXPECT_EQ(lens_->lensIndex, 31);
    EXPECT_EQ(FieldText(), "35");
  }
  SetLens(*lens_, 500);
  EXPECT_EQ(lens_->lensIndex, kLastLensIndex);
  SetLens(*lens_, 100);
  EXPECT_EQ(lens_->lensIndex, 70);
}

TEST_F(LensPaneTest, UpAndDownStepTheLensAndStopAtItsEnds) {
  struct Case {
    std::int16_t from;
    std::uint16_t key;
    std::int16_t to;
  };
  // A step isn't always 1: from 36, Up gives 37 but Down gives 34. The fresh table holds 15 at
  // positions 0 and 1, yet one Up reaches 16. At either end the key still counts as handled,
  // though the lens stays.
  for (const Case& c : {Case{36, w16::VK_UP, 37}, Case{36, w16::VK_DOWN, 34}, Case{15, w16::VK_UP, 16},
                        Case{16, w16::VK_DOWN, 15}, Case{500, w16::VK_UP, 500}, Case{15, w16::VK_DOWN, 15}}) {
    SCOPED_TRACE(::testing::Message() << c.from << " key " << c.key);
    SetLens(*lens_, c.from);
    EXPECT_EQ(lens_->Key(c.key, 0), 1);
    EXPECT_EQ(lens_->focalLength, c.to);
    EXPECT_EQ(Navigation().focalLength, c.to);
  }
  EXPECT_EQ(lens_->Key(w16::VK_LEFT, 0), 0);
}

TEST_F(LensPaneTest, APressAwayFromTheKnobDragsNothing) {
  const std::int16_t knob = RowOf(lens_->lensIndex);
  struct Case {
    int below;  // pixels below the knob's row
    bool grabs;
  };
  // The knob can be grabbed from 15 rows above its position to 16 below, 32 rows in all; the cases
  // stand on both sides of each edge.
  for (const Case& c : {Case{-15, true}, Case{16, true}, Case{-16, false}, Case{17, false}, Case{-20, false},
                        Case{20, false}}) {
    SCOPED_TRACE(c.below);
    lens_->MouseDown({kScaleX, static_cast<std::int16_t>(knob + c.below)}, 0);
    EXPECT_EQ(lens_->dragging != 0, c.grabs);
    lens_->MouseMoved({kScaleX, RowOf(100)}, kMouseButtonHeld, true);
    lens_->MouseUp({kScaleX, RowOf(100)}, 0);
    EXPECT_EQ(lens_->dragging, 0);
    EXPECT_EQ(Navigation().focalLength != kDefaultFocalLength, c.grabs);
    // The knob's row was computed once before the loop, so the lens has to go back to its starting
    // position, or the next press would be measured from the wrong row.
    SetLens(*lens_, kDefaultFocalLength);
    ApplyLens(*lens_);
  }
}

TEST_F(LensPaneTest, ADragShowsTheValuesUnderTheKnobAndAppliesTheLastOnRelease) {
  const w16::testing::Image before = Shown();
  // Compares only the scale's columns, 18 to 31. The drag ends with the knob at position 44
  // instead of 31, so the last comparison can hold only if the knob itself leaves these columns
  // untouched.
  const auto scaleRowsUnchanged = [&](const w16::testing::Image& image) {
    for (std::int16_t y = 96; y <= kScaleBottom; ++y)
      for (std::int16_t x = 18; x < 32; ++x)
        if (image.RgbAt(x, y) != before.RgbAt(x, y)) return false;
    return true;
  };
  lens_->MouseDown({kScaleX, static_cast<std::int16_t>(RowOf(31) + 3)}, 0);
  EXPECT_FALSE(scaleRowsUnchanged(Shown())) << "the marker shows at the knob";
  // Grabbed 3 below the knob: the knob keeps that distance.
  lens_->MouseMoved({kScaleX, static_cast<std::int16_t>(RowOf(70) + 3)}, kMouseButtonHeld, true);
  EXPECT_EQ(lens_->lensIndex, 70);
  EXPECT_EQ(lens_->focalLength, 100) << "the position that showed 101 shows 100 after the first draw";
  EXPECT_EQ(FieldText(), "100");
  EXPECT_EQ(Navigation().focalLength, kDefaultFocalLength) << "nothing is applied while dragging";
  // Rows beyond the scale clamp to its ends: row 0 gives the last position and row 300 the first.
  lens_->MouseMoved({kScaleX, 0}, kMouseButtonHeld, true);
  EXPECT_EQ(lens_->focalLength, 500);
  lens_->MouseMoved({kScaleX, 300}, kMouseButtonHeld, true);
  EXPECT_EQ(lens_->focalLength, 15);
  lens_->MouseMoved({kScaleX, RowOf(70)}, 0, true);  // without the button: no drag step
  EXPECT_EQ(lens_->focalLength, 15);
  lens_->MouseMoved({kScaleX, static_cast<std::int16_t>(RowOf(44) + 3)}, kMouseButtonHeld, true);
  // The release point is not another drag step: with the grab distance of 3, row 182 would mean
  // position 47, but the value stays at the 50 of position 44.
  lens_->MouseUp({kScaleX, RowOf(44)}, 0);
  EXPECT_EQ(lens_->focalLength, 50);
  EXPECT_EQ(Navigation().focalLength, 50);
  EXPECT_EQ(PreferenceState(Navigation()), kPreferenceUnchanged);
  EXPECT_EQ(document_->walkObserver->focalLength, 50);
  EXPECT_TRUE(scaleRowsUnchanged(Shown())) << "the marker is gone";
}

TEST_F(LensPaneTest, TheWalkWindowShowsTheNavigationRecordsLens) {
  // Stands for a change made outside the pane: the value is written to the record and marked
  // changed, then handed to the window, which brings it to the pane.
  Navigation().focalLength = 200;
  SetPreferenceState(Navigation(), kPreferenceChanged);
  walk_->ApplyPreferences(document_->preferences, 0);
  EXPECT_EQ(lens_->focalLength, 200);
  EXPECT_EQ(FieldText(), "200");
}

TEST_F(LensPaneTest, WithoutItsPanelTheFieldGoesToTheTopAndStaysThereWhileDrawn) {
  struct Case {
    std::int16_t collapse;
    ScreenRect field;
    ScreenRect scale;
  };
  // The scale keeps its height of 130 in both places and moves by 56, while the field moves by 58.
  // The second case starts from the collapsed state and must bring both back.
  for (const Case& c : {Case{1, {19, 1, 54, 13}, {18, 40, 32, 170}}, Case{0, {19, 59, 54, 71}, {18, 96, 32, 226}}}) {
    SCOPED_TRACE(c.collapse);
    PaneMove(*lens_, c.collapse);
    // A first draw is asked for again after the move, because it must not put the field back in
    // its place under the panel.
    PaneRedraw(*lens_, kDrawFirst);
    EXPECT_EQ(lens_->compact, c.collapse);
    EXPECT_EQ(lens_->lensField->rect, c.field);
    EXPECT_EQ(lens_->scaleRect, c.scale);
  }
}

}  // namespace
}  // namespace qc::testing
