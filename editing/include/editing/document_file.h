// Writing a document's file so that a save never loses data: the new file
// is written into a fresh temporary sibling (HOUSE.TMP, HOUSE1.TMP, ... for
// HOUSE.CRV), put on the disk, and only then renamed over the target. Any
// failure on the way removes the temporary file and leaves the target as it
// was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/file.h"

namespace qc {

inline constexpr std::uint32_t kTemporaryFileType = 0x544D5000;  // "TMP"
// Temporary base names: the target's base name cut to eight characters,
// then a counter of at most six digits.
inline constexpr std::size_t kTemporaryBaseLength = 8;
inline constexpr std::int32_t kMaxTemporaryCounter = 999999;

// Creates the temporary sibling of the target, exclusively, open for
// writing; 0, or -1 with nothing made.
[[nodiscard]] std::int16_t CreateTemporarySibling(File& temporary, const File& target);

// Where a safe write stands; tests stop there.
enum class SaveStep { Written, Synced, Replaced };
using SaveStepHook = void (*)(SaveStep step);
void SetSaveStepHook(SaveStepHook hook);

// The outcome of a safe write.
struct SafeWriteResult {
  std::int16_t written = 0;   // the writer's answer (0: all written)
  bool replaced = false;      // the target now holds the new file
};

// Writes through `write` into a temporary sibling of the target and puts it
// in the target's place. written is the writer's failure, or kFileError
// when the file could not be made, synced or renamed.
SafeWriteResult WriteFileSafely(const File& target, const std::function<std::int16_t(File&)>& write);

// Whether the file's permission bits let the user write it (also for the
// superuser, who could write anything): the owner's, group's or others'
// write bit, as the user stands to the file. True when no file is there.
bool FileWritableByPermission(const std::string& path);

}  // namespace qc
