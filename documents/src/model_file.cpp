#include "documents/model_file.h"

#include "documents/model_document.h"
#include "framework/dynamic_array.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "model/objects/model_object.h"
#include "model/objects/object_tree_chunks.h"
#include "model/records/preference_set.h"
#include "model/textures/texture_manager.h"
#include "model/transfer/transfer_hooks.h"
#include "render/path_observer.h"

namespace qc {

namespace {

// What the chunk readers answer when an object cannot be had.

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

// What one chunk's failure makes of the whole read: running out of memory
// and a cancel stay what they are, any other failure leaves a damaged file.
std::int16_t ReadOutcome(std::int16_t result) {
  switch (result) {
    case 0:
      return 0;
    case kOutOfMemory:
    case kArrayOutOfMemory:
      return kModelFileOutOfMemory;
    case kTransferCancelled:
      return kTransferCancelled;
    default:
      return kModelFileDamaged;
  }
}

struct ReadState {
  bool preferencesRead = false;
  // A chunk that does not stop the read failed.
  bool damaged = false;
};

// The chunk's outcome for the read: 0, or what ends it.
std::int16_t ReadChunk(ModelDocument& document, Stream& stream, std::uint32_t tag, ReadState& state) {
  // The preferences and the observer are read as far as they are sound;
  // what they could not read keeps its values and the model still loads.
  const auto readOn = [&](std::int16_t result) {
    const std::int16_t outcome = ReadOutcome(result);
    if (outcome == kModelFileDamaged) state.damaged = true;
    return outcome == kModelFileDamaged ? std::int16_t{0} : outcome;
  };
  switch (tag) {
    case kTagPreferences:
      state.preferencesRead = true;
      return readOn(TransferPreferences(document, stream));
    case kTagCompactPreferences:
      // The older form stands in only for files without the whole set.
      return state.preferencesRead ? 0 : readOn(TransferCompact(document, stream));
    case kTagObserver:
      return readOn(TransferObserver(document, stream));
    case kTagVersion: {
      if (const std::int16_t result = TransferStreamVersion(stream); result != 0) return ReadOutcome(result);
      return StreamVersionAccepted(stream.StreamVersion()) ? 0 : kModelFileBadVersion;
    }
    case kTagModelRoot:
      if (document.modelRoot == nullptr) return kModelFileNotAModel;
      return ReadOutcome(StreamModelRoot(*document.modelRoot, stream));
    case kTagTextureTable:
      return ReadOutcome(TransferTextureChunk(document, stream));
    default:
      return ReadOutcome(document.ReadDocumentChunk(stream, tag));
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
  ReadState state;
  while (result == 0) {
    bool broken = false;
    const std::uint32_t tag = stream.StreamBeginReadChunk(broken);
    // A chunk cut short is read as far as it goes; nothing follows it.
    if (broken) state.damaged = true;
    if (tag == 0) break;
    result = ReadChunk(document, stream, tag, state);
    const std::int16_t ended = stream.StreamEndChunk();
    if (result == 0) result = ReadOutcome(ended);
  }
  return result == 0 && state.damaged ? kModelFileDamaged : result;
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
  bool cut = false;
  if (const std::uint32_t tag = stream.StreamBeginReadChunk(cut); tag != kTagForm) {
    if (tag != 0) static_cast<void>(stream.StreamEndChunk());
    return kModelFileNotAModel;
  }
  document.Message(nullptr, kNotifyModelChanging, kCodeModelRead, 0);
  // The tree's rebuilds free the spaces the observer knows, and the chunks
  // come in any order: it stands nowhere until the model is whole.
  if (document.walkObserver != nullptr) DetachObserverFromModel(*document.walkObserver);
  std::int16_t result = TransferModelFileBody(document, stream);
  // A file cut short (the form longer than the file) is damaged also when
  // every chunk in it was whole.
  if (result == 0 && cut) result = kModelFileDamaged;
  if (document.walkObserver != nullptr) AttachObserverToModel(*document.walkObserver);
  // What a damaged file held is kept as read.
  const bool read = result == 0 || result == kModelFileDamaged;
  document.Message(nullptr, kNotifyModel, read ? kCodeModelRead : kCodeModelSetUp, 0);
  static_cast<void>(stream.StreamEndChunk());  // what follows the form is not read
  return result;
}

std::int16_t ModelDocument::Transfer(Stream& stream) { return TransferModelFile(*this, stream); }

}  // namespace qc
