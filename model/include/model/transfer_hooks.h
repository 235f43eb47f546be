// What the model's chunk readers and writers need from outside the model
// while a file is transferred: the progress window, which they poll after
// every object or feature, and the document's texture table, which turns
// texture references into file IDs and back. Both are process-wide, like the
// one progress window and the texture manager's current table; either may be
// absent, and then nothing is shown and no texture is referred to.
#pragma once

#include <cstdint>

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

// The open progress window, or null; the caller keeps ownership.
void SetTransferProgress(TransferProgress* progress);
// Readers: the value becomes the stream position, then the window is polled.
// Writers: the value grows by one object. True when the user cancelled.
bool ProgressAtPosition(std::int32_t position);
bool ProgressNextObject();

// The file ID that stands for no texture.
inline constexpr std::int32_t kNoTextureId = -2;

class TextureIdTable {
 public:
  virtual ~TextureIdTable() = default;
  virtual std::int32_t IdForTexture(TextureEntry* entry) = 0;
  virtual TextureEntry* TextureForId(std::int32_t id) = 0;
};

// The table of the document being transferred, or null.
void SetCurrentTextureIds(TextureIdTable* table);
// kNoTextureId for no entry and without a table.
std::int32_t IdForTexture(TextureEntry* entry);
// Null for kNoTextureId and without a table.
TextureEntry* TextureForId(std::int32_t id);

}  // namespace qc
