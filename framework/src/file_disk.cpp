// The disk side of File: buffered byte transfers on the open descriptor,
// block moves for inserting and deleting, and the operations on the file's
// full path.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
// The bytes a File holds in memory. Large enough that a model file's chunk
// patches mostly land inside it; a transfer this large bypasses it.
constexpr std::int64_t kWindowSize = 64 * 1024;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file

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

std::int16_t File::AttachDescriptor(int descriptor, bool writable) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileLength) {
    ::close(descriptor);
    return kFileFailed;
  }
  window_.reset(new (std::nothrow) unsigned char[kWindowSize]);
  if (!window_) {
    ::close(descriptor);
    return kFileFailed;
  }
  descriptor_ = descriptor;
  writable_ = writable;
  writeFailed_ = false;
  length_ = info.st_size;
  windowStart_ = windowLength_ = pendingBegin_ = pendingEnd_ = 0;
  return 0;
}

std::int16_t File::FlushToDisk() {
  if (descriptor_ < 0) return kFileError;
  FlushWindow();
  return writeFailed_ ? kFileError : 0;
}

std::int16_t File::CloseDescriptor() {
  if (descriptor_ < 0) return 0;
  const std::int16_t flushed = FlushToDisk();
  // Not retried on EINTR: the descriptor is gone either way on Linux.
  const bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  window_.reset();
  windowLength_ = pendingBegin_ = pendingEnd_ = 0;
  return flushed == 0 && closed ? 0 : kFileError;
}

bool File::DiskWrite(const void* bytes, std::int64_t at, std::int64_t count) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    if (const int refused = DiskCallRefusal(DiskCall::Write); refused != 0) {
      errno = refused;
      writeFailed_ = true;
      return false;
    }
    const ssize_t moved = ::pwrite(descriptor_, from, static_cast<std::size_t>(count), at);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) {
      writeFailed_ = true;
      return false;
    }
    from += moved;
    at += moved;
    count -= moved;
  }
  return true;
}

std::int64_t File::DiskRead(void* bytes, std::int64_t at, std::int64_t count) {
  auto* to = static_cast<unsigned char*>(bytes);
  std::int64_t total = 0;
  while (total < count) {
    const ssize_t moved = ::pread(descriptor_, to + total, static_cast<std::size_t>(count - total), at + total);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) break;  // the end of the file, or a failure: a short read either way
    total += moved;
  }
  return total;
}

bool File::FlushWindow() {
  if (pendingEnd_ == pendingBegin_) return true;
  const bool written =
      DiskWrite(window_.get() + pendingBegin_, windowStart_ + pendingBegin_, pendingEnd_ - pendingBegin_);
  pendingBegin_ = pendingEnd_ = 0;
  // Bytes the disk refused are not kept: what is read from now on is what
  // the disk holds, and the failure stays reported until the close.
  if (!written) windowLength_ = 0;
  return written;
}

bool File::WriteBytes(const unsigned char* bytes, std::int64_t at, std::int64_t count) {
  const std::int64_t windowEnd = windowStart_ + windowLength_;
  // Inside the window or continuing it, with room: the bytes wait there.
  if (count < kWindowSize && at >= windowStart_ && at <= windowEnd && at + count <= windowStart_ + kWindowSize) {
    const std::int64_t offset = at - windowStart_;
    std::memcpy(window_.get() + offset, bytes, static_cast<std::size_t>(count));
    windowLength_ = std::max(windowLength_, offset + count);
    if (pendingEnd_ == pendingBegin_) {
      pendingBegin_ = offset;
      pendingEnd_ = offset + count;
    } else {
      pendingBegin_ = std::min(pendingBegin_, offset);
      pendingEnd_ = std::max(pendingEnd_, offset + count);
    }
    length_ = std::max(length_, at + count);
    return true;
  }
  const bool overlaps = at < windowEnd && at + count > windowStart_;
  // A small write wholly behind the window (a chunk-length patch) goes to
  // the disk at once; the window stays as it is.
  if (count < kWindowSize && !overlaps && at + count <= windowStart_) {
    if (!DiskWrite(bytes, at, count)) return false;
    length_ = std::max(length_, at + count);
    return true;
  }
  if (!FlushWindow()) return false;
  if (count >= kWindowSize) {
    // Too big to wait: straight to the disk, and a window it covers in part
    // would hold old bytes.
    if (overlaps) windowLength_ = 0;
    if (!DiskWrite(bytes, at, count)) return false;
    length_ = std::max(length_, at + count);
    return true;
  }
  // The window moves on to start at the write.
  windowStart_ = at;
  windowLength_ = 0;
  return WriteBytes(bytes, at, count);
}

std::int64_t File::ReadBytes(unsigned char* bytes, std::int64_t at, std::int64_t count) {
  if (at < windowStart_ || at + count > windowStart_ + windowLength_) {
    // The disk must hold the pending bytes before it is read again.
    if (!FlushWindow()) return 0;
    if (count >= kWindowSize) return DiskRead(bytes, at, count);
    windowStart_ = at;
    windowLength_ = DiskRead(window_.get(), at, kWindowSize);
  }
  const std::int64_t moved = std::min(count, windowStart_ + windowLength_ - at);
  std::memcpy(bytes, window_.get() + (at - windowStart_), static_cast<std::size_t>(moved));
  return moved;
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
  if (descriptor_ < 0) return kFileFailed;
  auto* bytes = static_cast<unsigned char*>(buffer);
  if (writing) {
    // A file open for reading only takes no bytes, not even into the window.
    if (!writable_) return kStreamShortRead;
    if (position_ + moving > kMaxFileLength) return kFileFailed;
    if (!WriteBytes(bytes, position_, moving)) return kFileFailed;
  } else if (ReadBytes(bytes, position_, moving) != moving) {
    // A short read leaves the stream position where it was.
    return kStreamShortRead;
  }
  position_ += static_cast<std::int32_t>(moving);
  return kStreamOk;
}

