// What every content's buildItems uses to make its items in the host
// dialog, and to set and read their values.
#pragma once

#include <new>
#include <string>

#include "framework/dialog_item.h"
#include "framework/pane.h"
#include "framework/short_types.h"
#include "settings/format_options.h"

namespace qc {

inline short OptionShort(int v) { return static_cast<short>(v); }

template <class Item>
Item* AddOptionItem(FormatOptionsHost& host, const ScreenRect& rect) {
  auto* item = new (std::nothrow) Item();
  if (!item) return nullptr;
  item->SetRect(rect);
  PaneAddItem(host, item);
  return item;
}

// The width of the item's text, or of a text of the item, in the font the
// item is drawn in.
int ShownTextWidth(const StaticTextItem& item);
int ShownTextWidth(const DialogItem& item, const std::string& text);

StaticTextItem* AddOptionText(FormatOptionsHost& host, const ScreenRect& rect, const char* text);

// A label of a row, widened to hold its whole text in the font it is drawn
// in: the word-wrapped drawing would cut a word too wide for its rectangle.
// Returns how far the row's items after it move right to stay clear of it.
int AddOptionLabel(FormatOptionsHost& host, const ScreenRect& rect, const char* text);

ScreenRect MovedRight(const ScreenRect& rect, int by);

template <class Control>
Control* AddOptionControl(FormatOptionsHost& host, const ScreenRect& rect, const char* text, DynamicArray* group) {
  auto* item = new (std::nothrow) Control();
  if (!item) return nullptr;
  item->SetRect(rect);
  if (text) ItemSetText(*item, text);
  if (group) ItemSetGroup(*item, group);
  PaneAddItem(host, item);
  return item;
}

inline std::int16_t Checked(ControlItem* item) { return item && item->GetValue() != 0 ? 1 : 0; }

inline void SetChecked(ControlItem* item, bool on) {
  if (item) item->SetValue(on ? 1 : 0);
}

// Sets the heading to "<kind>: <format>".
void SetOptionHeading(FormatOptionsDialog& content, const char* kind, const char* format);

}  // namespace qc
