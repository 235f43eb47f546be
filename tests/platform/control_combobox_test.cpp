// "COMBOBOX" as a drop-down list: its strings and selection, the closed
// field's height, choosing with the mouse and the keyboard, cancelling,
// scrolling a long list.
#include "control_test_util.h"

namespace w16::testutil {
namespace {

// Checks the "COMBOBOX" class as a drop-down list, through messages, the mouse and the keyboard.
// Combo builds a filled control, ListOf finds the pop-up while it is open, and Codes drains the
// notifications so that each step can be compared with an exact sequence. The tests tell the
// highlight in the open list from the selection: moving the highlight changes nothing until the
// user accepts it, and leaving the list brings no change. Positions and heights are worked out
// from RowHeight, since they depend on the font.
constexpr DWORD kProgramStyle = 0x00230203;  // CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_GROUP | WS_TABSTOP

class ComboBoxTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    font_ = CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  }
  void TearDown() override {
    ControlTest::TearDown();
    // The font is deleted after the base tear-down, in the reverse order of SetUp.
    DeleteObject(font_);
  }
  // The program's combo: a rectangle that includes the dropped list.
  HWND Combo(std::vector<const char*> items, RECT r = {10, 10, 160, 110}) {
    HWND h = Control("COMBOBOX", "", kProgramStyle, r, 30);
    // The font is set before the control is measured, because the height of the closed field
    // follows from it.
    SendMessage(h, WM_SETFONT, HandleWord(font_), 0);
    for (const char* item : items) SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Drops what the set-up may have notified, so a test starts with an empty list.
    TakeNotes();
    return h;
  }
  // Takes the first visible list whatever combo is passed, so the result is only meaningful while
  // a single list is open.
  static HWND ListOf(HWND combo) {
    // The dropped list is the visible pop-up the layer shows for it.
    for (HWND t : detail::User().topLevel) {
      detail::Window* w = detail::LiveWindow(t);
      if (w && w->cls->name == "ComboLBox" && w->IsVisibleFlag()) return t;
    }
    (void)combo;
    return HWND{};
  }
  std::vector<WORD> Codes() {
    std::vector<WORD> out;
    // Reading the codes also consumes them; a second call returns just what came later.
    for (const Notification& n : TakeNotes()) out.push_back(n.code);
    return out;
  }
  static int Sel(HWND h) { return static_cast<int>(SendMessage(h, CB_GETCURSEL, 0, 0)); }
  int RowHeight() {
    HDC dc = GetDC(HWND{});
    SelectObject(dc, font_);
    SIZE size{};
    // Measures one line of text in the combo's font on a screen DC; the height does not depend on
    // the letter chosen.
    GetTextExtentPoint(dc, "X", 1, &size);
    ReleaseDC(HWND{}, dc);
    return size.cy;
  }
  HFONT font_{};
};

TEST_F(ComboBoxTest, StringsAndSelectionByMessage) {
  HWND c = Combo({});
  EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Metres")), 0);
  EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Feet")), 1);
  EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("Inches")), 0);
  // Feet was selected at 1, and Inches inserted at 0 pushed it to 2.
  EXPECT_EQ(Sel(c), 2) << "the selection follows its item";
  EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("Yards")), 3) << "-1 appends";
  // With four strings, 9 lies past the end and is refused rather than appended.
  EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), CB_ERR);
  EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 4);

  char buf[16];
  EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 2, 0), 4);
  EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(buf)), 4);
  EXPECT_STREQ(buf, "Feet");
  EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(buf)), CB_ERR);
  EXPECT_EQ(GetWindowText(c, buf, sizeof buf), 4) << "the window text is the selected string";

  EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 0, 0), 3);
  // Deleting Inches at 0 moves Feet, and the selection with it, from 2 back to 1.
  EXPECT_EQ(Sel(c), 1);
  EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_EQ(Sel(c), -1) << "an index out of range clears the selection";
  SendMessage(c, CB_SETCURSEL, 0, 0);
  // Clearing the selection on purpose also returns CB_ERR, so that value alone does not tell a
  // failure.
  EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 0xFFFF, 0), CB_ERR);
  EXPECT_EQ(Sel(c), -1);
  SendMessage(c, CB_SETCURSEL, 2, 0);
  SendMessage(c, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Sel(c), -1);
  EXPECT_TRUE(TakeNotes().empty()) << "the program's changes notify nothing";
}

