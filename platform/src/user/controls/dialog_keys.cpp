// IsDialogMessage: the keyboard interface of any window that hosts controls.
#include <algorithm>
#include <cctype>

#include "user/controls/control_classes.h"

namespace w16 {

namespace detail {

namespace {

// A child is listed before its own children, so the tab order enters a nested control right after
// its container. A handle that is no longer a live window is skipped together with everything
// below it.
void CollectDescendants(const Window& parent, std::vector<HWND>& out) {
  for (HWND c : parent.children) {
    Window* w = LiveWindow(c);
    if (!w) continue;
    out.push_back(c);
    CollectDescendants(*w, out);
  }
}

// hDlg's descendants in creation order (children come after their parent).
std::vector<HWND> Descendants(HWND dlg) {
  std::vector<HWND> out;
  if (Window* w = LiveWindow(dlg)) CollectDescendants(*w, out);
  return out;
}

// The whole parent chain counts: a control that is enabled itself is still refused while a parent
// is hidden or disabled.
bool CanTakeFocus(HWND h) {
  Window* w = LiveWindow(h);
  return w && IsVisibleChain(*w) && IsEnabledChain(*w);
}

LRESULT CodeOf(HWND h, MSG* msg) {
  return IsNull(h) ? 0 : Send(h, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
}

DWORD StyleOf(HWND h) {
  Window* w = LiveWindow(h);
  return w ? w->style : 0;
}

WORD IdOf(HWND h) {
  Window* w = LiveWindow(h);
  return w ? w->id : 0;
}

// The next (or previous) control of `list` after `from` that `accept`
// takes, wrapping; 0 when none does. `from` outside the list starts at
// the list's beginning (or end).
template <typename Accept>
HWND Step(const std::vector<HWND>& list, HWND from, bool forward, Accept accept) {
  if (list.empty()) return HWND{};
  auto n = static_cast<long>(list.size());
  long at = std::find(list.begin(), list.end(), from) - list.begin();
  // A start outside the list is placed just before the first or just after the last entry, so the
  // first step lands on entry 0 or n - 1.
  if (at == n) at = forward ? -1 : n;
  for (long k = 1; k <= n; ++k) {
    // Adding n before the second % keeps the index from going negative: with n = 3, going back
    // from 0 gives -1, then 2. At k = n the search is back at the start, so a sole acceptable
    // control finds itself.
    long i = ((forward ? at + k : at - k) % n + n) % n;
    if (accept(list[static_cast<std::size_t>(i)])) return list[static_cast<std::size_t>(i)];
  }
  return HWND{};
}

void FocusControl(HWND h, MSG* msg) {
  SetFocus(h);
  if (CodeOf(h, msg) & DLGC_HASSETSEL) Send(h, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void Tab(HWND dlg, HWND focus, bool forward, MSG* msg) {
  HWND next = Step(Descendants(dlg), focus, forward,
                   [](HWND h) { return (StyleOf(h) & WS_TABSTOP) && CanTakeFocus(h); });
  if (!IsNull(next)) FocusControl(next, msg);
}

void Arrow(HWND dlg, HWND focus, bool forward, MSG* msg) {
  if (IsNull(focus)) return;
  HWND next = Step(ControlGroup(Descendants(dlg), focus), focus, forward, CanTakeFocus);
  // Step comes back to the focus when the group has no other usable control; stopping here keeps a
  // radio button from being clicked again.
  if (IsNull(next) || next == focus) return;
  FocusControl(next, msg);
  // Among radio buttons the choice follows the focus, so arriving by arrow key also clicks.
  if (CodeOf(next, msg) & DLGC_RADIOBUTTON) ClickButton(next);
}

// Candidates are tried in a fixed order: the focused push button, then the first usable default
// push button, then the first control with the id IDOK. Each loop runs only while nothing has been
// chosen.
void Return(HWND dlg, HWND focus, MSG* msg) {
  HWND chosen{};
  if (CodeOf(focus, msg) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) chosen = focus;
  std::vector<HWND> all = Descendants(dlg);
  for (std::size_t i = 0; IsNull(chosen) && i < all.size(); ++i) {
    if (CanTakeFocus(all[i]) && (CodeOf(all[i], msg) & DLGC_DEFPUSHBUTTON)) chosen = all[i];
  }
  for (std::size_t i = 0; IsNull(chosen) && i < all.size(); ++i) {
    if (IdOf(all[i]) == IDOK) chosen = all[i];
  }
  if (!IsNull(chosen) && !CanTakeFocus(chosen)) {
    MessageBeep(0);  // the only candidate is disabled
    return;
  }
  // Without any candidate the dialog still gets IDOK, with a null control handle.
  WORD id = IsNull(chosen) ? IDOK : IdOf(chosen);
  Send(dlg, WM_COMMAND, id, MAKELPARAM(HandleWord(chosen), BN_CLICKED));
}

void Escape(HWND dlg) {
  HWND cancel{};
  for (HWND h : Descendants(dlg)) {
    if (IdOf(h) == IDCANCEL) {
      cancel = h;
      break;
    }
  }
  // The command is sent even when no control has the id IDCANCEL; the handle is then null.
  Send(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(HandleWord(cancel), BN_CLICKED));
}

// The button whose text marks `letter` as its mnemonic, after the focus and
// wrapping; false when there is none.
bool Mnemonic(HWND dlg, HWND focus, char letter, MSG* msg) {
  if (letter == 0) return false;
  // tolower needs an unsigned value, since a negative char is outside its domain. The match below
  // is exact, so MnemonicOf has to yield lower case as well.
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  HWND target = Step(Descendants(dlg), focus, true, [&](HWND h) {
    Window* w = LiveWindow(h);
    return w && CanTakeFocus(h) && (CodeOf(h, msg) & DLGC_BUTTON) && MnemonicOf(w->text) == letter;
  });
  if (IsNull(target)) return false;
  // A push button is clicked without taking the focus; other buttons, such as check boxes, take it
  // first.
  if (!(CodeOf(target, msg) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) SetFocus(target);
  ClickButton(target);
  return true;
}

// Whether the dialog manager takes the message; false sends it on its way.
bool Handle(HWND dlg, MSG* msg) {
  HWND focus = GetFocus();
  // Focus on the dialog itself or outside it counts as none: no key is claimed, and Tab starts
  // from the first or last control.
  if (focus == dlg || !IsAncestorOrSelf(dlg, focus)) focus = HWND{};
  LRESULT code = CodeOf(focus, msg);
  bool all = (code & DLGC_WANTALLKEYS) != 0;
  if (msg->message == WM_KEYDOWN) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg->wParam) {
      case VK_TAB:
        if (all || (code & DLGC_WANTTAB)) return false;
        Tab(dlg, focus, !shift, msg);
        return true;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN:
        if (all || (code & DLGC_WANTARROWS)) return false;
        Arrow(dlg, focus, msg->wParam == VK_RIGHT || msg->wParam == VK_DOWN, msg);
        return true;
      case VK_RETURN:
        if (all) return false;
        Return(dlg, focus, msg);
        return true;
      case VK_ESCAPE:
        if (all) return false;
        Escape(dlg);
        return true;
      default: return false;
    }
  }
  // Alt+letter looks for a mnemonic whatever the focused control wants. A plain letter does so
  // only if that control does not ask for characters, so typing in an EDIT field never clicks a
  // button.
  if (msg->message == WM_SYSCHAR) return Mnemonic(dlg, focus, static_cast<char>(msg->wParam), msg);
  if (msg->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) {
    return Mnemonic(dlg, focus, static_cast<char>(msg->wParam), msg);
  }
  return false;
}

}  // namespace

}  // namespace detail

using namespace detail;

// TRUE means the message is used up, including when it was merely translated and dispatched here,
// so the caller must not dispatch it again. FALSE leaves it untouched.
BOOL IsDialogMessage(HWND hDlg, MSG* msg) {
  if (!msg || !LiveWindow(hDlg) || !IsAncestorOrSelf(hDlg, msg->hwnd)) return FALSE;
  if (!Handle(hDlg, msg)) {
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  return TRUE;
}

}  // namespace w16
