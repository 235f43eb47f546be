/*
 * Runs object undo records against a small editor model and checks that undoing and redoing give
 * back exactly the state before and after. Edit begins a group, sets the values of one record,
 * adds the target and commits; Undo inverts the current group and commits it again, so repeated
 * calls alternate between undo and redo. The records reach operations such as moving and
 * reparenting through an ObjectEdits table, which the fixture installs before each test and
 * withdraws afterwards. Model releases the undo list before its objects go, because a group may
 * still name them.
 */
#include "model/undo/object_undo_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../editor_document_fixture.h"
#include "framework/stream.h"
#include "geometry/trigonometry.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_textures.h"
#include "model/objects/object_tree_chunks.h"
#include "model/objects/prism.h"
#include "model/edits/slice_plane.h"
#include "model/surfaces/surface.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_image.h"
#include "model/undo/undo_group.h"
#include "../texture_fixture.h"
#include "../stream_fakes.h"

namespace qc {
namespace {

using test::F;
using test::TestEditorDocument;

// Plain stand-ins for the edits of editable objects, on objects whose
// containers sit at the origin unturned: enough to see the records drive
// them.
std::int16_t Move(EditableObject& object, const FixedVector3& offset) {
  TranslateObject(object, offset);
  return 0;
}
std::int16_t InsertVertex(EditableObject& object, const FixedVector3& point, std::int16_t index) {
  // The point goes in at index + 1, the place after the named vertex: index 1 makes it vertex 2
  // and the old vertex 2 becomes 3. The answer is still the index that was passed in.
  InsertOutlinePoint(object, index + 1, OutlinePoint(object.axis, point));
  return index;
}
std::int16_t DeleteVertex(EditableObject& object, FixedVector3& removed, std::int16_t index) {
  // An outline of three points is refused with -1, so that a triangle does not lose its area. The
  // refusal comes before anything is written, which leaves both the object and `removed` as they
  // were.
  if (OutlineCount(object) < 4) return -1;
  // The point has to be read before the deletion, since `removed` is what carries it back to the
  // caller. Its coordinate along the axis is given as 0, as an outline holds two coordinates per
  // point.
  const FixedPoint p = ArrayAt<FixedPoint>(*object.outline, index);
  removed = AxisPoint(object.axis, p.x, p.y, 0);
  DeleteOutlinePoint(object, index);
  return index;
}
void Reparent(EditableObject& object, ModelObject& container) {
  // The object leaves its old container before it enters the new one, so it is not a child of two
  // containers at once. An object without a container goes straight to the insertion.
  if (object.container != nullptr) RemoveFromContainer(*object.container, object);
  (void)InsertIntoContainer(container, object);
}
// Writes down the links of each face that has a surface, one list per link kind. The lists are the
// caller's and are appended to, not cleared, and RestoreLinks reads the same records back.
std::int16_t CollectLinks(EditableObject& object, DynamicArray* lists[kFaceLinkKinds]) {
  for (std::int32_t face = 0; face < ArrayCountOf(object.surfaces); ++face) {
    Surface* surface = ExistingObjectSurface(object, face);
    if (surface == nullptr) continue;
    for (int kind = 0; kind < kFaceLinkKinds; ++kind) {
      for (std::int32_t i = 0; i < ArrayCountOf(surface->links[kind]); ++i) {
        const SurfaceLink link = ArrayAt<SurfaceLink>(*surface->links[kind], i);
        // The link names its partner surface by pointer. It is turned into a face number here,
        // because LinkObjectFaces, which rebuilds the link later, takes face numbers.
        const auto partnerFace = static_cast<std::int16_t>(link.object->surfaces->ArrayIndexOf(&link.surface));
        const FaceLinkRecord record{link.object, partnerFace, static_cast<std::int16_t>(face)};
        EXPECT_GE(lists[kind]->ArrayAppend(&record), 0);
      }
    }
  }
  return 0;
}
// Links the faces again from the records of CollectLinks. The partners must still exist, as the
// records hold plain pointers to them. The kind chooses the list to read and is not passed on to
// LinkObjectFaces.
void RestoreLinks(EditableObject& object, DynamicArray* lists[kFaceLinkKinds]) {
  for (int kind = 0; kind < kFaceLinkKinds; ++kind) {
    for (std::int32_t i = 0; i < ArrayCountOf(lists[kind]); ++i) {
      const FaceLinkRecord& r = ArrayAt<FaceLinkRecord>(*lists[kind], i);
      LinkObjectFaces(object, r.ownFace, *r.partner, r.partnerFace);
    }
  }
}

// Fills in the six operations that these tests drive. The others keep the values ObjectEdits gives
// them, so a test that needs another operation has to add it here.
ObjectEdits StandInEdits() {
  ObjectEdits edits;
  edits.moveObjectInContainer = Move;
  edits.insertOutlineVertexAt = InsertVertex;
  edits.deleteOutlineVertex = DeleteVertex;
  edits.reparentObject = Reparent;
  edits.collectFaceLinks = CollectLinks;
  edits.restoreFaceLinks = RestoreLinks;
  return edits;
}

// A room with two boxes, the second touching the first at x = 20, and a
// round column, all in an editor document's model.
struct Model {
  Model() {
    // The order of insertion matters: tests expect `a` to be child 0 of the room, and count two
    // children once one of the three is removed.
    room = doc.Box(doc.Root(), 0, 0, 100, 100, 0, 30);
    a = doc.Box(*room, 10, 10, 20, 20);
    b = doc.Box(*room, 20, 10, 30, 20);
    // The column is the target of the outline point and level cases. It is built from an arc and
    // given the circle view by hand, since Box makes rectangles.
    column = doc.NewObject();
    DynamicArray circle(0, sizeof(FixedPoint), 4);
    ArcToPoints(circle, 0, 0, F(4), 0, 8);
    EXPECT_EQ(MakePrism(*column, AxisZ, kFormPlain, circle, 0, F(20)), 0);
    column->view = kViewCircle;
    EXPECT_EQ(InsertIntoContainer(*room, *column), 0);
  }
  // No record may outlive the objects it names.
  ~Model() { ReleaseUndoList(); }

