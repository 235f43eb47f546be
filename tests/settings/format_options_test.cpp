// The BMP snapshot options: the dialog set from the export settings, a typed
// width that turns the size to "Custom", OK storing and Cancel keeping the
// record, the size pop-up filling the fields, the depth pop-up's entries,
// and number fields read as decimal.
#include "settings/format_options.h"

#include <gtest/gtest.h>

#include <string>

#include "../framework/window_fixture.h"
#include "framework/drawing.h"
#include "framework/item_list.h"
#include "framework/typed_array.h"
#include "w16/controls.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

// This reads the text the item holds and not a parsed number, so a leading zero left in a field
// would be seen.
std::string FieldText(StaticTextItem* field) {
  char text[kItemTextBuffer];
  field->GetText(text, sizeof text);
  return text;
}

class FormatOptionsTest : public WindowTest {
 protected:
  void SetUp() override {
    // The base class goes first, so its setup is done before this fixture adds its own settings.
    WindowTest::SetUp();
    settings_.sizePreset = kSize640x480;
    // A frame of 123 by 45 differs from the 640 by 480 preset. Fields that were filled from the
    // wrong one of the two, or a custom frame overwritten by a preset, would show at once.
    settings_.customFrame = {0, 0, 123, 45};
    settings_.colorDepth = 8;
    settings_.colorFlag = 0;
    settings_.compression = 1;
  }
  // Runs the BMP options with `whileShown` as the user.
  std::int16_t Run(std::function<void(BmpOptionsDialog&)> whileShown, const Window* activeWindow = nullptr) {
    // The host goes to BuildFormatOptionList and is not used after that call. The callback is set
    // up before the call because the call lasts as long as the dialog is open.
    auto* host = new FormatOptionsHost();
    w16::testing::WhenIdle([host, whileShown] {
      ASSERT_TRUE(host->content);
      // The cast is unchecked. It holds because Run asks for kExportBmp; another format here would
      // need another content class.
      whileShown(static_cast<BmpOptionsDialog&>(*host->content));
    });
    return BuildFormatOptionList(host, settings_, activeWindow, kExportBmp, 1);
  }
  // Being static, this helper and TypeOver can be called from the callbacks without capturing the
  // fixture.
  static void ClickButton(int id) {
    const w16::HWND dialog = w16::testing::FindTopLevel("Quarle:WindoidProc");
    const w16::HWND button = w16::testing::FindChild(dialog, static_cast<w16::WORD>(id));
    ASSERT_FALSE(w16::IsNull(button));
    w16::testing::MoveTo(button, 5, 5);
    w16::testing::Click();
  }
  // Types over the field's text and leaves the field with Tab.
  static void TypeOver(EditTextItem* field, const std::string& text) {
    // The whole text is selected first so that typing replaces it; otherwise "400" would be added
    // to the "640" already there.
    EditItemSelectAll(field);
    w16::testing::Type(text);
    // Leaving the field is what applies the typed number. Callers look at the outcome in a nested
    // WhenIdle, after the keys have been handled.
    w16::testing::KeyDown(w16::VK_TAB);
    w16::testing::KeyUp(w16::VK_TAB);
  }

  ExportSettingsRecord settings_;
};

