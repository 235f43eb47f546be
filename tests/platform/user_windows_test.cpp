// Classes, creation and destruction sequences, the tree, extra slots, texts
// and the failure answers for bad handles.
#include "user_test_util.h"
#include "w16/gdi.h"

namespace w16::testutil {
namespace {

// Checks the answers and messages of the window manager as classes are registered and windows are
// created, measured, renamed, enumerated and destroyed. The tests build windows with Make, which
// ties a name to each handle, and then compare the log with an expected list or read the state
// back through the API. Some install a handler that refuses creation or destroys its window in the
// middle of a message. Where the log is compared whole, ClearLog comes before the step under test,
// so that messages from the set-up stay out of it.
class WindowsTest : public WindowTest {};

TEST_F(WindowsTest, RegisterClassRefusesDuplicatesAndInvalidStructures) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = "testwindow";  // names compare case-insensitively
  // The fixture's SetUp has registered TestWindow, so this name is a duplicate although its
  // letters differ in case.
  EXPECT_EQ(RegisterClass(&wc), 0);
  wc.lpszClassName = nullptr;
  EXPECT_EQ(RegisterClass(&wc), 0);
  // A usable name again, so that only the missing procedure can cause the next refusal.
  wc.lpszClassName = "Other";
  wc.lpfnWndProc = nullptr;
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(nullptr), 0);

  HWND h = Make("w", WS_POPUP, {0, 0, 10, 10});
  char buf[32];
  EXPECT_EQ(GetClassName(h, buf, sizeof buf), 10);
  EXPECT_STREQ(buf, "TestWindow");
  // A size of 5 leaves room for four characters and the terminating zero; the answer counts the
  // characters alone.
  EXPECT_EQ(GetClassName(h, buf, 5), 4);
  EXPECT_STREQ(buf, "Test");
  // A class name given in another case finds the class.
  EXPECT_FALSE(IsNull(CreateWindow("TESTWINDOW", "", WS_POPUP, 0, 0, 1, 1, HWND{}, HMENU{}, HINSTANCE{}, nullptr)));
}

// One creation to try. `child` decides whether the window gets the parent made for the case or
// none, and `expected` is the whole log of the creation, including what the parent receives.
struct CreationCase {
  const char* what;
  DWORD style;
  DWORD exStyle;
  bool child;
  Lines expected;
};

TEST_F(WindowsTest, CreationSendsItsMessagesInOrder) {
  const CreationCase cases[] = {
      {"hidden pop-up", WS_POPUP, 0, false, {"w NCCREATE", "w NCCALCSIZE", "w CREATE", "w SIZE", "w MOVE"}},
      {"visible overlapped window",
       WS_OVERLAPPEDWINDOW | WS_VISIBLE,
       0,
       false,
       {"w GETMINMAXINFO", "w NCCREATE", "w NCCALCSIZE", "w CREATE", "w SIZE", "w MOVE", "w SHOWWINDOW",
        "w WINDOWPOSCHANGING", "w NCACTIVATE", "w ACTIVATE", "w SETFOCUS", "w WINDOWPOSCHANGED"}},
      {"visible child",
       WS_CHILD | WS_VISIBLE,
       0,
       true,
       {"w NCCREATE", "w NCCALCSIZE", "w CREATE", "w SIZE", "w MOVE", "parent PARENTNOTIFY", "w SHOWWINDOW",
        "w WINDOWPOSCHANGING", "w WINDOWPOSCHANGED"}},
      {"child without parent notification",
       WS_CHILD,
       WS_EX_NOPARENTNOTIFY,
       true,
       {"w NCCREATE", "w NCCALCSIZE", "w CREATE", "w SIZE", "w MOVE"}},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND parent = Make("parent", WS_POPUP, {0, 0, 300, 300});
    ClearLog();
    // The handle is not in the fixture's name table while creation runs, so Record falls back on
    // the name pending in Make; without that the messages sent before Make returns would be
    // dropped.
    HWND h = Make("w", c.style, {10, 10, 210, 110}, c.child ? parent : HWND{}, c.exStyle);
    ASSERT_FALSE(IsNull(h));
    EXPECT_EQ(Log(), c.expected);
    DestroyWindow(h);
    DestroyWindow(parent);
  }
}

