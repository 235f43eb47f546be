// The progress window: opening, layout, the bar, the poll with its message
// pump, the credits and closing.
#include "framework/progress_window.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "framework/dialog_item.h"
#include "framework/drawing.h"
#include "framework/message_loop.h"
#include "framework/offscreen.h"
#include "framework/screen_services.h"
#include "framework/window.h"
#include "w16/controls.h"

namespace qc {
namespace {

constexpr int kWidth = 297;
constexpr int kHeightBare = 66;  // no text line
constexpr int kLineStep = 16;    // each text line adds this much
constexpr int kHalfWidth = 148;
// Half the height with both text lines, 66 + 2 * 16 = 98. The top edge is reckoned from this
// whatever the line count, so adding a line lengthens the window downwards and leaves its top in
// place.
constexpr int kHalfHeight = 49;
constexpr int kEdge = 13;
constexpr int kBarAbove = 33;       // the bar's top above the bottom
constexpr int kBarBelow = 20;       // its bottom above the bottom
// With a button the bar ends at 297 - 87 = 210 and the button starts at 297 - 74 = 223, which
// leaves a gap of 13 between them.
constexpr int kBarBesideButton = 87;  // its right end left of the right edge, with a button
constexpr int kButtonLeft = 74;
constexpr int kButtonTop = 41;
constexpr ScreenRect kFirstLine{13, 13, 263, 31};
constexpr ScreenRect kSecondLine{13, 33, 263, 51};
constexpr int kCountLeft = 236, kCountRight = 274;
constexpr int kScreenMarginX = 20, kScreenMarginY = 80;
// A reason for Draw that paints only the filled part of the bar and leaves the rest of the pane as
// it is.
constexpr std::int16_t kDrawBar = -1;
constexpr int kDetailEraseExtra = 5;
// What the buttons store: Cancel 3, Stop 1.
constexpr std::int16_t kCancelResult = 3;
constexpr std::int16_t kStopResult = 1;

// The credits layout.
constexpr int kCreditsBareHeight = 62;
// Ten more than the two margins of 13 that the text item has, so lines are counted for a narrower
// column than the text gets. That leaves some slack for words that wrap early.
constexpr int kCreditsTextInset = 36;
constexpr int kCreditsLineHeight = 14;
constexpr std::int16_t kCreditsFont = 1;
constexpr std::int16_t kCreditsSize = 10;
constexpr int kCreditsBarAbove = 26;
constexpr int kCreditsLinesAbove = 47, kCreditsLinesBelow = 29;

const RGBColor kEmptyBar{0xCCCD, 0xCCCD, 0xFFFF};
const RGBColor kFilledBar{0x451F, 0x451F, 0x451F};
const RGBColor kBlack{0, 0, 0};

constexpr const char* kFinished = "Finished loading.";

// The one open progress window, or null. The functions below start from it and do little or
// nothing when it is null, so callers may report progress without knowing whether a window is up.
ProgressWindow*& Current() {
  static ProgressWindow* current = nullptr;
  return current;
}

short Short(int v) { return static_cast<short>(v); }
int Width(const ScreenRect& r) { return r.right - r.left; }

constexpr w16::UINT kTake = w16::PM_REMOVE | w16::PM_NOYIELD;

// The progress window's Cancel or Stop: the polls read the answer it
// stores. It ends no loop: the message that would could wait behind others
// that the pump leaves alone.
class ProgressButtonItem : public DismissButtonItem {
 public:
  // The stored value, 3 for Cancel or 1 for Stop, is nonzero, and that is what ProgressCheckCancel
  // tests on its next call.
  void Click() override {
    if (auto* dialog = dynamic_cast<DialogPane*>(owner)) dialog->result = result;
  }
};

// The next message the pump may take: the quit; its own window's messages
// (posted to it, its input, its painting); the frame's menu bar rebuilds
// (the window's opening asks for them) and a command 13 (an end of the
// innermost loop, which is this one); and the painting of other windows.
// Everything else, a command, a dropped file or a click for another window,
// waits for the loop that runs once the transfer is over: handled now it
// could close or replace the document being read or written.
bool TakeOwnMessage(const ProgressWindow& pane, w16::MSG& message) {
  // Most polls find nothing waiting: one look, since every look takes in
  // the host's input.
  if (!w16::PeekMessage(&message, w16::HWND{}, 0, 0, w16::PM_NOREMOVE | w16::PM_NOYIELD)) return false;
  // The quit is looked for ahead of the window's own messages, so a run of input cannot hold it
  // back.
  if (w16::PeekMessage(&message, w16::HWND{}, w16::WM_QUIT, w16::WM_QUIT, kTake)) return true;
  const w16::HWND own[] = {pane.window ? pane.window->handle : w16::HWND{}, pane.childWindow,
                           pane.button ? pane.button->window : w16::HWND{}};
  for (const w16::HWND handle : own) {
    // The null test matters: PeekMessage with a null window matches messages for every window of
    // the thread, which would let through just what this filter holds back.
    if (!w16::IsNull(handle) && w16::PeekMessage(&message, handle, 0, 0, kTake)) return true;
  }
  const w16::HWND frame = CurrentFrameWindow();
  // The code sits in lParam, which a peek cannot filter on. So the first frame message is looked
  // at without removing it, and taken only if its code is one of the two; otherwise it stays
  // queued for the later loop.
  if (!w16::IsNull(frame) && w16::PeekMessage(&message, frame, kAppMessage, kAppMessage, w16::PM_NOREMOVE) &&
      (message.lParam == kCodeEndLoop || message.lParam == kCodeRebuildMenuBar)) {
    return w16::PeekMessage(&message, frame, kAppMessage, kAppMessage, kTake);
  }
  return w16::PeekMessage(&message, w16::HWND{}, w16::WM_PAINT, w16::WM_PAINT, kTake);
}

// The messages waiting now that the pump may take, handled the way the
// modal loop would; never waits. A quit other than the frame's answer to a
// command 13 is posted again for the loop it belongs to, and ends this
// round.
void Pump(bool noteCancel) {
  const ModalLoopScope modal;
  // Paired with the call after the loop. The loop is left only by its condition or by break, so
  // the floating windows are released again on each path.
  SetFloatingWindowsFrozen(true);
  w16::MSG message{};
  // Read afresh each round, because a message dispatched in the round before may have closed the
  // window.
  while (ProgressWindow* window = Current()) {
    if (!TakeOwnMessage(*window, message)) break;
    if (message.message == w16::WM_QUIT) {
      // Posting the quit again and staying in the loop would take the same quit at once, without
      // end, so the break below belongs to this line.
      if (message.wParam != kCodeEndLoop) w16::PostQuitMessage(message.wParam);
      break;
    }
    if (message.message == kAppMessage && message.lParam == kCodeEndLoop) {
      // Only ProgressCheckCancel asks for this. During ProgressRefresh the end-of-loop command is
      // taken off the queue without counting as a cancel.
      if (noteCancel) window->result = 1;
      continue;  // the frame's answer would only be the quit 13 for this loop
    }
    // The dialog keys are tried first; a message that IsDialogMessage has handled must not be
    // dispatched a second time.
    if (w16::IsNull(window->childWindow) || !w16::IsDialogMessage(window->childWindow, &message)) {
      w16::TranslateMessage(&message);
      w16::DispatchMessage(&message);
    }
  }
  SetFloatingWindowsFrozen(false);
}

// Returns 0 when the window is open and -1 when one is open already or the pane cannot be
// allocated. A button or count item that cannot be made is not a failure: the pointer stays null,
// and the layout code tests for that.
std::int16_t Open(const char* buttonText, std::int16_t buttonResult) {
  if (Current()) return -1;
  auto* pane = new (std::nothrow) ProgressWindow();
  if (!pane) return -1;
  Current() = pane;
  ScreenRect screen{};
  GetScreenRect(&screen);
  // Only a placeholder. The real bar and the window's real place are worked out in
  // ProgressRefresh, which callers run once the texts are set.
  pane->bar = screen;
  pane->Init(0);
  pane->active = 1;
  auto* window = new Window();
  const ShortSize maximum{Short(Width(screen) - kScreenMarginX), Short(screen.bottom - screen.top - kScreenMarginY)};
  WindowCreate(*window, screen, "Progress", ShortSize{kWidth, kHeightBare}, maximum, ShortSize{kWidth, 0},
               kDialogStyle, kCloseDestroys);
  AddPane(*window, pane);
  if (buttonText) {
    if (auto* button = new (std::nothrow) ProgressButtonItem()) {
      ItemSetText(*button, buttonText);
      DialogSetResult(*button, buttonResult);
      // Stop gets this id as well as Cancel, since it is the id IsDialogMessage uses for the
      // Escape key.
      ItemSetControlId(*button, w16::IDCANCEL);
      pane->button = button;
      DialogSetFocusItem(*pane, button);
      PaneAddItem(*pane, button);
    }
  }
  if (auto* count = new (std::nothrow) StaticTextItem()) {
    pane->countItem = count;
    PaneAddItem(*pane, count);
  }
  return 0;
}

// Makes the item on first use and reuses it afterwards. The slot is a reference to the pane's own
// field, so ProgressRefresh sees the new line and makes the window 16 taller for it. Returns null
// when memory runs out.
StaticTextItem* MakeLine(ProgressWindow& pane, StaticTextItem*& slot) {
  if (!slot) {
    slot = new (std::nothrow) StaticTextItem();
    if (slot) PaneAddItem(pane, slot);
  }
  return slot;
}

// Call it between PaneBeginDraw and PaneEndDraw, as it erases on the pane. The item leaves the
// pane before it is deleted, its rectangle is used while it still exists, and the caller's pointer
// ends up null so later layout skips it.
void RemoveAndFree(ProgressWindow& pane, StaticTextItem*& item) {
  if (!item) return;
  PaneRemoveItem(pane, item);
  EraseRect(item->rect);
  delete item;
  item = nullptr;
}

}  // namespace

ProgressWindow* CurrentProgressWindow() { return Current(); }

// Works in two modes. With kDrawBar it fills the bar rectangle as it stands, which
// ProgressCheckCancel has shortened to the progress reached. With another reason it repaints the
// whole pane, and the bar comes out empty.
void ProgressWindow::Draw(std::int16_t reason, std::int16_t, std::int16_t) {
  if (reason == kDrawBar) {
    // One pixel in on each side keeps the frame visible. With the bar cut to 13..62 the fill
    // covers 14..61; with no progress the right edge falls left of the left edge and nothing is
    // painted.
    const ScreenRect done{Short(bar.left + 1), Short(bar.top + 1), Short(bar.right - 1), Short(bar.bottom - 1)};
    if (done.left < done.right) {
      SetForeColor(kFilledBar);
      PaintRect(done);
      SetForeColor(kBlack);
    }
    return;
  }
  Lock();
  EraseRect(content);
  SetForeColor(kEmptyBar);
  PaintRect(bar);
  SetForeColor(kBlack);
  FrameRect(bar);
  PaneDrawFromOffscreen(*this, content);
  Unlock();
  if (creditsPicture) {
    ScreenRect source = creditsPicture->bounds;
    ScreenRect place{Short(source.left + kEdge), Short(source.top + kEdge), Short(source.right + kEdge),
                     Short(source.bottom + kEdge)};
    const int room = Width(content) - 2 * kEdge;
    // A picture narrower than the space between the margins is centred in it. For content 297 wide
    // the room is 271, so a picture 101 wide moves right by (271 - 101) / 2 = 85. A wider one
    // stays at the left margin.
    if (Width(place) < room) {
      const int shift = (room - Width(place)) / 2;
      place.left = Short(place.left + shift);
      place.right = Short(place.right + shift);
    }
    CopyPortRect(*creditsPicture, *this, source, place);
  }
  // Items come last so that their text lies over the picture and the background.
  PaneDrawItems(*this);
}

std::int16_t OpenProgressWindow() { return Open("Cancel", kCancelResult); }
std::int16_t OpenProgressWindowWithStop() { return Open("Stop", kStopResult); }
std::int16_t OpenProgressWindowNoButton() { return Open(nullptr, 0); }

// Lays out the window for the items that exist now, then shows and paints it. Call it after
// opening and again after adding a line, since SetProgressLine gives a new item no place.
void ProgressRefresh() {
  ProgressWindow* pane = Current();
  if (!pane || !pane->window) return;
  ScreenRect screen{};
  GetScreenRect(&screen);
  const int lines = (pane->messageItem ? 1 : 0) + (pane->detailItem ? 1 : 0);
  const int h = kHeightBare + kLineStep * lines;
  const int left = screen.left + (Width(screen) >> 1) - kHalfWidth;
  const int top = screen.top + ((screen.bottom - screen.top) >> 1) - kHalfHeight;
  const ScreenRect rect{Short(left), Short(top), Short(left + kWidth), Short(top + h)};

  // The detail text moves up to the first line when there is no message. The count item takes the
  // same top and bottom, so it stays beside the detail.
  const ScreenRect detail = pane->messageItem || !pane->detailItem ? kSecondLine : kFirstLine;
  if (pane->messageItem) pane->messageItem->SetRect(kFirstLine);
  if (pane->detailItem) pane->detailItem->SetRect(detail);
  if (pane->countItem) pane->countItem->SetRect({kCountLeft, detail.top, kCountRight, detail.bottom});

  WindowSetTitle(*pane->window, pane->caption);
  MoveWindowClamped(*pane->window, rect);

  const int barRight = pane->button ? kWidth - kBarBesideButton : kWidth - kEdge;
  pane->bar = {kEdge, Short(h - kBarAbove), Short(barRight), Short(h - kBarBelow)};
  // Has to follow the new bar: the scale is pixels per unit and depends on the bar's width.
  SetProgressTotal(pane->total);
  if (pane->button)
    pane->button->SetRect({kWidth - kButtonLeft, Short(h - kButtonTop), kWidth - kEdge, Short(h - kEdge)});

  DialogActivateWindow(*pane);
  PaneRedraw(*pane, kDrawFirst);
  // Lets the messages caused by opening and moving be handled now, before the caller starts its
  // long work.
  Pump(false);
}

void SetProgressCaption(const char* text) {
  ProgressWindow* pane = Current();
  if (!pane) return;
  // The caption is kept in the pane as well as set on the window, because ProgressRefresh sets the
  // title from it again. Null gives an empty title, and a long text is cut to fit, with its last
  // byte set to zero.
  std::strncpy(pane->caption, text ? text : "", kDialogTitleSize - 1);
  pane->caption[kDialogTitleSize - 1] = '\0';
  if (pane->window) WindowSetTitle(*pane->window, pane->caption);
}

void SetProgressLine(const char* text) {
  ProgressWindow* pane = Current();
  if (!pane) return;
  if (StaticTextItem* item = MakeLine(*pane, pane->messageItem)) item->SetText(text);
}

// Draws the new text at once, unlike SetProgressLine, so it can change during a transfer without a
// refresh of the whole window.
void SetProgressDetailText(const char* text) {
  ProgressWindow* pane = Current();
  if (!pane) return;
  StaticTextItem* item = MakeLine(*pane, pane->detailItem);
  if (!item) return;
  PaneBeginDraw(*pane);
  const ScreenRect r = item->rect;
  // The old text is erased to five pixels below the item, or parts reaching under its rectangle
  // would remain.
  EraseRect({r.left, r.top, r.right, Short(r.bottom + kDetailEraseExtra)});
  item->SetText(text);
  item->Draw();
  PaneEndDraw(*pane);
}

void SetProgressTotal(std::int32_t total) {
  ProgressWindow* pane = Current();
  if (!pane) return;
  pane->total = total;
  const int width = Width(pane->bar);
  // Pixels per unit: a bar 197 wide and a total of 100 give 1.97. A total of zero or less would
  // divide by zero or run backwards, so one unit then stands for the whole width.
  pane->scale = total <= 0 ? width : static_cast<double>(width) / total;
}

void SetProgressValue(std::int32_t value) {
  if (ProgressWindow* pane = Current()) pane->value = value;
}

std::int16_t ProgressValue() {
  const ProgressWindow* pane = Current();
  // Only the low 16 bits come back, read as signed: a value of 70000 is returned as 4464, and
  // 40000 as -25536.
  return pane ? static_cast<std::int16_t>(pane->value & 0xFFFF) : 0;
}

// The poll that long work calls as it goes: adds the increment, paints the bar and handles waiting
// messages. Nonzero means stop. Once an answer is stored, later calls return 1 without painting or
// pumping.
std::int16_t ProgressCheckCancel(std::int32_t increment) {
  ProgressWindow* pane = Current();
  if (!pane) return 0;
  if (pane->result != 0) return 1;
  const std::int16_t right = pane->bar.right;
  // A total of -1 means there is no known end: the increment then replaces the value instead of
  // adding to it, and the bar is shown full.
  pane->value = pane->total == -1 ? increment : pane->value + increment;
  const int width = Width(pane->bar);
  // Rounded to the nearest pixel and held to the bar. With scale 1.97 a value of 25 gives 49.25 +
  // 0.5, cut to 49; a value past the total gives the full width.
  const int fill = (pane->total == -1 || pane->total < pane->value)
                       ? width
                       : static_cast<int>(pane->value * pane->scale + 0.5);
  pane->bar.right = Short(pane->bar.left + fill);
  PaneRedraw(*pane, kDrawBar);
  // Put back before the pump, which may paint the whole window and needs the full bar, and may
  // also close the window and leave this pointer dangling.
  pane->bar.right = right;
  Pump(true);
  // The pane is looked up again for that reason. A window that went away during the pump counts as
  // cancelled.
  ProgressWindow* still = Current();
  return still ? still->result : 1;
}

// A plain window closes at once. One showing credits, if it has a button, stays up: its Cancel or
// Stop turns into OK, and this call returns only after a modal loop, so the credits can be read.
void CloseProgressWindow() {
  ProgressWindow* pane = Current();
  if (!pane) return;
  if ((pane->creditsItem || pane->creditsPicture) && pane->button) {
    PaneBeginDraw(*pane);
    RemoveAndFree(*pane, pane->countItem);
    if (pane->messageItem) {
      pane->messageItem->SetText(kFinished);
      pane->messageItem->Draw();
    }
    RemoveAndFree(*pane, pane->detailItem);
    // Kept before the old button is deleted, so that OK can take its place.
    const ScreenRect place = pane->button->rect;
    PaneRemoveItem(*pane, pane->button);
    // The focus pointer is cleared before the delete, or it would point at freed memory until OK
    // takes the focus.
    if (pane->focusItem == pane->button) pane->focusItem = nullptr;
    delete pane->button;
    pane->button = nullptr;
    PaneEndDraw(*pane);
    if (auto* ok = new (std::nothrow) DismissButtonItem()) {
      ok->SetRect(place);
      ItemSetText(*ok, "OK");
      DialogSetResult(*ok, 1);
      ItemSetControlId(*ok, w16::IDOK);
      DialogSetFocusItem(*pane, ok);
      PaneAddItem(*pane, ok);
      SetProgressTotal(-1);
      DialogRunModal(*pane);
    }
  }
  // Cleared before the close is requested, so that no later poll or pump round reaches a pane on
  // its way out, and a new progress window can be opened.
  Current() = nullptr;
  DialogRequestClose(*pane);
}

// Widens the window for a picture, a text or both; either may be null. The pane keeps the
// picture's pointer and Draw reads it at each full repaint, so the picture must stay alive as long
// as the window can be painted.
void ShowProgressCredits(Q_Offscreen* picture, DynamicArray* text) {
  ProgressWindow* pane = Current();
  if (!pane || !pane->window) return;
  Window& window = *pane->window;
  pane->creditsPicture = picture;
  window.Hide();
  // The pane is out of the hidden window while sizes and items change, and goes back in after
  // Show.
  RemovePane(window, pane);

  const int pictureWidth = picture ? Width(picture->bounds) : 0;
  const int pictureHeight = picture ? picture->bounds.bottom - picture->bounds.top : 0;
  const int width = std::max(kWidth, pictureWidth + 2 * kEdge);
  // A picture 200 high gives 62 + 200 + 13 = 275, before any text is added.
  int height = kCreditsBareHeight + (picture ? pictureHeight + kEdge : 0);
  std::string words;
  int lines = 0;
  if (text) {
    const char* bytes = static_cast<const char*>(text->ArrayData());
    words.assign(bytes ? bytes : "", bytes ? static_cast<std::size_t>(text->ArrayCount()) : 0);
    // The array's count may take in a terminator and bytes after it; the text is cut at the first
    // zero byte so that measuring and display agree.
    words.resize(std::strlen(words.c_str()));
    const w16::HDC screenDc = w16::GetDC(w16::HWND{});
    const w16::HDC previous = CurrentDC();
    // SetFont and TextWidth work on the current DC, so the borrowed screen DC is made current for
    // them. The earlier one goes back before the release, or a released DC would stay current.
    SetCurrentDC(screenDc);
    SetFont(kCreditsFont, kCreditsSize, 0);
    const int textWidth = TextWidth(words.c_str(), 0, static_cast<int>(words.size()));
    SetCurrentDC(previous);
    w16::ReleaseDC(w16::HWND{}, screenDc);
    // An estimate from the unwrapped width: 600 pixels in a window 297 wide give 600 / 261 + 1 = 3
    // lines, adding 3 * 14 + 13 = 55 to the height. A text that fits exactly gets a spare line.
    lines = textWidth / (width - kCreditsTextInset) + 1;
    height += kCreditsLineHeight * lines + kEdge;
  }
  if (!pane->creditsItem) {
    pane->creditsItem = new (std::nothrow) StaticTextItem();
    if (pane->creditsItem) PaneAddItem(*pane, pane->creditsItem);
  }
  if (StaticTextItem* item = pane->creditsItem) {
    ItemStyle style{};
    style.fontNumber = kCreditsFont;
    style.fontStyle = kStyleBold;
    style.fontSize = kCreditsSize;
    item->SetStyle(style);
    if (text) item->SetText(words.c_str());
    const int t = picture ? pictureHeight + 2 * kEdge : kEdge;
    item->SetRect({kEdge, Short(t), Short(width - kEdge), Short(t + kCreditsLineHeight * lines)});
  }

  ScreenRect screen{};
  GetScreenRect(&screen);
  const int left = screen.left + (Width(screen) - width) / 2;
  const int top = screen.top + (screen.bottom - screen.top - height) / 2;
  MoveWindowClamped(window, {Short(left), Short(top), Short(left + width), Short(top + height)});
  const int w = std::max(width, kWidth), h = std::max(height, kHeightBare);

  const int barRight = pane->button ? w - kButtonLeft - kEdge : w - kEdge;
  pane->bar = {kEdge, Short(h - kCreditsBarAbove), Short(barRight), Short(h - kEdge)};
  if (pane->button) pane->button->SetRect({Short(w - kButtonLeft), Short(h - kButtonTop), Short(w - kEdge), Short(h - kEdge)});
  SetProgressTotal(pane->total);
  const ScreenRect linesRect{pane->bar.left, Short(h - kCreditsLinesAbove), pane->bar.right, Short(h - kCreditsLinesBelow)};
  // The count, message and detail share one strip 18 pixels high, just above the bar, since the
  // picture and credits now take the space above.
  for (StaticTextItem* item : {pane->countItem, pane->messageItem, pane->detailItem})
    if (item) item->SetRect(linesRect);

  window.Show();
  AddPane(window, pane);
  // This full draw leaves the bar empty; the poll at the end paints the filled part again.
  PaneBeginDraw(*pane);
  pane->Draw(kDrawFirst, 0, 0);
  PaneEndDraw(*pane);

  const std::int32_t v = pane->value;
  pane->value = -1;
  ProgressCheckCancel(v);
}

}  // namespace qc
