// The snapshot and frame-series contents: their items by option bit, the
// loading and storing of the export settings, and the leaves of the
// picture and animation formats.
#include <algorithm>
#include <cstdio>

#include "format_option_build.h"
#include "framework/window.h"
#include "settings/format_options.h"

namespace qc {
namespace {

// Builds, fills and reads the option dialogs of the picture and animation formats from one shared
// stock of items. A format's BuildItems sets its option bits and then calls the base, which makes
// the items those bits name; LoadValues and StoreValues go by the same bits and by the item
// pointers, so the three must change together. Init clears the bits and pointers and has to come
// before BuildItems, and values can be loaded or stored only after it. The export settings record
// holds the values between dialogs.
constexpr ScreenRect kSnapshotRect{0, 0, 287, 184};
// Taller by 27, about one row: the Rate items stand 28 below the Frames items.
constexpr ScreenRect kTallSnapshotRect{0, 0, 287, 211};
constexpr const char* kSnapshotTitle = "Snapshot Options";

constexpr ScreenRect kSizeLabel{11, 44, 43, 57};
constexpr ScreenRect kSizePopUpRect{46, 41, 135, 123};
constexpr ScreenRect kWidthField{147, 41, 191, 61};
constexpr ScreenRect kByLabel{194, 44, 203, 57};
constexpr ScreenRect kHeightField{205, 41, 249, 61};
constexpr ScreenRect kColorsLabel{11, 72, 53, 85};
// The depth pop-up and the radios below take the same place after the "Colors:" label, because
// BuildItems makes one or the other.
constexpr ScreenRect kDepthPopUpRect{58, 68, 147, 150};
constexpr ScreenRect kGreyBox{159, 70, 238, 86};
constexpr ScreenRect kColorRadio{58, 70, 111, 86};
constexpr ScreenRect kGreyRadio{112, 70, 191, 86};
constexpr ScreenRect kBlackAndWhiteRadio{193, 70, 251, 86};
// The compression, preview, format and frames items all lie on this one row and overlap, so a set
// of option bits can use only one of these kinds without items covering each other.
constexpr ScreenRect kCompressionLabel{11, 99, 88, 112};
constexpr ScreenRect kOnRadio{93, 98, 132, 114};
constexpr ScreenRect kOffRadio{133, 98, 173, 114};
constexpr ScreenRect kLzwRadio{93, 98, 145, 114};
constexpr ScreenRect kPackBitsRadio{146, 98, 221, 114};
constexpr ScreenRect kNoCompressionRadio{222, 98, 278, 114};
constexpr ScreenRect kPreviewBox{12, 98, 126, 114};
constexpr ScreenRect kFormatLabel{11, 99, 57, 112};
constexpr ScreenRect kBitmapRadio{60, 98, 121, 114};
constexpr ScreenRect kObjectRadio{123, 98, 183, 114};

constexpr ScreenRect kFramesLabel{11, 99, 58, 112};
constexpr ScreenRect kFirstField{61, 96, 105, 116};
constexpr ScreenRect kToLabel{109, 99, 123, 112};
constexpr ScreenRect kLastField{126, 96, 170, 116};
constexpr ScreenRect kSmoothBox{182, 98, 277, 114};
constexpr ScreenRect kRateLabel{11, 127, 46, 140};
constexpr ScreenRect kRateField{49, 124, 93, 144};
constexpr ScreenRect kRunningTimeLabel{96, 127, 227, 140};
// Stands alone as the first text of the running time label, and later begins the text
// RunningTimeText makes.
constexpr const char* kPerSecond = "/sec";

// Each of these bits brings the "Colors:" label. The grey box's bit is not among them, since that
// box is made only beside a depth pop-up.
constexpr std::uint16_t kAnyColorItems = kOptionColorGrey | kOptionColorGreyBw | kOptionDepth | kOptionBmpDepth;
constexpr std::int16_t kBlackAndWhiteDepth = 1;
constexpr std::int16_t kColorDepthFromBlackAndWhite = 8;
constexpr std::int16_t kLzw = 1, kPackBits = 2, kNoCompression = 0;
constexpr int kSecondsPerMinute = 60, kTenths = 10;

// The size the fields would show for a preset: its frame, or for the
// custom entry (and the presets without an entry) the record's.
ShortSize PresetSize(std::int16_t preset, const ExportSettingsRecord& settings, const Window* window) {
  // The custom frame is stored with its origin at 0, 0, so its right and bottom are the width and
  // height.
  ShortSize size{settings.customFrame.right, settings.customFrame.bottom};
  if (preset != kSizeCustom) FrameSizePreset(preset, &size, window);
  return size;
}

const Window* HostWindow(const SizePopUp* popUp) { return popUp ? popUp->window : nullptr; }

OptionNumberField* AddField(FormatOptionsHost& host, const ScreenRect& rect) {
  OptionNumberField* field = AddOptionItem<OptionNumberField>(host, rect);
  // AddOptionItem is not told of this link, so it is set here for each number field, once the
  // field is known to exist.
  if (field) field->host = &host;
  return field;
}

// A row of radios of one group, after their label; the items move right
// by the label's overflow.
void AddRadios(FormatOptionsHost& host, int shift, std::initializer_list<std::pair<RadioButtonItem**, ScreenRect>> radios,
               std::initializer_list<const char*> texts) {
  // Each call makes a new group, so the choice in one row does not disturb another row's.
  DynamicArray* group = NewItemGroup();
  auto text = texts.begin();
  // The texts are taken in step with the radios and their end is not checked: there must be at
  // least as many texts as radios. Each new item is written through the caller's pointer, which is
  // how the dialog's members get set.
  for (const auto& [item, rect] : radios) *item = AddOptionControl<RadioButtonItem>(host, MovedRight(rect, shift), *text++, group);
}

}  // namespace

void SnapshotOptionsDialog::Init() {
  FormatOptionsDialog::Init();
  // A format sets its bits in BuildItems, after this. With no bits set, only the items of
  // FormatOptionsDialog are built.
  optionBits = 0;
  sizePopUp = nullptr;
  widthField = heightField = nullptr;
  depthPopUp = nullptr;
  greyBox = previewBox = nullptr;
  colorRadio = greyRadio = blackAndWhiteRadio = nullptr;
  compressionOn = compressionOff = nullptr;
  lzwRadio = packBitsRadio = noCompressionRadio = nullptr;
  bitmapRadio = objectRadio = nullptr;
}

const char* SnapshotOptionsDialog::GetTitle() { return kSnapshotTitle; }

// Has to run before SnapshotOptionsDialog::BuildItems. Bits changed after the build would make
// loading and storing look for items that were never made.
void SetOptionBits(SnapshotOptionsDialog& content, std::uint16_t bits) { content.optionBits = bits; }

void SnapshotOptionsDialog::BuildItems(FormatOptionsHost& host) {
  FormatOptionsDialog::BuildItems(host);
  if (optionBits & kOptionFrameSize) {
    // The shift adds up along the row. If "Size:" outgrows its rectangle by 6 and "x" by 2, the
    // pop-up and the width field move 6, and the height field moves 8, from 205 to 213.
    int shift = AddOptionLabel(host, kSizeLabel, "Size:");
    sizePopUp = AddOptionControl<SizePopUp>(host, MovedRight(kSizePopUpRect, shift), nullptr, nullptr);
    widthField = AddField(host, MovedRight(kWidthField, shift));
    shift += AddOptionLabel(host, MovedRight(kByLabel, shift), "x");
    heightField = AddField(host, MovedRight(kHeightField, shift));
    // Linking waits until both fields have been made. Without a pop-up the fields stay unlinked,
    // and LoadValues and StoreValues pass over the size altogether.
    if (sizePopUp) {
      SetSizePopUpWindow(*sizePopUp, host.activeWindow);
      LinkSizeFields(*sizePopUp, widthField, heightField);
      focusItem = sizePopUp;
    }
  }
  // One label serves whichever colour items follow, and its overflow moves them all alike.
  const int colorShift = (optionBits & kAnyColorItems) ? AddOptionLabel(host, kColorsLabel, "Colors:") : 0;
  // A depth pop-up takes precedence: if bits for radios are set as well, the radios are not made.
  // Loading and storing keep this order by testing depthPopUp first.
  if (optionBits & (kOptionDepth | kOptionBmpDepth)) {
    const ScreenRect rect = MovedRight(kDepthPopUpRect, colorShift);
    if (optionBits & kOptionDepth) {
      depthPopUp = AddOptionControl<DepthPopUp>(host, rect, nullptr, nullptr);
    } else {
      // Held through the same pointer as the other depth pop-up, so LoadValues and StoreValues
      // need not know which of the two was made.
      depthPopUp = AddOptionControl<BmpDepthPopUp>(host, rect, nullptr, nullptr);
    }
    if (optionBits & kOptionGreyBox)
      greyBox = AddOptionControl<CheckBoxItem>(host, MovedRight(kGreyBox, colorShift), "Grayscale", nullptr);
  } else if (optionBits & (kOptionColorGrey | kOptionColorGreyBw)) {
    if (optionBits & kOptionColorGreyBw) {
      // In a Windows button's text a single ampersand marks the access key; the doubled one shows
      // as one ampersand.
      AddRadios(host, colorShift,
                {{&colorRadio, kColorRadio}, {&greyRadio, kGreyRadio}, {&blackAndWhiteRadio, kBlackAndWhiteRadio}},
                {"Color", "Grayscale", "B && W"});
    } else {
      AddRadios(host, colorShift, {{&colorRadio, kColorRadio}, {&greyRadio, kGreyRadio}}, {"Color", "Grayscale"});
    }
  }
  if (optionBits & kOptionCompression) {
    const int shift = AddOptionLabel(host, kCompressionLabel, "Compression:");
    AddRadios(host, shift, {{&compressionOn, kOnRadio}, {&compressionOff, kOffRadio}}, {"On", "Off"});
  }
  // Same label and place as the On and Off row, but three choices. Both rows store into the
  // record's one compression value.
  if (optionBits & kOptionTiffCompression) {
    const int shift = AddOptionLabel(host, kCompressionLabel, "Compression:");
    AddRadios(host, shift,
              {{&lzwRadio, kLzwRadio}, {&packBitsRadio, kPackBitsRadio}, {&noCompressionRadio, kNoCompressionRadio}},
              {"LZW", "PackBits", "None"});
  }
  if (optionBits & kOptionPreview)
    previewBox = AddOptionControl<CheckBoxItem>(host, kPreviewBox, "Include Preview", nullptr);
  if (optionBits & kOptionPictFormat) {
    const int shift = AddOptionLabel(host, kFormatLabel, "Format:");
    AddRadios(host, shift, {{&bitmapRadio, kBitmapRadio}, {&objectRadio, kObjectRadio}}, {"Bitmap", "Object"});
  }
}

void SnapshotOptionsDialog::LoadValues(const ExportSettingsRecord& settings) {
  if ((optionBits & kOptionFrameSize) && sizePopUp) {
    SelectSizePreset(*sizePopUp, settings.sizePreset);
    // The size of a preset is worked out again from the preset and the window on each load; the
    // record keeps measures for the custom size only.
    const ShortSize size = PresetSize(settings.sizePreset, settings, HostWindow(sizePopUp));
    WriteNumberField(widthField, size.width);
    WriteNumberField(heightField, size.height);
  }
  if (depthPopUp) {
    depthPopUp->SelectDepthValue(settings.colorDepth);
    // The box is the reverse of the flag: it is checked when colorFlag is 0.
    if (optionBits & kOptionGreyBox) SetChecked(greyBox, settings.colorFlag == 0);
  } else if (optionBits & kOptionColorGrey) {
    SetChecked(colorRadio, settings.colorFlag != 0);
    SetChecked(greyRadio, settings.colorFlag == 0);
  } else if (optionBits & kOptionColorGreyBw) {
    // Depth decides before the flag, so just one radio is set: depth 1 with colorFlag 1 shows
    // black and white, depth 8 with colorFlag 0 shows grayscale.
    const bool blackAndWhite = settings.colorDepth <= kBlackAndWhiteDepth;
    SetChecked(blackAndWhiteRadio, blackAndWhite);
    SetChecked(greyRadio, !blackAndWhite && settings.colorFlag == 0);
    SetChecked(colorRadio, !blackAndWhite && settings.colorFlag != 0);
  }
  if (optionBits & kOptionCompression) {
    // Any value but 0 counts as on, so a record holding kPackBits shows On here.
    SetChecked(compressionOn, settings.compression != 0);
    SetChecked(compressionOff, settings.compression == 0);
  }
  if (optionBits & kOptionTiffCompression) {
    // A value outside the three leaves every radio clear, and StoreValues then writes
    // kNoCompression.
    SetChecked(lzwRadio, settings.compression == kLzw);
    SetChecked(packBitsRadio, settings.compression == kPackBits);
    SetChecked(noCompressionRadio, settings.compression == kNoCompression);
  }
  if (optionBits & kOptionPreview) SetChecked(previewBox, settings.includePreview != 0);
  if (optionBits & kOptionPictFormat) {
    SetChecked(bitmapRadio, settings.pictFormat != 0);
    SetChecked(objectRadio, settings.pictFormat == 0);
  }
}

void SnapshotOptionsDialog::StoreValues(ExportSettingsRecord& settings) {
  if ((optionBits & kOptionFrameSize) && sizePopUp) {
    const std::int16_t preset = SelectedSizePreset(*sizePopUp);
    // Worked out before customFrame can change below, because the custom entry takes its size from
    // there.
    const ShortSize size = PresetSize(preset, settings, HostWindow(sizePopUp));
    // The record's custom size stands in for a side that has no field.
    ShortSize typed = {settings.customFrame.right, settings.customFrame.bottom};
    if (widthField) ReadNumberField(*widthField, &typed.width);
    if (heightField) ReadNumberField(*heightField, &typed.height);
    // A preset is kept only while the fields still show its size. If a preset gives 320 by 240 and
    // the height is typed as 200, the record becomes kSizeCustom with a frame of 0, 0, 320, 200;
    // an untouched preset leaves the old custom frame as it was.
    settings.sizePreset = typed.width == size.width && typed.height == size.height ? preset : kSizeCustom;
    if (settings.sizePreset == kSizeCustom) settings.customFrame = {0, 0, typed.width, typed.height};
  }
  if (depthPopUp) {
    settings.colorDepth = depthPopUp->SelectedDepthValue(settings.colorDepth);
    if (optionBits & kOptionGreyBox) settings.colorFlag = Checked(greyBox) ? 0 : 1;
  } else if (optionBits & kOptionColorGrey) {
    settings.colorFlag = Checked(colorRadio) ? 1 : 0;
  } else if (optionBits & kOptionColorGreyBw) {
    // If none of the three radios is checked, depth and flag both keep the record's values.
    if (Checked(colorRadio) || Checked(greyRadio)) {
      settings.colorFlag = Checked(colorRadio) ? 1 : 0;
      // Without this, a record at depth 1 would load as black and white again although colour or
      // grayscale was chosen. It is raised to 8; a depth already above 1, such as 16, is kept.
      if (settings.colorDepth <= kBlackAndWhiteDepth) settings.colorDepth = kColorDepthFromBlackAndWhite;
    } else if (Checked(blackAndWhiteRadio)) {
      settings.colorDepth = kBlackAndWhiteDepth;
      settings.colorFlag = 0;
    }
  }
  if (optionBits & kOptionCompression) settings.compression = Checked(compressionOn);
  if (optionBits & kOptionTiffCompression) {
    settings.compression = Checked(lzwRadio) ? kLzw : Checked(packBitsRadio) ? kPackBits : kNoCompression;
  }
  if (optionBits & kOptionPreview) settings.includePreview = Checked(previewBox);
  if (optionBits & kOptionPictFormat) settings.pictFormat = Checked(bitmapRadio) ? 1 : 0;
}

std::string RunningTimeText(std::int16_t firstFrame, std::int16_t lastFrame, std::int16_t rate) {
  // A rate below 1 (a record written so) would divide by zero.
  const int perSecond = std::max<int>(rate, 1);
  // Both ends count, so frames 0 to 899 make 900. At 12 a second a minute takes 720 frames, which
  // gives 1 minute, a rest of 180 and so 15 seconds.
  const int frames = lastFrame - firstFrame + 1;
  const int minutes = frames / (perSecond * kSecondsPerMinute);
  const int rest = frames - minutes * perSecond * kSecondsPerMinute;
  const int seconds = rest / perSecond;
  const int tenths = ((rest - seconds * perSecond) * kTenths + perSecond / 2) / perSecond;
  char text[64];
  std::snprintf(text, sizeof text, "%s   (%d:%02d.%d %s)", kPerSecond, minutes, seconds, tenths, "minutes");
  return text;
}

void AnimationOptionsDialog::Init() {
  // The base's Init clears the bits and the shared items; only the members added here are left to
  // clear.
  SnapshotOptionsDialog::Init();
  pathPoints = 0;
  firstField = lastField = rateField = nullptr;
  smoothBox = nullptr;
  runningTime = nullptr;
}

void AnimationOptionsDialog::BuildItems(FormatOptionsHost& host) {
  SnapshotOptionsDialog::BuildItems(host);
  // Kept because StoreValues is not given the host and needs the number of path points to limit
  // the frames.
  pathPoints = host.pathPoints;
  if (optionBits & kOptionFrames) {
    int shift = AddOptionLabel(host, kFramesLabel, "Frames:");
    firstField = AddField(host, MovedRight(kFirstField, shift));
    // The overflow of "to" is added to that of "Frames:", so the last field and the smooth box
    // clear both labels.
    shift += AddOptionLabel(host, MovedRight(kToLabel, shift), "to");
    lastField = AddField(host, MovedRight(kLastField, shift));
    smoothBox = AddOptionControl<CheckBoxItem>(host, MovedRight(kSmoothBox, shift), "Smooth Path", nullptr);
  }
  if (optionBits & kOptionRate) {
    const int shift = AddOptionLabel(host, kRateLabel, "Rate:");
    rateField = AddField(host, MovedRight(kRateField, shift));
    // Shows only the unit until LoadValues puts the running time after it.
    runningTime = AddOptionText(host, MovedRight(kRunningTimeLabel, shift), kPerSecond);
  }
}

void AnimationOptionsDialog::LoadValues(const ExportSettingsRecord& settings) {
  SnapshotOptionsDialog::LoadValues(settings);
  if (optionBits & kOptionFrames) {
    // Frames count from 1 in the dialog, from 0 in the record.
    WriteNumberField(firstField, settings.firstFrame + 1);
    WriteNumberField(lastField, settings.lastFrame + 1);
    SetChecked(smoothBox, settings.smoothPath != 0);
  }
  if (optionBits & kOptionRate) {
    WriteNumberField(rateField, settings.frameRate);
    // The time comes from the record's frames, still counted from 0, and not from the numbers just
    // written into the fields.
    if (runningTime)
      runningTime->SetText(RunningTimeText(settings.firstFrame, settings.lastFrame, settings.frameRate).c_str());
  }
}

void AnimationOptionsDialog::StoreValues(ExportSettingsRecord& settings) {
  SnapshotOptionsDialog::StoreValues(settings);
  if (optionBits & kOptionFrames) {
    std::int16_t first = 0, last = 0;
    // Back from the dialog's count to the record's: a typed 1 is stored as frame 0. A field that
    // is absent or does not read leaves the record's frame.
    if (firstField && ReadNumberField(*firstField, &first)) settings.firstFrame = static_cast<std::int16_t>(first - 1);
    if (lastField && ReadNumberField(*lastField, &last)) settings.lastFrame = static_cast<std::int16_t>(last - 1);
    // Frame numbers are 16-bit, so a longer path is limited to 32767 points before the narrowing
    // cast.
    const auto count = static_cast<std::int16_t>(std::min<std::int32_t>(pathPoints, INT16_MAX));
    // With 10 path points, a typed 15 to 20 becomes 14 and 19 and then 9 and 9, the last frame of
    // the path.
    if (settings.lastFrame >= count) settings.lastFrame = static_cast<std::int16_t>(count - 1);
    if (settings.firstFrame >= count) settings.firstFrame = static_cast<std::int16_t>(count - 1);
    // The lower limit has to follow the upper one: with no path points the lines above give -1,
    // which becomes 0 here.
    if (settings.lastFrame < 0) settings.lastFrame = 0;
    if (settings.firstFrame < 0) settings.firstFrame = 0;
    // Frames typed in reverse give a single frame, not a swap: 8 to 3 is stored as 7 and 7.
    if (settings.lastFrame < settings.firstFrame) settings.lastFrame = settings.firstFrame;
    if (smoothBox) settings.smoothPath = Checked(smoothBox);
  }
  if (optionBits & kOptionRate) {
    std::int16_t rate = settings.frameRate;
    if (rateField) ReadNumberField(*rateField, &rate);
    // A rate of 0 or less is stored as 1, so the record leaves here with a rate that can be
    // divided by.
    settings.frameRate = std::max<std::int16_t>(rate, 1);
  }
}

void BmpOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kSnapshotRect; }
void BmpOptionsDialog::BuildItems(FormatOptionsHost& host) {
  // The bits come first because the base's BuildItems reads them to choose the items. The other
  // formats follow the same pattern and differ in rectangle, bits and heading, while loading and
  // storing are inherited.
  SetOptionBits(*this, kBmpOptionBits);
  SnapshotOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kSnapshotTitle, "BMP...");
}

void PictOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kSnapshotRect; }
void PictOptionsDialog::BuildItems(FormatOptionsHost& host) {
  SetOptionBits(*this, kPictOptionBits);
  SnapshotOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kSnapshotTitle, "PICT...");
}

void TiffOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kSnapshotRect; }
void TiffOptionsDialog::BuildItems(FormatOptionsHost& host) {
  SetOptionBits(*this, kTiffOptionBits);
  SnapshotOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kSnapshotTitle, "TIFF...");
}

void EpsOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kSnapshotRect; }
void EpsOptionsDialog::BuildItems(FormatOptionsHost& host) {
  SetOptionBits(*this, kEpsOptionBits);
  SnapshotOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kSnapshotTitle, "EPS");
}

void IllustratorOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kSnapshotRect; }
void IllustratorOptionsDialog::BuildItems(FormatOptionsHost& host) {
  // The EPS step sets the option bits, so this format offers the same items. Its own heading is
  // set after that call, which sets the EPS one.
  EpsOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kSnapshotTitle, "Illustrator");
}

void PicsOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kSnapshotRect; }
void PicsOptionsDialog::BuildItems(FormatOptionsHost& host) {
  SetOptionBits(*this, kPicsOptionBits);
  // Going through AnimationOptionsDialog rather than SnapshotOptionsDialog adds the frame and rate
  // items where the bits ask for them, and takes over the host's path points.
  AnimationOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kSnapshotTitle, "PICS...");
}

void QuickTimeOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kTallSnapshotRect; }
void QuickTimeOptionsDialog::BuildItems(FormatOptionsHost& host) {
  SetOptionBits(*this, kPicsOptionBits);
  AnimationOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kSnapshotTitle, "QuickTime...");
}

void AnimatorProOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kTallSnapshotRect; }
void AnimatorProOptionsDialog::BuildItems(FormatOptionsHost& host) {
  SetOptionBits(*this, kAnimatorProOptionBits);
  // The bits must be in place here too: this call tests them twice, in SnapshotOptionsDialog for
  // the picture items and then for the frame and rate rows.
  AnimationOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kSnapshotTitle, "Animator Pro...");
}

void VideoForWindowsOptionsDialog::GetDialogRect(ScreenRect* out) { *out = kTallSnapshotRect; }
void VideoForWindowsOptionsDialog::BuildItems(FormatOptionsHost& host) {
  SetOptionBits(*this, kVideoOptionBits);
  AnimationOptionsDialog::BuildItems(host);
  SetOptionHeading(*this, kSnapshotTitle, "Video for Windows...");
}

}  // namespace qc
