#include "editing/model_file.h"

#include "editing/model_document.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "model/model_object.h"
#include "model/object_tree_chunks.h"
#include "model/preference_set.h"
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

std::int16_t TransferPreferences(ModelDocument& document, Stream& stream) {
  return document.preferences == nullptr ? 0 : TransferPreferenceForm(*document.preferences, stream);
}

std::int16_t TransferCompact(ModelDocument& document, Stream& stream) {
  return document.preferences == nullptr ? 0 : TransferCompactPreferences(*document.preferences, stream);
}

std::int16_t TransferObserver(ModelDocument& document, Stream& stream) {
  return document.walkObserver == nullptr ? 0 : StreamPathObserver(*document.walkObserver, stream);
}

std::int16_t WriteRoot(ModelDocument& document, Stream& stream) {
  return document.modelRoot == nullptr ? kModelFileNotAModel : StreamModelRoot(*document.modelRoot, stream);
}

std::int16_t WriteBody(ModelDocument& document, Stream& stream) {
  std::uint32_t form = kFormModel;
  if (const std::int16_t result = stream.StreamTransferValue(&form, 4); result != 0) return result;
  // The first step that fails is the result: a file without its
  // preferences or layers is not reported saved.
  std::int16_t result = WriteChunk(stream, kTagVersion, document, &WriteVersion);
  if (result == 0) result = document.WriteLeadingChunks(stream);
  if (result == 0) document.StoreLayout(document.preferences);
  if (result == 0) result = WriteChunk(stream, kTagPreferences, document, &TransferPreferences);
  if (result == 0) result = WriteChunk(stream, kTagCompactPreferences, document, &TransferCompact);
  if (result == 0) result = WriteChunk(stream, kTagObserver, document, &TransferObserver);
  if (result == 0) result = document.WriteTrailingChunks(stream);
  if (result == 0) result = WriteChunk(stream, kTagModelRoot, document, &WriteRoot);
  // The texture chunk is always there; empty when the tree failed.
  const std::int16_t textures =
      WriteChunk(stream, kTagTextureTable, document, result == 0 ? &TransferTextureChunk : &EmptyChunk);
  if (result == 0) result = textures;
  return result;
}

std::int16_t ReadChunk(ModelDocument& document, Stream& stream, std::uint32_t tag, bool& preferencesRead) {
  switch (tag) {
    // The preferences and the observer are read as far as they are sound;
    // what they could not read keeps its values and the model still loads.
    case kTagPreferences:
      static_cast<void>(TransferPreferences(document, stream));
      preferencesRead = true;
      return 0;
    case kTagCompactPreferences:
      // The older form stands in only for files without the whole set.
      if (!preferencesRead) static_cast<void>(TransferCompact(document, stream));
      return 0;
    case kTagObserver:
      static_cast<void>(TransferObserver(document, stream));
      return 0;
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
  bool preferencesRead = false;
  while (result == 0) {
    const std::uint32_t tag = stream.StreamBeginReadChunk();
    if (tag == 0) break;
    result = ReadChunk(document, stream, tag, preferencesRead);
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
  // The observer's space belonged to the model the read replaced: it finds
  // its space in the new one before anything (a window or not) uses it.
  if (document.walkObserver != nullptr) AttachObserverToModel(*document.walkObserver);
  document.Message(nullptr, kNotifyModel, result == 0 ? kCodeModelRead : kCodeModelSetUp, 0);
  static_cast<void>(stream.StreamEndChunk());  // what follows the form is not read
  return result;
}

std::int16_t ModelDocument::Transfer(Stream& stream) { return TransferModelFile(*this, stream); }

}  // namespace qc
