// What the start-up, the frames and the menus ask of the program's model
// layer, which stands above the framework: the program's entry hands the
// services over before the start-up runs (its app/, or doubles in tests).
#pragma once

#include <cstdint>

namespace qc {

class File;

// Open modes.
inline constexpr std::int16_t kOpenUntitled = 6;
inline constexpr std::int16_t kOpenDefaultUntitled = 7;
inline constexpr std::int16_t kOpenFile = 8;

struct ApplicationServices {
  // Makes the application document and the other application-wide objects.
  void (*initObjects)();
  void (*releaseObjects)();
  // Opens a document from the file, which it takes over (null: a new
  // untitled document).
  void (*openDocumentFile)(File* file, std::int16_t mode);
};
void SetApplicationServices(const ApplicationServices& services);

// The calls of the services handed over.
void InitApplicationObjects();
void ReleaseApplicationObjects();
// Refused while a modal loop runs: opening closes the model open before,
// which the loop's caller may still be using.
void OpenDocumentFile(File* file, std::int16_t mode);

}  // namespace qc
