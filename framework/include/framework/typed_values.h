// Typed values: the small vocabulary in which the program's own formats are
// written, each value moved in either direction by the stream's mode (0 reads,
// any other mode writes). All numbers are big-endian; a "word" is 16 bits.
//
//  code      variable in memory                    bytes on the stream
//  101       one 32-bit value                      4
//  102       two words                             4, in memory order
//  103       four words (left, top, right, bottom) 8, in memory order
//  104, 105  three words                           6, in memory order
//  106       two 32-bit values (a FixedPoint)      8
//  107-109   three 32-bit values                   12
//  110       RGBColor                              0, high bytes of red, green, blue
//  111       red, green, blue, fourth word         high bytes of fourth, red, green, blue
//  112       zero-terminated text (room for 256    length byte L (at most 255), L characters,
//            bytes when reading)                   a zero byte when L is even
//  113       length byte L, then L characters      the same
//
// Codes that differ only in name (104/105, 107/108/109) differ only in what
// the caller means. Colours read back with their low bytes zero: a stored byte
// b becomes b * 256. Strings always take an even number of bytes.
#pragma once

#include <cstdint>

#include "framework/stream.h"

namespace qc {

// The typed codes the program's formats use by name (the table above).
inline constexpr std::int16_t kTypedFixed = 101;       // one Fixed or 32-bit value
inline constexpr std::int16_t kTypedPoint = 106;       // a FixedPoint
inline constexpr std::int16_t kTypedPosition = 107;    // a FixedVector3 position or direction
inline constexpr std::int16_t kTypedAngles = 108;      // three angles
inline constexpr std::int16_t kTypedShear = 109;       // three shear factors
inline constexpr std::int16_t kTypedColor = 110;       // an RGBColor
inline constexpr std::int16_t kTypedColorWord = 111;   // an RGBColor with its fourth word

// The largest count or index a format's 16-bit word holds: counts are read
// back as signed words, so anything above is refused when written.
inline constexpr std::int32_t kMaxWordCount = 32767;

// The version word of the "VERS" chunk.
inline constexpr std::int32_t kStreamFormatVersion = 0x01000000;

// 0 when every part moved, else the result of the first part that failed
// (the parts after it are not moved). A write goes to the stream in one
// transfer, so a failed write leaves nothing behind. Reading code 112 always
// leaves the text terminated after the characters that arrived. Codes outside
// 101 to 113 answer kStreamUnknownType and move nothing.
[[nodiscard]] std::int16_t TransferTypedField(Stream& stream, void* variable, std::int16_t code);

// The whole payload of a "VERS" chunk. Writing (any mode but 0) stores
// kStreamFormatVersion as the stream's version and writes it; reading stores
// what was read, when the read succeeded. The transfer result.
[[nodiscard]] std::int16_t TransferStreamVersion(Stream& stream);

// Whether the readers of the program's own formats accept a version: from
// kStreamFormatVersion up to, not including, 0x02000000.
constexpr bool StreamVersionAccepted(std::int32_t version) { return version >= 0x01000000 && version < 0x02000000; }

// Writing (mode 1): writes the code and answers the transfer result (0
// success). Any other mode: reads four bytes and answers 1 when they were read
// and equal the code, else 0.
[[nodiscard]] std::int16_t TransferOrCheckTag(Stream& stream, std::uint32_t code);

// Whether a clipboard stream begins with the code: 0 when nothing was written
// (position 0); otherwise reads the first four bytes and restores the stream's
// position and mode afterwards. 1 on a match.
[[nodiscard]] std::int16_t PeekLeadingTag(Stream& stream, std::uint32_t code);

}  // namespace qc
