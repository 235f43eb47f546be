// The palettes in the program: a View window's content (a recording stand-in
// made through the factory's maker for kind 46) puts the main tool palette
// and the layers palette into its document's Tools window; clicks there send
// the tools, a hold on the polygon button opens its variants, and the
// document closes with the palette showing its layers, each freed once (the
// sanitizer build stops at a second free).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editing/editor_document.h"
#include "editing/layers_palette.h"
#include "editing/tool_palettes.h"
#include "editing/window_factory.h"
#include "framework/pop_up_item_list.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "walk_window/walk_view_window.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

namespace script = w16::testing;

// The document's shared objects this window asks for.
constexpr std::int16_t kMainPalettePopUpKind = 2;
constexpr std::int16_t kHashSubGroupKind = 10;
constexpr std::int16_t kMainToolPaletteKind = 13;
constexpr ScreenRect kLayersPlace{0, 100, 110, 180};

// A polygon sub-group that runs a script at its first tracking step while it
// is shown as the held button's variants.
class ScriptedHashGroup : public ToolButtonGroup {
 public:
  void ItemTracked(std::int32_t, std::int32_t, std::int32_t) override {
    if (ownerPane == nullptr || !onShown) return;
    auto run = std::move(onShown);
    onShown = nullptr;
    run(*ownerPane);
  }
  std::function<void(PopUpItemList&)> onShown;
};

// A View window's content that shows the palettes and records the tools.
class PaletteViewWindow : public WindowContent {
 public:
  void Init(Document* owner) override {
    WindowContent::Init(owner);
    popUp = dynamic_cast<PopUpItemList*>(supervisor->CreatePane(this, kMainPalettePopUpKind));
    main = dynamic_cast<ToolButtonGroup*>(supervisor->CreatePane(this, kMainToolPaletteKind));
    hash = dynamic_cast<ScriptedHashGroup*>(supervisor->CreatePane(this, kHashSubGroupKind));
    layers = dynamic_cast<LayersPalette*>(supervisor->CreatePane(this, kLayerListPaneKind));
  }
  void Destroy() override {
    for (Pane* pane : {static_cast<Pane*>(popUp), static_cast<Pane*>(layers)})
      if (pane != nullptr && pane->window != nullptr) RemovePane(*pane->window, pane);
    if (main != nullptr) ButtonGroupSetTarget(*main, nullptr);
    if (layers != nullptr) layers->LayerListSetOwner(nullptr);
    WindowContent::Destroy();
  }
  Streamable* CreatePane(WindowContent*, std::int16_t paneKind) override {
    switch (paneKind) {
      case kMainPalettePopUpKind: {
        auto* pane = new PopUpItemList;
        pane->Init(0);
        ItemPaneSetAnchor(*pane, nullptr, kPlaceAtOffset);
        return pane;
      }
      case kMainToolPaletteKind: {
        auto* group = new ToolButtonGroup;
        ButtonGroupInit(*group);
        BuildMainToolPalette(*group);
        return group;
      }
      case kHashSubGroupKind: {
        auto* group = new ScriptedHashGroup;
        ButtonGroupInit(*group);
        BuildHashToolSubGroup(*group);
        return group;
      }
      case kLayerListPaneKind: {
        auto* palette = new LayersPalette;
        palette->Init(0);
        return palette;
      }
      default:
        return nullptr;
    }
  }
  void ChangeState(std::int16_t code) override {
    WindowContent::ChangeState(code);
    if (code != kStateActivatedOtherKind) return;
    ItemListSetSubList(*main, 3, hash);
    ItemListSetOwner(*popUp, main);
    ButtonGroupSetTarget(*main, this);
    LayerListSetItems(*layers, static_cast<DynamicArray*>(context->layerList));
    layers->LayerListSetOwner(this);
    // The Tools window shows this window's palettes alone.
    supervisor->CreatePane(this, kSharedEmptyTools);
    Window* tools = supervisor->WindowForKind(kKindFloatingPalette);
    for (Pane* pane : {static_cast<Pane*>(popUp), static_cast<Pane*>(layers)})
      if (pane->window != tools) AddPane(*tools, pane);
    WindowShow(*tools);
  }
  Window* WindowForKind(std::int16_t windowKind) override {
    if (windowKind == kKindViewWindow && window_ == nullptr) window_ = supervisor->WindowForKind(windowKind);
    return windowKind == kKindViewWindow ? window_ : nullptr;
  }
  void PaneRect(ScreenRect* rect, std::int16_t paneKind) override {
    if (paneKind == kLayerListPaneKind) *rect = kLayersPlace;
  }
  void ToolCommand(std::int16_t character, std::int32_t, std::int16_t use) override {
    sent += static_cast<char>(character);
    lastUse = use;
  }

