// The content of a model file opened for editing: a model document whose
// objects are editable, with the editor's layers, trace items and credits,
// and the factory of its windows.
#pragma once

#include <cstdint>

#include "editing/model_document.h"
#include "model/editor_document.h"

namespace qc {

class EditorDocument : public ModelDocument, public EditorModelDocument {
 public:
  // The trace root, the model document's set-up (which gives the new model
  // its layer), then an empty undo group.
  void Init(Document* owner) override;
  // 7 destroys every window; 1 (after a read or a new model) reopens the
  // stored window layout, of which there is none yet.
  void ChangeState(std::int16_t how) override;
  void ObjectChanged(ModelObject* object, std::int16_t how) override;
  // The editor's part of a notification, then the model document's.
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // The window factory: the walk view kinds go to the model document.
  void OpenWindow(const ScreenRect& rect, std::int16_t value, Fixed scale, void* subject, std::int16_t kind) override;
  ModelRootHolder* MakeRootHolder() override;
  void FillWindowContext(WindowContent& content) override;
  // "TRAC", "LAYR" and "CRED".
  std::int16_t ReadDocumentChunk(Stream& stream, std::uint32_t tag) override;
  // "CRED" after "VERS"; "LAYR" and the trace items before "ROOT".
  std::int16_t WriteLeadingChunks(Stream& stream) override;
  std::int16_t WriteTrailingChunks(Stream& stream) override;

  void ObjectRemoved(ModelObject& object) override;
  ModelObject* ModelRoot() const override { return modelRoot; }

 protected:
  ~EditorDocument() override = default;
};

// What ObjectChanged's how says of a deleted object.
inline constexpr std::int16_t kObjectDeleted = 4;

}  // namespace qc
