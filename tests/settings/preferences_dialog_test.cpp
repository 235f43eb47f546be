// The preferences dialog run over a stand-in document: its pages loaded
// from the working copy and stored back, the buttons' steps, what viewing
// leaves alone, the tables of the pop-ups, swatches and film preview, and
// the pictures of the five pages.
#include "settings/preferences_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "../framework/window_fixture.h"
#include "documents/window_content.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/item_list.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "model/records/ruler_marker.h"
#include "settings/preference_pages.h"
#include "w16/controls.h"
#include "w16/user.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

// Copies the item's text out of a fixed buffer into a string, so tests can compare it by value and
// keep it after the item changes.
std::string Text(StaticTextItem* item) {
  char text[kItemTextBuffer];
  item->GetText(text, sizeof text);
  return text;
}

// Serializes the set the way the preference form is written, so two states can be compared byte
// for byte rather than field by field.
std::vector<std::uint8_t> FormBytes(PreferenceSet& set) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(TransferPreferenceForm(set, stream), 0);
  std::int32_t length = 0;
  static_cast<void>(stream.StreamGetLength(length));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  // The one stream is written first and then read. It has to change mode and go back to offset 0,
  // or the transfer would start at the end of what was just written.
  static_cast<void>(stream.StreamSetMode(kStreamRead));
  static_cast<void>(stream.StreamSeek(0));
  static_cast<void>(stream.StreamTransferBytes(bytes.data(), length));
  return bytes;
}

// A document with a preference set that records what the dialog asks of it.
class StandInDocument : public WindowContent {
 public:
  // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
  // does not allow.
  StandInDocument() { EXPECT_EQ(MakePreferenceSet(set), 0); }
  ~StandInDocument() override = default;
  PreferenceSet* PreferenceSetOf() override { return &set; }
  void ApplyPreferences(PreferenceSet* preferences, std::int16_t force) override {
    applied.push_back(force);
    // The document's set still holds the old values while it applies.
    aidsAtApply = set.editor->aids;
    // Taken from the set passed in, while aidsAtApply comes from the document's own set. Comparing
    // the two shows whether applying came before or after the copy.
    appliedAids = preferences->editor->aids;
  }
  // Keeps the three numbers in call order and drops the sender, so a test can compare a whole
  // message as one array.
  void Message(Streamable*, std::int16_t kind, std::int16_t code, std::int16_t extra) override {
    messages.push_back({kind, code, extra});
  }
  // Only counts the calls, which is enough to show that the Default button asked for the layout
  // exactly once.
  void StoreLayout(PreferenceSet*) override { ++layouts; }

  PreferenceSet set;
  std::vector<std::int16_t> applied;
  std::vector<std::array<std::int16_t, 3>> messages;
  std::uint32_t aidsAtApply = 0, appliedAids = 0;
  int layouts = 0;
};

// Each test scripts the dialog as a list of steps, hands them to Run, and then inspects what
// reached the document. Expectations inside a step see the live dialog and its working set; those
// after Run see the stored result.
class PreferencesDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // One test switches direct drawing off, so each test starts by switching it on again.
    SetDirectDrawingAvailable(1);
  }

  // Runs the dialog at the page; the steps run in turn, each once the
  // dialog is idle, and the last should end it.
  std::int16_t Run(std::int16_t page, std::vector<std::function<void(PreferencesDialog&)>> steps) {
    // Run does not delete the dialog and does not touch it after the build call returns. The raw
    // pointer is meant for the steps, which run while the dialog is up.
    auto* dialog = new PreferencesDialog();
    // The function holds a shared pointer to itself so that a step can queue its successor. That
    // is a reference cycle, and it is broken by assigning nullptr once the dialog has ended.
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    *next = [dialog, steps, next](std::size_t i) {
      // Ends the chain: after the last step the index equals the number of steps and nothing more
      // is queued.
      if (i >= steps.size()) return;
      // Step i + 1 is queued only after step i has returned, so the dialog can work off the
      // messages of one step before the next begins.
      w16::testing::WhenIdle([dialog, steps, next, i] {
        steps[i](*dialog);
        (*next)(i + 1);
      });
    };
    (*next)(0);
    // The first step is already queued here, because this call does not return until the dialog
    // ends. A list whose steps do not end the dialog would leave the test waiting.
    const std::int16_t result = BuildPreferencesDialog(dialog, document, page);
    *next = nullptr;
    return result;
  }

  // Afterwards d.page holds another page, so a reference from PageOf must not be carried across
  // this call. That is why tests fetch the new page in the following step.
  static void Show(PreferencesDialog& d, std::int16_t page) {
    SetPreferencesPage(d, page);
    PaneRedraw(d, kDrawFirst);
  }
  // Calls the click handler directly, with no mouse input, so the button's action runs within the
  // current step.
  static void Press(DismissButtonItem* button) { button->Click(); }
  template <class Page>
  static Page& PageOf(PreferencesDialog& d) {
    // The dialog holds its page through a base type. The cast also checks that the page on view is
    // the one the step expects.
    auto* page = dynamic_cast<Page*>(d.page.get());
    EXPECT_NE(page, nullptr);
    return *page;
  }
  // Setting the text alone leaves the edit pending. The commit key makes the field read it, apply
  // its bounds and rewrite what it shows.
  static void Type(PreferenceField* field, const char* text) {
    field->SetText(text);
    field->KeyFilter(kCommitKey, 0);
  }
  // Makes a step that ends the dialog with OK, so it belongs last in the list.
  static auto Ok() {
    return [](PreferencesDialog& d) { Press(d.okButton); };
  }
  static auto Cancel() {
    return [](PreferencesDialog& d) { Press(d.cancelButton); };
  }

  // Lives for the whole test, so a second Run sees what the first one stored, including the page
  // to open next.
  StandInDocument document;
};

