/*
 * Works out where a window's frame, caption and caption boxes lie, and paints them. PaintFrame
 * takes the geometry from FramePartsOf and hands it to DrawBorder and DrawCaption, which treat an
 * empty box rectangle as a part to leave out. Two pieces of state steer the drawing: the active
 * flags kept in Frames() and the one pressed box kept here. SetCaptionActive just stores its flag,
 * so a caller has to paint afterwards to show it, while SetBoxPressed repaints the window itself.
 */
#include "user/frame.h"

#include <algorithm>

#include "gdi/dc_internal.h"
#include "user/draw_helpers.h"
#include "user/mdi_client.h"
#include "user/frames_state.h"

namespace w16::detail {

namespace {

// The caption is drawn pressed while the loop of one of its boxes holds it.
LRESULT pressedBox = HTNOWHERE;
// The window is kept beside the box code so that the same box of another window stays raised.
HWND pressedWindow{};

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a plain non-zero test would take a window
// with just a border for a captioned one.
bool HasCaption(const Window& w) { return (w.style & WS_CAPTION) == WS_CAPTION; }

void Line(HDC dc, int l, int t, int r, int b, int colour) { FillSys(dc, {l, t, r, b}, colour); }

void DrawBox(HDC dc, RECT r, bool pressed, void (*glyph)(HDC, RECT)) {
  // A raised button with its black edge at the side towards the caption.
  FillSys(dc, r, COLOR_BTNFACE);
  if (pressed) {
    Line(dc, r.left, r.top, r.right, r.top + 1, COLOR_BTNSHADOW);
    Line(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_BTNSHADOW);
    r = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};  // the glyph moves with the press
  } else {
    RaisedEdge(dc, r, 2);
  }
  glyph(dc, r);
}

void DownGlyph(HDC dc, RECT r) { DrawArrow(dc, r, Arrow::Down, COLOR_BTNTEXT); }
void UpGlyph(HDC dc, RECT r) { DrawArrow(dc, r, Arrow::Up, COLOR_BTNTEXT); }
void RestoreGlyph(HDC dc, RECT r) {
  int mid = (r.top + r.bottom) / 2;
  // The two halves overlap by a pixel on either side of the middle: for a box from 0 to 20 the up
  // arrow gets -1 to 11 and the down arrow 9 to 21.
  DrawArrow(dc, {r.left, r.top - 1, r.right, mid + 1}, Arrow::Up, COLOR_BTNTEXT);
  DrawArrow(dc, {r.left, mid - 1, r.right, r.bottom + 1}, Arrow::Down, COLOR_BTNTEXT);
}

}  // namespace

