// Q_Offscreen: a port whose pixels live in a bitmap selected into a memory
// DC. Panes draw through the shared back buffer, the walk view renders into
// it, texture pictures are decoded into offscreens, and the screen devices
// are offscreens bound to the display. After every resize the port builds a
// table of row pointers into its bitmap's bits, so that the renderer's
// rasterizers can write pixels straight into memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/color_matching.h"
#include "framework/dynamic_array.h"
#include "framework/graphics_port.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"

namespace qc {

class Pane;

class Q_Offscreen : public GraphicsPort {
 public:
  Q_Offscreen();
  // Everything OffscreenDestroy releases: the bitmap, the DC, the row table,
  // a device's colour tables.
  ~Q_Offscreen() override;
  Q_Offscreen(const Q_Offscreen&) = delete;
  Q_Offscreen& operator=(const Q_Offscreen&) = delete;

  std::int16_t Transfer(Stream& stream) override;
  // Becomes the shared back buffer (destroying the previous one) and locks.
  std::int16_t Activate() override;
  // Stops being the shared back buffer and unlocks.
  std::int16_t Deactivate() override;
  std::int16_t GetDepth() override;
  w16::HDC GetPortDC(ScreenRect* bounds) override;
  // The drawing lock: the outermost one selects the defaults, makes the DC
  // current and publishes the pixel geometry; each one sets black on white.
  std::int16_t Lock() override;
  void Unlock() override;

  // widthBytes times planes.
  virtual std::int16_t GetRowBytes();
  // The colour at (x, y), each 8-bit channel widened by 257; white outside
  // the bitmap.
  virtual RGBColor GetPixel(std::int16_t x, std::int16_t y);
  // Sets (x, y) to the palette-relative colour of the channels' high bytes.
  virtual void SetPixel(std::int16_t x, std::int16_t y, const RGBColor& colour);
  virtual std::uint8_t* const* LockRows();
  virtual void UnlockRows();
  virtual std::uint8_t* GetBits();
  // OffscreenCreate again with the rectangle and depth (no fill).
  virtual std::int16_t Recreate(const ScreenRect& rect, std::int16_t depth, const DynamicArray* colorTable);
  // The memory-only lock: counts with lockCount and does nothing else.
  virtual std::int16_t LockMemory();
  virtual void UnlockMemory();
  // The payloads of a pixel map (pixmap.h): the "CMAP" colour table, of
  // 2^depth entries up to 8 bits (reading appends them to `colors`), and the
  // "DATA" rows, `rowCount` rows of `rowBytes` bytes from `firstRow` down.
  virtual std::int16_t TransferColorTable(Stream& stream, DynamicArray* colors, std::int16_t depth);
  virtual std::int16_t TransferPixels(Stream& stream, const DynamicArray* colors, std::int32_t dataSize,
                                      std::int32_t rowBytes, std::int32_t firstRow, std::int32_t rowCount,
                                      std::int16_t flags, std::int16_t depth);

  w16::HBITMAP bitmap{};  // a 32 x 32 placeholder until the first resize
  std::uint8_t* pixelBlock = nullptr;         // owned pixels (memory offscreens only)
  std::unique_ptr<DynamicArray> colorBlock;   // owned colour data (memory offscreens only)
  // A device record owns its colour tables; other offscreens borrow the
  // record of the device they lie on through colorDevice.
  std::unique_ptr<DeviceColorRecord> deviceColors;
  ScreenRect placement{};  // as created or last resized, origin kept
  ScreenRect clip{};       // the renderer's clip, always inside the bounds
  Pane* owner = nullptr;   // the pane that last drew through the back buffer
  std::int16_t isDevice = 0;
  std::int16_t rowBytes = 0;
  std::uint8_t* bits = nullptr;
  std::int16_t directReady = 0;
  std::uint8_t* const* rowTable = nullptr;
  std::int16_t width = 0;  // the bitmap's own size, wider than the bounds
  std::int16_t height = 0;
  std::int16_t widthBytes = 0;  // one row of one plane
  std::int16_t planeStride = 0;  // from one plane of a row to the next
  std::uint8_t* bitsStart = nullptr;
  std::int16_t planes = 0;
  std::int16_t bitsPerPixel = 0;
  std::int16_t directAccess = 0;
  std::unique_ptr<DynamicArray> rowArray;  // one row pointer per pixel row
  // Where the rasterizers put pixel (0, 0); 0 once the port is made current.
  std::int16_t originX = 0;
  std::int16_t originY = 0;
  // Bitmaps of earlier sizes, kept so that panes of a few sizes drawing in
  // turn through one back buffer (a view and its rulers) take one back
  // instead of making and clearing a bitmap each time. Most recent last.
  std::vector<w16::HBITMAP> spareBitmaps;

 private:
  friend void LockColorTables(Q_Offscreen& port);
  friend void ReleaseColorTables(Q_Offscreen& port);
  bool colorTablesLocked_ = false;
};

// `fill` null: no fill. The colour table is not used. 0, or -1 when no DC or
// bitmap could be made.
std::int16_t OffscreenCreate(Q_Offscreen& port, const ScreenRect& rect, std::int16_t depth, const RGBColor* fill,
                             const DynamicArray* colorTable);
// A bitmap of the rectangle's size (w + 8 rounded up to 32 wide, at least one
// row) and its row table. -1 for a device record, for a locked port (its
// bits are in use by the drawing pass and the renderer) and when the bitmap
// cannot be made; `mode` has no effect.
std::int16_t OffscreenResize(Q_Offscreen& port, const ScreenRect& rect, std::int16_t mode);
// Publishes the port's pixel geometry to the renderer and selects its
// rasterizers; 1 when a pair was selected.
std::int16_t OffscreenMakeCurrent(Q_Offscreen& port);
void OffscreenDestroy(Q_Offscreen* port);
// Makes a screen-device record on that DC; the direct-access result.
std::int16_t ScreenDeviceInit(Q_Offscreen& port, w16::HDC deviceDC);
// The clip is kept inside the bounds, so direct writes never leave the bitmap.
void SetClipRect(Q_Offscreen& port, const ScreenRect& rect);
void GetClipRect(const Q_Offscreen& port, ScreenRect* rect);
void SetOwner(Q_Offscreen& port, Pane* pane);
Pane* GetOwner(const Q_Offscreen& port);

// The row table from the bitmap's bits: row i at bits + i x planes x
// widthBytes, the planes of a row widthBytes apart. 1 with directAccess set,
// else 0 with directAccess 0 and no row table.
std::int16_t LockBitmapBits(Q_Offscreen& port, w16::HDC dc, w16::HBITMAP bitmap);

// The colour tables of the port's device, locked while the port is current.
void LockColorTables(Q_Offscreen& port);
void ReleaseColorTables(Q_Offscreen& port);

// The two shared offscreens made at start-up: the work port, through which
// bitmap resources and pictures draw, and the back buffer, through which
// panes draw. An offscreen that activates itself replaces the back buffer,
// destroying the previous one. The setters only store the pointer; the
// caller owns the work port, the back buffer owns itself once set.
Q_Offscreen* WorkPort();
void SetWorkPort(Q_Offscreen* port);
Q_Offscreen* BackBuffer();
void SetBackBuffer(Q_Offscreen* port);

}  // namespace qc
