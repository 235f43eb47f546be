// Cost of making a texture's picture ready for the walk view: a 1000 x 1000
// 24-bit BMP file read, enlarged to its 1024 x 1024 level and turned into
// colour-cube indices.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/drawing.h"
#include "framework/screen_devices.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "settings/bmp_picture_file.h"
#include "w16test/session.h"

namespace qc {
namespace {

// Writes a ramp picture to a temporary directory, attaches it to one texture entry, then times
// loading it, asking for frame 0 and unloading it. Setup and teardown stay outside the timed loop.
// The drawing layer, screen devices, texture manager and BMP reader are put in place before the
// entry is made, and taken down after it is destroyed.
constexpr int kSide = 1000;

// Low byte first, as BMP wants: 0x4D42 goes out as 42 4D, the letters "BM".
void Put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A colour ramp, so that the cube lookups see many colours.
std::vector<unsigned char> RampBmp() {
  // 3000 bytes a row. The pixel loop writes no padding, so a side such as 1001 (3003 bytes) would
  // need some added.
  const unsigned row = kSide * 3;  // a multiple of 4 already
  std::vector<unsigned char> b;
  Put16(b, 0x4D42);
  Put32(b, 54 + row * kSide);
  Put32(b, 0);
  Put32(b, 54);
  for (unsigned v : {40u, unsigned(kSide), unsigned(kSide)}) Put32(b, v);
  Put16(b, 1);
  Put16(b, 24);
  // Uncompressed, with the remaining fields left at zero: these 24 bytes complete the 40-byte info
  // header.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Blue comes first in a 24-bit BMP. The largest value is 999 * 255 / 1000 = 254, so the cast
      // loses nothing.
      b.push_back(static_cast<unsigned char>(x * 255 / kSide));
      b.push_back(static_cast<unsigned char>(y * 255 / kSide));
      b.push_back(static_cast<unsigned char>((x + y) * 127 / kSide));
    }
  return b;
}

void BM_LoadBmpTexture(benchmark::State& state) {
  w16::testing::Session session;
  InitDrawingLayer(w16::HINSTANCE{});
  BuildScreenDevices();
  TextureManager manager;
  if (CreateTextureManager(manager) != 0) std::abort();
  SetTextureManager(&manager);
  InstallBmpPictureReader();
  char pattern[] = "/tmp/bench_texture_XXXXXX";
  const std::string directory = mkdtemp(pattern);
  {
    // The inner block frees these 3 MB before timing starts.
    const std::vector<unsigned char> bytes = RampBmp();
    std::FILE* f = std::fopen((directory + "/ramp.bmp").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  TextureTable table;
  TextureEntry* entry = NewTextureEntry(table);
  if (SetTextureImageFromSpec(*entry, FileSpec{directory + "/", "ramp", "bmp"}) != 0) {
    state.SkipWithError("the picture could not be attached");
  } else {
    for (auto _ : state) {
      if (LoadTextureEntryImage(*entry) != 0) {
        state.SkipWithError("the picture could not be loaded");
        break;
      }
      benchmark::DoNotOptimize(TextureEntryImageFrame(*entry, 0));
      // Unloading each turn makes the next one load afresh; its cost is part of the time.
      UnloadTextureEntryImage(*entry);
    }
  }
  DestroyTextureEntry(entry);
  std::filesystem::remove_all(directory);
  SetBmpFileReader(nullptr);
  SetTextureManager(nullptr);
  DestroyTextureManager(manager);
  DestroyScreenDevices();
  ShutdownDrawingLayer();
}
BENCHMARK(BM_LoadBmpTexture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qc
