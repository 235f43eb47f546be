// A box of an editor document whose face 0 is open in a flat view (1 pixel
// a unit, the model origin 100 pixels above the pane's bottom-left), with
// the surface editor's feature services in place, on which the tests put
// features.
#pragma once

#include <optional>

#include <gtest/gtest.h>

#include "../../model/editor_document_fixture.h"
#include "../../model/model_builders.h"
#include "../../model/stream_fakes.h"
#include "geometry/view_geometry.h"
#include "model/edits/editable_feature.h"
#include "model/objects/object_faces.h"
#include "model/undo/undo_group.h"
#include "editors/surface/editable_surface.h"
#include "editors/surface/feature_view_services.h"

namespace qc::test {

inline constexpr ScreenRect kFlatPane{0, 0, 200, 120};
// The pixel origin: a pane point is the view pixel less it.
inline constexpr std::int32_t kOriginH = 0;
inline constexpr std::int32_t kOriginV = -100;

class SurfaceScene : public testing::Test {
 protected:
  void SetUp() override {
    InstallSurfaceFeatureServices();
    box = document.Box(document.Root(), 0, 0, 40, 40);
    surface = AsEditableSurface(ObjectSurface(*box, 0));
    ASSERT_NE(surface, nullptr);
    SetFlatView(kViewFlatSide2);
    OpenSurfaceForEditing(*surface, view);
    RefreshSurfaceOutlines(*surface, 1);
  }
  void TearDown() override {
    ReleaseUndoList();
    CloseSurfaceEditing(*surface);
    SetFeatureViewServices(nullptr);
  }

  void SetFlatView(std::int16_t type) {
    SetViewType(view, type);
    SetViewGeometry(view, kFlatPane, {0, 120, 200, -20}, kOriginH, kOriginV, FixedOne * scale, 32);
  }
  // The inside face seen mirrored within the same pane: x from -200 to 0.
  void SetMirroredView() {
    SetViewType(view, kViewFlatSide0);
    SetViewGeometry(view, kFlatPane, {-200, 120, 0, -20}, -200, kOriginV, FixedOne * scale, 32);
  }

  // A feature of the sub-kind from points in whole units at (x, y), on the side.
  EditableFeature* Feature(std::int16_t subkind, const Outline& outline, double x, double y,
                           FaceSide side = kOpeningSide) {
    EditableFeature* feature = AsEditableFeature(surface->NewFeature());
    EXPECT_NE(feature, nullptr);
    feature->InitFeature();
    EXPECT_EQ(MakePolygonFeature(*feature, outline.Array(), F(x), F(y)), 0);
    feature->SetFeatureSubkind(subkind);
    surface->AddFeature(*feature, side);
    feature->RefreshFeature();
    return feature;
  }
  EditableFeature* Rect(double w, double h, double x, double y, FaceSide side = kOpeningSide) {
    return Feature(kFeatureRectangle, Rectangle(0, 0, w, h), x, y, side);
  }
  // A view pixel of a face point, and its pane point.
  ScreenPoint Pixel(double x, double y) const {
    const double sx = ViewType(view) == kViewFlatSide0 ? -x : x;
    return {static_cast<std::int16_t>(sx * scale), static_cast<std::int16_t>(-y * scale)};
  }
  ScreenPoint PanePixel(double x, double y) const {
    const ScreenPoint p = Pixel(x, y);
    const LongPoint origin = ViewModelRect(view);
    return {static_cast<std::int16_t>(p.x - origin.x), static_cast<std::int16_t>(p.y - origin.y)};
  }

  FakeTextureIds textures;
  TestEditorDocument document;
  EditableObject* box = nullptr;
  EditableSurface* surface = nullptr;
  ViewGeometry view{};
  int scale = 1;  // pixels a unit
};

}  // namespace qc::test
