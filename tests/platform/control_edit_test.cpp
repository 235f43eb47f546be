// "EDIT": typing, caret keys, selection, limits, the field's width, cut,
// copy and paste, focus notifications and the mouse.
#include "control_test_util.h"
#include "w16test/image.h"

namespace w16::testutil {
namespace {

// Types, selects, pastes and clicks in EDIT controls on the fixture's pane, then compares their
// text, selection, notifications, beeps or pixels. Field makes the usual control, the key helpers
// queue input and pump it through IsDialogMessage, and Text and Sel read the result back by
// message. Notifications gather in notes_ through the pane's WM_COMMAND, and Count reads them
// without clearing, so counts add up over a test. Time moves by Backend().Advance, which the
// double-click and caret tests depend on.
class EditTest : public ControlTest {
 protected:
  // Without ES_AUTOHSCROLL in the style the field's width also bounds what can be typed. The notes
  // are dropped at the end so that counts start after the set-up.
  HWND Field(DWORD style = 0, RECT r = {10, 10, 210, 32}) {
    HWND h = Control("EDIT", "", style | WS_BORDER | WS_TABSTOP | WS_GROUP, r, 5011);
    SendMessage(h, EM_LIMITTEXT, 255, 0);
    TakeNotes();
    return h;
  }
  // Sends characters with key code 0, so no caret or dialog key is involved, and pumps once after
  // the whole string is queued.
  void TypeText(const std::string& text) {
    for (char c : text) {
      KeyDown(0, std::string(1, c));
      KeyUp(0);
    }
    DialogPump();
  }
  // The letter goes out as a key code without a character, so the shortcut must be recognised from
  // the key and the held Ctrl. Pass capitals, since the key codes of letters are their upper-case
  // ASCII values.
  void CtrlKey(char letter) {
    KeyDown(VK_CONTROL);
    Key(static_cast<WORD>(letter));
    KeyUp(VK_CONTROL);
    DialogPump();
  }
  // The buffer holds the 255 bytes of a usual field with room to spare. Longer texts would be cut
  // here, so the 30000-byte check asks for WM_GETTEXTLENGTH instead.
  static std::string Text(HWND h) {
    char buf[400];
    GetWindowText(h, buf, sizeof buf);
    return buf;
  }
  // EM_GETSEL packs the start into the low word and the end into the high word; equal values mean
  // a bare caret.
  static std::pair<int, int> Sel(HWND h) {
    auto r = static_cast<DWORD>(SendMessage(h, EM_GETSEL, 0, 0));
    return {LOWORD(r), HIWORD(r)};
  }
  static void SetSel(HWND h, WORD start, WORD end) { SendMessage(h, EM_SETSEL, 0, MAKELPARAM(start, end)); }
  int Count(WORD code) {
    int n = 0;
    for (const Notification& note : notes_) n += note.code == code;
    return n;
  }
};

TEST_F(EditTest, TypingReplacesTheSelectionAndSetTextPutsTheCaretAtTheEnd) {
  HWND f = Field();
  SetFocus(f);
  SetWindowText(f, "12.5");
  EXPECT_EQ(Sel(f), std::make_pair(4, 4));
  EXPECT_EQ(Count(EN_CHANGE), 0) << "WM_SETTEXT does not notify";
  // The "7" replaces "12" and leaves the caret at 1, so "25" then goes in before the point: "7.5"
  // becomes "725.5".
  SetSel(f, 0, 2);
  TypeText("7");
  EXPECT_EQ(Text(f), "7.5");
  EXPECT_EQ(Sel(f), std::make_pair(1, 1));
  TypeText("25");
  EXPECT_EQ(Text(f), "725.5");
  EXPECT_EQ(Count(EN_CHANGE), 3) << "one change per typed character";

  // The size passed counts the terminating zero, so four bytes take three characters, and the
  // return value leaves the zero out.
  char small[4];
  EXPECT_EQ(SendMessage(f, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3);
  EXPECT_STREQ(small, "725");
  EXPECT_EQ(SendMessage(f, WM_GETTEXTLENGTH, 0, 0), 5);
}

TEST_F(EditTest, CaretKeysMoveExtendAndErase) {
  struct Case {
    const char* name;
    WORD startSel, endSel;  // before the key
    std::vector<WORD> keys;
    bool shift;
    const char* text;
    std::pair<int, int> sel;
  };
  // Each row starts again from "abcdef". The expected pair has the smaller position first even
  // when the selection grew leftwards: Shift+Left twice from 3 gives {1, 3}.
  const Case cases[] = {
      {"left", 3, 3, {VK_LEFT}, false, "abcdef", {2, 2}},
      {"left at start", 0, 0, {VK_LEFT}, false, "abcdef", {0, 0}},
      {"left collapses a selection", 1, 4, {VK_LEFT}, false, "abcdef", {1, 1}},
      {"right collapses to its end", 1, 4, {VK_RIGHT}, false, "abcdef", {4, 4}},
      {"right at end", 6, 6, {VK_RIGHT}, false, "abcdef", {6, 6}},
      {"home", 3, 3, {VK_HOME}, false, "abcdef", {0, 0}},
      {"end", 3, 3, {VK_END}, false, "abcdef", {6, 6}},
      {"shift left twice", 3, 3, {VK_LEFT, VK_LEFT}, true, "abcdef", {1, 3}},
      {"shift end", 2, 2, {VK_END}, true, "abcdef", {2, 6}},
      {"shift home", 2, 2, {VK_HOME}, true, "abcdef", {0, 2}},
      {"delete", 2, 2, {VK_DELETE}, false, "abdef", {2, 2}},
      {"delete at end", 6, 6, {VK_DELETE}, false, "abcdef", {6, 6}},
      {"delete a selection", 1, 5, {VK_DELETE}, false, "af", {1, 1}},
  };
  HWND f = Field();
  SetFocus(f);
  for (const Case& c : cases) {
    SetWindowText(f, "abcdef");
    SetSel(f, c.startSel, c.endSel);
    // Shift stays down over all the keys of a row, so that repeated moves extend the same
    // selection.
    if (c.shift) KeyDown(VK_SHIFT);
    for (WORD k : c.keys) Key(k);
    if (c.shift) KeyUp(VK_SHIFT);
    DialogPump();
    EXPECT_EQ(Text(f), c.text) << c.name;
    EXPECT_EQ(Sel(f), c.sel) << c.name;
  }
  SetWindowText(f, "abc");
  Key(VK_BACK, "\b");
  EXPECT_EQ(Text(f), "ab");
  SetSel(f, 0, 0);
  Key(VK_BACK, "\b");
  EXPECT_EQ(Text(f), "ab") << "Backspace at the start erases nothing";
}

TEST_F(EditTest, SelectionRequestsByTheirSpecialValues) {
  HWND f = Field();
  SetWindowText(f, "hello");
  struct Case {
    WORD start, end;
    std::pair<int, int> sel;
  };
  // The text is 5 long, so an end of 900 is cut to 5, and both 0xFFFF and 0x7FFF reach the end.
  // Reversed ends are swapped: 4 and 1 read back as {1, 4}.
  for (Case c : {Case{0, 0xFFFF, {0, 5}}, Case{0, 0x7FFF, {0, 5}}, Case{1, 3, {1, 3}}, Case{2, 900, {2, 5}},
                 Case{4, 1, {1, 4}}}) {
    SetSel(f, c.start, c.end);
    EXPECT_EQ(Sel(f), c.sel) << c.start << ".." << c.end;
  }
  SetSel(f, 1, 3);
  SetSel(f, 0xFFFF, 0);
  EXPECT_EQ(Sel(f), std::make_pair(3, 3)) << "start 0xFFFF removes the selection";
}

TEST_F(EditTest, TheLimitRefusesTypingWithABeepAndTruncatesSetText) {
  // ES_AUTOHSCROLL keeps the width out of play, so only the limit can refuse a character. Of six
  // typed, four fit with an EN_CHANGE each, and the last two each bring a beep and an EN_MAXTEXT.
  HWND f = Control("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, {10, 10, 210, 32}, 5011);
  SendMessage(f, EM_LIMITTEXT, 4, 0);
  SetFocus(f);
  TakeNotes();
  TypeText("123456");
  EXPECT_EQ(Text(f), "1234");
  EXPECT_EQ(Backend().Beeps(), 2);
  EXPECT_EQ(Count(EN_MAXTEXT), 2);
  EXPECT_EQ(Count(EN_CHANGE), 4);
  SetWindowText(f, "abcdefgh");
  EXPECT_EQ(Text(f), "abcd");
  SendMessage(f, EM_LIMITTEXT, 0, 0);
  SetWindowText(f, std::string(40000, 'x').c_str());
  EXPECT_EQ(SendMessage(f, WM_GETTEXTLENGTH, 0, 0), 30000) << "limit 0 is the default of 30000";
}

TEST_F(EditTest, WithoutAutoScrollTheTextStaysWithinTheField) {
  // How many letters fit in 40 pixels depends on the font, so the test pins no number. It asks
  // only that each refused letter beeped once.
  HWND narrow = Field(0, {10, 10, 50, 32});
  SetFocus(narrow);
  TypeText(std::string(30, 'W'));
  std::string kept = Text(narrow);
  EXPECT_LT(kept.size(), 30u);
  EXPECT_FALSE(kept.empty());
  EXPECT_EQ(Backend().Beeps(), static_cast<int>(30 - kept.size()));

  HWND wide = Control("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, {10, 40, 50, 62}, 5012);
  SetFocus(wide);
  TypeText(std::string(30, 'W'));
  EXPECT_EQ(Text(wide), std::string(30, 'W')) << "ES_AUTOHSCROLL scrolls instead";
}

TEST_F(EditTest, CutCopyAndPasteInsideTheField) {
  HWND f = Field(ES_AUTOHSCROLL);
  SetFocus(f);
  SetWindowText(f, "one two");
  // "one" is copied and pasted at the end. Cutting 3 to 7 then takes " two" with its leading
  // space, which is why the later paste at 0 starts with a space.
  SetSel(f, 0, 3);
  CtrlKey('C');
  SetSel(f, 7, 7);
  CtrlKey('V');
  EXPECT_EQ(Text(f), "one twoone");
  SetSel(f, 3, 7);
  CtrlKey('X');
  EXPECT_EQ(Text(f), "oneone");
  SetSel(f, 0, 0);
  KeyDown(VK_SHIFT);
  Key(VK_INSERT);
  KeyUp(VK_SHIFT);
  DialogPump();
  EXPECT_EQ(Text(f), " twooneone") << "Shift+Insert pastes what Ctrl+X cut";
  SetSel(f, 1, 4);
  SendMessage(f, WM_COPY, 0, 0);
  SetSel(f, 0, 0xFFFF);
  SendMessage(f, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(f), "two");
}

TEST_F(EditTest, BadInputIsBoundedOrIgnored) {
  HWND f = Field(ES_AUTOHSCROLL);
  SetFocus(f);
  // The characters are sent straight to the field because IsDialogMessage would take Tab, Return
  // and Escape for itself. The BYTE cast keeps values above 0x7F from being sign-extended where
  // char is signed.
  for (char c : {'\x01', '\x1b', '\x7f', '\x81', '\x90', '\t', '\r'}) {
    SendMessage(f, WM_CHAR, static_cast<BYTE>(c), 0);
  }
  EXPECT_EQ(Text(f), "");
  EXPECT_EQ(Count(EN_CHANGE), 0) << "bytes without a character change nothing";

  // An over-long paste: 1000 bytes into a field of 255.
  SetWindowText(f, std::string(1000, 'p').c_str());  // truncated to 255 itself
  SetSel(f, 0, 0xFFFF);
  SendMessage(f, WM_COPY, 0, 0);
  SetWindowText(f, "ab");
  SetSel(f, 1, 1);
  // "ab" already uses two of the 255 places, so 253 of the copied bytes go in between "a" and "b".
  SendMessage(f, WM_PASTE, 0, 0);
  EXPECT_EQ(SendMessage(f, WM_GETTEXTLENGTH, 0, 0), 255);
  EXPECT_EQ(Text(f).back(), 'b') << "what follows the caret is kept";

  // Pasted text with a line break and control bytes: its first line, printable bytes only.
  SetWindowText(f, "x\x01y");  // WM_SETTEXT is byte-transparent
  SetSel(f, 0, 0xFFFF);
  SendMessage(f, WM_COPY, 0, 0);
  SetWindowText(f, "");
  SendMessage(f, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(f), "xy");
}

TEST_F(EditTest, AFieldCommitsWhenItLosesTheFocus) {
  HWND f = Field();
  HWND ok = Button("OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {10, 40, 71, 68}, IDOK);
  SetWindowText(f, "10");
  std::string committed;
  // This handler has to record the notes as the fixture's does, because Count reads notes_. On
  // EN_KILLFOCUS it also reads the field, which shows that the typed text is already in place at
  // that moment.
  SetHandler([&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (h == pane_ && m == WM_COMMAND) {
      notes_.push_back({w, HWND{LOWORD(l)}, HIWORD(l)});
      if (HIWORD(l) == EN_KILLFOCUS) committed = Text(HWND{LOWORD(l)});
      return 0;
    }
    return std::nullopt;
  });
  SetFocus(pane_);
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), f);
  EXPECT_EQ(Sel(f), std::make_pair(0, 2)) << "Tab into a field selects its text";
  TypeText("42");
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), ok);
  EXPECT_EQ(committed, "42");
  EXPECT_EQ(Count(EN_SETFOCUS), 1);
  EXPECT_EQ(Count(EN_KILLFOCUS), 1);
  EXPECT_EQ(Count(BN_CLICKED), 0);
  SetFocus(f);
  Key(VK_RETURN);
  EXPECT_EQ(Count(BN_CLICKED), 1) << "Return in a field presses the default button";
}

TEST_F(EditTest, TheMousePlacesTheCaretSelectsAndDoubleClickTakesAWord) {
  HWND f = Field();
  SetWindowText(f, "alpha beta");
  ClickAt(f, 1, 5);
  EXPECT_EQ(GetFocus(), f);
  EXPECT_EQ(Sel(f), std::make_pair(0, 0));
  Backend().Advance(1000);  // past the double-click time
  // The field is 200 pixels wide, so the drag runs from its left edge to its right edge, past the
  // end of the text, and takes all 10 characters.
  POINT a{1, 5}, b{199, 5};
  ClientToScreen(f, &a);
  ClientToScreen(f, &b);
  MoveTo(a.x, a.y);
  Press();
  MoveTo(b.x, b.y);
  Release();
  DialogPump();
  EXPECT_EQ(Sel(f), std::make_pair(0, 10)) << "a drag selects";
  EXPECT_TRUE(IsNull(GetCapture()));

  // The pause keeps the next press from pairing with the one that began the drag. The two quick
  // clicks near the right edge then take the last word, positions 6 to 10.
  Backend().Advance(1000);  // a double click on "beta"
  POINT w{190, 5};
  ClientToScreen(f, &w);
  MoveTo(w.x, w.y);
  Press();
  Release();
  Press();
  Release();
  DialogPump();
  EXPECT_EQ(Sel(f), std::make_pair(6, 10));
}

TEST_F(EditTest, TheCaretBlinksOnlyWhileTheFieldHasTheFocus) {
  HWND f = Field();
  HWND other = Field(0, {10, 40, 210, 62});
  SetWindowText(f, "abc");
  SetFocus(f);
  DialogPump();
  RECT r;
  GetWindowRect(f, &r);
  auto shown = [&] { return testing::ReadScreen(r).pixels; };
  const auto on = shown();
  // One step of 530 flips the caret, so one step puts it out and a second brings back the first
  // picture.
  Backend().Advance(530);
  DialogPump();
  const auto off = shown();
  EXPECT_NE(off, on) << "the caret went out";
  Backend().Advance(530);
  DialogPump();
  EXPECT_EQ(shown(), on) << "and came back";

  Backend().Advance(530);
  DialogPump();
  TypeText("d");
  EXPECT_NE(shown(), off) << "typing shows the caret at once";

  SetFocus(other);
  DialogPump();
  const auto unfocused = shown();
  // Three steps are an odd number: a caret that still flipped at each would end in the opposite
  // state, while an even number could hide the blinking.
  Backend().Advance(530 * 3);
  DialogPump();
  EXPECT_EQ(shown(), unfocused) << "no blinking without the focus";
}

}  // namespace
}  // namespace w16::testutil
