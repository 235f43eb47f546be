// The export and import option contents: their items, and loading and
// storing the export settings.
#include "settings/export_options.h"

#include "format_option_build.h"

namespace qc {
namespace {

// Builds the controls of the export and DXF import contents and moves values between them and an
// ExportSettingsRecord. BuildItems has to run first, because it sets the item pointers that
// LoadValues and StoreValues use. Derived contents call their base's version and then handle their
// own items. A control that could not be allocated stays null, and both loading and storing allow
// for that.
constexpr ScreenRect kExport2DRect{0, 0, 217, 146};
constexpr ScreenRect kDxfExportRect{0, 0, 263, 211};
constexpr ScreenRect kDxfImportRect{0, 0, 240, 163};
constexpr const char* kExportTitle = "Export Options";
constexpr const char* kImportTitle = "Import Options";

constexpr ScreenRect kViewLabel{11, 44, 44, 57};
constexpr ScreenRect kViewPopUpRect{49, 41, 119, 123};
constexpr ScreenRect kFillLabel{23, 64, 86, 76};
constexpr ScreenRect kFillPopUpRect{103, 64, 199, 159};
constexpr ScreenRect kBlackFrameBox{29, 84, 250, 99};

constexpr ScreenRect kTerminationLabel{137, 44, 239, 57};
constexpr ScreenRect kMacintoshRadio{144, 60, 225, 76};
constexpr ScreenRect kPcRadio{144, 76, 183, 92};
constexpr ScreenRect kUnixRadio{144, 93, 191, 109};
constexpr ScreenRect kColorByLabel{11, 104, 65, 117};
constexpr ScreenRect kByObjectRadio{18, 120, 78, 136};
constexpr ScreenRect kByLayerRadio{18, 137, 72, 153};

constexpr ScreenRect kSurfaceLabel{11, 44, 93, 57};
constexpr ScreenRect kPolylineRadio{18, 60, 100, 76};
constexpr ScreenRect kFaceRadio{18, 76, 88, 92};
constexpr ScreenRect kExtrusionsBox{137, 130, 244, 146};

struct ImportBox {
  const char* text;
  ScreenRect rect;
  std::int16_t bit;
};
// Row i describes boxes[i]. Building, loading and storing walk both by the same index, so a box's
// text, place and flag bit stay together when rows are reordered.
constexpr ImportBox kImportBoxes[kDxfImportBoxes] = {
    {"Patch Non-planar Holes", {18, 34, 176, 50}, kDxfPatchHoles},
    {"Discard Non-convex Objects", {18, 50, 204, 66}, kDxfDiscardNonConvex},
    {"Discard Degenerate Objects", {18, 67, 200, 83}, kDxfDiscardDegenerate},
    {"Discard Orphan Surfaces", {18, 83, 183, 99}, kDxfDiscardOrphans}};

constexpr std::int16_t kTerminationMacintosh = 1;
constexpr std::int16_t kTerminationPc = 2;
constexpr std::int16_t kTerminationUnix = 3;
constexpr std::int16_t kSurfacePolyline = 2;
constexpr std::int16_t kSurfaceFace = 1;

// The view pop-up with its label to its left.
ViewPopUp* AddViewPopUp(FormatOptionsHost& host) {
  // The pop-up is added before the label, and so gets its final place only once the label's width
  // is known. The label's rectangle is 33 wide: a text drawn 40 wide gives a shift of 7, and the
  // pop-up moves from 49..119 to 56..126.
  auto* popUp = AddOptionControl<ViewPopUp>(host, kViewPopUpRect, nullptr, nullptr);
  const int shift = AddOptionLabel(host, kViewLabel, "View:");
  if (popUp && shift > 0) popUp->SetRect(MovedRight(kViewPopUpRect, shift));
  return popUp;
}

}  // namespace

void ExportOptionsDialog::BuildItems(FormatOptionsHost& host) {
  // The root's items come first: the heading, which derived contents fill in afterwards, and the
  // OK and Cancel buttons.
  FormatOptionsDialog::BuildItems(host);
  viewPopUp = AddViewPopUp(host);
}

void ExportOptionsDialog::LoadValues(const ExportSettingsRecord& settings) {
  if (viewPopUp) SelectViewDirection(*viewPopUp, settings.viewDirection);
}

void ExportOptionsDialog::StoreValues(ExportSettingsRecord& settings) {
  // The record's direction is passed in place, so it keeps its old value when the pop-up has no
  // valid entry.
  if (viewPopUp) StoreViewDirection(*viewPopUp, &settings.viewDirection);
}

void Export2DOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kExport2DRect; }
const char* Export2DOptionsDialog::GetTitle() { return kExportTitle; }