  // Keeps the state as it is just before the edit.
  void MarkBefore() { before = State(); }

  // The tree's bytes and the flags that the bytes do not show.
  std::string State() {
    Stream out(kStreamWrite);
    EXPECT_EQ(StreamModelRoot(doc.Root(), out), 0);
    std::string state = test::StreamBytes(out);
    // The objects are read through the model's own pointers, so one that was removed from the tree
    // is still included. That works while the group that removed it is current; once the next
    // group begins, the object is gone and State must not be called.
    for (EditableObject* object : {room, a, b, column}) {
      state += " flags " + std::to_string(object->ownFlags) + " excluded " + std::to_string(object->renderExcluded);
    }
    return state;
  }

  // Members are destroyed after the destructor's body has run, so the document and its objects
  // outlive the undo list.
  TestEditorDocument doc;
  std::string before;
  EditableObject* room = nullptr;
  EditableObject* a = nullptr;
  EditableObject* b = nullptr;
  EditableObject* column = nullptr;
};

// Needs a current group. The group stays current after the commit, so a second call redoes what
// the first undid. A failed invert answers -100, which keeps it apart from the commit's own
// answers.
std::int16_t Undo() {
  UndoGroup* group = CurrentUndoGroup();
  if (InvertUndoGroup(*group) != 0) return -100;
  return CommitUndoGroup(*group);
}

// A group of one record of the code, set up by `set`, on the target.
template <typename Record>
std::int16_t Edit(std::int16_t code, EditableObject* target, const std::function<void(Record&)>& set) {
  // Beginning a group frees the one before it, so after this only the new edit can be undone.
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  // The cast gives null both when no record exists for the code and when the record is of another
  // class, so each call also checks the pairing of code and class.
  auto* record = dynamic_cast<Record*>(MakeUndoRecord(*group, code));
  EXPECT_NE(record, nullptr) << code;
  if (record == nullptr) return -100;
  set(*record);
  // The target comes after `set`, because its records are made from the group's template: values
  // set later on the template would not be in them.
  EXPECT_NE(AddUndoTarget(*group, target, nullptr, kUndoTargetObject), nullptr);
  return CommitUndoGroup(*group);
}

class ObjectUndo : public testing::Test {
 protected:
  // The table is handed over by address and belongs to the fixture, so TearDown withdraws it
  // before the fixture is destroyed. A Model inside a test body is gone by then, and its undo list
  // with it.
  void SetUp() override { SetObjectEdits(&edits_); }
  void TearDown() override { SetObjectEdits(nullptr); }

