// A model document as it is set up, told of reads, and asked to scale.
#include <gtest/gtest.h>

#include "document_fixture.h"
#include "model/records/preference_set.h"
#include "geometry/scale_factor.h"
#include "model/lights/light_list.h"
#include "model/undo/undo_group.h"
#include "render/path_observer.h"

namespace qc {
namespace {

using test::AddBox;
using test::F;
using test::NewDocument;

TEST(ModelDocumentTest, ANewDocumentHasTheDefaultsOfItsPreferences) {
  test::DocumentPtr document = NewDocument();
  EXPECT_EQ(DocumentModified(*document), 0);
  EXPECT_EQ(document->IsEmpty(), 1);
  EXPECT_EQ(WindowKind(*document), kKindModelDocument);
  EXPECT_EQ(ActiveView(*document), document.get());
  const PathObserver& observer = *document->walkObserver;
  EXPECT_EQ(observer.document, document.get());
  // The fixed position carries 16 fraction bits, the integers beside it the whole units: F(66) is
  // 66 * 65536 = 4325376 and z is 66.
  EXPECT_EQ(observer.positionFixed, (FixedVector3{0, 0, F(66)}));
  EXPECT_EQ((std::array<int, 3>{observer.x, observer.y, observer.z}), (std::array<int, 3>{0, 0, 66}));
  EXPECT_EQ((std::array<int, 3>{observer.roll, observer.pitch, observer.heading}), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(observer.focalLength, 35);
  EXPECT_EQ(observer.filmWidth, 36);
  const ScaleFactor* units = EffectiveUnits(*document->modelRoot);
  ASSERT_NE(units, nullptr);
  // Metres per unit: a new model is measured in inches.
  EXPECT_DOUBLE_EQ(units->value, 0.0254);
  const LightList* lights = EffectiveLights(*document->modelRoot);
  ASSERT_NE(lights, nullptr);
  EXPECT_EQ(lights->ArrayCount(), 4);
  EXPECT_EQ(document->modelRoot->outsideColor, (RGBColor{0x4D5F, 0xD83B, 0xFFF6}));
  EXPECT_EQ(document->modelRoot->insideColor, (RGBColor{0x4D5F, 0xD83B, 0xFFF6}));
  // The editor document gives a new model its one layer.
  ASSERT_EQ(ArrayCountOf(document->LayerList()), 1);
  EXPECT_STREQ(PointerAt<LayerListItem>(document->LayerList(), 0)->name, "DrawLayer");
  ASSERT_NE(document->context, nullptr);
  EXPECT_EQ(document->context->modelRoot, document->modelRoot);
  EXPECT_EQ(document->context->walkObserver, document->walkObserver);
}

TEST(ModelDocumentTest, OpeningAndFreeingADocumentLeaveAnEmptyUndoGroup) {
  // A group of another kind is begun first, so the empty kind found after opening shows that the
  // document replaced it. The same is done again before the document is freed.
  ASSERT_NE(BeginUndoGroup(kUndoObjects), nullptr);
  test::DocumentPtr document = NewDocument();
  ASSERT_NE(CurrentUndoGroup(), nullptr);
  EXPECT_EQ(CurrentUndoGroup()->kind, kUndoEmpty);
  ASSERT_NE(BeginUndoGroup(kUndoObjects), nullptr);
  document.reset();
  // No record of the freed model is left to undo.
  ASSERT_NE(CurrentUndoGroup(), nullptr);
  EXPECT_EQ(CurrentUndoGroup()->kind, kUndoEmpty);
  // The undo list outlives the document, so the test has to end it itself.
  ReleaseUndoList();
}

TEST(ModelDocumentTest, ARootWithoutChildrenIsEmptyAlsoWithAnEmptyChildList) {
  test::DocumentPtr document = NewDocument();
  AddBox(*document, 0, 0, 10, 10);
  EXPECT_EQ(document->IsEmpty(), 0);
  ModelObject* box = ChildAt(*document->modelRoot, 0);
  RemoveFromContainer(*document->modelRoot, *box);
  // Taken out of the container, the box no longer goes with the model, so it is destroyed by hand.
  box->Destroy();
  // The list stays allocated after its last child has left, so IsEmpty has to look at the count
  // and not merely at the pointer.
  ASSERT_NE(document->modelRoot->children, nullptr);
  EXPECT_EQ(document->IsEmpty(), 1);
}

TEST(ModelDocumentTest, EditsMarkTheDocumentModifiedAndNotificationsOfOtherKindsDoNot) {
  struct Case {
    std::int16_t kind;
    std::int16_t code;
    std::int16_t modified;
  };
  // Kinds 5 and 6 carry the same code but only 6 marks the document, so the code alone does not
  // decide.
  const Case cases[] = {{3, 1, 1}, {4, 1002, 1}, {6, kCodeEditDone, 1}, {5, kCodeEditDone, 0}, {7, 1003, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case needs a new document, as a modified mark set by an earlier case would hide a
    // missing one.
    test::DocumentPtr document = NewDocument();
    document->Message(nullptr, c.kind, c.code, 0);
    EXPECT_EQ(DocumentModified(*document), c.modified);
  }
}

TEST(ModelDocumentTest, ScalingMovesTheObserverAndSaturatesItsPosition) {
  test::DocumentPtr document = NewDocument();
  DocumentCameraMove(*document, {F(100), F(-200), F(20000)}, {0, 0, F(64)});
  EXPECT_EQ(document->ScaleBy(2.0), 0);
  EXPECT_EQ(document->walkObserver->x, 200);
  EXPECT_EQ(document->walkObserver->y, -400);
  // Doubled, 20000 would be 40000, beyond the 32767 that a signed 16-bit whole part can hold, so
  // it stops there instead of wrapping to a negative height. The other two fit: 100 becomes 200
  // and -200 becomes -400.
  EXPECT_EQ(document->walkObserver->z, 32767);
  // The heading is an angle, not a length, and must come through scaling unchanged.
  EXPECT_EQ(document->walkObserver->heading, 64);
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

// A walk window without a frame window: it counts what reaches it and
// refuses scaling when told to.
class StandInWalkWindow : public WindowContent {
 public:
  // These two are shared by all windows of the class and keep their values between tests, so the
  // fixture resets them; setUps belongs to one window.
  static inline int made = 0;
  static inline bool refuseScale = false;
  void Notify(Streamable*, std::int16_t kind, std::int16_t code, std::int16_t) override {
    if (kind == kNotifyModel && code == kCodeModelSetUp) ++setUps;
  }
  // Any result other than 0 counts as a refusal, which is what lets a test stop a change of units.
  std::int16_t ScaleBy(double) override { return refuseScale ? 1 : 0; }
  int setUps = 0;
};

// Counting calls here, not windows in the document's list, shows whether a second opening asked
// for another window even if it were dropped again.
WindowContent* MakeStandInWalkWindow() {
  ++StandInWalkWindow::made;
  return new StandInWalkWindow;
}

class WalkWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StandInWalkWindow::made = 0;
    StandInWalkWindow::refuseScale = false;
    SetWalkWindowMaker(&MakeStandInWalkWindow);
  }
  void TearDown() override { SetWalkWindowMaker(nullptr); }
};

TEST_F(WalkWindowTest, AWalkWindowOpensOnceSharesTheModelAndIsToldOfItsSetUp) {
  test::DocumentPtr document = NewDocument();
  document->OpenWindow(ScreenRect{0, 0, 100, 100}, 0, FixedOne, nullptr, kKindWalkView);
  // The second opening of the same kind must make no window: the maker has run once and the list
  // holds one entry.
  document->OpenWindow(ScreenRect{0, 0, 100, 100}, 0, FixedOne, nullptr, kKindWalkView);
  EXPECT_EQ(StandInWalkWindow::made, 1);
  ASSERT_EQ(ArrayCountOf(document->windows), 1);
  auto* walk = static_cast<StandInWalkWindow*>(FindViewByKind(*document, kKindWalkView));
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->supervisor, document.get());
  EXPECT_EQ(walk->context->walkObserver, document->walkObserver);
  EXPECT_EQ(walk->context->modelRoot, document->modelRoot);
  // One set-up notice came with the opening, and the repeated opening added none.
  EXPECT_EQ(walk->setUps, 1);
  document->Message(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  EXPECT_EQ(walk->setUps, 2) << "the document passes its notifications on";
}

TEST_F(WalkWindowTest, NewUnitsThatAWindowRefusesToScaleToLeaveTheModelsUnits) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused);
    test::DocumentPtr document = NewDocument();
    document->OpenWindow(ScreenRect{0, 0, 100, 100}, 0, FixedOne, nullptr, kKindWalkView);
    // Set only after the window is open, so the refusal concerns the change of units below.
    StandInWalkWindow::refuseScale = refused;
    // From inches to feet, a unit twelve times as long. The preference holds 0.3048 in both cases;
    // the model's own units follow only if the window agrees to scale, and otherwise stay at
    // 0.0254.
    document->preferences->units->metersPerUnit = 0.3048;
    SetPreferenceState(*document->preferences->units, kPreferenceChanged);
    document->ApplyPreferences(document->preferences, 0);
    EXPECT_DOUBLE_EQ(EffectiveUnits(*document->modelRoot)->value, refused ? 0.0254 : 0.3048);
  }
}

}  // namespace
}  // namespace qc
