/*
 * Keeps a growing array of bytes in memory and moves data in or out of it at a current position.
 * One set of transfer calls serves both directions: the mode decides whether the caller's buffer
 * is the source or the destination, so the same code can save and load. Typed values are turned
 * into a fixed byte order and then go through StreamTransferBytes. Chunks, each a tag, a length
 * and data, may be nested; the current one is held in two fields and those around it on a stack. A
 * successful begin must be matched by StreamEndChunk, which makes the enclosing chunk current
 * again.
 */
#include "framework/stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qc {

namespace {

constexpr std::int32_t kDataGrowBy = 4096;
constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();
// A chunk's tag and length.
constexpr std::int64_t kChunkHeaderBytes = 8;

void NoWaitCursorStep() {}

// Never null, since SetStreamWaitCursorStep puts the empty step in place of null;
// StreamTransferBytes therefore calls it unchecked.
WaitCursorStep gWaitCursorStep = NoWaitCursorStep;

// The value's `size` bytes in host order, as an unsigned number.
std::uint64_t LoadHost(const void* value, int size) {
  // Any size other than 2 or 4 is handled as 8, so callers must pass one of these three. The
  // copies go through memcpy because the pointer carries no type and need not be aligned.
  switch (size) {
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, value, 2);
      return v;
    }
    case 4: {
      std::uint32_t v;
      std::memcpy(&v, value, 4);
      return v;
    }
    default: {
      std::uint64_t v;
      std::memcpy(&v, value, 8);
      return v;
    }
  }
}

void StoreHost(void* value, int size, std::uint64_t v) {
  switch (size) {
    case 2: {
      const auto w = static_cast<std::uint16_t>(v);
      std::memcpy(value, &w, 2);
      break;
    }
    case 4: {
      const auto w = static_cast<std::uint32_t>(v);
      std::memcpy(value, &w, 4);
      break;
    }
    default:
      std::memcpy(value, &v, 8);
      break;
  }
}

void Encode(std::uint64_t v, int size, bool bigEndian, unsigned char* bytes) {
  for (int i = 0; i < size; ++i) {
    // For four bytes the shifts run 24, 16, 8, 0 in big-endian order and the other way round in
    // little-endian. 0x01020304 is stored as 01 02 03 04 or as 04 03 02 01, whatever the host's
    // own order.
    const int shift = 8 * (bigEndian ? size - 1 - i : i);
    bytes[i] = static_cast<unsigned char>(v >> shift);
  }
}

// The inverse of Encode; bytes above the given size stay zero.
std::uint64_t Decode(const unsigned char* bytes, int size, bool bigEndian) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) {
    const int shift = 8 * (bigEndian ? size - 1 - i : i);
    v |= static_cast<std::uint64_t>(bytes[i]) << shift;
  }
  return v;
}

}  // namespace

void SetStreamWaitCursorStep(WaitCursorStep step) { gWaitCursorStep = step != nullptr ? step : NoWaitCursorStep; }

Stream::Stream(std::int16_t mode) { StreamReset(mode); }

Stream::~Stream() = default;

// Hands this stream's whole content to the other one, whose mode sets the direction: a writing
// stream takes the bytes, a reading one overwrites them in place. This stream's length and
// position do not change, so it must have its length before it is filled.
std::int16_t Stream::Transfer(Stream& other) {
  if (!data_) return other.StreamTransferBytes(nullptr, 0);
  void* bytes = data_->ArrayLock();
  const std::int16_t result = other.StreamTransferBytes(bytes, data_->ArrayCount());
  data_->ArrayUnlock();
  return result;
}

