// The texture picker: its rows, layout, drawing, tracking and result.
#include "editors/texture_picker_pane.h"

#include <algorithm>
#include <string>

#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/pop_up_frame.h"
#include "framework/screen_services.h"
#include "geometry/screen_drawing.h"

namespace qc {
namespace {

constexpr std::int16_t kListMargin = 6;      // above the list, and below it in the pane
constexpr std::int16_t kListExtra = 4;       // the list's height beyond its rows
constexpr std::int16_t kScreenMargin = 12;   // of the screen's height, no rows
constexpr std::int16_t kRowOffset = 2;       // a row's top below its place on the list
constexpr int kArrowInsetRight = 12, kArrowInsetLeft = 2, kArrowInsetNear = 2, kArrowInsetFar = 8;
// The marks' areas are 8 - 2 = 6 high, so one line per unit of height fills them. Change the
// insets and this count together.
constexpr int kArrowLines = 6;
constexpr int kScrollReach = 3;  // beyond the list by more than this, holding scrolls

constexpr int kCheckTop = 5;
constexpr char kCheckMark = static_cast<char>(0x94);
constexpr std::int16_t kGlyphFont = 125, kGlyphSize = 16;
constexpr std::int16_t kNameFont = 1, kNameSize = 9, kNameStyle = 1;
constexpr int kNameBoxLeft = 50, kNameBoxRight = 10, kNameBoxTop = 9, kNameBoxBottom = 9;
constexpr int kNameLeft = 56, kNameBaselineAboveBottom = 14, kNameRoom = 11;
constexpr int kHighlightInset = 2;
constexpr int kSeparatorInset = 5, kSeparatorAboveBottom = 18;
// The thumbnail spans 15 to 47 from the row's left edge, which leaves 3 units before the name box
// at 50.
constexpr int kThumbnailLeft = 15, kThumbnailTop = 2, kThumbnailSide = 32;
constexpr const char* kNoTexture = "No Texture";

constexpr std::int16_t kGreyBoxDepth = 4;  // name and thumbnail boxes grey from this depth on
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kLightGrey{0xBAE1, 0xBAE1, 0xBAE1};
constexpr PopUpFrameColors kRaisedColors{{0xC000, 0xC000, 0xC000},
                                         {0xFF00, 0xFF00, 0xFF00},
                                         {0x8000, 0x8000, 0x8000},
                                         {0x8000, 0x8000, 0x8000},
                                         {0xFF00, 0xFF00, 0xFF00}};

// Sums of coordinates are ints, and braced rectangles do not accept those as shorts without a
// cast. The value is not range checked.
short Short(int v) { return static_cast<short>(v); }

// Row 0 is "No Texture", the textures in use follow, then this separator, then the second list.
// With 3 in use and 5 in the second list, the separator is row 4 and the second list takes rows 5
// to 9. The answer is only as fresh as inUse, which TexturePickerRowCount fills.
std::int16_t SeparatorRow(const TexturePickerPane& pane) { return Short(pane.inUse.ArrayCount() + 1); }

// The entry a row shows: null for "No Texture", the separator and rows past the end.
TextureEntry* EntryOfRow(const TexturePickerPane& pane, std::int16_t row) {
  const std::int16_t separator = SeparatorRow(pane);
  if (row >= 1 && row < separator) return TextureAt(pane.inUse, row - 1);
  // With the separator at row 4, row 6 gives 6 - 4 - 1 = 1, the second list's second entry.
  if (row > separator && pane.secondList != nullptr) return TextureAt(*pane.secondList, row - separator - 1);
  return nullptr;
}

// Searches from the top, so a texture present in both lists is found at its row among those in
// use. Null maps to row 0, and -1 means no row shows the entry, so no row gets the check mark.
std::int16_t RowOfEntry(const TexturePickerPane& pane, const TextureEntry* entry) {
  if (entry == nullptr) return 0;
  const std::int16_t total = Short(SeparatorRow(pane) + 1 + ArrayCountOf(pane.secondList));
  for (std::int16_t row = 1; row < total; ++row)
    if (row != SeparatorRow(pane) && EntryOfRow(pane, row) == entry) return row;
  return -1;
}

RGBColor Background(const TexturePickerPane& pane) {
  return RaisedPopUpFrame(pane.depth) ? kRaisedColors.face : kWhite;
}

RGBColor BoxColor(const TexturePickerPane& pane) { return pane.depth < kGreyBoxDepth ? kWhite : kLightGrey; }

ScreenRect NameBox(const ScreenRect& row) {
  return {Short(row.left + kNameBoxLeft), Short(row.top + kNameBoxTop), Short(row.right - kNameBoxRight),
          Short(row.bottom - kNameBoxBottom)};
}

ScreenRect ThumbnailBox(const ScreenRect& row) {
  const int left = row.left + kThumbnailLeft, top = row.top + kThumbnailTop;
  return {Short(left), Short(top), Short(left + kThumbnailSide), Short(top + kThumbnailSide)};
}

ScreenRect Inset(const ScreenRect& r, int by) {
  return {Short(r.left + by), Short(r.top + by), Short(r.right - by), Short(r.bottom - by)};
}

// Leaves the fore colour black, which the frames and text drawn after a fill rely on.
void FillBox(const ScreenRect& box, const RGBColor& colour) {
  SetForeColor(colour);
  PaintRect(box);
  SetForeColor(kBlack);
}

// Text placed by its baseline.
void DrawTextOnBaseline(const std::string& text, int x, int baseline) {
  w16::TEXTMETRIC metrics{};
  if (!w16::GetTextMetrics(CurrentDC(), &metrics)) return;
  // The text is placed by its top, so the font's ascent is taken off: a baseline of 40 with an
  // ascent of 9 puts the top at 31.
  DrawTextAt(text.c_str(), 0, static_cast<int>(text.size()), {Short(x), Short(baseline - metrics.tmAscent)});
}

// Draws one row without its picture, which DrawThumbnail adds later. The separator is only a line
// and returns before any box, check mark or name.
void DrawRow(TexturePickerPane& pane, std::int16_t row, std::int16_t checkedRow) {
  const ScreenRect r = TexturePickerRowRect(pane, row);
  if (row == SeparatorRow(pane)) {
    SetForeColor(kBlack);
    PenMoveTo(r.left + kSeparatorInset, r.bottom - kSeparatorAboveBottom);
    PenLineTo(r.right - kSeparatorInset, r.bottom - kSeparatorAboveBottom);
    return;
  }
  FillBox(r, Background(pane));
  if (row == checkedRow) {
    SetFont(kGlyphFont, kGlyphSize, 0);
    SetTextMode(kTextTransparent);
    DrawChar(kCheckMark, {r.left, Short(r.top + kCheckTop)});
  }
  const ScreenRect box = NameBox(r);
  FillBox(box, BoxColor(pane));
  FrameRect(box);
  SetFont(kNameFont, kNameSize, kNameStyle);
  SetTextMode(kTextTransparent);
  std::string name = kNoTexture;
  if (row != 0) {
    const TextureEntry* entry = EntryOfRow(pane, row);
    name = entry != nullptr ? TextureEntryName(*entry) : std::string();
    // The name starts 6 units inside its box, so a room of 11 keeps 5 free on the right. A box
    // from 50 to 190 leaves 129 units for the text.
    TruncateTextToWidth(CurrentDC(), name, box.right - box.left - kNameRoom);
  }
  DrawTextOnBaseline(name, r.left + kNameLeft, r.bottom - kNameBaselineAboveBottom);
  SetFont(0, 12, 0);
}

// The port drawing reaches: the shared back buffer while the pane draws
// through it, else the pane itself.
GraphicsPort& DrawingTarget(TexturePickerPane& pane) {
  Q_Offscreen* buffer = BackBuffer();
  if (buffer != nullptr && !w16::IsNull(buffer->dc) && buffer->dc == CurrentDC()) return *buffer;
  return pane;
}

// Needs DrawRow to have run first for the same row, since that fills the whole row. Row 0 and
// entries without a usable thumbnail get a plain box in the name box's colour.
void DrawThumbnail(TexturePickerPane& pane, std::int16_t row) {
  if (row == SeparatorRow(pane)) return;
  const ScreenRect box = ThumbnailBox(TexturePickerRowRect(pane, row));
  const TextureEntry* entry = row == 0 ? nullptr : EntryOfRow(pane, row);
  Q_Offscreen* thumbnail = entry != nullptr ? TextureEntryThumbnail(*entry) : nullptr;
  ScreenRect source{};
  if (entry != nullptr) TextureEntryThumbnailRect(&source, *entry);
  // A picture whose thumbnail was never made has an empty one.
  if (thumbnail == nullptr || source.right <= source.left || source.bottom <= source.top) {
    FillBox(box, BoxColor(pane));
    return;
  }
  CopyPortRect(*thumbnail, DrawingTarget(pane), source, box);
}

// Six lines narrowing toward the point of the mark.
void DrawScrollMark(const ScreenRect& area, bool pointsUp, const RGBColor& colour) {
  SetForeColor(colour);
  const int middle = (area.left + area.right) / 2;
  for (int i = 0; i < kArrowLines; ++i) {
    // Line i lies i units from the point and reaches i units to each side of the middle. For an
    // area from 2 to 8, an upward mark runs from y 2 to 7 and a downward one from y 7 to 2.
    const int y = pointsUp ? area.top + i : area.bottom - 1 - i;
    PenMoveTo(middle - i, y);
    PenLineTo(middle + i + 1, y);
  }
  SetForeColor(kBlack);
}

void DrawHighlight(const ScreenRect& frame, const RGBColor& colour) {
  if (frame == kNoHighlight) return;
  SetForeColor(colour);
  FrameRect(frame);
  SetForeColor(kBlack);
}

// Does nothing when the frame stays put, so moving within one row draws nothing. The old frame
// lies inside the name box, which is why drawing it again in the box colour removes it.
void MoveHighlight(TexturePickerPane& pane, const ScreenRect& to) {
  if (pane.highlight == to) return;
  DrawHighlight(pane.highlight, BoxColor(pane));  // the old frame goes
  pane.highlight = to;
  DrawHighlight(pane.highlight, kBlack);
}

// Callers check that there are rows left in that direction, because firstRow is not limited here.
void ScrollBy(TexturePickerPane& pane, int rows) {
  pane.firstRow = Short(pane.firstRow + rows);
  // The redraw shows no highlight; the chosen row stays chosen.
  pane.highlight = kNoHighlight;
  if (!w16::IsNull(pane.childWindow)) PaneRedraw(pane, kDrawScrolled);
}

}  // namespace

void TexturePickerPane::Init(std::uint16_t paneFlags) {
  PaneInit(*this, paneFlags);
  TextureTableInit(inUse);
  width = kTexturePickerWidth;
  rowHeight = kTexturePickerRowHeight;
  // visibleRows stays 0 until LayOutTexturePicker sets it, and Draw shows no rows before that.
  visibleRows = firstRow = 0;
  highlight = kNoHighlight;
  chosenFlag = chosenRow = 0;
  chosenTexture = nullptr;
}

// Keeps only the pointers, so both tables and the current entry must stay alive while the picker
// uses them. The scroll position and the last choice are not reset.
void SetTexturePickerLists(TexturePickerPane& pane, void* owner, const TextureTable* firstList,
                           const TextureTable* secondList, const TextureEntry* current) {
  pane.owner = owner;
  pane.firstList = firstList;
  pane.secondList = secondList;
  pane.current = current;
}

// Counts the rows and, in doing so, rebuilds inUse from the first list. SeparatorRow and
// EntryOfRow read that table, so this has to run before them whenever the lists may have changed.
std::int16_t TexturePickerRowCount(TexturePickerPane& pane) {
  // The table only lists its entries: emptying it frees none.
  static_cast<void>(pane.inUse.ArraySetCount(0));
  for (std::int32_t i = 0; i < ArrayCountOf(pane.firstList); ++i) {
    TextureEntry* entry = TextureAt(*pane.firstList, i);
    // If an entry cannot be added, the list simply ends there, and the count below still matches
    // the rows that can be shown.
    if (entry != nullptr && TextureEntryInUse(*entry) && AppendValue(pane.inUse, entry) < 0) break;
  }
  // The 2 stands for the "No Texture" row and the separator, which are there even when both lists
  // are empty.
  return Short(pane.inUse.ArrayCount() + ArrayCountOf(pane.secondList) + 2);
}

ScreenRect LayOutTexturePicker(TexturePickerPane& pane, const ScreenRect& screen) {
  const std::int16_t total = TexturePickerRowCount(pane);
  // One row fewer than would fit is kept as room for the margins. For a screen 480 high and rows
  // of 36, 468 / 36 is 13, so 12 rows are allowed.
  const int fit = (screen.bottom - screen.top - kScreenMargin) / pane.rowHeight - 1;
  pane.visibleRows = Short(fit < total ? fit : total);
  // The scroll position survives from the last time unless the rows now end too early for it.
  if (pane.firstRow + pane.visibleRows > total) pane.firstRow = 0;
  // With 12 rows of 36 the list ends at 6 + 432 + 4 = 442, and the whole pane below at 442 + 6 + 1
  // = 449.
  pane.listRect = {0, kListMargin, pane.width, Short(kListMargin + pane.rowHeight * pane.visibleRows + kListExtra)};
  const ScreenRect whole{0, 0, pane.width, Short(pane.listRect.bottom + kListMargin + 1)};
  pane.upArrow = {Short(whole.right - kArrowInsetRight), Short(whole.top + kArrowInsetNear),
                  Short(whole.right - kArrowInsetLeft), Short(whole.top + kArrowInsetFar)};
  pane.downArrow = {Short(whole.right - kArrowInsetRight), Short(whole.bottom - kArrowInsetFar),
                    Short(whole.right - kArrowInsetLeft), Short(whole.bottom - kArrowInsetNear)};
  return whole;
}

void TexturePickerPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t layoutMode, std::int16_t) {
  // Only the pop-up is given the screen; a window's own layout keeps the rows.
  if (layoutMode == kLayoutPopUp) {
    *rect = LayOutTexturePicker(*this, *rect);
    return;
  }
  *rect = {rect->left, rect->top, Short(rect->left + width), Short(rect->top + listRect.bottom + kListMargin + 1)};
}


