// The screen devices: offscreen records bound to the display, each with the
// colour tables of its device, and the services that need them: the
// program palette handles and the colour picker.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "w16/gdi.h"

namespace qc {

class Q_Offscreen;

// The list of Q_Offscreen pointers (null before BuildScreenDevices). It holds
// exactly one device, bound to the screen.
DynamicArray* ScreenDeviceList();
// Makes the list and its device with its colour tables. 0, or -1 when the
// list or the device cannot be made (then there is no list).
std::int16_t BuildScreenDevices();
// Destroys every device from the front, then the list.
void DestroyScreenDevices();

Q_Offscreen* FirstScreenDevice();
// The device after `device`; null for the last one or one not in the list.
Q_Offscreen* NextScreenDevice(const Q_Offscreen* device);
// The first device whose bounds hold the point.
Q_Offscreen* FindDeviceAtPoint(ScreenPoint point);
// The device with the largest bounds (the first of equal ones); null without
// devices.
Q_Offscreen* FindLargestDevice();
// Rebuilds the colour tables of every device after a palette change.
void RefreshAllDeviceColors();

// The program palette (0 when there is none); the same only when the screen
// can transfer bitmaps, else 0.
w16::HPALETTE AppPalette();
w16::HPALETTE CurrentPaletteIfAny();
w16::HPALETTE PaletteHandleIfUsed();

// The colour chooser on `colour` with every window of the task disabled
// around it; nonzero, and the chosen colour (high bytes, low bytes 0), when
// the user chose one. 0 without bit transfers or a device of some depth.
// The title is not shown.
std::int16_t RunColorDialog(const char* title, RGBColor* colour);

}  // namespace qc
