// The undo records of surface features, run through real groups of kind 2
// as the surface editor builds them: commit, then UNDO (invert and commit)
// and REDO (the same again).
#include "model/undo/feature_undo_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/trigonometry.h"
#include "model/surfaces/surface_features.h"
#include "model/undo/undo_group.h"
#include "../editable_feature_fixture.h"

namespace qc {
namespace {

using test::F;

constexpr double kPi = 3.14159265358979323846;

// A test calls Begin, fills the record it returns, then calls Commit once and Undo as often as it
// needs. Commit and Undo take no group: they fetch the one Begin opened through CurrentUndoGroup,
// so Begin has to come first.
class FeatureUndo : public test::FeatureModel {
 protected:
  // A group of kind 2 with one record of the code for the target.
  template <typename Record>
  Record* Begin(std::int16_t code) {
    UndoGroup* group = BeginUndoGroup(kUndoFeatures);
    EXPECT_NE(group, nullptr);
    // The cast gives null when the factory made another class for the code. The check below is an
    // EXPECT because ASSERT needs a function that returns void, so after a mismatch the caller
    // still receives null.
    auto* record = dynamic_cast<Record*>(MakeUndoRecord(*group, code));
    EXPECT_NE(record, nullptr) << code;
    return record;
  }
  // The target is attached last on purpose. AddUndoFeatureTarget gives the target its own clone of
  // the record, so values set on the record Begin returned have to be in place before this call.
  static std::int16_t Commit(Surface* target, SurfaceFeature* feature) {
    UndoGroup* group = CurrentUndoGroup();
    AddUndoFeatureTarget(*group, target, feature);
    return CommitUndoGroup(*group);
  }
  // UNDO as the surface editor runs it; a second one redoes.
  static std::int16_t Undo() {
    UndoGroup* group = CurrentUndoGroup();
    // The inversion has to succeed even when the commit before it failed. The result handed back
    // is that of the second commit alone.
    EXPECT_EQ(InvertUndoGroup(*group), 0);
    return CommitUndoGroup(*group);
  }
  // Returns a copy in list order, so a caller may remove features from the surface while walking
  // the result.
  std::vector<SurfaceFeature*> Side(FaceSide side) const {
    std::vector<SurfaceFeature*> list;
    for (std::int32_t i = 0; i < SurfaceFeatureCount(*surface, side); ++i)
      list.push_back(SurfaceFeatureAt(*surface, side, i));
    return list;
  }
};

std::string ColorText(const RGBColor& c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// A missing array reads "none" while an array of no bytes reads as an empty string, so the two
// stay apart in the state texts. The length comes from the array, so the bytes need no terminator.
std::string Bytes(const DynamicArray* array) {
  if (array == nullptr) return "none";
  return std::string(static_cast<const char*>(array->ArrayData()), static_cast<std::size_t>(array->ArrayCount()));
}

// The whole state is compared as text, so a record that also disturbs a neighbouring value fails.
// The colour case, for instance, must still show opacity 32768.
TEST_F(FeatureUndo, ValueRecordsAppliedTwiceLeaveTheTargetAsItWas) {
  TextureEntry* brick = textures.Entry(0);
  TextureEntry* wood = textures.Entry(1);
  const RGBColor red{0xFFFF, 0, 0};
  const RGBColor blue{0, 0, 0xFFFF};
  const RGBColor green{0, 0xFFFF, 0};
  EditableFeature* feature = Rect(10, 10);
  // 0x8000 is the o32768 in the expected texts. It differs from full opacity, so a colour change
  // that reset the opacity would show.
  SetFeatureColor(*feature, red, 0x8000);
  SetFeatureTexture(*feature, brick);
  SetFeatureName(*feature, "door", 4);
  SurfaceSideColor(*surface, kInsideSide);
  SetSurfaceColor(*surface, blue, 0xFFFF, kInsideSide);
  SetSurfaceColor(*surface, green, 0xFFFF, kOutsideSide);
  SetSurfaceSideTexture(*surface, brick, kInsideSide);

  // The t digit is 1 while the texture is brick and 0 otherwise. The name and the data bytes
  // follow, parted by a slash, so a feature named door without data ends in door/none.
  const auto featureState = [&] {
    return ColorText(GetFeatureColor(*feature)) + " o" + std::to_string(GetFeatureOpacity(*feature)) + " t" +
           std::to_string(FeatureTexture(*feature) == brick) + " k" + std::to_string(GetFeatureSubkind(*feature)) +
           " " + Bytes(GetFeatureName(*feature)) + "/" + Bytes(GetFeatureData(*feature));
  };
  // The two t digits ask different questions: is the inside brick, and is the outside wood. The
  // start reads t10, and wood on both sides reads t01.
  const auto surfaceState = [&] {
    return ColorText(SurfaceSideColor(*surface, kInsideSide)) + " " + ColorText(SurfaceSideColor(*surface, kOutsideSide)) + " o" +
           std::to_string(SurfaceOpacity(*surface)) + " t" +
           std::to_string(SurfaceSideTexture(*surface, kInsideSide) == brick) +
           std::to_string(SurfaceSideTexture(*surface, kOutsideSide) == wood);
  };
  const struct {
    const char* what;
    bool onSurface;
    // Each make opens its own group and fills its record, but leaves the commit to the loop, which
    // picks the target from onSurface.
    std::function<void()> make;
    std::string changed;
  } cases[] = {
      {"a feature's colour keeps its opacity", false,
       [&] { SetUndoFeatureColor(*Begin<FeatureColorUndoRecord>(kUndoColor), blue, kInsideSide); },
       "0,0,65535 o32768 t1 k2 door/none"},
      {"a feature's opacity keeps its colour", false,
       [&] { SetUndoFeatureOpacity(*Begin<FeatureOpacityUndoRecord>(kUndoOpacity), 0x2000); },
       "65535,0,0 o8192 t1 k2 door/none"},
      {"a feature's texture", false,
       [&] { SetUndoFeatureTexture(*Begin<FeatureTextureUndoRecord>(kUndoTexture), wood, kInsideSide); },
       "65535,0,0 o32768 t0 k2 door/none"},
      {"a feature's sub-kind", false,
       [&] { SetUndoFeatureSubkind(*Begin<FeatureSubkindUndoRecord>(kUndoViewWord), kFeatureFreePolygon); },
       "65535,0,0 o32768 t1 k1 door/none"},
      {"a feature's name bytes", false,
       [&] { EXPECT_EQ(SetUndoFeatureBytes(*Begin<FeatureNameDataUndoRecord>(kUndoName), "window", 6), 0); },
       "65535,0,0 o32768 t1 k2 window/none"},
      {"a feature's data bytes, where it had none", false,
       [&] { EXPECT_EQ(SetUndoFeatureBytes(*Begin<FeatureNameDataUndoRecord>(kUndoData), "\x01\x02", 2), 0); },
       "65535,0,0 o32768 t1 k2 door/\x01\x02"},
      {"both sides' colour gives each side its own back", true,
       [&] { SetUndoFeatureColor(*Begin<FeatureColorUndoRecord>(kUndoColor), red, kBothSides); },
       "65535,0,0 65535,0,0 o65535 t10"},
      {"the surface's opacity gives both sides side 1's colour", true,
       [&] { SetUndoFeatureOpacity(*Begin<FeatureOpacityUndoRecord>(kUndoOpacity), 0x8000); },
       "0,65535,0 0,65535,0 o32768 t10"},
      {"both sides' texture gives each side its own back", true,
       [&] { SetUndoFeatureTexture(*Begin<FeatureTextureUndoRecord>(kUndoTexture), wood, kBothSides); },
       "0,0,65535 0,65535,0 o65535 t01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The two lambdas have different types, so one branch is wrapped in std::function by hand and
    // the other converts to it.
    const auto state = c.onSurface ? std::function<std::string()>(surfaceState) : featureState;
    const std::string before = state();
    c.make();
    // The surface is passed either way. A null feature is what directs the colour, opacity and
    // texture records at the surface itself.
    ASSERT_EQ(Commit(surface, c.onSurface ? nullptr : feature), 0);
    EXPECT_EQ(state(), c.changed);
    EXPECT_EQ(Undo(), 0);
    // For the surface opacity case this is more than the opacity: the command turns the inside
    // from blue to green, and UNDO has to bring the blue back.
    EXPECT_EQ(state(), before);
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(state(), c.changed);
    // A fourth commit takes the redo back, because the cases share one feature and one surface and
    // the next one expects the starting state.
    EXPECT_EQ(Undo(), 0);
  }
}

// These codes act on a feature, so a surface alone is not enough for them. The colour record at
// the end can work on a surface, and therefore fails only when both pointers are null.
TEST_F(FeatureUndo, RecordsWithoutTheirTargetAnswerMinusOne) {
  for (const std::int16_t code : {kUndoMove, kUndoRotateAbout, kUndoScaleAbout, kUndoViewWord, kUndoName, kUndoHide,
                                  kUndoSideList, kUndoDrawingOrder, kUndoRemoveObject, kUndoOutlinePoints}) {
    UndoGroup* group = BeginUndoGroup(kUndoFeatures);
    ASSERT_NE(MakeUndoRecord(*group, code), nullptr) << code;
    AddUndoFeatureTarget(*group, surface, nullptr);
    EXPECT_EQ(CommitUndoGroup(*group), -1) << code;
  }
  // Surface records need a surface.
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  ASSERT_NE(MakeUndoRecord(*group, kUndoColor), nullptr);
  AddUndoFeatureTarget(*group, nullptr, nullptr);
  EXPECT_EQ(CommitUndoGroup(*group), -1);
}

// Each case runs on a fresh square and is checked three times: after the command, after UNDO and
// after REDO. The same changed check serves the first and the last.
TEST_F(FeatureUndo, ShapeRecordsUndoAndRedo) {
  const FixedPoint a{F(10), F(10)};
  const double turn = 30 * kPi / 180;
  const struct {
    const char* what;
    std::int16_t code;
    // Takes the base class because the cases use different records. The reference casts inside
    // throw std::bad_cast if the factory made another class, which fails the test.
    std::function<void(UndoRecord&)> fill;
    bool onSurface;  // the turn is made on the surface's face
    std::function<void(const EditableFeature&)> changed;
  } cases[] = {
      {"a move by B - A", kUndoMove,
       [](UndoRecord& r) {
         // B - A is (4, -1) - (1, 1) = (3, -2), which takes the square from (5, 5) to (8, 3).
         // Neither point is a position the feature ends up at.
         SetUndoFeaturePoints(dynamic_cast<FeatureGeometryUndoRecord&>(r), {F(1), F(1)}, {F(4), F(-1)});
       },
       false,
       [](const EditableFeature& f) {
         EXPECT_EQ(GetTransformTranslation2D(*f.placement), (FixedPoint{F(8), F(3)}));
       }},
      {"a turn by 30 degrees about A", kUndoRotateAbout,
       [&](UndoRecord& r) {
         auto& rotate = dynamic_cast<FeatureRotateUndoRecord&>(r);
         SetUndoFeaturePoints(rotate, a, a);
         SetUndoFeatureRotation(rotate, 0, FixedFromDouble(turn));
       },
       false,
       [&](const EditableFeature& f) {
         EXPECT_NEAR(FixedToDouble(GetTransformAngle2D(*f.placement)), turn, 1e-4);
         // (5, 5) turned about (10, 10).
         const FixedPoint t = GetTransformTranslation2D(*f.placement);
         // The square's origin lies at (-5, -5) from the centre. Turned by 30 degrees it comes to
         // 10 - 4.330 + 2.5 = 8.170 in x and 10 - 2.5 - 4.330 = 3.170 in y.
         EXPECT_NEAR(FixedToDouble(t.x), 10 - 5 * std::cos(turn) + 5 * std::sin(turn), 1e-3);
         EXPECT_NEAR(FixedToDouble(t.y), 10 - 5 * std::sin(turn) - 5 * std::cos(turn), 1e-3);
       }},
      {"a turn by 30 degrees about A on an unscaled face", kUndoRotateAbout,
       [&](UndoRecord& r) {
         auto& rotate = dynamic_cast<FeatureRotateUndoRecord&>(r);
         SetUndoFeaturePoints(rotate, a, a);
         SetUndoFeatureRotation(rotate, 0, FixedFromDouble(turn));
       },
       true,
       [&](const EditableFeature& f) {
         // With the surface given, the tolerance on the angle is ten times wider than in the case
         // above, and the position is not checked here.
         EXPECT_NEAR(FixedToDouble(GetTransformAngle2D(*f.placement)), turn, 1e-3);
       }},
      {"setting the angle", kUndoSetRotation,
       [&](UndoRecord& r) { SetUndoFeatureRotation(dynamic_cast<FeatureRotateUndoRecord&>(r), 0, FixedFromDouble(1)); },
       false,
       [](const EditableFeature& f) { EXPECT_EQ(GetTransformAngle2D(*f.placement), FixedFromDouble(1)); }},
      {"a scale by (2, 0.5) about a point", kUndoScaleAbout,
       [&](UndoRecord& r) {
         // The fixed point is the square's own position, so the scale changes while the
         // translation stays at (5, 5).
         SetUndoFeatureScale(dynamic_cast<FeatureScaleUndoRecord&>(r), {F(2), F(0.5)}, {F(5), F(5)});
       },
       false,
       [](const EditableFeature& f) {
         EXPECT_EQ(GetTransformScale2D(*f.placement), (FixedPoint{F(2), F(0.5)}));
         EXPECT_EQ(GetTransformTranslation2D(*f.placement), (FixedPoint{F(5), F(5)}));
       }},
      {"setting scale and shear", kUndoSetScale,
       [&](UndoRecord& r) {
         SetUndoFeatureScale(dynamic_cast<FeatureScaleUndoRecord&>(r), {F(3), F(1)}, {0, 0});
       },
       false, [](const EditableFeature& f) { EXPECT_EQ(GetTransformScale2D(*f.placement), (FixedPoint{F(3), F(1)})); }},
      {"an insertion after vertex 3", kUndoInsertVertex,
       [](UndoRecord& r) {
         // The new point is given outside the feature's own coordinates: (6, 4) less the placement
         // (5, 5) is the (1, -1) expected in the outline.
         SetUndoFeaturePoints(dynamic_cast<FeatureGeometryUndoRecord&>(r), {0, 0}, {F(6), F(4)});
         // The count names the vertex to insert after, so 3 puts the new one at index 4, the end
         // of this outline.
         SetUndoCount(r, 3);
       },
       false,
       [](const EditableFeature& f) {
         EXPECT_EQ(Points(f), Units({{0, 0}, {0, 4}, {4, 4}, {4, 0}, {1, -1}}));
       }},
      {"a deletion of vertex 1", kUndoDeleteVertex, [](UndoRecord& r) { SetUndoCount(r, 1); }, false,
       [](const EditableFeature& f) { EXPECT_EQ(Points(f), Units({{0, 0}, {4, 4}, {4, 0}})); }},
      {"a vertex drag", kUndoMoveVertex,
       [](UndoRecord& r) {
         // Vertex 2 goes from (4, 4) to (5, 6). To keep the shape a rectangle its neighbours
         // follow, (0, 4) to (0, 6) and (4, 0) to (5, 0), while vertex 0 stays.
         SetUndoFeaturePoints(dynamic_cast<FeatureGeometryUndoRecord&>(r), {0, 0}, {F(1), F(2)});
         SetUndoCount(r, 2);
       },
       false,
       [](const EditableFeature& f) { EXPECT_EQ(Points(f), Units({{0, 0}, {0, 6}, {5, 6}, {5, 0}})); }},
      {"an edge drag", kUndoEditEdge,
       [](UndoRecord& r) {
         // Edge 0 runs from (0, 0) to (0, 4), so only the x part of the drag (1, 2) moves it. The
         // 2 along the edge has no effect.
         SetUndoFeaturePoints(dynamic_cast<FeatureGeometryUndoRecord&>(r), {0, 0}, {F(1), F(2)});
         SetUndoCount(r, 0);
       },
       false,
       [](const EditableFeature& f) { EXPECT_EQ(Points(f), Units({{1, 0}, {1, 4}, {4, 4}, {4, 0}})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A square of side 4 at (5, 5); the rectangle's rules hold for the drags.
    EditableFeature* feature = Rect(4, 4, 5, 5);
    const std::vector<FixedPoint> points = Points(*feature);
    Transform placement;
    // A real copy of the transform is needed: feature->placement is a pointer, and the command
    // changes what it points at.
    CopyTransform(placement, *feature->placement);
    c.fill(*Begin<UndoRecord>(c.code));
    // Apart from the case on the face, these commit with a null surface: shape records can work
    // from the feature alone.
    ASSERT_EQ(Commit(c.onSurface ? surface : nullptr, feature), 0);
    c.changed(*feature);
    EXPECT_EQ(Undo(), 0);
    // The outline has to return exactly, whereas the translation below gets a tolerance, since
    // turning there and back goes through rounded sines and cosines.
    EXPECT_EQ(Points(*feature), points);
    EXPECT_NEAR(FixedToDouble(feature->placement->translation.x), FixedToDouble(placement.translation.x), 1e-3);
    EXPECT_NEAR(FixedToDouble(feature->placement->translation.y), FixedToDouble(placement.translation.y), 1e-3);
    EXPECT_NEAR(FixedToDouble(GetTransformAngle2D(*feature->placement)), 0, 1e-4);
    EXPECT_EQ(GetTransformScale2D(*feature->placement), GetTransformScale2D(placement));
    EXPECT_EQ(Undo(), 0);
    c.changed(*feature);
  }
}

// Besides the outline, this looks inside the group after UNDO to see that the insertion has become
// a deletion of the right vertex.
TEST_F(FeatureUndo, UndoingAnInsertionDeletesTheVertexAndRedoPutsItAtTheSamePoint) {
  EditableFeature* feature = Feature(kFeatureFreePolygon, test::Outline{{0, 0}, {0, F(4)}, {F(2), F(6)}, {F(4), F(4)}, {F(4), 0}});
  auto* record = Begin<FeatureGeometryUndoRecord>(kUndoInsertVertex);
  // (4, 2) lies on the edge from vertex 3 at (4, 4) to vertex 4 at (4, 0). Inserted after vertex 3
  // it becomes index 4 and pushes the old vertex 4 to 5.
  SetUndoFeaturePoints(*record, {0, 0}, {F(4), F(2)});
  SetUndoCount(*record, 3);
  ASSERT_EQ(Commit(nullptr, feature), 0);
  const std::vector<FixedPoint> inserted = Points(*feature);
  EXPECT_EQ(inserted[4], (FixedPoint{F(4), F(2)}));
  EXPECT_EQ(Undo(), 0);
  // The record that ran is the clone in the first target's list, not the one Begin returned, so
  // the inverted code and count are read from there.
  auto* clone = dynamic_cast<FeatureGeometryUndoRecord*>(PointerAt<UndoRecord>(UndoListAt(*CurrentUndoGroup(), 0), 0));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(UndoActionCode(*clone), kUndoDeleteVertex);
  // The meaning of the count shifts with the code: an insertion after vertex 3 is undone by
  // deleting vertex 4. REDO has to shift it back, or the point would land one place too far.
  EXPECT_EQ(UndoCount(*clone), 4);
  EXPECT_EQ(FeaturePointCount(*feature), 5);
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(Points(*feature), inserted);
}

// Three points are the least an outline may have, so the deletion is refused. The group can still
// be inverted and committed afterwards.
TEST_F(FeatureUndo, DeletingAVertexOfATriangleFailsAndStaysInert) {
  EditableFeature* triangle = Feature(kFeatureFreePolygon, test::Outline{{0, 0}, {0, F(4)}, {F(4), 0}});
  const std::vector<FixedPoint> points = Points(*triangle);
  auto* record = Begin<FeatureGeometryUndoRecord>(kUndoDeleteVertex);
  // Whatever the points hold, nothing is inserted at them later.
  SetUndoFeaturePoints(*record, {F(9), F(9)}, {F(9), F(9)});
  SetUndoCount(*record, 1);
  EXPECT_EQ(Commit(nullptr, triangle), -1);
  EXPECT_EQ(Points(*triangle), points);
  // Inverting a deletion would normally insert a vertex. As nothing was deleted, the commit
  // reports success and adds nothing, and the second call deletes nothing either.
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(Points(*triangle), points);
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(Points(*triangle), points);
}

// A commit that fails part-way skips the records after the failure: UNDO
// takes back only what went through, and REDO does that again.
TEST_F(FeatureUndo, AFailedCommitLeavesTheFeatureAsItWas) {
  const RGBColor red{0xFFFF, 0, 0};
  const RGBColor blue{0, 0, 0xFFFF};
  const auto move = [](UndoGroup& group) {
    auto* record = dynamic_cast<FeatureGeometryUndoRecord*>(MakeUndoRecord(group, kUndoMove));
    ASSERT_NE(record, nullptr);
    SetUndoFeaturePoints(*record, {0, 0}, {F(3), F(-2)});
  };
  // Refused because the target is a triangle. It stands in for a failure at a chosen place among
  // the records.
  const auto refusedDeletion = [](UndoGroup& group) {
    UndoRecord* record = MakeUndoRecord(group, kUndoDeleteVertex);
    ASSERT_NE(record, nullptr);
    SetUndoCount(*record, 1);
  };
  const auto recolour = [&](UndoGroup& group) {
    auto* record = dynamic_cast<FeatureColorUndoRecord*>(MakeUndoRecord(group, kUndoColor));
    ASSERT_NE(record, nullptr);
    SetUndoFeatureColor(*record, blue, kInsideSide);
  };
  using Make = std::function<void(UndoGroup&)>;
  // The order of the records matters: the first case fails before anything has changed, the second
  // after the move has been made and before the recolour.
  const struct {
    const char* what;
    std::vector<Make> records;
  } cases[] = {
      {"a refused deletion, then a move", {refusedDeletion, move}},
      {"a move, a refused deletion, then a recolour", {move, refusedDeletion, recolour}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditableFeature* triangle = Feature(kFeatureFreePolygon, test::Outline{{0, 0}, {0, F(4)}, {F(4), 0}});
    SetFeatureColor(*triangle, red, 0xFFFF);
    // Holds what the three kinds of record could alter: position, colour and point count. Whole
    // units are precise enough, as the move is by (3, -2).
    const auto state = [triangle] {
      const FixedPoint at = GetTransformTranslation2D(*triangle->placement);
      return std::to_string(at.x / FixedOne) + "," + std::to_string(at.y / FixedOne) + " " +
             ColorText(GetFeatureColor(*triangle)) + " " + std::to_string(FeaturePointCount(*triangle));
    };
    const std::string before = state();
    UndoGroup* group = BeginUndoGroup(kUndoFeatures);
    ASSERT_NE(group, nullptr);
    for (const Make& make : c.records) make(*group);
    EXPECT_EQ(Commit(nullptr, triangle), -1);
    // No UNDO is run before this check. In the second case the failed commit itself must therefore
    // have taken back the move, and the recolour must not show.
    EXPECT_EQ(state(), before);
  }
}

// A scale of zero on one axis flattens the outline and has no inverse, so UNDO could not restore
// it. Two points are below the minimum of three. Both are refused with -1 and the feature keeps
// its values.
TEST_F(FeatureUndo, AZeroScaleOrTooFewPointsChangeNothing) {
  EditableFeature* feature = Rect(4, 4);
  for (const std::int16_t code : {kUndoScaleAbout, kUndoSetScale}) {
    SetUndoFeatureScale(*Begin<FeatureScaleUndoRecord>(code), {0, F(2)}, {0, 0});
    EXPECT_EQ(Commit(nullptr, feature), -1) << code;
    EXPECT_EQ(GetTransformScale2D(*feature->placement), (FixedPoint{FixedOne, FixedOne})) << code;
  }
  SetUndoFeaturePointCount(*Begin<FeaturePointCountUndoRecord>(kUndoOutlinePoints), 2);
  EXPECT_EQ(Commit(nullptr, feature), -1);
  EXPECT_EQ(FeaturePointCount(*feature), 4);
}

TEST_F(FeatureUndo, APointCountRebuildsTheCircleThroughItsFirstPoint) {
  EditableFeature* circle = Feature(kFeatureCircle, test::Outline{{F(10), 0}, {0, 0}, {0, 0}});
  // Replaces the three starting points with six around the circle, the outline the command begins
  // from.
  ArcToPoints(*circle->outline, 0, 0, F(10), 0, 6);
  const std::vector<FixedPoint> six = Points(*circle);
  SetUndoFeaturePointCount(*Begin<FeaturePointCountUndoRecord>(kUndoOutlinePoints), 12);
  ASSERT_EQ(Commit(nullptr, circle), 0);
  ASSERT_EQ(FeaturePointCount(*circle), 12);
  EXPECT_EQ(Points(*circle)[0], six[0]);
  // Twelve points stand 30 degrees apart and six stand 60 apart. With the first point kept, new
  // point 2 falls on old point 1.
  EXPECT_EQ(Points(*circle)[2], six[1]);
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(Points(*circle), six);
}

// The inverse of hiding is not simply showing: the record has to remember the flags it found, so
// UNDO of a command that changed nothing leaves the feature hidden or locked as before.
TEST_F(FeatureUndo, VisibilityRecordsKeepTheStateTheyReplaced) {
  const struct {
    const char* what;
    std::int16_t code;
    std::uint8_t flags;
    std::uint8_t changed;
    // In this table the hit value follows the command and not the flags: 0 after hiding or
    // locking, 8 after showing or unlocking, and the reverse after UNDO. A feature that UNDO
    // leaves hidden still gets 8.
    std::int16_t hitChanged;
    std::int16_t hitUndone;
  } cases[] = {
      {"hiding a shown feature", kUndoHide, 0, kFeatureHidden, 0, 8},
      {"hiding a hidden feature: UNDO keeps it hidden", kUndoHide, kFeatureHidden, kFeatureHidden, 0, 8},
      {"showing a hidden feature", kUndoShow, kFeatureHidden | kFeatureLocked, kFeatureLocked, 8, 0},
      {"showing a shown feature: UNDO keeps it shown", kUndoShow, 0, 0, 8, 0},
      {"locking a locked feature: UNDO keeps it locked", kUndoLock, kFeatureLocked, kFeatureLocked, 0, 8},
      {"unlocking a locked and hidden feature", kUndoUnlock, kFeatureLocked | kFeatureHidden, kFeatureHidden, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditableFeature* feature = Rect(2, 2);
    SetEditableFeatureFlags(*feature, c.flags);
    // The result is dropped because this record needs no values; the code says what to do.
    Begin<FeatureVisibilityUndoRecord>(c.code);
    ASSERT_EQ(Commit(nullptr, feature), 0);
    EXPECT_EQ(EditableFeatureFlags(*feature), c.changed);
    EXPECT_EQ(services.hits[feature], c.hitChanged);
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(EditableFeatureFlags(*feature), c.flags);
    EXPECT_EQ(services.hits[feature], c.hitUndone);
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(EditableFeatureFlags(*feature), c.changed);
  }
  // Out of the walk view and back: the exclusion word it replaced comes back.
  for (const std::int16_t suppressed : {0, 1}) {
    EditableFeature* feature = Rect(2, 2);
    SetFeatureSuppressed(*feature, static_cast<std::int16_t>(suppressed));
    Begin<FeatureVisibilityUndoRecord>(kUndoRenderExclude);
    ASSERT_EQ(Commit(nullptr, feature), 0);
    // The word is 1 after the command whether it began as 0 or 1, so UNDO cannot just clear it and
    // must put back what was there.
    EXPECT_EQ(feature->suppressed, 1);
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(feature->suppressed, suppressed);
  }
}

TEST_F(FeatureUndo, SideListRecordsPutTheFeatureBackInItsPlace) {
  const struct {
    const char* what;
    std::int16_t code;
    // The steps of 32000 and -32000 reach far past a list of three and stop at its ends: from 0,
    // 1, 2 feature 1 goes to 0, 2, 1 or to 1, 0, 2. A step of 1 gives 0, 2, 1 as well.
    std::function<void(UndoRecord&)> fill;
    std::vector<int> opening;  // the side list 1 after the command, by feature number
    std::vector<int> inside;
  } cases[] = {
      {"to the end of the list", kUndoDrawingOrder,
       [](UndoRecord& r) { SetUndoFeatureOrderStep(dynamic_cast<FeatureOrderUndoRecord&>(r), 32000); }, {0, 2, 1}, {3}},
      {"to the start of the list", kUndoDrawingOrder,
       [](UndoRecord& r) { SetUndoFeatureOrderStep(dynamic_cast<FeatureOrderUndoRecord&>(r), -32000); }, {1, 0, 2}, {3}},
      {"one place toward the front", kUndoDrawingOrder,
       [](UndoRecord& r) { SetUndoFeatureOrderStep(dynamic_cast<FeatureOrderUndoRecord&>(r), 1); }, {0, 2, 1}, {3}},
      {"into the inside list", kUndoSideList,
       [](UndoRecord& r) { SetUndoFeatureSideList(dynamic_cast<FeatureSideListUndoRecord&>(r), kInsideSide); },
       {0, 2}, {3, 1}},
      {"out of the surface", kUndoRemoveObject, [](UndoRecord&) {}, {0, 2}, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case's group still refers to its features, so it is released before they are
    // cleaned up below.
    ReleaseUndoList();
    for (const FaceSide side : {kInsideSide, kOpeningSide})
      for (SurfaceFeature* f : Side(side)) {
        // Taken out of the list first, so that the surface does not keep a pointer to a feature
        // that has been cleaned up.
        RemoveSurfaceFeature(*surface, *f, side);
        f->CleanupFeature();
      }
    // Features 0 to 2 go into the opening list and 3 into the inside list. The commands act on
    // feature 1, whose middle place shows whether UNDO restores the position and not just the
    // membership.
    std::vector<SurfaceFeature*> features = {Rect(1, 1), Rect(1, 1), Rect(1, 1), Rect(1, 1, 0, 0, kInsideSide)};
    // Turns the pointers of a side into positions in features, in list order, so the expected
    // lists can be written as numbers.
    const auto names = [&](FaceSide side) {
      std::vector<int> out;
      for (SurfaceFeature* f : Side(side))
        for (int i = 0; i < 4; ++i)
          if (features[i] == f) out.push_back(i);
      return out;
    };
    c.fill(*Begin<UndoRecord>(c.code));
    ASSERT_EQ(Commit(surface, features[1]), 0);
    EXPECT_EQ(names(kOpeningSide), c.opening);
    EXPECT_EQ(names(kInsideSide), c.inside);
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(names(kOpeningSide), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(names(kInsideSide), (std::vector<int>{3}));
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(names(kOpeningSide), c.opening);
    EXPECT_EQ(names(kInsideSide), c.inside);
    // Put back for the next case's cleanup.
    EXPECT_EQ(Undo(), 0);
  }
}

TEST_F(FeatureUndo, AFeatureInNoSideListIsLeftAlone) {
  EditableFeature* listed = Rect(1, 1);
  // Made with no side, so neither the surface nor a group that removed it owns this feature.
  EditableFeature* loose = Rect(1, 1, 0, 0, std::nullopt);
  for (const std::int16_t code : {kUndoRemoveObject, kUndoSideList, kUndoDrawingOrder}) {
    Begin<UndoRecord>(code);
    EXPECT_EQ(Commit(surface, loose), -1) << code;
    EXPECT_EQ(Side(kOpeningSide), (std::vector<SurfaceFeature*>{listed}));
  }
  // Nor is a listed feature added a second time.
  Begin<UndoRecord>(kUndoInsertObject);
  EXPECT_EQ(Commit(surface, listed), -1);
  EXPECT_EQ(Side(kOpeningSide), (std::vector<SurfaceFeature*>{listed}));
  // The groups go first, and then the test ends the loose feature itself, since nothing else
  // would.
  ReleaseUndoList();
  loose->CleanupFeature();
}

// Ownership follows the side list: a feature that is out of the list when its group ends is freed
// with the group, and one that is back in the list stays with the surface.
TEST_F(FeatureUndo, RemovedFeaturesLiveOnInTheGroupUntilItEnds) {
  // Removed and not put back: the group frees it (LeakSanitizer sees it).
  EditableFeature* gone = Rect(1, 1);
  Begin<UndoRecord>(kUndoRemoveObject);
  ASSERT_EQ(Commit(surface, gone), 0);
  EXPECT_EQ(services.hits[gone], 0);
  EXPECT_EQ(Side(kOpeningSide), std::vector<SurfaceFeature*>{});
  ReleaseUndoList();

  // Added by a command and taken back by UNDO: the same.
  EditableFeature* added = Rect(1, 1, 0, 0, std::nullopt);
  auto* add = Begin<FeatureExistenceUndoRecord>(kUndoInsertObject);
  // An insertion has no earlier place to return to, so the side must be given before the commit.
  SetUndoFeatureSideList(*add, kOutsideSide);
  ASSERT_EQ(Commit(surface, added), 0);
  EXPECT_EQ(Side(kOutsideSide), std::vector<SurfaceFeature*>{added});
  EXPECT_EQ(services.hits[added], 8);
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(Side(kOutsideSide), std::vector<SurfaceFeature*>{});
  // Opening another group ends the one before it, which is the second way, besides
  // ReleaseUndoList, for a group to let go of its features.
  BeginUndoGroup(kUndoEmpty);

  // Removed and put back by UNDO: the surface keeps it, and the group ends
  // before the model goes, as the document closes.
  EditableFeature* kept = Rect(1, 1);
  Begin<UndoRecord>(kUndoRemoveObject);
  ASSERT_EQ(Commit(surface, kept), 0);
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(Side(kOpeningSide), std::vector<SurfaceFeature*>{kept});
  // Removal and return must also restore the feature's link back to its surface, which the list
  // check above would not notice.
  EXPECT_EQ(kept->surface, surface);
}

TEST_F(FeatureUndo, TheGroupCollectsItsFeaturesAndClonesCopyValuesNotTargets) {
  EditableFeature* a = Rect(1, 1);
  EditableFeature* b = Rect(1, 1);
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  auto* color = dynamic_cast<FeatureColorUndoRecord*>(MakeUndoRecord(*group, kUndoColor));
  ASSERT_NE(color, nullptr);
  // The values are set before the targets are added, so that both clones receive them.
  SetUndoFeatureColor(*color, {1, 2, 3}, kBothSides);
  AddUndoFeatureTarget(*group, surface, a);
  AddUndoFeatureTarget(*group, surface, b);
  auto* first = dynamic_cast<FeatureColorUndoRecord*>(PointerAt<UndoRecord>(UndoListAt(*group, 0), 0));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, color);
  EXPECT_EQ(first->color, (RGBColor{1, 2, 3}));
  EXPECT_EQ(first->side, kBothSides);
  EXPECT_EQ(UndoActionCode(*first), kUndoColor);
  EXPECT_EQ(UndoGroupKindOf(*first), kUndoFeatures);
  EXPECT_EQ(first->feature, a);
  // The record made by the factory serves as a pattern and stays without a target; the features
  // are held by the clones.
  EXPECT_EQ(color->feature, nullptr);

  DynamicArray collected(0, sizeof(void*), 4);
  // The result names the group's kind even when no target of the requested sort exists, so the
  // array's count is what tells whether anything was collected.
  EXPECT_EQ(CollectUndoTargets(*group, kUndoTargetObject, collected), kUndoFeatures);
  EXPECT_EQ(collected.ArrayCount(), 0);
  EXPECT_EQ(CollectUndoTargets(*group, kUndoTargetFeature, collected), kUndoFeatures);
  ASSERT_EQ(collected.ArrayCount(), 2);
  EXPECT_EQ(PointerAt<SurfaceFeature>(&collected, 0), a);
  EXPECT_EQ(PointerAt<SurfaceFeature>(&collected, 1), b);
}

TEST_F(FeatureUndo, TheFactoryMakesTheFeatureClassOfEachCode) {
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  const struct {
    std::int16_t code;
    // Compares the exact dynamic type. A dynamic_cast would also accept a class derived from the
    // expected one.
    bool (*isClass)(UndoRecord*);
  } kinds[] = {
      {1, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureGeometryUndoRecord); }},
      {17, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureGeometryUndoRecord); }},
      {20, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureRotateUndoRecord); }},
      {31, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureScaleUndoRecord); }},
      {32, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureOpacityUndoRecord); }},
      {33, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureOrderUndoRecord); }},
      {34, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureSideListUndoRecord); }},
      {4, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureExistenceUndoRecord); }},
      {46, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureVisibilityUndoRecord); }},
      {47, [](UndoRecord* r) { return typeid(*r) == typeid(FeaturePointCountUndoRecord); }},
      {49, [](UndoRecord* r) { return typeid(*r) == typeid(FeatureTextureUndoRecord); }},
  };
  for (const auto& k : kinds) {
    UndoRecord* record = MakeUndoRecord(*group, k.code);
    // Must stop on null, because typeid of a dereferenced null pointer throws std::bad_typeid.
    ASSERT_NE(record, nullptr) << k.code;
    EXPECT_TRUE(k.isClass(record)) << k.code;
    EXPECT_EQ(UndoGroupKindOf(*record), kUndoFeatures);
  }
  // In a group of this kind these codes have no record class, and the factory answers null for
  // them, so callers have to check its result.
  for (const std::int16_t code : {11, 12, 13, 18, 23, 25, 27, 29, 37, 38, 39, 40, 48})
    EXPECT_EQ(MakeUndoRecord(*group, code), nullptr) << code;
}

}  // namespace
}  // namespace qc
