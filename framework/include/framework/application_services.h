// What the start-up, the frames and the menus ask of the program's model
// layer: the program defines these (its app/, or doubles in tests).
#pragma once

#include <cstdint>

namespace qc {

class File;

// Open modes.
inline constexpr std::int16_t kOpenUntitled = 6;
inline constexpr std::int16_t kOpenDefaultUntitled = 7;
inline constexpr std::int16_t kOpenFile = 8;

// Makes the application document and the other application-wide objects.
void InitApplicationObjects();
void ReleaseApplicationObjects();
// Opens a document from the file, which it takes over (null: a new
// untitled document). Refused while a modal loop runs: opening closes the
// model open before, which the loop's caller may still be using.
void OpenDocumentFile(File* file, std::int16_t mode);

}  // namespace qc