TEST_F(WindowsTest, CreationFailsAndCleansUp) {
  HWND parent = Make("parent", WS_POPUP, {0, 0, 100, 100});
  EXPECT_TRUE(IsNull(Make("x", WS_POPUP, {0, 0, 1, 1}, HWND{}, 0, 0, "NoSuchClass")));
  EXPECT_TRUE(IsNull(Make("x", WS_CHILD, {0, 0, 1, 1})));  // a child needs a parent
  EXPECT_TRUE(IsNull(Make("x", WS_CHILD, {0, 0, 1, 1}, HWND{0x3FFF})));

  // A creation message with the answer by which a procedure refuses it: zero for WM_NCCREATE, -1
  // for WM_CREATE.
  struct Refusal {
    UINT message;
    LRESULT answer;
  };
  for (Refusal r : {Refusal{WM_NCCREATE, 0}, Refusal{WM_CREATE, -1}}) {
    SCOPED_TRACE(MessageName(r.message));
    // Make answers null for a refused window, so the handler has to note the handle for the checks
    // that follow.
    HWND made{};
    SetHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == r.message) {
        made = h;
        return r.answer;
      }
      return std::nullopt;
    });
    ClearLog();
    EXPECT_TRUE(IsNull(Make("x", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent)));
    EXPECT_FALSE(IsWindowVisible(made));
    EXPECT_EQ(GetWindowLong(made, GWL_STYLE), 0) << "the half-made window is gone";
    ASSERT_FALSE(Log().empty());
    // Even a window refused at WM_NCCREATE, which never gets as far as WM_CREATE, must receive
    // this last message.
    EXPECT_EQ(Log().back(), "x NCDESTROY");
  }
  // The handler refers to `r` and `made`, which ended with the loop, so it must go before another
  // message can reach it.
  SetHandler(nullptr);
  // A refused child must not stay linked in its parent's list.
  std::vector<HWND> children = detail::LiveWindow(parent)->children;
  EXPECT_TRUE(children.empty());
}

TEST_F(WindowsTest, OverlappedWindowsGetCaptionAndClipSiblings) {
  HWND owner = Make("owner", WS_POPUP, {0, 0, 10, 10});
  // Neither WS_CHILD nor WS_POPUP is given, which makes this an overlapped window; the caption and
  // sibling clipping read back below were not asked for.
  HWND dialog = Make("dialog", WS_CLIPCHILDREN, {0, 0, 200, 100}, owner, WS_EX_DLGMODALFRAME);
  DWORD style = static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE));
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
  // test for nonzero would accept a mere border.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_CLIPSIBLINGS);
  EXPECT_EQ(GetParent(dialog), owner);
  HWND popup = Make("popup", WS_POPUP, {0, 0, 10, 10});
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(popup, GWL_STYLE)) & WS_CAPTION, 0u);
}

// One style with the non-client space it should take. `insets` uses a RECT for four distances from
// the window's edges to its client area, not for a position.
struct GeometryCase {
  const char* what;
  DWORD style;
  DWORD exStyle;
  RECT insets;  // left, top, right, bottom
};

