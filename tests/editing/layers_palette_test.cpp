// The layer lists: the owner's notifications and layout, the held press that
// opens a list's item menu, and the layers palette: its current layer, new
// and deleted layers, the check before an object is made, its rows as they
// look, and the document's array it shows without owning it.
#include "editing/layers_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../walk_window/palette_fixture.h"
#include "framework/dialog_item.h"
#include "framework/item_list.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "framework/window_classes.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

using w16::testing::ExpectImage;

// Drives a layers palette in a live window and reads the results back from the array of layers it
// shows. The fixture owns that array and also a recording content, which acts as the palette's
// owner: it says where the pane goes and keeps the notifications it gets. A test adds layers,
// shows the palette, acts on it, then compares names and states. A dialog holds up the call that
// opens it, so the script that answers it has to be queued before that call.
constexpr ScreenRect kListPlace{10, 10, 130, 92};

// The text of the dialog that waits now.
std::string WaitingText() {
  // Without a dialog, a first pane, an item list or a static text the result is an empty string,
  // so the caller sees a wrong text instead of a crash.
  Window* dialog = WindowFromHandle(w16::testing::FindTopLevel(kWindoidClass));
  Pane* pane = dialog != nullptr ? WindowPaneAt(*dialog, 0) : nullptr;
  if (pane == nullptr || pane->items == nullptr) return "";
  // The cast gives null for items of other types, which skips them; the first static text in the
  // list wins.
  for (std::int32_t i = 0; i < pane->items->ArrayCount(); ++i)
    if (auto* text = dynamic_cast<StaticTextItem*>(ItemListAt(*pane->items, i))) return text->text;
  return "";
}

// When a dialog next waits: its text is kept, then the script runs.
void WhenDialog(std::vector<std::string>* shown, std::function<void()> script) {
  // The script runs while the test is still inside the call that opened the dialog. The vector is
  // held by pointer and must outlive that call; the script is held by copy.
  w16::testing::WhenIdle([shown, script] {
    shown->push_back(WaitingText());
    script();
  });
}

// Tells the button's parent of a click instead of moving the mouse there. A failed ASSERT leaves
// only this helper, not the test that queued it.
void PressButton(int id) {
  const w16::HWND button = w16::testing::FindChild(w16::testing::FindTopLevel(kWindoidClass), static_cast<w16::WORD>(id));
  ASSERT_FALSE(w16::IsNull(button)) << w16::testing::DescribeWindows();
  // The 16-bit message layout: the id goes in wParam, the button's handle in the low word of
  // lParam and the notification code in the high word.
  w16::SendMessage(w16::GetParent(button), w16::WM_COMMAND, static_cast<w16::WPARAM>(id),
                   w16::MAKELONG(w16::HandleWord(button), w16::BN_CLICKED));
}

// A layer list whose item menu records its calls.
class MenuLayerList : public LayerListPane {
 public:
  // One entry for each call, so the length of the list tells how often the menu was opened.
  void LayerListItemMenu(ScreenPoint point, std::int32_t) override { menus.push_back(point); }
  std::vector<ScreenPoint> menus;
};

