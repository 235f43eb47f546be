// The Editor, Rendering and Defaults pages of the preferences dialog.
#include <array>
#include <cstdio>

#include "framework/fixed.h"
#include "framework/graphics_port.h"
#include "format_option_build.h"
#include "preference_page_items.h"
#include "settings/preference_pages.h"

namespace qc {
namespace {

// One row ties a check box member of the page to its text, its place and its bit in the aids word.
// BuildItems, LoadValues and StoreValues all loop over the table, so a new aid needs only a
// member, a bit and a row here.
struct AidBox {
  CheckBoxItem* EditorPreferencePage::*item;
  const char* text;
  ScreenRect rect;
  std::uint32_t bit;
};
constexpr std::array<AidBox, 6> kAidBoxes{{
    {&EditorPreferencePage::showRuler, "Show Ruler", {18, 62, 106, 78}, kAidShowRuler},
    {&EditorPreferencePage::showGrid, "Show Grid", {18, 80, 99, 96}, kAidShowGrid},
    {&EditorPreferencePage::showDepth, "Show Depth", {18, 98, 109, 114}, kAidShowDepth},
    {&EditorPreferencePage::showGuides, "Show Guides", {18, 115, 114, 131}, kAidShowGuides},
    {&EditorPreferencePage::showOrigin, "Show Origin", {18, 133, 109, 149}, kAidShowOrigin},
    {&EditorPreferencePage::snapToGrid, "Snap to Grid", {18, 151, 113, 167}, kAidSnapToGrid},
}};

// Holds two member pointers: one finds the item in the page, the other the colour in the
// preferences record. LoadValues and StoreValues copy between the two.
struct Swatch {
  ColorSwatchItem* EditorPreferencePage::*item;
  const char* text;
  ScreenRect rect;
  RGBColor EditorPreferences::*colour;
};
// The rectangles are those of the labels. ColorSwatchItem::SetRect puts the colour box to the
// left: a label at 221 gets a box from 173 to 217, which must stay clear of the aids column.
constexpr std::array<Swatch, 6> kSwatches{{
    {&EditorPreferencePage::rulerColor, "Ruler", {221, 63, 254, 76}, &EditorPreferences::ruler},
    {&EditorPreferencePage::gridColor, "Grid", {221, 81, 247, 94}, &EditorPreferences::grid},
    {&EditorPreferencePage::depthColor, "Depth", {221, 99, 258, 112}, &EditorPreferences::depth},
    {&EditorPreferencePage::guideColor, "Guide", {221, 117, 256, 130}, &EditorPreferences::guide},
    {&EditorPreferencePage::originColor, "Origin", {221, 135, 256, 148}, &EditorPreferences::origin},
    {&EditorPreferencePage::backgroundColor, "Background", {221, 153, 291, 166}, &EditorPreferences::background},
}};

// The rows whose items stand side by side: an item after a widened one
// moves right as far as that one grew.
constexpr ScreenRect kTrackingLabelRect{11, 179, 67, 192};
// These are the places for labels that fit as designed. BuildItems shifts them with MovedRight
// when an item before them had to be widened for its text.
constexpr ScreenRect kWorldRect{72, 177, 128, 193};
constexpr ScreenRect kViewRect{128, 177, 177, 193};
constexpr ScreenRect kShadingLabelRect{11, 50, 64, 63};
constexpr ScreenRect kShadingRect{68, 47, 157, 129};
constexpr ScreenRect kDrawingLabelRect{11, 78, 64, 91};
constexpr ScreenRect kDrawingRect{68, 75, 157, 157};
constexpr ScreenRect kFlashRect{170, 78, 277, 94};

// The order must match DrawingPopUp::FillList, because an item number is a position in this table
// counted from 1: item 1 is fill and frame, item 2 fill, item 3 frame.
constexpr std::array<std::int32_t, 3> kDrawingModes{kDrawingFill | kDrawingFrame, kDrawingFill, kDrawingFrame};
// Must stay in the order in which ShadingPopUp::FillList adds its texts.
constexpr std::array<std::int32_t, 3> kShadings{kShadeShaded, kShadeUnshaded, kShadeWhite};

struct RenderBox {
  CheckBoxItem* RenderingPreferencePage::*item;
  const char* text;
  ScreenRect rect;
};
// These rows carry no bit or field: each option has its own byte in the record, and printFill is
// stored inverted, so loading and storing name them one by one.
constexpr std::array<RenderBox, 4> kOptionBoxes{{
    {&RenderingPreferencePage::blackFrames, "Black Frames", {18, 135, 116, 151}},
    {&RenderingPreferencePage::printFill, "Print Fill", {18, 153, 100, 169}},
    {&RenderingPreferencePage::dithering, "Dithering", {18, 171, 92, 187}},
    {&RenderingPreferencePage::blended, "Blended Translucency", {18, 189, 170, 205}},
}};
constexpr std::array<RenderBox, 3> kOpeningBoxes{{
    {&RenderingPreferencePage::seeIn, "See In", {170, 135, 230, 151}},
    {&RenderingPreferencePage::seeOut, "See Out", {170, 153, 238, 169}},
    {&RenderingPreferencePage::seeThrough, "See Through", {170, 171, 266, 187}},
}};
// Runs parallel to kOpeningBoxes: the same index gives the box and its bit, so both tables must be
// reordered together.
constexpr std::array<std::int32_t, 3> kOpeningBits{kSeeIn, kSeeOut, kSeeThrough};

// Gives the position of a value counted from 1, or 0 when the table lacks it. Pop-up items are
// numbered the same way, so 0 means no item.
template <class Value, std::size_t N>
std::int16_t ItemOf(const std::array<Value, N>& table, Value value) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == value) return static_cast<std::int16_t>(i + 1);
  return 0;
}

