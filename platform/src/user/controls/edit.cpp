// The "EDIT" class: a single-line field. The text is the window's text;
// typing replaces the selection; the field holds at most its limit of bytes
// and, without ES_AUTOHSCROLL, no more than its width shows.
#include <algorithm>
#include <cctype>

#include "user/controls/control_classes.h"
#include "user/internal_timers.h"

namespace w16::detail {

namespace {

constexpr std::size_t kDefaultLimit = 30000;
constexpr int kMargin = 2;  // between the client edge and the text

// The caret blinks at the Windows default rate while the field has the focus.
constexpr DWORD kCaretBlinkMs = 530;

// The positions are byte offsets into the window's text, from 0 to its size. The anchor lies to
// the right of the caret when a selection was extended leftwards. The destructor stops the timer,
// so blinking ends with the state.
struct EditState : ControlBase {
  ~EditState() override { StopBlinking(); }
  void StopBlinking() {
    if (blinkTimer != 0) detail::StopInternalTimer(blinkTimer);
    // With the id cleared a second call does nothing, which matters because losing the focus,
    // gaining it and destruction all come through here.
    blinkTimer = 0;
  }
  std::size_t limit = kDefaultLimit;
  std::size_t anchor = 0;  // the selection runs from the anchor to the caret
  std::size_t caret = 0;
  int scroll = 0;  // pixels of text scrolled off to the left (ES_AUTOHSCROLL)
  bool tracking = false;
  bool caretShown = true;  // the blink's phase
  detail::InternalTimerId blinkTimer = 0;
};

// What cut, copy and paste exchange: the fields of the layer share it.
std::string& Clipboard() {
  static std::string clipboard;
  return clipboard;
}

// Bytes of the program's code page that have no character.
bool HasCharacter(unsigned char c) {
  return c >= 0x20 && c != 0x7F && c != 0x81 && c != 0x8D && c != 0x90 && c != 0x9D;
}

std::size_t SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
std::size_t SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

int ClientWidth(const Window& w) { return w.client.right - w.client.left; }
int ClientHeight(const Window& w) { return w.client.bottom - w.client.top; }

// Widths of text in the field's font, measured on a DC of the field.
class Measure {
 public:
  // The DC is held as long as the object lives, and the control's font must be selected before
  // anything is measured. Copying is ruled out because both copies would release the same DC.
  Measure(HWND h, const EditState& s) : h_(h), dc_(GetDC(h)) { SelectControlFont(dc_, s); }
  ~Measure() { ReleaseDC(h_, dc_); }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  int Width(const std::string& text, std::size_t n) const {
    SIZE size{};
    if (n > 0) GetTextExtentPoint(dc_, text.data(), static_cast<int>(n), &size);
    return size.cx;
  }

