// The region calls, clipping to regions and window-style DCs, and Polygon
// fills, which must cover exactly the pixels of the polygon's region.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gdi/dc_internal.h"
#include "gdi_test_util.h"

namespace w16::testing {
namespace {

// Checks areas in three forms against each other: region handles, shapes filled by Polygon or
// FillRect, and the clip held by a DC. Handles are examined with PtInRegion, EqualRgn and the
// complexity code that CombineRgn returns. The polygon tests pass the same points to a fill and to
// an independent description of the area, or compare with golden images. The clip tests follow a
// region into a DC, where the origin in force decides its place on the surface. Created brushes
// and pens leave the DC before they are deleted.
TEST(GdiRegionTest, CombineReportsWhatIsLeft) {
  Session session;
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 0, 15, 10);
  HRGN inner = CreateRectRgn(2, 2, 4, 4);
  HRGN dst = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    HRGN a, b;
    // The result tells the shape of what is left. XOR of the overlapping squares leaves two
    // separate strips, x 0 to 5 and 10 to 15, so it is complex, while OR joins them into one
    // rectangle. Valid modes run from 1 to 5, so 0 and 6 lie just outside. RGN_COPY needs no
    // second operand, but RGN_AND fails without one.
    int mode, result;
  } cases[] = {
      {a, b, RGN_AND, SIMPLEREGION},   {a, b, RGN_OR, SIMPLEREGION},    {a, b, RGN_XOR, COMPLEXREGION},
      {a, b, RGN_DIFF, SIMPLEREGION},  {inner, a, RGN_DIFF, NULLREGION}, {a, inner, RGN_DIFF, COMPLEXREGION},
      {a, HRGN{}, RGN_COPY, SIMPLEREGION}, {a, HRGN{}, RGN_AND, ERROR},  {a, b, 0, ERROR},
      {a, b, 6, ERROR},
  };
  for (const Case& c : cases) EXPECT_EQ(CombineRgn(dst, c.a, c.b, c.mode), c.result) << "mode " << c.mode;
  // The destination may be one of the operands.
  EXPECT_EQ(CombineRgn(a, a, inner, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(a, 3, 3));
  EXPECT_TRUE(PtInRegion(a, 1, 1));
  EXPECT_FALSE(PtInRegion(a, 10, 1)) << "the right edge is out";
  // Did the subtraction change anything?
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, a, HRGN{}, RGN_COPY);
  EXPECT_TRUE(EqualRgn(copy, a));
  // The hole at 2 to 4 is already missing from the copy, so this subtraction has nothing to take.
  CombineRgn(copy, copy, inner, RGN_DIFF);
  EXPECT_TRUE(EqualRgn(copy, a)) << "removing what is already gone changes nothing";
  CombineRgn(copy, copy, b, RGN_DIFF);
  EXPECT_FALSE(EqualRgn(copy, a));
  EXPECT_FALSE(EqualRgn(copy, HRGN{}));
  EXPECT_EQ(CombineRgn(HRGN{}, a, b, RGN_OR), ERROR);
  for (HRGN r : {a, b, inner, dst, copy}) EXPECT_TRUE(DeleteObject(r));
  // dst was deleted in the loop above too, so destination and operands are all stale.
  EXPECT_EQ(CombineRgn(dst, a, b, RGN_OR), ERROR) << "stale handles";
}

TEST(GdiRegionTest, PolygonRegionsAndTheirEdgeCases) {
  Session session;
  // The slanted edge runs along x + y = 8. Pixel (3, 3) lies inside it, while (4, 4) starts on the
  // edge and is out.
  POINT triangle[3] = {{0, 0}, {8, 0}, {0, 8}};
  HRGN r = CreatePolygonRgn(triangle, 3, ALTERNATE);
  ASSERT_FALSE(IsNull(r));
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  EXPECT_TRUE(PtInRegion(r, 3, 3));
  EXPECT_FALSE(PtInRegion(r, 4, 4));
  POINT two[2] = {{0, 0}, {5, 5}};
  HRGN none = CreatePolygonRgn(two, 2, WINDING);
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  // Copying is a way to classify a region: NULLREGION shows that two points gave a valid but empty
  // region, unlike the unknown fill mode below, which gives no handle.
  EXPECT_EQ(CombineRgn(empty, none, HRGN{}, RGN_COPY), NULLREGION) << "fewer than 3 points";
  EXPECT_TRUE(IsNull(CreatePolygonRgn(triangle, 3, 7))) << "no such fill mode";
  // The count of 1 hits the very next region creation, so this has to stand directly before it.
  FailNthGdiCreation(GdiCreation::Region, 1);
  EXPECT_TRUE(IsNull(CreateRectRgn(0, 0, 1, 1)));
  for (HRGN h : {r, none, empty}) DeleteObject(h);
}

