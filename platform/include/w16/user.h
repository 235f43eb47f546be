// USER: window classes and windows, the message queue, input, capture,
// cursors, painting, system metrics and colours.
#pragma once

#include "w16/types.h"

namespace w16 {

// ---------------------------------------------------------------- classes

inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;

// The caller fills this in and passes its address to RegisterClass; windows are then created by
// lpszClassName.
struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // HBRUSH is a scoped enum, so a colour index needs an explicit conversion:
  // HandleFromWord<HBRUSH>(COLOR_WINDOW + 1) gives the word 6. The added 1 keeps COLOR_SCROLLBAR,
  // whose index is 0, apart from the null brush.
  HBRUSH hbrBackground;  // a brush, or a system colour index + 1
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

ATOM RegisterClass(const WNDCLASS* wc);
int GetClassName(HWND hwnd, LPSTR buf, int size);

// ---------------------------------------------------------------- styles

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The top bit of the 32-bit style word. Keep styles in the unsigned DWORD: held in a LONG, a
// popup's style is negative and widens with its high bits set.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
// Two bits at once, WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000). Test for a caption with
// (style & WS_CAPTION) == WS_CAPTION; a plain non-zero test also succeeds for a window that only
// has WS_BORDER.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// WS_GROUP and WS_TABSTOP reuse the bits of WS_MINIMIZEBOX and WS_MAXIMIZEBOX. The bits mean group
// and tab stop on a child control and the caption boxes on a framed window, so check which kind of
// window it is before reading them.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// The sum of WS_CAPTION (0x00C00000), WS_SYSMENU (0x00080000), WS_THICKFRAME (0x00040000) and the
// two box bits (0x00030000). WS_OVERLAPPED adds nothing because it is 0, and for the same reason
// it cannot be tested with &.
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Extended styles are a separate word with its own bit values: they go in the exStyle argument of
// CreateWindowEx and are read with GWL_EXSTYLE, not mixed into the WS_ bits.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x0001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x0004;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x0010;


// ---------------------------------------------------------------- windows

struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  // The size and position fields run in the reverse order of the CreateWindow arguments: cy, cx,
  // y, x. Fill them by name, since a positional initialiser in call order would swap width with
  // height and x with y.
  int cy;
  int cx;
  int y;
  int x;
  DWORD style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

// What WM_GETMINMAXINFO points at in lParam. The window procedure edits it in place; in the size
// members x is a width and y a height, while ptMaxPosition is a real position.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// Carries the arguments of SetWindowPos to WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. Check
// flags before using the other fields: x and y mean nothing under SWP_NOMOVE, nor cx and cy under
// SWP_NOSIZE.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

// With WS_CHILD, hMenu carries the child id as its 16-bit word.
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menu, HINSTANCE instance, void* param);
// The extended style comes first; the remaining arguments keep the order of CreateWindow. A child
// id has to be wrapped as HandleFromWord<HMENU>(id) and is read back with HandleWord, so ids must
// fit in 16 bits.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);

// The indices are negative so that they stay apart from the byte offsets, counted from 0, into a
// window's cbWndExtra bytes.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
// Pointer-sized, like LPARAM, so that a pointer survives the trip; storing the result in a LONG
// would cut it on a 64-bit host. Convert to DWORD when the value is a style word.
std::intptr_t GetWindowLong(HWND hwnd, int index);
// Replaces the whole value. To change one style bit, read the word with GetWindowLong, alter the
// bit and write the result back, or the other styles are lost.
std::intptr_t SetWindowLong(HWND hwnd, int index, std::intptr_t value);

HWND GetParent(HWND hwnd);

BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buf, int size);
// The length leaves out the terminator, so a buffer for GetWindowText needs one byte more than
// this.
int GetWindowTextLength(HWND hwnd);

// ---------------------------------------------------------------- showing and placing

inline constexpr int SW_HIDE = 0;
// The SW_ values are alternatives, not bits, and must not be combined with |.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// HWND_TOP equals the null handle, so a null `after` in SetWindowPos asks for the top of the
// z-order, not for no change; pass SWP_NOZORDER to keep the order. Both values are markers for
// that argument only and name no window.
inline constexpr HWND HWND_TOP = HWND{0};
inline constexpr HWND HWND_BOTTOM = HWND{1};

