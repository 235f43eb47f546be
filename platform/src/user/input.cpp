// The input stream: mouse and key events turned into messages when they are
// taken out (hit testing, capture, focus and the key state are evaluated
// then), capture, cursors and the caret.
#include <cstdlib>

#include "user/cursors.h"
#include "user/mdi_client.h"
#include "user/user_state.h"

namespace w16 {

namespace detail {

// Changes the cursor shown but not programCursor, which SetCursor records itself.
void SetCursorInternal(HCURSOR cursor) {
  User().cursor = cursor;
  CurrentBackend().SetCursorImage(cursor);
}

UINT QueueKind(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::MouseMove: return QS_MOUSEMOVE;
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp: return QS_MOUSEBUTTON;
    default: return QS_KEY;
  }
}

// Stamps the event with the backend's time and queues it unresolved; its target window is looked
// up when TakeInput reaches it.
void DeliverInput(InputEvent e) {
  UserState& s = User();
  e.time = CurrentBackend().Now();
  bool pointer = e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::ButtonDown ||
                 e.kind == InputEvent::Kind::ButtonUp;
  if (pointer) {
    s.pointer = e.pt;
    bool moved = e.pt.x != s.lastDelivered.x || e.pt.y != s.lastDelivered.y;
    if (e.kind == InputEvent::Kind::MouseMove && !moved) return;  // moves only when the point moved
    // A button event at a new point is preceded by a move to that point: after a move to (0,0), a
    // press at (10,5) queues a move to (10,5), then the press. The nested call is itself a move,
    // so it goes no deeper.
    if (moved && e.kind != InputEvent::Kind::MouseMove) {
      InputEvent move = e;
      move.kind = InputEvent::Kind::MouseMove;
      DeliverInput(move);
    }
    s.lastDelivered = e.pt;
    // A new move replaces a move that is the last input still queued.
    if (e.kind == InputEvent::Kind::MouseMove && !s.input.empty() &&
        s.input.back().kind == InputEvent::Kind::MouseMove) {
      // Only the last entry is replaced, so a press or key queued after a move keeps its place
      // between that move and the next.
      s.input.back() = e;
      s.newQueueBits |= QS_MOUSEMOVE;
      return;
    }
  }
  s.newQueueBits |= QueueKind(e);
  s.input.push_back(std::move(e));
}

void ClearInputState() {
  // Releases each key but keeps bit 0x01, the toggle state that a lock key needs.
  for (BYTE& k : User().keyState) k &= 0x01;
}

namespace {

bool Down(const BYTE* keys, int vk) { return (keys[vk] & 0x80) != 0; }

WPARAM MouseKeys(const BYTE* keys) {
  WPARAM mk = 0;
  if (Down(keys, VK_LBUTTON)) mk |= MK_LBUTTON;
  if (Down(keys, VK_RBUTTON)) mk |= MK_RBUTTON;
  if (Down(keys, VK_MBUTTON)) mk |= MK_MBUTTON;
  if (Down(keys, VK_SHIFT)) mk |= MK_SHIFT;
  if (Down(keys, VK_CONTROL)) mk |= MK_CONTROL;
  return mk;
}

// Indexed by the event's button: 0 left, 1 right, 2 middle, the same order ClientMouseMessage
// relies on.
constexpr int kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

void ApplyKey(BYTE* keys, int vk, bool down) {
  // Bit 0x80 means down and bit 0x01 flips with each key-down: from 0x00 a press gives 0x81, its
  // release 0x01, the next press 0x80 and its release 0x00.
  if (down) keys[vk] = static_cast<BYTE>(0x80 | ((keys[vk] & 0x01) ^ 0x01));
  else keys[vk] &= 0x01;
}

// The deepest visible window under a screen point, descending into children
// inside their parent's client area. A disabled top-level window is the
// answer itself (its press beeps); a disabled child is passed over, so that
// its enabled parent takes the press, as a click on a disabled control goes
// to the window that holds it.
HWND WindowAt(POINT pt) {
  Window* found = nullptr;
  for (HWND t : User().topLevel) {
    Window* w = LiveWindow(t);
    if (!w || !w->IsVisibleFlag()) continue;
    RECT r = ScreenRect(*w);
    if (PtInRect(&r, pt)) {
      found = w;
      break;
    }
  }
  while (found && !found->IsDisabledFlag()) {
    RECT c = ScreenClientRect(*found);
    if (!PtInRect(&c, pt)) break;
    Window* next = nullptr;
    for (HWND ch : found->children) {
      Window* cw = LiveWindow(ch);
      if (!cw || !cw->IsVisibleFlag()) continue;
      RECT r = ScreenRect(*cw);
      if (PtInRect(&r, pt)) {
        // The first visible child under the point ends the search even when disabled, so a sibling
        // behind it is not tried.
        if (!cw->IsDisabledFlag()) next = cw;
        break;
      }
    }
    if (!next) break;
    found = next;
  }
  return found ? found->self : HWND{};
}

UINT ClientMouseMessage(const InputEvent& e, bool dbl) {
  if (e.kind == InputEvent::Kind::MouseMove) return WM_MOUSEMOVE;
  // Each button has three consecutive messages: down, up, double click. Button 1 gives 0x0201 + 3
  // = 0x0204, WM_RBUTTONDOWN.
  UINT base = WM_LBUTTONDOWN + 3 * static_cast<UINT>(e.button);
  if (e.kind == InputEvent::Kind::ButtonUp) return base + 1;
  return dbl ? base + 2 : base;
}

// The second press must hit the same window with the same button within 500 ms, and lie within
// half the double-click metrics of the first. The class needs CS_DBLCLKS just for client presses,
// so a caption double click works without it.
bool IsDoubleClick(const InputEvent& e, HWND target, bool client) {
  const UserState& s = User();
  if (e.kind != InputEvent::Kind::ButtonDown || s.lastPressWindow != target || s.lastPressButton != e.button) {
    return false;
  }
  Window* w = LiveWindow(target);
  if (!w || (client && !(w->cls->style & CS_DBLCLKS))) return false;
  if (e.time - s.lastPressTime > 500) return false;
  return std::abs(e.pt.x - s.lastPressPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(e.pt.y - s.lastPressPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// Turns a mouse event into its message. With `real` the hit-test, activation
// and cursor messages are sent and the state advances; without, nothing is
// sent (a peek that leaves the event in the stream).
bool ResolveMouse(const InputEvent& e, bool real, MSG* out) {
  UserState& s = User();
  // The button change is made on a copy and stored once a message results, so a peek or a dropped
  // press leaves keyState alone.
  BYTE keys[256];
  std::copy(std::begin(s.keyState), std::end(s.keyState), keys);
  if (e.kind != InputEvent::Kind::MouseMove) ApplyKey(keys, kButtonVk[e.button], e.kind == InputEvent::Kind::ButtonDown);
  bool press = e.kind == InputEvent::Kind::ButtonDown;

  HWND target{};
  LRESULT hit = HTCLIENT;
  // Capture skips the hit test, the enabled check, activation and WM_SETCURSOR; the window gets
  // each event as a client message, even outside its area.
  if (LiveWindow(s.capture)) {
    target = s.capture;
  } else {
    target = WindowAt(e.pt);
    Window* w = LiveWindow(target);
    if (!w) return false;
    if (!IsEnabledChain(*w)) {
      if (press && real) MessageBeep(0);
      return false;
    }
    // A peek may send nothing, so it uses the default hit test; the window's own answer can
    // differ, and the real pass can then still drop an event the peek accepted.
    hit = real ? Send(w, WM_NCHITTEST, 0, MAKELPARAM_POINT(e.pt)) : DefaultHitTest(*w, e.pt);
    // Each message sent from here on may destroy the target, hence the repeated LiveWindow tests.
    if (!LiveWindow(target) || hit == HTTRANSPARENT || hit == HTNOWHERE) return false;
    UINT mouseMessage = ClientMouseMessage(e, false);
    if (real && press) {
      HWND top = TopLevelOf(target);
      if (s.appActive && s.active != top) {
        LRESULT how = Send(target, WM_MOUSEACTIVATE, HandleWord(top),
                           MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(mouseMessage)));
        constexpr LRESULT kActivateAndEat = 2, kNoActivate = 3, kNoActivateAndEat = 4;
        if (how != kNoActivate && how != kNoActivateAndEat) ActivateWindow(top, WA_CLICKACTIVE);
        if (how == kActivateAndEat || how == kNoActivateAndEat || !LiveWindow(target)) return false;
      }
      ActivateMdiChildAt(target);  // a press on an inactive MDI child activates it
      if (!LiveWindow(target)) return false;
    }
    if (real) {
      Send(target, WM_SETCURSOR, HandleWord(target),
           MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(mouseMessage)));
      if (!LiveWindow(target)) return false;
    }
    // Tested after WM_SETCURSOR, so the window still hears of the HTERROR hit before the event is
    // dropped.
    if (hit == HTERROR) return false;
  }

  bool client = hit == HTCLIENT;
  bool dbl = IsDoubleClick(e, target, client);
  UINT message = ClientMouseMessage(e, dbl);
  Window* w = LiveWindow(target);
  *out = MSG{target, message, MouseKeys(keys), 0, e.time, e.pt};
  if (client) {
    POINT o = ClientOrigin(*w);
    out->lParam = MAKELPARAM_POINT({e.pt.x - o.x, e.pt.y - o.y});
  } else {
    // The non-client messages run parallel to the client ones: WM_LBUTTONDOWN, 0x0201, becomes
    // 0x0201 - 0x0200 + 0x00A0 = 0x00A1, WM_NCLBUTTONDOWN. Their point stays in screen
    // coordinates.
    out->message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    out->wParam = static_cast<WPARAM>(hit);
    out->lParam = MAKELPARAM_POINT(e.pt);
  }
  if (real) {
    std::copy(std::begin(keys), std::end(keys), s.keyState);
    if (press) {
      // After a double click the next press starts a new pair.
      s.lastPressWindow = dbl ? HWND{} : target;
      s.lastPressButton = e.button;
      s.lastPressTime = e.time;
      s.lastPressPoint = e.pt;
    }
  }
  return true;
}

bool ResolveKey(const InputEvent& e, bool real, MSG* out) {
  UserState& s = User();
  bool down = e.kind == InputEvent::Kind::KeyDown;
  bool wasDown = Down(s.keyState, e.vk);
  BYTE keys[256];
  std::copy(std::begin(s.keyState), std::end(s.keyState), keys);
  ApplyKey(keys, e.vk, down);
  HWND target = LiveWindow(s.focus) ? s.focus : HWND{};
  bool noFocus = IsNull(target);
  // Without a focus window the keys go to the active window as system keys, provided the
  // application is active.
  if (noFocus) target = s.appActive ? s.active : HWND{};
  if (!LiveWindow(target)) {
    // Unlike a dropped mouse press, a key with no target still updates the key state.
    if (real) std::copy(std::begin(keys), std::end(keys), s.keyState);
    return false;
  }
  // ApplyKey has already cleared Alt when Alt itself is released, so that case is added to keep
  // its release a WM_SYSKEYUP.
  bool alt = Down(keys, VK_MENU) || (e.vk == VK_MENU && !down);
  bool sys = (alt && !Down(keys, VK_CONTROL)) || e.vk == VK_F10 || noFocus;
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // Bit 0 is a repeat count of 1, bits 16 to 23 the scan code, 29 Alt, 30 the key was down before,
  // 31 a release. Releasing scan code 0x1E without Alt gives 0xC01E0001.
  DWORD bits = 1u | (static_cast<DWORD>(e.scan & 0xFF) << 16);
  if (alt) bits |= 1u << 29;
  if (wasDown || !down) bits |= 1u << 30;
  if (!down) bits |= 1u << 31;
  *out = MSG{target, message, e.vk, static_cast<LPARAM>(static_cast<LONG>(bits)), e.time, s.pointer};
  if (real) {
    std::copy(std::begin(keys), std::end(keys), s.keyState);
    // Keeps the event's characters beside the message, since MSG has no field for them.
    if (down) s.lastKey = KeyRecord{message, e.time, out->lParam, e.vk, Down(keys, VK_CONTROL), e.chars};
  }
  return true;
}

bool Resolve(const InputEvent& e, bool real, MSG* out) {
  if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) return ResolveKey(e, real, out);
  return ResolveMouse(e, real, out);
}

}  // namespace

// Finds the first queued event whose message fits the window and range. Each event is first
// resolved as a peek; one that fits is resolved again for real when it is removed. Events that do
// not fit stay queued in order.
bool TakeInput(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
  UserState& s = User();
  for (std::size_t i = 0; i < s.input.size();) {
    MSG m{};
    bool produces = Resolve(s.input[i], false, &m);
    if (!produces) {
      // An event that yields nothing is discarded only from the front and only when removing;
      // further back it is stepped over.
      if (remove && i == 0) {
        InputEvent e = s.input.front();
        s.input.pop_front();
        Resolve(e, true, &m);  // the beep of a click on a disabled window
        continue;
      }
      ++i;
      continue;
    }
    if ((!IsNull(hwnd) && m.hwnd != hwnd) || !InRange(m.message, first, last)) {
      ++i;
      continue;
    }
    if (!remove) {
      *out = m;
      return true;
    }
    // Copied and erased before the real pass, whose sent messages can run program code that
    // changes the queue. When that pass yields nothing, the loop goes on at the same index, now
    // the next event.
    InputEvent e = s.input[i];
    s.input.erase(s.input.begin() + static_cast<std::ptrdiff_t>(i));
    if (Resolve(e, true, out)) return true;
  }
  return false;
}

}  // namespace detail

