// The item-list pane: placement, drawing, and the mouse over the buttons with
// the held press that opens a button's variants.
#include "framework/pop_up_item_list.h"

#include "framework/alert_sound.h"
#include "framework/drawing.h"
#include "framework/screen_services.h"
#include "w16/kernel.h"

namespace qc {
namespace {

// Shows an item list as a pane of buttons: Layout sizes and places it, Draw paints it, and the
// mouse methods change button states and report to the list. Holding the mouse on a button with a
// sub-list opens a second pane of the same class through TrackPopUp, and the variant chosen there
// is taken into the button. Pane and list point at each other, a link that ItemListSetOwner keeps.
// Destroy also destroys the attached list, so a list that must survive has to be detached first.
constexpr std::int16_t kButtonInset = 3;
constexpr std::int16_t kSubListInset = 3;
constexpr int kArrowCursor = 0;  // any id without a cursor of its own
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kFrameFace{0xC000, 0xC000, 0xC000};
constexpr RGBColor kFrameLight{0xFF00, 0xFF00, 0xFF00};
constexpr RGBColor kFrameShadow{0x8000, 0x8000, 0x8000};

short Short(int v) { return static_cast<short>(v); }

ScreenRect MovedTo(const ScreenRect& r, int left, int top) {
  return {Short(left), Short(top), Short(left + r.right - r.left), Short(top + r.bottom - r.top)};
}

std::int32_t HoldNow() { return static_cast<std::int32_t>(w16::GetTickCount() / kHoldUnitMs); }

void UncheckAll(ItemList& list) {
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) ItemListSetState(list, i, 0);
}

// A one-pixel bevel at the content's edges, lit from the top left.
void DrawRaisedFrame(const ScreenRect& c, bool fillFace) {
  if (fillFace) {
    SetForeColor(kFrameFace);
    PaintRect(c);
  }
  // The pen draws one path from the bottom left, up and around, so the shadow goes on from where
  // the light stopped. As a line leaves out its end, the top right pixel gets the shadow colour
  // and the bottom left one stays light.
  SetForeColor(kFrameLight);
  PenMoveTo(c.left, c.bottom - 1);
  PenLineTo(c.left, c.top);
  PenLineTo(c.right - 1, c.top);
  SetForeColor(kFrameShadow);
  PenLineTo(c.right - 1, c.bottom - 1);
  PenLineTo(c.left, c.bottom - 1);
  SetForeColor(kBlack);
}

}  // namespace

void PopUpItemList::Init(std::uint16_t paneFlags) {
  PaneInit(*this, paneFlags);
  itemList = nullptr;
  anchor = nullptr;
  anchorMode = 0;
  offsetX = offsetY = 0;
  extraHeight = 0;
  frameFlags = kRaisedFrameFlags;
  // -1 stands for no button here, and in holdStart for no hold being timed.
  downIndex = currentIndex = -1;
  pressed = 0;
  holdStart = -1;
}

void PopUpItemList::Destroy() {
  if (itemList) {
    // The pointer is kept in a local because detaching clears itemList. Detaching first also means
    // the list no longer names this pane as owner while it is destroyed.
    ItemList* list = itemList;
    ItemListSetOwner(*this, nullptr);
    ItemListDestroyAll(list);
  }
  Pane::Destroy();
}

void PopUpItemList::Draw(std::int16_t reason, std::int16_t, std::int16_t) {
  SetTransferMode(kModeCopy);
  if (!itemList) {
    SetPenPattern(kPatternCheckerboard);
    PaintRect(content);
    SetPenPattern(kPatternSolid);
    PenMoveTo(content.right - 1, content.top);
    PenLineTo(content.right - 1, content.bottom);
    return;
  }
  const bool changedOnly = reason == kDrawChangedButtons;
  // For changed buttons the face is not filled, since that would paint over the buttons that are
  // not redrawn.
  if ((frameFlags & kRaisedFrameFlags) == kRaisedFrameFlags) DrawRaisedFrame(content, !changedOnly);
  if (changedOnly) ItemListDrawChanged(*itemList, depth);
  else ItemListDrawAll(*itemList, depth);
}

