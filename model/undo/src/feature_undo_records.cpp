// The feature undo records' common part, the records that exchange a value
// or a place in a side list with their target, and the factory of kind 2.
#include "model/undo/feature_undo_records.h"

#include <new>
#include <utility>

#include "model/edits/editable_feature.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/undo/undo_group.h"

namespace qc {

namespace {

// Exchanges colours, textures, opacity, flags, names and list places between an undo record and
// its feature or surface, and picks the record class for an action code. Apply and Invert are
// gates: an inert record answers 0, and others go on to the ApplyChange and InvertChange of their
// class. A value record keeps what it replaced, so a second apply undoes the first without an
// inversion of its own. Existence records also carry ownership, since a feature taken out of its
// surface belongs to the record until it is put back.
template <typename Record>
Record* NewRecord() {
  auto* record = new (std::nothrow) Record();
  if (record != nullptr) record->Init();
  return record;
}

// These are the codes that turn something on; show, unlock and render include are their opposites
// and turn it off.
bool SetsBit(std::int16_t code) { return code == kUndoHide || code == kUndoLock || code == kUndoRenderExclude; }

}  // namespace

void FeatureUndoRecord::Init() {
  UndoRecord::Init();
  surface = nullptr;
  feature = nullptr;
}

UndoRecord* FeatureUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureUndoRecord>();
  if (clone != nullptr) CopyBaseInto(*clone);
  return clone;
}

std::int16_t FeatureUndoRecord::Apply() { return inert ? 0 : ApplyChange(); }

std::int16_t FeatureUndoRecord::Invert() { return inert ? 0 : InvertChange(); }

// A record that changed nothing holds no replaced value to give back, so from here on the
// take-back of the commit and later undos skip it.
void FeatureUndoRecord::NotApplied() { inert = true; }

std::int16_t FeatureUndoRecord::ApplyChange() { return UndoRecord::Apply(); }

std::int16_t FeatureUndoRecord::InvertChange() { return UndoRecord::Invert(); }

// Targets and the inert mark are left out: a clone gets its own target and must be able to apply
// whatever became of this record.
void FeatureUndoRecord::CopyBaseInto(FeatureUndoRecord& clone) const {
  clone.groupKind = groupKind;
  clone.actionCode = actionCode;
  clone.indexWord = indexWord;
}

std::int16_t SetUndoFeatureTarget(UndoRecord& record, Surface* surface, SurfaceFeature* feature) {
  auto* target = dynamic_cast<FeatureUndoRecord*>(&record);
  if (target == nullptr) return -1;
  target->surface = surface;
  target->feature = feature;
  return 0;
}

void GetUndoFeatureTarget(const FeatureUndoRecord& record, Surface*& surface, SurfaceFeature*& feature) {
  surface = record.surface;
  feature = record.feature;
}

void AddUndoFeatureTarget(UndoGroup& group, Surface* surface, SurfaceFeature* feature) {
  static_cast<void>(AddUndoTarget(group, surface, feature, kUndoTargetFeature));  // null: out of memory, nothing added
}

std::int16_t FeatureColorUndoRecord::ApplyChange() {
  if (feature != nullptr) {
    const RGBColor before = GetFeatureColor(*feature);
    SetFeatureColor(*feature, color, GetFeatureOpacity(*feature));
    color = before;
    return 0;
  }
  if (surface == nullptr) return -1;
  // Without a feature the surface itself is coloured. The first apply sets one colour on the
  // chosen side; later ones restore a complete state, so that sides which differed before, say red
  // and blue, differ again after undo.
  const SurfaceColorState before = SurfaceColorStateOf(*surface);
  if (holdsState) {
    RestoreSurfaceColorState(*surface, state);
  } else {
    SetSurfaceColor(*surface, color, SurfaceOpacity(*surface), side);
    holdsState = true;
  }
  state = before;
  return 0;
}

// The saved state and holdsState are not copied, so the first apply of a clone sets the colour and
// does not restore the state of another surface.
UndoRecord* FeatureColorUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureColorUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyBaseInto(*clone);
  clone->color = color;
  clone->side = side;
  return clone;
}

