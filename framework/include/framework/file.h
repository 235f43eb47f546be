// File: a Stream whose bytes live in a disk file. Besides the data it carries
// the file's identity (directory, base name, type letters and code), the
// access mode that tells the file choosers whether to ask for a name, and
// the choosers' filters and title. Chunks, typed values and every class's
// Transfer work on it unchanged; its own Transfer is the file reference.
//
// Names are kept whole: the directory is absolute and ends with "/", the
// base name is the name before its last "." and the type letters follow it.
// Disk operations act on that full path only, never on the working directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/stream.h"

namespace qc {

// flags
inline constexpr std::uint16_t kFileHasLetters = 0x0001;
inline constexpr std::uint16_t kFileHasBaseName = 0x0002;

// Access modes (the low four bits of an open mode) and the dialog bit.
inline constexpr std::int16_t kAccessSave = 1;        // Save chooser unless the name is settled
inline constexpr std::int16_t kAccessSaveAs = 2;      // 2, 3: always the Save chooser
inline constexpr std::int16_t kAccessOpen = 4;        // Open chooser unless the name is settled
inline constexpr std::int16_t kAccessOpenAsk = 5;     // always the Open chooser
inline constexpr std::int16_t kAccessNamed = 8;       // 8, 9, 10: no chooser, code from the letters
inline constexpr std::int16_t kAccessReference = 10;  // read from a file reference
inline constexpr std::int16_t kAccessModeMask = 0x0F;
inline constexpr std::int16_t kDialogFlagBit = 0x10;

// The creator code of the program's own files.
inline constexpr std::uint32_t kProgramCreator = 0x51637276;  // "Qcrv"

// Results of the disk operations besides the stream's.
inline constexpr std::int16_t kFileFailed = 1;  // open, write or insert failed
inline constexpr std::int16_t kFileError = -1;  // no name, no such directory, refused

// The four-character code of type letters: the first four, upper-cased, the
// first letter in the high byte ("bmp" gives 'BMP\0'); 0 for no letters.
std::uint32_t TypeCodeOfLetters(const std::string& letters);
// The letters of a code, from the high byte down to the first zero byte.
std::string LettersOfTypeCode(std::uint32_t code);

// A file name parted at its last "." into base name and type letters. A
// leading dot belongs to the base name, and so does a final dot (which
// leaves no letters), so that base name and letters always give the name
// back.
struct NameParts {
  std::string base;
  std::string letters;
};
NameParts SplitFileName(const std::string& name);

class File : public Stream {
 public:
  File();
  // Closes the disk file when it is open (FileDestroy).
  ~File() override;

  // The file reference: writes or reads the "FPTH" chunk (file_reference.h).
  std::int16_t Transfer(Stream& stream) override;
  // Mode 1 writes at the position; every other mode reads, bounded by the
  // current chunk (a read cut short by the chunk end that delivers all the
  // cut bytes answers 0). 1 when fewer bytes moved; the position advances
  // only on 0.
  std::int16_t StreamTransferBytes(void* buffer, std::int32_t count) override;
  std::int16_t StreamTransferBytesAt(void* buffer, std::int32_t count, std::int32_t position) override;
  // Records the position; -1 for a negative one.
  std::int16_t StreamSeek(std::int32_t position) override;
  std::int16_t StreamSetMode(std::int16_t mode) override;
  // Opens a gap of `count` bytes at `position` by moving the bytes above it
  // up, block by block; the gap keeps its old bytes. Nothing at the end.
  // 0, kStreamBadArgument, or kFileFailed when the disk refused.
  std::int16_t StreamInsertBytes(std::int32_t position, std::int32_t count) override;
  // Moves the bytes above the range down over it. A disk file never shrinks:
  // its last `count` bytes stay as stale copies, and deleting the last bytes
  // changes nothing. 0, kStreamBadArgument, kFileFailed.
  std::int16_t StreamDeleteBytes(std::int32_t position, std::int32_t count) override;
  // The disk file's length, bytes still buffered included (0 when closed); 0.
  std::int16_t StreamGetLength(std::int32_t& length) override;
  // A disk file's length cannot be set here: changes nothing, answers 1.
  std::int16_t StreamSetLength(std::int32_t length) override;
  std::int16_t StreamKind() const override;

  // The disk side. Takes over an open descriptor of a regular file below
  // 2 GiB; 0, or kFileFailed with the descriptor closed.
  std::int16_t AttachDescriptor(int descriptor, bool writable);
  // Writes out the buffered bytes. 0, or kFileError when a write to the
  // disk failed now or at any time since the open.
  std::int16_t FlushToDisk();
  // Flushes and closes the descriptor (0 when none is open). 0, or
  // kFileError when the flush, an earlier write or the close failed.
  std::int16_t CloseDescriptor();
  bool IsOnDisk() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }

  std::string directory;       // absolute, ending with "/", or empty
  std::uint16_t flags = 0;
  std::string typeLetters;     // the extension of the path
  std::string extension;       // the choosers' default extension
  std::string filterList;      // "description|pattern|" texts
  std::int16_t firstFilterLength = 0;
  std::int16_t readOnly = 0;   // the last open fell back to reading only
  std::int16_t untitled = 0;
  std::string baseName;
  std::string title;           // base name, dot and letters, as the choosers show it
  std::uint32_t creator = 0;
  std::uint32_t typeCode = 0;
  std::string dialogTitle;
  std::int16_t accessMode = 0;
  std::int16_t nameSettled = 0;
  std::int16_t open = 0;
  std::int16_t dialogFlag = 0;
  File* relativeBase = nullptr;  // base of the relative path of the reference

