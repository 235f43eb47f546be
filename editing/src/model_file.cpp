#include "editing/model_file.h"

#include "editing/model_document.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "model/model_object.h"
#include "model/object_tree_chunks.h"
#include "model/texture_manager.h"
#include "render/path_observer.h"

namespace qc {

namespace {

// The texture table's payload; nothing without the program's manager.
std::int16_t TransferTextureChunk(ModelDocument&, Stream& stream) {
  TextureManager* manager = TheTextureManager();
  return manager == nullptr ? 0 : TransferTextureTable(*manager, stream);
}
std::int16_t EmptyChunk(ModelDocument&, Stream&) { return 0; }

// Texture IDs are numbered afresh for each file.
class TextureTableScope {
 public:
  TextureTableScope(ModelDocument& document, Stream& stream) : manager_(TheTextureManager()) {
    if (manager_ != nullptr && document.textureTable != nullptr)
      BeginTextureTable(*manager_, stream, *document.textureTable);
    else
      manager_ = nullptr;
  }
  ~TextureTableScope() {
    if (manager_ != nullptr) EndTextureTable(*manager_);
  }
  TextureTableScope(const TextureTableScope&) = delete;
  TextureTableScope& operator=(const TextureTableScope&) = delete;

 private:
  TextureManager* manager_;
};

std::int16_t WriteChunk(Stream& stream, std::uint32_t tag, ModelDocument& document,
                        std::int16_t (*body)(ModelDocument&, Stream&)) {
  if (const std::int16_t begun = stream.StreamBeginWriteChunk(tag); begun != 0) return begun;
  const std::int16_t result = body(document, stream);
  const std::int16_t ended = stream.StreamEndChunk();
  return result != 0 ? result : ended;
}

std::int16_t WriteVersion(ModelDocument&, Stream& stream) { return TransferStreamVersion(stream); }

std::int16_t WriteRoot(ModelDocument& document, Stream& stream) {
  return document.modelRoot == nullptr ? kModelFileNotAModel : StreamModelRoot(*document.modelRoot, stream);
}

std::int16_t WriteBody(ModelDocument& document, Stream& stream) {
  std::uint32_t form = kFormModel;
  if (const std::int16_t result = stream.StreamTransferValue(&form, 4); result != 0) return result;
  // The version and the document's chunks are not looked at: a failure
  // shows in the model tree's chunk or at the sync that follows.
  static_cast<void>(WriteChunk(stream, kTagVersion, document, &WriteVersion));
  static_cast<void>(document.WriteLeadingChunks(stream));
  static_cast<void>(document.WriteTrailingChunks(stream));
  std::int16_t result = WriteChunk(stream, kTagModelRoot, document, &WriteRoot);
  // The texture chunk is always there; empty when the tree failed.
  const std::int16_t textures =
      WriteChunk(stream, kTagTextureTable, document, result == 0 ? &TransferTextureChunk : &EmptyChunk);
  if (result == 0) result = textures;
  return result;
}

std::int16_t ReadChunk(ModelDocument& document, Stream& stream, std::uint32_t tag) {
  switch (tag) {
    case kTagVersion: {
      if (const std::int16_t result = TransferStreamVersion(stream); result != 0) return result;
      return StreamVersionAccepted(stream.StreamVersion()) ? 0 : kModelFileBadVersion;
    }
    case kTagModelRoot:
      return document.modelRoot == nullptr ? kModelFileNotAModel : StreamModelRoot(*document.modelRoot, stream);
    case kTagTextureTable:
      return TransferTextureChunk(document, stream);
    default:
      return document.ReadDocumentChunk(stream, tag);
  }
}

std::int16_t ReadBody(ModelDocument& document, Stream& stream) {
  std::uint32_t form = 0;
  if (const std::int16_t result = stream.StreamTransferValue(&form, 4); result != 0) return result;
  // Another program's form is refused rather than read as an empty model
  // that the next save would write over it.
  if (form != kFormModel) return kModelFileNotAModel;
  stream.StreamSetVersion(0);
  std::int16_t result = 0;
  while (result == 0) {
    const std::uint32_t tag = stream.StreamBeginReadChunk();
    if (tag == 0) break;
    result = ReadChunk(document, stream, tag);
    const std::int16_t ended = stream.StreamEndChunk();
    if (result == 0) result = ended;
  }
  return result;
}

}  // namespace

std::int16_t TransferModelFileBody(ModelDocument& document, Stream& stream) {
  const TextureTableScope textures(document, stream);
  return stream.StreamMode() == kStreamWrite ? WriteBody(document, stream) : ReadBody(document, stream);
}

std::int16_t TransferModelFile(ModelDocument& document, Stream& stream) {
  if (stream.StreamMode() == kStreamWrite) {
    if (const std::int16_t begun = stream.StreamBeginWriteChunk(kTagForm); begun != 0) return begun;
    const std::int16_t result = TransferModelFileBody(document, stream);
    const std::int16_t ended = stream.StreamEndChunk();
    return result != 0 ? result : ended;
  }
  if (const std::uint32_t tag = stream.StreamBeginReadChunk(); tag != kTagForm) {
    if (tag != 0) static_cast<void>(stream.StreamEndChunk());
    return kModelFileNotAModel;
  }
  document.Message(nullptr, kNotifyModelChanging, kCodeModelRead, 0);
  const std::int16_t result = TransferModelFileBody(document, stream);
  if (result == 0) {
    document.Message(nullptr, kNotifyModel, kCodeModelRead, 0);
  } else {
    if (document.walkObserver != nullptr) AttachObserverToModel(*document.walkObserver);
    document.Message(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  }
  static_cast<void>(stream.StreamEndChunk());  // what follows the form is not read
  return result;
}

std::int16_t ModelDocument::Transfer(Stream& stream) { return TransferModelFile(*this, stream); }

}  // namespace qc
