// The edit field item: a native "EDIT" control that keeps its text while it
// has no window, commits on leaving the field and passes Tab on.
#include <cstring>

#include "framework/dialog_item.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/item_list.h"
#include "framework/pane.h"
#include "framework/window_classes.h"
#include "w16/controls.h"

namespace qc {
namespace {

// Passed to CreateWindowEx as it stands, so every field the items create has the same style.
constexpr w16::DWORD kEditStyle = 0x50830000;  // child, visible, border, group, tab stop
// The field holds no more than the item's text buffers can carry whole.
constexpr w16::WPARAM kEditLimit = kItemTextBuffer - 1;
constexpr std::uint16_t kSelectionEnd = 0x7FFF;
constexpr std::uint16_t kNoKey = 0xFFFF;
// Room for 32 characters and the terminator; a longer class name comes back cut.
constexpr int kClassNameBuffer = 33;

}  // namespace

// The text in the control is not read back here as Detach does, since the item that would keep it
// is going away.
EditTextItem::~EditTextItem() {
  if (!w16::IsNull(window)) w16::DestroyWindow(window);
}

// May be called without a pane, or with one that has no window yet: the item then just notes its
// owner. A field that already has its control keeps it, so a second call never creates another.
void EditTextItem::Attach(Pane* pane) {
  owner = pane;
  // Goes straight to the base class, so that text is set before its c_str() is handed to the new
  // control.
  if (!hasText) StaticTextItem::SetText("");
  if (!pane || w16::IsNull(pane->childWindow) || !w16::IsNull(window)) return;
  TextItemSelectFont(*this);
  window = w16::CreateWindowEx(w16::WS_EX_NOPARENTNOTIFY, "EDIT", text.c_str(), kEditStyle, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, pane->childWindow,
                               w16::HMENU{kDefaultControlId}, w16::HINSTANCE{}, nullptr);
  if (!w16::IsNull(window)) {
    w16::SendMessage(window, w16::EM_LIMITTEXT, kEditLimit, 0);
    const w16::HFONT font = GetCachedFont(style.fontNumber, style.fontSize, style.fontStyle);
    w16::SendMessage(window, w16::WM_SETFONT, w16::HandleWord(font), 0);
  }
  // Done last: the control has by now received the font looked up from the item's own style.
  const ItemStyle defaults{};
  SetFont(defaults.fontNumber, defaults.fontSize, defaults.fontStyle);
}

// The order matters: the text is read while the control still exists, then the control goes, and
// only then is the text stored again.
void EditTextItem::Detach() {
  owner = nullptr;
  if (w16::IsNull(window)) return;
  char typed[kItemTextBuffer] = {};
  GetText(typed, sizeof typed);
  w16::DestroyWindow(window);
  // With the handle cleared, the SetText below only stores the text; otherwise it would address a
  // destroyed window.
  window = w16::HWND{};
  SetText(typed);
}

void EditTextItem::Draw() {
  if (!w16::IsNull(window))
    w16::RedrawWindow(window, nullptr, w16::HRGN{}, w16::RDW_UPDATENOW | w16::RDW_NOCHILDREN | w16::RDW_INVALIDATE);
}

std::int16_t EditTextItem::MouseDown(ScreenPoint, std::int32_t) { return 0; }

// The rectangle is kept even without a control, because Attach places the new one by it.
// MoveWindow wants a size, not corners: left 10 and right 110 give a width of 100.
void EditTextItem::SetRect(const ScreenRect& r) {
  rect = r;
  if (!w16::IsNull(window))
    w16::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, w16::TRUE);
}

// Both calls select from the start and set the focus; the range set by the second one is what
// remains.
void EditTextItem::TakeTabFocus() {
  if (!owner) return;
  PaneBeginDraw(*owner);
  EditItemSelectAll(this);
  EditItemSelectRange(*this, 0, kSelectionEnd);
  PaneEndDraw(*owner);
}

void EditTextItem::BackBufferDrawing(std::int16_t) {}

