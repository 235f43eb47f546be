// What the preference pages use to make their items in the dialog and to
// set and read check boxes.
#pragma once

#include "framework/dialog_item.h"
#include "framework/pane.h"
#include "settings/preferences_dialog.h"

namespace qc {

// A label is widened to hold its whole text: the word-wrapped drawing would
// cut a word too wide for its rectangle. Returns how far it grew.
int WidenToText(StaticTextItem& item);
// A check box or radio button is widened to hold its box and its text, a
// pop-up its widest entry beside the drop button: the controls clip what
// passes their right edge. Returns how far it grew.
int FitControlToText(ControlItem& item);
// How far the item's right edge stands past the rectangle it was given: the
// items after it in its row move right as far.
inline int WidenedBy(const DialogItem& item, const ScreenRect& given) { return item.rect.right - given.right; }
StaticTextItem* AddPageText(PreferencesDialog& dialog, const ScreenRect& rect, const char* text);
// A field of the dialog; it joins the Tab order when asked.
PreferenceField* AddPageField(PreferencesDialog& dialog, const ScreenRect& rect, bool tabbed);

template <class Control>
Control* AddPageControl(PreferencesDialog& dialog, const ScreenRect& rect, const char* text, DynamicArray* group) {
  auto* item = new Control();
  item->SetRect(rect);
  if (text) ItemSetText(*item, text);
  if (group) ItemSetGroup(*item, group);
  PaneAddItem(dialog, item);
  FitControlToText(*item);
  return item;
}

inline bool IsChecked(ControlItem* item) { return item && item->GetValue() != 0; }
inline void SetCheck(ControlItem* item, bool on) {
  if (item) item->SetValue(on ? 1 : 0);
}

// The field shows the integer, or the double with "%lf".
void ShowFieldInteger(PreferenceField& field, int value);
void ShowFieldDouble(PreferenceField& field, double value);

}  // namespace qc