// Most of these flags switch something off, so flags of 0 move, size and reorder the window
// together. To resize only, pass SWP_NOMOVE | SWP_NOZORDER, which is 0x0006, and add
// SWP_NOACTIVATE (0x0016 in all) to leave activation alone.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
// Asks for the frame to be worked out again, which is needed after changing frame styles with
// SetWindowLong.
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// The result follows the Windows convention of telling whether the window was visible before, so
// FALSE is not a failure.
BOOL ShowWindow(HWND hwnd, int cmd);
// Takes a width and a height, not the right and bottom edges. A RECT of {10, 20, 110, 70} becomes
// x 10, y 20, cx 100, cy 50.
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Converts the point in place. A RECT has to be converted corner by corner, with one call for
// left/top and one for right/bottom.
void ClientToScreen(HWND hwnd, POINT* pt);
void ScreenToClient(HWND hwnd, POINT* pt);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
// The right and bottom edges lie outside: {0, 0, 10, 10} contains (9, 9) but not (10, 10).
BOOL PtInRect(const RECT* rect, POINT pt);

// ---------------------------------------------------------------- activation and focus

HWND SetActiveWindow(HWND hwnd);
// Handles are scoped enums and do not convert to bool, so test the result with IsNull.
HWND GetActiveWindow();
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// WM_ACTIVATE codes. Only losing activation is 0, so a non-zero test covers activation both by
// mouse and by other means.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;

inline constexpr LRESULT MA_ACTIVATE = 1;

// ---------------------------------------------------------------- messages

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
// lParam packs the control's window in the low word and the CTLCOLOR_ type in the high word, as in
// MAKELPARAM(HandleWord(child), CTLCOLOR_EDIT); wParam is the DC's word.
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_WININICHANGE = 0x001A;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
// The non-client mouse messages run in the same order as the client ones from WM_MOUSEMOVE, so
// adding 0x0160 maps one to the other: WM_NCLBUTTONUP, 0x00A2, becomes WM_LBUTTONUP, 0x0202. Keep
// both runs aligned.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
// WM_KEYFIRST and WM_KEYLAST are bounds for the message filters of GetMessage and PeekMessage.
// WM_KEYFIRST has the value of WM_KEYDOWN, so a switch cannot list both as cases.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_KEYLAST = 0x0108;
// Uses the Win16 packing: wParam is the id alone, and for a control lParam holds its window in the
// low word and the notification code in the high word. WPARAM has only 16 bits, so the Win32
// layout would not fit.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
// Unpack the position with MAKEPOINT, which sign-extends each half. With the mouse captured, x can
// be negative: -5 travels as 0xFFFB and comes back as -5, whereas LOWORD alone would give 65531.
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSELAST = 0x0209;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
inline constexpr UINT WM_PALETTECHANGED = 0x0311;
// The program's private messages start here, as WM_USER + n, clear of the system's numbers.
inline constexpr UINT WM_USER = 0x0400;

// WM_SIZE types.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND codes (the low 4 bits are reserved).
inline constexpr WPARAM SC_SIZE = 0xF000;
// Mask before comparing: (wParam & 0xFFF0) == SC_MOVE also matches 0xF012, which a direct
// comparison misses.
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_PREVWINDOW = 0xF050;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// WM_NCHITTEST answers.
inline constexpr LRESULT HTERROR = -2;
// HTERROR and HTTRANSPARENT are negative and need the signed LRESULT; put in a WORD, -1 turns into
// 65535 and no longer compares equal.
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTGROWBOX = 4;
inline constexpr LRESULT HTMENU = 5;
inline constexpr LRESULT HTHSCROLL = 6;
inline constexpr LRESULT HTVSCROLL = 7;
inline constexpr LRESULT HTREDUCE = 8;
inline constexpr LRESULT HTZOOM = 9;
// The eight sizing edges and corners are consecutive, 10 to 17, so a range test from HTLEFT to
// HTBOTTOMRIGHT finds them. HTBORDER, 18, falls outside it.
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTBORDER = 18;

// WM_CTLCOLOR types (high word of lParam).
inline constexpr WORD CTLCOLOR_MSGBOX = 0;
inline constexpr WORD CTLCOLOR_EDIT = 1;
inline constexpr WORD CTLCOLOR_LISTBOX = 2;
inline constexpr WORD CTLCOLOR_BTN = 3;
inline constexpr WORD CTLCOLOR_DLG = 4;
inline constexpr WORD CTLCOLOR_SCROLLBAR = 5;
inline constexpr WORD CTLCOLOR_STATIC = 6;

