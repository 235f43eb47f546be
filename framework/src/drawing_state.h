// The drawing layer's module state, shared by its source files.
#pragma once

#include <cstdint>

#include "framework/drawing.h"

namespace qc::drawing_detail {

struct PenState {
  w16::LOGPEN pen{static_cast<w16::UINT>(w16::PS_SOLID), {1, 1}, 0};
  std::int16_t pattern = 0;
  w16::HBITMAP patternBitmap{};
  std::int16_t mode = 0;
  RGBColor foreColor{};
  w16::COLORREF foreRef = 0;
  RGBColor backColor{};
  w16::COLORREF backRef = 0;
  // What the layer last selected, so that an unchanged colour keeps them:
  // the brush (of its pattern bitmap, or solid in brushRef) and the pen, and
  // the DCs they went into.
  w16::HDC brushDC{};
  w16::HBRUSH brush{};
  w16::HBITMAP brushPattern{};
  w16::COLORREF brushRef = 0;
  w16::HDC penDC{};
  w16::HPEN penMade{};
  w16::LOGPEN penMadeAs{};
};

PenState& Pen();
DisplayCapabilities& MutableDisplayCaps();

// The patterns as at start-up (the dot in its first place).
void ResetPatterns();

// Makes the pattern bitmap of the current pattern number (0 for a number
// without a pattern), deleting the previous one.
void RebuildPatternBitmap();

}  // namespace qc::drawing_detail
