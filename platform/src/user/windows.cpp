// Classes, creating and destroying windows, the tree, extra slots and texts.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "kernel/process.h"
#include "user/controls/control_classes.h"
#include "user/frames_state.h"
#include "user/mdi_client.h"
#include "user/user_state.h"
#include "w16/kernel.h"

namespace w16 {

namespace detail {

// Keeps the window classes and the window records, and runs the message sequences that begin and
// end a window's life. CreateWindowEx resolves the class here, the program's own before the
// built-in ones, links a hidden record into the tree, sends the creation messages and shows the
// window last. DestroyWindow hides it, moves activation and focus away, destroys owned windows,
// unlinks it and then sends WM_DESTROY and WM_NCDESTROY in two passes over the subtree. Handlers
// may destroy windows at any of these steps, so handles are kept across a Send and pointers are
// fetched anew.
const WindowClass* FindClass(LPCSTR name) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  for (const auto& c : User().classes) {
    if (strcasecmp(c->name.c_str(), name) == 0) return c.get();
  }
  if (const WindowClass* c = FindControlClass(name)) return c;
  return FindMdiClientClass(name);
}

namespace {

// Only the link from above is cut; w.children stays intact for MarkDestroying and the two destroy
// passes, which walk it afterwards.
void Unlink(Window& w) {
  UserState& s = User();
  std::vector<HWND>* list = &s.topLevel;
  if (w.IsChild()) {
    Window* p = s.windows.Get(HandleWord(w.parent));
    if (!p) return;
    list = &p->children;
  }
  list->erase(std::remove(list->begin(), list->end(), w.self), list->end());
}

// Marks the whole subtree before the first WM_DESTROY. A handler that calls DestroyWindow on any
// of these windows then gets FALSE, and CreateWindowEx refuses them as parents.
void MarkDestroying(Window& w) {
  w.destroying = true;
  for (HWND c : w.children) {
    if (Window* cw = User().windows.Get(HandleWord(c))) MarkDestroying(*cw);
  }
}

void SendDestroy(Window& w) {
  HWND h = w.self;
  Send(&w, WM_DESTROY, 0, 0);
  Window* again = LiveWindow(h);
  if (!again) return;
  // Copied after the window's own WM_DESTROY, so changes its handler made to the children are
  // seen, while later ones cannot disturb the loop.
  std::vector<HWND> children = again->children;
  for (HWND c : children) {
    if (Window* cw = LiveWindow(c)) SendDestroy(*cw);
  }
}

// Children finish before their parent, the reverse of SendDestroy's order.
void SendNcDestroy(HWND h) {
  Window* w = LiveWindow(h);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) SendNcDestroy(c);
  w = LiveWindow(h);
  if (!w) return;
  Send(w, WM_NCDESTROY, 0, 0);
  w = User().windows.Get(HandleWord(h));
  if (!w || w->destroyed) return;
  w->destroyed = true;
  ForgetWindowState(h);
  UserState& s = User();
  s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(), [h](const MSG& m) { return m.hwnd == h; }),
                 s.posted.end());
  // With calls still counted in callDepth the record stays in the table, only marked destroyed, as
  // code further up the stack may still use it.
  if (w->callDepth == 0) s.windows.Remove(HandleWord(h));
}

}  // namespace

// Clears the handles without sending messages. It runs after WM_NCDESTROY, so it also catches a
// focus or capture that a handler set again during destruction.
void ForgetWindowState(HWND h) {
  UserState& s = User();
  if (s.focus == h) s.focus = HWND{};
  if (s.active == h) s.active = HWND{};
  if (s.capture == h) s.capture = HWND{};
  if (s.activeWhenAppLost == h) s.activeWhenAppLost = HWND{};
  if (s.lastPressWindow == h) s.lastPressWindow = HWND{};
  if (s.caretWindow == h) s.caretWindow = HWND{};
  ForgetWindowFrames(h);
}

}  // namespace detail

using namespace detail;

ATOM RegisterClass(const WNDCLASS* wc) {
  // FindClass covers the built-in classes too, so their names cannot be registered again, whatever
  // the case of the letters.
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
      !*wc->lpszClassName || wc->cbWndExtra < 0 || wc->cbClsExtra < 0 || FindClass(wc->lpszClassName)) {
    return 0;
  }
  auto c = std::make_unique<WindowClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cbWndExtra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  // Windows hold plain pointers to their class; these survive growth of the vector because each
  // class is a separate heap object. The count after the push gives the atom: 0xC000 for the first
  // class, 0xC001 for the second.
  User().classes.push_back(std::move(c));
  // Atoms of registered classes live in 0xC000..0xFFFF, as Win16's did.
  return static_cast<ATOM>(0xC000 + User().classes.size() - 1);
}

