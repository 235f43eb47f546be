// The pages' fields: what a field last showed, and the reading of typed
// numbers (decimal integers within 16 bits, finite numbers).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "format_option_build.h"
#include "framework/item_list.h"
#include "settings/format_options.h"
#include "preference_page_items.h"

namespace qc {
namespace {

std::string TextOf(PreferenceField& field) {
  char text[kItemTextBuffer];
  field.GetText(text, sizeof text);
  return text;
}

}  // namespace

void ShowFieldText(PreferenceField& field, const char* text) {
  field.SetText(text);
  field.shownText = TextOf(field);
}

bool FieldEdited(PreferenceField& field) { return TextOf(field) != field.shownText; }

bool ScanFieldInteger(PreferenceField& field, std::int16_t* out) { return ReadNumberField(field, out); }

bool ScanFieldDouble(PreferenceField& field, double* out) {
  const std::string text = TextOf(field);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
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
  std::snprintf(text, sizeof text, "%lf", value);
  ShowFieldText(field, text);
}

void WidenToText(StaticTextItem& item) {
  const ScreenRect r = item.rect;
  const int overflow = ShownTextWidth(item) - (r.right - r.left);
  if (overflow > 0) item.SetRect({r.left, r.top, static_cast<std::int16_t>(r.right + overflow), r.bottom});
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
  field->dialog = &dialog;
  field->SetRect(rect);
  PaneAddItem(dialog, field);
  if (tabbed && dialog.items) ItemListAddToTabOrder(*dialog.items, field);
  return field;
}

}  // namespace qc