TEST_F(PreferencesDialogTest, OkStoresThePageAppliesNotifiesAndRemembersThePage) {
  EXPECT_EQ(document.set.kind, kPageEditor);
  // kPageShownLast opens the page recorded in the set's kind, which is the Editor page for a new
  // set.
  const std::int16_t result = Run(kPageShownLast, {[](PreferencesDialog& d) {
                                                     EXPECT_EQ(d.pageNumber, kPageEditor);
                                                     // This changes only the check box. The working set
                                                     // follows when the page is left on the next line,
                                                     // which the second step verifies.
                                                     PageOf<EditorPreferencePage>(d).showGrid->SetValue(0);
                                                     Show(d, kPageNavigation);
                                                   },
                                                   [](PreferencesDialog& d) {
                                                     // A new set has the six low bits of aids on, 0x3F.
                                                     // Only the grid bit may go; the other five must
                                                     // survive the store.
                                                     EXPECT_EQ(d.workingSet->editor->aids, 0x3Fu & ~kAidShowGrid)
                                                         << "the switch stored the Editor page";
                                                   },
                                                   Ok()});
  EXPECT_EQ(result, kPreferencesOk);
  EXPECT_EQ(document.set.editor->aids, 0x3Fu & ~kAidShowGrid);
  EXPECT_EQ(document.appliedAids, 0x3Fu & ~kAidShowGrid);
  EXPECT_EQ(document.aidsAtApply, 0x3Fu) << "applied before the copy reaches the document's set";
  EXPECT_EQ(document.applied, std::vector<std::int16_t>{0});
  // Must be an ASSERT, since the next line indexes the first message.
  ASSERT_EQ(document.messages.size(), 1u);
  EXPECT_EQ(document.messages[0], (std::array<std::int16_t, 3>{6, 1032, 0}));
  EXPECT_EQ(document.set.kind, kPageNavigation);

  // Cancel changes nothing, not even the page that opens next.
  EXPECT_EQ(Run(kPageShownLast,
                {[](PreferencesDialog& d) {
                   EXPECT_EQ(d.pageNumber, kPageNavigation);
                   Show(d, kPageUnits);
                 },
                 Cancel()}),
            kPreferencesCancel);
  EXPECT_EQ(document.set.kind, kPageNavigation);
  // Still the one message from the first run, so Cancel sent none.
  EXPECT_EQ(document.messages.size(), 1u);
  // "DEFL" opens at Defaults whatever was shown last.
  Run(kPageDefaults, {[](PreferencesDialog& d) { EXPECT_NE(dynamic_cast<DefaultsPreferencePage*>(d.page.get()), nullptr); },
                                Cancel()});
}

