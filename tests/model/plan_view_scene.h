// An editor document's model laid out for the plan views: a room holding a
// table, a group of two chairs (one of them on a hidden layer) and a rug on
// a locked layer, with the Top and Front views that show it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/typed_array.h"
#include "geometry/view_geometry.h"
#include "model/edits/editable_object.h"
#include "model/edits/editor_document.h"
#include "model/objects/model_object.h"
#include "model/edits/view_outlines.h"
#include "model_builders.h"

namespace qc::test {

// The layers of the document, in its list order.
class SceneDocument : public EditorModelDocument {
 public:
  SceneDocument() {
    for (LayerListItem** layer : {&walls, &furniture, &hidden, &locked}) {
      *layer = new LayerListItem();
      (*layer)->number = static_cast<std::int16_t>(layers->ArrayCount());
      EXPECT_GE(layers->ArrayAppend(layer), 0);
    }
    walls->color = {0, 0, 0x8000};
    furniture->color = {0x8000, 0x4000, 0};
    hidden->flags |= kLayerHide;
    hidden->color = {0xFFFF, 0, 0};
    locked->flags |= kLayerLock;
    locked->color = {0, 0xC000, 0};
  }
  void ObjectRemoved(ModelObject&) override {}
  ModelObject* ModelRoot() const override { return nullptr; }

  // Owned by the document's layer list.
  LayerListItem* walls = nullptr;
  LayerListItem* furniture = nullptr;
  LayerListItem* hidden = nullptr;
  LayerListItem* locked = nullptr;
};

// Top: x to the right, y up, 2 pixels a unit; the pane shows x 0 to 210,
// y 0 to 160. Front: x to the right, z up, the pane shows z -10 to 110.
inline constexpr Fixed kSceneScale = 2 << 16;
inline constexpr std::int16_t kTopIndex = 0;
inline constexpr std::int16_t kFrontIndex = 1;
inline constexpr std::int16_t kBottomIndex = 2;

inline ViewGeometry SceneView(std::int16_t type, std::int16_t index) {
  ViewGeometry g;
  SetViewType(g, type);
  SetViewIndex(g, index);
  if (type == kViewFront) {
    SetViewGeometry(g, {0, 0, 420, 240}, {0, 110, 210, -10}, 0, -220, kSceneScale, 32);
  } else if (type == kViewBottom) {
    // Mirrored: x runs to the left.
    SetViewGeometry(g, {0, 0, 420, 320}, {-210, 160, 0, 0}, -420, -320, kSceneScale, 32);
  } else {
    SetViewGeometry(g, {0, 0, 420, 320}, {0, 160, 210, 0}, 0, -320, kSceneScale, 32);
  }
  return g;
}

// A point in the Top view's units: the model's (x, y) scaled, y down.
inline LongPoint TopPoint(double x, double y) {
  return {static_cast<std::int32_t>(x * 2), static_cast<std::int32_t>(-y * 2)};
}

// Projects the tree's outlines for the view, as drawing does.
inline void ProjectOutlines(EditableObject& tree, const ViewGeometry& view) {
  if (ObjectOutline* outline = OutlineForView(tree, view); outline != nullptr) {
    ObjectDrawContext context;
    context.worldVertices = tree.worldVertices.get();
    context.view = &view;
    if (tree.worldPlacement != nullptr) context.rotation = tree.worldPlacement->rotation;
    context.boundsMin = tree.worldBounds.min;
    context.boundsMax = tree.worldBounds.max;
    ProjectObjectOutline(*outline, context);
  }
  for (std::int32_t i = 0; i < ChildCount(tree); ++i)
    if (EditableObject* child = AsEditable(ChildAt(tree, i)); child != nullptr) ProjectOutlines(*child, view);
}

class PlanScene {
 public:
  PlanScene() {
    EXPECT_EQ(holder_.InitModelRootHolder(), 0);
    room = Box(Root(), document.walls, 10, 10, 0, 200, 150, 100);
    table = Box(*room, document.furniture, 70, 60, 0, 130, 100, 30);
    chairs = NewEditable();
    MakeGroup(*chairs);
    EXPECT_EQ(InsertIntoContainer(*room, *chairs), 0);
    chairs->layer = document.furniture;
    chair = Box(*chairs, document.furniture, 40, 70, 0, 55, 85, 20);
    hiddenChair = Box(*chairs, document.hidden, 145, 70, 0, 160, 85, 20);
    rug = Box(*room, document.locked, 20, 110, 0, 60, 140, 1);
  }
  PlanScene(const PlanScene&) = delete;
  PlanScene& operator=(const PlanScene&) = delete;

  EditableObject& Root() { return *AsEditable(holder_.Root()); }

  EditableObject* NewEditable() {
    EditableObject* object = NewEditableObject();
    object->Init(&holder_);
    return object;
  }

  EditableObject* Box(ModelObject& container, LayerListItem* layer, double x0, double y0, double z0, double x1,
                      double y1, double z1) {
    EditableObject* box = NewEditable();
    EXPECT_EQ(MakePrism(*box, AxisZ, kFormPlain, Rectangle(x0, y0, x1, y1).Array(), F(z0), F(z1)), 0);
    EXPECT_EQ(InsertIntoContainer(container, *box), 0);
    box->layer = layer;
    return box;
  }

  SceneDocument document;
  EditableObject* room = nullptr;
  EditableObject* table = nullptr;
  EditableObject* chairs = nullptr;
  EditableObject* chair = nullptr;
  EditableObject* hiddenChair = nullptr;
  EditableObject* rug = nullptr;

 private:
  EditableRootHolder holder_{&document};
};

}  // namespace qc::test
