// The light list: its rows' boxes, new and deleted lights, the key steps,
// the held press that picks a colour, and the one-light clipboard.
#include "editors/lighting/light_list_pane.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../walk_window/palette_fixture.h"
#include "framework/menu.h"
#include "framework/program_clipboard.h"
#include "framework/screen_services.h"
#include "framework/typed_values.h"
#include "framework/stream.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "walk_window/color_swatch_pane.h"
#include "w16/user.h"

namespace qc::testing {
namespace {

// The editor as the list sees it: its messages and its pending flag.
class RecordingEditor : public RecordingContent {
 public:
  // Keeps just the latest flag, so a test that runs several cases on one editor has to put pending
  // back to 0 before each of them.
  void SetModified(std::int16_t flag) override { pending = flag; }
  PreferenceSet* PreferenceSetOf() override { return preferences; }
  std::int16_t pending = 0;
  // Not owned. It stays null except in the colour test, which points it at a set of its own.
  PreferenceSet* preferences = nullptr;
};

// Reads the whole stream from offset 0, wherever its position was, and leaves it in read mode. An
// empty stream gives an empty vector without a transfer.
std::vector<std::uint8_t> Bytes(Stream& stream) {
  std::int32_t length = 0;
  static_cast<void>(stream.StreamGetLength(length));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  static_cast<void>(stream.StreamSetMode(kStreamRead));
  if (length > 0) static_cast<void>(stream.StreamTransferBytesAt(bytes.data(), length, 0));
  return bytes;
}

class LightListTest : public PalettePaneTest {
 protected:
  // Commands sent through the pane name no stream, so clipboard_ is installed as the program's
  // clipboard. What such a copy writes can then be read back with Bytes.
  void SetUp() override {
    PalettePaneTest::SetUp();
    editor_ = new RecordingEditor;
    editor_->Init(nullptr);
    pane_.Init(0);
    SetProgramClipboard(&clipboard_);
  }
  // The program's clipboard is taken away while clipboard_ still exists; the member dies with the
  // fixture, after TearDown, and the program would keep a pointer to it.
  void TearDown() override {
    SetProgramClipboard(nullptr);
    editor_->Destroy();
    PalettePaneTest::TearDown();
  }
  // The working copy with the given lights, shown by the pane.
  void Show(std::vector<Light> lights) {
    // The list takes copies, so the caller's lights stay apart from it. A failed append leaves
    // Show before the pane gets the list, but not the calling test, because ASSERT returns only
    // from the function it stands in.
    for (const Light& l : lights) ASSERT_GE(lights_->AppendLight(CopyLight(l)), 0);
    SetLightListLights(pane_, lights_.get(), editor_);
  }
  // An empty working copy, not yet shown.
  void Fresh() {
    // Cleared first, because the next line destroys the old list while the pane would still point
    // to it.
    pane_.lights = nullptr;
    lights_ = std::make_unique<LightList>();
  }
  // The cast is unchecked: i must name a row that the pane has now.
  LightListItem& Row(std::int32_t i) { return *static_cast<LightListItem*>(ListItemAt(pane_, i)); }

