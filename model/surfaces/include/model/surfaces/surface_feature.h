// A surface feature: a planar polygon on one side of a surface. On side 0 or
// 2 it is a coloured or textured patch; on side 1 an opening or pane through
// the face, which the walk view looks through into the space behind. It has
// its own name and data bytes, a colour with an opacity word, an optional
// texture, an outline in its own 2D frame and a 2D placement onto the
// surface's plane.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/dynamic_array.h"
#include "framework/rgb_color.h"
#include "framework/streamable.h"
#include "framework/typed_array.h"
#include "framework/fixed.h"
#include "framework/short_types.h"
#include "geometry/transform.h"
#include "model/objects/short_box.h"

namespace qc {

class Stream;
class Surface;
class TextureEntry;

inline constexpr std::uint16_t kFeatureKindNew = 10;      // not yet a polygon
inline constexpr std::uint16_t kFeatureKindPolygon = 6;

class SurfaceFeature : public Streamable {
 public:
  // Reads or writes the feature payload ("NAME", "DATA", "COLR", "SFTX", "POLY",
  // "POSN"). Writing answers the first failure; reading answers a chunk
  // failure or kTransferCancelled, and a payload that came up short leaves the
  // feature with fewer than three points, so that it is not valid.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // Kind 10, everything cleared, the arrays made empty.
  virtual void InitFeature();
  // Frees everything the feature owns and then the record. It does
  // not take the feature out of its surface's list: callers remove it first.
  virtual void CleanupFeature();
  // Sets the sub-kind.
  virtual void SetFeatureSubkind(std::int16_t value);
  // Brings the derived state up to date: outline winding, texture
  // coordinates, vertices, the owner's bounds and the coverage.
  virtual void RefreshFeature();

  Surface* surface = nullptr;
  std::uint16_t kind = kFeatureKindNew;
  ArrayPtr name;  // bytes, no terminator
  ArrayPtr data;
  ArrayPtr texCoords;         // (u, v) Fixed pairs per outline point
  ArrayPtr clippedTexCoords;  // the walk view's clipped copy
  TextureEntry* texture = nullptr;
  // Shade levels (0 full light .. kShadeLevels - 1) of the two sides; they select
  // the rows of the texture manager's shading set A.
  std::int16_t shadeLevelA = 0;
  std::int16_t shadeLevelB = 0;
  // The walk view's projection records of the clipped polygon, made on first use.
  ArrayPtr screenVertices;
  std::int16_t suppressed = 0;
  std::int16_t subkind = 0;
  ArrayPtr outline;  // FixedPoint, in the feature's frame
  RGBColor color{0, 0, 0};
  std::uint16_t opacity = 0;
  RGBColor litColorA{0, 0, 0};
  RGBColor litColorB{0, 0, 0};
  std::unique_ptr<Transform> placement;  // 2D: feature frame onto the surface's plane
  ArrayPtr objectVertices;               // FixedVector3 in the owner's frame
  ArrayPtr worldVertices;                // FixedVector3 in model coordinates
  std::uint16_t frameStamp = 0;
  std::int16_t visible = 0;
  // The walk view's polygon in eye space, clipped, and its projected points;
  // made on first use.
  ArrayPtr eyeVertices;
  ArrayPtr screenPoints;
  ArrayPtr partners[2];  // 32-bit coplanar stack indices, ascending
  std::uint16_t coverage[2] = {};

