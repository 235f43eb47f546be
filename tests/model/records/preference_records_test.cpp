// The preference records' payloads as a new document writes them, and what
// reading cut, spoiled or out-of-range payloads leaves in them.
#include "model/records/preference_records.h"

#include <gtest/gtest.h>

#include "model/records/export_settings.h"
#include "model/records/preference_set.h"
#include "preference_fixture.h"
#include "../stream_fakes.h"

namespace qc {
namespace {

using test::Hex;
using test::LoadStream;
using test::StreamBytes;
using test::ToHex;

// Transfer works in both directions, and the stream's write mode makes it store the record. A
// failed write is reported here, but the bytes written so far are still returned, so the caller's
// comparison fails as well.
std::string Payload(PreferenceRecord& record) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(record.Transfer(stream), 0);
  return StreamBytes(stream);
}

// Hands back Transfer's result unchecked, because several tests feed cut payloads and expect a
// failure.
std::int16_t ReadPayload(PreferenceRecord& record, const std::string& bytes) {
  Stream stream;
  LoadStream(stream, bytes);
  return record.Transfer(stream);
}

class PreferenceRecordTest : public test::PreferenceTest {
 protected:
  // The base class has the pinned screen running before this body fills the set, and the set is
  // destroyed before the base shuts the drawing layer down. EXPECT is used because ASSERT returns
  // from the function, which a constructor does not allow.
  PreferenceRecordTest() { EXPECT_EQ(MakePreferenceSet(set), 0); }
  PreferenceSet set;
};

TEST_F(PreferenceRecordTest, ANewSetWritesThePayloadsOfItsDefaults) {
  const std::string pdef =
      "00 10 00 05  00 00 00 00 00 00 00 00 00 42 00 00  00000000 00000000 00000000"
      " 00000000 00000000 00000000  00 60 00 00 00 60 00 00 00 60 00 00  00 FF FF FF"
      " 09 'DrawLayer' 00 00 09 'DrawLayer'  00 00  00 01 00 FF FF FF";
  struct Case {
    std::int16_t kind;
    std::string bytes;
  };
  const Case cases[] = {
      {kPrefEditor, "00 00 00 3F 00 00 00 02 00 FF FF FF 00 54 C6 FF 00 00 00 00 00 C0 C0 C0 00 6E 54 FF 00 B5 00 FF"},
      {kPrefNavigation, "00 00 00 03 00 00 00 06 00 85 00 64 00 23 00 24"},
      {kPrefRendering, "00 00 00 03 00 00 00 04 00 00 00 07 00 00 01 01"},
      {kPrefUnits,
       "00 01 00 01 3F 9A 02 75 25 46 0A A6 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00"
       " 0B 'Custom Name' 02 'cu' 00"},
      {kPrefModelDefaults, pdef},
      // Import options, view, the drawing export words, fill, black frame,
      // format 10, preset 5, the screen's frame at most 640 x 480, 32 bits,
      // the picture format and colour bytes, then the last five words.
      {kPrefTransfer,
       "00 0F 00000000 00000000 00010000 00 01 00 01 00 02 00 02 00 02 00 01 00 0A 00 05"
       " 00 00 00 00 02 80 01 E0 00 20 00 01 00 00 00 01 00 02 00 00 00 0A"},
      {kPrefConfig, "01"},
      {kPrefKind9, "00 00 00 06 00"},
  };
  for (const Case& c : cases) {
    // Both sides pass through ToHex, so the spacing in the expected text does not matter and a
    // mismatch prints as legible hex.
    EXPECT_EQ(ToHex(Payload(*GetPreferenceRecord(set, c.kind))), ToHex(Hex(c.bytes))) << "kind " << c.kind;
  }
  EXPECT_EQ(Hex(pdef).size(), 86u);
  EXPECT_EQ(Payload(*set.snapshot).size(), 52u);
  // Position, orientation, sky colour and four lights of 22 bytes.
  EXPECT_EQ(Payload(*set.lighting).size(), 118u);
}

TEST_F(PreferenceRecordTest, EveryRecordReadsBackWhatItWrote) {
  // The copy further down starts at the defaults, so changed values such as unit 7 against the
  // default 1 show that reading really carried them over.
  set.editor->aids = kAidShowGrid;
  set.navigation->focalLength = 200;
  set.rendering->blackFrames = 1;
  set.modelDefaults->firstName = "Walls";
  auto* marker = new RulerMarker;
  marker->position = 5 * FixedOne;
  ASSERT_GE(set.modelDefaults->markers.ArrayAppend(&marker), 0);
  set.units->unit = 7;
  SetUnitSize(*set.units, 2.5);
  set.lighting->skyColor = {0x1200, 0x3400, 0x5600};
  set.snapshot->frameRate = 24;
  set.snapshot->firstFrame = 3;
  set.snapshot->lastFrame = 9;
  PreferenceSet copy;
  ASSERT_EQ(MakePreferenceSet(copy), 0);
  for (std::int16_t kind = kPrefEditor; kind <= kPrefConfig; ++kind) {
    PreferenceRecord& written = *GetPreferenceRecord(set, kind);
    PreferenceRecord& read = *GetPreferenceRecord(copy, kind);
    ASSERT_EQ(ReadPayload(read, Payload(written)), 0) << "kind " << kind;
    // The copy is written out again and the bytes are compared, which says nothing about fields
    // that are not stored; those need the separate checks after the loop.
    EXPECT_EQ(ToHex(Payload(read)), ToHex(Payload(written))) << "kind " << kind;
  }
  EXPECT_EQ(copy.modelDefaults->markers.ArrayCount(), 1);
  // In 16.16 form 2.5 is 163840, the value the copy must hold after reading its units.
  EXPECT_EQ(copy.units->sizeFixed, 2.5 * 65536.0);
  // The frame range of a series is not stored.
  EXPECT_EQ(copy.snapshot->firstFrame, 0);
  EXPECT_EQ(copy.snapshot->lastFrame, 0);
}

TEST_F(PreferenceRecordTest, ShortPayloadsFailOrKeepTheirTails) {
  // Twelve bytes of a navigation payload: the lens keeps 35 and 36.
  set.navigation->focalLength = 80;
  // A full payload has 16 bytes, with the focal length at offset 12 and the film width at 14. Both
  // fields are moved off their defaults first, so finding 35 and 36 afterwards shows that a cut
  // read resets the lens, while the flags ahead of the cut are already taken.
  set.navigation->filmWidth = 24;
  EXPECT_NE(ReadPayload(*set.navigation, Hex("00 00 00 07 00 01 00 02 00 04 00 03")), 0);
  EXPECT_EQ(set.navigation->flags, 7u);
  EXPECT_EQ(set.navigation->focalLength, kDefaultFocalLength);
  EXPECT_EQ(set.navigation->filmWidth, kDefaultFilmWidth);

  // Fourteen bytes of rendering: the last two flags stay.
  set.rendering->dithering = 0;
  set.rendering->blendedTranslucency = 0;
  // A full payload has 16 bytes, and the default one ends in 01 01. These 14 stop just before
  // those two bytes, which is an accepted length: the result is 0 and both flags keep the 0 set
  // above.
  EXPECT_EQ(ReadPayload(*set.rendering, Hex("00 00 00 01 00 00 00 01 00 00 00 00 01 01")), 0);
  EXPECT_EQ(set.rendering->drawing, kDrawingFill);
  EXPECT_EQ(set.rendering->printWithoutFill, 1);
  EXPECT_EQ(set.rendering->dithering, 0);
  EXPECT_EQ(set.rendering->blendedTranslucency, 0);

  // An older 44-byte export payload keeps its last four words.
  std::string trns = Payload(*set.snapshot);
  set.snapshot->includePreview = 0;
  set.snapshot->optionWord = 1;
  set.snapshot->compression = 2;
  set.snapshot->frameRate = 30;
  // The full 52 bytes less four words of two bytes make 44. The payload was taken before the four
  // fields changed, so reading its tail by mistake would bring the old values back.
  EXPECT_EQ(ReadPayload(*set.snapshot, trns.substr(0, 44)), 0);
  EXPECT_EQ(set.snapshot->includePreview, 0);
  EXPECT_EQ(set.snapshot->optionWord, 1);
  EXPECT_EQ(set.snapshot->compression, 2);
  EXPECT_EQ(set.snapshot->frameRate, 30);
  // With 43 bytes the cut falls inside a word that is not optional, so the read must fail.
  EXPECT_NE(ReadPayload(*set.snapshot, trns.substr(0, 43)), 0);

  // Units: the doubles are kept only when all three arrived.
  const std::string punt = Payload(*set.units);
  set.units->metersPerUnit = 9.0;
  // Two words and three doubles fill the first 28 bytes, so 24 bytes hold two whole doubles and
  // half of the third. Storing them one by one would already have overwritten the 9.0.
  EXPECT_NE(ReadPayload(*set.units, punt.substr(0, 24)), 0);
  EXPECT_EQ(set.units->metersPerUnit, 9.0);
}

TEST_F(PreferenceRecordTest, OutOfRangeValuesAreMendedOnReading) {
  struct Case {
    const char* what;
    std::int16_t kind;
    std::size_t offset;  // of the stored word
    std::int16_t stored;
    std::int16_t expected;
    std::int16_t (*field)(const PreferenceSet&);
  };
  // Lambdas without captures convert to plain function pointers, which lets one table check fields
  // that sit in different records.
  auto preset = [](const PreferenceSet& s) { return s.navigation->aspectPreset; };
  auto focal = [](const PreferenceSet& s) { return s.navigation->focalLength; };
  auto film = [](const PreferenceSet& s) { return s.navigation->filmWidth; };
  auto unit = [](const PreferenceSet& s) { return s.units->unit; };
  auto format = [](const PreferenceSet& s) { return s.snapshot->exportFormat; };
  auto size = [](const PreferenceSet& s) { return s.snapshot->sizePreset; };
  auto option = [](const PreferenceSet& s) { return s.snapshot->optionWord; };
  auto compression = [](const PreferenceSet& s) { return s.snapshot->compression; };
  // The rows sit on both sides of a limit where they can: focal length 500 is kept and 501 falls
  // back to 35. The replacement is not always the default a new set has: compression starts at 0,
  // but 5 is mended to 1.
  const Case cases[] = {
      {"aspect preset 11", kPrefNavigation, 6, 11, 0, preset},
      {"aspect preset 10", kPrefNavigation, 6, 10, 10, preset},
      {"aspect preset -1", kPrefNavigation, 6, -1, 0, preset},
      {"focal length 14", kPrefNavigation, 12, 14, 35, focal},
      {"focal length 500", kPrefNavigation, 12, 500, 500, focal},
      {"focal length 501", kPrefNavigation, 12, 501, 35, focal},
      {"film width 0", kPrefNavigation, 14, 0, 36, film},
      {"film width -5", kPrefNavigation, 14, -5, 36, film},
      {"unit 13", kPrefUnits, 0, 13, 0, unit},
      {"unit 12", kPrefUnits, 0, 12, 12, unit},
      {"unit -2", kPrefUnits, 0, -2, 0, unit},
      {"snapshot format 20", kPrefTransfer, 26, 20, 10, format},
      {"snapshot format -1", kPrefTransfer, 26, -1, 10, format},
      {"frame size preset 12", kPrefTransfer, 28, 12, 0, size},
      {"frame size preset -3", kPrefTransfer, 28, -3, 0, size},
      {"frame size preset 9", kPrefTransfer, 28, 9, 9, size},
      {"option word 3", kPrefTransfer, 46, 3, 2, option},
      {"option word -1", kPrefTransfer, 46, -1, 2, option},
      {"compression 5", kPrefTransfer, 48, 5, 1, compression},
      {"compression -1", kPrefTransfer, 48, -1, 1, compression},
      {"compression 2", kPrefTransfer, 48, 2, 2, compression},
  };
  for (const Case& c : cases) {
    // A new set for each row keeps a value mended in one row from showing up in the next.
    PreferenceSet fresh;
    ASSERT_EQ(MakePreferenceSet(fresh), 0);
    PreferenceRecord& record = *GetPreferenceRecord(fresh, c.kind);
    std::string bytes = Payload(record);
    // Words are stored high byte first. The focal length 501 is 0x01F5, so offset 12 gets 01 and
    // offset 13 gets F5; going through the unsigned type makes -5 the bytes FF FB.
    bytes[c.offset] = static_cast<char>(static_cast<std::uint16_t>(c.stored) >> 8);
    bytes[c.offset + 1] = static_cast<char>(c.stored & 0xFF);
    // Mending is silent: the read still answers 0, so a caller cannot tell from the result that a
    // value was replaced.
    EXPECT_EQ(ReadPayload(record, bytes), 0) << c.what;
    EXPECT_EQ(c.field(fresh), c.expected) << c.what;
  }
}

TEST_F(PreferenceRecordTest, NamesAndListsOfTheModelDefaults) {
  // A name is stored as at most 255 characters.
  set.modelDefaults->secondName = std::string(300, 'n');
  PreferenceSet copy;
  ASSERT_EQ(MakePreferenceSet(copy), 0);
  ASSERT_EQ(ReadPayload(*copy.modelDefaults, Payload(*set.modelDefaults)), 0);
  EXPECT_EQ(copy.modelDefaults->secondName, std::string(255, 'n'));

  // Reading replaces the markers; a cut marker fails and keeps those before.
  for (int i = 0; i < 3; ++i) {
    auto* marker = new RulerMarker;
    ASSERT_GE(set.modelDefaults->markers.ArrayAppend(&marker), 0);
  }
  const std::string bytes = Payload(*set.modelDefaults);
  auto* old = new RulerMarker;
  ASSERT_GE(copy.modelDefaults->markers.ArrayAppend(&old), 0);
  // A stored marker takes 10 bytes, and the recent colours behind the three markers take 6: a
  // count word and one colour of four bytes.
  const std::size_t markerStart = bytes.size() - 6 - 3 * 10;  // before the recent colours
  // Fifteen bytes past the start of the markers hold one whole marker and half of the second. The
  // count must then be 1; it would be 2 if the old marker had stayed in the list.
  EXPECT_NE(ReadPayload(*copy.modelDefaults, bytes.substr(0, markerStart + 15)), 0);
  EXPECT_EQ(copy.modelDefaults->markers.ArrayCount(), 1);
  // A cut name keeps the old one.
  copy.modelDefaults->firstName = "Old";
  // The stored names begin at offset 56, so 58 bytes end right after the first length byte and one
  // letter.
  EXPECT_NE(ReadPayload(*copy.modelDefaults, bytes.substr(0, 58)), 0);
  EXPECT_EQ(copy.modelDefaults->firstName, "Old");

  // Reading the lighting model replaces the whole list, also by none.
  std::string lighting = Payload(*set.lighting);
  // The count of lights is the word at offset 28: 118 bytes less four lights of 22 leave 30, and
  // the last two of those are the count. Cutting there and adding a zero word gives a valid
  // payload with no lights.
  lighting.resize(28);
  lighting += Hex("00 00");
  EXPECT_EQ(ReadPayload(*copy.lighting, lighting), 0);
  EXPECT_EQ(copy.lighting->lights->ArrayCount(), 0);
}

TEST(AspectRatioPresetTest, PresetsGiveTheirRatiosOthersLeaveIt) {
  struct Case {
    std::int16_t preset, width, height;
  };
  const Case cases[] = {{1, 36, 24},   {2, 24, 36},   {3, 1, 1},     {4, 5, 4},     {5, 4, 5},  {6, 133, 100},
                        {7, 133, 100}, {8, 166, 100}, {9, 185, 100}, {10, 235, 100}, {0, 7, 8}, {11, 7, 8}};
  for (const Case& c : cases) {
    // No preset gives 7 by 8, so presets 0 and 11 are seen to write nothing, while preset 6 must
    // give 133 by 100.
    std::int16_t width = 7, height = 8;
    AspectRatioPreset(c.preset, &width, &height);
    EXPECT_EQ(width, c.width) << c.preset;
    EXPECT_EQ(height, c.height) << c.preset;
  }
}

}  // namespace
}  // namespace qc