// Default writes 90 to the file and to the document without closing the dialog. The later 120
// reaches only the page, so Revert has something to undo and must bring back 90.
TEST_F(PreferencesDialogTest, DefaultStoresWithTheLayoutAndRevertReadsTheFileBack) {
  Run(kPageNavigation, {[](PreferencesDialog& d) {
                          Type(PageOf<NavigationPreferencePage>(d).lens, "90");
                          Press(d.defaultButton);
                        },
                        [](PreferencesDialog& d) {
                          Type(PageOf<NavigationPreferencePage>(d).lens, "120");
                          Press(d.revertButton);
                        },
                        [](PreferencesDialog& d) {
                          EXPECT_EQ(Text(PageOf<NavigationPreferencePage>(d).lens), "90") << "the file's value";
                        },
                        Cancel()});
  EXPECT_EQ(document.layouts, 1);
  EXPECT_EQ(document.set.navigation->focalLength, 90) << "Cancel after Default keeps it";
  EXPECT_TRUE(document.messages.empty());
  // Default and Revert change the stored values but neither apply them nor notify; in these tests
  // only OK does that.
  EXPECT_TRUE(document.applied.empty());
  // A second set loaded from the file shows that 90 was really written out, and not just kept in
  // the document's set.
  PreferenceSet fresh;
  ASSERT_EQ(MakePreferenceSet(fresh), 0);
  ASSERT_EQ(LoadSaveDefaultsFile(fresh, kDefaultsLoad), 0);
  EXPECT_EQ(fresh.navigation->focalLength, 90);
}

// Holds only while no defaults file is present, such as the one the test above writes. The 200
// differs from the built-in 35, so the change after Revert can be seen.
TEST_F(PreferencesDialogTest, RevertWithoutADefaultsFileShowsTheBuiltInDefaultsAndStaysOpen) {
  document.set.navigation->focalLength = 200;
  Run(kPageNavigation, {[](PreferencesDialog& d) {
                          EXPECT_EQ(Text(PageOf<NavigationPreferencePage>(d).lens), "200");
                          Press(d.revertButton);
                        },
                        [](PreferencesDialog& d) {
                          EXPECT_EQ(Text(PageOf<NavigationPreferencePage>(d).lens), "35");
                          EXPECT_EQ(d.pageNumber, kPageNavigation);
                        },
                        Cancel()});
}

// Viewing every page and pressing OK leaves a model's preference form as
// it was, byte for byte: rounded fields, odd bits and Custom included.
TEST_F(PreferencesDialogTest, ViewingEveryPageChangesNothing) {
  PreferenceSet& set = document.set;
  // The field shows two decimals. The value is 8193 / 65536, about 0.125015, and shows as 0.13;
  // storing that text back would give a different number and change the form.
  set.modelDefaults->depthTo.x = FixedFromDouble(0.125) + 1;
  set.modelDefaults->observerHome.y = FixedFromDouble(12.3456);
  set.units->unit = kUnitCustom;
  // One third has no exact decimal text, so a size read back from its six-decimal field would
  // differ.
  SetUnitSize(*set.units, 1.0 / 3.0);
  set.units->world = 1.0 / 7.0;
  // The tiny addend moves the value by about its last bit, so recomputing it from size and world
  // could give other bytes than those stored.
  set.units->metersPerUnit = 1.0 / 7.0 / 3.0 + 1e-17;  // as a file may hold it
  set.navigation->flags = 0x0B;
  // No pop-up item stands for mode 11; DrawingItemOfMode gives 0 for it. The page must leave the
  // record alone instead of storing a mode for an empty choice.
  set.rendering->drawing = 11;
  const std::vector<std::uint8_t> before = FormBytes(set);
  std::vector<std::function<void(PreferencesDialog&)>> steps;
  // The page numbers are consecutive from Editor to Units. Each step captures its number by value,
  // because the loop has finished before the first step runs.
  for (std::int16_t page = kPageEditor; page <= kPageUnits; ++page)
    steps.push_back([page](PreferencesDialog& d) { Show(d, page); });
  steps.push_back(Ok());
  Run(kPageEditor, steps);
  EXPECT_EQ(FormBytes(set), before);
}

TEST_F(PreferencesDialogTest, TheNavigationPageKeepsTheBitsItDoesNotShow) {
  // Neither of these two bits is edited in this test. Ticking the cross hair must add its bit to
  // them and not rebuild the flags from the boxes alone.
  document.set.navigation->flags = kNavButtonDown | kNavCollisions;
  Run(kPageNavigation, {[](PreferencesDialog& d) { PageOf<NavigationPreferencePage>(d).crossHair->SetValue(1); }, Ok()});
  EXPECT_EQ(document.set.navigation->flags, kNavButtonDown | kNavCrossHair | kNavCollisions);
}