// The reverse of ItemOf. The test for item >= 1 comes before the cast, so 0 or a negative item
// yields the fallback instead of wrapping to a huge index.
template <class Value, std::size_t N>
Value ValueOf(const std::array<Value, N>& table, std::int16_t item, Value otherwise) {
  return item >= 1 && static_cast<std::size_t>(item) <= N ? table[static_cast<std::size_t>(item - 1)] : otherwise;
}

// The flag is set but never cleared here, so one flag can gather the outcome of a whole run of
// calls. The caller must start it as false.
template <class T>
void WriteWhenDiffers(T& field, T value, bool& changed) {
  if (field == value) return;
  field = value;
  changed = true;
}

// Brings a check state to exactly 0 or 1 for comparison with a stored byte. A stored 2 would load
// as checked, then be rewritten as 1 and count as a change.
std::uint8_t ByteOf(bool on) { return on ? 1 : 0; }

// The Defaults page's Fixed fields: the depth box From and To by axis, then
// the home position.
Fixed* FixedTarget(ModelDefaultsPrefs& record, std::size_t index) {
  // The order is bound to kFixedRects and to the page's fixedFields, which share the index. The
  // index is not checked and must be below 9.
  Fixed* const targets[] = {&record.depthFrom.x,   &record.depthTo.x,     &record.depthFrom.y,
                            &record.depthTo.y,     &record.depthFrom.z,   &record.depthTo.z,
                            &record.observerHome.x, &record.observerHome.y, &record.observerHome.z};
  return targets[index];
}
// The first six alternate between the From column at 32 and the To column at 96, one axis to a
// row. The last three are the home column at 224. Index 3, for example, is To on the Y axis, as in
// FixedTarget.
constexpr std::array<ScreenRect, 9> kFixedRects{{{32, 78, 93, 98},
                                                 {96, 78, 157, 98},
                                                 {32, 101, 93, 121},
                                                 {96, 101, 157, 121},
                                                 {32, 124, 93, 144},
                                                 {96, 124, 157, 144},
                                                 {224, 78, 285, 98},
                                                 {224, 101, 285, 121},
                                                 {224, 124, 285, 144}}};
// Three axes with a From and a To each come first. BuildItems splits its two field loops here so
// that the labels between them are added in place.
constexpr std::size_t kHomeFields = 6;  // the first home field

// Shows two decimals, so a value of about 2.667 appears as 2.67. The text can therefore differ
// from the record, and StoreValues must not take it for the exact value.
void ShowFixed(PreferenceField& field, Fixed value) {
  char text[kItemTextBuffer];
  std::snprintf(text, sizeof text, "%.2lf", FixedToDouble(value));
  ShowFieldText(field, text);
}

}  // namespace

// An item outside the list gives 0, which StoreValues takes as no choice and leaves the stored
// mode alone.
std::int32_t DrawingModeOfItem(std::int16_t item) { return ValueOf(kDrawingModes, item, 0); }
// A mode that is not one of the three combinations gives item 0, so the pop-up is then set to no
// listed entry.
std::int16_t DrawingItemOfMode(std::int32_t mode) { return ItemOf(kDrawingModes, mode); }
std::int32_t ShadingOfItem(std::int16_t item) { return ValueOf(kShadings, item, 0); }
std::int16_t ShadingItemOfValue(std::int32_t shading) { return ItemOf(kShadings, shading); }

