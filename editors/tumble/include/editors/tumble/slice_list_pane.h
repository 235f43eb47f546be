// The slice list of the Tumble editor's Tools window: a row per slice of
// the edited object, named "slice 1", "slice 2" ... in the object's order.
// A row chosen shows its slice in the owner window; rows can be dragged to
// a new place, which reorders only the rows.
#pragma once

#include <cstdint>

#include "editing/layers_palette.h"
#include "framework/list_item.h"

namespace qc {

class ModelObject;
class SlicePlane;
class TumbleEditorWindow;

inline constexpr std::size_t kSliceNameSize = 256;

class SliceListItem : public ListItem {
 public:
  void ListItemFree() override;
  // A black bar at the left edge and the name beside it.
  void ListItemDraw() override;
  // SelectSlice of the owner window.
  void ListItemClick(const ScreenPoint* point, std::int32_t flags) override;
  // From x = 7 on.
  void ListItemRect(ScreenRect* rect) override;

  char name[kSliceNameSize] = {};
  TumbleEditorWindow* owner = nullptr;
  SlicePlane* slice = nullptr;  // the object's
};

class SliceListPane : public LayerListPane {
 public:
  void Cursor(ScreenPoint point, std::int32_t flags) override;
  // The owner of the list and of its rows (a Tumble editor, or none).
  void LayerListSetOwner(WindowContent* newOwner) override;

  TumbleEditorWindow* ownerWindow = nullptr;
  ModelObject* object = nullptr;  // whose slices are listed; not owned
};

// The object's slices become the rows (none for a null object).
void SetSliceListObject(SliceListPane& list, ModelObject* object);
// Frees the rows and makes them again from the object's slices; no row is
// selected then.
void RebuildSliceList(SliceListPane& list);
// The slice's row is selected (the first row when the slice has none),
// unless it already is.
void SelectSliceRow(SliceListPane& list, const SlicePlane* slice);
SlicePlane* SelectedSliceOf(const SliceListPane& list);
// The selected row, drawn unselected; none selected after.
void DeselectSlice(SliceListPane& list);
std::int32_t SliceRowCount(const SliceListPane& list);

}  // namespace qc
