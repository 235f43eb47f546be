/*
 * Keeps one program-wide set of function pointers that make window contents, looked up by content
 * kind, along with the hand-over function of the depth ruler. Callers register a maker first and
 * fetch it later; until then the lookup gives null. Separately, it numbers views through a table
 * the caller owns, where a used slot holds its own position and a free one holds -1, and builds
 * view geometry carrying such a number.
 */
#include "editing/window_factory.h"

#include <new>

#include "framework/dynamic_array.h"

namespace qc {

namespace {

constexpr std::int16_t kFreeViewIndex = -1;

struct Makers {
  WindowContentMaker viewWindow = nullptr;
  WindowContentMaker surfaceEditor = nullptr;
  WindowContentMaker tumbleEditor = nullptr;
  WindowContentMaker lightEditor = nullptr;
  DepthRulerHandOver depthRulerHandOver = nullptr;
};

// Built on the first call, so a maker can be registered even during static initialisation.
Makers& TheMakers() {
  static Makers makers;
  return makers;
}

// An unknown kind gives null, which makes registering do nothing and looking up return null.
WindowContentMaker* MakerSlot(std::int16_t contentKind) {
  Makers& makers = TheMakers();
  switch (contentKind) {
    case kKindViewWindow:
      return &makers.viewWindow;
    case kKindSurfaceEditor:
      return &makers.surfaceEditor;
    case kKindTumbleEditor:
      return &makers.tumbleEditor;
    case kKindLightingEditor:
      return &makers.lightEditor;
    default:
      return nullptr;
  }
}

std::int16_t EntryAt(const DynamicArray& table, std::int32_t i) {
  std::int16_t entry = 0;
  static_cast<void>(table.ArrayGetAt(i, &entry));  // within the count
  return entry;
}

}  // namespace

void SetWindowContentMaker(std::int16_t contentKind, WindowContentMaker maker) {
  if (WindowContentMaker* slot = MakerSlot(contentKind)) *slot = maker;
}

WindowContentMaker WindowContentMakerFor(std::int16_t contentKind) {
  const WindowContentMaker* slot = MakerSlot(contentKind);
  return slot != nullptr ? *slot : nullptr;
}

void SetDepthRulerHandOver(DepthRulerHandOver handOver) { TheMakers().depthRulerHandOver = handOver; }

DepthRulerHandOver TheDepthRulerHandOver() { return TheMakers().depthRulerHandOver; }

// Reuses the lowest free slot before growing: a table of 0, -1, 2 gives 1, and a table of 0, 1, 2
// gives 3. A failed append gives -1.
std::int16_t TakeViewIndex(DynamicArray& table) {
  for (std::int32_t i = 0; i < table.ArrayCount(); ++i) {
    if (EntryAt(table, i) != kFreeViewIndex) continue;
    auto index = static_cast<std::int16_t>(i);
    static_cast<void>(table.ArraySetAt(i, &index));  // within the count
    return index;
  }
  auto index = static_cast<std::int16_t>(table.ArrayCount());
  return table.ArrayAppend(&index) < 0 ? kFreeViewIndex : index;
}

// The slot is marked, not removed, so the other views keep their numbers.
void FreeViewIndex(DynamicArray& table, std::int16_t index) {
  if (index < 0 || index >= table.ArrayCount()) return;
  std::int16_t free = kFreeViewIndex;
  static_cast<void>(table.ArraySetAt(index, &free));  // within the count
}

void ViewGeometryDeleter::operator()(ViewGeometry* g) const { delete g; }

ViewGeometryPtr MakeViewGeometryTemplate(DynamicArray* viewIndexTable) {
  ViewGeometryPtr g(new (std::nothrow) ViewGeometry{});
  if (g == nullptr) return nullptr;
  InitViewFlags(*g);
  if (viewIndexTable == nullptr) return g;
  const std::int16_t index = TakeViewIndex(*viewIndexTable);
  // No number means no geometry; the smart pointer frees the one just made.
  if (index < 0) return nullptr;
  SetViewIndex(*g, index);
  return g;
}

}  // namespace qc
