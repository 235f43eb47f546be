// The disk side of File: byte transfers on the open disk file, block moves
// for inserting and deleting, and the operations on the file's full path.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

#include "file_internal.h"
#include "framework/file.h"
#include "framework/show_alert.h"

namespace qc {

namespace {

// Positions are 32-bit: no byte may lie at 2 GiB or beyond.
constexpr std::int64_t kMaxFileLength = std::numeric_limits<std::int32_t>::max();
// Inserts and deletes move at most this much at a time, whatever the gap.
constexpr std::int64_t kMoveBlock = 64 * 1024;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// The full path a disk operation may act on: only an absolute one, so that
// nothing ever depends on the working directory.
bool DiskPath(const File& file, std::string& path) {
  return FileFullPath(file, path) == 0 && !path.empty() && path.front() == '/';
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CanEnter(const std::string& path) { return IsDirectory(path) && ::access(path.c_str(), X_OK) == 0; }

}  // namespace

bool ReadableFileAt(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) return false;
  std::fclose(probe);
  return true;
}

bool File::SeekForTransfer(bool writing) {
  if (handle == nullptr) return false;
  // The C library needs a seek between a read and a write on one stream.
  if (diskPosition_ == position_ && lastWrite_ == writing) return true;
  if (std::fseek(handle, position_, SEEK_SET) != 0) {
    diskPosition_ = -1;
    return false;
  }
  diskPosition_ = position_;
  lastWrite_ = writing;
  return true;
}

std::size_t File::DiskRead(void* buffer, std::int64_t at, std::size_t count) {
  if (handle == nullptr || std::fseek(handle, static_cast<long>(at), SEEK_SET) != 0) return 0;
  diskPosition_ = -1;
  return std::fread(buffer, 1, count, handle);
}

std::size_t File::DiskWrite(const void* buffer, std::int64_t at, std::size_t count) {
  if (handle == nullptr || std::fseek(handle, static_cast<long>(at), SEEK_SET) != 0) return 0;
  diskPosition_ = -1;
  return std::fwrite(buffer, 1, count, handle);
}

std::int16_t File::StreamTransferBytes(void* buffer, std::int32_t count) {
  if (count < 0 || position_ < 0) return kStreamBadArgument;
  const bool writing = mode_ == kStreamWrite;
  std::int64_t moving = count;
  if (!writing && chunkLength_ != -1) {
    const std::int64_t limit = static_cast<std::int64_t>(chunkStart_) + chunkLength_;
    if (position_ + moving > limit) {
      moving = limit - position_;
      if (moving < 0) return kStreamPastEnd;
      if (moving == 0) return kStreamShortRead;
    }
  }
  if (moving == 0) return kStreamOk;
  if (writing && position_ + moving > kMaxFileLength) return kFileFailed;
  if (!SeekForTransfer(writing)) return kFileFailed;
  const auto wanted = static_cast<std::size_t>(moving);
  const std::size_t moved = writing ? std::fwrite(buffer, 1, wanted, handle) : std::fread(buffer, 1, wanted, handle);
  if (moved != wanted) {
    // A short transfer leaves the stream position where it was; where the
    // disk position went is not known.
    diskPosition_ = -1;
    if (!writing) std::clearerr(handle);
    return kStreamShortRead;
  }
  position_ += static_cast<std::int32_t>(moving);
  diskPosition_ = position_;
  return kStreamOk;
}

std::int16_t File::StreamTransferBytesAt(void* buffer, std::int32_t count, std::int32_t position) {
  if (const std::int16_t result = StreamSeek(position); result != kStreamOk) return result;
  return StreamTransferBytes(buffer, count);
}

std::int16_t File::StreamSeek(std::int32_t position) {
  if (position < 0) return kFileError;
  // The disk seek itself waits for the next transfer (SeekForTransfer).
  position_ = position;
  return kStreamOk;
}

std::int16_t File::StreamGetLength(std::int32_t& length) {
  length = 0;
  if (handle == nullptr) return kStreamOk;
  // fseek writes out what the C library still buffers, so fstat sees it.
  diskPosition_ = -1;
  struct stat info {};
  if (std::fseek(handle, 0, SEEK_END) != 0 || ::fstat(::fileno(handle), &info) != 0) return kStreamOk;
  length = static_cast<std::int32_t>(std::min<std::int64_t>(info.st_size, kMaxFileLength));
  return kStreamOk;
}

std::int16_t File::StreamInsertBytes(std::int32_t position, std::int32_t count) {
  std::int32_t length = 0;
  StreamGetLength(length);
  if (position < 0 || count < 0 || position > length) return kStreamBadArgument;
  if (count == 0 || position == length) return kStreamOk;
  if (static_cast<std::int64_t>(length) + count > kMaxFileLength) return kFileFailed;
  const std::int64_t block = std::min<std::int64_t>(count, kMoveBlock);
  std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[static_cast<std::size_t>(block)]);
  if (!scratch) return kStreamOutOfMemory;
  // From the end backwards, so that every byte is read before the copy of
  // another one lands on it.
  for (std::int64_t end = length; end > position;) {
    const std::int64_t start = std::max<std::int64_t>(position, end - block);
    const auto size = static_cast<std::size_t>(end - start);
    if (DiskRead(scratch.get(), start, size) != size || DiskWrite(scratch.get(), start + count, size) != size) {
      return kFileFailed;
    }
    end = start;
  }
  return kStreamOk;
}