int GetClassName(HWND hwnd, LPSTR buf, int size) {
  Window* w = LiveWindow(hwnd);
  if (!w || !buf || size <= 0) return 0;
  // One byte is kept for the terminator: a name of 10 characters in a buffer of 5 yields 4
  // characters and returns 4.
  int n = std::min<int>(static_cast<int>(w->cls->name.size()), size - 1);
  std::memcpy(buf, w->cls->name.data(), static_cast<std::size_t>(n));
  buf[n] = '\0';
  return n;
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, title, style, x, y, cx, cy, parent, menu, instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  UserState& s = User();
  const WindowClass* cls = FindClass(className);
  if (!cls) return HWND{};
  // Counts only creations of the named class. A countdown of 2 lets the first through and fails
  // the second; at 0 the check is off.
  if (s.failCountdown && strcasecmp(cls->name.c_str(), s.failClassName.c_str()) == 0 && --s.failCountdown == 0) {
    return HWND{};
  }
  Window* parentWindow = IsNull(parent) ? nullptr : LiveWindow(parent);
  if (!IsNull(parent) && (!parentWindow || parentWindow->destroying)) return HWND{};
  bool child = (style & WS_CHILD) != 0;
  if (child && !parentWindow) return HWND{};
  if (!child) {
    // Overlapped windows always have a caption; top-level windows clip siblings.
    if (!(style & WS_POPUP)) style |= WS_CAPTION;
    style |= WS_CLIPSIBLINGS;
  }

  auto record = std::make_unique<Window>();
  Window* w = record.get();
  HWND h{s.windows.Add(std::move(record))};
  if (IsNull(h)) return HWND{};
  w->self = h;
  w->cls = cls;
  w->proc = cls->proc;
  // The visible bit is held back so that ShowWindow at the end finds a hidden window and does the
  // full show.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->instance = instance;
  // Bytes are rounded up to slots of 4: 6 extra bytes give (6 + 3) / 4 = 2 slots.
  w->extra.assign(static_cast<std::size_t>((cls->cbWndExtra + 3) / 4), 0);
  w->id = HandleWord(menu);  // a child's id, a top-level window's menu bar
  if (child) {
    w->parent = parent;
    parentWindow->children.push_back(h);  // new children go to the bottom
  } else {
    w->owner = parentWindow ? TopLevelOf(parent) : HWND{};
    s.topLevel.insert(s.topLevel.begin(), h);
  }

  bool tracks = (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
  if (tracks) {
    MINMAXINFO mmi = DefaultMinMaxInfo(*w);
    Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (!LiveWindow(h)) return HWND{};
    // std::clamp needs its lower bound not above its upper one, and a handler may return such
    // limits. With a minimum of 100 and a maximum of 80 the inner max makes both bounds 100.
    cx = std::clamp(cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    cy = std::clamp(cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
  }
  w->rect = FillsScreen(*w) ? FrameFillRect(*w) : RECT{x, y, x + cx, y + cy};
  // A provisional value, so that handlers running before WM_NCCALCSIZE find a filled client
  // rectangle.
  w->client = w->rect;

  CREATESTRUCT cs{param, instance, menu, parent, cy, cx, y, x, style, title, className, exStyle};
  // Zero here, or -1 from WM_CREATE below, refuses the window, and DestroyWindow takes the linked
  // record out again.
  if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(h);
    return HWND{};
  }
  if (!(w = LiveWindow(h))) return HWND{};
  RECT client = w->rect;
  Send(w, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&client));
  if (!(w = LiveWindow(h))) return HWND{};
  w->client = client;
  if (Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return HWND{};
  }
  if (!(w = LiveWindow(h))) return HWND{};
  Send(w, WM_SIZE, SIZE_RESTORED,
       MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                  static_cast<WORD>(w->client.bottom - w->client.top)));
  if (!(w = LiveWindow(h))) return HWND{};
  Send(w, WM_MOVE, 0, MAKELPARAM_POINT({w->client.left, w->client.top}));
  if (!(w = LiveWindow(h))) return HWND{};
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
    Send(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(HandleWord(h), w->id));
    if (!LiveWindow(h)) return HWND{};
  }
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return LiveWindow(h) ? h : HWND{};
}

