/*
 * Works out the opacity, colours and drawing mode with which one surface feature is painted. The
 * render options pick a base colour, and an optional tint carries colour and opacity from one call
 * to the next, so the order in which features are visited changes the result. The drawing mode is
 * chosen last, from the opacity left after blending.
 */
#include "model/surfaces/feature_walk_paint.h"

#include "model/objects/model_object.h"
#include "model/surfaces/surface_feature.h"

namespace qc {

namespace {

// (a x b + 0x7FFF) >> 16: a product of two 16-bit fractions, rounded.
std::uint32_t Scale16(std::uint32_t a, std::uint32_t b) { return (a * b + 0x7FFF) >> 16; }

std::uint16_t Saturate(std::uint32_t v) { return static_cast<std::uint16_t>(v > 0xFFFF ? 0xFFFF : v); }

// Even k = 0xFFFF is just short of one: a full channel comes out as 0xFFFE.
RGBColor ScaledColor(const RGBColor& c, std::uint32_t k) {
  return {static_cast<std::uint16_t>(Scale16(c.red, k)), static_cast<std::uint16_t>(Scale16(c.green, k)),
          static_cast<std::uint16_t>(Scale16(c.blue, k))};
}

RGBColor AddSaturated(const RGBColor& a, const RGBColor& b) {
  return {Saturate(std::uint32_t{a.red} + b.red), Saturate(std::uint32_t{a.green} + b.green),
          Saturate(std::uint32_t{a.blue} + b.blue)};
}

// Each term truncates by itself, so 7 gives 3 + 1 = 4, and the sum cannot exceed 16 bits.
RGBColor ThreeQuarters(const RGBColor& c) {
  auto q = [](std::uint16_t v) { return static_cast<std::uint16_t>(v / 2 + v / 4); };
  return {q(c.red), q(c.green), q(c.blue)};
}

}  // namespace

FeatureWalkPaint FeatureWalkColors(const SurfaceFeature& feature, const FeatureRenderOptions& options, bool sideA,
                                   TranslucencyTint* tint) {
  FeatureWalkPaint paint{};
  paint.opacity = feature.opacity;
  if (options.white) {
    paint.fill = {0xFFFF, 0xFFFF, 0xFFFF};
    paint.frame = {0, 0, 0};
  } else {
    paint.fill = options.shaded ? (sideA ? feature.litColorA : feature.litColorB) : feature.color;
    if (options.blendedTranslucency && tint != nullptr) {
      const std::uint16_t m = tint->opacity;
      const std::uint16_t o = feature.opacity;
      // A clear tint is only started here; this feature keeps its own fill and opacity.
      if (m < kClearThreshold) {
        tint->color = ScaledColor(feature.color, o);
        tint->opacity = o;
      } else if (m < kOpaqueThreshold) {
        // The feature gets only the share the tint leaves open: m = o = 0x8000 gives k = 0x3FFF
        // and a new tint opacity of 0xBFFF.
        const std::uint32_t k = Scale16(o, 0xFFFFu - m);
        const RGBColor before = tint->color;
        tint->opacity = Saturate(m + k);
        tint->color = AddSaturated(before, ScaledColor(feature.color, k));
        paint.fill = AddSaturated(before, ScaledColor(paint.fill, k));
        paint.opacity = tint->opacity;
      } else {
        // An opaque tint hides the feature's own colour.
        paint.opacity = 0xFFFF;
        paint.fill = tint->color;
      }
    }
    paint.frame = options.blackFrames ? RGBColor{0, 0, 0} : ThreeQuarters(paint.fill);
  }
  paint.seeThrough = paint.opacity < kOpaqueThreshold;
  if (paint.opacity >= kClearThreshold && (paint.opacity >= kOpaqueThreshold || !options.fill)) {
    paint.drawing = FeatureDrawing::kFillAndFrame;
  } else if (paint.opacity >= kClearThreshold && !options.blendedTranslucency && !options.white) {
    paint.drawing = FeatureDrawing::kScreenDoorAndFrame;
  } else {
    paint.drawing = options.frame ? FeatureDrawing::kFrameOnly : FeatureDrawing::kNothing;
  }
  return paint;
}

}  // namespace qc
