// Layer lists: the owner protocol, the press-and-hold item menu, the framed
// drawing, and the layers palette with its current layer, its new and
// deleted layers and the check before an object is made.
#include "editing/layers_palette.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "documents/window_content.h"
#include "framework/dialog.h"
#include "framework/drawing.h"
#include "framework/show_alert.h"
#include "framework/typed_array.h"
#include "w16/kernel.h"

namespace qc {
namespace {

constexpr std::int16_t kLayerListInset = 8;
// Divides the system's millisecond count into ticks of 16 ms, so 800 ms is 50 ticks. Press times
// and kItemMenuHoldTicks are compared in this unit.
constexpr std::uint32_t kTickMs = 16;
constexpr int kArrowCursor = 0;  // any id without a cursor of its own
// The list's frame reaches this far beyond the pane's right edge.
constexpr std::int16_t kFrameOverhang = 8;
constexpr std::int16_t kGreyGroundDepth = 4;
constexpr RGBColor kPaletteGrey{0xBAE1, 0xBAE1, 0xBAE1};
constexpr RGBColor kBlack{0, 0, 0};
// One of these flags is enough to stop creation at first; a trace layer is then refused outright,
// while the other two lead to a question.
constexpr std::uint16_t kCreationRefused = kLayerLock | kLayerHide | kLayerTrace;

constexpr const char* kTraceLayerAlert = "Can not create objects in a Trace Layer.";
constexpr const char* kLockedLayerQuestion = "Create object in locked or hidden layer?";
constexpr const char* kNewLayerTitle = "New Layer";
constexpr const char* kLayerNameLabel = "Layer Name";

short Short(int v) { return static_cast<short>(v); }
std::int32_t TicksNow() { return static_cast<std::int32_t>(w16::GetTickCount() / kTickMs); }

LayerListItem* LayerAt(const LayerListPane& pane, std::int32_t index) {
  return PointerAt<LayerListItem>(pane.itemArray, index);
}

// Returns null when memory runs out. The caller owns the layer until an array has taken it.
LayerListItem* MakeLayer(const char* name, WindowContent* owner) {
  auto* layer = new (std::nothrow) LayerListItem();
  if (layer == nullptr) return nullptr;
  InitLayerRecord(*layer, name);
  SetLayerOwner(*layer, owner);
  return layer;
}

}  // namespace

// Clears the owner, so LayerListSetOwner has to come after this call.
void LayerListPane::Init(std::uint16_t paneFlags) {
  owner = nullptr;
  ReorderListPane::Init(paneFlags);
  layoutInset = kLayerListInset;
  SetListReorderable(*this, 1);
  pressTime = 0;
  held = 0;
}

// Scrolling is left to the base class. Other reasons redraw the whole pane between Lock and
// Unlock, with the copy from offscreen made last, before Unlock.
void LayerListPane::Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) {
  if (reason == kDrawScrolled) {
    ReorderListPane::Draw(reason, horizontal, vertical);
    return;
  }
  Lock();
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  if (depth >= kGreyGroundDepth) {
    SetForeColor(kPaletteGrey);
    PaintRect(content);
  } else {
    EraseRect(content);
  }
  SetForeColor(kBlack);
  DrawListRows(vertical, reason);
  SetForeColor(kBlack);
  // The frame lies outside the content: for a content from 10 to 110 across, it runs from 9 to
  // 118.
  const ScreenRect frameRect{Short(content.left - 1), Short(content.top - 1), Short(content.right + kFrameOverhang),
                             content.bottom};
  FrameRect(frameRect);
  // These two lines form a drop shadow, starting one pixel in from the left and ending one pixel
  // below the top.
  PenMoveTo(frameRect.left + 1, frameRect.bottom);
  PenLineTo(frameRect.right, frameRect.bottom);
  PenLineTo(frameRect.right, frameRect.top + 1);
  PaneDrawFromOffscreen(*this, content);
  Unlock();
}

void LayerListPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (owner != nullptr) owner->PaneRect(rect, kLayerListPaneKind);
}

void LayerListPane::MouseDown(ScreenPoint point, std::int32_t flags) {
  pressTime = TicksNow();
  held = 1;
  ReorderListPane::MouseDown(point, flags);
}

void LayerListPane::MouseUp(ScreenPoint point, std::int32_t flags) {
  held = 0;
  ReorderListPane::MouseUp(point, flags);
}

std::int32_t LayerListPane::Command(std::int32_t code, std::int32_t extra) {
  const auto command = static_cast<std::uint32_t>(code);
  // New and delete go to the owner as messages and count as handled. Without an owner they fall
  // through to the base class like other codes.
  if (owner != nullptr && (command == kNewLayerCommand || command == kDeleteLayerCommand)) {
    owner->Message(nullptr, command == kNewLayerCommand ? kKindNewLayer : kKindDeleteLayer, kCodeLayersChanged, 0);
    return 1;
  }
  return ReorderListPane::Command(code, extra);
}

void LayerListPane::MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) {
  SetCursorShape(kArrowCursor);
  if ((flags & kMouseButtonHeld) != 0 && held != 0 && dragging == 0 && TicksNow() - pressTime > kItemMenuHoldTicks) {
    // Cleared before the menu opens, so further moves during the same press do not open it again.
    held = 0;
    LayerListItemMenu({Short(point.x + kItemMenuOffset), point.y}, flags);
    return;
  }
  ReorderListPane::MouseMoved(point, flags, inside);
}

void LayerListPane::LayerListSetOwner(WindowContent* newOwner) { owner = newOwner; }
std::int16_t LayerListPane::LayerListNewItem() { return 0; }

