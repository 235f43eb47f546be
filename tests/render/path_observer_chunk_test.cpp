// The walk observer's chunk in the model file: its place, lens and recorded
// path, the angles through radians, and cut or spoiled chunks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/stream.h"
#include "model/objects/model_root_holder.h"
#include "render/path_observer.h"

namespace qc {
namespace {

// Checks the bytes StreamPathObserver writes and what it makes of them when read back. The fixture
// sets up a model root, on which each test makes its own observers. Write streams an observer out
// and returns the raw bytes; Read wraps such bytes in a chunk and streams them into another
// observer. The tests compare the bytes with a known layout, then alter them at fixed offsets or
// build longer ones to see which values survive.
constexpr Fixed F(int v) { return v * FixedOne; }

struct PathObserverEnder {
  // The pointer ends an observer through CleanupObserver instead of a plain delete.
  void operator()(PathObserver* o) const { o->CleanupObserver(); }
};
using ObserverPtr = std::unique_ptr<PathObserver, PathObserverEnder>;

std::string Hex(const std::string& text) {
  std::string bytes;
  // Takes two digits a turn: the increment at the end of the body steps over the second one, while
  // a space moves on by one. Pairs must not be split by a space.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == ' ') continue;
    bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    ++i;
  }
  return bytes;
}

class PathObserverChunkTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(holder_.InitModelRootHolder(), 0); }
  // With the lens a document gives its observer.
  ObserverPtr NewObserver() {
    ObserverPtr observer(new PathObserver);
    EXPECT_EQ(observer->InitObserver(&holder_), 0);
    observer->focalLength = 35;
    observer->filmWidth = 36;
    return observer;
  }
  // The chunk as the model file holds it, and read back inside a chunk.
  std::string Write(PathObserver& observer) {
    // No chunk is opened here, so offset 0 of the result is the version word.
    Stream stream(kStreamWrite);
    EXPECT_EQ(StreamPathObserver(observer, stream), 0);
    std::int32_t length = 0;
    EXPECT_EQ(stream.StreamGetLength(length), 0);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
    EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
    return bytes;
  }
  std::int16_t Read(PathObserver& observer, const std::string& payload) {
    Stream stream(kStreamWrite);
    EXPECT_EQ(stream.StreamBeginWriteChunk(0x51505246), 0);
    std::string copy = payload;
    EXPECT_EQ(stream.StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size())), 0);
    EXPECT_EQ(stream.StreamEndChunk(), 0);
    EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
    // Writing leaves the position behind the chunk, so go back to its start before opening it for
    // reading.
    EXPECT_EQ(stream.StreamSeek(0), 0);
    EXPECT_NE(stream.StreamBeginReadChunk(), 0u);
    const std::int16_t result = StreamPathObserver(observer, stream);
    // Closing must succeed even when the observer's read failed partway through the payload.
    EXPECT_EQ(stream.StreamEndChunk(), 0);
    return result;
  }

  // Observers are given this object's address; those in a test body end before the fixture does,
  // so it outlives them.
  ModelRootHolder holder_{nullptr};
};

TEST_F(PathObserverChunkTest, ANewObserverAndARecordedPath) {
  ObserverPtr fresh = NewObserver();
  fresh->SetObserverPosition(0, 0, 66);
  // Version, position (66 is 0x00420000 in 16.16), angles, focal length 35, film width 36 and a
  // point count of 0.
  EXPECT_EQ(Write(*fresh), Hex("0001 000000000000000000420000 000000000000000000000000 0023 0024 0000"));

  ObserverPtr walker = NewObserver();
  walker->recording = 1;
  MoveObserverTo(*walker, {0, 0, F(66)}, {0, 0, 0});
  MoveObserverTo(*walker, {F(10), 0, F(66)}, {0, 0, F(64)});
  MoveObserverTo(*walker, {F(10), F(20), F(66)}, {0, 0, F(128)});
  const std::string bytes = Write(*walker);
  // 32 bytes up to and including the count, then 3 points of 24 bytes: 32 + 72 = 104.
  ASSERT_EQ(bytes.size(), 104u);
  EXPECT_EQ(bytes.substr(30, 2), Hex("0003"));
  // Skips the first point, then the second's position (12 bytes) and first two angles (8).
  EXPECT_EQ(bytes.substr(32 + 24 + 20, 4), Hex("0001921F"));  // heading 64: pi / 2
  EXPECT_EQ(bytes.substr(32 + 48 + 20, 4), Hex("0003243F"));  // heading 128: pi

  ObserverPtr read = NewObserver();
  ASSERT_EQ(Read(*read, bytes), 0);
  ASSERT_EQ(read->points->ArrayCount(), 3);
  const PathPoint* second = PointerAt<PathPoint>(read->points, 1);
  EXPECT_EQ(second->position, (FixedVector3{F(10), 0, F(66)}));
  EXPECT_EQ(second->angles.z, 0x003FFFEB);  // not quite 64 after the radians
  EXPECT_EQ(read->heading, 128);            // the observer rounds to whole units
  EXPECT_EQ((std::array<int, 3>{read->x, read->y, read->z}), (std::array<int, 3>{10, 20, 66}));
  // The place reads back whole; the points keep what the radians left.
  EXPECT_EQ(Write(*read).substr(0, 32), bytes.substr(0, 32));
}

