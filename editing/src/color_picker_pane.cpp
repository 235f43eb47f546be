// The colour picker pop-up: its grid modes and spectrum colours, its layout,
// the pictures all pickers share, its drawing, the tracking of a held mouse
// over it and the colour it leaves behind.
#include "editing/color_picker_pane.h"

#include <array>
#include <memory>

#include "framework/application.h"
#include "framework/bitmap_resource.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/pop_up_frame.h"
#include "framework/screen_devices.h"
#include "framework/screen_services.h"
#include "model/records/color_picker.h"
#include "render/region.h"
#include "render/region_drawing.h"
#include "walk_window/color_swatch_pane.h"

namespace qc {
namespace {

// Several choices share this limit: displays below 4 bits get the grey ramp, white backgrounds and
// the mono overlay.
constexpr std::int16_t kColorDepth = 4;       // cube and colour overlay from here on
constexpr std::int16_t kDeepSpectrumDepth = 4;  // deeper displays render the spectrum
constexpr std::int16_t kMonoDepth = 1;

// Grid sizes per mode: columns, rows, cell width, cell height.
struct GridShape {
  std::int16_t columns, rows, cellWidth, cellHeight;
};
// The three grids are all 288 pixels wide (16 x 18, 8 x 36, 36 x 8), so the width of the pane does
// not depend on the mode; the heights are 49, 50 and 88.
constexpr GridShape kGreyRampGrid{16, 1, 18, 49};
constexpr GridShape kSixteenGrid{8, 2, 36, 25};
constexpr GridShape kSpectrumGrid{36, 11, 8, 8};

// Column 15 gives 15 x 0x1111 = 0xFFFF, so the ramp runs exactly from black to white.
constexpr std::uint16_t kGreyRampStep = 0x1111;
// Stored row by row, eight to a row: column 0 of row 1 is entry 8, the light grey. The count must
// stay columns x rows of kSixteenGrid.
constexpr std::array<RGBColor, 16> kSixteenColors{{{0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0, 0}, {0xFFFF, 0xFFFF, 0},
                                                   {0, 0xFFFF, 0}, {0, 0xFFFF, 0xFFFF}, {0, 0, 0xFFFF},
                                                   {0xFFFF, 0, 0xFFFF}, {0x8000, 0x8000, 0x8000},
                                                   {0xC000, 0xC000, 0xC000}, {0x8000, 0, 0}, {0x8000, 0x8000, 0},
                                                   {0, 0x8000, 0}, {0, 0x8000, 0x8000}, {0, 0, 0x8000},
                                                   {0x8000, 0, 0x8000}, {0, 0, 0}}};
// The colour cube's six levels per channel.
constexpr std::array<std::uint16_t, 6> kSpectrumCubeLevels{0, 0x4000, 0x8000, 0xC000, 0xE000, 0xFFFF};
constexpr std::int16_t kCubeRows = 6, kGreyRow = 6, kFirstRampRow = 7, kMixedRow = 10;
// 35 x 0x750 = 0xFFF0, the largest multiple the 36 columns need that still fits in 16 bits.
constexpr std::uint16_t kGreyStep = 0x750;
constexpr std::int16_t kHalfRamp = 18;  // dark half, then light half
// Eighteen steps of each: the dark half ends at 0xFFF0, almost the full channel, and the light
// half at 0xF282, short of white. A larger step must not carry 18 times itself past 0xFFFF.
constexpr std::uint16_t kDarkRampStep = 0xE38, kLightRampStep = 0xD79;
constexpr std::int16_t kMixedRamp = 12, kMixedHalf = 6;
// Six steps of each: 0xFFFC at the end of the dark half, 0xDB6C at the end of the light half.
constexpr std::uint16_t kMixedDarkStep = 0x2AAA, kMixedLightStep = 0x2492;
constexpr std::uint16_t kFull = 0xFFFF;

// Layout, pane coordinates.
constexpr ScreenRect kCurrentRect{8, 4, 48, 44};
constexpr std::int16_t kRecentLeft = 55, kRecentTop = 8;
constexpr std::int16_t kSpectrumLeft = 8, kSpectrumGap = 8;
constexpr std::int16_t kPaneMargin = 8;
constexpr std::int16_t kPopUpTrim = 5;

// The current colour's square: a 40 x 40 picture with the 32 x 32 overlay
// in its middle.
constexpr std::int16_t kCurrentSide = 40;
constexpr std::int16_t kOverlaySide = 32;
// (40 - 32) / 2 = 4, so the overlay covers pixels 4 up to 36 of the square both ways.
constexpr std::int16_t kOverlayOffset = (kCurrentSide - kOverlaySide) / 2;

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kRecentBackground{0xFF00, 0xFF00, 0xFF00};
constexpr RGBColor kFace{0xC000, 0xC000, 0xC000};
constexpr PopUpFrameColors kRaisedColors{kFace, kRecentBackground, {0x8000, 0x8000, 0x8000},
                                         {0x8000, 0x8000, 0x8000}, kRecentBackground};
constexpr ScreenRect kNoFrame{0, 0, 0, 0};
constexpr int kArrowCursor = 0;

// Coordinates are summed as int; the explicit cast is needed because brace initialisation refuses
// a narrowing conversion. Nothing checks the range.
short Short(int v) { return static_cast<short>(v); }

// A negative amount shrinks the rectangle: by -1, an edge pair 0 and 8 becomes 1 and 7.
ScreenRect Outset(const ScreenRect& r, int by) {
  return {Short(r.left - by), Short(r.top - by), Short(r.right + by), Short(r.bottom + by)};
}

// kNoFrame counts as empty, which is how "no hover frame" is recognised.
bool IsEmpty(const ScreenRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// A mode that is neither of the first two gets the spectrum grid.
GridShape ShapeOf(std::int16_t gridMode) {
  if (gridMode == kGridGreyRamp) return kGreyRampGrid;
  if (gridMode == kGridSixteen) return kSixteenGrid;
  return kSpectrumGrid;
}

// The pictures every picker draws, made by the first pane and freed by the
// last.
struct SharedPictures {
  // Raised by Init and lowered by the destructor of a pane; the pictures live while it is above
  // zero.
  int users = 0;
  std::unique_ptr<Q_Offscreen> overlay;  // 128 on colour displays, else 129
  std::unique_ptr<Q_Offscreen> mask;     // 130
  std::unique_ptr<Q_Offscreen> current;  // the 40 x 40 square
  std::unique_ptr<Q_Offscreen> spectrum;
};

// The one instance is built on the first call and lasts until the program ends.
SharedPictures& Shared() {
  static SharedPictures pictures;
  return pictures;
}

// Null when the bitmap cannot be loaded. The drawing code tests for that and leaves the picture
// out, so a missing resource does not stop the picker.
std::unique_ptr<Q_Offscreen> Picture(std::int16_t id, std::int16_t depth) {
  auto picture = std::make_unique<Q_Offscreen>();
  if (OffscreenFromBitmapResource(*picture, AppInstance(), id, depth) != 0) picture.reset();
  return picture;
}

// Drawing into one of the pictures: its DC becomes the drawing layer's for
// the scope, and the one before comes back after.
class DrawingInto {
 public:
  // The current DC is read in the initialiser list, before Lock makes the port's DC current; read
  // after Lock, it would be the port's own and the destructor would restore the wrong one.
  explicit DrawingInto(Q_Offscreen& port) : port_(port), before_(CurrentDC()) { port_.Lock(); }
  ~DrawingInto() {
    port_.Unlock();
    SetCurrentDC(before_);
  }
  // A copy would unlock the port and restore the DC a second time.
  DrawingInto(const DrawingInto&) = delete;
  DrawingInto& operator=(const DrawingInto&) = delete;

 private:
  Q_Offscreen& port_;
  w16::HDC before_;
};

// Runs after the layout, because RenderSpectrum reads the grid mode, the cell sizes and the counts
// from the pane. The first pane's depth decides the pictures for all panes that share them.
void MakeSharedPictures(ColorPickerPane& pane) {
  SharedPictures& shared = Shared();
  const std::int16_t depth = pane.depth;
  shared.overlay = depth >= kColorDepth ? Picture(kOverlayColorBitmap, kDepthFromPort) : nullptr;
  // Also reached on a colour display whose colour overlay failed to load.
  if (!shared.overlay) shared.overlay = Picture(kOverlayMonoBitmap, kMonoDepth);
  shared.mask = Picture(kOverlayMaskBitmap, kMonoDepth);
  shared.current = std::make_unique<Q_Offscreen>();
  if (OffscreenCreate(*shared.current, {0, 0, kCurrentSide, kCurrentSide}, kDepthFromPort, &kWhite, nullptr) != 0)
    shared.current.reset();
  // At exactly 4 bits the ready-made bitmap below is used; from 5 bits up the cells are drawn with
  // their computed colours.
  if (depth > kDeepSpectrumDepth) {
    const GridShape grid = ShapeOf(pane.gridMode);
    // The full grid, 288 x 88 for the spectrum. It is one pixel larger each way than spectrumRect,
    // so the last grid lines are in the picture but are not copied to the pane.
    const ScreenRect whole{0, 0, Short(grid.columns * grid.cellWidth), Short(grid.rows * grid.cellHeight)};
    shared.spectrum = std::make_unique<Q_Offscreen>();
    if (OffscreenCreate(*shared.spectrum, whole, kDepthFromPort, &kWhite, nullptr) != 0) {
      shared.spectrum.reset();
    } else {
      // RenderSpectrum draws into whatever DC is current, so the picture has to be selected first.
      DrawingInto into(*shared.spectrum);
      RenderSpectrum(pane);
    }
  } else if (depth >= kColorDepth) {
    shared.spectrum = Picture(kSpectrumBitmap, kColorDepth);
  } else {
    // Below 4 bits the grid is the grey ramp; its picture matches it.
    shared.spectrum = Picture(kGreyRampBitmap, kMonoDepth);
  }
}

// The colour that erases a hover frame. It must agree with what Draw paints behind the same place,
// or the erased frame stays visible.
RGBColor Background(const ColorPickerPane& pane, std::int16_t hitKind) {
  if (pane.depth < kColorDepth) return kWhite;
  return hitKind == kPickerHitRecent ? kRecentBackground : kFace;
}

// In pane coordinates, unlike SpectrumCellRect, whose answer is relative to the spectrum's corner.
ScreenRect RecentCellRect(const ColorPickerPane& pane, std::int16_t column, std::int16_t row) {
  const int left = pane.recentRect.left + column * pane.recentCellWidth;
  const int top = pane.recentRect.top + row * pane.recentCellHeight;
  return {Short(left), Short(top), Short(left + pane.recentCellWidth), Short(top + pane.recentCellHeight)};
}

// The hover frame of a spectrum cell lies on the grid lines around it.
ScreenRect SpectrumFrameRect(const ColorPickerPane& pane, std::int16_t column, std::int16_t row) {
  const ScreenRect cell = SpectrumCellRect(pane, column, row);
  return {Short(pane.spectrumRect.left + cell.left), Short(pane.spectrumRect.top + cell.top),
          Short(pane.spectrumRect.left + cell.right + 1), Short(pane.spectrumRect.top + cell.bottom + 1)};
}

// Null for a cell past the last stored colour and for one holding the empty marker. The pointer
// leads into the picker's own array, so it shows later changes to that entry.
const RGBColor* RecentAt(const ColorPickerPane& pane, std::int16_t column, std::int16_t row) {
  const int index = column + row * pane.recentColumns;
  if (index < 0 || index >= kRecentColorCount) return nullptr;
  const RGBColor& colour = pane.picker->recent[static_cast<std::size_t>(index)];
  return colour == kEmptyColorMarker ? nullptr : &colour;
}

// The port the pane's drawing reaches: the shared back buffer while the
// pane draws through it, else the pane itself.
GraphicsPort& DrawingTarget(ColorPickerPane& pane) {
  // The buffer counts only while its DC is the current one; its mere existence does not mean the
  // pane is drawing through it.
  Q_Offscreen* buffer = BackBuffer();
  if (buffer != nullptr && !w16::IsNull(buffer->dc) && buffer->dc == CurrentDC()) return *buffer;
  return pane;
}

// The hit and its colour, remembered until the move changes them.
void Hit(ColorPickerPane& pane, std::int16_t kind, std::int16_t column, std::int16_t row) {
  // The three fields change together, since ApplyPickedColor reads the column and row according to
  // the kind.
  pane.hitKind = kind;
  pane.hitColumn = column;
  pane.hitRow = row;
}

// Callers run this before Hit, because ShowHoverFrame still needs the old hit kind to erase the
// old frame. The square is drawn after the frame: if the old frame lay around the square, erasing
// it has marked the square's edge, and this drawing covers that.
void Preview(ColorPickerPane& pane, const ScreenRect& frame, const RGBColor& colour) {
  if (pane.hoverFrame == frame) return;
  ShowHoverFrame(pane, frame);
  DrawCurrentColor(pane, DrawingTarget(pane), colour);
}

// Puts the current colour back in the square, but only when a frame was showing, so moving about
// over empty ground redraws nothing. The hit is cleared last, as the erasing depends on the old
// kind.
void ShowNothing(ColorPickerPane& pane) {
  if (!IsEmpty(pane.hoverFrame)) {
    ShowHoverFrame(pane, kNoFrame);
    DrawCurrentColor(pane, DrawingTarget(pane), pane.picker->current);
  }
  Hit(pane, kPickerHitNothing, 0, 0);
}

}  // namespace

// Yields the ramp for depth 1 and the spectrum for 4 or 8; the sixteen-colour mode is not chosen
// here.
std::int16_t ColorPickerGridMode(std::int16_t displayDepth) {
  return displayDepth < kColorDepth ? kGridGreyRamp : kGridSpectrum;
}

// The one source of a cell's colour: the rendered picture, the preview and the final choice all
// ask here, so they agree. A cell outside the grid is black.
RGBColor SpectrumColorAt(std::int16_t gridMode, std::int16_t column, std::int16_t row) {
  const GridShape grid = ShapeOf(gridMode);
  if (column < 0 || row < 0 || column >= grid.columns || row >= grid.rows) return kBlack;
  if (gridMode == kGridGreyRamp) {
    const auto level = static_cast<std::uint16_t>(column * kGreyRampStep);
    return {level, level, level};
  }
  if (gridMode == kGridSixteen) return kSixteenColors[static_cast<std::size_t>(row * grid.columns + column)];
  const auto level = [](int i) { return kSpectrumCubeLevels[static_cast<std::size_t>(i)]; };
  // Red changes with each column, green with each group of six columns, blue with each row. Column
  // 13 of row 2 has 13 % 6 = 1, 13 / 6 = 2 and row 2, giving {0x4000, 0x8000, 0x8000}.
  if (row < kCubeRows) return {level(column % kSpectrumCubeLevels.size()), level(column / kSpectrumCubeLevels.size()), level(row)};
  if (row == kGreyRow) {
    const auto grey = static_cast<std::uint16_t>(column * kGreyStep);
    return {grey, grey, grey};
  }
  std::array<std::uint16_t, 3> channels{};
  if (row < kMixedRow) {
    // Rows 7, 8 and 9 become channels 0, 1 and 2: red, green and blue.
    const std::size_t own = static_cast<std::size_t>(row - kFirstRampRow);
    if (column < kHalfRamp) {
      // Column 0 starts at 0xE38 rather than black; the other two channels stay 0.
      channels[own] = static_cast<std::uint16_t>((column + 1) * kDarkRampStep);
    } else {
      // From column 18 the row's own channel is full and the other two rise from 0xD79, tinting
      // the colour towards white. The fill comes first because it also writes the own channel,
      // which the next line sets right.
      channels.fill(static_cast<std::uint16_t>((column - (kHalfRamp - 1)) * kLightRampStep));
      channels[own] = kFull;
    }
  } else {
    // Cyan, magenta, yellow: the channel left out is red, green, blue.
    const std::size_t third = static_cast<std::size_t>(column / kMixedRamp);
    const int k = column % kMixedRamp;
    const bool dark = k < kMixedHalf;
    const auto pair = static_cast<std::uint16_t>(dark ? (k + 1) * kMixedDarkStep : kFull);
    channels.fill(pair);
    channels[third] = dark ? 0 : static_cast<std::uint16_t>((k - (kMixedHalf - 1)) * kMixedLightStep);
  }
  return {channels[0], channels[1], channels[2]};
}

// Stores the whole layout in the pane and returns the pane's own rectangle from 0, 0. The depth
// and the recent colours' counts and cell sizes must be set before. For the spectrum the right
// edge is 8 + 288 - 1 = 295, and the pane is 295 + 8 = 303 wide.
ScreenRect ColorPickerLayoutRect(ColorPickerPane& pane) {
  pane.gridMode = ColorPickerGridMode(pane.depth);
  const GridShape grid = ShapeOf(pane.gridMode);
  pane.spectrumColumns = grid.columns;
  pane.spectrumRows = grid.rows;
  pane.spectrumCellWidth = grid.cellWidth;
  pane.spectrumCellHeight = grid.cellHeight;
  pane.currentRect = kCurrentRect;
  pane.recentRect = {kRecentLeft, kRecentTop, Short(kRecentLeft + pane.recentColumns * pane.recentCellWidth),
                     Short(kRecentTop + pane.recentRows * pane.recentCellHeight)};
  const int top = pane.recentRect.bottom + kSpectrumGap;
  // The 1 taken off leaves out the picture's last grid line, whose place the frame drawn around
  // the spectrum takes.
  pane.spectrumRect = {kSpectrumLeft, Short(top), Short(kSpectrumLeft + grid.columns * grid.cellWidth - 1),
                       Short(top + grid.rows * grid.cellHeight - 1)};
  return {0, 0, Short(pane.spectrumRect.right + kPaneMargin), Short(pane.spectrumRect.bottom + kPaneMargin)};
}

// Relative to the spectrum's corner and shifted by one, so a cell begins on the grid line before
// it: column 0 spans -1 to 7 and column 1 spans 7 to 15.
ScreenRect SpectrumCellRect(const ColorPickerPane& pane, std::int16_t column, std::int16_t row) {
  const int left = column * pane.spectrumCellWidth, top = row * pane.spectrumCellHeight;
  return {Short(left - 1), Short(top - 1), Short(left + pane.spectrumCellWidth - 1),
          Short(top + pane.spectrumCellHeight - 1)};
}

// Draws into the current DC. If the region cannot be initialised the cells are skipped but the
// grid is still drawn; if it cannot be allocated, nothing is.
void RenderSpectrum(const ColorPickerPane& pane) {
  auto* region = new (std::nothrow) Region;
  if (region == nullptr) return;
  if (InitRegion(region, kChordForm) == 0) {
    for (std::int16_t row = 0; row < pane.spectrumRows; ++row) {
      for (std::int16_t column = 0; column < pane.spectrumColumns; ++column) {
        const ScreenRect r = SpectrumCellRect(pane, column, row);
        const std::array<ScreenPoint, 4> corners{
            {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}};
        const RGBColor colour = SpectrumColorAt(pane.gridMode, column, row);
        DrawPolygonGdi(region, corners, &colour, nullptr, kDrawFill, kModeCopy, kPatternSolid, 0);
      }
    }
  }
  FreeRegion(region);
  SetForeColor(kBlack);
  const int width = pane.spectrumColumns * pane.spectrumCellWidth;
  const int height = pane.spectrumRows * pane.spectrumCellHeight;
  // Lines start at index 1 and fall on pixels 7, 15 and so on to 287, over the cells' shared
  // edges, so they must follow the fills. The left and top edges get none: the pane's frame closes
  // them.
  for (int i = 1; i <= pane.spectrumColumns; ++i) {
    PenMoveTo(i * pane.spectrumCellWidth - 1, 0);
    PenLineTo(i * pane.spectrumCellWidth - 1, height);
  }
  for (int i = 1; i <= pane.spectrumRows; ++i) {
    PenMoveTo(0, i * pane.spectrumCellHeight - 1);
    PenLineTo(width, i * pane.spectrumCellHeight - 1);
  }
}

// The picker is borrowed, not owned, and must outlive the pane.
ColorPickerPane::ColorPickerPane(ColorPicker& shown) : picker(&shown) {}

ColorPickerPane::~ColorPickerPane() {
  SharedPictures& shared = Shared();
  // The test keeps the count from going below zero. Assigning a fresh value frees all four
  // pictures at once and leaves the count at 0, so the next Init makes them again.
  if (shared.users > 0 && --shared.users == 0) shared = SharedPictures{};
}

void ColorPickerPane::Init(std::uint16_t paneFlags) {
  PaneInit(*this, paneFlags);
  // The layout has to be complete before the pictures are made, as the rendered spectrum takes its
  // size from it.
  ColorPickerLayoutRect(*this);
  hitKind = kPickerHitNothing;
  hitColumn = hitRow = 0;
  hoverFrame = kNoFrame;
  // The count goes up even when some pictures could not be made; they are not tried again until
  // the last pane is gone.
  if (Shared().users++ == 0) MakeSharedPictures(*this);
}

void DrawRecentColors(ColorPickerPane& pane) {
  for (std::int16_t row = 0; row < pane.recentRows; ++row) {
    for (std::int16_t column = 0; column < pane.recentColumns; ++column) {
      const RGBColor* colour = RecentAt(pane, column, row);
      // An empty cell keeps the background that Draw has painted under the whole area.
      if (colour == nullptr) continue;
      SetForeColor(*colour);
      // The colour stays one pixel inside its cell. The hover frame runs along that free border,
      // so erasing it with the background leaves the colour whole.
      PaintRect(Outset(RecentCellRect(pane, column, row), -1));
    }
  }
  SetForeColor(kBlack);
}

// Builds the square off screen and copies it in one go, so the plain colour is not seen without
// its overlay.
void DrawCurrentColor(ColorPickerPane& pane, GraphicsPort& target, const RGBColor& colour) {
  SharedPictures& shared = Shared();
  // Without the off-screen square the colour is painted straight into the current port, with no
  // overlay.
  if (!shared.current) {
    SetForeColor(colour);
    PaintRect(pane.currentRect);
    SetForeColor(kBlack);
    return;
  }
  const ScreenRect whole{0, 0, kCurrentSide, kCurrentSide};
  {
    // The scope ends before the copies below, so the previous DC is current again when the target
    // is drawn.
    DrawingInto into(*shared.current);
    SetForeColor(colour);
    PaintRect(whole);
  }
  if (shared.overlay && shared.mask) {
    const ScreenRect picture{0, 0, kOverlaySide, kOverlaySide};
    const ScreenRect middle{kOverlayOffset, kOverlayOffset, Short(kOverlayOffset + kOverlaySide),
                            Short(kOverlayOffset + kOverlaySide)};
    CopyPortRectMasked(*shared.overlay, *shared.current, *shared.mask, picture, picture, middle);
  }
  // Both sides are 40 x 40, so the copy is not scaled.
  CopyPortRect(*shared.current, target, whole, pane.currentRect);
}

void ShowHoverFrame(ColorPickerPane& pane, const ScreenRect& frame) {
  if (pane.hoverFrame == frame) return;
  // The old frame goes in the colour under it: the grid lines over the
  // spectrum, the background elsewhere.
  if (!IsEmpty(pane.hoverFrame)) {
    // The hit kind still belongs to the old frame here, which is why callers record the new hit
    // only after this call.
    SetForeColor(pane.hitKind == kPickerHitSpectrum ? kBlack : Background(pane, pane.hitKind));
    FrameRect(pane.hoverFrame);
  }
  pane.hoverFrame = frame;
  if (!IsEmpty(frame)) {
    const bool white = pane.depth >= kColorDepth || pane.hitKind == kPickerHitSpectrum;
    SetForeColor(white ? kWhite : kBlack);
    FrameRect(frame);
  }
  SetForeColor(kBlack);
}

// Later parts are laid over earlier ones: pop-up frame, recent colours, spectrum, current square.
// The parameters are not used; the whole pane is drawn.
void ColorPickerPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  Lock();
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  const ScreenRect frameRect = Outset(content, -1);
  if (RaisedPopUpFrame(depth)) {
    DrawPopUpTriangle(frameRect, kRaisedColors);
  } else {
    DrawPopUpFrame(frameRect, kPopUpFrameErase);
    PenMoveTo(content.left + 1, content.bottom - 1);  // the shadow
    PenLineTo(content.right - 1, content.bottom - 1);
    PenLineTo(content.right - 1, content.top);
  }
  SetForeColor(kBlack);
  FrameRect(Outset(currentRect, 1));
  const ScreenRect recentArea = Outset(recentRect, 1);
  SetForeColor(depth >= kColorDepth ? kRecentBackground : kWhite);
  PaintRect(recentArea);
  SetForeColor(kBlack);
  FrameRect(recentArea);
  DrawRecentColors(*this);
  FrameRect(Outset(spectrumRect, 1));
  // Asked for after Lock, because the answer depends on which DC is current.
  GraphicsPort& target = DrawingTarget(*this);
  SharedPictures& shared = Shared();
  if (shared.spectrum) {
    // The same size as spectrumRect, 287 x 87 for the spectrum, so the cells land on the pixels
    // that SpectrumCellRect computes.
    const ScreenRect source{0, 0, Short(spectrumRect.right - spectrumRect.left),
                            Short(spectrumRect.bottom - spectrumRect.top)};
    CopyPortRect(*shared.spectrum, target, source, spectrumRect);
  }
  DrawCurrentColor(*this, target, picker->current);
  // The drawing has covered any hover frame. Forgetting it keeps the next mouse move from erasing
  // a frame that is gone, and lets the same cell be framed again.
  hoverFrame = kNoFrame;
  // Comes after all the drawing, since what is added later would not be part of this copy.
  PaneDrawFromOffscreen(*this, content);
  Unlock();
}

// Keeps the top left corner it is given and replaces the size; as a pop-up the pane is 5 pixels
// smaller each way.
void ColorPickerPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t layoutMode, std::int16_t) {
  const ScreenRect own = ColorPickerLayoutRect(*this);
  const int trim = layoutMode == kLayoutPopUp ? kPopUpTrim : 0;
  *rect = {rect->left, rect->top, Short(rect->left + own.right - trim), Short(rect->top + own.bottom - trim)};
}

