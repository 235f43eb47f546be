// How the walk view paints one surface feature: its fill and frame colours,
// the opacity it counts with after blending into the tint of what lies in
// front, and which parts of it are drawn. The drawing itself is the
// renderer's; these are the feature's decisions.
#pragma once

#include <cstdint>

#include "framework/rgb_color.h"

namespace qc {

class SurfaceFeature;

// The observer's render options that the feature reads.
struct FeatureRenderOptions {
  bool frame;
  bool fill;
  bool shaded;
  bool white;
  bool blackFrames;
  bool blendedTranslucency;
};

// The colour of the translucent faces the view looks through, with the
// opacity they add up to.
struct TranslucencyTint {
  RGBColor color;
  std::uint16_t opacity;
};

enum class FeatureDrawing : std::uint8_t {
  kNothing,
  kFillAndFrame,       // with the observer's own fill and frame flags
  kScreenDoorAndFrame,  // every other pixel filled
  kFrameOnly,
};

struct FeatureWalkPaint {
  RGBColor fill;
  RGBColor frame;
  std::uint16_t opacity;
  // The space behind shows through (before the feature itself is drawn).
  bool seeThrough;
  FeatureDrawing drawing;
};

// sideA: the face is seen from its side A (the lit colour of side A with
// Shaded). With Blended Translucency the tint, when given, is updated for
// what lies behind the feature.
FeatureWalkPaint FeatureWalkColors(const SurfaceFeature& feature, const FeatureRenderOptions& options, bool sideA,
                                   TranslucencyTint* tint);

}  // namespace qc
