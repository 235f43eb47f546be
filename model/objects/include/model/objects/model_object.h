// The model is a containment tree of ModelObjects: one model root, below it
// groups, prisms (an outline extruded along an axis) and meshes. Every prism
// and mesh is also a space that can hold further objects.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/dynamic_array.h"
#include "framework/rgb_color.h"
#include "framework/streamable.h"
#include "framework/typed_array.h"
#include "framework/fixed.h"
#include "geometry/fixed_matrix.h"
#include "geometry/plane.h"
#include "geometry/scale_factor.h"
#include "geometry/transform.h"
#include "model/lights/light_list.h"
#include "model/objects/short_box.h"

namespace qc {

class ModelRootHolder;
class ObjectRenderData;
class Stream;
class Surface;
class TextureEntry;

using ObjectKind = std::uint16_t;
inline constexpr ObjectKind kKindUnset = 0xFF01;
inline constexpr ObjectKind kKindRoot = 0xFF02;
inline constexpr ObjectKind kKindGroup = 0x0200;
inline constexpr ObjectKind kKindPrism = 0x0100;
inline constexpr ObjectKind kKindMesh = 0x0300;

// The opacity word of objects, surfaces, features and faces: kOpaqueThreshold
// and above opaque, kClearThreshold .. kOpaqueThreshold - 1 translucent,
// below kClearThreshold clear.
inline constexpr std::uint16_t kOpaqueThreshold = 0xF000;
inline constexpr std::uint16_t kClearThreshold = 0x1000;

// The prism forms (the form byte). The pointed forms narrow to an apex in one
// step, the rounded ones through several levels of rings; the single forms
// taper at the extent0 end and keep a flat cap at the other.
inline constexpr std::uint8_t kFormPlain = 1;  // two flat caps
inline constexpr std::uint8_t kFormPointed = 2;
inline constexpr std::uint8_t kFormDoublePointed = 3;  // from a widest ring in the middle
inline constexpr std::uint8_t kFormRounded = 4;
inline constexpr std::uint8_t kFormDoubleRounded = 5;
inline constexpr bool IsPrismForm(std::uint8_t form) { return form >= kFormPlain && form <= kFormDoubleRounded; }
inline constexpr bool IsExtrusionAxis(std::uint8_t axis) { return axis >= AxisX && axis <= AxisZ; }

// The outline style of a prism (the view word), stored for the editors.
inline constexpr std::int16_t kViewPolygon = 1;
inline constexpr std::int16_t kViewRectangle = 2;
inline constexpr std::int16_t kViewCircle = 3;

inline constexpr RGBColor kBlack{0, 0, 0};

class ModelObject : public Streamable {
 public:
  // Reads or writes the contents of a prism or mesh and its children
  // (StreamShape).
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // Sets every default; the object is unset until a Make operation.
  virtual void Init(ModelRootHolder* objectHolder);
  // Destroys the children and everything the object owns, then the record
  // itself.
  virtual void Destroy();
  // Rebuilds everything derived from the object's own data; 0, or
  // kArrayOutOfMemory when the shape's vertices could not be made.
  [[nodiscard]] virtual std::int16_t RebuildAll();
  // Rebuilds what depends on the placement, then the children's.
  virtual void RebuildChanged();
  // A zero-filled slice plane for a slice read from a file.
  virtual Plane* NewSlicePlane();
  // A zero-filled surface; the caller initialises it.
  virtual Surface* NewSurface();
  // The hooks of the object tree reader and writer; the plain
  // object skips other chunks and writes nothing of its own.
  [[nodiscard]] virtual std::int16_t ReadOtherChunk(Stream& stream, std::uint32_t tag);
  [[nodiscard]] virtual std::int16_t WriteLeadingChunks(Stream& stream);
  [[nodiscard]] virtual std::int16_t WriteTrailingChunks(Stream& stream);

