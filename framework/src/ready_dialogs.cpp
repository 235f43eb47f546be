// The ready-made dialogs: the message alert, the two-button question, the
// text prompt, the save question and the discard question.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/dialog.h"
#include "framework/dialog_item.h"
#include "framework/document.h"
#include "framework/drawing.h"
#include "framework/message_loop.h"
#include "framework/show_alert.h"
#include "w16/controls.h"

namespace qc {
namespace {

constexpr std::int16_t kIconAsterisk = 32516;
constexpr std::int16_t kIconExclamation = 32515;
constexpr ScreenRect kIconRect{11, 13, 43, 45};

// The alert's measures: the message in the system font at size 12, at least
// this wide; lines of 13 pixels.
constexpr std::int16_t kSystemFont = 0;
constexpr std::int16_t kMeasureSize = 12;
constexpr int kNarrowestMessage = 250;
constexpr int kAlertHeight = 110;
// The alert grows by 13 for each line after the first four pixels.
constexpr int kAlertLineAllowance = 9;
constexpr int kTextMargins = 69;
constexpr ScreenPoint kTextOrigin{56, 22};
constexpr int kTextBottomExtra = 29;
constexpr int kLineHeight = 13;
constexpr int kButtonWidth = 61;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 20;
constexpr int kEdge = 13;

// The fixed dialogs' layouts.
constexpr ScreenRect kPromptWindow{0, 0, 200, 122};
constexpr ScreenRect kPromptLabel{11, 13, 200, 26};
constexpr ScreenRect kPromptWideField{11, 33, 189, 53};
constexpr ScreenRect kPromptNarrowField{11, 33, 44, 53};
constexpr ScreenRect kPromptOk{29, 81, 90, 109};
constexpr ScreenRect kPromptCancel{110, 81, 171, 109};
constexpr ScreenRect kSaveWindow{0, 0, 310, 105};
constexpr ScreenRect kSaveText{56, 22, 310, 35};
constexpr ScreenRect kSaveYesRect{43, 64, 104, 92};
constexpr ScreenRect kSaveNoRect{124, 64, 185, 92};
constexpr ScreenRect kSaveCancelRect{205, 64, 266, 92};
constexpr ScreenRect kDiscardWindow{0, 0, 320, 105};
constexpr ScreenRect kDiscardText{56, 22, 320, 35};
constexpr ScreenRect kDiscardYes{89, 64, 150, 92};
constexpr ScreenRect kDiscardNo{170, 64, 231, 92};

short Short(int v) { return static_cast<short>(v); }
int Width(const ScreenRect& r) { return r.right - r.left; }
int Height(const ScreenRect& r) { return r.bottom - r.top; }

// The dialog's title: the current document's application name; false when
// there is no document.
bool DocumentTitle(char* out) {
  const Document* document = CurrentDocument();
  std::snprintf(out, kDialogTitleSize, "%s", document ? DocumentAppName(*document) : "");
  return document != nullptr;
}

// Gives the width of the message set on a single line. The text must not be null. The screen DC is
// current only while measuring, and the previous one is put back before the release.
int MeasureMessage(const char* message) {
  const w16::HDC screen = w16::GetDC(w16::HWND{});
  const w16::HDC previous = CurrentDC();
  SetCurrentDC(screen);
  SetFont(kSystemFont, kMeasureSize, 0);
  const int width = TextWidth(message, 0, static_cast<int>(std::strlen(message)));
  SetCurrentDC(previous);
  w16::ReleaseDC(w16::HWND{}, screen);
  return width;
}

// A dialog under construction: an item that cannot be made ends it as if
// cancelled.
class Builder {
 public:
  explicit Builder(DialogPane* pane) : pane_(pane) {}

  template <class Item>
  Item* Add(const ScreenRect& rect) {
    // After one failure further calls make nothing and return null, so a caller can build the
    // whole dialog and test failed() once at the end.
    if (!pane_ || failed_) return nullptr;
    auto* item = new (std::nothrow) Item();
    if (!item) {
      failed_ = true;
      return nullptr;
    }
    item->SetRect(rect);
    return item;
  }
  // Takes null quietly, so the result of a failed or skipped Add can be passed straight in. Once
  // placed, an item belongs to the pane's list, and the failure paths below delete only items that
  // were not placed.
  void Place(DialogItem* item) {
    if (item) PaneAddItem(*pane_, item);
  }
  bool failed() const { return failed_; }

