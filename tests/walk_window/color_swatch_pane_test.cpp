// The colour swatch: its drawing, the rectangle it asks its window for, the
// document's picker and colour it takes on attaching, the held press that
// opens the picker, and the double click and "COLR" that ask the window to
// apply the colour.
#include "walk_window/color_swatch_pane.h"

#include <gtest/gtest.h>

#include <vector>

#include "../documents/document_fixture.h"
#include "framework/four_char_code.h"
#include "model/records/color_picker.h"
#include "model/records/preference_set.h"
#include "palette_fixture.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kPaletteGrey{0xBAE1, 0xBAE1, 0xBAE1};
constexpr w16::COLORREF kBlackPixel = w16::RGB(0, 0, 0);
constexpr ScreenRect kSwatchPlace{10, 10, 70, 25};

class ColorSwatchPaneTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    content_->rects[kSwatchPaneKind] = kSwatchPlace;
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 220, 120});
    swatch_ = new ColorSwatchPane();
    swatch_->Init(0);
    SwatchAttach(*swatch_, content_.get());
    swatch_->color = kRed;
    AddPane(*window_, swatch_);
    w16::testing::Pump();
  }
  void TearDown() override {
    WindowDestroy(window_);
    WindowTest::TearDown();
  }
  int ApplyMessages() const {
    int n = 0;
    for (const ContentMessage& m : content_->messages)
      n += m.sender == nullptr && m.kind == kSwatchMessageKind && m.code == kCodeApplySwatchColor && m.extra == 0;
    return static_cast<int>(content_->messages.size()) == n ? n : -1;
  }

  RecordingContentPtr content_ = NewRecordingContent();
  Window* window_ = nullptr;
  ColorSwatchPane* swatch_ = nullptr;
};

TEST_F(ColorSwatchPaneTest, TakesTheRectangleOfKindSevenFromItsWindow) {
  EXPECT_EQ(content_->askedKinds.front(), kSwatchPaneKind);
  EXPECT_EQ(swatch_->frame, kSwatchPlace);
}

TEST_F(ColorSwatchPaneTest, DrawsItsColourInsideAGreyFramedBorder) {
  const w16::testing::Image image = w16::testing::ReadWindow(swatch_->childWindow);
  ASSERT_EQ(image.width, 60);
  ASSERT_EQ(image.height, 15);
  EXPECT_EQ(image.RgbAt(0, 0), kBlackPixel);    // the outer frame
  EXPECT_EQ(image.RgbAt(1, 7), PixelOf(kPaletteGrey));
  EXPECT_EQ(image.RgbAt(2, 7), kBlackPixel);    // the colour's frame
  EXPECT_EQ(image.RgbAt(10, 7), PixelOf(kRed));
  EXPECT_EQ(image.RgbAt(51, 5), kBlackPixel);   // the pop-up triangle at the top right
  EXPECT_EQ(image.RgbAt(51, 11), PixelOf(kRed));
}

TEST_F(ColorSwatchPaneTest, ADoubleClickAppliesTheColourOnPressAndOnRelease) {
  w16::testing::MoveTo(swatch_->childWindow, 20, 7);
  w16::testing::Click();
  w16::testing::Pump();
  EXPECT_EQ(ApplyMessages(), 0);  // a single press only starts a hold

  w16::testing::Wait(1000);  // the next click is no double click
  w16::testing::DoubleClick();
  w16::testing::Pump();
  EXPECT_EQ(ApplyMessages(), 2);
}

TEST_F(ColorSwatchPaneTest, HoldingThePressOpensNothingYet) {
  w16::testing::MoveTo(swatch_->childWindow, 20, 7);
  w16::testing::Press();
  w16::testing::Wait(1000);
  w16::testing::MoveTo(swatch_->childWindow, 21, 7);
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(ApplyMessages(), 0);
  EXPECT_EQ(swatch_->color, kRed);
}

// A picker that records where it was opened and answers as told.
struct PickerCall {
  ScreenPoint point;
  RGBColor colour;
  ScreenRect area;
};
std::vector<PickerCall>& PickerCalls() {
  static std::vector<PickerCall> calls;
  return calls;
}
std::int16_t& PickerAnswer() {
  static std::int16_t answer = 0;
  return answer;
}
constexpr RGBColor kPicked{0x1200, 0x3400, 0x5600};
std::int16_t RecordingPicker(ColorPicker&, ScreenPoint point, RGBColor* colour, const ScreenRect& area) {
  PickerCalls().push_back({point, *colour, area});
  if (PickerAnswer() != 0) *colour = kPicked;
  return PickerAnswer();
}

