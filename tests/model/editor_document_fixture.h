// An editor document for the tests: its layers, trace root and a model of
// its own, whose objects are editable objects of the document.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "model/edits/editor_document.h"
#include "model/objects/prism.h"
#include "model_builders.h"

namespace qc::test {

class TestEditorDocument : public EditorModelDocument {
 public:
  TestEditorDocument() {
    EXPECT_EQ(InitEditorDocument(), 0);
    EXPECT_EQ(model.InitModelRootHolder(), 0);
  }
  void ObjectRemoved(ModelObject& /*object*/) override {}
  ModelObject* ModelRoot() const override { return model.Root(); }

  EditableObject& Root() { return *AsEditable(model.Root()); }

  LayerListItem* AddLayer(const char* name, std::uint16_t flags = kNewLayerFlags, RGBColor color = {0, 0, 0}) {
    auto* layer = new LayerListItem();
    InitLayerRecord(*layer, name);
    layer->flags = flags;
    layer->color = color;
    EXPECT_GE(layers->ArrayAppend(&layer), 0);
    return layer;
  }
  LayerListItem* Layer(int i) { return PointerAt<LayerListItem>(layers, i); }

  EditableObject* NewObject() {
    EditableObject* object = NewEditableObject();
    object->Init(&model);
    return object;
  }
  // A box prism inserted into the container.
  EditableObject* Box(ModelObject& container, double x0, double y0, double x1, double y1, double z0 = 0,
                      double z1 = 10) {
    EditableObject* box = NewObject();
    EXPECT_EQ(MakePrism(*box, AxisZ, kFormPlain, Rectangle(x0, y0, x1, y1).Array(), F(z0), F(z1)), 0);
    EXPECT_EQ(InsertIntoContainer(container, *box), 0);
    return box;
  }

  // Declared after the base's members, so the model goes before the layers
  // its objects name.
  EditableRootHolder model{this};
};

}  // namespace qc::test
