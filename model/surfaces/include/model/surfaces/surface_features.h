// The user's settings on a surface: own colours with the opacity word, own
// textures per side, and the features on its three sides, with what they
// change in the see-through counts of the coplanar partners and in the
// coverage words of the coplanar stacks.
#pragma once

#include <cstdint>

#include "framework/rgb_color.h"
#include "framework/fixed.h"
#include "model/surfaces/surface.h"

namespace qc {

class SurfaceFeature;

// The surface's index in its owner's face list, or -1.
std::int32_t SurfaceFaceIndex(const Surface& surface);

// which: 0 side 0, 1 both, 2 side 2; a translucent opacity always sets both.
void SetSurfaceColor(Surface& surface, const RGBColor& color, std::uint16_t opacity, FaceSide which);

// A surface's own colours, opacity and own-colour flags, and its own
// textures with their flags: what an edit of its colour or texture
// replaces, kept to be given back whole.
struct SurfaceColorState {
  RGBColor color0;
  RGBColor color2;
  std::uint16_t opacity;
  std::uint16_t ownFlags;  // kOwnColorMask bits
};
struct SurfaceTextureState {
  TextureEntry* texture0;
  TextureEntry* texture2;
  std::uint16_t ownFlags;  // kOwnTextureMask bits
};
SurfaceColorState SurfaceColorStateOf(const Surface& surface);
// The partners' see-through counts and the face's colours follow.
void RestoreSurfaceColorState(Surface& surface, const SurfaceColorState& state);
SurfaceTextureState SurfaceTextureStateOf(const Surface& surface);
// The entries' user lists and the coordinates follow.
void RestoreSurfaceTextureState(Surface& surface, const SurfaceTextureState& state);

// Side 1 reads as side 2. With the own-texture flag of the side, the own
// pointer (null: explicitly untextured); else the owner's texture of the side.
TextureEntry* SurfaceSideTexture(const Surface& surface, FaceSide side);
// which: 0 side 0, 1 both, 2 side 2. Stores the pointer(s), the surface
// leaving the old entries' users and joining the new one's, and sets the
// own-texture flags; a null entry keeps the flag only where the owner is
// textured, so that the side stays explicitly untextured.
void StoreSurfaceSideTexture(Surface& surface, TextureEntry* entry, FaceSide which);
// Nothing when the sides named already show the entry; else stores it and
// maps the coordinates.
void SetSurfaceSideTexture(Surface& surface, TextureEntry* entry, FaceSide which);
// The coordinates of both sides from the face's one render item's outline:
// nothing for either side while the face has no single item or its owner
// has no effective units.
void ComputeSurfaceTexCoords(Surface& surface);

// Adopts a polygon feature (a feature still of kind 10 is refused) at the end
// of the side's list.
void AddSurfaceFeature(Surface& surface, SurfaceFeature& feature, FaceSide side);
// Takes the feature out of the side's list without freeing it.
void RemoveSurfaceFeature(Surface& surface, SurfaceFeature& feature, FaceSide side);
// Moves the feature by `step` places, clamped to the list.
void ReorderSurfaceFeature(Surface& surface, SurfaceFeature& feature, std::int32_t step, FaceSide side);
std::int32_t SurfaceFeatureCount(const Surface& surface, FaceSide side);
SurfaceFeature* SurfaceFeatureAt(const Surface& surface, FaceSide side, std::int32_t index);
void ShadeSurfaceFeatures(Surface& surface);
// Every feature of the surface scaled by the ratio (ScaleFeature).
void ScaleSurfaceFeatures(Surface& surface, double ratio);
void ScaleSurfaceFeatures(Surface& surface, Fixed factor) = delete;
// Frees every feature of the three lists and the lists.
void FreeSurfaceFeatures(Surface& surface);

// For every coplanar partner: adds delta to the partner's see-through count
// of the side that faces this one.
void AdjustPartnerSeeThroughCounts(Surface& surface, FaceSide side, std::int16_t delta);

}  // namespace qc
