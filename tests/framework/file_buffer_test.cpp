// A File keeps a window of the file's bytes in memory: reads, writes, chunk
// patches, inserts and deletes must see and leave the same bytes as
// unbuffered transfers would, and bytes the disk refuses must make the
// close or the sync fail.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <random>
#include <string>

#include "framework/file.h"
#include "framework/four_char_code.h"
#include "framework/safe_save.h"
#include "stream_bytes.h"
#include "temp_directory.h"
#include "w16test/session.h"

namespace qc {
namespace {

using testing::ReadWholeFile;
using testing::TempDirectory;
using testing::WriteWholeFile;

class FileBufferTest : public ::testing::Test {
 protected:
  // Opens the file at `name` for writing (created empty) or for update.
  void Open(File& file, const std::string& name, std::int16_t mode) {
    FileSetPath(file, dir.PathOf(name));
    ASSERT_EQ(file.StreamSetMode(mode), 0);
    ASSERT_EQ(FileOpenOnDisk(file), 0);
  }

  w16::testing::Session session;
  TempDirectory dir;
};

// What the file must hold after each operation, unbuffered.
struct FileModel {
  std::string bytes;

  void Write(std::size_t at, const std::string& data) {
    if (bytes.size() < at + data.size()) bytes.resize(at + data.size(), '\0');
    bytes.replace(at, data.size(), data);
  }
  // The bytes above move up; the gap keeps its old bytes, and where it
  // reaches past the old end it is a hole of zeros.
  void Insert(std::size_t at, std::size_t count) {
    const std::size_t length = bytes.size();
    if (count == 0 || at == length) return;
    const std::string above = bytes.substr(at);
    bytes.resize(length + count, '\0');
    bytes.replace(at + count, above.size(), above);
  }
  // The bytes above move down; the file keeps its length.
  void Delete(std::size_t at, std::size_t count) {
    const std::size_t length = bytes.size();
    if (count == 0 || at + count == length) return;
    bytes.replace(at, length - at - count, bytes.substr(at + count));
  }
};

std::string Pattern(std::mt19937& random, std::size_t size) {
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(random());
  return data;
}

// Writes small and large, in order and anywhere (behind the window, inside
// it, over it, past the end), reads them back before and after the window
// moves, inserts and deletes between them.
TEST_F(FileBufferTest, ScatteredTransfersLeaveWhatUnbufferedOnesWould) {
  std::mt19937 random(20261227);
  FileModel model;
  File file;
  Open(file, "mixed.dat", kStreamWrite);
  constexpr std::size_t kMaxLength = 3 << 20;
  const auto pick = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  const auto transferSize = [&] {
    const std::size_t kind = pick(0, 9);
    if (kind < 6) return pick(1, 64);
    if (kind < 9) return pick(1, 20000);
    return pick(60000, 150000);  // about the window's size and more
  };
  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE(step);
    const std::size_t length = model.bytes.size();
    const std::size_t kind = pick(0, 19);
    if (kind < 9) {
      std::size_t at = length;  // mostly in order, as a save writes
      if (kind >= 5) at = pick(0, length);
      if (kind == 8) at = length + pick(1, 3000);  // leaves a hole
      std::size_t size = transferSize();
      if (at + size > kMaxLength) at = pick(0, length / 2), size = pick(1, 64);
      std::string data = Pattern(random, size);
      ASSERT_EQ(file.StreamSetMode(kStreamWrite), 0);
      ASSERT_EQ(file.StreamTransferBytesAt(data.data(), static_cast<std::int32_t>(size), static_cast<std::int32_t>(at)), 0);
      EXPECT_EQ(file.StreamPosition(), static_cast<std::int32_t>(at + size));
      model.Write(at, data);
    } else if (kind < 18) {
      const std::size_t at = pick(0, length);
      const std::size_t size = transferSize();
      std::string data(size, '\0');
      ASSERT_EQ(file.StreamSetMode(kStreamRead), 0);
      const std::int16_t result =
          file.StreamTransferBytesAt(data.data(), static_cast<std::int32_t>(size), static_cast<std::int32_t>(at));
      if (at + size <= length) {
        ASSERT_EQ(result, 0);
        ASSERT_TRUE(data == model.bytes.substr(at, size)) << "read " << size << " at " << at;
      } else {
        // Past the end: short, and the position stays.
        EXPECT_EQ(result, kStreamShortRead);
        EXPECT_EQ(file.StreamPosition(), static_cast<std::int32_t>(at));
      }
    } else if (kind == 18 && length < kMaxLength) {
      const std::size_t at = pick(0, length);
      const std::size_t count = pick(0, 70000);
      ASSERT_EQ(file.StreamInsertBytes(static_cast<std::int32_t>(at), static_cast<std::int32_t>(count)), 0);
      model.Insert(at, count);
    } else if (length > 0) {
      const std::size_t at = pick(0, length - 1);
      const std::size_t count = pick(0, length - at);
      ASSERT_EQ(file.StreamDeleteBytes(static_cast<std::int32_t>(at), static_cast<std::int32_t>(count)), 0);
      model.Delete(at, count);
    }
    std::int32_t reported = 0;
    ASSERT_EQ(file.StreamGetLength(reported), 0);
    ASSERT_EQ(reported, static_cast<std::int32_t>(model.bytes.size()));
  }
  ASSERT_EQ(FileClose(file), 0);
  EXPECT_TRUE(ReadWholeFile(dir.PathOf("mixed.dat")) == model.bytes);
}

// Chunks nested in a chunk far larger than the window: the inner lengths
// are patched in memory, the outer one behind the window on the disk.
void WriteNestedChunks(Stream& stream) {
  ASSERT_EQ(stream.StreamBeginWriteChunk(FourCharCode("OUTR")), 0);
  std::string payload(999, '\0');
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(stream.StreamBeginWriteChunk(FourCharCode("INNR")), 0);
    for (std::size_t j = 0; j < payload.size(); ++j) payload[j] = static_cast<char>(i + j);
    ASSERT_EQ(stream.StreamTransferBytes(payload.data(), static_cast<std::int32_t>(payload.size())), 0);
    ASSERT_EQ(stream.StreamEndChunk(), 0);
  }
  ASSERT_EQ(stream.StreamEndChunk(), 0);
}

