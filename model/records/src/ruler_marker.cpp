/*
 * Moves one ruler marker through a stream as position, axis word and color; that order is the
 * stored layout, and the first failure is returned with the later fields left unmoved.
 */
#include "model/records/ruler_marker.h"

#include "framework/stream.h"
#include "framework/typed_values.h"

namespace qc {

std::int16_t StreamRulerMarker(RulerMarker& marker, Stream& stream) {
  if (const std::int16_t result = TransferTypedField(stream, &marker.position, kTypedFixed); result != kStreamOk) {
    return result;
  }
  if (const std::int16_t result = stream.StreamTransferValue(&marker.axis, kWordType); result != kStreamOk) {
    return result;
  }
  return TransferTypedField(stream, &marker.color, kTypedColor);
}

std::int16_t RulerMarker::Transfer(Stream& stream) { return StreamRulerMarker(*this, stream); }

}  // namespace qc
