// The colour picker pop-up: its spectrum colours and grid modes, its layout,
// a held press moved over it and released on a cell, on the current colour
// (the colour dialog) or on nothing, and its look at 32 and 4 bits per
// pixel.
#include "editing/color_picker_pane.h"

#include <gtest/gtest.h>

#include <memory>

#include "../framework/window_fixture.h"
#include "framework/application.h"
#include "framework/screen_devices.h"
#include "framework/screen_services.h"
#include "model/records/color_picker.h"
#include "render/region_drawing.h"
#include "w16/resource_table.h"
#include "w16test/dialogs.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

short Short(int v) { return static_cast<short>(v); }

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr RGBColor kGreen{0, 0x8000, 0};
constexpr RGBColor kDeepRed{0xFFF0, 0, 0};  // spectrum cell (17, 7)

struct CellCase {
  std::int16_t mode, column, row;
  RGBColor colour;
};

TEST(SpectrumColorTest, CellsGiveTheirColours) {
  const CellCase cases[] = {
      {kGridSpectrum, 17, 7, {0xFFF0, 0, 0}},             // the red ramp's darker half ends short of full
      {kGridSpectrum, 35, 7, {0xFFFF, 0xF282, 0xF282}},   // its lighter half
      {kGridSpectrum, 0, 8, {0, 0x0E38, 0}},              // green's first
      {kGridSpectrum, 18, 9, {0x0D79, 0x0D79, 0xFFFF}},   // blue's lighter half starts
      {kGridSpectrum, 5, 10, {0, 0xFFFC, 0xFFFC}},        // cyan, last of the dark half
      {kGridSpectrum, 6, 10, {0x2492, 0xFFFF, 0xFFFF}},   // cyan's light half
      {kGridSpectrum, 12, 10, {0x2AAA, 0, 0x2AAA}},       // magenta
      {kGridSpectrum, 35, 10, {0xFFFF, 0xFFFF, 0xDB6C}},  // yellow's last
      {kGridSpectrum, 35, 0, {0xFFFF, 0xFFFF, 0}},        // the cube: red by column mod 6, green by column / 6
      {kGridSpectrum, 7, 5, {0x4000, 0x4000, 0xFFFF}},    // blue by row
      {kGridSpectrum, 35, 6, {0xFFF0, 0xFFF0, 0xFFF0}},   // grey
      {kGridGreyRamp, 15, 0, {0xFFFF, 0xFFFF, 0xFFFF}},
      {kGridGreyRamp, 0, 0, {0, 0, 0}},
      {kGridGreyRamp, 8, 0, {0x8888, 0x8888, 0x8888}},
      {kGridSixteen, 1, 0, {0xFFFF, 0, 0}},
      {kGridSixteen, 0, 1, {0xC000, 0xC000, 0xC000}},
      {kGridSixteen, 7, 1, {0, 0, 0}},
  };
  for (const CellCase& c : cases)
    EXPECT_EQ(SpectrumColorAt(c.mode, c.column, c.row), c.colour)
        << "mode " << c.mode << " cell (" << c.column << ", " << c.row << ")";
}

TEST(SpectrumColorTest, TheGridModeFollowsTheDisplayDepth) {
  for (std::int16_t depth : {1, 2, 3}) EXPECT_EQ(ColorPickerGridMode(depth), kGridGreyRamp) << depth;
  for (std::int16_t depth : {4, 8, 16, 24, 32}) EXPECT_EQ(ColorPickerGridMode(depth), kGridSpectrum) << depth;
}

TEST(ColorPickerLayoutTest, PlacesTheThreeAreasByTheGrid) {
  ColorPicker picker;
  ColorPickerPane pane(picker);
  pane.depth = 8;
  EXPECT_EQ(ColorPickerLayoutRect(pane), (ScreenRect{0, 0, 303, 143}));
  EXPECT_EQ(pane.currentRect, (ScreenRect{8, 4, 48, 44}));
  EXPECT_EQ(pane.recentRect, (ScreenRect{55, 8, 295, 40}));
  EXPECT_EQ(pane.spectrumRect, (ScreenRect{8, 48, 295, 135}));
  pane.depth = 1;
  EXPECT_EQ(ColorPickerLayoutRect(pane), (ScreenRect{0, 0, 303, 104}));
  EXPECT_EQ(pane.gridMode, kGridGreyRamp);
  EXPECT_EQ(pane.spectrumRect, (ScreenRect{8, 48, 295, 96}));
}

