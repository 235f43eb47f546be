// The layer lists of the editing windows. A LayerListPane is a reorderable
// list that talks to its owner window: it forwards "NLAY" and "DLAY" to it
// as notifications, opens an item menu when a press is held, takes its
// place from the owner and draws a framed list on the palette's ground. The
// LayersPalette shows the document's layer array, which it never owns; its
// selected row is the current layer, on which new objects are made.
#pragma once

#include <cstdint>

#include "framework/four_char_code.h"
#include "framework/list_pane.h"
#include "model/records/layer_record.h"

namespace qc {

class WindowContent;

// The layout kind a layer list asks its owner for.
inline constexpr std::int16_t kLayerListPaneKind = 9;
// Notifications to the owner: a new layer (kind 3) or a deletion (kind 4)
// is asked for.
inline constexpr std::int16_t kCodeLayersChanged = 1003;
inline constexpr std::int16_t kKindNewLayer = 3;
inline constexpr std::int16_t kKindDeleteLayer = 4;
inline constexpr std::uint32_t kNewLayerCommand = FourCharCode("NLAY");
inline constexpr std::uint32_t kDeleteLayerCommand = FourCharCode("DLAY");
// A press held longer than this many 16 ms ticks opens the item menu.
inline constexpr std::int32_t kItemMenuHoldTicks = 15;
// The item menu opens this far right of the pointer.
inline constexpr std::int16_t kItemMenuOffset = 5;

class LayerListPane : public ReorderListPane {
 public:
  // LayerListCreate: no owner, layout inset 8, reorderable.
  void Init(std::uint16_t paneFlags) override;
  // LayerListDraw: through the back buffer (but a scroll), grey from 4 bits
  // per pixel, white below, with the list's frame.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // LayerListLayoutRect: the owner's rectangle for kind 9.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  // LayerListMouseDown: the press time, then the reorderable press.
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  void MouseUp(ScreenPoint point, std::int32_t flags) override;
  // LayerListCommand: "NLAY" and "DLAY" go to the owner.
  std::int32_t Command(std::int32_t code, std::int32_t extra) override;
  // LayerListMouseMoved: a hold of more than 15 ticks opens the item menu
  // once; otherwise the list's own tracking.
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;

  virtual void LayerListSetOwner(WindowContent* newOwner);
  // The base makes no item and answers 0.
  virtual std::int16_t LayerListNewItem();
  // With no items 0; else removes and frees the selected row, selects the
  // row before it (row 0 while rows remain), re-fits and redraws: 1.
  virtual std::int16_t LayerListDeleteSelected();
  // The base has no menu.
  virtual void LayerListItemMenu(ScreenPoint point, std::int32_t flags);

  WindowContent* owner = nullptr;
  std::int32_t pressTime = 0;  // in 16 ms ticks
  std::int16_t held = 0;       // 1 from a press until the menu opens or the release
};

// The pane shows the array (none for null) without owning it; row 0 of a
// filled one is selected. A document takes its array back this way before
// it frees its layers.
void LayerListSetItems(LayerListPane& pane, DynamicArray* array);
// The layer list's re-fit after a change of its rows: the scroll range
// follows and the pane is drawn again.
void LayerListRefit(LayerListPane& pane);

class LayersPalette : public LayerListPane {
 public:
  // LayersPaletteCreate: a layer list without an array of its own.
  void Init(std::uint16_t paneFlags) override;
  // The mouse neither selects nor drags rows here: with no press taken, a
  // move or release must not start or end a row drag either.
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  void MouseUp(ScreenPoint point, std::int32_t flags) override;
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;
  void Cursor(ScreenPoint point, std::int32_t flags) override;
  // LayersPaletteSetOwner: the owner of the palette and of every layer shown.
  void LayerListSetOwner(WindowContent* newOwner) override;
  std::int16_t LayerListNewItem() override;
  std::int16_t LayerListDeleteSelected() override;
  void LayerListItemMenu(ScreenPoint point, std::int32_t flags) override;
};

// The layer at the selected row, or null.
LayerListItem* CurrentLayer(const LayersPalette& palette);
// Before a creation tool makes an object: 1 to go on; a trace layer alerts
// and answers 0; a locked or hidden one asks (OK 1, Cancel 0); a palette
// without layers answers 1.
std::int16_t CheckLayerForCreation(const LayersPalette& palette);
// Asks for a name ("DrawLayer" to start with) and puts a new layer above the
// selected one, selected; 0 when cancelled (nothing changes), else 1.
std::int16_t NewLayer(LayersPalette& palette);
// Deletes the selected layer; the last one gone, a new "DrawLayer" takes its
// place. 1, or 0 without layers.
std::int16_t DeleteLayer(LayersPalette& palette);

}  // namespace qc
