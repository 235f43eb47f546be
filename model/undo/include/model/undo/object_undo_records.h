// The undo records of model objects (groups of kind 1): one class per kind
// of edit of the plan views and the Tumble editor. Each keeps what its edit
// needs, applies it to its target, keeps what it replaced, and inverts into
// the opposite edit. After a target's records were applied, the first one
// re-files the target into the shape that holds it and re-tests its face
// links.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/typed_array.h"
#include "model/objects/model_object.h"
#include "model/edits/object_edits.h"
#include "model/surfaces/surface.h"
#include "model/undo/undo_record.h"

namespace qc {

class EditableObject;
class ModelObject;
class SlicePlane;
class TextureEntry;

// The prism-form record's "keep" values.
inline constexpr std::uint8_t kKeepForm = 255;
inline constexpr std::int16_t kKeepOption = -1;
inline constexpr std::int16_t kMakeDouble = 3;
inline constexpr std::int16_t kMakeSingle = 4;

class ObjectUndoRecord : public UndoRecord {
 public:
  // The base defaults, no container, children or saved links, refile 1.
  void Init() override;
  // The saved links, then the record.
  void Free() override;
  // ObjectUndoAfterApply: the target is re-filed and its links re-tested; 0.
  [[nodiscard]] std::int16_t AfterApply() override;

  EditableObject* target = nullptr;
  ModelObject* container = nullptr;
  // A target's children held out of it while it changes (vector records).
  ArrayPtr children;  // ModelObject*
  // The target's face links before the last apply, one list per kind.
  ArrayPtr savedLinks[kFaceLinkKinds];  // FaceLinkRecord
  // 0 leaves the target's children where they are in the model.
  std::int16_t refile = 1;
  // The target's place among the children of the container it left, so
  // that putting it back restores the order; -1 for none.
  std::int32_t formerIndex = -1;

 protected:
  // Collects the target's links into new lists, to be kept by ReplaceLinks.
  void CollectLinks(ArrayPtr (&fresh)[kFaceLinkKinds]) const;
  // Makes the links of the previous apply again, then keeps `fresh`.
  void ReplaceLinks(ArrayPtr (&fresh)[kFaceLinkKinds]);
  // Moves the target into the container field's object when that is not
  // where it is; the field then names the shape it came from.
  void SwitchContainer();
  // Puts the target into `into`, at the former index when it goes back to
  // where it came from; 0 or the insertion's failure.
  [[nodiscard]] std::int16_t PutInto(ModelObject& into);
  // The group kind, the code and the fields a clone copies besides them.
  void CopyInto(ObjectUndoRecord& clone, bool copyRefile, bool copyIndex, bool copyContainer) const;
};

// Sets the target; a container field equal to it is cleared.
void SetUndoTarget(ObjectUndoRecord& record, EditableObject* target);
inline EditableObject* UndoTarget(const ObjectUndoRecord& record) { return record.target; }
inline void SetUndoOwner(ObjectUndoRecord& record, ModelObject* container) { record.container = container; }
// The refile flag.
inline void SetUndoByte(ObjectUndoRecord& record, std::int16_t flag) { record.refile = flag; }

// Codes 1, 6, 7, 8, 9, 11, 17, 18, 25: the edit of a vector pair.
class ObjectVectorUndoRecord : public ObjectUndoRecord {
 public:
  // Children held out when refile is 0, links saved, ApplyVector, links
  // replaced, the container switch, children put back; ApplyVector's answer.
  [[nodiscard]] std::int16_t Apply() override;
  // 6 and 7 turn into each other with the index one up or down; 25 stays;
  // the others exchange the vectors.
  [[nodiscard]] std::int16_t Invert() override;
  UndoRecord* Clone() const override;
  // 0 after the edit; -1 when it was refused or the code has none.
  [[nodiscard]] virtual std::int16_t ApplyVector();

  FixedVector3 oldVector = ZeroVector3;
  FixedVector3 newVector = ZeroVector3;
  // A refused deletion changed nothing, so its opposite does nothing.
  bool unchanged = false;

