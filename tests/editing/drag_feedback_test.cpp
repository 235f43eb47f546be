/*
 * Checks the rubber bands of move, rotate, scale and reshape drags by comparing pixels. The
 * fixture keeps one offscreen locked as the current port and draws the plan scene or a blank page
 * into it. One test compares bands over the scene with stored images and draws each a second time
 * to get the picture back; the others compare bands on a blank page with each other or with plain
 * pen lines. A view's outlines have to be made before OutlineForView is asked for one, so each
 * test starts with DrawScene or MakeViewOutlines.
 */
#include "editing/drag_feedback.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../model/plan_view_scene.h"
#include "editing/object_drawing.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "geometry/trigonometry.h"
#include "render/region_drawing.h"
#include "w16test/image.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::F;
using test::PlanScene;
using test::SceneView;
using w16::testing::ExpectImage;
using w16::testing::Image;

// The same white twice: 16 bits a channel for the drawing layer, 8 bits a channel for comparing
// with RgbAt.
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr w16::COLORREF kWhiteRgb = 0xFFFFFF;

// The plan scene's Top view drawn into a white 32-bit offscreen, the
// current port, with a round stool added beside the table; rubber bands
// then draw inverting, as the plan view draws them.
class DragFeedback : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRegionModule();
    InitDrawingLayer(w16::HINSTANCE{});
    port_ = std::make_unique<Q_Offscreen>();
    ASSERT_EQ(OffscreenCreate(*port_, {0, 0, kWidth, kHeight}, 32, &kWhite, nullptr), 0);
    // Stays locked for the whole test, as the drawing calls and ReadDC work on this port; TearDown
    // unlocks it before freeing it.
    port_->Lock();

    DynamicArray round(0, sizeof(FixedPoint), 4);
    // The centre (170, 45) falls on pixel (340, 230) of the Top view: 170 * 2 across and (160 -
    // 45) * 2 down. The circle case below presses there.
    ArcToPoints(round, F(170), F(45), F(12), 0, 12);
    stool_ = scene_.NewEditable();
    ASSERT_EQ(MakePrism(*stool_, AxisZ, kFormPlain, round, 0, F(15)), 0);
    ASSERT_EQ(InsertIntoContainer(*scene_.room, *stool_), 0);
    stool_->layer = scene_.document.furniture;
    SetObjectView(*stool_, kViewCircle);
  }
  // Takes things down in the reverse order of SetUp: the port goes while the drawing layer is
  // still up, then the layer, then the region hooks.
  void TearDown() override {
    port_->Unlock();
    port_.reset();
    ShutdownDrawingLayer();
    SetRegionModuleHooks(nullptr, nullptr);
  }

  Image Read() const { return w16::testing::ReadDC(port_->dc, {0, 0, kWidth, kHeight}); }
  void DrawScene() {
    MakeViewOutlines(scene_.Root(), top_);
    DrawObjectTree(scene_.Root(), top_);
  }
  // Inverting a pixel twice gives it back, so a band is erased by drawing it again with the same
  // arguments.
  static void Inverting() {
    SetPenPattern(kPatternSolid);
    SetTransferMode(kModeInvert);
  }
  void Blank() {
    // A band before this left the port inverting; the mode is reset first so that the erase does
    // not run in it, and inverting is set again for the next band.
    ResetDrawingMode();
    EraseRect({0, 0, kWidth, kHeight});
    Inverting();
  }
  // A band drawn on a blank picture, to compare bands with each other.
  template <typename Draw>
  Image BandAlone(Draw draw) {
    Blank();
    draw();
    return Read();
  }

  static constexpr std::int16_t kWidth = 420;
  static constexpr std::int16_t kHeight = 320;
  // Declared first and so destroyed last: the session outlives the port and the scene.
  w16::testing::Session session_;
  std::unique_ptr<Q_Offscreen> port_;
  PlanScene scene_;
  EditableObject* stool_ = nullptr;
  const ViewGeometry top_ = SceneView(kViewTop, test::kTopIndex);
};

// Height needs no test of its own: with equal widths, equal pixel vectors mean equal heights.
bool SameImage(const Image& a, const Image& b) { return a.width == b.width && a.pixels == b.pixels; }

// The table's corners in the Top view's pixels (2 a unit, y down from 160):
// positions 0 to 3 at (140, 200), (140, 120), (260, 120), (260, 200).
constexpr ScreenPoint kTableCorner2{260, 120};
// Halfway between the corners: (140 + 260) / 2 = 200 and (120 + 200) / 2 = 160.
constexpr ScreenPoint kTableCentre{200, 160};

