/*
 * Walks the chunks at the start of an item so that the index and the rename agree on where its
 * name lies. Unknown chunks are passed over, and the walk stops at the first "NAME" or the FORM's
 * end. Each chunk opened here is ended again, on failure too, because the caller still has to end
 * the FORM.
 */
#include "item_head.h"

#include "editors/library/library_file.h"
#include "framework/stream.h"
#include "framework/typed_values.h"

namespace qc {

namespace {

constexpr std::int16_t kTypedText = 112;
constexpr std::int32_t kChunkHeaderBytes = 8;
constexpr std::int32_t kCodeBytes = 4;

std::int32_t Padded(std::int32_t length) { return length + (length & 1); }

// Ends the chunk the reading stopped in, keeping the first failure.
std::int16_t EndAfter(Stream& stream, std::int16_t result) {
  const std::int16_t ended = stream.StreamEndChunk();
  return result != 0 ? result : ended;
}

}  // namespace

std::int16_t ReadItemHead(Stream& stream, ItemHead& head) {
  // Summed in 64 bits, so a damaged length cannot overflow it.
  const std::int64_t formEnd = static_cast<std::int64_t>(stream.StreamPosition()) + stream.StreamChunkRemaining();
  if (stream.StreamChunkRemaining() < kCodeBytes) return kLibraryDamaged;
  // An item without "VERS" must not inherit the version of one read earlier.
  stream.StreamSetVersion(0);
  if (const std::int16_t result = stream.StreamTransferValue(&head.code, 4); result != kStreamOk) return result;
  head.nameAt = stream.StreamPosition();
  for (;;) {
    const std::int32_t chunkAt = stream.StreamPosition();
    bool broken = false;
    const std::uint32_t tag = stream.StreamBeginReadChunk(broken);
    // A tag means the chunk was opened despite its bad length and must be ended.
    if (broken) return tag != 0 ? EndAfter(stream, kLibraryDamaged) : kLibraryDamaged;
    if (tag == 0) return 0;
    const std::int32_t length = stream.StreamChunkRemaining();
    // The rename rewrites these two by their padded size: the pad must lie
    // in the item too.
    const bool paddedOut = stream.StreamPosition() + static_cast<std::int64_t>(Padded(length)) > formEnd;
    if (tag == kLibraryVersionTag) {
      if (paddedOut) return EndAfter(stream, kLibraryDamaged);
      if (const std::int16_t result = TransferStreamVersion(stream); result != kStreamOk) {
        return EndAfter(stream, result);
      }
      if (const std::int16_t result = stream.StreamEndChunk(); result != kStreamOk) return result;
      // Chunks passed over later do not move this.
      head.nameAt = stream.StreamPosition();
      continue;
    }
    if (tag == kLibraryNameTag) {
      if (paddedOut) return EndAfter(stream, kLibraryDamaged);
      if (const std::int16_t result = TransferTypedField(stream, head.name, kTypedText); result != kStreamOk) {
        return EndAfter(stream, result);
      }
      head.named = true;
      head.nameAt = chunkAt;
      // The span a rename cuts out: 5 data bytes give 8 + 6 = 14.
      head.nameChunkSize = kChunkHeaderBytes + Padded(length);
      return stream.StreamEndChunk();
    }
    if (const std::int16_t result = stream.StreamEndChunk(); result != kStreamOk) return result;
  }
}

}  // namespace qc