 protected:
  void CopyVectorInto(ObjectVectorUndoRecord& clone, bool copyPair) const;
};
inline void SetUndoVectors(ObjectVectorUndoRecord& record, const FixedVector3& oldVector,
                           const FixedVector3& newVector) {
  record.oldVector = oldVector;
  record.newVector = newVector;
}

// Codes 2 (rotate by the angles about the centre, the old vector) and 20
// (set the rotation).
class ObjectRotateUndoRecord : public ObjectVectorUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyVector() override;
  [[nodiscard]] std::int16_t Invert() override;
  UndoRecord* Clone() const override;

  FixedVector3 oldAngles = ZeroVector3;
  FixedVector3 angles = ZeroVector3;
};

// Codes 30 (scale by the factors about the centre) and 31 (set the scale).
class ObjectScaleUndoRecord : public ObjectVectorUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyVector() override;
  UndoRecord* Clone() const override;

  FixedVector3 factors = OnesVector3;
  FixedVector3 centre = ZeroVector3;
};

// The second pair: old and new angles, or factors and centre.
void SetUndoSecondVectors(ObjectRotateUndoRecord& record, const FixedVector3& oldAngles, const FixedVector3& angles);
void SetUndoSecondVectors(ObjectScaleUndoRecord& record, const FixedVector3& factors, const FixedVector3& centre);

// Code 29: the prism's four cap offsets become the record's.
class ObjectPrismOffsetUndoRecord : public ObjectVectorUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyVector() override;
  UndoRecord* Clone() const override;

  Fixed offsets[4] = {};  // cap 0 x, y, cap 1 x, y
};
void SetUndoPrismOffsets(ObjectPrismOffsetUndoRecord& record, Fixed cap0x, Fixed cap0y, Fixed cap1x, Fixed cap1y);

// Code 3: the colour and opacity of one side (or both).
class ObjectColorUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  UndoRecord* Clone() const override;

  RGBColor color{0, 0, 0};
  std::uint16_t opacity = 0;
  ObjectSide side = kObjectOutside;
  // After the first apply the record exchanges the whole colour state, so
  // that a change that set both sides gives both back.
  bool holdsState = false;
  RGBColor outside{0, 0, 0};
  RGBColor inside{0, 0, 0};
};
void SetUndoColor(ObjectColorUndoRecord& record, RGBColor color, std::uint16_t opacity, ObjectSide side);

// Codes 4 (put into the container field's object) and 5 (take out of the
// model; the field keeps the container it left). A record whose removal is
// in force owns the target.
class ObjectExistenceUndoRecord : public ObjectUndoRecord {
 public:
  void Free() override;
  [[nodiscard]] std::int16_t Apply() override;
  [[nodiscard]] std::int16_t Invert() override;
  UndoRecord* Clone() const override;

  bool ownsTarget = false;
};

// Codes 12 (link the target's face, the index word, with the partner's) and
// 19 (unlink them).
class ObjectFaceLinkUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  [[nodiscard]] std::int16_t Invert() override;
  UndoRecord* Clone() const override;

  ModelObject* partner = nullptr;
  std::int16_t partnerFace = -1;
};
inline void SetUndoPointer(ObjectFaceLinkUndoRecord& record, ModelObject* partner, std::int16_t face) {
  record.partner = partner;
  record.partnerFace = face;
}

// Code 13: the prism's form and levels.
class ObjectPrismFormUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  UndoRecord* Clone() const override;

  std::int16_t levels = 0;
  std::uint8_t form = kKeepForm;
  std::int16_t option = kKeepOption;  // kMakeDouble, kMakeSingle
};
inline void SetUndoTriple(ObjectPrismFormUndoRecord& record, std::int16_t option, std::int16_t levels,
                          std::uint8_t form) {
  record.option = option;
  record.levels = levels;
  record.form = form;
}

