// The texture picker: a pop-up column of rows, "No Texture" first, then the
// entries of a first list that are in use, a separator and every entry of a
// second list, each with its 32 x 32 thumbnail and its name, the current
// texture checked. The user presses, moves to a row and releases; a list
// longer than the screen scrolls while the mouse is held below or above it.
// The opener supplies both lists and the current texture; the picker only
// borrows the entries.
#pragma once

#include <cstdint>

#include "framework/pane.h"
#include "framework/short_types.h"
#include "model/textures/texture_entry.h"

namespace qc {

inline constexpr std::int16_t kTexturePickerWidth = 192;
inline constexpr std::int16_t kTexturePickerRowHeight = 36;
inline constexpr ScreenRect kNoHighlight{-32767, -32767, -32767, -32767};

class TexturePickerPane : public Pane {
 public:
  void Init(std::uint16_t paneFlags) override;
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // For the pop-up: the rows that fit the screen given in `rect`; in any
  // other layout the pane keeps its rows.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t layoutMode, std::int16_t collapse) override;
  void MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) override;

  void* owner = nullptr;  // the object that opened the pane; not read
  std::int16_t width = kTexturePickerWidth;
  std::int16_t rowHeight = kTexturePickerRowHeight;
  std::int16_t visibleRows = 0;
  std::int16_t firstRow = 0;
  ScreenRect listRect{};
  ScreenRect upArrow{};
  ScreenRect downArrow{};
  ScreenRect highlight = kNoHighlight;
  std::int16_t chosenFlag = 0;
  std::int16_t chosenRow = 0;
  TextureEntry* chosenTexture = nullptr;

  const TextureTable* firstList = nullptr;   // shown by its entries in use
  const TextureTable* secondList = nullptr;  // shown whole
  const TextureEntry* current = nullptr;     // checked; null checks "No Texture"
  TextureTable inUse;                        // the first list's entries in use, refilled at each count
};

// Sets the opener, the two lists (either may be null: empty) and the
// current texture.
void SetTexturePickerLists(TexturePickerPane& pane, void* owner, const TextureTable* firstList,
                           const TextureTable* secondList, const TextureEntry* current);
// All rows: "No Texture", the entries in use, the separator and the second
// list; the entries in use are collected afresh.
std::int16_t TexturePickerRowCount(TexturePickerPane& pane);
// Lays the pane out for a screen of that rectangle; returns the pane's rectangle.
ScreenRect LayOutTexturePicker(TexturePickerPane& pane, const ScreenRect& screen);
// The screen rectangle of a row (on the list, whether shown or not).
ScreenRect TexturePickerRowRect(const TexturePickerPane& pane, std::int16_t row);
// One mouse position while the button is held: the highlight follows the
// row under it, and the list scrolls a row when it is held below or above.
void TrackTexturePicker(TexturePickerPane& pane, ScreenPoint point);
// After the release: 1 with the chosen row's entry (null for "No Texture")
// as the chosen texture, 0 when no row was chosen.
std::int16_t FinishTexturePicker(TexturePickerPane& pane);
TextureEntry* PickedTexture(const TexturePickerPane& pane);
// Shows the pane as a pop-up at the point of the current pane and tracks it
// until the release; then FinishTexturePicker.
std::int16_t RunTexturePicker(TexturePickerPane& pane, ScreenPoint at);

}  // namespace qc
