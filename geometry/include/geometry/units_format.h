// A display rule for lengths (and angles) in the user's unit of measure, and
// the formatting of one Fixed value by it: English units as mixed miles or
// yards, feet, inches and 32nds; metric units with an SI prefix moving by
// thousands; the two typographic units as a pair; single units otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/fixed.h"

namespace qc {

// Unit kinds.
inline constexpr std::int16_t UnitInch = 0;
inline constexpr std::int16_t UnitFoot = 1;
inline constexpr std::int16_t UnitYard = 2;
inline constexpr std::int16_t UnitMile = 3;
inline constexpr std::int16_t UnitTypoSmall = 4;  // one sixth of UnitTypoLarge; no suffix
inline constexpr std::int16_t UnitTypoLarge = 5;
inline constexpr std::int16_t UnitCentimetre = 6;
inline constexpr std::int16_t UnitMetre = 7;  // with the SI prefix of prefixExponent
inline constexpr std::int16_t UnitAngstrom = 8;
inline constexpr std::int16_t UnitParsec = 9;
inline constexpr std::int16_t UnitDegree = 10;
inline constexpr std::int16_t UnitPlain = 11;
inline constexpr std::int16_t UnitCustom = 12;  // suffix from customSuffix

// The program's own character codes for the angstrom, degree and micro signs.
inline constexpr char AngstromSign = '\x8F';
inline constexpr char DegreeSign = '\xB0';
inline constexpr char MicroSign = '\xB5';

struct UnitsFormat {
  std::int16_t unitKind = UnitMetre;
  // Only the low byte counts. Set: English values become feet, inches and
  // fractions, the typographic pair is split and metric values move their
  // prefix; clear: a plain decimal in the unit.
  std::int16_t promotable = 1;
  // SI prefix in thousands (-1 milli, 1 kilo ...), for kinds 7 and above.
  std::int16_t prefixExponent = 0;
  // Applied after the origin is subtracted; a negative factor flips the sign.
  Fixed valueScale = FixedOne;
  Fixed valueOrigin = 0;
  // Suffix of UnitCustom: at most 7 characters, zero-terminated, zero-filled.
  char customSuffix[8] = {};
};

// The defaults: metres, promotable, no prefix, scale 1.0, origin 0, no suffix.
void UnitsFormatCreate(UnitsFormat& format);
void UnitsFormatCopy(UnitsFormat& destination, const UnitsFormat& source);

inline void UnitsSetKind(UnitsFormat& f, std::int16_t kind) { f.unitKind = kind; }
inline void UnitsSetPromotable(UnitsFormat& f, std::int16_t promotable) { f.promotable = promotable; }
inline void UnitsSetPrefix(UnitsFormat& f, std::int16_t exponent) { f.prefixExponent = exponent; }
inline void UnitsSetScale(UnitsFormat& f, Fixed scale) { f.valueScale = scale; }
inline void UnitsSetOrigin(UnitsFormat& f, Fixed origin) { f.valueOrigin = origin; }
inline std::int16_t UnitsGetKind(const UnitsFormat& f) { return f.unitKind; }
inline std::int16_t UnitsGetPromotable(const UnitsFormat& f) { return f.promotable; }
inline std::int16_t UnitsGetPrefix(const UnitsFormat& f) { return f.prefixExponent; }
inline Fixed UnitsGetScale(const UnitsFormat& f) { return f.valueScale; }
inline Fixed UnitsGetOrigin(const UnitsFormat& f) { return f.valueOrigin; }

// Keeps at most 7 characters of the text.
void UnitsSetSuffix(UnitsFormat& format, const char* text);
// Copies the suffix with its zero into the n bytes of the buffer, zero-fills
// the rest, and always leaves a zero in byte n - 1 (nothing when n is 0).
void UnitsGetSuffix(const UnitsFormat& format, char* buffer, std::size_t n);

// The text of one value: a "-" or a blank, then the number and its units.
// The characters 0x8F, 0xB0 and 0xB5 stand for themselves.
std::string FormatLength(const UnitsFormat& format, Fixed value);

}  // namespace qc