// Places a row relative to the first visible one. With the list at 6, rows of 36 and firstRow 3,
// row 5 runs from 80 to 116. Rows scrolled off the top get places above the list, so callers pass
// visible rows.
ScreenRect TexturePickerRowRect(const TexturePickerPane& pane, std::int16_t row) {
  const int top = pane.listRect.top + pane.rowHeight * (row - pane.firstRow) + kRowOffset;
  return {pane.listRect.left, Short(top), Short(pane.listRect.left + pane.width), Short(top + pane.rowHeight)};
}

void TexturePickerPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  const ScreenRect frameRect{Short(content.left + 1), Short(content.top + 1), Short(content.right - 1),
                             Short(content.bottom - 1)};
  if (RaisedPopUpFrame(depth)) {
    DrawPopUpTriangle(frameRect, kRaisedColors);
  } else {
    DrawPopUpFrame(frameRect, kPopUpFrameErase);
    PenMoveTo(content.left + 1, content.bottom - 1);  // the shadow
    PenLineTo(content.right - 1, content.bottom - 1);
    PenLineTo(content.right - 1, content.top);
  }
  // The count comes first because it refreshes inUse, which the checked row and every row drawn
  // below depend on.
  const std::int16_t total = TexturePickerRowCount(*this);
  const std::int16_t checked = RowOfEntry(*this, current);
  const std::int16_t last = Short(std::min<int>(firstRow + visibleRows, total));
  for (std::int16_t row = firstRow; row < last; ++row) DrawRow(*this, row, checked);
  SetTextMode(0);
  // A mark with nothing to scroll to is drawn in the background colour, which also wipes one left
  // from an earlier draw.
  DrawScrollMark(upArrow, true, firstRow > 0 ? kBlack : Background(*this));
  DrawScrollMark(downArrow, false, firstRow + visibleRows < total ? kBlack : Background(*this));
  for (std::int16_t row = firstRow; row < last; ++row) DrawThumbnail(*this, row);
  // The rows have just been painted over any highlight, so it is forgotten here. Otherwise
  // MoveHighlight could take the frame as still drawn and skip it.
  highlight = kNoHighlight;
}