TEST_F(ComboBoxTest, TheFieldIsTheTextHeightPlusEightAndTheListOpensBelowOrAbove) {
  HWND c = Combo({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
  RECT r;
  GetWindowRect(c, &r);
  int row = RowHeight();
  EXPECT_EQ(r.bottom - r.top, row + 8);
  EXPECT_EQ(r.right - r.left, 150);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = ListOf(c);
  ASSERT_FALSE(IsNull(list));
  RECT lr;
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, r.bottom);
  EXPECT_EQ(lr.left, r.left);
  // The creation rectangle is 100 high and covers field and list. With a row of 13, for example,
  // the field takes 21, the border 2, and the 77 left hold 5 whole rows, which makes a list 5 * 13
  // + 2 = 67 high.
  EXPECT_EQ(lr.bottom - lr.top, (100 - (row + 8) - 2) / row * row + 2) << "the rows the rectangle leaves";
  SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);

  // Starts at y = 420, low enough for a list below it not to fit on the screen.
  HWND low = Combo({"A", "B"}, {10, 420, 160, 520});
  SendMessage(low, CB_SHOWDROPDOWN, TRUE, 0);
  GetWindowRect(low, &r);
  GetWindowRect(ListOf(low), &lr);
  EXPECT_EQ(lr.bottom, r.top) << "no room below: the list opens above";
  EXPECT_EQ(lr.bottom - lr.top, 2 * row + 2) << "no taller than its items";
}

TEST_F(ComboBoxTest, AClickOpensTheListAndAClickOnAnItemChoosesIt) {
  HWND c = Combo({"Top", "Front", "Side"});
  SendMessage(c, CB_SETCURSEL, 0, 0);
  ClickAt(c, 5, 5);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN}));
  HWND list = ListOf(c);
  ASSERT_FALSE(IsNull(list));
  // The list holds the mouse so that it notices clicks elsewhere, while the keyboard focus stays
  // on the combo.
  EXPECT_EQ(GetCapture(), list);
  EXPECT_EQ(GetFocus(), c);
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  // Skips the 1-pixel border and two rows, then goes 2 pixels into the third, "Side".
  ClickAt(list, 10, 1 + RowHeight() * 2 + 2);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(Sel(c), 2);
  EXPECT_TRUE(IsNull(ListOf(c)));
  EXPECT_TRUE(IsNull(GetCapture()));
}

TEST_F(ComboBoxTest, PressOnTheFieldDragToAnItemAndRelease) {
  HWND c = Combo({"Top", "Front", "Side"});
  POINT p{5, 5};
  ClientToScreen(c, &p);
  MoveTo(p.x, p.y);
  Press();
  // Delivers the press without its release, since the list has to be open before its position can
  // be asked for.
  DialogPump();
  HWND list = ListOf(c);
  ASSERT_FALSE(IsNull(list));
  POINT q{10, 1 + RowHeight() + 2};
  ClientToScreen(list, &q);
  MoveTo(q.x, q.y);
  Release();
  DialogPump();
  // The codes are read once at the end, so opening, choosing and closing show up as one gesture in
  // this order.
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(Sel(c), 1);
}

TEST_F(ComboBoxTest, LeavingTheListWithoutChoosingCancels) {
  HWND c = Combo({"Top", "Front", "Side"});
  HWND other = Button("Other", BS_PUSHBUTTON | WS_TABSTOP, {300, 10, 361, 38}, 40);
  SendMessage(c, CB_SETCURSEL, 1, 0);
  struct Way {
    const char* name;
    std::function<void()> leave;
  };
  const Way ways[] = {
      {"a click outside", [&] { ClickAt(pane_, 400, 300); }},
      {"Escape", [&] { Key(VK_ESCAPE); }},
      {"the focus moving away", [&] { SetFocus(other); }},
  };
  for (const Way& way : ways) {
    // The last way leaves the focus elsewhere, so each round starts by giving it back.
    SetFocus(c);
    ClickAt(c, 5, 5);
    ASSERT_FALSE(IsNull(ListOf(c))) << way.name;
    Key(VK_DOWN);  // moves the highlight only
    // Discards CBN_DROPDOWN, so only what leaving causes is compared.
    TakeNotes();
    way.leave();
    EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP})) << way.name;
    // The highlight had moved on to item 2, so a selection still at 1 shows that it was thrown
    // away.
    EXPECT_EQ(Sel(c), 1) << way.name;
    EXPECT_TRUE(IsNull(ListOf(c))) << way.name;
  }
}

