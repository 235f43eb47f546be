// The five pages of the preferences dialog and their pop-ups: the editing
// aids and colours, the walk view's drawing, its navigation and film
// formats, the defaults of new shapes and the observer, and the units.
#pragma once

#include <array>
#include <cstdint>

#include "framework/dialog_item.h"
#include "framework/rgb_color.h"
#include "settings/preferences_dialog.h"

namespace qc {

class EditorPreferencePage : public PreferencePage {
 public:
  void BuildItems(PreferencesDialog& dialog) override;  // BuildEditorPage
  void LoadValues(PreferenceSet& set) override;         // LoadEditorPage
  void StoreValues(PreferenceSet& set) override;        // StoreEditorPage

  CheckBoxItem* showRuler = nullptr;
  CheckBoxItem* showGrid = nullptr;
  CheckBoxItem* showDepth = nullptr;
  CheckBoxItem* showGuides = nullptr;
  CheckBoxItem* showOrigin = nullptr;
  CheckBoxItem* snapToGrid = nullptr;
  ColorSwatchItem* rulerColor = nullptr;
  ColorSwatchItem* gridColor = nullptr;
  ColorSwatchItem* depthColor = nullptr;
  ColorSwatchItem* guideColor = nullptr;
  ColorSwatchItem* originColor = nullptr;
  ColorSwatchItem* backgroundColor = nullptr;
  RadioButtonItem* trackWorld = nullptr;
  RadioButtonItem* trackView = nullptr;
};

// Fill & Frame, "Fill", "Frame".
class DrawingPopUp : public ComboBoxItem {
 public:
  void FillList() override;  // FillDrawingPopUp
};

// "Shaded", "Unshaded", "White".
class ShadingPopUp : public ComboBoxItem {
 public:
  void FillList() override;  // FillShadingPopUp
};

// The pop-ups' mappings: the record value of an item (1 to 3), and the item
// of a value (0 when none has it).
std::int32_t DrawingModeOfItem(std::int16_t item);
std::int16_t DrawingItemOfMode(std::int32_t mode);
std::int32_t ShadingOfItem(std::int16_t item);
std::int16_t ShadingItemOfValue(std::int32_t shading);

class RenderingPreferencePage : public PreferencePage {
 public:
  void BuildItems(PreferencesDialog& dialog) override;  // BuildRenderingPage
  void LoadValues(PreferenceSet& set) override;         // LoadRenderingPage
  void StoreValues(PreferenceSet& set) override;        // StoreRenderingPage

  ShadingPopUp* shading = nullptr;
  DrawingPopUp* drawing = nullptr;
  CheckBoxItem* flashGraphics = nullptr;
  CheckBoxItem* blackFrames = nullptr;
  CheckBoxItem* printFill = nullptr;
  CheckBoxItem* dithering = nullptr;
  CheckBoxItem* blended = nullptr;
  CheckBoxItem* seeIn = nullptr;
  CheckBoxItem* seeOut = nullptr;
  CheckBoxItem* seeThrough = nullptr;
};

class DefaultsPreferencePage : public PreferencePage {
 public:
  void BuildItems(PreferencesDialog& dialog) override;  // BuildDefaultsPage
  void LoadValues(PreferenceSet& set) override;         // LoadDefaultsPage
  void StoreValues(PreferenceSet& set) override;        // StoreDefaultsPage

  // From X, To X, From Y, To Y, From Z, To Z, then home X, Y, Z: the Tab
  // order.
  std::array<PreferenceField*, 9> fixedFields{};
  PreferenceField* sides = nullptr;
  PreferenceField* levels = nullptr;
};

// Toggles, then redraws the dialog so that the preview follows.
class AspectRatioCheckBox : public CheckBoxItem {
 public:
  void Click() override;  // AspectRatioToggle
};

// The film formats, with the preview of the chosen frame drawn beside it.
class FilmFormatPopUp : public ComboBoxItem {
 public:
  void Draw() override;      // DrawFilmFormatPopUp
  void Click() override;     // FilmFormatChosen
  void FillList() override;  // FillFilmFormatPopUp

