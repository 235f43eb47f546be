// The dialog pane and the operations every modal dialog is built from.
#include "framework/dialog.h"

#include <cstring>

#include "framework/dialog_item.h"
#include "framework/drawing.h"
#include "framework/item_list.h"
#include "framework/message_loop.h"
#include "framework/screen_services.h"
#include "framework/window.h"

namespace qc {
namespace {

// The widest dialog; on narrow screens two thirds of the screen.
constexpr int kWidestDialog = 400;
// A third of exactly 200 already selects the full width, so the two rules meet at 400 without a
// jump.
constexpr int kNarrowScreenThird = 200;
// The text of a dialog starts this far inside its width.
constexpr int kTextMargins = 69;

// Narrows computed coordinates to the 16-bit fields of ScreenRect.
short Short(int v) { return static_cast<short>(v); }

}  // namespace

void DialogPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  if (backgroundFlag) EraseRect(content);
  PaneDrawItems(*this);
}

std::int16_t DialogPane::Key(std::uint16_t key, std::int32_t modifiers) {
  const std::uint16_t code = key & 0xFF;
  // Only the low byte of the key is compared, and a key pressed with Alt never presses the default
  // item. The result is 0 either way.
  if (!(modifiers & kModifierAlt) && (code == kReturnKey || code == kCommitKey)) DialogPressDefault(*this);
  return 0;
}

std::int16_t DialogWidestWidth(std::int16_t screenWidth) {
  // A 640 wide screen has a third of 213 and gets 400; a 512 wide one has a third of 170 and gets
  // 340.
  const int third = screenWidth / 3;
  return static_cast<std::int16_t>(third >= kNarrowScreenThird ? kWidestDialog : 2 * third);
}

std::int16_t DialogCenteredRect(ScreenRect* out, std::int16_t width, std::int16_t height, std::int16_t textWidth) {
  ScreenRect screen{};
  GetScreenRect(&screen);
  const int sw = screen.right - screen.left, sh = screen.bottom - screen.top;
  const int widest = DialogWidestWidth(static_cast<std::int16_t>(sw));
  int w = width;
  std::int16_t lines = 1;
  // Without text the width is neither capped nor measured, and the result is one line.
  if (textWidth > 0) {
    if (w > widest) w = widest;
    // The usable line is the width less the margins, less a tenth as slack for word breaks. At
    // width 400 that is 331 - 33 = 298, so a text 700 wide leaves 402, then 104, and counts three
    // lines.
    int f = w - kTextMargins;
    f -= f / 10;
    // A line narrower than nothing cannot hold text: one line, as for none.
    for (int rest = textWidth; f > 0 && rest > f; rest -= f) ++lines;
  }
  // Centred across the screen, but with its top a third of the way down.
  const int left = (sw >> 1) - (w >> 1), top = sh / 3;
  *out = {Short(left), Short(top), Short(left + w), Short(top + height)};
  return lines;
}

void DialogInit(DialogPane& pane, const ScreenRect& rect) {
  pane.resolutionH = pane.resolutionV = kPortResolution;
  pane.backgroundFlag = 0;
  pane.result = 0;
  pane.focusItem = nullptr;
  pane.Init(0);
  pane.kind = kPortDialogPane;
  pane.active = 1;
  auto* window = new Window();
  // The window takes its caption from pane.title, so a title set before this call appears at once.
  WindowCreate(*window, rect, pane.title, ShortSize{}, ShortSize{}, ShortSize{}, kDialogStyle, kCloseDestroys);
  AddPane(*window, &pane);
}

void DialogSetTitle(DialogPane& pane, const char* text) {
  std::strncpy(pane.title, text ? text : "", kDialogTitleSize - 1);
  // strncpy writes no terminator when the text fills the buffer.
  pane.title[kDialogTitleSize - 1] = '\0';
  if (pane.window) WindowSetTitle(*pane.window, pane.title);
}

std::int16_t DialogActivateWindow(DialogPane& pane) {
  if (pane.window) pane.window->Show();
  if (pane.items) ItemListFocusNext(*pane.items, nullptr);
  return 0;
}

std::int16_t DialogRunModal(DialogPane& pane) {
  // A window that still holds the capture would keep the mouse input from the dialog.
  if (!w16::IsNull(w16::GetCapture())) w16::ReleaseCapture();
  RunMessageLoop(kModalLoop);
  // The result is read after the loop has ended, so the pane must outlive its window.
  return pane.result;
}

void DialogRequestClose(DialogPane& pane) {
  if (pane.window) CloseWindow(pane.window);
  else pane.Destroy();
}

void DialogSetFocusItem(DialogPane& pane, DialogItem* item) {
  if (item == pane.focusItem) return;
  // A failed cast and a null item both give null here, so the old and the new item may each be
  // absent or something other than a push button.
  if (auto* old = dynamic_cast<PushButtonItem*>(pane.focusItem)) ItemSetFocus(*old, 0);
  pane.focusItem = item;
  if (auto* button = dynamic_cast<PushButtonItem*>(item)) ItemSetFocus(*button, 1);
}

void DialogPressDefault(DialogPane& pane) {
  if (!pane.items || !pane.focusItem) return;
  // The default is whatever item has the focus; an item that is not a control ignores the press.
  if (auto* control = dynamic_cast<ControlItem*>(pane.focusItem)) control->Click();
}

}  // namespace qc
