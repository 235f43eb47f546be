// The content of an open library: a model document whose one window is the
// library window and whose model is the preview of the item shown. The
// library's File belongs to the frame document; the content only points at
// it.
#pragma once

#include <cstdint>

#include "documents/model_document.h"

namespace qc {

class File;
class LibraryWindow;

class LibraryDocument : public ModelDocument {
 public:
  // LibraryDocumentTransfer: the library window's transfer.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // InitLibraryDocument: the model document with the observer 120 units back.
  void Init(Document* owner) override;
  // The library window of kind 52 lives in a frame window of its own, as
  // the walk view's does.
  Window* WindowForKind(std::int16_t kind) override;
  // LibraryIsEmpty.
  std::int16_t IsEmpty() override;
  // MakeLibraryWindow: the window's content, uninitialised.
  WindowContent* MakeWalkWindow() override;

  File* libraryFile = nullptr;  // the frame document's
  LibraryWindow* libraryWindow = nullptr;
};

// Stores the file and takes its name as the content's title.
void SetLibraryFile(LibraryDocument& content, File* file);
inline File* LibraryDocumentFile(const LibraryDocument& content) { return content.libraryFile; }

// NewLibraryPreviewModel: a new empty model replaces the preview (with a
// white floor for a feature item); the root colour is that of new models.
// The floor, or null.
ModelObject* NewLibraryPreviewModel(LibraryDocument& content, bool withFloor);

}  // namespace qc
