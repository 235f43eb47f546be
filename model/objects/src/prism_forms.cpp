// Form, level and outline changes of a prism, with the surface list kept on
// its faces: entries are inserted empty or discarded (unlinked and freed) at
// the faces that appear or go. Each change ends with a rebuild and stands
// even when that rebuild cannot make the vertices: the prism then has no
// faces until its next rebuild.
#include <utility>

#include "model/objects/object_faces.h"
#include "model/objects/prism.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"

namespace qc {

namespace {

bool IsPrism(const ModelObject& object) { return object.kind == kKindPrism; }

bool TopIsExtent0(const ModelObject& object) { return object.extent0 > object.extent1; }

// Entry edits line up with the faces only when the list covers them all.
bool PrepareSurfaceList(ModelObject& object) {
  if (object.surfaces == nullptr) return false;
  PadSurfaceSlots(object);
  return true;
}

void DiscardEntries(ModelObject& object, std::int32_t index, std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) DiscardSurfaceEntry(object, index);
}

}  // namespace

void ChangePlainForm(ModelObject& object, bool toPlain) {
  if (!IsPrism(object)) return;
  const std::int32_t faces = ShapeFaceCount(object);
  if (PrepareSurfaceList(object)) {
    if (toPlain) {
      // Without room for the new cap's entry the prism keeps its form.
      if (InsertEmptySurfaceEntries(object, TopIsExtent0(object) ? 0 : faces, 1) != kArrayOk) return;
    } else {
      DiscardSurfaceEntry(object, TopIsExtent0(object) ? 0 : faces - 1);
    }
  }
  object.form = toPlain ? kFormPlain : kFormPointed;
  object.levels = 1;
}

void ChangeDoubleForm(ModelObject& object, bool toDouble) {
  if (!IsPrism(object)) return;
  const std::int32_t faces = ShapeFaceCount(object);
  if (PrepareSurfaceList(object)) {
    // The entries are inserted before the old ones go, so that a list that
    // cannot grow leaves the prism as it was.
    if (toDouble) {
      const std::int32_t cap = TopIsExtent0(object) ? faces - 1 : 0;
      if (InsertEmptySurfaceEntries(object, cap, faces - 1) != kArrayOk) return;
      DiscardSurfaceEntry(object, cap + faces - 1);
    } else {
      const std::int32_t at = TopIsExtent0(object) ? faces / 2 : 0;
      if (InsertEmptySurfaceEntries(object, at, 1) != kArrayOk) return;
      DiscardEntries(object, at + 1, faces / 2);
    }
  }
  if (toDouble) {
    object.form = object.form == kFormRounded ? kFormDoubleRounded : kFormDoublePointed;
  } else {
    object.form = object.form == kFormDoubleRounded ? kFormRounded : kFormPointed;
  }
}

void ChangePrismLevels(ModelObject& object, std::int16_t newLevels) {
  if (!IsPrism(object) || object.form == kFormPlain) return;
  if (newLevels < 1) newLevels = 1;
  const std::int32_t n = OutlineCount(object);
  const std::int32_t levels = PrismLevels(object);
  const bool both = PrismIsDouble(object);
  const bool fromEnd = TopIsExtent0(object) || both;
  if (PrepareSurfaceList(object)) {
    // The rows next to the full-size ring come and go.
    std::int32_t d = n * (newLevels - levels);
    std::int32_t p = fromEnd ? levels * n : 1;
    if (d < 0) {
      if (fromEnd) p += d;
      d = -d;
    }
    if (both) d *= 2;
    if (newLevels > levels) {
      if (InsertEmptySurfaceEntries(object, p, d) != kArrayOk) return;
    } else {
      DiscardEntries(object, p, d);
    }
  }
  object.levels = newLevels;
  if (newLevels == 1) {
    object.form = both ? kFormDoublePointed : kFormPointed;
  } else {
    object.form = both ? kFormDoubleRounded : kFormRounded;
  }
}

