// Cost of writing and reading the whole model file of an editor document
// holding 100 and 1,000 furnished rooms (reading also 4,000), to memory and
// to disk. The file's cost should grow with the rooms: 1,000 rooms within
// 1.5 times ten times the cost of 100, and reading 4,000 within five times
// 1,000. The shapes of one space are related pairwise, so no space below the
// root holds more than ten: ten rooms to a floor, ten floors to a building,
// each floor and building a space of its own. The buildings stand in rows
// about the origin, so that the largest model stays inside the range of a
// Fixed coordinate.
//
// The memory cases come twice: warm, where the 100-room model stays in the
// CPU caches between iterations and the 1,000-room one does not, and cold,
// where every iteration starts with the caches cleared, so that the ratio
// of the two sizes measures the file code rather than the caches.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../model/bench_builders.h"

#include "editing/editor_document.h"
#include "framework/drawing.h"
#include "framework/file.h"
#include "framework/screen_devices.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "model/edits/editable_object.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/undo/undo_group.h"
#include "w16test/session.h"

namespace qc {
namespace {

using bench::F;

constexpr int kRoomsPerFloor = 10;
constexpr int kFloorsPerBuilding = 10;
constexpr double kRoomSide = 400;
constexpr double kStorey = 300;
constexpr int kPiecesPerRoom = 6;
constexpr int kBuildingsPerRow = 5;
constexpr double kStreet = 100;

// The screen the preference records read, and the end of the documents'
// undo groups.
class Surroundings {
 public:
  Surroundings() {
    InitDrawingLayer(w16::HINSTANCE{});
    BuildScreenDevices();
  }
  ~Surroundings() {
    ReleaseUndoList();
    DestroyScreenDevices();
    ShutdownDrawingLayer();
  }
  Surroundings(const Surroundings&) = delete;
  Surroundings& operator=(const Surroundings&) = delete;

 private:
  w16::testing::Session session_;
};

struct DocumentEnder {
  void operator()(EditorDocument* document) const { document->Destroy(); }
};
using DocumentPtr = std::unique_ptr<EditorDocument, DocumentEnder>;

DocumentPtr NewDocument() {
  auto* document = new EditorDocument;
  document->Init(nullptr);
  return DocumentPtr(document);
}

// A box along z on the document's first layer, put into the container.
EditableObject* AddBox(EditorDocument& document, ModelObject& container, double x0, double y0, double z0, double x1,
                       double y1, double z1) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{F(x0), F(y0)}, {F(x0), F(y1)}, {F(x1), F(y1)}, {F(x1), F(y0)}})
    static_cast<void>(outline.ArrayAppend(&p));
  EditableObject* box = NewEditableObject();
  box->Init(document.rootHolder);
  static_cast<void>(MakePrism(*box, AxisZ, kFormPlain, outline, F(z0), F(z1)));
  SetObjectLayer(*box, PointerAt<LayerListItem>(document.LayerList(), 0), 0);
  if (InsertIntoContainer(container, *box) != 0) std::abort();
  return box;
}

void AddSquareFeature(ModelObject& piece, double x, double y) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{0, 0}, {0, F(10)}, {F(10), F(10)}, {F(10), 0}})
    static_cast<void>(outline.ArrayAppend(&p));
  SurfaceFeature* feature = NewInitializedFeature();
  static_cast<void>(MakePolygonFeature(*feature, outline, F(x), F(y)));
  ObjectSurface(piece, 0)->AddFeature(*feature, kInsideSide);
}

// A room at (x, y, z) with its furniture in a row, every other piece with a
// feature on its top.
void AddRoom(EditorDocument& document, ModelObject& floor, double x, double y, double z) {
  EditableObject* room = AddBox(document, floor, x, y, z, x + kRoomSide, y + kRoomSide, z + kStorey - 20);
  for (int i = 0; i < kPiecesPerRoom; ++i) {
    const double px = x + 20 + i * 60;
    EditableObject* piece = AddBox(document, *room, px, y + 20, z, px + 40, y + 80, z + 30 + 10 * i);
    if (i % 2 == 0) AddSquareFeature(*piece, 5, 5);
  }
}

DocumentPtr NewRoomsDocument(int rooms) {
  DocumentPtr document = NewDocument();
  const double floorWidth = kRoomsPerFloor * kRoomSide;
  const double rowStart = -kBuildingsPerRow * (floorWidth + kStreet) / 2;
  const int buildings = rooms / (kRoomsPerFloor * kFloorsPerBuilding);
  for (int b = 0; b < buildings; ++b) {
    const double bx = rowStart + (b % kBuildingsPerRow) * (floorWidth + kStreet);
    const double by = (b / kBuildingsPerRow) * (kRoomSide + kStreet);
    EditableObject* building = AddBox(*document, *document->modelRoot, bx, by, 0, bx + floorWidth, by + kRoomSide,
                                      kFloorsPerBuilding * kStorey);
    for (int f = 0; f < kFloorsPerBuilding; ++f) {
      const double z = f * kStorey;
      EditableObject* floor = AddBox(*document, *building, bx, by, z, bx + floorWidth, by + kRoomSide, z + kStorey);
      for (int r = 0; r < kRoomsPerFloor; ++r) AddRoom(*document, *floor, bx + r * kRoomSide, by, z);
    }
  }
  return document;
}

