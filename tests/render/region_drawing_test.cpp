#include "render/region_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../platform/gdi_test_util.h"
#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "region_fixture.h"
#include "render/region_module.h"
#include "w16/mempool.h"
#include "w16test/image.h"
#include "w16test/session.h"

namespace qc {
namespace {

using testing::OwnedRegion;
using testing::RectPolygon;
using w16::testing::ExpectImage;
using w16::testing::MemoryCanvas;
using w16::testing::ScreenFormat;

constexpr w16::HINSTANCE kProgram{0xF800};
// Channels run to 0xFFFF here, while the canvas reads back a COLORREF with 8 bits a channel and
// red in the lowest byte: kRed comes back as 0x0000FF.
constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr w16::COLORREF kWhiteRgb = 0xFFFFFF;

// A session with the drawing layer started (which makes the drawing module
// through the hook) and a white canvas as the current DC.
class DrawingSession {
 public:
  // The hook must be registered before InitDrawingLayer, which calls it to make the module. The
  // canvas comes last and becomes the current DC, so drawing needs no further setup.
  DrawingSession(ScreenFormat format, int width, int height)
      : session_(w16::testing::WithFormat(format)), canvas_(nullptr) {
    RegisterRegionModule();
    InitDrawingLayer(kProgram);
    canvas_ = std::make_unique<MemoryCanvas>(width, height);
    SetCurrentDC(canvas_->dc());
  }
  // Undoes the constructor in reverse: the current DC is cleared before the canvas that owns it
  // goes, and the hooks stay in place until the layer has shut down.
  ~DrawingSession() {
    SetCurrentDC(w16::HDC{});
    canvas_.reset();
    ShutdownDrawingLayer();
    SetRegionModuleHooks(nullptr, nullptr);
  }
  DrawingSession(const DrawingSession&) = delete;
  DrawingSession& operator=(const DrawingSession&) = delete;
  MemoryCanvas& canvas() { return *canvas_; }

 private:
  // Declared before the canvas, so it is built first and destroyed last.
  w16::testing::Session session_;
  std::unique_ptr<MemoryCanvas> canvas_;
};

struct GoldenFormat {
  ScreenFormat format;
  const char* name;
};
// The name ends the golden image's name, so each depth has its own picture: "clipped_by_region" in
// Index8 is golden/clipped_by_region_8.
constexpr GoldenFormat kGoldenFormats[] = {{ScreenFormat::Rgb32, "32"}, {ScreenFormat::Index8, "8"}};
std::string Golden(const char* what, const GoldenFormat& f) { return std::string("golden/") + what + "_" + f.name; }

// View points are port points with y negated while no pane is current.
std::vector<ScreenPoint> View(std::vector<ScreenPoint> port) {
  for (ScreenPoint& p : port) p.y = static_cast<std::int16_t>(-p.y);
  return port;
}

// Stops at the first pixel of another colour; the tests use it to show that nothing was drawn
// through GDI.
bool AllWhite(const w16::testing::Image& image) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.RgbAt(x, y) != kWhiteRgb) return false;
  return true;
}

TEST(RegionDrawingGolden, FillFrameAndBothThroughTheModulesRegion) {
  for (const GoldenFormat& f : kGoldenFormats) {
    SCOPED_TRACE(f.name);
    DrawingSession s(f.format, 64, 24);
    Region* module = ModuleRegion();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->bounded, 0);
    EXPECT_EQ(module->direct, 0);
    // A triangle with its tip at (x + 10, 2) and its base on y = 20 from x + 2 to x + 18; offsets
    // 0, 20 and 40 put three side by side on the 64 pixel canvas without touching.
    const auto tri = [](std::int16_t x) { return View({{static_cast<std::int16_t>(x + 10), 2}, {static_cast<std::int16_t>(x + 18), 20}, {static_cast<std::int16_t>(x + 2), 20}}); };
    EXPECT_EQ(FillPolygonInRegion(module, tri(0), kDrawFill, 0, 1, 0, &kRed, nullptr, 1), 1);
    EXPECT_EQ(FillPolygonInRegion(module, tri(20), kDrawFrame, 0, 0, 0, nullptr, &kBlue, 1), 1);
    EXPECT_EQ(DrawPolygonInRegion(module, tri(40), kDrawFill | kDrawFrame, 1, 1, &kRed, &kBlue, 1), 1);
    ExpectImage(s.canvas().Read(), Golden("fill_frame_both", f));
  }
}