TEST_F(WindowsTest, ClientAreaFollowsTheNonClientGeometry) {
  const GeometryCase cases[] = {
      {"frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, {4, 24, 4, 4}},
      {"dialog with caption", WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME, {4, 24, 4, 4}},
      {"tool palette", WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU, 0, {1, 21, 1, 1}},
      {"pop-up dialog", WS_CLIPCHILDREN | WS_POPUP | WS_DLGFRAME, 0, {4, 4, 4, 4}},
      {"walk window", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, {1, 1, 1, 1}},
      {"plain pop-up", WS_POPUP, 0, {0, 0, 0, 0}},
      {"pane with scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 17, 17}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND h = Make("w", c.style, {50, 60, 350, 260}, HWND{}, c.exStyle);
    RECT client;
    ASSERT_TRUE(GetClientRect(h, &client));
    // The window is 300 by 200 at 50, 60. For the first case that leaves a client area of 292 by
    // 172, with its origin at 54, 84 on the screen.
    EXPECT_EQ(client.right, 300 - c.insets.left - c.insets.right);
    EXPECT_EQ(client.bottom, 200 - c.insets.top - c.insets.bottom);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    EXPECT_EQ(origin.x, 50 + c.insets.left);
    EXPECT_EQ(origin.y, 60 + c.insets.top);
    DestroyWindow(h);
  }
}

TEST_F(WindowsTest, WindowLongZeroHoldsAPointer) {
  HWND h = Make("w", WS_POPUP, {0, 0, 10, 10});
  int object = 0;
  // The fixture's class asks for just four extra bytes, yet offset 0 must keep a whole pointer,
  // also where pointers are wider than that.
  auto value = reinterpret_cast<std::intptr_t>(&object);
  EXPECT_EQ(SetWindowLong(h, 0, value), 0);
  EXPECT_EQ(GetWindowLong(h, 0), value);
  EXPECT_EQ(SetWindowLong(h, 0, 7), value) << "returns the previous value";
  // Outside the class's extra bytes, or off a slot boundary: nothing.
  EXPECT_EQ(SetWindowLong(h, 4, 1), 0);
  EXPECT_EQ(GetWindowLong(h, 4), 0);
  EXPECT_EQ(GetWindowLong(h, 2), 0);
  // The refused write at offset 4 must not have disturbed the value at offset 0.
  EXPECT_EQ(GetWindowLong(h, 0), 7);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & WS_POPUP, WS_POPUP);
}

TEST_F(WindowsTest, TextGoesThroughTheTextMessages) {
  HWND h = Make("caption", WS_POPUP, {0, 0, 10, 10});
  char buf[8];
  // Seven characters and the terminating zero fill the eight bytes exactly, so nothing is cut off
  // yet.
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "caption");
  ClearLog();
  EXPECT_TRUE(SetWindowText(h, "a longer title"));
  EXPECT_EQ(GetWindowTextLength(h), 14);
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 7) << "truncated to size - 1";
  EXPECT_STREQ(buf, "a longe");
  // One line for each call: GetWindowText must not send a length query of its own.
  EXPECT_EQ(Log(), (Lines{"caption SETTEXT", "caption GETTEXTLENGTH", "caption GETTEXT"}));
}

TEST_F(WindowsTest, DestructionOrderOwnedFirstThenParentBeforeChildren) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, {0, 0, 300, 300});
  HWND a = Make("a", WS_CHILD, {0, 0, 10, 10}, frame, WS_EX_NOPARENTNOTIFY);
  HWND b = Make("b", WS_CHILD, {0, 0, 10, 10}, frame, WS_EX_NOPARENTNOTIFY);
  Make("aa", WS_CHILD, {0, 0, 5, 5}, a, WS_EX_NOPARENTNOTIFY);
  Make("palette", WS_POPUP, {0, 0, 10, 10}, b);  // owned by b's top-level window
  LogOnly({WM_DESTROY, WM_NCDESTROY});
  ClearLog();
  EXPECT_TRUE(DestroyWindow(frame));
  // WM_DESTROY travels down the tree, so `a` comes before `aa`, and WM_NCDESTROY comes back up, so
  // `aa` ends before `a` and the frame last of all. The owned palette has finished both before the
  // frame starts.
  EXPECT_EQ(Log(), (Lines{"palette DESTROY", "palette NCDESTROY", "frame DESTROY", "a DESTROY", "aa DESTROY",
                          "b DESTROY", "aa NCDESTROY", "a NCDESTROY", "b NCDESTROY", "frame NCDESTROY"}));
  EXPECT_TRUE(detail::User().topLevel.empty());
}

TEST_F(WindowsTest, DestroyingAChildNotifiesItsParent) {
  HWND parent = Make("parent", WS_POPUP, {0, 0, 100, 100});
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent, 0, 42);
  LogOnly({WM_PARENTNOTIFY, WM_DESTROY, WM_NCDESTROY});
  ClearLog();
  DestroyWindow(child);
  EXPECT_EQ(Log(), (Lines{"parent PARENTNOTIFY", "child DESTROY", "child NCDESTROY"}));
  // Record fills Raw and Log together, so entry 0 is the PARENTNOTIFY line. It carries the event
  // in wParam, and the child's handle and its id, 42, in the low and high words of lParam.
  EXPECT_EQ(Raw()[0].wParam, WM_DESTROY);
  EXPECT_EQ(LOWORD(Raw()[0].lParam), HandleWord(child));
  EXPECT_EQ(HIWORD(Raw()[0].lParam), 42);
}

