// The edits of editable objects that the undo records of model objects and
// the trace items apply: moves and outline edits in model coordinates, the re-filing of an
// object into the shape that holds it, and the saving and re-making of face
// links around a change. They are made with the editing of objects, whose
// face-link test needs the renderer's regions, so they reach the records
// through this table, installed once for the process. Without a table, or
// where an entry is missing, a record whose change needs it refuses (-1) and
// the re-filing and re-linking after a change do nothing.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"

namespace qc {

class EditableObject;
class ModelObject;

// One face link of an object, kept while the object changes.
struct FaceLinkRecord {
  ModelObject* partner;
  std::int16_t partnerFace;
  std::int16_t ownFace;
};
inline constexpr int kFaceLinkKinds = 3;

struct ObjectEdits {
  // Moves and outline edits; the index edits answer the index the record
  // keeps (DeleteOutlineVertex -1 when refused, with `removed` unset).
  std::int16_t (*moveObjectInContainer)(EditableObject& object, const FixedVector3& offset) = nullptr;
  std::int16_t (*insertOutlineVertexAt)(EditableObject& object, const FixedVector3& point, std::int16_t index) = nullptr;
  std::int16_t (*deleteOutlineVertex)(EditableObject& object, FixedVector3& removed, std::int16_t index) = nullptr;
  std::int16_t (*editOutlineByPoint)(EditableObject& object, const FixedVector3& offset, std::int16_t index) = nullptr;
  std::int16_t (*moveOutlineVertex)(EditableObject& object, const FixedVector3& offset, std::int16_t index) = nullptr;
  std::int16_t (*movePrismEnds)(EditableObject& object, const FixedVector3& end0, const FixedVector3& end1) = nullptr;
  std::int16_t (*shiftObjectOrigin)(EditableObject& object, const FixedVector3& offset) = nullptr;
  std::int16_t (*setExtentsFromPoints)(EditableObject& object, FixedVector3& a, FixedVector3& b) = nullptr;
  // 0 or 1: whether a taper applies to the object.
  std::int16_t (*objectStateTest)(EditableObject& object, std::int16_t test) = nullptr;
  // Containment.
  void (*reparentObject)(EditableObject& object, ModelObject& container) = nullptr;
  void (*refileObject)(EditableObject& object) = nullptr;
  void (*refileChildren)(EditableObject& object) = nullptr;
  // Face links: the object's links into three lists of FaceLinkRecord (one
  // per link kind), made again from such lists, and re-tested after a move.
  std::int16_t (*collectFaceLinks)(EditableObject& object, DynamicArray* lists[kFaceLinkKinds]) = nullptr;
  void (*restoreFaceLinks)(EditableObject& object, DynamicArray* lists[kFaceLinkKinds]) = nullptr;
  void (*revalidateFaceLinks)(EditableObject& object) = nullptr;
  // Outlines: made again in every view, or those of a mode; a trace
  // object's outline fitted around the features of its faces.
  void (*rebuildOutlinesAll)(EditableObject& object) = nullptr;
  void (*rebuildObjectOutlines)(EditableObject& object, std::int16_t mode) = nullptr;
  void (*fitOutlineToFeatures)(EditableObject& object) = nullptr;
};

// The table stays the caller's; null removes it.
void SetObjectEdits(const ObjectEdits* edits);
// The installed table, or one with every entry missing.
const ObjectEdits& CurrentObjectEdits();

}  // namespace qc