void SetUndoFeatureColor(FeatureColorUndoRecord& record, const RGBColor& color, FaceSide side) {
  record.color = color;
  record.side = side;
}

std::int16_t FeatureTextureUndoRecord::ApplyChange() {
  if (feature != nullptr) {
    TextureEntry* const before = FeatureTexture(*feature);
    SetFeatureTexture(*feature, texture);
    texture = before;
    return 0;
  }
  if (surface == nullptr) return -1;
  const SurfaceTextureState before = SurfaceTextureStateOf(*surface);
  if (holdsState) {
    RestoreSurfaceTextureState(*surface, state);
  } else {
    SetSurfaceSideTexture(*surface, texture, side);
    holdsState = true;
  }
  state = before;
  return 0;
}

UndoRecord* FeatureTextureUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureTextureUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyBaseInto(*clone);
  // Clones share the one texture entry; nothing in these records frees it.
  clone->texture = texture;
  clone->side = side;
  return clone;
}

void SetUndoFeatureTexture(FeatureTextureUndoRecord& record, TextureEntry* texture, FaceSide side) {
  record.texture = texture;
  record.side = side;
}

std::int16_t FeatureOpacityUndoRecord::ApplyChange() {
  if (feature != nullptr) {
    const std::uint16_t before = GetFeatureOpacity(*feature);
    // Colour and opacity are set in one call, so the present colour is passed back in to stay as
    // it is.
    SetFeatureColor(*feature, GetFeatureColor(*feature), opacity);
    opacity = before;
    return 0;
  }
  if (surface == nullptr) return -1;
  const SurfaceColorState before = SurfaceColorStateOf(*surface);
  if (holdsState) {
    RestoreSurfaceColorState(*surface, state);
  } else {
    SetSurfaceColor(*surface, SurfaceSideColor(*surface, kBothSides), opacity, kBothSides);
    holdsState = true;
  }
  state = before;
  return 0;
}

UndoRecord* FeatureOpacityUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureOpacityUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyBaseInto(*clone);
  clone->opacity = opacity;
  return clone;
}

std::int16_t FeatureSubkindUndoRecord::ApplyChange() {
  if (feature == nullptr) return -1;
  const std::int16_t before = GetFeatureSubkind(*feature);
  feature->SetFeatureSubkind(subkind);
  subkind = before;
  return 0;
}

UndoRecord* FeatureSubkindUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureSubkindUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyBaseInto(*clone);
  clone->subkind = subkind;
  return clone;
}

std::int16_t FeatureSideListUndoRecord::ApplyChange() {
  if (surface == nullptr || feature == nullptr) return -1;
  // The place is read before the move changes it. A feature moved from index 2 of its side to
  // index 0 of another leaves the record with the first side and 2, ready for the way back.
  const std::optional<FaceSide> fromSide = FeatureSideIndex(*surface, *feature);
  const std::int32_t fromIndex = FeatureIndexInSide(*surface, *feature);
  if (const std::int16_t result = MoveFeatureToSide(*surface, *feature, side, index); result != 0) return result;
  side = *fromSide;  // the move succeeds only from a side list
  index = fromIndex;
  return 0;
}

UndoRecord* FeatureSideListUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureSideListUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyBaseInto(*clone);
  clone->side = side;
  clone->index = index;
  return clone;
}

void FeatureExistenceUndoRecord::Free() {
  // Out of its surface by this record, or never put in: nothing else will
  // free it. A feature whose removal was refused is not the record's.
  const bool owned = ownsFeature || (!applied && actionCode == kUndoInsertObject);
  // An insert refused because the feature already had a surface also counts as owned above; the
  // test of feature->surface keeps that feature from being freed under its surface.
  if (owned && feature != nullptr && feature->surface == nullptr) feature->CleanupFeature();
  feature = nullptr;
  FeatureUndoRecord::Free();
}

