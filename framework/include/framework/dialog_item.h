// Dialog items: the elements inside a pane: texts, icons and the platform's
// native controls (push buttons, dismissing buttons, check boxes, radio
// buttons, drop-down lists, single-line edit fields). The pane's item list
// attaches them, which makes the native windows, draws them and hands them
// presses, moves and control notifications. Items lay themselves out in the
// owner pane's coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/dynamic_array.h"
#include "framework/short_types.h"
#include "w16/user.h"

namespace qc {

class Pane;

// The font and flags of an item. Flag 2 leaves the background mode of text
// alone.
struct ItemStyle {
  std::int16_t first = 0;
  std::int16_t fontNumber = 7;  // the sans-serif face
  std::int16_t fontStyle = 1;   // bold
  std::int16_t fontSize = 8;
  std::int16_t flags = 3;
};
inline constexpr std::int16_t kItemKeepsTextMode = 2;

// The child id of every control that has no id of its own.
inline constexpr std::uint16_t kDefaultControlId = 5011;
// The program's commit code: the key filters take a typed value when it (or
// Return) arrives.
inline constexpr std::uint16_t kCommitKey = 43;
inline constexpr std::uint16_t kReturnKey = 13;
inline constexpr std::uint16_t kTabKey = 9;
// The Alt bits of the modifier state word.
inline constexpr std::int32_t kModifierAlt = 0x12;
// Texts of items are read through buffers of this size.
inline constexpr std::size_t kItemTextBuffer = 256;

class DialogItem {
 public:
  DialogItem() = default;
  virtual ~DialogItem() = default;
  DialogItem(const DialogItem&) = delete;
  DialogItem& operator=(const DialogItem&) = delete;

  virtual void Attach(Pane* pane);
  virtual void Detach();
  virtual void Draw();
  // Nonzero when the press was taken.
  virtual std::int16_t MouseDown(ScreenPoint point, std::int32_t flags);
  virtual std::int16_t MouseOver(ScreenPoint point, std::int32_t flags);
  virtual void SetRect(const ScreenRect& rect);
  virtual void GetRect(ScreenRect* out) const;
  virtual void TakeTabFocus();
  virtual void BackBufferDrawing(std::int16_t flag);
  virtual void Enable(std::int16_t flag);
  virtual std::int16_t HasWindow();
  virtual void SetStyle(const ItemStyle& style);
  virtual void GetStyle(ItemStyle* out) const;
  virtual std::uint32_t WindowStyle();
  // The handle word of this item's control when the notification came from
  // it, else 0.
  virtual std::uint16_t Notify(w16::HWND control, std::uint16_t code);
  virtual void SetFocus();

  Pane* owner = nullptr;
  ScreenRect rect{};
  ItemStyle style{};
};

// A text drawn word-wrapped in its rectangle.
class StaticTextItem : public DialogItem {
 public:
  void Draw() override;
  virtual void SetText(const char* text);
  // Copies at most size - 1 characters and a terminator.
  virtual void GetText(char* buffer, std::size_t size);
  virtual std::int32_t TextLength();

  bool hasText = false;
  std::string text;
};

// A single-line native "EDIT" field that keeps its text while it has no window.
class EditTextItem : public StaticTextItem {
 public:
  ~EditTextItem() override;
  void Attach(Pane* pane) override;
  void Detach() override;
  void Draw() override;
  std::int16_t MouseDown(ScreenPoint point, std::int32_t flags) override;
  void SetRect(const ScreenRect& rect) override;
  void TakeTabFocus() override;
  void BackBufferDrawing(std::int16_t flag) override;
  void Enable(std::int16_t flag) override;
  std::uint16_t Notify(w16::HWND control, std::uint16_t code) override;
  void SetFocus() override;
  void SetText(const char* text) override;
  void GetText(char* buffer, std::size_t size) override;
  std::int32_t TextLength() override;
  // Nonzero when the key was taken.
  virtual std::int16_t KeyFilter(std::uint16_t key, std::int32_t modifiers);