  ObjectKind kind = kKindUnset;
  ModelRootHolder* holder = nullptr;
  ModelObject* container = nullptr;
  DynamicArray* children = nullptr;  // ModelObject*
  std::unique_ptr<LightList> lights;
  std::unique_ptr<ScaleFactor> units;
  ArrayPtr name;  // bytes, no terminator
  ArrayPtr data;  // bytes
  std::int16_t renderExcluded = 0;
  std::int16_t view = 0;  // kViewPolygon, kViewRectangle or kViewCircle
  std::uint8_t axis = 0;  // AxisX, AxisY or AxisZ
  std::uint8_t form = 0;  // kFormPlain .. kFormDoubleRounded
  std::int16_t levels = 0;
  Fixed extent0 = 0;
  Fixed extent1 = 0;
  FixedPoint cap0Offset{0, 0};
  FixedPoint cap1Offset{0, 0};
  ArrayPtr outline;                            // FixedPoint
  ArrayPtr meshVertices;                       // FixedVector3
  OwningArrayPtr<DynamicArray> meshPolygons;  // DynamicArray* of 16-bit vertex indices
  OwningArrayPtr<Plane> slices;
  RGBColor outsideColor = kBlack;
  RGBColor insideColor = kBlack;
  std::uint16_t opacity = 0;
  DynamicArray* surfaces = nullptr;  // Surface*, indexed by face; entries may be null
  TextureEntry* insideTexture = nullptr;
  TextureEntry* outsideTexture = nullptr;
  std::unique_ptr<Transform> localPlacement;
  std::unique_ptr<Transform> worldPlacement;
  ShortBox localBounds{};
  ShortBox worldBounds{};
  ArrayPtr vertices;       // FixedVector3, the shape's own frame
  ArrayPtr worldVertices;  // FixedVector3, through worldPlacement
  DynamicArray* renderDataList = nullptr;  // ObjectRenderData*, only beyond one record
  ObjectRenderData* renderData = nullptr;

