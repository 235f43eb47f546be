#include "model/undo/undo_group.h"

#include <cstring>
#include <new>

#include "model/undo/feature_undo_records.h"
#include "model/undo/object_undo_records.h"
#include "model/undo/ruler_undo_record.h"

namespace qc {

namespace {

constexpr std::int32_t kListGrowStep = 4;
constexpr const char* kEmptyGroupName = "Empty";

// Holds the current group as its one element once the first group is begun.
DynamicArray& UndoList() {
  static DynamicArray list(0, sizeof(UndoGroup*), 1);
  return list;
}

UndoRecord* RecordAt(const DynamicArray* list, std::int32_t index) { return PointerAt<UndoRecord>(list, index); }

void FreeRecords(DynamicArray& list) {
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
    if (UndoRecord* record = RecordAt(&list, i); record != nullptr) record->Free();
  }
  (void)list.ArraySetCount(0);
}

void DestroyRecordList(DynamicArray* list) {
  if (list == nullptr) return;
  FreeRecords(*list);
  delete list;
}

UndoRecord* MakeRecordOfKind(std::int16_t kind, std::int16_t code) {
  if (code < kFirstUndoAction || code > kLastUndoAction) return nullptr;
  switch (kind) {
    case kUndoObjects:
      return MakeObjectUndoRecord(code);
    case kUndoFeatures:
      return MakeFeatureUndoRecord(code);
    case kUndoRulerMarkers:
      return MakeRulerMarkerUndoRecord(code);
    default:
      return nullptr;
  }
}

void SetRecordTarget(UndoRecord& record, void* target, void* second, std::int16_t targetKind) {
  if (targetKind == kUndoTargetFeature) {
    static_cast<void>(SetUndoFeatureTarget(record, static_cast<Surface*>(target), static_cast<SurfaceFeature*>(second)));
  } else if (targetKind == kUndoTargetObject) {
    if (auto* object = dynamic_cast<ObjectUndoRecord*>(&record); object != nullptr) {
      SetUndoTarget(*object, static_cast<EditableObject*>(target));
    }
  } else if (targetKind == kUndoTargetRuler) {
    if (auto* ruler = dynamic_cast<RulerMarkerUndoRecord*>(&record); ruler != nullptr) {
      SetUndoRulerTarget(*ruler, static_cast<RulerMarker*>(target));
    }
  }
}

// Inverts the records of the list in order; on a failure the ones before it
// are inverted back. 0 or the failure.
std::int16_t InvertList(DynamicArray& list) {
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
    if (const std::int16_t result = RecordAt(&list, i)->Invert(); result != 0) {
      // Every invert is its own opposite: inverting again restores the record.
      for (std::int32_t j = i - 1; j >= 0; --j) (void)RecordAt(&list, j)->Invert();
      return result;
    }
  }
  return 0;
}

// Takes back the first `count` records of a list that a failing commit had
// applied, last first, as UNDO would: each is inverted, applied and inverted
// again, so that the group keeps the sense it was built with. The target's
// after-apply then brings what depends on it up to date. A record that
// cannot be inverted is left as it is: nothing better can be done for it.
void TakeBackList(DynamicArray* list, std::int32_t count) {
  if (list == nullptr || count <= 0) return;
  for (std::int32_t i = count - 1; i >= 0; --i) {
    UndoRecord* record = RecordAt(list, i);
    if (record->Invert() != 0) continue;
    (void)record->Apply();
    (void)record->Invert();
  }
  (void)RecordAt(list, 0)->AfterApply();
}

}  // namespace

UndoGroup::UndoGroup() : DynamicArray(0, sizeof(DynamicArray*), kListGrowStep) {
  templateList.reset(NewArrayOf<UndoRecord*>(kListGrowStep));
  SetUndoGroupName(*this, kEmptyGroupName);
}

UndoGroup::~UndoGroup() {
  while (ArrayCount() > 0) {
    DynamicArray* list = UndoListAt(*this, 0);
    (void)ArrayRemoveAt(0);
    DestroyRecordList(list);
  }
  if (templateList != nullptr) FreeRecords(*templateList);
}

UndoGroup* BeginUndoGroup(std::int16_t kind) {
  ReleaseUndoList();
  auto* group = new (std::nothrow) UndoGroup();
  if (group == nullptr || group->templateList == nullptr || UndoList().ArrayAppend(&group) < 0) {
    delete group;
    return nullptr;
  }
  group->kind = kind;
  return group;
}

UndoGroup* CurrentUndoGroup() { return PointerAt<UndoGroup>(&UndoList(), 0); }

void ReleaseUndoList() {
  delete CurrentUndoGroup();
  (void)UndoList().ArraySetCount(0);
}

void SetUndoGroupName(UndoGroup& group, const char* text) {
  std::strncpy(group.name, text != nullptr ? text : "", kUndoGroupNameSize - 1);
  group.name[kUndoGroupNameSize - 1] = '\0';
}

