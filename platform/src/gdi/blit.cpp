// Bit transfers: BitBlt, StretchBlt and PatBlt through the ternary raster
// operations, with the conversions between surface formats.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "gdi/colour.h"
#include "gdi/dc_internal.h"
#include "gdi/raster.h"
#include "gdi/virtual_screen.h"

namespace w16 {
namespace detail {
namespace {

constexpr bool UsesDestination(unsigned code) { return ((code >> 1) & 0x55u) != (code & 0x55u); }

// Turns source pixel values into destination pixel values.
class Converter {
 public:
  Converter(const DeviceContext& src, PixelFormat from, const DeviceContext& dst, PixelFormat to)
      : from_(from), to_(to) {
    const SystemPalette& palette = Screen().Palette();
    if (from == to) {
      identity_ = true;
    } else if (from == PixelFormat::Mono1) {
      // 0 bits take the destination's text colour, 1 bits its background colour.
      table_ = {SolidValue(dst, dst.textColour), SolidValue(dst, dst.bkColour)};
    } else if (to == PixelFormat::Mono1) {
      // 1 where the pixel is the source's background colour.
      monoKey_ = SolidValue(src, src.bkColour);
      toMono_ = true;
    } else if (IsIndexed(from)) {
      for (std::uint32_t v = 0; v < (1u << ValueBitsOf(from)); ++v)
        table_.push_back(RgbToValue(to, ValueToRgb(from, v, palette), palette));
    }
  }

  std::uint32_t operator()(std::uint32_t v) const {
    if (identity_) return v;
    if (toMono_) return v == monoKey_ ? 1u : 0u;
    if (!table_.empty()) return table_[v];
    const SystemPalette& palette = Screen().Palette();
    return RgbToValue(to_, ValueToRgb(from_, v, palette), palette);
  }

