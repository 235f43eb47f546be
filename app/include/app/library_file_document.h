// The frame document of an open object library: it owns the library's File
// and the content (a LibraryDocument with the library window) and runs the
// opening of a library, and the making of a new one from the "Open Library"
// chooser. One library is open at a time. The library's edits reach the
// file as they are made: Save and Save As have nothing to write.
#pragma once

#include <cstdint>

#include "app/program_documents.h"

namespace qc {

class LibraryDocument;

inline constexpr std::uint32_t kLibraryFileType = 0x43524200;  // "CRB"
inline constexpr const char* kLibraryFileFilter = "CorvLibrary (*.CRB)|*.CRB|";

class LibraryFileDocument : public ProgramDocument {
 public:
  // HandOverLibraryFrame.
  void HandOverFrame() override;
  // WriteLibraryDocument: 0 done or nothing to do, 1 failed.
  std::int16_t Write(std::int16_t mode) override;
  // ReadLibraryDocument: 0 done, 1 failed.
  std::int16_t Read(std::int16_t mode) override;
  // OpenLibraryWindow: 1 done, 0 failed (also while another library is open).
  std::int16_t InitContents(std::int16_t mode, std::int32_t extra) override;
  // ReleaseLibraryDocument.
  void ReleaseContents() override;

 private:
  bool setUp_ = false;  // this document holds the library-open flag
};

// TransferLibraryFile: opens the File in its mode, opens the library window
// and lets the content read (or, writing, make) the library. 1 done, 5 failed.
std::int16_t TransferLibraryFile(LibraryFileDocument& document, std::int16_t mode);
// The content, or null.
LibraryDocument* LibraryContent(const LibraryFileDocument& document);

// The maker of File > Library... and the opener of library files named on
// the command line or dropped; InstallProgramModules installs both.
Document* MakeLibraryFileDocument();
bool OpenLibraryFile(File* file, std::int16_t mode);

}  // namespace qc
