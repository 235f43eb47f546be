/*
 * Saves a reference to a file and finds that file again, even after it has moved together with its
 * base. A directory is held as components, innermost first, ending in the drive, which is empty
 * for the root. Writing stores the name, the absolute components and, when the file has a base,
 * the way there from the base's directory. Reading tries the absolute place first, then the
 * relative one, and sets the file's name parts only once a readable file is found there. Writer
 * and reader must keep the same order of fields within the chunk.
 */
#include "framework/file_reference.h"

#include <algorithm>
#include <cstring>

#include "file_internal.h"

namespace qc {

namespace {

// What a length-prefixed string can hold.
constexpr std::size_t kMaxStoredText = 255;
constexpr std::int16_t kStringType = 16;

// Must hold before WriteText is called: a 256th character would overrun its buffer, and the length
// byte would wrap to 0.
bool StorableText(const std::string& text) { return text.size() <= kMaxStoredText; }

// A component or name that could step outside its own level, or hide a
// shorter text behind a zero byte, resolves to nothing.
bool SafeComponent(const std::string& text) {
  return !text.empty() && text.find('/') == std::string::npos && text.find('\0') == std::string::npos;
}

// Puts the length in the first byte and the characters after it; bytes past the text stay unset,
// so the length alone says where it ends.
std::int16_t WriteText(Stream& stream, const std::string& text) {
  unsigned char buffer[1 + kMaxStoredText];
  buffer[0] = static_cast<unsigned char>(text.size());
  std::memcpy(buffer + 1, text.data(), text.size());
  return stream.StreamTransferValue(buffer, kStringType);
}

// The length byte cannot exceed 255, so the copy stays inside the buffer whatever the stream held.
// On failure the caller's text is left as it was.
std::int16_t ReadText(Stream& stream, std::string& text) {
  unsigned char buffer[1 + kMaxStoredText] = {};
  if (const std::int16_t result = stream.StreamTransferValue(buffer, kStringType); result != kStreamOk) return result;
  text.assign(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
  return kStreamOk;
}

// The count travels as a 16-bit word. ReadCount takes the same bits as unsigned, so 40000, which
// is negative here, comes back as 40000.
std::int16_t WriteCount(Stream& stream, std::size_t count) {
  std::int16_t value = static_cast<std::int16_t>(count);
  return stream.StreamTransferValue(&value, kWordType);
}

// Reading into an unsigned word means the count cannot come out negative.
bool ReadCount(Stream& stream, std::int32_t& count) {
  std::uint16_t value = 0;
  if (stream.StreamTransferValue(&value, kWordType) != kStreamOk) return false;
  count = value;
  return true;
}

// A count from the file is checked against what the chunk still holds
// (every component takes at least its length byte): short, not found.
bool ReadComponents(Stream& stream, std::int32_t count, PathComponents& out) {
  if (count > stream.StreamChunkRemaining()) return false;
  out.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    std::string component;
    if (ReadText(stream, component) != kStreamOk) return false;
    out.push_back(component);
  }
  return true;
}

// Writes the innermost count components, which lets WriteReference leave out the outer levels
// shared with the base. The count must not exceed the list's size.
std::int16_t WriteComponents(Stream& stream, const PathComponents& components, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (const std::int16_t result = WriteText(stream, components[i]); result != kStreamOk) return result;
  }
  return kStreamOk;
}

std::int16_t WriteReference(File& file, Stream& stream) {
  std::string directory;
  std::string base;
  std::string letters;
  FileCopyNameParts(file, directory, base, letters);
  const std::string name = letters.empty() ? base : base + "." + letters;
  file.title = name;
  PathComponents components;
  // Checked before the chunk is begun, so a path that cannot be stored writes nothing to the
  // stream.
  if (!SplitPathComponents(directory, components) || !StorableText(name)) return kFileError;
  std::int16_t result = stream.StreamBeginWriteChunk(kFileReferenceTag);
  if (result != kStreamOk) return result;
  result = WriteText(stream, name);
  if (result == kStreamOk) result = WriteCount(stream, components.size());
  if (result == kStreamOk) result = WriteComponents(stream, components, components.size());
  if (result == kStreamOk && file.relativeBase != nullptr) {
    PathComponents baseComponents;
    if (SplitPathComponents(file.relativeBase->directory, baseComponents)) {
      // Shared levels are dropped from the outermost (the drive) inwards.
      std::size_t mine = components.size();
      std::size_t theirs = baseComponents.size();
      // For /a/b/c/ with base /a/x/ the lists are {c, b, a, ""} and {x, a, ""}. The drive and "a"
      // match, which leaves mine = 2 and theirs = 1: go up one level from the base, then down
      // through b and c.
      while (mine > 0 && theirs > 0 && components[mine - 1] == baseComponents[theirs - 1]) {
        --mine;
        --theirs;
      }
      result = WriteCount(stream, theirs);
      if (result == kStreamOk) result = WriteCount(stream, mine);
      if (result == kStreamOk) result = WriteComponents(stream, components, mine);
    }
  } else if (result == kStreamOk) {
    result = WriteCount(stream, 0);
  }
  if (result != kStreamOk) return result;
  return stream.StreamEndChunk();
}

// The body of one "FPTH" chunk; true when the file was found (its parts
// are then the file's).
bool ReadReference(File& file, Stream& stream) {
  std::string name;
  std::int32_t count = 0;
  PathComponents components;
  if (ReadText(stream, name) != kStreamOk || !ReadCount(stream, count) || !ReadComponents(stream, count, components)) {
    return false;
  }
  std::string directory;
  std::string base;
  std::string letters;
  // The results land in locals first, so a failed absolute try leaves the file's own parts alone.
  if (ResolvePathComponents(components, name, directory, base, letters) == 0) {
    FileSetNameParts(file, directory, base, letters);
    return true;
  }
  if (file.relativeBase == nullptr) return false;
  std::int32_t up = 0;
  PathComponents relative;
  PathComponents baseComponents;
  if (!ReadCount(stream, up) || !ReadCount(stream, count) || !ReadComponents(stream, count, relative) ||
      !SplitPathComponents(file.relativeBase->directory, baseComponents)) {
    return false;
  }
  // With the base now in /m/x/, one level up and the stored {c, b} give /m/b/c/, so a file moved
  // along with its base is still found.
  if (ResolveRelativeComponents(baseComponents, relative, up, name, directory, base, letters) != 0) return false;
  FileSetNameParts(file, directory, base, letters);
  return true;
}

// Passes over chunks with other tags and stops after the first reference, found or not. A tag of 0
// means there are no more chunks.
std::int16_t ReadReferenceChunks(File& file, Stream& stream) {
  file.accessMode = kAccessReference;
  bool found = false;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
    const bool reference = tag == kFileReferenceTag;
    if (reference) found = ReadReference(file, stream);
    // The chunk is ended before the loop is left, also when ReadReference gave up partway through
    // it.
    if (stream.StreamEndChunk() != kStreamOk) return kFileError;
    if (reference) break;
  }
  // A type code the file already has is kept; a missing one comes from the letters, even if the
  // file was not found.
  if (file.typeCode == 0) file.typeCode = TypeCodeOfLetters(file.typeLetters);
  return found ? 0 : kFileError;
}

}  // namespace