std::int16_t FeatureExistenceUndoRecord::ApplyChange() {
  if (surface == nullptr || feature == nullptr) return -1;
  const std::optional<FaceSide> listed = FeatureSideIndex(*surface, *feature);
  if (actionCode == kUndoRemoveObject) {
    if (!listed) return -1;
    // Side and index are read while the feature is still listed, for the insert that undoes the
    // removal. They rely on undo running in reverse order: from A, B, C, removing B and then C
    // stores 1 both times, and putting back C at 1 and then B at 1 gives A, B, C.
    index = FeatureIndexInSide(*surface, *feature);
    side = *listed;
    RemoveSurfaceFeature(*surface, *feature, side);
    SetFeatureHit(*feature, kFeatureHitNone);
    applied = ownsFeature = true;
    return 0;
  }
  if (actionCode == kUndoInsertObject) {
    // A feature in a list already would be listed twice, and freed twice.
    if (listed || feature->surface != nullptr) return -1;
    if (const std::int16_t result = PutFeatureInSide(*surface, *feature, side, index); result != 0) return result;
    applied = true;
    ownsFeature = false;
    RefreshFeatureOutlines(*feature, 1);
    SetFeatureHit(*feature, kFeatureHitWhole);
    return 0;
  }
  return -1;
}

// Only the code changes. Side, index and ownership stay as the last apply left them, because they
// describe what was done and not what comes next.
std::int16_t FeatureExistenceUndoRecord::InvertChange() {
  if (actionCode == kUndoInsertObject) {
    actionCode = kUndoRemoveObject;
  } else if (actionCode == kUndoRemoveObject) {
    actionCode = kUndoInsertObject;
  }
  return 0;
}

UndoRecord* FeatureExistenceUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureExistenceUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyBaseInto(*clone);
  clone->side = side;
  clone->index = index;
  return clone;
}

std::int16_t FeatureOrderUndoRecord::ApplyChange() {
  if (surface == nullptr || feature == nullptr) return -1;
  const std::int32_t at = FeatureIndexInSide(*surface, *feature);
  if (at < 0) return -1;
  // A negative formerIndex means that the step is still to be made. From index 3 a step of -2
  // leads to 1; the next apply moves by 3 - 1 = 2, back to 3, and resets formerIndex so that a
  // redo takes the step anew.
  if (formerIndex < 0) {
    formerIndex = at;
    return ReorderSurfaceFeature(*surface, *feature, step);
  }
  const std::int16_t result = ReorderSurfaceFeature(*surface, *feature, formerIndex - at);
  formerIndex = -1;
  return result;
}

UndoRecord* FeatureOrderUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureOrderUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyBaseInto(*clone);
  clone->step = step;
  return clone;
}

std::int16_t FeatureVisibilityUndoRecord::ApplyChange() {
  if (feature == nullptr) return -1;
  if (actionCode == kUndoRenderExclude || actionCode == kUndoRenderInclude) {
    const std::int16_t before = feature->suppressed;
    // Only the first apply goes by the code; later ones exchange values, so a feature that was
    // excluded before the command is still excluded after its undo.
    SetFeatureSuppressed(*feature, holdsState ? savedSuppressed : (SetsBit(actionCode) ? 1 : 0));
    savedSuppressed = before;
    holdsState = true;
    return 0;
  }
  std::uint8_t bit = 0;
  switch (actionCode) {
    case kUndoHide:
    case kUndoShow:
      bit = kFeatureHidden;
      break;
    case kUndoLock:
    case kUndoUnlock:
      bit = kFeatureLocked;
      break;
    default:
      return -1;
  }
  EditableFeature* editable = AsEditableFeature(feature);
  if (editable == nullptr) return -1;
  // The first apply sets or clears the bit; every later one gives back what
  // the one before replaced.
  const std::uint8_t before = EditableFeatureFlags(*editable);
  std::uint8_t after = savedFlags;
  if (!holdsState) after = SetsBit(actionCode) ? before | bit : before & ~bit;
  SetEditableFeatureFlags(*editable, after);
  savedFlags = before;
  holdsState = true;
  SetFeatureHit(*feature, SetsBit(actionCode) ? kFeatureHitNone : kFeatureHitWhole);
  return 0;
}