TEST(RegionDrawingGolden, APolygonClippedByABoundedChordRegion) {
  for (const GoldenFormat& f : kGoldenFormats) {
    SCOPED_TRACE(f.name);
    DrawingSession s(f.format, 40, 40);
    OwnedRegion screen;
    OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 40, 40}));
    // A diamond around (20, 20) reaching 16 pixels each way. All four corners of the rectangle
    // drawn below lie outside it, such as (8, 8), which is 12 + 12 = 24 away, so the picture shows
    // the slanted clipping.
    OwnedRegion opening(RegionFromPolygon(port.get(), {{{20, 4}, {36, 20}, {20, 36}, {4, 20}}}));
    ASSERT_NE(opening.get(), nullptr);
    EXPECT_EQ(DrawPolygonInRegion(opening.get(), View(RectPolygon(8, 8, 38, 30)), kDrawFill | kDrawFrame, 1, 1,
                                  &kRed, &kBlue, 1),
              1);
    ExpectImage(s.canvas().Read(), Golden("clipped_by_region", f));
  }
}

TEST(RegionDrawingGolden, TheObjectDrawingWordsOfTheEditingViews) {
  // Faces: framed in the object colour, grey through pattern 3 when locked;
  // the selection outline filled in pattern 1 with the current colours.
  for (const GoldenFormat& f : kGoldenFormats) {
    SCOPED_TRACE(f.name);
    DrawingSession s(f.format, 60, 20);
    Region* module = ModuleRegion();
    EXPECT_EQ(FillPolygonInRegion(module, View(RectPolygon(2, 2, 18, 18)), kDrawFrame, 0, 0, 0, &kWhite, &kRed, 1), 1);
    EXPECT_EQ(FillPolygonInRegion(module, View(RectPolygon(22, 2, 38, 18)), kDrawFrame, 0, 3, 3, &kWhite, &kRed, 1), 1);
    SetForeColor(kBlue);  // the outline is filled in the colour of the moment
    EXPECT_EQ(FillPolygonInRegion(module, View(RectPolygon(42, 2, 58, 18)), kDrawFill, 0, 0, 1, nullptr, nullptr, 1), 1);
    ExpectImage(s.canvas().Read(), Golden("editing_view_words", f));
  }
}

TEST(RegionDrawing, AGreyFrameLeavesTheFillColourAsForeground) {
  struct Case {
    const char* name;
    const RGBColor* fill;
    w16::COLORREF after;
  };
  // The colour that a later pen line takes: the fill colour, although only a frame is drawn, or
  // black when no fill colour is passed.
  const Case cases[] = {{"with a fill colour", &kRed, 0x0000FF}, {"without one", nullptr, 0x000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingSession s(ScreenFormat::Rgb32, 40, 20);
    const std::int16_t pattern = CurrentPattern();
    // DrawPolygonGdi takes port points, so the rectangle does not go through View. The last
    // argument is the frame's pattern, the one before it the fill's.
    ASSERT_EQ(DrawPolygonGdi(ModuleRegion(), RectPolygon(2, 2, 18, 18), c.fill, &kBlue, kDrawFrame, 0, 0, 3), 1);
    EXPECT_EQ(s.canvas().Rgb(2, 10), 0x808080u);  // mid grey, not the dotted pattern
    EXPECT_EQ(CurrentPattern(), pattern);         // the frame's pattern is given back
    // The line runs to the right of the rectangle, so the pixel read at (30, 10) shows the
    // foreground colour alone.
    PenMoveTo(25, 10);
    PenLineTo(35, 10);
    EXPECT_EQ(s.canvas().Rgb(30, 10), c.after);
  }
}

TEST(RegionDrawing, APolygonOutsideItsRegionDrawsNothing) {
  DrawingSession s(ScreenFormat::Rgb32, 40, 40);
  OwnedRegion screen;
  OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 20, 20}));
  // This rectangle misses the 20 x 20 Region in both directions; the next one misses it in x only,
  // its y range of 5 to 15 lying within. Both must return 0.
  EXPECT_EQ(DrawPolygonInRegion(port.get(), View(RectPolygon(25, 25, 35, 35)), kDrawFill | kDrawFrame, 1, 1, &kRed,
                                &kBlue, 1),
            0);
  EXPECT_EQ(FillPolygonInRegion(port.get(), View(RectPolygon(25, 5, 35, 15)), kDrawFill, 0, 1, 0, &kRed, nullptr, 1),
            0);
  // A Region of points on one y has no chords: nothing shows through it.
  OwnedRegion line(RegionFromPolygon(screen.get(), {{{0, 5}, {20, 5}, {10, 5}}}));
  ASSERT_NE(line.get(), nullptr);
  EXPECT_EQ(DrawPolygonInRegion(line.get(), View(RectPolygon(0, 0, 20, 20)), kDrawFill, 1, 0, &kRed, nullptr, 1), 0);
  EXPECT_TRUE(AllWhite(s.canvas().Read()));
}

