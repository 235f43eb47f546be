// Separating planes between the objects of a space: every pair of render
// records that may touch keeps one plane, stored in both contact lists with
// opposite normals, from which the depth order is corrected.
#pragma once

#include <cstdint>

#include "framework/short_types.h"

namespace qc {

class ObjectRenderData;

struct Contact {
  ObjectRenderData* partner;
  ShortVector3 point;   // model units
  ShortVector3 normal;  // length 256, from the list's owner toward the partner
};

void AddSeparatingPlane(ObjectRenderData& a, ObjectRenderData& b);
void ClearSeparatingPlanes(ObjectRenderData& a);
void AddContact(ObjectRenderData& owner, ObjectRenderData& partner, const ShortVector3& point,
                const ShortVector3& normal);
void RemoveContact(ObjectRenderData& owner, const ObjectRenderData& partner);
// 1 when a face plane of a has every vertex of b on its outer side.
std::int16_t FindSeparatingFace(const ObjectRenderData& a, const ObjectRenderData& b, ShortVector3& normal,
                                ShortVector3& point);
std::int32_t ContactCount(const ObjectRenderData& record);
const Contact* ContactAt(const ObjectRenderData& record, std::int32_t index);

}  // namespace qc
