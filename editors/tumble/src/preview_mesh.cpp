// Preview meshes: rebuilt lazily from the object, projected by products
// rounded one by one (as 16-bit hardware would), drawn face by face.
#include "editors/tumble/preview_mesh.h"

#include <cmath>
#include <span>

#include "framework/drawing.h"
#include "framework/typed_array.h"
#include "geometry/plane_geometry.h"
#include "geometry/transform.h"
#include "geometry/trigonometry.h"
#include "geometry/view_geometry.h"
#include "model/objects/model_object.h"
#include "model/render_data/object_render_data.h"
#include "render/rect_clip.h"
#include "render/region_drawing.h"
#include "render/region_module.h"

namespace qc {
namespace {

// Turns an object's vertices and faces into flat polygons on the screen, and finds the face under
// a point. Rebuild converts vertices and normals to view units; DrawPreviewMesh then projects them
// through a matrix into points and facing, which the drawing and picking calls read.
// DrawPreviewMesh therefore has to run before them, and again after a change of matrix. A box
// version adds six letters, drawn through the FaceDrawn hook along with the side that carries
// them.
constexpr RGBColor kBlackInk{0, 0, 0};
constexpr RGBColor kWhiteInk{0xFFFF, 0xFFFF, 0xFFFF};
// 2.14 products come back to whole units with this rounding.
constexpr std::int32_t kHalfOrientationOne = 0x2000;
constexpr int kOrientationShift = 14;
// Highlights are drawn in black over faces brighter than this, and always
// on displays below kHighlightColourDepth bits per pixel.
constexpr std::int32_t kHighlightBrightness = 0x4000;
constexpr std::int16_t kHighlightColourDepth = 4;
constexpr std::int16_t kForward = 1;

std::int32_t R(std::int32_t product) { return (product + kHalfOrientationOne) >> kOrientationShift; }

// A 32-bit coordinate enters the products by its low half.
std::int32_t Low(std::int32_t value) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu); }

// Half or more of a unit rounds up.
std::int32_t RoundFixed(Fixed value) { return (static_cast<std::int64_t>(value) + FixedOne / 2) >> 16; }

