// The screen-device list with its one device, the palette handles and the
// colour picker.
#include "framework/screen_devices.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

#include "framework/color_matching.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/screen_services.h"
#include "w16/commdlg.h"
#include "w16/kernel.h"
#include "w16/user.h"

namespace qc {
namespace {

constexpr std::int32_t kDeviceListGrow = 1;
constexpr int kCustomColours = 16;
constexpr w16::COLORREF kCustomWhite = 0x00FFFFFF;

// Made on first use, so no other static's start-up can come before it. The pointer inside stays
// null until BuildScreenDevices fills it and after DestroyScreenDevices, hence the checks in
// DeviceAt and DeviceCount.
std::unique_ptr<DynamicArray>& DeviceList() {
  static std::unique_ptr<DynamicArray> list;
  return list;
}

// Null both without a list and for an index the array refuses, so FirstScreenDevice and
// NextScreenDevice need no range checks of their own.
Q_Offscreen* DeviceAt(std::int32_t index) {
  Q_Offscreen* device = nullptr;
  if (DeviceList() && DeviceList()->ArrayGetAt(index, &device) == kArrayOk) return device;
  return nullptr;
}

std::int32_t DeviceCount() { return DeviceList() ? DeviceList()->ArrayCount() : 0; }

// The device record's colour tables, built from its 32 x 32 bitmap.
void BuildColorsOf(Q_Offscreen& device) {
  // The device owns the record through deviceColors, and colorDevice is a plain pointer to the
  // same object. When memory runs out both are null and the device stays in the list without
  // colour tables.
  device.deviceColors.reset(new (std::nothrow) DeviceColorRecord);
  device.colorDevice = device.deviceColors.get();
  if (!device.colorDevice) return;
  DeviceColorRecord& record = *device.colorDevice;
  record.planes = device.planes;
  record.bitsPerPixel = device.bitsPerPixel;
  record.directAccess = device.directAccess != 0;
  record.row0 = device.rowTable ? device.rowTable[0] : nullptr;
  record.rowBytes = device.GetRowBytes();
  BuildDeviceColors(device, record);
}

w16::BOOL EnableAllProc(w16::HWND window, w16::LPARAM enable) {
  w16::EnableWindow(window, static_cast<w16::BOOL>(enable));
  // A true result keeps the enumeration going; false would leave the remaining windows as they
  // were.
  return w16::TRUE;
}

void EnableTaskWindows(bool enable) {
  w16::EnumTaskWindows(w16::GetCurrentTask(), &EnableAllProc, enable ? w16::TRUE : w16::FALSE);
}

std::uint8_t HighByte(std::uint16_t channel) { return static_cast<std::uint8_t>(channel >> 8); }
// The channel's low byte comes back as zero: 0x12AB goes to the chooser as 0x12 and returns as
// 0x1200.
std::uint16_t FromByte(std::uint8_t byte) { return static_cast<std::uint16_t>(byte << 8); }

}  // namespace

DynamicArray* ScreenDeviceList() { return DeviceList().get(); }

std::int16_t BuildScreenDevices() {
  // A second call starts afresh, so device pointers fetched earlier must not be kept across it.
  DestroyScreenDevices();
  DeviceList().reset(new (std::nothrow) DynamicArray(0, sizeof(Q_Offscreen*), kDeviceListGrow));
  if (!DeviceList()) return -1;
  auto* device = new (std::nothrow) Q_Offscreen;
  // The array's elements are the pointers themselves, so it is given the address of the pointer. A
  // device that was not appended has no owner yet and is deleted here; deleting null does nothing.
  if (!device || DeviceList()->ArrayAppend(&device) < 0) {
    delete device;
    DeviceList().reset();
    return -1;
  }
  // Without the palette in use the device is bound to no DC.
  const bool withScreen = !w16::IsNull(CurrentPaletteIfAny());
  // A null window gives the DC of the whole screen. It is held until the colour tables are built
  // as well, and released under the same condition that fetched it.
  w16::HDC screen = withScreen ? w16::GetDC(w16::HWND{}) : w16::HDC{};
  ScreenDeviceInit(*device, screen);
  BuildColorsOf(*device);
  if (withScreen) w16::ReleaseDC(w16::HWND{}, screen);
  return 0;
}

void DestroyScreenDevices() {
  if (!DeviceList()) return;
  // The list owns its devices; the list itself goes last.
  for (std::int32_t i = 0; i < DeviceList()->ArrayCount(); ++i) OffscreenDestroy(DeviceAt(i));
  DeviceList().reset();
}

Q_Offscreen* FirstScreenDevice() { return DeviceAt(0); }

// The device after the given one in list order. The last device gives null because DeviceAt
// refuses the index after it; a device not in the list gives null too.
Q_Offscreen* NextScreenDevice(const Q_Offscreen* device) {
  for (std::int32_t i = 0; i < DeviceCount(); ++i)
    if (DeviceAt(i) == device) return DeviceAt(i + 1);
  return nullptr;
}

Q_Offscreen* FindDeviceAtPoint(ScreenPoint point) {
  for (std::int32_t i = 0; i < DeviceCount(); ++i) {
    Q_Offscreen* device = DeviceAt(i);
    ScreenRect bounds{};
    device->GetBounds(&bounds);
    // Where devices overlap, the first in the list wins.
    if (PointInRect(point, bounds)) return device;
  }
  return nullptr;
}

Q_Offscreen* FindLargestDevice() {
  Q_Offscreen* largest = nullptr;
  std::int32_t largestArea = 0;
  for (std::int32_t i = 0; i < DeviceCount(); ++i) {
    Q_Offscreen* device = DeviceAt(i);
    ScreenRect bounds{};
    device->GetBounds(&bounds);
    const std::int32_t area = static_cast<std::int32_t>(bounds.right - bounds.left) * (bounds.bottom - bounds.top);
    // The first device is taken whatever its area, so a list that is not empty gives a device. The
    // strict comparison keeps the earlier of two equal ones.
    if (!largest || area > largestArea) {
      largest = device;
      largestArea = area;
    }
  }
  return largest;
}

void RefreshAllDeviceColors() {
  for (std::int32_t i = 0; i < DeviceCount(); ++i) {
    Q_Offscreen* device = DeviceAt(i);
    // A device whose record could not be allocated has nothing to refresh.
    if (device->deviceColors) RefreshDeviceColors(*device, *device->deviceColors);
  }
}

w16::HPALETTE AppPalette() { return ProgramPalette(); }
// Null where the display cannot copy bits. BuildScreenDevices reads that as a sign to work without
// a screen DC.
w16::HPALETTE CurrentPaletteIfAny() { return DisplayCaps().canBitBlt ? ProgramPalette() : w16::HPALETTE{}; }
w16::HPALETTE PaletteHandleIfUsed() { return CurrentPaletteIfAny(); }

// Returns 1 with the new colour stored, or 0 with the caller's colour untouched when the chooser
// is cancelled or cannot be used.
std::int16_t RunColorDialog(const char*, RGBColor* colour) {
  if (!DisplayCaps().canBitBlt) return 0;
  // The deepest device (the first of equal ones); a screen of no depth
  // cannot show the chooser's colours.
  std::int16_t deepest = 0;
  for (std::int32_t i = 0; i < DeviceCount(); ++i) deepest = std::max(deepest, DeviceAt(i)->GetDepth());
  if (deepest == 0) return 0;

  w16::COLORREF custom[kCustomColours];
  // The custom colours live only for this call, so the chooser opens with sixteen white ones each
  // time.
  std::fill(std::begin(custom), std::end(custom), kCustomWhite);
  w16::CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  // The owner is the current frame window, which exists once the
  // application shell does; until then the chooser has no owner.
  cc.hwndOwner = w16::HWND{};
  cc.rgbResult = w16::RGB(HighByte(colour->red), HighByte(colour->green), HighByte(colour->blue));
  cc.lpCustColors = custom;
  cc.Flags = w16::CC_RGBINIT | w16::CC_FULLOPEN;

  // Without an owner the chooser disables no window by itself, so the task's windows are disabled
  // around it to make it modal. They must be enabled again before the early return for a cancelled
  // choice.
  EnableTaskWindows(false);
  const w16::BOOL chosen = w16::ChooseColor(&cc);
  EnableTaskWindows(true);
  if (!chosen) return 0;
  *colour = {FromByte(w16::GetRValue(cc.rgbResult)), FromByte(w16::GetGValue(cc.rgbResult)),
             FromByte(w16::GetBValue(cc.rgbResult))};
  return 1;
}

}  // namespace qc