// The texts must be sent in the order of kDrawingModes, since only the position links a text to
// its mode.
void DrawingPopUp::FillList() {
  char both[kItemTextBuffer];
  std::snprintf(both, sizeof both, "%s & %s", "Fill", "Frame");
  ItemSendText(*this, both);
  ItemSendText(*this, "Fill");
  ItemSendText(*this, "Frame");
}

// Position alone links these texts to kShadings, so a new entry has to go into both at the same
// place.
void ShadingPopUp::FillList() {
  ItemSendText(*this, "Shaded");
  ItemSendText(*this, "Unshaded");
  ItemSendText(*this, "White");
}

void EditorPreferencePage::BuildItems(PreferencesDialog& dialog) {
  PreferencePage::BuildItems(dialog);
  AddPageText(dialog, {11, 44, 43, 57}, "Aids:");
  // The check boxes share one group, and the tracking buttons below get another, so the two sets
  // are kept apart.
  DynamicArray* aids = NewItemGroup();
  for (const AidBox& box : kAidBoxes) this->*box.item = AddPageControl<CheckBoxItem>(dialog, box.rect, box.text, aids);
  AddPageText(dialog, {163, 44, 198, 57}, "Color:");
  for (const Swatch& swatch : kSwatches) {
    auto* item = new ColorSwatchItem();
    item->SetRect(swatch.rect);
    item->SetText(swatch.text);
    // The widening comes after both SetRect and SetText, because it needs the text and the
    // designed rectangle to start from.
    WidenToText(*item);
    PaneAddItem(dialog, item);
    this->*swatch.item = item;
  }
  const StaticTextItem* trackingLabel = AddPageText(dialog, kTrackingLabelRect, "Tracking:");
  DynamicArray* tracking = NewItemGroup();
  trackWorld = AddPageControl<RadioButtonItem>(
      dialog, MovedRight(kWorldRect, WidenedBy(*trackingLabel, kTrackingLabelRect)), "World", tracking);
  // View's shift is taken from the World button as it was actually built, compared with its
  // designed rectangle, so World has to exist first. World in turn depends on the label.
  trackView = AddPageControl<RadioButtonItem>(dialog, MovedRight(kViewRect, WidenedBy(*trackWorld, kWorldRect)), "View",
                                              tracking);
}

// The editor record must be present, as it is dereferenced untested. The model defaults may be
// absent: they only supply the picker here.
void EditorPreferencePage::LoadValues(PreferenceSet& set) {
  PreferencePage::LoadValues(set);
  const EditorPreferences& editor = *set.editor;
  for (const AidBox& box : kAidBoxes) SetCheck(this->*box.item, (editor.aids & box.bit) != 0);
  // If the stored value is neither of the two, both buttons stay clear. Storing without a choice
  // then writes kTrackingView, since StoreValues asks only about World.
  SetCheck(trackWorld, editor.tracking == kTrackingWorld);
  SetCheck(trackView, editor.tracking == kTrackingView);
  // The swatches get a plain pointer while the model defaults record keeps the picker, so that
  // record must outlive their use of it. With a null picker a press in a colour box is still
  // taken, but nothing opens.
  ColorPicker* picker = set.modelDefaults ? set.modelDefaults->colorPicker.get() : nullptr;
  for (const Swatch& swatch : kSwatches) {
    SwatchItemSetPicker(*(this->*swatch.item), picker);
    SwatchItemSetColor(*(this->*swatch.item), editor.*swatch.colour);
  }
}

void EditorPreferencePage::StoreValues(PreferenceSet& set) {
  PreferencePage::StoreValues(set);
  EditorPreferences& editor = *set.editor;
  // The word is built afresh from the boxes, so bits without a row in kAidBoxes are not carried
  // over.
  std::uint32_t aids = 0;
  for (const AidBox& box : kAidBoxes)
    if (IsChecked(this->*box.item)) aids |= box.bit;
  editor.aids = aids;
  editor.tracking = IsChecked(trackWorld) ? kTrackingWorld : kTrackingView;
  for (const Swatch& swatch : kSwatches) SwatchItemColor(*(this->*swatch.item), &(editor.*swatch.colour));
  // The editor record counts as changed whatever was edited.
  SetPreferenceState(editor, kPreferenceChanged);
}

