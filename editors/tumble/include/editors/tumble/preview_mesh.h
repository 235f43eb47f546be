// Preview meshes: a light copy of one object's faces in view units, turned
// by a 2.14 orientation matrix and drawn face by face with the drawing
// layer, without the walk view's renderer. The orientation panes, the
// Tumble pane and the lighting editor draw their objects through them. A
// PreviewBox adds a letter on each side of a box (T, F, B, L, R and b for
// the bottom) so that the user sees which way the preview is turned.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/fixed.h"
#include "framework/short_types.h"

namespace qc {

class ModelObject;
struct ViewGeometry;

// Draw mode bits.
inline constexpr std::int16_t kPreviewFill = 1;
inline constexpr std::int16_t kPreviewFrame = 2;
inline constexpr std::int16_t kPreviewHighlight = 4;
// The modes in use: filled and framed at start, outlines in the orientation
// panes, and the look of selected faces.
inline constexpr std::int16_t kPreviewModeFilled = kPreviewFill | kPreviewFrame;
inline constexpr std::int16_t kPreviewModeOutlines = kPreviewFrame;
inline constexpr std::int16_t kPreviewModeSelected = kPreviewFrame | kPreviewHighlight;

// The nine 2.14 elements of an orientation, row by row.
using PreviewMatrix = std::int16_t[3][3];

// A point in view units (the view scale applied, rounded to whole units).
struct PreviewVertex {
  std::int32_t x;
  std::int32_t y;
  std::int32_t z;
};

class PreviewMesh {
 public:
  PreviewMesh() = default;
  virtual ~PreviewMesh() = default;
  PreviewMesh(const PreviewMesh&) = delete;
  PreviewMesh& operator=(const PreviewMesh&) = delete;

  // Called after a face was drawn, with its position in the face list.
  virtual void FaceDrawn(std::int32_t position);
  // Fills the arrays from the object and the view's scale.
  virtual void Rebuild();

  ModelObject* object = nullptr;      // not owned
  const ViewGeometry* view = nullptr;  // not owned
  std::vector<PreviewVertex> vertices;  // one per vertex of the object
  std::vector<LongPoint> points;        // their projections, relative to the view centre
  std::vector<ShortVector3> normals;    // one per face
  // One per face: the normal along the viewing direction after turning;
  // negative when the face looks toward the viewer.
  std::vector<std::int16_t> facing;
  std::int16_t drawMode = kPreviewModeFilled;
  std::int16_t dirty = 1;
  // The object's bounding-sphere radius in pixels.
  std::int16_t radius = 0;
};

// The 36 marker points of the six letters.
inline constexpr int kPreviewMarkerCount = 36;

class PreviewBox : public PreviewMesh {
 public:
  void FaceDrawn(std::int32_t position) override;
  void Rebuild() override;

  std::array<FixedVector3, kPreviewMarkerCount> markers{};        // model units
  std::array<PreviewVertex, kPreviewMarkerCount> markerUnits{};   // view units
  std::array<LongPoint, kPreviewMarkerCount> markerPoints{};      // projected
};

void SetPreviewMeshObject(PreviewMesh& mesh, ModelObject* object);
void SetPreviewMeshView(PreviewMesh& mesh, const ViewGeometry* view);
void SetPreviewMeshDirty(PreviewMesh& mesh, std::int16_t dirty);
void SetPreviewMeshDrawMode(PreviewMesh& mesh, std::int16_t mode);

// Rebuilds when dirty, then projects the vertices and the facing values;
// draws nothing.
void DrawPreviewMesh(PreviewMesh& mesh, const PreviewMatrix& matrix);
// Rebuilds when dirty, then draws every facing face in the draw mode.
void DrawPreviewMeshOutline(PreviewMesh& mesh);
// The facing face of that face index (every facing face for -1), in the
// draw mode or, with `highlight`, in the mode of selected faces.
void DrawPreviewMeshFaces(PreviewMesh& mesh, std::int16_t face, std::int16_t highlight);
// Every face of the object drawn highlighted, its face index appended.
void DrawPreviewMeshObjects(PreviewMesh& mesh, std::vector<std::int16_t>& faces);
// The face index of the last facing face (in list order) whose projected
// polygon holds the point (relative to the view centre, y down), or -1.
std::int16_t PreviewMeshFaceAt(const PreviewMesh& mesh, ScreenPoint point);
// Pixels per model unit that fit the object's bounds into the rectangle:
// its smaller side over the bounds' diagonal (over 1 for a zero diagonal).
Fixed PreviewZoomFactor(const PreviewMesh& mesh, const ScreenRect& rect);

// The letters' points for a box of half sizes a, b and c.
void BuildPreviewBox(PreviewBox& box, Fixed a, Fixed b, Fixed c);
// DrawPreviewMesh, then the letters' points projected the same way.
void DrawPreviewBox(PreviewBox& box, const PreviewMatrix& matrix);

}  // namespace qc