// Once a first apply has saved the old values, the code no longer chooses the flags; for hiding
// and locking it still decides the hit mark.
std::int16_t FeatureVisibilityUndoRecord::InvertChange() {
  switch (actionCode) {
    case kUndoHide: actionCode = kUndoShow; break;
    case kUndoShow: actionCode = kUndoHide; break;
    case kUndoLock: actionCode = kUndoUnlock; break;
    case kUndoUnlock: actionCode = kUndoLock; break;
    case kUndoRenderExclude: actionCode = kUndoRenderInclude; break;
    case kUndoRenderInclude: actionCode = kUndoRenderExclude; break;
    default: break;
  }
  return 0;
}

UndoRecord* FeatureVisibilityUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureVisibilityUndoRecord>();
  if (clone != nullptr) CopyBaseInto(*clone);
  return clone;
}

// Exchanging the arrays takes no memory, so an undo cannot fail for lack of it. A record without
// bytes takes the name or data away and holds it until it is applied again.
std::int16_t FeatureNameDataUndoRecord::ApplyChange() {
  if (feature == nullptr) return -1;
  if (actionCode != kUndoName && actionCode != kUndoData) return -1;
  // The feature's bytes and the record's change places.
  std::swap(actionCode == kUndoName ? feature->name : feature->data, bytes);
  return 0;
}

UndoRecord* FeatureNameDataUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureNameDataUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyBaseInto(*clone);
  // Each clone needs its own copy of the bytes, because applying hands them over to its feature.
  if (bytes != nullptr && SetUndoFeatureBytes(*clone, bytes->ArrayData(), bytes->ArrayCount()) != 0) {
    clone->Free();
    return nullptr;
  }
  return clone;
}

// The old bytes go first, so the pointer must not lead into the record's own array. Null bytes or
// a negative length leave the record empty and answer 0. A failure leaves it empty too, and
// applying it then would clear the feature's name or data, so the answer has to be checked.
std::int16_t SetUndoFeatureBytes(FeatureNameDataUndoRecord& record, const void* bytes, std::int32_t length) {
  record.bytes.reset();
  if (bytes == nullptr || length < 0) return 0;
  SetArrayBytes(record.bytes, bytes, length);
  if (record.bytes == nullptr || record.bytes->ArrayCount() != length) {
    record.bytes.reset();
    return kOutOfMemory;
  }
  return 0;
}

// Codes that share a class are told apart when the record is applied, so the caller has to set the
// code afterwards; Init leaves it at -1. Null stands for a code without a class as well as for
// lack of memory.
UndoRecord* MakeFeatureUndoRecord(std::int16_t code) {
  switch (code) {
    case kUndoMove:
    case kUndoInsertVertex:
    case kUndoDeleteVertex:
    case kUndoEditEdge:
    case kUndoMoveVertex:
    case kUndoShiftOrigin:
      return NewRecord<FeatureGeometryUndoRecord>();
    case kUndoRotateAbout:
    case kUndoSetRotation:
      return NewRecord<FeatureRotateUndoRecord>();
    case kUndoScaleAbout:
    case kUndoSetScale:
      return NewRecord<FeatureScaleUndoRecord>();
    case kUndoColor:
      return NewRecord<FeatureColorUndoRecord>();
    case kUndoTexture:
      return NewRecord<FeatureTextureUndoRecord>();
    case kUndoOpacity:
      return NewRecord<FeatureOpacityUndoRecord>();
    case kUndoViewWord:
      return NewRecord<FeatureSubkindUndoRecord>();
    case kUndoSideList:
      return NewRecord<FeatureSideListUndoRecord>();
    case kUndoInsertObject:
    case kUndoRemoveObject:
      return NewRecord<FeatureExistenceUndoRecord>();
    case kUndoDrawingOrder:
      return NewRecord<FeatureOrderUndoRecord>();
    case kUndoHide:
    case kUndoShow:
    case kUndoLock:
    case kUndoUnlock:
    case kUndoRenderExclude:
    case kUndoRenderInclude:
      return NewRecord<FeatureVisibilityUndoRecord>();
    case kUndoName:
    case kUndoData:
      return NewRecord<FeatureNameDataUndoRecord>();
    case kUndoOutlinePoints:
      return NewRecord<FeaturePointCountUndoRecord>();
    default:
      return nullptr;
  }
}

}  // namespace qc
