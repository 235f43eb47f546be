// The undo records of surface features (groups of kind 2), made by the
// surface editor and the Tumble editor. Their targets are a surface and one
// of its features, or the surface alone for its own colour, opacity and
// texture. Value records exchange their value with the target, so applying
// them again undoes them; records of moves, turns, vertex edits and
// visibility invert into the opposite change.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/typed_array.h"
#include "model/surfaces/surface_features.h"
#include "model/undo/undo_record.h"

namespace qc {

class Surface;
class SurfaceFeature;
class TextureEntry;
class UndoGroup;

class FeatureUndoRecord : public UndoRecord {
 public:
  // The base defaults, no targets.
  void Init() override;
  UndoRecord* Clone() const override;
  // ApplyChange, or nothing (0) once the record is inert.
  [[nodiscard]] std::int16_t Apply() final;
  // InvertChange, or nothing once the record is inert.
  [[nodiscard]] std::int16_t Invert() final;
  // The record becomes inert.
  void NotApplied() override;

  Surface* surface = nullptr;        // not owned
  SurfaceFeature* feature = nullptr;  // not owned, but see FeatureExistenceUndoRecord
  // The record changed nothing, refused or skipped by its commit: its
  // inverts and later applies change nothing either, so that UNDO takes
  // back exactly what the commit did.
  bool inert = false;

 protected:
  // The change itself; the base has none and answers -1.
  [[nodiscard]] virtual std::int16_t ApplyChange();
  // Turns the change into its opposite; the base's records need nothing: 0.
  [[nodiscard]] virtual std::int16_t InvertChange();
  // The group kind, the code and the index word: what every clone copies.
  void CopyBaseInto(FeatureUndoRecord& clone) const;
};

// 0; -1 for a record that is not a feature record.
[[nodiscard]] std::int16_t SetUndoFeatureTarget(UndoRecord& record, Surface* surface, SurfaceFeature* feature);
void GetUndoFeatureTarget(const FeatureUndoRecord& record, Surface*& surface, SurfaceFeature*& feature);
// AddUndoTarget with the surface and the feature (or none) as the target.
void AddUndoFeatureTarget(UndoGroup& group, Surface* surface, SurfaceFeature* feature);

// Codes 1 (move by B - A), 6 (insert B after vertex `index`), 7 (delete
// vertex `index`, keeping it in B), 8 and 9 (drag edge or vertex `index` by
// B - A). An insertion or deletion that changed nothing answers -1 and
// leaves the record inert.
class FeatureGeometryUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  // 6 and 7 turn into each other with the index one up or down; the
  // others exchange A and B.
  [[nodiscard]] std::int16_t InvertChange() override;
  UndoRecord* Clone() const override;

  FixedPoint a{0, 0};
  FixedPoint b{0, 0};

 protected:
  void CopyGeometryInto(FeatureGeometryUndoRecord& clone) const;
};
void SetUndoFeaturePoints(FeatureGeometryUndoRecord& record, const FixedPoint& a, const FixedPoint& b);

// Codes 2 (rotate by the angle about A, as the turn looks on the scaled and
// sheared face) and 20 (set the angle, keeping the one it replaced).
class FeatureRotateUndoRecord : public FeatureGeometryUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  // 2 negates both angles, 20 exchanges them.
  [[nodiscard]] std::int16_t InvertChange() override;
  UndoRecord* Clone() const override;

  Fixed previousAngle = 0;
  Fixed angle = 0;
};
void SetUndoFeatureRotation(FeatureRotateUndoRecord& record, Fixed previousAngle, Fixed angle);

// Codes 30 (scale by the factors about the centre, then keep the
// reciprocals) and 31 (set scale and shear, keeping those replaced). A
// factor of 0 answers -1 and changes nothing.
class FeatureScaleUndoRecord : public FeatureGeometryUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  UndoRecord* Clone() const override;

  FixedPoint factors{FixedOne, FixedOne};
  FixedPoint centre{0, 0};
  Fixed shear = 0;
};
// The shear becomes 0.
void SetUndoFeatureScale(FeatureScaleUndoRecord& record, const FixedPoint& factors, const FixedPoint& centre);

// The surface-side value records keep the surface's whole colour or
// texture state from their first apply on, so that a change of both sides
// gives each side its own back.

// Code 3: a feature's colour (its opacity kept), or a surface side's
// colour (0 inside, 1 both, 2 outside).
class FeatureColorUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  UndoRecord* Clone() const override;

  RGBColor color{0, 0, 0};
  FaceSide side = kInsideSide;
  bool holdsState = false;
  SurfaceColorState state{};
};
void SetUndoFeatureColor(FeatureColorUndoRecord& record, const RGBColor& color, FaceSide side);

