// The plan view's selection-wide commands: Select All, the marquee,
// grouping and ungrouping, the answer to layer changes, and the Design
// menu that offers grouping.
#include <new>
#include <vector>

#include "editing/drawing_commands.h"
#include "editing/plan_view.h"
#include "editing/plan_view_commands.h"
#include "editing/plan_view_edits.h"
#include "framework/typed_array.h"
#include "model/edits/editable_object.h"
#include "model/edits/object_picking.h"
#include "model/edits/object_refiling.h"
#include "model/records/layer_record.h"
#include "model/undo/undo_group.h"

namespace qc {
namespace {

void Tell(PlanView& view, std::int16_t kind, std::int16_t code) {
  if (view.owner != nullptr) view.owner->Message(kind, code, 0);
}

// Takes the selected objects that match out of the selection, last first,
// with nothing hit.
template <typename Match>
void Deselect(PlanView& view, Match&& match) {
  // Counting down keeps the indexes still to be visited valid after a removal. Entries that are
  // not editable objects stay selected.
  for (std::int32_t i = ArrayCountOf(view.selection) - 1; i >= 0; --i) {
    EditableObject* object = AsEditable(PointerAt<ModelObject>(view.selection, i));
    if (object == nullptr || !match(*object)) continue;
    SetHitPart(*object, kHitNothing);
    static_cast<void>(view.selection->ArrayRemoveAt(i));
  }
}

void Group(PlanView& view) {
  if (view.selection->ArrayCount() < 2 || view.modelRoot == nullptr) return;
  EditableObject* group = NewEditableObject();
  if (group == nullptr) return;
  group->Init(view.modelRoot->holder);
  constexpr std::int16_t kGroupOnly = 0;
  SetObjectLayer(*group, view.editWindow != nullptr ? view.editWindow->CurrentLayer() : nullptr, kGroupOnly);
  MakeGroup(*group);
  DynamicArray members(0, sizeof(ModelObject*), 4);
  // The members are copied before the selection is cleared below, which would otherwise lose them.
  // If the copy fails, the new group is destroyed and the selection is untouched.
  if (view.selection->ArrayCopyTo(members) != kArrayOk) {
    group->Destroy();
    return;
  }
  // The handles go while the members still stand where they were drawn.
  SelectObject(view, nullptr, 1);
  static_cast<void>(GatherIntoGroup(*group, members));
  SelectObject(view, group, 0);
  if (view.editWindow != nullptr) view.editWindow->DrawInViews(group);
  Tell(view, kMessageEdit, kCodeEditDone);
}

// The groups are collected first because the loop changes the selection. A group found inside
// another is therefore selected as a member and not opened in the same pass.
void Ungroup(PlanView& view) {
  std::vector<EditableObject*> groups;
  for (std::int32_t i = 0; i < view.selection->ArrayCount(); ++i)
    if (EditableObject* object = AsEditable(PointerAt<ModelObject>(view.selection, i)); object != nullptr && IsGroup(*object))
      groups.push_back(object);
  for (EditableObject* group : groups) {
    ModelObject* container = group->container;
    DynamicArray members(0, sizeof(ModelObject*), 4);
    // A copy is needed because RemoveObjects takes the members out of the very list they are read
    // from.
    if (container == nullptr || group->children == nullptr || group->children->ArrayCopyTo(members) != kArrayOk) continue;
    RemoveObjects(*group, members);
    if (InsertObjects(*container, members) != kArrayOk) {
      // The members stay in their group rather than in no list.
      static_cast<void>(InsertObjects(*group, members));
      continue;
    }
    // The group must leave its container and the selection before it is destroyed, or both would
    // keep a pointer to it.
    RemoveFromContainer(*container, *group);
    Deselect(view, [group](const EditableObject& object) { return &object == group; });
    for (std::int32_t i = 0; i < members.ArrayCount(); ++i) {
      ModelObject* member = PointerAt<ModelObject>(&members, i);
      // A member is marked as hit only once it has really been added to the selection.
      if (EditableObject* object = AsEditable(member); object != nullptr && view.selection->ArrayAppend(&member) >= 0)
        SetHitPart(*object, kHitWhole);
    }
    group->Destroy();
  }
  Tell(view, kMessageEdit, kCodeEditDone);
}

}  // namespace

// The selection is cleared in both cases, so 0 means select nothing. Only the direct children of
// the two roots are selected, and a group therefore counts as one object.
void PlanViewSelectAll(PlanView& view, std::int16_t select) {
  SelectObject(view, nullptr, 1);
  if (select == 0) return;
  for (EditableObject* root : {view.modelRoot, view.traceRoot}) {
    if (root == nullptr) continue;
    for (std::int32_t i = 0; i < ChildCount(*root); ++i) SelectObject(view, ChildAt(*root, i), 0);
  }
}

void PlanViewMarqueeSelect(PlanView& view, const ScreenRect& rect, std::int32_t flags) {
  const ScreenRect model = ScreenRectToModel(view, rect);
  const bool lockTool = view.tool == kToolHandle138;
  // With Ctrl the lock tool unlocks in FinishDrag, so the marquee has to look for locked objects
  // then. In all other cases it picks free ones.
  const std::int16_t mode = lockTool && (flags & kFlagCtrl) != 0 ? kPickLocked : kPickFree;
  DynamicArray found(0, sizeof(ModelObject*), 4);
  // Both trees answer for one room: the first object found decides it.
  ModelObject* container = nullptr;
  for (EditableObject* root : {view.modelRoot, view.traceRoot})
    if (root != nullptr) HitTestObjectRect(*root, found, model, container, view.geometry, mode);
  // Cleared only after the search but for every tool, so a marquee that finds nothing deselects
  // everything.
  SelectObject(view, nullptr, 1);
  if (view.tool == kToolPointer) {
    for (std::int32_t i = 0; i < found.ArrayCount(); ++i) SelectObject(view, PointerAt<ModelObject>(&found, i), 0);
  } else if ((view.tool == kToolHandle9 || lockTool) && view.actionObjects != nullptr) {
    // Hidden or locked all at once, one undo step.
    if (found.ArrayCopyTo(*view.actionObjects) == kArrayOk) view.FinishDrag(flags);
  }
}

void PlanViewGroupSelection(PlanView& view, std::int16_t group) {
  if (view.selection == nullptr) return;
  // Objects filed directly in the trace root leave the selection first, so they are neither
  // grouped nor ungrouped.
  Deselect(view, [&view](const EditableObject& object) {
    return view.traceRoot != nullptr && object.container == view.traceRoot;
  });
  // Returning before the undo group is begun keeps the previous undo step when there is nothing to
  // group.
  if (view.selection->ArrayCount() == 0) return;
  // Grouping is not undoable: the step before it is dropped too.
  static_cast<void>(BeginUndoGroup(kUndoObjects));
  if (group != 0) Group(view);
  else Ungroup(view);
}

std::int16_t PlanViewLayerChanged(PlanView& view, LayerListItem* layer, std::int16_t kind) {
  constexpr std::int16_t kLayerDeleted = 4, kSelectionToLayer = 5, kLayerFlags = 6;
  if (layer == nullptr || view.selection == nullptr) return 1;
  // For a deletion this must come before the objects go, or the selection would keep pointers to
  // them.
  if (kind == kLayerDeleted || kind == kLayerFlags)
    Deselect(view, [layer](const EditableObject& object) { return ObjectLayer(object) == layer; });
  if (kind == kLayerDeleted) {
    // The objects go at once: neither the undo step nor the next Duplicate
    // may still name them.
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    if (view.editWindow != nullptr) view.editWindow->SetStepReference(nullptr);
    // A layer's objects live in one of the two trees, and its trace flag tells which one to
    // search.
    EditableObject* tree = (LayerFlags(*layer) & kLayerTrace) != 0 ? view.traceRoot : view.modelRoot;
    if (tree != nullptr) DeleteLayerObjects(*tree, layer);
  } else if (kind == kSelectionToLayer) {
    constexpr std::int16_t kObjectOnly = 0;
    for (std::int32_t i = 0; i < view.selection->ArrayCount(); ++i)
      if (EditableObject* object = AsEditable(PointerAt<ModelObject>(view.selection, i)))
        SetObjectLayer(*object, layer, kObjectOnly);
    // Objects just moved to a locked or hidden layer must not stay selected, so the whole
    // selection goes.
    if ((LayerFlags(*layer) & (kLayerLock | kLayerHide)) != 0) SelectObject(view, nullptr, 1);
  }
  return 1;
}

DesignMenu::DesignMenu(PlanView& owner) : Menu("Design", nullptr), view(owner) { MenuSetSortKey(*this, kSortWindowOwn); }

void DesignMenu::DoCommand(std::int16_t item, std::int32_t modifiers) {
  // Shift turns Group into Ungroup here, matching the shortcuts, which use the same key with and
  // without Shift.
  if (item == kDesignGroup) view.GroupSelection((modifiers & kFlagShift) != 0 ? 0 : 1);
  else if (item == kDesignUngroup) view.GroupSelection(0);
  else DesignMenuCommand(view, item, modifiers);
}

void DesignMenu::UpdateMenu() {
  // The shared update runs first, so the two grouping items set afterwards have the last word.
  DesignMenuUpdate(*this, view);
  const std::int32_t state = SelectionStateFlags(view);
  MenuEnableItem(*this, kDesignGroup, (state & kSelectedSeveral) != 0);
  MenuEnableItem(*this, kDesignUngroup, (state & kSelectedGroup) != 0);
}

DesignMenu* BuildDesignMenu(PlanView& view) {
  auto* menu = new (std::nothrow) DesignMenu(view);
  if (menu == nullptr) return nullptr;
  ZoomMenuItems(*menu);
  constexpr std::uint32_t kGroupKey = 'G';
  // The item numbers are fixed constants. If the zoom items did not end exactly at kDesignZoomOut,
  // the items appended next would not match kDesignGroup and kDesignUngroup, so the menu is given
  // up.
  if (MenuItemCount(*menu) != kDesignZoomOut || MenuAppendSeparator(*menu) < 0 || menu->MenuAppendItem("Group") < 0 ||
      menu->MenuAppendItem("Ungroup") < 0) {
    delete menu;
    return nullptr;
  }
  MenuSetItemShortcut(*menu, kDesignGroup, kGroupKey);
  MenuSetItemShortcut(*menu, kDesignUngroup, kShortcutShiftBit | kGroupKey);
  return menu;
}

void AddDesignMenu(PlanView& view) {
  view.designMenu = BuildDesignMenu(view);
  if (view.designMenu == nullptr) return;
  if (view.menus == nullptr) view.menus = new (std::nothrow) OwnerMenuList;
  // The list stores Menu pointers and takes the address of one, so the DesignMenu pointer is first
  // converted into a variable of that type.
  Menu* menu = view.designMenu;
  // Without the list the menu only stays out of the bar.
  if (view.menus != nullptr) static_cast<void>(view.menus->ArrayAppend(&menu));
}

void PlanView::SelectAll(std::int16_t select) { PlanViewSelectAll(*this, select); }
void PlanView::MarqueeSelect(const ScreenRect& rect, std::int32_t flags) { PlanViewMarqueeSelect(*this, rect, flags); }
void PlanView::GroupSelection(std::int16_t group) { PlanViewGroupSelection(*this, group); }
// The two arguments change places in this call, and the layer pointer must really be a
// LayerListItem, since the cast does not check it.
std::int16_t PlanView::LayerChanged(std::int16_t change, void* layer) {
  return PlanViewLayerChanged(*this, static_cast<LayerListItem*>(layer), change);
}

}  // namespace qc
