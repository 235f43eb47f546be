// Textured spans into 16-colour bitmaps: the packed members (column 0 of the
// span table, two pixels a byte, the leftmost in the high nibble) and the
// planar members (column 5, four planes of one bit a pixel). Both take the
// first pixel's place in its byte from SpanStartBit, merge the pixels of one
// byte in a register and touch the destination once per byte (planar: once
// per four plane bytes).
//
// Packed: `dest` is the first pixel's byte; `table` serves pixels of even x,
// `oddTable` those of odd x, one byte an entry holding the pixel value in
// both nibbles. CurrentSpanFormat must be the 4-bit code: the 1- and 2-bit
// packed formats have no filler.
//
// Planar: `planeBase` is the first pixel's byte in plane 0, plane k lies
// k x `planeStride` further on; every pixel takes its entry from `table`,
// 32 bits with plane 0 in the most significant byte, of which bit 7 - p of
// each byte is the pixel at position p.
#pragma once

#include "render/texture_spans.h"

namespace qc {

#define QC_DECLARE_4BIT_TEXTURE_SPANS(UNUSED, OPTIONS)        \
  void PackedTextureSpan##OPTIONS(const SpanContext& span); \
  void PlanarTextureSpan##OPTIONS(const SpanContext& span);
QC_TEXTURE_SPAN_MEMBERS(QC_DECLARE_4BIT_TEXTURE_SPANS, 0)
#undef QC_DECLARE_4BIT_TEXTURE_SPANS

}  // namespace qc