// Shown and stored values are checked apart: fields may round what they show, while the record
// keeps what was typed. Out-of-range input is either clamped or refused, depending on the field.
TEST_F(PreferencesDialogTest, EditsAreReadAsTypedWithinTheirBounds) {
  Run(kPageDefaults, {[](PreferencesDialog& d) {
                        auto& page = PageOf<DefaultsPreferencePage>(d);
                        // The display rounds to 1.24, yet the record must end up with 1.236, as
                        // checked after the run.
                        Type(page.fixedFields[0], "1.236");
                        EXPECT_EQ(Text(page.fixedFields[0]), "1.24");
                        Type(page.fixedFields[1], "0.004");
                        EXPECT_EQ(Text(page.fixedFields[1]), "0.00");
                        // The leading zero must not make this octal: ten sides are expected, not
                        // eight.
                        Type(page.sides, "010");
                        const std::string levels = Text(page.levels);
                        Type(page.levels, "many");
                        EXPECT_EQ(Text(page.levels), levels) << "not a number: the record's value";
                        Show(d, kPageNavigation);
                      },
                      [](PreferencesDialog& d) {
                        auto& page = PageOf<NavigationPreferencePage>(d);
                        // Too small a lens is raised to its lower bound of 15, whereas the film
                        // width of 0 below is rejected and the old 36 comes back.
                        Type(page.lens, "10");
                        EXPECT_EQ(Text(page.lens), "15");
                        Type(page.film, "0");
                        EXPECT_EQ(Text(page.film), "36") << "refused";
                        page.filmFormat->SetValue(6);  // "Television"
                        // SetValue only selects the item. The click runs the pop-up's handler,
                        // which fills in the aspect fields.
                        page.filmFormat->Click();
                        EXPECT_EQ(Text(page.aspectH), "133");
                        // No commit key is sent here. Leaving the page must pick up the pending
                        // text, and since 4:3 was typed by hand the format becomes Custom, preset
                        // 0.
                        page.aspectH->SetText("4");
                        page.aspectV->SetText("3");
                        Show(d, kPageUnits);
                      },
                      [](PreferencesDialog& d) {
                        auto& page = PageOf<UnitsPreferencePage>(d);
                        EXPECT_FALSE(page.CustomOnView());
                        // A typed world value recomputes the size: 131072 / 65536 is 2.
                        Type(page.world, "131072");
                        EXPECT_EQ(Text(page.size), "2.000000");
                        Type(page.size, "0");
                        EXPECT_EQ(Text(page.size), "2.000000") << "refused";
                      },
                      Ok()});
  const PreferenceSet& set = document.set;
  EXPECT_EQ(set.modelDefaults->depthFrom.x, FixedFromDouble(1.236));
  // Fixed-point numbers have 16 fraction bits: 0.004 * 65536 is 262.144, stored as 262, although
  // the field showed 0.00.
  EXPECT_EQ(set.modelDefaults->depthTo.x, 262);
  EXPECT_EQ(set.modelDefaults->sides, 10);
  EXPECT_EQ(set.navigation->focalLength, 15);
  EXPECT_EQ(set.navigation->filmWidth, 36);
  EXPECT_EQ(set.navigation->aspectPreset, 0);
  EXPECT_EQ(set.navigation->aspectWidth, 4);
  EXPECT_EQ(set.navigation->aspectHeight, 3);
  EXPECT_DOUBLE_EQ(set.units->size, 2.0);
  // Two inches of 0.0254 metres each.
  EXPECT_DOUBLE_EQ(set.units->metersPerUnit, 0.0508);
  Run(kPageShownLast, {[](PreferencesDialog& d) {
                         EXPECT_EQ(d.pageNumber, kPageUnits) << "the page OK was pressed on";
                         Show(d, kPageNavigation);
                       },
                       [](PreferencesDialog& d) {
                         // Preset 0 must come back as the Custom item when the page is opened
                         // again, not as an empty choice.
                         EXPECT_EQ(PageOf<NavigationPreferencePage>(d).filmFormat->GetValue(), kFilmFormatCustomItem);
                       },
                       Cancel()});
}

TEST_F(PreferencesDialogTest, APageOpenedWithTheCustomUnitKeepsItsFirstEdit) {
  document.set.units->unit = kUnitCustom;
  Run(kPageUnits, {[](PreferencesDialog& d) {
                     auto& page = PageOf<UnitsPreferencePage>(d);
                     // The custom group has to be on view from the start, without a pick in the
                     // pop-up, or its fields could not take the edit below.
                     ASSERT_TRUE(page.CustomOnView());
                     EXPECT_EQ(Text(page.sizeSymbol), "cu");
                     Type(page.customSize, "0.5");
                     EXPECT_EQ(Text(page.customSize), "0.500000");
                     Type(page.size, "3");
                   },
                   Ok()});
  EXPECT_DOUBLE_EQ(document.set.units->world, 0.5);
  // 0.5 * 3 is 1.5, so both edits must have been read, the first one included.
  EXPECT_DOUBLE_EQ(document.set.units->metersPerUnit, 1.5) << "custom size times size";
}

