// Prism counts, face order, the vertex builders and the faces.
#include "model/objects/prism.h"

#include "geometry/plane_geometry.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"

namespace qc {

namespace {

bool IsPrism(const ModelObject& object) { return object.kind == kKindPrism; }

FixedPoint Add(FixedPoint a, FixedPoint b) { return {FixedAdd(a.x, b.x), FixedAdd(a.y, b.y)}; }

FixedPoint Sub(FixedPoint a, FixedPoint b) { return {FixedSub(a.x, b.x), FixedSub(a.y, b.y)}; }

FixedPoint Half(FixedPoint p) { return {FixedDiv(p.x, 2 * FixedOne), FixedDiv(p.y, 2 * FixedOne)}; }

// Takes the divisor as a fixed-point number, so a whole count has to be multiplied by FixedOne
// before it is passed in.
FixedPoint DivideByLevels(FixedPoint p, Fixed levels) { return {FixedDiv(p.x, levels), FixedDiv(p.y, levels)}; }

// The top end is the one with the greater extent (extent1 when equal).
bool TopIsExtent0(const ModelObject& object) { return object.extent0 > object.extent1; }

// Returns a reference into the outline array itself, with no range check here; callers keep i
// between 0 and OutlineCount - 1.
const FixedPoint& PointAt(const ModelObject& object, std::int32_t i) { return ArrayAt<FixedPoint>(*object.outline, i); }

// Writes the outline scaled and moved as one ring at vertex `start`.
void StoreOutlineRing(ModelObject& object, std::int32_t start, FixedPoint offset, Fixed height, Fixed scale) {
  const std::int32_t n = OutlineCount(object);
  for (std::int32_t i = 0; i < n; ++i) {
    const FixedPoint& p = PointAt(object, i);
    const FixedPoint q{FixedAdd(FixedMul(p.x, scale), offset.x), FixedAdd(FixedMul(p.y, scale), offset.y)};
    // The vertices array must already have its final count, since this writes by index and does
    // not grow it.
    ArrayAt<FixedVector3>(*object.vertices, start + i) = AxisPoint(object.axis, q.x, q.y, height);
  }
}

// Appends a face's index list to `indices` (emptied first), which has room
// for them (BuildPrismFaces reserves it).
void SetIndices(DynamicArray& indices, std::initializer_list<std::int32_t> values) {
  static_cast<void>(indices.ArraySetCount(0));
  for (const std::int32_t v : values) static_cast<void>(AppendValue(indices, static_cast<std::int16_t>(v)));
}

}  // namespace

// The three cases are cyclic shifts of (u, v, h), not swaps, so the handedness is the same for
// every axis and a winding chosen in the outline plane holds for all three.
FixedVector3 AxisPoint(std::uint8_t axis, Fixed u, Fixed v, Fixed h) {
  switch (axis) {
    case AxisX:
      return {h, u, v};
    case AxisY:
      return {v, h, u};
    default:
      return {u, v, h};
  }
}

// Undoes AxisPoint for the two outline coordinates and drops the height: with AxisY, (u, v, h) is
// stored as (v, h, u), so u is read from z and v from x.
FixedPoint OutlinePoint(std::uint8_t axis, const FixedVector3& p) {
  switch (axis) {
    case AxisX:
      return {p.y, p.z};
    case AxisY:
      return {p.z, p.x};
    default:
      return {p.x, p.y};
  }
}

// Only the rounded forms use the stored level count, raised to kMinRoundedLevels if it is lower.
// The others get 1, which leaves no intermediate rings in the tapered builder.
std::int16_t FormLevels(std::uint8_t form, std::int16_t levels) {
  if (form != kFormRounded && form != kFormDoubleRounded) return 1;
  return levels < kMinRoundedLevels ? kMinRoundedLevels : levels;
}

std::int16_t PrismLevels(const ModelObject& object) { return FormLevels(object.form, object.levels); }

// Counts the ends that keep the full outline; an end that runs to an apex has no cap. The -1 for
// another kind or an unknown form is distinct from the valid 0 of the double forms.
std::int32_t CapFaceCount(const ModelObject& object) {
  if (!IsPrism(object)) return -1;
  switch (object.form) {
    case kFormPlain:
      return 2;
    case kFormPointed:
    case kFormRounded:
      return 1;
    case kFormDoublePointed:
    case kFormDoubleRounded:
      return 0;
    default:
      return -1;
  }
}

// A row here includes the triangle fan at an apex, unlike PrismRings::rows, which counts only the
// quad bands between two rings. A double form with 3 levels has 6 rows: 4 quad bands and 2 fans.
std::int32_t SideRowCount(const ModelObject& object) {
  if (!IsPrism(object) || !IsPrismForm(object.form)) return -1;
  const std::int32_t levels = PrismLevels(object);
  return PrismIsDouble(object) ? 2 * levels : levels;
}

std::int32_t SideFaceCount(const ModelObject& object) {
  const std::int32_t rows = SideRowCount(object);
  return rows < 0 ? -1 : rows * OutlineCount(object);
}

// Must agree with the counts the two vertex builders set, because BuildPrismGeometry checks the
// 16-bit limit with it before building. For n = 4 and 3 levels, a single form has 13 vertices and
// a double one 22.
std::int32_t PrismVertexCount(const ModelObject& object) {
  if (!IsPrism(object) || !IsPrismForm(object.form)) return -1;
  const std::int32_t n = OutlineCount(object);
  const std::int32_t levels = PrismLevels(object);
  if (object.form == kFormPlain) return 2 * n;
  if (PrismIsDouble(object)) return (2 * levels - 1) * n + 2;
  return n * levels + 1;
}

// A positive end asks for the top cap, anything else for the bottom one. The top cap is face 0 and
// the bottom cap the last shape face. Single forms keep their cap at extent1, so it is on top
// exactly when extent0 is not the greater.
std::int32_t CapFaceIndex(const ModelObject& object, std::int16_t end) {
  if (!IsPrism(object)) return -1;
  const bool single = object.form == kFormPointed || object.form == kFormRounded;
  if (end > 0) return (object.form == kFormPlain || (single && !TopIsExtent0(object))) ? 0 : -1;
  return (object.form == kFormPlain || (single && TopIsExtent0(object))) ? ShapeFaceCount(object) - 1 : -1;
}

// Rows count from the top, and a top cap shifts all side faces by one. Edge i joins outline point
// i - 1 to point i, so edge 0 is the closing edge from the last point. With n = 4 and a top cap,
// edge 2 of row 1 is face 7.
std::int32_t SideFaceIndex(const ModelObject& object, std::int32_t edge, std::int32_t row) {
  if (!IsPrism(object)) return -1;
  return edge + row * OutlineCount(object) + (CapFaceIndex(object, 1) == 0 ? 1 : 0);
}

PrismRings BuildStraightPrismVertices(ModelObject& object) {
  const std::int32_t n = OutlineCount(object);
  if (object.vertices->ArraySetCount(2 * n) != kArrayOk) return {0, 0, false, false};
  // Ring 0 is the top end.
  const bool topIs0 = TopIsExtent0(object);
  // Each extent stays paired with its own cap offset; only the storage place changes. With n = 4
  // and extent1 the greater, extent1 fills vertices 0 to 3 and extent0 fills 4 to 7.
  const std::int32_t ring0 = topIs0 ? 0 : n;
  const std::int32_t ring1 = topIs0 ? n : 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const FixedPoint& p = PointAt(object, i);
    const FixedPoint at0 = Add(p, object.cap0Offset);
    const FixedPoint at1 = Add(p, object.cap1Offset);
    ArrayAt<FixedVector3>(*object.vertices, ring0 + i) = AxisPoint(object.axis, at0.x, at0.y, object.extent0);
    ArrayAt<FixedVector3>(*object.vertices, ring1 + i) = AxisPoint(object.axis, at1.x, at1.y, object.extent1);
  }
  return {n, 1, true, true};
}

