/*
 * Gives a model object its life cycle, its place in the model tree, and its units, colours and
 * placement. An object starts unset in Init, becomes a root, group, prism or mesh through the Make
 * functions, and ends in Destroy, which takes its subtree with it. Inserting and removing keep a
 * child's place in model coordinates by moving its local placement into or out of the container's
 * frame. Units and lights are looked up along the container pointers, so the moment at which that
 * pointer changes matters in each such step. Geometry edits end in RebuildAll, placement edits in
 * RebuildChanged.
 */
#include "model/objects/model_object.h"

#include "model/lights/light_list.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_entry.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"

namespace qc {

namespace {

// Null when memory runs out, so an object can exist without placements; RefusesPlacement,
// HasRotation and HasNonUnitScale test for that.
Transform* NewResetTransform() {
  auto* transform = new (std::nothrow) Transform();
  if (transform != nullptr) ResetTransform(*transform);
  return transform;
}

// An unset object has had Init but none of the Make functions yet. The tree operations and
// SetObjectColor pass over an unset object they are called on.
bool IsUnset(const ModelObject& object) { return object.kind == kKindUnset; }

void RemoveChild(DynamicArray* list, const ModelObject* object) {
  // The entries are pointers, so the search is given the address of the pointer, not the object's.
  // A missing list and a child that is not in it both end without a change.
  const std::int32_t index = list == nullptr ? kArrayNotFound : list->ArrayIndexOf(&object);
  if (index >= 0) static_cast<void>(list->ArrayRemoveAt(index));  // a found index is in range
}

// The steps of RemoveFromContainer after the face links of kind 0 are gone.
void DetachFromContainer(ModelObject& container, ModelObject& child) {
  // Kind 1 drops the child's links to its container. Links to the child's own children (kind 2)
  // stay, because they leave together with it.
  UnlinkSurface(child, -1, nullptr, -1, 1);
  RemoveChild(container.children, &child);
  // Carries the placement from the container's frame to model coordinates, so the child stays
  // where it is. With a container moved by 100 and a child at local 50, the child gets 150.
  ApplyTransform(*child.localPlacement, *container.worldPlacement);
  child.container = nullptr;
  // The container pointer is already null, so EffectiveUnits sees only the child's own units. A
  // child that merely inherited them finds none and is not rescaled: it just receives a copy of
  // the units its numbers are already in.
  if (const ScaleFactor* units = EffectiveUnits(container); units != nullptr) ConvertObjectUnits(child, *units);
  RefreshFaceColors(child);
}

// The first steps of RemoveFromContainer: out of the space's lists.
void LeaveSpace(ModelObject& child) {
  // The space is found through the child's container pointer, so this has to run before
  // DetachFromContainer clears it. Relations to the other objects in the space go before the
  // child's entry does.
  if (ModelObject* space = ContainingShape(child); space != nullptr) {
    ClearSpaceRelations(*space, child);
    RemoveFromSpace(*space, child);
  }
}

// Room for `count` more children, so that attaching them cannot fail half-way.
std::int16_t ReserveChildren(ModelObject& container, std::int32_t count) {
  // An object gets its children list with its first insertion. If the reservation then fails, the
  // list remains, without new entries.
  if (container.children == nullptr) container.children = NewArrayOf<ModelObject*>(4);
  if (container.children == nullptr) return kArrayOutOfMemory;
  return ArrayReserve(*container.children, count);
}

// The children list has room for the child (ReserveChildren).
void AttachToContainer(ModelObject& container, ModelObject& child) {
  // Done before the container pointer is set: afterwards a child without its own units would take
  // the container's as its current ones. Clearing the child's units then lets it inherit. Where
  // the container has no effective units, the child keeps its own.
  if (const ScaleFactor* units = EffectiveUnits(container); units != nullptr) {
    ConvertObjectUnits(child, *units);
    ClearObjectUnits(child);
  }
  child.container = &container;
  // The reverse of the step in DetachFromContainer: a child at 150 in model coordinates, put into
  // a container moved by 100, gets local 50 and does not move in the model.
  ApplyInverseTransform(*child.localPlacement, *container.worldPlacement);
  static_cast<void>(AppendValue(*container.children, &child));  // the room was taken before
  RefreshSurfaces(child);
  // ContainingShape follows the container pointer set above and skips groups, so an object put
  // into a group is entered in the space around that group. A group that is itself in no space has
  // nothing to enter it in.
  if (ModelObject* space = ContainingShape(child); space != nullptr) {
    AddToSpace(*space, child);
    RelateToSiblings(*space, child);
  }
  RefreshFaceColors(child);
}

// The shared guard of the placement setters: the root and unset objects are not moved, and an
// object whose placement could not be allocated has nothing to change.
bool RefusesPlacement(const ModelObject& object) {
  return IsRootOrUnset(object) || object.localPlacement == nullptr;
}

}  // namespace

void ModelObject::Init(ModelRootHolder* objectHolder) {
  // The kind stays unset until a Make function has run. A failed allocation below is not reported
  // and leaves its pointer null; MakePrism tries again for the outline.
  kind = kKindUnset;
  holder = objectHolder;
  outline.reset(NewArrayOf<FixedPoint>(4));
  localPlacement.reset(NewResetTransform());
  worldPlacement.reset(NewResetTransform());
  vertices.reset(NewArrayOf<FixedVector3>(8));
  worldVertices.reset(NewArrayOf<FixedVector3>(8));
}

// Deleting an object directly would leave its children, surfaces and render data behind, because
// these are not released here. Objects end through Destroy.
ModelObject::~ModelObject() = default;

// The surfaces, the children and the render data come apart in their own
// order; the arrays, lights, units and placements go with the record.
void ModelObject::Destroy() {
  // Children go first, while this object still has its render data: DestroyChildren takes each of
  // them out of its space, which may be this very object.
  DestroyChildren(*this);
  // One listing per side that shows an entry.
  for (TextureEntry* entry : {insideTexture, outsideTexture})
    if (entry != nullptr) static_cast<void>(RemoveTextureUserObject(*entry, this));  // -3: never listed
  for (std::int32_t i = 0; i < ArrayCountOf(surfaces); ++i) {
    if (Surface* surface = PointerAt<Surface>(surfaces, i); surface != nullptr) {
      // Unlinking comes before freeing, so that no partner surface keeps a link to freed memory.
      UnlinkSurfaces(*surface, nullptr, nullptr, kAnyLinkKind);
      FreeSurfaceContents(surface);
    }
  }
  DestroyArray(surfaces);
  ReleaseRenderData(*this);
  // The object must come from new, and nothing may touch it after this call, the caller included.
  delete this;
}

std::int16_t ModelObject::RebuildAll() { return RebuildObject(*this); }

void ModelObject::RebuildChanged() { RebuildObjectPlacement(*this); }

Plane* ModelObject::NewSlicePlane() { return new (std::nothrow) Plane(); }

Surface* ModelObject::NewSurface() { return new (std::nothrow) Surface(); }

// The plain object has no chunks of its own to add: this function and the two writers below leave
// the stream where it is and answer 0.
std::int16_t ModelObject::ReadOtherChunk(Stream&, std::uint32_t) { return 0; }

std::int16_t ModelObject::WriteLeadingChunks(Stream&) { return 0; }

std::int16_t ModelObject::WriteTrailingChunks(Stream&) { return 0; }

void MakeModelRoot(ModelObject& object) {
  object.kind = kKindRoot;
  static_cast<void>(object.RebuildAll());  // a root makes no vertices: its rebuild cannot fail
}

void MakeGroup(ModelObject& object) {
  object.kind = kKindGroup;
  static_cast<void>(object.RebuildAll());  // a group makes no vertices: its rebuild cannot fail
}

std::int16_t MakePrism(ModelObject& object, std::uint8_t axis, std::uint8_t form, const DynamicArray& points,
                       Fixed extent0, Fixed extent1) {
  // An outline beyond what a file can hold is refused; the copy comes first:
  // when it cannot be made, nothing has changed.
  if (points.ArrayCount() > kMaxWordCount) return kStreamCountTooLarge;
  // Init may have failed to make the outline, so it is made here if needed, before any other field
  // changes.
  if (object.outline == nullptr) object.outline.reset(NewArrayOf<FixedPoint>(4));
  if (object.outline == nullptr) return kArrayOutOfMemory;
  if (const std::int16_t result = points.ArrayCopyTo(*object.outline); result != kArrayOk) return result;
  // From here on the object is a prism. A failure answered by the rebuild at the end therefore
  // comes from a prism without faces, not from an untouched object.
  object.kind = kKindPrism;
  object.view = kViewPolygon;
  object.axis = axis;
  object.form = form;
  // Starts with one level whatever the form. PrismLevels gives the count a form is built with, at
  // least kMinRoundedLevels for the rounded ones.
  object.levels = 1;
  object.extent0 = extent0;
  object.extent1 = extent1;
  object.outsideColor = kBlack;
  object.insideColor = kBlack;
  object.opacity = 0xFFFF;
  object.cap0Offset = {0, 0};
  object.cap1Offset = {0, 0};
  return object.RebuildAll();
}

std::int16_t MakeMesh(ModelObject& object, DynamicArray* meshVertices, DynamicArray* meshPolygons) {
  // Counts beyond what a file can hold are refused, and the shape's own
  // vertices take the new ones first: either way the object stays as it was
  // and the arrays stay the caller's.
  const auto fits = [](std::int32_t count) { return count <= kMaxWordCount; };
  if (!fits(ArrayCountOf(meshVertices)) || !fits(ArrayCountOf(meshPolygons))) return kStreamCountTooLarge;
  // Each polygon is an array of its own, so its count is checked separately from the number of
  // polygons.
  for (std::int32_t p = 0; p < ArrayCountOf(meshPolygons); ++p)
    if (!fits(ArrayCountOf(PointerAt<DynamicArray>(meshPolygons, p)))) return kStreamCountTooLarge;
  if (meshVertices != nullptr && object.vertices != nullptr)
    if (const std::int16_t result = meshVertices->ArrayCopyTo(*object.vertices); result != kArrayOk) return result;
  // Past this point the object takes over both lists, and a failure from the rebuild at the end
  // comes after that handover.
  object.kind = kKindMesh;
  object.outsideColor = kBlack;
  object.insideColor = kBlack;
  object.opacity = 0xFFFF;
  // The comparison allows a mesh to be remade from the lists it already owns; resetting an owning
  // pointer to the pointer it holds would free the list still in use.
  if (object.meshVertices.get() != meshVertices) object.meshVertices.reset(meshVertices);
  if (object.meshPolygons.get() != meshPolygons) object.meshPolygons.reset(meshPolygons);
  return object.RebuildAll();
}

std::int16_t InsertIntoContainer(ModelObject& container, ModelObject& child) {
  // Answers success although nothing was inserted, so 0 alone does not prove that the child now
  // has a container.
  if (IsUnset(container) || IsUnset(child)) return kArrayOk;
  // The only step here that can fail comes first, so a failure leaves the child unattached and its
  // placement and units unchanged.
  if (const std::int16_t result = ReserveChildren(container, 1); result != kArrayOk) return result;
  AttachToContainer(container, child);
  if (IsGroup(container)) UpdateGroupBounds(container);
  return kArrayOk;
}

void RemoveFromContainer(ModelObject& container, ModelObject& child) {
  if (IsUnset(container)) return;
  // Out of the space first, then the links to siblings, then the container itself. The child is
  // not freed; it leaves as an object without a container.
  LeaveSpace(child);
  UnlinkSurface(child, -1, nullptr, -1, 0);
  DetachFromContainer(container, child);
  if (IsGroup(container)) UpdateGroupBounds(container);
}

std::int16_t InsertObjects(ModelObject& container, const DynamicArray& objects) {
  if (IsUnset(container)) return kArrayOk;
  // Reserves for every entry, null and unset ones included, which may be more than needed but is
  // never too little. Either all usable objects are attached or none is.
  if (const std::int16_t result = ReserveChildren(container, objects.ArrayCount()); result != kArrayOk) return result;
  for (std::int32_t i = 0; i < objects.ArrayCount(); ++i) {
    ModelObject* child = PointerAt<ModelObject>(&objects, i);
    if (child != nullptr && !IsUnset(*child)) AttachToContainer(container, *child);
  }
  // The group's bounds are brought up to date once, after the last child, rather than for each
  // one.
  if (IsGroup(container)) UpdateGroupBounds(container);
  return kArrayOk;
}

void RemoveObjects(ModelObject& container, const DynamicArray& objects) {
  if (IsUnset(container)) return;
  for (std::int32_t i = 0; i < objects.ArrayCount(); ++i) {
    ModelObject* child = PointerAt<ModelObject>(&objects, i);
    if (child == nullptr) continue;
    LeaveSpace(*child);
    // Links among the objects that leave together are kept.
    UnlinkObjectFromFaces(*child, -1, objects, 0);
    DetachFromContainer(container, *child);
  }
  if (IsGroup(container)) UpdateGroupBounds(container);
}

void DestroyChildren(ModelObject& object) {
  for (std::int32_t i = 0; i < ArrayCountOf(object.children); ++i) {
    ModelObject* child = PointerAt<ModelObject>(object.children, i);
    // Out of the space's lists first, so that no space lists a freed record.
    LeaveSpace(*child);
    // Frees the child but leaves its entry in the list, so the indices of the loop stay valid. The
    // list itself goes after the last child.
    child->Destroy();
  }
  DestroyArray(object.children);
}

std::int32_t ChildCount(const ModelObject& object) { return ArrayCountOf(object.children); }

ModelObject* ChildAt(const ModelObject& object, std::int32_t index) {
  return PointerAt<ModelObject>(object.children, index);
}

ModelObject* ContainingShape(const ModelObject& object) {
  // Passes over any depth of groups and stops at a shape or the root; null when the chain ends in
  // a group or the object has no container. A prism in group A in group B under the root gives the
  // root.
  ModelObject* container = object.container;
  while (container != nullptr && IsGroup(*container)) container = container->container;
  return container;
}

ModelObject* OutermostGroup(ModelObject& object) {
  // Answers the object itself when it is not in a group. For a prism in group A in group B under
  // the root the result is B.
  ModelObject* reached = &object;
  while (reached->container != nullptr && IsGroup(*reached->container)) reached = reached->container;
  return reached;
}

std::int32_t CountObjects(const ModelObject& object, bool countContainers) {
  // For a root holding one group of two prisms the count is 4 with containers and 2 without.
  const bool isContainer = IsGroup(object) || object.kind == kKindRoot;
  std::int32_t count = (!isContainer || countContainers) ? 1 : 0;
  for (std::int32_t i = 0; i < ChildCount(object); ++i) count += CountObjects(*ChildAt(object, i), countContainers);
  return count;
}

namespace {

void AddToTotals(const ModelObject& object, ObjectTotals& totals) {
  for (std::int32_t i = 0; i < ChildCount(object); ++i) AddToTotals(*ChildAt(object, i), totals);
  ++totals.objects;
  totals.roots += object.kind == kKindRoot ? 1 : 0;
  totals.groups += object.kind == kKindGroup ? 1 : 0;
  totals.prisms += object.kind == kKindPrism ? 1 : 0;
  totals.meshes += object.kind == kKindMesh ? 1 : 0;
  // An unset object is counted in totals.objects but under no kind, and it adds no faces, slices
  // or features.
  if (IsUnset(object)) return;
  totals.faces += TotalFaceCount(object);
  totals.shapeFaces += ShapeFaceCount(object);
  totals.slices += SliceCount(object);
  for (std::int32_t i = 0; i < ArrayCountOf(object.surfaces); ++i)
    if (const Surface* surface = PointerAt<Surface>(object.surfaces, i); surface != nullptr)
      totals.features += CountSurfaceFeatures(*surface);
}

}  // namespace

void TallyObjectTree(const ModelObject& object, ObjectTotals& totals) {
  totals = ObjectTotals{};
  AddToTotals(object, totals);
}

ScaleFactor* EffectiveUnits(const ModelObject& object) {
  // The search starts at the object itself, so its own units win over those of its containers. The
  // result still belongs to the object it was found on; null means that nothing up the chain has
  // units.
  for (const ModelObject* o = &object; o != nullptr; o = o->container)
    if (o->units != nullptr) return o->units.get();
  return nullptr;
}

LightList* EffectiveLights(const ModelObject& object) {
  for (const ModelObject* o = &object; o != nullptr; o = o->container)
    if (o->lights != nullptr) return o->lights.get();
  return nullptr;
}

void SetObjectName(ModelObject& object, const void* bytes, std::int32_t length) {
  SetArrayBytes(object.name, bytes, length);
}

void SetObjectData(ModelObject& object, const void* bytes, std::int32_t length) {
  SetArrayBytes(object.data, bytes, length);
}

std::int32_t CopyObjectName(const ModelObject& object, void* buffer, std::int32_t size) {
  return CopyArrayBytes(object.name, buffer, size);
}

std::int32_t CopyObjectData(const ModelObject& object, void* buffer, std::int32_t size) {
  return CopyArrayBytes(object.data, buffer, size);
}

void SetObjectRenderExcluded(ModelObject& object, std::int16_t flag) {
  object.renderExcluded = flag;
  // The flag is handed down through nested groups. Objects placed inside a shape keep their own
  // flag.
  if (!IsGroup(object)) return;
  for (std::int32_t i = 0; i < ChildCount(object); ++i) SetObjectRenderExcluded(*ChildAt(object, i), flag);
}

void SetObjectLights(ModelObject& object, LightList* list) {
  // The object takes ownership of the list. Null drops its own list, after which EffectiveLights
  // finds the one of a container.
  if (object.lights.get() != list) object.lights.reset(list);
}

LightList* ObjectLightsForEdit(ModelObject& object) {
  // An inherited list is handed out as it is, so an edit also reaches the container that owns it
  // and the other objects that inherit it. Only when the whole chain has none is a new list made
  // on this object; null if that fails.
  if (LightList* lights = EffectiveLights(object); lights != nullptr) return lights;
  object.lights.reset(new (std::nothrow) LightList());
  return object.lights.get();
}

void ClearObjectUnits(ModelObject& object) {
  object.units.reset();
}

void ConvertObjectUnits(ModelObject& object, const ScaleFactor& newUnits) {
  // Without current units the numbers are taken to be in the new units already, and only the units
  // are stored.
  if (const ScaleFactor* current = EffectiveUnits(object); current != nullptr) {
    const double ratio = ScaleFactorRatioInverse(newUnits, *current);
    // Ratios within 0.0001 of 1 change no geometry: 1.00005 only replaces the units, while 1.001
    // rescales the object and its whole subtree.
    if (ratio < 0.9999 || ratio > 1.0001) RescaleObject(object, ratio);
  }
  // The object ends up with units of its own and no longer inherits. AttachToContainer clears them
  // again for that reason.
  if (object.units == nullptr) object.units.reset(new (std::nothrow) ScaleFactor());
  if (object.units != nullptr) CopyScaleFactor(newUnits, *object.units);
}

void RescaleObject(ModelObject& object, double ratio) {
  // Lengths in the object's own frame are scaled, not its transform's scale or rotation. With
  // ratio 2, extents 10 and 30 become 20 and 60, and a translation of 5 becomes 10.
  const auto scaled = [ratio](Fixed v) { return FixedScaledBy(v, ratio); };
  if (object.kind == kKindPrism) {
    object.extent0 = scaled(object.extent0);
    object.extent1 = scaled(object.extent1);
    for (FixedPoint* p : {&object.cap0Offset, &object.cap1Offset}) *p = {scaled(p->x), scaled(p->y)};
    for (std::int32_t i = 0; i < OutlineCount(object); ++i) {
      FixedPoint& p = ArrayAt<FixedPoint>(*object.outline, i);
      p = {scaled(p.x), scaled(p.y)};
    }
  } else if (object.kind == kKindMesh) {
    for (std::int32_t i = 0; i < ArrayCountOf(object.meshVertices); ++i) {
      FixedVector3& v = ArrayAt<FixedVector3>(*object.meshVertices, i);
      v = {scaled(v.x), scaled(v.y), scaled(v.z)};
    }
  }
  if (IsShape(object)) {
    for (std::int32_t i = 0; i < ArrayCountOf(object.slices); ++i)
      if (Plane* plane = PointerAt<Plane>(object.slices, i); plane != nullptr) ScalePlaneOffset(*plane, ratio);
    for (std::int32_t i = 0; i < ArrayCountOf(object.surfaces); ++i)
      if (Surface* surface = PointerAt<Surface>(object.surfaces, i); surface != nullptr)
        ScaleSurfaceFeatures(*surface, ratio);
  }
  if ((IsShape(object) || IsGroup(object)) && object.localPlacement != nullptr) {
    const FixedVector3 t = GetTransformTranslation(*object.localPlacement);
    SetTransformTranslation(*object.localPlacement, {scaled(t.x), scaled(t.y), scaled(t.z)});
  }
  // The scale stands: a shape whose vertices cannot be made has no faces
  // until its next rebuild.
  static_cast<void>(object.RebuildAll());
  // The children's translations are measured in this object's frame, so they take the same ratio.
  // Each call rebuilds its own object before going down to the next level.
  for (std::int32_t i = 0; i < ChildCount(object); ++i) RescaleObject(*ChildAt(object, i), ratio);
}

void SetObjectColor(ModelObject& object, RGBColor color, std::uint16_t opacity, ObjectSide which) {
  if (IsUnset(object)) return;
  // Below the threshold the choice of side is ignored: setting only the outside of such an object
  // colours its inside as well. The opacity is one value for both sides.
  if (which == kObjectBothSides || opacity < kOpaqueThreshold) {
    object.outsideColor = color;
    object.insideColor = color;
  } else if (which == kObjectOutside) {
    object.outsideColor = color;
  } else if (which == kObjectInside) {
    object.insideColor = color;
  }
  object.opacity = opacity;
  RefreshFaceColors(object);
}

RGBColor ObjectColor(const ModelObject& object, ObjectSide which) {
  if (IsRootOrUnset(object)) return kBlack;
  // Asking for both sides gives the inside colour.
  return which == kObjectOutside ? object.outsideColor : object.insideColor;
}

std::uint16_t ObjectOpacity(const ModelObject& object) { return IsRootOrUnset(object) ? 0 : object.opacity; }

void TranslateObject(ModelObject& object, const FixedVector3& offset) {
  if (RefusesPlacement(object)) return;
  // Moves by an offset from the present place, whereas SetObjectTranslation replaces the
  // translation. Neither alters the shape in its own frame, so RebuildChanged is enough.
  TranslateTransform(*object.localPlacement, offset);
  object.RebuildChanged();
}

void SetObjectTranslation(ModelObject& object, const FixedVector3& translation) {
  if (RefusesPlacement(object)) return;
  SetTransformTranslation(*object.localPlacement, translation);
  object.RebuildChanged();
}

void SetObjectRotation(ModelObject& object, const FixedVector3& angles) {
  if (RefusesPlacement(object)) return;
  SetTransformRotation(*object.localPlacement, angles);
  object.RebuildChanged();
}

void SetObjectScale(ModelObject& object, const FixedVector3& factors) {
  if (RefusesPlacement(object)) return;
  SetTransformScale(*object.localPlacement, factors);
  object.RebuildChanged();
}

namespace {

// A centre in model coordinates, in the frame of the object's container.
FixedVector3 CentreInContainer(const ModelObject& object, const FixedVector3& centre) {
  // The local placement is expressed in the container's frame, so the centre has to be brought
  // there too. With a container moved by (100, 0, 0), the centre (130, 0, 0) becomes (30, 0, 0).
  // Without a container the two frames are the same.
  if (object.container == nullptr || object.container->worldPlacement == nullptr) return centre;
  return InverseTransformPoint(*object.container->worldPlacement, centre);
}

}  // namespace

void RotateObjectAbout(ModelObject& object, const FixedVector3& angles, const FixedVector3& centre) {
  if (RefusesPlacement(object)) return;
  RotateTransformAbout(*object.localPlacement, angles, CentreInContainer(object, centre));
  object.RebuildChanged();
}

void ScaleObjectAbout(ModelObject& object, const FixedVector3& factors, const FixedVector3& centre) {
  if (RefusesPlacement(object)) return;
  ScaleTransformAbout(*object.localPlacement, factors, CentreInContainer(object, centre));
  object.RebuildChanged();
}

bool HasPrismParameters(const ModelObject& object) {
  // Does not look at the kind. MakePrism sets both offsets to zero, so a new prism answers false.
  return object.cap0Offset.x != 0 || object.cap0Offset.y != 0 || object.cap1Offset.x != 0 || object.cap1Offset.y != 0;
}

bool HasNonUnitScale(const ModelObject& object) {
  if (object.localPlacement == nullptr) return false;
  const FixedVector3 s = GetTransformScale(*object.localPlacement);
  // An exact comparison with no tolerance: a factor one step away from FixedOne already counts as
  // scaled.
  return s.x != FixedOne || s.y != FixedOne || s.z != FixedOne;
}

bool HasRotation(const ModelObject& object) {
  if (object.localPlacement == nullptr) return false;
  const FixedVector3 r = GetTransformRotation(*object.localPlacement);
  return r.x != 0 || r.y != 0 || r.z != 0;
}

bool IsPlainPrism(const ModelObject& object) { return object.kind == kKindPrism && object.form == kFormPlain; }

bool IsPrismForm23(const ModelObject& object) {
  return object.kind == kKindPrism && (object.form == kFormPointed || object.form == kFormDoublePointed);
}

bool IsPrismForm45(const ModelObject& object) {
  return object.kind == kKindPrism && (object.form == kFormRounded || object.form == kFormDoubleRounded);
}

std::int16_t PrismFormVariant(const ModelObject& object) {
  if (object.kind != kKindPrism) return 0;
  // 0 means not a prism, 2 a form shaped at both ends, and 1 every other form, the plain one
  // included.
  return (object.form == kFormDoublePointed || object.form == kFormDoubleRounded) ? 2 : 1;
}

// False for a prism fresh from MakePrism, which starts with the polygon view.
bool IsPrismOnView3(const ModelObject& object) { return object.kind == kKindPrism && object.view == kViewCircle; }

}  // namespace qc