class SwatchHoldTest : public ColorSwatchPaneTest {
 protected:
  void SetUp() override {
    ColorSwatchPaneTest::SetUp();
    swatch_->picker = &picker_;
    PickerCalls().clear();
    SetSwatchPickerRunner(&RecordingPicker);
  }
  void TearDown() override {
    SetSwatchPickerRunner(nullptr);
    ColorSwatchPaneTest::TearDown();
  }
  // Presses, holds for `ms` with the mouse still, and releases.
  void Hold(w16::DWORD ms) {
    w16::testing::MoveTo(swatch_->childWindow, 20, 7);
    w16::testing::Press();
    w16::testing::Wait(ms);
    w16::testing::MoveTo(swatch_->childWindow, 20, 7);
    w16::testing::Release();
    w16::testing::Wait(1000);  // no double click with the next press
    w16::testing::Pump();
  }
  ColorPicker picker_;
};

TEST_F(SwatchHoldTest, AHoldOfFifteenTicksOpensNothingAndSixteenOpenThePicker) {
  PickerAnswer() = 1;
  Hold(15 * 16);
  EXPECT_TRUE(PickerCalls().empty());
  EXPECT_EQ(swatch_->color, kRed);

  Hold(16 * 16);
  ASSERT_EQ(PickerCalls().size(), 1u);
  // Two pixels right of the swatch, at its top, beside it on the screen.
  EXPECT_EQ(PickerCalls()[0].point, (ScreenPoint{62, 0}));
  EXPECT_EQ(PickerCalls()[0].colour, kRed);
  w16::POINT corner{0, 0};
  w16::ClientToScreen(swatch_->childWindow, &corner);
  EXPECT_EQ(PickerCalls()[0].area, (ScreenRect{static_cast<short>(corner.x), static_cast<short>(corner.y),
                                               static_cast<short>(corner.x + 60), static_cast<short>(corner.y + 15)}));
  EXPECT_EQ(swatch_->color, kPicked);
  EXPECT_EQ(ApplyMessages(), 1);
  const w16::testing::Image image = w16::testing::ReadWindow(swatch_->childWindow);
  EXPECT_EQ(image.RgbAt(10, 7), PixelOf(kPicked)) << "redrawn";
}

TEST_F(SwatchHoldTest, NothingPickedChangesNothing) {
  PickerAnswer() = 0;
  Hold(1000);
  ASSERT_EQ(PickerCalls().size(), 1u);
  EXPECT_EQ(swatch_->color, kRed);
  EXPECT_EQ(ApplyMessages(), 0);
}

TEST_F(ColorSwatchPaneTest, OnlyTheColourCommandIsTaken) {
  EXPECT_EQ(swatch_->Command(static_cast<std::int32_t>(FourCharCode("COLR")), 0), 1);
  EXPECT_EQ(ApplyMessages(), 1);
  EXPECT_EQ(swatch_->Command(static_cast<std::int32_t>(FourCharCode("COPY")), 0), 0);
  EXPECT_EQ(ApplyMessages(), 1);
}

TEST(ColorSwatchAttachTest, SetColourAndAddRecentGoToTheSwatchAndItsPicker) {
  ColorPicker picker;
  ColorSwatchPane swatch;
  swatch.Init(0);
  SwatchSetColor(swatch, kRed);
  SwatchAddRecent(swatch, kRed);  // no picker: nothing to remember in
  RGBColor shown{};
  SwatchColor(&shown, swatch);
  EXPECT_EQ(shown, kRed);
  swatch.picker = &picker;
  SwatchAddRecent(swatch, kRed);
  EXPECT_EQ(picker.recent[0], kRed);
  EXPECT_EQ(picker.recent[1], kEmptyColorMarker);
}

TEST(ColorSwatchAttachTest, TakesTheDocumentPickersMostRecentColour) {
  test::DocumentPtr document = test::NewDocument();
  ColorPicker* picker = document->preferences->modelDefaults->colorPicker.get();
  ASSERT_NE(picker, nullptr);
  ColorPickerSelect(*picker, &kRed);
  RecordingContentPtr window = NewRecordingContent();
  SetSupervisor(*window, document.get());

  ColorSwatchPane swatch;
  swatch.Init(0);
  SwatchAttach(swatch, window.get());
  EXPECT_EQ(swatch.owner, window.get());
  EXPECT_EQ(swatch.picker, picker);
  RGBColor shown{};
  SwatchColor(&shown, swatch);
  EXPECT_EQ(shown, kRed);

  // A window without a document keeps the colour and has no picker.
  RecordingContentPtr alone = NewRecordingContent();
  SwatchAttach(swatch, alone.get());
  EXPECT_EQ(swatch.picker, nullptr);
  SwatchColor(&shown, swatch);
  EXPECT_EQ(shown, kRed);
}

}  // namespace
}  // namespace qc::testing
