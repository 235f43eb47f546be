// ColorPickerPane: the pop-up that shows a document's colour picker (its
// current colour, its 30 recent colours and a fixed spectrum of cells) and
// lets the user pick one by holding the mouse, moving and releasing;
// releasing on the current-colour square opens the system colour dialog.
// The pictures every picker draws are made by the first pane and freed by
// the last.
#pragma once

#include <cstdint>

#include "framework/pane.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"

namespace qc {

class ColorPicker;

// Grid modes: the grey ramp (displays below 4 bits per pixel), the 16-colour
// table (never chosen), the colour cube with its ramps.
inline constexpr std::int16_t kGridGreyRamp = 1;
inline constexpr std::int16_t kGridSixteen = 2;
inline constexpr std::int16_t kGridSpectrum = 3;

// Hit kinds: what the mouse is over.
inline constexpr std::int16_t kPickerHitNothing = 0;
inline constexpr std::int16_t kPickerHitCurrent = 1;
inline constexpr std::int16_t kPickerHitRecent = 2;
inline constexpr std::int16_t kPickerHitSpectrum = 3;

// The bitmap resources of the pictures.
inline constexpr std::int16_t kOverlayColorBitmap = 128;  // 32 x 32, 4 bits
inline constexpr std::int16_t kOverlayMonoBitmap = 129;   // 32 x 32, 1 bit
inline constexpr std::int16_t kOverlayMaskBitmap = 130;   // 32 x 32, 1 bit
inline constexpr std::int16_t kGreyRampBitmap = 8131;     // 288 x 49, 1 bit
inline constexpr std::int16_t kSpectrumBitmap = 8132;     // 288 x 88, 4 bits

inline constexpr const char* kColorDialogTitle = "Select new color:";

class ColorPickerPane : public Pane {
 public:
  // ColorPickerCreate: shows `picker`, which must outlive the pane; the
  // first pane makes the shared pictures.
  explicit ColorPickerPane(ColorPicker& picker);
  ~ColorPickerPane() override;

  void Init(std::uint16_t paneFlags) override;
  // DrawColorPicker.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The pane's own size (ColorPickerLayoutRect); a pop-up is 5 pixels
  // narrower and lower.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  // ColorPickerMouseMoved.
  void MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) override;
  void Cursor(ScreenPoint point, std::int32_t mouseFlags) override;

  ColorPicker* picker;
  std::int16_t recentCellWidth = 16;
  std::int16_t recentCellHeight = 16;
  std::int16_t spectrumCellWidth = 0;
  std::int16_t spectrumCellHeight = 0;
  std::int16_t recentColumns = 15;
  std::int16_t recentRows = 2;
  std::int16_t spectrumColumns = 0;
  std::int16_t spectrumRows = 0;
  ScreenRect currentRect{};
  ScreenRect recentRect{};
  ScreenRect spectrumRect{};
  std::int16_t hitKind = kPickerHitNothing;
  std::int16_t hitColumn = 0;
  std::int16_t hitRow = 0;
  ScreenRect hoverFrame{};  // empty when none
  std::int16_t gridMode = kGridSpectrum;
};

std::int16_t ColorPickerGridMode(std::int16_t displayDepth);
// The colour of a spectrum cell of the grid mode (column and row within its
// grid); black outside it.
RGBColor SpectrumColorAt(std::int16_t gridMode, std::int16_t column, std::int16_t row);
// Chooses the grid mode for the pane's depth, places the three areas and
// gives the pane's rectangle.
ScreenRect ColorPickerLayoutRect(ColorPickerPane& pane);
// The cell's rectangle in spectrum coordinates, one pixel wider at its left
// and top (the fill reaches under the grid line before it).
ScreenRect SpectrumCellRect(const ColorPickerPane& pane, std::int16_t column, std::int16_t row);
// Fills every cell through the renderer and draws the grid lines, in the
// current port, with the spectrum's top left at (0, 0).
void RenderSpectrum(const ColorPickerPane& pane);
// The used recent cells, each inset by a pixel, in their colours.
void DrawRecentColors(ColorPickerPane& pane);
// The colour in the current-colour square with the overlay over it, into
// `target` (the back buffer while the pane draws, else the pane).
void DrawCurrentColor(ColorPickerPane& pane, GraphicsPort& target, const RGBColor& colour);
void ShowHoverFrame(ColorPickerPane& pane, const ScreenRect& frame);
// After the pop-up closed: takes the colour of the last hit (the colour
// dialog's on the current square) and remembers it; 1, or 0 when nothing
// was picked.
std::int16_t ApplyPickedColor(ColorPickerPane& pane);
// Shows the picker at `point` (the current pane's coordinates) beside
// `area` (screen coordinates) on `colour` until the release; 1 and the
// chosen colour in `colour`, or 0 with `colour` as it was.
std::int16_t ColorPickerRun(ColorPicker& picker, ScreenPoint point, RGBColor* colour, const ScreenRect& area);

// Gives the colour swatches the picker to open.
void InstallColorPicker();

}  // namespace qc