std::int16_t Clamp16(std::int32_t value) {
  return static_cast<std::int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

PreviewVertex ToViewUnits(const ViewGeometry& view, const FixedVector3& p) {
  const PixelPoint3 q = ViewUnitsPoint(view, p);
  return {q.h, q.v, q.depth};
}

// Column 0 gives the horizontal position and column 2, negated, the vertical one. Column 1 is
// depth and is left to the facing test in DrawPreviewMesh. The minus sign must stay inside R: for
// a product of 1.5, R of the negated value is -1, but the negated R would be -2.
LongPoint Project(const PreviewVertex& v, const PreviewMatrix& m) {
  const std::int32_t x = Low(v.x), y = Low(v.y), z = Low(v.z);
  return {R(x * m[0][0]) + R(y * m[1][0]) + R(z * m[2][0]), R(-x * m[0][2]) + R(-y * m[1][2]) + R(-z * m[2][2])};
}

std::int32_t FaceCount(const PreviewMesh& mesh) {
  return mesh.object == nullptr || mesh.object->renderData == nullptr ? 0 : RenderItemCount(*mesh.object->renderData);
}

std::span<const std::int16_t> IndicesOf(const RenderItem& item) {
  if (item.indices == nullptr || item.indices->ArrayCount() == 0) return {};
  return {static_cast<const std::int16_t*>(item.indices->ArrayData()),
          static_cast<std::size_t>(item.indices->ArrayCount())};
}

// An empty list fails too, so a face without a polygon is neither clipped nor picked. The range
// check matters because points is sized at the last Rebuild, while the indices come from the
// current render data.
bool IndicesWithin(std::span<const std::int16_t> indices, std::size_t count) {
  for (const std::int16_t i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= count) return false;
  return !indices.empty();
}

// The fill of a face by its opacity word: clear faces are drawn solid black
// (they still hide what is behind them in the preview), translucent ones
// in a checkerboard of their colour.
void FaceFill(const RenderItem& item, RGBColor& colour, std::int16_t& pattern) {
  if (item.opacity < kClearThreshold) {
    colour = kBlackInk;
    pattern = kPatternSolid;
  } else {
    colour = item.litOutsideColor;
    pattern = item.opacity < kOpaqueThreshold ? kPatternCheckerboard : kPatternSolid;
  }
}

void DrawFace(PreviewMesh& mesh, const RenderItem& item, std::int32_t position, std::int16_t mode) {
  RGBColor fill{};
  std::int16_t pattern = kPatternSolid;
  FaceFill(item, fill, pattern);
  const std::span<const std::int16_t> indices = IndicesOf(item);
  std::span<const ScreenPoint> clipped;
  if (IndicesWithin(indices, mesh.points.size()))
    clipped = ClipPolygonToRect(mesh.points, indices, mesh.view->frame, ViewModelRect(*mesh.view));
  if (!clipped.empty()) {
    const std::int16_t parts =
        static_cast<std::int16_t>(((mode & kPreviewFill) != 0 ? kDrawFill : 0) | ((mode & kPreviewFrame) != 0 ? kDrawFrame : 0));
    if (parts != 0)
      FillPolygonInRegion(ModuleRegion(), clipped, parts, 0, pattern, kPatternSolid, &fill, &kBlackInk, kForward);
    if ((mode & kPreviewHighlight) != 0) {
      const bool black = mesh.view->displayDepth < kHighlightColourDepth ||
                         ColorBrightness(fill.red, fill.green, fill.blue) > kHighlightBrightness;
      const RGBColor& ink = black ? kBlackInk : kWhiteInk;
      FillPolygonInRegion(ModuleRegion(), clipped, kDrawFill, kModeInvert, kPatternDot, kPatternSolid, &ink, &ink,
                          kForward);
      FillPolygonInRegion(ModuleRegion(), clipped, kDrawFrame, kModeCopy, kPatternSolid, kPatternSolid, &kBlackInk,
                          &kBlackInk, kForward);
      ResetDrawingMode();
    }
  }
  // Pen pattern and colour are put back before the hook, so a letter drawn by PreviewBox comes out
  // in solid black whatever the face's own fill was.
  SetPenPattern(kPatternSolid);
  SetForeColor(kBlackInk);
  mesh.FaceDrawn(position);
}

// Draws the front faces in item order. A face of -1 means all of them; any other value draws the
// first front item with that faceIndex and stops. The loop is bounded by facing as well, since the
// render data may hold more items than the last Rebuild saw.
void DrawFacesInMode(PreviewMesh& mesh, std::int16_t face, std::int16_t mode) {
  if (mesh.object == nullptr || mesh.view == nullptr) return;
  const std::int32_t count = FaceCount(mesh);
  for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < mesh.facing.size(); ++i) {
    const RenderItem* item = RenderItemAt(*mesh.object->renderData, i);
    // Negative facing points at the viewer. Zero covers edge-on faces and also the state straight
    // after Rebuild, so nothing is drawn until DrawPreviewMesh has filled the values in.
    if (item == nullptr || mesh.facing[static_cast<std::size_t>(i)] >= 0) continue;
    if (face != -1 && item->faceIndex != face) continue;
    DrawFace(mesh, *item, i, mode);
    if (face != -1) return;
  }
}

void RebuildIfDirty(PreviewMesh& mesh) {
  if (mesh.dirty != 0) mesh.Rebuild();
}

// The letters: their points in the stored order (T, F, B, L, R, b), in
// thirds of the half sizes, and their strokes as runs of point indices.
struct Letter {
  int side;   // the face position whose drawing shows it
  int first;  // its first point among the 36
  std::array<std::array<std::int8_t, 2>, 8> points;
  int count;
  // Indices count from the letter's own first point. Slots left out of the initializer become 0, a
  // valid index, so each run needs its end mark.
  std::array<std::array<std::int8_t, 10>, 2> strokes;  // -1 ends a stroke
};

constexpr int kBoxBack = 0, kBoxLeft = 1, kBoxBottom = 2, kBoxRight = 3, kBoxTop = 4, kBoxFront = 5;
constexpr std::int8_t kEnd = -1;