TEST_F(PreferencesDialogTest, PickingUnitsShowsAndHidesTheCustomGroup) {
  Run(kPageUnits, {[](PreferencesDialog& d) {
                     auto& page = PageOf<UnitsPreferencePage>(d);
                     page.unitPopUp->SetValue(kUnitCustomItem);
                     page.unitPopUp->Click();
                     EXPECT_TRUE(page.CustomOnView());
                     EXPECT_EQ(Text(page.customName), "Custom Name");
                     // Custom is the last item in the pop-up, but its unit number is 0.
                     EXPECT_EQ(d.workingSet->units->unit, 0);
                     // Item and unit numbers differ here: Pica is item 10 but unit 9, which is
                     // what the document must hold at the end.
                     page.unitPopUp->SetValue(10);  // "Pica"
                     page.unitPopUp->Click();
                     EXPECT_FALSE(page.CustomOnView());
                     EXPECT_EQ(Text(page.sizeSymbol), "p");
                     // Off view again when the dialog ends: the page frees the
                     // group (the sanitizer build finds a leak otherwise).
                   },
                   Ok()});
  EXPECT_EQ(document.set.units->unit, 9);
}

TEST_F(PreferencesDialogTest, OkAndDefaultKeepTheDocumentsOwnGuideMarkers) {
  // The reference is taken before the run, so the address comparison below can tell whether the
  // list object itself was replaced.
  DynamicArray& markers = document.set.modelDefaults->markers;
  auto* marker = new RulerMarker;
  // The array holds pointers, so it is given the address of the pointer and not the marker.
  ASSERT_GE(markers.ArrayAppend(&marker), 0);
  // Default and OK each carry the working set over to the document, so both ways of storing are
  // covered in one run.
  Run(kPageDefaults, {[](PreferencesDialog& d) { Press(d.defaultButton); }, Ok()});
  // The same list, holding the same marker: the View windows show this one.
  EXPECT_EQ(&document.set.modelDefaults->markers, &markers);
  ASSERT_EQ(markers.ArrayCount(), 1);
  EXPECT_EQ(PointerAt<RulerMarker>(&markers, 0), marker);
}

TEST_F(PreferencesDialogTest, ReturnInAFocusedFieldEndsTheDialogWithoutACommitIntoTheFreedPage) {
  const std::int16_t result = Run(kPageDefaults, {[](PreferencesDialog& d) {
                                                    auto& page = PageOf<DefaultsPreferencePage>(d);
                                                    page.sides->SetFocus();
                                                    // Left uncommitted on purpose: Return has to store
                                                    // the 7 itself, while the field still has the focus
                                                    // and its page is about to go.
                                                    page.sides->SetText("7");
                                                    d.Key(kReturnKey, 0);
                                                  }});
  EXPECT_EQ(result, kPreferencesOk);
  EXPECT_EQ(document.set.modelDefaults->sides, 7);
  // Nothing is live now: a late commit does nothing.
  PreferencesDialog idle;
  EXPECT_EQ(FinishPreferencesDialog(idle, kPreferencesCommit), 0);
}

TEST_F(PreferencesDialogTest, WithoutDirectAccessFlashGraphicsIsDisabledAndTheConfigurationUntouched) {
  // Overrides the value from SetUp and must come before Run, so the page is built with direct
  // drawing off.
  SetDirectDrawingAvailable(0);
  // The box shows 0 while the record holds 1. OK must not write the shown value back, or the
  // user's choice would be lost on such a display.
  document.set.config->flashGraphics = 1;
  Run(kPageRendering, {[](PreferencesDialog& d) {
                         auto& page = PageOf<RenderingPreferencePage>(d);
                         EXPECT_EQ(page.flashGraphics->GetValue(), 0);
                         EXPECT_FALSE(w16::IsWindowEnabled(page.flashGraphics->window));
                       },
                       Ok()});
  EXPECT_EQ(document.set.config->flashGraphics, 1);
}