// A document's layers as the document owns them.
class LayersPaletteTest : public PalettePaneTest {
 protected:
  // The rectangle has to be known to the content before a palette is added to the window, because
  // the palette asks its owner for its place.
  void SetUp() override {
    PalettePaneTest::SetUp();
    content_->rects[kLayerListPaneKind] = kListPlace;
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 220, 140});
  }
  // The window goes first, while the content and the layers its panes point to are still alive;
  // both are members and end after TearDown.
  void TearDown() override {
    WindowDestroy(window_);
    PalettePaneTest::TearDown();
  }
  // The name is set by the record's initialisation, and flags and colour are written after it so
  // that they override its values. The layer belongs to the array; a test may change it through
  // the returned pointer but must not delete it.
  LayerListItem* AddLayer(const char* name, std::uint16_t flags = kNewLayerFlags, RGBColor color = {0, 0, 0}) {
    auto* layer = new LayerListItem();
    InitLayerRecord(*layer, name);
    layer->flags = flags;
    layer->color = color;
    // The array's elements are pointers, so it is given the address of the pointer. A negative
    // result means the append failed.
    EXPECT_GE(layers_->ArrayAppend(&layer), 0);
    return layer;
  }
  // The palette shown in the window with the document's layers.
  LayersPalette* ShowPalette() {
    // Layers and owner are set before the pane is added, so it has both when it asks for its place
    // and first paints. The window destroys the palette, and Pump lets the waiting messages run
    // before the test goes on.
    auto* palette = new LayersPalette();
    palette->Init(0);
    LayerListSetItems(*palette, layers_.get());
    palette->LayerListSetOwner(content_.get());
    AddPane(*window_, palette);
    w16::testing::Pump();
    return palette;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < ArrayCountOf(layers_); ++i) out.push_back(PointerAt<LayerListItem>(layers_, i)->name);
    return out;
  }
  // The state is kept in the layer records themselves: 1 for the current row, 0 for the others.
  std::vector<std::int16_t> States() const {
    std::vector<std::int16_t> out;
    for (std::int32_t i = 0; i < ArrayCountOf(layers_); ++i)
      out.push_back(ListItemState(*PointerAt<LayerListItem>(layers_, i)));
    return out;
  }

  RecordingContentPtr content_ = NewRecordingContent();
  // Declared before the window's destruction in TearDown runs: the document's
  // array outlives the palette that shows it.
  OwningArrayPtr<LayerListItem> layers_{NewArrayOf<LayerListItem*>(4)};
  Window* window_ = nullptr;
  // Dialog texts in the order they appeared. Queued scripts write here through a pointer, so it
  // lives as long as the fixture.
  std::vector<std::string> shown_;
};

TEST_F(LayersPaletteTest, ShowsTheDocumentsLayersWithRowZeroCurrentAndOwnedByItsOwner) {
  AddLayer("A");
  AddLayer("B");
  LayersPalette* palette = ShowPalette();
  EXPECT_EQ(content_->askedKinds.front(), kLayerListPaneKind);
  EXPECT_EQ(palette->frame, kListPlace);
  EXPECT_EQ(palette->ownArray, nullptr);
  EXPECT_EQ(CurrentLayer(*palette), PointerAt<LayerListItem>(layers_, 0));
  EXPECT_EQ(States(), (std::vector<std::int16_t>{1, 0}));
  for (std::int32_t i = 0; i < 2; ++i) EXPECT_EQ(PointerAt<LayerListItem>(layers_, i)->owner, content_.get());
  // The keys move the current layer; the mouse does not.
  EXPECT_EQ(palette->Key(w16::VK_DOWN, kStateRightOrCtrl), 1);
  EXPECT_EQ(CurrentLayer(*palette), PointerAt<LayerListItem>(layers_, 1));
  // The press starts at y 5 and ends at y 30 while row 1 is current; neither the selection nor the
  // order of the layers may change.
  w16::testing::Drag(palette->childWindow, {{20, 5}, {20, 10}, {20, 30}});
  w16::testing::Pump();
  EXPECT_EQ(palette->selected, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

// The new layer takes the index of the selected one. With row 1 of A, B selected, Walls lands at 1
// and B moves to 2, so the selection is still 1 but now means Walls.
TEST_F(LayersPaletteTest, ANewLayerGoesAboveTheSelectedOneAndACancelChangesNothing) {
  AddLayer("A");
  AddLayer("B");
  LayersPalette* palette = ShowPalette();
  ListSelect(*palette, 1);
  // The typed text replaces the whole offered name; nothing of the offer is left in the layer's
  // name.
  WhenDialog(&shown_, [] {
    w16::testing::Type("Walls");
    w16::testing::KeyDown(w16::VK_RETURN);
  });
  EXPECT_EQ(NewLayer(*palette), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Walls", "B"}));
  EXPECT_EQ(States(), (std::vector<std::int16_t>{0, 1, 0}));
  EXPECT_EQ(palette->selected, 1);
  EXPECT_EQ(CurrentLayer(*palette)->owner, content_.get());
  EXPECT_EQ(LayerFlags(*CurrentLayer(*palette)), kNewLayerFlags);

  WhenDialog(&shown_, [] { w16::testing::KeyDown(w16::VK_ESCAPE); });
  EXPECT_EQ(NewLayer(*palette), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Walls", "B"}));
  EXPECT_EQ(palette->selected, 1);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0], "Layer Name");
}

// Return alone accepts the offered name. Row 0 is selected, so the new layer goes in front of A.
TEST_F(LayersPaletteTest, TheNameOfferedForANewLayerIsDrawLayer) {
  AddLayer("A");
  LayersPalette* palette = ShowPalette();
  WhenDialog(&shown_, [] { w16::testing::KeyDown(w16::VK_RETURN); });
  EXPECT_EQ(NewLayer(*palette), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"DrawLayer", "A"}));
}

