// A small program of the layer alone, to see it under a real display: an
// MDI frame with a menu bar and an icon, two MDI children that draw (one
// with a scroll bar), each with its own cursor, a floating palette and an
// About box.
#include <cstdio>

#include "w16/w16.h"

namespace {

using namespace w16;

constexpr UINT kNew = 100, kExit = 101, kShowPalette = 200, kTile = 400, kCascade = 401, kAbout = 300;

HCURSOR plusCursor{};    // monochrome, over the ellipse
HCURSOR squareCursor{};  // in colour, over the rectangle
HWND frame{};
// Still null while the frame is being created, so FrameProc hands a null client to DefFrameProc
// for the first messages.
HWND client{};
HWND palette{};
HMENU viewMenu{};

// Tells the two drawings apart by the first letter of the title, so the titles given in WinMain
// decide both shape and cursor.
bool IsEllipse(HWND h) {
  char title[64];
  GetWindowText(h, title, sizeof title);
  return title[0] == 'E';
}

LRESULT DrawingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // There is no return here: DefMDIChildProc must see WM_SIZE too, to keep the state of the MDI
  // child right.
  if (m == WM_SIZE) InvalidateRect(h, nullptr, TRUE);  // the drawing follows the size
  // Only the client area gets the drawing's cursor. Over the borders the default procedure goes on
  // to show the sizing arrows.
  if (m == WM_SETCURSOR && LOWORD(l) == HTCLIENT) {
    SetCursor(IsEllipse(h) ? plusCursor : squareCursor);
    return TRUE;
  }
  if (m == WM_VSCROLL) {
    // The bar only shows where the user went: the demo scrolls nothing.
    int pos = GetScrollPos(h, SB_VERT);
    // In the 16-bit message layout w holds just the scroll code, and the low word of l holds the
    // thumb position.
    switch (w) {
      case SB_LINEUP: pos -= 1; break;
      case SB_LINEDOWN: pos += 1; break;
      case SB_PAGEUP: pos -= 10; break;
      case SB_PAGEDOWN: pos += 10; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: pos = LOWORD(l); break;
      default: return 0;
    }
    SetScrollPos(h, SB_VERT, pos, TRUE);
    return 0;
  }
  if (m != WM_PAINT) return DefMDIChildProc(h, m, w, l);
  PAINTSTRUCT ps;
  // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  bool round = IsEllipse(h);
  HBRUSH brush = CreateSolidBrush(round ? RGB(255, 0, 0) : RGB(0, 0, 255));
  HBRUSH old = SelectObject(dc, brush);
  RECT inner{10, 10, r.right - 10, r.bottom - 10};
  if (round) Ellipse(dc, inner.left, inner.top, inner.right, inner.bottom);
  else FillRect(dc, &inner, brush);
  // A brush must not be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(brush);
  EndPaint(h, &ps);
  return 0;
}

LRESULT PaletteProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Closing only hides the palette, so the menu can show it again. Passing the message on would
  // destroy the window.
  if (m == WM_CLOSE) {
    ShowWindow(h, SW_HIDE);
    CheckMenuItem(viewMenu, kShowPalette, MF_BYCOMMAND | MF_UNCHECKED);
    return 0;
  }
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    for (int i = 0; i < 16; ++i) {
      static constexpr COLORREF kColours[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
      HBRUSH b = CreateSolidBrush(kColours[i % 4]);
      // Cells are 16 pixels wide with gaps of 4. Cell 5 is in column 1 and row 1, so it runs from
      // 24,24 to 40,40.
      RECT cell{(i % 4) * 20 + 4, (i / 4) * 20 + 4, (i % 4) * 20 + 20, (i / 4) * 20 + 20};
      FillRect(dc, &cell, b);
      DeleteObject(b);
    }
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND:
      // Posting WM_CLOSE makes the menu entry take the same way out as the frame's close box.
      if (w == kExit) PostMessage(h, WM_CLOSE, 0, 0);
      if (w == kShowPalette) {
        bool shown = IsWindowVisible(palette);
        // SW_SHOWNA shows the palette without taking the activation from the frame.
        ShowWindow(palette, shown ? SW_HIDE : SW_SHOWNA);
        CheckMenuItem(viewMenu, kShowPalette, MF_BYCOMMAND | (shown ? MF_UNCHECKED : MF_CHECKED));
      }
      if (w == kTile) SendMessage(client, WM_MDITILE, 0, 0);
      if (w == kCascade) SendMessage(client, WM_MDICASCADE, 0, 0);
      if (w == kAbout) MessageBox(h, "A small program of the layer alone.", "About W16 Demo", MB_OK);
      // Commands handled above are passed on as well, since DefFrameProc deals with those meant
      // for the MDI children.
      return DefFrameProc(h, client, m, w, l);
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefFrameProc(h, client, m, w, l);
  }
}

