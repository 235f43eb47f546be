#include "model/lights/light.h"

#include <new>

#include "framework/stream.h"
#include "framework/typed_values.h"
#include "framework/fixed.h"

namespace qc {
namespace {

constexpr std::int16_t kAmbientKind = 1;
constexpr std::int16_t kDirectionalKind = 2;

// Words of 1/256 travel as Fixed values divided by 256: the word shifted
// left by 8.
std::int32_t WordToStored(std::int16_t word) { return std::int32_t{word} * 256; }

// Back: shifted left by 8 into a Fixed whose integer part, rounded up from a
// fraction of one half, is the word.
std::int16_t StoredToWord(std::int32_t stored) {
  const Fixed shifted = FixedShift(stored, 8);
  const std::int32_t rounded = (shifted >> 16) + ((shifted & 0xFFFF) >= 0x8000 ? 1 : 0);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(rounded));
}

}  // namespace

std::int16_t Light::Transfer(Stream& stream) {
  std::int16_t kind = IsAmbientLight(*this) ? kAmbientKind : kDirectionalKind;
  if (const std::int16_t result = stream.StreamTransferValue(&kind, 2); result != kStreamOk) return result;

  std::int32_t storedDirection[3] = {WordToStored(direction.x), WordToStored(direction.y), WordToStored(direction.z)};
  std::int32_t storedParameter = WordToStored(parameter);
  const std::int16_t results[3] = {TransferTypedField(stream, storedDirection, kTypedPosition), TransferTypedField(stream, &color, kTypedColor),
                                   TransferTypedField(stream, &storedParameter, kTypedFixed)};
  if (stream.StreamMode() != kStreamRead) {
    // A payload that did not get written whole must not pass for saved.
    for (const std::int16_t result : results) {
      if (result != kStreamOk) return result;
    }
    return kStreamOk;
  }
  // Reading answers only the kind: a value that does not arrive leaves the
  // light's own.
  direction = {StoredToWord(storedDirection[0]), StoredToWord(storedDirection[1]), StoredToWord(storedDirection[2])};
  parameter = StoredToWord(storedParameter);
  return kStreamOk;
}

std::unique_ptr<Light> CopyLight(const Light& light) {
  std::unique_ptr<Light> copy(new (std::nothrow) Light);
  if (!copy) return nullptr;
  copy->direction = light.direction;
  copy->color = light.color;
  copy->parameter = light.parameter;
  copy->on = light.on;
  return copy;
}

}  // namespace qc
