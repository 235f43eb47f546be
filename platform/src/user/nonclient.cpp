#include "user/nonclient.h"

#include <algorithm>
#include <cctype>

#include "user/menus/menu_draw.h"
#include "user/menus/menu_state.h"
#include "user/menus/menu_tracking.h"

namespace w16::detail {

namespace {

constexpr DWORD kAltBit = 1u << 29;

LRESULT CalcSize(Window* w, RECT* r) {
  if (!r || (w->style & WS_MINIMIZE)) return 0;
  RECT in = NonClientInsets(w->style, w->exStyle);
  if (!w->IsChild() && w->id) in.top += GetSystemMetrics(SM_CYMENU);
  r->left += in.left;
  r->top += in.top;
  r->right = std::max(r->left, r->right - in.right);
  r->bottom = std::max(r->top, r->bottom - in.bottom);
  return 0;
}

// Keys that reach DefWindowProc with Alt held, and F10, enter the menu bar.
bool SysKey(Window* w, UINT msg, WPARAM vk, LPARAM lParam) {
  MenuState& s = Menus();
  HWND top = TopLevelOf(w->self);
  if (msg == WM_SYSKEYDOWN) {
    bool alone = vk == VK_MENU;
    s.altAlone = alone;
    if (alone) return true;
    if (vk == VK_F10) {
      Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return true;
    }
    bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE;
    if (letter && (static_cast<DWORD>(lParam) & kAltBit)) {
      Send(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(vk));
      return true;
    }
    return false;
  }
  // WM_SYSKEYUP: the release of an Alt pressed alone.
  bool enter = vk == VK_MENU && s.altAlone;
  s.altAlone = false;
  if (enter) Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
  return enter;
}

void KeyMenu(Window* w, LPARAM key) {
  HWND h = w->self;
  if (key == VK_SPACE) {
    if (w->style & WS_SYSMENU) TrackSystemMenu(h, nullptr);
    return;
  }
  // Without a bar Alt and F10 do nothing, a mnemonic beeps.
  if (!w->IsChild() && w->id) {
    TrackMenuBarKey(h, static_cast<char>(key));
  } else if (key != 0) {
    MessageBeep(0);
  }
}

}  // namespace

void PaintNonClient(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w || !IsVisibleChain(*w)) return;
  PaintMenuBar(*w);
}

bool DefNonClient(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_NCCALCSIZE: *result = CalcSize(w, reinterpret_cast<RECT*>(lParam)); return true;
    case WM_NCPAINT: PaintNonClient(w->self); return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:  // a quick second press on the bar is a press
      if (wParam == HTMENU) {
        TrackMenuBarMouse(w->self, MAKEPOINT(lParam));
        return true;
      }
      if (wParam == HTSYSMENU) {
        TrackSystemMenu(w->self, nullptr);
        return true;
      }
      return false;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return SysKey(w, msg, wParam, lParam);
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_KEYMENU: KeyMenu(w, lParam); return true;
        case SC_MOUSEMENU: TrackMenuBarMouse(w->self, MAKEPOINT(lParam)); return true;
        default: return false;
      }
    default: return false;
  }
}

}  // namespace w16::detail
