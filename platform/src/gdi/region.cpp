// The region calls.
#include "gdi/dc_internal.h"

namespace w16 {

using namespace detail;

int SelectClipRgn(HDC hdc, HRGN hrgn) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !IsNull(hrgn)) return ERROR;
  dc->clipRegion.reset();
  return SIMPLEREGION;
}

int SelectObject(HDC hdc, HRGN region) { return SelectClipRgn(hdc, region); }

}  // namespace w16
