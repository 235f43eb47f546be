// The shared body of the direct rasterizer members: one template holds the
// edge walking, span clipping and line stepping; a member's pixel traits
// hold what differs between formats (addressing, masks, colour words).
//
// Memory is flat: a row's bytes are contiguous, rows start on 8-byte
// boundaries, and words are little-endian.
//
// A member M gives:
//   kPatternCount, FillPatterns(port, colour, mode, out): the fill patterns of
//     one colour, converted once per polygon;
//   Ink, LineColour(port, colour): what one line plots, once per line;
//   CursorAt(x, y): the cursor of a pixel (origin applied);
//   FillSpanOpaque, FillSpanScreenDoor: the span writers;
//   Plot(cursor, ink), StepRight(cursor), StepLeft(cursor): a line's pixel
//     write (which may advance the cursor's colour phase) and its steps.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <cwchar>

#include "framework/offscreen.h"
#include "render/clip_fixed.h"
#include "render/direct_rasterizers.h"
#include "render/region_drawing.h"

namespace qc::direct_detail {

static_assert(std::endian::native == std::endian::little, "pixel words are laid out little-endian");

inline constexpr Fixed kHalf = FixedOne / 2;
inline constexpr RGBColor kBlack{0, 0, 0};

// The integer part plus 1 when the fraction is a half or more.
constexpr std::int32_t Round(Fixed v) { return (v >> 16) + ((v & 0xFFFF) >= 0x8000 ? 1 : 0); }
constexpr std::int32_t Truncate(Fixed v) { return v >> 16; }
constexpr Fixed ToFixed(std::int32_t v) { return static_cast<Fixed>(static_cast<std::uint32_t>(v) << 16); }

inline std::uint32_t LoadWord(const std::uint8_t* p) {
  std::uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
inline void StoreWord(std::uint8_t* p, std::uint32_t w) { std::memcpy(p, &w, sizeof w); }

// Kept bits stay, all others take c.
inline void MaskedWrite(std::uint8_t* p, std::uint32_t c, std::uint32_t keep) {
  StoreWord(p, ((LoadWord(p) ^ c) & keep) ^ c);
}

// n whole words of c in one repeated store. Where the C library's wide
// character is a 32-bit word, its fill is the platform's fastest one (as
// fast as memset, with the widest stores the processor has); elsewhere the
// compiler's own wide stores.
inline void StoreWords(std::uint8_t* p, std::uint32_t c, std::size_t n) {
  if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
    wchar_t w;
    std::memcpy(&w, &c, sizeof w);
    std::wmemset(reinterpret_cast<wchar_t*>(p), w, n);
  } else {
    std::fill_n(reinterpret_cast<std::uint32_t*>(p), n, c);
  }
}

inline const RGBColor& ColourOr(const RGBColor* colour) { return colour != nullptr ? *colour : kBlack; }

// One span of a format that packs several pixels into each aligned 32-bit
// word, from pixel `index` of the word at p. T gives kPerWord and the left
// keep (pixels before an index) and right keep (pixels from an index on)
// masks. door is the screen-door keep mask, 0 for an opaque span, whose
// middle words take c whole. A count of 0 writes nothing: the one-word rule
// would otherwise write the whole word at index 0.
template <class T>
void WriteWordSpan(std::uint8_t* p, int index, int count, std::uint32_t c, std::uint32_t door) {
  if (count == 0) return;
  const int end = index + count;
  int whole = end / T::kPerWord;
  const int rest = end % T::kPerWord;
  if (whole == 0) {
    MaskedWrite(p, c, T::kLeftKeep[index] | T::kRightKeep[rest] | door);
    return;
  }
  if (index != 0) {
    MaskedWrite(p, c, T::kLeftKeep[index] | door);
    p += 4;
    --whole;
  }
  if (door == 0) {
    StoreWords(p, c, static_cast<std::size_t>(whole));
    p += 4 * whole;
  } else {
    for (; whole > 0; --whole, p += 4) MaskedWrite(p, c, door);
  }
  if (rest != 0) MaskedWrite(p, c, T::kRightKeep[rest] | door);
}

// Addressing, span writers and line steps of a format of kPerWord pixels per
// aligned 32-bit word in one plane: the word of pixel x is 4 (x div kPerWord)
// bytes into the row, its index x mod kPerWord. P gives the masks (above)
// and kScreenDoor, the keep mask of each row parity.
template <class P>
struct WordPixels {
  static SpanCursor CursorAt(std::int16_t x, std::int16_t y) {
    const DirectDrawingTarget& t = CurrentDirectTarget();
    const std::int32_t column = x + t.originX;
    SpanCursor c;
    c.row = static_cast<std::int16_t>(y + t.originY);
    c.rowStart = t.rowTable[c.row];
    c.word = c.rowStart + 4 * (column / P::kPerWord);
    c.pixelIndex = static_cast<std::uint16_t>(column % P::kPerWord);
    c.rowBytes = static_cast<std::uint16_t>(t.widthBytes * (t.planes > 0 ? t.planes : 1));
    return c;
  }

