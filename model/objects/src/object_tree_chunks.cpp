/*
 * Reads and writes a model tree as nested chunks. The root, groups and shapes share one writer and
 * one reader, and a Reader value picks what applies to each. A save first checks the counts of the
 * whole tree, then writes an object's own chunks and after them its children and the links between
 * their faces. A load passes each tag through CheckChunkOrder, which also rebuilds the object
 * before its first child is read. A damaged or incomplete child is dropped and its position noted,
 * so that the face links can be renumbered.
 */
#include "model/objects/object_tree_chunks.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "model/transfer/chunk_io.h"
#include "framework/typed_values.h"
#include "model/lights/light_list.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/objects/object_textures.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_chunks.h"
#include "model/transfer/transfer_hooks.h"
#include "framework/typed_array.h"

namespace qc {

namespace {

// Bits of ReadState::seen that CheckChunkOrder tests by name: kSeenGeometry is set by an outline
// or a mesh, kSeenChildren by the first group, shape or face link chunk.
constexpr std::uint16_t kSeenGeometry = 0x01;
constexpr std::uint16_t kSeenChildren = 0x20;

// Bytes of the fixed payloads.
constexpr std::int32_t kColorWordBytes = 4;
// 2 + 1 + 1 + 2 bytes for style, axis, form and levels, 4 + 4 for the extents, 8 + 8 for the cap
// offsets and 2 for the point count. It has to agree with TransferOutlineHeader.
constexpr std::int32_t kOutlineHeaderBytes = 32;
constexpr std::int32_t kPlaneBytes = 16;
// Four words of 2 bytes: object and face of one side, then object and face of the other.
constexpr std::int32_t kLinkRecordBytes = 8;

// A surface is saved when it has state of its own: a colour, features or a
// texture setting.
constexpr std::uint16_t kSurfaceStateMask = 0x0E3F;

// Counts one more level of groups in the transfer under way on the stream.
struct NestingGuard {
  // The counter serves two purposes: ReadChild does not go deeper than kMaxObjectNesting, and
  // TransferObject checks the counts of a save only while it is 0.
  explicit NestingGuard(TransferContext& context) : context_(context) { ++context_.nesting; }
  ~NestingGuard() { --context_.nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  TransferContext& context_;
};

// Also steers WriteObject: a root gets no placement chunk, a group no colour or lights, and only a
// shape gets geometry, slices, object textures and surfaces.
enum class Reader { kRoot, kGroup, kShape };

// What one object's reading keeps between its chunks.
struct ReadState {
  Reader reader = Reader::kShape;
  std::uint16_t seen = 0;
  // Positions (among all children read) of the children that were dropped.
  std::vector<std::int16_t> dropped;
  // A payload was short or inconsistent: the object is not kept.
  bool damaged = false;
};

// The tags each reader handles; the others that pass the order check are
// skipped (the shape reader handles them all).
bool Dispatches(Reader reader, std::uint32_t tag) {
  static constexpr std::uint32_t kRootTags[] = {kTagColor, kTagFaceLinks, kTagData, kTagLights, kTagName,
                                                kTagGroup, kTagObjectTextures, kTagShape, kTagUnits};
  static constexpr std::uint32_t kGroupTags[] = {kTagFaceLinks, kTagData, kTagName, kTagGroup,
                                                 kTagPlacement, kTagShape, kTagUnits};
  if (reader == Reader::kShape) return true;
  if (reader == Reader::kRoot) return std::find(std::begin(kRootTags), std::end(kRootTags), tag) != std::end(kRootTags);
  return std::find(std::begin(kGroupTags), std::end(kGroupTags), tag) != std::end(kGroupTags);
}

// ---- Writing ----

std::int16_t WriteBytesChunk(Stream& stream, std::uint32_t tag, const ArrayPtr& bytes) {
  // No array means no chunk, so a reader leaves the field as it was.
  if (bytes == nullptr) return kStreamOk;
  return WriteChunk(stream, tag, [&] { return bytes->Transfer(stream); });
}

std::int16_t TransferColors(ModelObject& object, Stream& stream) {
  // The fourth byte of the outside word is written as 0 and ignored on reading; that of the inside
  // word carries the opacity. A payload of only 4 bytes thus sets the outside colour and leaves
  // the inside colour and the opacity alone.
  ColorWord outside{object.outsideColor.red, object.outsideColor.green, object.outsideColor.blue, 0};
  ColorWord inside{object.insideColor.red, object.insideColor.green, object.insideColor.blue, object.opacity};
  if (stream.StreamMode() != kStreamRead) {
    if (const std::int16_t r = TransferTypedField(stream, &outside, kTypedColorWord); r != kStreamOk) return r;
    return TransferTypedField(stream, &inside, kTypedColorWord);
  }
  // A short payload keeps what it holds, the outside colour first; the rest
  // stays at its defaults.
  if (!ChunkHolds(stream, kColorWordBytes) || TransferTypedField(stream, &outside, kTypedColorWord) != kStreamOk)
    return kStreamOk;
  object.outsideColor = {outside.red, outside.green, outside.blue};
  if (!ChunkHolds(stream, kColorWordBytes) || TransferTypedField(stream, &inside, kTypedColorWord) != kStreamOk)
    return kStreamOk;
  object.insideColor = {inside.red, inside.green, inside.blue};
  object.opacity = inside.fourth;
  return kStreamOk;
}

// The first failure of a list of moves.
template <typename... Moves>
std::int16_t FirstFailure(Moves&&... moves) {
  // The fold runs the moves from left to right, and once one has failed the others are no longer
  // called, so the order of the arguments is the order of the fields in the stream.
  std::int16_t result = kStreamOk;
  ((result = result == kStreamOk ? moves() : result), ...);
  return result;
}

// The number of records of the container's "CONN" chunk.
std::int32_t FaceLinkRecordCount(const ModelObject& container) {
  std::int32_t count = 0;
  for (std::int32_t c = 0; c < ChildCount(container); ++c) {
    const ModelObject& child = *ChildAt(container, c);
    for (std::int32_t face = 0; face < ArrayCountOf(child.surfaces); ++face)
      if (const Surface* surface = PointerAt<Surface>(child.surfaces, face); surface != nullptr)
        count += SurfaceLinkRecordCount(*surface, static_cast<std::int16_t>(c), *container.children);
  }
  return count;
}

// Whether every count and index the object's payloads store in a 16-bit
// word fits it: outline points, mesh vertices, polygons and their indices,
// slices, faces with surfaces and children, their features' points, the
// face link records of its children and the same for every object below
// it. A save that would wrap one is refused before anything is written.
bool CountsFit(const ModelObject& object) {
  const auto fits = [](std::int32_t count) { return count <= kMaxWordCount; };
  // For children the highest index has to fit, hence the count less 1. That test stands before the
  // link count, because FaceLinkRecordCount narrows child indexes to 16 bits and the || keeps it
  // from running when they do not fit.
  if (!fits(ArrayCountOf(object.outline)) || !fits(ArrayCountOf(object.meshVertices)) ||
      !fits(ArrayCountOf(object.meshPolygons)) || !fits(ArrayCountOf(object.slices)) ||
      !fits(ChildCount(object) - 1) || !fits(FaceLinkRecordCount(object)))
    return false;
  for (std::int32_t p = 0; p < ArrayCountOf(object.meshPolygons); ++p)
    if (!fits(ArrayCountOf(PointerAt<DynamicArray>(object.meshPolygons, p)))) return false;
  // A face is named in "SURF" and "CONN" only when it has a surface.
  for (std::int32_t face = 0; face < ArrayCountOf(object.surfaces); ++face)
    if (const Surface* surface = PointerAt<Surface>(object.surfaces, face);
        surface != nullptr && (!fits(face) || !SurfaceCountsFit(*surface)))
      return false;
  for (std::int32_t c = 0; c < ChildCount(object); ++c)
    if (!CountsFit(*ChildAt(object, c))) return false;
  return true;
}

// The outline chunk's header, read or written by the stream's mode: the
// outline style, axis, form, levels, both extents, both cap offsets and the
// point count.
std::int16_t TransferOutlineHeader(ModelObject& object, Stream& stream, std::int16_t& count) {
  // count goes in on writing and comes out on reading. The order of the moves is the layout of the
  // chunk, and a change in their sizes must be carried over to kOutlineHeaderBytes.
  return FirstFailure([&] { return Move(stream, &object.view, 2); },
                      [&] { return Move(stream, &object.axis, 1); },
                      [&] { return Move(stream, &object.form, 1); },
                      [&] { return Move(stream, &object.levels, 2); },
                      [&] { return TransferTypedField(stream, &object.extent0, kTypedFixed); },
                      [&] { return TransferTypedField(stream, &object.extent1, kTypedFixed); },
                      [&] { return TransferTypedField(stream, &object.cap0Offset, kTypedPoint); },
                      [&] { return TransferTypedField(stream, &object.cap1Offset, kTypedPoint); },
                      [&] { return Move(stream, &count, 2); });
}

std::int16_t WriteOutline(ModelObject& object, Stream& stream) {
  if (ArrayCountOf(object.outline) > kMaxWordCount) return kStreamCountTooLarge;
  std::int16_t count = static_cast<std::int16_t>(ArrayCountOf(object.outline));
  std::int16_t result = TransferOutlineHeader(object, stream, count);
  for (std::int16_t i = 0; i < count && result == kStreamOk; ++i)
    result = TransferTypedField(stream, &ArrayAt<FixedPoint>(*object.outline, i), kTypedPoint);
  return result;
}

// The layout is the vertex count, 12 bytes for each vertex, the polygon count, then for each
// polygon its index count and 2 bytes for each index. A mesh of 4 vertices and one four-sided
// polygon takes 2 + 48 + 2 + 2 + 8 = 62 bytes.
std::int16_t WriteMesh(ModelObject& object, Stream& stream) {
  if (ArrayCountOf(object.meshVertices) > kMaxWordCount || ArrayCountOf(object.meshPolygons) > kMaxWordCount)
    return kStreamCountTooLarge;
  std::int16_t vertexCount = static_cast<std::int16_t>(ArrayCountOf(object.meshVertices));
  if (const std::int16_t r = Move(stream, &vertexCount, 2); r != kStreamOk) return r;
  for (std::int16_t i = 0; i < vertexCount; ++i)
    if (const std::int16_t r = TransferTypedField(stream, &ArrayAt<FixedVector3>(*object.meshVertices, i), kTypedPosition);
        r != kStreamOk)
      return r;
  std::int16_t polygonCount = static_cast<std::int16_t>(ArrayCountOf(object.meshPolygons));
  if (const std::int16_t r = Move(stream, &polygonCount, 2); r != kStreamOk) return r;
  for (std::int16_t p = 0; p < polygonCount; ++p) {
    DynamicArray* indices = PointerAt<DynamicArray>(object.meshPolygons, p);
    if (ArrayCountOf(indices) > kMaxWordCount) return kStreamCountTooLarge;
    std::int16_t n = static_cast<std::int16_t>(ArrayCountOf(indices));
    if (const std::int16_t r = Move(stream, &n, 2); r != kStreamOk) return r;
    for (std::int16_t i = 0; i < n; ++i)
      if (const std::int16_t r = Move(stream, &ArrayAt<std::int16_t>(*indices, i), 2); r != kStreamOk) return r;
  }
  return kStreamOk;
}

std::int16_t WriteSlices(ModelObject& object, Stream& stream) {
  if (ArrayCountOf(object.slices) > kMaxWordCount) return kStreamCountTooLarge;
  std::int16_t count = static_cast<std::int16_t>(ArrayCountOf(object.slices));
  if (const std::int16_t r = Move(stream, &count, 2); r != kStreamOk) return r;
  for (std::int16_t i = 0; i < count; ++i)
    if (const std::int16_t r = PointerAt<Plane>(object.slices, i)->Transfer(stream); r != kStreamOk) return r;
  return kStreamOk;
}

std::int16_t WriteSurfaces(ModelObject& object, Stream& stream) {
  for (std::int32_t face = 0; face < ArrayCountOf(object.surfaces); ++face) {
    Surface* surface = PointerAt<Surface>(object.surfaces, face);
    // A surface without state of its own is not written. Links are saved separately by face
    // number, and LinkObjectFaces makes a missing surface again on loading.
    if (surface == nullptr || (surface->flags & kSurfaceStateMask) == 0) continue;
    const std::int16_t r = WriteChunk(stream, kTagSurface, [&] {
      // The face number goes first because ReadSurface needs it to choose the slot before it reads
      // the surface itself.
      std::int16_t index = static_cast<std::int16_t>(face);
      if (const std::int16_t s = Move(stream, &index, 2); s != kStreamOk) return s;
      return surface->Transfer(stream);
    });
    if (r != kStreamOk) return r;
  }
  return kStreamOk;
}

std::int16_t WritePlacement(ModelObject& object, Stream& stream) {
  if (object.worldPlacement == nullptr) return kArrayOutOfMemory;
  // The world placement is stored, not the local one; ReadPlacement sets both from it.
  return WriteChunk(stream, kTagPlacement, [&] { return StreamTransform3D(*object.worldPlacement, stream); });
}

std::int16_t WriteFaceLinks(ModelObject& container, Stream& stream) {
  // The number of records is known only at the end, so a zero holds its place. Later the count is
  // written over it at countAt, and the stream is set back behind the last record, where the chunk
  // ends.
  const std::int32_t countAt = stream.StreamPosition();
  std::int16_t zero = 0;
  if (const std::int16_t r = Move(stream, &zero, 2); r != kStreamOk) return r;
  std::int32_t count = 0;
  for (std::int32_t c = 0; c < ChildCount(container); ++c) {
    const ModelObject& child = *ChildAt(container, c);
    for (std::int32_t face = 0; face < ArrayCountOf(child.surfaces); ++face) {
      const Surface* surface = PointerAt<Surface>(child.surfaces, face);
      if (surface == nullptr) continue;
      const std::int16_t r = StreamSurfaceLinks(*surface, stream, static_cast<std::int16_t>(c),
                                                static_cast<std::int16_t>(face), *container.children, count);
      if (r != kStreamOk) return r;
    }
  }
  const std::int32_t end = stream.StreamPosition();
  // CountsFit kept the count within the word.
  std::int16_t records = static_cast<std::int16_t>(count);
  if (const std::int16_t r = stream.StreamTransferValueAt(&records, 2, countAt); r != kStreamOk) return r;
  return stream.StreamSeek(end);
}

std::int16_t WriteChildren(ModelObject& container, Stream& stream) {
  // Links name children by position, so their chunk comes after all the children. Groups do not
  // count here: the links among a group's children are written inside the group's own chunk.
  bool linked = false;
  for (std::int32_t c = 0; c < ChildCount(container); ++c) {
    ModelObject& child = *ChildAt(container, c);
    const bool group = IsGroup(child);
    // The outermost write checked the child's counts with its own.
    const NestingGuard nested(*stream.StreamContext());
    const std::int16_t r = WriteChunk(stream, group ? kTagGroup : kTagShape,
                                      [&] { return group ? StreamGroup(child, stream) : child.Transfer(stream); });
    if (r != kStreamOk) return r;
    if (!group && (HasFaceLinks(child, nullptr, 0) || HasFaceLinks(child, nullptr, 1))) linked = true;
  }
  if (!linked) return kStreamOk;
  return WriteChunk(stream, kTagFaceLinks, [&] { return WriteFaceLinks(container, stream); });
}

std::int16_t WriteObject(ModelObject& object, Stream& stream, Reader reader) {
  const bool shape = reader == Reader::kShape;
  // The order suits CheckChunkOrder, which refuses an object's own chunks once a child has been
  // read; children therefore come last. A step that does not apply returns kStreamOk, so the chain
  // goes on.
  std::int16_t result = FirstFailure(
      [&] { return object.WriteLeadingChunks(stream); },
      [&] { return WriteBytesChunk(stream, kTagName, object.name); },
      [&] { return WriteBytesChunk(stream, kTagData, object.data); },
      [&] {
        if (object.units == nullptr) return kStreamOk;
        return WriteChunk(stream, kTagUnits, [&] { return object.units->Transfer(stream); });
      },
      [&] {
        if (reader == Reader::kGroup || object.lights == nullptr) return kStreamOk;
        return WriteChunk(stream, kTagLights, [&] { return object.lights->Transfer(stream); });
      },
      [&] {
        if (reader == Reader::kGroup) return kStreamOk;
        return WriteChunk(stream, kTagColor, [&] { return TransferColors(object, stream); });
      },
      [&] {
        if (!shape) return kStreamOk;
        if (object.kind == kKindMesh) return WriteChunk(stream, kTagMesh, [&] { return WriteMesh(object, stream); });
        return WriteChunk(stream, kTagPolygon, [&] { return WriteOutline(object, stream); });
      },
      [&] {
        // Slices go before surfaces, because ReadSurface ignores a face at or beyond
        // TotalFaceCount. With 6 faces of its own and one slice, face 6 is valid only once the
        // slice has been read.
        if (!shape || object.slices == nullptr) return kStreamOk;
        return WriteChunk(stream, kTagSlices, [&] { return WriteSlices(object, stream); });
      },
      [&] {
        if (!shape || (object.insideTexture == nullptr && object.outsideTexture == nullptr)) return kStreamOk;
        return WriteChunk(stream, kTagObjectTextures, [&] { return TransferObjectTextures(object, stream); });
      },
      [&] { return shape ? WriteSurfaces(object, stream) : kStreamOk; },
      [&] { return reader == Reader::kRoot ? kStreamOk : WritePlacement(object, stream); },
      [&] { return object.WriteTrailingChunks(stream); });
  if (result == kStreamOk && ProgressNextObject(stream)) result = kTransferCancelled;
  if (result == kStreamOk && ChildCount(object) > 0) result = WriteChildren(object, stream);
  return result;
}

// ---- Reading ----

// A short payload leaves the units at 1.0, as a new factor starts.
std::int16_t ReadUnits(ModelObject& object, Stream& stream, ReadState& state) {
  // A transfer that fails frees the factor and marks the object damaged, yet kStreamOk is returned
  // so that the following chunks are still read. Only a lack of memory is passed on as an error.
  auto* units = new (std::nothrow) ScaleFactor();
  if (units == nullptr) return kArrayOutOfMemory;
  if (units->Transfer(stream) != kStreamOk) {
    delete units;
    state.damaged = true;
    return kStreamOk;
  }
  object.units.reset(units);
  return kStreamOk;
}

std::int16_t ReadLights(ModelObject& object, Stream& stream, ReadState& state) {
  std::unique_ptr<LightList> lights(new (std::nothrow) LightList());
  if (!lights) return kArrayOutOfMemory;
  if (lights->Transfer(stream) != kStreamOk) {
    state.damaged = true;
    return kStreamOk;
  }
  SetObjectLights(object, lights.release());
  RefreshFaceColors(object);
  return kStreamOk;
}

std::int16_t ReadOutline(ModelObject& object, Stream& stream, ReadState& state) {
  // The kind is set even for a short payload; the damaged flag turns it back to kKindUnset at the
  // end of ReadObject.
  object.kind = kKindPrism;
  if (!ChunkHolds(stream, kOutlineHeaderBytes) || object.outline == nullptr) {
    state.damaged = true;
    return kStreamOk;
  }
  std::int16_t count = 0;
  const std::int16_t header = TransferOutlineHeader(object, stream, count);
  // A plain prism's levels have no effect: they are kept as stored.
  if (IsPrismForm(object.form) && object.form != kFormPlain) object.levels = FormLevels(object.form, object.levels);
  // A damaged object is dropped, so its outline only has to be emptied where
  // that is possible.
  auto fail = [&] {
    static_cast<void>(object.outline->ArraySetCount(0));
    state.damaged = true;
    return kStreamOk;
  };
  // The remaining size is tested before the list is resized, so a count that the payload cannot
  // back allocates nothing: 4 points need 32 more bytes.
  if (header != kStreamOk || count < 0 || !ChunkHolds(stream, static_cast<std::int64_t>(count) * 8) ||
      object.outline->ArraySetCount(count) != kArrayOk)
    return fail();
  for (std::int16_t i = 0; i < count; ++i)
    if (TransferTypedField(stream, &ArrayAt<FixedPoint>(*object.outline, i), kTypedPoint) != kStreamOk) return fail();
  return kStreamOk;
}

void FreeMesh(ModelObject& object) {
  object.meshPolygons.reset();
  object.meshVertices.reset();
}

std::int16_t ReadMesh(ModelObject& object, Stream& stream, ReadState& state) {
  object.kind = kKindMesh;
  FreeMesh(object);
  // There are two ways out: contents that make no sense mark the object damaged and let the load
  // go on, while a lack of memory is returned as an error. Both free the partial mesh, so no
  // half-read one stays with the object.
  auto fail = [&] {
    FreeMesh(object);
    state.damaged = true;
    return kStreamOk;
  };
  std::int16_t vertexCount = 0;
  if (!ChunkHolds(stream, 2) || Move(stream, &vertexCount, 2) != kStreamOk) return fail();
  // The 2 extra bytes are the polygon count behind the vertices: 4 vertices need 4 * 12 + 2 = 50
  // bytes.
  if (vertexCount < 0 || !ChunkHolds(stream, static_cast<std::int64_t>(vertexCount) * 12 + 2)) return fail();
  object.meshVertices.reset(NewArrayOf<FixedVector3>(4));
  object.meshPolygons.reset(NewArrayOf<DynamicArray*>(4));
  if (object.meshVertices == nullptr || object.meshPolygons == nullptr) {
    FreeMesh(object);
    return kArrayOutOfMemory;
  }
  if (object.meshVertices->ArraySetCount(vertexCount) != kArrayOk) {
    FreeMesh(object);
    return kArrayOutOfMemory;
  }
  for (std::int16_t i = 0; i < vertexCount; ++i)
    if (TransferTypedField(stream, &ArrayAt<FixedVector3>(*object.meshVertices, i), kTypedPosition) != kStreamOk)
      return fail();
  std::int16_t polygonCount = 0;
  if (Move(stream, &polygonCount, 2) != kStreamOk || polygonCount < 0) return fail();
  for (std::int16_t p = 0; p < polygonCount; ++p) {
    std::int16_t n = 0;
    if (!ChunkHolds(stream, 2) || Move(stream, &n, 2) != kStreamOk) return fail();
    if (n < 0 || !ChunkHolds(stream, static_cast<std::int64_t>(n) * 2)) return fail();
    DynamicArray* indices = NewArrayOf<std::int16_t>(4);
    if (indices == nullptr || AppendValue(*object.meshPolygons, indices) < 0 || indices->ArraySetCount(n) != kArrayOk) {
      // An array that is already in the list goes with the mesh; only one that was not taken up is
      // freed here, so that none is freed twice.
      if (indices != nullptr && object.meshPolygons->ArrayIndexOf(&indices) < 0) delete indices;
      FreeMesh(object);
      return kArrayOutOfMemory;
    }
    for (std::int16_t i = 0; i < n; ++i) {
      std::int16_t& index = ArrayAt<std::int16_t>(*indices, i);
      // An index outside the vertices would send every geometry step astray.
      if (Move(stream, &index, 2) != kStreamOk || index < 0 || index >= vertexCount) return fail();
    }
  }
  return kStreamOk;
}

std::int16_t ReadSlices(ModelObject& object, Stream& stream, ReadState& state) {
  EnsureSliceList(object);
  std::int16_t count = 0;
  if (!ChunkHolds(stream, 2) || Move(stream, &count, 2) != kStreamOk) {
    state.damaged = true;
    return kStreamOk;
  }
  if (count < 0 || !ChunkHolds(stream, static_cast<std::int64_t>(count) * kPlaneBytes)) {
    state.damaged = true;
    return kStreamOk;
  }
  for (std::int16_t i = 0; i < count; ++i) {
    Plane* plane = object.NewSlicePlane();
    if (plane == nullptr) return kArrayOutOfMemory;
    if (const std::int16_t r = plane->Transfer(stream); r != kStreamOk) {
      delete plane;
      return r;
    }
    if (object.slices == nullptr || AppendValue(*object.slices, plane) < 0) {
      delete plane;
      return kArrayOutOfMemory;
    }
  }
  // The new slices add faces behind the shape's own, so the surface slots have to follow; without
  // a list there is nothing to extend.
  if (object.surfaces != nullptr) EnsureSurfaceSlots(object, TotalFaceCount(object));
  return kStreamOk;
}

std::int16_t ReadSurface(ModelObject& object, Stream& stream) {
  std::int16_t face = -1;
  if (const std::int16_t r = Move(stream, &face, 2); r != kStreamOk) return r;
  // A face that does not exist or already has a surface is skipped without an error, so the first
  // chunk for a face wins. ReadObject closes the chunk with its rest unread.
  if (face < 0 || face >= TotalFaceCount(object) || ExistingObjectSurface(object, face) != nullptr) return kStreamOk;
  EnsureSurfaceSlots(object, TotalFaceCount(object));
  Surface* surface = object.NewSurface();
  if (surface == nullptr) return kArrayOutOfMemory;
  InitSurface(*surface, object);
  const std::int16_t r = surface->Transfer(stream);
  if (r != kStreamOk || object.surfaces == nullptr || object.surfaces->ArraySetAt(face, &surface) != kArrayOk) {
    FreeSurfaceContents(surface);
    return r;
  }
  return kStreamOk;
}

std::int16_t ReadPlacement(ModelObject& object, Stream& stream, ReadState& state) {
  // A short payload (24 bytes: translation and rotation) leaves the shear
  // and the scale at their defaults.
  if (object.worldPlacement == nullptr || object.localPlacement == nullptr) {
    state.damaged = true;
    return kStreamOk;
  }
  if (StreamTransform3D(*object.worldPlacement, stream) != kStreamOk) {
    state.damaged = true;
    return kStreamOk;
  }
  // Both placements are equal at this point, since ReadChild inserts the child into its container
  // only after reading it.
  CopyTransform(*object.localPlacement, *object.worldPlacement);
  return kStreamOk;
}

// Links read for the children of a container, renumbered around the
// children that were dropped; records that do not name two existing faces
// of neighbouring objects are skipped.
std::int16_t ReadFaceLinks(ModelObject& container, Stream& stream, const ReadState& state) {
  if (ChildCount(container) == 0) return kStreamOk;
  std::int16_t count = 0;
  if (const std::int16_t r = Move(stream, &count, 2); r != kStreamOk) return r;
  const std::int32_t children = ChildCount(container);
  // The loop ends early when fewer than 8 bytes are left, and the links made so far stay.
  for (std::int16_t i = 0; i < count && ChunkHolds(stream, kLinkRecordBytes); ++i) {
    std::int16_t record[4] = {};
    const std::int16_t moved = FirstFailure([&] { return Move(stream, &record[0], 2); }, [&] { return Move(stream, &record[1], 2); },
                                            [&] { return Move(stream, &record[2], 2); }, [&] { return Move(stream, &record[3], 2); });
    if (moved != kStreamOk) break;
    std::int32_t a = record[0], fa = record[1], b = record[2], fb = record[3];
    bool skip = false;
    std::int32_t lowerA = 0, lowerB = 0;
    // Both numbers are compared as stored, before either is lowered. With child 1 dropped, a
    // record for children 3 and 0 becomes 2 and 0, and a record that names child 1 is skipped.
    for (const std::int16_t d : state.dropped) {
      if (d == a || d == b) skip = true;
      if (d < a) ++lowerA;
      if (d < b) ++lowerB;
    }
    if (skip) continue;
    // -1 names the container itself and is not renumbered; it is accepted only on the first side.
    if (a >= 0) a -= lowerA;
    b -= lowerB;
    if (b < 0 || b >= children || a == b || a < -1 || a >= children) continue;
    ModelObject& objectB = *ChildAt(container, b);
    ModelObject& objectA = a == -1 ? container : *ChildAt(container, a);
    if (fa < 0 || fa >= TotalFaceCount(objectA) || fb < 0 || fb >= TotalFaceCount(objectB)) continue;
    LinkObjectFaces(objectA, fa, objectB, fb);
  }
  return kStreamOk;
}

std::int16_t ReadChild(ModelObject& container, Stream& stream, ReadState& state, bool group) {
  // The child is kept apart from the container until it has been read whole, and is destroyed
  // otherwise.
  ModelObject* child = container.holder != nullptr ? container.holder->NewRootObject() : new (std::nothrow) ModelObject();
  if (child == nullptr) return kArrayOutOfMemory;
  child->Init(container.holder);
  std::int16_t r = kStreamOk;
  bool complete = false;
  // The object readers run inside a context (TransferObject sees to it).
  TransferContext& context = *stream.StreamContext();
  // At the nesting limit the child is not read: it counts as dropped, r stays kStreamOk and the
  // load goes on behind its chunk. Without the limit a deeply nested file could exhaust the call
  // stack.
  if (context.nesting < kMaxObjectNesting) {
    const NestingGuard nested(context);
    r = group ? StreamGroup(*child, stream) : child->Transfer(stream);
    complete = r == kStreamOk && IsObjectComplete(*child);
  }
  if (complete) {
    r = InsertIntoContainer(container, *child);
    if (r == kArrayOk) return kStreamOk;
  }
  // The position among all children read is the number kept plus the number dropped before: with 2
  // kept and 1 dropped, the next dropped child gets 3. ReadFaceLinks relies on this numbering.
  state.dropped.push_back(static_cast<std::int16_t>(state.dropped.size() + static_cast<std::size_t>(ChildCount(container))));
  child->Destroy();
  // An incomplete child alone is no error: r is still kStreamOk then, while a failed read or
  // insertion is passed on.
  return r;
}

std::int16_t ReadObjectChunk(ModelObject& object, Stream& stream, std::uint32_t tag, ReadState& state) {
  switch (tag) {
    case kTagName:
      return ReadByteArray(stream, object.name);
    case kTagData:
      return ReadByteArray(stream, object.data);
    case kTagUnits:
      return ReadUnits(object, stream, state);
    case kTagLights:
      return ReadLights(object, stream, state);
    case kTagColor:
      return TransferColors(object, stream);
    case kTagPolygon:
      return ReadOutline(object, stream, state);
    case kTagMesh:
      return ReadMesh(object, stream, state);
    case kTagSlices:
      return ReadSlices(object, stream, state);
    case kTagObjectTextures:
      return TransferObjectTextures(object, stream);
    case kTagSurface:
      return ReadSurface(object, stream);
    case kTagPlacement:
      return ReadPlacement(object, stream, state);
    case kTagGroup:
    case kTagShape:
      return ReadChild(object, stream, state, tag == kTagGroup);
    case kTagFaceLinks:
      return ReadFaceLinks(object, stream, state);
    default:
      return kStreamOk;
  }
}

std::int16_t ReadObject(ModelObject& object, Stream& stream, Reader reader) {
  if (ProgressAtPosition(stream)) return kTransferCancelled;
  ReadState state;
  state.reader = reader;
  CheckChunkOrder(object, kOrderStart, state.seen);
  // A group has no geometry chunk that would set its kind, and CheckChunkOrder accepts children
  // without geometry only for a root or a group.
  if (reader == Reader::kGroup) object.kind = kKindGroup;
  std::int16_t result = kStreamOk;
  bool broken = false;
  while (result == kStreamOk && !broken) {
    const std::uint32_t tag = stream.StreamBeginReadChunk(broken);
    if (tag == 0) break;
    // A negative answer ends the reading, zero gives the chunk to ReadOtherChunk, and with any
    // other the chunk is read here if this reader handles the tag.
    if (const std::int16_t order = CheckChunkOrder(object, tag, state.seen); order < 0) {
      result = order;
    } else if (order != 0) {
      if (Dispatches(reader, tag)) result = ReadObjectChunk(object, stream, tag, state);
    } else {
      result = object.ReadOtherChunk(stream, tag);
    }
    // The chunk is closed after a failure too, but the first error is the one that is kept.
    if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
  }
  // A chunk cut short is read as far as it goes; the object's reader fails
  // so that the file is known damaged, and its container drops the object.
  if (broken && result == kStreamOk) result = kStreamShortRead;
  // Runs even after an error, and builds the object when no child chunk has done so.
  if (const std::int16_t ended = CheckChunkOrder(object, kOrderEnd, state.seen); ended < 0 && result == kStreamOk)
    result = ended;
  // A damaged object is left incomplete, so that its container drops it.
  if (state.damaged && reader != Reader::kRoot) object.kind = kKindUnset;
  if (result == kStreamOk && ProgressAtPosition(stream)) result = kTransferCancelled;
  return result;
}

}  // namespace

std::int16_t ModelObject::Transfer(Stream& stream) { return StreamShape(*this, stream); }

namespace {

// Writing checks the whole subtree first, so that a refused save writes nothing.
std::int16_t TransferObject(ModelObject& object, Stream& stream, Reader reader) {
  // ReadChild and WriteChildren use the stream's context without a null test, so it has to exist
  // before either runs.
  const TransferContextScope scope(stream);
  if (stream.StreamMode() == kStreamRead) return ReadObject(object, stream, reader);
  // Once for the whole tree written: the nested writes would check their
  // subtrees again at every level.
  if (scope.Context().nesting == 0 && !CountsFit(object)) return kStreamCountTooLarge;
  return WriteObject(object, stream, reader);
}

}  // namespace

std::int16_t StreamModelRoot(ModelObject& root, Stream& stream) { return TransferObject(root, stream, Reader::kRoot); }

std::int16_t StreamGroup(ModelObject& group, Stream& stream) { return TransferObject(group, stream, Reader::kGroup); }

std::int16_t StreamShape(ModelObject& object, Stream& stream) { return TransferObject(object, stream, Reader::kShape); }

// Keeps one object's chunks in order through the bits of mask. Returns 1 for a chunk to be read, 0
// for one that is unknown or out of place, and the error code of a rebuild that failed.
// kOrderStart must come first to clear the mask, and kOrderEnd last.
std::int16_t CheckChunkOrder(ModelObject& object, std::uint32_t tagOrEvent, std::uint16_t& mask) {
  if (tagOrEvent == kOrderStart) {
    mask = 0;
    return 1;
  }
  if (tagOrEvent == kOrderEnd) {
    // The first child chunk has already rebuilt the object, so only an object without one is built
    // here.
    if ((mask & kSeenChildren) == 0)
      if (const std::int16_t built = object.RebuildAll(); built != kArrayOk) return built;
    return 1;
  }
  struct Rule {
    std::uint32_t tag;
    // Bits that rule the tag out. 0x20 is in every entry, as none of these chunks may follow a
    // child; a tag's own bit next to it refuses a duplicate.
    std::uint16_t refusedBy;
    std::uint16_t sets;
  };
  // An outline sets 0x01; slices then pass 0x28 and make the mask 0x09. A second slices chunk
  // meets bit 0x08 and is refused, as is a mesh, which 0x21 stops through bit 0x01. Surfaces set
  // nothing, so there may be many of them.
  static constexpr Rule kRules[] = {
      {kTagPolygon, 0x21, 0x01}, {kTagMesh, 0x21, 0x01},  {kTagLights, 0x22, 0x02},         {kTagColor, 0x24, 0x04},
      {kTagSlices, 0x28, 0x08},  {kTagPlacement, 0x30, 0x10}, {kTagName, 0x60, 0x40},      {kTagData, 0xA0, 0x80},
      {kTagUnits, 0x120, 0x100}, {kTagObjectTextures, 0x220, 0x200}, {kTagSurface, 0x20, 0},
  };
  for (const Rule& rule : kRules) {
    if (rule.tag != tagOrEvent) continue;
    if ((mask & rule.refusedBy) != 0) return 0;
    mask |= rule.sets;
    return 1;
  }
  if (tagOrEvent == kTagGroup || tagOrEvent == kTagShape || tagOrEvent == kTagFaceLinks) {
    const bool container = object.kind == kKindRoot || IsGroup(object);
    if ((mask & kSeenGeometry) == 0 && !container) return 0;
    if ((mask & kSeenChildren) == 0) {
      // The object is built once, before its first child is read. From here on the tags in the
      // table are refused, so nothing they carry can change under the children.
      mask |= kSeenChildren;
      if (const std::int16_t built = object.RebuildAll(); built != kArrayOk) return built;
    }
    return 1;
  }
  return 0;
}

bool IsObjectComplete(const ModelObject& object) {
  switch (object.kind) {
    case kKindRoot:
    case kKindGroup:
      return true;
    case kKindPrism:
      // A prism needs at least three outline points to enclose an area. A damaged object was set
      // to kKindUnset before and ends in the default.
      return IsExtrusionAxis(object.axis) && IsPrismForm(object.form) && ArrayCountOf(object.outline) >= 3;
    case kKindMesh:
      return object.meshVertices != nullptr && object.meshPolygons != nullptr;
    default:
      return false;
  }
}

std::int16_t TransferObjectTextures(ModelObject& object, Stream& stream) {
  if (stream.StreamMode() == kStreamRead) {
    // The payload is itself a run of chunks, and tags other than the two texture ids are closed
    // unread. Only the references are set here; the coordinates follow when the object is rebuilt.
    for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
      std::int32_t id = kNoTextureId;
      if ((tag == kTagTextureId || tag == kTagOutsideTextureId) && ChunkHolds(stream, 4) &&
          Move(stream, &id, 4) == kStreamOk && object.kind != kKindUnset) {
        // A pending entry lists the object now and counts it once its
        // definition has been read.
        SetObjectTexture(object, TextureForId(stream, id), tag == kTagTextureId ? kInsideSide : kOutsideSide);
      }
      if (const std::int16_t ended = stream.StreamEndChunk(); ended != kStreamOk) return ended;
    }
    return kStreamOk;
  }
  // A side without a texture writes no chunk and therefore stays without one on reading.
  for (const auto& [tag, entry] : {std::pair{kTagTextureId, object.insideTexture}, std::pair{kTagOutsideTextureId, object.outsideTexture}}) {
    if (entry == nullptr) continue;
    std::int32_t id = IdForTexture(stream, entry);
    if (const std::int16_t r = WriteChunk(stream, tag, [&] { return Move(stream, &id, 4); }); r != kStreamOk) return r;
  }
  // This chunk is empty, and the reading branch above passes over it.
  return WriteChunk(stream, kTagTextureAttributes, [] { return kStreamOk; });
}

}  // namespace qc
