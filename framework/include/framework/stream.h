// Stream: the persistence channel. One object serves both directions: in mode
// 1 every Transfer writes, in mode 0 it reads back. The base class keeps its
// bytes in memory; a disk file overrides the byte-level slots and inherits the
// values, chunks and typed values built on them.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/dynamic_array.h"
#include "framework/streamable.h"

namespace qc {

inline constexpr std::int16_t kStreamRead = 0;
inline constexpr std::int16_t kStreamWrite = 1;

// The value type of StreamTransferValue for a big-endian 16-bit word.
inline constexpr std::int16_t kWordType = 2;

// Results of the byte transfers (the chain of a reader or writer goes on only
// while every step answers 0).
inline constexpr std::int16_t kStreamOk = 0;
inline constexpr std::int16_t kStreamShortRead = 1;      // ended at the chunk or data end
inline constexpr std::int16_t kStreamPastEnd = -1;       // the position is already beyond it
inline constexpr std::int16_t kStreamBadArgument = -2;   // negative position or count, range outside the data
inline constexpr std::int16_t kStreamOutOfMemory = -4;   // the data cannot grow
inline constexpr std::int16_t kStreamCountTooLarge = -5;  // a count or index beyond what the format's words hold
inline constexpr std::int16_t kStreamUnknownType = -1111;

inline constexpr std::int16_t kMemoryStreamKind = 1;
inline constexpr std::int16_t kFileStreamKind = 2;

// Steps the animated wait cursor. A memory stream calls it before every byte
// transfer; it does nothing until the drawing layer installs its own.
using WaitCursorStep = void (*)();
// Installs the step; null restores the one that does nothing.
void SetStreamWaitCursorStep(WaitCursorStep step);

// What the code above the stream carries through one transfer (the
// progress window to poll, the table of texture IDs, the depth of nested
// objects). Defined by that code; the stream only holds it, so that every
// transfer keeps its own, even while another runs.
struct TransferContext;

class Stream : public Streamable {
 public:
  // A fresh stream in the given mode (StreamReset).
  explicit Stream(std::int16_t mode = kStreamRead);
  // Frees the data and the chunk stack (the stream's destroy operation).
  ~Stream() override;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Moves this stream's whole data as raw bytes through the other stream's
  // byte transfer.
  [[nodiscard]] std::int16_t Transfer(Stream& other) override;
  // Mode 1 writes `count` bytes at the position (the data grows, in steps of
  // 4096 bytes, and is never shortened); mode 0 reads them, bounded by the
  // current chunk and the data: a read cut short answers kStreamShortRead, one
  // that starts beyond the bound kStreamPastEnd with nothing moved. Any other
  // mode moves nothing. The position advances by the bytes moved.
  [[nodiscard]] virtual std::int16_t StreamTransferBytes(void* buffer, std::int32_t count);
  [[nodiscard]] virtual std::int16_t StreamTransferBytesAt(void* buffer, std::int32_t count, std::int32_t position);
  // Sets the position without any check; 0.
  [[nodiscard]] virtual std::int16_t StreamSeek(std::int32_t position);
  [[nodiscard]] virtual std::int16_t StreamSetMode(std::int16_t mode);
  // Opens a gap of `count` bytes at `position` (0 to the length); the gap keeps
  // the old bytes and the position stays. 0, kStreamOutOfMemory, kStreamBadArgument.
  [[nodiscard]] virtual std::int16_t StreamInsertBytes(std::int32_t position, std::int32_t count);
  // Removes `count` bytes at `position`; the position stays. 0, kStreamBadArgument.
  [[nodiscard]] virtual std::int16_t StreamDeleteBytes(std::int32_t position, std::int32_t count);
  // The data length (0 before any data exists); 0.
  [[nodiscard]] virtual std::int16_t StreamGetLength(std::int32_t& length);
  // 0, kStreamOutOfMemory (the length stays), kStreamBadArgument.
  [[nodiscard]] virtual std::int16_t StreamSetLength(std::int32_t length);
  virtual std::int16_t StreamKind() const;

