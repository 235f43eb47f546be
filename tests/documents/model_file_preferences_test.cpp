// What a model file keeps besides the model: the document's preferences in
// their form and in the older compact chunk, and the walk observer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_fixture.h"
#include "documents/model_file.h"
#include "model/records/preference_set.h"
#include "render/path_observer.h"

namespace qc {
namespace {

using Bytes = std::vector<unsigned char>;
using test::ModelFileBytes;
using test::NewDocument;
using test::StreamOf;

// Reads four bytes, highest first, without a range check: at + 3 must lie inside the bytes. The
// first byte is widened before its shift because 0x80 or more, moved up 24 places, does not fit a
// signed int.
std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

// The length is the one stored in the header: it counts neither the 8 header bytes nor the pad
// byte after an odd length.
struct ChunkAt {
  std::string tag;
  std::size_t start;  // of the header
  std::uint32_t length;
};

// Lists the chunks standing side by side between from and end without going into them. The start
// must be the first byte of a chunk header; the walk stops when fewer than 8 bytes remain.
std::vector<ChunkAt> Chunks(const Bytes& bytes, std::size_t from, std::size_t end) {
  std::vector<ChunkAt> chunks;
  for (std::size_t at = from; at + 8 <= end;) {
    const std::uint32_t length = WordAt(bytes, at + 4);
    chunks.push_back({std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4),
                      at, length});
    // Chunks start at even distances: a length of 5 moves on by 8 + 5 + 1 = 14 bytes, a length of
    // 4 by 12.
    at += 8 + length + (length & 1);
  }
  return chunks;
}

std::vector<std::string> Tags(const std::vector<ChunkAt>& chunks) {
  std::vector<std::string> tags;
  for (const ChunkAt& c : chunks) tags.push_back(c.tag);
  return tags;
}

// Cuts out one chunk with its pad and lowers the form's length to match. The chunk must stand
// directly in the outer form, since the length of an enclosing chunk would not be corrected.
Bytes Without(const Bytes& bytes, const ChunkAt& chunk) {
  Bytes out = bytes;
  const std::size_t size = 8 + chunk.length + (chunk.length & 1);
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(chunk.start),
            out.begin() + static_cast<std::ptrdiff_t>(chunk.start + size));
  // The length word at offset 4 lies before any chunk, so it is still in place after the erase.
  const std::uint32_t form = WordAt(out, 4) - static_cast<std::uint32_t>(size);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<unsigned char>(form >> (24 - 8 * i));
  return out;
}

TEST(ModelFilePreferencesTest, AFileHoldsThePreferencesTheCompactChunkAndTheObserver) {
  test::DocumentPtr document = NewDocument();
  const Bytes bytes = ModelFileBytes(*document);
  // The first 12 bytes are the form's tag, its length and its type.
  const std::vector<ChunkAt> chunks = Chunks(bytes, 12, bytes.size());
  EXPECT_EQ(Tags(chunks), (std::vector<std::string>{"VERS", "PREF", "CPRF", "QPRF", "LAYR", "ROOT", "TXTB"}));
  const ChunkAt& pref = chunks[1];
  // Inside "PREF" its own 8-byte header and another 12 bytes of form header come before the first
  // inner chunk.
  EXPECT_EQ(Tags(Chunks(bytes, pref.start + 8 + 12, pref.start + 8 + pref.length)),
            (std::vector<std::string>{"VERS", "PRND", "PNAV", "PDEF", "PEDT", "PUNT", "TRNS", "PMOD", "PWIN"}));
  EXPECT_EQ(chunks[2].length, 52u);
  EXPECT_EQ(chunks[3].length, 32u);
}

TEST(ModelFilePreferencesTest, TheCompactChunkStandsInOnlyForFilesWithoutTheForm) {
  test::DocumentPtr written = NewDocument();
  // Neither value is the default a reader starts with, so finding 7 or 80 after a read proves it
  // came from the file.
  written->preferences->modelDefaults->sides = 7;
  written->preferences->navigation->focalLength = 80;
  const Bytes bytes = ModelFileBytes(*written);
  const std::vector<ChunkAt> chunks = Chunks(bytes, 12, bytes.size());
  ASSERT_EQ(chunks[1].tag, "PREF");
  const Bytes compactOnly = Without(bytes, chunks[1]);

  struct Case {
    const char* what;
    Bytes file;
    std::int16_t focal;
  };
  // The compact chunk carries the sides but not the focal length: read alone it still gives 7
  // sides, while the focal length stays at the default 35.
  const Case cases[] = {{"both", bytes, 80}, {"the compact chunk alone", compactOnly, 35}};
  for (const Case& c : cases) {
    test::DocumentPtr read = NewDocument();
    read->preferences->modelDefaults->sides = 3;
    read->preferences->modelDefaults->depthFrom = {1, 1, 1};
    auto stream = StreamOf(c.file);
    EXPECT_EQ(read->Transfer(*stream), 0) << c.what;
    EXPECT_EQ(read->preferences->modelDefaults->sides, 7) << c.what;
    EXPECT_EQ(read->preferences->navigation->focalLength, c.focal) << c.what;
  }
  // Read from the compact chunk, the depth box comes back turned round.
  test::DocumentPtr read = NewDocument();
  auto stream = StreamOf(compactOnly);
  ASSERT_EQ(read->Transfer(*stream), 0);
  // The far corner arrives in depthFrom and zero in depthTo; 96 units are 96 * 65536 = 6291456 in
  // fixed point.
  EXPECT_EQ(read->preferences->modelDefaults->depthFrom, (FixedVector3{96 * FixedOne, 96 * FixedOne, 96 * FixedOne}));
  EXPECT_EQ(read->preferences->modelDefaults->depthTo, (FixedVector3{}));
}

TEST(ModelFilePreferencesTest, AWriteThatFailsInAnyChunkIsReported) {
  test::DocumentPtr document = NewDocument();
  const Bytes bytes = ModelFileBytes(*document);
  // A stream that refuses to grow past the middle of each chunk header in turn.
  for (const ChunkAt& chunk : Chunks(bytes, 12, bytes.size())) {
    class Budget : public Stream {
     public:
      explicit Budget(std::int32_t limit) : Stream(kStreamWrite), limit_(limit) {}
      std::int16_t StreamTransferBytes(void* buffer, std::int32_t count) override {
        // The check comes before the write, so a refused write stores nothing. For the first
        // chunk, at 12, the limit is 16, and its header would end at 20.
        if (StreamPosition() + count > limit_) return kStreamOutOfMemory;
        return Stream::StreamTransferBytes(buffer, count);
      }
      // The limits were measured on a stream of the file kind; this one must report the same kind,
      // or the chunks could fall elsewhere.
      std::int16_t StreamKind() const override { return kFileStreamKind; }

     private:
      std::int32_t limit_;
    } stream(static_cast<std::int32_t>(chunk.start + 4));
    EXPECT_NE(document->Transfer(stream), 0) << chunk.tag;
  }
}

}  // namespace
}  // namespace qc
