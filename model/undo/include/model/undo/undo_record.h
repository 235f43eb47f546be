// An undo record: one elementary change of one target. The undo group makes
// the records through its factory, fills in the targets and runs them: apply
// performs the change (and keeps what it replaced), invert turns the record
// into the opposite change, clone copies a template record for a further
// target. Most records exchange a value with their target, so applying
// them again undoes them.
#pragma once

#include <cstdint>

#include "framework/streamable.h"

namespace qc {

// Group kinds: what the targets of a group are.
inline constexpr std::int16_t kUndoEmpty = 0;
inline constexpr std::int16_t kUndoObjects = 1;
inline constexpr std::int16_t kUndoFeatures = 2;
inline constexpr std::int16_t kUndoRulerMarkers = 4;

// The action codes run from 1 to 49.
inline constexpr std::int16_t kFirstUndoAction = 1;
inline constexpr std::int16_t kLastUndoAction = 49;

// The action codes. Most name the same change for objects and features;
// 32 to 34 are features' only.
inline constexpr std::int16_t kUndoMove = 1;
inline constexpr std::int16_t kUndoRotateAbout = 2;
inline constexpr std::int16_t kUndoColor = 3;
inline constexpr std::int16_t kUndoInsertObject = 4;
inline constexpr std::int16_t kUndoRemoveObject = 5;
inline constexpr std::int16_t kUndoInsertVertex = 6;
inline constexpr std::int16_t kUndoDeleteVertex = 7;
inline constexpr std::int16_t kUndoEditEdge = 8;
inline constexpr std::int16_t kUndoMoveVertex = 9;
inline constexpr std::int16_t kUndoMoveEnd0 = 11;
inline constexpr std::int16_t kUndoLinkFaces = 12;
inline constexpr std::int16_t kUndoPrismForm = 13;
inline constexpr std::int16_t kUndoHide = 15;
inline constexpr std::int16_t kUndoShiftOrigin = 17;
inline constexpr std::int16_t kUndoMoveEnd1 = 18;
inline constexpr std::int16_t kUndoUnlinkFaces = 19;
inline constexpr std::int16_t kUndoSetRotation = 20;
inline constexpr std::int16_t kUndoViewWord = 22;
inline constexpr std::int16_t kUndoReparent = 23;
inline constexpr std::int16_t kUndoSetExtents = 25;
inline constexpr std::int16_t kUndoShow = 26;
inline constexpr std::int16_t kUndoTaper = 27;
inline constexpr std::int16_t kUndoPrismOffsets = 29;
inline constexpr std::int16_t kUndoScaleAbout = 30;
inline constexpr std::int16_t kUndoSetScale = 31;
inline constexpr std::int16_t kUndoOpacity = 32;
inline constexpr std::int16_t kUndoDrawingOrder = 33;
inline constexpr std::int16_t kUndoSideList = 34;
inline constexpr std::int16_t kUndoName = 35;
inline constexpr std::int16_t kUndoData = 36;
inline constexpr std::int16_t kUndoMoveSlice = 37;
inline constexpr std::int16_t kUndoReverseSlice = 38;
inline constexpr std::int16_t kUndoAddSlice = 39;
inline constexpr std::int16_t kUndoRemoveSlice = 40;
inline constexpr std::int16_t kUndoLock = 41;
inline constexpr std::int16_t kUndoUnlock = 42;
inline constexpr std::int16_t kUndoRenderExclude = 45;
inline constexpr std::int16_t kUndoRenderInclude = 46;
inline constexpr std::int16_t kUndoOutlinePoints = 47;
inline constexpr std::int16_t kUndoLevels = 48;
inline constexpr std::int16_t kUndoTexture = 49;

class UndoRecord : public Streamable {
 public:
  // The action code and the index word to -1.
  virtual void Init();
  // Frees the record and what it owns.
  virtual void Free();
  // Performs the change; the base has none and answers -1.
  [[nodiscard]] virtual std::int16_t Apply();
  // Runs once per target after that target's records were applied; 0.
  [[nodiscard]] virtual std::int16_t AfterApply();
  // Turns the record into its opposite; the base changes nothing and answers 0.
  [[nodiscard]] virtual std::int16_t Invert();
  // The commit tells a record whose apply failed, or that it skipped after a
  // failure in the record's list: the record changed nothing. The base keeps
  // nothing of it.
  virtual void NotApplied();
  // A new record of the same class with the values a further target needs,
  // or null when memory runs out. The base gives a plain initialised record.
  virtual UndoRecord* Clone() const;

  std::int16_t groupKind = kUndoEmpty;
  std::int16_t actionCode = -1;
  // The index of the vertex, edge or face an edit works on; -1 for none.
  std::int16_t indexWord = -1;

 protected:
  // Records end through Free.
  ~UndoRecord() override = default;
};

inline void SetUndoActionCode(UndoRecord& record, std::int16_t code) { record.actionCode = code; }
inline std::int16_t UndoActionCode(const UndoRecord& record) { return record.actionCode; }
inline void SetUndoGroupKind(UndoRecord& record, std::int16_t kind) { record.groupKind = kind; }
inline std::int16_t UndoGroupKindOf(const UndoRecord& record) { return record.groupKind; }
// The index word.
inline void SetUndoCount(UndoRecord& record, std::int16_t value) { record.indexWord = value; }
inline std::int16_t UndoCount(const UndoRecord& record) { return record.indexWord; }

}  // namespace qc