void ColorPickerPane::MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool) {
  // With the button up nothing is drawn, but the hit still names the cell
  // under the mouse: the move that follows a release must not leave the
  // kind of one place with the cell of another.
  const bool held = (mouseFlags & kMouseButtonHeld) != 0;
  if (PointInRect(point, currentRect)) {
    if (held && hoverFrame != currentRect) {
      // The square is drawn before its frame, because the frame lies on the square's own edge and
      // would be painted over.
      DrawCurrentColor(*this, DrawingTarget(*this), picker->current);
      ShowHoverFrame(*this, currentRect);
    }
    return Hit(*this, kPickerHitCurrent, 0, 0);
  }
  if (PointInRect(point, recentRect)) {
    const auto column = Short((point.x - recentRect.left) / recentCellWidth);
    const auto row = Short((point.y - recentRect.top) / recentCellHeight);
    const RGBColor* colour = RecentAt(*this, column, row);
    if (colour == nullptr) {
      // An empty recent cell behaves like the ground between the areas.
      if (held) return ShowNothing(*this);
      return Hit(*this, kPickerHitNothing, 0, 0);
    }
    if (held) Preview(*this, RecentCellRect(*this, column, row), *colour);
    return Hit(*this, kPickerHitRecent, column, row);
  }
  if (PointInRect(point, spectrumRect)) {
    // Division finds the cell. The last pixel inside is 286 from the left edge, and 286 / 8 = 35,
    // so the column stays below 36.
    const auto column = Short((point.x - spectrumRect.left) / spectrumCellWidth);
    const auto row = Short((point.y - spectrumRect.top) / spectrumCellHeight);
    if (held) Preview(*this, SpectrumFrameRect(*this, column, row), SpectrumColorAt(gridMode, column, row));
    return Hit(*this, kPickerHitSpectrum, column, row);
  }
  if (held) return ShowNothing(*this);
  Hit(*this, kPickerHitNothing, 0, 0);
}