  AspectRatioCheckBox* aspectCheckBox = nullptr;
  PreferenceField* hField = nullptr;
  PreferenceField* vField = nullptr;
  RGBColor previewColor{};
};

inline constexpr std::int16_t kFilmFormatCustomItem = 11;
inline constexpr ScreenRect kFilmPreviewRect{170, 63, 250, 143};

void SetFilmFormatCheckBox(FilmFormatPopUp& popUp, AspectRatioCheckBox* box);
void SetFilmFormatFields(FilmFormatPopUp& popUp, PreferenceField* h, PreferenceField* v);
void SetFilmPreviewColor(FilmFormatPopUp& popUp, RGBColor colour);
// The preset of the chosen item (0 for "Custom", whose ratio is the fields'
// numbers, non-numbers counting 0) with its ratio.
std::int16_t FilmFormatRatio(FilmFormatPopUp& popUp, std::int16_t* width, std::int16_t* height);
// 0 selects "Custom", 1 to 10 their items; another preset selects nothing.
void SelectFilmFormat(FilmFormatPopUp& popUp, std::int16_t preset);
// The area of the preview that shows the colour: the whole inner box when
// the frame is off or the ratio has no positive parts, else the ratio fitted
// into it.
ScreenRect FilmPreviewFill(bool framed, std::int16_t width, std::int16_t height);

class NavigationPreferencePage : public PreferencePage {
 public:
  void BuildItems(PreferencesDialog& dialog) override;  // BuildNavigationPage
  void LoadValues(PreferenceSet& set) override;         // LoadNavigationPage
  void StoreValues(PreferenceSet& set) override;        // StoreNavigationPage

  CheckBoxItem* buttonDown = nullptr;
  CheckBoxItem* crossHair = nullptr;
  CheckBoxItem* velocityGrid = nullptr;
  PreferenceField* film = nullptr;
  PreferenceField* lens = nullptr;
  AspectRatioCheckBox* aspectOn = nullptr;
  FilmFormatPopUp* filmFormat = nullptr;
  PreferenceField* aspectH = nullptr;
  PreferenceField* aspectV = nullptr;
};

// The units; choosing one stores and reloads the page at once.
class UnitPopUp : public ComboBoxItem {
 public:
  void FillList() override;  // FillUnitPopUp
  void Click() override;     // UnitChosen

  PreferencesDialog* dialog = nullptr;
};

inline constexpr std::int16_t kUnitCustomItem = 13;

// Selects the item of a unit index ("Custom" for 0 and any unknown index).
void SelectUnitItem(UnitPopUp& popUp, std::int16_t unit);
// The chosen item's unit index (0 for "Custom") with its name and symbol
// (both "Custom" for the custom unit).
std::int16_t UnitItemInfo(UnitPopUp& popUp, const char** name, const char** symbol);

class UnitsPreferencePage : public PreferencePage {
 public:
  // Frees the custom group when it is off view: no item list holds it then.
  ~UnitsPreferencePage() override;
  void BuildItems(PreferencesDialog& dialog) override;  // BuildUnitsPage
  void LoadValues(PreferenceSet& set) override;         // LoadUnitsPage
  void StoreValues(PreferenceSet& set) override;        // StoreUnitsPage

  // Whether the custom group is in the dialog.
  bool CustomOnView() const;

  PreferencesDialog* dialog = nullptr;
  UnitPopUp* unitPopUp = nullptr;
  CheckBoxItem* promotable = nullptr;
  PreferenceField* size = nullptr;
  StaticTextItem* sizeSymbol = nullptr;
  PreferenceField* world = nullptr;
  StaticTextItem* worldSymbol = nullptr;
  // customLabel, customName, symbolLabel, customSymbol, customSizeLabel,
  // customSize, metresLabel.
  std::array<StaticTextItem*, 7> customGroup{};
  PreferenceField* customName = nullptr;
  PreferenceField* customSymbol = nullptr;
  PreferenceField* customSize = nullptr;
  std::int16_t storedUnit = kNoPage;
};

}  // namespace qc
