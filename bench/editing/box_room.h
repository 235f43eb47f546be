// A room of boxes in rows of 50 for the editing benchmarks, with the Top
// view geometry of a 1024 x 768 pane that shows it.
#pragma once

#include <vector>

#include "framework/typed_array.h"
#include "geometry/fixed_matrix.h"
#include "model/edits/editable_object.h"
#include "model/edits/view_outlines.h"

namespace qc::bench {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

inline EditableObject* Box(ModelObject& container, LayerListItem& layer, double x0, double y0, double x1, double y1,
                           double height) {
  EditableObject* box = NewEditableObject();
  box->Init(nullptr);
  DynamicArray ring(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{F(x0), F(y0)}, {F(x0), F(y1)}, {F(x1), F(y1)}, {F(x1), F(y0)}})
    static_cast<void>(ring.ArrayAppend(&p));
  static_cast<void>(MakePrism(*box, AxisZ, kFormPlain, ring, 0, F(height)));
  static_cast<void>(InsertIntoContainer(container, *box));
  box->layer = &layer;
  return box;
}

// The root (destroy it with Destroy) holding a room with `count` boxes.
struct BoxRoom {
  explicit BoxRoom(int count) {
    layer.color = {0, 0, 0x8000};
    root = NewEditableObject();
    root->Init(nullptr);
    MakeModelRoot(*root);
    EditableObject* room = Box(*root, layer, 0, 0, 512, 384, 100);
    for (int i = 0; i < count; ++i) {
      const double x = 2 + (i % 50) * 10.0;
      const double y = 2 + (i / 50) * 9.0;
      boxes.push_back(Box(*room, layer, x, y, x + 6, y + 6, 10));
    }
    SetViewGeometry(view, {0, 0, 1024, 768}, {0, 384, 512, 0}, 0, -768, F(2), 32);
    MakeViewOutlines(*root, view);
  }
  ~BoxRoom() { root->Destroy(); }
  BoxRoom(const BoxRoom&) = delete;
  BoxRoom& operator=(const BoxRoom&) = delete;

  LayerListItem layer;
  EditableObject* root = nullptr;
  std::vector<EditableObject*> boxes;
  ViewGeometry view;
};

}  // namespace qc::bench
