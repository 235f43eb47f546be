// What walks an entry's users: their coordinates, detaching and moving them.
#include "model/objects/texture_users.h"

#include <cstdint>

#include "framework/typed_array.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_textures.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_entry.h"

namespace qc {

namespace {

// Runs `release` on the list's last user until the list is empty; each
// release takes that user off. A user that no longer refers to the entry
// (its reference was changed around the list) is taken off through `remove`,
// so the walk always ends.
template <typename User, typename Release>
void ReleaseUsers(TextureEntry& entry, DynamicArray& list, std::int16_t (*remove)(TextureEntry&, User*),
                  Release release) {
  while (list.ArrayCount() > 0) {
    const std::int32_t before = list.ArrayCount();
    // The user is read before the release, because the release edits this same list. The reference
    // is used again after it, so a release may unlink the user but must not destroy it.
    User* user = PointerAt<User>(&list, before - 1);
    release(*user);
    // With 3 users listed, a release that leaves 2 needs nothing more; one that leaves 3 has
    // `remove` take the user off.
    if (list.ArrayCount() >= before) static_cast<void>(remove(entry, user));  // listed: found
  }
}

ModelRootHolder* HolderOf(const ModelObject* object) { return object == nullptr ? nullptr : object->holder; }

// Null for a feature without a surface as well as for a surface without an owner; HolderOf accepts
// either.
ModelObject* OwnerOf(const SurfaceFeature& feature) {
  return feature.surface == nullptr ? nullptr : feature.surface->owner;
}

}  // namespace

// Clears both sides at once, whichever of them uses the entry. The three lists are empty on
// return; the entry itself is not freed here.
void DetachTextureUsers(TextureEntry& entry) {
  ReleaseUsers<ModelObject>(entry, *entry.objectUsers, &RemoveTextureUserObject,
                            [](ModelObject& object) { SetObjectTextureAndUpdate(object, nullptr, kBothSides); });
  ReleaseUsers<Surface>(entry, *entry.surfaceUsers, &RemoveTextureUserSurface,
                        [](Surface& surface) { SetSurfaceSideTexture(surface, nullptr, kBothSides); });
  ReleaseUsers<SurfaceFeature>(entry, *entry.featureUsers, &RemoveTextureUserFeature,
                               [](SurfaceFeature& feature) { SetFeatureTexture(feature, nullptr); });
}

// A null target passes the check below and reaches the setters as null, which clears the matching
// sides.
void MoveTextureUsers(TextureEntry& entry, TextureEntry* target) {
  // Moving users onto the entry being emptied would work against the loop, which runs until the
  // lists are empty.
  if (target == &entry) return;
  ReleaseUsers<ModelObject>(entry, *entry.objectUsers, &RemoveTextureUserObject, [&](ModelObject& object) {
    // Each side is tested on its own, so an object with this entry inside and another texture
    // outside gets the target inside and keeps the other. When neither side matches, nothing is
    // set and ReleaseUsers takes the object off.
    if (object.insideTexture == &entry) SetObjectTextureAndUpdate(object, target, kInsideSide);
    if (object.outsideTexture == &entry) SetObjectTextureAndUpdate(object, target, kOutsideSide);
  });
  ReleaseUsers<Surface>(entry, *entry.surfaceUsers, &RemoveTextureUserSurface, [&](Surface& surface) {
    if (surface.texture0 == &entry) SetSurfaceSideTexture(surface, target, kInsideSide);
    if (surface.texture2 == &entry) SetSurfaceSideTexture(surface, target, kOutsideSide);
  });
  ReleaseUsers<SurfaceFeature>(entry, *entry.featureUsers, &RemoveTextureUserFeature,
                               [&](SurfaceFeature& feature) { SetFeatureTexture(feature, target); });
}

void RecomputeTextureUsers(TextureEntry& entry) {
  ModelRootHolder* advanced = nullptr;
  // Shared by the three loops through `advanced`: 5 objects and 3 surfaces under one holder
  // advance its serial number once, not 8 times. A null holder does not use up that one advance.
  const auto advanceOnce = [&](ModelRootHolder* holder) {
    if (advanced != nullptr || holder == nullptr) return;
    holder->NextSerialNumber();
    advanced = holder;
  };
  for (std::int32_t i = 0; i < entry.objectUsers->ArrayCount(); ++i) {
    ModelObject& object = *PointerAt<ModelObject>(entry.objectUsers.get(), i);
    ComputeObjectTextureCoords(object);
    advanceOnce(HolderOf(&object));
  }
  for (std::int32_t i = 0; i < entry.surfaceUsers->ArrayCount(); ++i) {
    Surface& surface = *PointerAt<Surface>(entry.surfaceUsers.get(), i);
    ComputeSurfaceTexCoords(surface);
    advanceOnce(HolderOf(surface.owner));
  }
  for (std::int32_t i = 0; i < entry.featureUsers->ArrayCount(); ++i) {
    SurfaceFeature& feature = *PointerAt<SurfaceFeature>(entry.featureUsers.get(), i);
    ComputeFeatureTexCoords(feature);
    // A feature reaches its holder through its surface's owner.
    advanceOnce(HolderOf(OwnerOf(feature)));
  }
}

}  // namespace qc