TEST_F(ComboBoxTest, KeysOnTheClosedFieldChangeTheSelection) {
  HWND c = Combo({"Top", "Front", "Side", "Focal"});
  SetFocus(c);
  struct Step {
    WORD vk;
    const char* chars;
    int sel;
    bool notifies;
  };
  // Nothing is selected at first, so Down starts at item 0. Typing F goes round the strings with
  // that letter, from 0 to Front at 1, to Focal at 3 and back to 1. A key that leaves the
  // selection where it was, such as Down on the last item or Q, notifies nothing.
  for (Step s : {Step{VK_DOWN, "", 0, true}, Step{VK_DOWN, "", 1, true}, Step{VK_END, "", 3, true},
                 Step{VK_DOWN, "", 3, false}, Step{VK_HOME, "", 0, true}, Step{VK_UP, "", 0, false},
                 Step{'F', "f", 1, true}, Step{'F', "f", 3, true}, Step{'F', "f", 1, true},
                 Step{'Q', "q", 1, false}}) {
    Key(s.vk, s.chars);
    EXPECT_EQ(Sel(c), s.sel);
    std::vector<WORD> expected;
    if (s.notifies) expected = {CBN_SELCHANGE, CBN_SELENDOK};
    EXPECT_EQ(Codes(), expected) << s.vk;
  }
}

TEST_F(ComboBoxTest, AltDownOpensAndReturnChoosesInsteadOfTheDefaultButton) {
  HWND c = Combo({"Top", "Front", "Side"});
  HWND ok = Button("OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {300, 10, 361, 38}, IDOK);
  SendMessage(c, CB_SETCURSEL, 0, 0);
  SetFocus(c);
  KeyDown(VK_MENU);
  Key(VK_DOWN);
  KeyUp(VK_MENU);
  DialogPump();
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN}));
  // While the list is open the combo asks for every key, which keeps the dialog from turning
  // Return into a press of the default button.
  EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTALLKEYS);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP})) << "no IDOK";
  EXPECT_EQ(Sel(c), 2);
  // Once closed it asks for the arrows alone, so the next Return goes to OK.
  EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  Key(VK_RETURN);
  EXPECT_EQ(TakeNotes(), (std::vector<Notification>{{IDOK, ok, BN_CLICKED}}));
}

TEST_F(ComboBoxTest, ALongListScrollsToKeepTheHighlightAndByItsBar) {
  std::vector<const char*> many = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "b0", "b1"};
  // A rectangle only 80 high leaves room for fewer rows than the twelve items.
  HWND c = Combo(many, {10, 10, 160, 90});
  SetFocus(c);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = ListOf(c);
  ASSERT_FALSE(IsNull(list));
  RECT lr;
  GetClientRect(list, &lr);
  int row = RowHeight();
  int rows = (lr.bottom - 2) / row;
  ASSERT_LT(rows, 12);
  Key(VK_END);
  // The last row shown is the last item: a click on the top row takes item 12 - rows.
  ClickAt(list, 5, 1 + row / 2);
  // If four rows show, End brings items 8 to 11 into view, and the top row is 12 - 4 = 8.
  EXPECT_EQ(Sel(c), 12 - rows);

  SendMessage(c, CB_SETCURSEL, 0, 0);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  // The click above closed the list, so its window is looked up again after reopening.
  list = ListOf(c);
  int bar = GetSystemMetrics(SM_CXVSCROLL);
  // Half a bar's width in from the right edge is the middle of the scroll bar, and 3 pixels from
  // the bottom lies on its arrow.
  ClickAt(list, lr.right - bar / 2 - 1, lr.bottom - 3);  // the down arrow: one line
  EXPECT_FALSE(IsNull(ListOf(c))) << "the bar does not close the list";
  ClickAt(list, 5, 1 + row / 2);
  // One line down from the top puts item 1 in the first row.
  EXPECT_EQ(Sel(c), 1);
}

TEST_F(ComboBoxTest, TheDroppedListGoesWithItsComboBox) {
  HWND c = Combo({"Top"});
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_FALSE(IsNull(ListOf(c)));
  // Counted with the list open, so the drop of one after the combo is destroyed is the pop-up
  // itself.
  std::size_t before = detail::User().topLevel.size();
  DestroyWindow(c);
  EXPECT_EQ(detail::User().topLevel.size(), before - 1);
  EXPECT_TRUE(IsNull(GetCapture()));
}

}  // namespace
}  // namespace w16::testutil
