#include "settings/bmp_picture_file.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "model/texture_image.h"
#include "settings/bmp_reader.h"

namespace qc {
namespace {

constexpr std::int16_t kCannotOpen = 1;

// The whole file as the bytes of a memory stream; false when it cannot be
// read or is too long for a stream.
bool LoadFile(const std::string& path, Stream& stream) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<unsigned char> bytes;
  unsigned char block[64 * 1024];
  bool ok = true;
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
    if (bytes.size() + n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), block, block + n);
  }
  ok = ok && std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) return false;
  stream.StreamSetMode(kStreamWrite);
  if (!bytes.empty() && stream.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != kStreamOk)
    return false;
  stream.StreamSetMode(kStreamRead);
  stream.StreamSeek(0);
  return true;
}

}  // namespace

std::int16_t ReadBmpPictureFile(const std::string& path, std::unique_ptr<Q_Offscreen>& picture) {
  Stream stream(kStreamRead);
  if (!LoadFile(path, stream)) return kCannotOpen;
  const std::size_t slash = path.find_last_of('/');
  BmpReader reader;
  InitBmpReader(reader, &stream, slash == std::string::npos ? path : path.substr(slash + 1));
  const std::int16_t result = BmpReaderRead(reader, 8);
  picture = TakeReaderImage(reader);
  return result;
}

void InstallBmpPictureReader() { SetBmpFileReader(&ReadBmpPictureFile); }

}  // namespace qc
