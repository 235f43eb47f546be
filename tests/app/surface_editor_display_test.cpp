// Under a real X server, as a user would, on a copy of the sample model laid
// out with a Top View at half scale beside a large walk window: the living
// room selected with the pointer and its north wall clicked with '=' opens
// the surface editor on that wall, and a '2' rectangle drawn there is an
// opening through which the walk window sees into the kitchen. What the walk
// window shows through it is checked against a second run of the program on
// a copy whose wall has large openings made in code: every pixel the drawn
// opening changed within its frame shows what that copy shows there.
#include "program_display_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/file.h"
#include "geometry/transform.h"
#include "model/objects/object_faces.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/textures/texture_manager.h"

namespace {

using namespace w16test_program;
using qc::test::F;

// The Top View shows the rooms at half scale, one pixel for two inches; the
// walk window beside it looks from the living room north at the kitchen
// door.
constexpr qc::ScreenRect kTop{100, 60, 420, 420};
constexpr qc::ScreenRect kWalkWindow{430, 60, 770, 420};
constexpr qc::ScreenRect kWalkView{440, 70, 760, 410};  // clear of the window's frame
constexpr qc::ScreenRect kMenuBar{0, 0, kScreenWidth, 17};
// The pointer is the third button of the palette's first row, '=' the second
// of the fourth; the surface editor's palette has '2' where the Top View's
// has its rectangle tool, the third of the second row.
constexpr Point kPointerTool = ToolButton(2, 0);
constexpr Point kFaceTool = ToolButton(1, 3);
constexpr Point kRectangleTool = ToolButton(2, 1);
// Points of the Top View: the living room's south wall (y 0), clear of the
// observer's marker, and its north wall (y 288) at x 172, clear of the
// bookshelf, the door and the kitchen's furniture.
constexpr Point kSouthWall{240, 266};
constexpr Point kNorthWall{300, 122};
// The surface editor opens over the Top View at its scale and shows the
// wall from outside, the east end on the left: the rectangle runs from
// about x 228 to 152 and z 90 to 68, above the armchair and the lamp.
constexpr Point kOpeningFrom{220, 243};
constexpr Point kOpeningTo{258, 254};
// The door as the editor draws it, a clear opening filled black: 36 by 80
// inches, less a pixel for the rounding of each edge.
constexpr int kDoorWidth = 36 / 2 - 1;
constexpr int kDoorHeight = 80 / 2 - 1;
// The living room's north wall, in the model's inches, and the openings
// made in code either side of the door, which between them take in all of
// the wall but the door and a margin round it, so any opening drawn there.
constexpr double kNorth = 288;
constexpr double kDoorLeft = 102, kDoorRight = 138, kWallEnd = 240, kCeiling = 96;
constexpr double kMargin = 4;
// The drawn opening shows at least this many pixels of the kitchen.
constexpr std::size_t kLeastSeen = 200;

// Whether the picture holds a solid black rectangle of the size within the
// area.
bool HoldsBlackBlock(const Shot& s, const qc::ScreenRect& area, int width, int height) {
  std::vector<int> rows(static_cast<std::size_t>(area.right - area.left), 0);  // black rows ending here, by column
  for (int y = area.top; y < area.bottom; ++y) {
    int run = 0;
    for (int x = area.left; x < area.right; ++x) {
      int& column = rows[static_cast<std::size_t>(x - area.left)];
      column = s.At(x, y) == kBlack ? column + 1 : 0;
      run = column >= height ? run + 1 : 0;
      if (run >= width) return true;
    }
  }
  return false;
}

// The living room's north wall, whose plane holds y = kNorth.
qc::Surface* NorthWall(qc::ModelObject& room) {
  constexpr qc::Fixed kOnPlane = F(0.01);
  for (std::int32_t i = 0; i < qc::TotalFaceCount(room); ++i) {
    qc::Surface* s = qc::ObjectSurface(room, i);
    if (s == nullptr || s->placement == nullptr) continue;
    bool on = true;
    for (const qc::FixedVector3& p : {qc::FixedVector3{0, F(kNorth), 0}, {F(kWallEnd), F(kNorth), 0},
                                      {F(kWallEnd), F(kNorth), F(kCeiling)}})
      on = on && std::abs(qc::InverseTransformPoint(*s->placement, p).z) < kOnPlane;
    if (on) return s;
  }
  return nullptr;
}

// A clear opening through the wall between x0 and x1, z0 and z1.
void AddOpening(qc::Surface& wall, double x0, double x1, double z0, double z1) {
  const qc::FixedVector3 p = qc::InverseTransformPoint(*wall.placement, {F(x0), F(kNorth), F(z0)});
  const qc::FixedVector3 q = qc::InverseTransformPoint(*wall.placement, {F(x1), F(kNorth), F(z1)});
  const qc::Fixed left = std::min(p.x, q.x), right = std::max(p.x, q.x);
  const qc::Fixed bottom = std::min(p.y, q.y), top = std::max(p.y, q.y);
  qc::DynamicArray outline(0, sizeof(qc::FixedPoint), 4);
  for (const qc::FixedPoint& v : {qc::FixedPoint{left, bottom}, {left, top}, {right, top}, {right, bottom}})
    ASSERT_GE(outline.ArrayAppend(&v), 0);
  qc::SurfaceFeature* feature = qc::NewInitializedFeature();
  ASSERT_NE(feature, nullptr);
  ASSERT_EQ(qc::MakePolygonFeature(*feature, outline, 0, 0), 0);
  constexpr std::uint16_t kClear = 0;
  qc::SetFeatureColor(*feature, {0, 0, 0}, kClear);
  wall.AddFeature(*feature, qc::kOpeningSide);
}

class SurfaceEditorDisplay : public ProgramDisplay {
 protected:
  void SetUp() override {
    ProgramDisplay::SetUp();
    if (IsSkipped()) return;
    // The sample's textures are read into the manager.
    ASSERT_EQ(qc::CreateTextureManager(manager_), 0);
    qc::SetTextureManager(&manager_);
    managed_ = true;
  }
  void TearDown() override {
    if (managed_) {
      qc::SetTextureManager(nullptr);
      qc::DestroyTextureManager(manager_);
    }
    ProgramDisplay::TearDown();
  }
  // A copy of the sample at `path` with this test's layout, and with the
  // reference openings when asked.
  void WriteSampleCopy(const fs::path& path, bool withOpenings) {
    qc::test::DocumentPtr document = qc::test::NewDocument();
    qc::File file;
    qc::FileSetPath(file, SAMPLE_MODEL);
    ASSERT_EQ(qc::FileOpenOnDisk(file), 0) << SAMPLE_MODEL;
    ASSERT_EQ(document->Transfer(file), 0);
    ASSERT_EQ(qc::FileClose(file), 0);
    if (withOpenings) {
      qc::Surface* wall = NorthWall(*qc::ChildAt(*document->modelRoot, 0));
      ASSERT_NE(wall, nullptr);
      AddOpening(*wall, kMargin, kDoorLeft - kMargin, kMargin, kCeiling - kMargin);
      AddOpening(*wall, kDoorRight + kMargin, kWallEnd - kMargin, kMargin, kCeiling - kMargin);
    }
    WriteModel(*document,
               {{kTools, qc::kLayoutTools},
                {kFrame, qc::kLayoutFrame},
                {kTop, qc::kLayoutTopView, qc::FixedOne / 2},
                {kWalkWindow, qc::kLayoutWalk}},
               path.string());
  }
  // The next picture whose Top View, walk and Tools areas stay the same for
  // a while and for which `ready` holds, when given.
  std::optional<Shot> Still(const std::function<bool(const Shot&)>& ready = {}) {
    return Settled({kTop, kWalkWindow, kTools}, ready);
  }

