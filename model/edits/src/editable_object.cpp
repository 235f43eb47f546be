/*
 * Adds editing state to model objects: a lock, a layer, slice state and outlines per view.
 * WriteLeadingChunks and WriteTrailingChunks put this state in chunks beside those of the base
 * class, and ReadOtherChunk takes the same four tags back. The layer functions walk a subtree and
 * compare layer pointers, so a layer row has to outlive the objects that point at it. The document
 * is reached through an object's holder, and an object without an editor holder is treated as
 * having no document.
 */
#include "model/edits/editable_object.h"

#include <new>

#include "framework/four_char_code.h"
#include "framework/stream.h"
#include "model/edits/editor_document.h"
#include "model/lights/light_list.h"
#include "model/edits/slice_plane.h"
#include "model/edits/view_outlines.h"
#include "model/transfer/chunk_io.h"

namespace qc {

namespace {

// ReadOtherChunk matches the values that the write methods emit; a changed value would send chunks
// of existing streams to the base class instead.
constexpr std::uint32_t kTagLock = FourCharCode("LOCK");
constexpr std::uint32_t kTagLayerNumber = FourCharCode("LNUM");
constexpr std::uint32_t kTagLightsOn = FourCharCode("ELGT");
constexpr std::uint32_t kTagEditSlices = FourCharCode("ESLC");

constexpr std::int32_t kOutlineGrowStep = 4;
// A root reports these flags whatever its own flags and layer say.
constexpr std::uint16_t kRootLockFlags = 0x03;
// The editor state of one slice in its stream form.
constexpr std::int64_t kSliceStreamBytes = 40;

// Runs `visit` on the editable objects of the subtree, children first.
template <typename Visit>
void ForEachChildFirst(ModelObject& object, Visit&& visit) {
  // The count is read again on each pass, so a visitor that takes its object out of the container
  // would make the walk miss the next sibling. Children that are not editable are still descended
  // into.
  for (std::int32_t i = 0; i < ChildCount(object); ++i) ForEachChildFirst(*ChildAt(object, i), visit);
  if (EditableObject* editable = AsEditable(&object); editable != nullptr) visit(*editable);
}

// ReadLayerNumber relies on null for a number that has no row, and for an object without a
// document.
LayerListItem* LayerAt(const EditorModelDocument* document, std::int32_t index) {
  return document == nullptr ? nullptr : PointerAt<LayerListItem>(document->LayerList(), index);
}

std::int16_t ReadLock(EditableObject& object, Stream& stream) {
  // A chunk too short for the value counts as read, and the object keeps the flags it had.
  if (!ChunkHolds(stream, 2)) return kStreamOk;
  std::int16_t value = 0;
  if (const std::int16_t result = Move(stream, &value, 2); result != kStreamOk) return result;
  // A 0 never unlocks: the flag may have come from elsewhere.
  if (value & 1) object.ownFlags |= kObjectLocked;
  return kStreamOk;
}

std::int16_t ReadLayerNumber(EditableObject& object, Stream& stream) {
  if (!ChunkHolds(stream, 2)) return kStreamOk;
  std::int16_t number = 0;
  if (const std::int16_t result = Move(stream, &number, 2); result != kStreamOk) return result;
  // A number with no layer behind it puts the object on the first layer:
  // drawing, picking and writing need one on every object.
  const EditorModelDocument* document = EditorDocumentOf(object);
  // The stored number serves as a position in the list. The two agree because WriteLayerList
  // numbers the rows it writes from 0 without gaps.
  object.layer = LayerAt(document, number);
  if (object.layer == nullptr) object.layer = LayerAt(document, 0);
  // Exclusion is only switched on here; an object that was already excluded stays so even on a
  // rendered layer.
  if (object.layer != nullptr && (LayerFlags(*object.layer) & kLayerRender) == 0) SetObjectRenderExcluded(object, 1);
  return kStreamOk;
}

}  // namespace

ModelObject* EditableRootHolder::NewRootObject() { return NewEditableObject(); }

// The object comes back without its starting state, or as null when memory runs out; Init has to
// follow before it is used.
EditableObject* NewEditableObject() { return new (std::nothrow) EditableObject(); }

EditorModelDocument* EditorDocumentOf(const ModelObject& object) {
  // The cast gives null both for a missing holder and for a holder of another kind, so callers
  // test one result.
  const auto* holder = dynamic_cast<const EditableRootHolder*>(object.holder);
  return holder == nullptr ? nullptr : holder->EditorDocument();
}

void EditableObject::Init(ModelRootHolder* objectHolder) {
  ModelObject::Init(objectHolder);
  // This allocation can fail without a word to the caller, since Init returns nothing.
  viewOutlines.reset(NewArrayOf<ObjectOutline*>(kOutlineGrowStep));
  layer = nullptr;
  hitPart = kHitNothing;
  hitVertex = -1;
  hitFace = -1;
  view = kViewPolygon;
  ownFlags = 0;
}

EditableObject::~EditableObject() {
  // The array holds bare pointers, so each outline must be freed before the array itself goes.
  for (std::int32_t i = 0; i < ArrayCountOf(viewOutlines.get()); ++i)
    FreeObjectOutline(PointerAt<ObjectOutline>(viewOutlines.get(), i));
}

std::int16_t EditableObject::RebuildAll() {
  const std::int16_t result = ModelObject::RebuildAll();
  // The outlines are brought up to date even when the base rebuild failed; the caller still gets
  // that failure.
  UpdateObjectOutlines(*this, true);
  return result;
}

void EditableObject::RebuildChanged() {
  ModelObject::RebuildChanged();
  // Unlike RebuildAll, which passes true every time, this asks for it only when the object is
  // tilted off its axis.
  UpdateObjectOutlines(*this, IsTiltedOffAxis(*this) != 0);
}

void EditableObject::ChildrenChanged() { MarkSubtreeBoundsStale(*this); }

// Planes made here are SlicePlanes, which is what the cast in StreamEditSlices looks for.
Plane* EditableObject::NewSlicePlane() { return new (std::nothrow) SlicePlane(); }

Surface* EditableObject::NewSurface() { return new (std::nothrow) EditableSurface(); }

std::int16_t EditableObject::ReadOtherChunk(Stream& stream, std::uint32_t tag) {
  switch (tag) {
    case kTagLock:
      return ReadLock(*this, stream);
    case kTagLayerNumber:
      return ReadLayerNumber(*this, stream);
    case kTagLightsOn:
      // Only the lights that "LGHT" made take their switches.
      return lights == nullptr ? kStreamOk : StreamLightOnFlags(*lights, stream);
    case kTagEditSlices:
      return StreamEditSlices(*this, stream);
    default:
      return ModelObject::ReadOtherChunk(stream, tag);
  }
}

std::int16_t EditableObject::WriteLeadingChunks(Stream& stream) {
  if (kind == kKindRoot) return ModelObject::WriteLeadingChunks(stream);
  // Only the lock bit is stored, widened to the two bytes that ReadLock expects. Other bits of
  // ownFlags do not survive a round trip.
  std::int16_t locked = (ownFlags & kObjectLocked) != 0 ? 1 : 0;
  if (const std::int16_t r = WriteChunk(stream, kTagLock, [&] { return Move(stream, &locked, 2); }); r != kStreamOk)
    return r;
  // An object without a layer names none: reading puts it on the first.
  if (layer != nullptr) {
    // Reading uses this number as a position, so the rows must be numbered before objects are
    // written.
    std::int16_t number = layer->number;
    if (const std::int16_t r = WriteChunk(stream, kTagLayerNumber, [&] { return Move(stream, &number, 2); });
        r != kStreamOk)
      return r;
  }
  return ModelObject::WriteLeadingChunks(stream);
}

std::int16_t EditableObject::WriteTrailingChunks(Stream& stream) {
  // Groups write neither chunk. The light switches have no test for a root, while the slices leave
  // the root out.
  if (!IsGroup(*this) && lights != nullptr) {
    if (const std::int16_t r = WriteChunk(stream, kTagLightsOn, [&] { return StreamLightOnFlags(*lights, stream); });
        r != kStreamOk)
      return r;
  }
  if (kind != kKindRoot && !IsGroup(*this) && slices != nullptr) {
    if (const std::int16_t r = WriteChunk(stream, kTagEditSlices, [&] { return StreamEditSlices(*this, stream); });
        r != kStreamOk)
      return r;
  }
  return ModelObject::WriteTrailingChunks(stream);
}

// The stream form is a 16-bit count followed by 40 bytes for each slice. Reading fills only slices
// that already exist: with 3 stored and 2 present, two are read and the third stays in the chunk,
// so the planes must be made first.
std::int16_t StreamEditSlices(EditableObject& object, Stream& stream) {
  const std::int32_t existing = ArrayCountOf(object.slices);
  std::int16_t count = static_cast<std::int16_t>(existing);
  const bool reading = stream.StreamMode() == kStreamRead;
  if (reading && !ChunkHolds(stream, 2)) return kStreamOk;
  if (const std::int16_t result = Move(stream, &count, 2); result != kStreamOk) return result;
  for (std::int32_t i = 0; i < count && i < existing; ++i) {
    // A slice that came in as a plain plane has no editor state: it is
    // written as the state of a fresh slice, and nothing is read into it.
    Plane* plane = PointerAt<Plane>(object.slices, i);
    auto* slice = dynamic_cast<SlicePlane*>(plane);
    // When reading, a plain plane's 40 bytes still have to be consumed, or the next slice would
    // start in the wrong place.
    SlicePlane scratch;
    if (reading && !ChunkHolds(stream, kSliceStreamBytes)) return kStreamOk;
    if (const std::int16_t result = StreamSlicePlane(slice != nullptr ? *slice : scratch, stream); result != kStreamOk)
      return result;
  }
  return kStreamOk;
}

std::uint16_t ObjectLockFlags(const EditableObject& object) {
  if (object.kind == kKindRoot) return kRootLockFlags;
  std::uint16_t flags = object.ownFlags;
  // The layer's bits are added when asked for and not stored in the object, so unlocking or
  // showing the layer brings back the object's own state.
  if (object.layer != nullptr) flags |= LayerFlags(*object.layer) & (kLayerLock | kLayerHide);
  return flags;
}

void SetLockRecursive(EditableObject& object, std::uint8_t value) {
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i)
      if (EditableObject* child = AsEditable(ChildAt(object, i)); child != nullptr) SetLockRecursive(*child, value);
  } else if (!IsShape(object)) {
    return;
  }
  // The whole byte is replaced, not just the lock bit; a value of 0 clears the other flags too.
  object.ownFlags = value;
}

