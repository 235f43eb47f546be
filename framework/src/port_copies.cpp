// Copies between ports: plain, scaled, with a raster operation and through a
// mask.
#include "framework/graphics_port.h"

namespace qc {

namespace {

// Destination AND NOT source: clears the source copy where the mask is white.
constexpr w16::DWORD kDSna = 0x00220326;

// Right and bottom lie outside the rectangle: left 10 and right 30 give a width of 20.
int Width(const ScreenRect& r) { return r.right - r.left; }
int Height(const ScreenRect& r) { return r.bottom - r.top; }

}  // namespace

// Equal sizes are copied pixel for pixel; different sizes, such as 32 by 32 into 16 by 16, are
// stretched.
void CopyBits(w16::HDC source, w16::HDC destination, const ScreenRect& s, const ScreenRect& d,
              w16::DWORD rasterOperation) {
  if (Width(s) == Width(d) && Height(s) == Height(d)) {
    w16::BitBlt(destination, d.left, d.top, Width(d), Height(d), source, s.left, s.top, rasterOperation);
    return;
  }
  // COLORONCOLOR drops surplus rows and columns instead of combining their colours. The former
  // mode is put back because the DC belongs to the caller.
  int previous = w16::SetStretchBltMode(destination, w16::COLORONCOLOR);
  w16::StretchBlt(destination, d.left, d.top, Width(d), Height(d), source, s.left, s.top, Width(s), Height(s),
                  rasterOperation);
  w16::SetStretchBltMode(destination, previous);
}

// Each result pixel is (destination AND mask) OR (source AND NOT mask), so black in the mask takes
// the source and white keeps the destination. With source 0x5A and destination 0xC3, mask 0x00
// gives 0x5A and mask 0xFF gives 0xC3. All parts are first scaled to the destination's size, and
// the mixing happens off screen, so the destination is written once, by the last copy.
void CopyBitsMasked(w16::HDC source, w16::HDC destination, w16::HDC mask, const ScreenRect& sourceRect,
                    const ScreenRect& destinationRect, const ScreenRect& maskRect) {
  const int w = Width(destinationRect);
  const int h = Height(destinationRect);
  const ScreenRect work{0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)};

  // A: the source part, in a bitmap of the screen's format.
  w16::HDC screen = w16::GetDC(w16::HWND{});
  w16::HBITMAP bitmapA = w16::CreateCompatibleBitmap(screen, w, h);
  w16::ReleaseDC(w16::HWND{}, screen);
  w16::HDC dcA = w16::CreateCompatibleDC(source);
  // B: the destination part, where the two are mixed.
  w16::HDC dcB = w16::CreateCompatibleDC(destination);
  // Made to match the destination itself, not dcB: a new memory DC holds a monochrome bitmap, and
  // a bitmap compatible with it would lose the colours.
  w16::HBITMAP bitmapB = w16::CreateCompatibleBitmap(destination, w, h);

