/*
 * Decides whether a face can be drawn with its texture and, if so, draws it through the
 * perspective mapper. FaceTexturingOf tests both sides first; the caller uses its result to choose
 * whether a flat polygon is still needed, then passes it to MapFaceTexture. That fills the texture
 * parameters, converts the clipped vertices together with their coordinates, and hands the polygon
 * to the rasterizer.
 */
#include "render/textured_faces.h"

#include "framework/memory_offscreen.h"
#include "framework/offscreen.h"
#include "model/surfaces/surface.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "render/eye_space.h"
#include "render/observer.h"
#include "render/texture_mapper.h"
#include "render/view_points.h"

namespace qc {
namespace {

constexpr int kUnshadedLevel = 0;

// A side whose coordinates did not follow the face's clipping (its texture
// was given none) is drawn flat rather than not at all, and so is one that
// the back buffer's format has no spans for.
bool SideTextured(RenderItem& item, FaceSide side, const Observer& observer, const Region& region) {
  if (observer.textures == 0 || region.direct == 0 || !TextureHasImage(SideTextureOfRenderItem(item, side)))
    return false;
  // A back buffer whose pixels no span writes keeps its faces flat.
  const Q_Offscreen* backBuffer = BackBuffer();
  if (backBuffer == nullptr || !TexturedSpansReach(*backBuffer)) return false;
  const DynamicArray* coords = ClippedFaceTexCoords(item, side);
  // Coordinates pair with clipped indices by position, so unequal counts mean the two lists do not
  // belong together.
  return coords != nullptr && item.clippedList != nullptr && coords->ArrayCount() == item.clippedList->ArrayCount();
}

// Unlocks on every way out.
class Locked {
 public:
  explicit Locked(DynamicArray& array) : array_(array), data_(array.ArrayLock()) {}
  ~Locked() { array_.ArrayUnlock(); }
  // A copy would unlock the same array a second time.
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  template <class T>
  const T* data() const {
    return static_cast<const T*>(data_);
  }

 private:
  DynamicArray& array_;
  const void* data_;
};

}  // namespace

// Multiplies the height of image frame 0 by the vertical repeat in 16.16 fixed point and rounds to
// the nearest whole number: height 10 with a repeat of 1.25 gives 12.5, which becomes 13. Vertical
// coordinates are flipped against this height.
std::int16_t TextureTurnHeight(const TextureEntry& texture) {
  ScreenRect rect{};
  TextureEntryImageRect(texture, &rect, 0);
  const Fixed h = FixedMul(static_cast<Fixed>(static_cast<std::uint32_t>(rect.bottom - rect.top) << 16),
                           texture.settings.repeatVertical);
  return static_cast<std::int16_t>((h + FixedOne / 2) >> 16);
}

FaceTexturing FaceTexturingOf(RenderItem& item, const Observer& observer, const Region& region, bool outerOwn) {
  FaceTexturing t;
  t.inside = SideTextured(item, kInsideSide, observer, region);
  t.outside = SideTextured(item, kOutsideSide, observer, region);
  // Seen from its own space a face shows its inside, otherwise its outside; MapFaceTexture must
  // make the same choice.
  t.textured = outerOwn ? t.inside : t.outside;
  // The see-through setting is side 0's whenever side 0 is textured.
  const TextureEntry* source = SideTextureOfRenderItem(item, t.inside ? kInsideSide : kOutsideSide);
  t.transparent = (t.inside || t.outside) && source != nullptr && source->settings.transparentTexels != 0;
  return t;
}

bool FaceTextureParams(const RenderItem& item, FaceSide side, const TextureEntry& texture, ShadeTableSet* set,
                       TextureParams* params) {
  const int level = side == kInsideSide ? item.insideShadeLevel : item.outsideShadeLevel;
  return TextureParamsAtLevel(texture, level, set, params);
}

// params keeps a pointer to set, so set must live as long as params is in use. Without a shading
// row both are left untouched; without an image both are already filled, so only the result tells
// whether they can be drawn with.
bool TextureParamsAtLevel(const TextureEntry& texture, int level, ShadeTableSet* set, TextureParams* params) {
  const TextureSettings& s = texture.settings;
  // A texture with shading off uses one fixed level, whatever level the face has.
  const ShadingLevel* row = ShadingRowA(s.shaded != 0 ? level : kUnshadedLevel);
  if (row == nullptr) return false;
  *set = ShadeTableSetOf(*row);
  params->transparentZero = s.transparentTexels;
  params->textureOption = s.textureOption;
  params->flipU = s.flipHorizontal;
  params->flipV = s.flipVertical;
  params->mirrorU = s.mirrorHorizontal;
  params->mirrorV = s.mirrorVertical;
  params->shadeTables = set;
  params->image = TextureEntryImageFrame(texture, 0);
  TextureEntryImageRect(texture, &params->imageRect, 0);
  TextureEntryColor(&params->color, texture);
  return params->image != nullptr;
}

// viewPoints and attributes are looked up through the item's clipped indices and must cover the
// largest of them. Returns 0 when a precondition fails before drawing.
std::int16_t MapFaceTexture(RenderItem& item, const FaceTexturing& t, const Observer& observer,
                            std::span<const ScreenPoint> viewPoints, const VertexAttributes* attributes,
                            const Region& region, bool ownView, bool outerOwn) {
  Q_Offscreen* backBuffer = BackBuffer();
  if (observer.fill == 0 || backBuffer == nullptr || item.clippedList == nullptr) return 0;
  const bool near = outerOwn ? t.inside : t.outside;
  if (!near) return 0;
  const FaceSide side = outerOwn ? kInsideSide : kOutsideSide;
  TextureEntry* texture = SideTextureOfRenderItem(item, side);
  DynamicArray* coords = ClippedFaceTexCoords(item, side);
  if (texture == nullptr || coords == nullptr || coords->ArrayCount() != item.clippedList->ArrayCount()) return 0;
  ShadeTableSet set;
  TextureParams params;
  if (!FaceTextureParams(item, side, *texture, &set, &params)) return 0;
  // Both arrays stay locked until the return, because the conversion below reads them through raw
  // pointers.
  const Locked lockedCoords(*coords);
  const Locked lockedIndices(*item.clippedList);
  const std::span<const std::int16_t> indices(lockedIndices.data<std::int16_t>(),
                                              static_cast<std::size_t>(item.clippedList->ArrayCount()));
  // ownView reverses the walk, since a face seen from inside runs the other way round on the
  // screen. Points, attributes and coordinates are reversed and thinned together, so they stay
  // matched.
  const AttributedPoints polygon =
      IndexedScreenPointsWithAttributes(viewPoints, attributes, lockedCoords.data<PoolPair>(), indices,
                                        TextureTurnHeight(*texture), ownView ? 0 : 1);
  TextureEntryImageQuery(*texture);
  return DrawPerspectiveTexturedPolygon(*backBuffer, polygon.texCoords, polygon.points, polygon.attributes, region,
                                        params);
}

}  // namespace qc