std::int16_t Stream::StreamTransferBytes(void* buffer, std::int32_t count) {
  gWaitCursorStep();
  // In any other mode a transfer moves nothing and still succeeds.
  if (mode_ != kStreamWrite && mode_ != kStreamRead) return kStreamOk;
  if (count < 0 || position_ < 0) return kStreamBadArgument;
  if (mode_ == kStreamWrite) {
    if (StreamEnsureData() != kStreamOk) return kStreamOutOfMemory;
    // Added in 64 bits, since a position near the 32-bit limit plus the count would overflow.
    const std::int64_t end = static_cast<std::int64_t>(position_) + count;
    if (end > kMaxLength) return kStreamOutOfMemory;
    const std::int32_t length = data_->ArrayCount();
    // Writing inside the existing data overwrites it and keeps the length. With length 10,
    // position 12 and count 4 the array grows to 16, bytes 10 and 11 are zeroed and 12 to 15 are
    // written.
    if (length < end) {
      if (const std::int16_t result = data_->ArraySetCount(static_cast<std::int32_t>(end)); result != kArrayOk) {
        return result;
      }
      // Bytes skipped by a seek beyond the end read back as zeros.
      auto* bytes = static_cast<unsigned char*>(data_->ArrayData());
      if (position_ > length) std::memset(bytes + length, 0, static_cast<std::size_t>(position_ - length));
    }
    if (count > 0) std::memmove(static_cast<unsigned char*>(data_->ArrayData()) + position_, buffer, static_cast<std::size_t>(count));
    position_ += count;
    return kStreamOk;
  }
  const std::int32_t length = data_ ? data_->ArrayCount() : 0;
  const std::int64_t limit = ReadLimit(length);
  std::int64_t moved = count;
  std::int16_t result = kStreamOk;
  // A read past the limit gives what there is. At position 8 with limit 10, a request for 5 moves
  // 2 bytes and reports a short read; at 10 it moves none and reports the same; beyond 10 it
  // reports the past-end error.
  if (position_ + moved > limit) {
    moved = limit - position_;
    if (moved < 0) return kStreamPastEnd;
    if (moved == 0) return kStreamShortRead;
    result = kStreamShortRead;
  }
  // Something to move means the limit is above zero, and so that the array exists.
  if (moved > 0) {
    std::memmove(buffer, static_cast<const unsigned char*>(data_->ArrayData()) + position_, static_cast<std::size_t>(moved));
  }
  position_ += static_cast<std::int32_t>(moved);
  return result;
}

std::int16_t Stream::StreamTransferBytesAt(void* buffer, std::int32_t count, std::int32_t position) {
  if (const std::int16_t result = StreamSeek(position); result != kStreamOk) return result;
  return StreamTransferBytes(buffer, count);
}

// Takes any position unchecked. A negative one is refused by the next transfer; one past the end
// is filled up by a write and refused by a read.
std::int16_t Stream::StreamSeek(std::int32_t position) {
  position_ = position;
  return kStreamOk;
}

std::int16_t Stream::StreamSetMode(std::int16_t mode) {
  mode_ = mode;
  return kStreamOk;
}

// Opens a gap by moving the tail up: with length 10, position 4 and count 3, bytes 4 to 9 go to 7
// to 12. The gap holds old bytes until the caller writes over it. The current position and the
// chunk's bounds are not adjusted.
std::int16_t Stream::StreamInsertBytes(std::int32_t position, std::int32_t count) {
  std::int32_t length = 0;
  if (const std::int16_t result = StreamGetLength(length); result != kStreamOk) return result;
  if (position < 0 || count < 0 || position > length) return kStreamBadArgument;
  if (count == 0) return kStreamOk;
  if (static_cast<std::int64_t>(length) + count > kMaxLength || StreamEnsureData() != kStreamOk) return kStreamOutOfMemory;
  if (const std::int16_t result = data_->ArraySetCount(length + count); result != kArrayOk) return result;
  auto* bytes = static_cast<unsigned char*>(data_->ArrayData());
  std::memmove(bytes + position + count, bytes + position, static_cast<std::size_t>(length - position));
  // Gap bytes beyond the old end had no content to keep.
  if (position + count > length) std::memset(bytes + length, 0, static_cast<std::size_t>(position + count - length));
  return kStreamOk;
}

std::int16_t Stream::StreamDeleteBytes(std::int32_t position, std::int32_t count) {
  std::int32_t length = 0;
  if (const std::int16_t result = StreamGetLength(length); result != kStreamOk) return result;
  if (position < 0 || count < 0 || static_cast<std::int64_t>(position) + count > length) return kStreamBadArgument;
  if (count == 0) return kStreamOk;
  // A count above zero that passed the range check means there is data, so the array exists here.
  auto* bytes = static_cast<unsigned char*>(data_->ArrayData());
  std::memmove(bytes + position, bytes + position + count, static_cast<std::size_t>(length - position - count));
  return data_->ArraySetCount(length - count);
}

std::int16_t Stream::StreamGetLength(std::int32_t& length) {
  length = data_ ? data_->ArrayCount() : 0;
  return kStreamOk;
}

// The current position stays where it is, even when the data now ends before it. Added bytes are
// zeros, as after a seek beyond the end.
std::int16_t Stream::StreamSetLength(std::int32_t length) {
  if (length < 0) return kStreamBadArgument;
  if (StreamEnsureData() != kStreamOk) return kStreamOutOfMemory;
  const std::int32_t old = data_->ArrayCount();
  if (const std::int16_t result = data_->ArraySetCount(length); result != kArrayOk) return result;
  if (length > old) std::memset(static_cast<unsigned char*>(data_->ArrayData()) + old, 0, static_cast<std::size_t>(length - old));
  return kStreamOk;
}

std::int16_t Stream::StreamKind() const { return kMemoryStreamKind; }