// Fills and regions agree pixel for pixel, in both fill modes.
TEST(GdiRegionTest, PolygonFillsCoverTheirRegion) {
  Session session;
  // The fixed seed makes a failing trial repeatable.
  std::mt19937 random(7);
  // The range goes past the 32 x 32 canvas on all sides, so many polygons are also cut by its
  // edges.
  std::uniform_int_distribution<int> coordinate(-4, 36);
  for (int trial = 0; trial < 40; ++trial) {
    POINT points[6];
    for (POINT& p : points) p = POINT{coordinate(random), coordinate(random)};
    int mode = trial % 2 ? WINDING : ALTERNATE;
    MemoryCanvas canvas(32, 32);
    // An outline would colour edge pixels that do not belong to the region, so only the brush may
    // draw.
    SelectObject(canvas.dc(), StockPen(NULL_PEN));
    SelectObject(canvas.dc(), StockBrush(BLACK_BRUSH));
    SetPolyFillMode(canvas.dc(), mode);
    ASSERT_TRUE(Polygon(canvas.dc(), points, 6));
    HRGN region = CreatePolygonRgn(points, 6, mode);
    Image image = canvas.Read();
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(image.RgbAt(x, y) == RGB(0, 0, 0), PtInRegion(region, x, y) == TRUE)
            << "trial " << trial << " at " << x << ", " << y;
    DeleteObject(region);
    SelectObject(canvas.dc(), StockPen(BLACK_PEN));
    SelectObject(canvas.dc(), StockBrush(WHITE_BRUSH));
  }
}

TEST(GdiRegionTest, RectanglePolygonWithNullPenFillsLikeFillRect) {
  Session session;
  MemoryCanvas a(12, 12), b(12, 12);
  POINT rect[4] = {{2, 3}, {9, 3}, {9, 7}, {2, 7}};
  SelectObject(a.dc(), StockPen(NULL_PEN));
  SelectObject(a.dc(), StockBrush(BLACK_BRUSH));
  Polygon(a.dc(), rect, 4);
  // Right and bottom are exclusive, and the polygon must follow the same rule: columns 2 to 8 and
  // rows 3 to 6, 28 pixels in both canvases.
  RECT r{2, 3, 9, 7};
  FillRect(b.dc(), &r, StockBrush(BLACK_BRUSH));
  EXPECT_EQ(a.Read().pixels, b.Read().pixels);
  SelectObject(a.dc(), StockPen(BLACK_PEN));
  SelectObject(a.dc(), StockBrush(WHITE_BRUSH));
}

