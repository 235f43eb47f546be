// What the model's chunk readers and writers need from outside the model
// while a file is transferred: the progress window, which they poll after
// every object or feature, and the document's texture IDs, which turn
// texture references into file IDs and back. Both travel with the stream in
// its TransferContext, with the nesting depth of the object read, so that a
// transfer started while another is under way (a paste during a read, a
// library read from a progress poll) keeps its own. Either may be absent,
// and then nothing is shown and no texture is referred to.
#pragma once

#include <cstdint>

#include "framework/stream.h"

namespace qc {

class TextureEntry;

// The answer of a transfer that the user cancelled in the progress window.
inline constexpr std::int16_t kTransferCancelled = -2;

class TransferProgress {
 public:
  virtual ~TransferProgress() = default;
  virtual void SetProgressValue(std::int32_t value) = 0;
  virtual std::int32_t ProgressValue() const = 0;
  // Non-zero once the user cancelled.
  virtual std::int16_t ProgressCheckCancel(std::int32_t increment) = 0;
};

// The file ID that stands for no texture.
inline constexpr std::int32_t kNoTextureId = -2;

class TextureIdTable {
 public:
  virtual ~TextureIdTable() = default;
  virtual std::int32_t IdForTexture(TextureEntry* entry) = 0;
  virtual TextureEntry* TextureForId(std::int32_t id) = 0;
};

// The caller that installs a context owns it and both pointers.
struct TransferContext {
  TransferProgress* progress = nullptr;
  TextureIdTable* textureIds = nullptr;
  // Groups nested in the object read or written on this stream.
  int nesting = 0;
};

// Gives the stream a context for the scope's life. With a context of the
// caller's, that one replaces whatever the stream had, which comes back at
// the end; without, the stream keeps the one it has and gets an empty one
// of the scope's only when it has none.
class TransferContextScope {
 public:
  TransferContextScope(Stream& stream, TransferContext& context);
  explicit TransferContextScope(Stream& stream);
  ~TransferContextScope();
  TransferContextScope(const TransferContextScope&) = delete;
  TransferContextScope& operator=(const TransferContextScope&) = delete;

  TransferContext& Context() const { return *stream_.StreamContext(); }

 private:
  Stream& stream_;
  TransferContext* previous_;
  TransferContext own_;
};

// Readers: the value becomes the stream position, then the window is polled.
// Writers: the value grows by one object. True when the user cancelled.
bool ProgressAtPosition(Stream& stream);
bool ProgressNextObject(Stream& stream);

// kNoTextureId for no entry and without a table.
std::int32_t IdForTexture(Stream& stream, TextureEntry* entry);
// Null for kNoTextureId and without a table.
TextureEntry* TextureForId(Stream& stream, std::int32_t id);

}  // namespace qc
