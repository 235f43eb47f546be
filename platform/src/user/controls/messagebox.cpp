// MessageBox: the layer's own modal box of text and buttons.
#include <algorithm>
#include <vector>

#include "user/controls/modal.h"

namespace w16 {

namespace detail {

namespace {

// Layout measures in pixels. RunMessageBox puts kMargin around the body, around the button row and
// between the icon and the text.
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 61;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 8;

struct ButtonSpec {
  const char* text;
  int id;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
  // The low four bits of the type choose the button set, and a value without a case gets a lone
  // OK. The order here is the order on screen from left to right, and the default button in
  // RunMessageBox is an index into it.
  switch (type & 0x0F) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
  }
}

LPCSTR IconOf(UINT type) {
  // The next four bits choose the icon; null means a box without one, and the text then starts at
  // the left margin.
  switch (type & 0xF0) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// The text's rectangle when wrapped at two thirds of the screen's width.
RECT TextExtent(const std::string& text) {
  HDC dc = GetDC(HWND{});
  SelectObject(dc, HFONT{HandleWord(GetStockObject(SYSTEM_FONT))});
  RECT r{0, 0, ScreenWidth() * 2 / 3, 0};
  // DT_CALCRECT draws nothing and only sets r to the size needed. The wrapping and prefix flags
  // must match those of the WM_PAINT branch, or the text would break differently from what was
  // measured.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ReleaseDC(HWND{}, dc);
  return r;
}

int RunMessageBox(HWND owner, const MessageBoxRequest& request) {
  std::vector<ButtonSpec> buttons = ButtonsOf(request.type);
  LPCSTR iconName = IconOf(request.type);
  HICON icon = iconName ? LoadIcon(HINSTANCE{}, iconName) : HICON{};
  RECT text = TextExtent(request.text);
  int textLeft = IsNull(icon) ? kMargin : kMargin + kIconSize + kMargin;
  int textHeight = text.bottom - text.top;
  // The body is as high as the taller of text and icon, and the shorter one is centred in it. A
  // text 16 high beside an icon gives a body of 32 and a textTop of 16 + (32 - 16) / 2 = 24.
  int bodyHeight = std::max(textHeight, IsNull(icon) ? 0 : kIconSize);
  int textTop = kMargin + (bodyHeight - textHeight) / 2;
  RECT textRect{textLeft, textTop, textLeft + (text.right - text.left), textTop + textHeight};
  // There is one gap fewer than buttons: three buttons take 3 * (61 + 8) - 8 = 199, so the client
  // area is at least 199 + 32 = 231 wide.
  int row = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  SIZE client{std::max(textRect.right + kMargin, row + 2 * kMargin), kMargin + bodyHeight + kMargin + kButtonHeight + kMargin};

  // Bits 8 to 11 give the default button counted from 0, held to the last one: 0x0200 with two
  // buttons gives 1. ButtonsOf returns at least one button, so size() - 1 can't wrap.
  std::size_t defaultButton = std::min<std::size_t>((request.type >> 8) & 0x0F, buttons.size() - 1);
  bool hasCancel = std::any_of(buttons.begin(), buttons.end(), [](const ButtonSpec& b) { return b.id == IDCANCEL; });
  std::string shown = request.text;
  // The handler refers to locals of this function, so the box must not outlive the call; RunModal
  // destroys it before it returns.
  DialogHandler handler = [&, shown](HWND h, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_COMMAND) {
      int id = wParam;
      // Escape answers Cancel where there is one; a lone OK takes it too.
      if (id == IDCANCEL && !hasCancel) {
        // With several buttons and no Cancel, as in Yes/No, the command is swallowed and the box
        // stays open.
        if (buttons.size() != 1) return 0;
        id = IDOK;
      }
      // Only the id of a button in this box ends it. EndModal just records the id, and RunModal
      // returns it after the message has been handled.
      if (std::any_of(buttons.begin(), buttons.end(), [id](const ButtonSpec& b) { return b.id == id; })) {
        EndModal(h, id);
      }
      return 0;
    }
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (!IsNull(icon)) DrawIcon(dc, kMargin, kMargin + (bodyHeight - kIconSize) / 2, icon);
      SelectObject(dc, HFONT{HandleWord(GetStockObject(SYSTEM_FONT))});
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      RECT r = textRect;
      DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
      EndPaint(h, &ps);
      return 0;
    }
    return std::nullopt;
  };
  // The box is still hidden here, so the buttons can be added before RunModal shows it.
  HWND box = CreateDialogHost(owner, request.caption.c_str(), client, handler);
  if (IsNull(box)) return 0;
  int x = (client.cx - row) / 2;
  int y = client.cy - kMargin - kButtonHeight;
  HWND focus{};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // WS_GROUP on the first button alone makes the whole row one group for the arrow keys.
    DWORD style = (i == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
    HWND b = AddControl(box, "BUTTON", buttons[i].text, style, {x, y, x + kButtonWidth, y + kButtonHeight},
                        static_cast<WORD>(buttons[i].id));
    if (i == defaultButton) focus = b;
    x += kButtonWidth + kButtonGap;
  }
  return RunModal(box, owner, focus);
}

}  // namespace

}  // namespace detail

using namespace detail;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // A null text becomes empty and a null caption becomes "Error", so that a scripted answer and
  // the real box get the same strings.
  MessageBoxRequest request{text ? text : "", caption ? caption : "Error", type};
  const DialogAnswers& answers = CurrentDialogAnswers();
  // A script answers only when its callback is set and the kind isn't marked interactive;
  // otherwise the real box runs.
  if (answers.messageBox && Scripted(DialogKind::MessageBox)) {
    return WithOwnerDisabled(owner, [&] { return answers.messageBox(request); });
  }
  return RunMessageBox(owner, request);
}

}  // namespace w16
