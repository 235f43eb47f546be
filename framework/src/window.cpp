// The window object: creation from the program's style word, destruction,
// closing by close mode, modal disabling, panes, placing and showing.
#include "framework/window.h"

#include <algorithm>
#include <new>
#include <vector>

#include "framework/document.h"
#include "framework/menu.h"
#include "framework/menu_bar.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "framework/window_classes.h"
#include "w16/kernel.h"
#include "window_internal.h"

namespace qc {
namespace {

constexpr std::int32_t kPaneListGrowStep = 8;
constexpr int kTitleBuffer = 256;
// The extra border of a pop-up dialog's frame, on every side.
constexpr int kDialogFrameExtra = 3;

struct WindowGlobals {
  // Set before the native window is made, when the object has no handle yet; WindowDestroy clears
  // it if it still points at the window being deleted.
  Window* beingCreated = nullptr;
  bool frozen = false;
  // The open windows that disable the rest of the task, oldest first.
  std::vector<Window*> modal;
};

WindowGlobals& Globals() {
  static WindowGlobals globals;
  return globals;
}

// The platform's frame around a client area: F on the left, right and
// bottom, F + C at the top.
struct FrameMetrics {
  int x;
  int y;
  int caption;
};

// Top-level windows without WS_POPUP are overlapped and always get a caption.
w16::DWORD EffectiveStyle(std::uint16_t style) {
  // What is neither a non-MDI window nor an alert is created as an MDI child, so it is measured
  // with WS_CHILD set.
  w16::DWORD system = detail::TranslateStyle(style).style;
  if (!IsNonMdiWindow(style) && !(style & kWindowAlert)) return system | w16::WS_CHILD;
  if (!(system & w16::WS_POPUP)) system |= w16::WS_CAPTION;
  return system;
}

// Works from style bits alone, so the frame can be measured before any native window exists. A
// sizing frame takes precedence over a dialog frame, and that over a thin border.
FrameMetrics MetricsFor(std::uint16_t style) {
  const w16::DWORD system = EffectiveStyle(style);
  const w16::DWORD ex = detail::TranslateStyle(style).exStyle;
  FrameMetrics m{0, 0, 0};
  // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME. WS_DLGFRAME without the border therefore
  // means a dialog frame, while both together mean a captioned window with a thin border.
  const bool border = (system & w16::WS_BORDER) != 0;
  if (system & w16::WS_THICKFRAME) {
    m.x = w16::GetSystemMetrics(w16::SM_CXFRAME);
    m.y = w16::GetSystemMetrics(w16::SM_CYFRAME);
  } else if ((ex & w16::WS_EX_DLGMODALFRAME) || ((system & w16::WS_DLGFRAME) && !border)) {
    m.x = w16::GetSystemMetrics(w16::SM_CXBORDER) + kDialogFrameExtra;
    m.y = w16::GetSystemMetrics(w16::SM_CYBORDER) + kDialogFrameExtra;
  } else if (border) {
    m.x = w16::GetSystemMetrics(w16::SM_CXBORDER);
    m.y = w16::GetSystemMetrics(w16::SM_CYBORDER);
  }
  // Both bits must be present; a test for non-zero would take a plain border for a caption.
  if ((system & w16::WS_CAPTION) == w16::WS_CAPTION) m.caption = w16::GetSystemMetrics(w16::SM_CYCAPTION);
  return m;
}

// With a 4-pixel frame and a 20-pixel caption, a 100 by 50 client size becomes 108 by 78.
void Grow(ShortSize* size, const FrameMetrics& m) {
  size->width = static_cast<std::int16_t>(size->width + 2 * m.x);
  size->height = static_cast<std::int16_t>(size->height + 2 * m.y + m.caption);
}

// Packs the handle to skip into the low word and the enable flag into the high word, where
// ENUMWINDOWSPROC takes them apart. The enumeration visits top-level windows, so MDI children are
// blocked or freed through their frame.
void EnableTaskWindows(bool enable, w16::HWND skip) {
  const w16::LPARAM value = static_cast<w16::LPARAM>(w16::MAKELONG(w16::HandleWord(skip), enable ? 1 : 0));
  w16::EnumTaskWindows(w16::GetCurrentTask(), &ENUMWINDOWSPROC, value);
}

// The window must already have its handle, because that handle is what exempts it from being
// disabled with the rest.
void DisableOthers(Window& window) {
  EnableTaskWindows(false, window.handle);
  Globals().modal.push_back(&window);
}

w16::HWND ActiveMdiChild(w16::HWND client) {
  if (w16::IsNull(client)) return w16::HWND{};
  // The low word of the answer is the handle; the rest is dropped.
  return w16::HWND{static_cast<w16::WORD>(w16::SendMessage(client, w16::WM_MDIGETACTIVE, 0, 0))};
}

bool IsMdiChildHandle(w16::HWND hwnd) { return (w16::GetWindowLong(hwnd, w16::GWL_STYLE) & w16::WS_CHILD) != 0; }

short Short(int v) { return static_cast<short>(v); }

}  // namespace

namespace detail {

// Any of the three pop-up flags shuts out the ordinary caption, system menu and sizing bits.
// kWindowPopUp with kWindowCaption yields just the dialog-frame extended style and no WS_POPUP, so
// EffectiveStyle counts a caption for it, unless kWindowModal adds WS_POPUP.
SystemStyle TranslateStyle(std::uint16_t style) {
  SystemStyle s{w16::WS_CLIPCHILDREN, 0};
  if (style & (kWindowPopUp | kWindowModal | kWindowPlainPopUp)) {
    if (style & kWindowPopUp) {
      if (style & kWindowCaption) s.exStyle |= w16::WS_EX_DLGMODALFRAME;
      else s.style |= w16::WS_POPUP | w16::WS_DLGFRAME;
    }
    if (style & kWindowModal) s.style |= w16::WS_POPUP;
  } else {
    if (style & kWindowCaption) s.style |= w16::WS_CAPTION;
    if (style & kWindowSystemMenu) s.style |= w16::WS_SYSMENU;
    if (style & kWindowSizable) {
      s.style |= w16::WS_THICKFRAME;
      if (!(style & kWindowFloating)) s.style |= w16::WS_MINIMIZEBOX | w16::WS_MAXIMIZEBOX;
    }
  }
  // Alerts and plain pop-ups are made with styles of their own.
  if (style & kWindowAlert) s = {w16::WS_POPUP | w16::WS_BORDER | w16::WS_SYSMENU, 0};
  else if ((style & kWindowPlainPopUp) && !(style & (kWindowPopUp | kWindowModal | kWindowFloating)))
    s = {w16::WS_POPUP, 0};
  // For alerts and plain pop-ups the whole value was replaced, so WS_CLIPCHILDREN and any extended
  // style are gone as well.
  return s;
}

// Erasing a window that is not listed changes nothing, so CloseWindow and WindowDestroy can both
// call this during one close.
void EnableOthers(Window& closing) {
  std::vector<Window*>& modal = Globals().modal;
  modal.erase(std::remove(modal.begin(), modal.end(), &closing), modal.end());
  if (modal.empty()) {
    EnableTaskWindows(true, closing.handle);
    return;
  }
  // An outer modal pop-up stays open: it alone becomes usable again.
  Window* outer = modal.back();
  // If A is modal and opens modal B, closing B leaves A in the list: A is enabled and the other
  // windows stay disabled until A closes too.
  if (!w16::IsNull(outer->handle)) w16::EnableWindow(outer->handle, w16::TRUE);
}

void SetWindowBeingCreated(Window* window) { Globals().beingCreated = window; }

void ActivatePanes(Window& window) {
  window.positioned = 1;
  // A non-zero lockWord keeps the panes out of it, but the window still counts as positioned and
  // the menu bar is still rebuilt.
  if (window.lockWord == 0)
    for (std::int32_t i = 0; i < WindowPaneCount(window); ++i) WindowPaneAt(window, i)->ActivatePane();
  PostAppMessage(kCodeRebuildMenuBar);
}

void DeactivatePanes(Window& window) {
  if (window.lockWord == 0)
    for (std::int32_t i = 0; i < WindowPaneCount(window); ++i) PaneDeactivate(*WindowPaneAt(window, i));
  PostAppMessage(kCodeRebuildMenuBar);
}

}  // namespace detail

Window::Window() : GraphicsPort(kPortWindow, kDepthFromPort) {}

// WindowDestroy sets both members to null after deleting them, so these deletes then do nothing;
// they count when a Window is deleted directly.
Window::~Window() {
  delete panes;
  delete menus;
}

void Window::GetBounds(ScreenRect* out) {
  w16::RECT r{0, 0, 0, 0};
  if (!w16::IsNull(handle)) w16::GetClientRect(handle, &r);
  *out = {Short(r.left), Short(r.top), Short(r.right), Short(r.bottom)};
}

// The bounds are filled in even without a native window, as an empty rectangle, and the DC is then
// null. ReleasePortDC accepts that null, so callers can pair the two calls without a test.
w16::HDC Window::GetPortDC(ScreenRect* out) {
  if (out) GetBounds(out);
  return w16::IsNull(handle) ? w16::HDC{} : GetDrawingDC(handle);
}

void Window::ReleasePortDC(w16::HDC dc) {
  if (!w16::IsNull(dc)) ReleaseDrawingDC(handle, dc);
}

void Window::Show() { WindowShow(*this); }
void Window::Hide() { WindowHide(*this); }

bool DisablesOthers(std::uint16_t style) { return (style & (kWindowPopUp | kWindowModal | kWindowAlert)) != 0; }
bool GivesActivationBack(std::uint16_t style) { return (style & (kWindowFloating | kWindowPlainPopUp)) != 0; }
// Alerts are not included, although they are not MDI children either; code that chooses between
// the two kinds has to test kWindowAlert as well.
bool IsNonMdiWindow(std::uint16_t style) {
  return (style & (kWindowFloating | kWindowPopUp | kWindowModal | kWindowPlainPopUp)) != 0;
}

Window* WindowBeingCreated() { return Globals().beingCreated; }
void SetFloatingWindowsFrozen(bool frozen) { Globals().frozen = frozen; }
bool detail::FloatingWindowsFrozen() { return Globals().frozen; }

void WindowCreate(Window& window, const ScreenRect& clientRect, const char* title, ShortSize minimum,
                  ShortSize maximum, ShortSize collapseSize, std::uint16_t style, std::int16_t closeMode) {
  // Stored first because WindowAddPaneRect below measures the frame from window.style.
  window.style = style;
  window.closeMode = closeMode;
  window.lockWord = 0;
  window.reserved = 0;
  window.variant = 1;
  window.positioned = (style & kWindowPositioned) ? 1 : 0;
  window.sizable = (style & kWindowSizable) ? 1 : 0;
  window.zoom = (style & kWindowZoom) ? 1 : 0;
  window.resolutionH = window.resolutionV = kPortResolution;

  const FrameMetrics metrics = MetricsFor(style);
  window.minTrack = minimum;
  window.maxTrack = maximum;
  window.collapse = collapseSize;
  // The limits arrive as client sizes and are kept as outer sizes, which is what MoveWindowClamped
  // compares with.
  Grow(&window.minTrack, metrics);
  Grow(&window.maxTrack, metrics);
  Grow(&window.collapse, metrics);
  if (style & (kWindowPlainPopUp | kWindowVariant0)) window.variant = 0;
  // Comes after the line above so that a floating window keeps variant 1 even if its other flags
  // ask for 0.
  if (style & kWindowFloating) window.variant = 1;

  ScreenRect rect = clientRect;
  // With a 1-pixel border and a 20-pixel caption, the client area (10, 40)-(110, 90) becomes (9,
  // 19)-(111, 91), so cx is 102 and cy is 72.
  WindowAddPaneRect(window, &rect);
  const int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
  const detail::SystemStyle system = detail::TranslateStyle(style);

  // Has to precede creation, since the system sends the new window messages before the creating
  // call returns and before window.handle is set.
  detail::SetWindowBeingCreated(&window);
  // The current document's frame waited off-screen for its first window.
  if (Document* current = CurrentDocument()) DocumentRestoreFrame(*current);
  const w16::HWND owner = CurrentFrameWindow();
  w16::HWND made{};
  if (IsNonMdiWindow(style) || (style & kWindowAlert)) {
    made = w16::CreateWindowEx(system.exStyle, kWindoidClass, title, system.style, x, y, cx, cy, owner,
                               w16::HMENU{}, w16::HINSTANCE{}, nullptr);
  } else {
    // An MDI child is made by asking the client window for it. Without a client the handle stays
    // null, and the object lives on without a native window.
    w16::MDICREATESTRUCT create{kWindowClass, title, w16::HINSTANCE{}, x, y, cx, cy, system.style, 0};
    const w16::HWND client = CurrentMdiClient();
    if (!w16::IsNull(client))
      made = w16::HWND{static_cast<w16::WORD>(
          w16::SendMessage(client, w16::WM_MDICREATE, 0, reinterpret_cast<w16::LPARAM>(&create)))};
  }
  window.handle = made;
  // A window that could not be made must not disable the others, or the task would be blocked with
  // no dialog to dismiss.
  if (!w16::IsNull(made) && DisablesOthers(style)) DisableOthers(window);
  // A list that is already there is kept; if memory runs out, menus stays null.
  if (!window.menus) window.menus = new (std::nothrow) OwnerMenuList;
}

// Takes the window apart from the inside out: panes, menus, native window, link to the document,
// and last the object itself. The caller's pointer is invalid afterwards.
void WindowDestroy(Window* window) {
  if (!window) return;
  // Done while the native window still exists: as it goes, the system passes activation on, and a
  // disabled window cannot receive it.
  if (DisablesOthers(window->style)) detail::EnableOthers(*window);
  // RemovePane shortens the list, so index 0 is the next pane each time. It also still uses the
  // pane, so it must run before Destroy.
  while (WindowPaneCount(*window) > 0) {
    Pane* pane = WindowPaneAt(*window, 0);
    RemovePane(*window, pane);
    pane->Destroy();
  }
  delete window->panes;
  window->panes = nullptr;
  // The document hears of this while the window is still linked to it and has its handle, but its
  // panes are already gone.
  if (window->document) window->document->WindowChanged(window, kWindowDestroyed);
  delete window->menus;
  window->menus = nullptr;
  if (!w16::IsNull(window->handle)) {
    // An MDI child leaves through its client, which activates the next one.
    if (!IsNonMdiWindow(window->style) && !(window->style & kWindowAlert) && IsMdiChildHandle(window->handle))
      w16::SendMessage(w16::GetParent(window->handle), w16::WM_MDIDESTROY, w16::HandleWord(window->handle), 0);
    else
      w16::DestroyWindow(window->handle);
  }
  window->handle = w16::HWND{};
  if (window->document) DocumentRemoveWindow(*window->document, window);
  // Otherwise the global would keep pointing at freed memory.
  if (WindowBeingCreated() == window) detail::SetWindowBeingCreated(nullptr);
  delete window;
}

void CloseWindow(Window* window) {
  if (!window) return;
  const w16::HWND client = CurrentMdiClient();
  // Copied now because the kCloseDestroys case deletes the window; after the switch only client
  // and handle may be used.
  const w16::HWND handle = window->handle;
  const bool wasActive = !w16::IsNull(handle) && ActiveMdiChild(client) == handle;
  PostAppMessage(kCodeRebuildMenuBar);
  // Closing the last visible document window closes the document, after the
  // save question; a floating palette or a pop-up is none of them.
  Document* document = window->document;
  const bool popUp = (window->style & (kWindowPopUp | kWindowModal)) != 0;
  const bool lastNormal =
      document && !popUp && IsNormalWindow(*window) && DocumentVisibleWindowCount(*document) == 1;
  // Tested before the switch, so it overrides closeMode. With two visible normal windows set to
  // kCloseHides, closing the first hides it, and closing the second goes to the document's save
  // question.
  if (document && (lastNormal || window->closeMode == kCloseDocument)) {
    DocumentCloseIfSaved(document);
    return;
  }
  switch (window->closeMode) {
    case kCloseHides: window->Hide(); break;
    case kCloseDestroys:
      // The other windows are enabled before this one is hidden, so that one of them can take the
      // activation. WindowDestroy repeats the call without harm.
      if (DisablesOthers(window->style)) detail::EnableOthers(*window);
      window->Hide();
      WindowDestroy(window);
      break;
    default: break;  // closing the document: above
  }
  // Closing a window that was not the active MDI child leaves the activation where it is.
  if (!wasActive) return;
  const w16::HWND now = ActiveMdiChild(client);
  // A hidden MDI child can remain the client's active one, so the client is asked to move on to
  // the next. If another child is active already, that one is brought to the front.
  if (now == handle) {
    w16::SendMessage(client, w16::WM_MDINEXT, w16::HandleWord(handle), 0);
  } else if (Window* other = WindowFromHandle(now)) {
    BringWindowToFront(*other);
  }
}

std::int32_t WindowPaneCount(const Window& window) { return window.panes ? window.panes->ArrayCount() : 0; }

Pane* WindowPaneAt(const Window& window, std::int32_t index) {
  return PointerAt<Pane>(window.panes, index);
}

void AddPane(Window& window, Pane* pane) {
  if (!pane) return;
  if (!window.panes) window.panes = new DynamicArray(0, sizeof(Pane*), kPaneListGrowStep);
  // The list takes the pane before its window is made, so that no pane has a
  // window its window does not list.
  if (ArrayReserve(*window.panes, 1) != kArrayOk) return;
  PaneCreateWindow(*pane, window);
  static_cast<void>(window.panes->ArrayAppend(&pane));  // the room was taken above
  // The pane's child window takes over the window's state, so a pane added while a modal window is
  // open does not accept input.
  if (!w16::IsNull(pane->childWindow))
    w16::EnableWindow(pane->childWindow, WindowIsEnabled(window) ? w16::TRUE : w16::FALSE);
  if (!w16::IsNull(window.handle)) w16::InvalidateRect(window.handle, nullptr, w16::TRUE);
  PaneRestoreVScroll(*pane);
}

// Unlinks the pane and destroys its native window, but not the Pane object, which remains the
// caller's to destroy. A pane that is not in the list is left alone.
void RemovePane(Window& window, Pane* pane) {
  if (!window.panes || !pane) return;
  const std::int32_t index = window.panes->ArrayIndexOf(&pane);
  if (index < 0) return;
  // The scroll state is saved while the pane's window still exists; AddPane restores it if the
  // pane is added again.
  PaneSaveVScroll(*pane);
  PaneDestroyWindow(*pane);
  static_cast<void>(window.panes->ArrayRemoveAt(index));  // a found index is in range
  // These extra pointers must be cleared too, or they would dangle once the caller destroys the
  // pane.
  if (window.firstPane == pane) window.firstPane = nullptr;
  if (window.secondPane == pane) window.secondPane = nullptr;
  if (!w16::IsNull(window.handle)) w16::InvalidateRect(window.handle, nullptr, w16::TRUE);
}

// The point is in the window's client coordinates. Where panes overlap, the one earliest in the
// list wins.
Pane* PaneAtPoint(const Window& window, ScreenPoint point) {
  if (w16::IsNull(window.handle)) return nullptr;
  w16::RECT client{};
  w16::GetClientRect(window.handle, &client);
  if (!w16::PtInRect(&client, w16::POINT{point.x, point.y})) return nullptr;
  for (std::int32_t i = 0; i < WindowPaneCount(window); ++i) {
    Pane* pane = WindowPaneAt(window, i);
    // The content rectangle is relative to the pane's frame: with frame.left at 100, a point at x
    // 130 is tested there as x 30.
    const ScreenPoint inPane{Short(point.x - pane->frame.left), Short(point.y - pane->frame.top)};
    if (PointInRect(point, pane->frame) && PointInRect(inPane, pane->content)) return pane;
  }
  return nullptr;
}

void WindowSetTitle(Window& window, const char* text) {
  if (w16::IsNull(window.handle)) return;
  w16::SetWindowText(window.handle, text);
  if (!(window.style & (kWindowPopUp | kWindowModal)) && WindowIsVisible(window))
    PostAppMessage(kCodeRebuildMenuBar);
}

// The buffer must have room for kTitleBuffer, that is 256, characters including the terminator.
// Without a native window it receives an empty string.
void WindowText(const Window& window, char* buffer) {
  buffer[0] = '\0';
  if (!w16::IsNull(window.handle)) w16::GetWindowText(window.handle, buffer, kTitleBuffer);
}

// Grows a client rectangle to the outer window rectangle; no pane is involved.
// WindowRemoveFrameRect is the exact inverse, as both take their metrics from the same style word.
void WindowAddPaneRect(const Window& window, ScreenRect* rect) {
  const FrameMetrics m = MetricsFor(window.style);
  *rect = {Short(rect->left - m.x), Short(rect->top - m.y - m.caption), Short(rect->right + m.x),
           Short(rect->bottom + m.y)};
}

void WindowRemoveFrameRect(const Window& window, ScreenRect* rect) {
  const FrameMetrics m = MetricsFor(window.style);
  *rect = {Short(rect->left + m.x), Short(rect->top + m.y + m.caption), Short(rect->right - m.x),
           Short(rect->bottom - m.y)};
}

// Takes a client rectangle in screen coordinates. The frame is added before clamping because the
// limits are outer sizes.
void MoveWindowClamped(Window& window, const ScreenRect& clientRect) {
  if (w16::IsNull(window.handle)) return;
  ScreenRect rect = clientRect;
  WindowAddPaneRect(window, &rect);
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // The minimum is applied first, so the maximum wins if the two conflict. With limits 120 and
  // 400, a width of 102 becomes 120.
  width = std::min(std::max(width, static_cast<int>(window.minTrack.width)), static_cast<int>(window.maxTrack.width));
  height =
      std::min(std::max(height, static_cast<int>(window.minTrack.height)), static_cast<int>(window.maxTrack.height));
  // Only children (MDI children) lie relative to a parent; an owned pop-up's
  // GetParent is its owner, which must not shift it.
  w16::POINT origin{rect.left, rect.top};
  if (IsMdiChildHandle(window.handle)) w16::ScreenToClient(w16::GetParent(window.handle), &origin);
  w16::MoveWindow(window.handle, origin.x, origin.y, width, height, w16::TRUE);
  window.positioned = 1;
}

// GetClientRect puts the left and top at 0, so right and bottom are the size and are added to the
// origin on the screen. Without a native window the result is all zeros.
void WindowContentRectOnScreen(const Window& window, ScreenRect* out) {
  w16::RECT r{0, 0, 0, 0};
  w16::POINT origin{0, 0};
  if (!w16::IsNull(window.handle)) {
    w16::GetClientRect(window.handle, &r);
    w16::ClientToScreen(window.handle, &origin);
  }
  *out = {Short(origin.x), Short(origin.y), Short(origin.x + r.right), Short(origin.y + r.bottom)};
}

// Does nothing for a window already on screen, not even activate it; BringWindowToFront covers
// that case.
void WindowShow(Window& window) {
  if (w16::IsNull(window.handle) || WindowIsVisible(window)) return;
  w16::ShowWindow(window.handle, w16::SW_SHOW);
  w16::InvalidateRect(window.handle, nullptr, w16::TRUE);
  if (IsMdiChildHandle(window.handle))
    w16::SendMessage(w16::GetParent(window.handle), w16::WM_MDIACTIVATE, w16::HandleWord(window.handle), 0);
  detail::ActivatePanes(window);
}

void WindowHide(Window& window) {
  if (!w16::IsNull(window.handle)) w16::ShowWindow(window.handle, w16::SW_HIDE);
}

void BringWindowToFront(Window& window) {
  if (w16::IsNull(window.handle)) return;
  // Showing activates the window's panes and asks for the menu bar rebuild, so the steps below are
  // for windows already visible.
  if (!WindowIsVisible(window)) {
    window.Show();
    return;
  }
  if (IsMdiChildHandle(window.handle))
    w16::SendMessage(w16::GetParent(window.handle), w16::WM_MDIACTIVATE, w16::HandleWord(window.handle), 0);
  w16::BringWindowToTop(window.handle);
  PostAppMessage(kCodeRebuildMenuBar);
  window.positioned = 1;
}

bool WindowIsVisible(const Window& window) {
  return !w16::IsNull(window.handle) && w16::IsWindowVisible(window.handle);
}
bool WindowIsEnabled(const Window& window) {
  return !w16::IsNull(window.handle) && w16::IsWindowEnabled(window.handle);
}
w16::HWND WindowHandle(const Window& window) { return window.handle; }

Window* ActiveDocumentWindow() {
  const w16::HWND client = CurrentMdiClient();
  const w16::HWND active = ActiveMdiChild(client);
  // Accepts the handle only if it is a direct child of this client, before looking up its Window
  // object.
  if (w16::IsNull(active) || w16::GetParent(active) != client) return nullptr;
  return WindowFromHandle(active);
}

std::int32_t WindowHandleAppMessage(Window& window, std::int32_t code, std::int32_t extra) {
  // Closing works even on a locked window. It may delete the window, so the function returns
  // without touching it again.
  if (code == kCodeEndLoop) {
    CloseWindow(&window);
    return 1;
  }
  if (window.lockWord != 0) return 0;
  // Panes receive the window command under a code of their own; other codes pass through
  // unchanged.
  const std::int32_t paneCode = code == kCodeWindowCommand ? kCodePaneWindowCommand : code;
  for (std::int32_t i = 0; i < WindowPaneCount(window); ++i) {
    const std::int32_t result = WindowPaneAt(window, i)->Command(paneCode, extra);
    // The first pane that answers with a non-zero result ends the search, so the order of the list
    // decides who handles a code.
    if (result != 0) return result;
  }
  return 0;
}

w16::BOOL ENUMWINDOWSPROC(w16::HWND hwnd, w16::LPARAM value) {
  const w16::HWND skip{w16::LOWORD(value)};
  if (hwnd != skip) w16::EnableWindow(hwnd, w16::HIWORD(value) != 0 ? w16::TRUE : w16::FALSE);
  // A true result keeps the enumeration going; false would leave the remaining windows unchanged.
  return w16::TRUE;
}

}  // namespace qc
