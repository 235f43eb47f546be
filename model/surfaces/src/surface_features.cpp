/*
 * Keeps a surface's per-side colours, textures and feature lists, and updates what depends on them
 * whenever they change. Each face side either has its own colour or texture, marked by a flag bit,
 * or falls back on the owning object. Texture changes pass through the entries' user lists before
 * the texture coordinates are mapped again. Colour changes and a side's first or last feature can
 * turn the side see-through or back, and the stacked partner surfaces count that. The counts stay
 * right only if see-through is tested on the correct side of each change.
 */
#include "model/surfaces/surface_features.h"

#include <memory>

#include "model/objects/model_object.h"
#include "model/objects/object_rebuild.h"
#include "model/surfaces/surface_feature.h"
#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"
#include "model/textures/texture_entry.h"

namespace qc {

// The owner's list holds Surface pointers, so the search key is the address of a pointer and not
// the surface itself. A surface without owner or list gives -1.
std::int32_t SurfaceFaceIndex(const Surface& surface) {
  if (surface.owner == nullptr || surface.owner->surfaces == nullptr) return -1;
  const Surface* self = &surface;
  return surface.owner->surfaces->ArrayIndexOf(&self);
}

namespace {

void RefreshFaceColors(Surface& surface) {
  if (surface.owner != nullptr)
    if (RenderItem* item = ObjectFace(*surface.owner, SurfaceFaceIndex(surface)); item != nullptr)
      RefreshRenderColors(*item);
}

}  // namespace

// An opacity below the threshold colours both sides whatever side was asked for. Only a crossing
// of the threshold can touch the partners' counts: going from exactly kOpaqueThreshold to one less
// counts as becoming translucent, while a change between two translucent values does not.
void SetSurfaceColor(Surface& surface, const RGBColor& color, std::uint16_t opacity, FaceSide which) {
  const std::uint16_t effective = SurfaceOpacity(surface);
  const bool becomesTranslucent = effective >= kOpaqueThreshold && opacity < kOpaqueThreshold;
  const bool becomesOpaque = effective < kOpaqueThreshold && opacity >= kOpaqueThreshold;
  // Asked before any field changes, while the old state still shows. A side that is already
  // see-through for another reason has been counted, so it must not be counted twice.
  if (becomesTranslucent && !SideIsSeeThrough(surface, kOpeningSide))
    AdjustPartnerSeeThroughCounts(surface, kOpeningSide, +1);
  if (which == kBothSides || opacity < kOpaqueThreshold) {
    surface.color0 = surface.color2 = color;
    surface.flags |= kOwnColorSide0 | kOwnColorSide2;
  } else if (which == kInsideSide) {
    surface.color0 = color;
    surface.flags |= kOwnColorSide0;
  } else {
    surface.color2 = color;
    surface.flags |= kOwnColorSide2;
  }
  surface.opacity = opacity;
  SyncSurfaceColors(surface);
  // The mirror of the test above, asked after the new opacity is stored: the count drops only if
  // nothing else keeps the side see-through.
  if (becomesOpaque && !SideIsSeeThrough(surface, kOpeningSide))
    AdjustPartnerSeeThroughCounts(surface, kOpeningSide, -1);
  RefreshFaceColors(surface);
}

SurfaceColorState SurfaceColorStateOf(const Surface& surface) {
  return {surface.color0, surface.color2, surface.opacity, static_cast<std::uint16_t>(surface.flags & kOwnColorMask)};
}

// Compares see-through before and after the whole state is back, so the partners' counts move by
// one step at most. Flag bits outside kOwnColorMask stay as the surface has them now.
void RestoreSurfaceColorState(Surface& surface, const SurfaceColorState& state) {
  const bool seeThrough = SideIsSeeThrough(surface, kOpeningSide);
  surface.color0 = state.color0;
  surface.color2 = state.color2;
  surface.opacity = state.opacity;
  surface.flags = static_cast<std::uint16_t>((surface.flags & ~kOwnColorMask) | (state.ownFlags & kOwnColorMask));
  if (const bool now = SideIsSeeThrough(surface, kOpeningSide); now != seeThrough)
    AdjustPartnerSeeThroughCounts(surface, kOpeningSide, now ? +1 : -1);
  RefreshFaceColors(surface);
}

// The snapshot copies bare entry pointers and registers no use, so the entries must still exist
// when it is restored.
SurfaceTextureState SurfaceTextureStateOf(const Surface& surface) {
  return {surface.texture0, surface.texture2, static_cast<std::uint16_t>(surface.flags & kOwnTextureMask)};
}

void RestoreSurfaceTextureState(Surface& surface, const SurfaceTextureState& state) {
  StoreSurfaceSideTexture(surface, state.texture0, kInsideSide);
  StoreSurfaceSideTexture(surface, state.texture2, kOutsideSide);
  // Has to follow the two stores, which set or clear the own-texture bits by their own rule. A
  // null texture saved without its bit would otherwise come back marked as own wherever the object
  // has a texture.
  surface.flags = static_cast<std::uint16_t>((surface.flags & ~kOwnTextureMask) | (state.ownFlags & kOwnTextureMask));
  ComputeSurfaceTexCoords(surface);
}

// A set own bit decides even when the stored pointer is null: the side then shows no texture and
// the object's is hidden. With the bit clear the object's texture answers. The opening side has no
// field of its own and reads as the outside.
TextureEntry* SurfaceSideTexture(const Surface& surface, FaceSide side) {
  if (side == kOpeningSide) side = kOutsideSide;
  if (!IsFaceSide(side)) return nullptr;
  if ((surface.flags & (kOwnTextureSide0 << SideIndex(side))) != 0)
    return side == kInsideSide ? surface.texture0 : surface.texture2;
  if (surface.owner == nullptr || IsRootOrUnset(*surface.owner)) return nullptr;
  return side == kInsideSide ? surface.owner->insideTexture : surface.owner->outsideTexture;
}

namespace {

void ReplaceSurfaceTexture(Surface& surface, TextureEntry*& reference, TextureEntry* entry) {
  // The two sides hold separate uses of an entry, so one call gives up and adds one use at most.
  // Storing the same entry again leaves its user list alone.
  if (reference == entry) return;
  if (reference != nullptr) static_cast<void>(RemoveTextureUserSurface(*reference, &surface));  // -3: never listed
  // A failed count (no picture, a pending entry) still keeps the reference.
  if (entry != nullptr) static_cast<void>(AddTextureUserSurface(*entry, &surface));
  reference = entry;
}

}  // namespace

// Changes references and flags only; the caller maps the coordinates afterwards. A side that is
// neither inside nor outside stores to both.
void StoreSurfaceSideTexture(Surface& surface, TextureEntry* entry, FaceSide which) {
  if (!IsFaceSide(which)) return;
  if (which != kOutsideSide) ReplaceSurfaceTexture(surface, surface.texture0, entry);
  if (which != kInsideSide) ReplaceSurfaceTexture(surface, surface.texture2, entry);
  const std::uint16_t mask = which == kInsideSide    ? kOwnTextureSide0
                             : which == kOutsideSide ? kOwnTextureSide2
                                                     : kOwnTextureSide0 | kOwnTextureSide2;
  // A null entry still counts as the surface's own when the object has a texture there, since
  // clearing the bit would let the object's texture show through. With nothing to hide, the bit is
  // cleared.
  bool keep = entry != nullptr;
  if (!keep && surface.owner != nullptr) {
    // Both sides follow the outside's texture, as the opening side's query does.
    const TextureEntry* owners = which == kInsideSide ? surface.owner->insideTexture : surface.owner->outsideTexture;
    keep = owners != nullptr && !IsRootOrUnset(*surface.owner);
  }
  if (keep) {
    surface.flags |= mask;
  } else {
    surface.flags &= static_cast<std::uint16_t>(~mask);
  }
}

void SetSurfaceSideTexture(Surface& surface, TextureEntry* entry, FaceSide which) {
  if (!IsFaceSide(which)) return;
  bool same = true;
  for (const FaceSide side : {kInsideSide, kOutsideSide}) {
    if ((which == kInsideSide && side == kOutsideSide) || (which == kOutsideSide && side == kInsideSide)) continue;
    const TextureEntry* own = side == kInsideSide ? surface.texture0 : surface.texture2;
    // Both comparisons are needed. Setting null on a side that inherits the object's texture finds
    // its own pointer already null, yet the visible texture is not, so the store must still run to
    // set the own bit.
    same = same && own == entry && SurfaceSideTexture(surface, side) == entry;
  }
  if (same) return;
  StoreSurfaceSideTexture(surface, entry, which);
  ComputeSurfaceTexCoords(surface);
}

// A side without a texture is passed over and keeps the coordinates it had. The early returns
// inside the loop depend on the surface and not on the side, so they end the work for both.
void ComputeSurfaceTexCoords(Surface& surface) {
  for (const FaceSide side : {kInsideSide, kOutsideSide}) {
    const TextureEntry* entry = SurfaceSideTexture(surface, side);
    if (entry == nullptr) continue;
    // The coordinates belong to the face's one render item; a face cut
    // into several by slices, or not yet rendered, has none of its own.
    if (surface.renderItem == nullptr || surface.renderItems != nullptr || surface.owner == nullptr) return;
    const DynamicArray* outline = RenderItemOutline(*surface.renderItem);
    const ScaleFactor* units = EffectiveUnits(*surface.owner);
    if (outline == nullptr || units == nullptr) return;
    MapOutlineToEntry(*entry, *outline, side == kInsideSide ? surface.texCoords0 : surface.texCoords2,
                      GetScaleFactor(*units));
  }
}

std::int32_t SurfaceFeatureCount(const Surface& surface, FaceSide side) {
  return IsFaceSide(side) ? ArrayCountOf(surface.features[SideIndex(side)]) : 0;
}

SurfaceFeature* SurfaceFeatureAt(const Surface& surface, FaceSide side, std::int32_t index) {
  return IsFaceSide(side) ? PointerAt<SurfaceFeature>(surface.features[SideIndex(side)], index) : nullptr;
}

void AddSurfaceFeature(Surface& surface, SurfaceFeature& feature, FaceSide side) {
  if (!IsFaceSide(side) || feature.kind == kFeatureKindNew) return;
  DynamicArray*& list = surface.features[SideIndex(side)];
  if (list == nullptr) {
    // Only the first feature of a side gets here. The test comes before the list flag is set, so a
    // side that is already see-through is not counted again.
    if (!SideIsSeeThrough(surface, side)) AdjustPartnerSeeThroughCounts(surface, side, +1);
    list = NewArrayOf<SurfaceFeature*>(4);
    if (list == nullptr) return;
    surface.flags |= static_cast<std::uint16_t>(kFeatureListSide0 << SideIndex(side));
  }
  if (AppendValue(*list, &feature) < 0) return;
  feature.surface = &surface;
  feature.RefreshFeature();
  ShadeFeature(feature);
}

// Detaches the feature without freeing it. Removing the last one also frees the list and clears
// its flag, so that a null list stands for a side without features.
void RemoveSurfaceFeature(Surface& surface, SurfaceFeature& feature, FaceSide side) {
  if (!IsFaceSide(side) || surface.features[SideIndex(side)] == nullptr) return;
  DynamicArray*& list = surface.features[SideIndex(side)];
  const SurfaceFeature* key = &feature;
  const std::int32_t index = list->ArrayIndexOf(&key);
  if (index < 0) return;
  static_cast<void>(list->ArrayRemoveAt(index));  // a found index is in range
  feature.surface = nullptr;
  if (list->ArrayCount() > 0) return;
  delete list;
  list = nullptr;
  surface.flags &= static_cast<std::uint16_t>(~(kFeatureListSide0 << SideIndex(side)));
  // Asked once the list and its flag are gone: a side that stays see-through for another reason
  // keeps its place in the partners' counts.
  if (!SideIsSeeThrough(surface, side)) AdjustPartnerSeeThroughCounts(surface, side, -1);
}

void ReorderSurfaceFeature(Surface& surface, SurfaceFeature& feature, std::int32_t step, FaceSide side) {
  if (!IsFaceSide(side) || surface.features[SideIndex(side)] == nullptr) return;
  DynamicArray& list = *surface.features[SideIndex(side)];
  const SurfaceFeature* key = &feature;
  const std::int32_t index = list.ArrayIndexOf(&key);
  if (index < 0) return;
  // The sum is taken in 64 bits so that an extreme step cannot overflow before it is clamped. With
  // four features, index 1 and step 5 give 6, clamped to 3; after the removal three remain, so
  // inserting at 3 puts the feature last.
  std::int64_t target = static_cast<std::int64_t>(index) + step;
  if (target < 0) target = 0;
  if (target > list.ArrayCount() - 1) target = list.ArrayCount() - 1;
  SurfaceFeature* moved = &feature;
  // The feature moves within the list: its removal leaves the room to put it back.
  if (list.ArrayRemoveAt(index) != kArrayOk) return;
  static_cast<void>(InsertValue(list, static_cast<std::int32_t>(target), moved));
}

void ShadeSurfaceFeatures(Surface& surface) {
  for (const FaceSide side : kFaceSides)
    for (std::int32_t i = 0; i < SurfaceFeatureCount(surface, side); ++i) ShadeFeature(*SurfaceFeatureAt(surface, side, i));
}

void ScaleSurfaceFeatures(Surface& surface, double ratio) {
  for (const FaceSide side : kFaceSides)
    for (std::int32_t i = 0; i < SurfaceFeatureCount(surface, side); ++i)
      ScaleFeature(*SurfaceFeatureAt(surface, side, i), ratio);
}

// Cleans up the features before their list goes, and itself leaves the list flags and the
// partners' counts as they are, unlike RemoveSurfaceFeature.
void FreeSurfaceFeatures(Surface& surface) {
  for (DynamicArray*& list : surface.features) {
    for (std::int32_t i = 0; i < ArrayCountOf(list); ++i)
      if (SurfaceFeature* feature = PointerAt<SurfaceFeature>(list, i); feature != nullptr) feature->CleanupFeature();
    delete list;
    list = nullptr;
  }
}

// Adds delta to one counter in each linked partner, chosen by side and direction. With
// stackPosition 2 and four links in stack 0, links 0 and 1 change the opposite side at direction
// 0, and links 2 and 3 the same side at direction 1. Links in stack 1 change the same side at
// direction 0. Callers pass +1 and -1 in matching pairs, as nothing here recounts.
void AdjustPartnerSeeThroughCounts(Surface& surface, FaceSide side, std::int16_t delta) {
  if (!IsFaceSide(side)) return;
  for (std::int16_t stack = 0; stack < 2; ++stack) {
    for (std::int32_t c = 0; c < ArrayCountOf(surface.stacks[stack]); ++c) {
      Surface* partner = ArrayAt<SurfaceLink>(*surface.stacks[stack], c).surface;
      if (partner == nullptr) continue;
      const bool before = stack == 0 && c < surface.stackPosition;
      const std::int16_t direction = stack == 0 && !before ? 1 : 0;
      const FaceSide partnerSide = before ? OppositeSide(side) : side;
      std::int16_t& count = partner->seeThrough[SideIndex(partnerSide)][direction];
      count = static_cast<std::int16_t>(count + delta);
    }
  }
}

}  // namespace qc
