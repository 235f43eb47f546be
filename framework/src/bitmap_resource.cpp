/*
 * Loads bitmap resources, draws them scaled to a rectangle and turns them into offscreens. The
 * port owns its bitmap until the next load or its destruction. Drawing goes to whatever DC is
 * current, so a caller selects the target first. Activate and Deactivate form a pair around
 * drawing into the shared work port or a new back buffer, chosen by the picture flags.
 */
#include "framework/bitmap_resource.h"

#include <cstdlib>
#include <new>

#include "framework/drawing.h"
#include "framework/offscreen.h"

namespace qc {
namespace {

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

ScreenRect BitmapRect(w16::HBITMAP bitmap) {
  w16::BITMAP bm{};
  w16::GetObject(bitmap, sizeof bm, &bm);
  return {0, 0, static_cast<std::int16_t>(bm.bmWidth), static_cast<std::int16_t>(bm.bmHeight)};
}

}  // namespace

BitmapResource::BitmapResource() : GraphicsPort(kPortOffscreen, kDepthFromPort) {}

BitmapResource::~BitmapResource() {
  if (!w16::IsNull(bitmapHandle)) w16::DeleteObject(bitmapHandle);
}

std::int16_t BitmapResource::Activate() {
  Q_Offscreen* work = WorkPort();
  if (pictureFlags == 0) {
    // Deactivate puts this setting back. The work port is locked even when the answer is -1 for a
    // missing bitmap.
    keptOutputDrawing_ = SetOutputDrawing(1);
    if (work) work->Lock();
    return w16::IsNull(bitmapHandle) ? -1 : 0;
  }
  ScreenRect bounds{};
  GetBounds(&bounds);
  auto* fresh = new (std::nothrow) Q_Offscreen;
  if (!fresh) return -1;
  const std::int16_t made = OffscreenCreate(*fresh, bounds, depth, &kWhite, nullptr);
  // Activation destroys the previous back buffer and locks the new one.
  fresh->Activate();
  return made;
}

std::int16_t BitmapResource::Deactivate() {
  Q_Offscreen* work = WorkPort();
  Q_Offscreen* back = BackBuffer();
  if (back && (pictureFlags & kPictureIntoBackBuffer)) {
    if (work) {
      work->Lock();
      work->Unlock();
    }
    back->Unlock();
  } else if (work) {
    work->Unlock();
  }
  SetOutputDrawing(keptOutputDrawing_);
  return 0;
}

void BitmapResource::GetBounds(ScreenRect* out) {
  if (!out) return;
  *out = w16::IsNull(bitmapHandle) ? bounds : BitmapRect(bitmapHandle);
}

// The old bitmap is deleted before the new one loads, so a failed load leaves the port empty, not
// unchanged.
std::int16_t LoadBitmapResource(BitmapResource& port, w16::HINSTANCE instance, std::int16_t id) {
  if (!w16::IsNull(port.bitmapHandle)) w16::DeleteObject(port.bitmapHandle);
  port.bitmapHandle = w16::LoadBitmap(instance, w16::MAKEINTRESOURCE(static_cast<w16::WORD>(id)));
  port.pictureMode = 0;
  return w16::IsNull(port.bitmapHandle) ? -1 : 0;
}

void DrawBitmapResource(BitmapResource& port, const ScreenRect& destination) {
  w16::HDC target = CurrentDC();
  if (w16::IsNull(target) || w16::IsNull(port.bitmapHandle)) return;
  w16::HDC memory = CreateDrawingMemoryDC(target);
  if (w16::IsNull(memory)) return;
  w16::HBITMAP previous = w16::SelectObject(memory, port.bitmapHandle);
  CopyBits(memory, target, BitmapRect(port.bitmapHandle), destination, w16::SRCCOPY);
  // GDI does not delete a bitmap that is still selected into a DC, so the port's bitmap is
  // released here.
  w16::SelectObject(memory, previous);
  w16::DeleteDC(memory);
}

void FreeBitmapResource(BitmapResource* port) { delete port; }

void PicturePortInit(BitmapResource& port, std::int16_t flags) {
  port.resolutionH = kPortResolution;
  port.resolutionV = kPortResolution;
  port.drawable = DisplayCaps().canBitBlt ? 1 : 0;
  // Nonzero flags send Activate to its back-buffer branch; zero keeps it on the work port.
  port.pictureFlags = flags;
  port.pictureMode = kPictureMode;
  port.kind = kPortPicture;
}

std::int16_t OffscreenFromBitmapResource(Q_Offscreen& offscreen, w16::HINSTANCE instance, std::int16_t id,
                                         std::int16_t depth) {
  auto* picture = new (std::nothrow) BitmapResource;
  if (!picture) return -1;
  // The sign of the id is dropped: -130 and 130 load the same resource.
  if (LoadBitmapResource(*picture, instance, static_cast<std::int16_t>(std::abs(id))) != 0) {
    FreeBitmapResource(picture);
    return -1;
  }
  ScreenRect bounds{};
  picture->GetBounds(&bounds);
  std::int16_t result = OffscreenCreate(offscreen, bounds, depth == 0 ? 1 : depth, nullptr, nullptr);
  if (result == 0) {
    // DrawBitmapResource takes its target from CurrentDC, so the copy has to sit between Lock and
    // Unlock.
    offscreen.Lock();
    DrawBitmapResource(*picture, bounds);
    offscreen.Unlock();
  }
  FreeBitmapResource(picture);
  return result;
}

}  // namespace qc