void Export2DOptionsDialog::BuildItems(FormatOptionsHost& host) {
  ExportOptionsDialog::BuildItems(host);
  fillPopUp = AddOptionControl<FillColorPopUp>(host, kFillPopUpRect, nullptr, nullptr);
  const int shift = AddOptionLabel(host, kFillLabel, "Fill Color:");
  // Same row rule as for the view: the pop-up moves only by what the label's text needs beyond its
  // 63-wide rectangle, and stays put when the text fits.
  if (fillPopUp && shift > 0) fillPopUp->SetRect(MovedRight(kFillPopUpRect, shift));
  blackFrameBox = AddOptionControl<CheckBoxItem>(host, kBlackFrameBox, "Black Frame", nullptr);
}

void Export2DOptionsDialog::LoadValues(const ExportSettingsRecord& settings) {
  ExportOptionsDialog::LoadValues(settings);
  if (fillPopUp) SelectFillColor(*fillPopUp, settings.fillColor);
  SetChecked(blackFrameBox, settings.blackFrame != 0);
}

void Export2DOptionsDialog::StoreValues(ExportSettingsRecord& settings) {
  ExportOptionsDialog::StoreValues(settings);
  // A missing box leaves the record's flag as it was; without the test, Checked would return 0 for
  // null and clear it.
  if (blackFrameBox) settings.blackFrame = Checked(blackFrameBox);
  // The record's own colour is the fallback. A value outside 1 to 3, which loading shows as no
  // choice, therefore survives a store unless the user picks an entry.
  if (fillPopUp) settings.fillColor = SelectedFillColor(*fillPopUp, settings.fillColor);
}

void MacDrawOptionsDialog::BuildItems(FormatOptionsHost& host) {
  Export2DOptionsDialog::BuildItems(host);
  // Has to follow the base's BuildItems, which creates the heading; before that the heading is
  // null and SetOptionHeading does nothing.
  SetOptionHeading(*this, kExportTitle, "MacDraw II");
}

void ClarisCadOptionsDialog::BuildItems(FormatOptionsHost& host) {
  Export2DOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kExportTitle, "Claris CAD");
}

// Adds only the items that the 2D and 3D DXF exports share. It does not call the root's
// BuildItems, so a derived content must do that itself to get the heading and buttons.
void DxfExportOptionsDialog::BuildItems(FormatOptionsHost& host) {
  AddOptionLabel(host, kTerminationLabel, "Line Termination:");
  // Each set of radio buttons gets a group of its own, which keeps the line termination choice
  // apart from the colour choice below.
  DynamicArray* terminations = NewItemGroup();
  macintoshRadio = AddOptionControl<RadioButtonItem>(host, kMacintoshRadio, "Macintosh", terminations);
  pcRadio = AddOptionControl<RadioButtonItem>(host, kPcRadio, "PC", terminations);
  unixRadio = AddOptionControl<RadioButtonItem>(host, kUnixRadio, "Unix", terminations);
  AddOptionLabel(host, kColorByLabel, "Color By:");
  DynamicArray* colorBy = NewItemGroup();
  byObjectRadio = AddOptionControl<RadioButtonItem>(host, kByObjectRadio, "Object", colorBy);
  byLayerRadio = AddOptionControl<RadioButtonItem>(host, kByLayerRadio, "Layer", colorBy);
}

void DxfExportOptionsDialog::LoadValues(const ExportSettingsRecord& settings) {
  // Each radio is set from its own comparison, so a termination outside 1 to 3 leaves all three
  // off.
  SetChecked(macintoshRadio, settings.lineTermination == kTerminationMacintosh);
  SetChecked(pcRadio, settings.lineTermination == kTerminationPc);
  SetChecked(unixRadio, settings.lineTermination == kTerminationUnix);
  SetChecked(byObjectRadio, settings.colorByObject != 0);
  SetChecked(byLayerRadio, settings.colorByObject == 0);
}

void DxfExportOptionsDialog::StoreValues(ExportSettingsRecord& settings) {
  // There is no final else: when none of the three is on, the record keeps its line termination,
  // including a value that no radio stands for.
  if (Checked(macintoshRadio)) {
    settings.lineTermination = kTerminationMacintosh;
  } else if (Checked(pcRadio)) {
    settings.lineTermination = kTerminationPc;
  } else if (Checked(unixRadio)) {
    settings.lineTermination = kTerminationUnix;
  }
  // Only the Object radio is read, since Layer is its complement: loading turns on exactly one of
  // the two, by whether the field is zero.
  settings.colorByObject = Checked(byObjectRadio);
}

void Dxf2DOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kDxfExportRect; }
const char* Dxf2DOptionsDialog::GetTitle() { return kExportTitle; }

