// The preferences dialog in the whole program, as a new user tries it: Edit >
// Preferences... opens "Editor" with the frame disabled (also after a grid
// colour is picked from its swatch), edits survive a page
// switch, OK applies the aids and the unit (the model rescaled to metres),
// the page shown last opens next, Cancel changes nothing, "&Default" reaches
// the next new model and "&Revert" without a defaults file shows the built-in
// defaults while the dialog stays open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/program_documents.h"
#include "documents/model_document.h"
#include "framework/message_loop.h"
#include "model/objects/model_object.h"
#include "../documents/program_script.h"
#include "settings/preference_pages.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

namespace script = w16::testing;

constexpr RGBColor kDeepRed{0xFFF0, 0, 0};
constexpr int kCellX = 8 + 8 * 17 + 3, kCellY = 48 + 8 * 7 + 3;

PreferencesDialog* WaitingPreferences() {
  Window* window = WindowFromHandle(script::FindTopLevel(kWindoidClass, "Preferences"));
  return window ? dynamic_cast<PreferencesDialog*>(WindowPaneAt(*window, 0)) : nullptr;
}

// Runs `inside` once the dialog waits; the program may be idle before the
// menu's command opens it.
void WhenPreferencesWait(const std::function<void(PreferencesDialog&)>& inside, bool* ran, int tries = 100) {
  script::WhenIdle([inside, ran, tries] {
    PreferencesDialog* dialog = WaitingPreferences();
    if (dialog == nullptr) {
      ASSERT_GT(tries, 0) << script::DescribeWindows();
      WhenPreferencesWait(inside, ran, tries - 1);
      return;
    }
    *ran = true;
    inside(*dialog);
  });
}

// Answers "&No" to the question once it waits.
void AnswerNoWhenAsked(int* asked, int tries = 100) {
  script::WhenIdle([asked, tries] {
    const w16::HWND no = script::FindChild(script::FindTopLevel(kWindoidClass), static_cast<w16::WORD>(w16::IDNO));
    if (w16::IsNull(no)) {
      ASSERT_GT(tries, 0) << script::DescribeWindows();
      AnswerNoWhenAsked(asked, tries - 1);
      return;
    }
    ++*asked;
    w16::SendMessage(w16::GetParent(no), w16::WM_COMMAND, static_cast<w16::WPARAM>(w16::IDNO),
                     w16::MAKELONG(w16::HandleWord(no), w16::BN_CLICKED));
  });
}

// Opens the dialog from the Edit menu and runs `inside` once it waits.
void WithPreferences(const std::function<void(PreferencesDialog&)>& inside) {
  bool ran = false;
  WhenPreferencesWait(inside, &ran);
  script::ChooseFromMenuBar("Edit/Preferences...");
  script::Pump();
  EXPECT_TRUE(ran);
  EXPECT_EQ(WaitingPreferences(), nullptr) << "the dialog ended";
}

void ShowPage(PreferencesDialog& dialog, std::int16_t page) {
  SetPreferencesPage(dialog, page);
  PaneRedraw(dialog, kDrawFirst);
}

PreferenceSet& FrontPreferences() { return *FrontModel()->content->PreferenceSetOf(); }

class PreferencesProgramTest : public ModelFilesTest {};

TEST_F(PreferencesProgramTest, ANewUserSetsThePreferencesAndTheDefaults) {
  const std::string model = Model("boxes.crv", 1);
  script::Session session;
  bool reachedTheEnd = false;
  int asked = 0;
  script::WhenIdle([&reachedTheEnd, &session, &asked] {
    ASSERT_NE(FrontModel(), nullptr);
    WithPreferences([](PreferencesDialog& d) {
      EXPECT_EQ(d.pageNumber, kPageEditor);
      EXPECT_FALSE(w16::IsWindowEnabled(CurrentFrameWindow())) << "the dialog is modal";
      auto* editor = dynamic_cast<EditorPreferencePage*>(d.page.get());
      ASSERT_NE(editor, nullptr);
      editor->showGrid->SetValue(0);
      // A grid colour from the swatch's picker: its spectrum cell (17, 7).
      const ScreenRect box = editor->gridColor->swatchBox;
      script::MoveTo(d.childWindow, box.left + 5, box.top + 5);
      script::Press();
      script::WhenIdle([&d] {
        const w16::HWND picker = w16::GetCapture();
        ASSERT_FALSE(w16::IsNull(picker)) << script::DescribeWindows();
        script::MoveTo(picker, kCellX, kCellY);
        script::Wait(20);
        script::Release();
        script::WhenIdle([&d] {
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
        });
      });
    });
    EXPECT_TRUE(w16::IsWindowEnabled(CurrentFrameWindow()));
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
  });
  EXPECT_EQ(script::RunProgram({model}), 0);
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
