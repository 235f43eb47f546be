// The model file: one "FORM" chunk of form type 'QMDL' holding the format
// version, the document's own chunks, its preferences and walk observer,
// the model tree and the texture table.
// The document's transfer is TransferModelFile.
#pragma once

#include <cstdint>

#include "framework/four_char_code.h"
#include "model/records/texture_table_chunks.h"

namespace qc {

class ModelDocument;
class Stream;

inline constexpr std::uint32_t kFormLibrary = FourCharCode("QCLP");
inline constexpr std::uint32_t kTagVersion = FourCharCode("VERS");
inline constexpr std::uint32_t kTagModelRoot = FourCharCode("ROOT");
inline constexpr std::uint32_t kTagPreferences = FourCharCode("PREF");
inline constexpr std::uint32_t kTagCompactPreferences = FourCharCode("CPRF");
inline constexpr std::uint32_t kTagObserver = FourCharCode("QPRF");

// Results besides 0 and the chunk readers' own (a write answers those).
inline constexpr std::int16_t kModelFileBadVersion = 1;
// The framing is broken (a chunk, the form or the model tree holds less than
// its header claims, or bytes that are no chunk follow) or a chunk reader
// failed: what was read stays in the model. Unknown chunks are no damage.
inline constexpr std::int16_t kModelFileDamaged = 2;
// Not a "FORM", or a form of another type.
inline constexpr std::int16_t kModelFileNotAModel = -1;
// A chunk reader ran out of memory.
inline constexpr std::int16_t kModelFileOutOfMemory = -3;

// Writing: the "FORM" around the body. Reading: the model is told before
// (4, 1027) and after (1, 1027 when read whole or damaged, else 1, 1028 with
// the observer placed in what was read); a cancel answers kTransferCancelled.
[[nodiscard]] std::int16_t TransferModelFile(ModelDocument& document, Stream& stream);
[[nodiscard]] std::int16_t TransferModelFileBody(ModelDocument& document, Stream& stream);

}  // namespace qc
