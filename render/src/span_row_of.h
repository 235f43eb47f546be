// The span table's row for each member-name suffix of the textured span
// routines (V, U, T mirror and transparency flags, P for power-of-two sizes),
// so that the members of every pixel format are defined from one list.
#pragma once

#include "render/texture_spans.h"

namespace qc::span_rows {

inline constexpr int kRowOf_ = 0;
inline constexpr int kRowOf_V = kSpanRowMirrorV;
inline constexpr int kRowOf_U = kSpanRowMirrorU;
inline constexpr int kRowOf_UV = kSpanRowMirrorU | kSpanRowMirrorV;
inline constexpr int kRowOf_T = kSpanRowTransparent;
inline constexpr int kRowOf_VT = kSpanRowTransparent | kSpanRowMirrorV;
inline constexpr int kRowOf_UT = kSpanRowTransparent | kSpanRowMirrorU;
inline constexpr int kRowOf_UVT = kSpanRowTransparent | kSpanRowMirrorU | kSpanRowMirrorV;
inline constexpr int kRowOf_P = kSpanRowPowerOfTwo;
inline constexpr int kRowOf_PV = kSpanRowPowerOfTwo | kRowOf_V;
inline constexpr int kRowOf_PU = kSpanRowPowerOfTwo | kRowOf_U;
inline constexpr int kRowOf_PUV = kSpanRowPowerOfTwo | kRowOf_UV;
inline constexpr int kRowOf_PT = kSpanRowPowerOfTwo | kRowOf_T;
inline constexpr int kRowOf_PVT = kSpanRowPowerOfTwo | kRowOf_VT;
inline constexpr int kRowOf_PUT = kSpanRowPowerOfTwo | kRowOf_UT;
inline constexpr int kRowOf_PUVT = kSpanRowPowerOfTwo | kRowOf_UVT;

}  // namespace qc::span_rows

#define QC_SPAN_ROW_OF(OPTIONS) ::qc::span_rows::kRowOf_##OPTIONS