// Each first is the previous first plus the previous count: 0, 4, 9, 17, 20, 28, and 28 + 8 ends
// the points at 36. A letter with one stroke has a second that starts with the end mark.
constexpr std::array<Letter, 6> kLetters{{
    {kBoxTop, 0, {{{-2, 2}, {2, 2}, {0, 2}, {0, -2}}}, 4, {{{0, 1, kEnd}, {2, 3, kEnd}}}},
    {kBoxFront, 4, {{{2, 2}, {-2, 2}, {-2, -2}, {-2, 0}, {1, 0}}}, 5, {{{0, 1, 2, kEnd}, {3, 4, kEnd}}}},
    {kBoxBack, 9, {{{2, 0}, {-1, 0}, {-2, -1}, {-1, -2}, {2, -2}, {2, 2}, {-1, 2}, {-2, 1}}}, 8,
     {{{0, 1, 2, 3, 4, 5, 6, 7, 1, kEnd}, {kEnd}}}},
    {kBoxLeft, 17, {{{2, 2}, {2, -2}, {-2, -2}}}, 3, {{{0, 1, 2, kEnd}, {kEnd}}}},
    {kBoxRight, 20, {{{-2, -2}, {-2, 2}, {1, 2}, {2, 1}, {1, 0}, {-2, 0}, {0, 0}, {2, -2}}}, 8,
     {{{0, 1, 2, 3, 4, 5, kEnd}, {6, 7, kEnd}}}},
    {kBoxBottom, 28, {{{1, 2}, {1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}, {1, -2}, {-1, -2}}}, 8,
     {{{0, 1, 2, 3, 4, 5, kEnd}, {6, 7, kEnd}}}},
}};

// A third of the half size, `n` times.
Fixed Thirds(Fixed half, int n) { return static_cast<Fixed>(static_cast<std::int64_t>(half) * n / 3); }

// The point of a letter on its side, from the side's two free coordinates.
FixedVector3 MarkerPoint(int side, int u, int v, Fixed a, Fixed b, Fixed c) {
  // One coordinate is fixed at plus or minus the half size, and u and v spread over the other two.
  // With a = 3.0, u = -2 lands at x = -2.0. The front is at -b because negative y faces the viewer
  // when the matrix is unturned.
  switch (side) {
    case kBoxBack: return {Thirds(a, u), b, Thirds(c, v)};
    case kBoxLeft: return {-a, Thirds(b, u), Thirds(c, v)};
    case kBoxBottom: return {Thirds(a, u), Thirds(b, v), -c};
    case kBoxRight: return {a, Thirds(b, u), Thirds(c, v)};
    case kBoxTop: return {Thirds(a, u), Thirds(b, v), c};
    default: return {Thirds(a, u), -b, Thirds(c, v)};
  }
}

}  // namespace

void PreviewMesh::FaceDrawn(std::int32_t) {}

