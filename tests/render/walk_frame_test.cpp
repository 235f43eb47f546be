// Walk frames of a furnished room, drawn back to front into the back buffer
// straight through the rasterizers of each pixel format, or through GDI.
#include "render/walk_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "render/region_ops.h"
#include "w16/kernel.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/windows.h"
#include "walk_frame_fixture.h"

namespace qc {
namespace {

using test::FramePath;
using test::FrameScreen;
using test::FurnishedRoomScene;
using w16::testing::ExpectImage;
using w16::testing::Image;

constexpr RGBColor kSky{0x6000, 0x9000, 0xE000};
constexpr RGBColor kMagenta{0xFFFF, 0, 0xFFFF};
constexpr w16::COLORREF kMagentaRgb = 0xFF00FF;

std::string Golden(const char* what, const FramePath& path) {
  return std::string("golden/walk_") + what + "_" + path.name;
}

// The observer outside the room, before its near wall, looking at it; the
// room's outside is lit by the model's own light.
void StandOutside(FurnishedRoomScene& scene) {
  scene.model.Root().outsideColor = kSky;
  auto light = std::make_unique<Light>();
  SetLightDirection(*light, 60, -200, 120);
  ObjectLightsForEdit(scene.model.Root())->AppendLight(std::move(light));
  SetObjectColor(*scene.room, {0xA000, 0x7000, 0x5000}, 0xFFFF, kObjectOutside);
  scene.O().SetObserverPosition(60, -140, 25);
  scene.O().SetObserverAngles(0, -4, 0);
}

struct OptionCase {
  const char* name;
  std::uint16_t options;
  bool outside;
};
constexpr OptionCase kOptionCases[] = {
    {"flat", kOptionFill, false},
    {"shaded", kOptionFill | kOptionShaded, false},
    {"frames", kOptionFill | kOptionFrame, false},
    {"black_frames", kOptionFill | kOptionFrame | kOptionBlackFrames, false},
    {"white", kOptionFill | kOptionFrame | kOptionWhite | kOptionShaded, false},
    {"fill_off", kOptionFrame | kOptionShaded, false},
    {"outside", kOptionFill | kOptionFrame | kOptionShaded, true},
};

Image RenderScene(const FramePath& path, std::uint16_t options, bool outside) {
  FrameScreen screen(path);
  FurnishedRoomScene scene;
  if (outside) StandOutside(scene);
  SetObserverOptions(scene.O(), options);
  RenderWalkFrame(scene.O(), screen.port(), 0);
  return screen.Read();
}

TEST(WalkFrameGolden, EveryPathAndOption) {
  for (const FramePath& path : test::kFramePaths) {
    for (const OptionCase& c : kOptionCases) {
      SCOPED_TRACE(std::string(path.name) + " " + c.name);
      ExpectImage(RenderScene(path, c.options, c.outside), Golden(c.name, path));
    }
  }
}

TEST(WalkFrameGolden, DitheringAtEightBits) {
  const FramePath& eight = test::kFramePaths[0];
  ExpectImage(RenderScene(eight, kOptionFill | kOptionShaded | kOptionDithering, false), Golden("dithered", eight));
}

// Polyline is not the direct line and GDI's polygon edges fall apart from
// the direct fill's, but away from any edge both paths show the same
// colours when they were handed the same polygons in the same order.
TEST(WalkFrameGolden, GdiAndDirectAgreeAwayFromEdges) {
  const FramePath& direct = test::kFramePaths[3];
  const FramePath& gdi = test::kFramePaths[4];
  for (const OptionCase& c : kOptionCases) {
    if ((c.options & kOptionFill) == 0) continue;
    SCOPED_TRACE(c.name);
    const std::uint16_t filled = static_cast<std::uint16_t>(c.options & ~kOptionFrame);
    const Image a = RenderScene(direct, filled, c.outside);
    const Image b = RenderScene(gdi, filled, c.outside);
    ASSERT_EQ(a.width, b.width);
    const auto uniform = [](const Image& im, int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (im.RgbAt(x + dx, y + dy) != im.RgbAt(x, y)) return false;
      return true;
    };
    int compared = 0, differing = 0;
    for (int y = 1; y + 1 < a.height; ++y)
      for (int x = 1; x + 1 < a.width; ++x) {
        if (!uniform(a, x, y) || !uniform(b, x, y)) continue;
        ++compared;
        differing += a.RgbAt(x, y) != b.RgbAt(x, y);
      }
    EXPECT_GT(compared, a.width * a.height / 2);
    EXPECT_EQ(differing, 0);
  }
}

class WalkFrame : public testing::Test {
 protected:
  void SetUp() override { SetObserverOptions(O(), kOptionFill | kOptionFrame | kOptionShaded); }
  Observer& O() { return scene_.O(); }
  ObjectRenderData& Room() { return *scene_.room->renderData; }
  std::vector<ObjectRenderData*> Order() {
    std::vector<ObjectRenderData*> out;
    for (std::int32_t i = 0; i < Room().depthSort->ArrayCount(); ++i)
      out.push_back(PointerAt<ObjectRenderData>(Room().depthSort, i));
    return out;
  }
  Image Frame() {
    RenderWalkFrame(O(), screen_.port(), 0);
    return screen_.Read();
  }
  // RenderSpace into the whole port, as the frame would call it.
  void RenderRoom(const ObjectRenderData* stopAt, const RenderItem* via, RenderTint tint) {
    Region* first = new Region;
    ASSERT_EQ(InitRegion(first, RegionFormForPort(&screen_.port())), 0);
    Region* screen = RegionFromRect(first, screen_.port().bounds);
    ASSERT_NE(screen, nullptr);
    RenderSpace(Room(), O(), screen, stopAt, via, tint);
    FreeRegion(screen);
    FreeRegion(first);
  }