// Stores vertices from top to bottom: an apex if the top is tapered, its rings, the full-size
// ring, then the lower rings and bottom apex if that end is tapered. BuildPrismFaces relies on
// this order and on n vertices per ring.
PrismRings BuildTaperedPrismVertices(ModelObject& object) {
  const std::int32_t n = OutlineCount(object);
  const std::int32_t levels = PrismLevels(object);
  const bool both = PrismIsDouble(object);
  const bool topIs0 = TopIsExtent0(object);
  const Fixed top = topIs0 ? object.extent0 : object.extent1;
  const Fixed bottom = topIs0 ? object.extent1 : object.extent0;
  const FixedPoint topOffset = topIs0 ? object.cap0Offset : object.cap1Offset;
  const FixedPoint bottomOffset = topIs0 ? object.cap1Offset : object.cap0Offset;
  const bool topTapered = topIs0 || both;
  const bool bottomTapered = !topIs0 || both;
  const PrismRings rings{n, both ? 2 * levels - 2 : levels - 1, !topTapered, !bottomTapered};

  const std::int32_t apexEnd = (levels - 1) * n + 1;  // the vertices of one tapered end
  if (object.vertices->ArraySetCount(both ? 2 * apexEnd + n : apexEnd + n) != kArrayOk) return {0, 0, false, false};
  // Index of the first vertex of the full-size ring. In a double form with n = 4 and 3 levels it
  // is 9: the apex is 0, the upper rings start at 1 and 5, the lower ones at 13 and 17, and the
  // bottom apex is 21.
  const std::int32_t full = topTapered ? apexEnd : 0;

  Fixed middle;
  FixedPoint middleOffset;
  Fixed span;
  Fixed dh;
  FixedPoint dp;
  const Fixed levelsFixed = levels * FixedOne;
  if (both) {
    middle = FixedDiv(FixedAdd(object.extent0, object.extent1), 2 * FixedOne);
    // The middle lies halfway between the ends in offset as well as in height, so one step dh and
    // dp serves both halves: added going up, subtracted going down.
    middleOffset = Half(Add(bottomOffset, topOffset));
    dh = FixedDiv(FixedSub(top, middle), levelsFixed);
    dp = DivideByLevels(Sub(topOffset, middleOffset), levelsFixed);
    span = FixedSub(top, middle);
  } else {
    // In a single form the full-size ring is always at extent1 and the apex at extent0, whichever
    // of them is higher.
    middle = object.extent1;
    middleOffset = object.cap1Offset;
    dh = FixedDiv(FixedSub(top, bottom), levelsFixed);
    dp = DivideByLevels(Sub(topOffset, bottomOffset), levelsFixed);
    span = FixedSub(top, bottom);
  }
  StoreOutlineRing(object, full, middleOffset, middle, FixedOne);

  // The rings follow a quarter ellipse: ring i of L lies i/L of the way to the
  // apex with the scale sqrt(1 - (i/L)^2). Heights and offsets accumulate.
  auto ringScale = [&](Fixed h) {
    // Below the middle t is negative, but squaring removes the sign, so both halves share this
    // function. Halfway to the apex, t = 0.5 gives a scale of about 0.866.
    const double t = FixedToDouble(FixedDiv(FixedSub(h, middle), span));
    return FixedFromDouble(SafeSqrt(1.0 - t * t));
  };
  if (topTapered) {
    Fixed h = FixedAdd(middle, dh);
    FixedPoint p = Add(middleOffset, dp);
    for (std::int32_t i = 1; i < levels; ++i) {
      StoreOutlineRing(object, full - i * n, p, h, ringScale(h));
      h = FixedAdd(h, dh);
      p = Add(p, dp);
    }
    // The apex takes the exact end height and offset, not the accumulated ones, so rounding in dh
    // and dp cannot move the tip.
    ArrayAt<FixedVector3>(*object.vertices, 0) = AxisPoint(object.axis, topOffset.x, topOffset.y, top);
  }
  if (bottomTapered) {
    Fixed h = FixedSub(middle, dh);
    FixedPoint p = Sub(middleOffset, dp);
    for (std::int32_t i = 1; i < levels; ++i) {
      StoreOutlineRing(object, full + i * n, p, h, ringScale(h));
      h = FixedSub(h, dh);
      p = Sub(p, dp);
    }
    ArrayAt<FixedVector3>(*object.vertices, object.vertices->ArrayCount() - 1) =
        AxisPoint(object.axis, bottomOffset.x, bottomOffset.y, bottom);
  }
  return rings;
}

