// The host window of the layer's modal windows and their nested loop.
#include "user/controls/modal.h"

namespace w16::detail {

namespace {

// The state of one host window, owned by its Window through `control`. EndModal writes done and
// result, and RunModal polls them.
struct DialogHost : ControlBase {
  DialogHandler handler;
  bool done = false;
  int result = IDCANCEL;
};

// Dialogs have a caption with the system-menu box and a modal frame.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

DialogAnswers& Answers() {
  static DialogAnswers answers;
  return answers;
}

}  // namespace

void SetDialogAnswers(DialogAnswers answers) { Answers() = std::move(answers); }
const DialogAnswers& CurrentDialogAnswers() { return Answers(); }

bool Scripted(DialogKind kind) {
  const DialogAnswers& a = Answers();
  // Without an `interactive` callback each kind counts as scripted, so a caller must also test
  // that the answer it wants is set.
  return !(a.interactive && a.interactive(kind));
}

LRESULT DialogHostProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(h);
  if (!w) return 0;
  if (msg == WM_NCCREATE) {
    auto host = std::make_unique<DialogHost>();
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // The creation parameter points to the handler argument of CreateDialogHost, which lives only
    // until that call returns, so the host keeps a copy. The state is installed before the lookup
    // below, so the handler sees WM_NCCREATE too.
    if (cs && cs->lpCreateParams) host->handler = *static_cast<const DialogHandler*>(cs->lpCreateParams);
    w->control = std::move(host);
  }
  auto* d = dynamic_cast<DialogHost*>(w->control.get());
  if (d && d->handler) {
    DialogHandler handler = d->handler;  // the handler may end the dialog
    if (std::optional<LRESULT> r = handler(h, msg, wParam, lParam)) return *r;
  }
  if (msg == WM_CLOSE) {
    EndModal(h, IDCANCEL);
    return 0;
  }
  // The handler may have destroyed the window, so w is not touched after the call; the handle is
  // looked up afresh.
  return DefWindowProc(h, msg, wParam, lParam);
}

HWND CreateDialogHost(HWND owner, const char* title, SIZE client, DialogHandler handler) {
  // The caller gives a client size, and the insets grow it to the window size. The lower bound of
  // 0 keeps the top left corner on the screen when the box is larger than it.
  RECT in = NonClientInsets(kDialogStyle, kDialogExStyle);
  int cx = client.cx + in.left + in.right;
  int cy = client.cy + in.top + in.bottom;
  int x = std::max(0, (ScreenWidth() - cx) / 2);
  int y = std::max(0, (ScreenHeight() - cy) / 2);
  return CreateWindowEx(kDialogExStyle, kDialogHostClass, title, kDialogStyle, x, y, cx, cy, TopLevelOf(owner), HMENU{},
                        HINSTANCE{}, &handler);
}

void SetDialogFont(HWND box, HFONT font) {
  // The font is only stored. AddControl passes it to controls as it creates them, so set it before
  // adding any.
  if (auto* d = StateOf<DialogHost>(box)) d->font = font;
}

void EndModal(HWND box, int result) {
  if (auto* d = StateOf<DialogHost>(box)) {
    // This only marks the end: the box is neither destroyed nor hidden here, and nothing is posted
    // to wake a waiting GetMessage. RunModal notices the mark before it fetches its next message.
    d->done = true;
    d->result = result;
  }
}

void DrawLabels(HDC dc, HFONT font, std::initializer_list<DialogLabel> labels) {
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (const DialogLabel& l : labels) TextOut(dc, l.x, l.y, l.text.data(), static_cast<int>(l.text.size()));
}

HWND DialogItem(HWND box, WORD id) {
  Window* w = LiveWindow(box);
  if (!w) return HWND{};
  for (HWND c : w->children) {
    // Only direct children are searched, and the first match wins if an id occurs twice.
    Window* cw = LiveWindow(c);
    if (cw && cw->id == id) return c;
  }
  return HWND{};
}

HWND AddControl(HWND box, const char* cls, const char* text, DWORD style, RECT r, WORD id) {
  // r holds edges in the box's client coordinates, while the call wants a width and a height. For
  // a child window the menu argument carries the control id.
  HWND c = CreateWindowEx(WS_EX_NOPARENTNOTIFY, cls, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top,
                          r.right - r.left, r.bottom - r.top, box, HMENU{id}, HINSTANCE{}, nullptr);
  if (auto* d = StateOf<DialogHost>(box); d && !IsNull(d->font)) SendMessage(c, WM_SETFONT, HandleWord(d->font), 0);
  return c;
}

int RunModal(HWND box, HWND owner, HWND focus) {
  if (!StateOf<DialogHost>(box)) return IDCANCEL;
  bool disabledOwner = false;
  // An owner that was already disabled is left alone, so a nested box doesn't enable a window that
  // an outer box still holds disabled.
  if (LiveWindow(owner) && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    disabledOwner = true;
  }
  ShowWindow(box, SW_SHOW);
  if (!IsNull(focus)) SetFocus(focus);
  int result = IDCANCEL;
  MSG m;
  // The state is looked up on each pass because a dispatched message may destroy the box; the loop
  // then ends with IDCANCEL.
  while (DialogHost* d = StateOf<DialogHost>(box)) {
    if (d->done) {
      result = d->result;
      break;
    }
    // The null window takes messages for the thread's other windows too, so they go on painting
    // while the box is open.
    if (!GetMessage(&m, HWND{}, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));  // for the loop that ends the program
      break;
    }
    if (!IsDialogMessage(box, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  // The owner comes back before the box goes, so that it takes the activation.
  if (disabledOwner && LiveWindow(owner)) EnableWindow(owner, TRUE);
  if (LiveWindow(box)) DestroyWindow(box);
  return result;
}

}  // namespace w16::detail
