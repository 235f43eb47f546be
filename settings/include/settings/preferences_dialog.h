// The preferences dialog of a model document: five pages over a working copy
// of the document's preference set. OK applies the copy to the document and
// tells its windows; Cancel drops it; "&Revert" reloads the copy from the
// defaults file; "&Default" stores the copy with the window layout into the
// document's set and into the defaults file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/dialog.h"
#include "framework/dialog_item.h"
#include "framework/rgb_color.h"
#include "model/records/preference_set.h"

namespace qc {

class ColorPicker;
class PreferencesDialog;
class WindowContent;

// Results of the dialog's buttons, and the commit of a numeric field.
inline constexpr std::int16_t kPreferencesCancel = 0;
inline constexpr std::int16_t kPreferencesOk = 1;
inline constexpr std::int16_t kPreferencesRevert = 2;
inline constexpr std::int16_t kPreferencesDefault = 3;
inline constexpr std::int16_t kPreferencesCommit = 4;

// Page numbers, which are also the page pop-up's values; 0 asks for the page
// shown last.
inline constexpr std::int16_t kPageShownLast = 0;
inline constexpr std::int16_t kPageEditor = 1;
inline constexpr std::int16_t kPageRendering = 2;
inline constexpr std::int16_t kPageNavigation = 3;
inline constexpr std::int16_t kPageDefaults = 4;
inline constexpr std::int16_t kPageUnits = 5;
inline constexpr std::int16_t kNoPage = -1;

// The notification OK sends to the document: kind 6, code 1032.
inline constexpr std::int16_t kMessagePreferences = 6;
inline constexpr std::int16_t kCodePreferencesChanged = 1032;

// The pages' root. A page holds pointers to the items it reads and writes;
// the items belong to the dialog's item list, except those a page keeps off
// view, which the page frees itself.
class PreferencePage {
 public:
  PreferencePage() = default;
  virtual ~PreferencePage() = default;
  PreferencePage(const PreferencePage&) = delete;
  PreferencePage& operator=(const PreferencePage&) = delete;

  virtual void Init() {}
  virtual void BuildItems(PreferencesDialog& dialog) { static_cast<void>(dialog); }
  virtual void LoadValues(PreferenceSet& set) { static_cast<void>(set); }
  virtual void StoreValues(PreferenceSet& set) { static_cast<void>(set); }
};

// "Editor", "Rendering", "Navigation", "Defaults", "Units": the value is the
// page number. Choosing a page switches to it at the next draw.
class PagePopUp : public ComboBoxItem {
 public:
  void FillList() override;
  // PageChosen.
  void Click() override;

  PreferencesDialog* dialog = nullptr;
};

// The numeric (and text) field of every page. The commit code, typed or
// sent as the field loses the focus, stores and reloads the page on view.
// The field remembers the text its page last showed, so that a store writes
// only what the user changed: a shown value is rounded, and writing it back
// would move the stored one.
class PreferenceField : public EditTextItem {
 public:
  // PreferenceFieldKey.
  std::int16_t KeyFilter(std::uint16_t key, std::int32_t modifiers) override;

  PreferencesDialog* dialog = nullptr;
  std::string shownText;
};

// Shows the text in the field and remembers it as shown.
void ShowFieldText(PreferenceField& field, const char* text);
// Whether the field's text differs from what its page last showed.
bool FieldEdited(PreferenceField& field);
// The field's text read as a decimal integer ("010" is 10) within 16 bits,
// or a finite number; false (and the target untouched) when it is none.
bool ScanFieldInteger(PreferenceField& field, std::int16_t* out);
bool ScanFieldDouble(PreferenceField& field, double* out);

// A colour box beside its label that opens the colour picker.
class ColorSwatchItem : public StaticTextItem {
 public:
  // DrawSwatchItem.
  void Draw() override;
  // SwatchItemClick: 1 when the press is inside the box.
  std::int16_t MouseDown(ScreenPoint point, std::int32_t flags) override;
  // SwatchItemSetRect: the rectangle is the label's.
  void SetRect(const ScreenRect& rect) override;

  ColorPicker* picker = nullptr;  // the working set's, not owned
  RGBColor colour{0xFFFF, 0xFFFF, 0xFFFF};
  ScreenRect swatchBox{};
};

void SwatchItemSetPicker(ColorSwatchItem& item, ColorPicker* picker);
void SwatchItemSetColor(ColorSwatchItem& item, RGBColor colour);
void SwatchItemColor(const ColorSwatchItem& item, RGBColor* out);

class PreferencesDialog : public DialogPane {
 public:
  // PreferencesDialogDraw: switches the page when another was chosen.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;

  WindowContent* document = nullptr;  // not owned
  std::unique_ptr<PreferenceSet> workingSet;
  DismissButtonItem* okButton = nullptr;
  DismissButtonItem* cancelButton = nullptr;
  DismissButtonItem* revertButton = nullptr;
  DismissButtonItem* defaultButton = nullptr;
  StaticTextItem* pageLabel = nullptr;
  PagePopUp* pagePopUp = nullptr;
  std::unique_ptr<PreferencePage> page;
  std::int16_t pageNumber = kNoPage;
  std::int16_t shownPageNumber = kNoPage;
};

// Builds the dialog over the document, runs it to its end and closes it
// (the dialog, allocated by the caller, is gone then). Page 0 opens the page
// shown last. 1 after OK, 0 after Cancel.
std::int16_t BuildPreferencesDialog(PreferencesDialog* dialog, WindowContent& document, std::int16_t page);
// The next draw shows the page.
void SetPreferencesPage(PreferencesDialog& dialog, std::int16_t number);
void SwitchPreferencePage(PreferencesDialog& dialog);
// 1 when the code ends the dialog.
std::int16_t FinishPreferencesDialog(PreferencesDialog& dialog, std::int16_t code);
// A deep copy of one set into another through a memory stream.
void CopyPreferenceSet(PreferenceSet& source, PreferenceSet& target);
// The dialog over the document at the page: what the Edit menu and the
// drawing views' "DEFL" open.
std::int16_t OpenPreferencesDialogAt(WindowContent& document, std::int16_t page);

// The page of a number (1 to 5), made and initialised; null for another.
std::unique_ptr<PreferencePage> MakePreferencePage(std::int16_t number);

}  // namespace qc
