/*
 * Moves typed values between memory and a Stream, in the direction set by the stream's mode. A
 * numeric code picks the layout, and the writers for words, longs and text gather their bytes in a
 * local buffer and send them in one call, while the readers go piece by piece and stop at the
 * first failure, which can leave the variable partly filled. The remaining functions transfer the
 * format version and compare tags, one of them at the start of the stream without losing the
 * caller's place.
 */
#include "framework/typed_values.h"

#include <cstring>

#include "framework/rgb_color.h"

namespace qc {

namespace {

constexpr int kMaxText = 255;

// Codes 110 and 111 take an RGBColor, whose channels are words in this order.
static_assert(sizeof(RGBColor) == 3 * sizeof(std::uint16_t));

bool Reading(const Stream& stream) { return stream.StreamMode() == kStreamRead; }

// Stores the high byte first whatever the host's byte order and advances the caller's pointer:
// 0x1234 becomes 0x12, 0x34.
void PutWord(unsigned char*& out, std::uint16_t w) {
  *out++ = static_cast<unsigned char>(w >> 8);
  *out++ = static_cast<unsigned char>(w);
}

void PutLong(unsigned char*& out, std::uint32_t v) {
  PutWord(out, static_cast<std::uint16_t>(v >> 16));
  PutWord(out, static_cast<std::uint16_t>(v));
}

std::int16_t WriteAll(Stream& stream, unsigned char* bytes, const unsigned char* end) {
  return stream.StreamTransferBytes(bytes, static_cast<std::int32_t>(end - bytes));
}

std::int16_t TransferWords(Stream& stream, void* variable, int count) {
  auto* words = static_cast<std::uint16_t*>(variable);
  if (!Reading(stream)) {
    // Room for four words, the largest count the code table passes; a larger count needs a larger
    // buffer.
    unsigned char bytes[8];
    unsigned char* out = bytes;
    for (int i = 0; i < count; ++i) PutWord(out, words[i]);
    return WriteAll(stream, bytes, out);
  }
  for (int i = 0; i < count; ++i) {
    if (const std::int16_t result = stream.StreamTransferValue(&words[i], 2); result != kStreamOk) return result;
  }
  return kStreamOk;
}

// Each 32-bit value moves as its high word, then its low word.
std::int16_t TransferLongs(Stream& stream, void* variable, int count) {
  auto* values = static_cast<std::uint32_t*>(variable);
  if (!Reading(stream)) {
    // Room for three longs, the largest count passed here.
    unsigned char bytes[12];
    unsigned char* out = bytes;
    for (int i = 0; i < count; ++i) PutLong(out, values[i]);
    return WriteAll(stream, bytes, out);
  }
  for (int i = 0; i < count; ++i) {
    std::uint16_t high = 0;
    std::uint16_t low = 0;
    if (const std::int16_t result = stream.StreamTransferValue(&high, 2); result != kStreamOk) return result;
    // Each half is merged as it arrives, so a failure before the low word leaves a mix: 0x11112222
    // after reading 0xAAAA is 0xAAAA2222.
    values[i] = (values[i] & 0xFFFFu) | static_cast<std::uint32_t>(high) << 16;
    if (const std::int16_t result = stream.StreamTransferValue(&low, 2); result != kStreamOk) return result;
    values[i] = (values[i] & 0xFFFF0000u) | low;
  }
  return kStreamOk;
}

// Colours keep only the high byte of each channel on the stream.
std::int16_t TransferColor(Stream& stream, void* variable, bool withFourth) {
  auto* words = static_cast<std::uint16_t*>(variable);  // red, green, blue[, fourth]
  if (!Reading(stream)) {
    // Red 0x1234, green 0x5678 and blue 0x9ABC pack to 0x0012569A; a fourth channel would fill the
    // top byte.
    std::uint32_t v = static_cast<std::uint32_t>(words[0] & 0xFF00) << 8 | (words[1] & 0xFF00u) |
                      static_cast<std::uint32_t>(words[2] & 0xFF00) >> 8;
    if (withFourth) v |= static_cast<std::uint32_t>(words[3] & 0xFF00) << 16;
    return stream.StreamTransferValue(&v, 4);
  }
  std::uint32_t v = 0;
  const std::int16_t result = stream.StreamTransferValue(&v, 4);
  if (result != kStreamOk) return result;
  // The low byte of each channel comes back as zero: 0x0012569A unpacks to 0x1200, 0x5600 and
  // 0x9A00.
  words[0] = static_cast<std::uint16_t>((v >> 8) & 0xFF00);
  words[1] = static_cast<std::uint16_t>(v & 0xFF00);
  words[2] = static_cast<std::uint16_t>((v << 8) & 0xFF00);
  if (withFourth) words[3] = static_cast<std::uint16_t>((v >> 16) & 0xFF00);
  return kStreamOk;
}

// Length byte, characters, and a pad byte when the length is even, so that the
// string takes an even number of bytes.
std::int16_t WriteCountedText(Stream& stream, const unsigned char* characters, int length) {
  // The length byte limits text to 255 characters, which take 256 bytes without a pad; 254
  // characters with a pad also take 256, so the buffer holds every case.
  unsigned char bytes[1 + kMaxText + 1];
  bytes[0] = static_cast<unsigned char>(length);
  std::memcpy(bytes + 1, characters, static_cast<std::size_t>(length));
  int size = 1 + length;
  // Length 4 makes 5 bytes and gets a pad to reach 6; length 3 already makes 4.
  if (length % 2 == 0) bytes[size++] = 0;
  return stream.StreamTransferBytes(bytes, size);
}

// Must use the same parity test as WriteCountedText, or the next field would be read one byte off.
std::int16_t ReadPad(Stream& stream, int length) {
  if (length % 2 != 0) return kStreamOk;
  unsigned char pad = 0;
  return stream.StreamTransferValue(&pad, 1);
}

std::int16_t TransferText(Stream& stream, void* variable) {
  auto* text = static_cast<char*>(variable);
  if (!Reading(stream)) {
    // Longer text is cut to 255 characters, as its length has to fit in one byte.
    const int length = static_cast<int>(strnlen(text, kMaxText));
    return WriteCountedText(stream, reinterpret_cast<const unsigned char*>(text), length);
  }
  // The variable needs 256 bytes when reading: up to 255 characters and the terminator.
  unsigned char length = 0;
  if (const std::int16_t result = stream.StreamTransferValue(&length, 1); result != kStreamOk) return result;
  const std::int32_t before = stream.StreamPosition();
  const std::int16_t result = stream.StreamTransferBytes(text, length);
  if (result != kStreamOk) {
    const std::int32_t arrived = stream.StreamPosition() - before;
    // After a failed read the position shows how many characters arrived, and the text ends there;
    // if that number makes no sense, the text becomes empty.
    text[arrived > 0 && arrived <= length ? arrived : 0] = '\0';
    return result;
  }
  text[length] = '\0';
  return ReadPad(stream, length);
}

// Here the variable itself starts with the length byte, so no terminator is added and a zero byte
// may be part of the text.
std::int16_t TransferCountedText(Stream& stream, void* variable) {
  auto* counted = static_cast<unsigned char*>(variable);
  if (!Reading(stream)) return WriteCountedText(stream, counted + 1, counted[0]);
  if (const std::int16_t result = stream.StreamTransferValue(counted, 1); result != kStreamOk) return result;
  if (const std::int16_t result = stream.StreamTransferBytes(counted + 1, counted[0]); result != kStreamOk) return result;
  return ReadPad(stream, counted[0]);
}

}  // namespace

// The variable must have the layout the code implies, since the routines cast it unchecked. An
// unknown code returns without touching the stream.
std::int16_t TransferTypedField(Stream& stream, void* variable, std::int16_t code) {
  switch (code) {
    case 101: return TransferLongs(stream, variable, 1);
    case 102: return TransferWords(stream, variable, 2);
    case 103: return TransferWords(stream, variable, 4);
    case 104:
    case 105: return TransferWords(stream, variable, 3);
    case 106: return TransferLongs(stream, variable, 2);
    case 107:
    case 108:
    case 109: return TransferLongs(stream, variable, 3);
    case 110: return TransferColor(stream, variable, false);
    case 111: return TransferColor(stream, variable, true);
    case 112: return TransferText(stream, variable);
    case 113: return TransferCountedText(stream, variable);
    default: return kStreamUnknownType;
  }
}

std::int16_t TransferStreamVersion(Stream& stream) {
  if (!Reading(stream)) {
    stream.StreamSetVersion(kStreamFormatVersion);
    std::int32_t version = kStreamFormatVersion;
    return stream.StreamTransferValue(&version, 4);
  }
  std::int32_t version = 0;
  const std::int16_t result = stream.StreamTransferValue(&version, 4);
  if (result == kStreamOk) stream.StreamSetVersion(version);
  return result;
}

// The result has two meanings: a stream result when writing, but 1 for a match and 0 for a
// mismatch or failed read otherwise.
std::int16_t TransferOrCheckTag(Stream& stream, std::uint32_t code) {
  if (stream.StreamMode() == kStreamWrite) return stream.StreamTransferValue(&code, 4);
  std::uint32_t read = 0;
  return stream.StreamTransferValue(&read, 4) == kStreamOk && read == code ? 1 : 0;
}

// Switching to read mode first makes TransferOrCheckTag compare; in write mode it would overwrite
// the start of the stream.
std::int16_t PeekLeadingTag(Stream& stream, std::uint32_t code) {
  if (stream.StreamPosition() == 0) return 0;
  const std::int32_t position = stream.StreamPosition();
  const std::int16_t mode = stream.StreamMode();
  // A stream that cannot be moved there and back is no match.
  const bool moved = stream.StreamSeek(0) == kStreamOk && stream.StreamSetMode(kStreamRead) == kStreamOk;
  const std::int16_t match = moved ? TransferOrCheckTag(stream, code) : 0;
  // Tried even if the move failed, as the position may have changed before the mode was refused.
  const bool restored = stream.StreamSetMode(mode) == kStreamOk && stream.StreamSeek(position) == kStreamOk;
  return restored ? match : 0;
}

}  // namespace qc