// lParam can carry a host pointer, but the result is a 32-bit LRESULT and cannot, so a receiver
// should hand back large data through memory that lParam points at.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled. Anything lParam points at must still exist when the
// message is dispatched, which rules out the caller's local variables.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The code travels in the wParam of WM_QUIT, which is 16 bits wide, so -1 arrives as 65535.
void PostQuitMessage(int code);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// Returns 0 for WM_QUIT, which ends a message loop. With first and last both 0 no range filter
// applies.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags);
// Call it before DispatchMessage: it turns key presses into WM_CHAR messages, and without it the
// window sees only the raw keys.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

inline constexpr UINT QS_KEY = 0x0001;
inline constexpr UINT QS_MOUSEMOVE = 0x0002;
inline constexpr UINT QS_MOUSEBUTTON = 0x0004;
inline constexpr UINT QS_MOUSE = 0x0006;
inline constexpr UINT QS_POSTMESSAGE = 0x0008;
inline constexpr UINT QS_PAINT = 0x0020;
inline constexpr UINT QS_SENDMESSAGE = 0x0040;
// Following the Windows convention, the high word tells what is in the queue now and the low word
// what has arrived since the last check; use HIWORD to see whether input is waiting.
DWORD GetQueueStatus(UINT flags);

// Calls proc for every top-level window of the task from the top of the
// z-order until it answers 0; TRUE when all were visited.
BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam);

// ---------------------------------------------------------------- input

inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual keys are numbers, not bits, and are unrelated to the MK_ flags: 0x04 is VK_MBUTTON here
// but MK_SHIFT in a mouse message's wParam.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
// The Alt key.
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
// The keypad digits are consecutive, so vk - VK_NUMPAD0 gives the digit for 0x60 to 0x69: 0x65 is
// 5.
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_NUMPAD9 = 0x69;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1, which also reaches the keys without a name here; F12 is 0x70 +
// 11 = 0x7B.
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F6 = 0x75;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
inline constexpr int VK_OEM_1 = 0xBA;       // ;
inline constexpr int VK_OEM_PLUS = 0xBB;    // =
inline constexpr int VK_OEM_COMMA = 0xBC;   // ,
inline constexpr int VK_OEM_MINUS = 0xBD;   // -
inline constexpr int VK_OEM_PERIOD = 0xBE;  // .
inline constexpr int VK_OEM_2 = 0xBF;       // /
inline constexpr int VK_OEM_3 = 0xC0;       // `
inline constexpr int VK_OEM_4 = 0xDB;       // [
inline constexpr int VK_OEM_5 = 0xDC;       // backslash
inline constexpr int VK_OEM_6 = 0xDD;       // ]
inline constexpr int VK_OEM_7 = 0xDE;       // '

// High bit set while down, low bit the toggle, as of the last input message
// taken out of the queue.
short GetKeyState(int vk);

// Pair it with ReleaseCapture, or mouse input keeps going to this window.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();

// ---------------------------------------------------------------- cursors

inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
// These are integer ids in pointer form and must not be read as strings; IS_INTRESOURCE tells them
// apart. The conversion needs a reinterpret_cast, which is why they are const and not constexpr.
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCSTR IDC_SIZE = MAKEINTRESOURCE(32640);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCE(32645);

// System cursors with instance 0; program cursors come with the resources.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
BOOL DestroyCursor(HCURSOR cursor);
HCURSOR SetCursor(HCURSOR cursor);
BOOL GetCursorPos(POINT* pt);

// ---------------------------------------------------------------- painting

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  // The part to redraw, in client coordinates.
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// A WM_PAINT handler that does not call BeginPaint must validate the area in some other way, or
// WM_PAINT keeps coming.
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
// Closes each BeginPaint, with the same PAINTSTRUCT; the DC must not be used afterwards.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// GetDC and ReleaseDC are declared with the other DC calls in gdi.h.

// ---------------------------------------------------------------- sound

void MessageBeep(UINT type);

// ---------------------------------------------------------------- metrics and colours

inline constexpr int SM_CXSCREEN = 0;
// The indices have gaps (18 and 24 to 27 are not named), so do not loop over them as one range.
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_MOUSEPRESENT = 19;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_DEBUG = 22;
inline constexpr int SM_SWAPBUTTON = 23;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXICONSPACING = 38;
inline constexpr int SM_CYICONSPACING = 39;
int GetSystemMetrics(int index);

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
// Takes the plain COLOR_ index, without the 1 that hbrBackground adds. Red sits in the low byte of
// the result, so pure red is 0x000000FF; take it apart with GetRValue, GetGValue and GetBValue.
COLORREF GetSysColor(int index);

}  // namespace w16

#include "w16/controls.h"
// Menus, MDI and scroll bars live in their own headers, part of USER.
#include "w16/mdi.h"
#include "w16/menus.h"
#include "w16/scrollbars.h"
