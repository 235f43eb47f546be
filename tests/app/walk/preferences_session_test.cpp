// The preferences dialog in the whole program, as a new user tries it on a
// new model with its Top View: Ctrl+; opens "Editor" with the frame disabled
// (also after a grid colour is picked from its swatch), edits survive a page
// switch, OK applies the aids and the unit (the Top View drawn without its
// grid, its rulers and measurement in metres, the model rescaled), the page
// shown last opens next, Cancel changes nothing, "&Default" reaches the next
// new model and "&Revert" without a defaults file shows the built-in
// defaults while the dialog stays open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/program_documents.h"
#include "documents/model_document.h"
#include "framework/message_loop.h"
#include "editing/measurement_pane.h"
#include "editing/ruler.h"
#include "model/objects/model_object.h"
#include "preferences_script.h"
#include "settings/preference_pages.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/image.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace qc {
namespace {

namespace script = w16::testing;

constexpr RGBColor kDeepRed{0xFFF0, 0, 0};
constexpr int kCellX = 8 + 8 * 17 + 3, kCellY = 48 + 8 * 7 + 3;

// The drawing pane of the Top View as the screen shows it.
script::Image ShownPlan(const ViewWindow& top) { return script::ReadWindow(top.drawingPane->childWindow); }

std::size_t PixelsOf(const script::Image& image, RGBColor colour) {
  const w16::COLORREF rgb = w16::RGB(colour.red >> 8, colour.green >> 8, colour.blue >> 8);
  std::size_t n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += image.RgbAt(x, y) == rgb ? 1 : 0;
  return n;
}

// The labels of a ruler's major ticks as it draws them.
std::vector<std::string> RulerLabels(const Ruler& ruler) {
  std::vector<std::string> labels;
  for (std::int32_t i = 0, k = 0; i < ruler.ticks.ArrayCount(); ++i)
    if (static_cast<const RulerTick*>(ruler.ticks.ArrayElementAddress(i))->kind == kTickMajor)
      labels.push_back(FormatLength(ruler.units, ruler.baseValue + ruler.tickStep.step * ++k));
  return labels;
}

// What the Top View's measurement shows as the width of the model's first
// object: the difference across it, as a drag from its left to its right
// edge passes it.
std::string MeasuredWidth(ViewWindow& top) {
  const ModelObject* box = ChildAt(*FrontModel()->content->modelRoot, 0);
  const auto* corners = static_cast<const FixedVector3*>(box->worldVertices->ArrayData());
  Fixed left = corners[0].x, right = corners[0].x;
  for (std::int32_t i = 1; i < box->worldVertices->ArrayCount(); ++i) {
    left = std::min(left, corners[i].x);
    right = std::max(right, corners[i].x);
  }
  MeasurementPane& pane = *top.measurementPane;
  MeasureLayout layout{};
  layout.count = 1;
  layout.kinds[0] = kMeasureDeltaH;
  SetMeasureLayout(pane, layout);
  MeasurementRecord record;
  record.start = {left, corners[0].y, 0};
  record.current = {right, corners[0].y, 0};
  RefreshMeasurements(pane, record);
  return pane.fields[kMeasureDeltaH]->valueText;
}

// Whether every label but the zero's, which carries no unit, is a number
// in the unit, and there is one.
bool CountIn(const std::vector<std::string>& labels, const std::string& unit) {
  const auto inUnit = [&unit](const std::string& label) {
    return label.size() > unit.size() && label.compare(label.size() - unit.size(), unit.size(), unit) == 0 &&
           std::isdigit(static_cast<unsigned char>(label[label.size() - unit.size() - 1]));
  };
  return std::any_of(labels.begin(), labels.end(), inUnit) &&
         std::all_of(labels.begin(), labels.end(),
                     [&inUnit](const std::string& label) { return label == " 0" || inUnit(label); });
}

class PreferencesProgramTest : public ModelFilesTest {};

TEST_F(PreferencesProgramTest, ANewUserSetsThePreferencesAndTheDefaults) {
  script::Session session;
  bool reachedTheEnd = false, opened = false;
  int asked = 0;
  RGBColor grid{};
  // What follows the first OK, once the program is idle again.
  const std::function<void()> afterOk = [&reachedTheEnd, &session, &asked, &grid] {
    EXPECT_TRUE(w16::IsWindowEnabled(CurrentFrameWindow()));
    ViewWindow* top = FrontTopView();
    ASSERT_NE(top, nullptr);
    const script::Image plan = ShownPlan(*top);
    EXPECT_EQ(PixelsOf(plan, grid), 0u) << "the Top View redraws without the grid";
    EXPECT_EQ(PixelsOf(plan, FrontPreferences().editor->grid), 0u) << "nor in the colour picked for it";
    for (const Ruler* ruler : {top->horizontalRuler, top->verticalRuler})
      EXPECT_TRUE(CountIn(RulerLabels(*ruler), "m")) << "the rulers count in metres: " << ::testing::PrintToString(RulerLabels(*ruler));
    // 0.254 m to the nearest Fixed (16646 / 65536), promoted to millimetres.
    EXPECT_EQ(MeasuredWidth(*top), " 253.9978mm") << "the 10-inch box";
    EXPECT_EQ(FrontPreferences().editor->aids & kAidShowGrid, 0u);
    EXPECT_EQ(FrontPreferences().editor->grid, (RGBColor{0xFF00, 0, 0})) << "as the form carries it";
    EXPECT_EQ(FrontPreferences().units->unit, 7);
    EXPECT_DOUBLE_EQ(FrontPreferences().units->metersPerUnit, 1.0);
    const ScaleFactor* units = EffectiveUnits(*FrontModel()->content->modelRoot);
    ASSERT_NE(units, nullptr);
    EXPECT_DOUBLE_EQ(units->value, 1.0) << "the model now counts in metres";

    // Reopening shows "Units"; Cancel changes nothing.
    WithPreferences([](PreferencesDialog& d) {
      EXPECT_EQ(d.pageNumber, kPageUnits);
      dynamic_cast<UnitsPreferencePage&>(*d.page).promotable->SetValue(0);
      d.cancelButton->Click();
    });
    EXPECT_EQ(FrontPreferences().units->promotable, 1);

    // "&Default", then File > New: the new model has these preferences.
    WithPreferences([](PreferencesDialog& d) {
      d.defaultButton->Click();
      script::WhenIdle([&d] { d.cancelButton->Click(); });
    });
    ModelFileDocument* first = FrontModel();
    // The new model takes the place of the rescaled one, not saved.
    AnswerNoWhenAsked(&asked);
    script::ChooseFromMenuBar("File/New");
    script::Pump();
    ASSERT_NE(FrontModel(), first);
    EXPECT_EQ(FrontPreferences().units->unit, 7);
    EXPECT_EQ(FrontPreferences().editor->aids & kAidShowGrid, 0u);

    // The defaults file removed, "&Revert" shows the built-in defaults and
    // the dialog stays open.
    std::filesystem::remove(session.WindowsDirectory() / "QUARLE" / "QCorv.INI");
    WithPreferences([](PreferencesDialog& d) {
      EXPECT_EQ(d.pageNumber, kPageEditor) << "a new model opens the first page";
      ShowPage(d, kPageUnits);
      d.revertButton->Click();
      script::WhenIdle([&d] {
        ASSERT_EQ(WaitingPreferences(), &d);
        auto& units = dynamic_cast<UnitsPreferencePage&>(*d.page);
        EXPECT_EQ(units.unitPopUp->GetValue(), 1) << "Inch";
        d.cancelButton->Click();
      });
    });
    EXPECT_EQ(FrontPreferences().units->unit, 7) << "Revert then Cancel keeps the document's";
    EXPECT_EQ(asked, 1);
    reachedTheEnd = true;
    script::QuitRequest();
  };
  script::WhenIdle([&grid, &opened, &afterOk] {
    ViewWindow* top = FrontTopView();
    ASSERT_NE(top, nullptr) << "a new model shows a Top View";
    // A box 10 inches wide, as the model's own functions place it.
    test::AddBox(*FrontEditor(), 0, 0, 10, 10);
    grid = FrontPreferences().editor->grid;
    EXPECT_GT(PixelsOf(ShownPlan(*top), grid), 0u) << "a new model's Top View shows the grid";
    for (const Ruler* ruler : {top->horizontalRuler, top->verticalRuler})
      EXPECT_FALSE(CountIn(RulerLabels(*ruler), "m")) << ::testing::PrintToString(RulerLabels(*ruler));
    EXPECT_EQ(MeasuredWidth(*top), " 10\"");
    // Ctrl+; goes through the program's own loop, which finds the menu key.
    WhenPreferencesWait(
        [&afterOk](PreferencesDialog& d) {
          EXPECT_EQ(d.pageNumber, kPageEditor);
          EXPECT_FALSE(w16::IsWindowEnabled(CurrentFrameWindow())) << "the dialog is modal";
          auto* editor = dynamic_cast<EditorPreferencePage*>(d.page.get());
          ASSERT_NE(editor, nullptr);
          editor->showGrid->SetValue(0);
          // A grid colour from the swatch's picker: its spectrum cell (17, 7).
          const ScreenRect box = editor->gridColor->swatchBox;
          script::MoveTo(d.childWindow, box.left + 5, box.top + 5);
          script::Press();
          script::WhenIdle([&d, &afterOk] {
            const w16::HWND picker = w16::GetCapture();
            ASSERT_FALSE(w16::IsNull(picker)) << script::DescribeWindows();
            script::MoveTo(picker, kCellX, kCellY);
            script::Wait(20);
            script::Release();
            script::WhenIdle([&d, &afterOk] {
              EXPECT_EQ(dynamic_cast<EditorPreferencePage&>(*d.page).gridColor->colour, kDeepRed);
              EXPECT_FALSE(w16::IsWindowEnabled(CurrentFrameWindow())) << "still modal after the picker";
              ShowPage(d, kPageUnits);
              ShowPage(d, kPageEditor);
              EXPECT_EQ(dynamic_cast<EditorPreferencePage&>(*d.page).showGrid->GetValue(), 0) << "kept across the switch";
              ShowPage(d, kPageUnits);
              auto& units = dynamic_cast<UnitsPreferencePage&>(*d.page);
              units.unitPopUp->SetValue(7);  // "Meter"
              units.unitPopUp->Click();
              d.okButton->Click();
              script::WhenIdle(afterOk);
            });
          });
        },
        &opened);
    script::Chord("Ctrl+;");
  });
  EXPECT_EQ(script::RunProgram(), 0);
  EXPECT_TRUE(opened) << "Ctrl+; opened no dialog";
  EXPECT_TRUE(reachedTheEnd);
}

Bytes FormOf(PreferenceSet& set) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(TransferPreferenceForm(set, stream), 0);
  std::int32_t length = 0;
  static_cast<void>(stream.StreamGetLength(length));
  Bytes bytes(static_cast<std::size_t>(length));
  static_cast<void>(stream.StreamSetMode(kStreamRead));
  static_cast<void>(stream.StreamSeek(0));
  static_cast<void>(stream.StreamTransferBytes(bytes.data(), length));
  return bytes;
}

