// The object editors' side of the model's feature seam: the features'
// outlines in the View windows (made, freed, marked stale with their
// editor outlines) and their drawing there, installed once by the program
// so that View windows draw the features of faces.
#pragma once

#include <cstdint>

#include "model/edits/editable_feature.h"
#include "model/edits/object_outline.h"
#include "model/edits/view_outlines.h"

namespace qc {

class SurfaceFeatureServices : public FeatureViewServices {
 public:
  void EnsureFeatureOutline(SurfaceFeature& feature, const ViewGeometry& view) override;
  void FreeFeatureViewOutline(SurfaceFeature& feature, const ViewGeometry& view) override;
  void RefreshFeatureOutlines(SurfaceFeature& feature, std::int16_t stale) override;
  void DrawFeatureInView(SurfaceFeature& feature, ObjectDrawContext& context) override;
  void SetFeatureHit(SurfaceFeature& feature, std::int16_t hit) override;
};

// The program's one set of services, registered with the model.
void InstallSurfaceFeatureServices();

// What DrawFeatureFace draws of one feature.
struct FeatureFaceRecord {
  const DynamicArray* worldVertices = nullptr;  // FixedVector3
  std::int16_t subkind = 0;
  std::int16_t viewWord = 0;
  RGBColor color{};
};

// Sub-kinds of line features: open polylines, a closed one, two drawn not
// at all and the framed picture; every other sub-kind is a filled polygon.
inline constexpr std::int16_t kFeatureOpenLine = 10;
inline constexpr std::int16_t kFeatureOpenLine2 = 11;
inline constexpr std::int16_t kFeatureClosedLine = 12;
inline constexpr std::int16_t kFeatureUndrawnLine = 13;
inline constexpr std::int16_t kFeatureUndrawnLine2 = 14;
inline constexpr std::int16_t kFeaturePicture = 15;

// Draws one feature in an orthographic view through its outline there: the
// record's colour on displays deeper than 2 bits, the outline rebuilt
// first when stale, clipped to the view's frame.
void DrawFeatureFace(ObjectOutline& outline, const FeatureFaceRecord& record, const ViewGeometry& view);

}  // namespace qc
