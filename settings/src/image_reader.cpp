/*
 * Prepares an image reader, records its resolution and hands over its picture. The reader borrows
 * the input stream but owns its picture; the base Transfer and Read do nothing and return 0.
 */
#include "settings/image_reader.h"

#include <utility>

namespace qc {

std::int16_t ImageReader::Transfer(Stream&) { return 0; }
std::int16_t ImageReader::Read(std::int16_t) { return 0; }

std::int16_t InitImageReader(ImageReader& reader, Stream* input) {
  reader.input = input;
  // Frees a picture left from an earlier use, so the reader starts with none.
  reader.image.reset();
  reader.word = 0;
  reader.resolutionX = reader.resolutionY = kReaderResolution;
  reader.factorX = reader.factorY = 1;
  return 0;
}

Q_Offscreen* GetReaderImage(const ImageReader& reader) { return reader.image.get(); }
// Ownership moves to the caller: reader.image is null afterwards, and GetReaderImage returns null
// until a new picture is set.
std::unique_ptr<Q_Offscreen> TakeReaderImage(ImageReader& reader) { return std::move(reader.image); }

void SetReaderResolutionX(ImageReader& reader, std::int32_t resolution, std::int32_t factor) {
  reader.resolutionX = resolution;
  reader.factorX = factor;
}

void SetReaderResolutionY(ImageReader& reader, std::int32_t resolution, std::int32_t factor) {
  reader.resolutionY = resolution;
  reader.factorY = factor;
}

}  // namespace qc
