// Cursors: the system cursors at fixed handles at the start of the icon and
// cursor range, and the program's cursors made from its CUR resources.
#pragma once

#include <memory>

#include "handle_table.h"
#include "user/icon_image.h"
#include "w16/types.h"

namespace w16::detail {

struct CursorRecord {
  WORD id = 0;          // the system id (IDC_...) or the resource id
  bool system = false;  // never freed
  POINT hotSpot{};
  // A program cursor's image; null for system cursors (the host has its own)
  // and for a file whose image cannot be read (shown as the arrow).
  std::unique_ptr<IconImage> image;
};

HandleTable<CursorRecord>& Cursors();
// The record of a live cursor handle, or null.
const CursorRecord* FindCursor(HCURSOR cursor);
HCURSOR SystemCursor(WORD id);
// Forgets the program's cursors (harness sessions).
void ResetCursors();

}  // namespace w16::detail
