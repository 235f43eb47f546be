// Features taken out of a document's model by an undo group live on in the
// group: closing the document ends the group before the model goes, so a
// feature put back by UNDO goes with the model and one not put back with
// the group (AddressSanitizer and LeakSanitizer check both).
#include <gtest/gtest.h>

#include "document_fixture.h"
#include "model/edits/editable_feature.h"
#include "model/undo/feature_undo_records.h"
#include "model/objects/object_faces.h"
#include "model/undo/undo_group.h"

namespace qc {
namespace {

using test::F;

SurfaceFeature* AddSquare(Surface& surface) {
  SurfaceFeature* feature = surface.NewFeature();
  feature->InitFeature();
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{0, 0}, {0, F(2)}, {F(2), F(2)}, {F(2), 0}}) EXPECT_GE(outline.ArrayAppend(&p), 0);
  EXPECT_EQ(MakePolygonFeature(*feature, outline, F(1), F(1)), 0);
  surface.AddFeature(*feature, kOpeningSide);
  return feature;
}

TEST(FeatureUndoInADocument, RemovedFeaturesEndWithTheGroupOrTheModel) {
  for (const bool putBack : {true, false}) {
    SCOPED_TRACE(putBack ? "put back by UNDO" : "left out");
    test::DocumentPtr document = test::NewDocument();
    test::AddBox(*document, 0, 0, 10, 10);
    Surface* surface = ObjectSurface(*ChildAt(*document->modelRoot, 0), 0);
    ASSERT_NE(surface, nullptr);
    SurfaceFeature* feature = AddSquare(*surface);
    ASSERT_NE(AsEditableFeature(feature), nullptr);
    UndoGroup* group = BeginUndoGroup(kUndoFeatures);
    ASSERT_NE(MakeUndoRecord(*group, kUndoRemoveObject), nullptr);
    AddUndoFeatureTarget(*group, surface, feature);
    ASSERT_EQ(CommitUndoGroup(*group), 0);
    EXPECT_EQ(SurfaceFeatureCount(*surface, kOpeningSide), 0);
    if (putBack) {
      ASSERT_EQ(InvertUndoGroup(*group), 0);
      ASSERT_EQ(CommitUndoGroup(*group), 0);
      EXPECT_EQ(SurfaceFeatureAt(*surface, kOpeningSide, 0), feature);
    }
    document.reset();
  }
}

}  // namespace
}  // namespace qc
