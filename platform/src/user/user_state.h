// The window manager's state: classes, window records, the tree and z-order,
// activation, focus, capture, the queue and the input stream. One instance,
// reset by the harness between tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "gdi/region_data.h"
#include "handle_table.h"
#include "w16/user.h"

namespace w16::detail {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbWndExtra = 0;
  HINSTANCE instance{};
  HICON icon{};
  HCURSOR cursor{};         // the shape shown now
  HCURSOR programCursor{};  // the shape the program last set
  HBRUSH background{};
  bool transient = false;  // the layer's menu windows: not task windows
};

// The layer's own controls keep their state with their window.
struct ControlState {
  virtual ~ControlState() = default;
};

struct Window {
  HWND self{};
  const WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent{};  // children only
  HWND owner{};   // top-level windows only
  WORD id = 0;    // child id
  HINSTANCE instance{};
  std::vector<HWND> children;  // z-order, top first
  // Both rectangles in the parent's client coordinates (screen for top-level).
  RECT rect{};
  RECT client{};
  RECT restoreRect{};  // while minimised or maximised
  std::string text;
  std::vector<std::intptr_t> extra;  // one pointer-sized value per 4-byte slot
  std::unique_ptr<ControlState> control;
  bool hiddenByOwnerMinimise = false;
  // What needs painting, in client coordinates, and whether it is to be erased.
  RegionData update;
  bool eraseNeeded = false;
  // Lifetime: a destroyed window keeps its record until the outermost
  // procedure call on it has returned.
  int callDepth = 0;
  bool destroying = false;  // WM_DESTROY sent; no longer part of the tree
  bool destroyed = false;   // WM_NCDESTROY sent; the handle answers nothing

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsVisibleFlag() const { return (style & WS_VISIBLE) != 0; }
  bool IsDisabledFlag() const { return (style & WS_DISABLED) != 0; }
};

// One event of the input stream, as the backend delivers it.
struct InputEvent {
  enum class Kind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp };
  Kind kind = Kind::MouseMove;
  POINT pt{};      // screen position of the pointer
  int button = 0;  // 0 left, 1 right, 2 middle
  WORD vk = 0;
  WORD scan = 0;
  std::string chars;  // characters in the program's code page that came with a key press
  DWORD time = 0;
};

// What the message log sees (the harness records chosen windows).
struct LoggedMessage {
  enum class Kind { Sent, Posted, Dispatched };
  Kind kind;
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  int depth;  // procedure-call nesting depth at the time
};

struct KeyRecord {
  UINT message = 0;
  DWORD time = 0;
  LPARAM lParam = 0;
  WORD vk = 0;
  bool ctrl = false;
  std::string chars;
};

struct InternalTimer {
  unsigned id;
  DWORD interval;
  DWORD due;
  std::function<void()> callback;
};

struct UserState {
  HandleTable<Window> windows{kWindowHandles};
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::vector<HWND> topLevel;  // z-order, top first

  HWND active{};
  HWND focus{};
  HWND capture{};
  HWND activeWhenAppLost{};
  bool appActive = true;
  // Document frames fill the screen with their caption and borders outside it.
  bool frameFill = false;
  HWND hidingForDestroy{};  // the window DestroyWindow is hiding

  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  // The session ended without a question: GetMessage answers WM_QUIT.
  bool ending = false;
  std::deque<InputEvent> input;
  UINT newQueueBits = 0;  // QS_ kinds added since the last look

  BYTE keyState[256] = {};
  POINT pointer{};       // latest position the backend delivered
  POINT lastDelivered{};  // position of the last mouse event put in the stream
  KeyRecord lastKey;      // the key press last taken out, for TranslateMessage

  // Double-click detection: the last press taken out.
  HWND lastPressWindow{};
  int lastPressButton = -1;
  DWORD lastPressTime = 0;
  POINT lastPressPoint{};

  HCURSOR cursor{};         // the shape shown now
  HCURSOR programCursor{};  // the shape the program last set
  HWND caretWindow{};
  // Window and paint DCs with their window (for WM_PALETTECHANGED's wParam);
  // an entry goes stale when its DC is deleted and is replaced when the
  // value is given out again.
  std::vector<std::pair<HDC, HWND>> dcWindows;
  // The part of the screen that no window covers and that has been filled
  // with the background colour.
  RegionData backgroundPainted;

  std::vector<InternalTimer> timers;  // the layer's own (internal_timers.h)
  unsigned lastTimerId = 0;

  int callDepth = 0;
  std::function<void(const LoggedMessage&)> messageLog;
  // Failure injection: the n-th CreateWindow of this class from now fails.
  std::string failClassName;
  unsigned failCountdown = 0;
};

UserState& User();
// Forgets every window, class and queued message (harness sessions).
void ResetUser();

