// The multiple-document interface: the MDI client's messages, activation of
// its children, their arrangement, and the default procedures of frames and
// MDI children.
#include <algorithm>
#include <cmath>
#include <strings.h>

#include "user/mdi_client.h"
#include "user/nonclient.h"
#include "w16/scrollbars.h"
#include "w16/gdi.h"
#include "w16/mdi.h"
#include "w16/user.h"

namespace w16 {

namespace detail {

namespace {

constexpr char kClientClass[] = "MDICLIENT";

LRESULT ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void UpdateScrollBars(HWND client);

bool IsClient(const Window* w) { return w && strcasecmp(w->cls->name.c_str(), kClientClass) == 0; }

MdiClient* StateOf(HWND client) {
  auto& clients = Frames().mdiClients;
  auto it = clients.find(client);
  return it == clients.end() ? nullptr : &it->second;
}

HWND ClientOfChild(HWND child) {
  Window* w = LiveWindow(child);
  Window* p = (w && w->IsChild()) ? LiveWindow(w->parent) : nullptr;
  return IsClient(p) ? p->self : HWND{};
}

HWND ActiveChild(HWND client) {
  MdiClient* s = StateOf(client);
  return (s && LiveWindow(s->active) && !LiveWindow(s->active)->destroying) ? s->active : HWND{};
}

// The client's children in z-order, top first, the destroyed ones left out.
std::vector<HWND> Children(HWND client, bool visibleOnly) {
  std::vector<HWND> out;
  if (Window* c = LiveWindow(client)) {
    for (HWND h : c->children) {
      Window* w = LiveWindow(h);
      if (w && !w->destroying && (!visibleOnly || w->IsVisibleFlag())) out.push_back(h);
    }
  }
  return out;
}

// Whether the active child is maximised: the client's record of it holds only
// while the child still is, for ShowWindow restores, minimises or hides a
// child without the client knowing.
bool ActiveMaximised(HWND client) {
  MdiClient* s = StateOf(client);
  Window* w = LiveWindow(ActiveChild(client));
  return s && s->maximised && w && (w->style & WS_MAXIMIZE) && w->IsVisibleFlag();
}

// Whether a shown child fills the client (its frame outside it), whichever
// child that is: while the maximised state passes from one to the next too.
bool ChildFillsClient(HWND client) {
  for (HWND h : Children(client, true)) {
    if (IsZoomed(h)) return true;
  }
  return false;
}

RECT ClientArea(HWND client) {
  RECT r{};
  GetClientRect(client, &r);
  return r;
}

void RedrawFrame(HWND client) {
  if (Window* c = LiveWindow(client)) {
    if (c->IsChild()) PaintNonClient(c->parent);
  }
}

void Activate(HWND client, HWND child) {
  MdiClient* s = StateOf(client);
  if (!s) return;
  HWND old = ActiveChild(client);
  if (old == child) return;
  bool wasMaximised = ActiveMaximised(client);
  if (wasMaximised && !IsNull(child)) {
    // The maximised state goes over to the new child.
    ShowWindow(child, SW_SHOWMAXIMIZED);
    if (LiveWindow(old)) ShowWindow(old, SW_RESTORE);
    if (!(s = StateOf(client))) return;
  }
  if (IsNull(child)) s->maximised = false;
  LPARAM pair = MAKELPARAM(HandleWord(child), HandleWord(old));
  if (LiveWindow(old)) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_MDIACTIVATE, FALSE, pair);
  }
  if (!(s = StateOf(client))) return;
  s->active = child;
  Window* w = LiveWindow(child);
  if (!w) return;
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Window* c = LiveWindow(client);
  HWND frame = (c && c->IsChild()) ? c->parent : HWND{};
  bool frameActive = GetActiveWindow() == frame && !IsNull(frame);
  Send(child, WM_NCACTIVATE, frameActive ? TRUE : FALSE, 0);
  Send(child, WM_MDIACTIVATE, TRUE, pair);
  if (frameActive && LiveWindow(child) && !IsIconic(child)) SetFocus(child);
  RedrawFrame(client);
}

// The next child to activate when `leaving` goes away.
HWND NextAfter(HWND client, HWND leaving) {
  for (HWND h : Children(client, true)) {
    if (h != leaving) return h;
  }
  return HWND{};
}

void Next(HWND client, HWND from, bool previous) {
  std::vector<HWND> kids = Children(client, true);
  if (IsNull(from)) from = ActiveChild(client);
  if (kids.size() < 2 || IsNull(from)) return;
  if (previous) {
    Activate(client, kids.back());
    return;
  }
  auto it = std::find(kids.begin(), kids.end(), from);
  HWND next = (it == kids.end() || it + 1 == kids.end()) ? kids.front() : *(it + 1);
  Activate(client, next);
  // The child left goes to the bottom.
  SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Maximise(HWND client, HWND child) {
  MdiClient* s = StateOf(client);
  if (!s || IsNull(ClientOfChild(child))) return;
  if (child != ActiveChild(client)) Activate(client, child);
  if (!(s = StateOf(client))) return;
  s->maximised = true;
  ShowWindow(child, SW_SHOWMAXIMIZED);
  RedrawFrame(client);
}

void Restore(HWND client, HWND child) {
  MdiClient* s = StateOf(client);
  if (!s) return;
  if (child == ActiveChild(client)) s->maximised = false;
  if (IsIconic(child)) InvalidateRect(client, nullptr, TRUE);  // its icon title goes
  ShowWindow(child, SW_RESTORE);
  RedrawFrame(client);
}

// The children to arrange: visible and not minimised, bottom first; a
// maximised child is restored first.
std::vector<HWND> Arranged(HWND client) {
  if (ActiveMaximised(client)) Restore(client, ActiveChild(client));
  std::vector<HWND> kids;
  for (HWND h : Children(client, true)) {
    if (!IsIconic(h)) kids.insert(kids.begin(), h);
  }
  return kids;
}

// The minimised children in the order their icons are arranged: bottom-most
// first.
std::vector<HWND> Icons(HWND client) {
  std::vector<HWND> icons;
  for (HWND h : Children(client, true)) {
    if (IsIconic(h)) icons.insert(icons.begin(), h);
  }
  return icons;
}

int IconsPerRow(const RECT& area) { return std::max(1, area.right / GetSystemMetrics(SM_CXICONSPACING)); }

// Icon cell i of the client: rows along the bottom edge, left to right, each
// further row above the one before; the icon centred across its cell, its
// title below it.
POINT IconCell(const RECT& area, int i) {
  int cx = GetSystemMetrics(SM_CXICONSPACING), cy = GetSystemMetrics(SM_CYICONSPACING);
  int icon = GetSystemMetrics(SM_CXICON);
  int perRow = IconsPerRow(area);
  int col = i % perRow, row = i / perRow;
  return {col * cx + (cx - icon) / 2, area.bottom - (row + 1) * cy + (cy - icon) / 4};
}

void ArrangeIcons(HWND client) {
  RECT area = ClientArea(client);
  int i = 0;
  for (HWND h : Icons(client)) {
    POINT p = IconCell(area, i++);
    SetWindowPos(h, HWND{}, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Tiling and cascading line the icons up first and leave their rows free:
// what remains of the client area for the windows.
RECT AreaAboveIcons(HWND client) {
  RECT area = ClientArea(client);
  int icons = static_cast<int>(Icons(client).size());
  if (icons == 0) return area;
  ArrangeIcons(client);
  int perRow = IconsPerRow(area);
  int rows = (icons + perRow - 1) / perRow;
  area.bottom = std::max<int>(area.top, area.bottom - rows * GetSystemMetrics(SM_CYICONSPACING));
  return area;
}

void Cascade(HWND client) {
  std::vector<HWND> kids = Arranged(client);
  RECT area = AreaAboveIcons(client);
  int step = GetSystemMetrics(SM_CYCAPTION);
  int n = static_cast<int>(kids.size());
  int w = area.right - (n - 1) * step, h = area.bottom - (n - 1) * step;
  for (int i = 0; i < n; ++i) {
    SetWindowPos(kids[static_cast<std::size_t>(i)], HWND{}, i * step, i * step, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Tile(HWND client) {
  std::vector<HWND> kids = Arranged(client);
  std::reverse(kids.begin(), kids.end());  // the top child at the top left
  RECT area = AreaAboveIcons(client);
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  // Rows of windows side by side, as many rows as the square root allows;
  // the last rows take one window more when they do not divide evenly.
  int rows = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
  int base = n / rows, extra = n % rows;
  int k = 0;
  for (int r = 0; r < rows; ++r) {
    int columns = base + (r >= rows - extra ? 1 : 0);
    int top = area.bottom * r / rows, bottom = area.bottom * (r + 1) / rows;
    for (int c = 0; c < columns; ++c, ++k) {
      int left = area.right * c / columns, right = area.right * (c + 1) / columns;
      SetWindowPos(kids[static_cast<std::size_t>(k)], HWND{}, left, top, right - left, bottom - top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

HWND Create(HWND client, const MDICREATESTRUCT* mcs) {
  Window* c = LiveWindow(client);
  if (!c || !mcs) return HWND{};
  DWORD style = mcs->style | WS_CHILD | WS_CLIPSIBLINGS;
  if (!(c->style & MDIS_ALLCHILDSTYLES)) {
    style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  }
  bool maximise = (style & WS_MAXIMIZE) || ActiveMaximised(client);
  bool visible = (style & WS_VISIBLE) != 0;
  style &= ~(WS_MAXIMIZE | WS_VISIBLE);
  MdiClient* s = StateOf(client);
  WORD id = static_cast<WORD>((s ? s->idFirstChild : 0) + Children(client, false).size());
  HWND child = CreateWindowEx(0, mcs->szClass, mcs->szTitle, style, mcs->x, mcs->y, mcs->cx, mcs->cy, client,
                              HMENU{id}, mcs->hOwner, const_cast<MDICREATESTRUCT*>(mcs));
  if (IsNull(child)) return HWND{};
  // Shown and activated only when its style asks for it.
  if (visible) {
    ShowWindow(child, SW_SHOWNOACTIVATE);
    if (maximise) Maximise(client, child);
    else Activate(client, child);
  }
  return LiveWindow(child) ? child : HWND{};
}

void Destroy(HWND client, HWND child) {
  if (ClientOfChild(child) != client) return;
  if (child == ActiveChild(client)) {
    MdiClient* s = StateOf(client);
    bool maximised = ActiveMaximised(client);
    HWND next = NextAfter(client, child);
    if (s) s->maximised = false;
    if (!IsNull(next)) {
      Activate(client, next);
      if (maximised) Maximise(client, next);
    } else if ((s = StateOf(client))) {
      s->active = HWND{};
    }
  }
  DestroyWindow(child);
  UpdateScrollBars(client);
  RedrawFrame(client);
}

LRESULT SetMenuOf(HWND client, LPARAM lParam) {
  Window* c = LiveWindow(client);
  if (!c || !c->IsChild()) return 0;
  HWND frame = c->parent;
  HMENU old = GetMenu(frame);
  HMENU bar{LOWORD(lParam)};
  // The window menu (high word) is not kept: the layer lists no windows in menus.
  if (!IsNull(bar)) SetMenu(frame, bar);
  return HandleWord(old);
}

// The client's scroll bars cover the children that reach beyond it: the
// range runs from the leftmost (topmost) child edge to the rightmost less the
// client's width, the view at 0; no bars while a child is maximised.
void UpdateScrollBars(HWND client) {
  MdiClient* s = StateOf(client);
  if (!s || s->scrolling || s->measuring) return;
  s->measuring = true;
  for (int pass = 0; pass < 2; ++pass) {  // a bar that comes or goes changes the other's room
    RECT area = ClientArea(client);
    RECT extent = area;
    if (!ChildFillsClient(client)) {
      for (HWND h : Children(client, true)) {
        RECT r;
        GetWindowRect(h, &r);
        POINT o{0, 0};
        ClientToScreen(client, &o);
        extent.left = std::min<int>(extent.left, r.left - o.x);
        extent.top = std::min<int>(extent.top, r.top - o.y);
        extent.right = std::max<int>(extent.right, r.right - o.x);
        extent.bottom = std::max<int>(extent.bottom, r.bottom - o.y);
      }
    }
    SetScrollRange(client, SB_HORZ, extent.left, extent.right - area.right, FALSE);
    SetScrollRange(client, SB_VERT, extent.top, extent.bottom - area.bottom, FALSE);
    SetScrollPos(client, SB_HORZ, 0, TRUE);
    SetScrollPos(client, SB_VERT, 0, TRUE);
    if (!(s = StateOf(client))) return;
  }
  s->measuring = false;
}

// Scrolls the children by a scroll-bar code; the range is measured again when
// the interaction ends.
void Scroll(HWND client, int bar, WPARAM code, int thumb) {
  MdiClient* s = StateOf(client);
  if (!s) return;
  if (code == SB_ENDSCROLL) {
    UpdateScrollBars(client);
    return;
  }
  int lo = 0, hi = 0;
  GetScrollRange(client, bar, &lo, &hi);
  RECT area = ClientArea(client);
  int page = bar == SB_HORZ ? area.right : area.bottom;
  int line = GetSystemMetrics(bar == SB_HORZ ? SM_CXHSCROLL : SM_CYVSCROLL);
  int pos = GetScrollPos(client, bar), next = pos;
  switch (code) {
    case SB_LINEUP: next -= line; break;
    case SB_LINEDOWN: next += line; break;
    case SB_PAGEUP: next -= page; break;
    case SB_PAGEDOWN: next += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: next = static_cast<short>(thumb); break;
    case SB_TOP: next = lo; break;
    case SB_BOTTOM: next = hi; break;
    default: break;
  }
  next = std::clamp(next, lo, std::max(lo, hi));
  if (next == pos) return;
  s->scrolling = true;  // the children's moves do not measure the range meanwhile
  SetScrollPos(client, bar, next, TRUE);
  ScrollWindow(client, bar == SB_HORZ ? pos - next : 0, bar == SB_VERT ? pos - next : 0, nullptr, nullptr);
  if ((s = StateOf(client))) s->scrolling = false;
}

// Minimised children show their title below the icon, on the client's background.
void DrawIconTitles(HWND client, HDC dc) {
  int cell = GetSystemMetrics(SM_CXICONSPACING);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (HWND h : Children(client, true)) {
    Window* w = LiveWindow(h);
    if (!w || !(w->style & WS_MINIMIZE)) continue;
    int centre = (w->rect.left + w->rect.right) / 2;
    RECT r{centre - cell / 2, w->rect.bottom + 2, centre + cell / 2, w->rect.bottom + 2 + GetSystemMetrics(SM_CYMENU)};
    DrawText(dc, w->text.data(), static_cast<int>(w->text.size()), &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

LRESULT ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      DrawIconTitles(hwnd, HDC{wParam});
      return r;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(hwnd, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam, LOWORD(lParam));
      return 0;
    case WM_NCCREATE:
      // Its scroll bars show only while children reach beyond it.
      if (Window* w = LiveWindow(hwnd)) w->style &= ~(WS_VSCROLL | WS_HSCROLL);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      MdiClient state;
      if (auto* ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr) {
        state.idFirstChild = ccs->idFirstChild;
      }
      Frames().mdiClients[hwnd] = state;
      return 0;
    }
    case WM_MDICREATE: return HandleWord(Create(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY: Destroy(hwnd, HWND{wParam}); return 0;
    case WM_MDIACTIVATE:
      if (ClientOfChild(HWND{wParam}) == hwnd) Activate(hwnd, HWND{wParam});
      return 0;
    case WM_MDINEXT: Next(hwnd, HWND{wParam}, lParam != 0); return 0;
    case WM_MDIMAXIMIZE: Maximise(hwnd, HWND{wParam}); return 0;
    case WM_MDIRESTORE: Restore(hwnd, HWND{wParam}); return 0;
    case WM_MDICASCADE: Cascade(hwnd); return TRUE;
    case WM_MDITILE: Tile(hwnd); return TRUE;
    case WM_MDIICONARRANGE: ArrangeIcons(hwnd); return 0;
    case WM_MDIGETACTIVE: {
      HWND active = ActiveChild(hwnd);
      return static_cast<LRESULT>(MAKELONG(HandleWord(active), static_cast<WORD>(ActiveMaximised(hwnd))));
    }
    case WM_MDISETMENU: return SetMenuOf(hwnd, lParam);
    case WM_SETFOCUS:
      if (HWND active = ActiveChild(hwnd); !IsNull(active) && !IsIconic(active)) SetFocus(active);
      return 0;
    case WM_SIZE: {
      // A maximised child keeps filling the client area.
      HWND active = ActiveChild(hwnd);
      if (ActiveMaximised(hwnd)) {
        ShowWindow(active, SW_RESTORE);
        ShowWindow(active, SW_SHOWMAXIMIZED);
      }
      UpdateScrollBars(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

bool IsMdiChild(const Window& w) { return w.IsChild() && IsClient(LiveWindow(w.parent)); }

const WindowClass* FindMdiClientClass(const char* name) {
  static const WindowClass cls = [] {
    WindowClass c;
    c.name = kClientClass;
    c.proc = &ClientProc;
    c.background = HBRUSH{COLOR_APPWORKSPACE + 1};
    return c;
  }();
  return (name && strcasecmp(name, kClientClass) == 0) ? &cls : nullptr;
}

HWND MdiClientOf(HWND frame) {
  Window* f = LiveWindow(frame);
  if (!f) return HWND{};
  for (HWND h : f->children) {
    if (IsClient(LiveWindow(h))) return h;
  }
  return HWND{};
}

POINT MdiIconPosition(HWND child) {
  HWND client = ClientOfChild(child);
  RECT area = ClientArea(client);
  int icon = GetSystemMetrics(SM_CXICON);
  std::vector<HWND> others = Icons(client);
  std::erase(others, child);
  // Each icon covers at most four cells, so one of these is free.
  int cells = 4 * static_cast<int>(others.size()) + 1;
  for (int i = 0; i < cells; ++i) {
    POINT p = IconCell(area, i);
    RECT cell{p.x, p.y, p.x + icon, p.y + icon};
    bool taken = std::any_of(others.begin(), others.end(), [&](HWND h) {
      const Window* w = LiveWindow(h);
      return w->rect.left < cell.right && cell.left < w->rect.right && w->rect.top < cell.bottom &&
             cell.top < w->rect.bottom;
    });
    if (!taken) return p;
  }
  return IconCell(area, 0);
}

HWND MaximisedChildOf(HWND frame) {
  HWND client = MdiClientOf(frame);
  return ActiveMaximised(client) ? ActiveChild(client) : HWND{};
}

void ActivateMdiChildAt(HWND pressed) {
  for (Window* w = LiveWindow(pressed); w && w->IsChild(); w = LiveWindow(w->parent)) {
    HWND client = ClientOfChild(w->self);
    if (IsNull(client)) continue;
    if (ActiveChild(client) != w->self) Send(client, WM_MDIACTIVATE, HandleWord(w->self), 0);
    return;
  }
}

}  // namespace detail

using namespace detail;

LRESULT DefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      if (LiveWindow(client)) MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;
    case WM_SETFOCUS:
      if (LiveWindow(client)) {
        SetFocus(client);
        return 0;
      }
      break;
    case WM_NCACTIVATE: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      if (HWND active = ActiveChild(client); !IsNull(active)) Send(active, WM_NCACTIVATE, wParam, 0);
      return r;
    }
    case WM_COMMAND:
      // The maximised child's system-menu items, shown in the frame's bar.
      if (HWND child = MaximisedChildOf(hwnd); !IsNull(child) && wParam >= 0xF000) {
        return Send(child, WM_SYSCOMMAND, wParam, lParam);
      }
      break;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND client = ClientOfChild(hwnd);
  if (IsNull(client)) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE: Maximise(client, hwnd); return 0;
        case SC_RESTORE: Restore(client, hwnd); return 0;
        case SC_MINIMIZE:
          if (MdiClient* s = StateOf(client); s && hwnd == ActiveChild(client)) s->maximised = false;
          ShowWindow(hwnd, SW_MINIMIZE);
          RedrawFrame(client);
          return 0;
        case SC_NEXTWINDOW: Next(client, hwnd, false); return 0;
        case SC_PREVWINDOW: Next(client, hwnd, true); return 0;
        default: break;
      }
      break;
    case WM_CLOSE: Send(client, WM_MDIDESTROY, HandleWord(hwnd), 0); return 0;
    case WM_CHILDACTIVATE: Activate(client, hwnd); return 0;
    case WM_WINDOWPOSCHANGED: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      UpdateScrollBars(client);
      // An icon's title lies outside it, on the client: drawn again with it.
      if (IsIconic(hwnd)) InvalidateRect(client, nullptr, TRUE);
      return r;
    }
    case WM_GETMINMAXINFO: {
      // Maximised: the client area with the child's frame and caption outside it.
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
      Window* w = LiveWindow(hwnd);
      if (!mmi || !w) return 0;
      RECT in = NonClientInsets(w->style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle);
      RECT area = ClientArea(client);
      mmi->ptMaxPosition = {-in.left, -in.top};
      mmi->ptMaxSize = {area.right + in.left + in.right, area.bottom + in.top + in.bottom};
      return 0;
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      if (MaximisedChildOf(GetParent(client)) == hwnd) RedrawFrame(client);
      return r;
    }
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
  HWND active = ActiveChild(client);
  if (IsNull(active)) return FALSE;
  WPARAM command = 0;
  if (msg->wParam == VK_F4) command = SC_CLOSE;
  else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB) command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
  if (!command) return FALSE;
  // The high word 1 marks a command from an accelerator.
  Send(active, WM_SYSCOMMAND, command, MAKELPARAM(0, 1));
  return TRUE;
}

}  // namespace w16
