#include "editing/document_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/safe_save.h"

namespace qc {

namespace {

SaveStepHook& TheSaveStepHook() {
  static SaveStepHook hook = nullptr;
  return hook;
}

void Reached(SaveStep step) {
  if (SaveStepHook hook = TheSaveStepHook()) hook(step);
}

// Closes and removes the temporary file.
void Discard(File& temporary) {
  if (temporary.IsOnDisk()) static_cast<void>(FileClose(temporary));  // it goes anyway
  static_cast<void>(FileDeleteFromDisk(temporary));  // nothing more can be done
}

}  // namespace

void SetSaveStepHook(SaveStepHook hook) { TheSaveStepHook() = hook; }

std::int16_t CreateTemporarySibling(File& temporary, const File& target) {
  if (target.directory.empty() || (target.flags & kFileHasBaseName) == 0) return kFileError;
  const std::string base = target.baseName.substr(0, kTemporaryBaseLength);
  for (std::int32_t counter = 0; counter <= kMaxTemporaryCounter; ++counter) {
    FileSetNameParts(temporary, target.directory, base, LettersOfTypeCode(kTemporaryFileType));
    if (counter > 0) FileAppendToBaseName(temporary, std::to_string(counter));
    if (FileCreateNew(temporary) == 0) return 0;
    // Only a name already taken is worth another try.
    if (errno != EEXIST) return kFileError;
  }
  return kFileError;
}

SafeWriteResult WriteFileSafely(const File& target, const std::function<std::int16_t(File&)>& write) {
  SafeWriteResult outcome;
  File temporary;
  FileInit(temporary, kAccessReference, kTemporaryFileType, target.creator, "", "");
  if (CreateTemporarySibling(temporary, target) != 0) {
    outcome.written = kFileError;
    return outcome;
  }
  std::string temporaryPath;
  static_cast<void>(FileFullPath(temporary, temporaryPath));  // named by the create
  outcome.written = write(temporary);
  if (outcome.written == 0) {
    Reached(SaveStep::Written);
    if (FileSyncToDisk(temporary) != 0) outcome.written = kFileError;
  }
  if (outcome.written == 0) {
    Reached(SaveStep::Synced);
    const std::int16_t replaced = FileReplaceTarget(temporary, target);
    std::string nowNamed;
    static_cast<void>(FileFullPath(temporary, nowNamed));
    // The rename took place when the temporary file now names the target,
    // even if the directory could not be synced after it.
    outcome.replaced = nowNamed != temporaryPath;
    if (replaced != 0) outcome.written = kFileError;
    if (outcome.replaced) Reached(SaveStep::Replaced);
  }
  if (!outcome.replaced) Discard(temporary);
  return outcome;
}

bool FileWritableByPermission(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return true;
  if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
  if (info.st_gid == ::getegid()) return (info.st_mode & S_IWGRP) != 0;
  return (info.st_mode & S_IWOTH) != 0;
}

}  // namespace qc
