// The file transaction of a model document: reading, saving (in place or
// under a new name) and reverting, each under the progress window, and the
// messages the user sees about model files.
#pragma once

#include <cstdint>

namespace qc {

class ModelFileDocument;

// States of a transfer.
inline constexpr std::int16_t kTransferNothing = 0;
inline constexpr std::int16_t kTransferDone = 1;
inline constexpr std::int16_t kTransferCancelledState = 2;
inline constexpr std::int16_t kTransferOutOfMemory = 4;
inline constexpr std::int16_t kTransferFailed = 5;
// Read in part from a damaged file: it opens untitled, so that a save asks
// for a name rather than writing the remains over the file.
inline constexpr std::int16_t kTransferDamaged = 6;
inline constexpr std::int16_t kTransferReadOnly = 7;
// A save refused before anything was written (the target is read-only);
// the alert was shown.
inline constexpr std::int16_t kTransferRefused = 8;
// A save whose new file took the target's place, but whose folder could not
// be put on the disk after.
inline constexpr std::int16_t kTransferNotSynced = 9;

std::int16_t ReadModelFile(ModelFileDocument& document, std::int16_t mode);
std::int16_t WriteModelFile(ModelFileDocument& document, std::int16_t mode);
std::int16_t TransferDocumentFile(ModelFileDocument& document, std::int16_t mode);

}  // namespace qc
