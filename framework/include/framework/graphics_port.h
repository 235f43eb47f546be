// GraphicsPort: the base of everything the program draws on. A port owns or
// borrows a device context, knows its bounds, depth and resolution, and is
// locked for drawing: the outermost lock selects the program's defaults into
// its DC and makes that DC the drawing layer's current one.
//
// Also the copies between two ports and three drawing switches that other
// parts of the program consult.
#pragma once

#include <cstdint>

#include "framework/short_types.h"
#include "framework/streamable.h"
#include "w16/gdi.h"
#include "w16/user.h"

namespace qc {

struct DeviceColorRecord;

// Port kinds.
inline constexpr std::int16_t kPortOffscreen = -1;  // also screen devices and memory offscreens
inline constexpr std::int16_t kPortWindow = -2;
inline constexpr std::int16_t kPortPane = -3;
inline constexpr std::int16_t kPortDialogPane = -4;
inline constexpr std::int16_t kPortPrinter = -5;
inline constexpr std::int16_t kPortPicture = -6;

// Depth given at creation when the port takes the value of GetDepth.
inline constexpr std::int16_t kDepthFromPort = -1;
inline constexpr std::uint16_t kPortResolution = 72;  // dots per inch, both ways

class GraphicsPort : public Streamable {
 public:
  // A port of that kind; kDepthFromPort takes the screen depth (the base
  // GetDepth; a subclass with its own GetDepth sets `depth` itself).
  GraphicsPort(std::int16_t kind, std::int16_t depth);

  // The operations a port kind overrides.
  std::int16_t Transfer(Stream& stream) override;
  virtual std::int16_t Activate();
  virtual std::int16_t Deactivate();
  // Bits per pixel times planes of the screen.
  virtual std::int16_t GetDepth();
  virtual std::int16_t Reserved4();  // no caller depends on it
  virtual void GetBounds(ScreenRect* bounds);
  // The port's DC (0: the base port has none); may fill the rectangle.
  virtual w16::HDC GetPortDC(ScreenRect* bounds);
  virtual void ReleasePortDC(w16::HDC dc);
  virtual std::int16_t Lock();
  virtual void Unlock();

  w16::HDC dc{};
  w16::HBRUSH savedBrush{};
  w16::HPEN savedPen{};
  w16::HDC previousDC{};
  w16::HFONT savedFont{};
  w16::HBITMAP originalBitmap{};
  w16::HPALETTE savedPalette{};
  std::int16_t kind = 0;
  std::int16_t drawable = 0;
  std::int16_t depth = 0;
  ScreenRect bounds{};
  std::uint16_t resolutionH = kPortResolution;
  std::uint16_t resolutionV = kPortResolution;
  std::int16_t lockCount = 0;

  // Colour matching's view of the device the port draws on: the device's
  // colour record (borrowed; null when the port has none), and planes times
  // bits per pixel while the port reaches its bits directly (else 0, and
  // fill words are laid out for `depth`).
  DeviceColorRecord* colorDevice = nullptr;
  std::int16_t directDepth = 0;
};

// A window DC (the screen's for 0) and a memory DC, both with WINDING fill
// and R2_COPYPEN.
w16::HDC GetDrawingDC(w16::HWND window);
void ReleaseDrawingDC(w16::HWND window, w16::HDC dc);
w16::HDC CreateDrawingMemoryDC(w16::HDC dc);

void PortSetKind(GraphicsPort& port, std::int16_t kind);
std::int16_t PortGetKind(const GraphicsPort& port);
// Stores `depth` when the display can transfer bitmaps, else 0.
void PortSetDepthIfBlt(GraphicsPort& port, std::int16_t depth);
void PortGetBounds(const GraphicsPort& port, ScreenRect* bounds);
void PortSetBounds(GraphicsPort& port, const ScreenRect& bounds);

// Around the outermost lock: select the stock black brush, black pen and
// system font (and the program palette) keeping what was selected, and the
// drawing layer's current DC; then put everything back, deleting the pen and
// brush the layer made meanwhile, and make the kept DC current again.
void PortSelectDefaults(GraphicsPort& port);
void PortRestoreDefaults(GraphicsPort& port);

// The drawing switches; the setters return the previous value.
std::int16_t SetOutputDrawing(std::int16_t flag);
std::int16_t OutputDrawingOn();
std::int16_t SetFlashGraphics(std::int16_t flag);
std::int16_t FlashGraphicsOn();
std::int16_t SetDirectDrawingAvailable(std::int16_t flag);
std::int16_t DirectDrawingAvailable();

// One BitBlt for equal sizes, else a COLORONCOLOR StretchBlt.
void CopyBits(w16::HDC source, w16::HDC destination, const ScreenRect& sourceRect, const ScreenRect& destinationRect,
              w16::DWORD rasterOperation);
// Where the mask is black the source shows, where it is white the
// destination stays. Draws nothing when its work bitmaps cannot be made.
void CopyBitsMasked(w16::HDC source, w16::HDC destination, w16::HDC mask, const ScreenRect& sourceRect,
                    const ScreenRect& destinationRect, const ScreenRect& maskRect);

void CopyPortRect(GraphicsPort& source, GraphicsPort& destination, const ScreenRect& sourceRect,
                  const ScreenRect& destinationRect);
void CopyPortRectMode(GraphicsPort& source, GraphicsPort& destination, const ScreenRect& sourceRect,
                      const ScreenRect& destinationRect, w16::DWORD rasterOperation);
void CopyPortRectFrom(GraphicsPort& destination, GraphicsPort& source, const ScreenRect& sourceRect,
                      const ScreenRect& destinationRect);
void CopyPortRectFromMode(GraphicsPort& destination, GraphicsPort& source, const ScreenRect& sourceRect,
                          const ScreenRect& destinationRect, w16::DWORD rasterOperation);
void CopyPortRectMasked(GraphicsPort& source, GraphicsPort& destination, GraphicsPort& mask,
                        const ScreenRect& sourceRect, const ScreenRect& maskRect, const ScreenRect& destinationRect);
void CopyPortRectMaskedSame(GraphicsPort& source, GraphicsPort& destination, GraphicsPort& mask,
                            const ScreenRect& rect, const ScreenRect& destinationRect);

// The copy between ports of which one has no DC, pixel by pixel with area
// averaging; it needs the offscreens' pixel operations.
void SoftCopyPortRect(GraphicsPort& source, GraphicsPort& destination, const ScreenRect& sourceRect,
                      const ScreenRect& destinationRect);

}  // namespace qc
