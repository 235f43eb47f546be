// The file reference: where a file lies, stored in a chunk "FPTH" as an
// absolute path and, when written into another file, as a path relative to
// that file, so that a model and the pictures it uses can move together.
// And FileSpec, the plain record of a file's directory, base name and type
// letters that the texture code passes around and compares.
//
// "FPTH": the name (a length-prefixed string), N (16-bit) and N directory
// components, deepest first, the last one the drive (empty here: the root);
// then either U (the base's levels to go up), D and the D deepest
// components of this file below the shared part, or, without a base, the
// 16-bit 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/file.h"
#include "framework/four_char_code.h"

namespace qc {

inline constexpr std::uint32_t kFileReferenceTag = FourCharCode("FPTH");

// Directory components, deepest first, the drive last.
using PathComponents = std::vector<std::string>;

// An absolute directory ending with "/" parted at each "/": "/MODELS/TEX/"
// gives TEX, MODELS and the empty drive; "/" alone gives the empty drive.
// False (and no components) for a directory that is not absolute or holds
// a component the reference cannot store.
bool SplitPathComponents(const std::string& directory, PathComponents& out);
// The directory of the components (the empty drive is the root; a drive
// letter has no place here) and the name parted into base name and letters.
// 0 when that file exists, else -1; a component or name holding "/" or a
// zero byte resolves to nothing.
std::int16_t ResolvePathComponents(const PathComponents& components, const std::string& name, std::string& directory,
                                   std::string& base, std::string& letters);
// The relative components followed by the base's components without its
// deepest `up`, resolved as above.
std::int16_t ResolveRelativeComponents(const PathComponents& baseComponents, const PathComponents& relative,
                                       std::int32_t up, const std::string& name, std::string& directory,
                                       std::string& base, std::string& letters);

struct FileSpec {
  std::string directory;  // absolute, with the trailing "/"
  std::string baseName;
  std::string typeText;   // the type letters
};

// The file's directory, base name and letters; 0.
std::int16_t FileSplitPath(const File& file, FileSpec& spec);
// Stores the FileSpec's directory, base name and letters into the file; 0.
std::int16_t FileSetFromSpec(File& file, const FileSpec& spec);
bool FileSpecEqual(const FileSpec& a, const FileSpec& b);
// No directory and base name, type text ".".
void FileSpecClear(FileSpec& spec);

}  // namespace qc