void Dxf2DOptionsDialog::BuildItems(FormatOptionsHost& host) {
  FormatOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kExportTitle, "DXF 2D");
  DxfExportOptionsDialog::BuildItems(host);
  viewPopUp = AddViewPopUp(host);
  // BuildFormatOptionList gives this item the focus after loading. If the pop-up could not be made
  // this is null, and that step is skipped.
  focusItem = viewPopUp;
}

void Dxf2DOptionsDialog::LoadValues(const ExportSettingsRecord& settings) {
  DxfExportOptionsDialog::LoadValues(settings);
  if (viewPopUp) SelectViewDirection(*viewPopUp, settings.viewDirection);
}

void Dxf2DOptionsDialog::StoreValues(ExportSettingsRecord& settings) {
  DxfExportOptionsDialog::StoreValues(settings);
  if (viewPopUp) StoreViewDirection(*viewPopUp, &settings.viewDirection);
}

void Dxf3DOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kDxfExportRect; }
const char* Dxf3DOptionsDialog::GetTitle() { return kExportTitle; }

void Dxf3DOptionsDialog::BuildItems(FormatOptionsHost& host) {
  // The root runs once here, not in the shared DXF part called further down, so the heading and
  // buttons are not added twice.
  FormatOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kExportTitle, "DXF 3D");
  AddOptionLabel(host, kSurfaceLabel, "Surface Type:");
  DynamicArray* surfaces = NewItemGroup();
  polylineRadio = AddOptionControl<RadioButtonItem>(host, kPolylineRadio, "POLYLINE", surfaces);
  faceRadio = AddOptionControl<RadioButtonItem>(host, kFaceRadio, "3DFACE", surfaces);
  DxfExportOptionsDialog::BuildItems(host);
  extrusionsBox = AddOptionControl<CheckBoxItem>(host, kExtrusionsBox, "Use Extrusions", nullptr);
}

void Dxf3DOptionsDialog::LoadValues(const ExportSettingsRecord& settings) {
  DxfExportOptionsDialog::LoadValues(settings);
  SetChecked(extrusionsBox, settings.useExtrusions != 0);
  SetChecked(polylineRadio, settings.dxfSurfaceType == kSurfacePolyline);
  SetChecked(faceRadio, settings.dxfSurfaceType == kSurfaceFace);
  // The focus item follows the loaded surface type; with any other type it stays null from Init.
  // Later reloads through ApplyFormatOptions set it again but do not move the focus, because only
  // the opening of the dialog acts on it.
  if (settings.dxfSurfaceType == kSurfacePolyline) focusItem = polylineRadio;
  if (settings.dxfSurfaceType == kSurfaceFace) focusItem = faceRadio;
}

void Dxf3DOptionsDialog::StoreValues(ExportSettingsRecord& settings) {
  DxfExportOptionsDialog::StoreValues(settings);
  if (extrusionsBox) settings.useExtrusions = Checked(extrusionsBox);
  // Unlike the line termination, this choice has no "keep" case: whenever POLYLINE is not on, the
  // record gets 3DFACE, even if neither radio was on after loading.
  settings.dxfSurfaceType = Checked(polylineRadio) ? kSurfacePolyline : kSurfaceFace;
}

void DxfImportOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kDxfImportRect; }
const char* DxfImportOptionsDialog::GetTitle() { return kImportTitle; }

void DxfImportOptionsDialog::BuildItems(FormatOptionsHost& host) {
  FormatOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kImportTitle, "DXF 3D");
  for (int i = 0; i < kDxfImportBoxes; ++i)
    boxes[i] = AddOptionControl<CheckBoxItem>(host, kImportBoxes[i].rect, kImportBoxes[i].text, nullptr);
}

void DxfImportOptionsDialog::LoadValues(const ExportSettingsRecord& settings) {
  // The boxes are independent bits of one field, so any combination can be shown, and a missing
  // box is skipped by SetChecked.
  for (int i = 0; i < kDxfImportBoxes; ++i) SetChecked(boxes[i], (settings.dxfImportFlags & kImportBoxes[i].bit) != 0);
}

void DxfImportOptionsDialog::StoreValues(ExportSettingsRecord& settings) {
  // The flags are rebuilt from zero rather than merged into the old ones, so bits that belong to
  // no box are dropped. The cast below is needed because the | works in int.
  std::int16_t flags = 0;
  for (int i = 0; i < kDxfImportBoxes; ++i)
    if (Checked(boxes[i])) flags = static_cast<std::int16_t>(flags | kImportBoxes[i].bit);
  settings.dxfImportFlags = flags;
}

}  // namespace qc
