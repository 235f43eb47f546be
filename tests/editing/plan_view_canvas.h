// A headless 32-bit screen with the drawing layer (and so the drawing
// module and the program font) started, and a white 32-bit offscreen locked
// as the current port, for the plan views' drawing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "render/region_drawing.h"
#include "w16test/image.h"
#include "w16test/session.h"

namespace qc::test {

inline constexpr RGBColor kCanvasWhite{0xFFFF, 0xFFFF, 0xFFFF};

class PlanViewCanvas {
 public:
  // With screen devices, which the texture manager's shading tables are
  // made through; the port then borrows their colours, so they go after it.
  enum class Devices { kNone, kScreen };

  PlanViewCanvas(std::int16_t width, std::int16_t height, Devices devices = Devices::kNone)
      : rect_{0, 0, width, height}, devices_(devices) {
    RegisterRegionModule();
    InitDrawingLayer(w16::HINSTANCE{});
    if (devices_ == Devices::kScreen) {
      EXPECT_EQ(BuildScreenDevices(), 0);
    }
    port_ = std::make_unique<Q_Offscreen>();
    EXPECT_EQ(OffscreenCreate(*port_, rect_, 32, &kCanvasWhite, nullptr), 0);
    port_->Lock();
  }
  ~PlanViewCanvas() {
    port_->Unlock();
    port_.reset();
    if (devices_ == Devices::kScreen) DestroyScreenDevices();
    ShutdownDrawingLayer();
    SetRegionModuleHooks(nullptr, nullptr);
  }
  PlanViewCanvas(const PlanViewCanvas&) = delete;
  PlanViewCanvas& operator=(const PlanViewCanvas&) = delete;

  w16::testing::Image Read() const { return w16::testing::ReadDC(port_->dc, {0, 0, rect_.right, rect_.bottom}); }
  // The port again the one whose bits direct drawing reaches, as after its lock.
  void MakeCurrent() { OffscreenMakeCurrent(*port_); }

 private:
  w16::testing::Session session_;
  ScreenRect rect_;
  Devices devices_;
  std::unique_ptr<Q_Offscreen> port_;
};

inline bool SameImage(const w16::testing::Image& a, const w16::testing::Image& b) {
  return a.width == b.width && a.pixels == b.pixels;
}

}  // namespace qc::test
