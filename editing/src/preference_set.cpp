/*
 * Builds a preference set that starts with one light without direction and three directed ones,
 * each with a grey level, and deletes such a set.
 */
#include "editing/preference_set.h"

#include <new>

#include "model/light.h"

namespace qc {

namespace {

struct DefaultLight {
  ShortVector3 direction;  // (0, 0, 0): ambient
  std::uint16_t gray;
};

constexpr DefaultLight kDefaultLights[] = {
    {{0, 0, 0}, 0x6000},
    {{-34, -57, 247}, 0x8000},
    {{209, 105, 104}, 0x7000},
    {{-5, -226, -119}, 0x8000},
};

}  // namespace

PreferenceSet* MakePreferenceSet() {
  // Held by unique_ptr until release, so a failed allocation or append frees whatever was built so
  // far and the caller gets null, not a partly filled set.
  std::unique_ptr<PreferenceSet> preferences(new (std::nothrow) PreferenceSet);
  if (preferences == nullptr) return nullptr;
  preferences->lights.reset(new (std::nothrow) LightList);
  if (preferences->lights == nullptr) return nullptr;
  for (const DefaultLight& d : kDefaultLights) {
    std::unique_ptr<Light> light(new (std::nothrow) Light);
    if (light == nullptr) return nullptr;
    SetLightDirection(*light, d.direction.x, d.direction.y, d.direction.z);
    SetLightColorGray(*light, d.gray);
    if (preferences->lights->AppendLight(std::move(light)) < 0) return nullptr;
  }
  return preferences.release();
}

void FreePreferenceSet(PreferenceSet* preferences) { delete preferences; }

}  // namespace qc