void SetPrismForm(ModelObject& object, std::uint8_t form, std::int16_t levels) {
  if (!IsPrism(object) || !IsPrismForm(form)) return;
  const bool plain = form == kFormPlain;
  const bool twoEnds = form == kFormDoublePointed || form == kFormDoubleRounded;
  const std::int16_t target = FormLevels(form, levels);
  // Each step moves one of (plain, double, levels) toward the target; five
  // steps always suffice.
  for (int step = 0; step < 5; ++step) {
    const bool isPlain = object.form == kFormPlain;
    const bool isDouble = PrismIsDouble(object);
    const std::int16_t own = PrismLevels(object);
    if (isPlain == plain && isDouble == twoEnds && own == target) break;
    if (isPlain && !plain) {
      ChangePlainForm(object, false);
    } else if (!isDouble && twoEnds) {
      ChangeDoubleForm(object, true);
    } else if (own != target) {
      ChangePrismLevels(object, target);
    } else if (isDouble && !twoEnds) {
      ChangeDoubleForm(object, false);
    } else {
      ChangePlainForm(object, true);
    }
  }
  object.levels = target;
  static_cast<void>(object.RebuildAll());  // the change stands either way
}

void SetRoundedLevels(ModelObject& object, std::int16_t levels) {
  if (IsPrismForm45(object)) SetPrismForm(object, object.form, levels);
}

void OffsetPrismExtents(ModelObject& object, Fixed d0, Fixed d1) {
  if (!IsPrism(object)) return;
  object.extent0 = FixedAdd(object.extent0, d0);
  object.extent1 = FixedAdd(object.extent1, d1);
  static_cast<void>(object.RebuildAll());  // the change stands either way
}

void OffsetPrismParameters(ModelObject& object, Fixed a, Fixed b, Fixed c, Fixed d) {
  if (!IsPrism(object)) return;
  object.cap0Offset = {FixedAdd(object.cap0Offset.x, a), FixedAdd(object.cap0Offset.y, b)};
  object.cap1Offset = {FixedAdd(object.cap1Offset.x, c), FixedAdd(object.cap1Offset.y, d)};
  static_cast<void>(object.RebuildAll());  // the change stands either way
}

void SwapPrismEnds(ModelObject& object) {
  if (!IsPrism(object)) return;
  if ((object.form == kFormPointed || object.form == kFormRounded) && PrepareSurfaceList(object)) {
    // The flat cap's surface goes with the cap to the other end of the list.
    const std::int32_t faces = ShapeFaceCount(object);
    const std::int32_t cap = TopIsExtent0(object) ? faces - 1 : 0;
    Surface* surface = PointerAt<Surface>(object.surfaces, cap);
    // The entry moves within the list: its removal leaves the room to put it back.
    if (object.surfaces->ArrayRemoveAt(cap) != kArrayOk) return;
    static_cast<void>(InsertValue(*object.surfaces, faces - 1 - cap, surface));
  }
  std::swap(object.extent0, object.extent1);
  std::swap(object.cap0Offset, object.cap1Offset);
  static_cast<void>(object.RebuildAll());  // the change stands either way
}

void InsertOutlinePoint(ModelObject& object, std::int32_t index, FixedPoint point) {
  const std::int32_t n = OutlineCount(object);
  // A point beyond what a file can hold is refused.
  if (!IsPrism(object) || index < 0 || index > n || n >= kMaxWordCount) return;
  const std::int32_t split = index == n ? 0 : index;
  const bool list = PrepareSurfaceList(object);
  // The room for the point and its faces' entries comes first, so that the
  // edit is whole or refused.
  if (ArrayReserve(*object.outline, 1) != kArrayOk ||
      (list && ArrayReserve(*object.surfaces, SideRowCount(object)) != kArrayOk))
    return;
  for (std::int32_t row = SideRowCount(object) - 1; row >= 0; --row) {
    // The edge that is split loses its links.
    UnlinkSurface(object, SideFaceIndex(object, split, row), nullptr, -1, kAnyLinkKind);
    if (list) static_cast<void>(InsertEmptySurfaceEntries(object, SideFaceIndex(object, index, row), 1));
  }
  static_cast<void>(InsertValue(*object.outline, index, point));
  static_cast<void>(object.RebuildAll());  // the change stands either way
}

