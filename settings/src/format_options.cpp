// The format options dialog: the host, the root content with its heading
// and buttons, the helpers of every content's items, and the dialog's run.
#include "settings/format_options.h"

#include "format_option_build.h"

#include <algorithm>
#include <new>
#include <string>

#include "framework/drawing.h"
#include "framework/screen_services.h"
#include "framework/window.h"
#include "w16/controls.h"

namespace qc {
namespace {

// Runs the format options dialog from start to end and holds the layout helpers the contents
// share. BuildFormatOptionList makes the content for a format, sizes and centres the host, then
// lets the content build its items and load them from a working copy of the settings. Values
// return to that copy through StoreValues, and the caller's record changes only when the dialog
// ends with a non-zero result.
constexpr ScreenRect kRootRect{0, 0, 270, 207};
constexpr ScreenRect kHeadingRect{11, 13, 193, 26};
constexpr int kButtonWidth = 61;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 20;
constexpr int kButtonsAboveBottom = 13;

constexpr std::int16_t kOkResult = 1;
constexpr std::int16_t kCancelResult = 0;

}  // namespace

int ShownTextWidth(const StaticTextItem& item) { return ShownTextWidth(item, item.text); }

int ShownTextWidth(const DialogItem& item, const std::string& text) {
  const w16::HDC screen = w16::GetDC(w16::HWND{});
  const w16::HDC previous = CurrentDC();
  // The item's font is selected into the current DC, so the screen DC has to be current while
  // measuring. The previous one is put back before the release, so that no released DC stays
  // current.
  SetCurrentDC(screen);
  TextItemSelectFont(item);
  const int width = TextWidth(text.c_str(), 0, static_cast<int>(text.size()));
  SetCurrentDC(previous);
  w16::ReleaseDC(w16::HWND{}, screen);
  return width;
}

StaticTextItem* AddOptionText(FormatOptionsHost& host, const ScreenRect& rect, const char* text) {
  auto* item = AddOptionItem<StaticTextItem>(host, rect);
  if (item) item->SetText(text);
  return item;
}

int AddOptionLabel(FormatOptionsHost& host, const ScreenRect& rect, const char* text) {
  StaticTextItem* label = AddOptionText(host, rect, text);
  if (label == nullptr) return 0;
  // A text 50 wide in a label from 11 to 44 overflows by 50 - 33 = 17, and the right edge moves to
  // 61. A text that fits gives 0, never a negative shift.
  const int overflow = std::max(0, ShownTextWidth(*label) - (rect.right - rect.left));
  if (overflow > 0) label->SetRect({rect.left, rect.top, OptionShort(rect.right + overflow), rect.bottom});
  return overflow;
}

ScreenRect MovedRight(const ScreenRect& rect, int by) {
  return {OptionShort(rect.left + by), rect.top, OptionShort(rect.right + by), rect.bottom};
}

void SetOptionHeading(FormatOptionsDialog& content, const char* kind, const char* format) {
  if (content.heading == nullptr) return;
  const std::string text = std::string(kind) + ": " + format;
  content.heading->SetText(text.c_str());
}

void FormatOptionsDialog::Init() {
  // BuildItems and LoadValues may leave these unset, and later code tests them for null, so they
  // are cleared before either runs.
  heading = nullptr;
  focusItem = nullptr;
}
void FormatOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kRootRect; }
const char* FormatOptionsDialog::GetTitle() { return ""; }

void FormatOptionsDialog::BuildItems(FormatOptionsHost& host) {
  heading = AddOptionText(host, kHeadingRect, "");
  ScreenRect content{};
  GetDialogRect(&content);
  DynamicArray* group = NewItemGroup();
  // The buttons are placed from the content's own size. For 270 by 207 the top is 207 - 13 - 28 =
  // 166, OK starts at (270 - 122 - 20) / 2 = 64 and Cancel at 64 + 61 + 20 = 145.
  const int top = content.bottom - kButtonsAboveBottom - kButtonHeight;
  const int okLeft = (content.right - 2 * kButtonWidth - kButtonGap) / 2;
  struct Button {
    const char* text;
    std::int16_t result;
    std::uint16_t id;
    int left;
  };
  const Button buttons[] = {{"OK", kOkResult, w16::IDOK, okLeft},
                            {"Cancel", kCancelResult, w16::IDCANCEL, okLeft + kButtonWidth + kButtonGap}};
  for (const Button& b : buttons) {
    const ScreenRect rect{OptionShort(b.left), OptionShort(top), OptionShort(b.left + kButtonWidth), OptionShort(top + kButtonHeight)};
    auto* button = new (std::nothrow) DismissButtonItem();
    if (!button) continue;
    // The id goes into the control's window, made when the item is added.
    button->SetRect(rect);
    ItemSetText(*button, b.text);
    ItemSetGroup(*button, group);
    DialogSetResult(*button, b.result);
    ItemSetControlId(*button, b.id);
    // OK is the starting focus item; a content that names its own focusItem takes the focus once
    // the dialog is active.
    if (b.result == kOkResult) DialogSetFocusItem(host, button);
    PaneAddItem(host, button);
  }
}

void FormatOptionsDialog::LoadValues(const ExportSettingsRecord&) {}
void FormatOptionsDialog::StoreValues(ExportSettingsRecord&) {}

std::int16_t BuildFormatOptionList(FormatOptionsHost* host, ExportSettingsRecord& settings, const Window* activeWindow,
                                   std::int16_t format, std::int16_t mode) {
  if (!host) return 0;
  host->settings = &settings;
  host->activeWindow = activeWindow;
  // Edits go to this copy, so Cancel, with result 0, leaves the caller's settings as they were
  // even after an apply.
  host->working = settings;
  host->content = MakeFormatOptions(format, mode);
  if (!host->content) {
    // The host is owned here: on this path it is deleted, and the caller must not touch it after a
    // return of 0.
    delete host;
    return 0;
  }
  FormatOptionsDialog& content = *host->content;
  content.Init();
  ScreenRect size{}, screen{};
  content.GetDialogRect(&size);
  GetScreenRect(&screen);
  const int width = size.right - size.left, height = size.bottom - size.top;
  // Centres by halves: a 270 by 207 content on a 640 by 480 screen gets left 320 - 135 = 185 and
  // top 240 - 103 = 137.
  const int left = (screen.right - screen.left) / 2 - width / 2, top = (screen.bottom - screen.top) / 2 - height / 2;
  DialogInit(*host, {OptionShort(left), OptionShort(top), OptionShort(left + width), OptionShort(top + height)});
  DialogSetTitle(*host, content.GetTitle());
  host->setUp = 1;
  content.BuildItems(*host);
  content.LoadValues(host->working);
  host->backgroundFlag = 1;
  DialogActivateWindow(*host);
  if (content.focusItem) content.focusItem->SetFocus();
  const std::int16_t result = DialogRunModal(*host);
  if (result != 0) {
    content.StoreValues(host->working);
    settings = host->working;
  }
  // The values have been stored by now, since StoreValues needs the content and its item pointers.
  // ApplyFormatOptions does nothing once the content is gone.
  host->content.reset();
  DialogRequestClose(*host);
  return result;
}

void ApplyFormatOptions(FormatOptionsHost& host) {
  if (!host.content) return;
  // Storing and then loading again makes the controls show what was really accepted, in place of
  // what was typed. Only the working copy changes.
  host.content->StoreValues(host.working);
  host.content->LoadValues(host.working);
  if (!w16::IsNull(host.childWindow)) w16::InvalidateRect(host.childWindow, nullptr, w16::TRUE);
  PaneRedraw(host, kDrawFirst);
}

}  // namespace qc