 protected:
  // Objects end through Destroy.
  ~ModelObject() override;
};

// The high byte 0xFF marks the root and unset objects, which have no geometry.
inline bool IsRootOrUnset(const ModelObject& object) { return (object.kind & 0xFF00) == 0xFF00; }
inline bool IsShape(const ModelObject& object) { return object.kind == kKindPrism || object.kind == kKindMesh; }

// Creation and kind; each ends with the object's RebuildAll.
void MakeModelRoot(ModelObject& object);
void MakeGroup(ModelObject& object);
// Copies the points. 0, or the failure of the copy with the object as it was
// (kStreamCountTooLarge for more points than a file holds), or that of the
// rebuild.
[[nodiscard]] std::int16_t MakePrism(ModelObject& object, std::uint8_t axis, std::uint8_t form, const DynamicArray& points,
                       Fixed extent0, Fixed extent1);
// Takes ownership of both arrays (FixedVector3 vertices; DynamicArray* of
// 16-bit indices per polygon) when it answers 0 or a failure of the rebuild;
// when the vertices cannot be taken, or a count is beyond what a file holds
// (kStreamCountTooLarge), the object stays as it was and the arrays stay the
// caller's.
[[nodiscard]] std::int16_t MakeMesh(ModelObject& object, DynamicArray* meshVertices, DynamicArray* meshPolygons);

// Tree.
// Insertion answers 0, or kArrayOutOfMemory (kArrayLocked) when the children
// list cannot grow, with nothing changed.
[[nodiscard]] std::int16_t InsertIntoContainer(ModelObject& container, ModelObject& child);
void RemoveFromContainer(ModelObject& container, ModelObject& child);
// The same for every object of a list of ModelObject pointers, the group
// bounds refreshed once at the end.
[[nodiscard]] std::int16_t InsertObjects(ModelObject& container, const DynamicArray& objects);
void RemoveObjects(ModelObject& container, const DynamicArray& objects);
void DestroyChildren(ModelObject& object);
std::int32_t ChildCount(const ModelObject& object);
ModelObject* ChildAt(const ModelObject& object, std::int32_t index);
// The nearest container that is not a group, or null.
ModelObject* ContainingShape(const ModelObject& object);
ModelObject* OutermostGroup(ModelObject& object);
inline bool IsGroup(const ModelObject& object) { return object.kind == kKindGroup; }
// Objects of the subtree; groups and the root only with countContainers.
std::int32_t CountObjects(const ModelObject& object, bool countContainers);

struct ObjectTotals {
  std::int32_t objects;
  std::int32_t roots;
  std::int32_t groups;
  std::int32_t prisms;
  std::int32_t meshes;
  std::int32_t faces;  // including slices
  std::int32_t shapeFaces;
  std::int32_t slices;
  std::int32_t features;
};
void TallyObjectTree(const ModelObject& object, ObjectTotals& totals);

// Inheritance: the object's own value, else the nearest container's, else null.
ScaleFactor* EffectiveUnits(const ModelObject& object);
LightList* EffectiveLights(const ModelObject& object);

// Properties.
void SetObjectName(ModelObject& object, const void* bytes, std::int32_t length);
void SetObjectData(ModelObject& object, const void* bytes, std::int32_t length);
std::int32_t CopyObjectName(const ModelObject& object, void* buffer, std::int32_t size);
std::int32_t CopyObjectData(const ModelObject& object, void* buffer, std::int32_t size);
void SetObjectRenderExcluded(ModelObject& object, std::int16_t flag);
void SetObjectLights(ModelObject& object, LightList* list);
LightList* ObjectLightsForEdit(ModelObject& object);
void ClearObjectUnits(ModelObject& object);
void ConvertObjectUnits(ModelObject& object, const ScaleFactor& newUnits);
// Every length of the object and its contents times the ratio, each to the
// nearest Fixed: a unit change keeps sizes as exact as a Fixed allows. A
// Fixed factor is refused, so that no one passes 2.0 as 131072.
void RescaleObject(ModelObject& object, double ratio);
void RescaleObject(ModelObject& object, Fixed factor) = delete;
// Which colour SetObjectColor sets and ObjectColor answers. The object's
// colours count from the outside, where a face's sides count from the inside
// (side 0): callers that start from a face side translate, and a type of
// its own keeps a face side (FaceSide) from being passed for one.
enum class ObjectSide : std::int16_t { kObjectOutside = 0, kObjectBothSides = 1, kObjectInside = 2 };
using enum ObjectSide;
// A translucent opacity always sets both.
void SetObjectColor(ModelObject& object, RGBColor color, std::uint16_t opacity, ObjectSide which);
// outsideColor for kObjectOutside, else insideColor.
RGBColor ObjectColor(const ModelObject& object, ObjectSide which);
std::uint16_t ObjectOpacity(const ModelObject& object);
inline void SetObjectView(ModelObject& object, std::int16_t view) { object.view = view; }
inline std::int16_t ObjectView(const ModelObject& object) { return object.view; }
inline std::uint8_t ExtrusionAxis(const ModelObject& object) { return object.axis; }

// Placement; refused for the root and unset objects, each ends with the
// object's RebuildChanged. Centres are in model coordinates.
void TranslateObject(ModelObject& object, const FixedVector3& offset);
void SetObjectTranslation(ModelObject& object, const FixedVector3& translation);
void SetObjectRotation(ModelObject& object, const FixedVector3& angles);
void SetObjectScale(ModelObject& object, const FixedVector3& factors);
void RotateObjectAbout(ModelObject& object, const FixedVector3& angles, const FixedVector3& centre);
void ScaleObjectAbout(ModelObject& object, const FixedVector3& factors, const FixedVector3& centre);

// Queries of the menus.
bool HasPrismParameters(const ModelObject& object);
bool HasNonUnitScale(const ModelObject& object);
bool HasRotation(const ModelObject& object);
bool IsPlainPrism(const ModelObject& object);
bool IsPrismForm23(const ModelObject& object);
bool IsPrismForm45(const ModelObject& object);
std::int16_t PrismFormVariant(const ModelObject& object);
bool IsPrismOnView3(const ModelObject& object);

}  // namespace qc