// Clears the CPU caches of the model by writing over a buffer larger than
// the last-level cache (twice the 32 MiB of the machines measured on).
class CacheEvictor {
 public:
  void Evict() {
    constexpr std::size_t kLine = 64;
    for (std::size_t i = 0; i < buffer_.size(); i += kLine) ++buffer_[i];
    benchmark::DoNotOptimize(buffer_.data());
    benchmark::ClobberMemory();
  }

 private:
  static constexpr std::size_t kBytes = std::size_t{64} << 20;
  std::vector<unsigned char> buffer_ = std::vector<unsigned char>(kBytes);
};

// A private directory for the disk cases, removed at the end.
class ScratchFile {
 public:
  ScratchFile()
      : directory_(std::filesystem::temp_directory_path() / ("rooms_file_bench." + std::to_string(::getpid()))) {
    std::filesystem::create_directories(directory_);
  }
  ~ScratchFile() { std::filesystem::remove_all(directory_); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  std::string Path() const { return (directory_ / "ROOMS.CRV").string(); }

 private:
  std::filesystem::path directory_;
};

void WriteToDisk(EditorDocument& document, const std::string& path) {
  File file;
  FileSetPath(file, path);
  if (file.StreamSetMode(kStreamWrite) != 0 || FileOpenOnDisk(file) != 0 || document.Transfer(file) != 0 ||
      FileClose(file) != 0)
    std::abort();
}

void ReadFromDisk(EditorDocument& document, const std::string& path) {
  File file;
  FileSetPath(file, path);
  if (FileOpenOnDisk(file) != 0 || document.Transfer(file) != 0 || FileClose(file) != 0) std::abort();
}

void BM_WriteRoomsToMemory(benchmark::State& state) {
  const Surroundings surroundings;
  DocumentPtr document = NewRoomsDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Stream out(kStreamWrite);
    if (document->Transfer(out) != 0) std::abort();
  }
}
BENCHMARK(BM_WriteRoomsToMemory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WriteRoomsToMemoryCold(benchmark::State& state) {
  const Surroundings surroundings;
  DocumentPtr document = NewRoomsDocument(static_cast<int>(state.range(0)));
  CacheEvictor evictor;
  for (auto _ : state) {
    state.PauseTiming();
    evictor.Evict();
    state.ResumeTiming();
    Stream out(kStreamWrite);
    if (document->Transfer(out) != 0) std::abort();
  }
}
BENCHMARK(BM_WriteRoomsToMemoryCold)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadRoomsFromMemory(benchmark::State& state) {
  const Surroundings surroundings;
  Stream saved(kStreamWrite);
  if (NewRoomsDocument(static_cast<int>(state.range(0)))->Transfer(saved) != 0) std::abort();
  for (auto _ : state) {
    state.PauseTiming();
    DocumentPtr document = NewDocument();
    if (saved.StreamSetMode(kStreamRead) != 0 || saved.StreamSeek(0) != 0) std::abort();
    state.ResumeTiming();
    if (document->Transfer(saved) != 0) std::abort();
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadRoomsFromMemory)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ReadRoomsFromMemoryCold(benchmark::State& state) {
  const Surroundings surroundings;
  Stream saved(kStreamWrite);
  if (NewRoomsDocument(static_cast<int>(state.range(0)))->Transfer(saved) != 0) std::abort();
  CacheEvictor evictor;
  for (auto _ : state) {
    state.PauseTiming();
    DocumentPtr document = NewDocument();
    if (saved.StreamSetMode(kStreamRead) != 0 || saved.StreamSeek(0) != 0) std::abort();
    evictor.Evict();
    state.ResumeTiming();
    if (document->Transfer(saved) != 0) std::abort();
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadRoomsFromMemoryCold)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_WriteRoomsToDisk(benchmark::State& state) {
  const Surroundings surroundings;
  const ScratchFile scratch;
  DocumentPtr document = NewRoomsDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) WriteToDisk(*document, scratch.Path());
}
BENCHMARK(BM_WriteRoomsToDisk)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadRoomsFromDisk(benchmark::State& state) {
  const Surroundings surroundings;
  const ScratchFile scratch;
  WriteToDisk(*NewRoomsDocument(static_cast<int>(state.range(0))), scratch.Path());
  for (auto _ : state) {
    state.PauseTiming();
    DocumentPtr document = NewDocument();
    state.ResumeTiming();
    ReadFromDisk(*document, scratch.Path());
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadRoomsFromDisk)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qc