// The picker opens at the box; a release on a spectrum cell picks its
// colour, and the dialog is modal and active again afterwards.
TEST_F(PreferencesDialogTest, TheSwatchPicksFromThePickerAndTheDialogStaysModal) {
  static constexpr RGBColor kDeepRed{0xFFF0, 0, 0};  // the spectrum's cell (17, 7)
  // Cells are 8 pixels wide and high, starting at (8, 48), and the 3 moves the point inside the
  // cell: 8 + 136 + 3 = 147 and 48 + 56 + 3 = 107.
  static constexpr int kCellX = 8 + 8 * 17 + 3, kCellY = 48 + 8 * 7 + 3;
  const w16::HWND frame = frame_;
  Run(kPageEditor, {[](PreferencesDialog& d) {
                      const ScreenRect box = PageOf<EditorPreferencePage>(d).gridColor->swatchBox;
                      w16::testing::MoveTo(d.childWindow, box.left + 5, box.top + 5);
                      // The button stays down across the step boundary, because the picker follows
                      // the drag until the release in the next step.
                      w16::testing::Press();
                    },
                    [](PreferencesDialog&) {
                      // The picker pop-up tracks the mouse with its pane.
                      const w16::HWND picker = w16::GetCapture();
                      ASSERT_FALSE(w16::IsNull(picker)) << w16::testing::DescribeWindows();
                      w16::testing::MoveTo(picker, kCellX, kCellY);
                      // Gives the picker time to follow the move, so the release falls on the new
                      // cell.
                      w16::testing::Wait(20);
                      w16::testing::Release();
                    },
                    [frame](PreferencesDialog& d) {
                      EXPECT_EQ(PageOf<EditorPreferencePage>(d).gridColor->colour, kDeepRed);
                      // Closing the picker must not re-enable the frame, which stays disabled as
                      // long as the dialog is up.
                      EXPECT_FALSE(w16::IsWindowEnabled(frame)) << "still modal";
                      EXPECT_EQ(w16::GetActiveWindow(), d.window->handle);
                    },
                    Ok()});
  // As the preference form carries it, eight bits a channel.
  EXPECT_EQ(document.set.editor->grid, (RGBColor{0xFF00, 0, 0}));
}

TEST(PreferenceTables, PopUpMappingsGoBothWays) {
  EXPECT_EQ(DrawingModeOfItem(1), 3);
  EXPECT_EQ(DrawingModeOfItem(2), 1);
  EXPECT_EQ(DrawingModeOfItem(3), 2);
  EXPECT_EQ(DrawingItemOfMode(3), 1);
  EXPECT_EQ(DrawingItemOfMode(1), 2);
  EXPECT_EQ(DrawingItemOfMode(2), 3);
  // Mode 11 has no item, and 0 stands for no selection. The shading table does the same with value
  // 3.
  EXPECT_EQ(DrawingItemOfMode(11), 0);
  EXPECT_EQ(ShadingOfItem(1), 4);
  EXPECT_EQ(ShadingOfItem(2), 1);
  EXPECT_EQ(ShadingOfItem(3), 2);
  EXPECT_EQ(ShadingItemOfValue(4), 1);
  EXPECT_EQ(ShadingItemOfValue(1), 2);
  EXPECT_EQ(ShadingItemOfValue(2), 3);
  EXPECT_EQ(ShadingItemOfValue(3), 0);
}

TEST(PreferenceTables, SwatchBoxStandsLeftOfItsLabel) {
  ColorSwatchItem item;
  item.SetRect({221, 63, 254, 76});
  // The box is 44 wide and ends 4 pixels before the label at 221; its bottom lies one pixel above
  // the label's.
  EXPECT_EQ(item.swatchBox, (ScreenRect{173, 63, 217, 75}));
  EXPECT_EQ(item.MouseDown({230, 70}, 0), 0) << "the label is not the box";
}

// The preview area is a square of 74 pixels. For 36:24 the full width is kept and the height is 74
// * 24 / 36, about 49, centred from 79 to 128; 24:36 does the same sideways. Unframed previews and
// a 0:0 ratio fill the square.
TEST(PreferenceTables, FilmPreviewFitsTheRatio) {
  struct Case {
    bool framed;
    std::int16_t w, h;
    ScreenRect fill;
  } cases[] = {{true, 36, 24, {173, 79, 247, 128}},
               {true, 24, 36, {186, 66, 235, 140}},
               {true, 1, 1, {173, 66, 247, 140}},
               {false, 36, 24, {173, 66, 247, 140}},
               {true, 0, 0, {173, 66, 247, 140}}};
  for (const Case& c : cases) EXPECT_EQ(FilmPreviewFill(c.framed, c.w, c.h), c.fill) << c.w << ":" << c.h;
}