TEST(RegionDrawing, FillPolygonInRegionFillsByWindingAndKeepsTheFillMode) {
  DrawingSession s(ScreenFormat::Rgb32, 40, 40);
  // Under ALTERNATE the centre, covered twice, would stay empty. Starting from that mode, a red
  // centre proves that the fill went by winding, and the last check that the caller's mode came
  // back.
  w16::SetPolyFillMode(CurrentDC(), w16::ALTERNATE);
  // A five-pointed star: its centre is covered twice.
  const std::vector<ScreenPoint> star{{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  ASSERT_EQ(FillPolygonInRegion(ModuleRegion(), View(star), kDrawFill, 0, 1, 0, &kRed, nullptr, 1), 1);
  EXPECT_EQ(s.canvas().Rgb(20, 20), 0x0000FFu);
  EXPECT_EQ(w16::GetPolyFillMode(CurrentDC()), w16::ALTERNATE);
}

TEST(RegionDrawing, TransferModeAndPatternsAreGivenBack) {
  DrawingSession s(ScreenFormat::Rgb32, 20, 20);
  SetPenPattern(kPatternSolid);
  SetTransferMode(kModeCopy);
  std::int16_t before = 0;
  GetPenMode(&before);
  // Both the transfer mode and the fill pattern differ from the ones set above, so a state left
  // behind would show in the checks below.
  ASSERT_EQ(DrawPolygonGdi(ModuleRegion(), RectPolygon(2, 2, 18, 18), &kRed, nullptr, kDrawFill, kModeInvert, 4, 0),
            1);
  std::int16_t after = 0;
  GetPenMode(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(CurrentPattern(), kPatternSolid);
}

// The edge form goes to the rasterizer pair selected for the back buffer.
struct RasterizerCalls {
  int plain = 0;
  int clipped = 0;
  const Region* region = nullptr;
  std::vector<ScreenPoint> points;
  std::int16_t mode = 0;
  std::int16_t fillPattern = 0;
  const Q_Offscreen* target = nullptr;  // the bitmap the rasterizer would write
};
// Shared by both entries; a test clears it before the calls it wants to look at, since the counts
// add up.
RasterizerCalls gCalls;

void Record(DynamicArray& points, std::int16_t mode, std::int16_t fillPattern) {
  // Read during the call, because the current target may be another one by the time the test
  // looks.
  gCalls.target = CurrentDirectTarget().port;
  const auto* p = static_cast<const ScreenPoint*>(points.ArrayData());
  // The points are copied out, so the record does not depend on the array after the call has
  // returned.
  gCalls.points.assign(p, p + points.ArrayCount());
  gCalls.mode = mode;
  gCalls.fillPattern = fillPattern;
}
// Returns 7 where the clipped entry returns 5, so the value handed back by the drawing call also
// tells which of the two ran.
std::int16_t PlainEntry(Q_Offscreen&, DynamicArray& points, const RGBColor*, const RGBColor*, std::int16_t mode,
                        std::int16_t fillPattern) {
  ++gCalls.plain;
  Record(points, mode, fillPattern);
  return 7;
}
std::int16_t ClippedEntry(Q_Offscreen&, DynamicArray& points, const RGBColor*, const RGBColor*, const Region& region,
                          std::int16_t mode, std::int16_t fillPattern) {
  ++gCalls.clipped;
  gCalls.region = &region;
  Record(points, mode, fillPattern);
  return 5;
}

TEST(RegionDrawing, TheEdgeFormDrawsThroughTheSelectedRasterizerPair) {
  DrawingSession s(ScreenFormat::Rgb32, 40, 40);
  BuildScreenDevices();
  // Only the 32-bit pair is replaced, which fits the Rgb32 session: the back buffer takes its
  // depth from the port.
  RegisterRasterizers(RasterFormat::Bits32, {PlainEntry, ClippedEntry});
  auto backBuffer = std::make_unique<Q_Offscreen>();
  ASSERT_EQ(OffscreenCreate(*backBuffer, {0, 0, 40, 40}, kDepthFromPort, nullptr, nullptr), 0);
  ASSERT_EQ(backBuffer->directReady, 1);
  SetBackBuffer(backBuffer.get());
  // Set again after the offscreen is made, so that any drawing through GDI would land on the
  // canvas, where the white check at the end would catch it.
  SetCurrentDC(s.canvas().dc());
  {
    OwnedRegion chordForm;  // the flash switch is still off
    EXPECT_EQ(chordForm->direct, 0);
  }
  // Counts only for Regions made from here on, so the ones under test are built below it. Their
  // block ends before the back buffer is taken away.
  SetFlashGraphics(1);
  {
    OwnedRegion screen;
    OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 40, 40}));
    ASSERT_EQ(port->direct, 1);
    const std::vector<ScreenPoint> square = View(RectPolygon(5, 5, 30, 30));
    gCalls = {};
    EXPECT_EQ(DrawPolygonInRegion(port.get(), square, 0x18, 1, 0, &kRed, nullptr, 1), 5);
    EXPECT_EQ(gCalls.clipped, 1);
    EXPECT_EQ(gCalls.region, port.get());
    // The view points were turned back into port points before they reached the rasterizer: y is
    // positive again.
    EXPECT_EQ(gCalls.points, RectPolygon(5, 5, 30, 30));
    EXPECT_EQ(gCalls.mode, 0x18);  // the whole word
    EXPECT_EQ(gCalls.fillPattern, 1);
    // The unbounded Region has nothing to clip against, so the plain entry runs and its 7 comes
    // back.
    EXPECT_EQ(DrawPolygonInRegion(screen.get(), square, kDrawFill, 0, 0, &kRed, nullptr, 1), 7);
    EXPECT_EQ(gCalls.plain, 1);
    // The indices walk the square backwards, so the first point handed on is vertex 3, the corner
    // (5, 30).
    const std::vector<std::int16_t> indices{3, 2, 1, 0};
    EXPECT_EQ(DrawIndexedPolygonInRegion(port.get(), square, indices, kDrawFill, 1, 0, &kRed, nullptr, 1), 5);
    EXPECT_EQ(gCalls.points.front(), (ScreenPoint{5, 30}));
    Q_Offscreen page;
    // The page is ready for direct drawing as well, but it is not the back buffer, and that alone
    // decides for the chord form.
    page.directReady = 1;
    OwnedRegion printed(RegionFormForPort(&page));
    EXPECT_EQ(printed->direct, 0);  // the printed page goes through GDI
  }
  EXPECT_TRUE(AllWhite(s.canvas().Read()));  // nothing went through GDI
  SetFlashGraphics(0);
  SetBackBuffer(nullptr);
  backBuffer.reset();
  RegisterRasterizers(RasterFormat::Bits32, {});
  DestroyScreenDevices();
}

