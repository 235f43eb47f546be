// The queue: retrieval order, filters, the quit flag and nested loops, queue
// status, character translation and the headless waiting rules.
#include "user_test_util.h"

namespace w16::testutil {
namespace {

// The tests fill the queue by posting or by simulated input, then read it with PeekMessage or
// GetMessage and compare what comes out and when.
class QueueTest : public WindowTest {};

TEST_F(QueueTest, PostedMessagesComeBeforeTheQuitFlagAndTheQuitBeforeInput) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  // Comes first in time but last out of the queue, behind the posted messages and the quit.
  KeyDown('A');
  PostQuitMessage(3);
  PostQuitMessage(7);  // the last code wins
  PostMessage(h, WM_USER, 1, 0);
  PostMessage(h, WM_USER, 2, 0);
  MSG m;
  std::vector<UINT> order;
  // PeekMessage returns TRUE for WM_QUIT too, so the loop goes on past it and reaches the key.
  // Removing the quit clears it, otherwise the loop would not end.
  while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
    order.push_back(m.message);
    if (m.message == WM_QUIT) {
      EXPECT_EQ(m.wParam, 7);
    }
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER, WM_QUIT, WM_KEYDOWN}));
}

TEST_F(QueueTest, FiltersSelectByWindowAndRange) {
  HWND a = Make("a", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Make("b", WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 42, 0, 0);
  PostQuitMessage(0);
  MSG m;
  EXPECT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 42u);
  EXPECT_TRUE(PeekMessage(&m, b, WM_USER + 42, WM_USER + 42, PM_NOREMOVE)) << "still there";
  // The quit is pending here, but the range leaves it out, and the message in that range belongs
  // to b.
  EXPECT_FALSE(PeekMessage(&m, a, WM_USER + 42, WM_USER + 42, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessage(&m, HWND{}, WM_QUIT, WM_QUIT, PM_REMOVE)) << "a range with WM_QUIT takes the quit";
  EXPECT_EQ(m.message, WM_QUIT);
  // Taken once, the quit does not come again.
  EXPECT_FALSE(PeekMessage(&m, HWND{}, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_TRUE(PeekMessage(&m, HWND{}, WM_USER, WM_USER + 100, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
}

TEST_F(QueueTest, PostingValidatesTheWindowAndDispatchIgnoresMessagesWithout) {
  HWND h = Make("w", WS_POPUP, {0, 0, 10, 10});
  // A message without a window is allowed and is retrieved with a null hwnd; a handle that names
  // no window is refused.
  EXPECT_TRUE(PostMessage(HWND{}, WM_USER, 0, 0));
  EXPECT_FALSE(PostMessage(HWND{0x2000}, WM_USER, 0, 0));
  MSG m;
  ASSERT_TRUE(GetMessage(&m, HWND{}, 0, 0));
  EXPECT_TRUE(IsNull(m.hwnd));
  EXPECT_EQ(DispatchMessage(&m), 0);
  PostMessage(h, WM_USER, 0, 0);
  DestroyWindow(h);
  EXPECT_FALSE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) << "dropped with its window";
  // Sending to the destroyed window has to answer 0 instead of calling its procedure.
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
}

TEST_F(QueueTest, MessagesCarryTheTimeAndPointOfTheirPosting) {
  HWND h = Make("w", WS_POPUP, {0, 0, 10, 10});
  Backend().SetClock(1234);
  MoveTo(7, 8);
  PostMessage(h, WM_USER, 0, 0);
  // Lets 10 ms pass between posting and reading, so a time stamped at retrieval would show 1244
  // instead of 1234.
  Backend().Advance(10);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, HWND{}, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.time, 1234u);
  EXPECT_EQ(m.pt.x, 7);
  EXPECT_EQ(GetTickCount(), 1244u);
}

// A modal loop as the program writes it: it ends on its own command and
// passes any other quit on to the loop outside.
constexpr UINT kEndLoop = WM_USER + 100;
// Returns 13 when ended by its own message, otherwise the code of the quit. GetMessage has used up
// that quit by returning 0, so it must be posted again or the outer loop would wait for ever.
int RunModalLoop(int* dispatched) {
  MSG m;
  while (GetMessage(&m, HWND{}, 0, 0)) {
    // Checked before counting and dispatching, so the end signal reaches no window and is not
    // counted.
    if (m.message == kEndLoop) return 13;
    ++*dispatched;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  PostQuitMessage(static_cast<int>(m.wParam));
  return static_cast<int>(m.wParam);
}

TEST_F(QueueTest, NestedLoopsEndOnTheirOwnSignalAndPassTheQuitOn) {
  HWND h = Make("w", WS_POPUP, {0, 0, 10, 10});
  int innerDispatched = 0;
  // Starts at a value that neither way of leaving the inner loop gives in this test.
  int innerResult = -1;
  std::vector<std::string> outer;
  SetHandler([&](HWND, UINT msg, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_USER && w == 1) {
      innerResult = RunModalLoop(&innerDispatched);
      return 0;
    }
    if (msg == WM_USER) outer.push_back("user " + std::to_string(w));
    return std::nullopt;
  });
  // The inner loop dispatches message 2 and ends on its own signal; the outer
  // loop then sees message 3.
  PostMessage(h, WM_USER, 1, 0);
  // Message 1 opens the inner loop, which takes 2 and the end signal and returns 13. Message 3 is
  // then left for the outer loop.
  PostMessage(h, WM_USER, 2, 0);
  PostMessage(h, kEndLoop, 0, 0);
  PostMessage(h, WM_USER, 3, 0);
  // Runs when the posted messages are used up and starts the second inner loop; the next step then
  // quits while that loop waits.
  Backend().AddStep([&] { PostMessage(h, WM_USER, 1, 0); });
  // The second inner loop takes a quit meant for the main loop and posts it again.
  Backend().AddStep([] { PostQuitMessage(0); });
  MSG m;
  int outerLoops = 0;
  while (GetMessage(&m, HWND{}, 0, 0)) {
    ++outerLoops;
    DispatchMessage(&m);
  }
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 0);
  EXPECT_EQ(innerResult, 0) << "the second inner loop ended on the quit";
  // Only message 2 was dispatched inside; the second inner loop met nothing but the quit.
  EXPECT_EQ(innerDispatched, 1);
  EXPECT_EQ(outer, (std::vector<std::string>{"user 2", "user 3"}));
}

TEST_F(QueueTest, WaitingWithAnExhaustedScriptFailsWithAReport) {
  Make("Main frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
  // Empties the queue first, so the GetMessage below really has to wait, with no scripted step to
  // end the wait.
  Pump();
  MSG m;
  try {
    GetMessage(&m, HWND{}, 0, 0);
    FAIL() << "GetMessage returned without input";
  } catch (const detail::HeadlessStop& stop) {
    std::string report = stop.what();
    EXPECT_NE(report.find("GetMessage"), std::string::npos) << report;
    // The report names each window by its class and title in quotes, so a stopped test shows what
    // was open.
    EXPECT_NE(report.find("\"TestWindow\" \"Main frame\""), std::string::npos) << report;
    EXPECT_NE(report.find("active"), std::string::npos) << report;
  }
}

TEST_F(QueueTest, AnEndlessLoopRunsIntoTheMessageBudget) {
  HWND h = Make("w", WS_POPUP, {0, 0, 10, 10});
  // The queue never runs empty here, so the rule for waiting could not stop the loop; only the
  // count of messages can.
  Backend().SetMessageBudget(50);
  SetHandler([](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_USER + 42) PostMessage(hwnd, WM_USER + 42, 0, 0);  // re-posts itself for ever
    return std::nullopt;
  });
  PostMessage(h, WM_USER + 42, 0, 0);
  MSG m;
  EXPECT_THROW(
      while (GetMessage(&m, HWND{}, 0, 0)) DispatchMessage(&m), detail::HeadlessStop);
}

TEST_F(QueueTest, QueueStatusReportsWhatIsQueuedAndWhatIsNew) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  SetFocus(h);
  EXPECT_EQ(GetQueueStatus(QS_KEY | QS_MOUSE | QS_POSTMESSAGE), 0u);
  KeyDown('A');
  MoveTo(5, 5);
  // The high word tells what is queued, the low word what is new since it was last asked about.
  // Asking clears the new bit only for the kinds asked for, so the mouse move stays new for the
  // next call.
  DWORD s = GetQueueStatus(QS_KEY | QS_MOUSEBUTTON);
  EXPECT_EQ(HIWORD(s), QS_KEY);
  EXPECT_EQ(LOWORD(s), QS_KEY);
  s = GetQueueStatus(QS_KEY | QS_MOUSEMOVE);
  EXPECT_EQ(HIWORD(s), QS_KEY | QS_MOUSEMOVE);
  EXPECT_EQ(LOWORD(s), QS_MOUSEMOVE) << "the key was already reported as new";
  PostMessage(h, WM_USER, 0, 0);
  MSG m;
  PeekMessage(&m, HWND{}, 0, 0, PM_NOREMOVE);  // clears every new bit
  s = GetQueueStatus(QS_POSTMESSAGE);
  EXPECT_EQ(HIWORD(s), QS_POSTMESSAGE);
  EXPECT_EQ(LOWORD(s), 0);
}

// The held keys go down before vk, and chars is the text the keyboard delivers with it. A
// charMessage of 0 goes with an empty expected string: no character may be posted.
struct TranslateCase {
  const char* what;
  std::vector<WORD> held;
  WORD vk;
  std::string chars;
  UINT keyMessage;
  UINT charMessage;
  std::string expected;
};

TEST_F(QueueTest, TranslateMessagePostsTheCharactersOfTheKey) {
  // Control with S gives 0x53 & 0x1F = 0x13. Return, escape and backspace yield their control
  // characters although no text comes with the key.
  const TranslateCase cases[] = {
      {"letter", {}, 'A', "a", WM_KEYDOWN, WM_CHAR, "a"},
      {"shifted letter", {VK_SHIFT}, 'A', "A", WM_KEYDOWN, WM_CHAR, "A"},
      {"control letter", {VK_CONTROL}, 'S', "", WM_KEYDOWN, WM_CHAR, "\x13"},
      {"return", {}, VK_RETURN, "", WM_KEYDOWN, WM_CHAR, "\r"},
      {"escape", {}, VK_ESCAPE, "", WM_KEYDOWN, WM_CHAR, "\x1b"},
      {"backspace", {}, VK_BACK, "", WM_KEYDOWN, WM_CHAR, "\b"},
      {"arrow", {}, VK_LEFT, "", WM_KEYDOWN, 0, ""},
      {"alt letter", {VK_MENU}, 'X', "x", WM_SYSKEYDOWN, WM_SYSCHAR, "x"},
      {"code page byte", {}, 0xBE, "\x8f", WM_KEYDOWN, WM_CHAR, "\x8f"},
      {"byte without a character", {}, 0, "\x81", WM_KEYDOWN, 0, ""},
  };
  for (const TranslateCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND h = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    SetFocus(h);
    Pump();
    for (WORD k : c.held) KeyDown(k);
    KeyDown(c.vk, c.chars);
    MSG m;
    // Takes the key-down messages of the held keys out untranslated, so the next message is the
    // key under test.
    for (std::size_t i = 0; i < c.held.size(); ++i) ASSERT_TRUE(GetMessage(&m, HWND{}, 0, 0));
    ASSERT_TRUE(GetMessage(&m, HWND{}, 0, 0));
    ASSERT_EQ(m.message, c.keyMessage);
    m.wParam = 0x200;  // the program's rewrite of some keys does not change the characters
    EXPECT_TRUE(TranslateMessage(&m));
    std::string got;
    while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
      EXPECT_EQ(m.message, c.charMessage);
      got.push_back(static_cast<char>(m.wParam));
    }
    EXPECT_EQ(got, c.expected);
    // Released while the window still exists, so no held key changes the next case.
    for (WORD k : c.held) KeyUp(k);
    Pump();
    DestroyWindow(h);
  }
}

}  // namespace
}  // namespace w16::testutil
