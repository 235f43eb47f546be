// Prism geometry: a closed outline in the plane across one axis, extruded
// between two heights, in one of five forms (plain, pointed at one or both
// ends, rounded at one or both ends). Builds the vertices and the faces in a
// fixed order and keeps the surface list on its faces when the form, the
// levels or the outline change.
#pragma once

#include <cstdint>

#include "model/objects/model_object.h"

namespace qc {

// The axis frame: outline point (u, v) at height h along the axis.
FixedVector3 AxisPoint(std::uint8_t axis, Fixed u, Fixed v, Fixed h);
FixedPoint OutlinePoint(std::uint8_t axis, const FixedVector3& p);

inline std::int32_t OutlineCount(const ModelObject& object) {
  return object.outline == nullptr ? 0 : object.outline->ArrayCount();
}

// The levels a prism of the form is built with: one for the plain and the
// pointed forms, at least kMinRoundedLevels for the rounded ones, so that
// every count and step is defined. Changing the form sets the levels to it.
inline constexpr std::int16_t kMinRoundedLevels = 2;
std::int16_t FormLevels(std::uint8_t form, std::int16_t levels);
std::int16_t PrismLevels(const ModelObject& object);
inline bool PrismIsDouble(const ModelObject& object) {
  return object.form == kFormDoublePointed || object.form == kFormDoubleRounded;
}

// -1 for objects that are not prisms (and for forms outside 1 .. 5).
std::int32_t CapFaceCount(const ModelObject& object);
std::int32_t SideRowCount(const ModelObject& object);
std::int32_t SideFaceCount(const ModelObject& object);
std::int32_t PrismVertexCount(const ModelObject& object);
// end +1: the top cap's index; -1 or 0: the bottom cap's; -1 without that cap.
std::int32_t CapFaceIndex(const ModelObject& object, std::int16_t end);
// Face of outline edge i (from point i - 1 to point i) in row n from the top.
std::int32_t SideFaceIndex(const ModelObject& object, std::int32_t edge, std::int32_t row);

// The rings of a built prism, handed from the vertex builders to the faces.
struct PrismRings {
  std::int32_t points;
  std::int32_t rows;
  bool topCap;
  bool bottomCap;
};

// Ring 0 at the top end (the greater extent, extent1 when equal).
PrismRings BuildStraightPrismVertices(ModelObject& object);
// From the top apex (or top ring) down to the bottom apex (or bottom ring).
PrismRings BuildTaperedPrismVertices(ModelObject& object);
// The object's render record with one item per face; sets localBounds.
void BuildPrismFaces(ModelObject& object, const PrismRings& rings);
// Orientation check, vertex builder and faces; 0, or kArrayOutOfMemory when
// the vertices could not be made (the prism then has no faces).
[[nodiscard]] std::int16_t BuildPrismGeometry(ModelObject& object);

void SetPrismForm(ModelObject& object, std::uint8_t form, std::int16_t levels);
void SetRoundedLevels(ModelObject& object, std::int16_t levels);
void ChangePlainForm(ModelObject& object, bool toPlain);
void ChangeDoubleForm(ModelObject& object, bool toDouble);
void ChangePrismLevels(ModelObject& object, std::int16_t newLevels);
void OffsetPrismExtents(ModelObject& object, Fixed d0, Fixed d1);
void OffsetPrismParameters(ModelObject& object, Fixed a, Fixed b, Fixed c, Fixed d);
void SwapPrismEnds(ModelObject& object);

void InsertOutlinePoint(ModelObject& object, std::int32_t index, FixedPoint point);
void DeleteOutlinePoint(ModelObject& object, std::int32_t index);
// Neither rebuilds: the caller does.
void AppendOutlinePoints(ModelObject& object, std::int32_t count);
void DeleteOutlinePoints(ModelObject& object, std::int32_t count);
void MoveOutlinePoint(ModelObject& object, std::int32_t index, Fixed du, Fixed dv);
void MoveOutlineEdge(ModelObject& object, std::int32_t index, Fixed du, Fixed dv);

// The direction the object knows for a face (not normalised), else zero.
FixedVector3 FaceNormal(const ModelObject& object, std::int32_t face);

}  // namespace qc
