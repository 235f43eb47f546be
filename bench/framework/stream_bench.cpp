// Writing large streams value by value: the data grows by 4096 bytes at a
// time, so the cost must stay linear in the bytes written.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>

#include "framework/dynamic_array.h"
#include "framework/stream.h"
#include "framework/typed_values.h"

namespace {

void BM_StreamWriteLongs(benchmark::State& state) {
  const std::int64_t bytes = state.range(0);
  for (auto _ : state) {
    qc::Stream stream(qc::kStreamWrite);
    for (std::uint32_t i = 0; i < bytes / 4; ++i) {
      if (stream.StreamTransferValue(&i, 4) != qc::kStreamOk) state.SkipWithError("write failed");
    }
    benchmark::DoNotOptimize(stream.StreamPosition());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_StreamWriteLongs)->Arg(1 << 20)->Arg(16 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

void BM_StreamReadLongs(benchmark::State& state) {
  const std::int64_t bytes = state.range(0);
  qc::Stream stream(qc::kStreamWrite);
  for (std::uint32_t i = 0; i < bytes / 4; ++i)
    if (stream.StreamTransferValue(&i, 4) != 0) std::abort();
  if (stream.StreamSetMode(qc::kStreamRead) != 0) std::abort();
  for (auto _ : state) {
    if (stream.StreamSeek(0) != 0) std::abort();
    std::uint32_t v = 0;
    std::uint32_t sum = 0;
    while (stream.StreamTransferValue(&v, 4) == qc::kStreamOk) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_StreamReadLongs)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// Typed fields inside chunks, as the model file writes them.
void BM_ChunksOfTypedPositions(benchmark::State& state) {
  const std::int64_t chunks = state.range(0);
  for (auto _ : state) {
    qc::Stream stream(qc::kStreamWrite);
    std::int32_t position[3] = {0x10000, 0x20000, 0x30000};
    for (std::int64_t i = 0; i < chunks; ++i) {
      if (stream.StreamBeginWriteChunk(0x504F534E) != 0) std::abort();  // "POSN"
      if (qc::TransferTypedField(stream, position, 107) != 0) std::abort();
      if (stream.StreamEndChunk() != 0) std::abort();
    }
    benchmark::DoNotOptimize(stream.StreamPosition());
  }
  state.SetItemsProcessed(state.iterations() * chunks);
}
BENCHMARK(BM_ChunksOfTypedPositions)->Arg(1 << 16)->Unit(benchmark::kMillisecond);

void BM_ArrayAppendPointers(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  for (auto _ : state) {
    qc::DynamicArray array(0, sizeof(void*), 4);
    for (std::int64_t i = 0; i < count; ++i) {
      void* p = &array;
      if (array.ArrayAppend(&p) < 0) std::abort();
    }
    benchmark::DoNotOptimize(array.ArrayCount());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ArrayAppendPointers)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A fixed mapping threshold: every large block is a fresh mapping of its
  // own, whatever its size. Left dynamic, the C library recycles blocks up to
  // 32 MiB between iterations and only the larger runs pay for fresh pages.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