// The first delete takes row 1 and the selection falls back to 0. The second would empty the list,
// so a new layer is put in and made current, with its owner set.
TEST_F(LayersPaletteTest, DeletingTheOnlyLayerLeavesANewDrawLayer) {
  AddLayer("A");
  AddLayer("B");
  LayersPalette* palette = ShowPalette();
  ListSelect(*palette, 1);
  EXPECT_EQ(DeleteLayer(*palette), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(palette->selected, 0);
  EXPECT_EQ(DeleteLayer(*palette), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"DrawLayer"}));
  EXPECT_EQ(States(), (std::vector<std::int16_t>{1}));
  EXPECT_EQ(CurrentLayer(*palette)->owner, content_.get());
  EXPECT_TRUE(shown_.empty());
}

// A trace layer refuses whatever the user presses. For a locked or hidden layer the button
// decides: OK gives 1, Cancel gives 0.
TEST_F(LayersPaletteTest, CreationIsRefusedInATraceLayerAndQuestionedInALockedOrHiddenOne) {
  struct Case {
    std::uint16_t flags;
    int button;  // 0: no dialog is awaited
    std::string text;
    std::int16_t answer;
  };
  const Case cases[] = {
      {kNewLayerFlags, 0, "", 1},
      {kNewLayerFlags | kLayerTrace, w16::IDOK, "Can not create objects in a Trace Layer.", 0},
      {kNewLayerFlags | kLayerLock, w16::IDOK, "Create object in locked or hidden layer?", 1},
      {kNewLayerFlags | kLayerHide, w16::IDCANCEL, "Create object in locked or hidden layer?", 0},
  };
  LayerListItem* layer = AddLayer("A");
  LayersPalette* palette = ShowPalette();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // The flags are written straight into the shown record, which the check reads at the time of
    // the call.
    layer->flags = c.flags;
    shown_.clear();
    if (c.button != 0) WhenDialog(&shown_, [&c] { PressButton(c.button); });
    EXPECT_EQ(CheckLayerForCreation(*palette), c.answer);
    EXPECT_EQ(shown_, c.button != 0 ? std::vector<std::string>{c.text} : std::vector<std::string>{});
  }
}

// With no array set, creation is allowed, while new, delete and the arrow key report 0 because
// there is nothing to act on.
TEST_F(LayersPaletteTest, APaletteWithoutLayersHasNoCurrentLayerAndAsksNothing) {
  auto* palette = new LayersPalette();
  palette->Init(0);
  palette->LayerListSetOwner(content_.get());
  AddPane(*window_, palette);
  w16::testing::Pump();
  EXPECT_EQ(CurrentLayer(*palette), nullptr);
  EXPECT_EQ(CheckLayerForCreation(*palette), 1);
  EXPECT_EQ(NewLayer(*palette), 0);
  EXPECT_EQ(DeleteLayer(*palette), 0);
  EXPECT_EQ(palette->Key(w16::VK_DOWN, kStateRightOrCtrl), 0);
}

TEST_F(LayersPaletteTest, NewAndDeleteCommandsGoToTheOwnerAsNotifications) {
  AddLayer("A");
  LayersPalette* palette = ShowPalette();
  EXPECT_EQ(palette->Command(static_cast<std::int32_t>(kNewLayerCommand), 0), 1);
  EXPECT_EQ(palette->Command(static_cast<std::int32_t>(kDeleteLayerCommand), 0), 1);
  // A command the palette does not know returns 0 and sends nothing, so the message count below
  // stays at two.
  EXPECT_EQ(palette->Command(static_cast<std::int32_t>(FourCharCode("COPY")), 0), 0);
  ASSERT_EQ(content_->messages.size(), 2u);
  const ContentMessage expected[] = {{nullptr, kKindNewLayer, kCodeLayersChanged, 0},
                                     {nullptr, kKindDeleteLayer, kCodeLayersChanged, 0}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(content_->messages[static_cast<std::size_t>(i)].sender, nullptr);
    EXPECT_EQ(content_->messages[static_cast<std::size_t>(i)].kind, expected[i].kind);
    EXPECT_EQ(content_->messages[static_cast<std::size_t>(i)].code, expected[i].code);
    EXPECT_EQ(content_->messages[static_cast<std::size_t>(i)].extra, 0);
  }
}

