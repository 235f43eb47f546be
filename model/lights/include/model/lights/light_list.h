// The lights attached to one object of the model tree; objects without a
// list of their own inherit their container's.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/dynamic_array.h"
#include "model/lights/light.h"
#include "model/lights/pointer_list.h"

namespace qc {

// A DynamicArray of Light pointers that owns its lights.
class LightList : public DynamicArray {
 public:
  LightList();
  // Frees every light, then the array.
  ~LightList() override;

  // The "LGHT" payload: a 16-bit count, then each light's payload. Writing
  // stops at the first light that fails. Reading appends a light per payload
  // and stops at the first failure, which it answers (the failing light is
  // not kept).
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;

  // Light i, or null.
  Light* LightAt(std::int32_t i) const { return static_cast<Light*>(ListElementAt(*this, i)); }
  // Takes the light over; on failure (answered) the light is freed.
  std::int32_t AppendLight(std::unique_ptr<Light> light);
};

// Appends a copy of every light of the source to the destination, in order;
// 0 or the first failure.
[[nodiscard]] std::int16_t CopyLightList(const LightList& source, LightList& destination);

// The "ELGT" payload: a 16-bit count, then the on word of each light. Reading
// applies bit 0 of each word to the lights of the existing list in order;
// words beyond the list are not read. Stops at the first failing value and
// answers it.
[[nodiscard]] std::int16_t StreamLightOnFlags(LightList& lights, Stream& stream);

}  // namespace qc
