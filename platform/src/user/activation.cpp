// Activation of top-level windows, the focus, enabling, the program's own
// activation and the session end.
#include <algorithm>

#include "gdi/virtual_screen.h"
#include "user/user_state.h"

namespace w16 {

namespace detail {

bool IsOwnedBy(HWND h, HWND owner) {
  for (Window* w = LiveWindow(h); w && !IsNull(w->owner); w = LiveWindow(w->owner)) {
    if (w->owner == owner) return true;
  }
  return false;
}

namespace {

// Whether only windows owned by h lie above it.
bool IsAtTopOfGroup(HWND h) {
  for (HWND t : User().topLevel) {
    if (t == h) return true;
    if (!IsOwnedBy(t, h)) return false;
  }
  return false;
}

void KillFocus(HWND gaining) {
  UserState& s = User();
  HWND old = s.focus;
  if (IsNull(old)) return;
  s.focus = HWND{};
  Send(old, WM_KILLFOCUS, HandleWord(gaining), 0);
}

}  // namespace

void ActivateWindow(HWND h, WPARAM how) {
  UserState& s = User();
  if (!s.appActive) {
    // Remembered, and activated when the program gets the activation back.
    s.activeWhenAppLost = h;
    return;
  }
  HWND old = s.active;
  if (h == old) return;
  // On the palette screen the window coming up realizes its palette first.
  if (LiveWindow(h) && Screen().Format() == PixelFormat::Index8) Send(h, WM_QUERYNEWPALETTE, 0, 0);
  if (Window* o = LiveWindow(old)) {
    Send(o, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_ACTIVATE, WA_INACTIVE,
         MAKELPARAM(HandleWord(h), static_cast<WORD>(IsIconic(old) ? 1 : 0)));
  }
  Window* w = LiveWindow(h);
  s.active = w ? h : HWND{};
  if (!w) {
    KillFocus(HWND{});
    return;
  }
  if (!IsAtTopOfGroup(h)) {
    SetWindowPosInternal(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!(w = LiveWindow(h))) return;
  }
  Send(w, WM_NCACTIVATE, TRUE, 0);
  Send(h, WM_ACTIVATE, how, MAKELPARAM(HandleWord(old), static_cast<WORD>(IsIconic(h) ? 1 : 0)));
  // A focus left in another top-level window does not survive the change.
  if (!IsNull(s.focus) && s.active == h && TopLevelOf(s.focus) != h) KillFocus(HWND{});
}

void ActivateFallback(HWND leaving, bool skipOwned) {
  auto usable = [leaving, skipOwned](HWND c) {
    Window* w = LiveWindow(c);
    return w && c != leaving && !w->destroying && w->IsVisibleFlag() && !w->IsDisabledFlag() &&
           !(skipOwned && IsOwnedBy(c, leaving));
  };
  HWND next{};
  Window* l = User().windows.Get(HandleWord(leaving));
  if (l && usable(l->owner)) {
    next = l->owner;
  } else {
    for (HWND t : User().topLevel) {
      if (usable(t)) {
        next = t;
        break;
      }
    }
  }
  ActivateWindow(next, WA_ACTIVE);
}

void DeliverAppActivation(bool active) {
  UserState& s = User();
  if (active == s.appActive) return;
  if (!active) {
    HWND a = s.active;
    if (Window* w = LiveWindow(a)) {
      Send(w, WM_NCACTIVATE, FALSE, 0);
      Send(a, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, static_cast<WORD>(IsIconic(a) ? 1 : 0)));
    }
    s.activeWhenAppLost = LiveWindow(a) ? a : HWND{};
    s.active = HWND{};
    KillFocus(HWND{});
    s.appActive = false;
    std::vector<HWND> snapshot = s.topLevel;
    for (HWND t : snapshot) Send(t, WM_ACTIVATEAPP, FALSE, 0);
    ClearInputState();
    if (!IsNull(s.capture)) Send(s.capture, WM_CANCELMODE, 0, 0);
    return;
  }
  s.appActive = true;
  std::vector<HWND> snapshot = s.topLevel;
  for (HWND t : snapshot) Send(t, WM_ACTIVATEAPP, TRUE, 0);
  // Windows that come back on WM_ACTIVATEAPP may take the activation for a
  // moment; it then returns to the window that had it.
  HWND back = s.activeWhenAppLost;
  s.activeWhenAppLost = HWND{};
  Window* b = LiveWindow(back);
  if (b && b->IsVisibleFlag()) {
    ActivateWindow(back, WA_ACTIVE);
  } else {
    ActivateFallback(HWND{}, false);
  }
}

bool RunSessionEnd() {
  UserState& s = User();
  std::vector<HWND> snapshot = s.topLevel;
  bool agreed = true;
  for (HWND t : snapshot) {
    if (LiveWindow(t) && Send(t, WM_QUERYENDSESSION, 0, 0) == 0) {
      agreed = false;
      break;
    }
  }
  snapshot = User().topLevel;
  for (HWND t : snapshot) Send(t, WM_ENDSESSION, agreed ? TRUE : FALSE, 0);
  if (agreed && !User().quit) PostQuitMessage(0);
  return agreed;
}

void EndSessionNow() {
  UserState& s = User();
  if (s.ending) return;
  // Set first, so that a loop the program runs while it handles the end
  // (a question about unsaved work) ends at once.
  s.ending = true;
  // No release will come: tracking that goes on while a button is held stops.
  ClearInputState();
  if (!IsNull(s.capture)) Send(s.capture, WM_CANCELMODE, 0, 0);
  if (!User().quit) PostQuitMessage(0);
  std::vector<HWND> snapshot = User().topLevel;
  for (HWND t : snapshot) Send(t, WM_ENDSESSION, TRUE, 0);
}

}  // namespace detail

using namespace detail;

HWND SetActiveWindow(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w || w->IsChild()) return HWND{};
  UserState& s = User();
  HWND previous = s.appActive ? s.active : s.activeWhenAppLost;
  ActivateWindow(hwnd, WA_ACTIVE);
  return previous;
}

HWND GetActiveWindow() {
  UserState& s = User();
  return s.appActive ? s.active : HWND{};
}

HWND SetFocus(HWND hwnd) {
  UserState& s = User();
  if (IsNull(hwnd)) {
    HWND old = s.focus;
    if (!IsNull(old)) {
      s.focus = HWND{};
      Send(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  Window* w = LiveWindow(hwnd);
  if (!w || !IsEnabledChain(*w)) return HWND{};
  HWND top = TopLevelOf(hwnd);
  if (s.appActive && s.active != top) {
    ActivateWindow(top, WA_ACTIVE);
    if (!LiveWindow(hwnd)) return HWND{};
  }
  HWND old = s.focus;
  if (old == hwnd) return old;
  if (!IsNull(old)) {
    s.focus = HWND{};
    Send(old, WM_KILLFOCUS, HandleWord(hwnd), 0);
    if (!LiveWindow(hwnd)) return old;
  }
  s.focus = hwnd;
  Send(hwnd, WM_SETFOCUS, HandleWord(old), 0);
  return old;
}

HWND GetFocus() { return User().focus; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = w->IsDisabledFlag() ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    if (IsAncestorOrSelf(hwnd, User().focus)) SetFocus(HWND{});
    Send(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

}  // namespace w16
