// File set-up and the name operations.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "framework/drawing.h"
#include "framework/file.h"
#include "w16/kernel.h"

namespace qc {

namespace {

constexpr const char* kUntitled = "Untitled";
// One byte for each letter fills the 32-bit code.
constexpr std::size_t kCodeLetters = 4;
// The program's own composed names (backups) keep the old 8-character form.
constexpr std::size_t kComposedNameLength = 8;
// With names of 8 characters, the longest suffix still leaves 2 for the base name.
constexpr std::size_t kMaxSuffix = 6;
// GetWindowsDirectory's buffer: a longer directory is reported as a failure.
constexpr unsigned kWindowsDirectoryBuffer = 256;

// Modes from kAccessSave up to 3 write; any other value reads.
std::int16_t StreamModeOfAccess(std::int16_t accessMode) {
  return accessMode >= kAccessSave && accessMode <= 3 ? kStreamWrite : kStreamRead;
}

// The letters of a code become the file's letters and default extension.
void TakeTypeCode(File& file, std::uint32_t typeCode) {
  // A code of 0 empties letters and extension but does not set the flag, so FileAddFilter can
  // still supply a type later.
  file.typeCode = typeCode;
  file.typeLetters = LettersOfTypeCode(typeCode);
  file.extension = file.typeLetters;
  if (typeCode != 0) file.flags |= kFileHasLetters;
}

// Absolute and normalised, with a trailing "/"; empty stays empty.
std::string AbsoluteDirectory(const std::string& directory) {
  if (directory.empty()) return directory;
  // The error_code form does not throw; on failure the directory is used as it was given.
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(directory, error);
  if (error) path = directory;
  // Works on the text alone, without asking the disk: "/a/b/../c" becomes "/a/c", and the next
  // line makes it "/a/c/".
  std::string text = path.lexically_normal().string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace

// The first letter lands in the highest byte, in upper case; missing letters count as zero and
// those after the fourth are dropped. "txt" gives 0x54585400.
std::uint32_t TypeCodeOfLetters(const std::string& letters) {
  std::uint32_t code = 0;
  for (std::size_t i = 0; i < kCodeLetters; ++i) {
    const unsigned char c = i < letters.size() ? static_cast<unsigned char>(letters[i]) : 0;
    code = code << 8 | static_cast<unsigned char>(std::toupper(c));
  }
  return code;
}

// Reads from the highest byte down and stops at the first zero: 0x54585400 gives "TXT", and 0
// gives an empty string. Letters that went through TypeCodeOfLetters come back in upper case.
std::string LettersOfTypeCode(std::uint32_t code) {
  std::string letters;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>(code >> shift & 0xFF);
    if (c == 0) break;
    letters += c;
  }
  return letters;
}

// Splits at the last dot, so "a.tar.gz" gives "a.tar" and "gz". A dot at the very start or end
// does not count: ".profile" and "name." stay whole, with no letters.
NameParts SplitFileName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

File::File() = default;

File::~File() { static_cast<void>(CloseDescriptor()); }  // nobody left to tell of a failure

std::int16_t File::StreamSetMode(std::int16_t mode) {
  mode_ = mode;
  return kStreamOk;
}

// Changes nothing, whatever the length, and returns 1 instead of kStreamOk.
std::int16_t File::StreamSetLength(std::int32_t) { return 1; }

std::int16_t File::StreamKind() const { return kFileStreamKind; }

// openMode carries two things, the access mode and the dialog flag, which the masks separate.
void FileInit(File& file, std::int16_t openMode, std::uint32_t typeCode, std::uint32_t creator,
              const char* filterText, const char* dialogTitle) {
  file.accessMode = static_cast<std::int16_t>(openMode & kAccessModeMask);
  file.dialogFlag = static_cast<std::int16_t>(openMode & kDialogFlagBit);
  file.open = 0;
  file.dialogTitle = dialogTitle != nullptr ? dialogTitle : "";
  // kFileHasBaseName stays clear, so FileGetBaseName and FileFormatName give an empty string until
  // a real name is set.
  file.baseName = kUntitled;
  file.creator = creator;
  file.nameSettled = 0;
  file.relativeBase = nullptr;
  file.directory.clear();
  // Must come before TakeTypeCode, which may set kFileHasLetters.
  file.flags = 0;
  TakeTypeCode(file, typeCode);
  file.filterList = filterText != nullptr ? filterText : "";
  file.firstFilterLength = static_cast<std::int16_t>(file.filterList.size());
  SetCursorShape(kCursorWait);
  file.StreamReset(StreamModeOfAccess(file.accessMode));
}

// Names the file from a path: "/tmp/x/report.txt" becomes the directory "/tmp/x/", the base name
// "report" and the letters "txt", from which extension and type code follow.
void FileSetPath(File& file, const std::string& path) {
  file.open = 0;
  file.accessMode = kAccessNamed;
  file.dialogFlag = kDialogFlagBit;
  SetCursorShape(kCursorWait);
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) full = path;
  const std::string text = full.lexically_normal().string();
  const std::size_t slash = text.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
  const NameParts name = SplitFileName(slash == std::string::npos ? text : text.substr(slash + 1));
  // Cleared first, as FileSetNameParts sets again the flags that apply; a name without letters
  // then leaves kFileHasLetters clear.
  file.flags = 0;
  file.typeLetters.clear();
  FileSetNameParts(file, directory, name.base, name.letters);
  file.extension = file.typeLetters;
  file.creator = kProgramCreator;
  file.typeCode = TypeCodeOfLetters(file.typeLetters);
  // FileSetNameParts has just set this to 1, so the reset has to follow it.
  file.nameSettled = 0;
  file.relativeBase = nullptr;
  file.filterList.clear();
  file.firstFilterLength = 0;
  file.StreamReset(kStreamRead);
}

// A mode in neither group leaves the stream mode as it was.
void FileSetModeAndTitle(File& file, std::int16_t accessMode, const char* dialogTitle) {
  file.accessMode = accessMode;
  file.dialogTitle = dialogTitle != nullptr ? dialogTitle : "";
  if (accessMode >= kAccessSave && accessMode <= 3) {
    file.StreamSetMode(kStreamWrite);
  } else if (accessMode == kAccessOpen || accessMode == kAccessOpenAsk || accessMode == kAccessNamed ||
             accessMode == 9) {
    file.StreamSetMode(kStreamRead);
  }
}

// The first nonzero type code decides the letters and default extension; later calls only lengthen
// the filter list.
void FileAddFilter(File& file, std::uint32_t typeCode, const char* filterText) {
  if ((file.flags & kFileHasLetters) == 0) TakeTypeCode(file, typeCode);
  const std::string text = filterText != nullptr ? filterText : "";
  file.filterList += text;
  // Marks where the first text ends, as the Save chooser offers only that part of the list.
  if (file.firstFilterLength == 0) file.firstFilterLength = static_cast<std::int16_t>(text.size());
}

// An extension in the name is dropped, and the letters the file already has stay.
void FileSetBaseName(File& file, const std::string& name) {
  file.baseName = SplitFileName(name).base;
  file.flags |= kFileHasBaseName;
  file.nameSettled = 1;
}

std::string FileGetBaseName(const File& file) {
  return (file.flags & kFileHasBaseName) != 0 ? file.baseName : std::string();
}

// Shortens the base name, never the suffix: "document" with "_bak" would be 12 characters, so it
// becomes "docu_bak". Without a base name, or with an empty or overlong suffix, nothing changes.
void FileAppendToBaseName(File& file, const std::string& suffix) {
  if ((file.flags & kFileHasBaseName) == 0 || suffix.empty() || suffix.size() > kMaxSuffix) return;
  std::string name = file.baseName + suffix;
  if (name.size() > kComposedNameLength) name = file.baseName.substr(0, kComposedNameLength - suffix.size()) + suffix;
  file.baseName = name;
}

std::string FileFormatName(const File& file) {
  if ((file.flags & kFileHasBaseName) == 0) return {};
  if ((file.flags & kFileHasLetters) != 0 && !file.typeLetters.empty()) return file.baseName + "." + file.typeLetters;
  return file.baseName;
}

// Relies on the directory ending in "/", since the parts are simply joined. Unlike FileFormatName
// it asks for a nonempty base name, not for the flag. On failure the output is left empty.
std::int16_t FileFullPath(const File& file, std::string& out) {
  out.clear();
  if (file.baseName.empty()) return kFileError;
  out = file.directory + file.baseName;
  if ((file.flags & kFileHasLetters) != 0 && !file.typeLetters.empty()) out += "." + file.typeLetters;
  return 0;
}

std::int16_t FileSetNameParts(File& file, const std::string& directory, const std::string& base,
                              const std::string& letters) {
  file.directory = AbsoluteDirectory(directory);
  file.baseName = base;
  file.flags |= kFileHasBaseName;
  file.nameSettled = 1;
  file.typeLetters = letters;
  // Empty letters do not clear the flag; the functions that compose names test the letters too, so
  // no bare dot is added.
  if (!letters.empty()) file.flags |= kFileHasLetters;
  return 0;
}

void FileCopyNameParts(const File& file, std::string& directory, std::string& base, std::string& letters) {
  directory = file.directory;
  base = file.baseName;
  letters = file.typeLetters;
}

std::int16_t FileUseWindowsDirectory(File& file) {
  char buffer[kWindowsDirectoryBuffer] = {};
  const unsigned length = w16::GetWindowsDirectory(buffer, kWindowsDirectoryBuffer);
  // A result of 0 is a failure, and one that reaches the buffer's size is the room needed, not a
  // length written. The directory then stays as it was.
  if (length == 0 || length >= kWindowsDirectoryBuffer) return kFileError;
  file.directory = AbsoluteDirectory(std::string(buffer, length));
  return 0;
}

}  // namespace qc