w16::testing::SessionOptions Screen(w16::testing::ScreenFormat format) {
  w16::testing::SessionOptions options;
  options.format = format;
  options.resources = &w16::ProgramResources();
  return options;
}

// The renderer's drawing module, which fills the spectrum's cells, is made
// with the drawing layer: it must be registered before the session starts.
struct RegionModuleRegistered {
  RegionModuleRegistered() { RegisterRegionModule(); }
};

class ColorPickerTest : private RegionModuleRegistered, public WindowTest {
 protected:
  ColorPickerTest() : WindowTest(Screen(w16::testing::ScreenFormat::Rgb32)) {}
  explicit ColorPickerTest(w16::testing::ScreenFormat format) : WindowTest(Screen(format)) {}

  void SetUp() override {
    WindowTest::SetUp();
    SetAppInstance(kProgram);
    ASSERT_EQ(BuildScreenDevices(), 0);  // the colour dialog needs them
    ColorPickerSelect(picker_, &kWhite);
    ColorPickerSelect(picker_, &kGreen);
  }
  void TearDown() override {
    if (window_ != nullptr) WindowDestroy(window_);
    DestroyScreenDevices();
    SetAppInstance(w16::HINSTANCE{});
    WindowTest::TearDown();
  }

  // A window with a pane whose press opens the picker at the pane's (10, 10)
  // on the colour; `area` is given as nowhere, so the picker opens there.
  void OpenOnPress() {
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 420, 300});
    opener_ = AddRecordingPane(*window_, {0, 0, 380, 260});
    opener_->onMouseDown = [this](ScreenPoint p) {
      result_ = ColorPickerRun(picker_, p, &colour_, ScreenRect{0, 0, 0, 0});
    };
    w16::testing::Pump();
  }
  // Presses at the opener's (10, 10), moves to the picker's (x, y), then
  // releases there.
  void PickAt(int x, int y) {
    w16::POINT origin{10, 10};
    w16::ClientToScreen(opener_->childWindow, &origin);
    w16::testing::MoveTo(opener_->childWindow, 10, 10);
    w16::testing::Press();
    w16::testing::MoveTo(origin.x + x, origin.y + y);
    w16::testing::Wait(20);
    w16::testing::Release();
    w16::testing::Pump();
  }
  // A point in the middle of a spectrum cell (mode 3) and a recent cell.
  static int SpectrumX(int column) { return 8 + 8 * column + 3; }
  static int SpectrumY(int row) { return 48 + 8 * row + 3; }
  static int RecentX(int column) { return 55 + 16 * column + 8; }
  static int RecentY(int row) { return 8 + 16 * row + 8; }

  ColorPicker picker_;
  RGBColor colour_ = kBlue;
  Window* window_ = nullptr;
  RecordingPane* opener_ = nullptr;
  std::int16_t result_ = -1;
};

TEST_F(ColorPickerTest, AReleaseOnASpectrumCellPicksItsColour) {
  OpenOnPress();
  PickAt(SpectrumX(17), SpectrumY(7));
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(colour_, kDeepRed);
  EXPECT_EQ(picker_.current, kDeepRed);
  EXPECT_EQ(picker_.recent[0], kDeepRed);
  EXPECT_EQ(picker_.recent[1], kGreen);
  EXPECT_EQ(picker_.recent[2], kWhite);
}

TEST_F(ColorPickerTest, AReleaseOnARecentCellMovesItsColourToTheFront) {
  OpenOnPress();
  PickAt(RecentX(1), RecentY(0));  // white, the second
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(colour_, kWhite);
  EXPECT_EQ(picker_.recent[0], kWhite);
  EXPECT_EQ(picker_.recent[1], kGreen);
  EXPECT_EQ(picker_.recent[2], kEmptyColorMarker) << "no repeat";
}

