// The pages' fields: what a field last showed, and the reading of typed
// numbers (decimal integers within 16 bits, finite numbers).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "format_option_build.h"
#include "framework/item_list.h"
#include "settings/format_options.h"
#include "preference_page_items.h"
#include "w16/controls.h"
#include "w16/user.h"

namespace qc {
namespace {

// Moves text and numbers between the preference pages' fields and their callers, and sizes items
// to their text. ShowFieldInteger and ShowFieldDouble both end in ShowFieldText, which records
// what the field then holds; FieldEdited compares the present text with that record. The two
// widening functions keep an item's left edge, move its right edge only outward and return the
// growth, so a caller can shift the rest of the row.
std::string TextOf(PreferenceField& field) {
  char text[kItemTextBuffer];
  field.GetText(text, sizeof text);
  return text;
}

}  // namespace

void ShowFieldText(PreferenceField& field, const char* text) {
  field.SetText(text);
  // Read back from the field rather than copied from the argument, so FieldEdited compares two
  // readings made the same way, both limited to the same buffer.
  field.shownText = TextOf(field);
}

bool FieldEdited(PreferenceField& field) { return TextOf(field) != field.shownText; }

bool ScanFieldInteger(PreferenceField& field, std::int16_t* out) { return ReadNumberField(field, out); }

bool ScanFieldDouble(PreferenceField& field, double* out) {
  const std::string text = TextOf(field);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Text that starts with no number leaves end at the start. Trailing text is accepted, so "12abc"
  // reads as 12. Infinity and NaN, which strtod can return, are refused, and *out is then left
  // alone.
  if (end == text.c_str() || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

void ShowFieldInteger(PreferenceField& field, int value) {
  char text[kItemTextBuffer];
  std::snprintf(text, sizeof text, "%i", value);
  ShowFieldText(field, text);
}

void ShowFieldDouble(PreferenceField& field, double value) {
  char text[kItemTextBuffer];
  // Six decimals are shown, so 0.1234567 appears as 0.123457 and scanning the field again gives
  // the rounded value.
  std::snprintf(text, sizeof text, "%lf", value);
  ShowFieldText(field, text);
}

int WidenToText(StaticTextItem& item) {
  const ScreenRect r = item.rect;
  const int overflow = ShownTextWidth(item) - (r.right - r.left);
  if (overflow <= 0) return 0;
  item.SetRect({r.left, r.top, static_cast<std::int16_t>(r.right + overflow), r.bottom});
  return overflow;
}

int FitControlToText(ControlItem& item) {
  int needed = 0;
  if (dynamic_cast<ComboBoxItem*>(&item) != nullptr) {
    // The entries are the window's: each pop-up fills its own as it is made.
    const int count = w16::IsNull(item.window) ? 0 : static_cast<int>(w16::SendMessage(item.window, w16::CB_GETCOUNT, 0, 0));
    int widest = 0;
    for (int i = 0; i < count; ++i) {
      char entry[kItemTextBuffer] = {};
      const auto length = w16::SendMessage(item.window, w16::CB_GETLBTEXTLEN, static_cast<w16::WPARAM>(i), 0);
      // CB_GETLBTEXT takes no buffer size, so the entry is fetched only if it and its ending null
      // fit. An error comes back as a negative length.
      if (length < 0 || static_cast<std::size_t>(length) >= sizeof entry) continue;
      w16::SendMessage(item.window, w16::CB_GETLBTEXT, static_cast<w16::WPARAM>(i), reinterpret_cast<w16::LPARAM>(entry));
      widest = std::max(widest, ShownTextWidth(item, entry));
    }
    needed = widest + w16::kComboTextLeft + w16::kComboTextBeforeButton + w16::kComboFrame +
             w16::GetSystemMetrics(w16::SM_CXVSCROLL);
  } else if (item.hasText && !item.text.empty()) {
    needed = w16::kButtonBoxSize + w16::kButtonBoxGap + ShownTextWidth(item, item.text) + w16::kButtonFocusMargin;
  }
  const ScreenRect r = item.rect;
  const int overflow = needed - (r.right - r.left);
  if (overflow <= 0) return 0;
  item.SetRect({r.left, r.top, static_cast<std::int16_t>(r.right + overflow), r.bottom});
  return overflow;
}

StaticTextItem* AddPageText(PreferencesDialog& dialog, const ScreenRect& rect, const char* text) {
  auto* item = new StaticTextItem();
  item->SetRect(rect);
  item->SetText(text);
  WidenToText(*item);
  PaneAddItem(dialog, item);
  return item;
}

PreferenceField* AddPageField(PreferencesDialog& dialog, const ScreenRect& rect, bool tabbed) {
  auto* field = new PreferenceField();
  // Without this pointer KeyFilter would swallow the commit key and commit nothing.
  field->dialog = &dialog;
  field->SetRect(rect);
  PaneAddItem(dialog, field);
  if (tabbed && dialog.items) ItemListAddToTabOrder(*dialog.items, field);
  return field;
}

}  // namespace qc
