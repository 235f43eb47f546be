// BitmapResource: a port that loads a bitmap from the program's resources and
// draws it into the current DC; it doubles as the picture port of
// snapshots, which draws into the work port or a fresh back buffer.
#pragma once

#include <cstdint>

#include "framework/graphics_port.h"
#include "framework/short_types.h"
#include "w16/gdi.h"

namespace qc {

class Q_Offscreen;

// Picture flags: draw into a fresh back buffer of the picture's size instead
// of the work port; bit 1 asks for a hook on that back buffer that does
// nothing in this program.
inline constexpr std::int16_t kPictureIntoBackBuffer = 0x0001;
inline constexpr std::int16_t kPictureMode = 3;

class BitmapResource : public GraphicsPort {
 public:
  BitmapResource();
  ~BitmapResource() override;
  BitmapResource(const BitmapResource&) = delete;
  BitmapResource& operator=(const BitmapResource&) = delete;

  std::int16_t Activate() override;
  std::int16_t Deactivate() override;
  // With a bitmap (0, 0, its width and height), else the bounds.
  void GetBounds(ScreenRect* bounds) override;

  w16::HBITMAP bitmapHandle{};
  std::int16_t pictureMode = 0;
  std::int16_t pictureFlags = 0;

 private:
  std::int16_t keptOutputDrawing_ = 0;
};

// Loads bitmap resource `id` of the program `instance`; 0, or -1 when it
// does not exist.
std::int16_t LoadBitmapResource(BitmapResource& port, w16::HINSTANCE instance, std::int16_t id);
// The whole bitmap onto the rectangle of the drawing layer's current DC.
void DrawBitmapResource(BitmapResource& port, const ScreenRect& destination);
// Deletes the bitmap and the port.
void FreeBitmapResource(BitmapResource* port);
void PicturePortInit(BitmapResource& port, std::int16_t flags);

// Creates the offscreen at the size of bitmap resource |id| and depth (1 for
// 0) and draws the bitmap into it; 0, or -1 (nothing created) when the
// resource does not exist.
std::int16_t OffscreenFromBitmapResource(Q_Offscreen& offscreen, w16::HINSTANCE instance, std::int16_t id,
                                         std::int16_t depth);

}  // namespace qc
