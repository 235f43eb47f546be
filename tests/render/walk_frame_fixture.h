// A harness screen with the drawing layer, the screen devices, the drawing
// module and the direct rasterizers; a back buffer made current and locked,
// drawn into directly or through GDI; and a small furnished room with an
// observer standing in it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../model/model_builders.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "model/lights/light_list.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface_features.h"
#include "observer_fixture.h"
#include "render/direct_rasterizers.h"
#include "render/region_drawing.h"
#include "render/view_points.h"
#include "w16test/image.h"
#include "w16test/session.h"

namespace qc::test {

inline constexpr w16::HINSTANCE kProgramInstance{0xF800};
inline constexpr std::int16_t kFrameWidth = 160;
inline constexpr std::int16_t kFrameHeight = 120;

// The ways a frame reaches the back buffer: a direct member, or GDI.
struct FramePath {
  const char* name;
  w16::testing::ScreenFormat format;
  bool direct;
};
inline constexpr FramePath kFramePaths[] = {
    {"8", w16::testing::ScreenFormat::Index8, true},   {"16", w16::testing::ScreenFormat::Rgb565, true},
    {"24", w16::testing::ScreenFormat::Rgb24, true},   {"32", w16::testing::ScreenFormat::Rgb32, true},
    {"gdi32", w16::testing::ScreenFormat::Rgb32, false},
};

// The back buffer of one frame size, current and locked for the frame's
// lifetime, with the view centre in its middle.
class FrameScreen {
 public:
  explicit FrameScreen(const FramePath& path, std::int16_t width = kFrameWidth, std::int16_t height = kFrameHeight)
      : session_(Options(path)) {
    RegisterRegionModule();
    InitDrawingLayer(kProgramInstance);
    BuildScreenDevices();
    RegisterDirectRasterizers();
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_EQ(OffscreenCreate(port_, {0, 0, width, height}, kDepthFromPort, &white, nullptr), 0);
    SetBackBuffer(&port_);
    SetFlashGraphics(path.direct ? 1 : 0);
    port_.Lock();
    gCentre = {static_cast<std::int16_t>(width / 2), static_cast<std::int16_t>(height / 2)};
    SetCurrentPaneCentreHook([](ScreenPoint* centre) {
      *centre = gCentre;
      return true;
    });
  }
  ~FrameScreen() {
    SetCurrentPaneCentreHook(nullptr);
    port_.Unlock();
    SetFlashGraphics(0);
    SetBackBuffer(nullptr);
    DestroyScreenDevices();
    for (int f = 0; f < kRasterFormatCount; ++f) RegisterRasterizers(static_cast<RasterFormat>(f), {});
    SetDirectDrawingAvailable(0);
    ShutdownDrawingLayer();
    SetRegionModuleHooks(nullptr, nullptr);
  }
  FrameScreen(const FrameScreen&) = delete;
  FrameScreen& operator=(const FrameScreen&) = delete;

  Q_Offscreen& port() { return port_; }
  w16::testing::Image Read() {
    return w16::testing::ReadDC(port_.dc, {0, 0, port_.bounds.right, port_.bounds.bottom});
  }
  // Fills the frame with one colour, so that what a drawing leaves alone shows.
  void Clear(const RGBColor& colour) {
    SetBackColor(colour);
    // EraseRect paints white; the colour goes in through a solid fill.
    SetForeColor(colour);
    SetPenPattern(kPatternSolid);
    PaintRect(port_.bounds);
  }

 private:
  static w16::testing::SessionOptions Options(const FramePath& path) {
    w16::testing::SessionOptions options;
    options.format = path.format;
    return options;
  }
  static inline ScreenPoint gCentre{};
  w16::testing::Session session_;
  Q_Offscreen port_;
};

// A room 0..120 x 0..100 x 0..30 whose faces have colours of their own,
// lit by an ambient and a slanting light, holding a table with four chairs
// and a cabinet against the far wall; the observer stands at the near wall
// looking across it, with a 160 x 120 view.
class FurnishedRoomScene {
 public:
  FurnishedRoomScene() {
    room = NewBox(0, 0, 0, 120, 100, 30);
    EXPECT_EQ(InsertIntoContainer(model.Root(), *room), 0);
    LightList* lights = ObjectLightsForEdit(*room);
    auto ambient = std::make_unique<Light>();
    ClearLightDirection(*ambient);
    SetLightColorGray(*ambient, 0x5000);
    lights->AppendLight(std::move(ambient));
    auto sun = std::make_unique<Light>();
    SetLightDirection(*sun, 110, -150, 181);
    SetLightColorGray(*sun, 0xA000);
    lights->AppendLight(std::move(sun));
    const RGBColor walls[] = {{0xC000, 0xB000, 0x9000}, {0x9000, 0xB000, 0xC000}, {0xB000, 0xC000, 0x9000},
                              {0xC000, 0x9000, 0xB000}, {0x7000, 0x5000, 0x3000}, {0xE000, 0xE000, 0xE000}};
    for (std::int32_t face = 0; face < RenderItemCount(*room->renderData); ++face)
      SetSurfaceColor(*ObjectSurface(*room, face), walls[face % 6], 0xFFFF, kInsideSide);
    const struct {
      double x0, y0, z0, x1, y1, z1;
      RGBColor colour;
    } pieces[] = {
        {45, 45, 0, 75, 65, 10, {0x8000, 0x4000, 0x2000}},  // table
        {52, 34, 0, 60, 42, 6, {0x2000, 0x6000, 0xA000}},   // near chairs
        {62, 34, 0, 70, 42, 6, {0x2000, 0x6000, 0xA000}},
        {35, 50, 0, 42, 58, 6, {0x2000, 0xA000, 0x6000}},   // side chairs
        {78, 50, 0, 85, 58, 6, {0x2000, 0xA000, 0x6000}},
        {20, 90, 0, 50, 100, 22, {0x6000, 0x6000, 0x6000}},  // cabinet
    };
    for (const auto& p : pieces) {
      ModelObject* piece = NewBox(p.x0, p.y0, p.z0, p.x1, p.y1, p.z1);
      SetObjectColor(*piece, p.colour, 0xFFFF, kObjectBothSides);
      EXPECT_EQ(InsertIntoContainer(*room, *piece), 0);
    }
    SetObserverFocalLength(O(), 35, 36);
    SetObserverViewSize(O(), kFrameWidth / 2, kFrameHeight / 2);
    O().SetObserverPosition(12, 8, 20);
    O().SetObserverAngles(0, -12, 232);
  }
  Observer& O() { return *model.observer; }

  ObservedModel model;
  ModelObject* room = nullptr;
};

}  // namespace qc::test
