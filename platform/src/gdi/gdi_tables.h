// The handle tables of GDI objects and DCs, and the creation counters of the
// failure injection.
#pragma once

#include <array>
#include <optional>

#include "gdi/dc_internal.h"
#include "gdi/objects.h"
#include "handle_table.h"

namespace w16::detail {

struct GdiTables {
  HandleTable<GdiObject> objects{kGdiHandles};
  HandleTable<DeviceContext> dcs{kDcHandles};
  std::array<unsigned long, static_cast<std::size_t>(CreationKind::Count)> failNth{};
  std::array<unsigned long, static_cast<std::size_t>(CreationKind::Count)> creations{};
};

GdiTables& Tables();

// The format of a planes x bits pair, if it is one the layer makes.
std::optional<PixelFormat> FormatFor(UINT planes, UINT bitsPerPixel);
// A zeroed bitmap; width or height 0 gives a 1 x 1 monochrome one; 0 on
// failure.
HBITMAP NewBitmap(int width, int height, PixelFormat format);

}  // namespace w16::detail
