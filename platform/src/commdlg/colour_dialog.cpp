// ChooseColor: 48 basic colours, the 16 custom colours and, opened in full,
// the colour's preview, its Red, Green and Blue fields and "Add to Custom
// Colors"; or the harness's scripted answer.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "commdlg/file_rules.h"
#include "user/controls/modal.h"
#include "w16/gdi.h"

namespace w16 {

namespace detail {

namespace {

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
constexpr RECT kPreview{200, 22, 290, 70};
constexpr WORD kRedField = 706, kGreenField = 707, kBlueField = 708, kAddCustom = 712;

RECT Cell(POINT origin, int index) {
  int x = origin.x + (index % 8) * kCellWidth, y = origin.y + (index / 8) * kCellHeight;
  return {x, y, x + kCellWidth, y + kCellHeight};
}

struct ColourChooser {
  COLORREF current = 0;
  std::array<COLORREF, 16> custom{};
  int selected = -1;  // 0..47 basic, 48..63 custom
  int nextCustom = 0;
  bool full = false;
  bool updatingFields = false;
};

void ShowFields(HWND box, ColourChooser& c) {
  c.updatingFields = true;
  const std::pair<WORD, int> fields[] = {
      {kRedField, GetRValue(c.current)}, {kGreenField, GetGValue(c.current)}, {kBlueField, GetBValue(c.current)}};
  for (auto [id, value] : fields) SetWindowText(DialogItem(box, id), std::to_string(value).c_str());
  c.updatingFields = false;
}

// A field's value: its leading digits, at most 255.
int FieldValue(HWND field) {
  char buf[16];
  GetWindowText(field, buf, sizeof buf);
  return std::clamp(std::atoi(buf), 0, 255);
}

void PaintChooser(HWND h, const ColourChooser& c, HFONT font) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  DrawLabels(dc, font, {{8, 6, "Basic Colors:"}, {8, 126, "Custom Colors:"}});
  auto swatch = [&](RECT cell, COLORREF colour, bool chosen) {
    RECT inner{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
    if (chosen) FrameSolid(dc, cell, GetSysColor(COLOR_WINDOWFRAME));
    FrameSolid(dc, inner, GetSysColor(COLOR_BTNSHADOW));
    FillSolid(dc, {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1}, colour);
  };
  for (int i = 0; i < 48; ++i) swatch(Cell(kBasicOrigin, i), kBasic[static_cast<std::size_t>(i)], c.selected == i);
  for (int i = 0; i < 16; ++i) swatch(Cell(kCustomOrigin, i), c.custom[static_cast<std::size_t>(i)], c.selected == 48 + i);
  if (c.full) {
    FrameSolid(dc, kPreview, GetSysColor(COLOR_WINDOWFRAME));
    FillSolid(dc, {kPreview.left + 1, kPreview.top + 1, kPreview.right - 1, kPreview.bottom - 1}, c.current);
    DrawLabels(dc, font, {{200, 86, "Red:"}, {200, 112, "Green:"}, {200, 138, "Blue:"}});
  }
  EndPaint(h, &ps);
}

BOOL Interactive(CHOOSECOLOR& cc) {
  ColourChooser c;
  c.current = (cc.Flags & CC_RGBINIT) ? (cc.rgbResult & 0x00FFFFFF) : 0;
  c.full = (cc.Flags & CC_FULLOPEN) && !(cc.Flags & CC_PREVENTFULLOPEN);
  if (cc.lpCustColors) std::copy(cc.lpCustColors, cc.lpCustColors + 16, c.custom.begin());
  for (int i = 0; i < 48; ++i) {
    if (kBasic[static_cast<std::size_t>(i)] == c.current) c.selected = i;
  }
  HFONT font = CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  DialogHandler handler = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    switch (msg) {
      case WM_PAINT: PaintChooser(h, c, font); return 0;
      case WM_LBUTTONDOWN: {
        POINT p = MAKEPOINT(lParam);
        for (int i = 0; i < 64; ++i) {
          RECT cell = i < 48 ? Cell(kBasicOrigin, i) : Cell(kCustomOrigin, i - 48);
          if (!PtInRect(&cell, p)) continue;
          c.selected = i;
          c.current = i < 48 ? kBasic[static_cast<std::size_t>(i)] : c.custom[static_cast<std::size_t>(i - 48)];
          if (c.full) ShowFields(h, c);
          InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
      }
      case WM_COMMAND: {
        WORD id = wParam;
        if (id == IDOK || id == IDCANCEL) EndModal(h, id);
        if (id == kAddCustom) {
          c.custom[static_cast<std::size_t>(c.nextCustom)] = c.current;
          c.nextCustom = (c.nextCustom + 1) % 16;
          InvalidateRect(h, nullptr, TRUE);
        }
        if ((id == kRedField || id == kGreenField || id == kBlueField) && HIWORD(lParam) == EN_CHANGE &&
            !c.updatingFields) {
          c.current = RGB(FieldValue(DialogItem(h, kRedField)), FieldValue(DialogItem(h, kGreenField)),
                          FieldValue(DialogItem(h, kBlueField)));
          c.selected = -1;
          InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
      }
      default: return std::nullopt;
    }
  };
  SIZE client{c.full ? 400 : 176, 212};
  HWND box = CreateDialogHost(cc.hwndOwner, "Color", client, handler);
  if (IsNull(box)) {
    DeleteObject(font);
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  SetDialogFont(box, font);
  HWND ok = AddControl(box, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {8, 178, 69, 206}, IDOK);
  AddControl(box, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {76, 178, 137, 206}, IDCANCEL);
  if (c.full) {
    const WORD fields[] = {kRedField, kGreenField, kBlueField};
    for (int i = 0; i < 3; ++i) {
      HWND f = AddControl(box, "EDIT", "", WS_BORDER | WS_TABSTOP | WS_GROUP, {250, 82 + 26 * i, 290, 104 + 26 * i},
                          fields[i]);
      SendMessage(f, EM_LIMITTEXT, 3, 0);
    }
    AddControl(box, "BUTTON", "&Add to Custom Colors", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {200, 178, 392, 206},
               kAddCustom);
    ShowFields(box, c);
  }
  int result = RunModal(box, cc.hwndOwner, ok);
  DeleteObject(font);
  SetCommDlgError(0);
  if (result != IDOK) return FALSE;
  cc.rgbResult = c.current;
  if (cc.lpCustColors) std::copy(c.custom.begin(), c.custom.end(), cc.lpCustColors);
  return TRUE;
}

}  // namespace

}  // namespace detail

using namespace detail;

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
    if (!answer) return FALSE;
    cc->rgbResult = *answer & 0x00FFFFFF;  // a plain RGB value
    return TRUE;
  }
  return Interactive(*cc);
}

}  // namespace w16
