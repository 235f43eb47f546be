// 16 MiB as 4-byte values written to a disk file and read back, against the
// same through a memory stream: the disk file must stay within a small
// factor of memory, so that saving and loading models is not held up by the
// value-by-value transfers.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/file.h"
#include "framework/stream.h"

namespace {

constexpr std::int64_t kBytes = 16 << 20;

// Writes the values, then reads them back from the start; false on a failure.
bool WriteAndReadBack(qc::Stream& stream) {
  for (std::uint32_t i = 0; i < kBytes / 4; ++i) {
    if (stream.StreamTransferValue(&i, 4) != qc::kStreamOk) return false;
  }
  if (stream.StreamSetMode(qc::kStreamRead) != 0) std::abort();
  if (stream.StreamSeek(0) != 0) std::abort();
  std::uint32_t v = 0;
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < kBytes / 4; ++i) {
    if (stream.StreamTransferValue(&v, 4) != qc::kStreamOk) return false;
    sum += v;
  }
  benchmark::DoNotOptimize(sum);
  return true;
}

void BM_MemoryStreamWriteReadLongs(benchmark::State& state) {
  for (auto _ : state) {
    qc::Stream stream(qc::kStreamWrite);
    if (!WriteAndReadBack(stream)) state.SkipWithError("transfer failed");
  }
  state.SetBytesProcessed(state.iterations() * kBytes * 2);
}
BENCHMARK(BM_MemoryStreamWriteReadLongs)->Unit(benchmark::kMillisecond);

void BM_FileWriteReadLongs(benchmark::State& state) {
  std::string path = (std::filesystem::temp_directory_path() / "qc-bench-XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  ::close(fd);
  for (auto _ : state) {
    qc::File file;
    qc::FileSetPath(file, path);
    file.StreamSetMode(qc::kStreamWrite);
    if (qc::FileOpenOnDisk(file) != 0 || !WriteAndReadBack(file)) state.SkipWithError("transfer failed");
    qc::FileClose(file);
  }
  state.SetBytesProcessed(state.iterations() * kBytes * 2);
  std::filesystem::remove(path);
}
BENCHMARK(BM_FileWriteReadLongs)->Unit(benchmark::kMillisecond);

}  // namespace
