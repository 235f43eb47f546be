// Streams and texture tables for the chunk tests: a memory stream whose
// writes fail once a byte budget is spent, and a texture table over a few
// stand-in entries.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "framework/stream.h"
#include "model/textures/texture_entry.h"
#include "model/transfer/transfer_hooks.h"

namespace qc::test {

// Writes fail (out of memory) once they would reach beyond `budget` bytes.
class FailingStream : public Stream {
 public:
  explicit FailingStream(std::int32_t budget) : Stream(kStreamWrite), budget_(budget) {}
  std::int16_t StreamTransferBytes(void* buffer, std::int32_t count) override {
    if (StreamMode() != kStreamRead && StreamPosition() + count > budget_) return kStreamOutOfMemory;
    return Stream::StreamTransferBytes(buffer, count);
  }

 private:
  std::int32_t budget_;
};

// The bytes written so far.
inline std::string StreamBytes(Stream& stream) {
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  const std::int32_t position = stream.StreamPosition();
  const std::int16_t mode = stream.StreamMode();
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
  EXPECT_EQ(stream.StreamSetMode(mode), 0);
  EXPECT_EQ(stream.StreamSeek(position), 0);
  return bytes;
}

// Makes the stream hold exactly the bytes, positioned at 0 for reading.
inline void LoadStream(Stream& stream, const std::string& bytes) {
  stream.StreamReset(kStreamWrite);
  std::string copy = bytes;
  EXPECT_EQ(stream.StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size())), 0);
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  EXPECT_EQ(stream.StreamSeek(0), 0);
}

// A chunk as it stands in a file: tag, big-endian length, data, pad.
inline std::string Chunk(const char (&tag)[5], const std::string& payload) {
  std::string bytes(tag, 4);
  const auto n = static_cast<std::uint32_t>(payload.size());
  bytes += std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                       static_cast<char>(n)};
  bytes += payload;
  if (n & 1) bytes += '\0';
  return bytes;
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// Texture IDs 1 .. 4 stand for four entries without pictures, which list
// their users without counting them. A transfer uses them when its stream's
// context names them; they must outlive their users.
class FakeTextureIds : public TextureIdTable {
 public:
  FakeTextureIds() {
    for (TextureEntry*& entry : entries_) entry = NewTextureEntry(table_);
  }
  ~FakeTextureIds() override {
    for (TextureEntry* entry : entries_) DestroyTextureEntry(entry);
  }
  FakeTextureIds(const FakeTextureIds&) = delete;
  FakeTextureIds& operator=(const FakeTextureIds&) = delete;
  TextureEntry* Entry(int i) { return entries_[i]; }
  std::int32_t IdForTexture(TextureEntry* entry) override {
    for (int i = 0; i < 4; ++i)
      if (entry == Entry(i)) return i + 1;
    return kNoTextureId;
  }
  TextureEntry* TextureForId(std::int32_t id) override { return id >= 1 && id <= 4 ? Entry(id - 1) : nullptr; }

 private:
  TextureTable table_;
  TextureEntry* entries_[4] = {};
};

}  // namespace qc::test
