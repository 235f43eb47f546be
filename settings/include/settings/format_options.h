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
#include <string>

#include "framework/dialog.h"
#include "framework/dialog_item.h"
#include "framework/streamable.h"
#include "model/records/export_settings.h"

namespace qc {

class FormatOptionsHost;
class Window;

// Option bits of the snapshot contents: the items each content shows.
inline constexpr std::uint16_t kOptionFrameSize = 0x0001;       // size pop-up, width and height
inline constexpr std::uint16_t kOptionColorGrey = 0x0002;       // radios "Color", "Grayscale"
inline constexpr std::uint16_t kOptionColorGreyBw = 0x0004;     // and "B && W"
inline constexpr std::uint16_t kOptionDepth = 0x0008;           // six depths
inline constexpr std::uint16_t kOptionBmpDepth = 0x0010;        // four depths
inline constexpr std::uint16_t kOptionCompression = 0x0020;     // "On", "Off"
inline constexpr std::uint16_t kOptionPreview = 0x0040;         // "Include Preview"
inline constexpr std::uint16_t kOptionPictFormat = 0x0080;      // "Bitmap", "Object"
inline constexpr std::uint16_t kOptionFrames = 0x0100;          // frame range, "Smooth Path"
inline constexpr std::uint16_t kOptionRate = 0x0200;            // frame rate, running time
inline constexpr std::uint16_t kOptionTiffCompression = 0x0400;  // "LZW", "PackBits", "None"
inline constexpr std::uint16_t kOptionGreyBox = 0x0800;         // "Grayscale" beside a depth pop-up
inline constexpr std::uint16_t kOptionNoItem = 0x1000;
inline constexpr std::uint16_t kBmpOptionBits = kOptionFrameSize | kOptionBmpDepth | kOptionCompression | kOptionGreyBox;
inline constexpr std::uint16_t kPictOptionBits = kOptionFrameSize | kOptionDepth | kOptionPictFormat;
inline constexpr std::uint16_t kTiffOptionBits = kOptionFrameSize | kOptionColorGreyBw | kOptionTiffCompression;
inline constexpr std::uint16_t kEpsOptionBits = kOptionFrameSize | kOptionColorGrey | kOptionPreview | kOptionGreyBox;
inline constexpr std::uint16_t kPicsOptionBits = kOptionFrameSize | kOptionDepth | kOptionFrames;
inline constexpr std::uint16_t kAnimatorProOptionBits = kOptionFrameSize | kOptionColorGrey | kOptionFrames | kOptionRate;
inline constexpr std::uint16_t kVideoOptionBits = kOptionFrameSize | kOptionFrames | kOptionRate | kOptionNoItem;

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

// "B & W", and on a colour display "4", "16", "256", "Thousands" and
// "Millions" (depths 1, 2, 4, 8, 16, 32). Its set and get operations are
// the pop-up's own: the BMP pop-up has fewer entries.
class DepthPopUp : public ComboBoxItem {
 public:
  void FillList() override;
  virtual void SelectDepthValue(std::int16_t depth);
  // The chosen entry's depth, or `otherwise` when none is chosen.
  virtual std::int16_t SelectedDepthValue(std::int16_t otherwise);
};

// Selects the entry of the depth (0 and 1: "B & W"); nothing for a depth
// the list lacks.
void SelectDepth(DepthPopUp& popUp, std::int16_t depth);
std::int16_t SelectedDepth(DepthPopUp& popUp, std::int16_t otherwise);

// "B & W", and on a colour display "16", "256" and "Millions".
class BmpDepthPopUp : public DepthPopUp {
 public:
  void FillList() override;
  void SelectDepthValue(std::int16_t depth) override;
  std::int16_t SelectedDepthValue(std::int16_t otherwise) override;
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
  const char* GetTitle() override;  // "Snapshot Options"
  void BuildItems(FormatOptionsHost& host) override;
  void LoadValues(const ExportSettingsRecord& settings) override;
  void StoreValues(ExportSettingsRecord& settings) override;

  std::uint16_t optionBits = 0;
  SizePopUp* sizePopUp = nullptr;
  OptionNumberField* widthField = nullptr;
  OptionNumberField* heightField = nullptr;
  DepthPopUp* depthPopUp = nullptr;  // six depths, or the BMP's four
  CheckBoxItem* greyBox = nullptr;
  RadioButtonItem* colorRadio = nullptr;
  RadioButtonItem* greyRadio = nullptr;
  RadioButtonItem* blackAndWhiteRadio = nullptr;
  RadioButtonItem* compressionOn = nullptr;
  RadioButtonItem* compressionOff = nullptr;
  RadioButtonItem* lzwRadio = nullptr;
  RadioButtonItem* packBitsRadio = nullptr;
  RadioButtonItem* noCompressionRadio = nullptr;
  CheckBoxItem* previewBox = nullptr;
  RadioButtonItem* bitmapRadio = nullptr;
  RadioButtonItem* objectRadio = nullptr;
};

void SetOptionBits(SnapshotOptionsDialog& content, std::uint16_t bits);

// The frame series: the range of the recorded walk's frames with "Smooth
// Path", and the rate with the running time it gives.
class AnimationOptionsDialog : public SnapshotOptionsDialog {
 public:
  void Init() override;
  void BuildItems(FormatOptionsHost& host) override;
  void LoadValues(const ExportSettingsRecord& settings) override;
  void StoreValues(ExportSettingsRecord& settings) override;

  std::int32_t pathPoints = 0;  // of the document's walk path, read when the items are built
  OptionNumberField* firstField = nullptr;
  OptionNumberField* lastField = nullptr;
  CheckBoxItem* smoothBox = nullptr;
  OptionNumberField* rateField = nullptr;
  StaticTextItem* runningTime = nullptr;
};

// The running-time label of a frame range at a rate: "/sec   (m:ss.t minutes)".
std::string RunningTimeText(std::int16_t firstFrame, std::int16_t lastFrame, std::int16_t rate);

// The leaves: each its size, option bits and heading.
class BmpOptionsDialog : public SnapshotOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  void BuildItems(FormatOptionsHost& host) override;
};

class PictOptionsDialog : public SnapshotOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  void BuildItems(FormatOptionsHost& host) override;
};

class TiffOptionsDialog : public SnapshotOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  void BuildItems(FormatOptionsHost& host) override;
};

class EpsOptionsDialog : public SnapshotOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  void BuildItems(FormatOptionsHost& host) override;
};

class IllustratorOptionsDialog : public EpsOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  void BuildItems(FormatOptionsHost& host) override;
};

class PicsOptionsDialog : public AnimationOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  void BuildItems(FormatOptionsHost& host) override;
};

class QuickTimeOptionsDialog : public AnimationOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  void BuildItems(FormatOptionsHost& host) override;
};

class AnimatorProOptionsDialog : public AnimationOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
  void BuildItems(FormatOptionsHost& host) override;
};

class VideoForWindowsOptionsDialog : public AnimationOptionsDialog {
 public:
  void GetDialogRect(ScreenRect* out) override;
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
  std::int32_t pathPoints = 0;  // of the document's recorded walk; set by the caller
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
