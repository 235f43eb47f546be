// What the drawing benchmarks draw into: a headless screen with the region
// module and the drawing layer started, and a white 32-bit offscreen locked
// as the current port; all of it given back in turn when the canvas goes.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "render/region_drawing.h"
#include "w16test/session.h"

namespace qc::bench {

class BenchCanvas {
 public:
  BenchCanvas(std::int16_t width, std::int16_t height) {
    constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
    RegisterRegionModule();
    InitDrawingLayer(w16::HINSTANCE{});
    port_ = std::make_unique<Q_Offscreen>();
    static_cast<void>(OffscreenCreate(*port_, {0, 0, width, height}, 32, &kWhite, nullptr));
    port_->Lock();
  }
  ~BenchCanvas() {
    port_->Unlock();
    port_.reset();
    ShutdownDrawingLayer();
    SetRegionModuleHooks(nullptr, nullptr);
  }
  BenchCanvas(const BenchCanvas&) = delete;
  BenchCanvas& operator=(const BenchCanvas&) = delete;

 private:
  w16::testing::Session session_;
  std::unique_ptr<Q_Offscreen> port_;
};

}  // namespace qc::bench
