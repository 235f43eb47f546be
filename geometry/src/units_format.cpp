#include "geometry/units_format.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace qc {
namespace {

// A non-negative value as an integer part above 16 fraction bits, wide
// enough that neither the origin nor the scale can wrap it.
struct Magnitude {
  std::uint64_t bits = 0;
  std::uint64_t Integer() const { return bits >> 16; }
  std::uint32_t Fraction() const { return static_cast<std::uint32_t>(bits & 0xFFFF); }
};

// The integer part and fraction of fraction x factor.
Magnitude FractionTimes(std::uint32_t fraction, std::uint32_t factor) {
  return {static_cast<std::uint64_t>(fraction) * factor};
}

std::string_view SuffixOf(const UnitsFormat& format, std::int16_t kind) {
  switch (kind) {
    case UnitInch: return "\"";
    case UnitFoot: return "'";
    case UnitYard: return "yd";
    case UnitMile: return "mi";
    case UnitTypoLarge: return "p";
    case UnitCentimetre: return "cm";
    case UnitMetre: return "m";
    case UnitAngstrom: return {&AngstromSign, 1};
    case UnitParsec: return "pc";
    case UnitDegree: return {&DegreeSign, 1};
    case UnitCustom:
      return {format.customSuffix, ::strnlen(format.customSuffix, sizeof format.customSuffix)};
    default: return {};
  }
}

// Exponent 0 and exponents beyond tera or pico write nothing.
void AppendPrefix(std::string& text, int exponent) {
  static constexpr char kPrefixes[] = {'p', 'n', MicroSign, 'm', ' ', 'k', 'M', 'G', 'T'};
  if (exponent != 0 && exponent >= -4 && exponent <= 4) text += kPrefixes[exponent + 4];
}

// A 9 in the last decimal stands for a value cut just below the next one:
// add one unit there. The carry stays within the number that starts at
// `start`; a carry out of its first digit puts a "1" in front.
void RoundUpTrailingNine(std::string& text, std::size_t start) {
  if (text.size() <= start || text.back() != '9') return;
  for (std::size_t i = text.size(); i-- > start;) {
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return;
    }
    text[i] = '0';
  }
  text.insert(start, 1, '1');
}

