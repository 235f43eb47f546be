// The colour cube, its nearest-level tables, the cube dither and the program
// palette.
#include <algorithm>
#include <array>
#include <vector>

#include "framework/color_matching.h"
#include "framework/typed_array.h"

namespace qc {

namespace {

// Builds a fixed cube of colours once, finds the cube entry nearest to a colour through
// per-channel tables, and turns the cube into a palette that can be realized on a window. The
// cube, the tables and the palette handle live in one shared state. The lookups build the cube on
// demand, but RealizeProgramPalette does nothing until BuildProgramPalette has made the palette.
// Freeing drops the cube and the palette, and later calls build them again.
constexpr int kChannelValues = 256;
constexpr std::uint16_t kLogPaletteVersion = 0x300;
constexpr std::int32_t kMaxChannel = 0xFFFF;

struct CubeState {
  DynamicArray* cube = nullptr;  // kCubeSize RGBColor entries
  // The cube-index contribution of a channel's high byte.
  std::array<std::uint8_t, kChannelValues> redTable{}, greenTable{}, blueTable{};
  w16::HPALETTE palette{};
};

CubeState& Cube() {
  static CubeState state;
  return state;
}

// The level nearest to a high byte: between two neighbouring levels a > b
// the midpoint (a + b) / 2 still takes b.
int NearestLevel(int v) {
  // Relies on the levels being stored from high to low; the last one that passes wins. Between
  // levels 200 and 100, a value of 150 takes the lower and 151 the higher.
  int level = 0;
  for (int k = 1; k < kCubeLevels; ++k) {
    int above = kCubeLevelValues[k - 1] >> 8;
    int below = kCubeLevelValues[k] >> 8;
    if (v <= (above + below) / 2) level = k;
  }
  return level;
}

const RGBColor& CubeEntry(int index) {
  return static_cast<const RGBColor*>(Cube().cube->ArrayData())[index];
}

// False means the cube could not be allocated, and CubeEntry must not be called then.
bool EnsureCube() {
  BuildColorCube();
  return Cube().cube != nullptr && Cube().cube->ArrayData() != nullptr;
}

}  // namespace

void BuildColorCube() {
  CubeState& s = Cube();
  if (s.cube) return;
  s.cube = new (std::nothrow) DynamicArray(kCubeSize, sizeof(RGBColor), 1);
  // A failed build leaves the pointer null, so the next call tries again instead of using a cube
  // without data.
  if (!s.cube || !s.cube->ArrayData()) {
    delete s.cube;
    s.cube = nullptr;
    return;
  }
  for (int r = 0; r < kCubeLevels; ++r)
    for (int g = 0; g < kCubeLevels; ++g)
      for (int b = 0; b < kCubeLevels; ++b) {
        const RGBColor c{kCubeLevelValues[r], kCubeLevelValues[g], kCubeLevelValues[b]};
        ArrayAt<RGBColor>(*s.cube, r * kCubeLevels * kCubeLevels + g * kCubeLevels + b) = c;
      }
  // The tables hold levels already multiplied by their place in the index, so a lookup is just
  // three reads and two additions. The weights must match the r, g, b order used to fill the cube
  // above.
  for (int v = 0; v < kChannelValues; ++v) {
    int k = NearestLevel(v);
    s.redTable[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(k * kCubeLevels * kCubeLevels);
    s.greenTable[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(k * kCubeLevels);
    s.blueTable[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(k);
  }
}

// Each channel is matched on its own by its high byte. If the cube was never built the tables are
// still zero and the result is 0.
int NearestCubeIndex(const RGBColor& c) {
  BuildColorCube();
  const CubeState& s = Cube();
  return s.redTable[c.red >> 8] + s.greenTable[c.green >> 8] + s.blueTable[c.blue >> 8];
}

// An index out of range or a missing cube gives black, so the caller always gets a defined colour.
void CubeColor(RGBColor* colour, int index) {
  if (!colour) return;
  *colour = {};
  if (index >= 0 && index < kCubeSize && EnsureCube()) *colour = CubeEntry(index);
}

// Picks four cube entries in turn, steering each by the error built up so far. A null output
// pointer skips only the store; its pick still counts towards the error.
void DitherColorToCube(const RGBColor& colour, int* a, int* b, int* c, int* d) {
  int* picks[4] = {a, b, c, d};
  const std::int32_t target[3] = {colour.red, colour.green, colour.blue};
  std::int32_t error[3] = {0, 0, 0};
  RGBColor current = colour;
  for (int* pick : picks) {
    int index = NearestCubeIndex(current);
    RGBColor got{};
    CubeColor(&got, index);
    const std::int32_t shown[3] = {got.red, got.green, got.blue};
    std::uint16_t next[3];
    for (int i = 0; i < 3; ++i) {
      // With a target of 100 and 80 shown, the error is 20 and the next colour sought is 120.
      error[i] += target[i] - shown[i];
      // Without the clamp a sum below 0 or above 0xFFFF would wrap in 16 bits and turn a dark
      // colour bright, or the reverse.
      next[i] = static_cast<std::uint16_t>(std::clamp(target[i] + error[i], std::int32_t{0}, kMaxChannel));
    }
    current = {next[0], next[1], next[2]};
    if (pick) *pick = index;
  }
}

int BuildProgramPalette(w16::HINSTANCE) {
  CubeState& s = Cube();
  if (!EnsureCube()) return 0;
  if (w16::IsNull(s.palette)) {
    // LOGPALETTE holds one entry; the block has room for all of them.
    std::vector<std::uint8_t> block(sizeof(w16::LOGPALETTE) + (kCubeSize - 1) * sizeof(w16::PALETTEENTRY));
    auto* logPalette = reinterpret_cast<w16::LOGPALETTE*>(block.data());
    logPalette->palVersion = kLogPaletteVersion;
    logPalette->palNumEntries = kCubeSize;
    w16::PALETTEENTRY* entries = logPalette->palPalEntry;
    for (int i = 0; i < kCubeSize; ++i) {
      const RGBColor& c = CubeEntry(i);
      // Palette entry i is cube entry i, so an index from NearestCubeIndex is also an index into
      // this palette.
      entries[i] = {static_cast<w16::BYTE>(c.red >> 8), static_cast<w16::BYTE>(c.green >> 8),
                                    static_cast<w16::BYTE>(c.blue >> 8), 0};
    }
    s.palette = w16::CreatePalette(logPalette);
  }
  // The null window makes GetDC return the screen's device context. This step runs on each call,
  // even when the palette already exists.
  return RealizeProgramPalette(w16::HWND{});
}

int RealizeProgramPalette(w16::HWND window) {
  CubeState& s = Cube();
  if (w16::IsNull(s.palette)) return 0;
  w16::HDC dc = w16::GetDC(window);
  w16::HPALETTE old = w16::SelectPalette(dc, s.palette, w16::FALSE);
  int changed = static_cast<int>(w16::RealizePalette(dc));
  // The previous palette goes back before the context is released, so the program palette is not
  // left selected in it.
  w16::SelectPalette(dc, old, w16::TRUE);
  w16::ReleaseDC(window, dc);
  return changed;
}

void FreeProgramPalette() {
  CubeState& s = Cube();
  if (!w16::IsNull(s.palette)) w16::DeleteObject(s.palette);
  // Clearing both handles lets a later BuildProgramPalette start afresh and makes a second call
  // here harmless.
  s.palette = w16::HPALETTE{};
  delete s.cube;
  s.cube = nullptr;
}

w16::HPALETTE ProgramPalette() { return Cube().palette; }

}  // namespace qc
