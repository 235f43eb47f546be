/*
 * Checks the screen device list, the palette handles, the colour dialog and the marching ants pen
 * on a test screen. A ScreenSetup chooses the pixel format, the size, whether devices are built
 * and whether bit transfers are reported, and a ScreenSession puts that into force. The functions
 * under test take no session argument and read state shared by the program, so the session must
 * stay alive while they are called.
 */
#include "framework/screen_devices.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/screen_services.h"
#include "offscreen_fixture.h"
#include "plain_window.h"
#include "w16/kernel.h"
#include "w16/user.h"
#include "w16test/dialogs.h"

namespace qc {
namespace {

using testing::ScreenSession;
using testing::ScreenSetup;

// Runs once per pixel format, since the kind of colour table a device owns depends on the depth.
// Right and bottom edges lie outside the bounds: on an 800 x 600 screen (799, 599) still finds the
// device and x = 800 does not.
TEST(ScreenDevices, OneDeviceBoundToTheScreen) {
  for (const auto& f : testing::kAllFormats) {
    SCOPED_TRACE(f.name);
    ScreenSetup setup;
    setup.format = f.format;
    setup.width = 800;
    setup.height = 600;
    ScreenSession screen(setup);
    ASSERT_NE(ScreenDeviceList(), nullptr);
    EXPECT_EQ(ScreenDeviceList()->ArrayCount(), 1);
    Q_Offscreen* device = FirstScreenDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->isDevice, 1);
    EXPECT_EQ(device->drawable, 1);
    EXPECT_EQ(device->bounds, (ScreenRect{0, 0, 800, 600}));
    EXPECT_EQ(device->clip, device->bounds);
    EXPECT_EQ(device->depth, ScreenDepth());
    EXPECT_EQ(device->GetDepth(), ScreenDepth());
    EXPECT_EQ(device->directAccess, 1);
    EXPECT_EQ(NextScreenDevice(device), nullptr);
    EXPECT_EQ(FindLargestDevice(), device);
    EXPECT_EQ(FindDeviceAtPoint({0, 0}), device);
    EXPECT_EQ(FindDeviceAtPoint({799, 599}), device);
    EXPECT_EQ(FindDeviceAtPoint({800, 10}), nullptr);
    EXPECT_EQ(FindDeviceAtPoint({-1, 10}), nullptr);
    // The device owns its colour tables: a dither cache up to 8 bits, the
    // channel bit tables above.
    ASSERT_NE(device->deviceColors, nullptr);
    // colorDevice is a plain pointer to the object that deviceColors owns, so it is valid only as
    // long as that object is.
    EXPECT_EQ(device->colorDevice, device->deviceColors.get());
    const bool direct = ScreenDepth() > 8;
    EXPECT_EQ(device->deviceColors->redBits != nullptr, direct);
    EXPECT_EQ(device->deviceColors->ditherCache != nullptr, !direct);
    // A refresh must leave the device with the same kind of table: a dither cache up to 8 bits,
    // none above.
    RefreshAllDeviceColors();
    EXPECT_EQ(device->deviceColors->ditherCache != nullptr, !direct);
  }
}

TEST(ScreenDevices, NoneBeforeTheyAreBuiltOrAfterTheyAreDestroyed) {
  ScreenSetup setup;
  setup.devices = false;
  ScreenSession screen(setup);
  EXPECT_EQ(ScreenDeviceList(), nullptr);
  EXPECT_EQ(FirstScreenDevice(), nullptr);
  EXPECT_EQ(FindLargestDevice(), nullptr);
  EXPECT_EQ(FindDeviceAtPoint({1, 1}), nullptr);
  // A port that is not in the list has no successor. This is checked both without a list and with
  // one, where a search must run off the end and return null.
  Q_Offscreen stranger;
  EXPECT_EQ(NextScreenDevice(&stranger), nullptr);
  ASSERT_EQ(BuildScreenDevices(), 0);
  EXPECT_NE(FirstScreenDevice(), nullptr);
  EXPECT_EQ(NextScreenDevice(&stranger), nullptr);
  DestroyScreenDevices();
  EXPECT_EQ(ScreenDeviceList(), nullptr);
}

TEST(ScreenDevices, WithoutBitTransfersNoPaletteAndNoDepth) {
  ScreenSetup setup;
  setup.reportBitBlt = false;
  ScreenSession screen(setup);
  // The application's palette exists all the same. Only the two functions that depend on bit
  // transfers hide it, and GetDepth answers 0 for the same reason.
  EXPECT_TRUE(w16::IsNull(CurrentPaletteIfAny()));
  EXPECT_TRUE(w16::IsNull(PaletteHandleIfUsed()));
  EXPECT_FALSE(w16::IsNull(AppPalette()));
  ASSERT_NE(FirstScreenDevice(), nullptr);
  EXPECT_EQ(FirstScreenDevice()->GetDepth(), 0);
}

TEST(ScreenDevices, PaletteHandlesWithBitTransfers) {
  ScreenSession screen;
  EXPECT_FALSE(w16::IsNull(AppPalette()));
  EXPECT_EQ(CurrentPaletteIfAny(), AppPalette());
  EXPECT_EQ(PaletteHandleIfUsed(), AppPalette());
}

// The LPARAM carries the address of the caller's vector. Returning TRUE keeps the enumeration
// going; FALSE would stop it after the first window.
w16::BOOL CollectWindow(w16::HWND window, w16::LPARAM list) {
  reinterpret_cast<std::vector<w16::HWND>*>(list)->push_back(window);
  return w16::TRUE;
}

TEST(RunColorDialog, TheChosenColourTakesTheHighBytesAndEveryWindowIsEnabledAgain) {
  ScreenSession screen;
  testing::MakePlainWindow(0, 0, 100, 100);
  testing::MakePlainWindow(200, 0, 100, 100);
  RGBColor colour{0x1234, 0x5678, 0x9ABC};
  w16::testing::AnswerChooseColor(w16::RGB(255, 128, 0));
  EXPECT_NE(RunColorDialog("Select new color:", &colour), 0);
  // Each 8-bit channel moves to the high byte and the low byte becomes zero: 255 gives 0xFF00, not
  // 0xFFFF, and 128 gives 0x8000. Nothing of the old 0x1234 remains.
  EXPECT_EQ(colour, (RGBColor{0xFF00, 0x8000, 0x0000}));
  std::vector<w16::HWND> windows;
  w16::EnumTaskWindows(w16::GetCurrentTask(), &CollectWindow, reinterpret_cast<w16::LPARAM>(&windows));
  // The count makes sure that the loop below really looks at both windows, as it would pass on an
  // empty list.
  ASSERT_EQ(windows.size(), 2u);
  for (w16::HWND window : windows) EXPECT_TRUE(w16::IsWindowEnabled(window));
}

TEST(RunColorDialog, CancelledItKeepsTheColour) {
  ScreenSession screen;
  RGBColor colour{0x1234, 0x5678, 0x9ABC};
  w16::testing::CancelChooseColor();
  EXPECT_EQ(RunColorDialog("Select new color:", &colour), 0);
  EXPECT_EQ(colour, (RGBColor{0x1234, 0x5678, 0x9ABC}));
}

TEST(RunColorDialog, NoDialogWithoutBitTransfersOrDevices) {
  // No answer is queued: a chooser that opened would fail the test.
  RGBColor colour{0x1234, 0x5678, 0x9ABC};
  {
    // Each setup has its own block, so that the first session has ended before the second begins.
    ScreenSetup setup;
    setup.reportBitBlt = false;
    ScreenSession screen(setup);
    EXPECT_EQ(RunColorDialog("", &colour), 0);
  }
  {
    ScreenSetup setup;
    setup.devices = false;
    ScreenSession screen(setup);
    EXPECT_EQ(RunColorDialog("", &colour), 0);
  }
  EXPECT_EQ(colour, (RGBColor{0x1234, 0x5678, 0x9ABC}));
}

TEST(MarchingAntsColor, TogglesThePhaseOnlyForTheSolidMode) {
  ScreenSession screen;
  auto port = std::make_unique<Q_Offscreen>();
  ASSERT_EQ(OffscreenCreate(*port, {0, 0, 8, 8}, kDepthFromPort, nullptr, nullptr), 0);
  port->Lock();
  // Red is set first so that the black text colour found after each step must come from
  // MarchingAntsColor.
  SetForeColor({0xFFFF, 0, 0});
  SetMarchingAntsPhase(0);
  struct Step {
    std::int16_t flag, mode, phase;
  };
  // From phase 0, flag 0 flips the phase to 1 and then back to 0. Flag 1 picks the ants mode and
  // leaves the phase at 0; the next flag 0 makes it 1, and the last flag 1 keeps that 1.
  const Step steps[] = {{0, kModeInvertSolid, 1}, {0, kModeInvertSolid, 0}, {1, kModeMarchingAnts, 0},
                        {0, kModeInvertSolid, 1}, {1, kModeMarchingAnts, 1}};
  for (const Step& s : steps) {
    MarchingAntsColor(s.flag);
    std::int16_t mode = 0;
    GetPenMode(&mode);
    EXPECT_EQ(mode, s.mode);
    EXPECT_EQ(MarchingAntsPhase(), s.phase);
    EXPECT_EQ(w16::GetTextColor(port->dc) & 0xFFFFFF, w16::RGB(0, 0, 0));
  }
  port->Unlock();
}

}  // namespace
}  // namespace qc