  w16::HWND window{};
};

// A system icon.
class IconItem : public DialogItem {
 public:
  ~IconItem() override;
  void Draw() override;

  std::uint16_t iconId = 0;
  w16::HICON icon{};
};

// A native control: "BUTTON" unless a kind says otherwise.
class ControlItem : public DialogItem {
 public:
  ~ControlItem() override;
  void Attach(Pane* pane) override;
  void Detach() override;
  void Draw() override;
  void SetRect(const ScreenRect& rect) override;
  void Enable(std::int16_t flag) override;
  std::int16_t HasWindow() override;
  void SetStyle(const ItemStyle& style) override;
  std::uint32_t WindowStyle() override;
  std::uint16_t Notify(w16::HWND control, std::uint16_t code) override;
  void SetFocus() override;
  virtual const char* ClassName();
  virtual void Click();
  virtual void SetValue(std::int16_t value);
  virtual std::int16_t GetValue();

  w16::HWND window{};
  std::uint16_t controlId = kDefaultControlId;
  bool hasText = false;
  std::string text;
  std::int16_t value = 0;
  DynamicArray* group = nullptr;  // shared by the members; the last to leave frees it

 protected:
  // The notification that clicks this kind.
  virtual std::uint16_t ClickNotification();
};

// A push button; the focus button is the default push button.
class PushButtonItem : public ControlItem {
 public:
  void Attach(Pane* pane) override;
  std::uint32_t WindowStyle() override;

  std::int16_t focus = 0;
};

// The push button that ends a dialog with its result.
class DismissButtonItem : public PushButtonItem {
 public:
  void Click() override;

  std::int16_t result = 0;
};

class CheckBoxItem : public ControlItem {
 public:
  std::uint32_t WindowStyle() override;
  void Click() override;
};

class RadioButtonItem : public ControlItem {
 public:
  std::uint32_t WindowStyle() override;
  void Click() override;
};

// A drop-down list; its value is the selected entry + 1 (0: none).
class ComboBoxItem : public ControlItem {
 public:
  void Attach(Pane* pane) override;
  std::uint32_t WindowStyle() override;
  const char* ClassName() override;
  void Click() override;
  void SetValue(std::int16_t value) override;
  std::int16_t GetValue() override;
  // Subclasses fill in their entries here (ItemSendText).
  virtual void FillList();

 protected:
  std::uint16_t ClickNotification() override;
};

void ItemSetText(ControlItem& item, const char* text);
// Joins the group (appended to it) or, with null, no group.
void ItemSetGroup(ControlItem& item, DynamicArray* group);
void ItemSetControlId(ControlItem& item, std::uint16_t id);
void ItemSetFocus(PushButtonItem& item, std::int16_t flag);
void DialogSetResult(DismissButtonItem& item, std::int16_t result);
// 1 "OK", 2 "Cancel", 6 "&Yes", 7 "&No", else 5011 (the whole text, exactly).
std::uint16_t ControlIdForText(const char* text);
void ItemSendText(ComboBoxItem& item, const char* text);
void EditItemSelectRange(EditTextItem& item, std::uint16_t first, std::uint16_t last);
// Selects the whole text and takes the keyboard focus; nothing for null.
void EditItemSelectAll(EditTextItem* item);
// The edit item of a pane whose native field is `field`, or null.
EditTextItem* EditItemOfField(w16::HWND field);
void IconItemLoad(IconItem& item, std::uint16_t id);
void TextItemSelectFont(const DialogItem& item);
void TextItemDraw(StaticTextItem& item);
std::int16_t ItemFilterKey(EditTextItem& item, std::uint16_t key, std::int32_t modifiers);
void ControlItemToggle(ControlItem& item);
// A new group list for ItemSetGroup, or null.
DynamicArray* NewItemGroup();

}  // namespace qc