TEST_F(PreferencesDialogTest, UnitsAndFilmFormatsSelectTheirItems) {
  Run(kPageUnits, {[](PreferencesDialog& d) {
                     auto& page = PageOf<UnitsPreferencePage>(d);
                     struct Case {
                       std::int16_t unit, item, back;
                       // Each row is the unit selected, the item expected and the unit read back.
                       // Point and Pica stand in the opposite order to their unit numbers, and 13,
                       // which is no unit, falls to Custom and reads back as 0.
                       const char* name;
                     } cases[] = {{1, 1, 1, "Inch"},   {7, 7, 7, "Meter"},   {10, 9, 10, "Point"},
                                  {9, 10, 9, "Pica"},  {12, 12, 12, "Parsec"}, {0, 13, 0, "Custom"},
                                  {13, 13, 0, "Custom"}};
                     for (const Case& c : cases) {
                       SelectUnitItem(*page.unitPopUp, c.unit);
                       EXPECT_EQ(page.unitPopUp->GetValue(), c.item);
                       const char* name = nullptr;
                       EXPECT_EQ(UnitItemInfo(*page.unitPopUp, &name, nullptr), c.back);
                       EXPECT_STREQ(name, c.name);
                     }
                     Show(d, kPageNavigation);
                   },
                   [](PreferencesDialog& d) {
                     auto& page = PageOf<NavigationPreferencePage>(d);
                     // Goes through each preset from 0, the custom one, to 10: selecting it and
                     // asking the pop-up again must give the same number.
                     for (std::int16_t preset = 0; preset <= 10; ++preset) {
                       SelectFilmFormat(*page.filmFormat, preset);
                       std::int16_t w = 0, h = 0;
                       EXPECT_EQ(FilmFormatRatio(*page.filmFormat, &w, &h), preset);
                     }
                     page.filmFormat->SetValue(1);
                     page.filmFormat->Click();
                     EXPECT_EQ(Text(page.aspectH), "36");
                     EXPECT_EQ(Text(page.aspectV), "24");
                   },
                   Cancel()});
}

// The width a text-bearing item needs for its whole text in its own font;
// 0 for items that show no text of their own to fit (fields scroll theirs).
int NeededWidth(DialogItem& item) {
  const w16::HDC screen = w16::GetDC(w16::HWND{});
  // Text is measured on the current device context, so the caller's is kept here and restored
  // before the screen's is released.
  const w16::HDC previous = CurrentDC();
  SetCurrentDC(screen);
  TextItemSelectFont(item);
  auto width = [](const std::string& text) { return TextWidth(text.c_str(), 0, static_cast<int>(text.size())); };
  int needed = 0;
  if (auto* combo = dynamic_cast<ComboBoxItem*>(&item)) {
    // The widest entry counts, not the selected one, so the field holds any choice the user can
    // make.
    const auto count = w16::SendMessage(combo->window, w16::CB_GETCOUNT, 0, 0);
    for (w16::WPARAM i = 0; i < static_cast<w16::WPARAM>(count); ++i) {
      char entry[kItemTextBuffer] = {};
      w16::SendMessage(combo->window, w16::CB_GETLBTEXT, i, reinterpret_cast<w16::LPARAM>(entry));
      // Adds what surrounds the text in a closed combo box: the left margin, the space before the
      // button, the frame and the button, which is as wide as a scroll bar.
      needed = std::max(needed, width(entry) + w16::kComboTextLeft + w16::kComboTextBeforeButton + w16::kComboFrame +
                                    w16::GetSystemMetrics(w16::SM_CXVSCROLL));
    }
  } else if (auto* box = dynamic_cast<ControlItem*>(&item); box && !dynamic_cast<PushButtonItem*>(box)) {
    needed = w16::kButtonBoxSize + w16::kButtonBoxGap + width(box->text) + w16::kButtonFocusMargin;
  } else if (auto* label = dynamic_cast<StaticTextItem*>(&item); label && !dynamic_cast<EditTextItem*>(label)) {
    needed = width(label->text);
  }
  SetCurrentDC(previous);
  w16::ReleaseDC(w16::HWND{}, screen);
  return needed;
}

