// The preference form, the compact chunk, the window layout, the recent
// colours and the defaults file with its flash setting.
#include "model/records/preference_set.h"

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "framework/four_char_code.h"
#include "framework/graphics_port.h"
#include "framework/safe_save.h"
#include "framework/typed_values.h"
#include "preference_fixture.h"
#include "../stream_fakes.h"
#include "w16/kernel.h"

namespace qc {
namespace {

using test::Chunk;
using test::Hex;
using test::LoadStream;
using test::StreamBytes;

// The tags of the chunks inside a form.
std::vector<std::string> FormTags(const std::string& form) {
  std::vector<std::string> tags;
  // The first chunk starts at offset 12, after the FORM tag, its length and the form type. A tail
  // too short for a tag and a length ends the walk.
  for (std::size_t at = 12; at + 8 <= form.size();) {
    tags.push_back(form.substr(at, 4));
    const auto n = static_cast<std::uint32_t>(static_cast<unsigned char>(form[at + 4]) << 24 |
                                              static_cast<unsigned char>(form[at + 5]) << 16 |
                                              static_cast<unsigned char>(form[at + 6]) << 8 |
                                              static_cast<unsigned char>(form[at + 7]));
    // Data of odd length is followed by a pad byte that the length does not count. CNFG with its
    // single byte moves the position on by 8 + 1 + 1 = 10.
    at += 8 + n + (n & 1);
  }
  return tags;
}

std::string Payload(PreferenceRecord& record) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(record.Transfer(stream), 0);
  return StreamBytes(stream);
}

std::string Form(const std::string& body) { return Chunk("FORM", "QPRF" + body); }

class PreferenceSetTest : public test::PreferenceTest {
 protected:
  PreferenceSetTest() { EXPECT_EQ(MakePreferenceSet(set), 0); }
  // Uses a new stream for each call and returns the result unchecked, since some tests pass forms
  // that must be refused.
  std::int16_t ReadForm(PreferenceSet& into, const std::string& bytes) {
    Stream stream;
    LoadStream(stream, bytes);
    return TransferPreferenceForm(into, stream);
  }
  PreferenceSet set;
};

TEST_F(PreferenceSetTest, RecordsByKind) {
  EXPECT_EQ(set.kind, 1);
  // Kinds outside the range answer null, so a kind that comes from elsewhere needs a test of the
  // pointer. The loop below stays within the known kinds and may dereference at once.
  EXPECT_EQ(GetPreferenceRecord(set, 0), nullptr);
  EXPECT_EQ(GetPreferenceRecord(set, 11), nullptr);
  EXPECT_EQ(GetPreferenceRecord(set, kPrefKind9), set.kind9.get());
  for (std::int16_t kind = kPrefEditor; kind <= kPrefConfig; ++kind) {
    EXPECT_EQ(PreferenceState(*GetPreferenceRecord(set, kind)), kPreferenceDefaults) << kind;
  }
}

TEST_F(PreferenceSetTest, AMemoryCopyCarriesTheConfigurationAFileDoesNot) {
  Stream memory(kStreamWrite);
  ASSERT_EQ(TransferPreferenceForm(set, memory), 0);
  const std::string form = StreamBytes(memory);
  EXPECT_EQ(form.substr(0, 4), "FORM");
  EXPECT_EQ(form.substr(8, 4), "QPRF");
  // VERS comes first, so a reader can judge the version before it takes a record. CNFG, which only
  // the memory copy carries, stands at the end.
  EXPECT_EQ(FormTags(form),
            (std::vector<std::string>{"VERS", "PRND", "PNAV", "PDEF", "PEDT", "PUNT", "TRNS", "PMOD", "PWIN", "CNFG"}));
  EXPECT_EQ(form.substr(12, 12), Hex("'VERS' 00 00 00 04 01 00 00 00"));

  set.config->flashGraphics = 0;
  PreferenceSet copy;
  ASSERT_EQ(MakePreferenceSet(copy), 0);
  ASSERT_EQ(ReadForm(copy, form), 0);
  EXPECT_EQ(copy.config->flashGraphics, 1);  // written before the change
  // The form taken earlier still holds the old flash value, so the change can reach the copy only
  // through a form written after it.
  Stream again(kStreamWrite);
  ASSERT_EQ(TransferPreferenceForm(set, again), 0);
  ASSERT_EQ(ReadForm(copy, StreamBytes(again)), 0);
  EXPECT_EQ(copy.config->flashGraphics, 0);
}

TEST_F(PreferenceSetTest, ReadingTakesAnyOrderSkipsStrangersAndStopsAtFailures) {
  PreferenceSet changed;
  ASSERT_EQ(MakePreferenceSet(changed), 0);
  changed.navigation->focalLength = 50;
  changed.units->unit = 7;
  const std::string pnav = Chunk("PNAV", Payload(*changed.navigation));
  const std::string punt = Chunk("PUNT", Payload(*changed.units));
  struct Case {
    const char* what;
    std::string form;
    std::int16_t result;
    std::int16_t focal, unit;
  };
  // The focal length and the unit show which records were taken: 50 and 7 come from the form, 35
  // and 1 are the defaults. Records take effect as they are met, so a lens ahead of the refused
  // version 2 chunk stays at 50, while the unit behind it is not reached. The high byte of the
  // version decides: 01 50 passes, 02 00 and 00 FF do not.
  const Case cases[] = {
      {"reversed, no version", Form(punt + pnav), 0, 50, 7},
      {"strangers between", Form(Chunk("ABCD", "xyz") + pnav + Chunk("PLUG", "") + punt), 0, 50, 7},
      {"version 1.5", Form(Chunk("VERS", Hex("01 50 00 00")) + pnav + punt), 0, 50, 7},
      {"version 2 refused after the lens", Form(pnav + Chunk("VERS", Hex("02 00 00 00")) + punt), 1, 50, 1},
      {"version 0 refused", Form(Chunk("VERS", Hex("00 FF FF FF")) + pnav), 1, 35, 1},
      {"a cut record stops", Form(Chunk("PNAV", Payload(*changed.navigation).substr(0, 2)) + punt), kStreamShortRead,
       35, 1},
      {"another form type", Chunk("FORM", "QMDL" + pnav), 0, 35, 1},
      {"no form at all", pnav, 0, 35, 1},
  };
  for (const Case& c : cases) {
    PreferenceSet fresh;
    ASSERT_EQ(MakePreferenceSet(fresh), 0);
    // A result of 0 does not prove that something was read: a form of another type and a bare
    // chunk also answer 0 and leave the defaults in place.
    EXPECT_EQ(ReadForm(fresh, c.form), c.result) << c.what;
    EXPECT_EQ(fresh.navigation->focalLength, c.focal) << c.what;
    EXPECT_EQ(fresh.units->unit, c.unit) << c.what;
  }
}

TEST_F(PreferenceSetTest, TheCompactChunkSwapsTheDepthAndMapsTheAids) {
  set.modelDefaults->depthFrom = {1, 2, 3};
  set.modelDefaults->depthTo = {4, 5, 6};
  set.editor->aids = kAidSnapToGrid | kAidShowDepth | kAidShowOrigin;
  set.editor->tracking = kTrackingWorld;
  set.snapshot->useExtrusions = 0;
  Stream stream(kStreamWrite);
  ASSERT_EQ(TransferCompactPreferences(set, stream), 0);
  const std::string bytes = StreamBytes(stream);
  // The 46 bytes are the fixed part; the recent colours add a count word and one colour of four
  // bytes.
  EXPECT_EQ(bytes.size(), 46u + 6u);  // and one recent colour
  EXPECT_EQ(bytes.substr(42, 4), Hex("00 29 00 01"));  // aids and export words

  PreferenceSet read;
  ASSERT_EQ(MakePreferenceSet(read), 0);
  // The reader starts with other aids than the writer had, so the check below can tell a bit that
  // is cleared from one that is left alone.
  read.editor->aids = kAidShowGuides | kAidShowGrid;
  LoadStream(stream, bytes);
  ASSERT_EQ(TransferCompactPreferences(read, stream), 0);
  // The exchange happens in one direction only, so a round trip does not give back the same
  // record: what was written as depthFrom returns as depthTo. Swapping in both directions, or in
  // neither, would fail here.
  EXPECT_EQ(read.modelDefaults->depthFrom, (FixedVector3{4, 5, 6}));
  EXPECT_EQ(read.modelDefaults->depthTo, (FixedVector3{1, 2, 3}));
  // Grid cleared, guides kept, origin untouched (it was not set).
  EXPECT_EQ(read.editor->aids, kAidSnapToGrid | kAidShowDepth | kAidShowGuides);
  EXPECT_EQ(read.editor->tracking, kTrackingWorld);
  EXPECT_EQ(read.snapshot->colorByObject, 1);
  EXPECT_EQ(read.snapshot->useExtrusions, 0);

  // A later version holds only the recent colours.
  PreferenceSet later;
  ASSERT_EQ(MakePreferenceSet(later), 0);
  // The leading word 3 is the version and the 2 is the count. A colour takes four bytes, the first
  // of them 0, and 44 55 66 becomes 0x4400, 0x5500, 0x6600.
  LoadStream(stream, Hex("00 03 00 02 00 11 22 33 00 44 55 66"));
  ASSERT_EQ(TransferCompactPreferences(later, stream), 0);
  EXPECT_EQ(later.modelDefaults->colorPicker->recent[1], (RGBColor{0x4400, 0x5500, 0x6600}));
  // This chunk carries no depth, so the default of 96 on all three axes must survive.
  EXPECT_EQ(later.modelDefaults->depthTo, (FixedVector3{96 * FixedOne, 96 * FixedOne, 96 * FixedOne}));
}

TEST(ColorPickerTest, RecentColoursStayThirtyMostRecentFirstWithoutRepeats) {
  ColorPicker picker;
  // Thirty-one different colours go into thirty places, so the first one selected, 0, must drop
  // out.
  for (std::uint16_t i = 0; i < 31; ++i) {
    const RGBColor color{i, 0, 0};
    ColorPickerSelect(picker, &color);
  }
  EXPECT_EQ(picker.current, (RGBColor{30, 0, 0}));
  EXPECT_EQ(picker.recent.front(), (RGBColor{30, 0, 0}));
  EXPECT_EQ(picker.recent.back(), (RGBColor{1, 0, 0}));  // 0 fell off
  const RGBColor again{10, 0, 0};
  // A colour already in the list moves to the front and is not added a second time. The list
  // therefore does not grow, and colour 1 at its end stays where an insertion would have pushed it
  // out.
  ColorPickerSelect(picker, &again);
  EXPECT_EQ(picker.recent[0], again);
  EXPECT_EQ(picker.recent[1], (RGBColor{30, 0, 0}));
  EXPECT_EQ(std::count(picker.recent.begin(), picker.recent.end(), again), 1);
  EXPECT_EQ(picker.recent.back(), (RGBColor{1, 0, 0}));

  // A fresh picker writes a count of 0; a stored list longer than 30 keeps
  // 30 and is read past.
  ColorPicker fresh;
  Stream stream(kStreamWrite);
  ASSERT_EQ(StreamRecentColors(fresh, stream), 0);
  EXPECT_EQ(StreamBytes(stream), Hex("00 00"));
  // 0x20 announces 32 colours, two more than the list holds.
  std::string many = Hex("00 20");
  for (int i = 0; i < 32; ++i) many += Hex("00 01 02") + static_cast<char>(i);
  many += "tail";
  LoadStream(stream, many);
  ASSERT_EQ(StreamRecentColors(fresh, stream), 0);
  EXPECT_EQ(fresh.recent[29], (RGBColor{0x0100, 0x0200, 0x1D00}));
  // The position must be 2 + 32 * 4 = 130, just before the tail. Stopping after the 30 colours
  // kept would leave the stream at 122, and whatever follows the list would be read from the wrong
  // place.
  EXPECT_EQ(stream.StreamPosition(), static_cast<std::int32_t>(many.size() - 4));
  // A cut list keeps the colours read.
  ColorPicker cut;
  // The count promises three colours, but the data ends after one whole colour and two bytes of
  // the next. The place for the second keeps the marker that an unused place holds.
  LoadStream(stream, Hex("00 03 00 01 01 01 00 02"));
  EXPECT_NE(StreamRecentColors(cut, stream), 0);
  EXPECT_EQ(cut.recent[0], (RGBColor{0x0100, 0x0100, 0x0100}));
  EXPECT_EQ(cut.recent[1], kEmptyColorMarker);
}

TEST_F(PreferenceSetTest, TheDefaultLayoutAndItsFittingToOtherScreens) {
  // This refers to the record's own list, so the later checks see what each Transfer made of it.
  const auto& entries = set.windowLayout->entries;
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0]->number, kLayoutTools);
  EXPECT_EQ(entries[0]->rect, (ScreenRect{8, 36, 83, 476}));
  EXPECT_EQ(entries[1]->number, kLayoutFrame);
  EXPECT_EQ(entries[2]->number, kLayoutTopView);
  EXPECT_EQ(entries[2]->zoom, FixedOne / 2);
  EXPECT_EQ(entries[3]->number, kLayoutWalk);

  // An empty stored layout keeps the record's entries.
  Stream stream;
  LoadStream(stream, Hex("00 00"));
  ASSERT_EQ(set.windowLayout->Transfer(stream), 0);
  EXPECT_EQ(entries.size(), 4u);

  // Saved on these screens: kept as it was; on two others: fitted.
  const std::string entry = Hex("00 0A 00 0A 00 14 00 14  00 00 00 00  00 01 00 00  00 0B");
  // After the entries come a count of screens and four words for each: 0, 0, 0x0400 and 0x0300
  // describe the 1024 by 768 screen this session has.
  const std::string here = Hex("00 01") + entry + Hex("00 01 00 00 00 00 04 00 03 00");
  LoadStream(stream, here);
  ASSERT_EQ(set.windowLayout->Transfer(stream), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->rect, (ScreenRect{10, 10, 20, 20}));
  EXPECT_EQ(entries[0]->number, 11);
  // The second screen runs from 1024 to 2048, to the right of the first. The session has only one
  // screen, so the stored list no longer matches.
  const std::string twoScreens =
      Hex("00 01") + entry + Hex("00 02 00 00 00 00 04 00 03 00 04 00 00 00 08 00 03 00");
  LoadStream(stream, twoScreens);
  ASSERT_EQ(set.windowLayout->Transfer(stream), 0);
  const int frame = w16::GetSystemMetrics(w16::SM_CXFRAME), caption = w16::GetSystemMetrics(w16::SM_CYCAPTION);
  const int top = w16::GetSystemMetrics(w16::SM_CYFRAME) + caption;
  ASSERT_LT(frame, 100);
  // Fitting keeps the left edge at 10, moves the top down to leave room for the frame and caption,
  // and widens the 10 by 10 window to 72 by 72, which puts the right edge at 10 + 72 = 82.
  EXPECT_EQ(entries[0]->rect, (ScreenRect{10, static_cast<std::int16_t>(top), 82, static_cast<std::int16_t>(top + 72)}));
  // A cut second entry keeps the whole first one and fits nothing.
  LoadStream(stream, Hex("00 02") + entry + entry.substr(0, 9));
  EXPECT_NE(set.windowLayout->Transfer(stream), 0);
  EXPECT_EQ(entries.size(), 1u);
}