  static void FillSpanOpaque(SpanCursor cursor, std::int16_t rowParity, std::uint16_t count,
                             const std::uint32_t* patterns) {
    WriteWordSpan<P>(cursor.word, cursor.pixelIndex, count, patterns[rowParity & 1], 0);
  }
  static void FillSpanScreenDoor(SpanCursor cursor, std::int16_t rowParity, std::uint16_t count,
                                 const std::uint32_t* patterns) {
    WriteWordSpan<P>(cursor.word, cursor.pixelIndex, count, patterns[rowParity & 1], P::kScreenDoor[rowParity & 1]);
  }

  static void StepRight(SpanCursor& at) {
    if (++at.pixelIndex == P::kPerWord) {
      at.pixelIndex = 0;
      at.word += 4;
    }
  }
  static void StepLeft(SpanCursor& at) {
    if (at.pixelIndex == 0) {
      at.pixelIndex = P::kPerWord - 1;
      at.word -= 4;
    } else {
      --at.pixelIndex;
    }
  }
};

// Unlocks the points on every way out.
class PointsLock {
 public:
  explicit PointsLock(DynamicArray& points)
      : points_(points), data_(static_cast<const ScreenPoint*>(points.ArrayLock())) {}
  ~PointsLock() { points_.ArrayUnlock(); }
  PointsLock(const PointsLock&) = delete;
  PointsLock& operator=(const PointsLock&) = delete;
  const ScreenPoint* data() const { return data_; }

 private:
  DynamicArray& points_;
  const ScreenPoint* data_;
};

// One edge of a chain: rows left to walk, the running x (16.16, at the
// centre of the current row) and its advance per row.
struct Edge {
  std::int32_t rows = 0;
  Fixed x = 0;
  Fixed slope = 0;
};

template <class M>
struct Rasterizer {
  // One row down, keeping the byte offset within the row.
  static void StepDown(SpanCursor& at, std::uint8_t* const* rowTable) {
    ++at.row;
    std::uint8_t* next = rowTable[at.row];
    at.word = next + (at.word - at.rowStart);
    at.rowStart = next;
  }

  // The line between two 16.16 ends inside the bitmap, ya <= yb.
  static void LineBody(FixedPoint a, FixedPoint b, const typename M::Ink& colour) {
    const Fixed dx = b.x - a.x;
    const Fixed dy = b.y - a.y;
    std::uint8_t* const* rowTable = CurrentDirectTarget().rowTable;
    if (dx >= 0 ? dx < dy : -dx < dy) {
      // Steep: one pixel per row, the column truncated at the row centre.
      const std::int32_t n = Round(b.y) - Round(a.y);
      if (n <= 0) return;
      const Fixed slope = FixedDiv(dx, dy);
      const std::int32_t r = Round(a.y);
      Fixed x = a.x + FixedMul(ToFixed(r) + kHalf - a.y, slope);
      std::int32_t column = Truncate(x);
      SpanCursor at = M::CursorAt(static_cast<std::int16_t>(column), static_cast<std::int16_t>(r));
      for (std::int32_t i = 1; i < n; ++i) {
        M::Plot(at, colour);
        x += slope;
        const std::int32_t next = Truncate(x);
        if (next > column) M::StepRight(at);
        if (next < column) M::StepLeft(at);
        column = next;
        StepDown(at, rowTable);
      }
      M::Plot(at, colour);
      return;
    }
    // Flat: one pixel per column, the row truncated at the column centre.
    const bool right = dx >= 0;
    const std::int32_t n = right ? Round(b.x) - Round(a.x) : Round(a.x) - Round(b.x);
    if (n <= 0) return;
    const Fixed slope = FixedDiv(dy, dx);
    const std::int32_t first = right ? Round(a.x) : Round(a.x) - 1;
    const Fixed centre = right ? ToFixed(first) + kHalf - a.x : ToFixed(Round(a.x)) - kHalf - a.x;
    Fixed y = a.y + FixedMul(centre, slope);
    std::int32_t row = Truncate(y);
    SpanCursor at = M::CursorAt(static_cast<std::int16_t>(first), static_cast<std::int16_t>(row));
    const Fixed step = right ? slope : -slope;
    for (std::int32_t i = 1; i < n; ++i) {
      M::Plot(at, colour);
      if (right) {
        M::StepRight(at);
      } else {
        M::StepLeft(at);
      }
      y += step;
      const std::int32_t next = Truncate(y);
      if (next > row) StepDown(at, rowTable);
      row = next;
    }
    M::Plot(at, colour);
  }