// Appends integerDigits "." decimalDigits, completed to exactly four decimals
// from the fraction (truncated), rounds a trailing nine up, and drops
// trailing zeros and then a bare ".".
void AppendDecimal(std::string& text, std::string_view integerDigits, std::string_view decimalDigits,
                   std::uint32_t fraction) {
  const std::size_t start = text.size();
  text += integerDigits;
  text += '.';
  text += decimalDigits.substr(0, 4);
  for (std::size_t n = std::min<std::size_t>(decimalDigits.size(), 4); n < 4; ++n) {
    const Magnitude digit = FractionTimes(fraction, 10);
    text += static_cast<char>('0' + digit.Integer());
    fraction = digit.Fraction();
  }
  RoundUpTrailingNine(text, start);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

// Appends the number unless it comes out as a bare "0".
void AppendDecimalUnlessZero(std::string& text, std::uint64_t integer, std::uint32_t fraction) {
  const std::size_t start = text.size();
  AppendDecimal(text, std::to_string(integer), {}, fraction);
  if (std::string_view(text).substr(start) == "0") text.resize(start);
}

void FormatDecimal(std::string& text, const UnitsFormat& format, std::int16_t kind, Magnitude m, bool promotable) {
  int exponent = kind >= UnitMetre ? format.prefixExponent : 0;
  if (promotable && kind == UnitCentimetre && (m.Integer() == 0 || m.Integer() >= 100)) {
    m.bits *= 10;  // as millimetres, moved by thousands below
    kind = UnitMetre;
    exponent = -1;
  }
  if (promotable && kind >= UnitMetre && m.Integer() == 0 && m.Fraction() != 0) {
    while (m.Integer() == 0) {
      m.bits *= 1000;
      --exponent;
    }
  }
  const std::string digits = std::to_string(m.Integer());
  // Promotion turns every full group of three digits after the first digit
  // into decimals of the next prefix up.
  const std::size_t groups = promotable ? (digits.size() - 1) / 3 : 0;
  exponent += static_cast<int>(groups);
  const std::size_t cut = digits.size() - 3 * groups;
  const std::size_t start = text.size();
  AppendDecimal(text, std::string_view(digits).substr(0, cut), std::string_view(digits).substr(cut), m.Fraction());
  if (promotable && text[start] == '0') return;  // zero: no prefix, no suffix
  AppendPrefix(text, exponent);
  text += SuffixOf(format, kind);
}

// Large typographic units, then the small ones (six to the large one).
void FormatTypographic(std::string& text, std::int16_t kind, Magnitude m) {
  std::uint64_t integer = m.Integer();
  std::uint32_t fraction = m.Fraction();
  if (kind == UnitTypoSmall && integer >= 6) {
    const std::uint64_t smallUnits = integer % 6;
    integer /= 6;
    if (integer != 0) text += std::to_string(integer) + "p";
    integer = smallUnits;
  } else if (kind == UnitTypoLarge) {
    if (integer != 0) text += std::to_string(integer) + "p";
    const Magnitude smallUnits = FractionTimes(fraction, 6);
    integer = smallUnits.Integer();
    fraction = smallUnits.Fraction();
  }
  AppendDecimalUnlessZero(text, integer, fraction);
}

// Miles or yards, then feet, then inches, each part only when it has
// something to show. Exact 32nds of an inch show as a reduced fraction.
void FormatEnglish(std::string& text, const UnitsFormat& format, std::int16_t kind, Magnitude m) {
  std::uint64_t integer = m.Integer();
  std::uint32_t fraction = m.Fraction();
  bool split = false;
  std::uint64_t keptInches = 0;
  if (kind == UnitInch && integer >= 12) {
    keptInches = integer % 12;
    integer /= 12;
    kind = UnitFoot;
    split = true;
  }
  // Set when the last part that ended asks for a blank before the next one;
  // feet and inches run together.
  bool blank = false;
  for (;;) {
    const std::size_t partStart = text.size();
    if (kind == UnitInch) {
      if (fraction != 0 && (fraction & 0x7FF) == 0) {
        if (integer != 0) {
          if (blank) text += ' ';
          text += std::to_string(integer);
        }
        int numerator = static_cast<int>(fraction >> 11);
        int denominator = 32;
        while (numerator % 2 == 0) {
          numerator /= 2;
          denominator /= 2;
        }
        if (integer != 0 || blank) text += ' ';
        text += std::to_string(numerator) + "/" + std::to_string(denominator);
      } else {
        if (blank) text += ' ';
        AppendDecimalUnlessZero(text, integer, fraction);
        if (blank && text.size() == partStart + 1) text.resize(partStart);  // the blank alone
      }
      if (text.size() > partStart) text += SuffixOf(format, kind);
      return;
    }
    if (integer != 0) {
      if (blank) text += ' ';
      text += std::to_string(integer);
      text += SuffixOf(format, kind);
      blank = kind != UnitFoot;
    }
    Magnitude next;
    switch (kind) {
      case UnitMile: next = FractionTimes(fraction, 5280); kind = UnitFoot; break;
      case UnitYard: next = FractionTimes(fraction, 36); kind = UnitInch; break;
      default:  // feet
        next = split ? Magnitude{(keptInches << 16) | fraction} : FractionTimes(fraction, 12);
        kind = UnitInch;
        break;
    }
    integer = next.Integer();
    fraction = next.Fraction();
  }
}

}  // namespace

void UnitsFormatCreate(UnitsFormat& format) { format = UnitsFormat{}; }

void UnitsFormatCopy(UnitsFormat& destination, const UnitsFormat& source) { destination = source; }

void UnitsSetSuffix(UnitsFormat& format, const char* text) {
  std::memset(format.customSuffix, 0, sizeof format.customSuffix);
  std::memcpy(format.customSuffix, text, ::strnlen(text, sizeof format.customSuffix - 1));
}

void UnitsGetSuffix(const UnitsFormat& format, char* buffer, std::size_t n) {
  if (n == 0) return;
  std::memset(buffer, 0, n);
  std::memcpy(buffer, format.customSuffix, std::min(n, sizeof format.customSuffix));
  buffer[n - 1] = 0;
}

std::string FormatLength(const UnitsFormat& format, Fixed value) {
  // Exact magnitude of (value - origin) x scale, truncated to 16 fraction
  // bits: the difference can exceed the Fixed range and must not wrap.
  const std::int64_t difference = static_cast<std::int64_t>(value) - format.valueOrigin;
  bool negative = difference < 0;
  const std::uint64_t unscaled = static_cast<std::uint64_t>(negative ? -difference : difference);
  if (format.valueScale < 0) negative = !negative;
  const std::uint64_t scale = format.valueScale < 0 ? 0u - static_cast<std::uint64_t>(format.valueScale)
                                                    : static_cast<std::uint64_t>(format.valueScale);
  // At most 2^32 x 2^31: no overflow in 64 bits.
  const Magnitude m{(unscaled * scale) >> 16};

  std::string text(1, negative && m.bits != 0 ? '-' : ' ');
  const bool promotable = (format.promotable & 0xFF) != 0;
  const std::int16_t kind = format.unitKind;
  if (!promotable || kind >= UnitCentimetre || kind < UnitInch) {
    FormatDecimal(text, format, kind, m, promotable);
  } else if (kind == UnitTypoSmall || kind == UnitTypoLarge) {
    FormatTypographic(text, kind, m);
  } else {
    FormatEnglish(text, format, kind, m);
  }
  if (text.size() == 1) text += '0';
  return text;
}

}  // namespace qc
