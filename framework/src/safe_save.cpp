#include "framework/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace qc {

namespace {

constexpr int kCreateAttempts = 16;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;

bool SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

std::int16_t FileCreateNew(File& file) {
  std::string path;
  if (FileFullPath(file, path) != 0 || path.front() != '/') return kFileError;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return kFileError;
  if (file.IsOnDisk()) FileClose(file);
  file.StreamReset(kStreamWrite);
  if (file.AttachDescriptor(fd, true) != 0) {
    ::unlink(path.c_str());
    return kFileError;
  }
  file.open = 1;
  file.readOnly = 0;
  return 0;
}

std::int16_t FileCreateSibling(File& sibling, const File& target) {
  std::string targetPath;
  if (FileFullPath(target, targetPath) != 0 || target.directory.empty() || target.directory.front() != '/') {
    return kFileError;
  }
  const std::string name = targetPath.substr(target.directory.size());
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    char ending[16];
    std::snprintf(ending, sizeof ending, ".%08x", static_cast<unsigned>(random()));
    // Hidden, and the whole target name kept: a name too long for the
    // directory fails rather than being cut.
    const std::string siblingName = "." + name + ending;
    if (::access((target.directory + siblingName).c_str(), F_OK) == 0) continue;
    if (sibling.IsOnDisk()) FileClose(sibling);
    sibling.flags = 0;
    FileSetNameParts(sibling, target.directory, siblingName, "");
    sibling.typeCode = target.typeCode;
    sibling.creator = target.creator;
    if (FileCreateNew(sibling) == 0) return 0;
    // Taken between the test and the create: another name.
    if (errno != EEXIST) return kFileError;
  }
  return kFileError;
}

std::int16_t FileSyncToDisk(File& file) {
  // A write that failed earlier is reported here too.
  if (file.FlushToDisk() != 0) return kFileError;
  return ::fsync(file.Descriptor()) == 0 ? 0 : kFileError;
}

std::int16_t FileReplaceTarget(File& sibling, const File& target) {
  std::string from;
  std::string to;
  if (FileFullPath(sibling, from) != 0 || FileFullPath(target, to) != 0 || from.front() != '/' || to.front() != '/') {
    return kFileError;
  }
  if (sibling.IsOnDisk() && FileClose(sibling) != 0) return kFileError;
  struct stat info {};
  if (::stat(to.c_str(), &info) == 0 && ::chmod(from.c_str(), info.st_mode & kPermissionBits) != 0) return kFileError;
  if (std::rename(from.c_str(), to.c_str()) != 0) return kFileError;
  sibling.directory = target.directory;
  sibling.baseName = target.baseName;
  sibling.typeLetters = target.typeLetters;
  sibling.flags = target.flags;
  return SyncDirectory(target.directory) ? 0 : kFileError;
}

}  // namespace qc
