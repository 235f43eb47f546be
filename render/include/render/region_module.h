// The drawing module's lifetime: its own Region and the scratch arrays that
// the point converters, the Region operations and the clippers share.
#pragma once

#include <cstdint>

#include "render/region.h"

namespace qc {

// Made at start-up before the back buffer exists, so its own Region is
// unbounded and in chord form: the editors fill polygons through it
// unclipped. 0, or kArrayOutOfMemory (everything made is freed again).
[[nodiscard]] std::int16_t InitRegionModule();
void FreeRegionModule();

// The module's own Region; null outside InitRegionModule .. FreeRegionModule.
Region* ModuleRegion();

}  // namespace qc
