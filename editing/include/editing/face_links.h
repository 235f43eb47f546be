// Face links after a move: a link stays only while its two faces still touch,
// which takes the renderer's Regions to tell.
#pragma once

#include <cstdint>

#include "model/objects/model_object.h"

namespace qc {

// Whether the object's face still lies on the partner's: the normals face
// each other (siblings) or agree (container and child), the spheres
// overlap, the partner's face lies within kFaceTouchDistance of the
// object's plane, and the two polygons seen along the dominant axis of the
// object's normal overlap. 0 or 1.
inline constexpr double kFaceTouchDistance = 2.0;
std::int16_t FacesStillTouch(const ModelObject& object, const ModelObject& partner, std::int32_t partnerFace,
                             std::int32_t ownFace);

// Every link of the object is dropped and made again only where the faces
// still touch.
void RevalidateFaceLinks(ModelObject& object);

}  // namespace qc
