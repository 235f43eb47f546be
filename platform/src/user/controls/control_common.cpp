// What the layer's controls share: their classes, notifications, colours,
// fonts and drawing helpers.
#include <algorithm>
#include <cctype>
#include <strings.h>

#include "user/controls/control_classes.h"
#include "user/controls/listbox.h"
#include "user/controls/modal.h"
#include "user/help/help_window.h"
#include "user/cursors.h"

namespace w16::detail {

namespace {

// Holds the table of built-in window classes and the helpers the control procedures share.
// FindControlClass builds the table on its first call and returns pointers into it, so callers
// must not free them. NotifyParent and ControlBrush send messages to the parent and so can run
// program code before they return, while the drawing helpers work only on the DC they are given.
struct ControlClasses {
  WindowClass button, edit, combo, comboList, dialog, listBox, help;
  ControlClasses() {
    Init(button, "BUTTON", &ButtonProc, 32512);
    Init(edit, "EDIT", &EditProc, 32513);
    edit.style = CS_DBLCLKS;  // a double click selects a word
    Init(combo, "COMBOBOX", &ComboBoxProc, 32512);
    Init(comboList, "ComboLBox", &ComboListProc, 32512);
    Init(dialog, kDialogHostClass, &DialogHostProc, 32512);
    dialog.background = HBRUSH{static_cast<WORD>(COLOR_WINDOW + 1)};
    Init(listBox, kListBoxClass, &ListBoxProc, 32512);
    listBox.style = CS_DBLCLKS;
    Init(help, kHelpWindowClass, &HelpWindowProc, 32512);
    help.style = CS_DBLCLKS;  // a double click opens a topic
    help.background = HBRUSH{static_cast<WORD>(COLOR_BTNFACE + 1)};
  }
  static void Init(WindowClass& c, const char* name, WNDPROC proc, WORD cursor) {
    c.name = name;
    c.proc = proc;
    c.cursor = SystemCursor(cursor);
    c.programCursor = c.cursor;
  }
};

}  // namespace

const WindowClass* FindControlClass(const char* name) {
  // Built once, on the first lookup, so SystemCursor is not called during static initialization.
  static const ControlClasses classes;
  for (const WindowClass* c : {&classes.button, &classes.edit, &classes.combo, &classes.comboList, &classes.dialog,
                               &classes.listBox, &classes.help}) {
    if (strcasecmp(c->name.c_str(), name) == 0) return c;
  }
  return nullptr;
}

bool HandleFontMessage(ControlBase& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_SETFONT) {
    state.font = HFONT{wParam};
    if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
    *result = 0;
    return true;
  }
  if (msg == WM_GETFONT) {
    *result = HandleWord(state.font);
    return true;
  }
  return false;
}

void NotifyParent(HWND control, WORD code) {
  Window* w = LiveWindow(control);
  // Only child windows have a parent to notify; for others the code is dropped.
  if (!w || !w->IsChild()) return;
  Send(w->parent, WM_COMMAND, w->id, MAKELPARAM(HandleWord(control), code));
}

HBRUSH ControlBrush(HWND control, HDC dc, WORD type) {
  Window* w = LiveWindow(control);
  LRESULT answer = 0;
  if (w && w->IsChild()) {
    answer = Send(w->parent, WM_CTLCOLOR, HandleWord(dc), MAKELPARAM(HandleWord(control), type));
  }
  if (answer == 0) answer = DefWindowProc(control, WM_CTLCOLOR, HandleWord(dc), MAKELPARAM(HandleWord(control), type));
  return HBRUSH{static_cast<std::uint16_t>(answer)};
}

void SelectControlFont(HDC dc, const ControlBase& state) {
  // Falls back to the system font when none was set or when the DC refuses the one that was, for
  // example a deleted font.
  if (!IsNull(state.font) && !IsNull(SelectObject(dc, state.font))) return;
  SelectObject(dc, HFONT{HandleWord(GetStockObject(SYSTEM_FONT))});
}

int TextHeight(HDC dc) {
  SIZE size{};
  GetTextExtentPoint(dc, "X", 1, &size);
  return size.cy;
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& r, COLORREF colour) {
  // An empty rectangle would otherwise still get strips, drawn outside it.
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillSolid(dc, {r.left, r.top, r.right, r.top + 1}, colour);
  FillSolid(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
  FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom}, colour);
  FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, colour);
}

void DrawFocusDots(HDC dc, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  auto dot = [&](int x, int y) {
    // Counted from the rectangle's own corner, so the pattern moves with it: for a corner at (5,
    // 5), the pixels (5, 5) and (7, 5) are inverted and (6, 5) is not.
    if ((x - r.left + y - r.top) % 2 == 0) PatBlt(dc, x, y, 1, 1, DSTINVERT);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a rectangle one pixel high both edges are the same row, and inverting it twice would
    // erase the dots.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // Leaves out the corners, which the loop above has already inverted.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

std::vector<HWND> ControlGroup(const std::vector<HWND>& controls, HWND control) {
  auto at = std::find(controls.begin(), controls.end(), control);
  if (at == controls.end()) return {};
  auto grouped = [](HWND h) {
    Window* w = LiveWindow(h);
    return w && (w->style & WS_GROUP);
  };
  auto first = at;
  while (first != controls.begin() && !grouped(*first)) --first;
  // Starts after the control, so its own WS_GROUP does not end the group. For A, B, C, D with the
  // style on A and D, C yields A, B, C, and D yields only itself.
  auto last = at + 1;
  while (last != controls.end() && !grouped(*last)) ++last;
  return {first, last};
}

char MnemonicOf(const std::string& text) {
  // Stops one short of the end, so a trailing "&" names nothing. "R&&D &Go" skips the pair and
  // gives 'g'.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;  // a literal "&"
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

}  // namespace w16::detail