TEST_F(WindowsTest, CallsOnDestroyedOrBadHandlesAnswerTheFailureValue) {
  HWND h = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
  DestroyWindow(h);
  // A handle that was once valid, the null handle and two values this test never got from a
  // creation must all be turned away.
  for (HWND bad : {h, HWND{}, HWND{0x0FFF}, HWND{0x3FFF}}) {
    SCOPED_TRACE(HandleWord(bad));
    char buf[8] = "x";
    // Recognisable start values: a call that writes its result in spite of failing shows up in the
    // checks of `r.left` and `p.x`.
    RECT r{1, 2, 3, 4};
    POINT p{5, 6};
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
    // A null handle may succeed here, since by the Windows rules such a message goes to the
    // caller's own queue instead of a window.
    EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0) && !IsNull(bad));
    EXPECT_EQ(GetWindowLong(bad, 0), 0);
    EXPECT_EQ(SetWindowLong(bad, 0, 1), 0);
    EXPECT_EQ(GetClassName(bad, buf, sizeof buf), 0);
    EXPECT_EQ(GetWindowText(bad, buf, sizeof buf), 0);
    EXPECT_FALSE(SetWindowText(bad, "t"));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_FALSE(MoveWindow(bad, 0, 0, 1, 1, TRUE));
    EXPECT_FALSE(SetWindowPos(bad, HWND_TOP, 0, 0, 1, 1, 0));
    EXPECT_FALSE(GetWindowRect(bad, &r));
    EXPECT_FALSE(GetClientRect(bad, &r));
    EXPECT_EQ(r.left, 1) << "nothing written";
    ClientToScreen(bad, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_FALSE(IsWindowVisible(bad));
    EXPECT_FALSE(IsWindowEnabled(bad));
    EXPECT_FALSE(EnableWindow(bad, FALSE));
    EXPECT_TRUE(IsNull(GetParent(bad)));
    EXPECT_TRUE(IsNull(SetFocus(bad)));
    EXPECT_TRUE(IsNull(SetActiveWindow(bad)));
    EXPECT_TRUE(IsNull(SetCapture(bad)));
    EXPECT_FALSE(BringWindowToTop(bad));
    if (IsNull(bad)) continue;  // 0 means the whole screen to the painting calls
    PAINTSTRUCT ps;
    EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
    EXPECT_FALSE(ValidateRect(bad, nullptr));
    EXPECT_FALSE(GetUpdateRect(bad, &r, FALSE));
    EXPECT_FALSE(UpdateWindow(bad));
    EXPECT_FALSE(RedrawWindow(bad, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW));
    EXPECT_FALSE(ScrollWindow(bad, 0, 13, nullptr, nullptr));
    EXPECT_TRUE(IsNull(BeginPaint(bad, &ps)));
    EXPECT_TRUE(IsNull(GetDC(bad)));
  }
  // The visible window had become active and taken the focus when it was created. Neither may
  // outlast it, and the calls on bad handles must not have set them.
  EXPECT_TRUE(IsNull(GetActiveWindow()));
  EXPECT_TRUE(IsNull(GetFocus()));
}

TEST_F(WindowsTest, DestroyingFromInsideTheOwnProcedureIsSafe) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
  bool afterDestroy = false;
  SetHandler([&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) {
      DestroyWindow(hwnd);
      // The record stays readable until this call returns; the handle is dead.
      afterDestroy = IsNull(GetParent(hwnd)) && !IsWindowVisible(hwnd);
      // The table still yields the record, although the API calls above already treat the window
      // as gone.
      EXPECT_NE(detail::User().windows.Get(HandleWord(hwnd)), nullptr);
      return 5;
    }
    // DestroyWindow comes back into this handler with the destruction messages, which take the
    // default path here.
    return std::nullopt;
  });
  // The procedure's answer must still reach the sender, although the window died before it was
  // given.
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 5);
  EXPECT_TRUE(afterDestroy);
  EXPECT_EQ(detail::User().windows.Get(HandleWord(h)), nullptr) << "freed when the outermost call returned";
}

