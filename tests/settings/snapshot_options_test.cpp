// The snapshot and frame-series contents of every picture and animation
// format: each code's size, heading and items, set from the record and
// stored back as the user changed them; the frame range clamped to the
// recorded walk, the rate at least 1, and the running time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "../framework/window_fixture.h"
#include "settings/format_options.h"
#include "w16/controls.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

std::string TextOf(StaticTextItem* item) {
  char text[kItemTextBuffer];
  item->GetText(text, sizeof text);
  return text;
}

// Sets the values directly, without a click, so the caller has to name every other button of the
// group that must go off. A null chosen button fails the test and ends this function before
// anything is set.
void Choose(RadioButtonItem* chosen, std::initializer_list<RadioButtonItem*> others) {
  ASSERT_NE(chosen, nullptr);
  chosen->SetValue(1);
  for (RadioButtonItem* other : others) other->SetValue(0);
}

// Sends mouse input to a point 5 pixels inside the button, as a user's click would. The dialog is
// found by its window class, so it must already be open.
void ClickButton(int id) {
  const w16::HWND dialog = w16::testing::FindTopLevel("Quarle:WindoidProc");
  const w16::HWND button = w16::testing::FindChild(dialog, static_cast<w16::WORD>(id));
  ASSERT_FALSE(w16::IsNull(button));
  w16::testing::MoveTo(button, 5, 5);
  w16::testing::Click();
}

// One format's round trip. The test fills a record with the first callback, Run checks the opened
// dialog with the second, edits it with the third and presses OK, and the test hands the same
// record to the last. The name is also the end of the expected heading, and pathPoints is the
// length of the recorded walk, 0 for none.
struct Case {
  const char* name;
  std::int16_t format;
  const std::type_info& content;
  ScreenRect size;
  std::int32_t pathPoints;
  std::function<void(ExportSettingsRecord&)> record;
  std::function<void(SnapshotOptionsDialog&)> loaded;
  std::function<void(SnapshotOptionsDialog&)> user;
  std::function<void(const ExportSettingsRecord&)> stored;
};

AnimationOptionsDialog& Frames(SnapshotOptionsDialog& d) { return dynamic_cast<AnimationOptionsDialog&>(d); }

class SnapshotOptionsTest : public WindowTest {
 protected:
  // The checks are queued before BuildFormatOptionList is called because they need the dialog it
  // brings up. The callback can hold c by reference, since it runs before that call returns.
  std::int16_t Run(const Case& c, ExportSettingsRecord& settings) {
    auto* host = new FormatOptionsHost();
    host->pathPoints = c.pathPoints;
    w16::testing::WhenIdle([host, &c] {
      ASSERT_TRUE(host->content);
      auto& content = dynamic_cast<SnapshotOptionsDialog&>(*host->content);
      // typeid of a reference to a polymorphic object gives its actual class, so a sibling dialog
      // would fail here even though the cast above succeeds.
      EXPECT_EQ(typeid(content), c.content);
      ScreenRect size{};
      content.GetDialogRect(&size);
      EXPECT_EQ(size, c.size);
      EXPECT_STREQ(content.GetTitle(), "Snapshot Options");
      EXPECT_EQ(TextOf(content.heading), std::string("Snapshot Options: ") + c.name);
      c.loaded(content);
      c.user(content);
      // Queued from inside the first callback, so the click comes only after the loaded checks and
      // the user's changes are done.
      w16::testing::WhenIdle([] { ClickButton(w16::IDOK); });
    });
    return BuildFormatOptionList(host, settings, nullptr, c.format, 1);
  }
};