void DeleteOutlinePoint(ModelObject& object, std::int32_t index) {
  const std::int32_t n = OutlineCount(object);
  if (!IsPrism(object) || index < 0 || index >= n || n <= 3) return;
  const std::int32_t next = index + 1 == n ? 0 : index + 1;
  const bool list = PrepareSurfaceList(object);
  for (std::int32_t row = SideRowCount(object) - 1; row >= 0; --row) {
    const std::int32_t face = SideFaceIndex(object, index, row);
    UnlinkSurface(object, face, nullptr, -1, kAnyLinkKind);
    UnlinkSurface(object, SideFaceIndex(object, next, row), nullptr, -1, kAnyLinkKind);
    if (list) DiscardSurfaceEntry(object, face);
  }
  static_cast<void>(object.outline->ArrayRemoveAt(index));  // the index was checked
  static_cast<void>(object.RebuildAll());  // the change stands either way
}

void AppendOutlinePoints(ModelObject& object, std::int32_t count) {
  const std::int32_t n = OutlineCount(object);
  if (!IsPrism(object) || count < 0 || n == 0 || count > kMaxWordCount - n) return;
  const FixedPoint last = ArrayAt<FixedPoint>(*object.outline, n - 1);
  const bool list = PrepareSurfaceList(object);
  // As for one point: all the room first, or no edit.
  if (ArrayReserve(*object.outline, count) != kArrayOk ||
      (list && ArrayReserve(*object.surfaces, SideRowCount(object) * count) != kArrayOk))
    return;
  for (std::int32_t k = 0; k < count; ++k) {
    if (list) {
      for (std::int32_t row = SideRowCount(object) - 1; row >= 0; --row)
        static_cast<void>(InsertEmptySurfaceEntries(object, SideFaceIndex(object, n, row), 1));
    }
    static_cast<void>(InsertValue(*object.outline, n, last));
  }
}

void DeleteOutlinePoints(ModelObject& object, std::int32_t count) {
  const std::int32_t n = OutlineCount(object);
  if (!IsPrism(object) || count < 0 || count > n - 3) return;
  const std::int32_t first = n - count;
  const bool list = PrepareSurfaceList(object);
  for (std::int32_t k = 0; k < count; ++k) {
    if (list) {
      for (std::int32_t row = SideRowCount(object) - 1; row >= 0; --row)
        DiscardSurfaceEntry(object, SideFaceIndex(object, first, row));
    }
    static_cast<void>(object.outline->ArrayRemoveAt(first));  // first stays below the count
  }
}

void MoveOutlinePoint(ModelObject& object, std::int32_t index, Fixed du, Fixed dv) {
  if (!IsPrism(object) || index < 0 || index >= OutlineCount(object)) return;
  FixedPoint& p = ArrayAt<FixedPoint>(*object.outline, index);
  p = {FixedAdd(p.x, du), FixedAdd(p.y, dv)};
  static_cast<void>(object.RebuildAll());  // the change stands either way
}

void MoveOutlineEdge(ModelObject& object, std::int32_t index, Fixed du, Fixed dv) {
  const std::int32_t n = OutlineCount(object);
  if (!IsPrism(object) || index < 0 || index >= n) return;
  for (const std::int32_t i : {index, index + 1 == n ? 0 : index + 1}) {
    FixedPoint& p = ArrayAt<FixedPoint>(*object.outline, i);
    p = {FixedAdd(p.x, du), FixedAdd(p.y, dv)};
  }
  static_cast<void>(object.RebuildAll());  // the change stands either way
}

}  // namespace qc