  FrameScreen screen_{test::kFramePaths[3]};
  FurnishedRoomScene scene_;
};

TEST_F(WalkFrame, ASecondPaintSortsNothingAndDrawsTheSameEntries) {
  const Image first = Frame();
  std::vector<ObjectRenderData*> order = Order();
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(Room().drawnCount, 6);
  // Turned round behind the renderer's back: a fresh sort would undo it.
  Room().depthSort->ArrayReverse();
  const std::uint16_t serial = scene_.model.Serial();
  screen_.Clear(kMagenta);
  const Image reversed = Frame();
  std::vector<ObjectRenderData*> kept = Order();
  EXPECT_EQ(kept, std::vector<ObjectRenderData*>(order.rbegin(), order.rend()));
  EXPECT_EQ(Room().drawnCount, 6);
  EXPECT_EQ(scene_.model.Serial(), serial);
  // Only the order of drawing changed: the chairs now lie under the table.
  EXPECT_NE(reversed.pixels, first.pixels);
  // A move sorts again and gives the first frame back.
  O().SetObserverPosition(O().x, O().y, O().z + 1);
  O().SetObserverPosition(O().x, O().y, O().z - 1);
  EXPECT_EQ(Frame().pixels, first.pixels);
  EXPECT_EQ(Order(), order);
}

TEST_F(WalkFrame, AStoppedFrameKeepsTheOwnSpaceAndAdvancesTheSerial) {
  const std::uint16_t serial = scene_.model.Serial();
  SetLowMemoryLevel(1);
  const Image stopped = Frame();
  SetLowMemoryLevel(0);
  EXPECT_NE(O().stopRequested, 0);
  EXPECT_EQ(scene_.model.Serial(), static_cast<std::uint16_t>(serial + 1));
  EXPECT_EQ(Room().depthSort->ArrayCount(), 0);
  EXPECT_EQ(Room().visible, 1);
  // What it shows is the empty room.
  for (std::int32_t i = 0; i < ChildCount(*scene_.room); ++i) SetObjectRenderExcluded(*ChildAt(*scene_.room, i), 1);
  AdvanceViewSerial(O());
  EXPECT_EQ(Frame().pixels, stopped.pixels);
  for (std::int32_t i = 0; i < ChildCount(*scene_.room); ++i) SetObjectRenderExcluded(*ChildAt(*scene_.room, i), 0);
  // The next frame starts afresh and draws everything.
  AdvanceViewSerial(O());
  const std::uint16_t next = scene_.model.Serial();
  EXPECT_NE(Frame().pixels, stopped.pixels);
  EXPECT_EQ(O().stopRequested, 0);
  EXPECT_EQ(Room().depthSort->ArrayCount(), 6);
  EXPECT_EQ(scene_.model.Serial(), next);
}

TEST_F(WalkFrame, TheBusyCursorWaitsForThirtyTicksAndEveryTwentyFifthItem) {
  const auto shownWait = [] {
    const auto c = w16::testing::CurrentCursor();
    return c.has_value() && !c->system && c->id >= kCursorWait && c->id < kCursorWait + kWaitFrameCount;
  };
  // The wait cursor has been asked for long enough to spin, and its last
  // picture is old enough to change at the next call; the cross shows
  // meanwhile.
  SetCursorShape(kCursorWait);
  w16::testing::Advance(40 * 16);
  SetCursorShape(kCursorWait);
  w16::testing::Advance(8 * 16);
  w16::SetCursor(w16::LoadCursor(w16::HINSTANCE{}, w16::IDC_CROSS));
  const std::uint32_t now = w16::GetTickCount() >> 4;
  ObjectRenderData& table = *PointerAt<ObjectRenderData>(Room().contents, 0);
  const struct {
    std::uint32_t elapsed;
    std::int16_t counted;  // items already counted in this frame
    bool shown;
  } cases[] = {{29, 24, false}, {30, 23, false}, {30, 24, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed);
    O().frameStartTick = now - c.elapsed;
    O().frameItemCount = c.counted;
    RenderObjectStep(table, O());
    EXPECT_EQ(shownWait(), c.shown);
    EXPECT_EQ(O().frameItemCount, c.counted == 24 ? 0 : c.counted + 1);
  }
}

TEST_F(WalkFrame, WithTheFillOffThePortIsErasedAndNoBackgroundIsDrawn) {
  StandOutside(scene_);
  const struct {
    std::uint16_t options;
    bool anything;
  } cases[] = {{0, false}, {kOptionFrame, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    SetObserverOptions(O(), c.options);
    screen_.Clear(kMagenta);
    const Image frame = Frame();
    int white = 0, other = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const w16::COLORREF rgb = frame.RgbAt(x, y);
        ASSERT_NE(rgb, kMagentaRgb);
        (rgb == 0xFFFFFF ? white : other) += 1;
      }
    // Only the room's frame lines, never the sky.
    EXPECT_EQ(other > 0, c.anything);
    EXPECT_LT(other, frame.width * frame.height / 10);
  }
}

TEST_F(WalkFrame, DitheringSelectsItsPatternOnlyForTheFrame) {
  SetObserverOptions(O(), kOptionFill | kOptionDithering);
  SetPenPattern(kPatternCheckerboard);
  Frame();
  EXPECT_EQ(CurrentPattern(), kPatternSolid);
  SetObserverOptions(O(), kOptionFill);
  SetPenPattern(kPatternCheckerboard);
  Frame();
  EXPECT_EQ(CurrentPattern(), kPatternCheckerboard);
}

TEST(WalkFrameTint, BlendsTowardTheTintByItsOpacity) {
  const struct {
    RGBColor colour;
    RenderTint tint;
    RGBColor expected;
  } cases[] = {
      {{0xFFFF, 0x8000, 0}, {0x1000, 0x1000, 0x1000, 0x0FFF}, {0xFFFF, 0x8000, 0}},  // no tint
      {{0xFFFF, 0x8000, 0}, {0x4000, 0, 0, 0x8000}, {0xBFFF, 0x3FFF, 0}},            // E = 0x7FFF
      {{0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0, 0, 0x1000}, {0xFFFF, 0xEFFD, 0xEFFD}},  // saturates
      {{0xFFFF, 0x8000, 0}, {0x1000, 0x2000, 0x3000, 0xF000}, {0xFFFF, 0x8000, 0}},  // opaque: left alone
  };
  for (const auto& c : cases) {
    const RGBColor got = BlendUnderTint(c.colour, c.tint);
    EXPECT_EQ(got, c.expected) << c.tint.opacity;
  }
}

TEST_F(WalkFrame, TheRootBackgroundTakesTheTint) {
  StandOutside(scene_);
  SetObserverOptions(O(), kOptionFill | kOptionBlendedTranslucency);
  Region* first = new Region;
  ASSERT_EQ(InitRegion(first, RegionFormForPort(&screen_.port())), 0);
  Region* screen = RegionFromRect(first, screen_.port().bounds);
  const struct {
    RenderTint tint;
    RGBColor expected;
  } cases[] = {
      {{0, 0, 0, 0}, kSky},
      {{0x2000, 0, 0, 0x8000}, {0x5000, 0x47FF, 0x6FFF}},
      {{0x1200, 0x3400, 0x5600, 0xF000}, {0x1200, 0x3400, 0x5600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tint.opacity);
    screen_.Clear(kMagenta);
    RenderSpace(*scene_.model.Root().renderData, O(), screen, nullptr, nullptr, c.tint);
    const RGBColor corner = screen_.port().GetPixel(0, 0);
    // The 32-bit screen keeps the high byte of each channel.
    EXPECT_EQ(corner.red >> 8, c.expected.red >> 8);
    EXPECT_EQ(corner.green >> 8, c.expected.green >> 8);
    EXPECT_EQ(corner.blue >> 8, c.expected.blue >> 8);
  }
  FreeRegion(screen);
  FreeRegion(first);
}

TEST_F(WalkFrame, WhiteModeIgnoresTheTint) {
  SetObserverOptions(O(), kOptionFill | kOptionFrame | kOptionWhite | kOptionBlendedTranslucency);
  const Image plain = Frame();
  screen_.Clear(kMagenta);
  RenderRoom(nullptr, nullptr, {0xFFFF, 0, 0, 0x8000});
  EXPECT_EQ(screen_.Read().pixels, plain.pixels);
}

TEST_F(WalkFrame, AViaItemNarrowsTheSpaceToItsOutline) {
  const Image full = Frame();
  // The table's top, seen from above.
  ObjectRenderData& table = *PointerAt<ObjectRenderData>(Room().contents, 0);
  RenderItem* top = nullptr;
  for (std::int32_t i = 0; i < RenderItemCount(table); ++i)
    if (RenderItemAt(table, i)->worldNormal.z > 0) top = RenderItemAt(table, i);
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->facing, 2);
  // Its middle on the port.
  int sx = 0, sy = 0;
  const DynamicArray& list = *top->clippedList;
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
    const ScreenPoint& p = ArrayAt<ScreenPoint>(*table.screenPoints, ArrayAt<std::int16_t>(list, i));
    sx += p.x;
    sy += p.y;
  }
  const int x = test::kFrameWidth / 2 + sx / list.ArrayCount(), y = test::kFrameHeight / 2 - sy / list.ArrayCount();
  screen_.Clear(kMagenta);
  RenderRoom(nullptr, top, {});
  const Image through = screen_.Read();
  EXPECT_EQ(through.RgbAt(x, y), full.RgbAt(x, y));
  EXPECT_EQ(through.RgbAt(2, 2), kMagentaRgb);
  EXPECT_EQ(through.RgbAt(test::kFrameWidth - 3, test::kFrameHeight - 3), kMagentaRgb);
  // A via item clipped away shows nothing.
  top->clippedAway = 1;
  screen_.Clear(kMagenta);
  RenderRoom(nullptr, top, {});
  top->clippedAway = 0;
  for (std::uint32_t p : screen_.Read().pixels) ASSERT_EQ(p, kMagentaRgb);
}

TEST_F(WalkFrame, StopAtEndsTheContentsPass) {
  Frame();
  const std::vector<ObjectRenderData*> order = Order();
  ASSERT_EQ(order.size(), 6u);
  AdvanceViewSerial(O());
  RenderRoom(order[2], nullptr, {});
  EXPECT_EQ(Order(), order);
  EXPECT_EQ(Room().drawnCount, 2);
  // Reused, the order draws only what the fresh pass drew.
  const Image partial = screen_.Read();
  screen_.Clear(kMagenta);
  RenderRoom(nullptr, nullptr, {});
  EXPECT_EQ(Room().drawnCount, 2);
  EXPECT_EQ(screen_.Read().pixels, partial.pixels);
}

TEST_F(WalkFrame, APortOfNoAreaRendersNothing) {
  screen_.Clear(kMagenta);
  const ScreenRect bounds = screen_.port().bounds;
  PortSetBounds(screen_.port(), {0, 0, 0, 0});
  RenderWalkFrame(O(), screen_.port(), 0);
  PortSetBounds(screen_.port(), bounds);
  for (std::uint32_t p : screen_.Read().pixels) ASSERT_EQ(p, kMagentaRgb);
  EXPECT_EQ(Room().visibilitySerial, 0);
}

// The printed page is a port of its own, larger than the back buffer: the
// frame goes into it through GDI, and the back buffer's bits stay as they were.
TEST_F(WalkFrame, AFrameForAnotherPortIsDrawnIntoThatPort) {
  screen_.Clear(kMagenta);
  Q_Offscreen page;
  const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
  ASSERT_EQ(OffscreenCreate(page, {0, 0, 3 * test::kFrameWidth, 3 * test::kFrameHeight}, kDepthFromPort, &white,
                            nullptr),
            0);
  page.Lock();
  RenderWalkFrame(O(), page, 0);
  const Image printed = w16::testing::ReadDC(page.dc, {0, 0, page.bounds.right, page.bounds.bottom});
  page.Unlock();
  SetCurrentDC(screen_.port().dc);
  OffscreenMakeCurrent(screen_.port());
  for (std::uint32_t p : screen_.Read().pixels) ASSERT_EQ(p, kMagentaRgb);
  // The room's faces and furniture, not the white page alone.
  EXPECT_GT(std::count_if(printed.pixels.begin(), printed.pixels.end(), [](std::uint32_t p) { return p != 0xFFFFFF; }),
            test::kFrameWidth * test::kFrameHeight / 2);
}

TEST_F(WalkFrame, VisibilityIsKeptPerSerialAndExcludedObjectsAreNotSeen) {
  ObjectRenderData& table = *PointerAt<ObjectRenderData>(Room().contents, 0);
  EXPECT_EQ(RenderObjectStep(table, O()), 1);
  EXPECT_EQ(table.visibilitySerial, scene_.model.Serial());
  // Cached: a change that does not move the serial is not seen yet.
  SetObjectRenderExcluded(*table.owner, 1);
  EXPECT_EQ(RenderObjectStep(table, O()), 1);
  AdvanceViewSerial(O());
  EXPECT_EQ(RenderObjectStep(table, O()), 0);
  SetObjectRenderExcluded(*table.owner, 0);
  // Behind the observer.
  O().SetObserverAngles(0, 0, 104);
  EXPECT_EQ(RenderObjectStep(table, O()), 0);
  EXPECT_LT(table.outcode, 0);
}

}  // namespace
}  // namespace qc