  static void DrawClippedLine(Q_Offscreen& port, ScreenPoint a, ScreenPoint b, const RGBColor* colour) {
    const ScreenRect clip = CurrentDirectTarget().clip;
    if (a.y > b.y) std::swap(a, b);
    if (a.y >= clip.bottom || b.y < clip.top) return;
    if ((a.x >= clip.right && b.x >= clip.right) || (a.x < clip.left && b.x < clip.left)) return;
    FixedPoint fa{ToFixed(a.x), ToFixed(a.y)};
    FixedPoint fb{ToFixed(b.x), ToFixed(b.y)};
    if (ClipSegmentToRect(clip, &fa.x, &fa.y, &fb.x, &fb.y) != 0) return;
    LineBody(fa, fb, M::LineColour(port, ColourOr(colour)));
  }

  static void DrawRegionLineBody(Q_Offscreen& port, FixedPoint a, FixedPoint b, const RGBColor* colour) {
    if (a.y > b.y) std::swap(a, b);
    LineBody(a, b, M::LineColour(port, ColourOr(colour)));
  }

  static void DrawRegionLine(Q_Offscreen& port, ScreenPoint a, ScreenPoint b, const RGBColor* colour,
                             const Region& region) {
    if (region.empty != 0) return;
    FixedPoint fa{ToFixed(a.x), ToFixed(a.y)};
    FixedPoint fb{ToFixed(b.x), ToFixed(b.y)};
    if (ClipSegmentToRegion(region, &fa, &fb) == kClipNothing) return;
    DrawRegionLineBody(port, fa, fb, colour);
  }

  // Edges point 0 .. n - 1 in order, then point 0 to point n - 1.
  template <class Line>
  static void FrameOutline(const ScreenPoint* p, std::int32_t n, Line line) {
    for (std::int32_t i = 0; i + 1 < n; ++i) line(p[i], p[i + 1]);
    line(p[0], p[n - 1]);
  }

  static void WriteSpan(std::int16_t y, std::int32_t start, std::int32_t end, std::int16_t screenDoor,
                        const std::uint32_t* patterns) {
    const SpanCursor cursor = M::CursorAt(static_cast<std::int16_t>(start), y);
    const auto count = static_cast<std::uint16_t>(end - start);
    const auto parity = static_cast<std::int16_t>(y & 1);
    if (screenDoor != 0) {
      M::FillSpanScreenDoor(cursor, parity, count, patterns);
    } else {
      M::FillSpanOpaque(cursor, parity, count, patterns);
    }
  }