TEST_F(DragFeedback, BandsOverTheTopView) {
  // The lambdas capture nothing, so they convert to plain function pointers, and the objects they
  // work on come in as arguments.
  struct Case {
    const char* golden;
    void (*setUp)(EditableObject& table, EditableObject& stool);
    std::int16_t (*draw)(EditableObject& table, EditableObject& stool, const ViewGeometry& view);
  };
  const Case cases[] = {
      {"golden/drag_moved_32", [](EditableObject& table, EditableObject&) { table.hitPart = kHitWhole; },
       [](EditableObject& table, EditableObject&, const ViewGeometry& view) {
         return DrawMoveFeedback(table, {150, 180}, {170, 190}, {170, 190}, 0, view);
       }},
      {"golden/drag_rotated_32", [](EditableObject&, EditableObject&) {},
       [](EditableObject& table, EditableObject&, const ViewGeometry& view) {
         DrawRotateFeedback(table, kTableCentre, 30, view);
         // DrawRotateFeedback's result is not used; the 1 lets this case pass the check that the
         // loop makes on every answer.
         return std::int16_t{1};
       }},
      {"golden/drag_scaled_32", [](EditableObject&, EditableObject&) {},
       [](EditableObject& table, EditableObject&, const ViewGeometry& view) {
         return DrawScaleFeedback(table, kTableCentre, F(1.5), F(0.75), 0, view);
       }},
      {"golden/drag_vertex_32",
       [](EditableObject& table, EditableObject&) {
         table.hitPart = kHitCapVertex;
         // The hit fields tell DrawReshapeFeedback what is being dragged; vertex 2 is the corner
         // at kTableCorner2, where the drag starts.
         table.hitVertex = 2;
       },
       [](EditableObject& table, EditableObject&, const ViewGeometry& view) {
         return DrawReshapeFeedback(table, kTableCorner2, {290, 100}, {290, 100}, 0, view);
       }},
      {"golden/drag_rectangle_corner_32",
       [](EditableObject& table, EditableObject&) {
         SetObjectView(table, kViewRectangle);
         table.hitPart = kHitCapVertex;
         table.hitVertex = 2;
       },
       [](EditableObject& table, EditableObject&, const ViewGeometry& view) {
         return DrawReshapeFeedback(table, kTableCorner2, {290, 100}, {290, 100}, 0, view);
       }},
      {"golden/drag_circle_edge_32",
       [](EditableObject&, EditableObject& stool) {
         stool.hitPart = kHitCapEdge;
         stool.hitVertex = 3;
       },
       [](EditableObject&, EditableObject& stool, const ViewGeometry& view) {
         return DrawReshapeFeedback(stool, {340, 230}, {372, 230}, {372, 230}, 0, view);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    ResetDrawingMode();
    EraseRect({0, 0, kWidth, kHeight});
    // The cases share one table and change its view shape and hit fields, so each round puts these
    // back before its own setup.
    SetObjectView(*scene_.table, kViewPolygon);
    scene_.table->hitPart = kHitNothing;
    c.setUp(*scene_.table, *stool_);
    DrawScene();
    // Taken after the scene is drawn and before the band, as the picture that the second draw has
    // to restore.
    const Image picture = Read();
    Inverting();
    EXPECT_EQ(c.draw(*scene_.table, *stool_, top_), 1);
    ExpectImage(Read(), c.golden);
    EXPECT_EQ(c.draw(*scene_.table, *stool_, top_), 1);
    EXPECT_TRUE(SameImage(Read(), picture));
  }
}

TEST_F(DragFeedback, VertexDragsThatWouldCrossTheOutline) {
  DrawScene();
  const ObjectOutline& table = *OutlineForView(*scene_.table, top_);
  // Corner 2 pulled across the opposite side: only the line from corner 1
  // to corner 3 stays.
  std::int16_t answer = 1;
  // The corner would change sides of the line from (140, 120) to (260, 200): the cross product
  // with that line is -9600 for (260, 120) and 16400 for (100, 230).
  const Image refused = BandAlone([&] { answer = DrawOutlineVertexMove(table, {100, 230}, 2); });
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(SameImage(refused, BandAlone([] {
    PenMoveTo(140, 120);
    PenLineTo(260, 200);
  })));
  // On the allowed side the band is just the two edges that meet at the dragged corner, not the
  // whole outline.
  const Image allowed = BandAlone([&] { answer = DrawOutlineVertexMove(table, {290, 100}, 2); });
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(SameImage(allowed, BandAlone([] {
    PenMoveTo(140, 120);
    PenLineTo(290, 100);
    PenLineTo(260, 200);
  })));

  // A triangle is never refused.
  EditableObject* wedge = scene_.Box(*scene_.room, scene_.document.furniture, 0, 0, 0, 1, 1, 1);
  static_cast<void>(MakePrism(*wedge, AxisZ, kFormPlain, test::Outline{{F(20), F(20)}, {F(20), F(40)}, {F(40), F(20)}}.Array(), 0, F(5)));
  // The wedge was added after DrawScene, so the outlines are made and projected again before its
  // own is asked for.
  MakeViewOutlines(scene_.Root(), top_);
  test::ProjectOutlines(scene_.Root(), top_);
  BandAlone([&] { answer = DrawOutlineVertexMove(*OutlineForView(*wedge, top_), {200, 300}, 1); });
  EXPECT_EQ(answer, 1);
}

TEST_F(DragFeedback, TurnsAndScalesThatChangeNothing) {
  DrawScene();
  const ObjectOutline& table = *OutlineForView(*scene_.table, top_);
  // The band of the outline where it stands, which the turns and scales below are measured
  // against.
  const Image unmoved = BandAlone([&] { DrawOutlineMoved(table, {0, 0}); });
  // The table's cosine of 0 is 127 / 128: a point may come in by one unit.
  const auto nearUnmoved = [&](const Image& image) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Each inked pixel needs ink of the unmoved band among the 3 x 3 pixels round it. A side
        // 60 pixels from the centre lands at 60 * 127 / 128, about 59.5, so an exact comparison
        // could fail by a pixel.
        if (image.RgbAt(x, y) == kWhiteRgb) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = unmoved.RgbAt(std::clamp(x + dx, 0, kWidth - 1), std::clamp(y + dy, 0, kHeight - 1)) != kWhiteRgb;
        if (!near) return false;
      }
    return true;
  };
  for (const std::int16_t degrees : {std::int16_t{0}, std::int16_t{360}})
    EXPECT_TRUE(nearUnmoved(BandAlone([&] { DrawOutlineRotated(table, kTableCentre, degrees); }))) << degrees;
  // A factor of 0 counts as 1.0: with both at 0 the outline keeps its size, and with one at 0 only
  // the other factor acts.
  EXPECT_TRUE(SameImage(BandAlone([&] { DrawOutlineScaled(table, kTableCentre, 0, 0); }), unmoved));
  EXPECT_TRUE(SameImage(BandAlone([&] { DrawOutlineScaled(table, kTableCentre, 0, F(2)); }),
                        BandAlone([&] { DrawOutlineScaled(table, kTableCentre, FixedOne, F(2)); })));
}

