// The DXF import results dialog and the viewer program's lookup.
#include "settings/dxf_results.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/dialog_item.h"
#include "framework/drawing.h"
#include "framework/file_dialog.h"
#include "framework/four_char_code.h"
#include "framework/pane.h"
#include "w16/controls.h"
#include "w16/kernel.h"

namespace qc {
namespace {

constexpr std::int16_t kDialogHeight = 153;
constexpr int kWidthMargin = 36;
constexpr int kNarrowestWidth = 180;
constexpr std::int16_t kNarrowWidth = 216;  // what a narrower dialog gets
constexpr const char* kDialogTitle = "Quarle Corvanthium Brannic Edition";
constexpr std::uint16_t kInformationIcon = 32516;  // IDI_ASTERISK
constexpr ScreenRect kIconRect{11, 13, 43, 45};
constexpr std::int16_t kHeadingLeft = 56, kHeadingTop = 22, kHeadingBottom = 35;
constexpr std::int16_t kLineLeft = 63;
// The three rows are 13 high with tops at 43, 59 and 76, so they do not overlap: the first ends at
// 56, the second at 72. The array has kDxfResultLines entries because the dialog indexes it beside
// the lines from DxfResultLines.
constexpr std::int16_t kLineTops[kDxfResultLines] = {43, 59, 76};
constexpr std::int16_t kLineHeight = 13;
constexpr int kButtonWidth = 61, kButtonHeight = 28, kButtonAboveBottom = 13;
constexpr std::int16_t kOkResult = 1;

constexpr const char* kViewerTitle = "Quarle Halcyne";
constexpr std::uint32_t kViewerType = FourCharCode("exe\0");
constexpr const char* kViewerLetters = "exe";
// LocateViewer tries these in this order, so the name without a version wins when several are
// installed.
constexpr const char* kViewerNames[] = {"Quarle Halcyne", "Quarle Halcyne 1.0f1", "Quarle Halcyne 1.0f2",
                                        "Quarle Halcyne 1.0f3", "Quarle Halcyne 1.0f4"};
constexpr int kModuleNameBuffer = 512;

short Short(int v) { return static_cast<short>(v); }

// Only a count of exactly 1 keeps the noun singular: 1 gives "1 Surface Used", while 0 gives "0
// Surfaces Used".
std::string Line(std::int16_t count, const char* noun, const char* verb) {
  char text[64];
  std::snprintf(text, sizeof text, "%i %s%s %s", count, noun, count == 1 ? "" : "s", verb);
  return text;
}

// The width of a text in font 0 at size 12, measured on the screen.
int MeasuredWidth(const std::string& text) {
  const w16::HDC screen = w16::GetDC(w16::HWND{});
  // The port's current DC is saved and put back before the screen DC is released, so no later
  // drawing goes to a released DC.
  const w16::HDC previous = CurrentDC();
  SetCurrentDC(screen);
  SetFont(0, 12, 0);
  const int width = TextWidth(text.c_str(), 0, static_cast<int>(text.size()));
  SetCurrentDC(previous);
  w16::ReleaseDC(w16::HWND{}, screen);
  return width;
}

// Returns null when memory runs out. ShowDxfImportResults ignores the result, so the dialog then
// opens without that text.
StaticTextItem* AddText(DialogPane& dialog, const ScreenRect& rect, const std::string& text) {
  auto* item = new (std::nothrow) StaticTextItem();
  if (item == nullptr) return nullptr;
  item->SetRect(rect);
  item->SetText(text.c_str());
  PaneAddItem(dialog, item);
  return item;
}

// The folder of the running program, with its separator.
std::string ProgramDirectory() {
  // The buffer starts zeroed: if the call writes nothing, no separator is found and the result is
  // an empty string.
  char path[kModuleNameBuffer] = {};
  w16::GetModuleFileName(w16::HINSTANCE{}, path, kModuleNameBuffer);
  char* cut = std::strrchr(path, '/');
  char* backslash = std::strrchr(path, '\\');
  // The later of the two kinds of separator counts, so a path that mixes them is still cut after
  // its last folder. From "C:/apps\view.exe" this keeps "C:/apps\".
  if (!cut || (backslash && backslash > cut)) cut = backslash;
  if (cut) cut[1] = '\0';
  else path[0] = '\0';
  return path;
}

}  // namespace

// The counts are used only when valid is exactly 1. With any other value all three lines show 0,
// whatever the fields hold.
void DxfResultLines(const DxfImportCounts& counts, std::string (&lines)[kDxfResultLines]) {
  const bool valid = counts.valid == 1;
  lines[0] = Line(valid ? counts.createdObjects : 0, "Object", "Created");
  lines[1] = Line(valid ? counts.usedSurfaces : 0, "Surface", "Used");
  lines[2] = Line(valid ? counts.discardedSurfaces : 0, "Surface", "Discarded");
}

// The limit and the replacement differ: a text 144 wide gives 180 and keeps it, while 143 gives
// 179 and becomes 216.
std::int16_t DxfResultsWidth(int widestText) {
  const int width = widestText + kWidthMargin;
  return width < kNarrowestWidth ? kNarrowWidth : Short(width);
}

void ShowDxfImportResults(DialogPane* dialog, const DxfImportCounts& counts) {
  if (dialog == nullptr) return;
  std::string lines[kDxfResultLines];
  DxfResultLines(counts, lines);
  // The texts are measured before DialogInit because the dialog's rectangle depends on the widest
  // of them, heading included.
  int widest = MeasuredWidth(kDxfResultsHeading);
  for (const std::string& line : lines) widest = std::max(widest, MeasuredWidth(line));
  const std::int16_t width = DxfResultsWidth(widest);
  ScreenRect rect{};
  DialogCenteredRect(&rect, width, kDialogHeight, 0);
  DialogInit(*dialog, rect);
  DialogSetTitle(*dialog, kDialogTitle);
  if (auto* icon = new (std::nothrow) IconItem()) {
    icon->SetRect(kIconRect);
    IconItemLoad(*icon, kInformationIcon);
    PaneAddItem(*dialog, icon);
  }
  AddText(*dialog, {kHeadingLeft, kHeadingTop, width, kHeadingBottom}, kDxfResultsHeading);
  for (int i = 0; i < kDxfResultLines; ++i)
    AddText(*dialog, {kLineLeft, kLineTops[i], width, Short(kLineTops[i] + kLineHeight)}, lines[i]);
  // The button is placed from the content rectangle, so this must follow DialogInit. With a
  // content right edge of 216 its left is (216 - 61) / 2 = 77, rounded down.
  const ScreenRect& content = dialog->content;
  const int left = (content.right - kButtonWidth) / 2, bottom = content.bottom - kButtonAboveBottom;
  if (auto* ok = new (std::nothrow) DismissButtonItem()) {
    ok->SetRect({Short(left), Short(bottom - kButtonHeight), Short(left + kButtonWidth), Short(bottom)});
    ItemSetText(*ok, "OK");
    DialogSetResult(*ok, kOkResult);
    ItemSetControlId(*ok, w16::IDOK);
    DialogSetFocusItem(*dialog, ok);
    PaneAddItem(*dialog, ok);
  }
  dialog->backgroundFlag = 1;
  DialogActivateWindow(*dialog);
  DialogRunModal(*dialog);
  DialogRequestClose(*dialog);
}

void InitViewerFile(File& file) {
  FileInit(file, kAccessOpen, kViewerType, kProgramCreator, "", kViewerTitle);
}

// Returns 0 at the first name for which both calls give 0, and file then keeps that name. The disk
// is not asked when the first call fails. After all names fail the result is -1, and the last name
// tried was the one set in file.
std::int16_t LocateViewer(File& file) {
  const std::string directory = ProgramDirectory();
  for (const char* name : kViewerNames) {
    // Whole names: a version's dot is no extension.
    FileSetNameParts(file, directory, name, kViewerLetters);
    if (RunFileDialog(file) == 0 && FileExistsOnDisk(file) == 0) return 0;
  }
  return -1;
}

}  // namespace qc