UndoRecord* MakeUndoRecord(UndoGroup& group, std::int16_t code) {
  UndoRecord* record = MakeRecordOfKind(group.kind, code);
  if (record == nullptr) return nullptr;
  SetUndoActionCode(*record, code);
  SetUndoGroupKind(*record, group.kind);
  if (group.templateList->ArrayAppend(&record) < 0) {
    record->Free();
    return nullptr;
  }
  return record;
}

DynamicArray* AddUndoTargetList(UndoGroup& group) {
  DynamicArray* list = NewArrayOf<UndoRecord*>(kListGrowStep);
  if (list == nullptr) return nullptr;
  for (std::int32_t i = 0; i < group.templateList->ArrayCount(); ++i) {
    UndoRecord* clone = RecordAt(group.templateList.get(), i)->Clone();
    if (clone == nullptr || list->ArrayAppend(&clone) < 0) {
      if (clone != nullptr) clone->Free();
      DestroyRecordList(list);
      return nullptr;
    }
  }
  if (group.ArrayAppend(&list) < 0) {
    DestroyRecordList(list);
    return nullptr;
  }
  return list;
}

DynamicArray* AddUndoTarget(UndoGroup& group, void* target, void* second, std::int16_t targetKind) {
  DynamicArray* list = AddUndoTargetList(group);
  if (list == nullptr) return nullptr;
  for (std::int32_t i = 0; i < list->ArrayCount(); ++i) SetRecordTarget(*RecordAt(list, i), target, second, targetKind);
  return list;
}

std::int16_t CommitUndoGroup(UndoGroup& group) {
  // How far the commit got, so that a failure can take back exactly what it
  // applied: every list before `list`, and `applied` records of `list`.
  std::int32_t list = 0;
  std::int32_t applied = 0;
  std::int16_t failure = 0;
  for (; list < UndoListCount(group); ++list) {
    DynamicArray* records = UndoListAt(group, list);
    applied = 0;
    if (ArrayCountOf(records) == 0) {
      failure = -1;
      break;
    }
    for (; applied < records->ArrayCount(); ++applied) {
      if (const std::int16_t result = RecordAt(records, applied)->Apply(); result != 0) {
        failure = result;
        // This record and the ones after it did nothing that an undo could
        // take back.
        for (std::int32_t j = applied; j < records->ArrayCount(); ++j) RecordAt(records, j)->NotApplied();
        break;
      }
    }
    if (failure != 0) break;
    if (const std::int16_t result = RecordAt(records, 0)->AfterApply(); result != 0) {
      failure = result;
      break;
    }
  }
  if (failure == 0) return 0;
  TakeBackList(UndoListAt(group, list), applied);
  for (std::int32_t l = list - 1; l >= 0; --l) {
    DynamicArray* records = UndoListAt(group, l);
    TakeBackList(records, records->ArrayCount());
  }
  return failure;
}

std::int16_t InvertUndoGroup(UndoGroup& group) {
  for (std::int32_t l = 0; l < UndoListCount(group); ++l) {
    DynamicArray* list = UndoListAt(group, l);
    if (list == nullptr) continue;
    if (const std::int16_t result = InvertList(*list); result != 0) {
      // The lists before it were inverted and reversed: take that back too.
      for (std::int32_t k = l - 1; k >= 0; --k) {
        DynamicArray* done = UndoListAt(group, k);
        if (done == nullptr) continue;
        done->ArrayReverse();
        for (std::int32_t i = 0; i < done->ArrayCount(); ++i) (void)RecordAt(done, i)->Invert();
      }
      return result;
    }
    list->ArrayReverse();
  }
  group.ArrayReverse();
  return 0;
}

std::int16_t CollectUndoTargets(const UndoGroup& group, std::int16_t mask, DynamicArray& list) {
  if (UndoListCount(group) == 0) return 0;
  for (std::int32_t l = 0; l < UndoListCount(group); ++l) {
    UndoRecord* first = RecordAt(UndoListAt(group, l), 0);
    void* target = nullptr;
    if (group.kind == kUndoObjects && (mask & kUndoTargetObject) != 0) {
      if (auto* record = dynamic_cast<ObjectUndoRecord*>(first); record != nullptr) target = UndoTarget(*record);
    } else if (group.kind == kUndoFeatures && (mask & kUndoTargetFeature) != 0) {
      if (auto* record = dynamic_cast<FeatureUndoRecord*>(first); record != nullptr) target = record->feature;
    } else if (group.kind == kUndoRulerMarkers && (mask & kUndoTargetRuler) != 0) {
      if (auto* record = dynamic_cast<RulerMarkerUndoRecord*>(first); record != nullptr) {
        target = UndoRulerTarget(*record);
      }
    } else {
      continue;
    }
    if (target != nullptr) (void)list.ArrayAppend(&target);
  }
  return group.kind;
}

UndoRecord* FindUndoRecord(const UndoGroup& group, std::int16_t code) {
  const DynamicArray* list = UndoListAt(group, 0);
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i) {
    UndoRecord* record = RecordAt(list, i);
    if (record != nullptr && UndoActionCode(*record) == code) return record;
  }
  return nullptr;
}

}  // namespace qc
