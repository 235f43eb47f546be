// Native control items: buttons of every kind and the drop-down list.
#include <cstring>

#include "framework/dialog.h"
#include "framework/dialog_item.h"
#include "framework/drawing.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "w16/controls.h"

namespace qc {
namespace {

// Wraps native button and combo box windows as dialog items. An item can hold its text, rectangle
// and style before it has a window; Attach creates the window from them, and Detach destroys it
// while keeping them. Control notifications enter through Notify, which calls the Click of the
// item's kind. Items can share a group array, which makes radio buttons exclusive and decides
// where keyboard groups start.
constexpr w16::DWORD kComboBoxStyle = 0x00230203;  // drop-down list with strings, scroll bar, tab stop, group

// An item without a group, or whose group cannot be read, counts as first and so starts a keyboard
// group of its own.
bool IsFirstOfGroup(const ControlItem& item) {
  if (!item.group || item.group->ArrayCount() == 0) return true;
  const ControlItem* first = nullptr;
  return item.group->ArrayGetAt(0, &first) != kArrayOk || first == &item;
}

}  // namespace

// The members share ownership of the group: each takes itself out, and the last to leave deletes
// the array. The group must therefore come from new and must not be deleted elsewhere while it has
// members.
ControlItem::~ControlItem() {
  if (group) {
    const ControlItem* self = this;
    const std::int32_t index = group->ArrayIndexOf(&self);
    const bool left = index >= 0 && group->ArrayRemoveAt(index) == kArrayOk;
    if (left && group->ArrayCount() == 0) delete group;
    group = nullptr;
  }
  if (!w16::IsNull(window)) w16::DestroyWindow(window);
}

// The owner is recorded even when no window can be made. An item that already has a window keeps
// it, so attaching twice does not create a second.
void ControlItem::Attach(Pane* pane) {
  owner = pane;
  if (!hasText) ItemSetText(*this, "");
  if (!pane || w16::IsNull(pane->childWindow) || !w16::IsNull(window)) return;
  window = w16::CreateWindowEx(w16::WS_EX_NOPARENTNOTIFY, ClassName(), text.c_str(),
                               WindowStyle() | w16::WS_CHILD | w16::WS_VISIBLE, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, pane->childWindow,
                               w16::HMENU{controlId}, w16::HINSTANCE{}, nullptr);
  // Setting the style again sends the font.
  SetStyle(style);
}

void ControlItem::Detach() {
  owner = nullptr;
  if (w16::IsNull(window)) return;
  w16::DestroyWindow(window);
  window = w16::HWND{};
}

// Invalidating together with RDW_UPDATENOW paints the control before the call returns instead of
// waiting for a later paint message.
void ControlItem::Draw() {
  if (!w16::IsNull(window))
    w16::RedrawWindow(window, nullptr, w16::HRGN{}, w16::RDW_UPDATENOW | w16::RDW_NOCHILDREN | w16::RDW_INVALIDATE);
}

void ControlItem::SetRect(const ScreenRect& r) {
  if (r == rect) return;
  // Stored even without a window, because Attach takes the position and size from here.
  rect = r;
  if (owner && !w16::IsNull(window))
    w16::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, w16::TRUE);
}

// Needs an existing window, so call it after Attach.
void ControlItem::Enable(std::int16_t flag) {
  if (!w16::IsNull(window)) w16::EnableWindow(window, flag ? w16::TRUE : w16::FALSE);
}

std::int16_t ControlItem::HasWindow() { return w16::IsNull(window) ? 0 : 1; }

void ControlItem::SetStyle(const ItemStyle& s) {
  style = s;
  if (w16::IsNull(window)) return;
  const w16::HFONT font = GetCachedFont(style.fontNumber, style.fontSize, style.fontStyle);
  w16::SendMessage(window, w16::WM_SETFONT, w16::HandleWord(font), 0);
}

std::uint32_t ControlItem::WindowStyle() { return IsFirstOfGroup(*this) ? w16::WS_GROUP : 0; }

std::uint16_t ControlItem::ClickNotification() { return w16::BN_CLICKED; }

// Returns 0 when the control is not this item's window, so the caller can tell whether it was
// handled. Other codes from the own window are accepted but do not call Click.
std::uint16_t ControlItem::Notify(w16::HWND control, std::uint16_t code) {
  if (w16::IsNull(window) || control != window) return 0;
  if (code == ClickNotification()) Click();
  return w16::HandleWord(control);
}

void ControlItem::SetFocus() {
  if (!w16::IsNull(window)) w16::SetFocus(window);
}

const char* ControlItem::ClassName() { return "BUTTON"; }
void ControlItem::Click() {}

void ControlItem::SetValue(std::int16_t v) {
  value = v;
  if (!w16::IsNull(window)) w16::SendMessage(window, w16::BM_SETCHECK, static_cast<w16::WPARAM>(v), 0);
}

std::int16_t ControlItem::GetValue() {
  // The window holds the current state, so it is read back into value; without a window the last
  // stored value is returned.
  if (!w16::IsNull(window)) value = static_cast<std::int16_t>(w16::SendMessage(window, w16::BM_GETCHECK, 0, 0));
  return value;
}

