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

class UndoRecord : public Streamable {
 public:
  // The action code and the index word to -1.
  virtual void Init();
  // Frees the record and what it owns.
  virtual void Free();
  // Performs the change; the base has none and answers -1.
  virtual std::int16_t Apply();
  // Runs once per target after that target's records were applied; 0.
  virtual std::int16_t AfterApply();
  // Turns the record into its opposite; the base changes nothing and answers 0.
  virtual std::int16_t Invert();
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
