// The pop-up frames and the pop-up style switch.
#include "framework/pop_up_frame.h"

#include "framework/drawing.h"

namespace qc {
namespace {

// Draws pop-up frames in two looks, a black outline around a filled area and a raised face with
// four coloured edges, and keeps the switch for the raised look. RaisedPopUpFrame combines that
// switch with the display depth; the drawing functions do not consult it. Both leave black as the
// fore colour.
constexpr RGBColor kBlack{0, 0, 0};
constexpr std::int16_t kDeepestPlainDepth = 2;  // raised frames from 3 bits per pixel on
constexpr int kFaceInset = 2;

// The setter and both queries share this one static through the reference; it starts switched on.
std::int16_t& PopUpStyle() {
  static std::int16_t on = 1;
  return on;
}

short Short(int v) { return static_cast<short>(v); }

ScreenRect GrownAtLeftAndTop(const ScreenRect& r) { return {Short(r.left - 1), Short(r.top - 1), r.right, r.bottom}; }

void Line(const RGBColor& colour, int x0, int y0, int x1, int y1) {
  SetForeColor(colour);
  PenMoveTo(x0, y0);
  PenLineTo(x1, y1);
}

}  // namespace

// The former value is returned so that a caller can put it back.
std::int16_t SetPopUpStyle(std::int16_t on) {
  const std::int16_t previous = PopUpStyle();
  PopUpStyle() = on;
  return previous;
}

std::int16_t PopUpStyleOn() { return PopUpStyle(); }

bool RaisedPopUpFrame(std::int16_t displayDepth) { return PopUpStyle() != 0 && displayDepth > kDeepestPlainDepth; }

void DrawPopUpFrame(const ScreenRect& rect, std::int16_t flag) {
  const ScreenRect r = GrownAtLeftAndTop(rect);
  if (flag == kPopUpFramePaint) {
    PaintRect(r);
  } else {
    EraseRect(r);
  }
  // Black is set only after the fill, so PaintRect above still uses the caller's fore colour.
  SetForeColor(kBlack);
  FrameRect(r);
}

void DrawPopUpTriangle(const ScreenRect& rect, const PopUpFrameColors& colors) {
  SetForeColor(kBlack);
  FrameRect(GrownAtLeftAndTop(rect));
  const ScreenRect face{Short(rect.left + kFaceInset), Short(rect.top + kFaceInset), Short(rect.right - kFaceInset),
                        Short(rect.bottom - kFaceInset)};
  SetForeColor(colors.face);
  PaintRect(face);
  // The edges run one pixel outside the face; the pen leaves out each end.
  const int left = face.left - 1, top = face.top - 1, right = face.right, bottom = face.bottom;
  // A rect of 0, 0, 20, 20 has its face at 2 to 18 and its edges at 1 and 18. The top line covers
  // x 1 to 18, and each later line repaints the corner where it starts.
  Line(colors.top, left, top, right + 1, top);
  Line(colors.right, right, top, right, bottom + 1);
  Line(colors.bottom, right, bottom, left - 1, bottom);
  Line(colors.left, left, bottom, left, top - 1);
  SetForeColor(kBlack);
}

}  // namespace qc