TEST_F(FormatOptionsTest, TheDialogShowsTheSettingsAndOkKeepsThem) {
  const ExportSettingsRecord before = settings_;
  EXPECT_EQ(Run([](BmpOptionsDialog& d) {
              EXPECT_EQ(SelectedSizePreset(*d.sizePopUp), kSize640x480);
              EXPECT_EQ(FieldText(d.widthField), "640");
              EXPECT_EQ(FieldText(d.heightField), "480");
              EXPECT_EQ(SelectedDepth(*d.depthPopUp, -1), 8);
              // The box is the reverse of the stored flag: a colorFlag of 0 shows as a ticked grey
              // box.
              EXPECT_EQ(d.greyBox->GetValue(), 1);
              EXPECT_EQ(d.compressionOn->GetValue(), 1);
              EXPECT_EQ(d.compressionOff->GetValue(), 0);
              EXPECT_EQ(FieldText(d.heading), "Snapshot Options: BMP...");
              ClickButton(w16::IDOK);
            }),
            1);
  EXPECT_EQ(settings_.sizePreset, before.sizePreset);
  // The fields showed 640 and 480, yet the custom frame must still be 123 by 45: with a preset
  // selected, OK does not copy the fields into it.
  EXPECT_EQ(settings_.customFrame, before.customFrame);
  EXPECT_EQ(settings_.colorDepth, 8);
  EXPECT_EQ(settings_.colorFlag, 0);
  EXPECT_EQ(settings_.compression, 1);
  // By the time the call returns, the dialog's window must be gone.
  EXPECT_TRUE(w16::IsNull(w16::testing::FindTopLevel("Quarle:WindoidProc")));
}

TEST_F(FormatOptionsTest, ATypedWidthTurnsTheSizeToCustomAndOkStoresTheFrame) {
  EXPECT_EQ(Run([](BmpOptionsDialog& d) {
              TypeOver(d.widthField, "400");
              w16::testing::WhenIdle([&d] {
                EXPECT_EQ(SelectedSizePreset(*d.sizePopUp), kSizeCustom);
                // The pop-up's value is the entry's position in the list, which is not the same
                // thing as the preset constant that SelectedSizePreset returns.
                EXPECT_EQ(d.sizePopUp->GetValue(), 7);  // the "Custom" entry
                EXPECT_EQ(FieldText(d.widthField), "400");
                EXPECT_EQ(FieldText(d.heightField), "480");
                ClickButton(w16::IDOK);
              });
            }),
            1);
  EXPECT_EQ(settings_.sizePreset, kSizeCustom);
  // Just the width was typed. The height of 480 is the one the preset had put in its field, not
  // the 45 of the old custom frame.
  EXPECT_EQ(settings_.customFrame, (ScreenRect{0, 0, 400, 480}));
}

TEST_F(FormatOptionsTest, CancelKeepsTheRecordEvenAfterAFieldWasApplied) {
  // Once a field's commit stored into the document's record at once.
  const ExportSettingsRecord before = settings_;
  EXPECT_EQ(Run([](BmpOptionsDialog& d) {
              TypeOver(d.widthField, "0400");
              w16::testing::WhenIdle([&d] {
                // Read as octal, "0400" would be 256. The rewritten text also proves that the
                // field was applied before Cancel, so the checks on the record below mean
                // something.
                EXPECT_EQ(FieldText(d.widthField), "400");  // decimal, not octal
                ClickButton(w16::IDCANCEL);
              });
            }),
            0);
  EXPECT_EQ(settings_.sizePreset, before.sizePreset);
  EXPECT_EQ(settings_.customFrame, before.customFrame);
}

TEST_F(FormatOptionsTest, ChoosingAPresetWritesItsSizeAndCustomKeepsTheFields) {
  EXPECT_EQ(Run([](BmpOptionsDialog& d) {
              d.sizePopUp->SetValue(3);  // "800x600"
              // SetValue picks the entry and Click then makes the pop-up act on it, which is when
              // the two fields are filled. The depth pop-up and the boxes below need no Click, as
              // their values are stored at OK.
              d.sizePopUp->Click();
              EXPECT_EQ(FieldText(d.widthField), "800");
              EXPECT_EQ(FieldText(d.heightField), "600");
              // Going to "Custom" leaves the 800 and 600 in place and does not bring back the
              // stored 123 by 45, so the preset's size becomes the custom frame.
              d.sizePopUp->SetValue(7);  // "Custom"
              d.sizePopUp->Click();
              EXPECT_EQ(FieldText(d.widthField), "800");
              EXPECT_EQ(FieldText(d.heightField), "600");
              d.depthPopUp->SetValue(4);  // "Millions"
              d.greyBox->SetValue(0);
              // Both radios are set here, since no click takes place that would switch the other
              // one off.
              d.compressionOn->SetValue(0);
              d.compressionOff->SetValue(1);
              ClickButton(w16::IDOK);
            }),
            1);
  EXPECT_EQ(settings_.sizePreset, kSizeCustom);
  EXPECT_EQ(settings_.customFrame, (ScreenRect{0, 0, 800, 600}));
  // Entry 4 is stored as depth 32, and the cleared grey box as a colorFlag of 1.
  EXPECT_EQ(settings_.colorDepth, 32);
  EXPECT_EQ(settings_.colorFlag, 1);
  EXPECT_EQ(settings_.compression, 0);
}

