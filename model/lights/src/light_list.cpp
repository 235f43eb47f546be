/*
 * Moves an object's lights to and from a stream and copies them between lists. Each stream routine
 * serves both directions: the count goes first, and the stream's mode then picks reading or
 * writing. Lights that are read or copied enter a list through AppendLight, which settles who owns
 * them. The on words travel separately, since a light's own payload leaves them out.
 */
#include "model/lights/light_list.h"

#include "framework/stream.h"

namespace qc {

LightList::LightList() : DynamicArray(0, sizeof(Light*), 4) {}

LightList::~LightList() {
  // The list owns its lights; the base frees the block of pointers.
  for (std::int32_t i = 0; i < ArrayCount(); ++i) delete LightAt(i);
}

// The unique_ptr lets go only once the array holds the pointer; on a negative index it still owns
// the light and deletes it.
std::int32_t LightList::AppendLight(std::unique_ptr<Light> light) {
  const std::int32_t index = AppendToList(*this, light.get());
  if (index >= 0) light.release();
  return index;
}

std::int16_t LightList::Transfer(Stream& stream) {
  std::int16_t count = static_cast<std::int16_t>(ArrayCount());
  if (const std::int16_t result = stream.StreamTransferValue(&count, 2); result != kStreamOk) return result;
  if (stream.StreamMode() != kStreamRead) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (const std::int16_t result = LightAt(i)->Transfer(stream); result != kStreamOk) return result;
    }
    return kStreamOk;
  }
  for (std::int16_t i = 0; i < count; ++i) {
    std::unique_ptr<Light> light(new (std::nothrow) Light);
    if (!light) return kArrayOutOfMemory;
    if (const std::int16_t result = light->Transfer(stream); result != kStreamOk) return result;
    if (const std::int32_t appended = AppendLight(std::move(light)); appended < 0) return static_cast<std::int16_t>(appended);
  }
  return kStreamOk;
}

std::int16_t CopyLightList(const LightList& source, LightList& destination) {
  // A failure midway leaves the copies already appended in the destination.
  for (std::int32_t i = 0; i < source.ArrayCount(); ++i) {
    std::unique_ptr<Light> copy = CopyLight(*source.LightAt(i));
    if (!copy) return kArrayOutOfMemory;
    if (const std::int32_t appended = destination.AppendLight(std::move(copy)); appended < 0) {
      return static_cast<std::int16_t>(appended);
    }
  }
  return 0;
}

std::int16_t StreamLightOnFlags(LightList& lights, Stream& stream) {
  std::int16_t count = static_cast<std::int16_t>(lights.ArrayCount());
  if (const std::int16_t result = stream.StreamTransferValue(&count, 2); result != kStreamOk) return result;
  const bool reading = stream.StreamMode() == kStreamRead;
  // The shorter of count and list decides: with 5 words stored and 3 lights, three are read; with
  // 2 stored, the third light keeps its state.
  for (std::int32_t i = 0; i < count && i < lights.ArrayCount(); ++i) {
    Light& light = *lights.LightAt(i);
    std::int16_t word = reading ? 0 : light.on;
    if (const std::int16_t result = stream.StreamTransferValue(&word, 2); result != kStreamOk) return result;
    if (reading) light.on = word & 1;
  }
  return kStreamOk;
}

}  // namespace qc
