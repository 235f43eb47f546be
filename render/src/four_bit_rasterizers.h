// The two 4-bit members of the direct rasterizers, for the lookup by format.
#pragma once

#include "render/direct_rasterizers.h"

namespace qc::direct_detail {

// One plane of 4 bits per pixel, two pixels a byte, the leftmost in the high
// nibble.
const DirectRasterizerMember& PackedFourBitMember();
// Four planes of 1 bit per pixel: plane k holds bit k of each pixel value,
// the leftmost pixel in a byte's most significant bit.
const DirectRasterizerMember& PlanarFourBitMember();

}  // namespace qc::direct_detail
