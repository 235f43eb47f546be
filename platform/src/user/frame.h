// Window frames in the Windows 3.1 look: borders, thick frames, captions
// with the system-menu box and the minimise and maximise boxes; their
// geometry, drawing and the tracking loops of DefWindowProc.
#pragma once

#include "user/user_state.h"

namespace w16::detail {

// Parts of the non-client area in window coordinates (the window's top-left
// is 0, 0); empty rectangles for parts the window lacks.
struct FrameParts {
  int fx = 0, fy = 0;  // frame widths
  RECT caption{};      // the whole caption row, its bottom line included
  RECT sysBox{};
  RECT minBox{};
  RECT maxBox{};
};
FrameParts FramePartsOf(const Window& w);

// Whether the window's caption is drawn active (WM_NCACTIVATE's state).
bool CaptionActive(HWND hwnd);
void SetCaptionActive(HWND hwnd, bool active);

// Draws the frame and caption (not the menu bar or scroll bars).
void PaintFrame(const Window& w);
// The system-menu box and the restore box (also drawn in a frame's bar for
// its maximised MDI child).
void DrawSysBox(HDC dc, RECT r);
void DrawRestoreBox(HDC dc, RECT r);
// Draws a caption box (HTREDUCE or HTZOOM) pressed, or none (HTNOWHERE).
void SetBoxPressed(HWND hwnd, LRESULT box);

// The tracking loops: moving by the caption, sizing by a frame edge or
// corner (the HT code), and the press of a minimise or maximise box, which
// answers whether the release came over the box.
void TrackMove(HWND hwnd, POINT start);
void TrackSize(HWND hwnd, POINT start, LRESULT hit);
bool TrackBox(HWND hwnd, LRESULT hit);

}  // namespace w16::detail