// Converts the object's geometry into view units and sizes the arrays that projection and drawing
// index. The transform takes scale and shear from the local placement but not its rotation or
// position, since turning is left to the matrix given at draw time. With no object or view it
// returns with dirty unchanged, so a later draw can try again.
void PreviewMesh::Rebuild() {
  if (object == nullptr || view == nullptr) return;
  Transform shape;
  ResetTransform(shape);
  FixedVector3 scale = OnesVector3, shear = ZeroVector3;
  if (object->localPlacement != nullptr) {
    scale = GetTransformScale(*object->localPlacement);
    shear = GetTransformShear(*object->localPlacement);
  }
  SetTransformScale(shape, scale);
  SetTransformShear(shape, shear);

  const DynamicArray* source = object->vertices.get();
  const std::int32_t vertexCount = ArrayCountOf(source);
  vertices.resize(static_cast<std::size_t>(vertexCount));
  points.assign(static_cast<std::size_t>(vertexCount), LongPoint{0, 0});
  for (std::int32_t i = 0; i < vertexCount; ++i)
    vertices[static_cast<std::size_t>(i)] = ToViewUnits(*view, TransformPoint(shape, ArrayAt<FixedVector3>(*source, i)));

  const ObjectRenderData* data = object->renderData;
  radius = data == nullptr ? 0 : Clamp16(static_cast<std::int32_t>(std::lround(data->radius * FixedToDouble(view->scale))));

  const std::int32_t faceCount = FaceCount(*this);
  normals.assign(static_cast<std::size_t>(faceCount), ShortVector3{0, 0, 0});
  facing.assign(static_cast<std::size_t>(faceCount), 0);
  const bool scaled = scale != OnesVector3;
  const bool sheared = shear != ZeroVector3;
  for (std::int32_t i = 0; i < faceCount; ++i) {
    const RenderItem* item = RenderItemAt(*data, i);
    if (item == nullptr) continue;
    FixedVector3 n{item->localNormal.x * FixedOne, item->localNormal.y * FixedOne, item->localNormal.z * FixedOne};
    if (scaled) n = {FixedDiv(n.x, scale.x), FixedDiv(n.y, scale.y), FixedDiv(n.z, scale.z)};
    if (sheared) {
      const Fixed ny = n.y - FixedMul(n.x, shear.x);
      const Fixed nz = n.z - FixedMul(n.y, shear.z) - FixedMul(n.x, shear.y - FixedMul(shear.x, shear.z));
      n.y = ny;
      n.z = nz;
    }
    n = TransformPoint(shape, n);
    normals[static_cast<std::size_t>(i)] = {Clamp16(RoundFixed(n.x)), Clamp16(RoundFixed(n.y)), Clamp16(RoundFixed(n.z))};
  }
  dirty = 0;
}

// The base runs first and may return early, so its null test is repeated here. Markers go through
// the view's units but not through the object's scale and shear.
void PreviewBox::Rebuild() {
  PreviewMesh::Rebuild();
  if (object == nullptr || view == nullptr) return;
  for (int i = 0; i < kPreviewMarkerCount; ++i)
    markerUnits[static_cast<std::size_t>(i)] = ToViewUnits(*view, markers[static_cast<std::size_t>(i)]);
}

// Draws the letter belonging to the side just handled, so letters on sides turned away do not
// appear. Marker points share the mesh's projected space, and taking off the view origin gives pen
// coordinates.
void PreviewBox::FaceDrawn(std::int32_t position) {
  if (view == nullptr) return;
  const LongPoint origin = ViewModelRect(*view);
  for (const Letter& letter : kLetters) {
    if (letter.side != position) continue;
    for (const auto& stroke : letter.strokes) {
      for (std::size_t k = 0; k < stroke.size() && stroke[k] != kEnd; ++k) {
        const LongPoint& p = markerPoints[static_cast<std::size_t>(letter.first + stroke[k])];
        const int x = static_cast<int>(p.x - origin.x), y = static_cast<int>(p.y - origin.y);
        if (k == 0) PenMoveTo(x, y);
        else PenLineTo(x, y);
      }
    }
  }
}

void SetPreviewMeshObject(PreviewMesh& mesh, ModelObject* object) {
  mesh.object = object;
  mesh.dirty = 1;
}
// Does not mark the mesh dirty, although its vertices are held in the old view's units; the caller
// has to do so if the mesh was already built.
void SetPreviewMeshView(PreviewMesh& mesh, const ViewGeometry* view) { mesh.view = view; }
void SetPreviewMeshDirty(PreviewMesh& mesh, std::int16_t dirty) { mesh.dirty = dirty; }
void SetPreviewMeshDrawMode(PreviewMesh& mesh, std::int16_t mode) { mesh.drawMode = mode; }

// Paints nothing itself: it rebuilds if needed, then projects the vertices and works out the
// facing values for the later calls.
void DrawPreviewMesh(PreviewMesh& mesh, const PreviewMatrix& matrix) {
  if (mesh.object == nullptr || mesh.view == nullptr) return;
  RebuildIfDirty(mesh);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) mesh.points[i] = Project(mesh.vertices[i], matrix);
  for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
    const ShortVector3& n = mesh.normals[i];
    mesh.facing[i] = Clamp16(R(n.x * matrix[0][1]) + R(n.y * matrix[1][1]) + R(n.z * matrix[2][1]));
  }
}

