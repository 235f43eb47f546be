// The colour cube, the program palette and colour matching: 48-bit colours
// turned into pixel values of a device, through the 216-colour cube, a
// cached 2 x 2 ordered dither on palette and indexed devices, and per-channel
// bit tables on direct-colour devices whose layout is found by drawing and
// reading back pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/dynamic_array.h"
#include "framework/rgb_color.h"
#include "w16/gdi.h"

namespace qc {

class GraphicsPort;

// The cube: six levels per channel, index 36 r + 6 g + b; 0 is white, 215 black.
inline constexpr int kCubeLevels = 6;
inline constexpr int kCubeSize = kCubeLevels * kCubeLevels * kCubeLevels;
inline constexpr std::uint16_t kCubeLevelValues[kCubeLevels] = {0xFFFF, 0xE000, 0xC000, 0x8000, 0x4000, 0x0000};
inline constexpr int kCubeWhite = 0;
inline constexpr int kCubeBlack = kCubeSize - 1;

// The dither cache: 17 levels per channel; a word not yet computed.
inline constexpr int kDitherLevels = 17;
inline constexpr int kDitherCacheSize = kDitherLevels * kDitherLevels * kDitherLevels;
inline constexpr std::uint32_t kDitherNotComputed = 0xFF00FF00;

// One colour a device really shows: 8-bit channels in 16-bit words, and the
// pixel value that gives it.
struct DeviceColor {
  std::uint16_t red;
  std::uint16_t green;
  std::uint16_t blue;
  std::uint16_t pixel;
};

// The colour data of one screen device. The device's owner fills in the
// description and owns the tables; ports on the device borrow the record.
// A device has either the dither cache and the device colours (palette and
// indexed displays of depth up to 8) or the three bit tables (direct colour).
struct DeviceColorRecord {
  // The device: its pixel format, whether its bits can be reached directly,
  // and its bitmap's row 0 with the bytes one row holds. Its memory DC and
  // depth are those of the device's port.
  std::int16_t planes = 0;
  std::int16_t bitsPerPixel = 0;
  bool directAccess = false;
  std::uint8_t* row0 = nullptr;
  std::int32_t rowBytes = 0;

  std::unique_ptr<DynamicArray> deviceColors;  // DeviceColor entries
  std::unique_ptr<DynamicArray> ditherCache;   // 32-bit dither words
  // Direct colour: 256 32-bit words each, the pixel bits channel value v gives.
  std::unique_ptr<DynamicArray> redBits;
  std::unique_ptr<DynamicArray> greenBits;
  std::unique_ptr<DynamicArray> blueBits;
};

// Makes the cube and the nearest-level tables (every operation below makes
// them on first use).
void BuildColorCube();
int NearestCubeIndex(const RGBColor& colour);
void CubeColor(RGBColor* colour, int index);
// Four cube indices whose mix approximates the colour, by error diffusion.
void DitherColorToCube(const RGBColor& colour, int* a, int* b, int* c, int* d);

// The 216-colour logical palette, realized on the screen; the number of
// system entries that changed.
int BuildProgramPalette(w16::HINSTANCE instance);
int RealizeProgramPalette(w16::HWND window);
// Deletes the palette and the cube.
void FreeProgramPalette();
// The program palette, or 0 before BuildProgramPalette.
w16::HPALETTE ProgramPalette();

// Builds the record's tables for the device whose port is `device` (its DC
// holds the device's bitmap); locks the port around the palette work.
void BuildDeviceColors(GraphicsPort& device, DeviceColorRecord& record);
// Rebuilds them after a palette change (palette devices only), then runs
// the refresh hook.
void RefreshDeviceColors(GraphicsPort& device, DeviceColorRecord& record);
// What follows a rebuild of a palette device's colours: the texture
// shading tables, which live above the framework, remap themselves there.
// Null: nothing. The previous hook.
using DeviceColorsRefreshHook = void (*)();
DeviceColorsRefreshHook SetDeviceColorsRefreshHook(DeviceColorsRefreshHook hook);

// Four device pixel values packed in 32 bits (the first pick in the high
// byte), or the direct-colour pixel.
std::uint32_t ColorToDitherPattern(const GraphicsPort& port, const RGBColor& colour);
// The 2 x 2 dither laid out for the port's pixel format (one cell row in each
// half), or the direct-colour pixel.
std::uint32_t ColorToIndex(const GraphicsPort& port, const RGBColor& colour);
// One pixel value repeated across 32 bits, or the direct-colour pixel.
std::uint32_t ColorToPixel(const GraphicsPort& port, const RGBColor& colour);

}  // namespace qc