  StaticTextItem* Text(const ScreenRect& rect, const char* text) {
    auto* item = Add<StaticTextItem>(rect);
    if (item) item->SetText(text);
    Place(item);
    return item;
  }
  void Icon(std::int16_t id) {
    auto* item = Add<IconItem>(kIconRect);
    if (item) IconItemLoad(*item, static_cast<std::uint16_t>(id));
    Place(item);
  }
  // Unlike Text and Icon this does not place the item. The caller first checks the whole build,
  // picks the focus button and then places them; until then the button is the caller's to delete.
  DismissButtonItem* Button(const ScreenRect& rect, const char* text, std::int16_t result, std::uint16_t id,
                            DynamicArray* group) {
    auto* item = Add<DismissButtonItem>(rect);
    if (!item) return nullptr;
    ItemSetText(*item, text);
    DialogSetResult(*item, result);
    ItemSetControlId(*item, id);
    if (group) ItemSetGroup(*item, group);
    return item;
  }

 private:
  DialogPane* pane_;
  bool failed_ = false;
};

std::int16_t RunAndClose(DialogPane& pane) {
  pane.backgroundFlag = 1;
  DialogActivateWindow(pane);
  // The answer is taken before the close is requested, because the pane should not be read after
  // that.
  const std::int16_t result = DialogRunModal(pane);
  DialogRequestClose(pane);
  return result;
}

// A message dialog of the alert's measures; null when it could not be made.
DialogPane* MessageDialog(const char* message, int* lines, ScreenRect* rect) {
  // The lines are counted for the message as measured; the dialog is never
  // narrower than a message of the narrowest width.
  const int measured = MeasureMessage(message);
  // A message 100 pixels wide is widened to 250, which makes the dialog 250 + 69 = 319 wide.
  const int width = std::max(measured, kNarrowestMessage);
  *lines = DialogCenteredRect(rect, Short(width + kTextMargins), kAlertHeight, Short(measured));
  // One line adds 13 - 9 = 4 pixels to the height, two lines add 26 - 9 = 17.
  rect->bottom = Short(rect->bottom + kLineHeight * *lines - kAlertLineAllowance);
  auto* pane = new (std::nothrow) DialogPane();
  if (pane) DialogInit(*pane, *rect);
  return pane;
}

// The bottom grows with the line count: two lines give 26 + 29 = 55, so from the top at 22 there
// are 33 pixels for 26 of text.
ScreenRect MessageTextRect(int width, int lines) {
  return {kTextOrigin.x, kTextOrigin.y, Short(width - kEdge), Short(kLineHeight * lines + kTextBottomExtra)};
}

// Buttons hang from the bottom edge: in a dialog 127 high the button runs from 86 to 114, and 13
// pixels stay free below it.
ScreenRect ButtonAt(int left, int height) {
  return {Short(left), Short(height - kEdge - kButtonHeight), Short(left + kButtonWidth), Short(height - kEdge)};
}

// A group list no member joined is freed here; members free their own.
void DropEmptyGroup(DynamicArray* group) {
  if (group && group->ArrayCount() == 0) delete group;
}

// Ends a dialog that was never run and passes back the answer the caller uses for a cancel.
std::int16_t Abandon(DialogPane& pane, std::int16_t cancelled) {
  DialogRequestClose(pane);
  return cancelled;
}

}  // namespace

// Returns the result of the OK button, 1, when the dialog ran and was answered. It returns 0 when
// the dialog could not be made or the plain message box was used instead.
std::int16_t ShowAlert(const char* message) {
  int lines = 1;
  ScreenRect rect{};
  DialogPane* pane = MessageDialog(message, &lines, &rect);
  if (!pane) return 0;
  char title[kDialogTitleSize];
  // Without a document there is no application name for the title, so the system's message box
  // shows the text, and the pane already made is closed unused.
  if (!DocumentTitle(title)) {
    w16::MessageBox(w16::HWND{}, message, nullptr, w16::MB_ICONINFORMATION);
    DialogRequestClose(*pane);
    return 0;
  }
  DialogSetTitle(*pane, title);
  const int w = Width(rect), h = Height(rect);
  Builder build(pane);
  build.Icon(kIconAsterisk);
  build.Text(MessageTextRect(w, lines), message);
  DismissButtonItem* ok = build.Button(ButtonAt((w - kButtonWidth) >> 1, h), "OK", 1, w16::IDOK, nullptr);
  if (build.failed()) return Abandon(*pane, 0);
  DialogSetFocusItem(*pane, ok);
  build.Place(ok);
  return RunAndClose(*pane);
}

// Returns 1 for yes and 0 for no. By default the left button is the yes; kRightButtonAnswersYes
// swaps the results but not the places or texts. A dialog that could not be built also gives 0, so
// callers cannot tell that from a no.
std::int16_t AskYesNo(const char* message, const char* rightText, const char* leftText, std::uint16_t flags) {
  int lines = 1;
  ScreenRect rect{};
  DialogPane* pane = MessageDialog(message, &lines, &rect);
  if (!pane) return 0;
  char title[kDialogTitleSize];
  DocumentTitle(title);
  DialogSetTitle(*pane, title);
  const int w = Width(rect), h = Height(rect);
  Builder build(pane);
  build.Icon(kIconExclamation);
  build.Text(MessageTextRect(w, lines), message);
  DynamicArray* group = NewItemGroup();
  // The pair is centred around a gap of 20: at width 319 the left button covers 88 to 149 and the
  // right one 169 to 230.
  const int leftEnd = (w - kButtonGap) >> 1;
  const bool rightYes = (flags & kRightButtonAnswersYes) != 0;
  DismissButtonItem* left = build.Button(ButtonAt(leftEnd - kButtonWidth, h), leftText, rightYes ? 0 : 1,
                                         ControlIdForText(leftText), group);
  DismissButtonItem* right = build.Button(ButtonAt(leftEnd + kButtonGap, h), rightText, rightYes ? 1 : 0,
                                          ControlIdForText(rightText), group);
  if (build.failed()) {
    // Neither button has been placed yet, so the pane will not free them. Deleting a null one does
    // nothing.
    delete left;
    delete right;
    DropEmptyGroup(group);
    return Abandon(*pane, 0);
  }
  DialogSetFocusItem(*pane, (flags & kRightButtonIsFocus) ? right : left);
  build.Place(left);
  build.Place(right);
  return RunAndClose(*pane);
}

// The buffer is both input and output: its text fills the field at the start, and it is written
// again only when OK was chosen. Returns 1 then, and 0 on cancel or failure, with the buffer
// unchanged.
std::int16_t PromptForText(const char* title, const char* label, char* buffer, std::size_t size,
                           std::int16_t fieldKind) {
  ScreenRect rect{};
  DialogCenteredRect(&rect, Short(Width(kPromptWindow)), Short(Height(kPromptWindow)), 0);
  auto* pane = new (std::nothrow) DialogPane();
  if (!pane) return 0;
  DialogInit(*pane, rect);
  DialogSetTitle(*pane, title);
  Builder build(pane);
  build.Text(kPromptLabel, label);
  auto* field = build.Add<EditTextItem>(fieldKind == kNarrowField ? kPromptNarrowField : kPromptWideField);
  if (field) field->SetText(buffer);
  build.Place(field);
  DynamicArray* group = NewItemGroup();
  DismissButtonItem* ok = build.Button(kPromptOk, "OK", 1, w16::IDOK, group);
  DismissButtonItem* cancel = build.Button(kPromptCancel, "Cancel", 0, w16::IDCANCEL, group);
  if (build.failed()) {
    delete ok;
    delete cancel;
    DropEmptyGroup(group);
    return Abandon(*pane, 0);
  }
  DialogSetFocusItem(*pane, ok);
  build.Place(ok);
  build.Place(cancel);
  // These are the steps of RunAndClose written out, because the field has to be read between the
  // end of the loop and the close.
  pane->backgroundFlag = 1;
  DialogActivateWindow(*pane);
  // With the old text selected, the first key typed replaces it.
  EditItemSelectAll(field);
  std::int16_t answer = 0;
  if (DialogRunModal(*pane) != 0) {
    // The field cannot be null here: had it not been made, the failed() test above would have
    // returned.
    field->GetText(buffer, size);
    answer = 1;
  }
  DialogRequestClose(*pane);
  return answer;
}

namespace {

// What differs between the save and the discard question, so that both can be built by
// AskQuestion. The rectangles are relative to the dialog; the window's own serves only for its
// size.
struct QuestionLayout {
  ScreenRect window, text, yes, no;
  const ScreenRect* cancel;  // null: no Cancel button
  const char* prefix;
  std::int16_t noResult;
};

// The cancelled value is what the caller gets when the dialog cannot be made, when building fails
// and when the loop ends without an answer.
std::int16_t AskQuestion(const QuestionLayout& layout, const char* documentName, std::int16_t cancelled) {
  ScreenRect rect{};
  DialogCenteredRect(&rect, Short(Width(layout.window)), Short(Height(layout.window)), 0);
  auto* pane = new (std::nothrow) DialogPane();
  if (!pane) return cancelled;
  DialogInit(*pane, rect);
  char title[kDialogTitleSize];
  DocumentTitle(title);
  DialogSetTitle(*pane, title);
  char question[kDialogTitleSize];
  // The suffix closes the quotation mark that the prefix opens, so the name stands between quotes.
  FormatQuestion(question, layout.prefix, documentName, "\"?");
  Builder build(pane);
  build.Text(layout.text, question);
  DynamicArray* group = NewItemGroup();
  DismissButtonItem* yes = build.Button(layout.yes, "&Yes", kSaveYes, w16::IDYES, group);
  DismissButtonItem* no = build.Button(layout.no, "&No", layout.noResult, w16::IDNO, group);
  DismissButtonItem* cancel =
      layout.cancel ? build.Button(*layout.cancel, "Cancel", kSaveCancel, w16::IDCANCEL, group) : nullptr;
  build.Icon(kIconExclamation);
  if (build.failed()) {
    delete yes;
    delete no;
    delete cancel;
    DropEmptyGroup(group);
    return Abandon(*pane, cancelled);
  }
  DialogSetFocusItem(*pane, yes);
  build.Place(yes);
  build.Place(no);
  build.Place(cancel);
  // No button answers when a quit ended the loop (the session ending): the
  // question is cancelled.
  const std::int16_t answer = RunAndClose(*pane);
  // Zero thus cannot come back as an answer of its own: a No whose result is 0, as in the discard
  // question, comes back as the cancelled value.
  return answer != 0 ? answer : cancelled;
}

}  // namespace

// Joins the three parts in a buffer of kDialogTitleSize bytes. Only the name is shortened when
// they do not fit, so the closing quote and question mark survive a long document name.
void FormatQuestion(char* out, const char* prefix, const char* name, const char* suffix) {
  const std::size_t fixed = std::strlen(prefix) + std::strlen(suffix);
  // One byte is kept for the terminator. The save question has 17 characters before the name and 2
  // after, which leaves the name kDialogTitleSize - 20. The comparison comes first because the
  // sizes are unsigned and would wrap round to a huge number.
  const std::size_t room = fixed < kDialogTitleSize - 1 ? kDialogTitleSize - 1 - fixed : 0;
  // The precision in the format stops the copy after this many bytes. A null name counts as empty.
  const int nameLength = static_cast<int>(std::min(std::strlen(name ? name : ""), room));
  std::snprintf(out, kDialogTitleSize, "%s%.*s%s", prefix, nameLength, name ? name : "", suffix);
}

// Three outcomes: kSaveYes, kSaveNo or kSaveCancel. A failure or a quit gives kSaveCancel, so the
// caller does not take it for a wish to drop the changes.
std::int16_t SaveChangesDialog(const char* documentName) {
  const QuestionLayout layout{kSaveWindow, kSaveText, kSaveYesRect, kSaveNoRect, &kSaveCancelRect, "Save changes to \"", kSaveNo};
  return AskQuestion(layout, documentName, kSaveCancel);
}

// Two outcomes: kSaveYes to discard, and 0 for No. A failure or a quit also gives 0, so changes
// are given up only on a clear Yes.
std::int16_t AskDiscardChanges(const char* documentName) {
  const QuestionLayout layout{kDiscardWindow, kDiscardText, kDiscardYes, kDiscardNo, nullptr,
                              "Discard changes to \"", 0};
  return AskQuestion(layout, documentName, 0);
}

}  // namespace qc
