/*
 * Installs a transfer context on a stream and answers progress and texture-ID calls through it.
 * The free functions look the context up on each call, so a nested scope on the same stream
 * redirects them until it ends.
 */
#include "model/transfer/transfer_hooks.h"

namespace qc {

TransferContextScope::TransferContextScope(Stream& stream, TransferContext& context)
    : stream_(stream), previous_(stream.StreamContext()) {
  // Only the address is handed over, so the context must outlive this scope.
  stream_.StreamSetContext(&context);
}

TransferContextScope::TransferContextScope(Stream& stream) : stream_(stream), previous_(stream.StreamContext()) {
  if (previous_ == nullptr) stream_.StreamSetContext(&own_);
}

// Scopes on one stream must end in reverse order, or a pointer to an ended scope's own_ could be
// put back.
TransferContextScope::~TransferContextScope() { stream_.StreamSetContext(previous_); }

bool ProgressAtPosition(Stream& stream) {
  const TransferContext* context = stream.StreamContext();
  if (context == nullptr || context->progress == nullptr) return false;
  context->progress->SetProgressValue(stream.StreamPosition());
  return context->progress->ProgressCheckCancel(0) != 0;
}

bool ProgressNextObject(Stream& stream) {
  const TransferContext* context = stream.StreamContext();
  if (context == nullptr || context->progress == nullptr) return false;
  TransferProgress& progress = *context->progress;
  // A value of 41 becomes 42 here, so the poll below passes an increment of 0.
  progress.SetProgressValue(progress.ProgressValue() + 1);
  return progress.ProgressCheckCancel(0) != 0;
}

std::int32_t IdForTexture(Stream& stream, TextureEntry* entry) {
  const TransferContext* context = stream.StreamContext();
  if (entry == nullptr || context == nullptr || context->textureIds == nullptr) return kNoTextureId;
  return context->textureIds->IdForTexture(entry);
}

TextureEntry* TextureForId(Stream& stream, std::int32_t id) {
  const TransferContext* context = stream.StreamContext();
  if (id == kNoTextureId || context == nullptr || context->textureIds == nullptr) return nullptr;
  return context->textureIds->TextureForId(id);
}

}  // namespace qc
