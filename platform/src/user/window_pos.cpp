// Showing, hiding, moving, sizing and z-order, with the WM_WINDOWPOSCHANGING
// edits obeyed; minimise, maximise and restore in their plain form.
#include <algorithm>

#include "user/mdi_client.h"
#include "user/user_state.h"

namespace w16 {

namespace detail {

namespace {

// Moves, sizes, restacks, shows and hides windows, with each such request passing through
// SetWindowPosInternal, which sends WM_WINDOWPOSCHANGING before editing the window record and
// WM_WINDOWPOSCHANGED after. ShowWindow turns a command into style bits and a saved rectangle
// through Minimise, Maximise and Restore, then asks for the show itself. The shared state is in
// User(): the window table, the active and focus handles, and the top-level list, where index 0 is
// the topmost window, as in a parent's list of children. A handler may destroy the window during a
// Send, so its pointer is looked up again from the HWND before further use.
std::vector<HWND>& SiblingList(Window& w) {
  if (w.IsChild()) {
    if (Window* p = User().windows.Get(HandleWord(w.parent))) return p->children;
  }
  return User().topLevel;
}

// Top-level windows owned by `owner`, bottom first (the order to raise them).
std::vector<HWND> OwnedBottomFirst(HWND owner) {
  std::vector<HWND> owned;
  // The front of the list is the top, so the walk runs backwards. With A above B, B is raised
  // first and A then lands above it, which keeps their order.
  for (auto it = User().topLevel.rbegin(); it != User().topLevel.rend(); ++it) {
    Window* o = LiveWindow(*it);
    if (o && o->owner == owner) owned.push_back(*it);
  }
  return owned;
}

// Falls back to the front of the list, the top, when `after` is null or is no sibling of w. In A B
// C, placing C after A gives A C B.
void PlaceInZOrder(Window& w, HWND after) {
  std::vector<HWND>& list = SiblingList(w);
  // Erasing invalidates iterators, so it comes before the searches below. It also means that a
  // window named as its own `after` is not found and goes to the top.
  list.erase(std::remove(list.begin(), list.end(), w.self), list.end());
  auto pos = list.begin();
  if (after == HWND_BOTTOM) {
    pos = list.end();
    // An owned window never goes below its owner.
    if (!w.IsChild() && !IsNull(w.owner)) {
      // Inserting at the owner's position puts the window directly above it: in X O Y, a window W
      // owned by O gives X W O Y.
      auto ownerPos = std::find(list.begin(), list.end(), w.owner);
      if (ownerPos != list.end()) pos = ownerPos;
    }
  } else if (!IsNull(after)) {
    auto a = std::find(list.begin(), list.end(), after);
    if (a != list.end()) pos = a + 1;
  }
  list.insert(pos, w.self);
}

// The first match wins, so a sizing frame outranks the others. WS_CAPTION contains both WS_BORDER
// and WS_DLGFRAME, so a plain captioned window gets the border width, not the dialog frame's.
int FrameWidth(DWORD style, DWORD exStyle, bool vertical) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(vertical ? SM_CYFRAME : SM_CXFRAME);
  if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER))) {
    return GetSystemMetrics(vertical ? SM_CYDLGFRAME : SM_CXDLGFRAME);
  }
  if (style & WS_BORDER) return GetSystemMetrics(vertical ? SM_CYBORDER : SM_CXBORDER);
  return 0;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// WS_CAPTION is two bits, hence the comparison with the whole mask: a window with only a border
// must not pass.
bool FillsScreen(const Window& w) {
  return User().frameFill && !w.IsChild() && !(w.style & WS_POPUP) && IsNull(w.owner) &&
         (w.style & WS_CAPTION) == WS_CAPTION && (w.style & WS_THICKFRAME);
}

// Pushes the frame and caption off the screen, leaving the area inside them to cover it. With a
// frame of 4, a caption of 20 and a 640x480 screen the result is {-4, -24, 644, 484}.
RECT FrameFillRect(const Window&) {
  int fx = GetSystemMetrics(SM_CXFRAME);
  int fy = GetSystemMetrics(SM_CYFRAME);
  return {-fx, -fy - GetSystemMetrics(SM_CYCAPTION), ScreenWidth() + fx, ScreenHeight() + fy};
}

