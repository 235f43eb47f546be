// ChooseColor: 48 basic colours, the 16 custom colours and, opened in full,
// the hue-saturation field, the luminance bar, the preview, the Hue, Sat,
// Lum, Red, Green and Blue fields and "Add to Custom Colors"; or the
// harness's scripted answer.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "commdlg/colour_model.h"
#include "commdlg/file_rules.h"
#include "user/controls/modal.h"
#include "w16/gdi.h"

namespace w16 {

namespace detail {

namespace {

// Takes 0xRRGGBB and gives a COLORREF, whose red is the low byte: 0xFF8040 becomes 0x004080FF.
constexpr COLORREF Hex(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Rows of eight, from light to dark, as the chooser shows them.
constexpr std::array<COLORREF, 48> kBasic = {
    Hex(0xFF8080), Hex(0xFFFF80), Hex(0x80FF80), Hex(0x00FF80), Hex(0x80FFFF), Hex(0x0080FF), Hex(0xFF80C0), Hex(0xFF80FF),
    Hex(0xFF0000), Hex(0xFFFF00), Hex(0x80FF00), Hex(0x00FF40), Hex(0x00FFFF), Hex(0x0080C0), Hex(0x8080C0), Hex(0xFF00FF),
    Hex(0x804040), Hex(0xFF8040), Hex(0x00FF00), Hex(0x008080), Hex(0x004080), Hex(0x8080FF), Hex(0x800040), Hex(0xFF0080),
    Hex(0x800000), Hex(0xFF8000), Hex(0x008000), Hex(0x008040), Hex(0x0000FF), Hex(0x0000A0), Hex(0x800080), Hex(0x8000FF),
    Hex(0x400000), Hex(0x804000), Hex(0x004000), Hex(0x004040), Hex(0x000080), Hex(0x000040), Hex(0x400040), Hex(0x400080),
    Hex(0x000000), Hex(0x808000), Hex(0x808040), Hex(0x808080), Hex(0x408080), Hex(0xC0C0C0), Hex(0x400040), Hex(0xFFFFFF),
};

constexpr int kCellWidth = 20;
constexpr int kCellHeight = 16;
constexpr POINT kBasicOrigin{8, 22};
constexpr POINT kCustomOrigin{8, 142};
// The full part: the hue-saturation field (hue across, saturation up), the
// luminance bar beside it, the preview, and the fields below.
constexpr RECT kSpectrum{180, 22, 302, 118};  // 120 columns: two hues each
constexpr RECT kLumBar{308, 22, 316, 118};
constexpr RECT kPreview{328, 22, 392, 70};
// The order of these ids matters: hue to luminance come before red to blue, so WM_COMMAND tells
// the two groups apart with one comparison against kLumField.
constexpr WORD kHueField = 703, kSatField = 704, kLumField = 705;
constexpr WORD kRedField = 706, kGreenField = 707, kBlueField = 708, kAddCustom = 712;

// Index 10 of the basic grid is column 2, row 1, which gives {48, 38, 68, 54}.
RECT Cell(POINT origin, int index) {
  int x = origin.x + (index % 8) * kCellWidth, y = origin.y + (index / 8) * kCellHeight;
  return {x, y, x + kCellWidth, y + kCellHeight};
}

int Inner(const RECT& r) { return r.bottom - r.top - 2; }  // rows inside the frame

struct ColourChooser {
  COLORREF current = 0;
  Hsl hsl;  // kept apart from the colour so that a grey keeps its hue
  std::array<COLORREF, 16> custom{};
  int selected = -1;  // 0..47 basic, 48..63 custom
  // The custom slot the next added colour overwrites; it starts at 0 for each opening of the
  // chooser.
  int nextCustom = 0;
  bool full = false;
  // Set while the code itself writes the fields, so that the EN_CHANGE messages this causes are
  // not taken for typing.
  bool updatingFields = false;
  enum class Drag { None, Spectrum, Lum } drag = Drag::None;
};

// For colours that arrive as RGB. The scales are derived afresh, so the grey 0x808080 lands at hue
// 160, saturation 0, luminance 120; code that starts from hue, saturation and luminance sets hsl
// itself.
void SetColour(ColourChooser& c, COLORREF colour) {
  c.current = colour;
  c.hsl = ToHsl(colour);
}

void ShowFields(HWND box, ColourChooser& c) {
  c.updatingFields = true;
  const std::pair<WORD, int> fields[] = {{kHueField, c.hsl.hue},           {kSatField, c.hsl.sat},
                                         {kLumField, c.hsl.lum},           {kRedField, GetRValue(c.current)},
                                         {kGreenField, GetGValue(c.current)}, {kBlueField, GetBValue(c.current)}};
  for (auto [id, value] : fields) SetWindowText(DialogItem(box, id), std::to_string(value).c_str());
  c.updatingFields = false;
}

// A field's value: its leading digits, at most `most`.
int FieldValue(HWND field, int most) {
  char buf[16];
  GetWindowText(field, buf, sizeof buf);
  // Empty text gives 0, and a typed 999 is cut down to `most`.
  return std::clamp(std::atoi(buf), 0, most);
}

void PaintFull(HDC dc, const ColourChooser& c, HFONT font) {
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  FrameSolid(dc, kSpectrum, frame);
  // The frame takes one pixel on each side, which leaves 120 columns and 94 rows.
  int w = kSpectrum.right - kSpectrum.left - 2, h = Inner(kSpectrum);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Column x stands for hue 2x, and the rows run from saturation 240 at y = 0 down to 0 at y =
      // 93; dividing by h - 1 is what lets the last row reach 0. Luminance is held at 120, so the
      // field looks the same whatever colour is chosen.
      Hsl at{x * kHueRange / w, kHslMax - y * kHslMax / (h - 1), kHslMax / 2};
      SetPixel(dc, kSpectrum.left + 1 + x, kSpectrum.top + 1 + y, FromHsl(at));
    }
  }
  // The cross hair at the colour's hue and saturation.
  int cx = kSpectrum.left + 1 + c.hsl.hue * w / kHueRange;
  // The inverse of the mapping above: saturation 240 falls on row 0 and saturation 0 on row 93.
  int cy = kSpectrum.top + 1 + (kHslMax - c.hsl.sat) * (h - 1) / kHslMax;
  FillSolid(dc, {cx - 4, cy, cx + 5, cy + 1}, frame);
  FillSolid(dc, {cx, cy - 4, cx + 1, cy + 5}, frame);
  FrameSolid(dc, kLumBar, frame);
  for (int y = 0; y < Inner(kLumBar); ++y) {
    // The bar varies luminance alone, at the chosen hue and saturation, so a change of either
    // means painting it again.
    Hsl at{c.hsl.hue, c.hsl.sat, kHslMax - y * kHslMax / (Inner(kLumBar) - 1)};
    FillSolid(dc, {kLumBar.left + 1, kLumBar.top + 1 + y, kLumBar.right - 1, kLumBar.top + 2 + y}, FromHsl(at));
  }
  // The luminance marker: a small triangle to the right of the bar.
  int ly = kLumBar.top + 1 + (kHslMax - c.hsl.lum) * (Inner(kLumBar) - 1) / kHslMax;
  // Four columns, 7, 5, 3 and 1 pixels tall, each centred on ly.
  for (int k = 0; k < 4; ++k) FillSolid(dc, {kLumBar.right + 1 + k, ly - 3 + k, kLumBar.right + 2 + k, ly + 4 - k}, frame);
  FrameSolid(dc, kPreview, frame);
  FillSolid(dc, {kPreview.left + 1, kPreview.top + 1, kPreview.right - 1, kPreview.bottom - 1}, c.current);
  DrawLabels(dc, font,
             {{328, 74, "Color|Solid"}, {180, 128, "Hue:"}, {180, 152, "Sat:"}, {180, 176, "Lum:"}, {290, 128, "Red:"},
              {290, 152, "Green:"}, {290, 176, "Blue:"}});
}

void PaintChooser(HWND h, const ColourChooser& c, HFONT font) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  DrawLabels(dc, font, {{8, 6, "Basic Colors:"}, {8, 126, "Custom Colors:"}});
  // The mark of the chosen cell runs along the cell's outer edge, while the swatch with its own
  // border sits two pixels further in, so the two never overlap.
  auto swatch = [&](RECT cell, COLORREF colour, bool chosen) {
    RECT inner{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
    if (chosen) FrameSolid(dc, cell, GetSysColor(COLOR_WINDOWFRAME));
    FrameSolid(dc, inner, GetSysColor(COLOR_BTNSHADOW));
    FillSolid(dc, {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1}, colour);
  };
  for (int i = 0; i < 48; ++i) swatch(Cell(kBasicOrigin, i), kBasic[static_cast<std::size_t>(i)], c.selected == i);
  for (int i = 0; i < 16; ++i) swatch(Cell(kCustomOrigin, i), c.custom[static_cast<std::size_t>(i)], c.selected == 48 + i);
  if (c.full) PaintFull(dc, c, font);
  EndPaint(h, &ps);
}

// A press or drag in the spectrum or the luminance bar.
void Pick(HWND h, ColourChooser& c, POINT p) {
  if (c.drag == ColourChooser::Drag::Spectrum) {
    int w = kSpectrum.right - kSpectrum.left - 2, rows = Inner(kSpectrum);
    // With the mouse captured, a drag can leave the field; the point is then held to the nearest
    // column and row inside the frame.
    int x = std::clamp(static_cast<int>(p.x) - kSpectrum.left - 1, 0, w - 1);
    int y = std::clamp(static_cast<int>(p.y) - kSpectrum.top - 1, 0, rows - 1);
    c.hsl.hue = x * kHueRange / w;
    c.hsl.sat = kHslMax - y * kHslMax / (rows - 1);
  } else {
    int y = std::clamp(static_cast<int>(p.y) - kLumBar.top - 1, 0, Inner(kLumBar) - 1);
    c.hsl.lum = kHslMax - y * kHslMax / (Inner(kLumBar) - 1);
  }
  // The colour is derived from hsl and hsl is left alone. Passing the result back through ToHsl
  // would reset the hue to 160 as soon as a drag reached a grey, black or white.
  c.current = FromHsl(c.hsl);
  c.selected = -1;
  ShowFields(h, c);
  InvalidateRect(h, nullptr, FALSE);
}

BOOL Interactive(CHOOSECOLOR& cc) {
  ColourChooser c;
  // The top byte is dropped because the comparison with the basic colours below needs a plain RGB
  // value.
  SetColour(c, (cc.Flags & CC_RGBINIT) ? (cc.rgbResult & 0x00FFFFFF) : 0);
  c.full = (cc.Flags & CC_FULLOPEN) && !(cc.Flags & CC_PREVENTFULLOPEN);
  if (cc.lpCustColors) std::copy(cc.lpCustColors, cc.lpCustColors + 16, c.custom.begin());
  for (int i = 0; i < 48; ++i) {
    // There is no break, so the last match wins: 0x400040 stands at 38 and at 46, and 46 is
    // marked.
    if (kBasic[static_cast<std::size_t>(i)] == c.current) c.selected = i;
  }
  HFONT font = CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  // The handler holds the chooser state and the font by reference, so both must last until the
  // modal loop has ended.
  DialogHandler handler = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    switch (msg) {
      case WM_PAINT: PaintChooser(h, c, font); return 0;
      case WM_LBUTTONDOWN: {
        POINT p = MAKEPOINT(lParam);
        if (c.full && (PtInRect(&kSpectrum, p) || PtInRect(&kLumBar, p))) {
          // The target is fixed at the press: a drag that starts in the spectrum goes on changing
          // hue and saturation even when the pointer crosses the luminance bar.
          c.drag = PtInRect(&kSpectrum, p) ? ColourChooser::Drag::Spectrum : ColourChooser::Drag::Lum;
          SetCapture(h);
          // Picking here makes a click without any movement count.
          Pick(h, c, p);
          return 0;
        }
        for (int i = 0; i < 64; ++i) {
          RECT cell = i < 48 ? Cell(kBasicOrigin, i) : Cell(kCustomOrigin, i - 48);
          if (!PtInRect(&cell, p)) continue;
          c.selected = i;
          SetColour(c, i < 48 ? kBasic[static_cast<std::size_t>(i)] : c.custom[static_cast<std::size_t>(i - 48)]);
          if (c.full) ShowFields(h, c);
          InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
      }
      case WM_MOUSEMOVE:
        if (c.drag != ColourChooser::Drag::None) Pick(h, c, MAKEPOINT(lParam));
        return 0;
      case WM_LBUTTONUP:
      case WM_CANCELMODE:
        if (c.drag != ColourChooser::Drag::None) {
          c.drag = ColourChooser::Drag::None;
          // Capture is given up only if this window still holds it, so that another window's
          // capture is left alone.
          if (GetCapture() == h) ReleaseCapture();
        }
        return 0;
      case WM_COMMAND: {
        WORD id = wParam;
        if (id == IDOK || id == IDCANCEL) EndModal(h, id);
        if (id == kAddCustom) {
          c.custom[static_cast<std::size_t>(c.nextCustom)] = c.current;
          c.nextCustom = (c.nextCustom + 1) % 16;
          InvalidateRect(h, nullptr, FALSE);
        }
        // Win16 packs the notification code into the high word of lParam. Without the
        // updatingFields test, each field written by the code would come back here as if the user
        // had typed it.
        if (id >= kHueField && id <= kBlueField && HIWORD(lParam) == EN_CHANGE && !c.updatingFields) {
          if (id <= kLumField) {
            // The three values are stored as typed, not derived from the RGB colour, so hue 40
            // entered at saturation 0 stays 40 although the grey itself does not change.
            c.hsl = {FieldValue(DialogItem(h, kHueField), kHueRange - 1), FieldValue(DialogItem(h, kSatField), kHslMax),
                     FieldValue(DialogItem(h, kLumField), kHslMax)};
            c.current = FromHsl(c.hsl);
          } else {
            SetColour(c, RGB(FieldValue(DialogItem(h, kRedField), 255), FieldValue(DialogItem(h, kGreenField), 255),
                             FieldValue(DialogItem(h, kBlueField), 255)));
          }
          c.selected = -1;
          // The other three fields follow; the one being typed in keeps its text.
          c.updatingFields = true;
          const std::pair<WORD, int> others[] = {{kHueField, c.hsl.hue},           {kSatField, c.hsl.sat},
                                                 {kLumField, c.hsl.lum},           {kRedField, GetRValue(c.current)},
                                                 {kGreenField, GetGValue(c.current)}, {kBlueField, GetBValue(c.current)}};
          for (auto [other, value] : others) {
            // Writes only the group that is not being edited: typing in Red renews Hue, Sat and
            // Lum, and leaves all three RGB fields with their text.
            if ((other <= kLumField) != (id <= kLumField)) {
              SetWindowText(DialogItem(h, other), std::to_string(value).c_str());
            }
          }
          c.updatingFields = false;
          InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
      }
      default: return std::nullopt;
    }
  };
  // The narrow width is eight columns of 20 plus a margin of 8 on either side; the full part
  // starts at x = 180, beyond it.
  SIZE client{c.full ? 400 : 176, 240};
  HWND box = CreateDialogHost(cc.hwndOwner, "Color", client, handler);
  if (IsNull(box)) {
    DeleteObject(font);
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  SetDialogFont(box, font);
  HWND ok = AddControl(box, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {8, 206, 69, 234}, IDOK);
  AddControl(box, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {76, 206, 137, 234}, IDCANCEL);
  if (c.full) {
    const WORD fields[] = {kHueField, kSatField, kLumField, kRedField, kGreenField, kBlueField};
    for (int i = 0; i < 6; ++i) {
      int x = i < 3 ? 222 : 340, y = 124 + 24 * (i % 3);
      HWND f = AddControl(box, "EDIT", "", WS_BORDER | WS_TABSTOP | WS_GROUP, {x, y, x + 40, y + 22}, fields[i]);
      // Three characters are enough for the largest values, 239, 240 and 255.
      SendMessage(f, EM_LIMITTEXT, 3, 0);
    }
    AddControl(box, "BUTTON", "&Add to Custom Colors", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {180, 206, 392, 234},
               kAddCustom);
    ShowFields(box, c);
  }
  int result = RunModal(box, cc.hwndOwner, ok);
  DeleteObject(font);
  SetCommDlgError(0);
  if (result != IDOK) return FALSE;
  // The caller's colour and custom colours are written on OK alone, so Cancel also discards
  // colours added to the custom cells.
  cc.rgbResult = c.current;
  if (cc.lpCustColors) std::copy(c.custom.begin(), c.custom.end(), cc.lpCustColors);
  return TRUE;
}

}  // namespace

}  // namespace detail

using namespace detail;

// A null pointer and a wrong structure size fail alike with CDERR_STRUCTSIZE. After that, a
// scripted answer takes the place of the window when a colour callback is set and Scripted agrees.
BOOL ChooseColor(CHOOSECOLOR* cc) {
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLOR)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  const DialogAnswers& answers = CurrentDialogAnswers();
  if (answers.colour && Scripted(DialogKind::ChooseColor)) {
    COLORREF initial = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
    std::optional<COLORREF> answer = WithOwnerDisabled(cc->hwndOwner, [&] { return answers.colour(initial); });
    SetCommDlgError(0);
    // No answer counts as Cancel: the error is 0 and rgbResult stays as it was.
    if (!answer) return FALSE;
    cc->rgbResult = *answer & 0x00FFFFFF;  // a plain RGB value
    return TRUE;
  }
  return Interactive(*cc);
}

}  // namespace w16
