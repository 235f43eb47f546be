/*
 * Lets code report progress and translate between textures and ids without being handed the
 * objects that do it. The setters keep plain pointers shared by the other functions, so an object
 * must stay alive until it is replaced or reset with null. While none is set, progress calls
 * answer false and lookups give kNoTextureId or null.
 */
#include "model/transfer_hooks.h"

namespace qc {

namespace {

TransferProgress* currentProgress = nullptr;
TextureIdTable* currentTextureIds = nullptr;

}  // namespace

void SetTransferProgress(TransferProgress* progress) { currentProgress = progress; }

bool ProgressAtPosition(std::int32_t position) {
  if (currentProgress == nullptr) return false;
  currentProgress->SetProgressValue(position);
  return currentProgress->ProgressCheckCancel(0) != 0;
}

bool ProgressNextObject() {
  if (currentProgress == nullptr) return false;
  currentProgress->SetProgressValue(currentProgress->ProgressValue() + 1);
  return currentProgress->ProgressCheckCancel(0) != 0;
}

void SetCurrentTextureIds(TextureIdTable* table) { currentTextureIds = table; }

std::int32_t IdForTexture(TextureEntry* entry) {
  if (entry == nullptr || currentTextureIds == nullptr) return kNoTextureId;
  return currentTextureIds->IdForTexture(entry);
}

TextureEntry* TextureForId(std::int32_t id) {
  if (id == kNoTextureId || currentTextureIds == nullptr) return nullptr;
  return currentTextureIds->TextureForId(id);
}

}  // namespace qc
