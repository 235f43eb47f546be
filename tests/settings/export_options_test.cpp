// The export and import options: each format code's content with its title,
// size and heading, the view and fill-colour pop-ups, the DXF radios and
// boxes clicked as a user would, and Cancel storing nothing.
#include "settings/export_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "../framework/window_fixture.h"
#include "w16/controls.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

// Half a unit gives the direction tests a component that is not zero yet smaller than a whole one.
// With {kHalf, -FixedOne, 0} the x component must win although y is larger, which shows that the
// first non-zero component decides and not the largest.
constexpr Fixed kHalf = FixedOne / 2;

// The copy into a std::string lets EXPECT_EQ compare characters; two char pointers would be
// compared by address.
std::string TextOf(StaticTextItem* item) {
  char text[kItemTextBuffer];
  item->GetText(text, sizeof text);
  return text;
}

// Clicks the control of the shown options dialog whose text is given.
void ClickControl(ControlItem* item) {
  // A failed ASSERT returns from this helper and not from the callback that called it, so the
  // callback goes on and its later checks run without the click.
  ASSERT_NE(item, nullptr);
  ASSERT_FALSE(w16::IsNull(item->window));
  // The point lies just inside the control's window. Callers that look at the result of a click,
  // or that need it handled before the next one, do so in a further WhenIdle.
  w16::testing::MoveTo(item->window, 5, 5);
  w16::testing::Click();
}

// The button is found from outside, by the dialog's window class and the child's id, so the dialog
// has to be on the screen when this is called.
void ClickButton(int id) {
  const w16::HWND dialog = w16::testing::FindTopLevel("Quarle:WindoidProc");
  const w16::HWND button = w16::testing::FindChild(dialog, static_cast<w16::WORD>(id));
  ASSERT_FALSE(w16::IsNull(button));
  w16::testing::MoveTo(button, 5, 5);
  w16::testing::Click();
}

class ExportOptionsTest : public WindowTest {
 protected:
  // Runs the options of the format with `whileShown` as the user.
  std::int16_t Run(std::int16_t format, std::int16_t mode, std::function<void(FormatOptionsHost&)> whileShown) {
    // The host is handed to BuildFormatOptionList and no test touches it after that call returns.
    // The content and its items are therefore used just inside the callback.
    auto* host = new FormatOptionsHost();
    // The callback is registered first because BuildFormatOptionList does not return until the
    // dialog is closed. It must end in a click on OK or Cancel, directly or through a nested
    // WhenIdle. The function is captured by value and so does not depend on the parameter.
    w16::testing::WhenIdle([host, whileShown] {
      ASSERT_TRUE(host->content);
      whileShown(*host);
    });
    return BuildFormatOptionList(host, settings_, nullptr, format, mode);
  }

  // The tests set this record before Run and read it afterwards. GoogleTest builds a new fixture
  // for every test, so no values carry over from one to the next.
  ExportSettingsRecord settings_;
};