TEST(GdiRegionTest, FillRulesAndOutlinesGolden) {
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    MemoryCanvas canvas(64, 24);
    // Each edge skips a neighbouring tip, so the star crosses itself. ALTERNATE leaves its centre
    // open, while WINDING fills it.
    POINT star[5] = {{11, 1}, {18, 22}, {1, 8}, {22, 8}, {4, 22}};
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(canvas.dc(), brush);
    SelectObject(canvas.dc(), pen);
    for (int mode : {ALTERNATE, WINDING}) {
      SetPolyFillMode(canvas.dc(), mode);
      // The star spans x = 1 to 22, so moving the second one by 22 puts it beside the first, not
      // over it.
      SetViewportOrgEx(canvas.dc(), mode == ALTERNATE ? 0 : 22, 0, nullptr);
      Polygon(canvas.dc(), star, 5);
    }
    // An XOR-filled triangle over both, as the plan views invert handles.
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    SelectObject(canvas.dc(), StockPen(NULL_PEN));
    SelectObject(canvas.dc(), StockBrush(BLACK_BRUSH));
    // R2_NOT inverts the destination whatever the brush colour. The brush only has to be one that
    // fills.
    SetROP2(canvas.dc(), R2_NOT);
    POINT triangle[3] = {{30, 2}, {63, 12}, {40, 23}};
    Polygon(canvas.dc(), triangle, 3);
    ExpectImage(canvas.Read(), std::string("golden/polygon_") + f.name);
    SelectObject(canvas.dc(), StockPen(BLACK_PEN));
    SelectObject(canvas.dc(), StockBrush(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(pen);
  }
}

TEST(GdiRegionTest, DrawingStaysInsideTheClipRegion) {
  Session session;
  MemoryCanvas canvas(10, 10);
  HRGN ring = CreateRectRgn(0, 0, 10, 10);
  HRGN hole = CreateRectRgn(3, 3, 7, 7);
  CombineRgn(ring, ring, hole, RGN_DIFF);
  // The origin counts at the moment of selection: the ring lands one pixel to the right and stays
  // there when the origin is reset. Column 0 is therefore outside the clip.
  SetViewportOrgEx(canvas.dc(), 1, 0, nullptr);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), ring), COMPLEXREGION);
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  // The DC keeps its own copy: changing the region later changes nothing.
  CombineRgn(ring, hole, HRGN{}, RGN_COPY);
  RECT all{0, 0, 10, 10};
  FillRect(canvas.dc(), &all, StockBrush(BLACK_BRUSH));
  Image image = canvas.Read();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      bool inHole = x >= 4 && x < 8 && y >= 3 && y < 7;  // moved by the viewport origin at selection
      EXPECT_EQ(image.RgbAt(x, y) == RGB(0, 0, 0), !inHole && x >= 1) << x << ", " << y;
    }
  // A null region removes the clip, which opens the hole and column 0 to the next fill.
  EXPECT_EQ(SelectClipRgn(canvas.dc(), HRGN{}), SIMPLEREGION);
  FillRect(canvas.dc(), &all, StockBrush(BLACK_BRUSH));
  EXPECT_EQ(canvas.Rgb(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(IntersectClipRect(canvas.dc(), 2, 2, 4, 4), SIMPLEREGION);
  // Clips accumulate: 5 to 6 shares nothing with the 2 to 4 already in force, so nothing is left.
  EXPECT_EQ(IntersectClipRect(canvas.dc(), 5, 5, 6, 6), NULLREGION);
  // For a region SelectObject sets the clip and returns its complexity, not a previous handle, so
  // there is nothing to select back.
  EXPECT_EQ(SelectObject(canvas.dc(), hole), SIMPLEREGION);
  EXPECT_TRUE(DeleteObject(ring));
  EXPECT_TRUE(DeleteObject(hole)) << "the DC holds a copy, not the region";
}

// The DCs USER makes for windows: an origin on the screen and a visible region.
TEST(GdiRegionTest, WindowDcsDrawAtTheirOriginInsideTheirVisibleRegion) {
  Session session;
  // The visible region is in screen coordinates, while drawing through the DC counts from its
  // origin at (100, 100).
  detail::RegionData visible = detail::RegionData::FromRect(100, 100, 140, 120);
  HDC dc = detail::CreateScreenDC(POINT{100, 100}, visible);
  ASSERT_FALSE(IsNull(dc));
  // The rectangle overshoots the 40 x 20 window on every side, so only the visible region can stop
  // the fill.
  RECT big{-50, -50, 500, 500};
  FillRect(dc, &big, StockBrush(WHITE_BRUSH));
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
  // A margin of 5 pixels is read around the window, so the window starts at (5, 5) in the image
  // and ends before (45, 25).
  Image screen = ReadScreen(RECT{95, 95, 145, 125});
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) {
      bool inside = x >= 5 && x < 45 && y >= 5 && y < 25;
      COLORREF want = !inside ? RGB(0, 0, 0) : (x == 5 && y == 5 ? RGB(255, 0, 0) : RGB(255, 255, 255));
      ASSERT_EQ(screen.RgbAt(x, y), want) << x << ", " << y;
    }
  // The program's clip region is relative to the origin and moves with it.
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 10, 10), SIMPLEREGION);
  // Origin and visible region change together here. The clip set above is kept, so its 10 x 10
  // square now starts at (200, 200) on the screen.
  detail::SetDCVisibleRegion(dc, POINT{200, 200}, detail::RegionData::FromRect(0, 0, 640, 480));
  FillRect(dc, &big, StockBrush(BLACK_BRUSH));
  EXPECT_EQ(ReadScreen(RECT{200, 200, 201, 201}).RgbAt(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(ReadScreen(RECT{209, 209, 210, 210}).RgbAt(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(ReadScreen(RECT{210, 200, 211, 201}).RgbAt(0, 0), RGB(0, 0, 0)) << "outside the clip: untouched black";
  EXPECT_FALSE(DeleteDC(dc)) << "not a memory DC";
  // A screen DC has its own delete call. The second attempt fails because the handle is already
  // gone.
  EXPECT_TRUE(detail::DeleteScreenDC(dc));
  EXPECT_FALSE(detail::DeleteScreenDC(dc));
}

}  // namespace
}  // namespace w16::testing
