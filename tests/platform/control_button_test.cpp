// "BUTTON": clicks by mouse and Space, check states, automatic kinds,
// dialog codes.
#include "control_test_util.h"

namespace w16::testutil {
namespace {

using ButtonTest = ControlTest;

// Checks the "BUTTON" class from the outside: input or messages go in, and the tests read back the
// notifications to the parent, the state bits and the painted pixels. Mouse and key events are
// only queued by the script, so DialogPump has to run before their effect can be checked.
// TakeNotes hands over the notifications gathered so far and empties the list, so each check
// covers what happened since the one before. A handler set on the parent lets a test answer
// messages itself, and it refers to the test's local variables.
TEST_F(ButtonTest, AReleaseOverTheButtonClicksItAndAReleaseElsewhereDoesNot) {
  HWND ok = Button("OK", BS_PUSHBUTTON | WS_TABSTOP, {10, 10, 71, 38}, 1);
  DialogPump();
  ClickAt(ok, 5, 5);
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{1, ok, BN_CLICKED}}));
  EXPECT_EQ(GetFocus(), ok) << "a press takes the focus";

  POINT p{5, 5};
  ClientToScreen(ok, &p);
  MoveTo(p.x, p.y);
  Press();
  DialogPump();
  EXPECT_EQ(SendMessage(ok, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  MoveTo(p.x + 200, p.y);
  DialogPump();
  EXPECT_EQ(SendMessage(ok, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "shown raised while the pointer is off it";
  Release();
  DialogPump();
  EXPECT_TRUE(TakeNotes().empty());
  EXPECT_TRUE(IsNull(GetCapture()));

  EnableWindow(ok, FALSE);
  ClickAt(ok, 5, 5);
  EXPECT_TRUE(TakeNotes().empty()) << "a disabled button ignores the mouse";
}

TEST_F(ButtonTest, SpaceReleasedWithTheFocusClicks) {
  HWND box = Button("&Grid", BS_CHECKBOX | WS_TABSTOP, {10, 10, 110, 30}, 7);
  SetFocus(box);
  KeyDown(VK_SPACE, " ");
  DialogPump();
  EXPECT_TRUE(TakeNotes().empty()) << "the press only pushes the button in";
  // Comparing the whole state, not just one bit, also shows that the box is still unchecked.
  EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
  KeyUp(VK_SPACE);
  DialogPump();
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{7, box, BN_CLICKED}}));
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0) << "a plain check box leaves its state to the program";
}

TEST_F(ButtonTest, CheckStatesAreSetWithoutNotificationAndAutomaticKindsKeepTheirOwn) {
  HWND box = Button("Box", BS_CHECKBOX, {10, 10, 110, 30}, 1);
  HWND autoBox = Button("Auto", BS_AUTOCHECKBOX, {10, 40, 110, 60}, 2);
  // WS_GROUP opens a radio group that runs up to the next control with that style, so One, Two and
  // Three belong together and Other starts a group of its own.
  HWND r1 = Button("One", BS_AUTORADIOBUTTON | WS_GROUP, {10, 70, 110, 90}, 3);
  HWND r2 = Button("Two", BS_AUTORADIOBUTTON, {10, 100, 110, 120}, 4);
  HWND r3 = Button("Three", BS_AUTORADIOBUTTON, {10, 130, 110, 150}, 5);
  HWND other = Button("Other", BS_AUTORADIOBUTTON | WS_GROUP, {10, 160, 110, 180}, 6);
  DialogPump();

  SendMessage(box, BM_SETCHECK, 1, 0);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
  SendMessage(box, BM_SETCHECK, 0, 0);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0);
  EXPECT_TRUE(TakeNotes().empty());

  ClickAt(autoBox, 3, 3);
  EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), 1);
  ClickAt(autoBox, 3, 3);
  EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), 0);

  SendMessage(other, BM_SETCHECK, 1, 0);
  // Clicking Two and then Three must leave only Three checked, since an automatic radio button
  // clears the rest of its group.
  ClickAt(r2, 3, 3);
  ClickAt(r3, 3, 3);
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1) << "another group keeps its check";
  // Two clicks on the automatic box and one each on Two and Three make 4; BM_SETCHECK on Other
  // adds none.
  EXPECT_EQ(TakeNotes().size(), 4u) << "every click still notifies";
}