// Making or resizing any other offscreen (a picture, a snapshot) publishes that
// one as the current target; the walk view's polygons must still land in the
// back buffer, not in the other bitmap and not through an empty row table.
TEST(RegionDrawing, TheEdgeFormWritesTheBackBufferWhicheverOffscreenWasMadeLast) {
  DrawingSession s(ScreenFormat::Rgb32, 40, 40);
  BuildScreenDevices();
  RegisterRasterizers(RasterFormat::Bits32, {PlainEntry, ClippedEntry});
  auto backBuffer = std::make_unique<Q_Offscreen>();
  ASSERT_EQ(OffscreenCreate(*backBuffer, {0, 0, 40, 40}, kDepthFromPort, nullptr, nullptr), 0);
  SetBackBuffer(backBuffer.get());
  SetCurrentDC(s.canvas().dc());
  SetFlashGraphics(1);
  {
    OwnedRegion screen;
    ASSERT_EQ(screen->direct, 1);
    const std::vector<ScreenPoint> square = View(RectPolygon(5, 5, 30, 30));
    // Made after the back buffer, so this small bitmap is the current target when the polygon is
    // drawn; the recorded target has to be the back buffer all the same.
    auto picture = std::make_unique<Q_Offscreen>();
    ASSERT_EQ(OffscreenCreate(*picture, {0, 0, 8, 8}, kDepthFromPort, nullptr, nullptr), 0);
    gCalls = {};
    EXPECT_EQ(DrawPolygonInRegion(screen.get(), square, kDrawFill, 0, 0, &kRed, nullptr, 1), 7);
    EXPECT_EQ(gCalls.target, backBuffer.get());
    picture.reset();  // destroying the current one leaves no target at all
    // Clears the record, so the target checked next comes from the second draw and not from the
    // first.
    gCalls = {};
    EXPECT_EQ(DrawPolygonInRegion(screen.get(), square, kDrawFill, 0, 0, &kRed, nullptr, 1), 7);
    EXPECT_EQ(gCalls.target, backBuffer.get());
  }
  SetFlashGraphics(0);
  SetBackBuffer(nullptr);
  backBuffer.reset();
  RegisterRasterizers(RasterFormat::Bits32, {});
  DestroyScreenDevices();
}