  // The walk of both chains down the outline. Point is ScreenPoint or
  // FixedPoint; YOf gives the (rounded) row of a point, SetUp an edge, and
  // Span writes one row from the two running x values.
  template <class Point, class YOf, class SetUp, class Span>
  static void WalkChains(const Point* p, std::int32_t n, std::int32_t leftStart, std::int32_t rightStart,
                         std::int32_t y, YOf yOf, SetUp setUp, Span span) {
    const auto before = [n](std::int32_t i) { return i == 0 ? n - 1 : i - 1; };
    const auto after = [n](std::int32_t i) { return i == n - 1 ? 0 : i + 1; };
    std::int32_t leftEnd = before(leftStart);
    std::int32_t rightEnd = after(rightStart);
    Edge left = setUp(p[leftStart], p[leftEnd]);
    Edge right = setUp(p[rightStart], p[rightEnd]);
    bool last = false;
    while (!last) {
      last = leftEnd == rightEnd;
      const std::int32_t k = std::min(left.rows, right.rows);
      left.rows -= k;
      right.rows -= k;
      for (std::int32_t i = 0; i < k; ++i) {
        if (!span(y, left.x, right.x)) return;
        ++y;
        left.x += left.slope;
        right.x += right.slope;
      }
      if (left.rows <= 0) {
        const std::int32_t from = leftEnd;
        leftEnd = before(leftEnd);
        while (yOf(p[leftEnd]) < yOf(p[from]) && !last && leftEnd != rightEnd) leftEnd = before(leftEnd);
        left = setUp(p[from], p[leftEnd]);
      }
      if (right.rows <= 0 && leftEnd != rightEnd) {
        const std::int32_t from = rightEnd;
        rightEnd = after(rightEnd);
        while (yOf(p[rightEnd]) < yOf(p[from]) && !last && leftEnd != rightEnd) rightEnd = after(rightEnd);
        right = setUp(p[from], p[rightEnd]);
      }
    }
  }

  // The start of each chain at the top row: the left start walks back and
  // the right start forward over points on that row. False when all points
  // lie on it.
  template <class Point, class YOf>
  static bool ChainStarts(const Point* p, std::int32_t n, std::int32_t top, YOf yOf, std::int32_t* leftStart,
                          std::int32_t* rightStart) {
    std::int32_t l = top;
    std::int32_t r = top;
    for (std::int32_t steps = 0;; ++steps) {
      if (steps >= n) return false;
      const std::int32_t prev = l == 0 ? n - 1 : l - 1;
      if (yOf(p[prev]) != yOf(p[l])) break;
      l = prev;
    }
    for (std::int32_t steps = 0;; ++steps) {
      if (steps >= n) return false;
      const std::int32_t next = r == n - 1 ? 0 : r + 1;
      if (yOf(p[next]) != yOf(p[r])) break;
      r = next;
    }
    *leftStart = l;
    *rightStart = r;
    return true;
  }

  static std::int16_t FillPolygon(Q_Offscreen& port, DynamicArray& points, const RGBColor* fill,
                                  const RGBColor* frame, std::int16_t drawMode, std::int16_t screenDoor) {
    const std::int32_t n = points.ArrayCount();
    PointsLock lock(points);
    const ScreenPoint* p = lock.data();
    const auto frameLine = [&port, frame](ScreenPoint a, ScreenPoint b) { DrawClippedLine(port, a, b, frame); };
    if (n <= 2 || (drawMode & kDrawFill) == 0) {
      if ((drawMode & kDrawFrame) == 0) return 0;
      if (n > 2) FrameOutline(p, n, frameLine);
      return 1;
    }
    const DirectDrawingTarget& target = CurrentDirectTarget();
    const ScreenRect clip = target.clip;
    std::int32_t top = 0;
    std::int16_t minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (std::int32_t i = 1; i < n; ++i) {
      minX = std::min(minX, p[i].x);
      maxX = std::max(maxX, p[i].x);
      maxY = std::max(maxY, p[i].y);
      if (p[i].y < minY) {
        minY = p[i].y;
        top = i;
      }
    }
    if (clip.left >= maxX || clip.right < minX || clip.top >= maxY || clip.bottom < minY) return 0;
    const auto yOf = [](const ScreenPoint& q) { return static_cast<std::int32_t>(q.y); };
    std::int32_t leftStart = 0;
    std::int32_t rightStart = 0;
    if (!ChainStarts(p, n, top, yOf, &leftStart, &rightStart)) return 0;

    std::uint32_t patterns[M::kPatternCount];
    M::FillPatterns(port, ColourOr(fill), drawMode, patterns);
    // x at the centre of the edge's first row; 16-bit differences.
    const auto setUp = [](const ScreenPoint& a, const ScreenPoint& b) {
      Edge e;
      e.rows = static_cast<std::int16_t>(b.y - a.y);
      if (e.rows == 0) return e;
      e.slope = FixedDiv(ToFixed(static_cast<std::int16_t>(b.x - a.x)), ToFixed(e.rows));
      e.x = ToFixed(a.x) + (e.slope >> 1);
      return e;
    };
    const auto span = [&clip, screenDoor, &patterns](std::int32_t y, Fixed xl, Fixed xr) {
      if (y >= clip.bottom) return false;
      if (y >= clip.top) {
        const std::int32_t start = std::max<std::int32_t>(Round(xl), clip.left);
        const std::int32_t end = std::min<std::int32_t>(Round(xr), clip.right);
        if (end > start) WriteSpan(static_cast<std::int16_t>(y), start, end, screenDoor, patterns);
      }
      return true;
    };
    if (minY < clip.bottom) WalkChains(p, n, leftStart, rightStart, minY, yOf, setUp, span);
    if ((drawMode & kDrawFrame) != 0) FrameOutline(p, n, frameLine);
    return 1;
  }

