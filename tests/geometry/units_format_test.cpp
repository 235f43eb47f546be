/*
 * Pins the exact text FormatLength produces for a value under a UnitsFormat, including the first
 * column, which is a blank or a minus sign. The tables go through one helper that sets up a new
 * format for each row, and the last test covers the format object itself: defaults, copying and
 * the fixed-size suffix field.
 */
#include "geometry/units_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qc {
namespace {

// Cut toward zero, so F(3.3) is 216268, about 3.299988; the expected text is still 3.3.
constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

// The value is raw Fixed, so rows can name single steps of 1/65536. The prefix counts steps of a
// thousand already in the value: 12.7 with -1 on metres reads as millimetres.
struct Case {
  Fixed value;
  std::int16_t kind;
  std::int16_t promotable;
  std::int16_t prefix;
  const char* text;
};

// Scale and origin hold for the whole table. The suffix is set in all rows but shows only in those
// with UnitCustom.
void ExpectTexts(const Case* begin, const Case* end, Fixed scale = FixedOne, Fixed origin = 0) {
  for (const Case* c = begin; c != end; ++c) {
    UnitsFormat format;
    UnitsSetKind(format, c->kind);
    UnitsSetPromotable(format, c->promotable);
    UnitsSetPrefix(format, c->prefix);
    UnitsSetScale(format, scale);
    UnitsSetOrigin(format, origin);
    UnitsSetSuffix(format, "cu");
    EXPECT_EQ(FormatLength(format, c->value), c->text)
        << "value 0x" << std::hex << c->value << std::dec << " kind " << c->kind << " promotable " << c->promotable;
  }
}

TEST(FormatLength, WorkedResults) {
  // Promotion splits or rescales the value: 30.5 inches are 2 feet, 6 inches and a half, and 14.5
  // small typographic units are 2 large ones of 6 plus 2.5. A promotable zero loses its unit,
  // while a fixed one keeps it.
  const Case cases[] = {
      {F(30.5), UnitInch, 1, 0, " 2'6 1/2\""},
      {F(0.25), UnitInch, 1, 0, " 1/4\""},
      {F(12.0), UnitInch, 1, 0, " 1'"},
      {F(3.3), UnitInch, 1, 0, " 3.3\""},
      {F(-2.5), UnitInch, 1, 0, "-2 1/2\""},
      {F(2.5), UnitYard, 1, 0, " 2yd 18\""},
      {F(2.5), UnitFoot, 1, 0, " 2'6\""},
      {0, UnitInch, 1, 0, " 0"},
      {F(3.5), UnitInch, 0, 0, " 3.5\""},
      {0, UnitInch, 0, 0, " 0\""},
      {F(50.0), UnitCentimetre, 1, 0, " 50cm"},
      {F(250.0), UnitCentimetre, 1, 0, " 2.5m"},
      {F(0.5), UnitCentimetre, 1, 0, " 5mm"},
      {F(1234.5), UnitMetre, 1, 0, " 1.2345km"},
      {F(0.25), UnitMetre, 1, 0, " 250mm"},
      {F(12.7), UnitMetre, 1, -1, " 12.7mm"},
      {0x00001999, UnitMetre, 0, 0, " 0.1m"},
      {F(14.5), UnitTypoSmall, 1, 0, " 2p2.5"},
      {F(2.75), UnitTypoLarge, 1, 0, " 2p4.5"},
      {F(0.5), UnitTypoLarge, 1, 0, " 3"},
      {F(45.0), UnitDegree, 0, 0, " 45\xB0"},
      {F(2.0), UnitCustom, 0, 0, " 2cu"},
  };
  ExpectTexts(std::begin(cases), std::end(cases));
}

TEST(FormatLength, EnglishParts) {
  // Fractions are counted in 32nds of an inch, 2048 Fixed steps each. 512 steps of a yard are
  // 1/128 yard, or 36/128 = 9/32 inch.
  const Case cases[] = {
      {5 * 2048, UnitInch, 1, 0, " 5/32\""},              // already in lowest terms
      {F(0.3), UnitInch, 1, 0, " 0.3\""},                 // not a 32nd: decimals after a "0"
      {F(36.3), UnitInch, 1, 0, " 3'0.3\""},              // feet and inches run together
      {F(24.0) + 1, UnitInch, 1, 0, " 2'"},               // decimals that vanish take their "0"
      {F(1.5), UnitMile, 1, 0, " 1mi 2640'"},
      {F(0.5), UnitYard, 1, 0, " 18\""},
      {F(1.0) + 512, UnitYard, 1, 0, " 1yd 9/32\""},  // a blank after yards also before a fraction
      {F(-0.75), UnitFoot, 1, 0, "-9\""},
  };
  ExpectTexts(std::begin(cases), std::end(cases));
}

TEST(FormatLength, DecimalsPrefixesAndSigns) {
  // Four decimals are kept and the rest is cut, but a last digit of 9 is raised with carry: 0xFFFA
  // is 0.99990 and prints as 1, while 1.23456 stays 1.2345.
  const Case cases[] = {
      {0x0063FFFD, UnitPlain, 0, 0, " 100"},             // 99.99995: a trailing 9 rounds up
      {0x0063FFFD, UnitMetre, 1, 0, " 100m"},
      {0xFFFA, UnitPlain, 0, 0, " 1"},                    // 0.9999 carries into the units
      {F(1.23456), UnitPlain, 0, 0, " 1.2345"},          // truncated to four decimals
      {1, UnitMetre, 1, 0, " 15.2587\xB5m"},              // one ulp in micrometres
      {F(3.0), UnitAngstrom, 0, 0, " 3\x8F"},
      {F(1234.0), UnitParsec, 1, 0, " 1.234kpc"},
      {F(1234.0), UnitMetre, 1, 4, " 1.234m"},           // beyond tera: no prefix character
      {F(0.5), UnitMetre, 1, -4, " 500m"},                // below pico: none either
      {F(14.5), UnitTypoSmall, 0, 0, " 14.5"},
      {F(2.0), UnitTypoLarge, 1, 0, " 2p"},
      {F(3.25), UnitTypoSmall, 1, 0, " 3.25"},
      {0, UnitTypoSmall, 1, 0, " 0"},
      {0, UnitMetre, 1, 2, " 0"},
      {0, UnitPlain, 0, 0, " 0"},
      {F(30.5), UnitInch, 0x100, 0, " 30.5\""},           // only the low byte of the flag counts
  };
  ExpectTexts(std::begin(cases), std::end(cases));
}

TEST(FormatLength, ScaleAndOrigin) {
  // A scale of -1 swaps the signs, but zero keeps its blank and never becomes -0.
  const Case flipped[] = {{F(2.0), UnitPlain, 0, 0, "-2"}, {F(-2.0), UnitPlain, 0, 0, " 2"}, {0, UnitPlain, 0, 0, " 0"}};
  ExpectTexts(std::begin(flipped), std::end(flipped), F(-1.0));
  const Case tripled[] = {{F(1.5), UnitPlain, 0, 0, " 4.5"}, {F(1234.0), UnitMetre, 1, 0, " 3.702km"}};
  ExpectTexts(std::begin(tripled), std::end(tripled), F(3.0));
  const Case halved[] = {{3, UnitPlain, 0, 0, " 0"}, {F(-5.0), UnitPlain, 0, 0, "-2.5"}};  // truncated, no rounding
  ExpectTexts(std::begin(halved), std::end(halved), F(0.5));
  // 1234 times 1000 is far beyond the Fixed range, so the scaled value has to be held in a wider
  // type.
  const Case millions[] = {{F(1234.0), UnitMetre, 1, 0, " 1.234Mm"}};
  ExpectTexts(std::begin(millions), std::end(millions), F(1000.0));
  // The difference from the origin is exact beyond the Fixed range.
  const Case shifted[] = {{F(32767.0), UnitPlain, 0, 0, " 65535"}, {F(-32767.0), UnitPlain, 0, 0, " 1"}};
  ExpectTexts(std::begin(shifted), std::end(shifted), FixedOne, F(-32768.0));
}

TEST(UnitsFormat, DefaultsCopyAndSuffix) {
  UnitsFormat format;
  UnitsSetKind(format, UnitInch);
  UnitsSetScale(format, F(2.0));
  UnitsSetSuffix(format, "abcdefghij");
  // The field has 8 bytes, so a longer suffix is cut to 7 characters and the terminator. Comparing
  // all 8 bytes also checks the padding.
  EXPECT_EQ(std::string(format.customSuffix, 8), std::string("abcdefg\0", 8));
  UnitsSetKind(format, UnitCustom);
  UnitsSetPromotable(format, 0);
  UnitsSetScale(format, FixedOne);
  EXPECT_EQ(FormatLength(format, F(2.0)), " 2abcdefg");

  UnitsSetSuffix(format, "cu");
  // The rest of the longer suffix must be gone, not merely hidden behind the terminator.
  EXPECT_EQ(std::string(format.customSuffix, 8), std::string("cu\0\0\0\0\0\0", 8));
  char buffer[12];
  std::memset(buffer, 'x', sizeof buffer);
  UnitsGetSuffix(format, buffer, sizeof buffer);
  // The getter pads the caller's buffer with zeros up to the size it was given, even past the 8
  // bytes of the field.
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("cu\0\0\0\0\0\0\0\0\0\0", 12));
  UnitsSetSuffix(format, "abcdefg");
  std::memset(buffer, 'x', sizeof buffer);
  UnitsGetSuffix(format, buffer, 4);
  // With a size of 4, three characters and the terminator fit; the x that follows proves nothing
  // is written beyond that size.
  EXPECT_EQ(std::string(buffer, 5), std::string("abc\0x", 5));

  UnitsFormat copy;
  UnitsFormatCopy(copy, format);
  EXPECT_EQ(UnitsGetKind(copy), UnitCustom);
  EXPECT_EQ(UnitsGetPromotable(copy), 0);
  EXPECT_EQ(std::string(copy.customSuffix), "abcdefg");
  // Runs on a format already in use, so every default has to be written and not assumed.
  UnitsFormatCreate(copy);
  EXPECT_EQ(UnitsGetKind(copy), UnitMetre);
  EXPECT_EQ(UnitsGetPromotable(copy), 1);
  EXPECT_EQ(UnitsGetPrefix(copy), 0);
  EXPECT_EQ(UnitsGetScale(copy), FixedOne);
  EXPECT_EQ(UnitsGetOrigin(copy), 0);
  EXPECT_EQ(copy.customSuffix[0], 0);
}

}  // namespace
}  // namespace qc