TEST(RegionDrawing, EveryGrowthFailureDrawsNothing) {
  DrawingSession s(ScreenFormat::Rgb32, 100, 100);
  OwnedRegion screen;
  OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 100, 100}));
  // Larger than any polygon before: every scratch array must grow.
  std::vector<ScreenPoint> polygon;
  // A circle of 64 corners with radius 45 around (50, 50), its y negated here because the drawing
  // call takes view points: the first corner is (95, -50).
  for (int i = 0; i < 64; ++i) {
    const double a = 2 * 3.14159265358979 * i / 64;
    polygon.push_back({static_cast<std::int16_t>(50 + 45 * std::cos(a)), static_cast<std::int16_t>(-(50 + 45 * std::sin(a)))});
  }
  // Runs once through the module's unbounded Region and once through a bounded one, as clipping
  // may need scratch arrays of its own.
  for (Region* through : {ModuleRegion(), port.get()}) {
    bool drawn = false;
    // Makes the first allocation fail, then the second and so on, until a draw gets through
    // without meeting the failure. The limit of 30 turns a draw that never succeeds into a failed
    // check instead of an endless loop.
    for (unsigned long n = 1; n < 30 && !drawn; ++n) {
      SCOPED_TRACE(n);
      w16::HeapFailNthAllocation(n);
      const std::int16_t r = DrawPolygonInRegion(through, polygon, kDrawFill, 1, 0, &kRed, nullptr, 1);
      // Lifted right after the call, so the injected failure covers the drawing alone and not the
      // checks.
      w16::HeapResetFailureInjection();
      drawn = r != 0;
      if (!drawn) {
        // A failed draw has to leave the canvas untouched, not half filled.
        EXPECT_TRUE(AllWhite(s.canvas().Read()));
      }
    }
    EXPECT_TRUE(drawn);
    EXPECT_EQ(s.canvas().Rgb(50, 50), 0x0000FFu);
    const w16::RECT all{0, 0, 100, 100};
    // Paints the canvas white again, since the next Region's failed draws are checked against an
    // all-white image.
    w16::FillRect(s.canvas().dc(), &all, w16::testing::StockBrush(w16::WHITE_BRUSH));
  }
}

}  // namespace
}  // namespace qc
