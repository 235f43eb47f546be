// The message loop in scripted sessions: shortcut keys, the keys typed into
// the edit fields of a palette, nested dialog loops and the quit message;
// and pane scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dialog_item.h"
#include "framework/item_list.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "window_fixture.h"

namespace qc::testing {
namespace {

// A static, because the finder is a plain function with no object to keep its log in. It outlives
// each test, so SetUp empties it.
std::vector<std::pair<std::uint16_t, std::uint16_t>>& KeysAsked() {
  static std::vector<std::pair<std::uint16_t, std::uint16_t>> asked;
  return asked;
}

constexpr std::uint16_t kSemicolonCommand = 5012 + 3;

// Logs each question, also those it answers with 0, so that a test can tell "asked and not found"
// from "never asked".
std::uint16_t FindSemicolon(std::uint16_t key, std::uint16_t modifiers) {
  KeysAsked().emplace_back(key, modifiers);
  return key == ';' && modifiers == kShortcutCtrl ? kSemicolonCommand : 0;
}

class MessageLoopTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    KeysAsked().clear();
    SetMenuKeyFinder(&FindSemicolon);
  }
};

// The key is rewritten before the finder is asked, as the log holds the new character and not the
// virtual key. The message keeps the rewritten key even when no shortcut takes it.
TEST_F(MessageLoopTest, KeysWithCtrlAreRewrittenToTheCharactersTheMenusKnow) {
  struct Case {
    std::uint16_t key;
    std::uint16_t becomes;
  };
  const Case cases[] = {{w16::VK_BACK, kKeyDel}, {w16::VK_DELETE, kKeyDel}, {0xBA, ';'}, {0xBB, '='},
                        {0xBC, ','},             {0xBD, '-'},             {0xBF, '/'}, {0xDB, '['},
                        {0xDD, ']'},             {'S', 'S'},              {w16::VK_F1, w16::VK_F1}};
  w16::testing::KeyDown(w16::VK_CONTROL);
  // Ctrl has to be processed as held before the handmade messages below are translated.
  w16::testing::Pump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    KeysAsked().clear();
    w16::MSG message{frame_, w16::WM_KEYDOWN, c.key, 0, 0, {0, 0}};
    const int taken = TranslateMenuKey(frame_, &message);
    EXPECT_EQ(message.wParam, c.becomes);
    ASSERT_EQ(KeysAsked().size(), 1u);
    EXPECT_EQ(KeysAsked()[0], (std::pair<std::uint16_t, std::uint16_t>{c.becomes, kShortcutCtrl}));
    EXPECT_EQ(taken, c.becomes == ';' ? 1 : 0);
  }
  // The command is posted to the frame.
  w16::MSG posted{};
  // Only the ';' case was taken, so a single command should be waiting. It is posted and not sent,
  // which is why it can still be fetched here.
  ASSERT_TRUE(w16::PeekMessage(&posted, frame_, w16::WM_COMMAND, w16::WM_COMMAND, w16::PM_REMOVE));
  EXPECT_EQ(posted.wParam, kSemicolonCommand);
  // Ctrl is let go so that it is not still held for what runs next.
  w16::testing::KeyUp(w16::VK_CONTROL);
  w16::testing::Pump();
}

TEST_F(MessageLoopTest, KeysThatAreNoShortcutsAndKeysWithoutAFrameStayAsTheyAre) {
  w16::MSG plain{frame_, w16::WM_KEYDOWN, 'S', 0, 0, {0, 0}};
  EXPECT_EQ(TranslateMenuKey(frame_, &plain), 0);  // no Ctrl
  EXPECT_EQ(plain.wParam, 'S');
  EXPECT_TRUE(KeysAsked().empty());

  // Backspace is one of the keys that can be rewritten, but with no frame window given the message
  // must stay as it was.
  w16::MSG back{frame_, w16::WM_KEYDOWN, w16::VK_BACK, 0, 0, {0, 0}};
  EXPECT_EQ(TranslateMenuKey(w16::HWND{}, &back), 0);
  EXPECT_EQ(back.wParam, w16::VK_BACK);
  EXPECT_TRUE(KeysAsked().empty());
}

