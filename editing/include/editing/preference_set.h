// The preferences a model document reads when it sets up a model: where the
// observer starts, the lens, the model units, the lighting model and the sky
// colour. Until the preference records and the defaults file exist, a set
// holds the program's defaults.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "model/light_list.h"

namespace qc {

// A record's state word: -1 when it did not change since it was applied.
inline constexpr std::int16_t kPreferenceUnchanged = -1;

struct PreferenceSet {
  FixedVector3 observerHome{0, 0, 66 * FixedOne};
  std::int16_t focalLength = 35;  // millimetres
  std::int16_t filmWidth = 36;    // millimetres
  std::int16_t navigationState = kPreferenceUnchanged;
  double metresPerUnit = 0.0254;
  std::int16_t unitsState = kPreferenceUnchanged;
  std::unique_ptr<LightList> lights;
  RGBColor skyColor{0x4D5F, 0xD83B, 0xFFF6};
};

// A set with the defaults and the four lights of the lighting model; null
// when memory runs out.
PreferenceSet* MakePreferenceSet();
void FreePreferenceSet(PreferenceSet* preferences);

}  // namespace qc
