// Cut and spoiled copies of a new document's file (the golden beside these
// tests): each opens as far as its bytes are sound and tells whether the
// file is damaged, or gives the load error, and what was read can be written
// again. The sanitizer build runs them for
// crashes, leaks and undefined behaviour.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "documents/model_file.h"
#include "framework/drawing.h"
#include "framework/screen_devices.h"
#include "model/textures/texture_manager.h"
#include "w16test/session.h"

namespace qc {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr char kGolden[] = "new_document.crv";
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFormHeader = 12;  // "FORM", its length, 'QMDL'
// The observer's path count: after its version, place, angles and lens.
constexpr std::size_t kPathCountAt = 30;

// What the preference records read: a pinned screen with its device, and
// the program's texture manager for the texture table.
class SpoiledModelFileTest : public ::testing::Test {
 protected:
  SpoiledModelFileTest() : session_(PinnedScreen()) {
    InitDrawingLayer(w16::HINSTANCE{});
    BuildScreenDevices();
    EXPECT_EQ(CreateTextureManager(textures_), 0);
    SetTextureManager(&textures_);
  }
  ~SpoiledModelFileTest() override {
    SetTextureManager(nullptr);
    DestroyTextureManager(textures_);
    DestroyScreenDevices();
    ShutdownDrawingLayer();
  }

  static w16::testing::SessionOptions PinnedScreen() {
    w16::testing::SessionOptions options;
    options.width = 1024;
    options.height = 768;
    return options;
  }