// Does nothing without a control, and the state asked for is not remembered for a later Attach.
void EditTextItem::Enable(std::int16_t flag) {
  if (w16::IsNull(window)) return;
  if (flag) {
    w16::EnableWindow(window, w16::TRUE);
    w16::CreateCaret(window, w16::HBITMAP{}, 0, 0);
  } else {
    // The key filter runs while the control is still enabled, and with kNoKey rather than the
    // commit key that Notify sends.
    KeyFilter(kNoKey, 0);
    w16::DestroyCaret();
    w16::EnableWindow(window, w16::FALSE);
  }
}

// Answers only for the item's own control; a notification from another one gives 0 and changes
// nothing. Losing the focus is turned into the commit key, so leaving the field takes the same
// path through KeyFilter as a key does.
std::uint16_t EditTextItem::Notify(w16::HWND control, std::uint16_t code) {
  if (w16::IsNull(window) || control != window) return 0;
  if (code == w16::EN_KILLFOCUS) KeyFilter(kCommitKey, 0);
  return w16::HandleWord(control);
}

void EditTextItem::SetFocus() {
  if (!w16::IsNull(window)) w16::SetFocus(window);
}

// The control receives the base class's stored copy rather than the argument, so the two agree
// afterwards.
void EditTextItem::SetText(const char* t) {
  StaticTextItem::SetText(t);
  if (!w16::IsNull(window)) w16::SetWindowText(window, text.c_str());
}

// While a control exists it holds the current text. Reading therefore first refreshes the item's
// stored copy from it, and the caller is then served from that copy, within the size given.
void EditTextItem::GetText(char* buffer, std::size_t size) {
  if (!w16::IsNull(window)) {
    char typed[kItemTextBuffer] = {};
    w16::GetWindowText(window, typed, static_cast<int>(sizeof typed));
    StaticTextItem::SetText(typed);
  }
  StaticTextItem::GetText(buffer, size);
}

// Asks the control directly and, unlike GetText, leaves the stored copy untouched.
std::int32_t EditTextItem::TextLength() {
  if (!w16::IsNull(window)) return w16::GetWindowTextLength(window);
  return StaticTextItem::TextLength();
}

std::int16_t EditTextItem::KeyFilter(std::uint16_t key, std::int32_t modifiers) {
  return ItemFilterKey(*this, key, modifiers);
}

// Both ends travel in one LPARAM, the start in the low word and the end in the high word: 0 and
// 0x7FFF become 0x7FFF0000. Setting the focus is part of the job, so callers need not do it.
void EditItemSelectRange(EditTextItem& item, std::uint16_t first, std::uint16_t last) {
  if (w16::IsNull(item.window)) return;
  w16::SendMessage(item.window, w16::EM_SETSEL, 0, static_cast<w16::LPARAM>(w16::MAKELONG(first, last)));
  w16::SetFocus(item.window);
}

void EditItemSelectAll(EditTextItem* item) {
  if (!item || w16::IsNull(item->window)) return;
  w16::SendMessage(item->window, w16::EM_SETSEL, 0, static_cast<w16::LPARAM>(w16::MAKELONG(0, 0xFFFF)));
  w16::SetFocus(item->window);
}

// Finds the way back from a native control to its item: from the field to its parent window, from
// there to the pane, then through the pane's items. The class check must come before the window
// long is read, as the value is used as a pointer. Gives null whenever a step fails.
EditTextItem* EditItemOfField(w16::HWND field) {
  if (w16::IsNull(field)) return nullptr;
  // Only a pane's window holds its pane in window long 0.
  const w16::HWND parent = w16::GetParent(field);
  char name[kClassNameBuffer] = {};
  if (w16::IsNull(parent) || w16::GetClassName(parent, name, kClassNameBuffer) == 0 ||
      std::strcmp(name, kPaneClass) != 0)
    return nullptr;
  const Pane* pane = reinterpret_cast<const Pane*>(w16::GetWindowLong(parent, 0));
  if (!pane || !pane->items) return nullptr;
  // Items of other kinds make the cast null and are passed over.
  for (std::int32_t i = 0; i < pane->items->ArrayCount(); ++i)
    if (auto* edit = dynamic_cast<EditTextItem*>(ItemListAt(*pane->items, i)); edit && edit->window == field)
      return edit;
  return nullptr;
}

}  // namespace qc