// Works in two steps: the list's extent (or the pane's own, without a list) gives the size, then
// the anchor or the mode gives the position. A port as anchor takes precedence over the modes that
// work without one.
void PopUpItemList::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t layoutMode, std::int16_t) {
  ScreenRect e = extent;
  if (itemList) {
    const std::int16_t inset = (frameFlags & kRaisedFrameFlags) == kRaisedFrameFlags ? kButtonInset : 0;
    itemList->SetButtonStyle(1);
    if (itemList->columns > 0) {
      const ScreenPoint offset{inset, inset};
      ItemListLayout(*itemList, &e, &offset);
    } else {
      e = content;
      ItemListLayout(*itemList, &e, nullptr);
    }
    ItemListExtent(*itemList, &e);
  }
  ScreenRect& r = *rect;
  if (anchor) {
    ScreenRect a{};
    anchor->GetBounds(&a);
    switch (anchorMode) {
      case kPlaceRightOfAnchor: r = MovedTo(e, a.right, a.top); break;
      case kPlaceBelowAnchor: r = MovedTo(e, a.left, a.bottom); break;
      case kPlaceAboveAnchor: r = MovedTo(e, a.left, a.top - (e.bottom - e.top)); break;
      default: break;
    }
    r.bottom = Short(r.bottom + extraHeight);
    return;
  }
  switch (anchorMode) {
    case kPlaceAtOffset:
      r = MovedTo(e, e.left + offsetX, e.top + offsetY);
      r.bottom = Short(r.bottom + extraHeight);
      break;
    case kPlaceAtExtent:
      r = e;
      r.bottom = Short(r.bottom + extraHeight);
      break;
    // The corner modes keep the named corner of the incoming rect and use e.right and e.bottom as
    // width and height. With a rect of 0, 0, 640, 480 and an extent of 100 by 60, bottom left
    // gives 0, 420, 100, 480 and bottom right gives 540, 420, 640, 480.
    case kPlaceBottomLeft:
      r.right = e.right;
      r.top = Short(r.bottom - e.bottom);
      break;
    case kPlaceBottomRight:
      r.top = Short(r.bottom - e.bottom);
      r.left = Short(r.right - e.right);
      break;
    case kPlaceTopRight:
      r.left = Short(r.right - e.right);
      r.bottom = Short(e.bottom + extraHeight);
      break;
    default:
      // A pop-up's size: TrackPopUp adds the inset around it again.
      if (layoutMode == kLayoutPopUp) {
        r = e;
        r.bottom = Short(r.bottom + extraHeight - kSubListInset);
        r.right = Short(r.right - kSubListInset);
      }
      break;
  }
}

void PopUpItemList::DrawChanged() {
  // Within the pane's own drawing the buttons are drawn at once; a redraw
  // would end that drawing under the caller.
  if (CurrentPane() == this) Draw(kDrawChangedButtons, 0, 0);
  else PaneRedraw(*this, kDrawChangedButtons);
}

void PopUpItemList::MouseDown(ScreenPoint point, std::int32_t mouseFlags) {
  if (!itemList) return;
  const std::int32_t index = ItemListHitTest(*itemList, point);
  downIndex = currentIndex = index;
  holdStart = -1;
  if (index >= 0) {
    PlayAlertSound(kAlertProgram);
    // A press toggles the button, whereas sliding onto one in MouseMoved always checks it.
    ItemListSetState(*itemList, index, ItemListGetState(*itemList, index) != 0 ? 0 : 1);
    itemList->ItemChosen(index, mouseFlags);
    DrawChanged();
  }
  // Stays 0 until the held mouse slides onto another button.
  pressed = 0;
}

void PopUpItemList::MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool) {
  if ((mouseFlags & kMouseButtonHeld) == 0) {
    SetCursorShape(kArrowCursor);
    return;
  }
  // While the variants are open the mouse is theirs; this pane's own
  // tracking steps go on meanwhile and must not open them again.
  if (!itemList || variantsOpen_) return;
  const std::int32_t index = ItemListHitTest(*itemList, point);
  const std::int32_t previous = currentIndex;
  if (index != previous) {
    PlayAlertSound(kAlertProgram);
    // Only a button reached by sliding is cleared on leaving. After a press on 2, moving off all
    // buttons leaves 2 as it is; moving on to 3 unchecks everything else, and leaving 3 then
    // clears 3.
    if (pressed && previous >= 0) ItemListSetState(*itemList, previous, 0);
    if (index >= 0) {
      pressed = 1;
      UncheckAll(*itemList);
      ItemListSetState(*itemList, index, 1);
    }
    DrawChanged();
    // The hold counts from the arrival on this button, not from the press.
    holdStart = -1;
  }
  ItemRecord* button = ItemListRecord(*itemList, index);
  if (button && button->subList) {
    // The first step on the button starts the clock and later steps compare against it, so the
    // variants open only if steps keep coming while the mouse rests.
    if (holdStart < 0) holdStart = HoldNow();
    // OpenSubList is true only when another variant was taken. Otherwise nothing is reported, and
    // as it resets holdStart, a full new hold is needed to open the variants again.
    if (HoldNow() - holdStart >= kHoldUnits && OpenSubList(*button)) {
      DrawChanged();
      itemList->ItemChosen(index, mouseFlags);
      return;
    }
  } else {
    itemList->ItemTracked(index, previous, mouseFlags);
  }
  currentIndex = index;
}

