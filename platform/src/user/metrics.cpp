// System metrics and colours: constants of the layer, the same in every
// backend; only the screen size follows the screen.
#include "gdi/virtual_screen.h"
#include "user/user_state.h"

namespace w16 {

namespace detail {
// Read from the screen at each call and not cached, so a resized screen shows in the next metric
// asked for.
int ScreenWidth() { return Screen().Width(); }
int ScreenHeight() { return Screen().Height(); }
}  // namespace detail

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return detail::ScreenWidth();
    case SM_CYSCREEN: return detail::ScreenHeight();
    case SM_CXFULLSCREEN: return detail::ScreenWidth();
    // The screen less the 20 rows of SM_CYCAPTION: a screen 480 high gives 460. The two numbers
    // have to change together.
    case SM_CYFULLSCREEN: return detail::ScreenHeight() - 20;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVTHUMB: case SM_CXHTHUMB:
    case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    // CalcSize takes this same height off the client area of a window with a menu bar, so layout
    // follows any change here.
    case SM_CYMENU: return 18;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN: case SM_CXMINTRACK: return 100;
    case SM_CYMIN: case SM_CYMINTRACK: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    // An index not listed gives 0, which a caller can't tell from a metric that is zero.
    default: return 0;
  }
}

COLORREF GetSysColor(int index) {
  // Indexed directly by the COLOR_ value, so the order of the entries is the numbering, 0 to 20.
  // EraseBackground accepts class brushes 1 to 21 on the strength of this size.
  static constexpr COLORREF kColors[21] = {
      RGB(0xC0, 0xC0, 0xC0),  // COLOR_SCROLLBAR
      RGB(0xC0, 0xC0, 0xC0),  // COLOR_BACKGROUND
      RGB(0x00, 0x00, 0x80),  // COLOR_ACTIVECAPTION
      RGB(0xFF, 0xFF, 0xFF),  // COLOR_INACTIVECAPTION
      RGB(0xFF, 0xFF, 0xFF),  // COLOR_MENU
      RGB(0xFF, 0xFF, 0xFF),  // COLOR_WINDOW
      RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWFRAME
      RGB(0x00, 0x00, 0x00),  // COLOR_MENUTEXT
      RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWTEXT
      RGB(0xFF, 0xFF, 0xFF),  // COLOR_CAPTIONTEXT
      RGB(0xC0, 0xC0, 0xC0),  // COLOR_ACTIVEBORDER
      RGB(0xC0, 0xC0, 0xC0),  // COLOR_INACTIVEBORDER
      RGB(0xFF, 0xFF, 0xFF),  // COLOR_APPWORKSPACE
      RGB(0x00, 0x00, 0x80),  // COLOR_HIGHLIGHT
      RGB(0xFF, 0xFF, 0xFF),  // COLOR_HIGHLIGHTTEXT
      RGB(0xC0, 0xC0, 0xC0),  // COLOR_BTNFACE
      RGB(0x80, 0x80, 0x80),  // COLOR_BTNSHADOW
      RGB(0x80, 0x80, 0x80),  // COLOR_GRAYTEXT
      RGB(0x00, 0x00, 0x00),  // COLOR_BTNTEXT
      RGB(0x00, 0x00, 0x00),  // COLOR_INACTIVECAPTIONTEXT
      RGB(0xFF, 0xFF, 0xFF),  // COLOR_BTNHIGHLIGHT
  };
  // An index outside the table answers 0, the same value as black.
  return (index >= 0 && index < 21) ? kColors[index] : 0;
}

// The right and bottom edges lie outside: a rectangle from 0 to 10 holds 9 but not 10, and an
// empty one holds no point. A null rectangle answers FALSE.
BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

}  // namespace w16
