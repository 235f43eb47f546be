// Window: one top-level window of the program inside a document: an MDI
// child of the frame, a floating palette or a pop-up (dialogs, the progress
// window, pop-up item panes). It owns its system window and its panes,
// translates the program's style flags into system styles, keeps its size
// limits, routes keys and commands to its panes and makes the rest of the
// program modal while a modal pop-up exists.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/graphics_port.h"
#include "framework/short_types.h"
#include "w16/user.h"

namespace qc {

class Document;
class OwnerMenuList;
class Pane;

// The program's style flags.
inline constexpr std::uint16_t kWindowCaption = 0x001;
inline constexpr std::uint16_t kWindowSizable = 0x002;
inline constexpr std::uint16_t kWindowSystemMenu = 0x004;
inline constexpr std::uint16_t kWindowFloating = 0x008;
inline constexpr std::uint16_t kWindowPopUp = 0x010;  // a dialog: the loop treats it as one
inline constexpr std::uint16_t kWindowVariant0 = 0x020;
inline constexpr std::uint16_t kWindowModal = 0x040;
inline constexpr std::uint16_t kWindowPositioned = 0x100;
inline constexpr std::uint16_t kWindowAlert = 0x200;
inline constexpr std::uint16_t kWindowPlainPopUp = 0x400;
inline constexpr std::uint16_t kWindowZoom = 0x800;

// The styles in use.
inline constexpr std::uint16_t kDocumentWindowStyle = 0x0807;
inline constexpr std::uint16_t kPaletteStyle = 0x000D;
inline constexpr std::uint16_t kDialogStyle = 0x0011;
inline constexpr std::uint16_t kPopUpPaneStyle = 0x0040;

// Close modes: what the close box does.
inline constexpr std::int16_t kCloseDocument = 0;
inline constexpr std::int16_t kCloseHides = 1;
inline constexpr std::int16_t kCloseDestroys = 2;

struct ShortSize {
  std::int16_t width;
  std::int16_t height;
};

class Window : public GraphicsPort {
 public:
  Window();
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The client rectangle of the system window; empty without one.
  void GetBounds(ScreenRect* bounds) override;
  // A DC of the window (focused for drawing); released by ReleasePortDC.
  w16::HDC GetPortDC(ScreenRect* bounds) override;
  void ReleasePortDC(w16::HDC dc) override;
  virtual void Show();
  virtual void Hide();

  // Pane slots the window contents remember; cleared when that pane leaves.
  Pane* firstPane = nullptr;
  w16::HWND handle{};
  Pane* secondPane = nullptr;
  std::int16_t shownBeforeDeactivation = 0;
  std::int16_t sizable = 0;
  std::int16_t zoom = 0;
  // Window sizes (client sizes grown by the frame at creation).
  ShortSize minTrack{};
  ShortSize maxTrack{};
  ShortSize collapse{};
  DynamicArray* panes = nullptr;  // Pane pointers, made by the first AddPane
  std::int16_t lockWord = 0;      // while set: no keys, commands or activation reach the panes
  std::uint16_t style = 0;
  std::int16_t closeMode = 0;
  std::int16_t positioned = 0;
  std::int16_t variant = 1;
  std::int32_t reserved = 0;
  Document* document = nullptr;  // set when the document adds the window
  OwnerMenuList* menus = nullptr;  // the menus the window adds to the bar while active
};

// Whether the style makes a window modal for the rest of the task, and
// whether it gives the activation back to the frame.
bool DisablesOthers(std::uint16_t style);
bool GivesActivationBack(std::uint16_t style);
bool IsNonMdiWindow(std::uint16_t style);

void WindowCreate(Window& window, const ScreenRect& clientRect, const char* title, ShortSize minimum,
                  ShortSize maximum, ShortSize collapseSize, std::uint16_t style, std::int16_t closeMode);
// Destroys the panes, the system window and the object.
void WindowDestroy(Window* window);
// The user's close request (close box, WM_CLOSE, command 13).
void CloseWindow(Window* window);

void AddPane(Window& window, Pane* pane);
void RemovePane(Window& window, Pane* pane);
std::int32_t WindowPaneCount(const Window& window);
Pane* WindowPaneAt(const Window& window, std::int32_t index);
// The pane under a point of the client area, or null.
Pane* PaneAtPoint(const Window& window, ScreenPoint point);

void WindowSetTitle(Window& window, const char* text);
// At most 256 characters with the terminator.
void WindowText(const Window& window, char* buffer);

// Client and window rectangles for the window's style; they agree with the
// platform's frames.
void WindowAddPaneRect(const Window& window, ScreenRect* rect);
void WindowRemoveFrameRect(const Window& window, ScreenRect* rect);
// Moves the window so that its client area is `rect` (screen coordinates),
// within its track sizes.
void MoveWindowClamped(Window& window, const ScreenRect& rect);
// The client area in screen coordinates.
void WindowContentRectOnScreen(const Window& window, ScreenRect* out);

void WindowShow(Window& window);
void WindowHide(Window& window);
void BringWindowToFront(Window& window);
bool WindowIsVisible(const Window& window);
bool WindowIsEnabled(const Window& window);
w16::HWND WindowHandle(const Window& window);
// The Window of the current document's active MDI child, or null.
Window* ActiveDocumentWindow();
// The program object of a window of this module's classes, or null.
Window* WindowFromHandle(w16::HWND hwnd);

// The window's share of message 1124: code 13 closes it, every other code is
// offered to the panes in order. Nonzero when handled.
std::int32_t WindowHandleAppMessage(Window& window, std::int32_t code, std::int32_t extra);

// The process-wide window under creation and the freeze flag that keeps
// floating windows in place while the progress window pumps.
Window* WindowBeingCreated();
void SetFloatingWindowsFrozen(bool frozen);

w16::LRESULT WNDPROC(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);
w16::LRESULT WINDOIDPROC(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);
w16::BOOL ENUMWINDOWSPROC(w16::HWND hwnd, w16::LPARAM lParam);

}  // namespace qc
