// The program's frame documents: the application document, which holds the
// frame while no file is open, and the frame document of a model file, which
// owns the model's File and its content (an editor document). Opening a file
// looks at its first chunk and opens a model document, one at a time, after
// offering the front document for saving.
#pragma once

#include <cstdint>

#include "framework/document.h"
#include "framework/menu.h"

#include "app/document_menus.h"

namespace qc {

class File;
class ModelDocument;

inline constexpr const char* kApplicationName = "Quarle Corvanthium Brannic Edition";
// The model file's type letters, creator and filters.
inline constexpr std::uint32_t kModelFileType = 0x43525600;  // "CRV"
inline constexpr const char* kModelFileFilter = "Corvanthium (*.CRV)|*.CRV|";
inline constexpr const char* kSecondModelFileFilter = "Tamsel (*.TSL)|*.TSL|";

// Kinds of frame documents.
inline constexpr std::int16_t kApplicationKind = 0;
inline constexpr std::int16_t kModelKind = 1;
inline constexpr std::int16_t kLibraryKind = 2;

// Open modes besides those of the start-up.
inline constexpr std::int16_t kOpenRevert = 4;
inline constexpr std::int16_t kOpenChoose = 5;
inline constexpr std::int16_t kOpenFromMenu = 500;

class ProgramDocument : public Document {
 public:
  ProgramDocument();
  // SetDocumentTitleAndFile: the file's base name and the content's windows
  // take the title too.
  void DocumentSetTitle(const char* text) override;
  // ReopenDocumentByMode: opens a file in a new document.
  std::int16_t Read(std::int16_t mode) override;
  // DocumentModifiedFlag.
  std::int16_t HasUnsavedChanges() override;
  // SetUpApplicationDocument: Help, File and the plain Edit menu.
  std::int16_t InitContents(std::int16_t mode, std::int32_t extra) override;
  // ReleaseApplicationDocument.
  void ReleaseContents() override;
  // TrackFrontWindowKind.
  void WindowChanged(Window* window, std::int16_t code) override;
  // The file's directory; none while untitled.
  std::string DocumentFolder() const override;

  ModelDocument* content = nullptr;  // owned
  File* file = nullptr;              // owned
  std::int16_t kind = kApplicationKind;
  // Owned; the File and Edit menus show the content.
  HelpMenu* helpMenu = nullptr;
  FileMenu* fileMenu = nullptr;
  EditMenu* editMenu = nullptr;
  std::int16_t frontWindowKind = 0;
  // The file DocumentInit hands to the contents, until they take it.
  File* fileToOpen = nullptr;
};

class ModelFileDocument : public ProgramDocument {
 public:
  // HandOverFrameWindow: the last document gives the frame back.
  void HandOverFrame() override;
  // WriteModelFile: 0 saved (or nothing to save), 1 not saved.
  std::int16_t Write(std::int16_t mode) override;
  // ReadModelFile: 0 keeps the document, 1 closes it.
  std::int16_t Read(std::int16_t mode) override;
  // SetUpModelDocumentWindow.
  std::int16_t InitContents(std::int16_t mode, std::int32_t extra) override;
  // ReleaseModelFileDocument.
  void ReleaseContents() override;
};

// Makes the Help, File and Edit menus (the selection Edit menu with
// `selectionEdit`) and appends them to the document's menus; false when
// they could not be made.
bool MakeDocumentMenus(ProgramDocument& document, bool selectionEdit);
// The File and Edit menus show the document's content (or none).
void ShowContentInMenus(ProgramDocument& document);

// Replaces the document's content by a fresh editor document (the windows of
// the old one close).
void MakeModelContent(ProgramDocument& document);
inline std::int16_t DocumentKindCode(const ProgramDocument& document) { return document.kind; }
// 1 without content, else the content's empty test.
std::int16_t DocumentIsEmpty(const ProgramDocument& document);
// 1 when the document has a File, the file exists, and both name the same
// file (canonical full paths).
std::int16_t SameDocumentFile(const Document& document, const File& file);
Document* FindDocumentForFile(const Document* skip, const File& file);

// Opens a library file in a library document, which takes the file; false
// when it could not. Library documents install theirs; without one a
// library file is of no known type.
using LibraryOpener = bool (*)(File* file, std::int16_t mode);
void SetLibraryOpener(LibraryOpener opener);

// Hands the application objects and the opening of files to the framework's
// start-up; the program's entry does so before the start-up runs.
void InstallProgramDocuments();

// The first chunk's type word (at offset 8) of a file; 0 when it does not
// open or is shorter than 12 bytes. With `failure`, the errno of an open or
// read that failed there, else 0.
std::uint32_t DocumentFileType(const File& file, int* failure = nullptr);

}  // namespace qc