 private:
  // One window of the file's bytes serves both directions: reads are taken
  // from it, refilled a whole window at a time, and writes wait in it until
  // the window moves on, so that a save or a read makes a few system calls
  // per window instead of several per chunk. Writes behind the window (the
  // chunk-length patches) go straight to the disk and leave it alone. The
  // window's bytes are always the newest of their range.
  //
  // Moves `count` bytes through the window; false when the disk refused.
  bool WriteBytes(const unsigned char* bytes, std::int64_t at, std::int64_t count);
  // The bytes read, fewer at the end of the file or on a failure.
  std::int64_t ReadBytes(unsigned char* bytes, std::int64_t at, std::int64_t count);
  // Writes the window's pending bytes; false when the disk refused them.
  bool FlushWindow();
  // Unbuffered, whole transfers at a file offset; a failed write is
  // remembered for FlushToDisk.
  bool DiskWrite(const void* bytes, std::int64_t at, std::int64_t count);
  std::int64_t DiskRead(void* bytes, std::int64_t at, std::int64_t count);

  int descriptor_ = -1;
  bool writable_ = false;
  bool writeFailed_ = false;          // some bytes never reached the disk
  std::int64_t length_ = 0;           // the file's length, pending bytes included
  std::unique_ptr<unsigned char[]> window_;
  std::int64_t windowStart_ = 0;      // the file offset of window_[0]
  std::int64_t windowLength_ = 0;     // bytes held from windowStart_ on
  std::int64_t pendingBegin_ = 0;     // window_[pendingBegin_, pendingEnd_) not yet on the disk
  std::int64_t pendingEnd_ = 0;
};

// Set-up. FileInit: the name "Untitled" (not set as a base name), no
// directory, letters and default extension from the type code, the filter
// text as the only filter; stream mode 1 for access modes 1 to 3, else 0.
void FileInit(File& file, std::int16_t openMode, std::uint32_t typeCode, std::uint32_t creator,
              const char* filterText, const char* dialogTitle);
// From a path (named on the command line or dropped on a window); a relative
// path is made absolute and normalised. Access mode 8, stream mode 0.
void FileSetPath(File& file, const std::string& path);
// Stream mode 1 for access modes 1 to 3, 0 for 4, 5, 8 and 9, else unchanged.
void FileSetModeAndTitle(File& file, std::int16_t accessMode, const char* dialogTitle);
// Appends a "description|pattern|" filter; the first one sets the letters
// when the file has none yet.
void FileAddFilter(File& file, std::uint32_t typeCode, const char* filterText);

// Names.
void FileSetBaseName(File& file, const std::string& name);
// Empty when no base name is set.
std::string FileGetBaseName(const File& file);
// Appends a suffix of 1 to 6 characters to a set base name; a result longer
// than 8 characters keeps 8, the suffix over the base name's end (the
// program's own backup names).
void FileAppendToBaseName(File& file, const std::string& suffix);
// "base.letters", "base", or empty without a base name.
std::string FileFormatName(const File& file);
// Directory, base name, "." and letters; -1 (out empty) without a base name.
std::int16_t FileFullPath(const File& file, std::string& out);
// Stores the three parts; a non-empty directory is made absolute and ends
// with "/". 0.
std::int16_t FileSetNameParts(File& file, const std::string& directory, const std::string& base,
                              const std::string& letters);
void FileCopyNameParts(const File& file, std::string& directory, std::string& base, std::string& letters);
inline std::uint32_t FileTypeCode(const File& file) { return file.typeCode; }
inline std::int16_t FileIsReadOnly(const File& file) { return file.readOnly; }
inline std::int16_t FileGetUntitledFlag(const File& file) { return file.untitled; }
inline void FileSetDialogFlag(File& file, std::int16_t value) { file.dialogFlag = value; }
inline std::int16_t FileDialogFlag(const File& file) { return file.dialogFlag; }
inline void FileSetRelativeBase(File& file, File* base) { file.relativeBase = base; }

// Directories.
// The Windows directory with a trailing "/"; -1 when it cannot be had.
std::int16_t FileUseWindowsDirectory(File& file);
// A set base name moves into the directory (as its last level); then 0 when
// the directory exists and can be entered, else -1.
std::int16_t FileCheckDirectory(File& file);
// Makes each missing level of the directory from the root; 0 or -1.
std::int16_t FileCreateDirectory(File& file);

// Disk. FileOpenOnDisk: stream mode 1 creates or empties the file; other
// modes open it for update, or for reading only (readOnly 1) when it cannot
// be written. An open file is closed first, after the alert. A file of
// 2 GiB or more is refused. 0, or 1 when it cannot be opened.
std::int16_t FileOpenOnDisk(File& file);
// Makes the file at its path, which must not exist yet, and opens it in
// stream mode 1. 0, or kFileFailed (also when a file of that name exists).
std::int16_t FileCreateNew(File& file);
// Closes, writing out what is buffered; the name counts as settled. 0, or
// -1 when a write to the disk or the close failed.
std::int16_t FileClose(File& file);
// 0 when the path names a readable regular file, else -1.
std::int16_t FileExistsOnDisk(const File& file);
// Removes the file at its full path; 0 or -1.
std::int16_t FileDeleteFromDisk(const File& file);
// Renames the file within its directory to `newName` (a name without "/"),
// which then gives the base name and the letters; 0 or -1.
std::int16_t FileRename(File& file, const std::string& newName);

}  // namespace qc