TEST_F(PathObserverChunkTest, SpoiledChunksKeepWhatIsSound) {
  ObserverPtr walker = NewObserver();
  walker->recording = 1;
  for (int i = 0; i < 3; ++i) MoveObserverTo(*walker, {F(i), 0, F(66)}, {0, 0, 0});
  const std::string bytes = Write(*walker);
  auto withWord = [&](std::size_t at, const char* word) {
    std::string spoiled = bytes;
    spoiled.replace(at, 2, Hex(word));
    return spoiled;
  };
  struct Case {
    const char* what;
    std::string payload;
    bool fails;
    std::int32_t points;
    std::int16_t focal, film;
  };
  // Offsets: version 0, focal length 26, film width 28, count 30. A lens value out of range comes
  // back as 35 or 36, not as the 50 or 24 set before the read.
  const Case cases[] = {
      {"version 2 changes nothing", withWord(0, "0002"), false, 0, 50, 24},
      {"cut inside the second point", bytes.substr(0, 32 + 24 + 10), true, 1, 35, 36},
      {"a count past the chunk", withWord(30, "0005"), true, 3, 35, 36},
      {"a count above 32767", withWord(30, "8001"), true, 3, 35, 36},
      {"focal length 14", withWord(26, "000E"), false, 3, 35, 36},
      {"focal length 501", withWord(26, "01F5"), false, 3, 35, 36},
      {"focal length 500", withWord(26, "01F4"), false, 3, 500, 36},
      {"film width 0", withWord(28, "0000"), false, 3, 35, 36},
      {"film width -1", withWord(28, "FFFF"), false, 3, 35, 36},
  };
  for (const Case& c : cases) {
    ObserverPtr read = NewObserver();
    // Values unlike those in the chunk, so that a lens left alone can be told from one that was
    // read.
    read->focalLength = 50;
    read->filmWidth = 24;
    EXPECT_EQ(Read(*read, c.payload) != 0, c.fails) << c.what;
    EXPECT_EQ(read->points->ArrayCount(), c.points) << c.what;
    EXPECT_EQ(read->focalLength, c.focal) << c.what;
    EXPECT_EQ(read->filmWidth, c.film) << c.what;
  }
}

// A chunk may hold more points than the recorder ever keeps; playback
// counts them in 16 bits, so a read keeps a full path at most.
TEST_F(PathObserverChunkTest, APathIsReadUpToAFullOne) {
  ObserverPtr fresh = NewObserver();
  const std::string place = Write(*fresh).substr(0, 30);
  const std::string point = Write(*fresh).substr(2, 24);  // a position and angles, as a point holds them
  struct Case {
    std::int32_t stored;
    std::int16_t result;
    std::int32_t points;
  };
  // The larger count is backed by real points, so its error comes from the limit and not from
  // running out of data; the points up to the limit are kept.
  const Case cases[] = {{kMaxPathPoints, 0, kMaxPathPoints}, {0xFFFF, kStreamCountTooLarge, kMaxPathPoints}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string payload = place;
    // The count is stored high byte first.
    payload += static_cast<char>(c.stored >> 8);
    payload += static_cast<char>(c.stored);
    for (std::int32_t i = 0; i < c.stored; ++i) payload += point;
    ObserverPtr read = NewObserver();
    EXPECT_EQ(Read(*read, payload), c.result);
    EXPECT_EQ(read->points->ArrayCount(), c.points);
  }
}

}  // namespace
}  // namespace qc
