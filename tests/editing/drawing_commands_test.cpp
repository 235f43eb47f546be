// The drawing views' commands and keys: every code reaches its operation,
// none while a gesture is under way, the side count prompt with its clamps,
// the colour dialog that changes nothing when cancelled, the tool swap of
// the space bar, the shared zoom items of the pop-up menus and the state of
// the selection that the menus read.
#include "editing/drawing_commands.h"

#include "documents/window_content.h"
#include "drawing_view_fixture.h"
#include "framework/four_char_code.h"
#include "framework/menu.h"
#include "framework/screen_devices.h"
#include "model/edits/editable_object.h"
#include "model/objects/model_object.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/sound.h"

namespace qc::test {
namespace {

// The array of five is four letters and the closing zero, so a code of another length does not
// compile.
std::int32_t C(const char (&code)[5]) { return static_cast<std::int32_t>(FourCharCode(code)); }

TEST_F(DrawingViewTest, EveryCodeReachesItsOperationAndNoneWhileDragging) {
  const struct {
    char code[5];
    // The text that the lambda below builds; it stays empty for a code that is handled but leaves
    // no trace in the records read here.
    std::string call;  // what the view or the window saw
  } cases[] = {
      {"UNDO", "EditCommand UNDO"}, {"CUTT", "EditCommand CUTT"}, {"COPY", "EditCommand COPY"},
      {"DUPL", "EditCommand DUPL"}, {"PAST", "EditCommand PAST"}, {"CLER", "EditCommand CLER"},
      {"SEAL", "SelectAll 1"},      {"DEAL", "SelectAll 0"},      {"HIAL", "HideOrLock 2 1"},
      {"SHAL", "HideOrLock 2 0"},   {"LOCK", "HideOrLock 1 1"},   {"UNLK", "HideOrLock 1 0"},
      {"UROT", "ResetTransforms 73"}, {"USCL", "ResetTransforms 140"}, {"SKEW", "ResetTransforms 139"},
      {"COLR", "SetSelectionColor 4660"}, {"OPAK", "SetSelectionOpacity 65535"},
      {"TLUC", "SetSelectionOpacity 32768"}, {"TPAR", "SetSelectionOpacity 0"},
      {"GRUP", "GroupSelection 1"}, {"UGRP", "GroupSelection 0"},
      {"MAGN", "message 1011 93"}, {"MINI", "message 1011 92"}, {"NLAY", "message 3 1003"},
      {"DLAY", "message 4 1003"}, {"ELIT", "lighting editor"}, {"CTRW", ""}, {"DEFL", ""}, {"PRNT", ""},
  };
  // Looks at the view's calls first, then the window's messages, then the count of lighting
  // editors, so a message shows only if the view recorded no call. In the zoom codes' messages 93
  // is ']' and 92 is '\\', the characters that the pop-up zoom items send.
  const auto seen = [this] {
    if (!view->calls.empty()) return view->calls.back();
    if (!owner.messages.empty())
      return "message " + std::to_string(owner.messages.back().kind) + " " + std::to_string(owner.messages.back().code);
    return std::string(owner.lightingEditors > 0 ? "lighting editor" : "");
  };
  for (const auto& c : cases) {
    const std::int32_t code = C(c.code);
    view->calls.clear();
    owner.messages.clear();
    owner.lightingEditors = 0;
    // The same code is sent twice. During the marquee it has to answer 0 and leave the records
    // empty, which is why they need no clearing before the idle call.
    view->dragMode = kDragMarquee;
    EXPECT_EQ(view->Command(code, 0), 0) << c.code;
    EXPECT_EQ(seen(), "") << c.code;
    view->dragMode = kDragIdle;
    EXPECT_EQ(view->Command(code, 0), 1) << c.code;
    EXPECT_EQ(seen(), c.call) << c.code;
  }
  // An unknown code answers 0 even when idle, so the 1 above does mean that the code was
  // recognised.
  EXPECT_EQ(view->Command(C("ABCD"), 0), 0);
}

// A window that is a content of a document, as the View windows are.
class DocumentWindow : public WindowContent, public RecordingWindow {
 public:
  ~DocumentWindow() override = default;
};
class StandInDocument : public WindowContent {
 public:
  ~StandInDocument() override = default;
};

struct PageOpened {
  WindowContent* document = nullptr;
  std::int16_t page = 0;
};
// The opener captures nothing, so it leaves what it was given in this static. The value outlives a
// test and is cleared at the start of the one that reads it.
PageOpened& LastOpened() {
  static PageOpened opened;
  return opened;
}

TEST_F(DrawingViewTest, DefaultsOpensItsDocumentsPreferencesAtDefaults) {
  LastOpened() = {};
  SetPreferencesPageOpener([](WindowContent& document, std::int16_t page) -> std::int16_t {
    LastOpened() = {&document, page};
    return 0;
  });
  // A window of no document opens nothing.
  EXPECT_EQ(view->Command(C("DEFL"), 0), 1);
  EXPECT_EQ(LastOpened().document, nullptr);
  DocumentWindow window;
  StandInDocument document;
  // Makes the document the window's supervisor; it is this object that the opener has to receive,
  // not the window.
  SetSupervisor(window, &document);
  ASSERT_EQ(MakePreferenceSet(window.preferences), 0);
  AttachDrawingView(*view, &window);
  EXPECT_EQ(view->Command(C("DEFL"), 0), 1);
  EXPECT_EQ(LastOpened().document, &document);
  EXPECT_EQ(LastOpened().page, 4);
  // The window and the document are locals, so the opener is removed and the view goes back to the
  // fixture's owner before they are destroyed.
  SetPreferencesPageOpener(nullptr);
  AttachDrawingView(*view, &owner);
}

TEST_F(DrawingViewTest, AFailedEditCommandBeepsAndIsNotHandled) {
  // A negative answer from the edit is turned into a beep and a 0, where a success gives 1.
  view->editAnswer = -1;
  const int beeps = w16::testing::Beeps();
  EXPECT_EQ(view->Command(C("CUTT"), 0), 0);
  EXPECT_EQ(w16::testing::Beeps(), beeps + 1);
}

TEST_F(DrawingViewTest, TheSideCountIsTypedInDecimalAndClamped) {
  owner.preferences.modelDefaults->sides = 6;
  // The range is 3 to 32: 1 is raised and 40 is cut. The text \"010\" gives 10, not the 8 of an
  // octal reading, and \"abc\" falls back on the default of 6.
  const struct {
    const char* typed;
    const char* applied;  // empty: nothing
  } cases[] = {{"1", "SetSelectionSides 3 1"},  {"40", "SetSelectionSides 32 1"}, {"010", "SetSelectionSides 10 1"},
               {"abc", "SetSelectionSides 6 1"}, {nullptr, ""}};
  for (const auto& c : cases) {
    view->calls.clear();
    const std::string typed = c.typed != nullptr ? c.typed : "";
    // The input is arranged beforehand because Command returns after the prompt has been answered.
    // The null entry became an empty string, which stands for Escape.
    w16::testing::WhenIdle([typed] {
      if (typed.empty()) {
        w16::testing::KeyDown(w16::VK_ESCAPE);
        return;
      }
      w16::testing::Type(typed);
      w16::testing::KeyDown(w16::VK_RETURN);
    });
    // The answer is 1 after Escape too: the code was handled although nothing was applied.
    EXPECT_EQ(view->Command(C("SIDS"), 0), 1) << typed;
    EXPECT_EQ(view->calls.empty() ? std::string() : view->calls.back(), c.applied) << typed;
  }
  // A default out of bounds is clamped too: typed as it stands, and with
  // Ctrl, which asks nothing.
  owner.preferences.modelDefaults->sides = 99;
  // Return alone accepts the 99 that the prompt offers, and the clamp makes it 32.
  w16::testing::WhenIdle([] { w16::testing::KeyDown(w16::VK_RETURN); });
  EXPECT_EQ(view->Command(C("SIDS"), 0), 1);
  EXPECT_EQ(view->calls.back(), "SetSelectionSides 32 1");
  owner.preferences.modelDefaults->sides = 0;
  // No input is arranged here, since with Ctrl the default is used directly; 0 is raised to 3.
  EXPECT_EQ(view->Command(C("SIDS"), kFlagCtrl), 1);
  EXPECT_EQ(view->calls.back(), "SetSelectionSides 3 1");
}

TEST_F(DrawingViewTest, TheColourDialogAppliesItsChoiceAndCancelChangesNothing) {
  BuildScreenDevices();  // the chooser shows the deepest device's colours
  w16::testing::AnswerChooseColor(w16::RGB(0xFF, 0, 0));
  EXPECT_EQ(view->Command(C("CLRP"), 0), 1);
  ASSERT_EQ(view->Count("SetSelectionColor"), 1);
  // The dialog's red of 0xFF becomes 0xFF * 256 = 65280 on the 16-bit scale, not the full 65535.
  EXPECT_EQ(view->calls.back(), "SetSelectionColor 65280");
  w16::testing::CancelChooseColor();
  EXPECT_EQ(view->Command(C("CLRP"), 0), 1);
  // The count is still 1, the call from the first dialog, though the cancelled command also
  // answered 1.
  EXPECT_EQ(view->Count("SetSelectionColor"), 1);
  DestroyScreenDevices();
}

TEST_F(DrawingViewTest, KeysSwapToolsDeleteAndNothingWhileDragging) {
  EXPECT_EQ(view->Key(' ', 0), 1);
  EXPECT_EQ(view->Key(' ', kFlagCtrl), 1);
  ASSERT_EQ(owner.swaps.size(), 2u);
  // The recorded pair starts with the key's flags, 0 for a plain space.
  EXPECT_EQ(owner.swaps[0], (std::pair<std::int32_t, std::int16_t>{0, 2}));
  EXPECT_EQ(owner.swaps[1].first & kFlagCtrl, kFlagCtrl);  // the window makes it mode 3
  EXPECT_EQ(view->Key(38, 0), 1);
  EXPECT_EQ(view->Key('x', 0), 0);
  // This key leads to the same edit command as the CLER code.
  EXPECT_EQ(view->Key(0x200, 0), 1);
  EXPECT_EQ(view->calls.back(), "EditCommand CLER");
  view->calls.clear();
  // Sets up a drag with the button down; both keys that worked above now have to answer 0 and
  // leave no call and no swap.
  view->mouseFlags = kMouseButtonHeld;
  view->dragMode = kDragActive;
  EXPECT_EQ(view->Key(0x200, 0), 0);
  EXPECT_EQ(view->Key(' ', 0), 0);
  EXPECT_TRUE(view->calls.empty());
  EXPECT_EQ(owner.swaps.size(), 2u);
  view->dragMode = kDragIdle;
}

TEST_F(DrawingViewTest, TheZoomItemsOfThePopUpMenus) {
  Menu menu("Design", nullptr);
  ZoomMenuItems(menu);
  ASSERT_EQ(MenuItemCount(menu), 3);
  EXPECT_STREQ(MenuItemAt(menu, kDesignZoomIn)->text, "Zoom In");
  EXPECT_EQ(MenuItemAt(menu, kDesignZoomIn)->shortcut, static_cast<std::uint32_t>('='));
  EXPECT_EQ(MenuItemAt(menu, kDesignZoomOut)->shortcut, static_cast<std::uint32_t>('-'));

  EditorPreferences& editor = *owner.preferences.editor;
  // Cleared first so that the first command is known to switch the aid on and the second to switch
  // it off.
  editor.aids &= ~kAidSnapToGrid;
  DesignMenuCommand(*view, kDesignSnap, 0);
  EXPECT_NE(editor.aids & kAidSnapToGrid, 0u);
  EXPECT_EQ(owner.messages.back(), (WindowMessage{6, 1032}));
  // The check mark is read after an update, which takes it from the editor's aids.
  DesignMenuUpdate(menu, *view);
  EXPECT_NE(MenuItemAt(menu, kDesignSnap)->state & kMenuItemChecked, 0);
  DesignMenuCommand(*view, kDesignSnap, 0);
  EXPECT_EQ(editor.aids & kAidSnapToGrid, 0u);

  DesignMenuCommand(*view, kDesignZoomIn, 0);
  EXPECT_EQ(owner.messages.back(), (WindowMessage{1011, ']'}));
  // Shift turns Zoom In round: it sends the same character as Zoom Out below.
  DesignMenuCommand(*view, kDesignZoomIn, kFlagShift);
  EXPECT_EQ(owner.messages.back(), (WindowMessage{1011, '\\'}));
  DesignMenuCommand(*view, kDesignZoomOut, 0);
  EXPECT_EQ(owner.messages.back(), (WindowMessage{1011, '\\'}));
}

TEST_F(DrawingViewTest, TheSelectionStateIsOredOverTheSelectedObjects) {
  EditableObject* boxes[2]{};
  for (EditableObject*& box : boxes) {
    box = NewEditableObject();
    box->Init(nullptr);
    DynamicArray ring(0, sizeof(FixedPoint), 4);
    for (const FixedPoint& p : {Whole(0, 0), Whole(0, 10), Whole(10, 10), Whole(10, 0)})
      ASSERT_GE(ring.ArrayAppend(&p), 0);
    // The height is in 16.16 fixed point, so 10 << 16 is 10.0.
    ASSERT_EQ(MakePrism(*box, AxisZ, kFormPlain, ring, 0, 10 << 16), 0);
  }
  // The two boxes differ in opacity: 0xFFFF counts as opaque and 0x8000 as translucent, so
  // selecting both has to set both flags.
  SetObjectColor(*boxes[0], {0, 0, 0}, 0xFFFF, kObjectBothSides);
  SetObjectColor(*boxes[1], {0, 0, 0}, 0x8000, kObjectBothSides);
  DynamicArray selection(0, sizeof(ModelObject*), 8);
  view->selection = &selection;
  // A selection that exists but is empty gives no flags.
  EXPECT_EQ(SelectionStateFlags(*view), 0);
  EXPECT_EQ(HasSelection(*view), 0);
  // The list holds ModelObject pointers, so the box is converted first and the address of the
  // converted pointer is passed.
  ModelObject* first = boxes[0];
  ASSERT_GE(selection.ArrayAppend(&first), 0);
  const std::int32_t one = SelectionStateFlags(*view);
  EXPECT_EQ(one & (kSelectedOpaque | kSelectedTranslucent | kSelectedTransparent | kSelectedSeveral), kSelectedOpaque);
  EXPECT_EQ(one & kSelectedGroup, 0);
  ModelObject* second = boxes[1];
  ASSERT_GE(selection.ArrayAppend(&second), 0);
  // Flags of the first box stay set when the second adds its own, and a second object also brings
  // kSelectedSeveral.
  EXPECT_EQ(SelectionStateFlags(*view) & (kSelectedOpaque | kSelectedTranslucent | kSelectedSeveral),
            kSelectedOpaque | kSelectedTranslucent | kSelectedSeveral);
  // The list is a local, so the view has to let go of it before the test returns; the boxes are
  // then destroyed one by one.
  view->selection = nullptr;
  for (EditableObject* box : boxes) box->Destroy();
}

}  // namespace
}  // namespace qc::test