TEST_F(MessageLoopTest, BackspaceReachesAPaneAsTheDelKey) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  RecordingPane* pane = AddRecordingPane(*window, {0, 0, 300, 200});
  w16::SetFocus(window->handle);
  w16::testing::KeyDown(w16::VK_BACK);
  w16::testing::KeyUp(w16::VK_BACK);
  // The script is queued before the loop starts. Quitting only when idle lets all the keys arrive
  // first, and RunMessageLoop would not return without it.
  w16::testing::WhenIdle([] { w16::PostQuitMessage(0); });
  RunMessageLoop(0);
  std::vector<PaneEvent> keys = EventsOf(pane, kSlotKey);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].extra, kKeyDel);
  WindowDestroy(window);
}

// An edit field that records what reaches its key filter.
class KeyRecordingEdit : public EditTextItem {
 public:
  // Records first and then lets the real filter decide, so keys that the filter keeps from the
  // field are in the list too.
  std::int16_t KeyFilter(std::uint16_t key, std::int32_t modifiers) override {
    keys.push_back(key);
    return EditTextItem::KeyFilter(key, modifiers);
  }
  std::string Text() {
    char text[kItemTextBuffer] = {};
    GetText(text, sizeof text);
    return text;
  }
  std::vector<std::uint16_t> keys;
};

// The loop has to pass typed characters, Tab and Return through the field's filter before the
// field itself gets them. What the filter saw is therefore more than what the text holds.
TEST_F(MessageLoopTest, TheFieldsOfAPaletteKeepTheKeyboardAndTheirKeyFiltersSeeWhatIsTyped) {
  Window* palette = MakeWindow(kPaletteStyle, {400, 40, 600, 140}, kCloseHides);
  RecordingPane* pane = AddRecordingPane(*palette, {0, 0, 200, 100});
  KeyRecordingEdit* fields[2] = {new KeyRecordingEdit, new KeyRecordingEdit};
  for (int i = 0; i < 2; ++i) {
    fields[i]->SetRect({10, static_cast<std::int16_t>(10 + 30 * i), 190, static_cast<std::int16_t>(30 + 30 * i)});
    PaneAddItem(*pane, fields[i]);
    // Tab follows the order of these calls, so field 0 leads to field 1.
    ItemListAddToTabOrder(*pane->items, fields[i]);
  }
  w16::testing::MoveTo(fields[0]->window, 3, 3);
  w16::testing::Click();
  w16::testing::Type("a+b");
  w16::testing::KeyDown(w16::VK_TAB);
  w16::testing::KeyUp(w16::VK_TAB);
  w16::testing::Type("7");
  w16::testing::KeyDown(w16::VK_RETURN);
  w16::testing::KeyUp(w16::VK_RETURN);
  w16::testing::WhenIdle([] { w16::PostQuitMessage(0); });
  RunMessageLoop(0);

  // The filter keeps what it takes ("+", Tab, Return) from the field; Tab
  // moves on to the next field, and leaving commits the first.
  EXPECT_EQ(fields[0]->keys, (std::vector<std::uint16_t>{'a', kCommitKey, 'b', kTabKey, kCommitKey}));
  EXPECT_EQ(fields[0]->Text(), "ab");
  EXPECT_EQ(fields[1]->keys, (std::vector<std::uint16_t>{'7', kReturnKey}));
  EXPECT_EQ(fields[1]->Text(), "7");
  EXPECT_EQ(w16::GetFocus(), fields[1]->window);
  EXPECT_EQ(w16::GetActiveWindow(), palette->handle) << "typing keeps the activation with the palette";
  WindowDestroy(palette);
}