std::int16_t File::StreamTransferBytesAt(void* buffer, std::int32_t count, std::int32_t position) {
  if (const std::int16_t result = StreamSeek(position); result != kStreamOk) return result;
  return StreamTransferBytes(buffer, count);
}

std::int16_t File::StreamSeek(std::int32_t position) {
  if (position < 0) return kFileError;
  // Only a transfer acts on the disk, at its own offset.
  position_ = position;
  return kStreamOk;
}

std::int16_t File::StreamGetLength(std::int32_t& length) {
  length = descriptor_ < 0 ? 0 : static_cast<std::int32_t>(std::min(length_, kMaxFileLength));
  return kStreamOk;
}

std::int16_t File::StreamInsertBytes(std::int32_t position, std::int32_t count) {
  std::int32_t length = 0;
  StreamGetLength(length);
  if (position < 0 || count < 0 || position > length) return kStreamBadArgument;
  if (count == 0 || position == length) return kStreamOk;
  if (static_cast<std::int64_t>(length) + count > kMaxFileLength) return kFileFailed;
  if (!writable_ || !FlushWindow()) return kFileFailed;
  // The bytes move on the disk, under the window.
  windowLength_ = 0;
  const std::int64_t block = std::min<std::int64_t>(count, kMoveBlock);
  std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[static_cast<std::size_t>(block)]);
  if (!scratch) return kStreamOutOfMemory;
  // From the end backwards, so that every byte is read before the copy of
  // another one lands on it.
  for (std::int64_t end = length; end > position;) {
    const std::int64_t start = std::max<std::int64_t>(position, end - block);
    const std::int64_t size = end - start;
    if (DiskRead(scratch.get(), start, size) != size || !DiskWrite(scratch.get(), start + count, size)) {
      return kFileFailed;
    }
    length_ = std::max(length_, start + count + size);
    end = start;
  }
  return kStreamOk;
}

std::int16_t File::StreamDeleteBytes(std::int32_t position, std::int32_t count) {
  std::int32_t length = 0;
  StreamGetLength(length);
  if (position < 0 || count < 0 || static_cast<std::int64_t>(position) + count > length) return kStreamBadArgument;
  if (count == 0 || position + count == length) return kStreamOk;
  if (!writable_ || !FlushWindow()) return kFileFailed;
  windowLength_ = 0;
  const std::int64_t block = std::min<std::int64_t>(count, kMoveBlock);
  std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[static_cast<std::size_t>(block)]);
  if (!scratch) return kStreamOutOfMemory;
  // From the front, so that every byte is read before a copy lands on it.
  for (std::int64_t start = static_cast<std::int64_t>(position) + count; start < length;) {
    const std::int64_t size = std::min<std::int64_t>(block, length - start);
    if (DiskRead(scratch.get(), start, size) != size || !DiskWrite(scratch.get(), start - count, size)) {
      return kFileFailed;
    }
    start += size;
  }
  return kStreamOk;
}

std::int16_t FileOpenOnDisk(File& file) {
  if (file.open != 0 || file.IsOnDisk()) {
    ShowAlert("This file is already open!");
    // Opening anew must not leak the handle that is open now.
    FileClose(file);
  }
  std::string path;
  if (!DiskPath(file, path)) return kFileFailed;
  int descriptor = -1;
  std::int16_t readOnly = 0;
  if (file.StreamMode() == kStreamWrite) {
    descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  } else {
    // The mode bits tell read-only too: a process that may write anything
    // would otherwise open a read-only file for update.
    struct stat info {};
    const bool writable = ::stat(path.c_str(), &info) == 0 && (info.st_mode & kAnyWriteBit) != 0;
    if (writable) descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
      descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      readOnly = 1;
    }
  }
  if (descriptor < 0 || file.AttachDescriptor(descriptor, readOnly == 0) != 0) return kFileFailed;
  file.readOnly = readOnly;
  file.open = 1;
  file.StreamSeek(0);
  return 0;
}

std::int16_t FileCreateNew(File& file) {
  if (file.open != 0 || file.IsOnDisk()) return kFileFailed;
  std::string path;
  if (!DiskPath(file, path)) return kFileFailed;
  // Exclusive: a file that exists meanwhile is never emptied.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (descriptor < 0 || file.AttachDescriptor(descriptor, true) != 0) return kFileFailed;
  file.readOnly = 0;
  file.open = 1;
  static_cast<void>(file.StreamSetMode(kStreamWrite));
  file.StreamSeek(0);
  return 0;
}

std::int16_t FileClose(File& file) {
  const std::int16_t result = file.CloseDescriptor();
  file.open = 0;
  file.nameSettled = 1;
  return result;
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