void RenderingPreferencePage::BuildItems(PreferencesDialog& dialog) {
  PreferencePage::BuildItems(dialog);
  const StaticTextItem* shadingLabel = AddPageText(dialog, kShadingLabelRect, "Shading:");
  // Each pop-up is placed by how much its own label grew, so the label is added first. The two
  // rows shift independently of each other.
  shading = AddPageControl<ShadingPopUp>(dialog, MovedRight(kShadingRect, WidenedBy(*shadingLabel, kShadingLabelRect)),
                                         nullptr, nullptr);
  const StaticTextItem* drawingLabel = AddPageText(dialog, kDrawingLabelRect, "Drawing:");
  drawing = AddPageControl<DrawingPopUp>(dialog, MovedRight(kDrawingRect, WidenedBy(*drawingLabel, kDrawingLabelRect)),
                                         nullptr, nullptr);
  // The check box stands right of the drawing pop-up and moves by the growth of that pop-up
  // against its designed rectangle.
  flashGraphics = AddPageControl<CheckBoxItem>(dialog, MovedRight(kFlashRect, WidenedBy(*drawing, kDrawingRect)),
                                               "Flash Graphics", nullptr);
  AddPageText(dialog, {11, 117, 60, 130}, "Options:");
  DynamicArray* options = NewItemGroup();
  for (const RenderBox& box : kOptionBoxes) this->*box.item = AddPageControl<CheckBoxItem>(dialog, box.rect, box.text, options);
  AddPageText(dialog, {163, 117, 223, 130}, "Openings:");
  DynamicArray* openings = NewItemGroup();
  for (const RenderBox& box : kOpeningBoxes)
    this->*box.item = AddPageControl<CheckBoxItem>(dialog, box.rect, box.text, openings);
  // The box is built even when direct drawing is missing, so the code that loads and stores can
  // use the pointer without a test.
  if (DirectDrawingAvailable() == 0) flashGraphics->Enable(0);
}

void RenderingPreferencePage::LoadValues(PreferenceSet& set) {
  PreferencePage::LoadValues(set);
  const RenderPrefs& render = *set.rendering;
  drawing->SetValue(DrawingItemOfMode(render.drawing));
  // Without direct drawing the box shows clear whatever the configuration says. StoreValues makes
  // the same test, so that forced state is not saved.
  SetCheck(flashGraphics, DirectDrawingAvailable() != 0 && set.config->flashGraphics != 0);
  shading->SetValue(ShadingItemOfValue(render.shading));
  SetCheck(blackFrames, render.blackFrames != 0);
  // The record stores the opposite sense: printWithoutFill of 0 shows as a checked Print Fill.
  SetCheck(printFill, render.printWithoutFill == 0);
  SetCheck(dithering, render.dithering != 0);
  SetCheck(blended, render.blendedTranslucency != 0);
  for (std::size_t i = 0; i < kOpeningBoxes.size(); ++i)
    SetCheck(this->*kOpeningBoxes[i].item, (render.openings & kOpeningBits[i]) != 0);
}

void RenderingPreferencePage::StoreValues(PreferenceSet& set) {
  PreferencePage::StoreValues(set);
  RenderPrefs& render = *set.rendering;
  // Covers the rendering record only. The flash setting lives in the configuration record and is
  // marked there separately.
  bool changed = false;
  // Item 0 means the stored mode was not in the list and none was chosen. The test keeps such a
  // mode instead of overwriting it with 0.
  if (const std::int32_t mode = DrawingModeOfItem(drawing->GetValue()); mode != 0)
    WriteWhenDiffers(render.drawing, mode, changed);
  // Skipped when direct drawing is missing: the box was forced clear on loading, and reading it
  // would wipe a stored 1.
  if (DirectDrawingAvailable() != 0) {
    const std::uint8_t flash = ByteOf(IsChecked(flashGraphics));
    if (flash != set.config->flashGraphics) {
      set.config->flashGraphics = flash;
      // The configuration is marked only when the byte differs and is otherwise left as it was, so
      // a change marked elsewhere is not cancelled.
      SetPreferenceState(*set.config, kPreferenceChanged);
    }
  }
  WriteWhenDiffers(render.blackFrames, ByteOf(IsChecked(blackFrames)), changed);
  WriteWhenDiffers(render.dithering, ByteOf(IsChecked(dithering)), changed);
  WriteWhenDiffers(render.blendedTranslucency, ByteOf(IsChecked(blended)), changed);
  WriteWhenDiffers(render.printWithoutFill, ByteOf(!IsChecked(printFill)), changed);
  if (const std::int32_t value = ShadingOfItem(shading->GetValue()); value != 0)
    WriteWhenDiffers(render.shading, value, changed);
  // The bits are gathered first and compared as one word, so swapping one opening for another
  // counts as a single change.
  std::int32_t openings = 0;
  for (std::size_t i = 0; i < kOpeningBoxes.size(); ++i)
    if (IsChecked(this->*kOpeningBoxes[i].item)) openings |= kOpeningBits[i];
  WriteWhenDiffers(render.openings, openings, changed);
  // Unlike the editor page, this one also writes the unchanged state, replacing whatever state the
  // record had before.
  SetPreferenceState(render, changed ? kPreferenceChanged : kPreferenceUnchanged);
}

