// Chunk framing shared by the model's payload readers and writers.
#pragma once

#include <cstdint>

#include "framework/stream.h"
#include "framework/typed_values.h"
#include "framework/typed_array.h"

namespace qc {

// The memory form of a code-111 colour: the channels and a fourth word
// (an opacity, or 0).
struct ColorWord {
  std::uint16_t red;
  std::uint16_t green;
  std::uint16_t blue;
  std::uint16_t fourth;
};

// Writes one chunk around the payload: the header, whatever `payload`
// writes, the pad and the length. The first failure, or 0.
template <typename Payload>
[[nodiscard]] std::int16_t WriteChunk(Stream& stream, std::uint32_t tag, Payload&& payload) {
  if (const std::int16_t result = stream.StreamBeginWriteChunk(tag); result != kStreamOk) return result;
  if (const std::int16_t result = payload(); result != kStreamOk) {
    // The chunk stays open in a failed stream; the caller gives up on it.
    return result;
  }
  return stream.StreamEndChunk();
}

// Moves one value; writing answers any failure, reading too (a value that
// did not fully arrive is a short payload).
[[nodiscard]] inline std::int16_t Move(Stream& stream, void* value, std::int16_t type) { return stream.StreamTransferValue(value, type); }

// Whether the current chunk still holds `bytes` bytes: a reader checks its
// payload's size before it trusts a count or a fixed layout.
// Both the chunk's length and the data that is really there must hold them.
inline bool ChunkHolds(Stream& stream, std::int64_t bytes) {
  std::int32_t length = 0;
  if (stream.StreamGetLength(length) != kStreamOk) return false;
  return bytes >= 0 && stream.StreamChunkRemaining() >= bytes &&
         static_cast<std::int64_t>(length) - stream.StreamPosition() >= bytes;
}

// "NAME" and "DATA": a new byte array with as many raw bytes as the chunk
// holds, in place of any array read before. When the data ends before the
// chunk does, the array is left out.
[[nodiscard]] inline std::int16_t ReadByteArray(Stream& stream, ArrayPtr& array) {
  array.reset();
  const std::int32_t n = stream.StreamChunkRemaining();
  if (!ChunkHolds(stream, n)) return kStreamOk;
  array.reset(NewArrayOf<std::uint8_t>(16));
  if (array == nullptr || array->ArraySetCount(n) != kArrayOk) {
    array.reset();
    return kArrayOutOfMemory;
  }
  // The chunk holds every byte, so only a failing stream comes up short; the
  // array is then left out as well.
  if (array->Transfer(stream) != kStreamOk) array.reset();
  return kStreamOk;
}

}  // namespace qc