// A model whose values the pages show rounded, with bits and a drawing word
// no page shows and a custom unit: visiting every page and pressing OK
// leaves its preference form as it was and its model unscaled.
TEST_F(PreferencesProgramTest, ViewingEveryPageOfAModelChangesNothing) {
  {
    test::DocumentPtr saved = test::NewDocument();
    test::AddBox(*saved, 0, 0, 10, 10);
    PreferenceSet& set = *saved->preferences;
    set.modelDefaults->depthTo.x = FixedFromDouble(0.125) + 1;
    set.modelDefaults->observerHome.x = FixedFromDouble(12.3456);
    set.units->unit = kUnitCustom;
    SetUnitSize(*set.units, 1.0 / 3.0);
    set.units->world = 1.0 / 7.0;
    set.units->metersPerUnit = set.units->world * set.units->size;
    set.navigation->flags = 0x0B;
    set.rendering->drawing = 11;
    // The model's units agree with the record.
    saved->ApplyPreferences(&set, 1);
    WriteBytes(Path("odd.crv"), test::ModelFileBytes(*saved));
  }
  script::Session session;
  bool reachedTheEnd = false;
  int asked = 0;
  script::WhenIdle([&reachedTheEnd, &asked] {
    ASSERT_NE(FrontModel(), nullptr);
    const Bytes before = FormOf(FrontPreferences());
    const double units = EffectiveUnits(*FrontModel()->content->modelRoot)->value;
    WithPreferences([](PreferencesDialog& d) {
      for (std::int16_t page = kPageEditor; page <= kPageUnits; ++page) ShowPage(d, page);
      d.okButton->Click();
    });
    EXPECT_EQ(FormOf(FrontPreferences()), before);
    EXPECT_EQ(EffectiveUnits(*FrontModel()->content->modelRoot)->value, units) << "nothing rescaled";
    reachedTheEnd = true;
    // OK tells the document of an edit of its preferences, so it asks.
    AnswerNoWhenAsked(&asked);
    script::QuitRequest();
  });
  EXPECT_EQ(script::RunProgram({Path("odd.crv")}), 0);
  EXPECT_TRUE(reachedTheEnd);
}

}  // namespace
}  // namespace qc
