/*
 * Checks how a view turns model points, angles and directions into what is seen, and back. The
 * type-only tests build a view through OfType and compare it with hand-written tables; those that
 * need a frame, extents or scroll origin call SetViewGeometry. Seen coordinates run x across, y up
 * and z toward the viewer. The last test paints into a memory bitmap and reads the pixels back.
 */
#include "geometry/view_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/drawing.h"
#include "geometry/fixed_matrix.h"
#include "w16test/image.h"
#include "w16test/session.h"

namespace qc {
namespace {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

ViewGeometry OfType(std::int16_t type) {
  ViewGeometry g;
  SetViewType(g, type);
  return g;
}

TEST(ViewGeometry, ProjectPointGoesThereAndBack) {
  const FixedVector3 p{F(1), F(2), F(3)};
  struct Case {
    std::int16_t type;
    FixedVector3 seen;
  };
  // The coordinates differ, so a swapped axis or a wrong sign shows. The Back view reads (-x, z,
  // y), which takes (1, 2, 3) to (-1, 3, 2).
  const Case cases[] = {
      {kViewTop, {F(1), F(2), F(3)}},    {kViewBottom, {F(-1), F(2), F(-3)}}, {kViewFront, {F(1), F(3), F(-2)}},
      {kViewBack, {F(-1), F(3), F(2)}},  {kViewRight, {F(2), F(3), F(1)}},    {kViewLeft, {F(-2), F(3), F(-1)}},
      {kViewFlatSide2, {F(1), F(2), F(3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const ViewGeometry g = OfType(c.type);
    EXPECT_EQ(ProjectPoint(g, kModelToView, p), c.seen);
    EXPECT_EQ(ProjectPoint(g, kViewToModel, c.seen), p);
  }
  // The first flat view has no depth: it is lost on the way.
  const ViewGeometry flat = OfType(kViewFlatSide0);
  EXPECT_EQ(ProjectPoint(flat, kModelToView, p), (FixedVector3{F(-1), F(2), 0}));
  EXPECT_EQ(ProjectPoint(flat, kViewToModel, ProjectPoint(flat, kModelToView, p)), (FixedVector3{F(1), F(2), 0}));
  // No view type, no change.
  EXPECT_EQ(ProjectPoint(OfType(0), kModelToView, p), p);
}

TEST(ViewGeometry, SixteenBitAndInPlaneProjections) {
  const ViewGeometry back = OfType(kViewBack);
  EXPECT_EQ(ProjectPoint2D(back, kModelToView, {1, 2, 3}), (ShortVector3{-1, 3, 2}));
  EXPECT_EQ(ProjectPoint2D(back, kViewToModel, {-1, 3, 2}), (ShortVector3{1, 2, 3}));
  EXPECT_EQ(ProjectPointToRect(back, kModelToView, {F(1), F(2), F(3)}), (FixedPoint{F(-1), F(3)}));

  ViewGeometry front = OfType(kViewFront);
  // At this scale x becomes 1.25 * 2 = 2.5 and rounds to 3; z becomes -7 and is negated to 7. The
  // y of 7 is the depth and drops out.
  front.scale = F(2);
  // (x, z) times the scale, the vertical one negated; halves round up.
  EXPECT_EQ(ViewUnitsProjected2D(front, {F(1.25), F(7), F(-3.5)}), (LongPoint{3, 7}));
}

TEST(ViewGeometry, RotationAsSeenInWholeDegrees) {
  const Fixed quarter = FixedHalfPi;
  struct Case {
    std::int16_t type;
    FixedVector3 angles;  // about Y, about X, about Z
    std::int16_t degrees;
  };
  // Answers wrap into 0 to 359: -90 reads 270, and 359.6 rounds to 360 and reads 0. Opposite views
  // see one turn with opposite signs, 270 from the Front and 90 from the Back.
  const Case cases[] = {
      {kViewTop, {0, 0, FixedNegate(quarter)}, 270},
      {kViewTop, {0, 0, F(359.6 * 3.14159265358979 / 180.0)}, 0},
      {kViewBottom, {0, 0, quarter}, 270},
      {kViewFront, {quarter, 0, 0}, 270},
      {kViewBack, {quarter, 0, 0}, 90},
      {kViewRight, {0, quarter, 0}, 90},
      {kViewLeft, {0, quarter, 0}, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " wants " << c.degrees);
    EXPECT_EQ(ViewRotationDegrees(OfType(c.type), c.angles), c.degrees);
  }
  // A quarter turn reads 270 in the Front and Left views above, yet here their components keep the
  // sign they had; the flat view still negates its own.
  EXPECT_EQ(ViewAngleComponent(OfType(kViewFront), {F(1), F(2), F(3)}, kAngleUnsigned), F(1));
  EXPECT_EQ(ViewAngleComponent(OfType(kViewFlatSide0), {F(1), F(2), F(3)}, kAngleUnsigned), F(-3));
  EXPECT_EQ(ViewAngleComponent(OfType(kViewLeft), {F(1), F(2), F(3)}, kAngleUnsigned), F(2));
}

TEST(ViewGeometry, DirectionsInTheView) {
  const ViewGeometry top = OfType(kViewTop);
  struct Case {
    ShortVector3 direction;
    std::int16_t answer;
  };
  // A depth part of 5 either way still counts as lying in the view plane, 6 does not. Beyond that,
  // a positive part points toward the viewer, and one unit sideways turns along-depth into
  // across-depth.
  const Case cases[] = {
      {{0, 0, 5}, kInViewPlane},
      {{0, 0, -5}, kInViewPlane},
      {{0, 0, 6}, kTowardViewer | kAlongDepth},
      {{1, 0, 6}, kTowardViewer | kAcrossDepth},
      {{0, 0, -6}, kAlongDepth},
      {{0, 3, -200}, kAcrossDepth},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyDirectionInView(top, c.direction), c.answer);
  // The Front view looks along +y: the face toward -y faces it.
  EXPECT_EQ(ClassifyDirectionInView(OfType(kViewFront), {0, -256, 0}), kTowardViewer | kAlongDepth);
  EXPECT_EQ(ClassifyDirectionInView(OfType(kViewFlatSide2), {0, 0, 256}), 0);
}

TEST(ViewGeometry, ViewTypesInAPrismsFrameAndDepthAxes) {
  // Indexed by type - 1, so the six types must run on from 1. Along X they go round in threes (1
  // to 4 to 5 to 1), along Y they swap in pairs (1 with 4, 2 with 3, 5 with 6).
  const std::int16_t alongX[] = {4, 3, 6, 5, 1, 2};
  const std::int16_t alongY[] = {4, 3, 2, 1, 6, 5};
  const std::int16_t depth[] = {AxisZ, AxisZ, AxisY, AxisY, AxisX, AxisX};
  for (std::int16_t type = kViewTop; type <= kViewLeft; ++type) {
    SCOPED_TRACE(type);
    const ViewGeometry g = OfType(type);
    EXPECT_EQ(ViewTypeForAxis(g, AxisX), alongX[type - 1]);
    EXPECT_EQ(ViewTypeForAxis(g, AxisY), alongY[type - 1]);
    EXPECT_EQ(ViewTypeForAxis(g, AxisZ), type);
    EXPECT_EQ(ViewDepthAxis(g), depth[type - 1]);
  }
  EXPECT_EQ(ViewDepthAxis(OfType(kViewFlatSide0)), AxisZ);
  EXPECT_EQ(ViewDepthAxis(OfType(0)), 0);
}

TEST(ViewGeometry, SetViewGeometryStoresFrameExtentsAndOrigin) {
  ViewGeometry g;
  // The frame is the first rectangle grown by 5 on each side. The extents are the second one times
  // the scale with the vertical axis turned down: 200 * 2 = 400 to the right, and the top of 100
  // becomes -200.
  SetViewGeometry(g, {0, 0, 300, 200}, {0, 100, 200, 0}, 0, -200, F(2), 32);
  EXPECT_EQ(g.frame, (ScreenRect{-5, -5, 305, 205}));
  EXPECT_EQ(g.extents, (LongRect{0, -200, 400, 0}));
  EXPECT_EQ(ViewModelRect(g), (LongPoint{0, -200}));
  EXPECT_EQ(ViewScale(g), F(2));
  EXPECT_EQ(ViewDisplayDepth(g), 32);
}

TEST(ViewGeometry, RectanglesTouchingTheViewOverlapIt) {
  ViewGeometry g;
  SetViewGeometry(g, {0, 0, 100, 100}, {0, 100, 100, 0}, 0, -100, F(1), 32);
  struct Case {
    ScreenRect rect;  // vertical axis up
    std::int16_t overlaps;
  };
  // The view covers 0 to 100 both ways. The first row lies inside or shares just an edge or
  // corner; the second misses by one unit.
  const Case cases[] = {
      {{10, 50, 20, 40}, 1},   {{100, 50, 120, 40}, 1}, {{-20, 0, 0, -10}, 1},
      {{101, 50, 120, 40}, 0}, {{10, -1, 20, -5}, 0},   {{10, 120, 20, 101}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewRectOverlaps(g, c.rect), c.overlaps);
}

// The dot pattern follows the scroll origin: its dot sits on the pixel of
// the model origin, so the dots do not crawl when the view scrolls.
TEST(ViewGeometry, DotPatternSitsOnTheModelOrigin) {
  w16::testing::Session session;
  InitDrawingLayer(w16::HINSTANCE{});
  w16::HDC screen = w16::GetDC(w16::HWND{});
  w16::HDC dc = w16::CreateCompatibleDC(screen);
  // Made from the screen's DC: a new memory DC holds a one-pixel monochrome bitmap, and a bitmap
  // compatible with it would have no colours.
  w16::HBITMAP bitmap = w16::CreateCompatibleBitmap(screen, 16, 16);
  w16::ReleaseDC(w16::HWND{}, screen);
  const w16::HBITMAP old = w16::SelectObject(dc, bitmap);
  SetCurrentDC(dc);
  const LongPoint origins[] = {{0, 0}, {-3, -5}, {21, 14}, {-100, 37}};
  for (const LongPoint& o : origins) {
    SCOPED_TRACE(testing::Message() << o.x << ", " << o.y);
    ViewGeometry g;
    SetViewGeometry(g, {0, 0, 16, 16}, {0, 16, 16, 0}, o.x, o.y, F(1), 32);
    SetForeColor({0, 0, 0});
    SetBackColor({0xFFFF, 0xFFFF, 0xFFFF});
    SetPenPattern(kPatternDot);
    PaintRect({0, 0, 16, 16});
    const w16::testing::Image image = w16::testing::ReadBitmap(bitmap);
    // % keeps the sign of a negative left side, so 8 is added before the second %: an origin x of
    // 21 gives -5, then 3.
    const int x = static_cast<int>(((-o.x) % 8 + 8) % 8);
    const int y = static_cast<int>(((-o.y) % 8 + 8) % 8);
    EXPECT_EQ(image.RgbAt(x, y), 0u);
    EXPECT_EQ(image.RgbAt(x + 8, y + 8), 0u);
    EXPECT_EQ(image.RgbAt((x + 1) % 8, y), 0xFFFFFFu);
  }
  // The bitmap has to leave the DC before it can be deleted, and the DC must no longer be current
  // when it goes.
  SetCurrentDC(w16::HDC{});
  w16::SelectObject(dc, old);
  w16::DeleteDC(dc);
  w16::DeleteObject(bitmap);
  ShutdownDrawingLayer();
}

}  // namespace
}  // namespace qc