// Code 49: a feature's texture, or a surface side's.
class FeatureTextureUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  UndoRecord* Clone() const override;

  TextureEntry* texture = nullptr;  // not owned
  FaceSide side = kInsideSide;
  bool holdsState = false;
  SurfaceTextureState state{};
};
void SetUndoFeatureTexture(FeatureTextureUndoRecord& record, TextureEntry* texture, FaceSide side);

// Code 32: a feature's opacity (its colour kept), or the surface's, which
// gives both sides the colour of side 1.
class FeatureOpacityUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  UndoRecord* Clone() const override;

  std::uint16_t opacity = 0;
  bool holdsState = false;
  SurfaceColorState state{};
};
inline void SetUndoFeatureOpacity(FeatureOpacityUndoRecord& record, std::uint16_t opacity) { record.opacity = opacity; }

// Code 22: the feature's sub-kind.
class FeatureSubkindUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  UndoRecord* Clone() const override;

  std::int16_t subkind = 0;
};
inline std::int16_t SetUndoFeatureSubkind(FeatureSubkindUndoRecord& record, std::int16_t subkind) {
  record.subkind = subkind;
  return 0;
}

// Code 34: the feature moves into the side list, at the place kept (the
// end at first); the record keeps the list and the place it left, to which
// the next apply puts it back. -1 with nothing changed for a feature in no
// side list.
class FeatureSideListUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  UndoRecord* Clone() const override;

  FaceSide side = kInsideSide;
  std::int32_t index = -1;  // -1: the end of the list
};
inline void SetUndoFeatureSideList(FeatureSideListUndoRecord& record, FaceSide side) { record.side = side; }

// Codes 4 (add the feature to the side list, at the place kept) and 5
// (remove it, keeping its list and place). -1 with nothing changed for a
// removal of a feature in no side list, or an addition of one that is in
// one. The record owns the feature while its removal is in force, and that
// of an addition not yet made.
class FeatureExistenceUndoRecord : public FeatureSideListUndoRecord {
 public:
  // Destroys an owned feature that no surface holds, then the record. It
  // reads the feature: the group must end before the model is freed.
  void Free() override;
  [[nodiscard]] std::int16_t ApplyChange() override;
  [[nodiscard]] std::int16_t InvertChange() override;
  UndoRecord* Clone() const override;

  bool applied = false;
  bool ownsFeature = false;
};

// Code 33: the feature moves by the step within its side list (+1 or -1
// one place, +32000 or -32000 to an end), the record keeping its place
// before; the next apply puts it back there, and the one after repeats the
// step. -1 with nothing changed for a feature in no side list.
class FeatureOrderUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  UndoRecord* Clone() const override;

  std::int16_t step = 0;
  std::int32_t formerIndex = -1;  // -1: the step is next
};
inline void SetUndoFeatureOrderStep(FeatureOrderUndoRecord& record, std::int16_t step) { record.step = step; }

// Codes 15 and 26 (hide, show), 41 and 42 (lock, unlock) on an editable
// feature's flags, 45 and 46 (out of and back into the walk view). The
// first apply sets (15, 41, 45) or clears the bit; each apply keeps the
// state it replaced, which the next one puts back. Hiding and locking
// deselect the feature, showing and unlocking select it.
class FeatureVisibilityUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  [[nodiscard]] std::int16_t InvertChange() override;
  UndoRecord* Clone() const override;

  bool holdsState = false;
  std::uint8_t savedFlags = 0;
  std::int16_t savedSuppressed = 0;
};

// Codes 35 (name bytes) and 36 (data bytes): the record's bytes and the
// feature's change places.
class FeatureNameDataUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  UndoRecord* Clone() const override;

  ArrayPtr bytes;  // null: none
};
// A copy of the bytes (none for null); -108 when it cannot be made, the
// record then keeping none.
[[nodiscard]] std::int16_t SetUndoFeatureBytes(FeatureNameDataUndoRecord& record, const void* bytes, std::int32_t length);

// Code 47: the feature's outline becomes `count` points of the circle about
// its origin through its first point, the record keeping the count it
// replaced. A count below 3 answers -1 and changes nothing.
class FeaturePointCountUndoRecord : public FeatureUndoRecord {
 public:
  [[nodiscard]] std::int16_t ApplyChange() override;
  UndoRecord* Clone() const override;

  std::int16_t count = 0;
};
inline void SetUndoFeaturePointCount(FeaturePointCountUndoRecord& record, std::int16_t count) { record.count = count; }

// The class of a kind-2 code, initialised; null for codes without one.
UndoRecord* MakeFeatureUndoRecord(std::int16_t code);

}  // namespace qc