  w16::testing::Session session_;
  TextureManager textures_;
};

Bytes ReadGolden() {
  std::ifstream in(kGolden, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

void PutWord(Bytes& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// Where the form's own chunk of that tag begins (not a tag inside another
// chunk); the file's length when there is none.
std::size_t ChunkAt(const Bytes& bytes, const char (&tag)[5]) {
  for (std::size_t at = kFormHeader; at + kChunkHeader <= bytes.size();) {
    if (WordAt(bytes, at) == FourCharCode(tag)) return at;
    const std::uint32_t length = WordAt(bytes, at + 4);
    at += kChunkHeader + length + (length & 1);
  }
  return bytes.size();
}

std::size_t DataAt(const Bytes& bytes, const char (&tag)[5]) { return ChunkAt(bytes, tag) + kChunkHeader; }

using Spoiling = std::function<void(Bytes&)>;

Spoiling CutTo(std::size_t length) {
  return [length](Bytes& b) { b.resize(length); };
}
// Cut `offset` bytes into the chunk (its header included).
Spoiling CutInto(const char (&tag)[5], std::size_t offset) {
  return [&tag, offset](Bytes& b) { b.resize(ChunkAt(b, tag) + offset); };
}
Spoiling CutBefore(const char (&tag)[5]) { return CutInto(tag, 0); }
Spoiling SetLength(const char (&tag)[5], std::uint32_t length) {
  return [&tag, length](Bytes& b) { PutWord(b, ChunkAt(b, tag) + 4, length); };
}
Spoiling GrowLength(const char (&tag)[5], std::int32_t by) {
  return [&tag, by](Bytes& b) {
    const std::size_t at = ChunkAt(b, tag) + 4;
    PutWord(b, at, WordAt(b, at) + static_cast<std::uint32_t>(by));
  };
}
Spoiling Retag(const char (&tag)[5], const char (&to)[5]) {
  return [&tag, &to](Bytes& b) { PutWord(b, ChunkAt(b, tag), FourCharCode(to)); };
}
Spoiling SwapTags(const char (&a)[5], const char (&c)[5]) {
  return [&a, &c](Bytes& b) {
    const std::size_t first = ChunkAt(b, a), second = ChunkAt(b, c);
    PutWord(b, first, FourCharCode(c));
    PutWord(b, second, FourCharCode(a));
  };
}
// Sets a 16-bit word at `offset` into the chunk's data.
Spoiling SetShort(const char (&tag)[5], std::size_t offset, std::uint16_t value) {
  return [&tag, offset, value](Bytes& b) {
    const std::size_t at = DataAt(b, tag) + offset;
    b[at] = static_cast<unsigned char>(value >> 8);
    b[at + 1] = static_cast<unsigned char>(value);
  };
}
// The chunk moved to the form's end.
Spoiling MoveToEnd(const char (&tag)[5]) {
  return [&tag](Bytes& b) {
    const auto at = b.begin() + static_cast<std::ptrdiff_t>(ChunkAt(b, tag));
    const std::uint32_t length = WordAt(b, ChunkAt(b, tag) + 4);
    const Bytes chunk(at, at + static_cast<std::ptrdiff_t>(kChunkHeader + length + (length & 1)));
    b.erase(at, at + static_cast<std::ptrdiff_t>(chunk.size()));
    b.insert(b.end(), chunk.begin(), chunk.end());
  };
}
Spoiling SetWord(std::size_t at, std::uint32_t value) {
  return [at, value](Bytes& b) { PutWord(b, at, value); };
}

struct Case {
  const char* name;
  Spoiling spoil;
  std::int16_t result;
  // The document writes the golden again after the read. Not where the tree
  // was not read whole (a read begins by clearing the model's lights) or a
  // chunk was read as another's.
  bool writesGolden;
};

TEST_F(SpoiledModelFileTest, EachCopyOpensAsFarAsItIsSoundOrGivesTheLoadError) {
  const Bytes golden = ReadGolden();
  ASSERT_GT(golden.size(), kFormHeader);
  const Case cases[] = {
      // Cut inside the form's header: no model.
      {"empty", CutTo(0), kModelFileNotAModel, true},
      {"the form's tag alone", CutTo(4), kModelFileNotAModel, true},
      {"the form's header without its type", CutTo(8), kStreamShortRead, true},
      {"half the form type", CutTo(10), kStreamShortRead, true},
      // Cut at chunk boundaries: the whole chunks are read, but the form
      // claims more.
      {"the form type and no chunk", CutTo(kFormHeader), kModelFileDamaged, false},
      {"cut before the preferences", CutBefore("PREF"), kModelFileDamaged, false},
      {"cut before the compact preferences", CutBefore("CPRF"), kModelFileDamaged, false},
      {"cut before the observer", CutBefore("QPRF"), kModelFileDamaged, false},
      {"cut before the layers", CutBefore("LAYR"), kModelFileDamaged, false},
      {"cut before the tree", CutBefore("ROOT"), kModelFileDamaged, false},
      {"cut before the texture table", CutBefore("TXTB"), kModelFileDamaged, true},
      // Cut inside a chunk.
      {"cut inside the version's header", CutInto("VERS", 6), kModelFileDamaged, false},
      {"cut inside the version", CutInto("VERS", 10), kModelFileDamaged, false},
      {"cut inside the preferences", CutInto("PREF", 300), kModelFileDamaged, false},
      {"cut inside the compact preferences", CutInto("CPRF", 20), kModelFileDamaged, false},
      {"cut inside the observer", CutInto("QPRF", 20), kModelFileDamaged, false},
      {"cut inside the layers", CutInto("LAYR", 12), kModelFileDamaged, false},
      {"cut inside the tree", CutInto("ROOT", 60), kModelFileDamaged, false},
      {"cut inside the texture table's header", CutInto("TXTB", 4), kModelFileDamaged, true},
      // Lengths enlarged and shrunk.
      {"the form longer than the file", SetWord(4, 0x7FFFFFF0), kModelFileDamaged, true},
      {"the form ending inside the tree", SetWord(4, 700), kModelFileDamaged, false},
      {"the version of two bytes", SetLength("VERS", 2), kModelFileDamaged, false},
      {"the version swallowing the file", SetLength("VERS", 0x7FFFFFF0), kModelFileDamaged, false},
      // A chunk that holds more than its reader takes is sound.
      {"the preferences swallowing the compact chunk", GrowLength("PREF", 60), 0, true},
      {"the preferences cut short", SetLength("PREF", 100), kModelFileDamaged, false},
      {"the observer of no bytes", SetLength("QPRF", 0), kModelFileDamaged, false},
      {"the layers of no bytes", SetLength("LAYR", 0), kModelFileDamaged, false},
      {"the tree of half its bytes", GrowLength("ROOT", -74), kModelFileDamaged, false},
      {"the tree swallowing the texture table", GrowLength("ROOT", 8), 0, true},
      {"the texture table longer than the file", SetLength("TXTB", 0x10000), kModelFileDamaged, true},
      // Tags changed and swapped.
      {"another form type", SetWord(8, FourCharCode("QMDX")), kModelFileNotAModel, true},
      {"a list instead of a form", SetWord(0, FourCharCode("LIST")), kModelFileNotAModel, true},
      {"no version chunk", Retag("VERS", "XXXX"), 0, true},
      {"the tree and the texture table swapped", SwapTags("ROOT", "TXTB"), 0, false},
      {"the preferences and the compact chunk swapped", SwapTags("PREF", "CPRF"), kModelFileDamaged, false},
      {"the observer and the layers swapped", SwapTags("QPRF", "LAYR"), kModelFileDamaged, false},
      // Any order is a sound file.
      {"the observer after the tree", MoveToEnd("QPRF"), 0, true},
      {"the tree read as layers", Retag("ROOT", "LAYR"), 0, false},
      // Counts made huge.
      {"an observer path of 65535 points", SetShort("QPRF", kPathCountAt, 0xFFFF), kModelFileDamaged, true},
      {"65535 layers", SetShort("LAYR", 0, 0xFFFF), 0, true},
      {"32767 lights", SetShort("ROOT", 24, 0x7FFF), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = golden;
    c.spoil(bytes);
    test::DocumentPtr document = test::NewDocument();
    auto stream = test::StreamOf(bytes);
    EXPECT_EQ(document->Transfer(*stream), c.result);
    const Bytes written = test::ModelFileBytes(*document);
    if (c.writesGolden) {
      EXPECT_EQ(written, golden);
    }
  }
}

}  // namespace
}  // namespace qc