void RefillFrames() {
  // A copy, because the messages sent for one frame may reorder, create or destroy top-level
  // windows while the loop runs.
  std::vector<HWND> frames = User().topLevel;
  for (HWND h : frames) {
    Window* w = LiveWindow(h);
    if (!w || !FillsScreen(*w)) continue;
    RECT r = FrameFillRect(*w);
    SetWindowPosInternal(w, HWND{}, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The starting values that a WM_GETMINMAXINFO handler may edit. On a 640x480 screen with a frame
// of 4 the maximised size is 648x488 at (-4, -4), so the frame lies just outside the screen.
MINMAXINFO DefaultMinMaxInfo(const Window& w) {
  int fx = FrameWidth(w.style, w.exStyle, false);
  int fy = FrameWidth(w.style, w.exStyle, true);
  MINMAXINFO mmi{};
  mmi.ptMaxSize = {ScreenWidth() + 2 * fx, ScreenHeight() + 2 * fy};
  mmi.ptMaxPosition = {-fx, -fy};
  mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = mmi.ptMaxSize;
  return mmi;
}

// Expects a live w, which the caller must look up again afterwards. Returns FALSE if the window
// dies before WM_WINDOWPOSCHANGED is sent, and TRUE if it dies during or after that message, the
// change having been made.
BOOL SetWindowPosInternal(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  HWND h = w->self;
  bool wasVisible = w->IsVisibleFlag();
  if (wasVisible) flags &= ~SWP_SHOWWINDOW;
  else flags &= ~SWP_HIDEWINDOW;
  // Callers pass zeros with these flags, so the present values are filled in for the handler to
  // see.
  if (flags & SWP_NOMOVE) {
    x = w->rect.left;
    y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    cx = w->rect.right - w->rect.left;
    cy = w->rect.bottom - w->rect.top;
  }
  // The handler edits this structure in place. From here on position, size, order and flags come
  // from wp, not from the parameters.
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!(w = LiveWindow(h))) return FALSE;
  flags = wp.flags;
  // A handler may drop the show or hide; re-check against the state now.
  if (w->IsVisibleFlag()) flags &= ~SWP_SHOWWINDOW;
  else flags &= ~SWP_HIDEWINDOW;

  bool redraw = !(flags & SWP_NOREDRAW);
  VisibilitySnapshot before;
  // Must be taken before the rectangle, z-order or style changes, since InvalidateUncovered gets
  // it as the earlier state.
  if (redraw) before = TakeVisibility();
  RECT oldRect = w->rect;
  RECT oldClient = w->client;
  RECT rect = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // The far edges move first because the shift is measured from the old left and top. A
    // rectangle from 10 to 110 moved to x = 30 gets right = 130, then left = 30.
    rect.right += wp.x - rect.left;
    rect.bottom += wp.y - rect.top;
    rect.left = wp.x;
    rect.top = wp.y;
  }
  if (!(flags & SWP_NOSIZE)) {
    rect.right = rect.left + std::max(0, wp.cx);
    rect.bottom = rect.top + std::max(0, wp.cy);
  }
  // The request was answered as usual, but a document frame stays put.
  if (FillsScreen(*w)) rect = FrameFillRect(*w);
  // WM_NCCALCSIZE receives the outer rectangle and leaves the client rectangle in its place.
  // SWP_FRAMECHANGED forces this even for an equal rectangle, because changed style bits can alter
  // the frame alone.
  if (!SameRect(rect, oldRect) || (flags & SWP_FRAMECHANGED)) {
    w->rect = rect;
    RECT client = rect;
    Send(w, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&client));
    if (!(w = LiveWindow(h))) return FALSE;
    w->client = client;
  }
  if (!(flags & SWP_NOZORDER)) PlaceInZOrder(*w, wp.hwndInsertAfter);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;

  if (redraw) InvalidateUncovered(before, h, !SameRect(w->rect, oldRect) || (flags & SWP_FRAMECHANGED));

  if (!w->IsChild() && !(flags & SWP_NOACTIVATE) && w->IsVisibleFlag() && User().active != h) {
    ActivateWindow(h, WA_ACTIVE);
    if (!(w = LiveWindow(h))) return FALSE;
  }

  WINDOWPOS done = wp;
  done.x = w->rect.left;
  done.y = w->rect.top;
  done.cx = w->rect.right - w->rect.left;
  done.cy = w->rect.bottom - w->rect.top;
  // Tell WM_WINDOWPOSCHANGED's default processing what really changed.
  if (w->client.left == oldClient.left && w->client.top == oldClient.top) done.flags |= SWP_NOMOVE;
  else done.flags &= ~SWP_NOMOVE;
  // Only width and height are compared, so a client area moved from {0, 0, 100, 50} to {20, 0,
  // 120, 50} counts as a move without a size. A frame change that shrinks the client area clears
  // SWP_NOSIZE even if the request had set it.
  if (w->client.right - w->client.left == oldClient.right - oldClient.left &&
      w->client.bottom - w->client.top == oldClient.bottom - oldClient.top) {
    done.flags |= SWP_NOSIZE;
  } else {
    done.flags &= ~SWP_NOSIZE;
  }
  Send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  if (!(w = LiveWindow(h))) return TRUE;

  // Owned windows follow their owner up the z-order, each with its own request.
  if (!w->IsChild() && !(flags & SWP_NOZORDER) && !(flags & SWP_NOOWNERZORDER) && wp.hwndInsertAfter == HWND_TOP) {
    // The nested request is also for HWND_TOP, so windows owned by these owned windows follow in
    // turn.
    for (HWND o : OwnedBottomFirst(h)) {
      if (Window* ow = LiveWindow(o)) {
        SetWindowPosInternal(ow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
    }
    if (!(w = LiveWindow(h))) return TRUE;
  }

  if (flags & SWP_HIDEWINDOW) {
    UserState& s = User();
    // A hidden window must not keep the focus, even through a descendant. A top-level window
    // passes on activation instead, and hidingForDestroy tells ActivateFallback that DestroyWindow
    // is doing the hiding.
    if (w->IsChild() && IsAncestorOrSelf(h, s.focus)) SetFocus(w->parent);
    if (!w->IsChild() && s.active == h) ActivateFallback(h, s.hidingForDestroy == h);
  }
  return TRUE;
}

}  // namespace detail

using namespace detail;

namespace {

void Minimise(Window* w) {
  HWND h = w->self;
  if (w->style & WS_MINIMIZE) return;
  // A maximised window saved its normal rectangle when it was maximised; saving again here would
  // replace that with the maximised one.
  if (!(w->style & WS_MAXIMIZE)) w->restoreRect = w->rect;
  w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  // Minimising an owner hides its owned windows until it is restored.
  for (HWND o : OwnedBottomFirst(h)) {
    Window* ow = LiveWindow(o);
    if (ow && ow->IsVisibleFlag()) {
      // Marks only the windows hidden here, so that Restore does not show one the program had
      // hidden itself.
      ow->hiddenByOwnerMinimise = true;
      ShowWindow(o, SW_HIDE);
    }
  }
  if (!(w = LiveWindow(h))) return;
  int icon = GetSystemMetrics(SM_CXICON);
  POINT at{w->rect.left, w->rect.top};
  if (IsMdiChild(*w)) at = MdiIconPosition(h);
  SetWindowPosInternal(w, HWND{}, at.x, at.y, icon, icon,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Maximise(Window* w) {
  if (w->style & WS_MAXIMIZE) return;
  // From the minimised state restoreRect already holds the normal place, and w->rect is only the
  // icon's.
  if (!(w->style & WS_MINIMIZE)) w->restoreRect = w->rect;
  w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  // The client area of the parent (or the screen), with the frame outside it.
  RECT area{0, 0, ScreenWidth(), ScreenHeight()};
  if (Window* p = w->IsChild() ? LiveWindow(w->parent) : nullptr) {
    area = {0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  }
  int fx = FrameWidth(w->style, w->exStyle, false);
  int fy = FrameWidth(w->style, w->exStyle, true);
  // WM_GETMINMAXINFO may place it otherwise (an MDI child's caption goes outside too).
  HWND h = w->self;
  MINMAXINFO mmi = DefaultMinMaxInfo(*w);
  // Replaces the screen-based defaults with the chosen area: a parent client area of 300x200 and a
  // frame of 4 give 308x208 at (-4, -4).
  mmi.ptMaxPosition = {area.left - fx, area.top - fy};
  mmi.ptMaxSize = {area.right - area.left + 2 * fx, area.bottom - area.top + 2 * fy};
  Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  if (!(w = LiveWindow(h))) return;
  SetWindowPosInternal(w, HWND{}, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Clears both bits together, so a window that was maximised before it was minimised returns to its
// normal rectangle, not to the maximised one.
void Restore(Window* w) {
  HWND h = w->self;
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  bool wasMinimised = (w->style & WS_MINIMIZE) != 0;
  w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  RECT r = w->restoreRect;
  SetWindowPosInternal(w, HWND{}, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (!wasMinimised) return;
  for (HWND o : OwnedBottomFirst(h)) {
    Window* ow = LiveWindow(o);
    if (ow && ow->hiddenByOwnerMinimise) {
      // Cleared before the call, since showing the window runs handlers that may destroy it and
      // leave ow dangling.
      ow->hiddenByOwnerMinimise = false;
      ShowWindow(o, SW_SHOWNA);
    }
  }
}

}  // namespace

// Returns whether the window was visible before the call, not whether the call succeeded. An
// unknown command changes nothing.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = w->IsVisibleFlag() ? TRUE : FALSE;
  bool activate = false;
  if (FillsScreen(*w)) {
    // A document frame filling the screen is neither minimised nor maximised.
    if (cmd == SW_SHOWMAXIMIZED || cmd == SW_SHOWMINIMIZED) cmd = SW_SHOW;
    else if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE) cmd = SW_SHOWNA;
  }
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      Send(w, WM_SHOWWINDOW, FALSE, 0);
      if ((w = LiveWindow(hwnd))) {
        SetWindowPosInternal(w, HWND{}, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return wasVisible;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      Restore(w);
      activate = true;
      break;
    case SW_SHOW:
      activate = true;
      break;
    case SW_SHOWMAXIMIZED:
      Maximise(w);
      activate = true;
      break;
    case SW_SHOWMINIMIZED:
      Minimise(w);
      activate = true;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Minimise(w);
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      break;
    default:
      return wasVisible;
  }
  if (!(w = LiveWindow(hwnd))) return wasVisible;
  // Children are shown without activation, and so also without SWP_SHOWWINDOW raising them: the
  // flags below then keep their z-order.
  activate = activate && !w->IsChild();
  if (!w->IsVisibleFlag()) {
    Send(w, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = LiveWindow(hwnd))) return wasVisible;
    UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
    if (!activate) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPosInternal(w, HWND_TOP, 0, 0, 0, 0, flags);
  } else if (activate && User().active != hwnd) {
    ActivateWindow(hwnd, WA_ACTIVE);
  }
  // These two commands minimise without activating, so a window that was active has to hand
  // activation on.
  if ((w = LiveWindow(hwnd)) && (cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE) && User().active == hwnd) {
    ActivateFallback(hwnd, false);
  }
  return wasVisible;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  // HWND_TOP and HWND_BOTTOM are not windows and skip the check. A live window that is no sibling
  // passes, and PlaceInZOrder then uses the top.
  if (!(flags & SWP_NOZORDER) && after != HWND_TOP && after != HWND_BOTTOM && !LiveWindow(after)) return FALSE;
  return SetWindowPosInternal(w, after, x, y, cx, cy, flags);
}

// Without `repaint` the SWP_NOREDRAW flag skips both the visibility snapshot and the invalidation.
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  return SetWindowPosInternal(w, HWND{}, x, y, cx, cy,
                              SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// Raises without activating. Windows it owns are raised after it, as for any request to HWND_TOP.
BOOL BringWindowToTop(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  return SetWindowPosInternal(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = LiveWindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = ScreenRect(*w);
  return TRUE;
}

// Gives the size only, as left and top are 0; ClientToScreen supplies the position.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = LiveWindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

// Leaves the point untouched for a dead window, with no sign of failure to the caller.
void ClientToScreen(HWND hwnd, POINT* pt) {
  Window* w = LiveWindow(hwnd);
  if (!w || !pt) return;
  POINT o = ClientOrigin(*w);
  pt->x += o.x;
  pt->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* pt) {
  Window* w = LiveWindow(hwnd);
  if (!w || !pt) return;
  POINT o = ClientOrigin(*w);
  pt->x -= o.x;
  pt->y -= o.y;
}

// Asks IsVisibleChain, whereas ShowWindow's result reads the window's own flag alone.
BOOL IsWindowVisible(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  return (w && IsVisibleChain(*w)) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  return (w && !w->IsDisabledFlag()) ? TRUE : FALSE;
}

// Minimise and Maximise each clear the other's bit, so neither leaves a window both iconic and
// zoomed.
BOOL IsIconic(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  return (w && (w->style & WS_MINIMIZE)) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  return (w && (w->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

}  // namespace w16