TEST_F(FileBufferTest, ChunkPatchesInsideAndBehindTheWindowWriteWhatMemoryWrites) {
  Stream memory(kStreamWrite);
  WriteNestedChunks(memory);
  File file;
  Open(file, "chunks.dat", kStreamWrite);
  WriteNestedChunks(file);
  ASSERT_EQ(FileClose(file), 0);
  const testing::Bytes expected = testing::StreamBytes(memory);
  EXPECT_TRUE(ReadWholeFile(dir.PathOf("chunks.dat")) == std::string(expected.begin(), expected.end()));

  // And back through the chunks, each skipped past its pad.
  Open(file, "chunks.dat", kStreamRead);
  ASSERT_EQ(file.StreamBeginReadChunk(), FourCharCode("OUTR"));
  int inner = 0;
  while (file.StreamBeginReadChunk() == FourCharCode("INNR")) {
    char first = 0;
    ASSERT_EQ(file.StreamTransferBytes(&first, 1), 0);
    EXPECT_EQ(first, static_cast<char>(inner));
    ASSERT_EQ(file.StreamEndChunk(), 0);
    ++inner;
  }
  EXPECT_EQ(inner, 300);
}

// Makes the system refuse file bytes beyond `limit` while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit small = previous_;
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*signal_)(int);
};

TEST_F(FileBufferTest, BytesTheDiskRefusesFailTheWriteThatFlushesThemAndTheClose) {
  struct Case {
    const char* name;
    std::size_t writeSize;
    int writes;
    bool aWriteFails;  // one write moves the window on and meets the refusal
  };
  const Case cases[] = {
      {"all waiting in the window: only the close can tell", 100, 100, false},
      {"the window moves on", 50000, 3, true},
      {"too large for the window", 200000, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    File file;
    Open(file, "refused.dat", kStreamWrite);
    std::int16_t firstFailure = 0;
    {
      const FileSizeLimit limit(1024);
      std::string data(c.writeSize, 'x');
      for (int i = 0; i < c.writes && firstFailure == 0; ++i)
        firstFailure = file.StreamTransferBytes(data.data(), static_cast<std::int32_t>(data.size()));
      EXPECT_EQ(firstFailure != 0, c.aWriteFails);
      EXPECT_EQ(file.FlushToDisk(), kFileError);
    }
    // The failure stays reported, also once the disk would take the bytes.
    EXPECT_EQ(file.FlushToDisk(), kFileError);
    EXPECT_EQ(FileSyncToDisk(file), kFileError);
    EXPECT_EQ(FileClose(file), kFileError);
  }
}

TEST_F(FileBufferTest, WritesOverReadBytesAreReadBackAndInsertedAfter) {
  WriteWholeFile(dir.PathOf("update.dat"), "0123456789");
  File file;
  Open(file, "update.dat", kStreamRead);
  char bytes[10] = {};
  ASSERT_EQ(file.StreamTransferBytes(bytes, 10), 0);  // the window holds the file
  ASSERT_EQ(file.StreamSetMode(kStreamWrite), 0);
  char ab[2] = {'a', 'b'};
  ASSERT_EQ(file.StreamTransferBytesAt(ab, 2, 4), 0);
  ASSERT_EQ(file.StreamSetMode(kStreamRead), 0);
  ASSERT_EQ(file.StreamTransferBytesAt(bytes, 10, 0), 0);
  EXPECT_EQ(std::string(bytes, 10), "0123ab6789");
  // The insert moves what the disk holds: the waiting bytes first.
  ASSERT_EQ(file.StreamInsertBytes(2, 3), 0);
  ASSERT_EQ(FileClose(file), 0);
  EXPECT_EQ(ReadWholeFile(dir.PathOf("update.dat")), "0123a23ab6789");
}

}  // namespace
}  // namespace qc
