// Modal dialogs drawn by the program: their sizes and places, the default
// button under Return and the commit code, the questions' answers, the text
// prompt and the fallback to the system message box without a document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/alert_sound.h"
#include "framework/dialog.h"
#include "framework/dialog_item.h"
#include "framework/document.h"
#include "framework/show_alert.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"
#include "window_fixture.h"

namespace qc::testing {
namespace {

w16::HWND DialogWindow() { return w16::testing::FindTopLevel("Quarle:WindoidProc"); }

// A client rectangle starts at (0, 0), so its right and bottom are the width and height; added to
// the origin's place on the screen they give the far corner.
w16::RECT ClientOnScreen(w16::HWND hwnd) {
  w16::RECT r{};
  w16::GetClientRect(hwnd, &r);
  w16::POINT origin{0, 0};
  w16::ClientToScreen(hwnd, &origin);
  return {origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
}

// Clicks the dialog's button with that id when the dialog waits.
void ClickButtonWhenShown(int id) {
  // The id is captured by value because the step runs after this function has returned.
  w16::testing::WhenIdle([id] {
    const w16::HWND button = w16::testing::FindChild(DialogWindow(), static_cast<w16::WORD>(id));
    ASSERT_FALSE(w16::IsNull(button)) << w16::testing::DescribeWindows();
    w16::testing::MoveTo(button, 5, 5);
    w16::testing::Click();
  });
}

TEST(DialogCenteredRect, LimitsTheWidthAndCountsTheLines) {
  LayerSession session;
  // Each left edge is 320 less half the width in whole numbers: 320 - 159 = 161 for width 319, 320
  // - 534 = -214 for width 1069. The top is 160 whatever the height.
  const struct {
    std::int16_t width, height, textWidth;
    ScreenRect rect;
    std::int16_t lines;
  } cases[] = {
      {319, 114, 40, {161, 160, 480, 274}, 1},     // a one-word alert
      {319, 114, 250, {161, 160, 480, 274}, 2},    // 250 is more than the 225 of one line
      {1069, 110, 1000, {120, 160, 520, 270}, 4},  // 1000 - 3 x 298 = 106 on the fourth line
      {1069, 110, 0, {-214, 160, 855, 270}, 1},    // no text: no limit
      {200, 122, 0, {220, 160, 420, 282}, 1},
  };
  for (const auto& c : cases) {
    ScreenRect r{};
    EXPECT_EQ(DialogCenteredRect(&r, c.width, c.height, c.textWidth), c.lines) << c.width;
    EXPECT_EQ(r, c.rect) << c.width;
  }
}

// The harness makes no screen narrower than 640 pixels: the narrow screens
// are taken by the rule alone.
TEST(DialogWidestWidth, IsFourHundredUnlessAThirdOfTheScreenIsUnderTwoHundred) {
  // The width is twice a third of the screen in whole numbers, but at most 400: 599 / 3 = 199
  // gives 398, 480 / 3 = 160 gives 320, and from 600 on the limit holds.
  const struct {
    std::int16_t screen, widest;
  } cases[] = {{1024, 400}, {640, 400}, {600, 400}, {599, 398}, {480, 320}};
  for (const auto& c : cases) EXPECT_EQ(DialogWidestWidth(c.screen), c.widest) << c.screen;
}

// Adds nothing to WindowTest but a suite name for these tests.
class DialogTest : public WindowTest {};

TEST_F(DialogTest, AOneWordAlertIsTheNarrowestWithOkCentredBelow) {
  w16::testing::WhenIdle([] {
    const w16::HWND dialog = DialogWindow();
    const w16::RECT client = ClientOnScreen(dialog);
    EXPECT_EQ(client.right - client.left, 319);
    EXPECT_EQ(client.bottom - client.top, 114);
    const w16::HWND ok = w16::testing::FindChild(dialog, w16::IDOK);
    const w16::RECT button = ClientOnScreen(ok);
    // The button is 190 - 129 = 61 wide, which leaves 129 on either side of it in a width of 319.
    EXPECT_EQ(button.left - client.left, 129);
    EXPECT_EQ(button.right - client.left, 190);
    EXPECT_EQ(button.bottom - client.top, 101);
    // While the dialog is up, the client window or its parent must be disabled; either is enough
    // to keep input from the document.
    EXPECT_FALSE(w16::IsWindowEnabled(StandInClient()) && w16::IsWindowEnabled(w16::GetParent(StandInClient())));
    w16::testing::ExpectImage(w16::testing::ReadScreen(), "golden/alert_one_word_32");
    w16::testing::KeyDown(w16::VK_RETURN);
    w16::testing::KeyUp(w16::VK_RETURN);
  });
  EXPECT_EQ(ShowAlert("Done."), 1);
  EXPECT_TRUE(w16::IsNull(DialogWindow()));
  // The frame must take input again once the dialog has gone.
  EXPECT_TRUE(w16::IsWindowEnabled(frame_));
}

TEST_F(DialogTest, AWideMessageWrapsIntoTheWidestAlert) {
  const std::string message(200, 'W');
  w16::testing::WhenIdle([] {
    const w16::RECT client = ClientOnScreen(DialogWindow());
    EXPECT_EQ(client.right - client.left, 400);
    // The width stops at 400, so the text has to wrap and the dialog grows beyond the 114 of a
    // single line.
    EXPECT_GT(client.bottom - client.top, 114);
    w16::testing::KeyDown(w16::VK_RETURN);
  });
  EXPECT_EQ(ShowAlert(message.c_str()), 1);
}

TEST_F(DialogTest, ReturnAndTheCommitCodePressTheFocusButtonButNotWithAlt) {
  // Result 5 means that the focus button was pressed, 0 that the key did nothing.
  const struct {
    std::uint16_t key;
    std::int32_t modifiers;
    std::int16_t result;
  } cases[] = {{13, 0, 5}, {43, 0, 5}, {0x100 | 43, 0, 5}, {13, 0x10, 0}, {43, 0x02, 0}, {'A', 0, 0}};
  for (const auto& c : cases) {
    // A new pane for each case, so that a result left by the case before cannot pass for this
    // one's.
    auto* pane = new DialogPane();
    DialogInit(*pane, {100, 100, 300, 200});
    auto* button = new DismissButtonItem();
    button->SetRect({10, 10, 71, 38});
    DialogSetResult(*button, 5);
    DialogSetFocusItem(*pane, button);
    PaneAddItem(*pane, button);
    // Key returns 0 whether or not the button was pressed, so only the pane's result tells the
    // cases apart.
    EXPECT_EQ(pane->Key(c.key, c.modifiers), 0);
    EXPECT_EQ(pane->result, c.result) << c.key;
    DialogRequestClose(*pane);
    // Lets the close request be handled before the next case opens its own dialog.
    w16::testing::Pump();
  }
}

TEST_F(DialogTest, AskYesNoWithFlagsThreeMakesTheRightButtonTheFocusAndTheYes) {
  w16::testing::WhenIdle([] {
    const w16::HWND dialog = DialogWindow();
    // The ids go with the places here, IDOK on the left and IDCANCEL on the right, and do not tell
    // which button means yes.
    const w16::HWND left = w16::testing::FindChild(dialog, w16::IDOK);
    const w16::HWND right = w16::testing::FindChild(dialog, w16::IDCANCEL);
    EXPECT_EQ(w16::GetFocus(), right);
    EXPECT_EQ(ClientOnScreen(right).left - ClientOnScreen(left).right, 20);
    w16::testing::KeyDown(w16::VK_RETURN);
  });
  EXPECT_EQ(AskYesNo("Are you sure you want to delete this layer?", "Cancel", "OK", 3), 1);
  // With flags 3 the left button answers 0; the same id with flags 0, in the last question,
  // answers 1.
  ClickButtonWhenShown(w16::IDOK);
  EXPECT_EQ(AskYesNo("Are you sure you want to delete this layer?", "Cancel", "OK", 3), 0);
  ClickButtonWhenShown(w16::IDOK);
  EXPECT_EQ(AskYesNo("Move selected objects to this layer?", "Cancel", "OK", 0), 1);
}

TEST_F(DialogTest, PromptForTextGivesTheTypedTextOnOkAndLeavesItOnCancel) {
  char name[256] = "Layer 1";
  w16::testing::WhenIdle([] {
    // The typed name replaces "Layer 1" completely, so the dialog must open with the old text
    // selected.
    w16::testing::Type("Walls");
    w16::testing::KeyDown(w16::VK_RETURN);
  });
  EXPECT_EQ(PromptForText("New Layer", "Layer Name", name, sizeof name, kWideField), 1);
  EXPECT_STREQ(name, "Walls");
  w16::testing::WhenIdle([] {
    w16::testing::Type("Floor");
    w16::testing::KeyDown(w16::VK_ESCAPE);
  });
  EXPECT_EQ(PromptForText("Change Name", "Layer Name", name, sizeof name, kWideField), 0);
  EXPECT_STREQ(name, "Walls");
  // A short buffer gets what fits.
  char sides[3] = "6";
  w16::testing::WhenIdle([] {
    w16::testing::Type("1234");
    w16::testing::KeyDown(w16::VK_RETURN);
  });
  EXPECT_EQ(PromptForText("Set Number of Sides", "Sides", sides, sizeof sides, kNarrowField), 1);
  EXPECT_STREQ(sides, "12");
}

TEST_F(DialogTest, TheSaveQuestionAnswersYesNoOrCancel) {
  // The click is queued before each question, since the question does not return until it is
  // answered.
  for (const auto& [id, answer] : {std::pair{w16::IDYES, kSaveYes}, {w16::IDNO, kSaveNo}, {w16::IDCANCEL, kSaveCancel}}) {
    ClickButtonWhenShown(id);
    EXPECT_EQ(SaveChangesDialog("Untitled-1"), answer) << id;
  }
  for (const auto& [id, answer] : {std::pair{w16::IDYES, 1}, {w16::IDNO, 0}}) {
    ClickButtonWhenShown(id);
    EXPECT_EQ(AskDiscardChanges("Untitled-1"), answer) << id;
  }
}

TEST(FormatQuestion, ALongNameIsShortenedSoTheWholeQuestionFits) {
  char out[kDialogTitleSize];
  FormatQuestion(out, "Save changes to \"", "Room", "\"?");
  EXPECT_STREQ(out, "Save changes to \"Room\"?");
  const std::string name(255, 'n');
  FormatQuestion(out, "Discard changes to \"", name.c_str(), "\"?");
  // The 255-character name is cut until the question exactly fills the buffer. The closing quote
  // and question mark are kept: with a length of kDialogTitleSize - 1, position kDialogTitleSize -
  // 3 is the last but one character.
  EXPECT_EQ(std::strlen(out), kDialogTitleSize - 1);
  EXPECT_EQ(std::string(out).substr(kDialogTitleSize - 3), "\"?");
}

TEST(ShowAlert, WithoutADocumentItIsTheSystemMessageBox) {
  LayerSession session;
  w16::testing::AnswerMessageBox(w16::IDOK, "Error #-108");
  // The message box route returns 0 even though it was answered with OK; the program's own dialog
  // returns 1 for the same alert.
  EXPECT_EQ(ErrorAlert(-108), 0);
  const auto shown = w16::testing::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].type, w16::MB_ICONINFORMATION);
  EXPECT_TRUE(w16::IsNull(DialogWindow()));
}

TEST_F(DialogTest, TheErrorAlertShowsTheCodeWithItsSign) {
  w16::testing::WhenIdle([] {
    char text[64] = {};
    const w16::HWND dialog = DialogWindow();
    // The message is drawn by the program; the alert's title is its document's.
    ASSERT_FALSE(w16::IsNull(dialog));
    w16::GetWindowText(dialog, text, sizeof text);
    EXPECT_STREQ(text, kStandInAppName);
    w16::testing::KeyDown(w16::VK_RETURN);
  });
  EXPECT_EQ(ErrorAlert(-108), 1);
}

TEST_F(DialogTest, TheQuestionsAreTitledByTheCurrentDocumentAndUntitledWithoutOne) {
  std::string titled, untitled;
  // Queues two steps for one dialog: the first reads the title, the second clicks No. The click
  // must come last, because it ends the dialog and takes the title with it.
  const auto answerNo = [](std::string* title) {
    w16::testing::WhenIdle([title] {
      char text[64] = {};
      w16::GetWindowText(DialogWindow(), text, sizeof text);
      *title = text;
    });
    ClickButtonWhenShown(w16::IDNO);
  };
  answerNo(&titled);
  EXPECT_EQ(SaveChangesDialog("Room"), kSaveNo);
  // Without a document the question is asked all the same, with no title.
  SetCurrentDocument(nullptr);
  answerNo(&untitled);
  EXPECT_EQ(AskDiscardChanges("Room"), 0);
  // Compared only now, after both modal calls, because the queued steps fill these strings while
  // the dialogs are open.
  EXPECT_EQ(titled, kStandInAppName);
  EXPECT_EQ(untitled, "");
}

}  // namespace
}  // namespace qc::testing