// A document window whose pane runs a dialog on a press: the dialog's pane
// dismisses it on a release.
class DialogLoopTest : public MessageLoopTest {
 protected:
  void SetUp() override {
    MessageLoopTest::SetUp();
    document_ = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
    opener_ = AddRecordingPane(*document_, {0, 0, 300, 200});
    // The handler does not return until the dialog is dismissed, since it runs a loop of its own
    // inside the main one. A test must therefore queue its input for the dialog in onDialogShown,
    // before that loop starts. After the handler dialog_ and dialogPane_ point to destroyed
    // objects.
    opener_->onMouseDown = [this](ScreenPoint) {
      dialog_ = MakeWindow(kDialogStyle, {200, 200, 400, 300});
      dialogPane_ = AddRecordingPane(*dialog_, {0, 0, 200, 100});
      dialogPane_->mode = kPaneReleaseDismisses;
      if (onDialogShown) onDialogShown();
      RunMessageLoop(kModalLoop);
      dialogEnded_ = true;
      WindowDestroy(dialog_);
    };
  }
  void TearDown() override {
    WindowDestroy(document_);
    MessageLoopTest::TearDown();
  }
  Window* document_ = nullptr;
  RecordingPane* opener_ = nullptr;
  Window* dialog_ = nullptr;
  RecordingPane* dialogPane_ = nullptr;
  std::function<void()> onDialogShown;
  bool dialogEnded_ = false;
};

// The press on the opener starts the dialog's loop, and the release in the dialog ends it. The
// idle callback then finds dialogEnded_ set while the main loop is still running, which shows that
// the dismissal stopped the inner loop alone.
TEST_F(DialogLoopTest, AReleaseInTheDialogEndsOnlyItsLoop) {
  onDialogShown = [this] {
    w16::testing::MoveTo(dialogPane_->childWindow, 20, 20);
    w16::testing::Click();
    w16::testing::WhenIdle([this] {
      EXPECT_TRUE(dialogEnded_);
      w16::PostQuitMessage(0);
    });
  };
  w16::testing::MoveTo(opener_->childWindow, 20, 20);
  w16::testing::Click();
  RunMessageLoop(0);
  EXPECT_TRUE(dialogEnded_);
  EXPECT_EQ(EventsOf(dialogPane_, kSlotMouseUp).size(), 1u);  // (compared by address: the pane is gone)
}

// The quit arrives while the inner loop is the one reading messages. It must end that loop and
// still be seen by the outer one, or the main loop would go on waiting.
TEST_F(DialogLoopTest, AQuitPostedDuringTheDialogEndsTheMainLoopToo) {
  onDialogShown = [] { w16::testing::WhenIdle([] { w16::PostQuitMessage(0); }); };
  w16::testing::MoveTo(opener_->childWindow, 20, 20);
  w16::testing::Click();
  RunMessageLoop(0);  // returns only when the quit reached it
  EXPECT_TRUE(dialogEnded_);
}

// The scroll position moves against the pointer. From (100, 100), dragging 30 right and 10 down
// gives 100 - 30 = 70 and 100 - 10 = 90.
TEST_F(WindowTest, TheHandScrollsThePaneWithThePointerWithinItsRanges) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  RecordingPane* pane = new RecordingPane({0, 0, 200, 150}, kPaneVerticalBar | kPaneHorizontalBar);
  pane->extentRect = {0, 0, 1000, 800};
  AddPane(*window, pane);
  w16::testing::Pump();
  PaneScrollTo(*pane, 100, 100, 0);
  // Dragging the contents right and down shows what lies left and above.
  PaneTrackScroll(*pane, {50, 50}, kTrackPress);
  PaneTrackScroll(*pane, {80, 60}, kTrackMove);
  EXPECT_EQ(PaneHScrollPos(*pane), 70);
  EXPECT_EQ(PaneVScrollPos(*pane), 90);
  // The pointer went back 10 to the left and 20 up, so the position grows to 80 and 110. Movement
  // outside the pane counts like any other.
  PaneTrackScroll(*pane, {70, 40}, kTrackOutside);
  EXPECT_EQ(PaneHScrollPos(*pane), 80);
  EXPECT_EQ(PaneVScrollPos(*pane), 110);
  // Beyond the range the scroll stops at its end.
  PaneTrackScroll(*pane, {70, 40}, kTrackPress);
  // The pointer moves 100 right and 50 down: 80 - 100 is below 0 and stops there, while 110 - 50 =
  // 60 is within the range. The release itself still scrolls.
  PaneTrackScroll(*pane, {170, 90}, kTrackRelease);
  EXPECT_EQ(PaneHScrollPos(*pane), 0);
  EXPECT_EQ(PaneVScrollPos(*pane), 60);
  WindowDestroy(window);
}