void Register(const char* name, WNDPROC proc, int background, HICON icon = HICON{}) {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hIcon = icon;
  // A class background given as a system colour is the colour's index plus one, because zero means
  // no background brush.
  wc.hbrBackground = HBRUSH{static_cast<WORD>(background + 1)};
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

HMENU BuildMenus() {
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kNew, "&New\tCtrl+N");
  AppendMenu(file, MF_SEPARATOR, 0u, nullptr);
  AppendMenu(file, MF_STRING, kExit, "E&xit\tAlt+F4");
  viewMenu = CreatePopupMenu();
  // Starts checked because WinMain shows the palette at the start.
  AppendMenu(viewMenu, MF_STRING | MF_CHECKED, kShowPalette, "&Palette");
  AppendMenu(viewMenu, MF_STRING | MF_GRAYED, 201u, "&Grid");
  HMENU window = CreatePopupMenu();
  AppendMenu(window, MF_STRING, kCascade, "&Cascade");
  AppendMenu(window, MF_STRING, kTile, "&Tile");
  HMENU help = CreatePopupMenu();
  AppendMenu(help, MF_STRING, kAbout, "&About...");
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, file, "&File");
  AppendMenu(bar, MF_POPUP, viewMenu, "&View");
  AppendMenu(bar, MF_POPUP, window, "&Window");
  AppendMenu(bar, MF_POPUP, help, "&Help");
  return bar;
}

}  // namespace

namespace w16 {

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // The icon and the first cursor can both have number 1, as resources are numbered separately for
  // each type.
  Register("DemoFrame", &FrameProc, COLOR_APPWORKSPACE, LoadIcon(instance, MAKEINTRESOURCE(1)));
  // The cursors are loaded before the drawing windows exist, as DrawingProc uses them as soon as
  // the mouse is over one.
  plusCursor = LoadCursor(instance, MAKEINTRESOURCE(1));
  squareCursor = LoadCursor(instance, MAKEINTRESOURCE(2));
  Register("DemoDrawing", &DrawingProc, COLOR_WINDOW);
  Register("DemoPalette", &PaletteProc, COLOR_BTNFACE);
  frame = CreateWindow("DemoFrame", "W16 Demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, HWND{},
                       BuildMenus(), instance, nullptr);
  if (IsNull(frame)) return 1;
  CLIENTCREATESTRUCT ccs{HMENU{}, 0};
  RECT area;
  GetClientRect(frame, &area);
  // MDIS_ALLCHILDSTYLES lets the children have exactly the styles they ask for; without it the
  // rectangle would be given a caption.
  client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | MDIS_ALLCHILDSTYLES, 0, 0,
                        area.right, area.bottom, frame, HMENU{1}, instance, &ccs);
  MDICREATESTRUCT ellipse{"DemoDrawing", "Ellipse", instance, 20, 20, 240, 200,
                          WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0};
  SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&ellipse));
  MDICREATESTRUCT rectangle{"DemoDrawing", "Rectangle", instance, 300, 20, 240, 200,
                            WS_VISIBLE | WS_BORDER | WS_VSCROLL, 0};
  SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&rectangle));
  // Without WS_CHILD the frame is the palette's owner, not its parent: the palette floats above
  // the frame and is destroyed with it.
  palette = CreateWindow("DemoPalette", "Colours", WS_CAPTION | WS_SYSMENU, 560, 260, 100, 110, frame, HMENU{},
                         instance, nullptr);
  ShowWindow(frame, show);
  ShowWindow(palette, SW_SHOWNA);
  MSG m;
  // The loop ends when GetMessage meets the WM_QUIT that FrameProc posts on WM_DESTROY; its wParam
  // is the exit code.
  while (GetMessage(&m, HWND{}, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return static_cast<int>(m.wParam);
}

}  // namespace w16