// Emits faces in the order CapFaceIndex and SideFaceIndex assume: top cap or fan, quad bands
// downward, bottom cap or fan. The running face number also selects the surface, so a change of
// order here must be made there too.
void BuildPrismFaces(ModelObject& object, const PrismRings& rings) {
  if (rings.points == 0) return;  // the vertices could not be made
  ObjectRenderData* record = NewObjectRenderData(object);
  if (record == nullptr) return;
  AddObjectRenderData(object, record);
  const std::int32_t n = rings.points;
  // The scratch list takes the largest face (a cap of n points) at once, so
  // that no face below is cut short.
  DynamicArray* indices = NewArrayOf<std::int16_t>(4);
  // The minimum of 4 is for triangular outlines, whose side quads need more room than their caps.
  if (indices == nullptr || ArrayReserve(*indices, n < 4 ? 4 : n) != kArrayOk) {
    delete indices;
    return;
  }
  std::int32_t face = 0;
  auto addFace = [&] {
    AddRenderItemForFace(*record, *indices, static_cast<std::int16_t>(face), ExistingObjectSurface(object, face));
    ++face;
  };
  std::int32_t v = 0;
  if (rings.topCap) {
    static_cast<void>(indices->ArraySetCount(0));
    for (std::int32_t i = 0; i < n; ++i) static_cast<void>(AppendValue(*indices, static_cast<std::int16_t>(v + i)));
    addFace();
  } else {
    const std::int32_t apex = v++;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t cur = v + i;
      const std::int32_t prev = i == 0 ? v + n - 1 : cur - 1;
      SetIndices(*indices, {apex, prev, cur});
      addFace();
    }
  }
  for (std::int32_t row = 0; row < rings.rows; ++row) {
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t cur = v + i;
      const std::int32_t prev = i == 0 ? v + n - 1 : cur - 1;
      // Runs cur to prev on the upper ring and prev to cur on the lower one, so each shared edge
      // is walked in opposite directions by its two faces and the winding stays consistent. For n
      // = 4 from vertex 0, the first quad is 0, 3, 7, 4.
      SetIndices(*indices, {cur, prev, prev + n, cur + n});
      addFace();
    }
    v += n;
  }
  if (rings.bottomCap) {
    static_cast<void>(indices->ArraySetCount(0));
    // v is now the start of the last ring. The points go in reverse so that this cap faces away
    // from the top one.
    for (std::int32_t i = n - 1; i >= 0; --i) static_cast<void>(AppendValue(*indices, static_cast<std::int16_t>(v + i)));
    addFace();
  } else {
    const std::int32_t apex = v + n;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t cur = v + i;
      const std::int32_t prev = i == 0 ? v + n - 1 : cur - 1;
      SetIndices(*indices, {cur, prev, apex});
      addFace();
    }
  }
  delete indices;
  // Bounds come from the finished faces, so this has to follow the last addFace.
  RenderBounds(*record, kLocalBounds);
  ShortBox box = kEmptyBox;
  MergeRenderBounds(*record, box, kLocalBounds);
  object.localBounds = box;
}