TEST_F(PreferenceSetTest, TheDefaultsFileLivesInTheConfigurationDirectory) {
  const std::filesystem::path file = session.WindowsDirectory() / "QUARLE" / "QCorv.INI";
  // Nothing there yet: the set keeps its defaults.
  set.navigation->focalLength = 90;
  EXPECT_NE(LoadSaveDefaultsFile(set, kDefaultsLoad), 0);
  EXPECT_EQ(set.navigation->focalLength, 90);

  ASSERT_EQ(LoadSaveDefaultsFile(set, kDefaultsSave), 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  // One entry in the folder means that saving left no temporary file beside the defaults.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
  Stream written(kStreamWrite);
  ASSERT_EQ(TransferPreferenceForm(set, written), 0);
  const auto size = std::filesystem::file_size(file);
  // The 10 bytes are the tag and length of CNFG, 8 together, its single data byte and the pad.
  EXPECT_EQ(size, StreamBytes(written).size() - 10);  // without "CNFG" and its pad

  PreferenceSet fresh;
  ASSERT_EQ(MakePreferenceSet(fresh), 0);
  ASSERT_EQ(LoadSaveDefaultsFile(fresh, kDefaultsLoad), 0);
  EXPECT_EQ(fresh.navigation->focalLength, 90);
  // Saving again replaces the file whole.
  set.navigation->focalLength = 120;
  ASSERT_EQ(LoadSaveDefaultsFile(set, kDefaultsSave), 0);
  ASSERT_EQ(LoadSaveDefaultsFile(fresh, kDefaultsLoad), 0);
  EXPECT_EQ(fresh.navigation->focalLength, 120);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST_F(PreferenceSetTest, ADefaultsFileWhoseFolderCannotBeSyncedIsKeptAndSaidSo) {
  const std::filesystem::path file = session.WindowsDirectory() / "QUARLE" / "QCorv.INI";
  set.navigation->focalLength = 90;
  ASSERT_EQ(LoadSaveDefaultsFile(set, kDefaultsSave), 0);
  set.navigation->focalLength = 120;
  // Only the folder sync fails; the other disk calls get 0 and go ahead as usual.
  SetDiskCallHook([](DiskCall call) { return call == DiskCall::FolderSync ? EIO : 0; });
  const std::int16_t saved = LoadSaveDefaultsFile(set, kDefaultsSave);
  // The hook is taken out before the checks, because an ASSERT that returns early would leave it
  // in force for the tests that follow.
  SetDiskCallHook(nullptr);
  EXPECT_EQ(saved, kFileReplacedNotSynced);
  // The new defaults are the file: nothing removed it after the rename.
  PreferenceSet fresh;
  ASSERT_EQ(MakePreferenceSet(fresh), 0);
  ASSERT_EQ(LoadSaveDefaultsFile(fresh, kDefaultsLoad), 0);
  EXPECT_EQ(fresh.navigation->focalLength, 120);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST_F(PreferenceSetTest, FlashFollowsTheIniFileAtEveryLoad) {
  // Without the key the configuration's default (on) stays.
  ReadFlashSetting(set);
  EXPECT_EQ(set.config->flashGraphics, 1);
  // FlashGraphicsOn takes no set, so its answer comes from state outside the record. Checking it
  // next to the field shows that the two change together.
  EXPECT_EQ(FlashGraphicsOn(), 1);
  // "Flash" 0 turns it off, also without a defaults file.
  ASSERT_TRUE(w16::WriteProfileString("Quarle Corvanthium Brannic Edition", "Flash", "0"));
  (void)LoadSaveDefaultsFile(set, kDefaultsLoad);
  // The load finds no defaults file and its result is dropped on purpose; the flash setting has to
  // be applied all the same.
  EXPECT_EQ(set.config->flashGraphics, 0);
  EXPECT_EQ(FlashGraphicsOn(), 0);
  set.config->flashGraphics = 1;
  WriteFlashSetting(set);
  // The fallback of -1 differs from both settings, so a key that was not written cannot pass for a
  // stored 0 or 1.
  EXPECT_EQ(w16::GetProfileInt("Quarle Corvanthium Brannic Edition", "Flash", -1), 1);
  EXPECT_EQ(FlashGraphicsOn(), 1);
}

}  // namespace
}  // namespace qc