// A rebuild at this point resets facing to zero and leaves nothing to draw, so DrawPreviewMesh
// belongs before this call.
void DrawPreviewMeshOutline(PreviewMesh& mesh) {
  if (mesh.object == nullptr || mesh.view == nullptr) return;
  RebuildIfDirty(mesh);
  DrawFacesInMode(mesh, -1, mesh.drawMode);
}

// Passing no highlight repaints the face in the mesh's own mode, which is how a highlight is taken
// off.
void DrawPreviewMeshFaces(PreviewMesh& mesh, std::int16_t face, std::int16_t highlight) {
  DrawFacesInMode(mesh, face, highlight != 0 ? kPreviewModeSelected : mesh.drawMode);
}

void DrawPreviewMeshObjects(PreviewMesh& mesh, std::vector<std::int16_t>& faces) {
  if (mesh.object == nullptr || mesh.view == nullptr) return;
  const std::int32_t count = FaceCount(mesh);
  for (std::int32_t i = 0; i < count; ++i) {
    const RenderItem* item = RenderItemAt(*mesh.object->renderData, i);
    if (item == nullptr) continue;
    DrawFacesInMode(mesh, item->faceIndex, kPreviewModeSelected);
    faces.push_back(item->faceIndex);
  }
}

// Takes a point in the coordinates of the last projection. Later items are painted over earlier
// ones, so the last match wins. The test suits convex faces: the point must not lie to the right
// of any edge, and a point on an edge counts as inside.
std::int16_t PreviewMeshFaceAt(const PreviewMesh& mesh, ScreenPoint point) {
  if (mesh.object == nullptr) return -1;
  std::int16_t found = -1;
  const std::int32_t count = FaceCount(mesh);
  for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < mesh.facing.size(); ++i) {
    const RenderItem* item = RenderItemAt(*mesh.object->renderData, i);
    if (item == nullptr || mesh.facing[static_cast<std::size_t>(i)] >= 0) continue;
    const std::span<const std::int16_t> indices = IndicesOf(*item);
    if (!IndicesWithin(indices, mesh.points.size())) continue;
    bool inside = true;
    for (std::size_t k = 0; k < indices.size() && inside; ++k) {
      const LongPoint& a = mesh.points[static_cast<std::size_t>(indices[k == 0 ? indices.size() - 1 : k - 1])];
      const LongPoint& b = mesh.points[static_cast<std::size_t>(indices[k])];
      inside = SideOfLine(point, {Clamp16(a.x), Clamp16(a.y)}, {Clamp16(b.x), Clamp16(b.y)}) != kSideRight;
    }
    if (inside) found = item->faceIndex;
  }
  return found;
}

// Fits the bounding box's diagonal into the shorter side of the rectangle, leaving room for any
// turn. A 200 by 300 rectangle and a box of 30 by 40 by 0 give 200 / 50 = 4.0. Without an object,
// or with an empty box, the divisor is 1.
Fixed PreviewZoomFactor(const PreviewMesh& mesh, const ScreenRect& rect) {
  const std::int32_t side = std::min(rect.right - rect.left, rect.bottom - rect.top);
  double diagonal = 0;
  if (mesh.object != nullptr) {
    const ShortBox& box = mesh.object->localBounds;
    const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  if (diagonal == 0) diagonal = 1;
  return FixedFromDouble(side / diagonal);
}

void BuildPreviewBox(PreviewBox& box, Fixed a, Fixed b, Fixed c) {
  for (const Letter& letter : kLetters)
    for (int k = 0; k < letter.count; ++k)
      box.markers[static_cast<std::size_t>(letter.first + k)] =
          MarkerPoint(letter.side, letter.points[static_cast<std::size_t>(k)][0],
                      letter.points[static_cast<std::size_t>(k)][1], a, b, c);
  box.dirty = 1;
}

// The mesh goes first because its rebuild is what refreshes markerUnits.
void DrawPreviewBox(PreviewBox& box, const PreviewMatrix& matrix) {
  if (box.object == nullptr || box.view == nullptr) return;
  DrawPreviewMesh(box, matrix);
  for (int i = 0; i < kPreviewMarkerCount; ++i)
    box.markerPoints[static_cast<std::size_t>(i)] = Project(box.markerUnits[static_cast<std::size_t>(i)], matrix);
}

}  // namespace qc