// Kind and mode together choose the content: kFormatDxf3D gives the export dialog in mode 1 and
// the import dialog in modes 0 and 2. Every case ends with Cancel, hence the expected result 0.
TEST_F(ExportOptionsTest, EachCodeShowsItsContentWithItsTitleSizeAndHeading) {
  struct Case {
    std::int16_t format, mode;
    // A type_info cannot be copied, so the case holds a reference. The objects typeid refers to
    // live until the program ends.
    const std::type_info& content;
    const char* title;
    ScreenRect size;
    const char* heading;
  };
  const Case cases[] = {
      {kFormatMacDraw, 1, typeid(MacDrawOptionsDialog), "Export Options", {0, 0, 217, 146}, "Export Options: MacDraw II"},
      {kFormatClarisCad, 1, typeid(ClarisCadOptionsDialog), "Export Options", {0, 0, 217, 146},
       "Export Options: Claris CAD"},
      {kFormatDxf2D, 1, typeid(Dxf2DOptionsDialog), "Export Options", {0, 0, 263, 211}, "Export Options: DXF 2D"},
      {kFormatDxf3D, 1, typeid(Dxf3DOptionsDialog), "Export Options", {0, 0, 263, 211}, "Export Options: DXF 3D"},
      {kFormatDxf3D, 0, typeid(DxfImportOptionsDialog), "Import Options", {0, 0, 240, 163}, "Import Options: DXF 3D"},
      {kFormatDxf3D, 2, typeid(DxfImportOptionsDialog), "Import Options", {0, 0, 240, 163}, "Import Options: DXF 3D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    EXPECT_EQ(Run(c.format, c.mode,
                  [&c](FormatOptionsHost& host) {
                    // On a reference to a polymorphic type, typeid gives the class of the object
                    // itself. The check is exact: a class derived from the expected one would fail
                    // it.
                    FormatOptionsDialog& content = *host.content;
                    EXPECT_EQ(typeid(content), c.content);
                    EXPECT_STREQ(content.GetTitle(), c.title);
                    ScreenRect size{};
                    content.GetDialogRect(&size);
                    EXPECT_EQ(size, c.size);
                    EXPECT_EQ(TextOf(content.heading), c.heading);
                    ClickButton(w16::IDCANCEL);
                  }),
              0);
  }
}

// The boxes start mixed, with box 0 off and box 1 on. The first round of clicks flips them and the
// second clicks those found off, so box 1 goes on, off, on. With all on the stored value is 1 + 2
// + 4 + 8 = 15.
TEST_F(ExportOptionsTest, TheImportBoxesClickedOffAndOnStoreAllFourBits) {
  settings_.dxfImportFlags = kDxfDiscardNonConvex;
  EXPECT_EQ(Run(kFormatDxf3D, 0,
                [](FormatOptionsHost& host) {
                  // A dynamic_cast to a reference throws std::bad_cast on the wrong dialog class,
                  // so no null check is needed.
                  auto& d = dynamic_cast<DxfImportOptionsDialog&>(*host.content);
                  EXPECT_EQ(d.boxes[0]->GetValue(), 0);
                  EXPECT_EQ(d.boxes[1]->GetValue(), 1);
                  for (CheckBoxItem* box : d.boxes) ClickControl(box);
                  // The first clicks must be handled before the values are read, or this round
                  // would judge the old state. Capturing d by reference is sound after the outer
                  // callback has returned, since d names the dialog object and not a local copy.
                  w16::testing::WhenIdle([&d] {
                    for (CheckBoxItem* box : d.boxes) {
                      if (box->GetValue() == 0) ClickControl(box);
                    }
                    // OK waits for one more idle round so that the second clicks reach their boxes
                    // before the dialog closes.
                    w16::testing::WhenIdle([] { ClickButton(w16::IDOK); });
                  });
                }),
            1);
  EXPECT_EQ(settings_.dxfImportFlags, 15);
}

