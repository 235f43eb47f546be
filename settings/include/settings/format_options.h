// The option dialogs of the snapshot formats: one host dialog, and a content
// per format that makes its items, sets them from the document's export
// settings and writes them back. The dialog edits a copy of the settings;
// OK stores the copy, Cancel leaves the document's record as it was.
//
// Only the BMP content is reachable (File > Snapshot > BMP...): the frame
// size pop-up with its width and height, the colour-depth pop-up with the
// "Grayscale" box, and compression "On" or "Off". The export and import
// contents (export_options.h) are asked for by no command.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/dialog.h"
#include "framework/dialog_item.h"
#include "framework/streamable.h"
#include "model/records/export_settings.h"

namespace qc {

class FormatOptionsHost;
class Window;

// Option bits of the snapshot contents.
inline constexpr std::uint16_t kOptionFrameSize = 0x0001;
inline constexpr std::uint16_t kOptionBmpDepth = 0x0010;
inline constexpr std::uint16_t kOptionCompression = 0x0020;
inline constexpr std::uint16_t kOptionGreyBox = 0x0800;
inline constexpr std::uint16_t kBmpOptionBits = kOptionFrameSize | kOptionBmpDepth | kOptionCompression | kOptionGreyBox;

// The size pop-up's entries in order; "Custom" is the record's own frame.
class SizePopUp : public ComboBoxItem {
 public:
  void FillList() override;
  // A newly chosen entry writes its size into the fields.
  void Click() override;

  EditTextItem* widthField = nullptr;
  EditTextItem* heightField = nullptr;
  const Window* window = nullptr;  // the window that "Window" means
};

void LinkSizeFields(SizePopUp& popUp, EditTextItem* width, EditTextItem* height);
void SetSizePopUpWindow(SizePopUp& popUp, const Window* window);
void SelectSizePreset(SizePopUp& popUp, std::int16_t preset);
// The chosen entry's preset; 0 for "Custom" and for no choice.
std::int16_t SelectedSizePreset(SizePopUp& popUp);
void SizePopUpChanged(SizePopUp& popUp);

// "B & W", and on a colour display "16", "256" and "Millions".
class BmpDepthPopUp : public ComboBoxItem {
 public:
  void FillList() override;
};

// Depths between the entries select the entry that holds them (2 and 3
// "16", 16 and 24 "Millions").
void SelectBmpDepth(BmpDepthPopUp& popUp, std::int16_t depth);
// The chosen entry's depth, or `otherwise` when none is chosen.
std::int16_t SelectedBmpDepth(BmpDepthPopUp& popUp, std::int16_t otherwise);

// A number field: the commit code (typed, or sent when the field loses the
// focus) applies the dialog's options.
class OptionNumberField : public EditTextItem {
 public:
  std::int16_t KeyFilter(std::uint16_t key, std::int32_t modifiers) override;

  FormatOptionsHost* host = nullptr;
};

// The root of the contents: the heading and OK and Cancel.
class FormatOptionsDialog : public Streamable {
 public:
  virtual void Init();
  virtual void GetDialogRect(ScreenRect* out);
  virtual const char* GetTitle();
  virtual void BuildItems(FormatOptionsHost& host);
  virtual void LoadValues(const ExportSettingsRecord& settings);
  virtual void StoreValues(ExportSettingsRecord& settings);

  StaticTextItem* heading = nullptr;
  DialogItem* focusItem = nullptr;  // takes the keyboard focus once the dialog shows
};

class SnapshotOptionsDialog : public FormatOptionsDialog {
 public:
  void Init() override;
  void BuildItems(FormatOptionsHost& host) override;
  void LoadValues(const ExportSettingsRecord& settings) override;
  void StoreValues(ExportSettingsRecord& settings) override;

  std::uint16_t optionBits = 0;
  SizePopUp* sizePopUp = nullptr;
  OptionNumberField* widthField = nullptr;
  OptionNumberField* heightField = nullptr;
  BmpDepthPopUp* depthPopUp = nullptr;
  CheckBoxItem* greyBox = nullptr;
  RadioButtonItem* compressionOn = nullptr;
  RadioButtonItem* compressionOff = nullptr;
};

void SetOptionBits(SnapshotOptionsDialog& content, std::uint16_t bits);

class BmpOptionsDialog : public SnapshotOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  const char* GetTitle() override;
  void BuildItems(FormatOptionsHost& host) override;
};

// The dialog of every format. It stands in for the model document with the
// two things the contents use of it: its export settings record and its
// active window.
class FormatOptionsHost : public DialogPane {
 public:
  std::int16_t setUp = 0;  // 1 once the dialog is set up
  ExportSettingsRecord* settings = nullptr;  // the document's, not owned
  const Window* activeWindow = nullptr;
  std::unique_ptr<FormatOptionsDialog> content;  // while the dialog runs
  ExportSettingsRecord working;  // what the dialog edits
};

// Format codes of the option dialogs (kExportBmp, 10, is the snapshot's).
inline constexpr std::int16_t kFormatDxf3D = 1;  // the export in mode 1, else the import
inline constexpr std::int16_t kFormatDxf2D = 2;
inline constexpr std::int16_t kFormatPict = 3;
inline constexpr std::int16_t kFormatPics = 4;
inline constexpr std::int16_t kFormatQuickTime = 5;
inline constexpr std::int16_t kFormatClarisCad = 6;
inline constexpr std::int16_t kFormatMacDraw = 7;
inline constexpr std::int16_t kFormatEps = 8;
inline constexpr std::int16_t kFormatTiff = 11;
inline constexpr std::int16_t kFormatAnimatorPro = 12;
inline constexpr std::int16_t kFormatIllustrator = 13;
inline constexpr std::int16_t kFormatVideoForWindows = 14;
inline constexpr std::int16_t kDxf3DExportMode = 1;

// The content of a format code and mode; null for the codes without one.
std::unique_ptr<FormatOptionsDialog> MakeFormatOptions(std::int16_t format, std::int16_t mode);

// Runs the options dialog of the format on a host made for it (the host is
// gone afterwards). 1 when OK stored the choices in `settings`, 0 when
// cancelled or when the format has no options dialog.
std::int16_t BuildFormatOptionList(FormatOptionsHost* host, ExportSettingsRecord& settings, const Window* activeWindow,
                                   std::int16_t format, std::int16_t mode);
// Stores the content's items into the dialog's settings and loads them back,
// then redraws the dialog.
void ApplyFormatOptions(FormatOptionsHost& host);

// The field's number read as decimal; false when it does not begin with one.
bool ReadNumberField(EditTextItem& field, std::int16_t* out);
// Writes the number in decimal; nothing for a null field.
void WriteNumberField(EditTextItem* field, int value);

}  // namespace qc
