/*
 * Keeps the inside and outside texture of an object and maps the outlines of its faces to texture
 * coordinates. Changing a reference also moves the object from the users of the old entry to those
 * of the new one. SetObjectTexture alone does not touch the coordinates; they follow with the next
 * ComputeObjectTextureCoords.
 */
#include "model/objects/object_textures.h"

#include "framework/typed_array.h"
#include "model/objects/model_object.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface.h"
#include "model/textures/texture_entry.h"

namespace qc {

namespace {

void ReplaceObjectTexture(ModelObject& object, TextureEntry*& reference, TextureEntry* entry) {
  // Setting the same entry again must not drop and re-add the user.
  if (reference == entry) return;
  if (reference != nullptr) static_cast<void>(RemoveTextureUserObject(*reference, &object));  // -3: was never listed
  // A failed count (no picture, a pending entry) still keeps the reference.
  if (entry != nullptr) static_cast<void>(AddTextureUserObject(*entry, &object));
  reference = entry;
}

}  // namespace

TextureEntry* GetObjectTexture(const ModelObject& object, FaceSide side) {
  if (IsRootOrUnset(object)) return nullptr;
  return side == kInsideSide ? object.insideTexture : object.outsideTexture;
}

void SetObjectTexture(ModelObject& object, TextureEntry* entry, FaceSide side) {
  if (object.kind == kKindUnset || !IsFaceSide(side)) return;
  // A side that passes IsFaceSide but is neither inside nor outside meets both conditions, so both
  // textures are set.
  if (side != kOutsideSide) ReplaceObjectTexture(object, object.insideTexture, entry);
  if (side != kInsideSide) ReplaceObjectTexture(object, object.outsideTexture, entry);
}

void SetObjectTextureAndUpdate(ModelObject& object, TextureEntry* entry, FaceSide side) {
  if (object.kind == kKindUnset) return;
  SetObjectTexture(object, entry, side);
  ComputeObjectTextureCoords(object);
}

void ComputeObjectTextureCoords(ModelObject& object) {
  for (std::int32_t r = 0; r < RenderRecordCount(object); ++r) {
    const ObjectRenderData& record = *RenderRecordAt(object, r);
    for (std::int32_t i = 0; i < RenderItemCount(record); ++i) {
      RenderItem& item = *RenderItemAt(record, i);
      for (const FaceSide side : {kInsideSide, kOutsideSide}) {
        const TextureEntry* entry = SideTextureOfRenderItem(item, side);
        if (entry == nullptr || entry->holder == nullptr) continue;
        const ScaleFactor* units = EffectiveUnits(object);
        // The units belong to the object, not to a face: without them no face can be mapped, so
        // the whole pass ends.
        if (units == nullptr) return;
        const DynamicArray* outline = RenderItemOutline(item);
        DynamicArray* target = FaceTexCoords(item, side);
        if (outline == nullptr || target == nullptr) continue;
        // Starts as null because the mapping may give no array; one that it gives is copied into
        // the item's own array and freed here.
        DynamicArray* coords = nullptr;
        MapOutlineToEntry(*entry, *outline, coords, GetScaleFactor(*units));
        // A copy that fails leaves the face's old coordinates; the renderer
        // checks their count against the face's before it uses them.
        if (coords != nullptr) static_cast<void>(coords->ArrayCopyTo(*target));
        delete coords;
      }
    }
  }
}

}  // namespace qc
