#include "geometry/screen_drawing.h"

#include <algorithm>
#include <vector>

#include "geometry/plane_geometry.h"
#include "w16/gdi.h"

namespace qc {
namespace {

constexpr std::int32_t kCoordinateLimit = 32766;

int TextWidth(w16::HDC dc, const std::string& text) {
  w16::SIZE size{};
  w16::GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// One axis of a stretched copy: the destination span [begin, end) and the
// source span [sourceBegin, sourceBegin + sourceExtent).
struct Span {
  std::int64_t begin, end, sourceBegin, sourceExtent;
};

// The pieces of a span that lie inside the coordinate range, each a stretch
// of its own. Within range the span is its only piece. Beyond it the source
// pixels cut by the range's ends become pieces of one pixel each, and the
// pixels between them one piece, so that every source pixel keeps its place
// on the destination (to within the rounding of that middle stretch).
std::vector<Span> PiecesInRange(const Span& s) {
  const std::int64_t visibleBegin = std::max<std::int64_t>(s.begin, -kCoordinateLimit);
  const std::int64_t visibleEnd = std::min<std::int64_t>(s.end, kCoordinateLimit);
  if (visibleBegin >= visibleEnd) return {};
  if (visibleBegin == s.begin && visibleEnd == s.end) return {s};
  const std::int64_t extent = s.end - s.begin;
  // Destination pixel i shows source pixel floor(i * sourceExtent / extent),
  // so source pixel k starts at destination pixel ceil(k * extent / sourceExtent).
  const auto sourceAt = [&](std::int64_t x) { return FloorDiv((x - s.begin) * s.sourceExtent, extent); };
  const auto startOf = [&](std::int64_t k) { return s.begin + CeilDiv(k * extent, s.sourceExtent); };
  const std::int64_t first = sourceAt(visibleBegin);
  const std::int64_t last = sourceAt(visibleEnd - 1);
  if (first == last) return {{visibleBegin, visibleEnd, s.sourceBegin + first, 1}};
  std::vector<Span> pieces;
  pieces.push_back({visibleBegin, startOf(first + 1), s.sourceBegin + first, 1});
  if (last - first > 1) pieces.push_back({startOf(first + 1), startOf(last), s.sourceBegin + first + 1, last - first - 1});
  pieces.push_back({startOf(last), visibleEnd, s.sourceBegin + last, 1});
  return pieces;
}

}  // namespace

void DrawShadowBox(w16::HDC dc, const ScreenRect& rect) {
  const w16::RECT r{rect.left, rect.top, rect.right, rect.bottom};
  w16::FillRect(dc, &r, w16::HBRUSH{w16::HandleWord(w16::GetStockObject(w16::WHITE_BRUSH))});
  w16::MoveToEx(dc, rect.left, rect.top, nullptr);
  w16::LineTo(dc, rect.right - 1, rect.top);
  w16::LineTo(dc, rect.right - 1, rect.bottom - 1);
  w16::LineTo(dc, rect.left, rect.bottom - 1);
  w16::LineTo(dc, rect.left, rect.top);
  w16::MoveToEx(dc, rect.left + 2, rect.bottom, nullptr);
  w16::LineTo(dc, rect.right, rect.bottom);
  w16::LineTo(dc, rect.right, rect.top + 2);
}

void FrameRectFromPoints(w16::HDC dc, ScreenPoint a, ScreenPoint b) {
  const ScreenRect r = RectFromPoints(a, b);
  w16::MoveToEx(dc, r.left, r.top, nullptr);
  w16::LineTo(dc, r.right, r.top);
  w16::LineTo(dc, r.right, r.bottom);
  w16::LineTo(dc, r.left, r.bottom);
  w16::LineTo(dc, r.left, r.top);
}

void TruncateTextToWidth(w16::HDC dc, std::string& text, int width) {
  constexpr std::size_t kMaxKept = 252;
  std::string shortened = text.substr(0, kMaxKept);
  std::size_t n = shortened.size();
  while (TextWidth(dc, shortened) > width && n > 0) {
    --n;
    shortened = text.substr(0, n) + "...";
  }
  text = shortened;
}

void StretchBltClamped(w16::HDC dc, w16::HDC source, const ScreenRect& sourceBounds, const StretchDestination& destination) {
  Span h{destination.left, destination.right, sourceBounds.left, sourceBounds.right - sourceBounds.left};
  Span v{destination.top, destination.bottom, sourceBounds.top, sourceBounds.bottom - sourceBounds.top};
  // Empty or reversed spans draw nothing (the stretch refuses them too).
  if (h.end <= h.begin || v.end <= v.begin || h.sourceExtent <= 0 || v.sourceExtent <= 0) return;
  const std::vector<Span> columns = PiecesInRange(h);
  const std::vector<Span> rows = PiecesInRange(v);
  if (columns.empty() || rows.empty()) return;
  const int previous = w16::SetStretchBltMode(dc, w16::COLORONCOLOR);
  for (const Span& row : rows) {
    for (const Span& column : columns) {
      w16::StretchBlt(dc, static_cast<int>(column.begin), static_cast<int>(row.begin),
                      static_cast<int>(column.end - column.begin), static_cast<int>(row.end - row.begin), source,
                      static_cast<int>(column.sourceBegin), static_cast<int>(row.sourceBegin),
                      static_cast<int>(column.sourceExtent), static_cast<int>(row.sourceExtent), w16::SRCCOPY);
    }
  }
  w16::SetStretchBltMode(dc, previous);
}

}  // namespace qc