void ColorPickerPane::Cursor(ScreenPoint, std::int32_t) { SetCursorShape(kArrowCursor); }

// Turns the hit left by the last mouse move into the picker's current colour. The answer is 1 when
// a colour was chosen and 0 when nothing was, in which case the picker is unchanged.
std::int16_t ApplyPickedColor(ColorPickerPane& pane) {
  ColorPicker& picker = *pane.picker;
  switch (pane.hitKind) {
    case kPickerHitCurrent: {
      // The dialog works on a copy, so cancelling it leaves the current colour as it was.
      RGBColor chosen = picker.current;
      if (RunColorDialog(kColorDialogTitle, &chosen) == 0) return 0;
      picker.current = chosen;
      break;
    }
    case kPickerHitRecent: {
      const RGBColor* colour = RecentAt(pane, pane.hitColumn, pane.hitRow);
      if (colour == nullptr) return 0;
      picker.current = *colour;
      break;
    }
    case kPickerHitSpectrum:
      picker.current = SpectrumColorAt(pane.gridMode, pane.hitColumn, pane.hitRow);
      break;
    default:
      return 0;
  }
  ColorPickerSelect(picker, &picker.current);
  return 1;
}

// The caller's colour becomes current before tracking, so the square opens with it. It is written
// back only when something was chosen; a dismissed pop-up leaves it alone. The pane's destruction
// on return gives up its use of the shared pictures.
std::int16_t ColorPickerRun(ColorPicker& picker, ScreenPoint point, RGBColor* colour, const ScreenRect& area) {
  auto pane = std::make_unique<ColorPickerPane>(picker);
  pane->Init(0);
  picker.current = *colour;
  pane->hoverFrame = kNoFrame;
  TrackPopUp(*pane, point, 0, &area);
  const std::int16_t chosen = ApplyPickedColor(*pane);
  if (chosen == 1) *colour = picker.current;
  return chosen;
}

// Swatches reach the picker through this function pointer, so it has to be installed before a
// swatch can open one.
void InstallColorPicker() { SetSwatchPickerRunner(&ColorPickerRun); }

}  // namespace qc