void DefaultsPreferencePage::BuildItems(PreferencesDialog& dialog) {
  PreferencePage::BuildItems(dialog);
  AddPageText(dialog, {16, 81, 30, 94}, "X:");
  AddPageText(dialog, {16, 104, 30, 117}, "Y:");
  AddPageText(dialog, {16, 127, 30, 140}, "Z:");
  // The loop index must be the one used by FixedTarget, because loading and storing pair field i
  // with target i.
  for (std::size_t i = 0; i < kHomeFields; ++i) fixedFields[i] = AddPageField(dialog, kFixedRects[i], true);
  AddPageText(dialog, {47, 60, 77, 73}, "From");
  AddPageText(dialog, {117, 60, 135, 73}, "To");
  AddPageText(dialog, {11, 44, 51, 57}, "Depth:");
  AddPageText(dialog, {208, 81, 222, 94}, "X:");
  AddPageText(dialog, {208, 104, 222, 117}, "Y:");
  AddPageText(dialog, {208, 127, 222, 140}, "Z:");
  for (std::size_t i = kHomeFields; i < fixedFields.size(); ++i) fixedFields[i] = AddPageField(dialog, kFixedRects[i], true);
  AddPageText(dialog, {236, 60, 271, 73}, "Home");
  AddPageText(dialog, {11, 159, 50, 172}, "Sides:");
  sides = AddPageField(dialog, {60, 156, 113, 176}, true);
  AddPageText(dialog, {11, 184, 55, 197}, "Levels:");
  levels = AddPageField(dialog, {60, 180, 113, 200}, true);
}

void DefaultsPreferencePage::LoadValues(PreferenceSet& set) {
  PreferencePage::LoadValues(set);
  ModelDefaultsPrefs& defaults = *set.modelDefaults;
  // FixedTarget hands out writable pointers, which is why defaults is not const here although it
  // is only read.
  for (std::size_t i = 0; i < fixedFields.size(); ++i) ShowFixed(*fixedFields[i], *FixedTarget(defaults, i));
  ShowFieldInteger(*sides, defaults.sides);
  ShowFieldInteger(*levels, defaults.levels);
}

void DefaultsPreferencePage::StoreValues(PreferenceSet& set) {
  PreferencePage::StoreValues(set);
  ModelDefaultsPrefs& defaults = *set.modelDefaults;
  bool changed = false;
  // Only a field the user changed is read: the shown text is rounded to two
  // decimals, and reading it back would move the stored value.
  for (std::size_t i = 0; i < fixedFields.size(); ++i) {
    double typed = 0.0;
    // Text that does not scan as a number leaves the stored value as it is. The comparison is made
    // after conversion to Fixed, so typing a number that converts to the stored value is no
    // change.
    if (FieldEdited(*fixedFields[i]) && ScanFieldDouble(*fixedFields[i], &typed))
      WriteWhenDiffers(*FixedTarget(defaults, i), FixedFromDouble(typed), changed);
  }
  // One variable serves both fields, since it is read only after the scan for that same field has
  // succeeded.
  std::int16_t count = 0;
  if (FieldEdited(*sides) && ScanFieldInteger(*sides, &count)) WriteWhenDiffers(defaults.sides, count, changed);
  if (FieldEdited(*levels) && ScanFieldInteger(*levels, &count)) WriteWhenDiffers(defaults.levels, count, changed);
  SetPreferenceState(defaults, changed ? kPreferenceChanged : kPreferenceUnchanged);
}

}  // namespace qc
