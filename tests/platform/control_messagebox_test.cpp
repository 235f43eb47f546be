// MessageBox: scripted answers with their records, the real box driven by
// keys and the mouse, the owner's disabling, a quit message inside it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "w16/gdi.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16::testing {
namespace {

// Checks MessageBox in two ways: with answers queued beforehand and recorded, and as a real box
// driven by input. MessageBox returns only when the box is answered, so the interactive tests
// queue their keys or a WhenIdle callback before the call. Whatever must be seen while the box is
// open is looked at inside such a callback, and what it leaves behind, such as the owner's enabled
// state, is checked afterwards.
LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

HWND Owner() {
  WNDCLASS wc{};
  wc.lpfnWndProc = &Plain;
  wc.lpszClassName = "Owner";
  RegisterClass(&wc);
  return CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, HWND{}, HMENU{},
                      HINSTANCE{}, nullptr);
}

// The result is null when no box is open, which a test uses to see that the box has gone.
HWND Box() { return FindTopLevel("W16Dialog"); }

TEST(MessageBoxTest, ScriptedAnswersAreRecordedAndLeaveTheOwnersStateAlone) {
  Session session;
  HWND owner = Owner();
  // The answers are used up in the order they were queued, one for each MessageBox call below. The
  // first also names the text it expects.
  AnswerMessageBox(IDOK, "Not enough memory.");
  AnswerMessageBox(IDNO);
  EXPECT_EQ(MessageBox(owner, "Not enough memory.", nullptr, MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EnableWindow(owner, FALSE);  // the program's own disabling survives the box
  EXPECT_EQ(MessageBox(owner, "Replace?", "Save As", MB_YESNO), IDNO);
  EXPECT_FALSE(IsWindowEnabled(owner));
  std::vector<ShownMessageBox> shown = ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Error") << "a null caption";
  EXPECT_EQ(shown[0].type, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(shown[1].caption, "Save As");
  EXPECT_EQ(shown[1].text, "Replace?");
}

TEST(MessageBoxTest, ABoxWithNoAnswerQueuedFailsTheTest) {
  Session session;
  // The macro turns the check round: the test passes only if the call reports a failure containing
  // this text.
  EXPECT_NONFATAL_FAILURE(MessageBox(HWND{}, "Unexpected", "Oops", MB_OK), "no answer queued");
}

class InteractiveMessageBoxTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the session must stay above the
  // owner window that is created in it.
  Session session_;
  HWND owner_ = Owner();
  void SetUp() override { SetInteractive(Dialog::MessageBox, true); }
};

TEST_F(InteractiveMessageBoxTest, ReturnPressesTheDefaultButtonWhileTheOwnerIsDisabled) {
  // Starts as true so that the check below fails if the callback never runs.
  bool ownerEnabled = true;
  HWND box{};
  WhenIdle([&] {
    ownerEnabled = IsWindowEnabled(owner_);
    box = Box();
  });
  KeyDown(VK_RETURN);
  KeyUp(VK_RETURN);
  EXPECT_EQ(MessageBox(owner_, "Done.", "Walk", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_FALSE(IsNull(box));
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_TRUE(IsNull(Box())) << "the box is gone";
  EXPECT_EQ(GetActiveWindow(), owner_) << "the activation goes back to the owner";
}

TEST_F(InteractiveMessageBoxTest, ButtonsByKeyAndMouse) {
  struct Case {
    const char* name;
    UINT type;
    std::function<void()> script;
    int answer;
  };
  // The button does not exist until the box is open, so finding it and clicking its middle wait
  // for the idle callback. That callback runs after this lambda has returned, so it captures the
  // text pointer by value; the pointer has to outlive it, as a string literal does.
  auto click = [](const char* text) {
    WhenIdle([text] {
      HWND b = FindChild(Box(), 0, text);
      RECT r;
      GetClientRect(b, &r);
      MoveTo(b, r.right / 2, r.bottom / 2);
      Click();
    });
  };
  // Escape gives IDOK when OK is the only button and IDCANCEL when there is a Cancel. A Yes/No box
  // ignores it, so that row also types "y"; otherwise nothing would close the box.
  const Case cases[] = {
      {"Escape on OK alone", MB_OK, [] { KeyDown(VK_ESCAPE); }, IDOK},
      {"Escape with Cancel", MB_YESNOCANCEL, [] { KeyDown(VK_ESCAPE); }, IDCANCEL},
      {"a mnemonic", MB_YESNO, [] { Type("n"); }, IDNO},
      {"the second button as default", MB_YESNO | MB_DEFBUTTON2, [] { KeyDown(VK_RETURN); }, IDNO},
      {"Tab to the next button", MB_OKCANCEL, [] { KeyDown(VK_TAB); KeyDown(VK_RETURN); }, IDCANCEL},
      {"a click", MB_RETRYCANCEL, [&] { click("&Retry"); }, IDRETRY},
      {"Escape on Yes/No does nothing", MB_YESNO, [] { KeyDown(VK_ESCAPE); Type("y"); }, IDYES},
  };
  for (const Case& c : cases) {
    c.script();
    EXPECT_EQ(MessageBox(owner_, "Question?", "Q", c.type), c.answer) << c.name;
  }
}

TEST_F(InteractiveMessageBoxTest, AQuitMessageEndsTheBoxAndIsPostedAgain) {
  // The quit message arrives in the box's own loop. The box ends as if cancelled and posts the
  // message again, so the caller's loop still finds WM_QUIT with its exit code 3.
  WhenIdle([] { PostQuitMessage(3); });
  EXPECT_EQ(MessageBox(owner_, "Wait", "Q", MB_OKCANCEL), IDCANCEL);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(InteractiveMessageBoxTest, TheBoxIsCentredWithIconWrappedTextAndButtons) {
  WhenIdle([] {
    HWND box = Box();
    RECT r;
    GetWindowRect(box, &r);
    // 320 and 240 are the middle of a 640 by 480 screen; the tolerance of 1 allows for the halves
    // being rounded.
    EXPECT_NEAR((r.left + r.right) / 2, 320, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, 240, 1);
    // In whole numbers the bound is 426 + 100 = 526 pixels, the 100 leaving room for what stands
    // beside the text.
    EXPECT_LE(r.right - r.left, 640 * 2 / 3 + 100) << "lines wrap at two thirds of the screen";
    ExpectImage(ReadWindow(box), "golden/controls_messagebox");
    // Return closes the box, so it comes after the measurements and the image.
    KeyDown(VK_RETURN);
  });
  MessageBox(owner_,
             "The model could not be opened because the file is damaged or was written by a newer version of "
             "the program.",
             nullptr, MB_OK | MB_ICONINFORMATION);
}

}  // namespace
}  // namespace w16::testing