TEST_F(LayersPaletteTest, AHeldPressOpensALayerListsItemMenuOnceAndThePalettesNothing) {
  AddLayer("A");
  AddLayer("B");
  auto* list = new MenuLayerList();
  list->Init(0);
  list->LayerListSetOwner(content_.get());
  LayerListSetItems(*list, layers_.get());
  AddPane(*window_, list);
  w16::testing::Pump();
  w16::testing::MoveTo(list->childWindow, 30, 6);
  w16::testing::Press();
  w16::testing::Wait(300);  // more than 15 ticks of 16 ms
  // A small move with the button still down must neither open a second menu nor shift the point
  // that is reported.
  w16::testing::MoveTo(list->childWindow, 32, 7);
  w16::testing::Wait(100);
  w16::testing::Release();
  w16::testing::Pump();
  ASSERT_EQ(list->menus.size(), 1u);
  EXPECT_EQ(list->menus[0], (ScreenPoint{30 + kItemMenuOffset, 6}));  // the held point, moved right
  EXPECT_EQ(list->held, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  // The list lets go of the shared array before its window is destroyed; the same layers are then
  // shown in a new window.
  LayerListSetItems(*list, nullptr);
  WindowDestroy(window_);
  window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 220, 140});

  LayersPalette* palette = ShowPalette();
  ListSelect(*palette, 1);
  w16::testing::MoveTo(palette->childWindow, 30, 6);
  w16::testing::Press();
  w16::testing::Wait(300);
  // The pointer now moves down to y 30 while held. The palette must not take this for a reorder or
  // a new selection.
  w16::testing::MoveTo(palette->childWindow, 32, 30);
  w16::testing::Wait(100);
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(palette->selected, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(LayersPaletteTest, DestroyingThePaletteLeavesTheDocumentsLayers) {
  AddLayer("A");
  AddLayer("B");
  ShowPalette();
  WindowDestroy(window_);
  // Keeps TearDown from destroying the same window twice.
  window_ = nullptr;
  // The document still has its layers and frees them itself (a second free
  // would stop the sanitizer build here).
  ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

// Four rows: plain, locked, hidden, not rendered.
class LayerRowsGoldenTest : public LayersPaletteTest {
 protected:
  // Each row after the first differs from a new layer by one flag, so a changed picture points to
  // one row. Colour channels have 16 bits: 0xFFFF is full, 0x8000 about half.
  void AddFourRows() {
    AddLayer("Walls", kNewLayerFlags, {0xFFFF, 0, 0});
    AddLayer("Locked", kNewLayerFlags | kLayerLock, {0, 0x8000, 0});
    AddLayer("Hidden", kNewLayerFlags | kLayerHide, {0, 0, 0xFFFF});
    AddLayer("Unrendered", kNewLayerFlags & ~kLayerRender, {0xFFFF, 0x8000, 0});
  }
};

TEST_F(LayerRowsGoldenTest, FourRowsAtThirtyTwoBits) {
  AddFourRows();
  LayersPalette* palette = ShowPalette();
  ExpectImage(w16::testing::ReadWindow(palette->childWindow), "golden/layer_rows_32");
}

TEST_F(LayerRowsGoldenTest, FourRowsBelowFourBitsOnWhiteWithBlackChips) {
  AddFourRows();
  auto* palette = new LayersPalette();
  palette->Init(0);
  // The depth has to be set before the first paint. ShowPalette would have painted already by the
  // time it returned, so its steps are repeated here.
  palette->depth = 1;
  palette->LayerListSetOwner(content_.get());
  LayerListSetItems(*palette, layers_.get());
  AddPane(*window_, palette);
  w16::testing::Pump();
  const w16::testing::Image image = w16::testing::ReadWindow(palette->childWindow);
  EXPECT_EQ(image.RgbAt(100, 40), w16::RGB(255, 255, 255));  // the ground
  EXPECT_EQ(image.RgbAt(3, 3), w16::RGB(0, 0, 0));  // the red layer's chip
  ExpectImage(image, "golden/layer_rows_1");
}

}  // namespace
}  // namespace qc::testing