  if (!w16::IsNull(bitmapA) && !w16::IsNull(bitmapB) && !w16::IsNull(dcA) && !w16::IsNull(dcB)) {
    w16::HBITMAP oldA = w16::SelectObject(dcA, bitmapA);
    w16::HBITMAP oldB = w16::SelectObject(dcB, bitmapB);
    CopyBits(source, dcA, sourceRect, work, w16::SRCCOPY);
    CopyBits(destination, dcB, destinationRect, work, w16::SRCCOPY);
    CopyBits(mask, dcB, maskRect, work, w16::SRCAND);  // black where the source goes
    CopyBits(mask, dcA, maskRect, work, kDSna);        // the source only there
    CopyBits(dcA, dcB, work, work, w16::SRCPAINT);
    CopyBits(dcB, destination, work, destinationRect, w16::SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old ones go back before
    // the clean-up below.
    w16::SelectObject(dcA, oldA);
    w16::SelectObject(dcB, oldB);
  }
  // Free whatever could be made, also when the copy could not run.
  if (!w16::IsNull(bitmapA)) w16::DeleteObject(bitmapA);
  if (!w16::IsNull(bitmapB)) w16::DeleteObject(bitmapB);
  if (!w16::IsNull(dcA)) w16::DeleteDC(dcA);
  if (!w16::IsNull(dcB)) w16::DeleteDC(dcB);
}

void CopyPortRect(GraphicsPort& source, GraphicsPort& destination, const ScreenRect& sourceRect,
                  const ScreenRect& destinationRect) {
  CopyPortRectMode(source, destination, sourceRect, destinationRect, w16::SRCCOPY);
}

// Copies through the two DCs when both ports have one; if either is null, SoftCopyPortRect does
// the work from the ports and the two rectangles.
void CopyPortRectMode(GraphicsPort& source, GraphicsPort& destination, const ScreenRect& sourceRect,
                      const ScreenRect& destinationRect, w16::DWORD rasterOperation) {
  ScreenRect unused{};
  w16::HDC destinationDC = destination.GetPortDC(&unused);
  w16::HDC sourceDC = source.GetPortDC(&unused);
  if (!w16::IsNull(destinationDC) && !w16::IsNull(sourceDC))
    CopyBits(sourceDC, destinationDC, sourceRect, destinationRect, rasterOperation);
  else
    SoftCopyPortRect(source, destination, sourceRect, destinationRect);
  // Both DCs are handed back on either path, so ReleasePortDC also gets the null one after a soft
  // copy.
  destination.ReleasePortDC(destinationDC);
  source.ReleasePortDC(sourceDC);
}

// Takes the destination first, the reverse of CopyPortRect. Both ports have the same type, so
// swapped arguments still compile and copy the wrong way.
void CopyPortRectFrom(GraphicsPort& destination, GraphicsPort& source, const ScreenRect& sourceRect,
                      const ScreenRect& destinationRect) {
  CopyPortRectFromMode(destination, source, sourceRect, destinationRect, w16::SRCCOPY);
}

void CopyPortRectFromMode(GraphicsPort& destination, GraphicsPort& source, const ScreenRect& sourceRect,
                          const ScreenRect& destinationRect, w16::DWORD rasterOperation) {
  ScreenRect unused{};
  w16::HDC destinationDC = destination.GetPortDC(&unused);
  w16::HDC sourceDC = source.GetPortDC(&unused);
  if (!w16::IsNull(destinationDC) && !w16::IsNull(sourceDC)) {
    CopyBits(sourceDC, destinationDC, sourceRect, destinationRect, rasterOperation);
  } else {
    // The destination is locked only for the soft copy; the DC path above runs without Lock.
    destination.Lock();
    SoftCopyPortRect(source, destination, sourceRect, destinationRect);
    destination.Unlock();
  }
  destination.ReleasePortDC(destinationDC);
  source.ReleasePortDC(sourceDC);
}

// Works through the ports' DCs alone, with no soft copy to fall back on. The mask rectangle comes
// before the destination's here but after it in CopyBitsMasked, hence the changed order in the
// call.
void CopyPortRectMasked(GraphicsPort& source, GraphicsPort& destination, GraphicsPort& mask,
                        const ScreenRect& sourceRect, const ScreenRect& maskRect, const ScreenRect& destinationRect) {
  ScreenRect unused{};
  w16::HDC maskDC = mask.GetPortDC(&unused);
  w16::HDC destinationDC = destination.GetPortDC(&unused);
  w16::HDC sourceDC = source.GetPortDC(&unused);
  CopyBitsMasked(sourceDC, destinationDC, maskDC, sourceRect, destinationRect, maskRect);
  mask.ReleasePortDC(maskDC);
  destination.ReleasePortDC(destinationDC);
  source.ReleasePortDC(sourceDC);
}

// One rectangle serves both source and mask, so the mask must have its shapes at the same
// coordinates as the source.
void CopyPortRectMaskedSame(GraphicsPort& source, GraphicsPort& destination, GraphicsPort& mask,
                            const ScreenRect& rect, const ScreenRect& destinationRect) {
  CopyPortRectMasked(source, destination, mask, rect, rect, destinationRect);
}

}  // namespace qc