// Each of the four settings starts at a value other than the one clicked, so a setting that was
// not stored would show: surface type 2 becomes 1, termination 2 becomes 3, and the two flags go
// from 1 to 0.
TEST_F(ExportOptionsTest, TheDxf3DExportStoresTheClickedSurfaceTypeAndTermination) {
  settings_.dxfSurfaceType = 2;
  settings_.lineTermination = 2;
  settings_.colorByObject = 1;
  settings_.useExtrusions = 1;
  EXPECT_EQ(Run(kFormatDxf3D, kDxf3DExportMode,
                [](FormatOptionsHost& host) {
                  auto& d = dynamic_cast<Dxf3DOptionsDialog&>(*host.content);
                  EXPECT_EQ(d.polylineRadio->GetValue(), 1);
                  EXPECT_EQ(d.pcRadio->GetValue(), 1);
                  EXPECT_EQ(d.byObjectRadio->GetValue(), 1);
                  EXPECT_EQ(d.extrusionsBox->GetValue(), 1);
                  // The focus starts on the radio that the stored surface type selected.
                  EXPECT_EQ(d.focusItem, d.polylineRadio);
                  ClickControl(d.faceRadio);
                  ClickControl(d.unixRadio);
                  ClickControl(d.byLayerRadio);
                  ClickControl(d.extrusionsBox);
                  // Nothing clicked these two radios. They must have gone off because another
                  // radio of their group was clicked, which can be seen once the clicks are
                  // handled.
                  w16::testing::WhenIdle([&d] {
                    EXPECT_EQ(d.polylineRadio->GetValue(), 0);
                    EXPECT_EQ(d.pcRadio->GetValue(), 0);
                    ClickButton(w16::IDOK);
                  });
                }),
            1);
  EXPECT_EQ(settings_.dxfSurfaceType, 1);
  EXPECT_EQ(settings_.lineTermination, 3);
  EXPECT_EQ(settings_.colorByObject, 0);
  EXPECT_EQ(settings_.useExtrusions, 0);
}

TEST_F(ExportOptionsTest, ChangesThenCancelStoreNothing) {
  // This is a copy by value, so it keeps the old settings whatever the dialog does to the record.
  const ExportSettingsRecord before = settings_;
  EXPECT_EQ(Run(kFormatMacDraw, 1,
                [](FormatOptionsHost& host) {
                  auto& d = dynamic_cast<MacDrawOptionsDialog&>(*host.content);
                  d.viewPopUp->SetValue(6);
                  d.fillPopUp->SetValue(3);
                  ClickControl(d.blackFrameBox);
                  // Cancel comes a round later, when the click on the box has been handled. The
                  // dialog then really holds changes that must be dropped.
                  w16::testing::WhenIdle([] { ClickButton(w16::IDCANCEL); });
                }),
            0);
  EXPECT_EQ(settings_.viewDirection, before.viewDirection);
  EXPECT_EQ(settings_.fillColor, before.fillColor);
  EXPECT_EQ(settings_.blackFrame, before.blackFrame);
}

// The stored axis {0, 0, FixedOne} selects entry 1 on the way in, and entry 3 must come back as
// {0, -FixedOne, 0} on the way out. The one click turns the frame box from 1 to 0.
TEST_F(ExportOptionsTest, The2DExportsStoreTheViewFillAndFrame) {
  settings_.viewDirection = {0, 0, FixedOne};
  settings_.fillColor = 2;
  settings_.blackFrame = 1;
  EXPECT_EQ(Run(kFormatClarisCad, 1,
                [](FormatOptionsHost& host) {
                  auto& d = dynamic_cast<ClarisCadOptionsDialog&>(*host.content);
                  EXPECT_EQ(d.viewPopUp->GetValue(), 1);  // "Top"
                  EXPECT_EQ(d.fillPopUp->GetValue(), 2);  // "Object"
                  d.viewPopUp->SetValue(3);               // "Front"
                  d.fillPopUp->SetValue(1);               // "None"
                  ClickControl(d.blackFrameBox);
                  w16::testing::WhenIdle([] { ClickButton(w16::IDOK); });
                }),
            1);
  // The extra parentheses are needed because the preprocessor would otherwise split the braced
  // list at its commas into several macro arguments.
  EXPECT_EQ(settings_.viewDirection, (FixedVector3{0, -FixedOne, 0}));
  EXPECT_EQ(settings_.fillColor, 1);
  EXPECT_EQ(settings_.blackFrame, 0);
}

