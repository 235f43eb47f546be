// Orientation panes: a small object (a cube with lettered sides unless a
// subclass gives another) turned by a 2.14 matrix that the user drags like a
// trackball. ObjectOrientationPane reports every turn to its owner, which
// reads the matrix back: the Tumble editor keeps it in step with its drawing
// pane, and the walk window shows the observer's angles in it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "editors/tumble/preview_mesh.h"
#include "framework/fixed.h"
#include "framework/pane.h"
#include "geometry/orientation_matrix.h"
#include "geometry/view_geometry.h"
#include "walk_window/orientation_preview.h"

namespace qc {

class ModelObject;
class ModelRootHolder;
class Surface;
class WindowContent;

// The owner's message when the pane was turned: kind 6, code 1020.
inline constexpr std::int16_t kOrientationTurnedKind = 6;
inline constexpr std::int16_t kOrientationTurnedCode = 1020;
// The Shift constraint of a drag.
inline constexpr std::uint8_t kAxisLockNone = 0;
inline constexpr std::uint8_t kAxisLockHorizontal = 1;
inline constexpr std::uint8_t kAxisLockRoll = 2;
inline constexpr std::uint8_t kAxisLockVertical = 3;
// The turning cursor of an object orientation pane.
inline constexpr std::int16_t kTurningCursor = 10002;

class OrientationPane : public Pane {
 public:
  OrientationPane();
  ~OrientationPane() override;
  // A PreviewBox unless `preview` was set before; the view geometry, the
  // identity matrix with every turn allowed.
  void Init(std::uint16_t paneFlags) override;
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The zoom that fits the preview into the pane less a margin.
  void AfterLayout() override;
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;

  ViewGeometry view{};
  std::unique_ptr<ModelRootHolder> holder;  // holds the preview object
  OrientationMatrix matrix{};
  std::unique_ptr<PreviewMesh> preview;
  ModelObject* object = nullptr;  // owned, destroyed with the pane
  ScreenPoint pressPoint{};
  ScreenPoint lastPoint{};
  LongPoint centreOffset{};  // minus half the pane's width and height
  ScreenPoint delta{};       // the last step's movement
  ScreenPoint grab{};        // the current point from the pane centre
  std::int16_t momentum = 0;  // set: steps without a button go on turning
  Fixed zoom = 0;             // pixels per model unit
  std::uint8_t axisLock = kAxisLockNone;
};

class ObjectOrientationPane : public OrientationPane, public OrientationPreview {
 public:
  // An outlined cube of half size 100 with lettered sides; no owner.
  void Init(std::uint16_t paneFlags) override;
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The owner's rectangle for pane kind 20.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  // A double click on a face turns it toward the viewer and tells the owner.
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  void MouseUp(ScreenPoint point, std::int32_t flags) override;
  // Tells the owner of every turning step, unless Ctrl holds the news back
  // until the release.
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;
  void Cursor(ScreenPoint point, std::int32_t flags) override;

  void SetPreviewOwner(WindowContent* owner) override;
  WindowContent* PreviewOwner() const override;
  void ShowPreviewAngles(std::int16_t a, std::int16_t b, std::int16_t c) override;

  WindowContent* owner = nullptr;
  ScreenPoint gesturePress{};
};

// A new initialised ObjectOrientationPane, as the walk window's maker of its
// preview; null when it cannot be had.
Pane* MakeObjectOrientationPane();

// The markings of a box and a white cube of side 2 s centred on the origin.
void BuildPreviewObject(OrientationPane& pane, Fixed halfSize);
// The pane owns the object from now on.
void SetPreviewObject(OrientationPane& pane, ModelObject* object);
// The surface of a face of the preview object, made on first use; none for
// a negative index.
Surface* PreviewFaceSurface(OrientationPane& pane, std::int16_t face);
// Turns in four drawn steps until the face looks at the viewer.
void TurnPreviewToFace(OrientationPane& pane, std::int16_t face);
// The nine 2.14 values in (not re-orthonormalised) or out, row by row.
void SetPaneMatrix(OrientationPane& pane, const PreviewMatrix& elements);
void GetPaneMatrix(const OrientationPane& pane, PreviewMatrix& elements);
void SetOrientationPaneOwner(ObjectOrientationPane& pane, WindowContent* owner);
// From three angles in 1/256 turn: c about the vertical axis, then b and a.
void SetOrientationAngles(OrientationPane& pane, std::int16_t a, std::int16_t b, std::int16_t c);
// The animated turn of a matrix toward the face of a surface: four steps
// of its first two rows, each re-orthonormalised and followed by
// `afterStep` (which shows it). The Tumble pane turns its own matrix so.
void TurnMatrixToFace(OrientationMatrix& matrix, const Surface& surface, const std::function<void()>& afterStep);

}  // namespace qc