// What the item covers on the dialog: a pop-up its closed field, a swatch
// its box too.
ScreenRect CoveredRect(DialogItem& item) {
  ScreenRect r = item.rect;
  if (auto* combo = dynamic_cast<ComboBoxItem*>(&item)) {
    w16::RECT field{};
    w16::GetWindowRect(combo->window, &field);
    // Only the height is taken from the window rectangle. It is in screen coordinates, so its top
    // and bottom are of use here only as a difference.
    r.bottom = static_cast<std::int16_t>(r.top + field.bottom - field.top);
  }
  if (auto* swatch = dynamic_cast<ColorSwatchItem*>(&item)) r.left = swatch->swatchBox.left;
  return r;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  // Edges are half open: items that merely touch, such as 10 to 20 and 20 to 30, do not overlap.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every page, the Units page with its custom group on view too: each item
// holds its whole text in its font, stands inside the dialog and covers no
// other item.
TEST_F(PreferencesDialogTest, EveryItemHoldsItsTextInsideTheDialogAndClearOfTheOthers) {
  document.set.units->unit = kUnitCustom;
  const char* names[] = {"Editor", "Rendering", "Navigation", "Defaults", "Units"};
  std::vector<std::function<void(PreferencesDialog&)>> steps;
  for (std::int16_t page = kPageEditor; page <= kPageUnits; ++page) {
    // Showing and checking are separate steps, so the dialog becomes idle with the new page before
    // it is measured.
    steps.push_back([page](PreferencesDialog& d) { Show(d, page); });
    steps.push_back([page, names](PreferencesDialog& d) {
      // Page numbers start at 1, hence the - 1. The trace names the page in each failure of the
      // loops below.
      SCOPED_TRACE(names[page - 1]);
      w16::RECT client{};
      w16::GetClientRect(d.childWindow, &client);
      std::vector<DialogItem*> items;
      for (std::int32_t i = 0; i < d.items->ArrayCount(); ++i) items.push_back(ItemListAt(*d.items, i));
      for (std::size_t i = 0; i < items.size(); ++i) {
        DialogItem& item = *items[i];
        const ScreenRect r = CoveredRect(item);
        const std::string what = typeid(item).name() + std::string(" at ") + std::to_string(r.left) + "," +
                                 std::to_string(r.top) + "-" + std::to_string(r.right);
        // Uses the item's own rectangle, because the covered one of a swatch also includes its
        // box, which gives the label no room.
        EXPECT_GE(item.rect.right - item.rect.left, NeededWidth(item)) << what;
        EXPECT_LE(r.right, client.right) << what;
        // Starting at i + 1 checks each pair once and keeps an item from being compared with
        // itself.
        for (std::size_t j = i + 1; j < items.size(); ++j)
          EXPECT_FALSE(Overlap(r, CoveredRect(*items[j]))) << what << " and " << typeid(*items[j]).name() << " at "
                                                            << items[j]->rect.left << "," << items[j]->rect.top;
      }
    });
  }
  steps.push_back(Cancel());
  Run(kPageEditor, steps);
}

// The five pages with a new document's preferences, and the Editor page
// below 4 bits, where the boxes are white.
TEST_F(PreferencesDialogTest, TheFivePagesLookAsTheyShould) {
  const char* names[] = {"editor", "rendering", "navigation", "defaults", "units"};
  std::vector<std::function<void(PreferencesDialog&)>> steps;
  for (std::int16_t page = kPageEditor; page <= kPageUnits; ++page) {
    steps.push_back([page](PreferencesDialog& d) { Show(d, page); });
    steps.push_back([page, names](PreferencesDialog& d) {
      w16::testing::ExpectImage(w16::testing::ReadWindow(d.childWindow), std::string("golden/preferences_") + names[page - 1]);
    });
  }
  steps.push_back([](PreferencesDialog& d) {
    // Set before the page is shown, so that its drawing sees the depth. These steps come last
    // because the depth is not set back for later pages.
    d.depth = 1;
    Show(d, kPageEditor);
  });
  steps.push_back([](PreferencesDialog& d) {
    auto& page = PageOf<EditorPreferencePage>(d);
    const w16::testing::Image image = w16::testing::ReadWindow(d.childWindow);
    const ScreenRect box = page.gridColor->swatchBox;
    // Samples a point well inside the box, past its border, and so names the white fill directly,
    // where the image comparison would only report a difference.
    EXPECT_EQ(image.RgbAt(box.left + 5, box.top + 5), w16::RGB(255, 255, 255));
    w16::testing::ExpectImage(image, "golden/preferences_editor_1");
  });
  steps.push_back(Cancel());
  Run(kPageEditor, steps);
}

}  // namespace
}  // namespace qc::testing
