// A box of an editor document with its top face's surface, on which the
// tests put editable features, and feature view services that note what the
// features ask of their outlines.
#pragma once

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "model/edits/editable_feature.h"
#include "model/objects/object_faces.h"
#include "model/undo/undo_group.h"
#include "model/edits/view_outlines.h"
#include "editor_document_fixture.h"
#include "model_builders.h"
#include "stream_fakes.h"

namespace qc::test {

class NotingFeatureServices : public FeatureViewServices {
 public:
  void EnsureFeatureOutline(SurfaceFeature& /*feature*/, const ViewGeometry& /*view*/) override {}
  void FreeFeatureViewOutline(SurfaceFeature& /*feature*/, const ViewGeometry& /*view*/) override {}
  void RefreshFeatureOutlines(SurfaceFeature& feature, std::int16_t /*mode*/) override { ++refreshes[&feature]; }
  void DrawFeatureInView(SurfaceFeature& /*feature*/, ObjectDrawContext& /*context*/) override {}
  void SetFeatureHit(SurfaceFeature& feature, std::int16_t hit) override { hits[&feature] = hit; }

  std::map<const SurfaceFeature*, int> refreshes;
  std::map<const SurfaceFeature*, std::int16_t> hits;  // the last hit state set
};

class FeatureModel : public testing::Test {
 protected:
  void SetUp() override {
    SetFeatureViewServices(&services);
    box = document.Box(document.Root(), 0, 0, 40, 40);
    surface = ObjectSurface(*box, 0);
    ASSERT_NE(dynamic_cast<EditableSurface*>(surface), nullptr);
  }
  // The document ends the undo group before it frees its model.
  void TearDown() override {
    ReleaseUndoList();
    SetFeatureViewServices(nullptr);
  }

  // A feature of the sub-kind from points in whole units, placed at (x, y)
  // and turned by the angle; on the side when one is given.
  EditableFeature* Feature(std::int16_t subkind, const Outline& outline, double x = 0, double y = 0,
                           std::optional<FaceSide> side = kOpeningSide, Fixed angle = 0) {
    EditableFeature* feature = AsEditableFeature(surface->NewFeature());
    EXPECT_NE(feature, nullptr);
    feature->InitFeature();
    EXPECT_EQ(MakePolygonFeature(*feature, outline.Array(), F(x), F(y)), 0);
    feature->SetFeatureSubkind(subkind);
    if (angle != 0) SetFeatureAngle(*feature, angle);
    if (side) surface->AddFeature(*feature, *side);
    return feature;
  }
  // The rectangle (0, 0) .. (w, h): vertices 0-1 and 2-3 share x, 1-2 and 3-0 y.
  EditableFeature* Rect(double w, double h, double x = 0, double y = 0, std::optional<FaceSide> side = kOpeningSide) {
    return Feature(kFeatureRectangle, Rectangle(0, 0, w, h), x, y, side);
  }

  static std::vector<FixedPoint> Points(const SurfaceFeature& feature) {
    std::vector<FixedPoint> points;
    for (std::int32_t i = 0; i < FeaturePointCount(feature); ++i)
      points.push_back(ArrayAt<FixedPoint>(*feature.outline, i));
    return points;
  }
  static std::vector<FixedPoint> Units(std::initializer_list<std::pair<double, double>> points) {
    std::vector<FixedPoint> out;
    for (const auto& [x, y] : points) out.push_back({F(x), F(y)});
    return out;
  }

  FakeTextureIds textures;  // the entries outlive the features that show them
  TestEditorDocument document;
  NotingFeatureServices services;
  EditableObject* box = nullptr;
  Surface* surface = nullptr;
};

}  // namespace qc::test
