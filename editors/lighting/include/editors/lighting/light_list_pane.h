// The lighting editor's list of lights: one row per light of the working
// copy, whose boxes switch a light on or off and between ambient and
// directional, whose held press picks the light's colour, and the Edit
// commands with a clipboard format of one light.
#pragma once

#include <cstdint>

#include "editing/layers_palette.h"
#include "framework/list_item.h"
#include "model/lights/light_list.h"

namespace qc {

class Stream;
class WindowContent;

// The editor's shared-pane kind of the list.
inline constexpr std::int16_t kLightListPaneKind = 24;
// The selection notification: kind 10 with the row (-1 the subject, -2 a
// row that was clicked).
inline constexpr std::int16_t kNotifyLightSelection = 10;
inline constexpr std::int16_t kCodeSubjectSelected = -1;
inline constexpr std::int16_t kCodeRowClicked = -2;
// A paste or duplicate asks the editor to apply the working copy.
inline constexpr std::int16_t kNotifyLightApply = 6;
inline constexpr std::int16_t kCodeLightsPasted = 1002;
// The clipboard's leading code and chunks.
inline constexpr std::uint32_t kLightClipboardCode = FourCharCode("LGHT");
inline constexpr std::uint32_t kLightChunkTag = FourCharCode("LGHT");
inline constexpr std::uint32_t kLightOnChunkTag = FourCharCode("ELGT");
// Row geometry: the on box, the kind box, the colour chip.
inline constexpr std::int16_t kLightOnBoxEnd = 14;
inline constexpr std::int16_t kLightKindBoxEnd = 27;
inline constexpr std::int16_t kLightRowRight = 62;
// A made-directional light points this way (just short of a unit).
inline constexpr std::int16_t kLightMadeDirectionalZ = 255;

class LightListItem : public ListItem {
 public:
  // Stores nothing: a row is rebuilt from its light.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // LightListItemSetSelected: the state; a selected row is framed.
  void ListItemSetSelected(std::int16_t selected) override;
  // DrawLightListItem: the on box, the kind box and the colour chip.
  void ListItemDraw() override;
  // LightListItemClick: a box under the point changes the light; the row
  // becomes selected and the owner hears (10, -2). A key step (no point)
  // only selects.
  void ListItemClick(const ScreenPoint* point, std::int32_t flags) override;
  // 25; the list still lays the rows 13 pixels apart.
  std::int16_t ListItemHeight() override;
  // LightListItemRect: (0, bottom - 13) to (62, bottom + 1).
  void ListItemRect(ScreenRect* rect) override;

  WindowContent* owner = nullptr;  // the lighting editor
  Light* light = nullptr;          // of the working copy; not owned
};

void InitLightListItem(LightListItem& item, Light* light);
void SetLightListItemOwner(LightListItem& item, WindowContent* owner);

class LightListPane : public LayerListPane {
 public:
  // LightListKeyDown: Delete (and the Del that Backspace arrives as) runs
  // "CLER" while no button is held; other keys step the list.
  std::int16_t Key(std::uint16_t key, std::int32_t modifiers) override;
  // LightListCommand: the Edit codes go to LightListEditCommand, taken.
  std::int32_t Command(std::int32_t code, std::int32_t extra) override;
  void Cursor(ScreenPoint point, std::int32_t flags) override;
  std::int16_t ListRowHeight() override;
  // LightListSetOwner: the list's owner; the rows keep the editor that
  // gave them their lights.
  void LayerListSetOwner(WindowContent* newOwner) override;
  // NewLight.
  std::int16_t LayerListNewItem() override;
  // DeleteLight.
  std::int16_t LayerListDeleteSelected() override;
  // PickLightColor.
  void LayerListItemMenu(ScreenPoint point, std::int32_t flags) override;

  LightList* lights = nullptr;       // the working copy shown; not owned
  WindowContent* lightsOwner = nullptr;  // the editor whose copy it is
};

// The pane shows the lights for the editor, one row each, none selected;
// nothing when it already shows a list (the editor clears `lights` first).
void SetLightListLights(LightListPane& pane, LightList* lights, WindowContent* editor);
inline LightList* LightListLights(const LightListPane& pane) { return pane.lights; }
// Frees every row.
void ClearLightRows(LightListPane& pane);
// A default light appended to the list with its row, selected; 1, or 0 when
// there is no list or no memory.
std::int16_t NewLight(LightListPane& pane);
// A row for the light, appended and selected; the owner hears (10, 0).
void AddLightRow(LightListPane& pane, Light* light);
// Removes and frees the selected light and its row; the row before it is
// selected and the owner hears (10, 0). 1, or 0 with nothing selected.
std::int16_t DeleteLight(LightListPane& pane);
// The owner hears (10, row) for a selected row.
void NotifyLightSelection(LightListPane& pane);
// The selected row's light, or null.
Light* SelectedLight(const LightListPane& pane);
// CLER, COPY, CUTT, DUPL, PAST and UNDO: the Edit commands the list takes.
bool IsLightListEditCommand(std::uint32_t code);
// The Edit commands on the clipboard stream: COPY, CUTT, CLER, PAST, DUPL
// (UNDO and others do nothing); 0.
std::int16_t LightListEditCommand(LightListPane& pane, std::uint32_t code, Stream& clipboard);
// In the stream's direction: writing puts the selected light's "LGHT" and
// "ELGT" chunks after the code and version (nothing with no row selected);
// reading appends every whole "LGHT" light, with the on word of an "ELGT"
// after it, up to the first chunk that is not whole, and selects the last.
// The number of lights read (0 when writing).
std::int16_t StreamLightClipboard(LightListPane& pane, Stream& stream);

}  // namespace qc
