// The "BUTTON" class: push buttons, check boxes, radio buttons and group
// boxes in the Windows 3.1 look.
#include <algorithm>

#include "user/controls/control_classes.h"

namespace w16::detail {

namespace {

// Runs every kind of button from one window procedure, reading the kind from the window style each
// time it is needed. ButtonProc turns mouse, keyboard and BM_ messages into changes of a
// ButtonState; the setters ask for a repaint when a value really changes, and Paint later draws
// from that state. Mouse, space bar and ClickButton all end in Click, which updates automatic
// checks before the parent hears BN_CLICKED. That notification can run program code that destroys
// the button, so it comes last and the state is not touched after it.
constexpr int kBoxSize = kButtonBoxSize;  // the check box square and the radio circle
constexpr int kBoxGap = kButtonBoxGap;    // between the box and the text

struct ButtonState : ControlBase {
  WORD check = 0;
  bool pushed = false;    // drawn pressed in
  bool tracking = false;  // the left button went down on it and holds the capture
  // Set by the key going down, so a key-up whose key-down went to another window does not click.
  bool spaceDown = false;
};

// The kind is a number in the low four bits, not a set of flags, so it is compared with ==.
// BM_SETSTYLE can change it while the window lives.
DWORD Kind(const Window& w) { return w.style & 0x0F; }
bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

void SetCheck(HWND h, ButtonState& s, WORD check) {
  if (s.check == check) return;
  s.check = check;
  Redraw(h);
}

// An automatic radio button checks itself and clears the other automatic
// radio buttons of its group among its siblings.
void CheckRadioInGroup(HWND h) {
  Window* w = LiveWindow(h);
  Window* parent = w ? LiveWindow(w->parent) : nullptr;
  if (!parent) return;
  for (HWND sibling : ControlGroup(parent->children, h)) {
    Window* sw = LiveWindow(sibling);
    auto* ss = StateOf<ButtonState>(sibling);
    // Only automatic radio buttons change; other controls in the group keep their state. With A, B
    // and C in a group and B checked, a click on C sets B to 0 and C to 1, and A, already 0, is
    // not repainted.
    if (sw && ss && Kind(*sw) == BS_AUTORADIOBUTTON) SetCheck(sibling, *ss, sibling == h ? 1 : 0);
  }
}

void Click(HWND h) {
  Window* w = LiveWindow(h);
  auto* s = StateOf<ButtonState>(h);
  if (!w || !s) return;
  // Kinds that are not automatic keep their check here; the parent can change it with BM_SETCHECK
  // when BN_CLICKED arrives.
  if (Kind(*w) == BS_AUTOCHECKBOX) SetCheck(h, *s, s->check ? 0 : 1);
  if (Kind(*w) == BS_AUTORADIOBUTTON) CheckRadioInGroup(h);
  NotifyParent(h, BN_CLICKED);
}

void SetPushed(HWND h, ButtonState& s, bool pushed) {
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  Redraw(h);
}

// The rectangle the text takes when drawn with `format` inside `area`.
RECT TextRect(HDC dc, const std::string& text, const RECT& area, UINT format) {
  RECT r = area;
  // DT_CALCRECT only measures: it resizes r to the text and draws nothing.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  int width = r.right - r.left;
  int height = r.bottom - r.top;
  RECT out = area;
  if (format & DT_CENTER) out.left = area.left + (area.right - area.left - width) / 2;
  out.right = out.left + width;
  // The height is centred whatever `format` says. An area from 0 to 20 and a text 16 high give top
  // 2 and bottom 18.
  out.top = area.top + (area.bottom - area.top - height) / 2;
  out.bottom = out.top + height;
  return out;
}

void DrawLabel(HDC dc, const Window& w, const std::string& text, RECT area, UINT format, bool focused) {
  SetBkMode(dc, TRANSPARENT);
  // An enabled control keeps the text colour already in the DC, set by PaintPush or by the
  // parent's WM_CTLCOLOR handling.
  if (!IsEnabledChain(w)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, format | DT_SINGLELINE | DT_VCENTER);
  if (focused && !text.empty()) {
    RECT t = TextRect(dc, text, area, format | DT_SINGLELINE);
    DrawFocusDots(dc, {t.left - kButtonFocusMargin, t.top, t.right + kButtonFocusMargin, t.bottom});
  }
}

void PaintPush(HDC dc, const Window& w, const ButtonState& s, RECT r, bool focused) {
  COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
  int border = Kind(w) == BS_DEFPUSHBUTTON ? 2 : 1;
  // The black frame leaves its four corner pixels to the background.
  FillSolid(dc, {r.left + 1, r.top, r.right - 1, r.top + border}, black);
  FillSolid(dc, {r.left + 1, r.bottom - border, r.right - 1, r.bottom}, black);
  FillSolid(dc, {r.left, r.top + 1, r.left + border, r.bottom - 1}, black);
  FillSolid(dc, {r.right - border, r.top + 1, r.right, r.bottom - 1}, black);
  RECT in{r.left + border, r.top + border, r.right - border, r.bottom - border};
  FillSolid(dc, in, GetSysColor(COLOR_BTNFACE));
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  if (s.pushed) {
    FillSolid(dc, {in.left, in.top, in.right, in.top + 1}, shadow);
    FillSolid(dc, {in.left, in.top, in.left + 1, in.bottom}, shadow);
  } else {
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The light and shadow strips never overlap. For an inner area of 50 by 20 the light covers x
    // 0 to 48 on the top row and the shadow x 1 to 49 on the two bottom rows, so the pixels (49,
    // 0) and (0, 19) keep the face colour.
    FillSolid(dc, {in.left, in.top, in.right - 1, in.top + 1}, light);
    FillSolid(dc, {in.left, in.top, in.left + 1, in.bottom - 1}, light);
    FillSolid(dc, {in.left + 1, in.bottom - 2, in.right, in.bottom}, shadow);
    FillSolid(dc, {in.right - 2, in.top + 1, in.right, in.bottom}, shadow);
  }
  RECT label = in;
  // The label moves one pixel right and down with the press and keeps its size.
  if (s.pushed) label = {label.left + 1, label.top + 1, label.right + 1, label.bottom + 1};
  // Must come before DrawLabel, which replaces this colour with grey on a disabled button.
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawLabel(dc, w, w.text, label, DT_CENTER, focused);
}

void PaintBox(HDC dc, const Window& w, const ButtonState& s, RECT r, bool focused) {
  int top = r.top + (r.bottom - r.top - kBoxSize) / 2;
  RECT box{r.left, top, r.left + kBoxSize, top + kBoxSize};
  COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
  COLORREF inside = s.pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
  if (IsRadio(Kind(w))) {
    HBRUSH fill = CreateSolidBrush(inside);
    HBRUSH oldBrush = SelectObject(dc, fill);
    HPEN oldPen = SelectObject(dc, HPEN{HandleWord(GetStockObject(BLACK_PEN))});
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (s.check) {
      SelectObject(dc, HBRUSH{HandleWord(GetStockObject(BLACK_BRUSH))});
      Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
    }
    SelectObject(dc, oldPen);
    // Puts the DC's first brush back, whether `fill` or the black stock brush is selected now;
    // `fill` must be out of the DC before it is deleted.
    SelectObject(dc, oldBrush);
    DeleteObject(fill);
  } else {
    FrameSolid(dc, box, black);
    FillSolid(dc, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, inside);
    if (s.check) {
      // A cross corner to corner inside the frame.
      for (int i = 1; i < kBoxSize - 1; ++i) {
        // Each row gets one pixel of both diagonals; `i` skips the first and last row, which
        // belong to the frame.
        SetPixel(dc, box.left + i, box.top + i, black);
        SetPixel(dc, box.right - 1 - i, box.top + i, black);
      }
    }
  }
  RECT label{box.right + kBoxGap, r.top, r.right, r.bottom};
  DrawLabel(dc, w, w.text, label, DT_LEFT, focused);
}

void PaintGroup(HDC dc, const Window& w, HBRUSH background, RECT r) {
  // The frame's top edge runs through the middle of the caption's height.
  int half = TextHeight(dc) / 2;
  FrameSolid(dc, {r.left, r.top + half, r.right, r.bottom}, GetSysColor(COLOR_WINDOWFRAME));
  if (w.text.empty()) return;
  RECT t = TextRect(dc, w.text, {r.left + 8, r.top, r.right - 8, r.top + 2 * half + 1}, DT_LEFT | DT_SINGLELINE);
  // Filled over the finished frame, this breaks the top line behind the caption. The limit of
  // r.right - 1 keeps a long caption from wiping out the frame's right edge.
  RECT gap{t.left - 2, t.top, std::min(r.right - 1, t.right + 2), t.bottom};
  FillRect(dc, &gap, background);
  SetBkMode(dc, TRANSPARENT);
  if (!IsEnabledChain(w)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, w.text.c_str(), static_cast<int>(w.text.size()), &t, DT_LEFT | DT_SINGLELINE);
}

void Paint(HWND h, ButtonState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  Window* w = LiveWindow(h);
  if (!IsNull(dc) && w) {
    RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    SelectControlFont(dc, s);
    HBRUSH background = ControlBrush(h, dc, CTLCOLOR_BTN);
    // A group box leaves what it surrounds alone.
    if (Kind(*w) != BS_GROUPBOX) FillRect(dc, &r, background);
    bool focused = GetFocus() == h;
    DWORD kind = Kind(*w);
    if (IsPush(kind)) {
      PaintPush(dc, *w, s, r, focused);
    } else if (kind == BS_GROUPBOX) {
      PaintGroup(dc, *w, background, r);
    } else {
      PaintBox(dc, *w, s, r, focused);
    }
  }
  // Outside the test above, so that BeginPaint has its matching call even when nothing was drawn.
  EndPaint(h, &ps);
}

LRESULT DialogCode(DWORD kind) {
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

}  // namespace

void ClickButton(HWND h) {
  if (StateOf<ButtonState>(h)) Click(h);
}

LRESULT ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(h);
  if (!w) return 0;
  // The state is attached here and the message then goes on to DefWindowProc. Until it exists,
  // messages get default handling.
  if (msg == WM_NCCREATE) w->control = std::make_unique<ButtonState>();
  auto* s = dynamic_cast<ButtonState*>(w->control.get());
  if (!s) return DefWindowProc(h, msg, wParam, lParam);
  LRESULT result = 0;
  if (HandleFontMessage(*s, h, msg, wParam, lParam, &result)) return result;
  bool input = Kind(*w) != BS_GROUPBOX;
  switch (msg) {
    case WM_GETDLGCODE: return DialogCode(Kind(*w));
    case BM_GETCHECK: return s->check;
    case BM_SETCHECK:
      // Push buttons and group boxes ignore the message. A nonzero value is stored as 1, so
      // setting 2 reads back as 1.
      if (!IsPush(Kind(*w)) && input) SetCheck(h, *s, wParam ? 1 : 0);
      return 0;
    case BM_GETSTATE:
      return s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(h, *s, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      // Replaces just the kind bits: style 0x50010000 with wParam 1 becomes 0x50010001.
      w->style = (w->style & ~0x0Fu) | (wParam & 0x0Fu);
      if (LOWORD(lParam)) Redraw(h);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!input) return 0;
      if (GetFocus() != h) SetFocus(h);
      if (!StateOf<ButtonState>(h)) return 0;  // the focus change destroyed it
      // With the capture, moves and the release arrive here even when the pointer has left the
      // button.
      SetCapture(h);
      s->tracking = true;
      SetPushed(h, *s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) {
        RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
        // Dragging off the button raises it and dragging back presses it again, so `pushed` at the
        // release tells whether it counts as a click.
        SetPushed(h, *s, PtInRect(&r, MAKEPOINT(lParam)) != 0);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        // Read before SetPushed clears it. The press is fully undone before Click, since the
        // parent may act on the button at once.
        bool over = s->pushed;
        s->tracking = false;
        SetPushed(h, *s, false);
        ReleaseCapture();
        if (over) Click(h);
      }
      return 0;
    case WM_KEYDOWN:
      // Ignored during a mouse press. Repeated key-downs of a held space bar change nothing more.
      if (input && wParam == VK_SPACE && !s->tracking) {
        s->spaceDown = true;
        SetPushed(h, *s, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && s->spaceDown) {
        s->spaceDown = false;
        SetPushed(h, *s, false);
        Click(h);
      }
      return 0;
    case WM_SETFOCUS:
      Redraw(h);
      return 0;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
      // Gives up a press without a click: once `spaceDown` is cleared, the later key-up does
      // nothing.
      s->spaceDown = false;
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      SetPushed(h, *s, false);
      // Needed even if the button was not pressed, because the focus dots have to go.
      Redraw(h);
      return 0;
    case WM_ENABLE:
      Redraw(h);
      return 0;
    case WM_SETTEXT:
      DefWindowProc(h, msg, wParam, lParam);
      Redraw(h);
      return TRUE;
    case WM_ERASEBKGND: return TRUE;  // painting fills everything
    case WM_PAINT:
      Paint(h, *s);
      return 0;
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

}  // namespace w16::detail
