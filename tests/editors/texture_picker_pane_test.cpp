// The texture picker: its rows from the two lists, a press, move and
// release that picks an entry (nothing on the separator), the list scrolling
// on a short screen while the mouse is held below it, and its look at 32
// and 4 bits per pixel.
#include "editors/texture_picker_pane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../framework/window_fixture.h"
#include "framework/offscreen.h"
#include "framework/screen_services.h"
#include "model/textures/texture_manager.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

constexpr int kRow = kTexturePickerRowHeight;

w16::testing::SessionOptions Screen(w16::testing::ScreenFormat format) {
  w16::testing::SessionOptions options;
  options.format = format;
  return options;
}

// Texture entries in two tables, some with a striped picture (and so a
// thumbnail); the entries are marked in use by their user count alone.
class Textures {
 public:
  Textures() {
    EXPECT_EQ(CreateTextureManager(manager_), 0);
    SetTextureManager(&manager_);
  }
  ~Textures() {
    for (TextureEntry* entry : entries_) DestroyTextureEntry(entry);
    SetTextureManager(nullptr);
    DestroyTextureManager(manager_);
  }
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  TextureEntry* Add(TextureTable& table, const char* name, bool inUse, const RGBColor* stripe = nullptr) {
    TextureEntry* entry = NewTextureEntry(table);
    EXPECT_NE(entry, nullptr);
    SetTextureEntryName(*entry, name);
    entry->userCount = inUse ? 1 : 0;
    if (stripe != nullptr) {
      const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
      Q_Offscreen picture;
      EXPECT_EQ(OffscreenCreate(picture, {0, 0, 32, 32}, 32, &white, nullptr), 0);
      for (std::int16_t y = 0; y < 32; ++y)
        for (std::int16_t x = 0; x < 32; ++x) picture.SetPixel(x, y, (x / 8) % 2 == 0 ? *stripe : white);
      EXPECT_EQ(AttachPortImage(*entry), 0);
      EXPECT_EQ(SetTextureImageFromPort(*entry, &picture), 0);
      EXPECT_EQ(MakeTextureThumbnail(*entry, &picture), 0);
    }
    entries_.push_back(entry);
    return entry;
  }

  TextureTable document;  // shown by its entries in use
  TextureTable shared;    // shown whole

 private:
  TextureManager manager_;
  std::vector<TextureEntry*> entries_;
};

TexturePickerPane* NewPicker(const TextureTable* first, const TextureTable* second, const TextureEntry* current) {
  auto* pane = new TexturePickerPane;
  pane->Init(0);
  SetTexturePickerLists(*pane, nullptr, first, second, current);
  return pane;
}

class TexturePickerTest : public WindowTest {
 protected:
  TexturePickerTest() : WindowTest(Screen(w16::testing::ScreenFormat::Rgb32)) {}
  explicit TexturePickerTest(const w16::testing::SessionOptions& options) : WindowTest(options) {}

  void SetUp() override {
    WindowTest::SetUp();
    textures_ = std::make_unique<Textures>();
  }
  void TearDown() override {
    if (window_ != nullptr) WindowDestroy(window_);
    delete picker_;
    textures_.reset();
    WindowTest::TearDown();
  }
  // A window with a pane whose press opens the picker there.
  void OpenOnPress() {
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 320, 220});
    opener_ = AddRecordingPane(*window_, {0, 0, 200, 150});
    opener_->onMouseDown = [this](ScreenPoint p) { result_ = RunTexturePicker(*picker_, p); };
  }
  // Presses at the opener's (10, 10), where the picker opens, and moves to
  // the picker's point given.
  // Returns the picker's origin on the screen: the press, or higher where
  // the picker would reach below the screen.
  w16::POINT PressAndMoveTo(int x, int y) {
    w16::POINT origin{10, 10};
    w16::ClientToScreen(opener_->childWindow, &origin);
    ScreenRect screen{};
    GetScreenRect(&screen);
    const std::int16_t first = picker_->firstRow;
    const ScreenRect shown = LayOutTexturePicker(*picker_, screen);
    picker_->firstRow = first;
    // The pop-up's window is a pixel larger than the pane.
    origin.y = std::min<int>(origin.y, screen.bottom - (shown.bottom + 1));
    w16::testing::MoveTo(opener_->childWindow, 10, 10);
    w16::testing::Press();
    w16::testing::MoveTo(origin.x + x, origin.y + y);
    return origin;
  }
  // A point in the row's name box, for a picker scrolled to `first`.
  static int RowY(int row, int first = 0) { return 6 + 2 + kRow * (row - first) + kRow / 2; }

  std::unique_ptr<Textures> textures_;
  TexturePickerPane* picker_ = nullptr;
  Window* window_ = nullptr;
  RecordingPane* opener_ = nullptr;
  std::int16_t result_ = -1;
};