TEST_F(ExportOptionsTest, NoTerminationRadioKeepsTheTerminationAndTheViewPopUpTakesTheFocus) {
  settings_.lineTermination = 9;  // selects no radio
  // The x component is not zero, so entry 6 is selected. OK then writes that entry's axis,
  // {FixedOne, 0, 0}, although the user changed nothing: a slanted direction does not survive an
  // OK.
  settings_.viewDirection = {kHalf, -FixedOne, 0};
  EXPECT_EQ(Run(kFormatDxf2D, 1,
                [](FormatOptionsHost& host) {
                  auto& d = dynamic_cast<Dxf2DOptionsDialog&>(*host.content);
                  // With no termination radio selected, the focus goes to the view pop-up.
                  EXPECT_EQ(d.focusItem, d.viewPopUp);
                  EXPECT_EQ(d.viewPopUp->GetValue(), 6);  // "Right"
                  for (RadioButtonItem* radio : {d.macintoshRadio, d.pcRadio, d.unixRadio}) EXPECT_EQ(radio->GetValue(), 0);
                  ClickButton(w16::IDOK);
                }),
            1);
  // No radio was on when OK was clicked, so the termination keeps its 9 and is not replaced by a
  // default.
  EXPECT_EQ(settings_.lineTermination, 9);
  EXPECT_EQ(settings_.viewDirection, (FixedVector3{FixedOne, 0, 0}));
}

TEST(ViewPopUpTest, TheFirstNonZeroComponentChoosesTheViewAndEachViewStoresItsAxis) {
  // This test has no window fixture and opens its own session. Declared before the pop-ups, the
  // session is destroyed after them.
  LayerSession layer;
  struct Case {
    FixedVector3 direction;
    std::int16_t entry;  // 1 Top, 2 Bottom, 3 Front, 4 Back, 5 Left, 6 Right
    FixedVector3 stored;
  };
  // The sign of the first non-zero component picks one of two opposite views and its size does not
  // matter: an x of -1 beats two whole units and gives entry 5, and a z of 1 is enough for entry
  // 1. A zero vector ends at entry 2, as its z is not above zero.
  const Case cases[] = {
      {{0, 0, 0}, 2, {0, 0, -FixedOne}},
      {{kHalf, -FixedOne, 0}, 6, {FixedOne, 0, 0}},
      {{-1, FixedOne, FixedOne}, 5, {-FixedOne, 0, 0}},
      {{0, kHalf, -FixedOne}, 4, {0, FixedOne, 0}},
      {{0, -kHalf, FixedOne}, 3, {0, -FixedOne, 0}},
      {{0, 0, 1}, 1, {0, 0, FixedOne}},
      {{0, 0, -kHalf}, 2, {0, 0, -FixedOne}},
  };
  for (const Case& c : cases) {
    ViewPopUp popUp;
    SelectViewDirection(popUp, c.direction);
    EXPECT_EQ(popUp.GetValue(), c.entry) << c.entry;
    FixedVector3 stored{};
    StoreViewDirection(popUp, &stored);
    EXPECT_EQ(stored, c.stored) << c.entry;
  }
  // Value 0 means that no entry is chosen, and storing must then leave the target alone. {1, 2, 3}
  // is not the axis of any view, so a write would be noticed.
  ViewPopUp none;
  none.SetValue(0);
  FixedVector3 kept{1, 2, 3};
  StoreViewDirection(none, &kept);
  EXPECT_EQ(kept, (FixedVector3{1, 2, 3}));
}

TEST(FillColorPopUpTest, TheThreeFillColoursAreItsEntriesAndNoChoiceKeepsTheValue) {
  LayerSession layer;
  // The range goes one step past the known fills on both sides: 0 and 4 must select nothing.
  for (std::int16_t fill = 0; fill <= 4; ++fill) {
    FillColorPopUp popUp;
    SelectFillColor(popUp, fill);
    const bool known = fill >= 1 && fill <= 3;
    EXPECT_EQ(popUp.GetValue(), known ? fill : 0) << fill;
    // The second argument is returned when nothing is chosen. As -7 is not a fill, it cannot be
    // mistaken for a selected entry.
    EXPECT_EQ(SelectedFillColor(popUp, -7), known ? fill : -7) << fill;
  }
}

}  // namespace
}  // namespace qc::testing