TEST_F(WindowTest, ScrollingByDeltasAndByTheBarsCodes) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  RecordingPane* pane = new RecordingPane({0, 0, 200, 150}, kPaneVerticalBar | kPaneHorizontalBar);
  pane->extentRect = {0, 0, 1000, 800};
  AddPane(*window, pane);
  PaneSetVScrollLine(*pane, 7);
  PaneSetVScrollPage(*pane, 50);
  w16::testing::Pump();
  // Forgets the drawing done while the window was shown, so that the check for no drawing below
  // means something.
  EventLog().clear();

  // At the top a vertical delta cannot scroll: nothing scrolls.
  EXPECT_EQ(pane->ScrollBy(-10, 5), 1);
  EXPECT_EQ(PaneHScrollPos(*pane), 0);
  EXPECT_EQ(PaneVScrollPos(*pane), 0);
  EXPECT_TRUE(EventsOf(pane, kSlotDraw).empty());
  EXPECT_EQ(pane->ScrollBy(-10, -20), 0);
  EXPECT_EQ(PaneHScrollPos(*pane), 10);
  EXPECT_EQ(PaneVScrollPos(*pane), 20);

  struct Case {
    w16::WPARAM code;
    std::int16_t thumb;
    int expected;
    bool redraws;
  };
  const int bottom = pane->scrollRanges.bottom;
  // The range must reach past the positions used below, or 95 would be cut short by its end.
  ASSERT_GT(bottom, 100);
  // Each case starts where the one before it ended: 20 + 7 = 27, back to 20, then 20 + 50 = 70.
  // Following the thumb updates the position without a redraw, which comes only when the thumb is
  // let go.
  const Case cases[] = {{w16::SB_LINEDOWN, 0, 27, true},   {w16::SB_LINEUP, 0, 20, true},
                        {w16::SB_PAGEDOWN, 0, 70, true},   {w16::SB_THUMBTRACK, 90, 90, false},
                        {w16::SB_THUMBPOSITION, 95, 95, true}, {w16::SB_BOTTOM, 0, bottom, true},
                        {w16::SB_TOP, 0, 0, true},         {w16::SB_ENDSCROLL, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EventLog().clear();
    // Sent and not posted, so the scrolling is done when the call returns. The 16-bit form of the
    // message has the code in wParam and the thumb's position in the low word of lParam.
    w16::SendMessage(pane->childWindow, w16::WM_VSCROLL, c.code, w16::MAKELPARAM(static_cast<w16::WORD>(c.thumb), 0));
    EXPECT_EQ(PaneVScrollPos(*pane), c.expected);
    std::vector<PaneEvent> draws = EventsOf(pane, kSlotDraw);
    EXPECT_EQ(draws.size(), c.redraws ? 1u : 0u);
    if (!draws.empty()) {
      EXPECT_EQ(draws[0].extra, kDrawScrolled);
    }
  }
  WindowDestroy(window);
}

// The contents are smaller than the pane: 50 - 200 is far below the left minimum of 5. The maximum
// must then equal the minimum, 5 across and 8 down, which leaves nothing to scroll. The ranges are
// read right after AddPane, so adding the pane has to work them out.
TEST_F(WindowTest, AScrollRangeBelowItsMinimumBecomesTheMinimum) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  RecordingPane* pane = new RecordingPane({0, 0, 200, 150}, kPaneVerticalBar);
  pane->extentRect = {5, 8, 50, 40};
  AddPane(*window, pane);
  EXPECT_EQ(pane->scrollRanges, (ScreenRect{5, 8, 5, 8}));
  WindowDestroy(window);
}

}  // namespace
}  // namespace qc::testing
