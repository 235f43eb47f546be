// A library of 1,000 items, 20 MB: a paste (the whole library written anew
// and synced) against copying the file with a sync, which it should stay
// within 3 times of; and reading its index against one sequential read of
// its bytes through a File, which it should stay within 1.5 times of.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editors/library/library_file.h"
#include "framework/file.h"
#include "framework/stream.h"
#include "w16test/session.h"

namespace {

constexpr int kItems = 1000;
constexpr std::size_t kBodyBytes = 20 * 1000;  // 1,000 of them: 20 MB
constexpr std::int32_t kBlock = 64 * 1024;

void Append(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

std::string Chunk(const char* tag, const std::string& data) {
  std::string chunk(tag, 4);
  Append(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += data;
  if (data.size() & 1) chunk += '\0';
  return chunk;
}

std::string ItemBody(std::size_t objectBytes) {
  return "PRSM" + Chunk("VERS", std::string("\x01\0\0\0", 4)) + Chunk("PRSM", std::string(objectBytes, 'o'));
}

// The library, written once beside the benchmark's other files.
struct Library {
  Library() {
    std::error_code error;
    directory = std::filesystem::temp_directory_path() / ("library_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(directory, error);
    path = (directory / "BIG.CRB").string();
    std::string items;
    const std::string body = ItemBody(kBodyBytes - 16);
    for (int i = 0; i < kItems; ++i) items += Chunk("FORM", "QCLP" + body);
    std::ofstream(path, std::ios::binary) << Chunk("CAT ", "QCLP" + items);
  }
  ~Library() {
    std::error_code error;
    std::filesystem::remove_all(directory, error);
  }
  std::filesystem::path directory;
  std::string path;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

std::int16_t ReadIndex(const std::string& path, qc::LibraryItemList& list) {
  qc::File file;
  qc::FileSetPath(file, path);
  if (qc::FileOpenOnDisk(file) != 0) return qc::kFileError;
  const std::int16_t result = qc::StreamLibraryItems(list, file);
  return qc::FileClose(file) == 0 ? result : qc::kFileError;
}

void BM_LibraryPasteOf1000Items(benchmark::State& state) {
  w16::testing::Session session;
  const Library& library = TheLibrary();
  qc::LibraryItemList list;
  if (ReadIndex(library.path, list) != 0) {
    state.SkipWithError("no library");
    return;
  }
  qc::Stream clipboard(qc::kStreamWrite);
  std::string bytes = ItemBody(1000);
  if (clipboard.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != 0) std::abort();
  for (auto _ : state) {
    qc::File file;
    qc::FileSetPath(file, library.path);
    if (qc::FileOpenOnDisk(file) != 0 || qc::InsertLibraryItem(list, file, kItems / 2, clipboard) != 0) {
      state.SkipWithError("paste failed");
      break;
    }
    static_cast<void>(qc::FileClose(file));
    state.PauseTiming();  // the next paste goes into the same library
    qc::FileSetPath(file, library.path);
    if (qc::FileOpenOnDisk(file) != 0 || qc::DeleteLibraryItem(list, file, kItems / 2) != 0) std::abort();
    static_cast<void>(qc::FileClose(file));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LibraryPasteOf1000Items)->Unit(benchmark::kMillisecond);

// The baseline of the paste: the library's bytes copied into a new file
// through the same File layer, synced.
void BM_LibraryCopyWithSync(benchmark::State& state) {
  const Library& library = TheLibrary();
  const std::string copy = (library.directory / "COPY.CRB").string();
  std::vector<unsigned char> block(kBlock);
  for (auto _ : state) {
    qc::File from;
    qc::FileSetPath(from, library.path);
    qc::File to;
    qc::FileSetPath(to, copy);
    to.StreamSetMode(qc::kStreamWrite);
    if (qc::FileOpenOnDisk(from) != 0 || qc::FileOpenOnDisk(to) != 0) std::abort();
    std::int32_t length = 0;
    static_cast<void>(from.StreamGetLength(length));
    for (std::int32_t at = 0; at < length; at += kBlock) {
      const std::int32_t count = std::min(kBlock, length - at);
      if (from.StreamTransferBytes(block.data(), count) != 0 || to.StreamTransferBytes(block.data(), count) != 0) {
        std::abort();
      }
    }
    if (to.FlushToDisk() != 0 || ::fsync(to.Descriptor()) != 0) std::abort();
    static_cast<void>(qc::FileClose(from));
    static_cast<void>(qc::FileClose(to));
  }
}
BENCHMARK(BM_LibraryCopyWithSync)->Unit(benchmark::kMillisecond);

void BM_LibraryIndexOf1000Items(benchmark::State& state) {
  w16::testing::Session session;
  for (auto _ : state) {
    qc::LibraryItemList list;
    if (ReadIndex(TheLibrary().path, list) != 0 || list.ArrayCount() != kItems) {
      state.SkipWithError("index failed");
      break;
    }
  }
}
BENCHMARK(BM_LibraryIndexOf1000Items)->Unit(benchmark::kMillisecond);

// The baseline of the index: every byte read once, in order, through a File.
void BM_LibrarySequentialRead(benchmark::State& state) {
  std::vector<unsigned char> block(kBlock);
  for (auto _ : state) {
    qc::File file;
    qc::FileSetPath(file, TheLibrary().path);
    if (qc::FileOpenOnDisk(file) != 0) std::abort();
    std::int32_t length = 0;
    static_cast<void>(file.StreamGetLength(length));
    for (std::int32_t at = 0; at < length; at += kBlock) {
      if (file.StreamTransferBytes(block.data(), std::min(kBlock, length - at)) != 0) std::abort();
    }
    benchmark::DoNotOptimize(block.data());
    static_cast<void>(qc::FileClose(file));
  }
}
BENCHMARK(BM_LibrarySequentialRead)->Unit(benchmark::kMillisecond);

}  // namespace