std::int16_t File::Transfer(Stream& stream) {
  if (stream.StreamMode() == kStreamWrite) return WriteReference(*this, stream);
  return ReadReferenceChunks(*this, stream);
}

// Works from the end: "/a/b/" gives {b, a, ""} and "/" gives {""}. A path that does not start with
// a slash is refused, which also guarantees that rfind finds one. On failure the output is empty.
bool SplitPathComponents(const std::string& directory, PathComponents& out) {
  out.clear();
  if (directory.empty() || directory.front() != '/') return false;
  PathComponents components;
  std::size_t end = directory.back() == '/' ? directory.size() - 1 : directory.size();
  while (end > 0) {
    const std::size_t slash = directory.rfind('/', end - 1);
    const std::string component = directory.substr(slash + 1, end - slash - 1);
    if (!StorableText(component)) return false;
    components.push_back(component);
    end = slash;
  }
  components.emplace_back();  // the drive: none, the root
  out = std::move(components);
  return true;
}

// Rebuilds the path from the outermost level: {b, a, ""} with "f.txt" becomes /a/b/f.txt. The
// three outputs are assigned only after the file proves readable.
std::int16_t ResolvePathComponents(const PathComponents& components, const std::string& name, std::string& directory,
                                   std::string& base, std::string& letters) {
  // A drive letter (a reference from another system) has no absolute place.
  if (components.empty() || !components.back().empty() || !SafeComponent(name)) return kFileError;
  std::string path = "/";
  // The test decrements first, so the loop starts just inside the drive and ends after index 0
  // without the unsigned index wrapping in the body.
  for (std::size_t i = components.size() - 1; i-- > 0;) {
    if (!SafeComponent(components[i])) return kFileError;
    path += components[i] + "/";
  }
  if (!ReadableFileAt(path + name)) return kFileError;
  const NameParts parts = SplitFileName(name);
  directory = path;
  base = parts.base;
  letters = parts.letters;
  return 0;
}

std::int16_t ResolveRelativeComponents(const PathComponents& baseComponents, const PathComponents& relative,
                                       std::int32_t up, const std::string& name, std::string& directory,
                                       std::string& base, std::string& letters) {
  // The bound comes first because "up" was read from the stream and is used as an iterator offset
  // below.
  if (up < 0 || static_cast<std::size_t>(up) > baseComponents.size()) return kFileError;
  PathComponents joined = relative;
  joined.insert(joined.end(), baseComponents.begin() + up, baseComponents.end());
  return ResolvePathComponents(joined, name, directory, base, letters);
}

std::int16_t FileSplitPath(const File& file, FileSpec& spec) {
  FileCopyNameParts(file, spec.directory, spec.baseName, spec.typeText);
  return 0;
}

std::int16_t FileSetFromSpec(File& file, const FileSpec& spec) {
  return FileSetNameParts(file, spec.directory, spec.baseName, spec.typeText);
}

// Plain text comparison: "/a" and "/a/" count as different directories.
bool FileSpecEqual(const FileSpec& a, const FileSpec& b) {
  return a.directory == b.directory && a.baseName == b.baseName && a.typeText == b.typeText;
}

// The type text becomes a lone dot, so a cleared spec does not equal one whose type text is empty.
void FileSpecClear(FileSpec& spec) {
  spec.directory.clear();
  spec.baseName.clear();
  spec.typeText.assign(1, '.');  // not = ".": GCC 12 warns of a false overlap there
}

}  // namespace qc
