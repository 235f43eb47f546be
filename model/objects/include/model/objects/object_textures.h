// The texture references of a model object: one for its inside (side 0) and
// one for its outside (side 2), which every face shows unless its surface
// has its own. Setting a reference keeps the entries' user lists right, and
// the faces' texture coordinates follow the entry's picture and settings.
#pragma once

#include <cstdint>

namespace qc {

class ModelObject;
class TextureEntry;
enum class FaceSide : std::int16_t;

// kInsideSide the inside, any other the outside; null for the root and unset
// objects.
TextureEntry* GetObjectTexture(const ModelObject& object, FaceSide side);
// side kInsideSide, kOutsideSide or kBothSides; any other does nothing, as
// does an unset object. Each side named that changes leaves the old entry's
// users and joins the new one's; the reference is stored even when the new
// entry cannot count the use (no picture, a pending entry).
void SetObjectTexture(ModelObject& object, TextureEntry* entry, FaceSide side);
// SetObjectTexture, then the faces' coordinates.
void SetObjectTextureAndUpdate(ModelObject& object, TextureEntry* entry, FaceSide side);
// Maps every face's outline onto the picture it shows on each side, into
// the face's coordinates of that side. Nothing without render data; an
// object without effective units gets none.
void ComputeObjectTextureCoords(ModelObject& object);

}  // namespace qc
