// The window procedures of MDI children and of floating windows and pop-ups,
// sharing one dispatcher; -1 from it means default processing.
#include <cstring>

#include "framework/dialog_item.h"
#include "framework/document.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/screen_services.h"
#include "framework/window.h"
#include "framework/window_classes.h"
#include "window_internal.h"

namespace qc {
namespace {

constexpr w16::LRESULT kDefault = -1;
constexpr int kClassNameBuffer = 33;
// Where a pane is told the mouse went when it moved onto the window itself.
constexpr ScreenPoint kMouseOnWindow{-1, -1};
constexpr w16::UINT kFrozenFlags = w16::SWP_NOSIZE | w16::SWP_NOMOVE | w16::SWP_NOZORDER | w16::SWP_NOOWNERZORDER;

void OnWindowSized(Window& window, w16::HWND hwnd, w16::LPARAM size) {
  const int width = w16::LOWORD(size), height = w16::HIWORD(size);
  const std::int16_t collapse = (width < window.collapse.width || height < window.collapse.height) ? 1 : 0;
  for (std::int32_t i = 0; i < WindowPaneCount(window); ++i) PaneMove(*WindowPaneAt(window, i), collapse);
  w16::UpdateWindow(hwnd);
}

// Keys go to the panes in order until one takes the key; the whole key word
// is passed, since the menus' Del key is 0x200.
w16::LRESULT WindowOfferKey(Window& window, std::uint16_t key) {
  if (window.lockWord != 0) return 0;
  const std::int32_t state = MouseButtonState();
  for (std::int32_t i = 0; i < WindowPaneCount(window); ++i)
    if (WindowPaneAt(window, i)->Key(key, state) != 0) return 1;
  return 0;
}

// The keyboard focus is in an edit field of this window, or in one of its
// panes that took it on a press: the window keeps the activation, which the
// focus cannot leave, while the user types there.
bool TypingIntoWindow(const Window& window) {
  const w16::HWND focus = w16::GetFocus();
  if (w16::IsNull(focus)) return false;
  if (const EditTextItem* field = EditItemOfField(focus)) return field->owner && field->owner->window == &window;
  for (std::int32_t i = 0; i < WindowPaneCount(window); ++i)
    if (WindowPaneAt(window, i)->childWindow == focus) return true;
  return false;
}

w16::LRESULT DispatchWindowMessage(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  Window* window = WindowFromHandle(hwnd);
  if (!window) window = WindowBeingCreated();
  if (!window) return kDefault;
  switch (message) {
    case w16::WM_CREATE:
      w16::SetWindowLong(hwnd, 0, reinterpret_cast<std::intptr_t>(window));
      window->handle = hwnd;
      if (GivesActivationBack(window->style)) w16::PostMessage(hwnd, kGiveActivationBack, 0, 0);
      return 0;
    case w16::WM_SIZE: OnWindowSized(*window, hwnd, lParam); return kDefault;
    case w16::WM_ACTIVATE:
      if (wParam != w16::WA_INACTIVE && GivesActivationBack(window->style))
        w16::PostMessage(hwnd, kGiveActivationBack, 0, 0);
      return kDefault;
    case w16::WM_CLOSE:
      w16::SendMessage(hwnd, w16::WM_SYSCOMMAND, w16::SC_RESTORE, 0);
      CloseWindow(window);
      return 0;
    case w16::WM_ERASEBKGND: return 0;
    case w16::WM_ACTIVATEAPP:
      if (window->style & kWindowFloating) {
        if (wParam == 0) {
          window->shownBeforeDeactivation = w16::IsWindowVisible(hwnd) ? 1 : 0;
          w16::ShowWindow(hwnd, w16::SW_HIDE);
        } else if (window->shownBeforeDeactivation) {
          w16::ShowWindow(hwnd, w16::SW_RESTORE);
        }
      }
      return kDefault;
    case w16::WM_GETMINMAXINFO:
      if (!(window->style & kWindowPopUp)) {
        auto* info = reinterpret_cast<w16::MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {window->minTrack.width, window->minTrack.height};
        info->ptMaxTrackSize = {window->maxTrack.width, window->maxTrack.height};
      }
      return kDefault;
    case w16::WM_NCHITTEST: PaneTellHoverMouseLeft(kMouseOnWindow, nullptr); return kDefault;
    case w16::WM_KEYDOWN: return WindowOfferKey(*window, wParam);
    case w16::WM_MOUSEMOVE: w16::SetCursor(w16::LoadCursor(w16::HINSTANCE{}, w16::IDC_ARROW)); return 0;
    case w16::WM_PARENTNOTIFY: return 0;
    case w16::WM_MDIACTIVATE:
      if (w16::IsWindowVisible(hwnd)) {
        if (wParam) detail::ActivatePanes(*window);
        else detail::DeactivatePanes(*window);
        // The document keeps its windows in the order they were activated.
        if (window->document) window->document->WindowChanged(window, wParam ? kWindowActivated : kWindowDeactivated);
      }
      return 0;
    case kGiveActivationBack: {
      // With no frame current, as when the frame in front closed and the
      // palette was next in line, its owner's frame takes it back.
      w16::HWND frame = CurrentFrameWindow();
      if (w16::IsNull(frame)) frame = w16::GetParent(hwnd);
      if (GivesActivationBack(window->style) && w16::GetActiveWindow() == hwnd && !w16::IsNull(frame) &&
          !TypingIntoWindow(*window))
        w16::SetActiveWindow(frame);
      return 0;
    }
    default: return kDefault;
  }
}

}  // namespace

Window* WindowFromHandle(w16::HWND hwnd) {
  if (w16::IsNull(hwnd)) return nullptr;
  char name[kClassNameBuffer] = {};
  w16::GetClassName(hwnd, name, kClassNameBuffer);
  if (std::strcmp(name, kWindowClass) != 0 && std::strcmp(name, kWindoidClass) != 0) return nullptr;
  return reinterpret_cast<Window*>(w16::GetWindowLong(hwnd, 0));
}

w16::LRESULT WNDPROC(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  const w16::LRESULT result = DispatchWindowMessage(hwnd, message, wParam, lParam);
  return result == kDefault ? w16::DefMDIChildProc(hwnd, message, wParam, lParam) : result;
}

w16::LRESULT WINDOIDPROC(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  if (message == w16::WM_WINDOWPOSCHANGING && detail::FloatingWindowsFrozen())
    reinterpret_cast<w16::WINDOWPOS*>(lParam)->flags |= kFrozenFlags;
  const w16::LRESULT result = DispatchWindowMessage(hwnd, message, wParam, lParam);
  return result == kDefault ? w16::DefWindowProc(hwnd, message, wParam, lParam) : result;
}

}  // namespace qc
