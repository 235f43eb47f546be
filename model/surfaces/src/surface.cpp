/*
 * Keeps the state of one face of an object: its placement and outline, colours, render items, and
 * its links to faces coplanar with it. A link is recorded on both surfaces and feeds the two
 * coplanar stacks, and each stack change travels on to linked surfaces, updating see-through
 * counts, coverage and the resolved object on its way. Adding and removing mirror each other, so
 * the partner's stack must hold the same entries at both times. Rebuilding goes from plane to
 * outline to features to texture coordinates, since each step builds on the placement made before
 * it.
 */
#include "model/surfaces/surface.h"

#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "geometry/coverage_region.h"
#include "geometry/plane_geometry.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/surfaces/surface_chunks.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"
#include "model/textures/texture_entry.h"

namespace qc {

namespace {

// Propagation along links goes up the containers and down through children;
// a model read from a file could still hold a circle of links, so the depth
// of one propagation is bounded.
constexpr int kMaxPropagationDepth = 64;

std::int32_t CountOf(const DynamicArray* array) { return ArrayCountOf(array); }

SurfaceLink LinkAt(const DynamicArray* list, std::int32_t index) { return ArrayAt<SurfaceLink>(*list, index); }

// Both pointers must match, since one object can appear in a stack through several of its
// surfaces.
std::int32_t FindPair(const DynamicArray* stack, const SurfaceLink& pair) {
  for (std::int32_t i = 0; i < CountOf(stack); ++i) {
    const SurfaceLink entry = LinkAt(stack, i);
    if (entry.object == pair.object && entry.surface == pair.surface) return i;
  }
  return -1;
}

// The coplanar stacks that a link of each kind fills: (own stack, partner's stack).
struct StackPair {
  // Index into the stacks of the surface that holds the link.
  std::int16_t a;
  // Index into the stacks of the linked surface, whose entries are copied along with it.
  std::int16_t b;
};

// Kinds are those of SurfaceRelation. A sibling brings its stack 1 into stack 0, the container
// brings its stack 0 into stack 0, and a child brings its stack 1 into stack 1.
constexpr StackPair StacksOfKind(std::int16_t kind) {
  if (kind == 0) return {0, 1};
  if (kind == 1) return {0, 0};
  return {1, 1};
}

// Counts the side itself as one when it is see-through, plus what its own stack has already added
// up.
std::int16_t SeeThroughCount(const Surface& s, FaceSide side, std::int16_t stack) {
  return static_cast<std::int16_t>((SideIsSeeThrough(s, side) ? 1 : 0) + s.seeThrough[SideIndex(side)][stack]);
}

// Pass +1 when the partner joins stack a and -1 when it leaves; the counts balance only if the
// partner's own counts are the same both times. For a = 0 and b = 1, the inside count takes the
// partner's outside count, and the opposite sides pair up likewise.
void AdjustSeeThrough(Surface& surface, std::int16_t a, const Surface& partner, std::int16_t b, int sign) {
  const FaceSide A = a == 1 ? kOutsideSide : kInsideSide;
  const FaceSide B = b == 1 ? kOutsideSide : kInsideSide;
  const auto adjust = [&](FaceSide own, FaceSide partners) {
    std::int16_t& count = surface.seeThrough[SideIndex(own)][a];
    count = static_cast<std::int16_t>(count + sign * SeeThroughCount(partner, partners, b));
  };
  adjust(A, B);
  adjust(kOpeningSide, kOpeningSide);
  adjust(OppositeSide(A), OppositeSide(B));
}

// The face of a stack entry (or of the surface) projected onto the axis
// plane, in model coordinates; false when the face has no render item now.
bool ProjectSurfaceFace(const Surface& surface, const ModelObject* object, DynamicArray& points, std::int16_t& axis) {
  // Only the first render item stands for the face, even where the surface has several.
  const RenderItem* item = SurfaceItemAt(surface, 0);
  if (item == nullptr || item->indices == nullptr || object == nullptr || object->worldVertices == nullptr) return false;
  const std::span<const std::int16_t> indices(static_cast<const std::int16_t*>(item->indices->ArrayData()),
                                              static_cast<std::size_t>(item->indices->ArrayCount()));
  const std::span<const FixedVector3> vertices(static_cast<const FixedVector3*>(object->worldVertices->ArrayData()),
                                               static_cast<std::size_t>(object->worldVertices->ArrayCount()));
  // The caller reuses one buffer for many faces, so the points of the previous face must go first.
  if (points.ArraySetCount(0) != kArrayOk) return false;
  return ProjectFaceToAxisPlane(item->worldNormal, indices, vertices, points, axis) == kArrayOk &&
         points.ArrayCount() >= 3;
}

// Coverage of stack a: 0 once the faces of the stack (for stack 0 those
// before the surface's position) leave nothing of the face visible.
void UpdateCoverage(Surface& surface, std::int16_t a) {
  const DynamicArray* stack = surface.stacks[a];
  // Visible is the default, so every early return below leaves the face drawn rather than hidden.
  surface.coverage[a] = 1;
  if (surface.opacity >= kOpaqueThreshold || CountOf(stack) == 0) return;
  DynamicArray points(0, sizeof(FixedPoint), 8);
  std::int16_t axis = 0;
  if (!ProjectSurfaceFace(surface, surface.owner, points, axis)) return;
  const std::unique_ptr<CoverageRegion> region = PolygonRegion(points);
  if (region == nullptr) return;
  std::int32_t last = CountOf(stack) - 1;
  // With stackPosition 2 in a stack of five, last becomes 1 and only entries 1 and 0 are taken
  // away; position 0 leaves the loop nothing to do.
  if (a == 0 && surface.stackPosition - 1 < last) last = surface.stackPosition - 1;
  for (std::int32_t i = last; i >= 0; --i) {
    const SurfaceLink entry = LinkAt(stack, i);
    if (ProjectSurfaceFace(*entry.surface, entry.object, points, axis)) PolygonRegionCombine(*region, points);
  }
  surface.coverage[a] = RegionHasRemainder(*region) != 0 ? 1 : 0;
}

void AddToCoplanarStack(Surface& surface, std::int16_t a, const SurfaceLink& own, const SurfaceLink& partner,
                        std::int16_t b, int depth);
void RemoveFromCoplanarStack(Surface& surface, std::int16_t a, const SurfaceLink& own, const SurfaceLink& partner,
                             std::int16_t b, int depth);

// The links a stack change travels along: up through the container links of
// stack 1, else to the siblings, and from stack 0 down through the children.
template <typename F>
void Propagate(Surface& surface, std::int16_t a, int depth, F&& step) {
  // The first call has depth 0 and each hop adds one, so a circle of links ends here.
  if (depth >= kMaxPropagationDepth) return;
  std::int16_t kind;
  std::int16_t nextStack;
  // The container carries its children's entries in its own stack 1, so the change has to reach it
  // there.
  if (a == 1 && surface.links[1] != nullptr) {
    kind = 1;
    nextStack = 1;
  } else if (a == 1 && surface.links[0] != nullptr) {
    // Siblings hold this surface's stack 1 inside their stack 0, which is why the stack number
    // changes on this hop.
    kind = 0;
    nextStack = 0;
  } else if (a == 0 && surface.links[2] != nullptr) {
    // Children copied this surface's stack 0 into theirs when they were linked, so they need the
    // same change.
    kind = 2;
    nextStack = 0;
  } else {
    return;
  }
  // A copy: the steps may change the list.
  std::vector<SurfaceLink> partners;
  for (std::int32_t i = 0; i < CountOf(surface.links[kind]); ++i) partners.push_back(LinkAt(surface.links[kind], i));
  for (const SurfaceLink& link : partners) step(*link.surface, nextStack, depth + 1);
}

// Inserts the partner, preceded by its own stack b, in front of the entry for own, or at the end
// if own is not listed. In the first call own is the surface itself; in the propagated calls it
// marks the place in each further stack. With [X, O] and a partner P whose stack is [Q, R],
// inserting before O gives [X, Q, R, P, O].
void AddToCoplanarStack(Surface& surface, std::int16_t a, const SurfaceLink& own, const SurfaceLink& partner,
                        std::int16_t b, int depth) {
  DynamicArray*& stack = surface.stacks[a];
  if (stack == nullptr) stack = NewArrayOf<SurfaceLink>(4);
  if (stack == nullptr) return;
  std::int32_t i = FindPair(stack, own);
  if (i < 0) i = stack->ArrayCount();
  // The partner's own stack goes in front of it (copied first: it may be this
  // very stack). All entries go in at once or none, so that a failure leaves
  // the stack and the positions into it as they were.
  const DynamicArray* partnerStack = partner.surface->stacks[b];
  std::vector<SurfaceLink> carried;
  for (std::int32_t k = 0; k < CountOf(partnerStack); ++k) carried.push_back(LinkAt(partnerStack, k));
  const auto entries = static_cast<std::int32_t>(carried.size()) + 1;
  DynamicArray inserted(0, sizeof(SurfaceLink), entries);
  if (inserted.ArraySetCount(entries) != kArrayOk) return;
  for (std::int32_t k = 0; k + 1 < entries; ++k) ArrayAt<SurfaceLink>(inserted, k) = carried[static_cast<std::size_t>(k)];
  ArrayAt<SurfaceLink>(inserted, entries - 1) = partner;
  if (stack->ArrayInsertAll(inserted, i) != kArrayOk) return;
  if (a == 0) {
    if (b == 0) {
      // The container's stack was copied in order from index i, so its position moves by i: i = 1
      // and a partner position of 2 give 3.
      surface.stackPosition = static_cast<std::int16_t>(i + partner.surface->stackPosition);
    } else {
      // The position moves by the whole inserted run: a sibling with two entries in its stack 1
      // advances it by three.
      surface.stackPosition = static_cast<std::int16_t>(surface.stackPosition + 1 + CountOf(partner.surface->stacks[1]));
    }
    // The resolved object is read from the stack at stackPosition, so it has to be looked up again
    // once both have changed.
    ResolveSurfaceNode(surface);
  }
  AdjustSeeThrough(surface, a, *partner.surface, b, +1);
  // The same own, partner and b are handed on, so that each surface reached inserts the same run
  // before its entry for own.
  Propagate(surface, a, depth, [&](Surface& next, std::int16_t nextStack, int nextDepth) {
    AddToCoplanarStack(next, nextStack, own, partner, b, nextDepth);
  });
  // The openings on the face see the inserted entries too.
  const auto last = static_cast<std::int32_t>(i + carried.size());
  // The range includes both ends: i = 1 with two carried entries gives 1 to 3. This must follow
  // the insertion, because the call reads the new entries and moves the feature's recorded indices
  // up past them.
  for (std::int32_t k = 0; k < SurfaceFeatureCount(surface, kOpeningSide); ++k)
    AddFeatureCoverageRange(*SurfaceFeatureAt(surface, kOpeningSide, k), i, last, a);
  UpdateCoverage(surface, a);
}

// Undoes AddToCoplanarStack: the partner's entry ends the run to remove, and the entries copied
// from its stack b lie just before it.
void RemoveFromCoplanarStack(Surface& surface, std::int16_t a, const SurfaceLink& own, const SurfaceLink& partner,
                             std::int16_t b, int depth) {
  DynamicArray*& stack = surface.stacks[a];
  if (stack != nullptr && stack->ArrayCount() > 0) {
    std::int32_t end = FindPair(stack, partner);
    if (end < 0) end = stack->ArrayCount() - 1;
    // The run's length comes from the partner's present stack, so that stack must not change
    // between adding and removing. A partner at index 3 with two entries of its own gives the
    // range 1 to 3.
    std::int32_t start = end - CountOf(partner.surface->stacks[b]);
    if (start < 0) start = 0;
    // The features go first, because they look up the removed entries' containers in the stack
    // while it is still whole.
    for (std::int32_t k = 0; k < SurfaceFeatureCount(surface, kOpeningSide); ++k)
      RemoveFeatureCoverageRange(*SurfaceFeatureAt(surface, kOpeningSide, k), start, end, a);
    // Both ends lie within the stack, so nothing can refuse the removal.
    static_cast<void>(stack->ArrayRemoveRange(start, end));
    AdjustSeeThrough(surface, a, *partner.surface, b, -1);
    if (a == 0) {
      // The reverse of the two cases on adding, held within what is left of the stack.
      std::int32_t position = b == 0 ? start : surface.stackPosition - 1 - CountOf(partner.surface->stacks[1]);
      if (position < 0) position = 0;
      if (position > stack->ArrayCount()) position = stack->ArrayCount();
      surface.stackPosition = static_cast<std::int16_t>(position);
    }
    if (stack->ArrayCount() == 0) DestroyArray(stack);
    if (a == 0) ResolveSurfaceNode(surface);
  }
  // Runs even when this stack is empty, since surfaces further along may still hold the run.
  Propagate(surface, a, depth, [&](Surface& next, std::int16_t nextStack, int nextDepth) {
    RemoveFromCoplanarStack(next, nextStack, own, partner, b, nextDepth);
  });
  UpdateCoverage(surface, a);
}

// The first link entry of the list that matches the filters, or -1.
std::int32_t FindLink(const DynamicArray* list, const ModelObject* object, const Surface* partner) {
  // A null object or partner is a filter that matches everything.
  for (std::int32_t i = 0; i < CountOf(list); ++i) {
    const SurfaceLink entry = LinkAt(list, i);
    if ((object == nullptr || entry.object == object) && (partner == nullptr || entry.surface == partner)) return i;
  }
  return -1;
}

void RemoveLinkAt(Surface& surface, std::int16_t kind, std::int32_t index) {
  // A copy, because the entry's storage goes with the removal below while the link is still
  // needed.
  const SurfaceLink link = LinkAt(surface.links[kind], index);
  if (surface.links[kind]->ArrayRemoveAt(index) != kArrayOk) return;
  // SurfacesLinked without an object tests only whether a list exists, so an empty one must not
  // remain.
  if (surface.links[kind]->ArrayCount() == 0) DestroyArray(surface.links[kind]);
  const StackPair stacks = StacksOfKind(kind);
  // The link is already off the list here, so the propagation does not follow it.
  RemoveFromCoplanarStack(surface, stacks.a, {surface.owner, &surface}, link, stacks.b, 0);
  // Drops the partner's half of the link. The mutual calls come to an end because each side
  // removes its own entry before it asks about the other.
  if (SurfacesLinked(*link.surface, surface.owner, &surface, kAnyLinkKind))
    UnlinkSurfaces(*link.surface, surface.owner, &surface, kAnyLinkKind);
}

// A negative kind searches all three lists.
template <typename Match>
void RemoveLinksWhere(Surface& surface, std::int16_t kind, Match&& match) {
  for (std::int16_t k = 0; k < 3; ++k) {
    if (kind >= 0 && k != kind) continue;
    // Searched afresh after every removal: the partner's side may change this list.
    for (;;) {
      std::int32_t found = -1;
      for (std::int32_t i = 0; i < CountOf(surface.links[k]) && found < 0; ++i)
        if (match(LinkAt(surface.links[k], i))) found = i;
      if (found < 0) break;
      RemoveLinkAt(surface, k, found);
    }
  }
}

}  // namespace

std::int16_t Surface::Transfer(Stream& stream) { return StreamSurface(*this, stream); }

void Surface::AddFeature(SurfaceFeature& feature, FaceSide side) { AddSurfaceFeature(*this, feature, side); }

// Null when memory runs out; the caller holds the feature until AddFeature adopts it.
SurfaceFeature* Surface::NewFeature() { return new (std::nothrow) SurfaceFeature(); }

// Overwrites every field without freeing what it pointed to, so it is for a surface that holds
// nothing yet. A failed placement stays null, which the placing and outline code checks for.
void InitSurface(Surface& surface, ModelObject& owner) {
  surface = Surface{};
  surface.owner = &owner;
  surface.placement = new (std::nothrow) Transform();
  if (surface.placement != nullptr) ResetTransform(*surface.placement);
  SyncSurfaceColors(surface);
}

// Deletes the surface itself as well, so it must come from new and not be used afterwards. The
// link lists are freed without telling the partners; unlink the surface first, or they keep
// pointing at it.
void FreeSurfaceContents(Surface* surface) {
  if (surface == nullptr) return;
  for (DynamicArray*& list : surface->links) DestroyArray(list);
  delete surface->placement;
  surface->placement = nullptr;
  DestroyArray(surface->outline);
  DestroyArray(surface->texCoords0);
  DestroyArray(surface->texCoords2);
  DestroyArray(surface->clippedTexCoords0);
  DestroyArray(surface->clippedTexCoords2);
  // One listing per side that shows an entry.
  for (TextureEntry* entry : {surface->texture0, surface->texture2})
    if (entry != nullptr) static_cast<void>(RemoveTextureUserSurface(*entry, surface));
  FreeSurfaceFeatures(*surface);
  ClearSurfaceItems(*surface);
  for (DynamicArray*& stack : surface->stacks) DestroyArray(stack);
  delete surface;
}

// The opening side shows the outside colour. The choice is made per side: with only side 0
// flagged, side 2 still shows the owner's colour.
RGBColor SurfaceSideColor(const Surface& surface, FaceSide side) {
  if (side == kOpeningSide) side = kOutsideSide;
  if ((surface.flags & (kOwnColorSide0 << SideIndex(side))) != 0) return side == kInsideSide ? surface.color0 : surface.color2;
  // A face's inside (side 0) shows its object's inside colour.
  if (surface.owner == nullptr) return kBlack;
  return ObjectColor(*surface.owner, side == kInsideSide ? kObjectInside : kObjectOutside);
}

// One opacity serves both sides, so an own colour on either side replaces the owner's opacity
// altogether.
std::uint16_t SurfaceOpacity(const Surface& surface) {
  if ((surface.flags & kOwnColorMask) != 0) return surface.opacity;
  return surface.owner == nullptr ? 0 : ObjectOpacity(*surface.owner);
}

// Under a translucent owner, a colour set on one side only is copied to the other, so that both or
// neither have their own. Under an opaque owner the sides may differ.
void SyncSurfaceColors(Surface& surface) {
  if (surface.owner == nullptr || ObjectOpacity(*surface.owner) >= kOpaqueThreshold) return;
  const bool side0 = (surface.flags & kOwnColorSide0) != 0;
  const bool side2 = (surface.flags & kOwnColorSide2) != 0;
  if (side0 && !side2) {
    surface.color2 = surface.color0;
    surface.flags |= kOwnColorSide2;
  } else if (side2 && !side0) {
    surface.color0 = surface.color2;
    surface.flags |= kOwnColorSide0;
  }
}

// A side without a list counts as zero.
std::int32_t CountSurfaceFeatures(const Surface& surface) {
  std::int32_t count = 0;
  for (const DynamicArray* list : surface.features) count += CountOf(list);
  return count;
}

// The first indexed vertex anchors the plane. With no indices, or a first index out of range, the
// surface keeps all it had.
void RebuildSurface(Surface& surface, ShortVector3 normal, const DynamicArray& indices, const DynamicArray& vertices) {
  if (indices.ArrayCount() == 0) return;
  const std::int16_t first = ArrayAt<std::int16_t>(indices, 0);
  if (first < 0 || first >= vertices.ArrayCount()) return;
  PlaceSurfacePlane(surface, ArrayAt<FixedVector3>(vertices, first), normal.x, normal.y, normal.z);
  BuildSurfaceOutline(surface, indices, vertices);
  for (const FaceSide side : kFaceSides)
    for (std::int32_t i = 0; i < SurfaceFeatureCount(surface, side); ++i) SurfaceFeatureAt(surface, side, i)->RefreshFeature();
  ComputeSurfaceTexCoords(surface);
}

// Starts from the identity, so the old placement has no influence. Both rotations are about the
// origin and do not commute; the translation comes last so that they cannot move the point.
void PlaceSurfacePlane(Surface& surface, const FixedVector3& point, std::int16_t nx, std::int16_t ny, std::int16_t nz) {
  if (surface.placement == nullptr) return;
  Transform& placement = *surface.placement;
  ResetTransform(placement);
  // A normal along z has no direction in the xy plane to turn to, so it needs no rotation, or a
  // half turn when it points down.
  if (nx != 0 || ny != 0) {
    const double x = nx, y = ny, z = nz;
    // The angle between the normal and +z: a normal along +x or -y gives a quarter turn.
    const Fixed tilt = FixedFromDouble(std::atan2(SafeSqrt(x * x + y * y), z));
    // The heading in the xy plane, measured from -y: a normal along -y gives 0 and one along +x
    // gives a quarter turn.
    const Fixed turn = FixedFromDouble(std::atan2(x, -y));
    RotateTransformAbout(placement, {0, tilt, 0}, ZeroVector3);
    RotateTransformAbout(placement, {0, 0, turn}, ZeroVector3);
  } else if (nz < 0) {
    RotateTransformAbout(placement, {FixedPi, 0, 0}, ZeroVector3);
  }
  TranslateTransform(placement, point);
}

// Needs the placement of PlaceSurfacePlane, whose inverse brings the vertices into the face's own
// plane. Indices outside the vertex array are skipped.
void BuildSurfaceOutline(Surface& surface, const DynamicArray& indices, const DynamicArray& vertices) {
  if (surface.placement == nullptr) return;
  if (surface.outline == nullptr) surface.outline = NewArrayOf<FixedPoint>(4);
  if (surface.outline == nullptr) return;
  DynamicArray& outline = *surface.outline;
  if (outline.ArraySetCount(0) != kArrayOk) return;
  Fixed minX = 0, minY = 0;
  for (std::int32_t i = 0; i < indices.ArrayCount(); ++i) {
    const std::int16_t index = ArrayAt<std::int16_t>(indices, i);
    if (index < 0 || index >= vertices.ArrayCount()) continue;
    const FixedVector3 p = InverseTransformPoint(*surface.placement, ArrayAt<FixedVector3>(vertices, index));
    const FixedPoint q{p.x, p.y};
    // The first point sets the minimum whatever its value; otherwise the starting zero would win
    // over a face lying wholly at positive coordinates.
    if (outline.ArrayCount() == 0 || FixedCompare(q.x, minX) < 0) minX = q.x;
    if (outline.ArrayCount() == 0 || FixedCompare(q.y, minY) < 0) minY = q.y;
    // An outline cut short would place the textures wrongly: none is better.
    if (AppendValue(outline, q) < 0) {
      static_cast<void>(outline.ArraySetCount(0));
      return;
    }
  }
  for (std::int32_t i = 0; i < outline.ArrayCount(); ++i) {
    FixedPoint& q = ArrayAt<FixedPoint>(outline, i);
    // x values from -3 to 5 become 0 to 8, and the -3 moves into the placement below.
    q = {FixedSub(q.x, minX), FixedSub(q.y, minY)};
  }
  // The outline now starts at (0, 0); the placement takes the shift back.
  Transform shifted;
  ResetTransform(shifted);
  SetTransformTranslation(shifted, {minX, minY, 0});
  // The shift is measured in the face's own coordinates, so it is combined with the old placement
  // rather than added to its translation.
  ApplyTransform(shifted, *surface.placement);
  CopyTransform(*surface.placement, shifted);
}

// One item is held directly and a list is made only for the second; the two fields are not in use
// together.
void AddSurfaceItem(Surface& surface, RenderItem* item) {
  if (item == nullptr) return;
  // Without the room for one more item, the surface keeps the items it had.
  if (surface.renderItems != nullptr) {
    static_cast<void>(AppendValue(*surface.renderItems, item));
    return;
  }
  if (surface.renderItem == nullptr) {
    surface.renderItem = item;
    return;
  }
  auto* items = NewArrayOf<RenderItem*>(4);
  // The first block holds both pointers; without it the single item stays.
  if (items == nullptr || AppendValue(*items, surface.renderItem) < 0 || AppendValue(*items, item) < 0) {
    delete items;
    return;
  }
  surface.renderItems = items;
  // SurfaceItemCount and SurfaceItemAt prefer the list, and the single pointer is cleared so the
  // item is not held twice.
  surface.renderItem = nullptr;
}

// A list that shrinks to one item or none stays a list.
void RemoveSurfaceItem(Surface& surface, const RenderItem* item) {
  if (surface.renderItem == item) surface.renderItem = nullptr;
  if (surface.renderItems == nullptr) return;
  // The list stores pointers, so the search takes the address of the pointer to compare.
  const std::int32_t index = surface.renderItems->ArrayIndexOf(&item);
  if (index >= 0) static_cast<void>(surface.renderItems->ArrayRemoveAt(index));  // a found index is in range
}

void ClearSurfaceItems(Surface& surface) {
  // The items forget the surface too, so that freeing either side first is safe.
  for (std::int32_t i = 0; i < SurfaceItemCount(surface); ++i)
    if (RenderItem* item = SurfaceItemAt(surface, i); item != nullptr && item->surface == &surface)
      item->surface = nullptr;
  // Frees the list but not the items, and only after the loop above has read them.
  DestroyArray(surface.renderItems);
  surface.renderItem = nullptr;
}

std::int32_t SurfaceItemCount(const Surface& surface) {
  if (surface.renderItems != nullptr) return surface.renderItems->ArrayCount();
  return surface.renderItem != nullptr ? 1 : 0;
}

RenderItem* SurfaceItemAt(const Surface& surface, std::int32_t index) {
  if (surface.renderItems != nullptr) return PointerAt<RenderItem>(surface.renderItems, index);
  return index == 0 ? surface.renderItem : nullptr;
}

// Returns the link kind: 0 for a shared container, 1 for the owner's container, 2 for a child, -1
// for anything else. Two objects with no container count as siblings.
std::int16_t SurfaceRelation(const Surface& surface, const ModelObject& object) {
  const ModelObject* owner = surface.owner;
  if (owner == nullptr) return -1;
  if (object.container == owner->container) return 0;
  if (&object == owner->container) return 1;
  if (object.container == owner) return 2;
  return -1;
}

// Records the link on this surface, then on the partner, and returns the kind or -1. The inner
// call finds the link already here and goes no deeper. Kind 0 is mirrored by kind 0, and kind 1 by
// kind 2.
std::int16_t LinkSurfaces(Surface& surface, ModelObject& partner, Surface& partnerSurface) {
  const std::int16_t kind = SurfaceRelation(surface, partner);
  if (kind < 0) return kind;
  DynamicArray*& list = surface.links[kind];
  if (list == nullptr) list = NewArrayOf<SurfaceLink>(4);
  if (list == nullptr) return -1;
  const SurfaceLink link{&partner, &partnerSurface};
  if (AppendValue(*list, link) < 0) {
    // A list made just above must not stay behind empty, as its mere existence reads as a link.
    if (list->ArrayCount() == 0) DestroyArray(list);
    return -1;
  }
  const StackPair stacks = StacksOfKind(kind);
  AddToCoplanarStack(surface, stacks.a, {surface.owner, &surface}, link, stacks.b, 0);
  // A link only this side knew of would outlive the partner's surface.
  if (!SurfacesLinked(partnerSurface, surface.owner, &surface, kAnyLinkKind) &&
      LinkSurfaces(partnerSurface, *surface.owner, surface) < 0) {
    // Takes back the half already made, stack entries included, so that a failure leaves no
    // one-sided link.
    UnlinkSurfaces(surface, &partner, &partnerSurface, kind);
    return -1;
  }
  return kind;
}

// Searches the list that the objects' present containers call for. A link made before an object
// changed container may not be found, so unlink before moving it.
bool SurfacesLinked(const Surface& surface, const ModelObject* object, const Surface* partner, std::int16_t kind) {
  if (object == nullptr && partner != nullptr) object = partner->owner;
  if (object == nullptr) {
    if (kind >= 0) return kind < 3 && surface.links[kind] != nullptr;
    return surface.links[0] != nullptr || surface.links[1] != nullptr || surface.links[2] != nullptr;
  }
  const std::int16_t relation = SurfaceRelation(surface, *object);
  if (relation < 0 || (kind >= 0 && relation != kind)) return false;
  return FindLink(surface.links[relation], object, partner) >= 0;
}

// Null object, null partner and a negative kind each widen the match; all three together clear the
// surface completely.
void UnlinkSurfaces(Surface& surface, ModelObject* object, Surface* partner, std::int16_t kind) {
  if (object == nullptr && partner != nullptr) object = partner->owner;
  RemoveLinksWhere(surface, kind, [&](const SurfaceLink& entry) {
    return (object == nullptr || entry.object == object) && (partner == nullptr || entry.surface == partner);
  });
  if (object == nullptr && partner == nullptr && kind < 0) {
    // Unlinked from everything: whatever the stacks still hold goes too.
    for (DynamicArray*& stack : surface.stacks) DestroyArray(stack);
    surface.stackPosition = 0;
    surface.coverage[0] = surface.coverage[1] = 1;
    // With both stacks gone, each opening drops its partner lists and counts as visible again.
    for (std::int32_t k = 0; k < SurfaceFeatureCount(surface, kOpeningSide); ++k)
      UpdateFeatureCoverage(*SurfaceFeatureAt(surface, kOpeningSide, k));
    ResolveSurfaceNode(surface);
  }
}

// The list holds object pointers; links to objects that are not in it are removed.
void UnlinkSurfacesFrom(Surface& surface, const DynamicArray& keep, std::int16_t kind) {
  RemoveLinksWhere(surface, kind, [&](const SurfaceLink& entry) { return keep.ArrayIndexOf(&entry.object) < 0; });
}

// A position outside the stack, such as one equal to its count, resolves to the owner. The space
// is the nearest container that is not a group, or null.
void ResolveSurfaceNode(Surface& surface) {
  ModelObject* object = surface.owner;
  const DynamicArray* stack = surface.stacks[0];
  if (surface.stackPosition >= 0 && surface.stackPosition < CountOf(stack))
    object = LinkAt(stack, surface.stackPosition).object;
  surface.resolvedObject = object;
  ModelObject* space = object == nullptr ? nullptr : object->container;
  while (space != nullptr && IsGroup(*space)) space = space->container;
  surface.resolvedSpace = space;
}

// Only direct children are visited. They are copied first, in case refreshing changes the links,
// and each is resolved before its object is refreshed.
void ResolveLinkedNodes(Surface& surface) {
  std::vector<SurfaceLink> children;
  for (std::int32_t i = 0; i < CountOf(surface.links[2]); ++i) children.push_back(LinkAt(surface.links[2], i));
  for (const SurfaceLink& link : children) {
    ResolveSurfaceNode(*link.surface);
    RefreshSurfaces(*link.object);
  }
}

// A feature on the side decides first, whatever the opacity. An own colour then overrules the
// owner: if translucent it opens only the opening side, and the other two sides read as closed
// even under a translucent owner.
bool SideIsSeeThrough(const Surface& surface, FaceSide side) {
  if (!IsFaceSide(side)) return false;
  if (surface.features[SideIndex(side)] != nullptr) return true;
  const bool ownColor = (surface.flags & kOwnColorMask) != 0;
  if (side == kOpeningSide && ownColor && surface.opacity < kOpaqueThreshold) return true;
  if (ownColor) return false;
  return surface.owner != nullptr && ObjectOpacity(*surface.owner) < kOpaqueThreshold;
}

}  // namespace qc