std::int16_t File::StreamDeleteBytes(std::int32_t position, std::int32_t count) {
  std::int32_t length = 0;
  StreamGetLength(length);
  if (position < 0 || count < 0 || static_cast<std::int64_t>(position) + count > length) return kStreamBadArgument;
  if (count == 0 || position + count == length) return kStreamOk;
  const std::int64_t block = std::min<std::int64_t>(count, kMoveBlock);
  std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[static_cast<std::size_t>(block)]);
  if (!scratch) return kStreamOutOfMemory;
  // From the front, so that every byte is read before a copy lands on it.
  for (std::int64_t start = static_cast<std::int64_t>(position) + count; start < length;) {
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(block, length - start));
    if (DiskRead(scratch.get(), start, size) != size || DiskWrite(scratch.get(), start - count, size) != size) {
      return kFileFailed;
    }
    start += static_cast<std::int64_t>(size);
  }
  return kStreamOk;
}

std::int16_t FileOpenOnDisk(File& file) {
  if (file.open != 0 || file.handle != nullptr) {
    ShowAlert("This file is already open!");
    // Opening anew must not leak the handle that is open now.
    FileClose(file);
  }
  std::string path;
  if (!DiskPath(file, path)) return kFileFailed;
  std::FILE* handle = nullptr;
  std::int16_t readOnly = 0;
  if (file.StreamMode() == kStreamWrite) {
    handle = std::fopen(path.c_str(), "w+b");
  } else {
    // The mode bits tell read-only too: a process that may write anything
    // would otherwise open a read-only file for update.
    struct stat info {};
    const bool writable = ::stat(path.c_str(), &info) == 0 && (info.st_mode & kAnyWriteBit) != 0;
    if (writable) handle = std::fopen(path.c_str(), "r+b");
    if (handle == nullptr) {
      handle = std::fopen(path.c_str(), "rb");
      readOnly = 1;
    }
  }
  if (handle == nullptr) return kFileFailed;
  struct stat info {};
  if (::fstat(::fileno(handle), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileLength) {
    std::fclose(handle);
    return kFileFailed;
  }
  file.handle = handle;
  file.readOnly = readOnly;
  file.open = 1;
  file.StreamSeek(0);
  return 0;
}

std::int16_t FileClose(File& file) {
  int result = 0;
  if (file.handle != nullptr) result = std::fclose(file.handle);
  file.handle = nullptr;
  file.open = 0;
  file.nameSettled = 1;
  return result == 0 ? 0 : kFileError;
}

std::int16_t FileExistsOnDisk(const File& file) {
  if ((file.flags & kFileHasBaseName) == 0) return kFileError;
  std::string path;
  return DiskPath(file, path) && ReadableFileAt(path) ? 0 : kFileError;
}

std::int16_t FileDeleteFromDisk(const File& file) {
  std::string path;
  if (!DiskPath(file, path)) return kFileError;
  return ::unlink(path.c_str()) == 0 ? 0 : kFileError;
}

std::int16_t FileRename(File& file, const std::string& newName) {
  std::string path;
  if (!DiskPath(file, path) || newName.empty() || newName.find('/') != std::string::npos) return kFileError;
  if (std::rename(path.c_str(), (file.directory + newName).c_str()) != 0) return kFileError;
  // The file's name is the new one, letters included: a name without
  // letters leaves none, or the next open would look for the old path.
  const NameParts name = SplitFileName(newName);
  file.baseName = name.base;
  file.typeLetters = name.letters;
  if (name.letters.empty()) {
    file.flags &= static_cast<std::uint16_t>(~kFileHasLetters);
  } else {
    file.flags |= kFileHasLetters;
  }
  return 0;
}

std::int16_t FileCheckDirectory(File& file) {
  if ((file.flags & kFileHasBaseName) != 0) {
    file.directory += file.baseName + "/";
    file.baseName.clear();
    file.flags &= static_cast<std::uint16_t>(~kFileHasBaseName);
  }
  return !file.directory.empty() && file.directory.front() == '/' && CanEnter(file.directory) ? 0 : kFileError;
}

std::int16_t FileCreateDirectory(File& file) {
  const std::string& directory = file.directory;
  if (directory.empty() || directory.front() != '/') return kFileError;
  if (CanEnter(directory)) return 0;
  // Each level from the root down: entered when it exists, else made.
  for (std::size_t slash = directory.find('/', 1); slash != std::string::npos; slash = directory.find('/', slash + 1)) {
    const std::string level = directory.substr(0, slash);
    if (CanEnter(level)) continue;
    if (::mkdir(level.c_str(), 0777) != 0 && !(errno == EEXIST && CanEnter(level))) return kFileError;
    if (!CanEnter(level)) return kFileError;
  }
  return 0;
}

}  // namespace qc