std::int16_t LayerListPane::LayerListDeleteSelected() {
  const std::int32_t count = ListItemCount();
  if (count == 0) return 0;
  // The item is freed only once the array has let go of it; otherwise the list would keep a
  // pointer to freed memory.
  if (ListItem* item = ListSelectedItem(*this); item != nullptr && itemArray->ArrayRemoveAt(selected) == kArrayOk) {
    item->ListItemFree();
    // The selection moves to the row above, or stays at 0 when the first row went: 2 becomes 1, 0
    // stays 0, and an emptied list gets -1.
    selected = Short(ListItemCount() > 0 ? std::max(selected - 1, 0) : -1);
    if (ListItem* now = ListSelectedItem(*this)) ListItemSetState(*now, 1);
  }
  LayerListRefit(*this);
  return 1;
}

void LayerListPane::LayerListItemMenu(ScreenPoint, std::int32_t) {}

// The array is borrowed: the pointer is replaced and the former array is not freed here.
void LayerListSetItems(LayerListPane& pane, DynamicArray* array) {
  pane.itemArray = array;
  if (ArrayCountOf(array) > 0) {
    pane.selected = 0;
    ListItemSetState(*ListItemAt(pane, 0), 1);
  }
  LayerListRefit(pane);
}

void LayerListRefit(LayerListPane& pane) {
  if (pane.window != nullptr) pane.FitToWindow();
}

void LayersPalette::Init(std::uint16_t paneFlags) {
  LayerListPane::Init(paneFlags);
  // Only the document's array is ever shown.
  if (itemArray == ownArray) itemArray = nullptr;
  // The pointer to the shown array was cleared above if it was this one, so it does not dangle
  // after the delete.
  delete ownArray;
  ownArray = nullptr;
}

// The empty mouse handlers keep presses from reaching the base pane, so no drag or hold starts
// through them.
void LayersPalette::MouseDown(ScreenPoint, std::int32_t) {}
void LayersPalette::MouseUp(ScreenPoint, std::int32_t) {}
void LayersPalette::MouseMoved(ScreenPoint, std::int32_t, bool) {}
void LayersPalette::Cursor(ScreenPoint, std::int32_t) {}
void LayersPalette::LayerListItemMenu(ScreenPoint, std::int32_t) {}

// Existing layers carry their own owner, so they are updated along with the palette.
void LayersPalette::LayerListSetOwner(WindowContent* newOwner) {
  owner = newOwner;
  for (std::int32_t i = 0; i < ListItemCount(); ++i) SetLayerOwner(*LayerAt(*this, i), newOwner);
}

std::int16_t LayersPalette::LayerListNewItem() { return NewLayer(*this); }
std::int16_t LayersPalette::LayerListDeleteSelected() { return DeleteLayer(*this); }

LayerListItem* CurrentLayer(const LayersPalette& palette) { return LayerAt(palette, palette.selected); }

// Returns nonzero when an object may be made, also when there is no current layer. Trace is tested
// before the question, so a layer that is both locked and trace is refused without asking.
std::int16_t CheckLayerForCreation(const LayersPalette& palette) {
  const LayerListItem* layer = CurrentLayer(palette);
  if (layer == nullptr || (LayerFlags(*layer) & kCreationRefused) == 0) return 1;
  if ((LayerFlags(*layer) & kLayerTrace) != 0) {
    ShowAlert(kTraceLayerAlert);
    return 0;
  }
  return AskYesNo(kLockedLayerQuestion, "Cancel", "OK", 0);
}

// Returns 0 when no layer was added, otherwise the prompt's answer. The default name is filled in
// first and the prompt edits it in place.
std::int16_t NewLayer(LayersPalette& palette) {
  if (palette.itemArray == nullptr) return 0;
  char name[kLayerNameSize] = {};
  std::snprintf(name, sizeof name, "%s", kDefaultLayerName);
  const std::int16_t answer = PromptForText(kNewLayerTitle, kLayerNameLabel, name, sizeof name, kWideField);
  if (answer == 0) return 0;
  LayerListItem* layer = MakeLayer(name, palette.owner);
  if (layer == nullptr) return 0;
  // The new layer goes in at the selected row and pushes it down; a selection of -1 in an empty
  // list becomes 0.
  const std::int32_t at = std::clamp<std::int32_t>(palette.selected, 0, palette.ListItemCount());
  // The array takes its element by address and holds ListItem pointers, so the layer is passed
  // through a variable of that type.
  ListItem* row = layer;
  if (palette.itemArray->ArrayInsertAt(at, &row) != kArrayOk) {
    row->ListItemFree();
    return 0;
  }
  // The formerly selected row is now one further down: with 2 selected, the new layer is row 2 and
  // the old one, at 3, loses its mark.
  if (ListItem* before = ListItemAt(palette, at + 1)) ListItemSetState(*before, 0);
  ListItemSetState(*layer, 1);
  palette.selected = Short(at);
  LayerListRefit(palette);
  return answer;
}

std::int16_t DeleteLayer(LayersPalette& palette) {
  if (palette.itemArray == nullptr) return 0;
  // The qualified name is essential: the palette's override calls DeleteLayer, so a virtual call
  // here would recurse without end.
  palette.LayerListPane::LayerListDeleteSelected();
  if (palette.ListItemCount() == 0) {
    LayerListItem* layer = MakeLayer(kDefaultLayerName, palette.owner);
    ListItem* row = layer;
    // Deleting the last layer puts a default one in its place. If that cannot be made or appended,
    // it is freed where needed and the list stays empty.
    if (layer == nullptr || palette.itemArray->ArrayAppend(&row) < 0) {
      if (layer != nullptr) row->ListItemFree();
      return 1;
    }
    ListItemSetState(*layer, 1);
    palette.selected = 0;
    LayerListRefit(palette);
  }
  return 1;
}

}  // namespace qc