  RecordingEditor* editor_ = nullptr;
  LightListPane pane_;
  std::unique_ptr<LightList> lights_ = std::make_unique<LightList>();
  Stream clipboard_{kStreamWrite};
};

// An ambient light is one whose direction is all zero. The default colour equals a new light's,
// mid grey.
Light Ambient(RGBColor color = {0x8000, 0x8000, 0x8000}) {
  Light l;
  ClearLightDirection(l);
  l.color = color;
  return l;
}

TEST_F(LightListTest, RowBoxesChangeTheLightSetPendingAndReportTheClick) {
  struct Case {
    bool ambient;
    std::int16_t x;
    ShortVector3 direction;
    std::int16_t on;
    std::int16_t pending;
  };
  // The x values sit on the edges of the boxes. 0 and 13 turn the light off, 14 and 26 swap
  // directional and ambient, and 27, one pixel further, changes nothing. The light's kind must not
  // matter to the on box or to the rest of the row.
  for (const Case c : {Case{false, 0, {0, 0, 256}, 0, 1}, Case{false, 13, {0, 0, 256}, 0, 1},
                       Case{true, 5, {0, 0, 0}, 0, 1}, Case{false, 14, {0, 0, 0}, 1, 1},
                       Case{true, 26, {0, 0, kLightMadeDirectionalZ}, 1, 1}, Case{false, 27, {0, 0, 256}, 1, 0},
                       Case{true, 61, {0, 0, 0}, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << "ambient " << c.ambient << " x " << c.x);
    // One editor and one pane serve all the cases, so the list, the flag and the messages start
    // afresh; otherwise the count of one message below would fail from the second case on.
    Fresh();
    editor_->pending = 0;
    editor_->messages.clear();
    Show({c.ambient ? Ambient() : Light{}});
    const ScreenPoint at{c.x, 5};
    Row(0).ListItemClick(&at, 0);
    const Light& light = *lights_->LightAt(0);
    EXPECT_EQ(light.direction, c.direction);
    EXPECT_EQ(light.on, c.on);
    EXPECT_EQ(editor_->pending, c.pending);
    // The row's state and the single message are the same for every x, also at 27 and 61, where
    // the light keeps its values and pending stays 0.
    EXPECT_EQ(Row(0).state, 1);
    ASSERT_EQ(editor_->messages.size(), 1u);
    EXPECT_EQ(editor_->messages[0].kind, kNotifyLightSelection);
    EXPECT_EQ(editor_->messages[0].code, kCodeRowClicked);
  }
}

TEST_F(LightListTest, ANewLightIsLastSelectedOnAndDefault) {
  Show({Ambient()});
  EXPECT_EQ(pane_.selected, -1);
  // The 1 means success and is not the new light's index: on an empty list, where the index would
  // be 0, the copy test expects 1 as well.
  ASSERT_EQ(NewLight(pane_), 1);
  ASSERT_EQ(lights_->ArrayCount(), 2);
  const Light& light = *lights_->LightAt(1);
  EXPECT_EQ(light.direction, (ShortVector3{0, 0, 256}));
  EXPECT_EQ(light.color, (RGBColor{0x8000, 0x8000, 0x8000}));
  EXPECT_EQ(light.on, 1);
  EXPECT_EQ(light.parameter, 256);
  EXPECT_EQ(pane_.selected, 1);
  EXPECT_EQ(SelectedLight(pane_), &light);
  ASSERT_EQ(editor_->messages.size(), 1u);
  // The sender is the stored light itself, the same address SelectedLight gives, and code 0 sets
  // this message apart from a row click.
  EXPECT_EQ(editor_->messages[0].sender, &light);
  EXPECT_EQ(editor_->messages[0].code, 0);
}

TEST_F(LightListTest, AKeyStepOnlySelects) {
  Show({Light{}, Ambient()});
  ListSelect(pane_, 0);
  EXPECT_EQ(pane_.Key(w16::VK_DOWN, kStateRightOrCtrl), 1);
  EXPECT_EQ(pane_.selected, 1);
  EXPECT_EQ(pane_.Key(w16::VK_UP, kStateRightOrCtrl), 1);
  EXPECT_EQ(pane_.selected, 0);
  // Both lights start on and the second starts ambient, so a key step that also worked a row's box
  // would show here or in the direction below.
  for (std::int32_t i = 0; i < 2; ++i) EXPECT_EQ(lights_->LightAt(i)->on, 1);
  EXPECT_EQ(lights_->LightAt(1)->direction, (ShortVector3{0, 0, 0}));
  EXPECT_EQ(editor_->pending, 0);
  // The count takes in the ListSelect above, so selecting from code must stay silent for the two
  // keys to account for both messages.
  ASSERT_EQ(editor_->messages.size(), 2u);
  EXPECT_EQ(editor_->messages[1].code, kCodeRowClicked);
}

TEST_F(LightListTest, DeleteAndBackspaceDeleteTheSelectedLightAndSetPending) {
  for (const std::uint16_t key : {static_cast<std::uint16_t>(w16::VK_DELETE), static_cast<std::uint16_t>(kShortcutDel)}) {
    SCOPED_TRACE(key);
    Fresh();
    editor_->pending = 0;
    Show({Light{}, Ambient()});
    ListSelect(pane_, 1);
    // The refused key must also leave the list alone: the next call takes it from two lights to
    // one, which would fail had this one deleted a light.
    EXPECT_EQ(pane_.Key(key, kMouseButtonHeld), 0) << "not while a button is held";
    EXPECT_EQ(pane_.Key(key, 0), 1);
    ASSERT_EQ(lights_->ArrayCount(), 1);
    EXPECT_EQ(pane_.ListItemCount(), 1);
    // The last row, 1, is gone, so the selection falls back to row 0 and not to none.
    EXPECT_EQ(pane_.selected, 0);
    EXPECT_EQ(editor_->pending, 1);
  }
}

TEST_F(LightListTest, DeleteWithNothingSelectedDoesNothing) {
  Show({});
  EXPECT_EQ(DeleteLight(pane_), 0);
  Fresh();
  Show({Light{}});
  // There is a light but no selected row. The command still answers 1, which says that it was
  // taken and not that anything was deleted.
  EXPECT_EQ(pane_.Command(static_cast<std::int32_t>(FourCharCode("CLER")), 0), 1);
  EXPECT_EQ(lights_->ArrayCount(), 1);
  EXPECT_TRUE(editor_->messages.empty());
  EXPECT_EQ(editor_->pending, 0);
}

TEST_F(LightListTest, CopyOfANewLightWritesTheLightClipboard) {
  Show({});
  // The new light becomes the selected one, so the copy below needs no ListSelect.
  ASSERT_EQ(NewLight(pane_), 1);
  EXPECT_EQ(pane_.Command(static_cast<std::int32_t>(FourCharCode("COPY")), 0), 1);
  const std::vector<std::uint8_t> expected{
      'L', 'G', 'H', 'T', 0x01, 0x00, 0x00, 0x00, 'L', 'G', 'H', 'T', 0x00, 0x00, 0x00, 0x16,
      0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x80,
      0x80, 0x80, 0x00, 0x01, 0x00, 0x00, 'E', 'L', 'G', 'T', 0x00, 0x00, 0x00, 0x02, 0x00, 0x01};
  EXPECT_EQ(Bytes(clipboard_), expected);
}

TEST_F(LightListTest, CopyWithNoRowWritesCodeAndVersionOnlyAndPastesNothing) {
  Show({Light{}});
  // Without a selected row the copy is no error: it answers 0 and still replaces the clipboard
  // with the eight leading bytes.
  EXPECT_EQ(LightListEditCommand(pane_, FourCharCode("COPY"), clipboard_), 0);
  EXPECT_EQ(Bytes(clipboard_), (std::vector<std::uint8_t>{'L', 'G', 'H', 'T', 1, 0, 0, 0}));
  EXPECT_EQ(LightListEditCommand(pane_, FourCharCode("PAST"), clipboard_), 0);
  EXPECT_EQ(lights_->ArrayCount(), 1);
  // The paste adds no light yet still asks the editor to apply, and the copy before it sent
  // nothing.
  ASSERT_EQ(editor_->messages.size(), 1u);
  EXPECT_EQ(editor_->messages[0].kind, kNotifyLightApply);
  EXPECT_EQ(editor_->messages[0].code, kCodeLightsPasted);
}

TEST_F(LightListTest, DuplicateAddsAnEqualLightAndAsksToApply) {
  // The clipboard keeps a channel's high byte.
  Light red = Ambient({0xC000, 0, 0x4000});
  // Off and -3 differ from the 1 and 256 of a new light, so a duplicate that fell back on the
  // defaults would be caught; the negative value also checks that the sign survives.
  red.on = 0;
  red.parameter = -3;
  Show({red});
  ListSelect(pane_, 0);
  EXPECT_EQ(pane_.Command(static_cast<std::int32_t>(FourCharCode("DUPL")), 0), 1);
  ASSERT_EQ(lights_->ArrayCount(), 2);
  const Light& copy = *lights_->LightAt(1);
  EXPECT_EQ(copy.direction, red.direction);
  EXPECT_EQ(copy.color, red.color);
  EXPECT_EQ(copy.on, 0);
  EXPECT_EQ(copy.parameter, -3);
  EXPECT_EQ(pane_.selected, 1);
  EXPECT_EQ(editor_->messages.back().code, kCodeLightsPasted);
}

TEST_F(LightListTest, CutCopiesAndDeletesWithPendingSet) {
  Show({Light{}, Ambient()});
  ListSelect(pane_, 1);
  EXPECT_EQ(LightListEditCommand(pane_, FourCharCode("CUTT"), clipboard_), 0);
  EXPECT_EQ(lights_->ArrayCount(), 1);
  EXPECT_EQ(editor_->pending, 1);
  // The full length of a one-light clipboard, as in the copy test. A cut that deleted before it
  // copied would leave only eight bytes.
  EXPECT_EQ(Bytes(clipboard_).size(), 48u);
}

TEST_F(LightListTest, PasteReadsWholeChunksOnlyAndSkipsOthers) {
  Show({});
  // Another editor's clipboard, then a light cut short.
  clipboard_.StreamReset(kStreamWrite);
  // Tag, version and chunk are all well formed, so the paste below is turned down for the foreign
  // code and not for damage. It answers 0 all the same.
  ASSERT_EQ(TransferOrCheckTag(clipboard_, FourCharCode("FEAT")), 0);
  ASSERT_EQ(TransferStreamVersion(clipboard_), 0);
  ASSERT_EQ(clipboard_.StreamBeginWriteChunk(FourCharCode("FEAT")), 0);
  std::int16_t word = 7;
  ASSERT_EQ(clipboard_.StreamTransferValue(&word, 2), 0);
  ASSERT_EQ(clipboard_.StreamEndChunk(), 0);
  EXPECT_EQ(LightListEditCommand(pane_, FourCharCode("PAST"), clipboard_), 0);
  EXPECT_EQ(lights_->ArrayCount(), 0);

  ASSERT_EQ(NewLight(pane_), 1);
  ASSERT_EQ(LightListEditCommand(pane_, FourCharCode("COPY"), clipboard_), 0);
  // The second tag starts at byte 38, so 40 bytes keep the whole first chunk and two bytes of the
  // next. The light is still pasted, and it is on.
  ASSERT_EQ(clipboard_.StreamSetLength(40), 0);  // the "ELGT" chunk cut
  ASSERT_EQ(LightListEditCommand(pane_, FourCharCode("PAST"), clipboard_), 0);
  ASSERT_EQ(lights_->ArrayCount(), 2);
  EXPECT_EQ(lights_->LightAt(1)->on, 1);
  // Now the cut falls inside the light's own chunk. Nothing is added and the count stays at 2,
  // still without an error.
  ASSERT_EQ(clipboard_.StreamSetLength(20), 0);  // the "LGHT" chunk cut
  ASSERT_EQ(LightListEditCommand(pane_, FourCharCode("PAST"), clipboard_), 0);
  EXPECT_EQ(lights_->ArrayCount(), 2);
}

TEST_F(LightListTest, UndoIsTakenAndDoesNothing) {
  Show({Light{}});
  EXPECT_EQ(pane_.Command(static_cast<std::int32_t>(FourCharCode("UNDO")), 0), 1);
  EXPECT_EQ(lights_->ArrayCount(), 1);
  EXPECT_TRUE(editor_->messages.empty());
}

// The picker answers red, once, and may not be opened again while open.
std::int16_t PickRed(ColorPicker&, ScreenPoint, RGBColor* colour, const ScreenRect&) {
  *colour = {0xFFFF, 0, 0};
  // Answers that a colour was chosen; the colour itself goes back through the pointer.
  return 1;
}

TEST_F(LightListTest, AHeldRowPicksTheLightsColour) {
  PreferenceSet set;
  ASSERT_EQ(MakePreferenceSet(set), 0);
  editor_->preferences = &set;
  SetSwatchPickerRunner(&PickRed);
  Show({Light{}});
  // The same press is made twice, first with no row selected. The runner would answer red at once,
  // so the grey that remains shows that the pane did not take a colour.
  pane_.LayerListItemMenu({20, 5}, 0);
  EXPECT_EQ(lights_->LightAt(0)->color, (RGBColor{0x8000, 0x8000, 0x8000})) << "no row selected";
  ListSelect(pane_, 0);
  pane_.LayerListItemMenu({20, 5}, 0);
  EXPECT_EQ(lights_->LightAt(0)->color, (RGBColor{0xFFFF, 0, 0}));
  EXPECT_EQ(editor_->pending, 1);
  ASSERT_FALSE(editor_->messages.empty());
  EXPECT_EQ(editor_->messages.back().code, 0);
  // The runner is set for the whole program and would otherwise stay in place for later tests.
  SetSwatchPickerRunner(nullptr);
}

}  // namespace
}  // namespace qc::testing