TEST_F(TexturePickerTest, TheRowsAreNoTextureTheEntriesInUseTheSeparatorAndTheSecondList) {
  picker_ = NewPicker(nullptr, nullptr, nullptr);
  EXPECT_EQ(TexturePickerRowCount(*picker_), 2) << "\"No Texture\" and the separator";
  const ScreenRect whole = LayOutTexturePicker(*picker_, {0, 0, 640, 480});
  EXPECT_EQ(picker_->visibleRows, 2);
  EXPECT_EQ(picker_->listRect, (ScreenRect{0, 6, 192, 6 + 2 * kRow + 4}));
  EXPECT_EQ(whole, (ScreenRect{0, 0, 192, 6 + 2 * kRow + 4 + 7}));
  EXPECT_EQ(picker_->upArrow, (ScreenRect{180, 2, 190, 8}));
  EXPECT_EQ(picker_->downArrow, (ScreenRect{180, static_cast<std::int16_t>(whole.bottom - 8), 190,
                                            static_cast<std::int16_t>(whole.bottom - 2)}));
  delete picker_;

  textures_->Add(textures_->document, "Unused", false);
  TextureEntry* brick = textures_->Add(textures_->document, "Brick", true);
  TextureEntry* plank = textures_->Add(textures_->document, "Plank", true);
  TextureEntry* stone = textures_->Add(textures_->shared, "Stone", false);
  picker_ = NewPicker(&textures_->document, &textures_->shared, nullptr);
  EXPECT_EQ(TexturePickerRowCount(*picker_), 5);
  EXPECT_EQ(TexturePickerRowCount(*picker_), 5) << "counted afresh, not appended";
  LayOutTexturePicker(*picker_, {0, 0, 640, 480});
  struct Case {
    int row;
    std::int16_t result;
    TextureEntry* picked;
  };
  for (const Case c : {Case{0, 1, nullptr}, Case{1, 1, brick}, Case{2, 1, plank}, Case{3, 0, nullptr},
                       Case{4, 1, stone}}) {
    SCOPED_TRACE(c.row);
    TrackTexturePicker(*picker_, {100, static_cast<std::int16_t>(RowY(c.row))});
    EXPECT_EQ(FinishTexturePicker(*picker_), c.result);
    if (c.result == 1) {
      EXPECT_EQ(PickedTexture(*picker_), c.picked);
    }
  }
  // Leaving the rows takes the choice back.
  TrackTexturePicker(*picker_, {100, static_cast<std::int16_t>(RowY(1))});
  TrackTexturePicker(*picker_, {250, static_cast<std::int16_t>(RowY(1))});
  EXPECT_EQ(picker_->highlight, kNoHighlight);
  EXPECT_EQ(FinishTexturePicker(*picker_), 0);
}

TEST_F(TexturePickerTest, PressMoveToARowAndReleasePicksItsEntry) {
  textures_->Add(textures_->document, "Brick", true);
  TextureEntry* plank = textures_->Add(textures_->document, "Plank", true);
  textures_->Add(textures_->shared, "Stone", false);
  picker_ = NewPicker(&textures_->document, &textures_->shared, nullptr);
  OpenOnPress();
  PressAndMoveTo(100, RowY(2));
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(PickedTexture(*picker_), plank);
  EXPECT_TRUE(w16::IsNull(picker_->childWindow)) << "closed";
}

