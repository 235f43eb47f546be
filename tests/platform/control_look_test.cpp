// The controls' pixels in the Windows 3.1 look, pinned as golden images.
#include <gtest/gtest.h>

#include "w16/gdi.h"
#include "w16/user.h"
#include "w16test/image.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16::testing {
namespace {

// Draws buttons, edit fields and a combo box on a plain pop-up and compares their pixels with
// stored images. A test opens its own Session, makes a font and a host, adds controls through
// Child, and sets their states by messages and focus changes. Pump must run before a window is
// read, so that pending painting is done. The host goes before the font, because its controls
// still use that font.
LRESULT Host(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// A borderless pop-up in the button face colour hosting the controls.
HWND MakeHost(RECT r) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &Host;
  // A class brush may be given as a system colour index plus one; the one is added so that colour
  // 0 is not taken for no brush.
  wc.hbrBackground = HBRUSH{static_cast<WORD>(COLOR_BTNFACE + 1)};
  wc.lpszClassName = "ControlHost";
  RegisterClass(&wc);
  return CreateWindow("ControlHost", "", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      HWND{}, HMENU{}, HINSTANCE{}, nullptr);
}

// Takes the edges of a rectangle and turns them into a size: {8, 8, 69, 36} makes a control of 61
// by 28. WM_SETFONT does not hand the font over, so the caller still has to delete it.
HWND Child(HWND host, const char* cls, const char* text, DWORD style, RECT r, WORD id, HFONT font) {
  HWND h = CreateWindowEx(WS_EX_NOPARENTNOTIFY, cls, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top,
                          r.right - r.left, r.bottom - r.top, host, HMENU{id}, HINSTANCE{}, nullptr);
  SendMessage(h, WM_SETFONT, HandleWord(font), 0);
  return h;
}

TEST(ControlLookTest, ButtonsInTheirStates) {
  Session session;
  // A negative height asks for the height of the characters without the internal leading; 700 is
  // the bold weight.
  HFONT font = CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  HWND host = MakeHost({0, 0, 300, 140});
  Child(host, "BUTTON", "&Normal", BS_PUSHBUTTON, {8, 8, 69, 36}, 1, font);
  HWND def = Child(host, "BUTTON", "OK", BS_DEFPUSHBUTTON, {77, 8, 138, 36}, 2, font);
  HWND pushed = Child(host, "BUTTON", "Down", BS_PUSHBUTTON, {146, 8, 207, 36}, 3, font);
  HWND off = Child(host, "BUTTON", "Off", BS_PUSHBUTTON, {215, 8, 276, 36}, 4, font);
  Child(host, "BUTTON", "Empty", BS_CHECKBOX, {8, 44, 108, 62}, 5, font);
  HWND checked = Child(host, "BUTTON", "B && W", BS_CHECKBOX, {8, 66, 108, 84}, 6, font);
  Child(host, "BUTTON", "Clear", BS_RADIOBUTTON, {116, 44, 216, 62}, 7, font);
  HWND dot = Child(host, "BUTTON", "Set", BS_RADIOBUTTON, {116, 66, 216, 84}, 8, font);
  Child(host, "BUTTON", "Group", BS_GROUPBOX, {8, 90, 292, 134}, 9, font);
  SetFocus(def);
  // BM_SETSTATE shows the button as pressed without a click. The check box and radio button are
  // not of the automatic kinds, so their marks are set by message too.
  SendMessage(pushed, BM_SETSTATE, TRUE, 0);
  EnableWindow(off, FALSE);
  SendMessage(checked, BM_SETCHECK, 1, 0);
  SendMessage(dot, BM_SETCHECK, 1, 0);
  Pump();
  ExpectImage(ReadWindow(host), "golden/controls_buttons");
  DestroyWindow(host);
  DeleteObject(font);
}

TEST(ControlLookTest, EditFieldsWithSelectionAndCaret) {
  Session session;
  HFONT font = CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  HWND host = MakeHost({0, 0, 220, 80});
  HWND selected = Child(host, "EDIT", "12.50 m", WS_BORDER, {8, 8, 108, 30}, 1, font);
  HWND caret = Child(host, "EDIT", "Caret", WS_BORDER, {116, 8, 212, 30}, 2, font);
  HWND off = Child(host, "EDIT", "Disabled", WS_BORDER, {8, 40, 108, 62}, 3, font);
  // Positions 3 to 5 of "12.50 m" cover "50".
  SendMessage(selected, EM_SETSEL, 0, MAKELPARAM(3, 5));
  EnableWindow(off, FALSE);
  SetFocus(selected);
  Pump();
  // This image must be taken before the focus moves on, as an edit field without ES_NOHIDESEL
  // hides its selection when it loses the focus.
  ExpectImage(ReadWindow(selected), "golden/controls_edit_selection");
  SetFocus(caret);
  SendMessage(caret, EM_SETSEL, 0, MAKELPARAM(2, 2));
  Pump();
  ExpectImage(ReadWindow(caret), "golden/controls_edit_caret");
  ExpectImage(ReadWindow(off), "golden/controls_edit_disabled");
  DestroyWindow(host);
  DeleteObject(font);
}

TEST(ControlLookTest, ComboBoxClosedAndOpen) {
  Session session;
  HFONT font = CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  HWND host = MakeHost({0, 0, 200, 120});
  // The rectangle's height includes the dropped list, so the closed box is lower than the 72
  // pixels given here.
  HWND combo = Child(host, "COMBOBOX", "", 0x00230203, {8, 8, 158, 80}, 1, font);
  for (const char* item : {"Millimetres", "Centimetres", "Metres", "Inches", "Feet", "Yards"}) {
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  SendMessage(combo, CB_SETCURSEL, 2, 0);
  SetFocus(combo);
  Pump();
  ExpectImage(ReadWindow(combo), "golden/controls_combo_closed");
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  // The open list is a window of its own outside the host, so it is looked up by class and read
  // separately.
  ExpectImage(ReadWindow(FindTopLevel("ComboLBox")), "golden/controls_combo_open");
  DestroyWindow(host);
  DeleteObject(font);
}

}  // namespace
}  // namespace w16::testing