// Each step below can run handlers that destroy the same window. The repeated check for a dead or
// `destroying` window stops the outer call, which then returns FALSE.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w || w->destroying) return FALSE;
  UserState& s = User();
  if (w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
    Send(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(HandleWord(hwnd), w->id));
    if (!(w = LiveWindow(hwnd)) || w->destroying) return FALSE;
  }
  if (w->IsVisibleFlag()) {
    // Saved and put back because a handler may destroy another window while this one is being
    // hidden.
    HWND outer = s.hidingForDestroy;
    s.hidingForDestroy = hwnd;
    SetWindowPosInternal(w, HWND{}, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    User().hidingForDestroy = outer;
    if (!(w = LiveWindow(hwnd)) || w->destroying) return FALSE;
  }
  if (!w->IsChild() && (s.active == hwnd)) {
    ActivateFallback(hwnd, true);
    if (!(w = LiveWindow(hwnd)) || w->destroying) return FALSE;
  }
  if (IsAncestorOrSelf(hwnd, s.focus)) {
    HWND old = s.focus;
    // Cleared before the message, so a handler asking for the focus no longer finds the old
    // window.
    s.focus = HWND{};
    Send(old, WM_KILLFOCUS, 0, 0);
    if (!(w = LiveWindow(hwnd)) || w->destroying) return FALSE;
  }
  // Owned windows go first.
  std::vector<HWND> owned;
  // Collected first, since each DestroyWindow edits the top-level list.
  for (HWND t : s.topLevel) {
    Window* o = LiveWindow(t);
    if (o && o->owner == hwnd) owned.push_back(t);
  }
  for (HWND o : owned) DestroyWindow(o);
  if (!(w = LiveWindow(hwnd)) || w->destroying) return FALSE;

  if (IsAncestorOrSelf(hwnd, s.capture)) s.capture = HWND{};
  // Unlinked before any WM_DESTROY, so handlers that enumerate windows no longer meet it.
  Unlink(*w);
  MarkDestroying(*w);
  SendDestroy(*w);
  SendNcDestroy(hwnd);
  return TRUE;
}

HWND GetParent(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w) return HWND{};
  return w->IsChild() ? w->parent : w->owner;
}

std::intptr_t GetWindowLong(HWND hwnd, int index) {
  Window* w = LiveWindow(hwnd);
  if (!w) return 0;
  if (index == GWL_STYLE) return static_cast<std::intptr_t>(w->style);
  if (index == GWL_EXSTYLE) return static_cast<std::intptr_t>(w->exStyle);
  // The index is a byte offset in steps of 4: with 8 extra bytes, 0 and 4 are valid and 8 gives 0.
  if (index < 0 || index % 4 != 0 || static_cast<std::size_t>(index / 4) >= w->extra.size()) return 0;
  return w->extra[static_cast<std::size_t>(index / 4)];
}

// Returns the previous value, and 0 for a refused index as well. New style bits are stored without
// any message; SetWindowPos with SWP_FRAMECHANGED makes the frame be worked out again.
std::intptr_t SetWindowLong(HWND hwnd, int index, std::intptr_t value) {
  Window* w = LiveWindow(hwnd);
  if (!w) return 0;
  std::intptr_t old = GetWindowLong(hwnd, index);
  if (index == GWL_STYLE) {
    w->style = static_cast<DWORD>(value);
  } else if (index == GWL_EXSTYLE) {
    w->exStyle = static_cast<DWORD>(value);
  } else if (index >= 0 && index % 4 == 0 && static_cast<std::size_t>(index / 4) < w->extra.size()) {
    w->extra[static_cast<std::size_t>(index / 4)] = value;
  } else {
    return 0;
  }
  return old;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!LiveWindow(hwnd)) return FALSE;
  return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buf, int size) {
  if (!LiveWindow(hwnd) || !buf || size <= 0) return 0;
  // Leaves an empty string if the window's procedure writes nothing.
  buf[0] = '\0';
  return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                               reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!LiveWindow(hwnd)) return 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam) {
  if (task != GetCurrentTask() || !proc) return FALSE;
  // The callback may create or destroy windows: those that died are skipped, and new ones are not
  // visited. FALSE also means that the callback stopped the walk.
  std::vector<HWND> snapshot = User().topLevel;
  for (HWND h : snapshot) {
    Window* w = LiveWindow(h);
    if (!w || w->cls->transient) continue;
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

}  // namespace w16