// Codes 15 and 26 (hide, show), 41 and 42 (lock, unlock), 45 and 46 (out of
// and back into the walk view). The first apply sets or clears the bit; each
// apply keeps the state it replaced, which the next one puts back.
class ObjectVisibilityUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  [[nodiscard]] std::int16_t Invert() override;
  UndoRecord* Clone() const override;

  // The own flags of the target and of every member it gives them to, in
  // walk order; or the render-excluded word for 45 and 46.
  ArrayPtr saved;  // std::uint8_t
  std::int16_t savedExcluded = 0;
  bool holdsState = false;
};

// Code 22: the view word.
class ObjectViewWordUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  UndoRecord* Clone() const override;

  std::int16_t viewWord = 0;
};
inline void SetViewWordUndoValue(ObjectViewWordUndoRecord& record, std::int16_t word) { record.viewWord = word; }

// Code 23: into the container field's object; the field takes the shape the
// target came from.
class ObjectReparentUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  UndoRecord* Clone() const override;
};

// Code 27: the prism's ends exchanged when the test allows (-1: always).
class ObjectTaperUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  UndoRecord* Clone() const override;

  std::int16_t test = -1;
};
inline void SetTaperUndoValue(ObjectTaperUndoRecord& record, std::int16_t value) { record.test = value; }

// Codes 35 (name) and 36 (data bytes).
class ObjectNameDataUndoRecord : public ObjectUndoRecord {
 public:
  void Free() override;
  [[nodiscard]] std::int16_t Apply() override;
  UndoRecord* Clone() const override;

  ArrayPtr bytes;  // null: none
};
// A copy of the bytes; -108 when it cannot be made (the record keeps none).
[[nodiscard]] std::int16_t SetUndoBytes(ObjectNameDataUndoRecord& record, const void* bytes, std::int32_t count);

// Codes 37 (move a slice), 38 (reverse it), 39 (add one), 40 (remove one).
class ObjectSliceUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  [[nodiscard]] std::int16_t Invert() override;
  UndoRecord* Clone() const override;

  SlicePlane* slice = nullptr;
  // The add made the object's slice list: taking the slice out again drops
  // the emptied list.
  bool madeList = false;
  FixedVector3 point = ZeroVector3;
  FixedPoint extentA{0, 0};
  FixedPoint extentB{0, 0};
  Fixed plane[4] = {};  // normal x, y, z and offset
};
inline void SetUndoSliceObject(ObjectSliceUndoRecord& record, SlicePlane* slice) { record.slice = slice; }
inline SlicePlane* UndoSliceObject(const ObjectSliceUndoRecord& record) { return record.slice; }
inline void SetUndoSlicePoint(ObjectSliceUndoRecord& record, const FixedVector3& point) { record.point = point; }
inline void SetUndoSliceExtents(ObjectSliceUndoRecord& record, const FixedPoint& a, const FixedPoint& b) {
  record.extentA = a;
  record.extentB = b;
}
void SetUndoSlicePlaneValues(ObjectSliceUndoRecord& record, Fixed a, Fixed b, Fixed c, Fixed d);

// Codes 47 (the number of outline points, on a circle) and 48 (the levels
// of a rounded prism).
class ObjectOutlinePointsUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  UndoRecord* Clone() const override;

  std::int16_t value = 0;
};
inline void SetOutlinePointsUndoValue(ObjectOutlinePointsUndoRecord& record, std::int16_t value) {
  record.value = value;
}

// Code 49: the texture of one side (or both, 1).
class ObjectTextureUndoRecord : public ObjectUndoRecord {
 public:
  [[nodiscard]] std::int16_t Apply() override;
  UndoRecord* Clone() const override;

  TextureEntry* entry = nullptr;
  FaceSide side = kInsideSide;
  // After the first apply the record exchanges both sides' textures, so that
  // a change of both gives each side its own back.
  bool holdsState = false;
  TextureEntry* inside = nullptr;
  TextureEntry* outside = nullptr;
};
inline void SetUndoTexture(ObjectTextureUndoRecord& record, TextureEntry* entry, FaceSide side) {
  record.entry = entry;
  record.side = side;
}

// The class of a kind-1 code, initialised; null for codes without one.
UndoRecord* MakeObjectUndoRecord(std::int16_t code);

}  // namespace qc
