// The record of one face of a shape: its own colours, textures and features,
// its placement in the face's plane with the face outline, its render items,
// and its links to coplanar faces of other objects with the coplanar stacks
// that those links build.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/rgb_color.h"
#include "framework/streamable.h"
#include "framework/short_types.h"
#include "geometry/transform.h"

namespace qc {

class ModelObject;
class RenderItem;
class Stream;
class Surface;
class SurfaceFeature;
class TextureEntry;

// An entry of a link list or a coplanar stack.
struct SurfaceLink {
  ModelObject* object;
  Surface* surface;
};

// The sides of a face. The inside is seen from within the face's own object
// (the space being rendered), the outside from the space around it; the
// opening side holds the openings and panes that go through the face. A
// type of its own, so that an object's side (ObjectSide, which counts from
// the outside) cannot be passed for one; files keep a side as a 16-bit word.
enum class FaceSide : std::int16_t {
  kInsideSide = 0,
  kOpeningSide = 1,
  kOutsideSide = 2,
  // The `which` of the colour and texture setters: kInsideSide,
  // kOutsideSide, or both.
  kBothSides = 1,
};
using enum FaceSide;
inline constexpr std::int16_t kSideCount = 3;
inline constexpr FaceSide kFaceSides[kSideCount] = {kInsideSide, kOpeningSide, kOutsideSide};
inline constexpr bool IsFaceSide(FaceSide side) { return side >= kInsideSide && side <= kOutsideSide; }
// The side as an index into the arrays kept by side and as a flag shift.
inline constexpr std::size_t SideIndex(FaceSide side) { return static_cast<std::size_t>(side); }
// The same side seen from across the face: the inside and the outside swap,
// the opening side stays.
inline constexpr FaceSide OppositeSide(FaceSide side) {
  return static_cast<FaceSide>(SideIndex(kOutsideSide) - SideIndex(side));
}

// Surface flags.
inline constexpr std::uint16_t kOwnColorSide0 = 0x0001;  // << side
inline constexpr std::uint16_t kOwnColorSide2 = kOwnColorSide0 << SideIndex(kOutsideSide);
inline constexpr std::uint16_t kOwnColorMask = 0x0007;
inline constexpr std::uint16_t kFeatureListSide0 = 0x0008;  // << side
inline constexpr std::uint16_t kOwnTextureSide0 = 0x0200;   // << side
inline constexpr std::uint16_t kOwnTextureSide2 = kOwnTextureSide0 << SideIndex(kOutsideSide);
inline constexpr std::uint16_t kOwnTextureMask = 0x0E00;

class Surface : public Streamable {
 public:
  // Reads or writes the surface payload (StreamSurface).
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // Adopts a polygon feature at the end of a side's list.
  virtual void AddFeature(SurfaceFeature& feature, FaceSide side);
  // A zero-filled feature; the caller runs its InitFeature.
  virtual SurfaceFeature* NewFeature();

  ModelObject* owner = nullptr;
  DynamicArray* links[3] = {};  // SurfaceLink, by relation kind
  Transform* placement = nullptr;  // plane (x, y, 0) to owner coordinates
  std::uint16_t flags = 0;
  RGBColor color0{0, 0, 0};
  RGBColor color2{0, 0, 0};
  std::uint16_t opacity = 0;
  DynamicArray* outline = nullptr;  // FixedPoint, the face in plane coordinates
  TextureEntry* texture0 = nullptr;
  TextureEntry* texture2 = nullptr;
  DynamicArray* texCoords0 = nullptr;  // (u, v) Fixed pairs
  DynamicArray* texCoords2 = nullptr;
  DynamicArray* clippedTexCoords0 = nullptr;  // the walk view's work arrays
  DynamicArray* clippedTexCoords2 = nullptr;
  DynamicArray* features[kSideCount] = {};  // feature pointers by side, in drawing order
  RenderItem* renderItem = nullptr;  // the single item, until a second arrives
  DynamicArray* renderItems = nullptr;  // RenderItem*, once there are two
  DynamicArray* stacks[2] = {};  // SurfaceLink: 0 siblings and containers, 1 children
  std::int16_t stackPosition = 0;  // entries of stack 0 before this surface
  ModelObject* resolvedSpace = nullptr;
  ModelObject* resolvedObject = nullptr;
  std::int16_t seeThrough[kSideCount][2] = {};  // [side][stack]: see-through partners
  // [stack]: 1 while part of the face stays visible past that stack's faces
  // (for stack 0 those before this surface), 0 once they cover it.
  std::uint16_t coverage[2] = {1, 1};
};

// Owner, a reset placement, no colours, both coverage words 1.
void InitSurface(Surface& surface, ModelObject& owner);
// Frees everything the surface holds, its features included, and the
// record. It does not unlink
// partners: callers unlink first (UnlinkSurfaces with no filter).
void FreeSurfaceContents(Surface* surface);

// Colours: side 1 reads as side 2; without an own colour, the owner's colour
// of that side (its inside colour for side 0).
RGBColor SurfaceSideColor(const Surface& surface, FaceSide side);
std::uint16_t SurfaceOpacity(const Surface& surface);
// A face of a translucent owner gets both own colours once it has one.
void SyncSurfaceColors(Surface& surface);
std::int32_t CountSurfaceFeatures(const Surface& surface);

// Geometry: places the surface on its face and rebuilds the outline.
void RebuildSurface(Surface& surface, ShortVector3 normal, const DynamicArray& indices, const DynamicArray& vertices);
void PlaceSurfacePlane(Surface& surface, const FixedVector3& point, std::int16_t nx, std::int16_t ny, std::int16_t nz);
void BuildSurfaceOutline(Surface& surface, const DynamicArray& indices, const DynamicArray& vertices);

// Render items.
void AddSurfaceItem(Surface& surface, RenderItem* item);
void RemoveSurfaceItem(Surface& surface, const RenderItem* item);
void ClearSurfaceItems(Surface& surface);
std::int32_t SurfaceItemCount(const Surface& surface);
RenderItem* SurfaceItemAt(const Surface& surface, std::int32_t index);

// Links.
std::int16_t SurfaceRelation(const Surface& surface, const ModelObject& object);
// The kind of the new link, or -1 when the partner can not be linked.
[[nodiscard]] std::int16_t LinkSurfaces(Surface& surface, ModelObject& partner, Surface& partnerSurface);
// object null with a surface given: the surface's owner. kind -1: any.
bool SurfacesLinked(const Surface& surface, const ModelObject* object, const Surface* partner, std::int16_t kind);
// Null filters match every entry; kind -1 every kind. Each removed link is
// removed on the partner's side too.
void UnlinkSurfaces(Surface& surface, ModelObject* object, Surface* partner, std::int16_t kind);
// Removes every link whose partner object is not in `keep` (ModelObject*).
void UnlinkSurfacesFrom(Surface& surface, const DynamicArray& keep, std::int16_t kind);
void ResolveSurfaceNode(Surface& surface);
void ResolveLinkedNodes(Surface& surface);
bool SideIsSeeThrough(const Surface& surface, FaceSide side);

}  // namespace qc
