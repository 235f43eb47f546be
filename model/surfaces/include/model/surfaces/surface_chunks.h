// The bytes of a surface and of its features in model files, library files
// and the clipboard, and the face link records of a container's "CONN" chunk.
#pragma once

#include <cstdint>

#include "framework/four_char_code.h"
#include "framework/stream.h"

namespace qc {

class ModelObject;
class Surface;
class SurfaceFeature;

inline constexpr std::uint32_t kTagColor = FourCharCode("COLR");
inline constexpr std::uint32_t kTagSurfaceTextures = FourCharCode("SUTX");
inline constexpr std::uint32_t kTagFeatureTextures = FourCharCode("SFTX");
inline constexpr std::uint32_t kTagTextureId = FourCharCode("TXID");
inline constexpr std::uint32_t kTagOutsideTextureId = FourCharCode("TXOD");
inline constexpr std::uint32_t kTagTextureAttributes = FourCharCode("TATR");
inline constexpr std::uint32_t kTagFeature = FourCharCode("FEAT");
inline constexpr std::uint32_t kTagName = FourCharCode("NAME");
inline constexpr std::uint32_t kTagData = FourCharCode("DATA");
inline constexpr std::uint32_t kTagPolygon = FourCharCode("POLY");
inline constexpr std::uint32_t kTagPlacement = FourCharCode("POSN");

// The surface payload: "COLR" with an own colour, "SUTX" with an own texture
// setting, then one "FEAT" (side index, feature payload) per feature of side
// 0, 1 and 2. Writing answers the first failure. Reading answers a chunk
// failure or a cancel; features that fail to read or are not valid polygons,
// and features naming a side outside 0 .. 2, are dropped and reading goes on.
[[nodiscard]] std::int16_t StreamSurface(Surface& surface, Stream& stream);
// The surface's "COLR" payload (selector 1 side 0, 2 both, 3 side 2);
// without an own colour of side 0 or side 2 nothing is written. A payload
// too short for its selector changes nothing and answers kStreamShortRead.
[[nodiscard]] std::int16_t StreamSurfaceColors(Surface& surface, Stream& stream);
// The nested "TXID", "TXOD" and empty "TATR".
[[nodiscard]] std::int16_t StreamSurfaceTextures(Surface& surface, Stream& stream);

// Whether the point counts of every feature of the surface fit the 16-bit
// count of their "POLY"; a surface that fails it is not written.
bool SurfaceCountsFit(const Surface& surface);

// The feature payload (the feature's Transfer). Writing refuses a feature
// with more points than the count word holds (kStreamCountTooLarge) before
// anything is written.
[[nodiscard]] std::int16_t StreamFeature(SurfaceFeature& feature, Stream& stream);

// Appends the link records of the surface of face `face` of child `child`
// of a container whose children are `children` (ModelObject*): links to the
// container as {-1, container face, child, face}, links to later siblings as
// {child, face, sibling, sibling face}. A partner that is not in the list,
// or whose surface is not in its face list, gives no record. Adds the records
// written to `count`; answers the first write failure.
[[nodiscard]] std::int16_t StreamSurfaceLinks(const Surface& surface, Stream& stream, std::int16_t child, std::int16_t face,
                                const DynamicArray& children, std::int32_t& count);
// The number of records StreamSurfaceLinks writes for the surface.
std::int32_t SurfaceLinkRecordCount(const Surface& surface, std::int16_t child, const DynamicArray& children);

}  // namespace qc
