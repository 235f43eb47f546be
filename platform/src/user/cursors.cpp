/*
 * Keeps the records behind cursor handles in one table, built on first use. System cursors fill
 * the first handles in the order of their id list, so SystemCursor can compute a handle without
 * searching the table. LoadCursor either returns one of those or builds a record from a CUR
 * resource, and DestroyCursor removes only the latter kind.
 */
#include "user/cursors.h"

#include <memory>

#include "resources/resource_lookup.h"
#include "user/user_state.h"

namespace w16 {

namespace detail {

namespace {

// The position in this list fixes the handle: 32512 gets the first of the range and 32514 the
// first plus 2. AddSystemCursors and SystemCursor both rely on this order.
constexpr WORD kSystemCursorIds[] = {32512, 32513, 32514, 32515, 32640, 32642, 32643, 32644, 32645};

void AddSystemCursors(HandleTable<CursorRecord>& table) {
  std::uint16_t value = kIconCursorHandles.first;
  for (WORD id : kSystemCursorIds) {
    auto record = std::make_unique<CursorRecord>();
    record->id = id;
    record->system = true;
    record->hotSpot = id == 32512 ? POINT{0, 0} : POINT{16, 16};
    table.AddAt(value++, std::move(record));
  }
}

// A CUR file: a 6-byte header (reserved, type 2, count) and 16-byte entries
// whose bytes 4..7 hold the hot spot, little-endian.
bool ReadHotSpot(const BYTE* data, DWORD size, POINT* hot) {
  // 22 bytes are the header and one entry, which covers the reads up to byte 13. A count of zero
  // is refused, and only the first entry's hot spot is used.
  if (!data || size < 22 || data[2] != 2 || data[3] != 0 || (data[4] | data[5]) == 0) return false;
  hot->x = data[10] | (data[11] << 8);
  hot->y = data[12] | (data[13] << 8);
  return true;
}

}  // namespace

HandleTable<CursorRecord>& Cursors() {
  // The table is allocated once and never deleted, so it stays usable during the program's exit.
  static HandleTable<CursorRecord>* table = [] {
    auto* t = new HandleTable<CursorRecord>(kIconCursorHandles);
    AddSystemCursors(*t);
    return t;
  }();
  return *table;
}

const CursorRecord* FindCursor(HCURSOR cursor) { return Cursors().Get(HandleWord(cursor)); }

HCURSOR SystemCursor(WORD id) {
  for (std::size_t i = 0; i < sizeof kSystemCursorIds / sizeof kSystemCursorIds[0]; ++i) {
    if (kSystemCursorIds[i] == id) return HCURSOR{static_cast<std::uint16_t>(kIconCursorHandles.first + i)};
  }
  return HCURSOR{};
}

void ResetCursors() {
  Cursors().Reset();
  // The system cursors go back in at the same handles as before, as SystemCursor's arithmetic
  // expects.
  AddSystemCursors(Cursors());
}

}  // namespace detail

using namespace detail;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (!name) return HCURSOR{};
  if (IsNull(instance)) {
    // Without an instance the name must be an integer id; a string name gives a null handle.
    return IS_INTRESOURCE(name) ? SystemCursor(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)))
                                : HCURSOR{};
  }
  const ResourceEntry* entry = FindResourceEntry(RT_CURSOR, name);
  POINT hot{};
  if (!entry || !ReadHotSpot(entry->data, entry->size, &hot)) return HCURSOR{};
  auto record = std::make_unique<CursorRecord>();
  record->id = IS_INTRESOURCE(name) ? static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)) : 0;
  record->hotSpot = hot;
  auto image = std::make_unique<IconImage>();
  // An unreadable image doesn't fail the load: the record keeps its hot spot and a null image.
  if (ReadIconFile(entry->data, entry->size, IconFileKind::Cursor, image.get())) record->image = std::move(image);
  return HCURSOR{Cursors().Add(std::move(record))};
}

BOOL DestroyCursor(HCURSOR cursor) {
  const CursorRecord* c = FindCursor(cursor);
  if (!c) return FALSE;
  if (c->system) return TRUE;  // system cursors are not freed
  // Both places that may still hold the handle are cleared before the record goes, so neither is
  // left with a dead one.
  if (User().cursor == cursor) SetCursorInternal(HCURSOR{});
  if (User().programCursor == cursor) User().programCursor = HCURSOR{};
  Cursors().Remove(HandleWord(cursor));
  return TRUE;
}

}  // namespace w16