  PopUpItemList* popUp = nullptr;
  ToolButtonGroup* main = nullptr;
  ScriptedHashGroup* hash = nullptr;
  LayersPalette* layers = nullptr;
  std::string sent;
  std::int16_t lastUse = 0;

 private:
  Window* window_ = nullptr;
};

WindowContent* MakePaletteViewWindow(ModelObject*, void*) { return new PaletteViewWindow; }

class ToolPalettesProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWalkWindowMaker(&MakeWalkViewWindow);
    SetWindowContentMaker(kKindViewWindow, &MakePaletteViewWindow);
  }
  void TearDown() override {
    SetWindowContentMaker(kKindViewWindow, nullptr);
    SetWalkWindowMaker(nullptr);
    ReleaseUndoList();
  }

  static EditorDocument* Document() {
    ModelFileDocument* frame = FrontModel();
    return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
  }
  static PaletteViewWindow* View() {
    EditorDocument* document = Document();
    return document != nullptr ? dynamic_cast<PaletteViewWindow*>(FindViewByKind(*document, kKindViewWindow)) : nullptr;
  }
  static w16::POINT Centre(const ItemList& list, std::int32_t index) {
    ScreenRect r{};
    ItemListItemRect(list, index, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(ToolPalettesProgramTest, ThePalettesInTheToolsWindowSendToolsOpenVariantsAndLeaveTheLayersToTheDocument) {
  script::Session session;
  script::WhenIdle([] {
    constexpr std::int16_t kTopView = 1;
    Document()->OpenWindow(ScreenRect{120, 20, 420, 300}, 0, FixedOne, nullptr, kTopView);
    PaletteViewWindow* view = View();
    ASSERT_NE(view, nullptr);
    view->ChangeState(kStateActivatedOtherKind);
    Window* tools = Document()->WindowForKind(kKindFloatingPalette);
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(WindowIsVisible(*tools));
    EXPECT_EQ(view->popUp->window, tools);
    EXPECT_EQ(view->layers->window, tools);
    // The palette shows the document's layers; they keep their document.
    EXPECT_EQ(view->layers->itemArray, Document()->LayerList());
    ASSERT_NE(CurrentLayer(*view->layers), nullptr);
    EXPECT_EQ(CurrentLayer(*view->layers)->owner, view);

    const w16::POINT rectangle = Centre(*view->main, 5);
    script::MoveTo(view->popUp->childWindow, rectangle.x, rectangle.y);
    script::Click();
    script::Wait(1000);
    // A hold on the polygon button opens its variants; the square is chosen.
    // What follows waits until the variants have closed.
    view->hash->onShown = [view](PopUpItemList& variants) {
      const w16::POINT square = Centre(*view->hash, 2);
      script::MoveTo(variants.childWindow, square.x, square.y);
      script::Release();
      script::WhenIdle([view] {
        EXPECT_EQ(ItemListRecord(*view->main, 3)->glyph, '%');
        EXPECT_EQ(view->sent.front(), '2');
        EXPECT_EQ(view->sent.back(), '%');
        EXPECT_EQ(view->lastUse, kToolUsePress);
        EXPECT_EQ(view->layers->itemArray, Document()->LayerList());
        script::QuitRequest();
      });
    };
    const w16::POINT polygon = Centre(*view->main, 3);
    script::MoveTo(view->popUp->childWindow, polygon.x, polygon.y);
    script::Press();
    script::Wait(kHoldUnits * kHoldUnitMs);
    script::MoveTo(view->popUp->childWindow, polygon.x + 1, polygon.y);
  });
  EXPECT_EQ(script::RunProgram(), 0);
}

}  // namespace
}  // namespace qc