 private:
  PixelFormat from_, to_;
  bool identity_ = false;
  bool toMono_ = false;
  std::uint32_t monoKey_ = 0;
  std::vector<std::uint32_t> table_;
};

struct Area {
  int x, y, w, h;
};

// Transfers between surfaces of one byte-aligned format (8 bits and up),
// unstretched, row by row: op(destination bytes, source bytes, count).
template <typename RowOp>
void TransferRows(Surface& d, const Surface& s, const std::vector<RECT>& clip, Area dst, int sx, int sy, RowOp op) {
  std::size_t bytesPerPixel = static_cast<std::size_t>(BitsPixelOf(d.Format()) / 8);
  // Destination pixels whose source lies outside the source are not drawn.
  long long offsetX = static_cast<long long>(dst.x) - sx, offsetY = static_cast<long long>(dst.y) - sy;
  RECT valid{ClampCoordinate(std::max<long long>(dst.x, offsetX)), ClampCoordinate(std::max<long long>(dst.y, offsetY)),
             ClampCoordinate(std::min(static_cast<long long>(dst.x) + dst.w, offsetX + s.Width())),
             ClampCoordinate(std::min(static_cast<long long>(dst.y) + dst.h, offsetY + s.Height()))};
  std::vector<RECT> parts;
  RECT box{valid.right, valid.bottom, valid.left, valid.top};
  for (const RECT& c : clip) {
    RECT r{std::max(valid.left, c.left), std::max(valid.top, c.top), std::min(valid.right, c.right),
           std::min(valid.bottom, c.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) continue;
    parts.push_back(r);
    box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
  }
  if (parts.empty()) return;
  // Within one surface, several clip rectangles could overwrite each
  // other's source: read the source from a copy of it then.
  std::vector<std::uint8_t> copy;
  std::size_t copyStride = static_cast<std::size_t>(box.right - box.left) * bytesPerPixel;
  if (&d == &s && parts.size() > 1) {
    copy.resize(copyStride * static_cast<std::size_t>(box.bottom - box.top));
    for (int y = box.top; y < box.bottom; ++y)
      std::memcpy(copy.data() + static_cast<std::size_t>(y - box.top) * copyStride,
                  s.Row(sy + (y - dst.y)) + static_cast<std::size_t>(sx + (box.left - dst.x)) * bytesPerPixel,
                  copyStride);
  }
  for (const RECT& r : parts) {
    std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * bytesPerPixel;
    // Rows in the order that keeps an overlapping source intact.
    bool upward = copy.empty() && &d == &s && sy + (r.top - dst.y) < r.top;
    for (int k = 0; k < r.bottom - r.top; ++k) {
      int y = upward ? r.bottom - 1 - k : r.top + k;
      const std::uint8_t* from =
          copy.empty() ? s.Row(sy + (y - dst.y)) + static_cast<std::size_t>(sx + (r.left - dst.x)) * bytesPerPixel
                       : copy.data() + static_cast<std::size_t>(y - box.top) * copyStride +
                             static_cast<std::size_t>(r.left - box.left) * bytesPerPixel;
      op(d.Row(y) + static_cast<std::size_t>(r.left) * bytesPerPixel, from, bytes);
    }
  }
}

// A solid pattern value repeated across a 64-bit word, for the formats
// whose pixels tile one; false for the others.
bool RepeatInWord(PixelFormat f, std::uint32_t v, std::uint64_t& word) {
  switch (f) {
    case PixelFormat::Index8: word = (v & 0xFFu) * 0x0101010101010101ull; return true;
    case PixelFormat::Rgb565:
    case PixelFormat::Rgb555: word = (v & 0xFFFFu) * 0x0001000100010001ull; return true;
    case PixelFormat::Rgb32: word = (v & 0xFFFFFFu) * 0x0000000100000001ull; return true;
    default: return false;
  }
}

// A ternary operation over byte rows, eight bytes at a time; at 32 bits the
// fourth byte of each pixel is kept 0.
class WordRop {
 public:
  WordRop(unsigned code, std::uint64_t pattern, PixelFormat f)
      : code_(code), pattern_(pattern), keep_(f == PixelFormat::Rgb32 ? 0x00FFFFFF00FFFFFFull : ~0ull) {}
  void operator()(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    std::size_t words = (n + 7) / 8;
    src_.assign(words, 0);
    dst_.assign(words, 0);
    std::memcpy(src_.data(), s, n);
    std::memcpy(dst_.data(), d, n);
    for (std::size_t i = 0; i < words; ++i) dst_[i] = Rop3Word(code_, pattern_, src_[i], dst_[i]) & keep_;
    std::memcpy(d, dst_.data(), n);
  }

 private:
  static std::uint64_t Rop3Word(unsigned code, std::uint64_t p, std::uint64_t s, std::uint64_t d) {
    switch (code) {  // the program's masked copy and the usual ones, directly
      case 0x88: return s & d;     // SRCAND
      case 0xEE: return s | d;     // SRCPAINT
      case 0x66: return s ^ d;     // SRCINVERT
      case 0x22: return d & ~s;    // DSna
      case 0x33: return ~s;        // NOTSRCCOPY
      default: break;
    }
    std::uint64_t r = 0;
    for (unsigned i = 0; i < 8; ++i)
      if (code & (1u << i)) r |= ((i & 4u) ? p : ~p) & ((i & 2u) ? s : ~s) & ((i & 1u) ? d : ~d);
    return r;
  }
  unsigned code_;
  std::uint64_t pattern_;
  std::uint64_t keep_;
  std::vector<std::uint64_t> src_, dst_;
};

BOOL Transfer(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop,
              bool hasSource) {
  DeviceContext* dst = FindDc(hdst);
  if (!dst) return FALSE;
  unsigned code = Rop3Code(rop);
  bool needS = UsesSource(code);
  DeviceContext* src = needS ? FindDc(hsrc) : nullptr;
  if (needS && (!hasSource || !src)) return FALSE;
  if (w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
  if (w == 0 || h == 0 || (needS && (ws == 0 || hs == 0))) return TRUE;
  Surface* d = TargetSurface(*dst);
  Surface* s = src ? TargetSurface(*src) : nullptr;
  if (!d || (needS && !s)) return FALSE;

  Area area{SurfaceX(*dst, x), SurfaceY(*dst, y), w, h};
  RegionData clipRegion = RegionData::Combine(
      EffectiveClip(*dst),
      RegionData::FromRect(area.x, area.y, ClampCoordinate(static_cast<long long>(area.x) + w),
                           ClampCoordinate(static_cast<long long>(area.y) + h)),
      RGN_AND);
  if (clipRegion.IsEmpty()) return TRUE;
  const std::vector<RECT>& clip = clipRegion.Rects();
  RECT box = clipRegion.Bounds();  // all the work lies inside it, however large the extents
  int sx = src ? SurfaceX(*src, xs) : 0, sy = src ? SurfaceY(*src, ys) : 0;
  bool stretched = needS && (ws != w || hs != h);

  RealizedBrush brush;
  brush.kind = RealizedBrush::Kind::Solid;  // a null brush reads as pattern value 0
  if (UsesPattern(code)) {
    RealizedBrush selected = RealizeBrush(*dst, dst->brush);
    if (selected.kind != RealizedBrush::Kind::Null) brush = selected;
  }

  // Same-format, unstretched transfers of whole bytes run on rows.
  if (needS && !stretched && s->Format() == d->Format() && BitsPixelOf(d->Format()) >= 8) {
    if (code == Rop3Code(SRCCOPY)) {
      TransferRows(*d, *s, clip, area, sx, sy,
                   [](std::uint8_t* to, const std::uint8_t* from, std::size_t n) { std::memmove(to, from, n); });
      return TRUE;
    }
    std::uint64_t pattern = 0;
    if (!UsesPattern(code) ||
        (brush.kind == RealizedBrush::Kind::Solid && RepeatInWord(d->Format(), brush.solid, pattern))) {
      TransferRows(*d, *s, clip, area, sx, sy, WordRop(code, pattern, d->Format()));
      return TRUE;
    }
  }
  if (!needS && (code == Rop3Code(PATCOPY) || code == Rop3Code(BLACKNESS) || code == Rop3Code(WHITENESS))) {
    if (code != Rop3Code(PATCOPY)) brush = RealizedBrush{RealizedBrush::Kind::Solid, code ? 0xFFFFFFFFu : 0u};
    for (int py = box.top; py < box.bottom; ++py) FillSpan(*d, clip, py, box.left, box.right, brush, R2_COPYPEN);
    return TRUE;
  }
  bool needD = UsesDestination(code);
  std::uint32_t mask = ValueMaskOf(d->Format());
  int boxW = box.right - box.left, boxH = box.bottom - box.top;

  // The source column of each destination column of the box and the source
  // row of each row (nearest); -1 where the source lies outside its surface.
  std::vector<int> cols, rows;
  std::optional<Converter> convert;
  std::vector<std::uint32_t> block;  // converted source pixels, when source and destination share a surface
  constexpr std::uint32_t kOutside = 0xFFFFFFFFu;
  if (needS) {
    auto sourceIndex = [](long long start, long long i, long long extent, long long size, long long limit) {
      long long v = start + i * extent / size;
      return v >= 0 && v < limit ? static_cast<int>(v) : -1;
    };
    for (int px = box.left; px < box.right; ++px)
      cols.push_back(sourceIndex(sx, px - area.x, ws, w, s->Width()));
    for (int py = box.top; py < box.bottom; ++py)
      rows.push_back(sourceIndex(sy, py - area.y, hs, h, s->Height()));
    convert.emplace(*src, s->Format(), *dst, d->Format());
    if (s == d) {
      // Overlapping transfers read the source as it was before.
      block.assign(static_cast<std::size_t>(boxW) * boxH, kOutside);
      for (int j = 0; j < boxH; ++j)
        for (int i = 0; i < boxW; ++i)
          if (cols[static_cast<std::size_t>(i)] >= 0 && rows[static_cast<std::size_t>(j)] >= 0)
            block[static_cast<std::size_t>(j) * boxW + i] =
                (*convert)(s->Get(cols[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(j)]));
    }
  }

  for (const RECT& r : clip) {
    for (int py = r.top; py < r.bottom; ++py) {
      int j = py - box.top;
      int cy = needS ? rows[static_cast<std::size_t>(j)] : 0;
      if (cy < 0) continue;
      for (int px = r.left; px < r.right; ++px) {
        int i = px - box.left;
        std::uint32_t sv = 0;
        if (needS) {
          int cx = cols[static_cast<std::size_t>(i)];
          if (cx < 0) continue;
          sv = block.empty() ? (*convert)(s->Get(cx, cy)) : block[static_cast<std::size_t>(j) * boxW + i];
        }
        std::uint32_t pv = brush.At(px, py);
        std::uint32_t dv = needD ? d->Get(px, py) : 0;
        d->Set(px, py, Rop3(code, pv, sv, dv) & mask);
      }
    }
  }
  return TRUE;
}

}  // namespace
}  // namespace detail

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  return detail::Transfer(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop, true);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop) {
  return detail::Transfer(dst, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, rop, true);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  return detail::Transfer(hdc, x, y, width, height, HDC{}, 0, 0, width, height, rop, false);
}

}  // namespace w16
