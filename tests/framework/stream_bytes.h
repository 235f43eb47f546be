// Test helpers: the whole data of a memory stream, and a stream to read bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/stream.h"

namespace qc::testing {

using Bytes = std::vector<unsigned char>;

// The stream's data, read without disturbing its position, mode or chunk.
inline Bytes StreamBytes(Stream& stream) {
  std::int32_t length = 0;
  stream.StreamGetLength(length);
  Stream copy(kStreamWrite);
  stream.Transfer(copy);
  Bytes bytes(static_cast<std::size_t>(length));
  copy.StreamSeek(0);
  copy.StreamSetMode(kStreamRead);
  if (length > 0) copy.StreamTransferBytes(bytes.data(), length);
  return bytes;
}

// A reading stream positioned at the start of `bytes`.
inline std::unique_ptr<Stream> ReaderOf(Bytes bytes) {
  auto stream = std::make_unique<Stream>(kStreamWrite);
  stream->StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  stream->StreamSeek(0);
  stream->StreamSetMode(kStreamRead);
  return stream;
}

}  // namespace qc::testing
