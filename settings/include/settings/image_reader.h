// ImageReader: the base of the picture-file readers. A reader reads one
// picture from a Stream into a new offscreen port, which the caller then
// takes over.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/offscreen.h"
#include "framework/stream.h"
#include "framework/streamable.h"

namespace qc {

inline constexpr std::int32_t kReaderResolution = 72;  // dots per inch

class ImageReader : public Streamable {
 public:
  std::int16_t Transfer(Stream& stream) override;
  // Reads the whole picture from the stream's position; the base reads
  // nothing.
  virtual std::int16_t Read(std::int16_t depthHint);

  Stream* input = nullptr;  // not owned
  std::unique_ptr<Q_Offscreen> image;
  std::int16_t word = 0;
  std::int32_t resolutionX = kReaderResolution;
  std::int32_t resolutionY = kReaderResolution;
  std::int32_t factorX = 1;
  std::int32_t factorY = 1;
};

std::int16_t InitImageReader(ImageReader& reader, Stream* input);
Q_Offscreen* GetReaderImage(const ImageReader& reader);
// Hands the picture to the caller; the reader keeps none.
std::unique_ptr<Q_Offscreen> TakeReaderImage(ImageReader& reader);
void SetReaderResolutionX(ImageReader& reader, std::int32_t resolution, std::int32_t factor);
void SetReaderResolutionY(ImageReader& reader, std::int32_t resolution, std::int32_t factor);

}  // namespace qc
