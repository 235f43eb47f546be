// The objects of an editor document's model: besides the plain tree each
// keeps the layer it lies on, its own lock and hide flags and what the last
// pick hit, and writes them with its lights' and slices' editor state into
// the model file.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/typed_array.h"
#include "model/edits/editable_feature.h"
#include "model/edits/subtree_bounds.h"
#include "model/records/layer_record.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/surfaces/surface.h"

namespace qc {

class Stream;

// The editor document (editor_document.h) of an editor model.
class EditorModelDocument;

// The holder of an editor document's model: its root and every object read
// into it are editable objects, through which they reach the document.
class EditableRootHolder : public ModelRootHolder {
 public:
  explicit EditableRootHolder(EditorModelDocument* document) : ModelRootHolder(nullptr), document_(document) {}
  ModelObject* NewRootObject() override;
  EditorModelDocument* EditorDocument() const { return document_; }

 private:
  EditorModelDocument* document_;
};

// Own flags of an object.
inline constexpr std::uint8_t kObjectLocked = 0x01;
inline constexpr std::uint8_t kObjectHidden = 0x02;

// What of an object the last pick hit.
inline constexpr std::int16_t kHitNothing = 0;
inline constexpr std::int16_t kHitCapVertex = 1;
inline constexpr std::int16_t kHitCapEdge = 2;
inline constexpr std::int16_t kHitSideEdge = 4;
inline constexpr std::int16_t kHitWhole = 8;

class EditableObject : public ModelObject {
 public:
  // The base defaults, then no outlines, no layer, nothing hit, the polygon
  // outline style and no own flags.
  void Init(ModelRootHolder* objectHolder) override;
  // The base rebuilds, then the outlines follow: all of them reselected
  // after a full rebuild, after a placement change only when the object is
  // tilted off its axis (a box outline).
  [[nodiscard]] std::int16_t RebuildAll() override;
  void RebuildChanged() override;
  // The boxes of the subtrees above go stale.
  void ChildrenChanged() override;
  // SlicePlanes and EditableSurfaces.
  Plane* NewSlicePlane() override;
  Surface* NewSurface() override;
  // "LOCK", "LNUM", "ELGT" and "ESLC".
  [[nodiscard]] std::int16_t ReadOtherChunk(Stream& stream, std::uint32_t tag) override;
  // "LOCK" and "LNUM" of every object but the root.
  [[nodiscard]] std::int16_t WriteLeadingChunks(Stream& stream) override;
  // "ELGT" of every object but groups that has its own lights, "ESLC" of
  // every prism and mesh that has a slice list.
  [[nodiscard]] std::int16_t WriteTrailingChunks(Stream& stream) override;

  // Element i: the ObjectOutline of the view with index i, or null; owned.
  // The editing views make them (MakeViewOutlines).
  ArrayPtr viewOutlines;
  // Element i: the SubtreeBounds of the view with index i, or null; owned.
  // The drawing makes them (CurrentSubtreeBounds).
  OwningArrayPtr<SubtreeBounds> viewSubtrees;
  LayerListItem* layer = nullptr;  // not owned
  std::uint8_t ownFlags = 0;       // kObjectLocked, kObjectHidden
  std::int16_t hitPart = kHitNothing;
  std::int16_t hitVertex = -1;  // in the outline's index array
  std::int16_t hitFace = -1;

 protected:
  // Frees the outlines.
  ~EditableObject() override;
};

// A fresh, zero-filled object; the caller runs Init.
EditableObject* NewEditableObject();
// The object as an editable one, or null.
inline EditableObject* AsEditable(ModelObject* object) { return dynamic_cast<EditableObject*>(object); }
// The editor document of the object's model, or null.
EditorModelDocument* EditorDocumentOf(const ModelObject& object);

// Bit 0x01 not pickable, 0x02 not drawn: 3 for the root, else the own flags
// with those of the layer.
std::uint16_t ObjectLockFlags(const EditableObject& object);
// Prisms and meshes take the value; a group gives it to every child and then
// takes it; other kinds keep theirs.
void SetLockRecursive(EditableObject& object, std::uint8_t value);
// Every object below the root: mode 0 clears the bits from the own flags;
// any other mode puts an object whose layer renders back into the walk view.
void ClearObjectFlags(EditableObject& tree, std::uint8_t bits, std::int16_t mode);
// Sets the layer; with all, or for a group, the whole subtree's too.
void SetObjectLayer(EditableObject& object, LayerListItem* layer, std::int16_t all);
inline LayerListItem* ObjectLayer(const EditableObject& object) { return object.layer; }
// Every object of the tree that lies on `from` (none: on no layer) goes onto
// `to`.
void MoveObjectsToLayer(EditableObject& tree, const LayerListItem* from, LayerListItem* to);
// The layer's objects follow its render flag into or out of the walk view.
void ApplyLayerChange(EditableObject& tree, const LayerListItem& layer);
// Objects left without a layer (none named in the file, or a number with no
// layer behind it) go onto `layer`, the document's first, which the rest of
// the editors rely on.
void PlaceObjectsWithoutLayer(EditableObject& tree, LayerListItem* layer);

inline void SetHitPart(EditableObject& object, std::int16_t part) { object.hitPart = part; }
inline std::int16_t HitPart(const EditableObject& object) { return object.hitPart; }
inline std::int16_t HitIndex(const EditableObject& object) { return object.hitFace; }

// Tells the document of every object of the subtree, children first; 1.
std::int16_t NotifyObjectRemoved(EditableObject& object);
// Takes the object out of its container and tells the document; the object
// itself survives for undo. 0.
std::int16_t DetachObject(EditableObject& object);

// The "ESLC" payload: the slice count, then each slice's editor state.
// Reading updates the existing slices only. 0 or the first failure.
[[nodiscard]] std::int16_t StreamEditSlices(EditableObject& object, Stream& stream);

}  // namespace qc