  // Mode, position 0, no chunk, no data and no chunk stack; the version stays.
  void StreamReset(std::int16_t mode);
  std::int16_t StreamMode() const { return mode_; }
  std::int32_t StreamPosition() const { return position_; }
  // Makes the data array on first use; 0 or kStreamOutOfMemory.
  [[nodiscard]] std::int16_t StreamEnsureData();

  // Moves one value between `value` and the stream at the position, through
  // the byte transfer. Types: 1 a byte; 2, 4, 8 a 16-, 32-bit value or double,
  // big-endian; 32, 64, 128 the same little-endian (other programs' formats);
  // 16 a length byte n and n characters (the variable holds both, room for
  // 256 bytes). Any other type answers kStreamUnknownType and moves nothing.
  // A read that comes up short leaves a numeric variable unchanged.
  [[nodiscard]] std::int16_t StreamTransferValue(void* value, std::int16_t type);
  [[nodiscard]] std::int16_t StreamTransferValueAt(void* value, std::int16_t type, std::int32_t position);

  // Chunks: tag (4 bytes), data length n (4 bytes), n bytes of data, and one
  // zero byte when n is odd; all big-endian. Begins and ends pair up.
  //
  // Writes the header with a zero length, patched by StreamEndChunk. 0 or the
  // failure, with the enclosing chunk current again and nothing written.
  [[nodiscard]] std::int16_t StreamBeginWriteChunk(std::uint32_t tag);
  // Reads a header bounded by the enclosing chunk and answers its tag (a
  // length reaching beyond the enclosing chunk is cut to its end); 0 when
  // the enclosing chunk or the data is exhausted (or the header is unusable),
  // with the enclosing chunk current again.
  [[nodiscard]] std::uint32_t StreamBeginReadChunk();
  // The same, and `broken` tells whether the framing fails there: the chunk
  // holds fewer bytes than its header claims (cut by the enclosing chunk's
  // end or by the end of the data), or the enclosing chunk goes on with
  // bytes that are no usable header. A reader that must know a damaged
  // file from a sound one asks this.
  [[nodiscard]] std::uint32_t StreamBeginReadChunk(bool& broken);
  // Reading: skips what was not read of the chunk, pad included. Writing:
  // writes the pad when needed and patches the length. Then the enclosing
  // chunk is current again. 0, the failure of the seek, or that of the pad
  // write (the chunk then stays current, so the call can be repeated).
  [[nodiscard]] std::int16_t StreamEndChunk();
  // Bytes of the current chunk after the position.
  std::int32_t StreamChunkRemaining() const;
  // Saves the current chunk, if any, on the chunk stack; 0 or kStreamOutOfMemory.
  [[nodiscard]] std::int16_t StreamPushChunk();
  // Makes the innermost saved chunk current, or none.
  void StreamPopChunk();

  void StreamSetVersion(std::int32_t version) { version_ = version; }
  std::int32_t StreamVersion() const { return version_; }

  // The context of the transfer under way, or null; the caller that sets it
  // keeps ownership. StreamReset keeps it.
  TransferContext* StreamContext() const { return context_; }
  void StreamSetContext(TransferContext* context) { context_ = context; }

 protected:
  // The end of what a read may reach: the current chunk's end, when a chunk is
  // current, but never beyond `length`.
  std::int64_t ReadLimit(std::int32_t length) const;

  std::int16_t mode_ = kStreamRead;
  std::int32_t position_ = 0;
  std::int32_t chunkLength_ = -1;   // -1: no chunk current
  std::int32_t chunkStart_ = 0;     // first data byte of the current chunk

 private:
  // StreamBeginReadChunk, with the length the header claims before it is
  // cut to the enclosing chunk.
  std::uint32_t BeginReadChunk(std::int32_t& claimed);

  // (chunkLength, chunkStart) of an enclosing chunk.
  struct ChunkRecord {
    std::int32_t length;
    std::int32_t start;
  };

  std::unique_ptr<DynamicArray> data_;         // bytes, grow step 4096
  std::unique_ptr<DynamicArray> chunkStack_;   // ChunkRecord, innermost last
  std::int32_t version_ = 0;
  TransferContext* context_ = nullptr;
};

}  // namespace qc