void PopUpItemList::MouseUp(ScreenPoint point, std::int32_t mouseFlags) {
  if (!itemList) return;
  currentIndex = ItemListHitTest(*itemList, point);
  // Both the release and the press index are passed, so the list can tell a release on the same
  // button from one elsewhere; either may be -1.
  itemList->ItemReleased(currentIndex, downIndex, mouseFlags);
  DrawChanged();
  pressed = 0;
}

// Runs the variants as a modal pop-up and returns after its loop has ended. The result tells
// whether the button now shows a different variant.
bool PopUpItemList::OpenSubList(ItemRecord& button) {
  ItemList& variants = *button.subList;
  variants.SetButtonStyle(itemList->buttonStyle);
  ScreenRect laidOut{};
  ItemListLayout(variants, &laidOut, nullptr);

  auto* popUp = new PopUpItemList();
  popUp->Init(0);
  ItemPaneSetAnchor(*popUp, nullptr, kPlaceVariants);
  ItemListSetOwner(*popUp, &variants);
  // Makes sure one variant is checked beforehand, so that there is a choice to fall back on.
  if (ItemListFirstChecked(variants) < 0) ItemListSetState(variants, 0, 1);
  const std::int32_t before = ItemListFirstChecked(variants);

  // The anchor cell must be in screen coordinates, while the point given to TrackPopUp stays in
  // client ones because TrackPopUp converts it itself.
  ScreenPoint corner{button.rect.left, button.rect.top};
  ClientToScreenPoint(&corner);
  const ScreenRect cell{corner.x, corner.y, Short(corner.x + itemList->cellWidth),
                        Short(corner.y + itemList->cellHeight)};
  variantsOpen_ = true;
  TrackPopUp(*popUp, {button.rect.left, Short(button.rect.top + 1)}, kSubListInset, &cell);
  variantsOpen_ = false;
  holdStart = -1;

  // Sliding off the variants unchecks the last one. If 2 was checked and the mouse went to 4 and
  // then outside, none is left, and 2 is checked again.
  if (ItemListFirstChecked(variants) < 0) ItemListSetState(variants, before, 1);
  // Must come before Destroy, which would otherwise destroy the variants that the button still
  // uses.
  ItemListSetOwner(*popUp, nullptr);
  popUp->Destroy();

  const std::int32_t chosen = ItemListFirstChecked(variants);
  const std::uint16_t shownBefore = button.subIndex;
  ItemRecordTakeVariant(button, chosen);
  return button.subIndex != shownBefore;
}

// Keeps the link one to one by clearing the old partner on either side before joining the new
// pair. A null list only detaches; the former list is not destroyed.
void ItemListSetOwner(PopUpItemList& pane, ItemList* list) {
  if (pane.itemList && pane.itemList != list) pane.itemList->ownerPane = nullptr;
  pane.itemList = list;
  if (list) {
    if (list->ownerPane && list->ownerPane != &pane) list->ownerPane->itemList = nullptr;
    list->ownerPane = &pane;
  }
}

// Only stores the values; the next Layout uses them. The anchor is not owned and must still exist
// whenever Layout runs.
void ItemPaneSetAnchor(PopUpItemList& pane, GraphicsPort* anchor, std::int16_t mode) {
  pane.anchor = anchor;
  pane.anchorMode = mode;
}

void ItemPaneSetOffset(PopUpItemList& pane, std::int16_t x, std::int16_t y) {
  pane.offsetX = x;
  pane.offsetY = y;
}

// Layout adds this at the bottom edge, except in the two modes that keep the bottom edge in place.
void ItemPaneSetExtraHeight(PopUpItemList& pane, std::int16_t height) { pane.extraHeight = height; }

}  // namespace qc
