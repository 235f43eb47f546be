// The pane that shows a button item list: it lays the buttons out, places
// itself beside an anchor port or at a side of its window, draws the buttons
// flat or raised, and tracks the mouse over them. Holding a button with
// variants opens them as a pop-up list of their own.
#pragma once

#include <cstdint>

#include "framework/button_list.h"
#include "framework/pane.h"

namespace qc {

// Placement beside an anchor port.
inline constexpr std::int16_t kPlaceRightOfAnchor = 1;
inline constexpr std::int16_t kPlaceBelowAnchor = 2;
inline constexpr std::int16_t kPlaceAboveAnchor = 4;
// Placement without an anchor.
inline constexpr std::int16_t kPlaceAtOffset = 0;
inline constexpr std::int16_t kPlaceAtExtent = 5;
inline constexpr std::int16_t kPlaceBottomLeft = 6;
inline constexpr std::int16_t kPlaceBottomRight = 7;
inline constexpr std::int16_t kPlaceTopRight = 8;
inline constexpr std::int16_t kPlaceVariants = 9;  // the pop-up of a button's variants

// The frame flags that draw a raised frame and inset the buttons by 3.
inline constexpr std::uint16_t kRaisedFrameFlags = 0x50;
// Draw reason: only the buttons marked for redraw.
inline constexpr std::int16_t kDrawChangedButtons = -1000;
// Holding a button this many units of 16 ms opens its variants.
inline constexpr std::int32_t kHoldUnits = 31;
inline constexpr std::uint32_t kHoldUnitMs = 16;

class PopUpItemList : public Pane {
 public:
  void Init(std::uint16_t paneFlags) override;
  // Destroys the linked list with its buttons, then the pane.
  void Destroy() override;
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t layoutMode, std::int16_t collapse) override;
  void MouseDown(ScreenPoint point, std::int32_t mouseFlags) override;
  void MouseUp(ScreenPoint point, std::int32_t mouseFlags) override;
  void MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) override;

  ItemList* itemList = nullptr;
  GraphicsPort* anchor = nullptr;
  std::int16_t anchorMode = 0;
  std::int16_t offsetX = 0;
  std::int16_t offsetY = 0;
  std::int16_t extraHeight = 0;
  std::uint16_t frameFlags = kRaisedFrameFlags;
  std::int32_t downIndex = -1;
  std::int32_t currentIndex = -1;
  std::int16_t pressed = 0;
  std::int32_t holdStart = -1;  // in units of 16 ms; -1: no hold is timed

 private:
  // Opens the held button's variants; true when the button took another one.
  bool OpenSubList(ItemRecord& button);
  void DrawChanged();

  bool variantsOpen_ = false;
};

// Links both ways; a null list unlinks the pane.
void ItemListSetOwner(PopUpItemList& pane, ItemList* list);
void ItemPaneSetAnchor(PopUpItemList& pane, GraphicsPort* anchor, std::int16_t mode);
void ItemPaneSetOffset(PopUpItemList& pane, std::int16_t x, std::int16_t y);
void ItemPaneSetExtraHeight(PopUpItemList& pane, std::int16_t height);

}  // namespace qc
