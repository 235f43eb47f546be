// The Units page: the ruler unit, "Promotable", the model unit's size given
// directly or as its world value, and the custom unit's group, on view only
// while the custom unit is chosen.
#include <array>
#include <string>

#include "format_option_build.h"
#include "framework/item_list.h"
#include "model/textures/texture_mapping.h"
#include "preference_page_items.h"
#include "settings/preference_pages.h"

namespace qc {
namespace {

// An entry's place in kUnits, counted from 1, is its item in the pop-up; "unit" is the code kept
// in the record. The two differ for Point, item 9 with code 10, and Pica, item 10 with code 9, so
// neither may stand in for the other.
struct UnitEntry {
  const char* name;
  std::int16_t unit;
  const char* symbol;
};
// The angstrom sign of the program's character set.
constexpr char kAngstromSymbol[] = "\x8F";
// The order here is the order of the list. Custom has to stay last: SelectUnitItem and
// UnitItemInfo fall back to item kUnitCustomItem, which is also the array's length.
constexpr std::array<UnitEntry, kUnitCustomItem> kUnits{{{"Inch", 1, "in"},
                                                         {"Foot", 2, "ft"},
                                                         {"Yard", 3, "yd"},
                                                         {"Mile", 4, "Mi"},
                                                         {"Millimeter", 5, "mm"},
                                                         {"Centimeter", 6, "cm"},
                                                         {"Meter", 7, "m"},
                                                         {"Kilometer", 8, "km"},
                                                         {"Point", 10, "pt"},
                                                         {"Pica", 9, "p"},
                                                         {"Angstrom", 11, kAngstromSymbol},
                                                         {"Parsec", 12, "pc"},
                                                         {"Custom", kUnitCustom, "Custom"}}};
// The World field shows the size times this factor and is divided by it when read back: a size of
// 0.5 shows as 32768.
constexpr double kWorldPerSize = 65536.0;
constexpr std::size_t kSymbolLimit = 255;

constexpr ScreenRect kUnitLabelRect{11, 47, 74, 60};
constexpr ScreenRect kUnitRect{79, 44, 168, 126};

// These index kCustomRects, kCustomTexts and customGroup alike, so a new item needs its place in
// all of them.
enum CustomItem : std::size_t { kCustomLabel, kCustomName, kSymbolLabel, kCustomSymbol, kSizeLabel, kCustomSize, kMetres };
constexpr std::array<ScreenRect, 7> kCustomRects{{{163, 102, 210, 115},
                                                  {172, 120, 261, 140},
                                                  {170, 151, 200, 164},
                                                  {205, 148, 261, 168},
                                                  {168, 176, 200, 189},
                                                  {205, 172, 261, 192},
                                                  {264, 176, 276, 189}}};
// A null text marks an entry field; BuildItems makes a label of each other entry.
constexpr std::array<const char*, 7> kCustomTexts{"Custom:", nullptr, "Sym:", nullptr, "Size:", nullptr, "m"};

// The item belongs to no dialog yet; the caller keeps the pointer until the item is added to one.
StaticTextItem* MakeText(const ScreenRect& rect, const char* text) {
  auto* item = new StaticTextItem();
  item->SetRect(rect);
  item->SetText(text);
  WidenToText(*item);
  return item;
}

}  // namespace

void UnitPopUp::FillList() {
  for (const UnitEntry& entry : kUnits) ItemSendText(*this, entry.name);
}

// The commit runs before the base class handles the click, so it works with the unit chosen up to
// then and not with the one about to be picked.
void UnitPopUp::Click() {
  if (dialog) FinishPreferencesDialog(*dialog, kPreferencesCommit);
  ComboBoxItem::Click();
}

// Turns a unit code into its item: code 10 selects item 9, "Point". A code not in the table
// selects Custom.
void SelectUnitItem(UnitPopUp& popUp, std::int16_t unit) {
  std::int16_t item = kUnitCustomItem;
  // The loop leaves out the last entry, Custom, because that is already the starting value.
  for (std::size_t i = 0; i + 1 < kUnits.size(); ++i)
    if (kUnits[i].unit == unit) item = static_cast<std::int16_t>(i + 1);
  popUp.SetValue(item);
}

// The way back from item to unit code. An item out of range, such as 0 for no choice, counts as
// Custom. Either pointer may be null when the caller has no use for that text; the texts belong to
// the table and are not to be freed.
std::int16_t UnitItemInfo(UnitPopUp& popUp, const char** name, const char** symbol) {
  std::int16_t item = popUp.GetValue();
  if (item < 1 || item > kUnitCustomItem) item = kUnitCustomItem;
  const UnitEntry& entry = kUnits[static_cast<std::size_t>(item - 1)];
  if (name) *name = entry.name;
  if (symbol) *symbol = entry.symbol;
  return entry.unit;
}

// While the group is on view its items have an owner and are left to it. Off view nothing else
// holds them, so the page deletes them itself.
UnitsPreferencePage::~UnitsPreferencePage() {
  if (CustomOnView()) return;
  for (StaticTextItem*& item : customGroup) {
    delete item;
    item = nullptr;
  }
}

// The label answers for the whole group, since LoadValues adds and removes all seven items
// together. The null test covers a page whose items are not built.
bool UnitsPreferencePage::CustomOnView() const { return customGroup[kCustomLabel] && customGroup[kCustomLabel]->owner; }

void UnitsPreferencePage::BuildItems(PreferencesDialog& owner) {
  PreferencePage::BuildItems(owner);
  dialog = &owner;
  // Holds until StoreValues puts the unit it stored here.
  storedUnit = kNoPage;
  const StaticTextItem* unitLabel = AddPageText(owner, kUnitLabelRect, "Ruler Unit:");
  // The pop-up moves right by as much as the label grew beyond its rectangle, so that a wide font
  // does not run the two together.
  unitPopUp = AddPageControl<UnitPopUp>(owner, MovedRight(kUnitRect, WidenedBy(*unitLabel, kUnitLabelRect)), nullptr, nullptr);
  unitPopUp->dialog = &owner;
  promotable = AddPageControl<CheckBoxItem>(owner, {18, 68, 104, 84}, "Promotable", nullptr);
  AddPageText(owner, {11, 102, 79, 115}, "Model Unit:");
  AddPageText(owner, {25, 124, 57, 137}, "Size:");
  size = AddPageField(owner, {60, 120, 121, 140}, false);
  sizeSymbol = AddPageText(owner, {124, 124, 136, 137}, "");
  AddPageText(owner, {16, 148, 56, 161}, "World:");
  world = AddPageField(owner, {60, 145, 121, 165}, false);
  worldSymbol = AddPageText(owner, {124, 148, 136, 161}, "");
  // The group is only built here, not added to the dialog; LoadValues puts it on view once it
  // knows the unit.
  for (std::size_t i = 0; i < customGroup.size(); ++i) {
    if (kCustomTexts[i]) {
      customGroup[i] = MakeText(kCustomRects[i], kCustomTexts[i]);
    } else {
      auto* field = new PreferenceField();
      field->dialog = &owner;
      field->SetRect(kCustomRects[i]);
      customGroup[i] = field;
    }
  }
  // The casts hold because kCustomTexts is null at these three places, where the loop made a
  // PreferenceField.
  customName = static_cast<PreferenceField*>(customGroup[kCustomName]);
  customSymbol = static_cast<PreferenceField*>(customGroup[kCustomSymbol]);
  customSize = static_cast<PreferenceField*>(customGroup[kCustomSize]);
}

void UnitsPreferencePage::LoadValues(PreferenceSet& set) {
  PreferencePage::LoadValues(set);
  const UnitPrefs& units = *set.units;
  SelectUnitItem(*unitPopUp, units.unit);
  const char* symbolText = nullptr;
  const std::int16_t index = UnitItemInfo(*unitPopUp, nullptr, &symbolText);
  std::string symbol = symbolText;
  // Items move only when the view and the chosen unit disagree, so loading twice neither adds nor
  // removes an item twice. The three fields are also entered in the tab order separately, and have
  // to leave it along with the group.
  if (dialog && dialog->items) {
    if (index != kUnitCustom && CustomOnView()) {
      for (StaticTextItem* item : customGroup) PaneRemoveItem(*dialog, item);
      for (PreferenceField* field : {customName, customSymbol, customSize}) ItemListRemoveFromTabOrder(*dialog->items, field);
    } else if (index == kUnitCustom && !CustomOnView()) {
      for (StaticTextItem* item : customGroup) PaneAddItem(*dialog, item);
      for (PreferenceField* field : {customName, customSymbol, customSize}) ItemListAddToTabOrder(*dialog->items, field);
    }
  }
  if (units.unit == kUnitCustom) {
    ShowFieldText(*customName, units.customName.c_str());
    ShowFieldText(*customSymbol, units.customSymbol.c_str());
    // The record's third double, "world" in the stored form, is the custom
    // unit's size in metres.
    ShowFieldDouble(*customSize, units.world);
    // The custom unit's own symbol replaces the table's "Custom" beside both sizes, cut to 255
    // characters.
    symbol = units.customSymbol.substr(0, kSymbolLimit);
  }
  ShowFieldDouble(*size, units.size);
  // The symbols are the unit's: their labels widen to the longest shown.
  sizeSymbol->SetText(symbol.c_str());
  WidenToText(*sizeSymbol);
  // World is not stored but derived from the size: a size of 2 shows as 131072.
  ShowFieldDouble(*world, units.size * kWorldPerSize);
  worldSymbol->SetText(symbol.c_str());
  WidenToText(*worldSymbol);
  SetCheck(promotable, units.promotable != 0);
}

void UnitsPreferencePage::StoreValues(PreferenceSet& set) {
  PreferencePage::StoreValues(set);
  UnitPrefs& units = *set.units;
  const std::int16_t index = UnitItemInfo(*unitPopUp, nullptr, nullptr);
  // Metres per unit are recomputed only from a change: the stored value may
  // differ from the product in its last bits, and a rewrite would rescale
  // the model.
  bool recompute = index != units.unit;
  units.unit = index;
  // The custom fields count whenever they are on view, the first edit of a
  // page opened with the custom unit included. Sizes of 0 or less are
  // refused: a unit of no length cannot measure.
  if (CustomOnView()) {
    double typed = 0.0;
    if (FieldEdited(*customSize) && ScanFieldDouble(*customSize, &typed) && typed > 0.0 && typed != units.world) {
      units.world = typed;
      recompute = true;
    }
    char text[kItemTextBuffer];
    // Name and symbol do not enter into metersPerUnit, so editing them leaves "recompute" alone.
    if (FieldEdited(*customName)) {
      customName->GetText(text, sizeof text);
      units.customName = text;
    }
    if (FieldEdited(*customSymbol)) {
      customSymbol->GetText(text, sizeof text);
      units.customSymbol = text;
    }
  }
  double typedSize = 0.0;
  // Size and World are two views of one value, so only one is read. An edited Size takes
  // precedence, and World is then ignored even if it was edited too.
  if (FieldEdited(*size)) {
    if (ScanFieldDouble(*size, &typedSize) && typedSize > 0.0 && typedSize != units.size) {
      SetUnitSize(units, typedSize);
      recompute = true;
    }
  } else if (FieldEdited(*world)) {
    double typedWorld = 0.0;
    // The typed world value is compared as a size: 32768 gives 0.5, which is no change if the size
    // is 0.5 already.
    if (ScanFieldDouble(*world, &typedWorld) && typedWorld > 0.0 && typedWorld / kWorldPerSize != units.size) {
      SetUnitSize(units, typedWorld / kWorldPerSize);
      recompute = true;
    }
  }
  // A custom unit of 0.3 metres with a size of 2 gives 0.6. The other units take their length from
  // UnitToMeters, so units.world counts for the custom unit alone.
  if (recompute) units.metersPerUnit = (index == kUnitCustom ? units.world : UnitToMeters(index)) * units.size;
  units.promotable = IsChecked(promotable) ? 1 : 0;
  // The record is marked changed on every store, also when no value differs.
  SetPreferenceState(units, kPreferenceChanged);
  storedUnit = index;
}

}  // namespace qc
