/*
 * Gathers the editing operations on objects into one table of callable entries and installs it
 * through SetObjectEdits, so that code holding the table can edit without naming these functions.
 * Each entry passes its arguments on to one function. InstallObjectEdits has to run before
 * anything relies on the installed table.
 */
#include "editing/object_edit_table.h"

#include "editing/face_links.h"
#include "model/edits/editable_object.h"
#include "model/edits/object_geometry_edits.h"
#include "model/edits/object_refiling.h"
#include "model/edits/view_outlines.h"

namespace qc {

namespace {

ObjectEdits MakeTable() {
  ObjectEdits table;
  table.moveObjectInContainer = [](EditableObject& o, const FixedVector3& v) { return MoveObjectInContainer(o, v); };
  table.insertOutlineVertexAt = [](EditableObject& o, const FixedVector3& p, std::int16_t i) {
    return InsertOutlineVertexAt(o, p, i);
  };
  // removed is passed on by a reference that is not const, so the callee can fill it for the
  // caller.
  table.deleteOutlineVertex = [](EditableObject& o, FixedVector3& removed, std::int16_t i) {
    return DeleteOutlineVertex(o, removed, i);
  };
  table.editOutlineByPoint = [](EditableObject& o, const FixedVector3& v, std::int16_t i) {
    return EditOutlineByPoint(o, v, i);
  };
  table.moveOutlineVertex = [](EditableObject& o, const FixedVector3& v, std::int16_t i) {
    return MoveOutlineVertex(o, v, i);
  };
  table.movePrismEnds = [](EditableObject& o, const FixedVector3& a, const FixedVector3& b) {
    return MovePrismEnds(o, a, b);
  };
  table.shiftObjectOrigin = [](EditableObject& o, const FixedVector3& v) { return ShiftObjectOrigin(o, v); };
  table.setExtentsFromPoints = [](EditableObject& o, FixedVector3& a, FixedVector3& b) {
    return SetExtentsFromPoints(o, a, b);
  };
  table.objectStateTest = [](EditableObject& o, std::int16_t test) { return ObjectStateTest(o, test); };
  table.reparentObject = [](EditableObject& o, ModelObject& container) { ReparentObject(o, container); };
  table.refileObject = [](EditableObject& o) { RefileObject(o); };
  table.refileChildren = [](EditableObject& o) { RefileChildren(o); };
  // As a parameter the array is only a pointer, so the compiler does not check that the caller
  // supplies kFaceLinkKinds lists.
  table.collectFaceLinks = [](EditableObject& o, DynamicArray* lists[kFaceLinkKinds]) {
    return CollectFaceLinks(o, lists);
  };
  table.restoreFaceLinks = [](EditableObject& o, DynamicArray* lists[kFaceLinkKinds]) {
    (void)RestoreFaceLinks(o, lists);
  };
  table.revalidateFaceLinks = [](EditableObject& o) { RevalidateFaceLinks(o); };
  // The entry returns nothing, so the function's result is dropped.
  table.rebuildOutlinesAll = [](EditableObject& o) { (void)RebuildObjectOutlinesAll(o); };
  table.rebuildObjectOutlines = [](EditableObject& o, std::int16_t mode) { RebuildObjectOutlines(o, mode); };
  table.fitOutlineToFeatures = [](EditableObject& o) { (void)FitOutlineToFeatures(o); };
  return table;
}

}  // namespace

const ObjectEdits& EditingObjectEdits() {
  // Built once, at the first call, and kept until the program ends, which keeps the installed
  // address valid.
  static const ObjectEdits table = MakeTable();
  return table;
}

void InstallObjectEdits() { SetObjectEdits(&EditingObjectEdits()); }

}  // namespace qc
