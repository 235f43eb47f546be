// The layer's own control classes and what their implementations share.
#pragma once

#include <string>
#include <vector>

#include "user/user_state.h"
#include "w16/gdi.h"

namespace w16::detail {

// The layer's control classes by name; null for any other name.
const WindowClass* FindControlClass(const char* name);

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A click of a "BUTTON" (what a mouse click does: automatic kinds change
// their check, the parent gets BN_CLICKED); nothing for other windows.
void ClickButton(HWND button);

// What every control keeps: the font WM_SETFONT gave it (0: the system font).
struct ControlBase : ControlState {
  HFONT font{};
};

// The control state of that kind, or null (no window, or another kind).
template <typename State>
State* StateOf(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  return w ? dynamic_cast<State*>(w->control.get()) : nullptr;
}

// The common messages: WM_SETFONT and WM_GETFONT; true when handled.
bool HandleFontMessage(ControlBase& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Controls paint everything themselves, so nothing is erased first.
inline void Redraw(HWND h) {
  if (!IsNull(h)) InvalidateRect(h, nullptr, FALSE);
}

// WM_COMMAND to the parent: the control's id, MAKELONG(control, code).
void NotifyParent(HWND control, WORD code);
// The parent's WM_CTLCOLOR answer for the control's DC (it also sets the
// DC's colours); the default brush when the parent answers 0.
HBRUSH ControlBrush(HWND control, HDC dc, WORD type);
// Selects the control's font into the DC.
void SelectControlFont(HDC dc, const ControlBase& state);
// Cell height of the DC's font.
int TextHeight(HDC dc);

// Drawing helpers in the Windows 3.1 look.
void FillSolid(HDC dc, const RECT& r, COLORREF colour);
void FrameSolid(HDC dc, const RECT& r, COLORREF colour);  // one pixel inside r
// The dotted focus rectangle: every other pixel of the outline inverted.
void DrawFocusDots(HDC dc, const RECT& r);

// The group of `control` in `controls` (a list in creation order): from the
// nearest control with WS_GROUP at or before it to the next one with it.
std::vector<HWND> ControlGroup(const std::vector<HWND>& controls, HWND control);

// The mnemonic of a control text: the (lower-cased) byte after a single "&",
// 0 when there is none.
char MnemonicOf(const std::string& text);

}  // namespace w16::detail
