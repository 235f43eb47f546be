// A trace item: a picture or drawing file (BMP, DXF or TIFF) placed in an
// editor document's model as a tracing aid on a trace layer. The item owns
// the File that names the traced file and points to the group object, under
// the document's trace root, that shows it. In the model file each item is
// one "TRAC" chunk.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/four_char_code.h"
#include "framework/streamable.h"

namespace qc {

class File;
class ModelObject;
class Stream;

inline constexpr std::uint32_t kTraceItemTag = FourCharCode("TRAC");
inline constexpr int kTracePlacementWords = 6;

class TraceItem : public Streamable {
 public:
  // The traced file goes with the record.
  ~TraceItem() override;

  ModelObject* object = nullptr;  // the group under the trace root; not owned
  File* file = nullptr;           // owned
  std::int32_t value = 0;         // kept for the document
  // The view orientation the trace lies in, as the document placed it.
  std::int16_t placement[kTracePlacementWords] = {0, 0, 0, 0, 0, 1};
  Fixed scale = FixedOne;
};

// No object, file or value; the placement (0, 0, 0, 0, 0, 1), scale 1.0.
void InitTraceItem(TraceItem& item);
// Destroys the File and frees the record.
void FreeTraceItem(TraceItem* item);

inline void SetTraceItemObject(TraceItem& item, ModelObject* object) { item.object = object; }
inline ModelObject* TraceItemObject(const TraceItem& item) { return item.object; }
// The item takes the file over; a file it held before is destroyed.
void SetTraceItemFile(TraceItem& item, File* file);
inline File* TraceItemFile(const TraceItem& item) { return item.file; }
inline void SetTraceItemValue(TraceItem& item, std::int32_t value) { item.value = value; }
inline std::int32_t TraceItemValue(const TraceItem& item) { return item.value; }
// The first two words, then the other four.
void SetTraceItemPlacement(TraceItem& item, std::int32_t first, std::int16_t w2, std::int16_t w3, std::int16_t w4,
                           std::int16_t w5);
void TraceItemPlacement(const TraceItem& item, std::int16_t out[kTracePlacementWords]);
inline void SetTraceItemScale(TraceItem& item, Fixed scale) { item.scale = scale; }
inline Fixed TraceItemScale(const TraceItem& item) { return item.scale; }

// The body of one "TRAC" chunk in the stream's direction: the placement
// words (typed 107, each pair of words one 32-bit value, the first word its
// low half), "POSN" with the group object's placement and "FILE" with the
// traced file's reference, relative to the model file when the stream is
// one. Reading asks the user to locate a traced file that is not found, and
// refuses a file that is not a BMP, DXF or TIFF by its extension. 0, or the
// first failure (-1 for a file left missing or of another type).
[[nodiscard]] std::int16_t TransferTraceItem(TraceItem& item, Stream& stream);

}  // namespace qc