TEST_F(FormatOptionsTest, TheWindowSizeIsTheActiveWindowsClientArea) {
  Window* view = MakeWindow(kDocumentWindowStyle, {20, 20, 320, 220});
  // The client area is asked for and not worked out from the 300 by 200 window rectangle, as
  // borders and title take a share of it. GetClientRect puts the origin at 0, 0, so right and
  // bottom are the width and the height.
  w16::RECT client{};
  w16::GetClientRect(view->handle, &client);
  settings_.sizePreset = kSizeWindow;
  EXPECT_EQ(Run(
                [&client](BmpOptionsDialog& d) {
                  EXPECT_EQ(SelectedSizePreset(*d.sizePopUp), kSizeWindow);
                  EXPECT_EQ(FieldText(d.widthField), std::to_string(client.right));
                  EXPECT_EQ(FieldText(d.heightField), std::to_string(client.bottom));
                  ClickButton(w16::IDOK);
                },
                view),
            1);
  EXPECT_EQ(settings_.sizePreset, kSizeWindow);
  // The window outlives the dialog, which needed it as its active window, and is destroyed here by
  // the test that made it.
  WindowDestroy(view);
}

// How far above a label the items of its row may start.
constexpr int kRowReach = 8;

// A text's width in the item's font, on the screen.
int ShownWidth(const StaticTextItem& item) {
  const w16::HDC screen = w16::GetDC(w16::HWND{});
  // The text is measured through the current device context, so the screen's takes its place for a
  // moment. The old one is put back before the screen's is released, so that a released context is
  // not left current.
  const w16::HDC previous = CurrentDC();
  SetCurrentDC(screen);
  // The font goes into the current context, so this must come after SetCurrentDC and before
  // TextWidth.
  TextItemSelectFont(item);
  const int width = TextWidth(item.text.c_str(), 0, static_cast<int>(item.text.size()));
  SetCurrentDC(previous);
  w16::ReleaseDC(w16::HWND{}, screen);
  return width;
}

TEST_F(FormatOptionsTest, EveryLabelHoldsItsWholeTextAndTheItemsAfterItStartBeyondIt) {
  // The host is made here and not through Run because the test walks the host's item list, while
  // Run passes on just the content.
  auto* host = new FormatOptionsHost();
  w16::testing::WhenIdle([host] {
    std::vector<std::string> labels;
    const PaneItemList& items = *host->items;
    for (std::int32_t i = 0; i < ArrayCountOf(&items); ++i) {
      const DialogItem* item = ItemListAt(items, i);
      const auto* label = dynamic_cast<const StaticTextItem*>(item);
      // An edit field is a static text item too and has to be left out by its own class. Items
      // without text have nothing that could be cut.
      if (label == nullptr || dynamic_cast<const EditTextItem*>(item) != nullptr || label->text.empty()) continue;
      labels.push_back(label->text);
      SCOPED_TRACE(label->text);
      EXPECT_GE(label->rect.right - label->rect.left, ShownWidth(*label)) << "the text is cut";
      for (std::int32_t j = 0; j < ArrayCountOf(&items); ++j) {
        const ScreenRect& other = ItemListAt(items, j)->rect;
        // A pop-up's rectangle holds its dropped list: its top tells its row.
        const bool sameRow = other.top < label->rect.bottom && other.top > label->rect.top - kRowReach;
        // For a label from top 40 to bottom 56, items whose top is between 33 and 55 count as its
        // row. Those that start to the right of the label's left edge must start at or after its
        // right edge.
        if (j != i && sameRow && other.left > label->rect.left) {
          EXPECT_GE(other.left, label->rect.right) << j;
        }
      }
    }
    ScreenRect content{};
    host->content->GetDialogRect(&content);
    for (std::int32_t i = 0; i < ArrayCountOf(&items); ++i) EXPECT_LE(ItemListAt(items, i)->rect.right, content.right) << i;
    // The exact list guards the loop itself: if the casts matched nothing, the checks above would
    // pass without having tested a label. It also fixes the order of the labels.
    EXPECT_EQ(labels, (std::vector<std::string>{"Snapshot Options: BMP...", "Size:", "x", "Colors:", "Compression:"}));
    ClickButton(w16::IDCANCEL);
  });
  EXPECT_EQ(BuildFormatOptionList(host, settings_, nullptr, kExportBmp, 1), 0);
}