 protected:
  // Features end through CleanupFeature.
  ~SurfaceFeature() override = default;
};

// A new feature with InitFeature run, or null when memory runs out.
SurfaceFeature* NewInitializedFeature();

// Name and data bytes: the array is made on first use.
void SetFeatureName(SurfaceFeature& feature, const void* bytes, std::int32_t n);
void SetFeatureData(SurfaceFeature& feature, const void* bytes, std::int32_t n);
// -1 without an array or when the buffer is smaller than the count; else the count.
std::int32_t CopyFeatureName(const SurfaceFeature& feature, void* buffer, std::int32_t size);
std::int32_t CopyFeatureData(const SurfaceFeature& feature, void* buffer, std::int32_t size);
inline DynamicArray* GetFeatureName(const SurfaceFeature& feature) { return feature.name.get(); }
inline DynamicArray* GetFeatureData(const SurfaceFeature& feature) { return feature.data.get(); }

// Shape and placement; all but the two bulk point edits and ScaleFeature
// refresh the feature afterwards.
// Kind 6, sub-kind 1, a copy of the points, translation (x, y), black, opaque.
// 0, or the failure of the outline's copy with the feature as it was.
[[nodiscard]] std::int16_t MakePolygonFeature(SurfaceFeature& feature, const DynamicArray& points, Fixed x, Fixed y);
void InsertFeaturePoint(SurfaceFeature& feature, std::int32_t index, FixedPoint point);
// Keeps at least three points.
void DeleteFeatureVertex(SurfaceFeature& feature, std::int32_t index);
void AppendFeaturePoints(SurfaceFeature& feature, std::int32_t n);
void RemoveLastFeaturePoints(SurfaceFeature& feature, std::int32_t n);
void MoveFeatureVertex(SurfaceFeature& feature, std::int32_t index, Fixed dx, Fixed dy);
// Point index and the next one (the last point's next is point 0).
void MoveFeatureEdge(SurfaceFeature& feature, std::int32_t index, Fixed dx, Fixed dy);
void MoveFeature(SurfaceFeature& feature, Fixed dx, Fixed dy);
void SetFeaturePosition(SurfaceFeature& feature, Fixed x, Fixed y);
void RotateFeatureAbout(SurfaceFeature& feature, Fixed angle, const FixedPoint& centre);
void SetFeatureAngle(SurfaceFeature& feature, Fixed angle);
void ScaleFeatureAbout(SurfaceFeature& feature, const FixedPoint& factors, const FixedPoint& centre);
void SetFeatureScale(SurfaceFeature& feature, const FixedPoint& factors);
// Every outline coordinate and the translation times the factor; no refresh.
void ScaleFeature(SurfaceFeature& feature, Fixed factor);
// The same by a ratio a Fixed cannot hold well (a unit change), each to the
// nearest Fixed.
void ScaleFeature(SurfaceFeature& feature, double ratio);

bool IsValidFeature(const SurfaceFeature& feature);
bool FeatureHasScale(const SurfaceFeature& feature);
bool FeatureHasRotation(const SurfaceFeature& feature);
bool IsFeatureSubkind3(const SurfaceFeature& feature);
inline std::int16_t GetFeatureSubkind(const SurfaceFeature& feature) { return feature.subkind; }
std::int32_t FeaturePointCount(const SurfaceFeature& feature);

// Colour, suppression, texture.
void SetFeatureColor(SurfaceFeature& feature, const RGBColor& color, std::uint16_t opacity);
inline RGBColor GetFeatureColor(const SurfaceFeature& feature) { return feature.color; }
inline std::uint16_t GetFeatureOpacity(const SurfaceFeature& feature) { return feature.opacity; }
inline void SetFeatureSuppressed(SurfaceFeature& feature, std::int16_t value) { feature.suppressed = value; }
void SetFeatureTexture(SurfaceFeature& feature, TextureEntry* entry);
void AttachFeatureTexture(SurfaceFeature& feature, TextureEntry* entry);
inline DynamicArray* FeatureTexCoords(const SurfaceFeature& feature) { return feature.texCoords.get(); }
inline DynamicArray* FeatureClippedTexCoords(const SurfaceFeature& feature) { return feature.clippedTexCoords.get(); }
inline TextureEntry* FeatureTexture(const SurfaceFeature& feature) { return feature.texture; }

// Geometry for the walk view.
void ComputeFeatureTexCoords(SurfaceFeature& feature);
void ComputeFeatureVertices(SurfaceFeature& feature);
void ComputeFeatureWorldVertices(SurfaceFeature& feature);
// Widens min and max by the object vertices (kLocalBounds) or the world
// vertices (kWorldBounds).
void AddFeatureVertexBounds(const SurfaceFeature& feature, ShortVector3& min, ShortVector3& max, std::int16_t mode);

// Lit colours and shading levels of both sides from the face's world normal
// and the lights of the owner (side A, seen against the normal) and of the
// owner's container (side B).
void ShadeFeature(SurfaceFeature& feature);

// Coverage of the feature by the coplanar partner faces of its surface.
void UpdateFeatureCoverage(SurfaceFeature& feature);
// After the surface inserted entries first .. last into stack `stack`.
void AddFeatureCoverageRange(SurfaceFeature& feature, std::int32_t first, std::int32_t last, std::int16_t stack);
// Before the surface removes entries first .. last from stack `stack`.
void RemoveFeatureCoverageRange(SurfaceFeature& feature, std::int32_t first, std::int32_t last, std::int16_t stack);

}  // namespace qc