  ObjectEdits edits_ = StandInEdits();
};

// Each case prepares a fresh model, calls MarkBefore and commits one edit, whose answer it
// returns. The loop below then does the same undo, redo and undo for all of them.
TEST_F(ObjectUndo, UndoGivesTheModelBeforeAndRedoTheModelAfter) {
  using Vector = ObjectVectorUndoRecord;
  const FixedVector3 origin = ZeroVector3;
  const struct Case {
    const char* what;
    std::function<std::int16_t(Model&)> edit;
    // False for an edit that succeeds and yet leaves the state as it was. Its undo must then
    // change nothing either.
    bool changes = true;
  } cases[] = {
      {"move", [&](Model& t) {
         t.MarkBefore();
         return Edit<Vector>(kUndoMove, t.a, [&](Vector& r) { SetUndoVectors(r, origin, {F(5), F(1), 0}); });
       }},
      {"vertex delete", [](Model& t) {
         t.MarkBefore();
         // The record's count carries the vertex number here. The box has four corners, so the
         // deletion passes the check in DeleteVertex and leaves a triangle.
         return Edit<Vector>(kUndoDeleteVertex, t.a, [](Vector& r) { SetUndoCount(r, 1); });
       }},
      {"vertex insert", [&](Model& t) {
         t.MarkBefore();
         return Edit<Vector>(kUndoInsertVertex, t.a, [&](Vector& r) {
           SetUndoCount(r, 1);
           SetUndoVectors(r, origin, {F(15), F(25), 0});
         });
       }},
      {"scale about a point by 2", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectScaleUndoRecord>(kUndoScaleAbout, t.a, [](ObjectScaleUndoRecord& r) {
           // The factors come first, then the fixed point. In x the box runs from 10 to 20 about
           // 15, so doubling gives 15 - 5 * 2 = 5 to 15 + 5 * 2 = 25.
           SetUndoSecondVectors(r, {F(2), F(2), F(2)}, {F(15), F(15), 0});
         });
       }},
      {"hide on a locked layer", [](Model& t) {
         // The layer is assigned before MarkBefore, so the undo is not expected to take it back.
         // The lock of the layer does not stop the hiding: the state has to change.
         SetObjectLayer(*t.a, t.doc.AddLayer("locked", kNewLayerFlags | kLayerLock), 0);
         t.MarkBefore();
         return Edit<ObjectVisibilityUndoRecord>(kUndoHide, t.a, [](auto&) {});
       }},
      {"hide", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectVisibilityUndoRecord>(kUndoHide, t.a, [](auto&) {});
       }},
      {"show a hidden one", [](Model& t) {
         // Both flags are set beforehand, so the undo has to bring back the hidden flag and leave
         // the object locked as well.
         t.a->ownFlags = kObjectHidden | kObjectLocked;
         t.MarkBefore();
         return Edit<ObjectVisibilityUndoRecord>(kUndoShow, t.a, [](auto&) {});
       }},
      {"lock a locked one", [](Model& t) {
         // The lock was on before the edit, so the undo must not clear it. An undo that simply
         // unlocked the object would fail the comparison with the state before.
         t.a->ownFlags = kObjectLocked;
         t.MarkBefore();
         return Edit<ObjectVisibilityUndoRecord>(kUndoLock, t.a, [](auto&) {});
       }, false},
      {"keep out of the walk view", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectVisibilityUndoRecord>(kUndoRenderExclude, t.b, [](auto&) {});
       }},
      {"delete with face links", [](Model& t) {
         // The link is made before the mark, so the undo has to bring back the link along with the
         // object. This is where CollectLinks and RestoreLinks come into play.
         LinkObjectFaces(*t.b, SideFaceIndex(*t.b, 1, 0), *t.a, SideFaceIndex(*t.a, 3, 0));
         t.MarkBefore();
         return Edit<ObjectExistenceUndoRecord>(kUndoRemoveObject, t.b, [](auto&) {});
       }},
      {"link faces", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectFaceLinkUndoRecord>(kUndoLinkFaces, t.b, [&](ObjectFaceLinkUndoRecord& r) {
           // The count carries the target's own face; the pointer and its number carry the partner
           // and the partner's face.
           SetUndoCount(r, static_cast<std::int16_t>(SideFaceIndex(*t.b, 1, 0)));
           SetUndoPointer(r, t.a, static_cast<std::int16_t>(SideFaceIndex(*t.a, 3, 0)));
         });
       }},
      {"prism form: double on a plain prism", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectPrismFormUndoRecord>(kUndoPrismForm, t.a, [](ObjectPrismFormUndoRecord& r) {
           // A plain prism has no double form to take, so the commit succeeds with an unchanged
           // state.
           SetUndoTriple(r, kMakeDouble, 1, kKeepForm);
         });
       }, false},
      {"prism form: rounded", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectPrismFormUndoRecord>(kUndoPrismForm, t.a, [](ObjectPrismFormUndoRecord& r) {
           SetUndoTriple(r, kKeepOption, 3, kFormRounded);
         });
       }},
      {"slice add", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectSliceUndoRecord>(kUndoAddSlice, t.a, [](ObjectSliceUndoRecord& r) {
           // The four values are the plane's coefficients: 0x + 0y + 1z - 5 = 0 is the plane z =
           // 5. The point (0, 0, 5) set next lies on it.
           SetUndoSlicePlaneValues(r, 0, 0, FixedOne, F(-5));
           SetUndoSlicePoint(r, {0, 0, F(5)});
         });
       }},
      {"slice remove", [](Model& t) {
         auto* slice = new SlicePlane();
         slice->Init(0, 0, FixedOne, F(-5));
         AddObjectSlice(*t.a, slice);
         t.MarkBefore();
         return Edit<ObjectSliceUndoRecord>(kUndoRemoveSlice, t.a, [&](ObjectSliceUndoRecord& r) {
           // The record names the slice by pointer, so the slice meant is this very object and not
           // one with equal values.
           SetUndoSliceObject(r, slice);
         });
       }},
      {"slice move", [](Model& t) {
         auto* slice = new SlicePlane();
         slice->Init(0, 0, FixedOne, F(-5));
         AddObjectSlice(*t.a, slice);
         t.MarkBefore();
         return Edit<ObjectSliceUndoRecord>(kUndoMoveSlice, t.a, [&](ObjectSliceUndoRecord& r) {
           SetUndoSliceObject(r, slice);
           // The plane goes from z = 5 to z = 7, with the point moved to match. The undo has to
           // find the old values, which are not passed in here.
           SetUndoSlicePlaneValues(r, 0, 0, FixedOne, F(-7));
           SetUndoSlicePoint(r, {0, 0, F(7)});
           SetUndoSliceExtents(r, {F(1), F(2)}, {F(3), F(4)});
         });
       }},
      {"slice reverse", [](Model& t) {
         auto* slice = new SlicePlane();
         slice->Init(0, 0, FixedOne, F(-5));
         AddObjectSlice(*t.a, slice);
         t.MarkBefore();
         return Edit<ObjectSliceUndoRecord>(kUndoReverseSlice, t.a, [&](ObjectSliceUndoRecord& r) {
           SetUndoSliceObject(r, slice);
           // These are the values the slice already has. The state must change all the same, so
           // the turn comes from the action and not from the numbers.
           SetUndoSlicePlaneValues(r, 0, 0, FixedOne, F(-5));
         });
       }},
      {"outline points", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectOutlinePointsUndoRecord>(kUndoOutlinePoints, t.column,
                                                    [](ObjectOutlinePointsUndoRecord& r) { SetOutlinePointsUndoValue(r, 12); });
       }},
      {"levels", [](Model& t) {
         // The column is given a rounded form of 3 levels before the mark, and the edit raises
         // them to 6. The record class is the one of the outline points case; the code decides
         // which number it sets.
         SetPrismForm(*t.column, kFormRounded, 3);
         t.MarkBefore();
         return Edit<ObjectOutlinePointsUndoRecord>(kUndoLevels, t.column,
                                                    [](ObjectOutlinePointsUndoRecord& r) { SetOutlinePointsUndoValue(r, 6); });
       }},
      {"translucent colour of one side", [](Model& t) {
         // The two sides get different colours, so an undo that mixed them up, or wrote one colour
         // to both, would show in the state.
         SetObjectColor(*t.a, {0x1000, 0x2000, 0x3000}, 0xFFFF, kObjectOutside);
         SetObjectColor(*t.a, {0x4000, 0x5000, 0x6000}, 0xFFFF, kObjectInside);
         t.MarkBefore();
         return Edit<ObjectColorUndoRecord>(kUndoColor, t.a, [](ObjectColorUndoRecord& r) {
           SetUndoColor(r, {0xFF00, 0, 0}, 0x8000, kObjectOutside);
         });
       }},
      {"name", [](Model& t) {
         SetObjectName(*t.a, "old", 3);
         t.MarkBefore();
         return Edit<ObjectNameDataUndoRecord>(kUndoName, t.a, [](ObjectNameDataUndoRecord& r) {
           // The length is passed without a terminator and differs from the old name's 3, so undo
           // and redo have to exchange the lengths as well as the bytes.
           EXPECT_EQ(SetUndoBytes(r, "a new name", 10), 0);
         });
       }},
      {"taper", [](Model& t) {
         SetPrismForm(*t.a, kFormPointed, 1);
         t.MarkBefore();
         return Edit<ObjectTaperUndoRecord>(kUndoTaper, t.a, [](auto&) {});
       }},
      {"prism offsets", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectPrismOffsetUndoRecord>(kUndoPrismOffsets, t.a, [](ObjectPrismOffsetUndoRecord& r) {
           SetUndoPrismOffsets(r, F(1), F(2), F(-1), 0);
         });
       }},
      {"view word", [](Model& t) {
         t.MarkBefore();
         return Edit<ObjectViewWordUndoRecord>(kUndoViewWord, t.a, [](auto& r) { SetViewWordUndoValue(r, kViewRectangle); });
       }},
      {"into another container", [](Model& t) {
         t.MarkBefore();
         // Moves `a` out of the room to the root, where it stands beside its former container.
         return Edit<ObjectReparentUndoRecord>(kUndoReparent, t.a, [&](auto& r) { SetUndoOwner(r, &t.doc.Root()); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new model for each case keeps the edits apart. Its destructor releases the undo list
    // before the next case begins.
    Model model;
    ASSERT_EQ(c.edit(model), 0);
    const std::string before = model.before;
    const std::string after = model.State();
    // Without this check a case whose edit did nothing would pass, since all its states would be
    // equal.
    EXPECT_EQ(after != before, c.changes);
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(model.State(), before);
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(model.State(), after);
    // The second undo shows that the redo left the record with all it needs to go back again.
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(model.State(), before);
  }
}

// The triangle has three points, so DeleteVertex answers -1 and the commit passes that on. The
// first Undo then has no vertex to put back and succeeds with three points still there. The second
// tries the deletion again and is refused again.
TEST_F(ObjectUndo, ARefusedDeletionChangesNothingAndItsUndoNeither) {
  Model model;
  EditableObject* triangle = model.doc.NewObject();
  const test::Outline points{{0, 0}, {0, F(4)}, {F(4), 0}};
  ASSERT_EQ(MakePrism(*triangle, AxisZ, kFormPlain, points.Array(), 0, F(2)), 0);
  ASSERT_EQ(InsertIntoContainer(*model.room, *triangle), 0);
  const std::string before = model.State();
  EXPECT_EQ(Edit<ObjectVectorUndoRecord>(kUndoDeleteVertex, triangle, [](auto& r) { SetUndoCount(r, 1); }), -1);
  EXPECT_EQ(model.State(), before);
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(OutlineCount(*triangle), 3);
  EXPECT_EQ(Undo(), -1);
  EXPECT_EQ(model.State(), before);
}

TEST_F(ObjectUndo, ARemovedObjectGoesWithTheNextGroupAndAnUndoneRemovalStays) {
  Model model;
  // The leak check sees the object if the next group leaves it.
  ASSERT_EQ(Edit<ObjectExistenceUndoRecord>(kUndoRemoveObject, model.b, [](auto&) {}), 0);
  EXPECT_EQ(model.b->container, nullptr);
  EXPECT_EQ(model.b->hitPart, kHitNothing);
  // The removal is still in force when its group ends, so `b` is freed here and its pointer must
  // not be used below. The room keeps `a` and the column.
  BeginUndoGroup(kUndoObjects);
  EXPECT_EQ(ChildCount(*model.room), 2);

  ASSERT_EQ(Edit<ObjectExistenceUndoRecord>(kUndoRemoveObject, model.a, [](auto&) {}), 0);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(model.a->container, model.room);
  EXPECT_EQ(model.a->hitPart, kHitWhole);
  // The removal of `a` was undone, so the end of its group must leave the object alone; the next
  // line still finds it as child 0.
  BeginUndoGroup(kUndoObjects);
  EXPECT_EQ(ChildAt(*model.room, 0), model.a);
}

TEST_F(ObjectUndo, AnEditWhoseOperationIsMissingIsRefused) {
  // Takes away the table that SetUp installed. The records can still be made, so the refusal comes
  // from the commit: -1, where Edit would answer -100 for a missing record.
  SetObjectEdits(nullptr);
  Model model;
  const std::string before = model.State();
  for (const std::int16_t code : {kUndoMove, kUndoInsertVertex, kUndoDeleteVertex, kUndoEditEdge, kUndoMoveVertex,
                                  kUndoMoveEnd0, kUndoShiftOrigin, kUndoMoveEnd1, kUndoSetExtents}) {
    EXPECT_EQ(Edit<ObjectVectorUndoRecord>(code, model.a, [](auto& r) { SetUndoVectors(r, ZeroVector3, {F(1), 0, 0}); }),
              -1)
        << code;
  }
  EXPECT_EQ(Edit<ObjectReparentUndoRecord>(kUndoReparent, model.a, [&](auto& r) { SetUndoOwner(r, &model.doc.Root()); }),
            -1);
  EXPECT_EQ(model.State(), before);
}

TEST_F(ObjectUndo, RefileZeroLeavesTheChildrenWhereTheyAre) {
  for (const std::int16_t refile : {1, 0}) {
    SCOPED_TRACE(refile);
    Model model;
    const ShortBox childBefore = model.a->worldBounds;
    ASSERT_EQ(Edit<ObjectVectorUndoRecord>(kUndoMove, model.room, [&](ObjectVectorUndoRecord& r) {
                SetUndoVectors(r, ZeroVector3, {F(5), 0, 0});
                SetUndoByte(r, refile);
              }),
              0);
    EXPECT_EQ(model.room->worldBounds.min.x, 5);
    EXPECT_EQ(model.a->container, model.room);
    // With refile 1 the child follows the room, from 10 to 15. With 0 its bounds stay at 10
    // although the room itself has moved to 5; it remains the room's child in both cases.
    EXPECT_EQ(model.a->worldBounds.min.x, childBefore.min.x + (refile != 0 ? 5 : 0));
    EXPECT_EQ(ChildAt(*model.room, 0), model.a);
  }
}

TEST_F(ObjectUndo, HidingAGroupKeepsEachMembersFlagsForTheUndo) {
  Model model;
  EditableObject* group = model.doc.NewObject();
  MakeGroup(*group);
  ASSERT_EQ(InsertIntoContainer(*model.room, *group), 0);
  EditableObject* locked = model.doc.Box(*group, 40, 40, 50, 50);
  EditableObject* hidden = model.doc.Box(*group, 60, 40, 70, 50);
  // The members start with different flags, so one common value could not restore them. Hiding
  // adds to the lock of the first and changes nothing on the second, which must stay hidden after
  // the undo.
  locked->ownFlags = kObjectLocked;
  hidden->ownFlags = kObjectHidden;
  ASSERT_EQ(Edit<ObjectVisibilityUndoRecord>(kUndoHide, group, [](auto&) {}), 0);
  EXPECT_EQ(locked->ownFlags, kObjectLocked | kObjectHidden);
  EXPECT_EQ(hidden->ownFlags, kObjectHidden);
  EXPECT_EQ(group->ownFlags, kObjectHidden);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(locked->ownFlags, kObjectLocked);
  EXPECT_EQ(hidden->ownFlags, kObjectHidden);
  EXPECT_EQ(group->ownFlags, 0);
  EXPECT_EQ(group->hitPart, kHitWhole);
}

// Two entries with plain pictures, so that they count their users.
class TexturedUndo : public ObjectUndo {
 protected:
  void SetUp() override {
    ObjectUndo::SetUp();
    for (TextureEntry*& entry : entries_) {
      entry = NewTextureEntry(table_);
      const auto picture = test::MakePicture(32, 32);
      // The order within the condition matters: the entry is checked before it is used, and the
      // port image is attached before the picture is copied into it.
      ASSERT_TRUE(entry != nullptr && picture != nullptr && AttachPortImage(*entry) == 0 &&
                  SetTextureImageFromPort(*entry, picture.get()) == 0);
    }
  }
  void TearDown() override {
    // The entries go before the table and the session, which as members are destroyed only after
    // TearDown.
    for (TextureEntry* entry : entries_) DestroyTextureEntry(entry);
    ObjectUndo::TearDown();
  }

  // Declared before the table, so the session is set up first and ends last.
  test::TextureSession session_;
  TextureTable table_;
  TextureEntry* entries_[2] = {};
};

TEST_F(TexturedUndo, UndoGivesEachSideItsTextureAndTheUsersBack) {
  TextureEntry* wood = entries_[0];
  TextureEntry* stone = entries_[1];
  {
    // The model has a scope of its own so that its objects let go of their textures before the
    // last check, and before TearDown destroys the entries.
    Model model;
    SetObjectTextureAndUpdate(*model.a, wood, kOutsideSide);
    ASSERT_EQ(wood->userCount, 1);
    ASSERT_EQ(Edit<ObjectTextureUndoRecord>(kUndoTexture, model.a,
                                            [&](ObjectTextureUndoRecord& r) { SetUndoTexture(r, stone, kBothSides); }),
              0);
    EXPECT_EQ(GetObjectTexture(*model.a, kInsideSide), stone);
    EXPECT_EQ(GetObjectTexture(*model.a, kOutsideSide), stone);
    EXPECT_EQ(wood->userCount, 0);
    // Each side counts as a user: two for stone now, where wood had one for the outside alone.
    EXPECT_EQ(stone->userCount, 2);
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(GetObjectTexture(*model.a, kInsideSide), nullptr);
    EXPECT_EQ(GetObjectTexture(*model.a, kOutsideSide), wood);
    EXPECT_EQ(wood->userCount, 1);
    EXPECT_EQ(stone->userCount, 0);
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(stone->userCount, 2);
  }
  // The model went with its users.
  EXPECT_EQ(stone->userCount, 0);
}

}  // namespace
}  // namespace qc
