/*
 * Moves a set of preference records through a stream as one tagged form, and keeps that form on
 * disk as a defaults file. One table of tags drives both directions: writing walks it in order,
 * reading looks each incoming tag up in it. MakePreferenceSet has to succeed first, because the
 * transfer code dereferences the records without checking them. The flash switch takes its own
 * path through the Windows profile, beside the file. A separate compact layout packs a few
 * settings into words and shares no code with the form.
 */
#include "model/records/preference_set.h"

#include <cstdio>
#include <new>

#include "framework/file.h"
#include "framework/four_char_code.h"
#include "framework/graphics_port.h"
#include "framework/safe_save.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "w16/kernel.h"

namespace qc {
namespace {

constexpr std::int16_t kLongType = 4;
constexpr std::int16_t kVersionRefused = 1;

constexpr std::uint32_t kFormTag = FourCharCode("FORM");
constexpr std::uint32_t kPreferenceForm = FourCharCode("QPRF");
constexpr std::uint32_t kVersionTag = FourCharCode("VERS");
constexpr std::uint32_t kConfigTag = FourCharCode("CNFG");

constexpr std::int16_t kCompactVersion = 2;
// A chunk of version 1 has no export word: its recent colors follow the aids word directly.
constexpr std::int16_t kFirstExportWordVersion = 2;
// The compact chunk's aids word.
constexpr std::uint16_t kCompactSnap = 0x01, kCompactGrid = 0x02, kCompactRuler = 0x04, kCompactDepth = 0x08;
constexpr std::uint16_t kCompactWorld = 0x20;
constexpr std::uint16_t kCompactColorByObject = 0x01, kCompactExtrusions = 0x02;

constexpr char kFlashSection[] = "Quarle Corvanthium Brannic Edition";
constexpr char kFlashKey[] = "Flash";
// Given to the profile call as its default, so that an absent key can be told from a stored 0.
constexpr int kFlashMissing = -1;
constexpr char kDefaultsDirectory[] = "QUARLE";
constexpr char kDefaultsName[] = "QCorv";

// The stored records in the order they are written.
struct StoredRecord {
  std::uint32_t tag;
  std::int16_t kind;
};
// A new record needs a row here and a case in GetPreferenceRecord, since WriteFormBody
// dereferences what that returns. Reading does not depend on this order. kPrefKind9 has no row, so
// the form neither writes nor reads it.
constexpr StoredRecord kStoredRecords[] = {
    {FourCharCode("PRND"), kPrefRendering},    {FourCharCode("PNAV"), kPrefNavigation},
    {FourCharCode("PDEF"), kPrefModelDefaults}, {FourCharCode("PEDT"), kPrefEditor},
    {FourCharCode("PUNT"), kPrefUnits},        {FourCharCode("TRNS"), kPrefTransfer},
    {FourCharCode("PMOD"), kPrefLighting},     {FourCharCode("PWIN"), kPrefWindowLayout},
    {kConfigTag, kPrefConfig}};

template <typename Record>
bool Make(std::unique_ptr<Record>& record) {
  record.reset(new (std::nothrow) Record);
  if (record) record->SetDefaults();
  return record != nullptr;
}

// The chunk is closed even when the record fails, and the record's failure is the one reported.
std::int16_t WriteRecordChunk(Stream& stream, std::uint32_t tag, PreferenceRecord& record) {
  if (const std::int16_t result = stream.StreamBeginWriteChunk(tag); result != kStreamOk) return result;
  const std::int16_t result = record.Transfer(stream);
  const std::int16_t ended = stream.StreamEndChunk();
  return result != kStreamOk ? result : ended;
}

std::int16_t WriteFormBody(PreferenceSet& set, Stream& stream) {
  std::uint32_t type = kPreferenceForm;
  if (const std::int16_t result = stream.StreamTransferValue(&type, kLongType); result != kStreamOk) return result;
  // The version goes ahead of the records, so that a reader can refuse the form before it has
  // changed any of them.
  if (const std::int16_t result = stream.StreamBeginWriteChunk(kVersionTag); result != kStreamOk) return result;
  std::int16_t result = TransferStreamVersion(stream);
  if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
  for (const StoredRecord& stored : kStoredRecords) {
    if (result != kStreamOk) break;
    // The flash switch belongs to the machine: it travels in the dialog's
    // copies, never in files.
    if (stored.tag == kConfigTag && stream.StreamKind() == kFileStreamKind) continue;
    result = WriteRecordChunk(stream, stored.tag, *GetPreferenceRecord(set, stored.kind));
  }
  return result;
}

// Null for a tag outside the table, which makes ReadFormBody pass over that chunk.
PreferenceRecord* RecordOfTag(const PreferenceSet& set, std::uint32_t tag) {
  for (const StoredRecord& stored : kStoredRecords) {
    if (stored.tag == tag) return GetPreferenceRecord(set, stored.kind);
  }
  return nullptr;
}

// Chunks may come in any order, and a record whose chunk is absent keeps its values. Nothing is
// rolled back: after a failure, the records already read hold the new values.
std::int16_t ReadFormBody(PreferenceSet& set, Stream& stream) {
  std::uint32_t type = 0;
  if (const std::int16_t result = stream.StreamTransferValue(&type, kLongType); result != kStreamOk) return result;
  // A form of another type counts as success and leaves the set untouched.
  if (type != kPreferenceForm) return kStreamOk;
  // Version 0 stands until a version chunk is met. A form without one is not refused, because
  // acceptance is tested only when that chunk is read.
  stream.StreamSetVersion(0);
  std::int16_t result = kStreamOk;
  while (result == kStreamOk) {
    const std::uint32_t tag = stream.StreamBeginReadChunk();
    if (tag == 0) break;
    if (tag == kVersionTag) {
      result = TransferStreamVersion(stream);
      if (result == kStreamOk && !StreamVersionAccepted(stream.StreamVersion())) result = kVersionRefused;
    } else if (PreferenceRecord* record = RecordOfTag(set, tag)) {
      result = record->Transfer(stream);
    }
    // Every chunk begun is ended here, including unknown ones and those that failed, but an
    // earlier failure is not overwritten.
    if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
  }
  return result;
}

void ApplyFlash(const PreferenceSet& set) { SetFlashGraphics(set.config->flashGraphics); }

// Through the one safe save, so that a failed save leaves the old defaults
// whole. 0; kFileReplacedNotSynced when the new file is in place but its
// folder may not be on the disk; else the failure.
std::int16_t WriteDefaults(PreferenceSet& set, const File& target) {
  // TransferPreferenceForm picks its direction from the mode of the file it is handed, so that
  // file must not be in read mode here.
  const SafeWriteResult outcome = WriteFileSafely(target, [&](File& file) { return TransferPreferenceForm(set, file); });
  if (!outcome.replaced) return outcome.written;
  return outcome.synced ? kStreamOk : kFileReplacedNotSynced;
}

}  // namespace

std::int16_t PreferenceSet::Transfer(Stream& stream) { return TransferPreferenceForm(*this, stream); }

// The chain stops at the first record that cannot be allocated. The set is then emptied, so a
// caller gets either all ten records or none.
std::int16_t MakePreferenceSet(PreferenceSet& set) {
  const bool made = Make(set.navigation) && Make(set.rendering) && Make(set.windowLayout) && Make(set.kind9) &&
                    Make(set.modelDefaults) && Make(set.editor) && Make(set.units) && Make(set.snapshot) &&
                    Make(set.lighting) && Make(set.config);
  if (!made) {
    set = PreferenceSet();
    return kOutOfMemory;
  }
  set.kind = 1;
  return kStreamOk;
}

// The set keeps ownership of the record. Null means an unknown kind or a record not made yet.
PreferenceRecord* GetPreferenceRecord(const PreferenceSet& set, std::int16_t kind) {
  switch (kind) {
    case kPrefEditor: return set.editor.get();
    case kPrefNavigation: return set.navigation.get();
    case kPrefRendering: return set.rendering.get();
    case kPrefModelDefaults: return set.modelDefaults.get();
    case kPrefUnits: return set.units.get();
    case kPrefWindowLayout: return set.windowLayout.get();
    case kPrefLighting: return set.lighting.get();
    case kPrefTransfer: return set.snapshot.get();
    case kPrefKind9: return set.kind9.get();
    case kPrefConfig: return set.config.get();
    default: return nullptr;
  }
}

// Any mode other than read writes. Reading looks at one chunk only: an empty stream or a different
// tag gives kStreamOk with the set unchanged, so success does not prove that preferences were
// loaded.
std::int16_t TransferPreferenceForm(PreferenceSet& set, Stream& stream) {
  if (stream.StreamMode() != kStreamRead) {
    if (const std::int16_t result = stream.StreamBeginWriteChunk(kFormTag); result != kStreamOk) return result;
    const std::int16_t result = WriteFormBody(set, stream);
    const std::int16_t ended = stream.StreamEndChunk();
    return result != kStreamOk ? result : ended;
  }
  const std::uint32_t tag = stream.StreamBeginReadChunk();
  if (tag == 0) return kStreamOk;
  const std::int16_t result = tag == kFormTag ? ReadFormBody(set, stream) : kStreamOk;
  const std::int16_t ended = stream.StreamEndChunk();
  return result != kStreamOk ? result : ended;
}

// The same statements serve both directions, so the order of the transfers is the stored layout.
// The set must already hold its model defaults, editor and transfer records.
std::int16_t TransferCompactPreferences(PreferenceSet& set, Stream& stream) {
  ModelDefaultsPrefs& defaults = *set.modelDefaults;
  EditorPreferences& editor = *set.editor;
  TransferPreferences& snapshot = *set.snapshot;
  const bool reading = stream.StreamMode() == kStreamRead;
  std::int16_t version = kCompactVersion;
  std::int16_t result = stream.StreamTransferValue(&version, kWordType);
  if (result != kStreamOk) return result;
  if (version <= kCompactVersion) {
    // Older writers stored depth to first; reading keeps that order.
    FixedVector3* first = reading ? &defaults.depthTo : &defaults.depthFrom;
    FixedVector3* second = reading ? &defaults.depthFrom : &defaults.depthTo;
    for (void* field : {static_cast<void*>(first), static_cast<void*>(second)}) {
      if (result == kStreamOk) result = TransferTypedField(stream, field, kTypedPosition);
    }
    for (RGBColor* color : {&editor.background, &editor.ruler, &editor.grid}) {
      if (result == kStreamOk) result = TransferTypedField(stream, color, kTypedColor);
    }
    if (result == kStreamOk) result = stream.StreamTransferValue(&defaults.sides, kWordType);
    if (result == kStreamOk) result = stream.StreamTransferValue(&defaults.levels, kWordType);
    if (result != kStreamOk) return result;

    struct AidBit {
      std::uint16_t stored;
      std::uint32_t aid;
    };
    constexpr AidBit kAidBits[] = {
        {kCompactSnap, kAidSnapToGrid}, {kCompactGrid, kAidShowGrid}, {kCompactRuler, kAidShowRuler},
        {kCompactDepth, kAidShowDepth}};
    // Built from the current settings in both directions; when reading, the transfer then
    // overwrites it. Snap and ruler on with world tracking give 0x01 | 0x04 | 0x20 = 0x25.
    std::uint16_t aids = editor.tracking == kTrackingWorld ? kCompactWorld : 0;
    for (const AidBit& bit : kAidBits) {
      if ((editor.aids & bit.aid) != 0) aids |= bit.stored;
    }
    if (const std::int16_t moved = stream.StreamTransferValue(&aids, kWordType); moved != kStreamOk) return moved;
    if (reading) {
      for (const AidBit& bit : kAidBits) {
        // Only the four listed aids are set or cleared; other bits of editor.aids survive a read.
        editor.aids = (aids & bit.stored) != 0 ? (editor.aids | bit.aid) : (editor.aids & ~bit.aid);
      }
      editor.tracking = (aids & kCompactWorld) != 0 ? kTrackingWorld : kTrackingView;
    }
    if (version >= kFirstExportWordVersion) {
      // Any nonzero setting sets its bit, so both on are stored as 3 and come back as exactly 1
      // each.
      std::uint16_t exportWord = static_cast<std::uint16_t>((snapshot.colorByObject != 0 ? kCompactColorByObject : 0) |
                                                            (snapshot.useExtrusions != 0 ? kCompactExtrusions : 0));
      if (const std::int16_t moved = stream.StreamTransferValue(&exportWord, kWordType); moved != kStreamOk) {
        return moved;
      }
      if (reading) {
        snapshot.colorByObject = (exportWord & kCompactColorByObject) != 0 ? 1 : 0;
        snapshot.useExtrusions = (exportWord & kCompactExtrusions) != 0 ? 1 : 0;
      }
    }
  }
  return StreamRecentColors(*defaults.colorPicker, stream);
}

// Loading fails when the directory is absent, while saving creates it. Any mode besides these two
// transfers nothing.
std::int16_t LoadSaveDefaultsFile(PreferenceSet& set, std::int16_t mode) {
  File file;
  FileInit(file, mode, TypeCodeOfLetters("INI"), kProgramCreator, "Preference file (*.INI)|*.INI|",
           "Corvanthium Brannic Edition Defaults:");
  std::int16_t result = FileUseWindowsDirectory(file);
  if (mode == kDefaultsLoad) {
    if (result == kStreamOk) {
      // One File object serves twice: it names the directory for the check, then takes the file's
      // name.
      FileSetBaseName(file, kDefaultsDirectory);
      result = FileCheckDirectory(file);
    }
    if (result == kStreamOk) {
      FileSetBaseName(file, kDefaultsName);
      result = FileOpenOnDisk(file);
      if (result == kStreamOk) {
        result = TransferPreferenceForm(set, file);
        // Closed even after a failed transfer, whose result takes precedence over that of the
        // close.
        if (const std::int16_t closed = FileClose(file); result == kStreamOk) result = closed;
      }
    }
    // Runs even when the file could not be read, and after the form, so that a value in the
    // profile wins.
    ReadFlashSetting(set);
  } else if (mode == kDefaultsSave) {
    if (result == kStreamOk) {
      FileSetBaseName(file, kDefaultsDirectory);
      if (FileCheckDirectory(file) != kStreamOk) {
        result = FileCreateDirectory(file);
        if (result == kStreamOk) result = FileCheckDirectory(file);
      }
    }
    if (result == kStreamOk) {
      FileSetBaseName(file, kDefaultsName);
      result = WriteDefaults(set, file);
    }
    // Written whether or not the file was saved; the result returned speaks for the file alone.
    WriteFlashSetting(set);
  }
  return result;
}

void ReadFlashSetting(PreferenceSet& set) {
  const int value = w16::GetProfileInt(kFlashSection, kFlashKey, kFlashMissing);
  // An absent key keeps the record's value, and any other nonzero number, such as 5, becomes 1.
  if (value != kFlashMissing) set.config->flashGraphics = value != 0 ? 1 : 0;
  ApplyFlash(set);
}

void WriteFlashSetting(PreferenceSet& set) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", set.config->flashGraphics);
  w16::WriteProfileString(kFlashSection, kFlashKey, text);
  ApplyFlash(set);
}

}  // namespace qc