 private:
  HWND h_;
  HDC dc_;
};

// Scrolls (with ES_AUTOHSCROLL) so that the caret is inside the field.
void ShowCaretPosition(Window& w, EditState& s) {
  if (!(w.style & ES_AUTOHSCROLL)) {
    s.scroll = 0;
    return;
  }
  Measure m(w.self, s);
  int x = m.Width(w.text, s.caret);
  // At least one pixel is assumed visible, even when the field is narrower than its two margins.
  int visible = std::max(1, ClientWidth(w) - 2 * kMargin);
  // The caret is brought a third of the width inside rather than to the very edge, so the next few
  // keys need no scrolling. With 90 visible pixels, no scroll and the caret at 100, the scroll
  // becomes 100 - 90 + 30 = 40 and the caret shows at 60.
  if (x < s.scroll) s.scroll = std::max(0, x - visible / 3);
  if (x > s.scroll + visible) s.scroll = x - visible + visible / 3;
}

// Both ends are clamped to the current text, so a caller that changes the text has to store it
// before coming here. Equal ends mean a bare caret with no selection.
void SetSelection(Window& w, EditState& s, std::size_t anchor, std::size_t caret) {
  std::size_t n = w.text.size();
  s.anchor = std::min(anchor, n);
  s.caret = std::min(caret, n);
  s.caretShown = true;  // a moved caret shows at once
  ShowCaretPosition(w, s);
  Redraw(w.self);
}

// Replaces the selection with as much of `insert` as the limit and (without
// ES_AUTOHSCROLL) the width allow; beeps when some of it is refused.
void ReplaceSelection(HWND h, const std::string& insert) {
  Window* w = LiveWindow(h);
  auto* s = StateOf<EditState>(h);
  if (!w || !s) return;
  std::size_t start = SelStart(*s), end = SelEnd(*s);
  std::string kept = w->text.substr(0, start) + w->text.substr(end);
  // The text can already be longer than a limit that was lowered later; the comparison keeps the
  // unsigned subtraction from wrapping to a huge room. With a limit of 10 and 11 bytes kept, the
  // room is 0.
  std::size_t room = s->limit > kept.size() ? s->limit - kept.size() : 0;
  std::string piece = insert.substr(0, std::min(room, insert.size()));
  if (!(w->style & ES_AUTOHSCROLL) && !piece.empty()) {
    Measure m(h, *s);
    int width = std::max(0, ClientWidth(*w) - 2 * kMargin);
    // Bytes are dropped from the end of the insertion until the whole resulting text fits. If the
    // kept text alone is too wide, nothing of the insertion remains.
    while (!piece.empty()) {
      std::string candidate = kept.substr(0, start) + piece + kept.substr(start);
      if (m.Width(candidate, candidate.size()) <= width) break;
      piece.pop_back();
    }
  }
  bool refused = piece.size() < insert.size();
  // Removing a selection counts as a change even when nothing is inserted. An empty insertion
  // without a selection changes nothing and sends no EN_CHANGE.
  bool changed = !piece.empty() || start != end;
  if (changed) {
    // In "hello" with bytes 1 to 3 selected, inserting "XY" keeps "hlo", gives "hXYlo" and leaves
    // the caret at 3.
    w->text = kept.substr(0, start) + piece + kept.substr(start);
    SetSelection(*w, *s, start + piece.size(), start + piece.size());
  }
  // The notifications come last and use only the handle, because the parent's handler may change
  // or destroy the field.
  if (refused) {
    MessageBeep(0);
    NotifyParent(h, EN_MAXTEXT);
  }
  if (changed) NotifyParent(h, EN_CHANGE);
}

void Copy(const Window& w, const EditState& s) {
  // Without a selection the clipboard keeps its earlier content.
  if (SelStart(s) != SelEnd(s)) Clipboard() = w.text.substr(SelStart(s), SelEnd(s) - SelStart(s));
}

// What a paste inserts: the clipboard's first line, without bytes that have
// no character.
std::string PasteText() {
  std::string out;
  for (char c : Clipboard()) {
    if (c == '\r' || c == '\n') break;
    if (HasCharacter(static_cast<unsigned char>(c))) out.push_back(c);
  }
  return out;
}

// The caret position nearest to x (client coordinates).
std::size_t PositionAt(Window& w, EditState& s, int x) {
  Measure m(w.self, s);
  // Turns the client coordinate into a distance from the start of the text, which is how prefix
  // widths are measured.
  int target = x - kMargin + s.scroll;
  std::size_t best = 0;
  int bestDistance = std::abs(target);
  for (std::size_t i = 1; i <= w.text.size(); ++i) {
    int d = std::abs(m.Width(w.text, i) - target);
    // Only a strictly smaller distance wins, so a tie goes to the position further left. For a
    // target of 10 and prefix widths of 8 and 16, the distances are 10, 2 and 6, and position 1 is
    // chosen.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

bool IsWordByte(char c) { return !std::isspace(static_cast<unsigned char>(c)); }

// Grows from the position in both directions up to white space or the ends of the text. In "ab
// cd", position 2 just after "ab" selects 0 to 2; a position with white space on both sides gives
// an empty selection.
void SelectWord(Window& w, EditState& s, std::size_t at) {
  std::size_t a = std::min(at, w.text.size()), b = a;
  while (a > 0 && IsWordByte(w.text[a - 1])) --a;
  while (b < w.text.size() && IsWordByte(w.text[b])) ++b;
  SetSelection(w, s, a, b);
}

void KeyDown(HWND h, Window& w, EditState& s, WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  std::size_t n = w.text.size();
  // With Shift the anchor stays and the selection grows or shrinks; without it both ends move
  // together and the selection is dropped.
  auto move = [&](std::size_t to) { SetSelection(w, s, shift ? s.anchor : to, to); };
  switch (vk) {
    case VK_LEFT:
      // A plain arrow key with a selection only collapses it to the edge on that side; the caret
      // does not move a further byte.
      if (!shift && SelStart(s) != SelEnd(s)) move(SelStart(s));
      else move(s.caret > 0 ? s.caret - 1 : 0);
      break;
    case VK_RIGHT:
      if (!shift && SelStart(s) != SelEnd(s)) move(SelEnd(s));
      else move(std::min(n, s.caret + 1));
      break;
    case VK_HOME: move(0); break;
    case VK_END: move(n); break;
    case VK_DELETE:
      if (shift) {
        Copy(w, s);
        ReplaceSelection(h, "");
      } else {
        // With nothing selected, the byte after the caret is selected first, so ReplaceSelection
        // does the deletion. At the end of the text the selection stays empty and nothing happens.
        if (SelStart(s) == SelEnd(s) && s.caret < n) s.anchor = s.caret + 1;
        ReplaceSelection(h, "");
      }
      break;
    case VK_INSERT:
      if (ctrl) Copy(w, s);
      else if (shift) ReplaceSelection(h, PasteText());
      break;
    default: break;
  }
}

void Char(HWND h, Window& w, EditState& s, WPARAM wParam) {
  auto c = static_cast<unsigned char>(wParam);
  switch (c) {
    case 0x08:  // Backspace
      // Backspace uses the same trick with the byte before the caret; at position 0 nothing is
      // removed.
      if (SelStart(s) == SelEnd(s) && s.caret > 0) s.anchor = s.caret - 1;
      ReplaceSelection(h, "");
      return;
    case 0x03: Copy(w, s); return;  // Ctrl+C
    case 0x18:                      // Ctrl+X
      Copy(w, s);
      ReplaceSelection(h, "");
      return;
    case 0x16: ReplaceSelection(h, PasteText()); return;  // Ctrl+V
    default:
      // Control bytes without a case above, such as Tab or Enter, are dropped here.
      if (HasCharacter(c)) ReplaceSelection(h, std::string(1, static_cast<char>(c)));
      return;
  }
}

void Paint(HWND h, EditState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  Window* w = LiveWindow(h);
  if (!IsNull(dc) && w) {
    SelectControlFont(dc, s);
    RECT r{0, 0, ClientWidth(*w), ClientHeight(*w)};
    HBRUSH background = ControlBrush(h, dc, CTLCOLOR_EDIT);
    FillRect(dc, &r, background);
    bool enabled = IsEnabledChain(*w);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    int th = TextHeight(dc);
    int y = (r.bottom - th) / 2;
    int x0 = kMargin - s.scroll;
    IntersectClipRect(dc, 0, 0, r.right, r.bottom);
    SetBkMode(dc, TRANSPARENT);
    const std::string& t = w->text;
    // The whole text is drawn first; the selected part is then drawn over it with an opaque
    // highlight background. Its start is found by measuring the text before it, as for the caret.
    TextOut(dc, x0, y, t.data(), static_cast<int>(t.size()));
    bool focused = GetFocus() == h;
    std::size_t a = SelStart(s), b = SelEnd(s);
    auto xAt = [&](std::size_t i) {
      SIZE size{};
      if (i > 0) GetTextExtentPoint(dc, t.data(), static_cast<int>(i), &size);
      return x0 + size.cx;
    };
    if (focused && a != b) {
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      TextOut(dc, xAt(a), y, t.data() + a, static_cast<int>(b - a));
    }
    // The caret is a column one pixel wide that inverts what is below it. Nothing has to erase it:
    // each paint starts from a fresh background and leaves the caret out in the dark phase.
    if (focused && enabled && s.caretShown) PatBlt(dc, xAt(s.caret), y, 1, th, DSTINVERT);
  }
  // EndPaint must match BeginPaint even when there was nothing to draw on.
  EndPaint(h, &ps);
}

}  // namespace

LRESULT EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(h);
  if (!w) return 0;
  if (msg == WM_NCCREATE) {
    // The state has to exist before the other messages can be handled; until then they fall
    // through to DefWindowProc. The initial text is cut to the default limit after the default
    // handling.
    w->control = std::make_unique<EditState>();
    LRESULT r = DefWindowProc(h, msg, wParam, lParam);
    if (w->text.size() > kDefaultLimit) w->text.resize(kDefaultLimit);
    return r;
  }
  auto* s = dynamic_cast<EditState*>(w->control.get());
  if (!s) return DefWindowProc(h, msg, wParam, lParam);
  LRESULT result = 0;
  if (HandleFontMessage(*s, h, msg, wParam, lParam, &result)) return result;
  switch (msg) {
    // Plain letters and arrow keys are claimed for the field, while Tab, Enter and Escape stay
    // with the dialog. DLGC_HASSETSEL makes the dialog select the whole text when the keyboard
    // moves the focus here.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCSTR>(lParam);
      w->text = text ? text : "";
      if (w->text.size() > s->limit) w->text.resize(s->limit);
      s->scroll = 0;
      // Runs after the new text is stored and cut, so that the caret lands at its real end. Unlike
      // typing, this sends no EN_CHANGE.
      SetSelection(*w, *s, w->text.size(), w->text.size());
      return TRUE;
    }
    case EM_SETSEL: {
      WORD start = LOWORD(lParam), end = HIWORD(lParam);
      std::size_t n = w->text.size();
      // A start of 0xFFFF drops the selection and leaves the caret where it is. Otherwise an end
      // of 0x7FFF or 0xFFFF stands for the end of the text, so 0 and 0xFFFF select all of it.
      if (start == 0xFFFF) {
        SetSelection(*w, *s, s->caret, s->caret);
      } else {
        std::size_t e = (end == 0x7FFF || end == 0xFFFF) ? n : end;
        SetSelection(*w, *s, start, e);
      }
      return TRUE;
    }
    case EM_GETSEL:
      return MAKELONG(static_cast<WORD>(SelStart(*s)), static_cast<WORD>(SelEnd(*s)));
    case EM_LIMITTEXT:
      // Zero restores the default. Text already over the new limit is not cut; the limit only
      // holds back later insertions.
      s->limit = wParam == 0 ? kDefaultLimit : wParam;
      return 0;
    case WM_CUT:
      Copy(*w, *s);
      ReplaceSelection(h, "");
      return 0;
    case WM_COPY:
      Copy(*w, *s);
      return 0;
    case WM_PASTE:
      ReplaceSelection(h, PasteText());
      return 0;
    case WM_CLEAR:
      ReplaceSelection(h, "");
      return 0;
    case WM_CHAR:
      Char(h, *w, *s, wParam);
      return 0;
    case WM_KEYDOWN:
      KeyDown(h, *w, *s, wParam);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      // SetFocus runs other handlers, which may destroy the field, so both pointers are fetched
      // anew before use.
      if (!(w = LiveWindow(h)) || !(s = StateOf<EditState>(h))) return 0;
      std::size_t at = PositionAt(*w, *s, MAKEPOINT(lParam).x);
      SetSelection(*w, *s, GetKeyState(VK_SHIFT) < 0 ? s->anchor : at, at);
      // With the capture, the drag goes on receiving mouse moves outside the field, and
      // SetSelection scrolls to follow them.
      SetCapture(h);
      s->tracking = true;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->tracking) SetSelection(*w, *s, s->anchor, PositionAt(*w, *s, MAKEPOINT(lParam).x));
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (s->tracking) {
        s->tracking = false;
        // The capture is given up only if this field still holds it, so another window's capture
        // is left alone.
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      SelectWord(*w, *s, PositionAt(*w, *s, MAKEPOINT(lParam).x));
      return 0;
    case WM_SETFOCUS:
      s->caretShown = true;
      // An earlier timer must be stopped before its id is overwritten, or nothing could stop it
      // later. The callback holds only the handle and looks the state up at each tick, so it never
      // uses a stale pointer.
      s->StopBlinking();
      s->blinkTimer = detail::StartInternalTimer(kCaretBlinkMs, [h] {
        Window* field = LiveWindow(h);
        auto* state = field ? dynamic_cast<EditState*>(field->control.get()) : nullptr;
        if (!state) return;
        state->caretShown = !state->caretShown;
        Redraw(h);
      });
      Redraw(h);
      NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->StopBlinking();
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      // The highlight and the caret are drawn only with the focus, so the field has to be
      // repainted without them.
      Redraw(h);
      NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw(h);
      return 0;
    // Paint fills the whole client area itself, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
      Paint(h, *s);
      return 0;
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

}  // namespace w16::detail