// No user is set up, since the call must return 0 without a dialog; a dialog that did appear would
// find nobody to close it.
TEST_F(FormatOptionsTest, FormatsWithoutOptionsShowNothing) {
  const ExportSettingsRecord before = settings_;
  EXPECT_EQ(BuildFormatOptionList(new FormatOptionsHost(), settings_, nullptr, 9, 1), 0);
  EXPECT_TRUE(w16::IsNull(w16::testing::FindTopLevel("Quarle:WindoidProc")));
  EXPECT_EQ(settings_.colorDepth, before.colorDepth);
}

TEST(BmpDepthPopUpTest, EveryDepthSelectsTheEntryThatHoldsIt) {
  LayerSession layer;  // a 32-bit colour display
  struct Case {
    std::int16_t depth;
    std::int16_t entry;     // 1 "B & W", 2 "16", 3 "256", 4 "Millions"
    std::int16_t selected;  // the depth OK stores
  };
  // A depth without an entry of its own goes up to the next one: 2 and 3 come back as 4, and 16
  // and 24 as 32. Depth 0 counts as 1. An OK can therefore change a stored depth that the user did
  // not touch.
  const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 4}, {3, 2, 4},   {4, 2, 4},
                        {8, 3, 8}, {16, 4, 32}, {24, 4, 32}, {32, 4, 32}};
  for (const Case& c : cases) {
    BmpDepthPopUp popUp;
    SelectBmpDepth(popUp, c.depth);
    EXPECT_EQ(popUp.GetValue(), c.entry) << c.depth;
    // The -1 would be returned if no entry were chosen, so it cannot pass for a real depth.
    EXPECT_EQ(SelectedBmpDepth(popUp, -1), c.selected) << c.depth;
  }
  BmpDepthPopUp none;
  none.SetValue(0);
  EXPECT_EQ(SelectedBmpDepth(none, 16), 16);  // no choice keeps the stored depth
}

TEST(NumberFieldTest, NumbersAreReadAsDecimal) {
  LayerSession layer;
  struct Case {
    const char* text;
    bool reads;
    std::int16_t value;
  };
  // "0640" tells the bases apart, since as octal it would be 416. Blanks in front and letters
  // after the digits are accepted, while text without digits fails. "99999" fails because it is
  // above 32767, the largest value of the 16-bit result.
  const Case cases[] = {{"640", true, 640},   {"0640", true, 640}, {" 12", true, 12}, {"-5", true, -5},
                        {"400x", true, 400},  {"abc", false, 0},   {"", false, 0},    {"99999", false, 0}};
  for (const Case& c : cases) {
    EditTextItem field;
    field.SetText(c.text);
    std::int16_t value = 0;
    EXPECT_EQ(ReadNumberField(field, &value), c.reads) << c.text;
    // The value is compared after a successful read alone; the test sets no rule for what a failed
    // read leaves in it.
    if (c.reads) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace qc::testing
