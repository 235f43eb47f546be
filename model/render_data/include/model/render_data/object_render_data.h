// The walk view's render data of one shape: one RenderItem per drawable face,
// the bounding boxes and sphere, the per-frame caches of the renderer and,
// for a space, the list of the render data of its contents.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/rgb_color.h"
#include "framework/streamable.h"
#include "framework/fixed.h"
#include "framework/short_types.h"
#include "framework/typed_array.h"
#include "model/objects/short_box.h"

namespace qc {

class ModelObject;
class Surface;
class TextureEntry;
enum class FaceSide : std::int16_t;

// A vertex in eye space: x, depth and up in 1/64 model units, and flags.
struct EyeVertex {
  std::int32_t x;
  std::int32_t depth;
  std::int32_t up;
  std::int32_t flags;
};

// The contents of a space in depth order: farther objects sort first.
class DepthSortArray : public DynamicArray {
 public:
  DepthSortArray();
  std::int16_t ArrayCompare(const void* a, const void* b) const override;
};

class ObjectRenderData : public Streamable {
 public:
  ModelObject* owner = nullptr;
  DynamicArray* contents = nullptr;  // ObjectRenderData* of the objects inside
  DynamicArray* items = nullptr;     // RenderItem*
  ShortBox localBox{};
  ShortBox worldBox{};
  ShortVector3 localCentre{};
  ShortVector3 worldCentre{};
  std::int16_t radius = 0;
  std::uint8_t mirrored = 0;
  std::uint16_t visibilitySerial = 0;
  std::uint16_t sortSerial = 0;
  std::uint16_t enteredSerial = 0;
  EyeVertex screenMin{};
  EyeVertex screenMax{};
  std::int32_t centreDepth = 0;  // eye depth of the sphere centre in model units: beyond 16 bits across the model
  std::int8_t outcode = 0;
  std::uint8_t visible = 0;
  DynamicArray* contacts = nullptr;  // Contact
  std::int16_t sortPosition = 0;
  std::int16_t lastMovedPosition = 0;
  std::int16_t resolveCounter = 0;
  DepthSortArray* depthSort = nullptr;
  std::int16_t drawnCount = 0;
  // The frame's eye vertices (the clipper appends its cut vertices), their
  // screen points (one per eye vertex) and projection records: made on first
  // use, valid for the visibility serial. Each record keeps its own, so that
  // the parts of one object never share a frame's vertices.
  ArrayPtr eyeVertices;       // EyeVertex
  ArrayPtr screenPoints;      // ScreenPoint
  ArrayPtr vertexAttributes;  // the renderer's projection records
};

class RenderItem : public Streamable {
 public:
  ObjectRenderData* renderData = nullptr;
  Surface* surface = nullptr;
  std::int16_t faceIndex = 0;
  DynamicArray* indices = nullptr;  // 16-bit indices into the owner's vertices
  RGBColor insideColor{};   // side 0
  RGBColor outsideColor{};  // side 2
  ShortVector3 localNormal{};  // length 256, out of the object
  ShortVector3 worldNormal{};
  RGBColor litInsideColor{};
  RGBColor litOutsideColor{};
  std::uint16_t opacity = 0;
  DynamicArray* outline = nullptr;  // FixedPoint, made on demand
  DynamicArray* texCoords0 = nullptr;
  DynamicArray* texCoords2 = nullptr;
  DynamicArray* clippedTexCoords0 = nullptr;
  DynamicArray* clippedTexCoords2 = nullptr;
  // Shade levels (0 .. kShadeLevels - 1) of the two sides: the texture manager's table of
  // shade sets is indexed by them when a shaded texture is drawn.
  std::int16_t insideShadeLevel = 0;
  std::int16_t outsideShadeLevel = 0;
  DynamicArray* currentList = nullptr;  // designates ownList
  DynamicArray* ownList = nullptr;
  DynamicArray* clippedList = nullptr;  // the index list or ownClippedList
  DynamicArray* ownClippedList = nullptr;
  std::uint8_t facing = 0;  // 1 inside, 2 outside faces the eye, 3 edge-on
  std::uint8_t clippedAway = 0;
};

// PointInSpace answers.
inline constexpr std::int16_t kPointInside = 1;
inline constexpr std::int16_t kPointOnFace = 2;
inline constexpr std::int16_t kPointOutside = 3;

// A new record of the owner with an empty item list, or null.
ObjectRenderData* NewObjectRenderData(ModelObject& owner);
void FreeObjectRenderData(ObjectRenderData* record);

std::int32_t RenderItemCount(const ObjectRenderData& record);
RenderItem* RenderItemAt(const ObjectRenderData& record, std::int32_t index);

// 0, or -1 when the face is degenerate (no normal).
[[nodiscard]] std::int16_t InitRenderItem(RenderItem& item, ObjectRenderData& record, Surface* surface, std::int16_t faceIndex,
                            const DynamicArray& indices);
void FreeRenderItem(RenderItem* item);
// The new item, or null for a degenerate face (or when the pool refuses).
RenderItem* AddRenderItemForFace(ObjectRenderData& record, const DynamicArray& indices, std::int16_t faceIndex,
                                 Surface* surface);
// Brings a 32-bit vector to length 256; zero stays zero.
ShortVector3 NormalToLength256(std::int32_t x, std::int32_t y, std::int32_t z);

void ApplySlicePlanes(ObjectRenderData& record);
void DropDegenerateRenderItems(ObjectRenderData& record);
void RebuildRenderPlacement(ObjectRenderData& record);
void RefreshRenderColors(RenderItem& item);
void RefreshRenderItemColors(ObjectRenderData& record);
void RenderBounds(ObjectRenderData& record, std::int16_t mode);
void RenderItemBounds(const RenderItem& item, ShortBox& box, std::int16_t mode);
void MergeRenderBounds(const ObjectRenderData& record, ShortBox& box, std::int16_t mode);
RenderItem* RenderItemById(const ObjectRenderData& record, std::int32_t faceIndex);
std::int16_t PointInSpace(const ObjectRenderData& record, const ShortVector3& point);
void FreeRenderItemWorkArrays(ObjectRenderData& record);

void AddContainedRenderData(ObjectRenderData& space, const ModelObject& object);
void RemoveContainedRenderData(ObjectRenderData& space, const ModelObject& object);

// The texture shown on a side (0 or 2) of the face: the surface's own when it
// has its own texture setting for the side, else the owner's.
TextureEntry* SideTextureOfRenderItem(const RenderItem& item, FaceSide side);
// Texture coordinates of a side (0 or 2): the surface's arrays when it has
// its own texture setting for the side, else the item's; made on first use.
DynamicArray* FaceTexCoords(RenderItem& item, FaceSide side);
DynamicArray* ClippedFaceTexCoords(RenderItem& item, FaceSide side);
// The outline in the face's plane to which texture coordinates belong.
DynamicArray* RenderItemOutline(RenderItem& item);

}  // namespace qc
