// The option contents of the vector exports (MacDraw II, Claris CAD, DXF 2D,
// DXF 3D) and of the DXF 3D import, run in the format options dialog: the
// view and fill-colour pop-ups, DXF line termination and colouring, the
// surface type and the import's clean-up choices.
#pragma once

#include <cstdint>

#include "framework/dialog_item.h"
#include "framework/fixed.h"
#include "settings/format_options.h"

namespace qc {

// "Top", "Bottom", "Front", "Back", "Left", "Right" (values 1 to 6).
class ViewPopUp : public ComboBoxItem {
 public:
  void FillList() override;
};

// The entry of a view direction by its first non-zero component, so the
// zero vector selects "Bottom".
void SelectViewDirection(ViewPopUp& popUp, const FixedVector3& direction);
// The chosen entry's axis vector; no choice keeps the direction.
void StoreViewDirection(ViewPopUp& popUp, FixedVector3* direction);

// "None", "Object", "White": the fill colours 1, 2, 3.
class FillColorPopUp : public ComboBoxItem {
 public:
  void FillList() override;
};

void SelectFillColor(FillColorPopUp& popUp, std::int16_t fillColor);
// The chosen fill colour, or `otherwise` when none is chosen.
std::int16_t SelectedFillColor(FillColorPopUp& popUp, std::int16_t otherwise);

class ExportOptionsDialog : public FormatOptionsDialog {
 public:
  void BuildItems(FormatOptionsHost& host) override;
  void LoadValues(const ExportSettingsRecord& settings) override;
  void StoreValues(ExportSettingsRecord& settings) override;

  ViewPopUp* viewPopUp = nullptr;
};

class Export2DOptionsDialog : public ExportOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  const char* GetTitle() override;
  void BuildItems(FormatOptionsHost& host) override;
  void LoadValues(const ExportSettingsRecord& settings) override;
  void StoreValues(ExportSettingsRecord& settings) override;

  FillColorPopUp* fillPopUp = nullptr;
  CheckBoxItem* blackFrameBox = nullptr;
};

class MacDrawOptionsDialog : public Export2DOptionsDialog {
 public:
  void BuildItems(FormatOptionsHost& host) override;
};

class ClarisCadOptionsDialog : public Export2DOptionsDialog {
 public:
  void BuildItems(FormatOptionsHost& host) override;
};

// The DXF items the two exports share; their leaves add the root's items.
class DxfExportOptionsDialog : public FormatOptionsDialog {
 public:
  void BuildItems(FormatOptionsHost& host) override;
  void LoadValues(const ExportSettingsRecord& settings) override;
  void StoreValues(ExportSettingsRecord& settings) override;

  RadioButtonItem* macintoshRadio = nullptr;
  RadioButtonItem* pcRadio = nullptr;
  RadioButtonItem* unixRadio = nullptr;
  RadioButtonItem* byObjectRadio = nullptr;
  RadioButtonItem* byLayerRadio = nullptr;
};

class Dxf2DOptionsDialog : public DxfExportOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  const char* GetTitle() override;
  void BuildItems(FormatOptionsHost& host) override;
  void LoadValues(const ExportSettingsRecord& settings) override;
  void StoreValues(ExportSettingsRecord& settings) override;

  ViewPopUp* viewPopUp = nullptr;
};

class Dxf3DOptionsDialog : public DxfExportOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  const char* GetTitle() override;
  void BuildItems(FormatOptionsHost& host) override;
  void LoadValues(const ExportSettingsRecord& settings) override;
  void StoreValues(ExportSettingsRecord& settings) override;

  RadioButtonItem* polylineRadio = nullptr;
  RadioButtonItem* faceRadio = nullptr;
  CheckBoxItem* extrusionsBox = nullptr;
};

// Bits of DxfImportFlags.
inline constexpr std::int16_t kDxfPatchHoles = 0x01;
inline constexpr std::int16_t kDxfDiscardNonConvex = 0x02;
inline constexpr std::int16_t kDxfDiscardDegenerate = 0x04;
inline constexpr std::int16_t kDxfDiscardOrphans = 0x08;
inline constexpr int kDxfImportBoxes = 4;

class DxfImportOptionsDialog : public FormatOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  const char* GetTitle() override;
  void BuildItems(FormatOptionsHost& host) override;
  void LoadValues(const ExportSettingsRecord& settings) override;
  void StoreValues(ExportSettingsRecord& settings) override;

  CheckBoxItem* boxes[kDxfImportBoxes] = {};  // in the order of the bits
};

}  // namespace qc
