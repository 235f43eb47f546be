/*
 * Installs a BMP reader for the texture code that hands over the image BmpReader decoded along
 * with its result code.
 */
#include "settings/bmp_picture_file.h"

#include "model/textures/texture_image.h"
#include "settings/bmp_reader.h"

namespace qc {
namespace {

// BmpReaderRead ignores this hint.
constexpr std::int16_t kTextureDepth = 8;

}  // namespace

std::int16_t ReadBmpPictureFile(File& file, std::unique_ptr<Q_Offscreen>& picture) {
  BmpReader reader;
  InitBmpReader(reader, &file);
  const std::int16_t result = BmpReaderRead(reader, kTextureDepth);
  picture = TakeReaderImage(reader);
  return result;
}

void InstallBmpPictureReader() { SetBmpFileReader(&ReadBmpPictureFile); }

}  // namespace qc
