// IsDialogMessage on a pane: Tab order, groups and arrows, Return, Escape,
// mnemonics, and messages that are not the pane's.
#include "control_test_util.h"

namespace w16::testutil {
namespace {

// Presses keys on a pane of eight buttons and checks where IsDialogMessage puts the focus and
// which WM_COMMAND notes the pane gets. SetUp builds the buttons afresh for a test, gives the pane
// the focus and drops the notes made so far. Key and ShiftKey pump the queue through
// IsDialogMessage before they return, so focus and notes can be read straight after. TakeNotes
// empties the list, so a comparison covers only what happened since the last call.
class DialogKeysTest : public ControlTest {
 protected:
  // A pane like the program's dialogs: a check box, a radio group of three,
  // a disabled and a hidden tab stop, an OK and a Cancel button.
  void SetUp() override {
    ControlTest::SetUp();
    // WS_GROUP starts a group that runs up to the next control with that style. The check box is
    // therefore a group of one, the three radio buttons form one group that ends at disabled_, and
    // Cancel shares the group of OK.
    check_ = Button("&Grid", BS_CHECKBOX | WS_TABSTOP | WS_GROUP, {10, 10, 110, 30}, 10);
    radio1_ = Button("&Left", BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, {10, 40, 110, 60}, 11);
    radio2_ = Button("&Centre", BS_RADIOBUTTON, {10, 70, 110, 90}, 12);
    radio3_ = Button("&Right", BS_RADIOBUTTON, {10, 100, 110, 120}, 13);
    disabled_ = Button("Off", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | WS_DISABLED, {10, 130, 71, 158}, 14);
    hidden_ = Button("Hid", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {80, 130, 141, 158}, 15);
    // Control adds WS_VISIBLE to its style, so the button has to be hidden after it is made.
    ShowWindow(hidden_, SW_HIDE);
    ok_ = Button("OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {10, 170, 71, 198}, IDOK);
    cancel_ = Button("Cancel", BS_PUSHBUTTON | WS_TABSTOP, {80, 170, 141, 198}, IDCANCEL);
    SetFocus(pane_);  // keys reach the pane, as the program routes them
    DialogPump();
    TakeNotes();
  }
  HWND check_{}, radio1_{}, radio2_{}, radio3_{}, disabled_{}, hidden_{}, ok_{}, cancel_{};
};

TEST_F(DialogKeysTest, TabVisitsVisibleEnabledTabStopsInCreationOrderAndWraps) {
  std::vector<HWND> forward;
  // Only four of the eight buttons can be reached: radio2_ and radio3_ have no WS_TABSTOP, and
  // disabled_ and hidden_ are skipped. The fifth Tab shows the wrap.
  for (int i = 0; i < 5; ++i) {
    Key(VK_TAB);
    forward.push_back(GetFocus());
  }
  EXPECT_EQ(forward, (std::vector<HWND>{check_, radio1_, ok_, cancel_, check_}));
  ShiftKey(VK_TAB);
  EXPECT_EQ(GetFocus(), cancel_) << "Shift+Tab wraps backwards";
  ShiftKey(VK_TAB);
  EXPECT_EQ(GetFocus(), ok_);
  EXPECT_TRUE(TakeNotes().empty()) << "moving the focus clicks nothing";
}

TEST_F(DialogKeysTest, ArrowsMoveInsideTheGroupWrappingAndClickRadioButtons) {
  SetFocus(radio1_);
  struct Step {
    WORD vk;
    HWND focus;
  };
  // Down and Right step forward, Up and Left step back. From radio1_ the third step wraps from
  // radio3_ to radio1_, and the fourth wraps back again.
  for (Step s : {Step{VK_DOWN, radio2_}, Step{VK_RIGHT, radio3_}, Step{VK_DOWN, radio1_}, Step{VK_UP, radio3_},
                 Step{VK_LEFT, radio2_}}) {
    Key(s.vk);
    EXPECT_EQ(GetFocus(), s.focus);
    std::vector<Notification> notes = TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].control, s.focus);
    EXPECT_EQ(notes[0].code, BN_CLICKED);
  }
  SetFocus(check_);
  Key(VK_DOWN);
  EXPECT_EQ(GetFocus(), check_) << "a group of one keeps the focus";
  EXPECT_TRUE(TakeNotes().empty());
}

TEST_F(DialogKeysTest, ReturnChoosesTheFocusPushButtonElseTheDefaultElseIdOk) {
  SetFocus(cancel_);
  Key(VK_RETURN);
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{IDCANCEL, cancel_, BN_CLICKED}}));
  SetFocus(check_);
  Key(VK_RETURN);
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{IDOK, ok_, BN_CLICKED}})) << "the default push button";

  // OK gives up the default style first, so that "Other" is the only default button and its id 20
  // tells the two apart.
  SendMessage(ok_, BM_SETSTYLE, BS_PUSHBUTTON, 0);
  HWND other = Button("Other", BS_DEFPUSHBUTTON, {200, 10, 261, 38}, 20);
  Key(VK_RETURN);
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{20, other, BN_CLICKED}}));
  EnableWindow(other, FALSE);
  Key(VK_RETURN);
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{IDOK, ok_, BN_CLICKED}})) << "a disabled default is passed over";
  DestroyWindow(ok_);
  Key(VK_RETURN);
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{IDOK, HWND{}, BN_CLICKED}})) << "IDOK without a control";
}

TEST_F(DialogKeysTest, EscapeSendsCancelWithOrWithoutItsButton) {
  SetFocus(check_);
  Key(VK_ESCAPE);
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{IDCANCEL, cancel_, BN_CLICKED}}));
  DestroyWindow(cancel_);
  Key(VK_ESCAPE);
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{IDCANCEL, HWND{}, BN_CLICKED}}));
}

TEST_F(DialogKeysTest, MnemonicsClickTheirButtonWithOrWithoutAlt) {
  SetFocus(ok_);
  // "Cancel" has no ampersand, so the letter can only mean "&Centre"; the lower-case character
  // matches too.
  Key('C', "c");
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{12, radio2_, BN_CLICKED}}));
  EXPECT_EQ(GetFocus(), radio2_);
  KeyDown(VK_MENU);
  Key('G', "g");
  KeyUp(VK_MENU);
  DialogPump();
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{10, check_, BN_CLICKED}}));
  Key('Z', "z");
  EXPECT_TRUE(TakeNotes().empty()) << "a letter that is no mnemonic clicks nothing";

  HWND amp = Button("B && W", BS_PUSHBUTTON, {200, 40, 261, 68}, 21);
  Key('W', "w");
  EXPECT_TRUE(TakeNotes().empty()) << "\"&&\" is a literal ampersand, not a mnemonic";
  (void)amp;
}

TEST_F(DialogKeysTest, MessagesOfOtherWindowsAreLeftToTheCaller) {
  // This window is a child of the frame and so a sibling of the pane, not a descendant.
  HWND elsewhere = Make("elsewhere", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, frame_);
  MSG m{elsewhere, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_FALSE(IsDialogMessage(pane_, &m));
  // TRUE means the message has already been dealt with, which is why DialogPump dispatches only
  // after FALSE.
  MSG mine{check_, WM_LBUTTONDOWN, 0, 0, 0, {}};
  EXPECT_TRUE(IsDialogMessage(pane_, &mine)) << "a message of a descendant is dispatched by it";
  EXPECT_FALSE(IsDialogMessage(HWND{}, &mine));
  EXPECT_FALSE(IsDialogMessage(pane_, nullptr));
}

}  // namespace
}  // namespace w16::testutil