void DrawSysBox(HDC dc, RECT r) {
  // A grey square with a white bar and its shadow: the system-menu box.
  FillSys(dc, r, COLOR_BTNFACE);
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  RECT bar{cx - 6, cy - 1, cx + 6, cy + 2};
  // The shadow goes first, one pixel down and right, so that the bar then covers it except along
  // its right and bottom edges.
  FillSys(dc, {bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, COLOR_BTNSHADOW);
  FillSys(dc, bar, COLOR_BTNHIGHLIGHT);
  FrameSys(dc, bar, COLOR_WINDOWFRAME);
}

void DrawRestoreBox(HDC dc, RECT r) { DrawBox(dc, r, false, &RestoreGlyph); }

namespace {

void DrawBorder(HDC dc, const Window& w, const FrameParts& p, bool active) {
  RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
  FrameSys(dc, whole, COLOR_WINDOWFRAME);
  // A frame one pixel wide is just the outer line: it has no band, inner line or corner marks.
  if (p.fx <= 1) return;
  // The band between the outer and the inner line.
  int band = active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
  // With fx and fy of 4 the outer line is ring 0, the band rings 1 and 2, and the inner line ring
  // 3.
  for (int i = 1; i < p.fx - 1; ++i) FrameSys(dc, {i, i, whole.right - i, whole.bottom - i}, band);
  RECT inner{p.fx - 1, p.fy - 1, whole.right - p.fx + 1, whole.bottom - p.fy + 1};
  FrameSys(dc, inner, COLOR_WINDOWFRAME);
  if (!(w.style & WS_THICKFRAME)) return;
  // The sizing corners: marks across the band one box from each corner.
  int cx = GetSystemMetrics(SM_CXSIZE) + p.fx, cy = GetSystemMetrics(SM_CYSIZE) + p.fy;
  // Right and bottom are exclusive, hence the extra 1 on the far sides: in a window 100 wide with
  // cx at 22 the marks stand in columns 22 and 77, each with 22 pixels outside it.
  Line(dc, cx, 0, cx + 1, p.fy, COLOR_WINDOWFRAME);
  Line(dc, whole.right - cx - 1, 0, whole.right - cx, p.fy, COLOR_WINDOWFRAME);
  Line(dc, cx, whole.bottom - p.fy, cx + 1, whole.bottom, COLOR_WINDOWFRAME);
  Line(dc, whole.right - cx - 1, whole.bottom - p.fy, whole.right - cx, whole.bottom, COLOR_WINDOWFRAME);
  Line(dc, 0, cy, p.fx, cy + 1, COLOR_WINDOWFRAME);
  Line(dc, whole.right - p.fx, cy, whole.right, cy + 1, COLOR_WINDOWFRAME);
  Line(dc, 0, whole.bottom - cy - 1, p.fx, whole.bottom - cy, COLOR_WINDOWFRAME);
  Line(dc, whole.right - p.fx, whole.bottom - cy - 1, whole.right, whole.bottom - cy, COLOR_WINDOWFRAME);
}

void DrawCaption(HDC dc, const Window& w, const FrameParts& p, bool active) {
  RECT c = p.caption;
  FillSys(dc, {c.left, c.top, c.right, c.bottom - 1}, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  Line(dc, c.left, c.bottom - 1, c.right, c.bottom, COLOR_WINDOWFRAME);
  RECT text = {c.left, c.top, c.right, c.bottom - 1};
  if (p.sysBox.right > p.sysBox.left) {
    DrawSysBox(dc, p.sysBox);
    Line(dc, p.sysBox.right, c.top, p.sysBox.right + 1, c.bottom - 1, COLOR_WINDOWFRAME);
    text.left = p.sysBox.right + 1;
  }
  bool maximised = (w.style & WS_MAXIMIZE) != 0;
  if (p.maxBox.right > p.maxBox.left) {
    bool pressed = pressedWindow == w.self && pressedBox == HTZOOM;
    DrawBox(dc, p.maxBox, pressed, maximised ? &RestoreGlyph : &UpGlyph);
    text.right = p.maxBox.left;
  }
  // This box lies to the left of the maximise box, so it is handled second: text.right must end at
  // the leftmost box drawn.
  if (p.minBox.right > p.minBox.left) {
    DrawBox(dc, p.minBox, pressedWindow == w.self && pressedBox == HTREDUCE, &DownGlyph);
    text.right = p.minBox.left;
  }
  // If neither box narrowed the text there is nothing to separate, and the line is left out.
  if (text.right < c.right) Line(dc, text.right - 1, c.top, text.right, c.bottom - 1, COLOR_WINDOWFRAME);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // A frame whose MDI child is maximised names the child too.
  std::string shown = w.text;
  // A frame titled "Editor" over a maximised child titled "Notes" shows "Editor - [Notes]".
  if (const Window* child = LiveWindow(MaximisedChildOf(w.self))) shown += " - [" + child->text + "]";
  DrawText(dc, shown.data(), static_cast<int>(shown.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

// HTNOWHERE matches neither box, so passing it raises both again. For a window that is gone the
// state is still replaced, but nothing is painted.
void SetBoxPressed(HWND hwnd, LRESULT box) {
  pressedWindow = hwnd;
  pressedBox = box;
  if (Window* w = LiveWindow(hwnd)) PaintFrame(*w);
}

FrameParts FramePartsOf(const Window& w) {
  FrameParts p;
  // The scroll bar styles are taken out first, so that a horizontal bar does not count as frame
  // width in the bottom inset.
  RECT in = NonClientInsets(w.style & ~(WS_VSCROLL | WS_HSCROLL), w.exStyle);
  p.fx = in.left;
  p.fy = in.bottom;
  if (!HasCaption(w)) return p;
  int width = w.rect.right - w.rect.left;
  int box = GetSystemMetrics(SM_CXSIZE);
  p.caption = {p.fx, p.fy, width - p.fx, p.fy + GetSystemMetrics(SM_CYCAPTION)};
  int top = p.caption.top, bottom = p.caption.bottom - 1;
  if (w.style & WS_SYSMENU) p.sysBox = {p.fx, top, p.fx + box, bottom};
  // Boxes are laid from the right edge inwards. With the caption ending at 196 and boxes 18 wide,
  // the maximise box takes 178 to 196 and the minimise box 160 to 178; without a maximise box the
  // minimise box moves to 178 to 196.
  int right = p.caption.right;
  if (w.style & WS_MAXIMIZEBOX) {
    p.maxBox = {right - box, top, right, bottom};
    right -= box;
  }
  if (w.style & WS_MINIMIZEBOX) p.minBox = {right - box, top, right, bottom};
  return p;
}

bool CaptionActive(HWND hwnd) {
  const auto& flags = Frames().captionActive;
  // A lookup with find adds no entry for a window that was never activated; such a window counts
  // as inactive.
  auto it = flags.find(hwnd);
  return it != flags.end() && it->second;
}

void SetCaptionActive(HWND hwnd, bool active) { Frames().captionActive[hwnd] = active; }

void PaintFrame(const Window& w) {
  const bool minimised = (w.style & WS_MINIMIZE) != 0;
  // Without a class icon a minimised window's client paints the icon area.
  if (minimised && (w.cls == nullptr || IsNull(w.cls->icon))) return;
  RECT in = NonClientInsets(w.style, w.exStyle);
  if (in.left == 0 && in.top == 0 && !minimised) return;
  HDC dc = NonClientDC(w);
  if (IsNull(dc)) return;
  bool active = CaptionActive(w.self);
  if (minimised) {
    // The class icon over the background it stands on (the MDI client's work
    // space or the desktop), which its transparent pixels let through.
    RECT r{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    FillSys(dc, r, IsMdiChild(w) ? COLOR_APPWORKSPACE : COLOR_BACKGROUND);
    DrawIcon(dc, (r.right - GetSystemMetrics(SM_CXICON)) / 2, (r.bottom - GetSystemMetrics(SM_CYICON)) / 2,
             w.cls->icon);
    // This path leaves early, so it has to free the DC itself, as the end of the function does for
    // framed windows.
    DeleteScreenDC(dc);
    return;
  }
  FrameParts p = FramePartsOf(w);
  if (p.fx > 0 || p.fy > 0) DrawBorder(dc, w, p, active);
  if (HasCaption(w)) DrawCaption(dc, w, p, active);
  DeleteScreenDC(dc);
}

}  // namespace w16::detail