// Mode 0 clears the given bits. Other modes ignore the bits and lift the render exclusion, but
// only from objects whose layer is rendered.
void ClearObjectFlags(EditableObject& tree, std::uint8_t bits, std::int16_t mode) {
  ForEachChildFirst(tree, [&](EditableObject& object) {
    if (object.kind == kKindRoot) return;
    if (mode == 0) {
      object.ownFlags &= static_cast<std::uint8_t>(~bits);
    } else if (object.layer != nullptr && (LayerFlags(*object.layer) & kLayerRender) != 0) {
      SetObjectRenderExcluded(object, 0);
    }
  });
}

void SetObjectLayer(EditableObject& object, LayerListItem* layer, std::int16_t all) {
  object.layer = layer;
  // When all is not 1, the walk goes down through groups only, so the children of a shape keep
  // their layers. Render exclusion is left alone; ApplyLayerChange settles that.
  if (all != 1 && !IsGroup(object)) return;
  for (std::int32_t i = 0; i < ChildCount(object); ++i)
    if (EditableObject* child = AsEditable(ChildAt(object, i)); child != nullptr) SetObjectLayer(*child, layer, all);
}

// A null source matches the objects that have no layer. To empty a row before deleting it, call
// this while the row still exists.
void MoveObjectsToLayer(EditableObject& tree, const LayerListItem* from, LayerListItem* to) {
  ForEachChildFirst(tree, [&](EditableObject& object) {
    if (object.kind != kKindRoot && object.layer == from) object.layer = to;
  });
}