void Stream::StreamReset(std::int16_t mode) {
  mode_ = mode;
  position_ = 0;
  // A length of -1 means that no chunk is current; chunkStart_ has no meaning then.
  chunkLength_ = -1;
  chunkStart_ = 0;
  data_.reset();
  chunkStack_.reset();
}

std::int16_t Stream::StreamEnsureData() {
  if (data_) return kStreamOk;
  data_.reset(new (std::nothrow) DynamicArray);
  if (!data_) return kStreamOutOfMemory;
  // A failed first block is no failure: the array allocates on its first growth.
  static_cast<void>(data_->ArrayInit(0, 1, kDataGrowBy));
  return kStreamOk;
}

// The end of the current chunk or of the data, whichever comes first. A chunk that starts at 8 and
// claims 20 bytes in a stream of 16 can be read up to 16.
std::int64_t Stream::ReadLimit(std::int32_t length) const {
  if (chunkLength_ == -1) return length;
  return std::min<std::int64_t>(static_cast<std::int64_t>(chunkStart_) + chunkLength_, length);
}

// The type is a code, not always a size: 1 is a single byte, 2, 4 and 8 are big-endian values of
// that many bytes, 32, 64 and 128 are little-endian values of 2, 4 and 8 bytes, and 16 is a string
// led by its length byte.
std::int16_t Stream::StreamTransferValue(void* value, std::int16_t type) {
  int size = 0;
  bool bigEndian = true;
  switch (type) {
    case 1:
      return StreamTransferBytes(value, 1);
    case 16: {
      auto* text = static_cast<unsigned char*>(value);
      if (mode_ != kStreamRead) return StreamTransferBytes(text, 1 + text[0]);
      // The length byte is read first because it says how many more follow. It can be 255, so the
      // caller's buffer needs room for 256 bytes.
      if (const std::int16_t result = StreamTransferBytes(text, 1); result != kStreamOk) return result;
      return StreamTransferBytes(text + 1, text[0]);
    }
    case 2: size = 2; break;
    case 4: size = 4; break;
    case 8: size = 8; break;
    case 32: size = 2; bigEndian = false; break;
    case 64: size = 4; bigEndian = false; break;
    case 128: size = 8; bigEndian = false; break;
    default:
      return kStreamUnknownType;
  }
  unsigned char bytes[8];
  if (mode_ != kStreamRead) {
    Encode(LoadHost(value, size), size, bigEndian, bytes);
    return StreamTransferBytes(bytes, size);
  }
  const std::int16_t result = StreamTransferBytes(bytes, size);
  // After a short read the caller's value is left as it was, although the position has moved past
  // the bytes that were there.
  if (result == kStreamOk) StoreHost(value, size, Decode(bytes, size, bigEndian));
  return result;
}

std::int16_t Stream::StreamTransferValueAt(void* value, std::int16_t type, std::int32_t position) {
  if (const std::int16_t result = StreamSeek(position); result != kStreamOk) return result;
  return StreamTransferValue(value, type);
}

// Saves the enclosing chunk, then writes a header whose length StreamEndChunk fills in later. If
// the header cannot be written, the enclosing chunk is made current again.
std::int16_t Stream::StreamBeginWriteChunk(std::uint32_t tag) {
  if (const std::int16_t result = StreamPushChunk(); result != kStreamOk) return result;
  chunkLength_ = 0;
  // Tag and zero length in one transfer, so that a failure writes nothing.
  unsigned char header[8] = {};
  Encode(tag, 4, true, header);
  if (const std::int16_t result = StreamTransferBytes(header, 8); result != kStreamOk) {
    StreamPopChunk();
    return result;
  }
  // The start is that of the data after the header, so the length field lies four bytes before it.
  chunkStart_ = position_;
  return kStreamOk;
}

std::uint32_t Stream::StreamBeginReadChunk() {
  std::int32_t claimed = 0;
  return BeginReadChunk(claimed);
}

// Also tells a damaged chunk from a plain end of data. The room must be measured first, because
// beginning the chunk moves the position and replaces the bounds. With 20 bytes left, a claimed
// length of 12 just fits behind the 8-byte header and 13 is broken; a zero tag is broken only if
// bytes were left.
std::uint32_t Stream::StreamBeginReadChunk(bool& broken) {
  std::int32_t dataLength = 0;
  static_cast<void>(StreamGetLength(dataLength));  // always answers
  // What the enclosing chunk still holds of the data, header included.
  std::int64_t room = static_cast<std::int64_t>(dataLength) - position_;
  if (chunkLength_ != -1) room = std::min(room, static_cast<std::int64_t>(chunkStart_) + chunkLength_ - position_);
  std::int32_t claimed = 0;
  const std::uint32_t tag = BeginReadChunk(claimed);
  broken = tag == 0 ? room > 0 : claimed > room - kChunkHeaderBytes;
  return tag;
}

