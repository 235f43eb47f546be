#include "framework/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <string>

#include "file_internal.h"
#include "framework/document.h"
#include "framework/show_alert.h"

namespace qc {

namespace {

constexpr int kNameAttempts = 16;
// The system's own limit on the links a path may pass through.
constexpr int kMaxLinkHops = 40;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr std::size_t kMaxNameLength = NAME_MAX;
constexpr std::size_t kEndingSize = 16;  // "%08x" and its terminator, with room
constexpr const char* kDescriptorLinks = "/proc/self/fd/";
constexpr const char* kReplacedNotSynced =
    "\"%s\" was replaced, not synced: the saved file may be lost if the system stops before it reaches the disk.";
// The name, and the message's own words.
constexpr std::size_t kNotSyncedAlertSize = kDocumentTitleSize + 128;

DiskCallHook& TheDiskCallHook() {
  static DiskCallHook hook = nullptr;
  return hook;
}

// False, with errno set, when a test has the call fail.
bool Allowed(DiskCall call) {
  const int refused = DiskCallRefusal(call);
  if (refused != 0) errno = refused;
  return refused == 0;
}

// The path the save writes: the target's, followed through every symbolic
// link, so that the link itself is kept. A link that leads nowhere gives the
// path it names, which the save then makes.
bool FollowLinks(std::string path, std::string& out) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      out = path;
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return false;
    link.resize(static_cast<std::size_t>(length));
    // A relative link is relative to the folder that holds it.
    path = link.front() == '/' ? link : path.substr(0, path.rfind('/') + 1) + link;
  }
  errno = ELOOP;
  return false;
}

// A new name beside the target, plainly this program's; a long target name
// is cut so that the whole stays within the system's limit.
std::string SiblingPath(const std::string& directory, const std::string& name, std::mt19937& random) {
  char ending[kEndingSize];
  std::snprintf(ending, sizeof ending, "%08x", static_cast<unsigned>(random()));
  const std::string mark = std::string(kSaveFileMark) + ending;
  return directory + name.substr(0, kMaxNameLength - mark.size()) + mark;
}

// Where the file system refuses an unnamed file: the kernel or the file
// system does not know one.
bool RefusesUnnamed(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

int CreateUnnamed(const std::string& directory) {
  if (!Allowed(DiskCall::CreateUnnamed)) return -1;
  return ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode);
}

// Exclusively: an existing file, or a link, is never opened.
int CreateNamed(const std::string& directory, const std::string& name, std::mt19937& random, std::string& path) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    path = SiblingPath(directory, name, random);
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (descriptor >= 0) return descriptor;
    if (errno != EEXIST) break;  // only a name taken is worth another
  }
  path.clear();
  return -1;
}

// Gives the unnamed file a name beside the target. Through the process's
// link to the descriptor, which any user may follow; without it, by the
// descriptor itself, which needs the privilege to do so.
bool LinkUnnamed(int descriptor, const std::string& directory, const std::string& name, std::mt19937& random,
                 std::string& path) {
  const std::string self = kDescriptorLinks + std::to_string(descriptor);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    path = SiblingPath(directory, name, random);
    if (!Allowed(DiskCall::Link)) break;
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == ENOENT && ::linkat(descriptor, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) break;
  }
  path.clear();
  return false;
}

// The old file's permission bits, and its owner and group as far as the
// system lets this user give them (another owner only to the superuser,
// another group only to its members). A new target keeps the new file's.
bool TakeOldModes(int descriptor, const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) != 0) return true;
  if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
    static_cast<void>(::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid));  // the group alone, if that
  }
  // After the owner: a change of owner clears the set-id bits.
  return ::fchmod(descriptor, old.st_mode & kPermissionBits) == 0;
}

bool Rename(const std::string& from, const std::string& to) {
  return Allowed(DiskCall::Rename) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncFolder(const std::string& directory) {
  if (!Allowed(DiskCall::FolderSync)) return false;
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = ::fsync(descriptor) == 0;
  return ::close(descriptor) == 0 && synced;
}

}  // namespace

int DiskCallRefusal(DiskCall call) {
  const DiskCallHook hook = TheDiskCallHook();
  return hook != nullptr ? hook(call) : 0;
}

void SetDiskCallHook(DiskCallHook hook) { TheDiskCallHook() = hook; }

void ShowReplacedNotSynced(const File& file) {
  char text[kNotSyncedAlertSize];
  std::snprintf(text, sizeof text, kReplacedNotSynced, FileFormatName(file).c_str());
  ShowAlert(text);
}

std::int16_t FileSyncToDisk(File& file) {
  // A write that failed earlier is reported here too.
  if (file.FlushToDisk() != 0 || !Allowed(DiskCall::FileSync)) return kFileError;
  return ::fsync(file.Descriptor()) == 0 ? 0 : kFileError;
}

SafeWriteResult WriteFileSafely(const File& target, const std::function<std::int16_t(File&)>& write) {
  SafeWriteResult outcome;
  outcome.written = kFileError;
  std::string named;
  std::string path;
  if (FileFullPath(target, named) != 0 || named.front() != '/' || !FollowLinks(named, path)) return outcome;
  const std::string directory = path.substr(0, path.rfind('/') + 1);
  const std::string name = path.substr(directory.size());
  std::random_device seed;
  std::mt19937 random(seed());

  std::string sibling;  // the new file's path; empty while it has none
  int descriptor = CreateUnnamed(directory);
  if (descriptor < 0 && RefusesUnnamed(errno)) descriptor = CreateNamed(directory, name, random, sibling);
  if (descriptor < 0) return outcome;
  File temporary;
  temporary.directory = target.directory;
  temporary.baseName = target.baseName;
  temporary.typeLetters = target.typeLetters;
  temporary.flags = target.flags;
  temporary.typeCode = target.typeCode;
  temporary.creator = target.creator;
  temporary.StreamReset(kStreamWrite);
  if (temporary.AttachDescriptor(descriptor, true) != 0) {
    if (!sibling.empty()) ::unlink(sibling.c_str());
    return outcome;
  }
  temporary.open = 1;

  outcome.written = write(temporary);
  // Written, on the disk with its modes, named, closed: only then renamed.
  const bool whole = outcome.written == 0 && TakeOldModes(temporary.Descriptor(), path) &&
                     FileSyncToDisk(temporary) == 0 &&
                     (!sibling.empty() || LinkUnnamed(temporary.Descriptor(), directory, name, random, sibling)) &&
                     FileClose(temporary) == 0 && Rename(sibling, path);
  if (!whole) {
    static_cast<void>(FileClose(temporary));  // it goes anyway
    if (!sibling.empty()) ::unlink(sibling.c_str());
    if (outcome.written == 0) outcome.written = kFileError;
    return outcome;
  }
  // From here the target is the new file: nothing may remove it.
  outcome.replaced = true;
  outcome.synced = SyncFolder(directory);
  return outcome;
}

}  // namespace qc
