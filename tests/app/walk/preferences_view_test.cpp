// The preferences dialog reached from a new model's Top View in the whole
// program: a double click on the '#' tool opens it at "Defaults", and a
// guide just dragged out of the ruler's end box is still undone by Ctrl+Z
// after the dialog's OK copied the preferences into the document.
#include <gtest/gtest.h>

#include "editing/ruler.h"
#include "editing/tool_palettes.h"
#include "framework/button_list.h"
#include "framework/pop_up_item_list.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/undo/undo_group.h"
#include "preferences_script.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

namespace script = w16::testing;

std::int32_t Guides() { return FrontPreferences().modelDefaults->markers.ArrayCount(); }

class PreferencesViewTest : public ModelFilesTest {};

TEST_F(PreferencesViewTest, ADoubleClickOnThePolygonToolOpensTheDefaultsPage) {
  script::Session session;
  bool opened = false;
  script::WhenIdle([&opened] {
    ViewWindow* top = FrontTopView();
    ASSERT_NE(top, nullptr) << "a new model shows a Top View";
    ASSERT_NE(top->mainToolPalette, nullptr);
    ASSERT_NE(top->toolPane, nullptr);
    const ToolButtonGroup& tools = *top->mainToolPalette;
    std::int32_t polygon = -1;
    for (std::int32_t i = 0; i < tools.ArrayCount() && polygon < 0; ++i)
      if (const std::int16_t glyph = ItemListRecord(tools, i)->glyph; glyph >= kToolPolygon && glyph <= kToolOctagon)
        polygon = i;
    ASSERT_GE(polygon, 0) << "no polygon tool, '#' or one of its variants";
    ScreenRect button{};
    ItemListItemRect(tools, polygon, &button);
    WhenPreferencesWait(
        [](PreferencesDialog& d) {
          EXPECT_EQ(d.pageNumber, kPageDefaults);
          d.cancelButton->Click();
          script::WhenIdle([] {
            EXPECT_EQ(WaitingPreferences(), nullptr);
            FrontModel()->content->SetModified(0);
            script::QuitRequest();
          });
        },
        &opened);
    script::MoveTo(top->toolPane->childWindow, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    script::DoubleClick();
  });
  EXPECT_EQ(script::RunProgram(), 0);
  EXPECT_TRUE(opened) << "the double click opened no dialog";
}

TEST_F(PreferencesViewTest, AGuideJustDraggedIsUndoneAfterTheDialogsOk) {
  script::Session session;
  bool reachedTheEnd = false;
  script::WhenIdle([&reachedTheEnd] {
    ViewWindow* top = FrontTopView();
    ASSERT_NE(top, nullptr) << "a new model shows a Top View";
    Ruler& ruler = *top->horizontalRuler;
    const std::int32_t before = Guides();
    // Out of the end box, to a quarter of the ruler's length right of its
    // middle, where the model's origin lies.
    const ScreenRect box = RulerEndBoxRect(ruler);
    const int y = (box.top + box.bottom) / 2;
    const int drop = RulerPaneLength(ruler) * 3 / 4;
    script::Drag(ruler.childWindow, {{(box.left + box.right) / 2, y}, {drop - 10, y}, {drop, y}});
    script::WhenIdle([&reachedTheEnd, before, top] {
      ASSERT_EQ(Guides(), before + 1) << "the drag made no guide";
      ASSERT_NE(CurrentUndoGroup(), nullptr);
      EXPECT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoTargetRuler);
      WithPreferences([](PreferencesDialog& d) { d.okButton->Click(); });
      EXPECT_EQ(Guides(), before + 1) << "OK keeps the guide";
      EXPECT_EQ(top->horizontalRuler->guideHandles.ArrayCount(), 1);
      script::Chord("Ctrl+Z");
      script::WhenIdle([&reachedTheEnd, before, top] {
        EXPECT_EQ(Guides(), before) << "Ctrl+Z took the guide back";
        EXPECT_EQ(top->horizontalRuler->guideHandles.ArrayCount(), 0) << "nor shows on the ruler";
        FrontModel()->content->SetModified(0);
        reachedTheEnd = true;
        script::QuitRequest();
      });
    });
  });
  EXPECT_EQ(script::RunProgram(), 0);
  EXPECT_TRUE(reachedTheEnd);
}

}  // namespace
}  // namespace qc