void TexturePickerPane::MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool) {
  if (mouseFlags & kMouseButtonHeld) TrackTexturePicker(*this, point);
}

// Follows the held mouse: over a row it highlights and chooses it, well above or below the list it
// scrolls, and anywhere else it clears the choice.
void TrackTexturePicker(TexturePickerPane& pane, ScreenPoint point) {
  const std::int16_t total = TexturePickerRowCount(pane);
  const ScreenRect& list = pane.listRect;
  const bool acrossList = point.x >= list.left && point.x < list.right;
  if (PointInRect(point, list)) {
    // Turns the height in the list into a row number: with the list at 6, rows of 36 and firstRow
    // 3, y 80 gives 74 / 36 = 2, so row 5.
    const std::int16_t row = Short((point.y - list.top) / pane.rowHeight + pane.firstRow);
    if (row != SeparatorRow(pane) && row < total) {
      MoveHighlight(pane, Inset(NameBox(TexturePickerRowRect(pane, row)), kHighlightInset));
      pane.chosenFlag = 1;
      pane.chosenRow = row;
      return;
    }
  } else if (acrossList && point.y - kScrollReach > list.bottom) {
    // Each call moves by one row at most. The early return skips the clearing at the end, so the
    // chosen row survives scrolling and reaching the last row.
    if (pane.firstRow + pane.visibleRows < total) ScrollBy(pane, 1);
    return;
  } else if (acrossList && point.y + kScrollReach < list.top) {
    if (pane.firstRow > 0) ScrollBy(pane, -1);
    return;
  }
  // Reached over the separator, past the last row, beside the list, or just above or below it
  // within the scroll reach. Letting go here chooses nothing.
  MoveHighlight(pane, kNoHighlight);
  pane.chosenFlag = 0;
}

std::int16_t FinishTexturePicker(TexturePickerPane& pane) {
  if (pane.chosenFlag == 0) return 0;
  // Rebuilds inUse so that the chosen row number can be turned into an entry. This relies on the
  // lists being the same as when the row was chosen.
  TexturePickerRowCount(pane);
  pane.chosenTexture = EntryOfRow(pane, pane.chosenRow);
  // 1 means a choice was made, even when chosenTexture is null because the row was "No Texture".
  return 1;
}

// Null can mean either "No Texture" or no choice at all. Only the result of FinishTexturePicker
// tells the two apart.
TextureEntry* PickedTexture(const TexturePickerPane& pane) { return pane.chosenTexture; }

std::int16_t RunTexturePicker(TexturePickerPane& pane, ScreenPoint at) {
  // The earlier choice is cleared before tracking, so a pop-up closed without a choice returns 0.
  // chosenRow may keep its old value, as it is read only when the flag is set.
  pane.chosenFlag = 0;
  pane.chosenTexture = nullptr;
  TrackPopUp(pane, at, 0, nullptr);
  return FinishTexturePicker(pane);
}

}  // namespace qc