TEST_F(ColorPickerTest, AReleaseOnNothingPicksNothing) {
  OpenOnPress();
  const struct {
    int x, y;
  } places[] = {
      {RecentX(2), RecentY(0)},  // an empty recent cell, after a used one was hit
      {4, 100},                  // the margin
      {RecentX(0), 44},          // between the recent colours and the spectrum
  };
  for (const auto& place : places) {
    result_ = -1;
    PickAt(place.x, place.y);
    EXPECT_EQ(result_, 0) << place.x << ", " << place.y;
    EXPECT_EQ(colour_, kBlue);
    EXPECT_EQ(picker_.recent[0], kGreen);
    EXPECT_EQ(picker_.recent[2], kEmptyColorMarker);
  }
}

TEST_F(ColorPickerTest, TheCurrentColourOpensTheColourDialog) {
  OpenOnPress();
  w16::testing::CancelChooseColor();
  PickAt(20, 20);
  EXPECT_EQ(result_, 0) << "cancelled";
  EXPECT_EQ(colour_, kBlue);
  EXPECT_EQ(picker_.recent[0], kGreen);

  w16::testing::AnswerChooseColor(w16::RGB(0x12, 0x34, 0x56));
  PickAt(20, 20);
  EXPECT_EQ(result_, 1);
  const RGBColor answered{0x1200, 0x3400, 0x5600};
  EXPECT_EQ(colour_, answered);
  EXPECT_EQ(picker_.recent[0], answered);
}

// The picker in a window of its own, to be read back as drawn.
w16::testing::Image Drawn(ColorPickerPane& picker, Window*& window) {
  window = new Window();
  WindowCreate(*window, {0, 0, 303, 143}, "Picker", {50, 50}, {600, 440}, {0, 0}, kDocumentWindowStyle,
               kCloseDestroys);
  WindowShow(*window);
  AddPane(*window, &picker);
  w16::testing::Pump();
  return w16::testing::ReadWindow(picker.childWindow);
}

TEST_F(ColorPickerTest, LooksAsDrawnAt32Bits) {
  picker_.current = kDeepRed;
  auto pane = std::make_unique<ColorPickerPane>(picker_);
  pane->Init(0);
  w16::testing::ExpectImage(Drawn(*pane, window_), "golden/color_picker_32");
  RemovePane(*window_, pane.get());
}

TEST_F(ColorPickerTest, HoldingOverACellPreviewsItAndFramesIt) {
  auto pane = std::make_unique<ColorPickerPane>(picker_);
  pane->Init(0);
  picker_.current = kBlue;
  Drawn(*pane, window_);
  const ScreenPoint cell{Short(SpectrumX(17)), Short(SpectrumY(7))};
  PaneMouseMoved(*pane, cell, kMouseButtonHeld);
  w16::testing::Image shown = w16::testing::ReadWindow(pane->childWindow);
  EXPECT_EQ(shown.RgbAt(10, 24), w16::RGB(0xFF, 0, 0)) << "the preview";
  EXPECT_EQ(shown.RgbAt(8 + 8 * 17 - 1, cell.y), w16::RGB(0xFF, 0xFF, 0xFF)) << "the hover frame";
  EXPECT_EQ(pane->hitKind, kPickerHitSpectrum);

  // Away from every cell the frame goes back to the grid line and the
  // current colour comes back.
  PaneMouseMoved(*pane, {4, 100}, kMouseButtonHeld);
  shown = w16::testing::ReadWindow(pane->childWindow);
  EXPECT_EQ(shown.RgbAt(10, 24), w16::RGB(0, 0, 0xFF));
  EXPECT_EQ(shown.RgbAt(8 + 8 * 17 - 1, cell.y), w16::RGB(0, 0, 0));
  EXPECT_EQ(pane->hitKind, kPickerHitNothing);
  RemovePane(*window_, pane.get());
}

class FourBitColorPickerTest : public ColorPickerTest {
 protected:
  FourBitColorPickerTest() : ColorPickerTest(w16::testing::ScreenFormat::Packed4) {}
};

TEST_F(FourBitColorPickerTest, LooksAsDrawnAt4Bits) {
  picker_.current = kDeepRed;
  auto pane = std::make_unique<ColorPickerPane>(picker_);
  pane->Init(0);
  w16::testing::ExpectImage(Drawn(*pane, window_), "golden/color_picker_4");
  RemovePane(*window_, pane.get());
}

}  // namespace
}  // namespace qc::testing
