// A harness session with the drawing layer and, on request, the screen
// devices, on a chosen screen; and stand-in rasterizer members.
#pragma once

#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/screen_devices.h"
#include "w16test/session.h"

namespace qc::testing {

struct ScreenSetup {
  w16::testing::ScreenFormat format = w16::testing::ScreenFormat::Rgb32;
  int width = 640;
  int height = 480;
  bool reportBitBlt = true;
  bool devices = true;  // BuildScreenDevices after the drawing layer
};

class ScreenSession {
 public:
  explicit ScreenSession(const ScreenSetup& setup = {}) : session_(Options(setup)) {
    InitDrawingLayer(w16::HINSTANCE{});
    if (setup.devices) BuildScreenDevices();
  }
  ~ScreenSession() {
    DestroyScreenDevices();
    for (int f = 0; f < kRasterFormatCount; ++f) RegisterRasterizers(static_cast<RasterFormat>(f), {});
    SetDirectDrawingAvailable(0);
    ShutdownDrawingLayer();
  }
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

 private:
  static w16::testing::SessionOptions Options(const ScreenSetup& setup) {
    w16::testing::SessionOptions o;
    o.format = setup.format;
    o.width = setup.width;
    o.height = setup.height;
    o.reportBitBlt = setup.reportBitBlt;
    return o;
  }
  w16::testing::Session session_;
};

// Every screen format of the harness.
struct NamedFormat {
  const char* name;
  w16::testing::ScreenFormat format;
};
inline constexpr NamedFormat kAllFormats[] = {
    {"planar 4", w16::testing::ScreenFormat::Planar4}, {"packed 4", w16::testing::ScreenFormat::Packed4},
    {"8", w16::testing::ScreenFormat::Index8},         {"16 (5-6-5)", w16::testing::ScreenFormat::Rgb565},
    {"16 (5-5-5)", w16::testing::ScreenFormat::Rgb555}, {"24", w16::testing::ScreenFormat::Rgb24},
    {"32", w16::testing::ScreenFormat::Rgb32},
};

// Stand-in members: each answers with its own number so that a test sees
// which one was selected.
template <int N>
std::int16_t StandInFill(Q_Offscreen&, DynamicArray&, const RGBColor*, const RGBColor*, std::int16_t, std::int16_t) {
  return N;
}
template <int N>
std::int16_t StandInRegionFill(Q_Offscreen&, DynamicArray&, const RGBColor*, const RGBColor*, const Region&,
                               std::int16_t, std::int16_t) {
  return N;
}
template <int N>
RasterizerPair StandIn() {
  return {&StandInFill<N>, &StandInRegionFill<N>};
}

}  // namespace qc::testing
