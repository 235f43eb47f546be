// The Navigation page: the walk view's aids, the camera's film and lens,
// and the aspect-ratio frame with its film formats and preview.
#include <algorithm>
#include <array>

#include "framework/drawing.h"
#include "preference_page_items.h"
#include "settings/preference_pages.h"

namespace qc {
namespace {

// The order is the numbering: the pop-up's item n is the nth name, and items 1 to 10 go to
// AspectRatioPreset as they are. A name moved or inserted here changes what a stored preset means.
constexpr std::array<const char*, 11> kFilmFormats{"35mm Horz",        "35mm Vert",      "2.25 Square", "4 x 5 Horz",
                                                   "4 x 5 Vert",       "Television",     "Academy",     "Euro Wide Screen",
                                                   "US Wide Screen",   "Anamorphic",     "Custom"};
// Custom is stored as 0 although it is the last item of the list; SelectFilmFormat and
// FilmFormatRatio translate between the two.
constexpr std::int16_t kCustomPreset = 0;
constexpr std::int16_t kLastPreset = 10;
constexpr std::uint32_t kShownNavigationBits = kNavButtonDown | kNavCrossHair | kNavVelocityGrid;
constexpr std::int16_t kMinFilmWidth = 1;
constexpr RGBColor kPreviewGrey{0xBAE1, 0xBAE1, 0xBAE1};
constexpr RGBColor kBlack{0, 0, 0};
constexpr std::int16_t kPreviewBorder = 2;

ScreenRect Inset(const ScreenRect& r, int by) {
  return {static_cast<std::int16_t>(r.left + by), static_cast<std::int16_t>(r.top + by),
          static_cast<std::int16_t>(r.right - by), static_cast<std::int16_t>(r.bottom - by)};
}

// The flag is set but never cleared here, so one bool can gather the result of many fields.
template <class T>
void WriteWhenDiffers(T& field, T value, bool& changed) {
  if (field == value) return;
  field = value;
  changed = true;
}

// The null rectangle marks the whole child window for repainting, because the preview lies outside
// the bounds of the check box that changes it.
void InvalidateOwner(DialogItem& item) {
  if (item.owner && !w16::IsNull(item.owner->childWindow)) w16::InvalidateRect(item.owner->childWindow, nullptr, w16::TRUE);
}

}  // namespace

void AspectRatioCheckBox::Click() {
  ControlItemToggle(*this);
  InvalidateOwner(*this);
}

void FilmFormatPopUp::FillList() {
  for (const char* name : kFilmFormats) ItemSendText(*this, name);
}

void SetFilmFormatCheckBox(FilmFormatPopUp& popUp, AspectRatioCheckBox* box) { popUp.aspectCheckBox = box; }
void SetFilmFormatFields(FilmFormatPopUp& popUp, PreferenceField* h, PreferenceField* v) {
  popUp.hField = h;
  popUp.vField = v;
}
void SetFilmPreviewColor(FilmFormatPopUp& popUp, RGBColor colour) { popUp.previewColor = colour; }

// Gives the ratio and its preset number. Items 1 to 10 take both parts from AspectRatioPreset; any
// other value, including 0 for no choice, reads the two fields and counts as Custom. A field not
// yet attached gives 0, which FilmPreviewFill takes as no frame.
std::int16_t FilmFormatRatio(FilmFormatPopUp& popUp, std::int16_t* width, std::int16_t* height) {
  const std::int16_t item = popUp.GetValue();
  if (item >= 1 && item <= kLastPreset) {
    AspectRatioPreset(item, width, height);
    return item;
  }
  *width = 0;
  *height = 0;
  if (popUp.hField) ScanFieldInteger(*popUp.hField, width);
  if (popUp.vField) ScanFieldInteger(*popUp.vField, height);
  return kCustomPreset;
}

// A preset outside 0 to 10, as a file might hold, selects item 0 instead of a wrong name;
// FilmFormatRatio then reads the fields as for Custom.
void SelectFilmFormat(FilmFormatPopUp& popUp, std::int16_t preset) {
  if (preset == kCustomPreset) popUp.SetValue(kFilmFormatCustomItem);
  else if (preset >= 1 && preset <= kLastPreset) popUp.SetValue(preset);
  else popUp.SetValue(0);
}

void FilmFormatPopUp::Click() {
  std::int16_t width = 0, height = 0;
  // A preset overwrites both fields with its ratio; for Custom the numbers come from the fields
  // themselves and are shown again.
  FilmFormatRatio(*this, &width, &height);
  if (hField) ShowFieldInteger(*hField, width);
  if (vField) ShowFieldInteger(*vField, height);
  ComboBoxItem::Click();
  InvalidateOwner(*this);
}

// Fits the largest centred w by h rectangle into the preview box. In a box 100 wide and 60 high, 4
// by 5 gives 4 * 60 = 240 < 5 * 100 = 500, so the height stays 60 and the width is (240 + 2) / 5 =
// 48. For 2 by 1, 120 is not below 100, so the width stays 100 and the height is (100 + 1) / 2 =
// 50.
ScreenRect FilmPreviewFill(bool framed, std::int16_t w, std::int16_t h) {
  ScreenRect r = Inset(kFilmPreviewRect, kPreviewBorder);
  // A ratio without two positive parts has no frame to fit.
  if (framed && w > 0 && h > 0) {
    const std::int32_t boxH = r.bottom - r.top, boxW = r.right - r.left;
    const std::int32_t cx = (r.left + r.right) >> 1, cy = (r.top + r.bottom) >> 1;
    // Cross multiplying compares w / h with boxW / boxH without a division that would lose the
    // fraction.
    if (static_cast<std::int32_t>(w) * boxH < static_cast<std::int32_t>(h) * boxW) {
      // Adding half the divisor rounds to the nearest pixel.
      const std::int32_t width = (static_cast<std::int32_t>(w) * boxH + h / 2) / h;
      r.left = static_cast<std::int16_t>(cx - width / 2);
      // Taken from the left edge, not from the centre, so that an odd width is not cut by one.
      r.right = static_cast<std::int16_t>(r.left + width);
    } else {
      const std::int32_t height = (static_cast<std::int32_t>(h) * boxW + w / 2) / w;
      r.top = static_cast<std::int16_t>(cy - height / 2);
      r.bottom = static_cast<std::int16_t>(r.top + height);
    }
  }
  // The extra pixel leaves a black line around the colour, framed or not, since Draw paints black
  // beneath it.
  return Inset(r, 1);
}

// Paints from back to front: grey ground, black outline, black box, then the coloured fill. What
// the fill leaves uncovered stays black and shows the part outside the frame, so the order of the
// calls matters.
void FilmFormatPopUp::Draw() {
  ComboBoxItem::Draw();
  if (owner == nullptr) return;
  std::int16_t w = 0, h = 0;
  FilmFormatRatio(*this, &w, &h);
  SetForeColor(kPreviewGrey);
  PaintRect(kFilmPreviewRect);
  SetForeColor(kBlack);
  FrameRect(kFilmPreviewRect);
  PaintRect(Inset(kFilmPreviewRect, kPreviewBorder));
  SetForeColor(previewColor);
  PaintRect(FilmPreviewFill(IsChecked(aspectCheckBox), w, h));
  // Leaves the pen colour black for whatever draws next.
  SetForeColor(kBlack);
}

void NavigationPreferencePage::BuildItems(PreferencesDialog& dialog) {
  PreferencePage::BuildItems(dialog);
  AddPageText(dialog, {11, 44, 43, 57}, "Aids:");
  // The three aid boxes share this group; the Aspect Ratio box is added without one.
  DynamicArray* aids = NewItemGroup();
  buttonDown = AddPageControl<CheckBoxItem>(dialog, {18, 62, 114, 78}, "Button Down", aids);
  crossHair = AddPageControl<CheckBoxItem>(dialog, {18, 80, 99, 96}, "Cross Hair", aids);
  velocityGrid = AddPageControl<CheckBoxItem>(dialog, {18, 98, 113, 114}, "Velocity Grid", aids);
  AddPageText(dialog, {11, 125, 60, 138}, "Camera:");
  AddPageText(dialog, {16, 146, 44, 159}, "Film:");
  film = AddPageField(dialog, {53, 143, 90, 163}, true);
  AddPageText(dialog, {93, 146, 114, 159}, "mm");
  AddPageText(dialog, {16, 171, 49, 184}, "Lens:");
  lens = AddPageField(dialog, {53, 167, 90, 187}, true);
  AddPageText(dialog, {93, 171, 114, 184}, "mm");
  aspectOn = AddPageControl<AspectRatioCheckBox>(dialog, {163, 42, 259, 58}, "Aspect Ratio", nullptr);
  filmFormat = AddPageControl<FilmFormatPopUp>(dialog, {170, 148, 296, 230}, nullptr, nullptr);
  SetFilmFormatCheckBox(*filmFormat, aspectOn);
  aspectH = AddPageField(dialog, {170, 174, 207, 194}, true);
  AddPageText(dialog, {210, 177, 217, 190}, ":");
  aspectV = AddPageField(dialog, {217, 174, 254, 194}, true);
  // Must follow the creation of both fields. The pop-up is made before them, and until this call
  // its field pointers are not those of this page.
  SetFilmFormatFields(*filmFormat, aspectH, aspectV);
}

void NavigationPreferencePage::LoadValues(PreferenceSet& set) {
  PreferencePage::LoadValues(set);
  // The navigation record must exist, as it is used without a test; the lighting record may be
  // absent, and the preview then keeps its colour.
  const NavigationPrefs& navigation = *set.navigation;
  ShowFieldInteger(*film, navigation.filmWidth);
  ShowFieldInteger(*lens, navigation.focalLength);
  // The colour new models give their root object.
  if (set.lighting) SetFilmPreviewColor(*filmFormat, set.lighting->skyColor);
  SelectFilmFormat(*filmFormat, navigation.aspectPreset);
  // The stored numbers are shown even beside a named preset, so the fields reflect the record and
  // not the preset's table.
  ShowFieldInteger(*aspectH, navigation.aspectWidth);
  ShowFieldInteger(*aspectV, navigation.aspectHeight);
  SetCheck(buttonDown, (navigation.flags & kNavButtonDown) != 0);
  SetCheck(crossHair, (navigation.flags & kNavCrossHair) != 0);
  SetCheck(velocityGrid, (navigation.flags & kNavVelocityGrid) != 0);
  SetCheck(aspectOn, navigation.aspectFrameShown != 0);
}

void NavigationPreferencePage::StoreValues(PreferenceSet& set) {
  PreferencePage::StoreValues(set);
  NavigationPrefs& navigation = *set.navigation;
  bool changed = false;
  // Only the three shown bits are the boxes'; the others (collisions) come
  // from a model or defaults file and stay.
  std::uint32_t flags = navigation.flags & ~kShownNavigationBits;
  if (IsChecked(buttonDown)) flags |= kNavButtonDown;
  if (IsChecked(crossHair)) flags |= kNavCrossHair;
  if (IsChecked(velocityGrid)) flags |= kNavVelocityGrid;
  // The new flags are put together first and compared once, so a box that ends as it began counts
  // as no change.
  WriteWhenDiffers(navigation.flags, flags, changed);
  std::int16_t typed = 0;
  // A film below 1 mm is refused; a lens is brought into the lens dial's
  // range.
  if (ScanFieldInteger(*film, &typed) && typed >= kMinFilmWidth) WriteWhenDiffers(navigation.filmWidth, typed, changed);
  // The lens is clamped before the comparison: a number beyond the range is no change when the
  // record already holds that limit. The result of the scan is tested because typed may still hold
  // the film width.
  if (ScanFieldInteger(*lens, &typed))
    WriteWhenDiffers(navigation.focalLength, std::clamp(typed, kMinFocalLength, kMaxFocalLength), changed);
  // Stores exactly 1 or 0. Any nonzero value ticks the box on loading, so a stored 2 becomes 1
  // here and counts as a change.
  WriteWhenDiffers(navigation.aspectFrameShown, static_cast<std::int16_t>(IsChecked(aspectOn) ? 1 : 0), changed);
  std::int16_t w = 0, h = 0;
  std::int16_t preset = FilmFormatRatio(*filmFormat, &w, &h);
  // Starting from the stored ratio keeps it for a field whose scan writes nothing.
  std::int16_t typedW = navigation.aspectWidth, typedH = navigation.aspectHeight;
  ScanFieldInteger(*aspectH, &typedW);
  ScanFieldInteger(*aspectV, &typedH);
  // A preset is kept only while the fields still agree with it. If the chosen preset gives 4 by 5
  // and the first field says 6, then 6 != 4, and the record gets preset 0 with 6 by 5.
  if (typedW != w || typedH != h) preset = kCustomPreset;
  WriteWhenDiffers(navigation.aspectPreset, preset, changed);
  WriteWhenDiffers(navigation.aspectWidth, typedW, changed);
  WriteWhenDiffers(navigation.aspectHeight, typedH, changed);
  // The state is set in both cases, so an earlier mark on the record is replaced by the outcome of
  // this store.
  SetPreferenceState(navigation, changed ? kPreferenceChanged : kPreferenceUnchanged);
}

}  // namespace qc