// The record of a live window, or null for 0, a stale or a destroyed handle.
Window* LiveWindow(HWND h);

// Sends a message through the window's procedure, keeping its record alive
// for the duration; 0 for a dead window.
LRESULT Send(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
// The same, logged as `kind` (DispatchMessage's calls).
LRESULT Call(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, LoggedMessage::Kind kind);

// The queue's parts.
bool InRange(UINT message, UINT first, UINT last);  // 0, 0 is every message
// The first input event that becomes a matching message; with `remove` it is
// taken out and the key state, cursor and double-click state advance.
bool TakeInput(MSG* out, HWND hwnd, UINT first, UINT last, bool remove);
UINT QueueKind(const InputEvent& e);  // its QS_ bit
// DefWindowProc's WM_NCHITTEST answer from the window's geometry.
LRESULT DefaultHitTest(const Window& w, POINT screenPt);
void SetCursorInternal(HCURSOR cursor);
// The first window that needs painting, in painting order (0: none).
HWND WindowNeedingPaint(HWND filter);
LRESULT DefaultPaint(HWND h);                // WM_PAINT: validates
LRESULT EraseBackground(HWND h, HDC dc);     // WM_ERASEBKGND: the class brush

// Geometry.
RECT ScreenRect(const Window& w);
RECT ScreenClientRect(const Window& w);
POINT ClientOrigin(const Window& w);  // client origin in screen coordinates
RECT NonClientInsets(DWORD style, DWORD exStyle);  // left, top, right, bottom widths
HWND TopLevelOf(HWND h);
bool IsAncestorOrSelf(HWND ancestor, HWND h);
bool IsVisibleChain(const Window& w);  // WS_VISIBLE on the window and all its ancestors
bool IsEnabledChain(const Window& w);
int ScreenWidth();
int ScreenHeight();
const WindowClass* FindClass(LPCSTR name);  // also the layer's control classes
MINMAXINFO DefaultMinMaxInfo(const Window& w);

// Window manager operations shared between the files of USER.
// Frame-fill mode: unowned top-level windows with a caption and a sizing
// border are document frames, whose rectangle is always the fill rectangle.
bool FillsScreen(const Window& w);
RECT FrameFillRect(const Window& w);
// After a screen resize: the document frames take the new fill rectangle.
void RefillFrames();
BOOL SetWindowPosInternal(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags);
void ActivateWindow(HWND h, WPARAM how);
// Activates the owner of `leaving` when it is visible and enabled, else the
// top-most visible, enabled top-level window, else none; with skipOwned the
// windows owned by `leaving` (about to be destroyed with it) are passed over.
void ActivateFallback(HWND leaving, bool skipOwned);
bool IsOwnedBy(HWND h, HWND owner);  // transitively
void ForgetWindowState(HWND h);
// Painting's part in moves, shows, hides and z-order changes: the visible
// regions before a change, and afterwards the invalidation of what became
// visible (all of the changed window and its descendants when it moved or
// changed size, what of them could not be carried along with their pixels)
// and the filling of uncovered screen background.
struct VisibilitySnapshot {
  struct Entry {
    HWND hwnd;
    RegionData visible;
    RegionData visibleWhole;  // of the whole window rectangle
    bool shown;    // WS_VISIBLE on it and its ancestors
    POINT origin;  // of the client area, on the screen
  };
  std::vector<Entry> windows;
};
VisibilitySnapshot TakeVisibility();
void InvalidateUncovered(const VisibilitySnapshot& before, HWND changed, bool movedOrSized);
// GDI's call after a realization changed the system palette: every top-level
// window gets WM_PALETTECHANGED naming the window of that DC.
void BroadcastPaletteChanged(HDC realizedOn);
// After the screen changed size: every window is painted again and the
// background filled.
void ScreenResized();
// The visible part of a window's client area (or of its whole rectangle),
// in screen coordinates.
RegionData VisibleRegion(const Window& w, bool wholeWindow = false);
// Forgets the key and button state (lost host focus).
void ClearInputState();

// Input and queue entry points for backends and the harness.
void DeliverInput(InputEvent event);
void DeliverAppActivation(bool active);
// Session end: WM_QUERYENDSESSION to each top-level window from the top, then
// WM_ENDSESSION; posts WM_QUIT (0) when all agreed. Returns whether they did.
bool RunSessionEnd();
// The session ends with no question (the display is gone, or the process was
// told to end): nothing stays held (key and button state cleared, the capture
// cancelled), WM_QUIT is posted and WM_ENDSESSION (TRUE) sent to each
// top-level window; from then on every GetMessage that takes WM_QUIT answers
// it at once, so that every loop, nested or not, ends.
void EndSessionNow();

}  // namespace w16::detail