TEST_F(SnapshotOptionsTest, EachCodeLoadsItsItemsFromTheRecordAndStoresThemBack) {
  // The tall size belongs to QuickTime, Animator Pro and Video for Windows. PICS has frame fields
  // too but no rate field, and keeps the short size.
  const ScreenRect shortRect{0, 0, 287, 184}, tallRect{0, 0, 287, 211};
  const Case cases[] = {
      {"PICT...", kFormatPict, typeid(PictOptionsDialog), shortRect, 0,
       [](ExportSettingsRecord& r) {
         r.colorDepth = 16;
         r.pictFormat = 1;
       },
       [](SnapshotOptionsDialog& d) {
         EXPECT_EQ(SelectedDepth(*d.depthPopUp, -1), 16);
         EXPECT_EQ(d.depthPopUp->GetValue(), 5);  // "Thousands"
         EXPECT_EQ(d.bitmapRadio->GetValue(), 1);
         EXPECT_EQ(d.objectRadio->GetValue(), 0);
         // An item the format doesn't offer is a null pointer, so absence is tested by the pointer
         // and not by a value.
         EXPECT_EQ(d.colorRadio, nullptr);
         EXPECT_EQ(d.greyBox, nullptr);
       },
       [](SnapshotOptionsDialog& d) {
         // Entries count from 1 in the order of depths 1, 2, 4, 8, 16 and 32, so entry 3, sixteen
         // colours, is stored as depth 4.
         d.depthPopUp->SetValue(3);  // "16"
         Choose(d.objectRadio, {d.bitmapRadio});
       },
       [](const ExportSettingsRecord& r) {
         EXPECT_EQ(r.colorDepth, 4);
         EXPECT_EQ(r.pictFormat, 0);
       }},
      {"TIFF...", kFormatTiff, typeid(TiffOptionsDialog), shortRect, 0,
       [](ExportSettingsRecord& r) {
         // Depth and colour flag disagree here, and the depth wins: at 1 the black and white
         // button is on, although the flag asks for colour.
         r.colorDepth = 1;
         r.colorFlag = 1;
         r.compression = 2;
       },
       [](SnapshotOptionsDialog& d) {
         EXPECT_EQ(d.blackAndWhiteRadio->GetValue(), 1);
         EXPECT_EQ(d.colorRadio->GetValue(), 0);
         EXPECT_EQ(d.packBitsRadio->GetValue(), 1);
         EXPECT_EQ(d.depthPopUp, nullptr);
       },
       [](SnapshotOptionsDialog& d) {
         Choose(d.colorRadio, {d.greyRadio, d.blackAndWhiteRadio});
         Choose(d.lzwRadio, {d.packBitsRadio, d.noCompressionRadio});
       },
       [](const ExportSettingsRecord& r) {
         EXPECT_EQ(r.colorDepth, 8) << "colour raises a depth of 1";
         EXPECT_EQ(r.colorFlag, 1);
         EXPECT_EQ(r.compression, 1);
       }},
      {"EPS", kFormatEps, typeid(EpsOptionsDialog), shortRect, 0,
       [](ExportSettingsRecord& r) {
         r.colorFlag = 0;
         r.includePreview = 0;
         // EPS has no depth pop-up, so this 4 must come back unchanged; unlike TIFF's depth of 1,
         // it isn't raised when colour is chosen.
         r.colorDepth = 4;
       },
       [](SnapshotOptionsDialog& d) {
         EXPECT_EQ(d.greyRadio->GetValue(), 1);
         EXPECT_EQ(d.colorRadio->GetValue(), 0);
         EXPECT_EQ(d.blackAndWhiteRadio, nullptr);
         EXPECT_EQ(d.previewBox->GetValue(), 0);
         EXPECT_EQ(d.greyBox, nullptr) << "no depth pop-up to stand beside";
       },
       [](SnapshotOptionsDialog& d) {
         Choose(d.colorRadio, {d.greyRadio});
         d.previewBox->SetValue(1);
       },
       [](const ExportSettingsRecord& r) {
         EXPECT_EQ(r.colorFlag, 1);
         EXPECT_EQ(r.includePreview, 1);
         EXPECT_EQ(r.colorDepth, 4);
       }},
      {"Illustrator", kFormatIllustrator, typeid(IllustratorOptionsDialog), shortRect, 0,
       [](ExportSettingsRecord& r) { r.colorFlag = 1; },
       [](SnapshotOptionsDialog& d) { EXPECT_EQ(d.colorRadio->GetValue(), 1); },
       [](SnapshotOptionsDialog& d) { Choose(d.greyRadio, {d.colorRadio}); },
       [](const ExportSettingsRecord& r) { EXPECT_EQ(r.colorFlag, 0); }},
      {"PICS...", kFormatPics, typeid(PicsOptionsDialog), shortRect, 30,
       [](ExportSettingsRecord& r) {
         // Frames are stored from 0 and shown from 1: 0 and 9 appear as 1 and 10.
         r.firstFrame = 0;
         r.lastFrame = 9;
         r.smoothPath = 0;
         r.colorDepth = 8;
       },
       [](SnapshotOptionsDialog& d) {
         EXPECT_EQ(TextOf(Frames(d).firstField), "1");
         EXPECT_EQ(TextOf(Frames(d).lastField), "10");
         EXPECT_EQ(Frames(d).smoothBox->GetValue(), 0);
         EXPECT_EQ(Frames(d).rateField, nullptr);
         EXPECT_EQ(SelectedDepth(*d.depthPopUp, -1), 8);
       },
       [](SnapshotOptionsDialog& d) {
         // A typed 99 means stored frame 98, past the last of the 30 points, which is 29.
         Frames(d).lastField->SetText("99");
         Frames(d).smoothBox->SetValue(1);
       },
       [](const ExportSettingsRecord& r) {
         EXPECT_EQ(r.firstFrame, 0);
         EXPECT_EQ(r.lastFrame, 29) << "clamped to the 30 points of the walk";
         EXPECT_EQ(r.smoothPath, 1);
       }},
      {"QuickTime...", kFormatQuickTime, typeid(QuickTimeOptionsDialog), tallRect, 0,
       [](ExportSettingsRecord& r) {
         // The range isn't clamped on loading: with no walk the first field still shows 4. OK
         // brings both ends to 0, though the user changes nothing.
         r.firstFrame = 3;
         r.lastFrame = 7;
       },
       [](SnapshotOptionsDialog& d) { EXPECT_EQ(TextOf(Frames(d).firstField), "4"); },
       [](SnapshotOptionsDialog&) {},
       [](const ExportSettingsRecord& r) {
         EXPECT_EQ(r.firstFrame, 0) << "no walk";
         EXPECT_EQ(r.lastFrame, 0);
       }},
      {"Animator Pro...", kFormatAnimatorPro, typeid(AnimatorProOptionsDialog), tallRect, 200,
       [](ExportSettingsRecord& r) {
         r.firstFrame = 0;
         r.lastFrame = 99;
         r.frameRate = 10;
         r.colorFlag = 0;
       },
       [](SnapshotOptionsDialog& d) {
         EXPECT_EQ(TextOf(Frames(d).rateField), "10");
         EXPECT_EQ(TextOf(Frames(d).runningTime), "/sec   (0:10.0 minutes)");
         EXPECT_EQ(d.greyRadio->GetValue(), 1);
       },
       [](SnapshotOptionsDialog& d) { Frames(d).rateField->SetText("0"); },
       [](const ExportSettingsRecord& r) {
         EXPECT_EQ(r.frameRate, 1) << "at least 1";
         EXPECT_EQ(r.lastFrame, 99);
       }},
      {"Video for Windows...", kFormatVideoForWindows, typeid(VideoForWindowsOptionsDialog), tallRect, 30,
       [](ExportSettingsRecord& r) { r.frameRate = 15; },
       [](SnapshotOptionsDialog& d) {
         EXPECT_EQ(d.colorRadio, nullptr);
         EXPECT_EQ(d.depthPopUp, nullptr);
         EXPECT_NE(d.sizePopUp, nullptr);
       },
       [](SnapshotOptionsDialog& d) {
         // 20 is stored as 19, inside the 30-point walk; 5 would be 4, which lies before 19 and so
         // is raised to it.
         Frames(d).firstField->SetText("20");
         Frames(d).lastField->SetText("5");
       },
       [](const ExportSettingsRecord& r) {
         EXPECT_EQ(r.firstFrame, 19);
         EXPECT_EQ(r.lastFrame, 19) << "a last frame before the first becomes the first";
         EXPECT_EQ(r.frameRate, 15);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each case, so a value stored by one format can't satisfy the checks of the
    // next.
    ExportSettingsRecord settings;
    c.record(settings);
    EXPECT_EQ(Run(c, settings), 1);
    c.stored(settings);
  }
}

TEST(RunningTimeTest, FramesAtTheRateInMinutesSecondsAndTenths) {
  EXPECT_EQ(RunningTimeText(0, 99, 10), "/sec   (0:10.0 minutes)");
  // Both ends of the range count: 1200 frames at 10 a second make 120 seconds, shown as 2:00.0.
  EXPECT_EQ(RunningTimeText(0, 1199, 10), "/sec   (2:00.0 minutes)");
  // 15 frames at 4 a second last 3.75 seconds, rounded to 3.8; the seconds get a leading zero
  // below 10.
  EXPECT_EQ(RunningTimeText(0, 14, 4), "/sec   (0:03.8 minutes)");
  // Once a record's rate of 0 divided by zero.
  EXPECT_EQ(RunningTimeText(0, 99, 0), RunningTimeText(0, 99, 1));
}

TEST(DepthPopUpTest, TheSixDepthsSelectTheirEntriesAndOthersNone) {
  LayerSession layer;  // a 32-bit colour display
  struct Case {
    std::int16_t depth, entry, selected;
  };
  // Depth 0 isn't kept: it selects entry 1 and reads back as 1. Depths 3 and 24 have no entry, so
  // the value is 0 and SelectedDepth gives back its second argument, -1.
  const Case cases[] = {{0, 1, 1},  {1, 1, 1},   {2, 2, 2},   {4, 3, 4},  {8, 4, 8},
                        {16, 5, 16}, {32, 6, 32}, {3, 0, -1}, {24, 0, -1}};
  for (const Case& c : cases) {
    DepthPopUp popUp;
    SelectDepth(popUp, c.depth);
    EXPECT_EQ(popUp.GetValue(), c.entry) << c.depth;
    EXPECT_EQ(SelectedDepth(popUp, -1), c.selected) << c.depth;
  }
}

}  // namespace
}  // namespace qc::testing
