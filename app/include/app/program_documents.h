// The program's documents until files are read: the application document,
// which holds the frame while no file is open, and frame documents with one
// empty document window.
#pragma once

#include <cstdint>

#include "framework/document.h"
#include "framework/menu.h"

namespace qc {

inline constexpr const char* kApplicationName = "Quarle Corvanthium Brannic Edition";

// "File" with "Exit" (Ctrl+Q), which closes every document.
class FileMenu : public Menu {
 public:
  explicit FileMenu(Document* document);
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
};

class ProgramApplicationDocument : public Document {
 public:
  ProgramApplicationDocument();
  std::int16_t InitContents(std::int16_t mode, std::int32_t extra) override;
  void ReleaseContents() override;

 private:
  FileMenu* fileMenu_ = nullptr;
};

// One open document: an untitled one, or one named after its file.
class FrameDocument : public ProgramApplicationDocument {
 public:
  // The last open document gives the frame back to the application document.
  void HandOverFrame() override;
};

}  // namespace qc