  // Both ends on one of the lines the Region leaves unframed (two y values,
  // then two x values).
  static bool Unframed(const Region& region, const FixedPoint& a, const FixedPoint& b) {
    const Fixed* lines = region.unframedLines;
    for (int i = 0; i < 2; ++i) {
      if (a.y == lines[i] && b.y == lines[i]) return true;
      if (a.x == lines[2 + i] && b.x == lines[2 + i]) return true;
    }
    return false;
  }

  static std::int16_t FillRegionPolygon(Q_Offscreen& port, DynamicArray& points, const RGBColor* fill,
                                        const RGBColor* frame, const Region& region, std::int16_t drawMode,
                                        std::int16_t screenDoor) {
    const std::int32_t n = points.ArrayCount();
    if (n <= 2 || region.empty != 0) return 1;
    PointsLock lock(points);
    const ScreenPoint* sp = lock.data();
    if ((drawMode & kDrawFill) == 0) {
      if ((drawMode & kDrawFrame) == 0) return 0;
      FrameOutline(sp, n, [&](ScreenPoint a, ScreenPoint b) { DrawRegionLine(port, a, b, frame, region); });
      return 1;
    }
    const FixedPoint* p = nullptr;
    std::int32_t m = 0;
    if (ClipPolygonToRegion(region, sp, n, &p, &m, 0) != kClipKept) return 1;
    std::int32_t top = 0;
    for (std::int32_t i = 1; i < m; ++i)
      if (p[i].y < p[top].y) top = i;
    const auto yOf = [](const FixedPoint& q) { return Round(q.y); };
    std::int32_t leftStart = 0;
    std::int32_t rightStart = 0;
    if (!ChainStarts(p, m, top, yOf, &leftStart, &rightStart)) return 0;

    std::uint32_t patterns[M::kPatternCount];
    M::FillPatterns(port, ColourOr(fill), drawMode, patterns);
    // x at the centre of the edge's first row, plus a half so that
    // truncating it rounds.
    const auto setUp = [](const FixedPoint& a, const FixedPoint& b) {
      Edge e;
      e.rows = Round(b.y) - Round(a.y);
      if (e.rows == 0) return e;
      e.slope = FixedDiv(b.x - a.x, b.y - a.y);
      e.x = a.x + FixedMul(e.slope, ToFixed(Round(a.y)) + kHalf - a.y) + kHalf;
      return e;
    };
    const auto span = [screenDoor, &patterns](std::int32_t y, Fixed xl, Fixed xr) {
      const std::int32_t start = Truncate(xl);
      const std::int32_t end = Truncate(xr);
      if (end > start) WriteSpan(static_cast<std::int16_t>(y), start, end, screenDoor, patterns);
      return true;
    };
    WalkChains(p, m, leftStart, rightStart, Round(p[top].y), yOf, setUp, span);
    if ((drawMode & kDrawFrame) != 0 && m > 2) {
      for (std::int32_t i = 0; i < m; ++i) {
        const FixedPoint& a = p[i];
        const FixedPoint& b = p[i == 0 ? m - 1 : i - 1];
        if (!Unframed(region, a, b)) DrawRegionLineBody(port, a, b, frame);
      }
    }
    return 1;
  }

  static constexpr DirectRasterizerMember kMember{
      &M::FillSpanScreenDoor, &M::FillSpanOpaque, &DrawClippedLine, &DrawRegionLine,
      &DrawRegionLineBody,    &FillPolygon,       &FillRegionPolygon, &M::CursorAt,
  };
};


}  // namespace qc::direct_detail