  qc::TextureManager manager_;
  bool managed_ = false;
};

TEST_F(SurfaceEditorDisplay, TheFaceToolOpensTheWallsEditorWhereARectangleLetsTheWalkWindowSeeThrough) {
  const fs::path copy = dir_ / "sample.crv", reference = dir_ / "reference.crv";
  WriteSampleCopy(copy, false);
  WriteSampleCopy(reference, true);
  Open({copy.string()});
  const std::optional<Shot> opened = Still();
  ASSERT_TRUE(opened) << "the sample's windows did not settle\n" << Errors();
  ASSERT_TRUE(FindProgramWindow()) << "no host window titled with the program's name";
  ASSERT_FALSE(HoldsBlackBlock(*opened, kTop, kDoorWidth, kDoorHeight)) << "the Top View shows no door face on";

  Click(kPointerTool);
  Click(kSouthWall);
  const std::optional<Shot> selected = Still([&](const Shot& s) { return Block(s, kTop) != Block(*opened, kTop); });
  ASSERT_TRUE(selected) << "the living room was not selected\n" << Errors();

  Click(kFaceTool);
  Click(kNorthWall);
  const std::optional<Shot> editor =
      Still([&](const Shot& s) { return Block(s, kMenuBar) != Block(*selected, kMenuBar); });
  ASSERT_TRUE(editor) << "no editor took the menu bar\n" << Errors();
  EXPECT_TRUE(HoldsBlackBlock(*editor, kTop, kDoorWidth, kDoorHeight))
      << "the surface editor over the Top View does not show the wall with its door";
  const std::vector<unsigned> before = Block(*editor, kWalkView);
  EXPECT_EQ(before, Block(*opened, kWalkView)) << "the walk window changed before anything was drawn";

  Click(kRectangleTool);
  DragFromTo(kOpeningFrom, kOpeningTo);
  const std::optional<Shot> drawn = Still([&](const Shot& s) { return Block(s, kWalkView) != before; });
  ASSERT_TRUE(drawn) << "the walk window did not change with the opening drawn\n" << Errors();
  const std::vector<unsigned> after = Block(*drawn, kWalkView);

  demo_.reset();
  Open({reference.string()});
  const std::optional<Shot> open = Still();
  ASSERT_TRUE(open) << "the copy with openings made in code did not settle\n" << Errors();
  const std::vector<unsigned> through = Block(*open, kWalkView);

  // Where the walk window changed it shows the kitchen, as the openings
  // made in code show it, where it showed the wall before; all but the
  // opening's frame, the line the walk view draws round each opening, which
  // lies where a changed pixel has an unchanged one beside it.
  constexpr int kWidth = kWalkView.right - kWalkView.left, kHeight = kWalkView.bottom - kWalkView.top;
  const auto changed = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight && after[i] != before[i];
  };
  std::size_t inside = 0, asThrough = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!changed(x, y) || !changed(x - 1, y) || !changed(x + 1, y) || !changed(x, y - 1) || !changed(x, y + 1)) continue;
      ++inside;
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      if (after[i] == through[i]) ++asThrough;
    }
  EXPECT_GE(inside, kLeastSeen) << "the opening shows too little";
  EXPECT_EQ(asThrough, inside) << "within the opening, the walk window shows what no opening in the wall shows";
}

}  // namespace
