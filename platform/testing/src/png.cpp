// PNG files of 8-bit indexed or RGB images, through zlib.
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "w16test/image.h"

namespace w16::testing {
namespace {

// Most significant byte first, as PNG wants: 258 is written as 0, 0, 1, 2.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

std::uint32_t GetU32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so the start is taken after the
  // length is written.
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Marks the text chunk that holds our note. The array's size is 10, its nine letters and the
// terminator, and both the writer and the reader count on that zero to separate keyword from text.
constexpr char kNoteKeyword[] = "w16-fonts";

// Picks the neighbour closest to a + b - c; on a tie a wins over b, and b over c. This order is
// part of the format, and another would decode wrong pixels. For a = 10, b = 20, c = 15 the
// estimate is 15, the distances are 5, 5 and 0, and c is returned.
int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

// Builds the whole file in memory and opens the path last, so an image that is refused or fails to
// compress leaves an existing file as it was.
bool WritePng(const Image& image, const std::string& path, const std::string& note) {
  if (image.width <= 0 || image.height <= 0 || image.palette.size() > 256) return false;
  int channels = image.Indexed() ? 1 : 3;
  std::vector<unsigned char> raw;
  // Each row takes one filter byte and its pixels: 10 RGB pixels make 31 bytes.
  raw.reserve(static_cast<std::size_t>(image.height) * (1 + image.width * channels));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t v = image.At(x, y);
      if (image.Indexed()) {
        raw.push_back(static_cast<unsigned char>(v));
      } else {
        raw.push_back(GetRValue(v));
        raw.push_back(GetGValue(v));
        raw.push_back(GetBValue(v));
      }
    }
  }
  // The bound is the worst case; compress2 replaces packedSize with the size really used, and the
  // buffer is then cut to it.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<unsigned char> out(kSignature, kSignature + 8);
  std::vector<unsigned char> header;
  PutU32(header, static_cast<std::uint32_t>(image.width));
  PutU32(header, static_cast<std::uint32_t>(image.height));
  // Eight bits a sample, colour type 3 for a palette or 2 for RGB, then zeros for standard
  // compression, standard filtering and no interlacing.
  header.insert(header.end(), {8, static_cast<unsigned char>(image.Indexed() ? 3 : 2), 0, 0, 0});
  PutChunk(out, "IHDR", header);
  // The palette has to come before the image data.
  if (image.Indexed()) {
    std::vector<unsigned char> plte;
    for (COLORREF c : image.palette) plte.insert(plte.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    PutChunk(out, "PLTE", plte);
  }
  if (!note.empty()) {
    std::vector<unsigned char> text(kNoteKeyword, kNoteKeyword + sizeof kNoteKeyword);  // with its terminator
    text.insert(text.end(), note.begin(), note.end());
    PutChunk(out, "tEXt", text);
  }
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

// Reads 8-bit palette, RGB and RGBA files and gives nullopt for the rest. The note is assigned
// only when a chunk with our keyword turns up; otherwise the caller's string stays as it was.
std::optional<Image> ReadPng(const std::string& path, std::string* note) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<unsigned char> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < 8 || std::memcmp(in.data(), kSignature, 8) != 0) return std::nullopt;
  Image image;
  int colourType = -1, bitDepth = 0;
  std::vector<unsigned char> packed;
  // Twelve bytes are the least a chunk takes: length, type and checksum, four each. The condition
  // also keeps the subtraction in the length test below from wrapping.
  for (std::size_t pos = 8; pos + 12 <= in.size();) {
    std::uint32_t length = GetU32(&in[pos]);
    if (length > in.size() - pos - 12) return std::nullopt;
    const unsigned char* type = &in[pos + 4];
    const unsigned char* data = &in[pos + 8];
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
      image.width = static_cast<int>(GetU32(data));
      image.height = static_cast<int>(GetU32(data + 4));
      bitDepth = data[8];
      colourType = data[9];
      if (data[12] != 0) return std::nullopt;  // no interlacing
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      // An incomplete triple at the end is ignored.
      for (std::uint32_t i = 0; i + 2 < length; i += 3) image.palette.push_back(RGB(data[i], data[i + 1], data[i + 2]));
    } else if (std::memcmp(type, "tEXt", 4) == 0 && note && length >= sizeof kNoteKeyword &&
               std::memcmp(data, kNoteKeyword, sizeof kNoteKeyword) == 0) {
      note->assign(reinterpret_cast<const char*>(data) + sizeof kNoteKeyword, length - sizeof kNoteKeyword);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The data may be split over several chunks that form one zlib stream, so they are joined
      // before unpacking.
      packed.insert(packed.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    pos += 12 + length;
  }
  int channels = colourType == 3 ? 1 : colourType == 2 ? 3 : colourType == 6 ? 4 : 0;
  // The limit on the sides also bounds the buffer: at 32767 x 32767 with 4 channels it is 131069 *
  // 32767 = 4294737923 bytes, which still fits in 32 bits.
  if (bitDepth != 8 || channels == 0 || image.width <= 0 || image.height <= 0 || image.width > 32767 ||
      image.height > 32767 || (colourType == 3) != image.Indexed())
    return std::nullopt;
  std::size_t stride = static_cast<std::size_t>(image.width) * channels;
  uLongf rawSize = static_cast<uLongf>((stride + 1) * image.height);
  std::vector<unsigned char> raw(rawSize);
  // The unpacked data must fill the rows exactly; a shorter result is refused too.
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return std::nullopt;
  // The row above the first one counts as zeros, which is what the filters expect.
  std::vector<unsigned char> prev(stride, 0), cur(stride);
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* line = &raw[static_cast<std::size_t>(y) * (stride + 1)];
    for (std::size_t i = 0; i < stride; ++i) {
      // The same channel of the pixel to the left, already decoded, or 0 at the start of the row.
      int a = i >= static_cast<std::size_t>(channels) ? cur[i - channels] : 0;
      int b = prev[i];
      int c = i >= static_cast<std::size_t>(channels) ? prev[i - channels] : 0;
      int x = line[1 + i];
      switch (line[0]) {
        case 0: break;
        case 1: x += a; break;
        case 2: x += b; break;
        case 3: x += (a + b) / 2; break;
        case 4: x += Paeth(a, b, c); break;
        default: return std::nullopt;
      }
      // Filter sums wrap modulo 256: 200 + 100 gives 44.
      cur[i] = static_cast<unsigned char>(x);
    }
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = &cur[static_cast<std::size_t>(x) * channels];
      if (image.Indexed()) {
        // Refused here, so that each pixel of a returned indexed image has its palette entry.
        if (p[0] >= image.palette.size()) return std::nullopt;
        image.pixels.push_back(p[0]);
      } else {
        // With four channels the alpha byte is stepped over and dropped.
        image.pixels.push_back(RGB(p[0], p[1], p[2]));
      }
    }
    std::swap(prev, cur);
  }
  return image;
}

}  // namespace w16::testing