void PushButtonItem::Attach(Pane* pane) {
  ControlItem::Attach(pane);
  // The focus can move only once the base class has created the window.
  if (focus && !w16::IsNull(window)) w16::SetFocus(window);
}

std::uint32_t PushButtonItem::WindowStyle() {
  return ControlItem::WindowStyle() | w16::WS_TABSTOP | (focus ? w16::BS_DEFPUSHBUTTON : w16::BS_PUSHBUTTON);
}

// The result is stored before the message that ends the loop is posted. With an owner that is not
// a DialogPane no result is stored, but the loop is still ended.
void DismissButtonItem::Click() {
  if (auto* dialog = dynamic_cast<DialogPane*>(owner)) dialog->result = result;
  PostAppMessage(kCodeEndLoop);
}

// BS_CHECKBOX does not change its own check mark on a click, so Click has to toggle it.
std::uint32_t CheckBoxItem::WindowStyle() { return ControlItem::WindowStyle() | w16::BS_CHECKBOX | w16::WS_TABSTOP; }
void CheckBoxItem::Click() { ControlItemToggle(*this); }

// Only the first radio button of a group is a tab stop; within the group the arrow keys move
// between the buttons.
std::uint32_t RadioButtonItem::WindowStyle() {
  const std::uint32_t base = ControlItem::WindowStyle();
  return base | w16::BS_RADIOBUTTON | ((base & w16::WS_GROUP) ? w16::WS_TABSTOP : 0);
}

// Sets this button and clears the other members in one pass. BS_RADIOBUTTON does not do this
// itself, so without a group a click changes nothing.
void RadioButtonItem::Click() {
  if (!group) return;
  for (std::int32_t i = 0; i < group->ArrayCount(); ++i) {
    ControlItem* member = nullptr;
    if (group->ArrayGetAt(i, &member) == kArrayOk && member) member->SetValue(member == this ? 1 : 0);
  }
}

void ComboBoxItem::Attach(Pane* pane) {
  // Noted before the base call, so the list is filled only when this call created the window;
  // attaching again would otherwise add the strings twice.
  const bool made = w16::IsNull(window);
  ControlItem::Attach(pane);
  if (made && !w16::IsNull(window)) FillList();
}

std::uint32_t ComboBoxItem::WindowStyle() { return kComboBoxStyle; }
const char* ComboBoxItem::ClassName() { return "COMBOBOX"; }
std::uint16_t ComboBoxItem::ClickNotification() { return w16::CBN_SELENDOK; }

void ComboBoxItem::Click() {
  if (!owner || w16::IsNull(window)) return;
  GetValue();
  PaneRedraw(*owner, kDrawFirst);
}

// Values count from 1 while the control counts from 0: 3 selects row 2, and 0 sends -1, which
// clears the selection. GetValue adds the 1 back, so no selection reads as 0.
void ComboBoxItem::SetValue(std::int16_t v) {
  value = v;
  if (!w16::IsNull(window)) w16::SendMessage(window, w16::CB_SETCURSEL, static_cast<w16::WPARAM>(v - 1), 0);
}

std::int16_t ComboBoxItem::GetValue() {
  if (!w16::IsNull(window))
    value = static_cast<std::int16_t>(w16::SendMessage(window, w16::CB_GETCURSEL, 0, 0) + 1);
  return value;
}

void ComboBoxItem::FillList() {}

void ItemSetText(ControlItem& item, const char* text) {
  item.hasText = text != nullptr;
  item.text = text ? text : "";
  if (!w16::IsNull(item.window)) w16::SetWindowText(item.window, item.text.c_str());
}

// The array stores the item's pointer, which the destructor later searches for, so the item must
// stay at the same address while it is in the group.
void ItemSetGroup(ControlItem& item, DynamicArray* group) {
  const ControlItem* self = &item;
  // An item the group cannot take stays out of it.
  item.group = group && group->ArrayAppend(&self) >= 0 ? group : nullptr;
}

void ItemSetControlId(ControlItem& item, std::uint16_t id) { item.controlId = id; }

// The flag is kept as well, so a button without a window yet takes the focus, and the default
// button style, when it is attached.
void ItemSetFocus(PushButtonItem& item, std::int16_t flag) {
  item.focus = flag;
  if (flag && !w16::IsNull(item.window)) w16::SetFocus(item.window);
}

void DialogSetResult(DismissButtonItem& item, std::int16_t result) { item.result = result; }

// The strings go straight to the control and are not kept here, so the window must exist first;
// FillList runs at that point.
void ItemSendText(ComboBoxItem& item, const char* text) {
  if (!w16::IsNull(item.window))
    w16::SendMessage(item.window, w16::CB_ADDSTRING, 0, reinterpret_cast<w16::LPARAM>(text));
}

void ControlItemToggle(ControlItem& item) { item.SetValue(item.GetValue() ? 0 : 1); }

}  // namespace qc