TEST_F(DragFeedback, EndDragsAndThePolygonKey) {
  const ViewGeometry front = SceneView(kViewFront, test::kFrontIndex);
  MakeViewOutlines(scene_.Root(), front);
  MakeViewOutlines(scene_.Root(), top_);
  // The scene is not drawn in this test, so the outlines of both views are made and projected by
  // hand.
  test::ProjectOutlines(scene_.Root(), front);
  test::ProjectOutlines(scene_.Root(), top_);
  EditableObject& table = *scene_.table;

  // The table seen from the front: a side outline whose end moves only
  // along the table's height, wherever the mouse goes.
  table.hitPart = kHitCapEdge;
  table.hitVertex = 0;
  // Both drags go 20 pixels up, and this one also 30 to the right; equal bands mean that the
  // sideways part is dropped.
  const Image diagonal = BandAlone([&] { DrawReshapeFeedback(table, {200, 160}, {230, 140}, {230, 140}, 0, front); });
  const Image upright = BandAlone([&] { DrawReshapeFeedback(table, {200, 160}, {200, 140}, {200, 140}, 0, front); });
  EXPECT_TRUE(SameImage(diagonal, upright));
  // Guards against two equal bands that simply had not moved.
  EXPECT_FALSE(SameImage(upright, BandAlone([&] { DrawOutlineMoved(*OutlineForView(table, front), {0, 0}); })));

  // With the key, a rectangle's corner moves as a polygon's vertex.
  SetObjectView(table, kViewRectangle);
  table.hitPart = kHitCapVertex;
  table.hitVertex = 2;
  const Image asPolygon =
      BandAlone([&] { DrawReshapeFeedback(table, kTableCorner2, {290, 100}, {290, 100}, kPolygonDragKey, top_); });
  EXPECT_TRUE(SameImage(asPolygon, BandAlone([&] { DrawOutlineVertexMove(*OutlineForView(table, top_), {290, 100}, 2); })));

  // With the key, a moved room leaves its children out.
  EditableObject& room = *scene_.room;
  room.hitPart = kHitWhole;
  table.hitPart = kHitWhole;
  const ObjectOutline& roomOutline = *OutlineForView(room, top_);
  // The offset here is press minus current: the drag below goes from (150, 180) to (170, 190),
  // which gives -20 and -10.
  const Image alone = BandAlone([&] { DrawOutlineMoved(roomOutline, {-20, -10}); });
  EXPECT_TRUE(
      SameImage(BandAlone([&] { DrawMoveFeedback(room, {150, 180}, {170, 190}, {170, 190}, kPolygonDragKey, top_); }),
                alone));
  // Without the key the same drag has to draw more than the room's own outline.
  EXPECT_FALSE(SameImage(BandAlone([&] { DrawMoveFeedback(room, {150, 180}, {170, 190}, {170, 190}, 0, top_); }),
                         alone));
}

}  // namespace
}  // namespace qc