// An object without a usable outline, form or vertex count is left without new geometry and still
// reports kArrayOk; only a failed vertex allocation returns an error.
std::int16_t BuildPrismGeometry(ModelObject& object) {
  // Faces index their vertices with 16-bit numbers: a prism with more
  // vertices than that gets no faces rather than wrong ones.
  if (object.outline == nullptr || object.vertices == nullptr || OutlineCount(object) < 3 ||
      !IsPrismForm(object.form) || PrismVertexCount(object) > 32767)
    return kArrayOk;
  // Every prism outline winds the way the orientation test calls 1.
  const std::span<const FixedPoint> points(static_cast<const FixedPoint*>(object.outline->ArrayData()),
                                           static_cast<std::size_t>(OutlineCount(object)));
  // Reverses the object's own outline in place, and must do so before the builders read it,
  // because vertex order and face winding both follow from the point order.
  if (PolygonOrientation(points) == 0) object.outline->ArrayReverse();
  const PrismRings rings =
      object.form == kFormPlain ? BuildStraightPrismVertices(object) : BuildTaperedPrismVertices(object);
  if (rings.points == 0) return kArrayOutOfMemory;
  BuildPrismFaces(object, rings);
  return kArrayOk;
}

// Gives the zero vector when no normal is defined. Side normals are not unit length: they are as
// long as the outline edge.
FixedVector3 FaceNormal(const ModelObject& object, std::int32_t face) {
  if (IsRootOrUnset(object)) return ZeroVector3;
  const std::int32_t own = ShapeFaceCount(object);
  if (face >= own && face < TotalFaceCount(object)) {
    // Slice faces are numbered directly after the shape's own faces, so face number own belongs to
    // slice 0.
    const Plane* plane = PointerAt<Plane>(object.slices, face - own);
    return plane == nullptr ? ZeroVector3 : NegatedPlaneNormal(*plane);
  }
  if (!IsPrism(object) || face < 0) return ZeroVector3;
  if (face == CapFaceIndex(object, 1)) return AxisPoint(object.axis, 0, 0, FixedOne);
  if (face == CapFaceIndex(object, -1)) return AxisPoint(object.axis, 0, 0, -FixedOne);
  // Rounds to the nearest whole unit, widening first so that adding the half cannot overflow.
  // Extents of 0x18000 and 0x20000 both round to 2, so that prism counts as having no height and
  // its sides get no normal.
  const auto rounded = [](Fixed e) { return (static_cast<std::int64_t>(e) + 0x8000) >> 16; };
  if (object.form != kFormPlain || HasPrismParameters(object) || rounded(object.extent0) == rounded(object.extent1))
    return ZeroVector3;
  const std::int32_t n = OutlineCount(object);
  const std::int32_t a = face - 1;  // a plain prism always has its top cap
  if (a < 0 || a >= n) return ZeroVector3;
  const FixedPoint& q = PointAt(object, a == 0 ? n - 1 : a - 1);
  const FixedPoint& p = PointAt(object, a);
  // The edge from q to p turned a quarter turn in the outline plane, with no height part: q = (0,
  // 0) and p = (2, 0) give (0, 2). The direction relies on the winding set in BuildPrismGeometry.
  return AxisPoint(object.axis, FixedSub(q.y, p.y), FixedSub(p.x, q.x), 0);
}

}  // namespace qc