TEST_F(TexturePickerTest, AReleaseOverTheSeparatorPicksNothing) {
  textures_->Add(textures_->document, "Brick", true);
  textures_->Add(textures_->shared, "Stone", false);
  picker_ = NewPicker(&textures_->document, &textures_->shared, nullptr);
  OpenOnPress();
  PressAndMoveTo(100, RowY(2));
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(PickedTexture(*picker_), nullptr);
}

TEST_F(TexturePickerTest, HeldBelowAListTallerThanTheScreenItScrollsARowPerStepToTheEnd) {
  std::vector<TextureEntry*> shared;
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"})
    shared.push_back(textures_->Add(textures_->shared, name, false));
  picker_ = NewPicker(nullptr, &textures_->shared, nullptr);
  // (480 - 12) / 36 - 1 rows of the sixteen.
  LayOutTexturePicker(*picker_, {0, 0, 640, 480});
  ASSERT_EQ(picker_->visibleRows, 12);
  const ScreenPoint below{100, static_cast<std::int16_t>(picker_->listRect.bottom + 4)};
  for (int step = 1; step <= 4; ++step) {
    TrackTexturePicker(*picker_, below);
    EXPECT_EQ(picker_->firstRow, step);
  }
  TrackTexturePicker(*picker_, below);
  EXPECT_EQ(picker_->firstRow, 4) << "the last row is shown";
  TrackTexturePicker(*picker_, {100, static_cast<std::int16_t>(picker_->listRect.top - 4)});
  EXPECT_EQ(picker_->firstRow, 3);
  // Just below the list, within the reach of 3, nothing scrolls.
  TrackTexturePicker(*picker_, {100, static_cast<std::int16_t>(picker_->listRect.bottom + 2)});
  EXPECT_EQ(picker_->firstRow, 3);

  // Held below the shown picker, it scrolls to the end; the last row is N.
  picker_->firstRow = 0;
  OpenOnPress();
  const w16::POINT origin = PressAndMoveTo(100, picker_->listRect.bottom + 6);
  for (int i = 0; i < 20; ++i) w16::testing::Wait(20);
  w16::testing::MoveTo(origin.x + 100, origin.y + RowY(15, 4));
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(picker_->firstRow, 4);
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(PickedTexture(*picker_), shared.back());
}

// The picker in a window of its own, to be read back as drawn.
w16::testing::Image Drawn(TexturePickerPane& picker, Window*& window) {
  window = new Window();
  WindowCreate(*window, {0, 0, 192, 300}, "Picker", {50, 50}, {600, 440}, {0, 0}, kDocumentWindowStyle, kCloseDestroys);
  WindowShow(*window);
  LayOutTexturePicker(picker, {0, 0, 640, 480});
  AddPane(*window, &picker);
  w16::testing::Pump();
  return w16::testing::ReadWindow(picker.childWindow);
}

void AddLookTextures(Textures& textures) {
  const RGBColor red{0xFFFF, 0, 0}, blue{0, 0, 0xFFFF};
  textures.Add(textures.document, "Brick", true, &red);
  textures.Add(textures.document, "A texture of a very long name indeed", true);
  textures.Add(textures.shared, "Stone", false, &blue);
}

TEST_F(TexturePickerTest, LooksAsDrawnAt32Bits) {
  AddLookTextures(*textures_);
  picker_ = NewPicker(&textures_->document, &textures_->shared, TextureAt(textures_->shared, 0));
  w16::testing::ExpectImage(Drawn(*picker_, window_), "golden/texture_picker_32");
  RemovePane(*window_, picker_);
}

class FourBitPickerTest : public TexturePickerTest {
 protected:
  FourBitPickerTest() : TexturePickerTest(Screen(w16::testing::ScreenFormat::Packed4)) {}
};

TEST_F(FourBitPickerTest, LooksAsDrawnAt4Bits) {
  AddLookTextures(*textures_);
  picker_ = NewPicker(&textures_->document, &textures_->shared, nullptr);
  w16::testing::ExpectImage(Drawn(*picker_, window_), "golden/texture_picker_4");
  RemovePane(*window_, picker_);
}

}  // namespace
}  // namespace qc::testing