TEST_F(ButtonTest, DialogCodesAndStyleChanges) {
  struct Case {
    DWORD style;
    LRESULT code;
  };
  // The code tells the dialog how to treat a control: which push button Return may press, which
  // ones the arrow keys move between, and that a group box counts as static text.
  for (Case c : {Case{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
                 Case{BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON}, Case{BS_CHECKBOX, DLGC_BUTTON},
                 Case{BS_AUTOCHECKBOX, DLGC_BUTTON}, Case{BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
                 Case{BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}, Case{BS_GROUPBOX, DLGC_STATIC}}) {
    HWND b = Button("b", c.style, {0, 0, 50, 20}, 9);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
    DestroyWindow(b);
  }
  HWND b = Button("b", BS_PUSHBUTTON, {0, 0, 50, 20}, 9);
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, MAKELPARAM(TRUE, 0));
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // The low four bits of the style hold the kind of button, so BM_SETSTYLE must change them as
  // well as the dialog code.
  EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & 0x0F, static_cast<std::intptr_t>(BS_DEFPUSHBUTTON));
}

TEST_F(ButtonTest, FontAndTextFollowTheirMessages) {
  HWND b = Button("B && W", BS_PUSHBUTTON, {0, 0, 60, 20}, 9);
  // Zero means no font has been set and the control draws with the system font.
  EXPECT_EQ(SendMessage(b, WM_GETFONT, 0, 0), 0);
  HFONT font = CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  SendMessage(b, WM_SETFONT, HandleWord(font), MAKELPARAM(TRUE, 0));
  EXPECT_EQ(SendMessage(b, WM_GETFONT, 0, 0), HandleWord(font));
  char buf[16];
  // Both ampersands count towards the length of 6; the pair becomes a single one only when drawn.
  EXPECT_EQ(GetWindowText(b, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "B && W") << "the text is kept as given";
  // The control still refers to the font, so it is destroyed first.
  DestroyWindow(b);
  DeleteObject(font);
}

TEST_F(ButtonTest, TheParentsCtlColorBrushPaintsTheBackground) {
  HWND box = Button("Box", BS_CHECKBOX, {10, 10, 110, 30}, 7);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  LPARAM asked = 0;
  SetHandler([&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    // The parent is asked for the background brush; returning nullopt for other messages leaves
    // them to their usual handling.
    if (h == pane_ && m == WM_CTLCOLOR) {
      asked = l;
      return HandleWord(red);
    }
    return std::nullopt;
  });
  InvalidateRect(box, nullptr, TRUE);
  // Paints at once instead of waiting for the queue, so asked is filled in before the checks
  // below.
  UpdateWindow(box);
  EXPECT_EQ(LOWORD(asked), HandleWord(box));
  EXPECT_EQ(HIWORD(asked), CTLCOLOR_BTN);
  HDC dc = GetDC(box);
  // The box is 100 pixels wide and its text short, so x = 90 shows bare background.
  EXPECT_EQ(GetPixel(dc, 90, 2), RGB(255, 0, 0)) << "beside the text";
  ReleaseDC(box, dc);
  // The handler captures red and asked by reference, so it is removed before the brush is deleted
  // and the locals go away.
  SetHandler(nullptr);
  DestroyWindow(box);
  DeleteObject(red);
}

TEST_F(ButtonTest, AButtonDestroyedByItsOwnClickLeavesNothingBehind) {
  HWND a = Button("A", BS_PUSHBUTTON | WS_TABSTOP, {10, 10, 71, 38}, 1);
  HWND b = Button("B", BS_PUSHBUTTON | WS_TABSTOP, {80, 10, 141, 38}, 2);
  SetHandler([&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (h == pane_ && m == WM_COMMAND && w == 1) {
      // The button disappears while it is still sending its own click notification, so its code
      // must not touch its window data after the parent returns.
      DestroyWindow(a);
      return 0;
    }
    return std::nullopt;
  });
  SetFocus(pane_);
  ClickAt(a, 5, 5);
  EXPECT_EQ(detail::LiveWindow(a), nullptr);
  EXPECT_TRUE(IsNull(GetCapture()));
  SetFocus(pane_);
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), b) << "the Tab order goes on without it";
  SetFocus(b);
  KeyDown(VK_SPACE, " ");
  DestroyWindow(b);  // while Space holds it pushed
  // The release arrives after the button that took the press is gone, and must find no window to
  // act on.
  KeyUp(VK_SPACE);
  DialogPump();
  EXPECT_EQ(detail::LiveWindow(b), nullptr);
}

}  // namespace
}  // namespace w16::testutil
