// The base dialog item, static texts, icons and the shared item helpers.
#include "framework/dialog_item.h"

#include <cstring>

#include "framework/drawing.h"
#include "framework/item_list.h"
#include "framework/pane.h"
#include "framework/window.h"
#include "w16/controls.h"

namespace qc {
namespace {

// The text mode TextItemDraw leaves behind: opaque.
constexpr std::int16_t kTextOpaque = 4;
// Items' group lists grow by this many members.
constexpr std::int32_t kGroupGrowStep = 4;

// An item without an owner, or whose owner has no window yet, counts as hidden.
bool OwnerVisible(const DialogItem& item) { return item.owner && item.owner->window && WindowIsVisible(*item.owner->window); }

void CopyBounded(const std::string& from, char* buffer, std::size_t size) {
  // With no room even for the terminator nothing is written; size - 1 would wrap round to a huge
  // value below.
  if (size == 0) return;
  // Longer text is cut: "Cancel" in a buffer of 4 becomes "Can" and the terminator.
  const std::size_t n = from.size() < size - 1 ? from.size() : size - 1;
  std::memcpy(buffer, from.data(), n);
  buffer[n] = '\0';
}

}  // namespace

// The pane is only pointed to, not owned. Drawing and the Tab key both reach the window and the
// item list through this pointer.
void DialogItem::Attach(Pane* pane) { owner = pane; }
void DialogItem::Detach() { owner = nullptr; }
void DialogItem::Draw() {}
std::int16_t DialogItem::MouseDown(ScreenPoint, std::int32_t) { return 0; }
std::int16_t DialogItem::MouseOver(ScreenPoint, std::int32_t) { return 1; }
void DialogItem::SetRect(const ScreenRect& r) { rect = r; }
void DialogItem::GetRect(ScreenRect* out) const { *out = rect; }
void DialogItem::TakeTabFocus() {}
void DialogItem::BackBufferDrawing(std::int16_t) {}
void DialogItem::Enable(std::int16_t) {}
std::int16_t DialogItem::HasWindow() { return 1; }
void DialogItem::SetStyle(const ItemStyle& s) { style = s; }
void DialogItem::GetStyle(ItemStyle* out) const { *out = style; }
std::uint32_t DialogItem::WindowStyle() { return 0; }
std::uint16_t DialogItem::Notify(w16::HWND, std::uint16_t) { return 0; }
void DialogItem::SetFocus() {}

void StaticTextItem::Draw() { TextItemDraw(*this); }

void StaticTextItem::SetText(const char* t) {
  // Keeps a null text apart from an empty one: TextItemDraw skips the first altogether. The string
  // itself cannot be assigned from null, hence the substitute below.
  hasText = t != nullptr;
  text = t ? t : "";
}

void StaticTextItem::GetText(char* buffer, std::size_t size) { CopyBounded(text, buffer, size); }

// Counts bytes without the terminator, so GetText needs a buffer one larger to return the whole
// text.
std::int32_t StaticTextItem::TextLength() { return static_cast<std::int32_t>(text.size()); }

IconItem::~IconItem() {
  if (!w16::IsNull(icon)) w16::DestroyIcon(icon);
}

void IconItem::Draw() {
  if (!w16::IsNull(icon) && OwnerVisible(*this)) w16::DrawIcon(CurrentDC(), rect.left, rect.top, icon);
}

void IconItemLoad(IconItem& item, std::uint16_t id) {
  item.iconId = id;
  item.icon = w16::LoadIcon(w16::HINSTANCE{}, w16::MAKEINTRESOURCE(id));
}

void TextItemSelectFont(const DialogItem& item) {
  SetFont(item.style.fontNumber, item.style.fontSize, item.style.fontStyle);
  // Items with kItemKeepsTextMode draw in whatever mode is current. TextItemDraw tests the same
  // flag when it resets the mode, so the two tests must stay alike.
  if (!(item.style.flags & kItemKeepsTextMode)) SetTextMode(kTextTransparent);
}

void TextItemDraw(StaticTextItem& item) {
  // This must come before the font is selected, so that a hidden item leaves the drawing state
  // untouched.
  if (!item.hasText || !OwnerVisible(item)) return;
  w16::RECT r{item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
  TextItemSelectFont(item);
  // DT_NOPREFIX draws an ampersand as it stands instead of underlining the next letter. DrawText
  // returns 0 on failure; the text then goes out as a single unwrapped line from the top left
  // corner.
  if (w16::DrawText(CurrentDC(), item.text.c_str(), -1, &r, w16::DT_NOPREFIX | w16::DT_WORDBREAK) == 0)
    w16::TextOut(CurrentDC(), item.rect.left, item.rect.top, item.text.c_str(),
                 static_cast<int>(item.text.size()));
  // Back to the items' default font.
  const ItemStyle defaults{};
  SetFont(defaults.fontNumber, defaults.fontSize, defaults.fontStyle);
  if (!(item.style.flags & kItemKeepsTextMode)) SetTextMode(kTextOpaque);
}

// The match is exact, including case and ampersand: "&Yes" gives IDYES, while "Yes" gives the
// default id. A changed or translated caption therefore changes the id too.
std::uint16_t ControlIdForText(const char* text) {
  if (!text) return kDefaultControlId;
  if (std::strcmp(text, "OK") == 0) return w16::IDOK;
  if (std::strcmp(text, "Cancel") == 0) return w16::IDCANCEL;
  if (std::strcmp(text, "&Yes") == 0) return w16::IDYES;
  if (std::strcmp(text, "&No") == 0) return w16::IDNO;
  return kDefaultControlId;
}

std::int16_t ItemFilterKey(EditTextItem& item, std::uint16_t key, std::int32_t modifiers) {
  // Keys pressed with Alt are reported as not handled.
  if (modifiers & kModifierAlt) return 0;
  switch (key & 0xFF) {
    case kTabKey:
      // Tab moves on from this item. It is reported as handled even when there is no list to move
      // in.
      if (item.owner && item.owner->items) ItemListFocusNext(*item.owner->items, &item);
      return 1;
    case kReturnKey:
    // Return and the commit key are claimed without any action here; pressing the default item is
    // the work of DialogPane::Key.
    case kCommitKey: return 1;
    default: return 0;
  }
}

DynamicArray* NewItemGroup() {
  // The group holds pointers to items, not the items. It starts empty, and the caller receives the
  // new array.
  auto* group = new DynamicArray(0, sizeof(DialogItem*), kGroupGrowStep);
  return group;
}

}  // namespace qc
