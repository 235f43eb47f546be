/*
 * Holds the single window manager state and the basic operations on it: finding a live window,
 * calling its procedure, and working out its geometry and place in the tree. User creates the
 * state on first use and ResetUser replaces it. Handles go through LiveWindow, so a destroyed
 * window looks absent, although its record stays until the last procedure call on it has returned.
 * Send and DispatchMessage both end in Call, which does that bookkeeping.
 */
#include "user/user_state.h"

#include "gdi/dc_internal.h"
#include "user/frames_state.h"

#include <algorithm>

namespace w16::detail {

namespace {
UserState* NewState() {
  SetPaletteChangedHook(&BroadcastPaletteChanged);
  return new UserState();
}
// Returns the pointer by reference so that ResetUser can swap in a new state.
UserState*& StatePointer() {
  static UserState* state = NewState();
  return state;
}
// Counts resets, so that a call in progress can tell that its window went
// with the old state.
std::uint64_t generation = 0;
}  // namespace

UserState& User() { return *StatePointer(); }

void ResetUser() {
  // Raised before the old state is deleted, so that a Call still running sees the change and
  // leaves the old records alone.
  ++generation;
  delete StatePointer();
  StatePointer() = NewState();
  ResetFrames();
}

Window* LiveWindow(HWND h) {
  Window* w = User().windows.Get(HandleWord(h));
  return (w && !w->destroyed) ? w : nullptr;
}

LRESULT Call(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, LoggedMessage::Kind kind) {
  if (!w || w->destroyed || !w->proc) return 0;
  UserState& s = User();
  HWND h = w->self;
  if (s.messageLog) s.messageLog({kind, h, msg, wParam, lParam, s.callDepth});
  ++w->callDepth;
  ++s.callDepth;
  std::uint64_t before = generation;
  // The procedure may destroy its own window or send further messages to it; the raised callDepth
  // keeps the record in place meanwhile.
  LRESULT result = w->proc(h, msg, wParam, lParam);
  if (generation != before) return result;  // a harness reset inside the procedure took the window along
  --s.callDepth;
  // Only the outermost call removes the record: with two nested calls the inner one leaves the
  // depth at 1 and the outer one brings it to 0.
  if (--w->callDepth == 0 && w->destroyed) s.windows.Remove(HandleWord(h));
  return result;
}

LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Call(w, msg, wParam, lParam, LoggedMessage::Kind::Sent);
}

LRESULT Send(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) { return Send(LiveWindow(h), msg, wParam, lParam); }

POINT ClientOrigin(const Window& w) {
  POINT p{w.client.left, w.client.top};
  // Each client rectangle is relative to its parent's client area, so the offsets add up: a child
  // at 10 in a parent whose client starts at 104 begins at 114.
  for (const Window* a = LiveWindow(w.parent); a; a = LiveWindow(a->parent)) {
    p.x += a->client.left;
    p.y += a->client.top;
  }
  return p;
}

RECT ScreenRect(const Window& w) {
  RECT r = w.rect;
  if (const Window* p = LiveWindow(w.parent)) {
    POINT o = ClientOrigin(*p);
    r = {r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
  }
  return r;
}

RECT ScreenClientRect(const Window& w) {
  POINT o = ClientOrigin(w);
  return {o.x, o.y, o.x + (w.client.right - w.client.left), o.y + (w.client.bottom - w.client.top)};
}

RECT NonClientInsets(DWORD style, DWORD exStyle) {
  int fx = 0;
  int fy = 0;
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain border
  // is no caption.
  bool caption = (style & WS_CAPTION) == WS_CAPTION;
  if (style & WS_THICKFRAME) {
    fx = GetSystemMetrics(SM_CXFRAME);
    fy = GetSystemMetrics(SM_CYFRAME);
  } else if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER))) {
    fx = GetSystemMetrics(SM_CXDLGFRAME);
    fy = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (style & WS_BORDER) {
    fx = GetSystemMetrics(SM_CXBORDER);
    fy = GetSystemMetrics(SM_CYBORDER);
  }
  RECT in{fx, fy + (caption ? GetSystemMetrics(SM_CYCAPTION) : 0), fx, fy};
  if (style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return in;
}

HWND TopLevelOf(HWND h) {
  Window* w = LiveWindow(h);
  while (w && w->IsChild()) {
    Window* p = LiveWindow(w->parent);
    // With the parent gone, the last live window found is the answer.
    if (!p) break;
    w = p;
  }
  return w ? w->self : HWND{};
}

// Follows parents only; owning a window does not make one its ancestor.
bool IsAncestorOrSelf(HWND ancestor, HWND h) {
  for (Window* w = LiveWindow(h); w; w = w->IsChild() ? LiveWindow(w->parent) : nullptr) {
    if (w->self == ancestor) return true;
  }
  return false;
}

bool IsVisibleChain(const Window& w) {
  for (const Window* a = &w; a; a = a->IsChild() ? LiveWindow(a->parent) : nullptr) {
    if (!a->IsVisibleFlag()) return false;
  }
  return true;
}

bool IsEnabledChain(const Window& w) {
  for (const Window* a = &w; a; a = a->IsChild() ? LiveWindow(a->parent) : nullptr) {
    if (a->IsDisabledFlag()) return false;
  }
  return true;
}

}  // namespace w16::detail