void ApplyLayerChange(EditableObject& tree, const LayerListItem& layer) {
  ForEachChildFirst(tree, [&](EditableObject& object) {
    // This sets the exclusion both ways, so it also brings objects back when the layer is rendered
    // again.
    if (object.layer == &layer) SetObjectRenderExcluded(object, (LayerFlags(layer) & kLayerRender) == 0 ? 1 : 0);
  });
}

void PlaceObjectsWithoutLayer(EditableObject& tree, LayerListItem* layer) {
  if (layer == nullptr) return;
  ForEachChildFirst(tree, [&](EditableObject& object) {
    if (object.kind == kKindRoot || object.layer != nullptr) return;
    object.layer = layer;
    if ((LayerFlags(*layer) & kLayerRender) == 0) SetObjectRenderExcluded(object, 1);
  });
}

std::int16_t NotifyObjectRemoved(EditableObject& object) {
  // The document is looked up once from the top object and then told of each editable object below
  // it, children before parents.
  EditorModelDocument* document = EditorDocumentOf(object);
  ForEachChildFirst(object, [&](EditableObject& gone) {
    if (document != nullptr) document->ObjectRemoved(gone);
  });
  return 1;
}

std::int16_t DetachObject(EditableObject& object) {
  // The object leaves its container before the document hears of it. It is not destroyed here, so
  // it still needs an owner.
  if (object.container != nullptr) RemoveFromContainer(*object.container, object);
  NotifyObjectRemoved(object);
  object.hitPart = kHitNothing;
  return 0;
}

}  // namespace qc
