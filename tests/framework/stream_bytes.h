// Test helpers: the whole data of a memory stream, and a stream to read bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/stream.h"

namespace qc::testing {

using Bytes = std::vector<unsigned char>;

// The stream's data, read without disturbing its position, mode or chunk.
inline Bytes StreamBytes(Stream& stream) {
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  Stream copy(kStreamWrite);
  EXPECT_EQ(stream.Transfer(copy), 0);
  Bytes bytes(static_cast<std::size_t>(length));
  EXPECT_EQ(copy.StreamSeek(0), 0);
  EXPECT_EQ(copy.StreamSetMode(kStreamRead), 0);
  if (length > 0) {
    EXPECT_EQ(copy.StreamTransferBytes(bytes.data(), length), 0);
  }
  return bytes;
}

// A reading stream positioned at the start of `bytes`.
inline std::unique_ptr<Stream> ReaderOf(Bytes bytes) {
  auto stream = std::make_unique<Stream>(kStreamWrite);
  EXPECT_EQ(stream->StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(stream->StreamSeek(0), 0);
  EXPECT_EQ(stream->StreamSetMode(kStreamRead), 0);
  return stream;
}

}  // namespace qc::testing
