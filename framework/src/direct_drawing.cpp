// The published geometry of the current offscreen, the rasterizer members by
// pixel format, and their selection for an offscreen.
#include "framework/direct_drawing.h"

#include "framework/offscreen.h"
#include "framework/screen_devices.h"

namespace qc {
namespace {

// The pairs are indexed by RasterFormat. The current pair is a copy, so registering a format again
// does not change it before the next selection.
struct DirectDrawingState {
  DirectDrawingTarget target;
  RasterizerPair members[kRasterFormatCount];
  RasterizerPair current;
};

DirectDrawingState& State() {
  // Built on first use, so a registration that runs during static initialization finds it ready.
  static DirectDrawingState state;
  return state;
}

constexpr std::int16_t kFourPlanes = 4;

void ForEachChannelTable(DeviceColorRecord& record, void (*apply)(DynamicArray&)) {
  // A device may lack some of the tables; those are skipped.
  for (DynamicArray* table : {record.redBits.get(), record.greenBits.get(), record.blueBits.get()})
    if (table) apply(*table);
}

}  // namespace

const DirectDrawingTarget& CurrentDirectTarget() { return State().target; }
void PublishDirectTarget(const DirectDrawingTarget& target) { State().target = target; }

// The format follows from the total bits per pixel: 1 plane of 8 bits gives Bits8. Only a total of
// 4 is ambiguous, and there 4 planes of 1 bit give Planar4 and 1 plane of 4 bits gives Packed4. On
// false the output is left unwritten.
bool RasterFormatOf(std::int16_t planes, std::int16_t bitsPerPixel, RasterFormat* format) {
  switch (planes * bitsPerPixel) {
    case 4:
      *format = planes == kFourPlanes ? RasterFormat::Planar4 : RasterFormat::Packed4;
      return true;
    case 8:
      *format = RasterFormat::Bits8;
      return true;
    case 16:
      *format = RasterFormat::Bits16;
      return true;
    case 24:
      *format = RasterFormat::Bits24;
      return true;
    case 32:
      *format = RasterFormat::Bits32;
      return true;
    default:
      return false;
  }
}

void RegisterRasterizers(RasterFormat format, const RasterizerPair& pair) {
  // A later registration for the same format replaces the earlier one.
  State().members[static_cast<int>(format)] = pair;
}

const RasterizerPair& CurrentRasterizers() { return State().current; }

void LockColorTables(Q_Offscreen& port) {
  // The flag allows one lock per port, so repeated calls stay matched by the single unlock in
  // ReleaseColorTables.
  if (port.colorTablesLocked_ || !port.colorDevice || !port.colorDevice->redBits) return;
  ForEachChannelTable(*port.colorDevice, [](DynamicArray& table) { table.ArrayLock(); });
  port.colorTablesLocked_ = true;
}

void ReleaseColorTables(Q_Offscreen& port) {
  if (!port.colorTablesLocked_) return;
  if (port.colorDevice) ForEachChannelTable(*port.colorDevice, [](DynamicArray& table) { table.ArrayUnlock(); });
  port.colorTablesLocked_ = false;
}

// Returns 1 only when a registered pair has become current. On 0 the previous pair stays in place,
// so callers must go by the result and not by CurrentRasterizers.
std::int16_t SelectRasterizers(Q_Offscreen& port) {
  if (port.isDevice) {
    // A device keeps its own tables and draws through GDI.
    LockColorTables(port);
    return 0;
  }
  // The old tables are unlocked while colorDevice still points to them; once the pointer changes
  // they could no longer be found.
  ReleaseColorTables(port);
  port.colorDevice = nullptr;
  if (!port.directAccess) return 0;
  Q_Offscreen* device = FindLargestDevice();
  if (!device || !device->directAccess) return 0;
  // Borrowed from the device, which keeps ownership; the tables stay locked until the next
  // selection or release.
  port.colorDevice = device->deviceColors.get();
  LockColorTables(port);

  RasterFormat format{};
  if (!RasterFormatOf(port.planes, port.bitsPerPixel, &format)) return 0;
  const RasterizerPair& member = State().members[static_cast<int>(format)];
  // A format whose member is not registered selects nothing, so no empty
  // entry is ever called.
  if (!member.fillPolygon || !member.fillRegionPolygon) return 0;
  State().current = member;
  return 1;
}

}  // namespace qc