// Gives 0 when no header can be read, with the enclosing chunk current again but the position not
// moved back. The claimed length is passed out before it is cut, so that the caller can compare it
// with the room.
std::uint32_t Stream::BeginReadChunk(std::int32_t& claimed) {
  if (StreamPushChunk() != kStreamOk) return 0;
  // Both reads are bounded by the enclosing chunk, still current here.
  std::uint32_t tag = 0;
  std::int32_t length = 0;
  std::int16_t result = StreamTransferValue(&tag, 4);
  if (result == kStreamOk) result = StreamTransferValue(&length, 4);
  claimed = length;
  // A length with the top bit set is no length: it would end the chunk before
  // its own header and send a reader round the same bytes for ever.
  if (result != kStreamOk || length < 0) {
    StreamPopChunk();
    return 0;
  }
  // A chunk ends where the chunk around it ends at the latest. Longer, its
  // reader would take in the bytes that follow the enclosing chunk, and the
  // enclosing reader would then read them a second time.
  if (chunkLength_ != -1) {
    // If the enclosing chunk ends at 28 and this one's data starts at 16, the room is 12, and a
    // length of 30 is cut to 12.
    const std::int64_t room = static_cast<std::int64_t>(chunkStart_) + chunkLength_ - position_;
    if (length > room) length = static_cast<std::int32_t>(room < 0 ? 0 : room);
  }
  chunkLength_ = length;
  chunkStart_ = position_;
  return tag;
}

std::int16_t Stream::StreamEndChunk() {
  if (chunkLength_ == -1) return kStreamBadArgument;
  if (mode_ == kStreamRead) {
    // The reader goes to the chunk's end however much of it was read, so unknown content is
    // skipped. Chunks are padded to an even position: data from 8 with length 5 ends at 13, and
    // the next header is at 14.
    std::int64_t end = static_cast<std::int64_t>(chunkStart_) + chunkLength_;
    end += end & 1;
    const std::int16_t result = StreamSeek(static_cast<std::int32_t>(std::min(end, kMaxLength)));
    StreamPopChunk();
    return result;
  }
  // The length is taken from the position, which must therefore stand at the end of the chunk's
  // data. From 8 to 13 gives 5; the pad byte then moves the position to 14 but is not counted in
  // the length.
  std::int32_t length = position_ - chunkStart_;
  // The pad goes first: when it cannot be written nothing has changed yet.
  if (length & 1) {
    unsigned char pad = 0;
    if (const std::int16_t result = StreamTransferBytes(&pad, 1); result != kStreamOk) return result;
  }
  const std::int32_t end = position_;
  chunkLength_ = length;
  // Writes the length over the zero in the header, then returns to the end so that the next write
  // follows the chunk. The chunk is closed even if this fails, and the failure is reported.
  const std::int16_t patched = StreamTransferValueAt(&length, 4, chunkStart_ - 4);
  const std::int16_t back = StreamSeek(end);
  StreamPopChunk();
  return patched != kStreamOk ? patched : back;
}

// Meant for reading, where the length is known: start 8, length 20 and position 12 leave 16. While
// a chunk is being written its length is still 0.
std::int32_t Stream::StreamChunkRemaining() const { return chunkLength_ - (position_ - chunkStart_); }

std::int16_t Stream::StreamPushChunk() {
  // The outermost chunk has nothing around it to save. This is why StreamPopChunk takes an empty
  // stack to mean that no chunk is current.
  if (chunkLength_ == -1) return kStreamOk;
  if (!chunkStack_) {
    chunkStack_.reset(new (std::nothrow) DynamicArray);
    if (!chunkStack_) return kStreamOutOfMemory;
    // As for the data: a failed first block allocates on the first growth.
    static_cast<void>(chunkStack_->ArrayInit(0, sizeof(ChunkRecord), 4));
  }
  const ChunkRecord record{chunkLength_, chunkStart_};
  return chunkStack_->ArrayAppend(&record) < 0 ? kStreamOutOfMemory : kStreamOk;
}

void Stream::StreamPopChunk() {
  const std::int32_t count = chunkStack_ ? chunkStack_->ArrayCount() : 0;
  if (count == 0) {
    chunkLength_ = -1;
    return;
  }
  ChunkRecord record{};
  // The last record always exists, so neither step can fail; were it gone,
  // no chunk would be current.
  if (chunkStack_->ArrayGetAt(count - 1, &record) != kArrayOk || chunkStack_->ArrayRemoveAt(count - 1) != kArrayOk) {
    chunkLength_ = -1;
    return;
  }
  chunkLength_ = record.length;
  chunkStart_ = record.start;
}

}  // namespace qc