TEST_F(WindowsTest, DestroyingLeavesNoStaleCaptureFocusOrQueuedMessages) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  HWND pane = Make("pane", WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, frame);
  HWND inner = Make("inner", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, pane);
  // From here to the move of the pointer, each kind of state that can refer to a window is aimed
  // at the pane or its child, to see what is left after the destruction.
  SetFocus(inner);
  SetCapture(inner);
  PostMessage(inner, WM_USER, 1, 2);
  PostMessage(pane, WM_USER, 3, 4);
  PostMessage(frame, WM_USER, 5, 6);
  // The frame's client area starts at 4, 24 and the pane therefore at 14, 34, so this point lies
  // 16, 16 inside `inner`.
  MoveTo(30, 50);
  DestroyWindow(pane);
  EXPECT_TRUE(IsNull(GetCapture()));
  EXPECT_EQ(GetFocus(), frame) << "the focus was in the destroyed pane and goes to its parent";
  MSG m;
  // The filter admits WM_USER alone, which keeps mouse and paint messages out of the check. Of the
  // three posted messages only the frame's may be left.
  ASSERT_TRUE(PeekMessage(&m, HWND{}, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.hwnd, frame);
  EXPECT_FALSE(PeekMessage(&m, HWND{}, WM_USER, WM_USER, PM_REMOVE));
  // New windows reuse no stale state either.
  HWND again = Make("again", WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, frame);
  // The new window has the pane's place and size but must not get its handle, or an old copy of
  // that handle would reach it.
  EXPECT_NE(again, pane);
  EXPECT_TRUE(IsNull(GetCapture()));
}

TEST_F(WindowsTest, ParentIsTheOwnerForTopLevelWindows) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, {0, 0, 300, 300});
  HWND pane = Make("pane", WS_CHILD, {0, 0, 10, 10}, frame);
  HWND popup = Make("popup", WS_POPUP, {0, 0, 10, 10}, pane);
  // GetParent has two meanings: the containing window for a child, the owner for a pop-up.
  EXPECT_EQ(GetParent(pane), frame);
  EXPECT_EQ(GetParent(popup), frame) << "owned by the top-level window of the given parent";
  EXPECT_TRUE(IsNull(GetParent(frame)));
}

TEST_F(WindowsTest, EnumTaskWindowsVisitsTopLevelWindowsFromTheTop) {
  HWND a = Make("a", WS_POPUP, {0, 0, 10, 10});
  HWND b = Make("b", WS_POPUP, {0, 0, 10, 10});
  HWND c = Make("c", WS_POPUP, {0, 0, 10, 10});
  Make("child", WS_CHILD, {0, 0, 1, 1}, a);
  // `visit` captures nothing, so that it can be passed as a plain function, and works on these
  // statics instead. They outlive a run and have to be set before the next one.
  static std::vector<HWND> seen;
  static HWND destroyDuring;
  seen.clear();
  destroyDuring = b;
  auto visit = [](HWND h, LPARAM stopAfter) -> BOOL {
    seen.push_back(h);
    // The parameter packs two handles: the high word names the window to destroy when
    // `destroyDuring` is visited, the low word the window at which to stop. A low word of zero
    // matches no window, so the walk goes on to its end.
    if (h == destroyDuring) DestroyWindow(HandleFromWord<HWND>(static_cast<WORD>(stopAfter >> 16)));
    return static_cast<WORD>(stopAfter) == HandleWord(h) ? FALSE : TRUE;
  };
  // Destroying a window not yet visited skips it.
  EXPECT_TRUE(EnumTaskWindows(GetCurrentTask(), visit, static_cast<LPARAM>(HandleWord(a)) << 16));
  // The newest window is on top, so `c` comes first. The visit to `b` destroys `a` before its
  // turn, and the child is no top-level window.
  EXPECT_EQ(seen, (std::vector<HWND>{c, b}));
  seen.clear();
  destroyDuring = HWND{};
  // With `destroyDuring` null nothing is destroyed, and the low word ends the walk at `c`; FALSE
  // passes on the callback's answer.
  EXPECT_FALSE(EnumTaskWindows(GetCurrentTask(), visit, HandleWord(c)));
  EXPECT_EQ(seen, (std::vector<HWND>{c}));
  EXPECT_FALSE(EnumTaskWindows(HTASK{0x1234}, visit, 0));
}

}  // namespace
}  // namespace w16::testutil
