// Drawing the buttons of an item list: flat in black and white, or raised in
// three greys with a glyph coloured by the button's state, and the small
// triangle of a button with variants.
#include "framework/button_list.h"
#include "framework/drawing.h"

namespace qc {
namespace {

constexpr std::int16_t kButtonFont = 125;
constexpr std::int16_t kButtonFontSize = 16;
constexpr int kSmallHeight = 10;  // buttons this high or less are small
constexpr int kFlatGlyphWidth = 17;
constexpr int kRaisedGlyphWidth = 16;
constexpr std::int16_t kTextOpaque = 0;  // any mode but the transparent one

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

struct ButtonColors {
  RGBColor face, top, right, bottom, left;
};
constexpr ButtonColors kUpColors{{0xC000, 0xC000, 0xC000},
                                 {0xFF00, 0xFF00, 0xFF00},
                                 {0x8000, 0x8000, 0x8000},
                                 {0x8000, 0x8000, 0x8000},
                                 {0xFF00, 0xFF00, 0xFF00}};
constexpr ButtonColors kDownColors{{0xB000, 0xB000, 0xB000},
                                   {0x8000, 0x8000, 0x8000},
                                   {0xB000, 0xB000, 0xB000},
                                   {0xB000, 0xB000, 0xB000},
                                   {0x8000, 0x8000, 0x8000}};
// The glyph of a raised button by its state 0, 1, 2.
constexpr RGBColor kGlyphColors[] = {{0, 0, 0}, {0xFFFF, 0xFFFF, 0x4000}, {0xFFFF, 0x4000, 0x4000}};

short Short(int v) { return static_cast<short>(v); }

// The button's rectangle grown by one pixel at left and top: neighbours in a
// row share their frame lines.
ScreenRect Framed(const ScreenRect& r) { return {Short(r.left - 1), Short(r.top - 1), r.right, r.bottom}; }

ScreenRect Inset(const ScreenRect& r, int by) {
  return {Short(r.left + by), Short(r.top + by), Short(r.right - by), Short(r.bottom - by)};
}

void Line(int x0, int y0, int x1, int y1) {
  PenMoveTo(x0, y0);
  PenLineTo(x1, y1);
}

void DrawGlyph(const ItemRecord& button, int x, int y) {
  SetTextMode(kTextTransparent);
  DrawChar(static_cast<char>(button.glyph), {Short(x), Short(y)});
  SetTextMode(kTextOpaque);
}

// Three vertical strokes of 1, 3 and 5 pixels: a triangle pointing right in
// the lower-right corner.
void DrawSubListMark(const ItemRecord& button, int small) {
  const int y0 = button.rect.bottom + small - 6;
  for (int i = 0; i < 3; ++i) {
    const int x = button.rect.right - 4 + small - i;
    Line(x, y0 - i, x, y0 + i + 1);
  }
}

void DrawFlat(const ItemRecord& button) {
  const ScreenRect& r = button.rect;
  const int small = r.bottom - r.top <= kSmallHeight ? 1 : 0;
  const ScreenRect framed = Framed(r);
  const bool checked = button.state != 0 && button.glyph > kLastLayoutGlyph;
  if (checked) PaintRect(framed);
  else EraseRect(framed);
  FrameRect(framed);
  if (button.glyph > kLastLayoutGlyph && button.glyph != kGlyphBlank) {
    // On the black of a checked button the glyph shows in white.
    if (checked) SetForeColor(kWhite);
    DrawGlyph(button, r.left + (r.right - r.left - kFlatGlyphWidth) / 2, (r.top + r.bottom + 3 * small - 11) / 2 - 3);
    if (checked) SetForeColor(kBlack);
  }
  if (button.subList) DrawSubListMark(button, small);
}

void DrawRaised(const ItemRecord& button) {
  const ScreenRect& r = button.rect;
  const int small = r.bottom - r.top <= kSmallHeight ? 1 : 0;
  const ButtonColors& colors = button.state == 0 ? kUpColors : kDownColors;
  const ScreenRect framed = Framed(r);
  SetForeColor(kBlack);
  FrameRect(framed);
  if (small || button.glyph <= kLastLayoutGlyph) {
    SetForeColor(colors.face);
    PaintRect(Inset(framed, 1));
  } else {
    const ScreenRect face = Inset(framed, 2);
    SetForeColor(colors.face);
    PaintRect(face);
    // The four edges one pixel outside the face; the pen leaves out the
    // last pixel of each line.
    SetForeColor(colors.top);
    Line(face.left - 1, face.top - 1, face.right + 1, face.top - 1);
    SetForeColor(colors.right);
    Line(face.right, face.top - 1, face.right, face.bottom + 1);
    SetForeColor(colors.bottom);
    Line(face.left - 1, face.bottom, face.right + 1, face.bottom);
    SetForeColor(colors.left);
    Line(face.left - 1, face.top - 1, face.left - 1, face.bottom + 1);
  }
  if (button.glyph > kLastLayoutGlyph && button.glyph != kGlyphBlank) {
    const int state = button.state >= 0 && button.state <= 2 ? button.state : 1;
    const int pressedShift = !small && state != 0 ? 1 : 0;
    const int y = small ? (r.top + r.bottom - 8) / 2 - 3 : (r.top + r.bottom - 11) / 2 - 3;
    SetForeColor(kGlyphColors[state]);
    DrawGlyph(button, r.left + (r.right - 1 - r.left - kRaisedGlyphWidth) / 2 + pressedShift, y + pressedShift);
  }
  SetForeColor(kBlack);
  if (button.subList) DrawSubListMark(button, small);
}

void DrawButtons(ItemList& list, std::int16_t style, bool changedOnly) {
  SetFont(kButtonFont, kButtonFontSize, 0);
  SetForeColor(kBlack);
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
    ItemRecord& button = *ItemListRecord(list, i);
    if (changedOnly && !button.redraw) continue;
    if (style > kFlatButtonDepth) DrawRaised(button);
    else DrawFlat(button);
    button.redraw = 0;
  }
  SetForeColor(kBlack);
}

}  // namespace

void ItemListDrawAll(ItemList& list, std::int16_t style) { DrawButtons(list, style, false); }

void ItemListDrawChanged(ItemList& list, std::int16_t style) { DrawButtons(list, style, true); }

}  // namespace qc