using namespace detail;

short GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE k = User().keyState[vk];
  // 0xFF80 sets the sign bit, so a held key reads as negative: state 0x81 returns 0xFF81.
  return static_cast<short>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

HWND SetCapture(HWND hwnd) {
  UserState& s = User();
  HWND previous = s.capture;
  // A dead or null handle leaves the capture as it was; ReleaseCapture is what clears it.
  if (LiveWindow(hwnd)) s.capture = hwnd;
  return previous;
}

void ReleaseCapture() { User().capture = HWND{}; }

HWND GetCapture() { return LiveWindow(User().capture) ? User().capture : HWND{}; }

BOOL CreateCaret(HWND hwnd, HBITMAP, int, int) {
  if (!LiveWindow(hwnd)) return FALSE;
  User().caretWindow = hwnd;
  return TRUE;
}

BOOL DestroyCaret() {
  if (IsNull(User().caretWindow)) return FALSE;
  User().caretWindow = HWND{};
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  UserState& s = User();
  if (!IsNull(cursor) && !FindCursor(cursor)) cursor = HCURSOR{};  // a stale handle shows none
  // The cursor on show, which may have come from SetCursorInternal rather than from an earlier
  // call here.
  HCURSOR previous = s.cursor;
  s.programCursor = cursor;
  SetCursorInternal(cursor);
  return previous;
}

BOOL GetCursorPos(POINT* pt) {
  if (!pt) return FALSE;
  *pt = User().pointer;
  return TRUE;
}

void MessageBeep(UINT) { CurrentBackend().Beep(); }

}  // namespace w16
