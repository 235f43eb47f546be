// A plan view over the plan scene (a room with a table, two chairs in a
// group and a rug) with a window stand-in that logs what the edits ask of
// their View window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/plan_view_scene.h"
#include "documents/window_content.h"
#include "drawing_view_fixture.h"
#include "editing/plan_view.h"
#include "editing/object_edit_table.h"
#include "editing/plan_view_edits.h"
#include "model/edits/object_edits.h"
#include "model/undo/object_undo_records.h"
#include "model/undo/undo_group.h"
#include "framework/typed_array.h"

namespace qc::test {

// Queries are answered from the public fields, which a test can set beforehand, and requests are
// appended to the lists for it to read afterwards. One object serves both window interfaces, and
// nothing is drawn or opened.
class EditWindow : public PlanViewWindow, public PlanEditWindow {
 public:
  void ViewWindowModelExtent(FixedVector3& a, FixedVector3& b) override {
    a = {F(-300), F(-300), F(-300)};
    b = {F(300), F(300), F(300)};
  }
  // Logs one entry per call, repeats included. The pointers are not owned, so an entry may outlive
  // its object.
  void DrawHandlesInViews(ModelObject* object) override { handles.push_back(object); }
  void DrawInViews(ModelObject* object) override { drawn.push_back(object); }
  // Reads back what the edits last passed to SetStepReference, or what a test put in the field.
  ModelObject* StepReference() override { return step; }
  void SetStepReference(ModelObject* object) override { step = object; }
  std::int16_t CheckCreationLayer() override { return layerAllowed; }
  LayerListItem* CurrentLayer() override { return layer; }
  void ShapeOptions(std::int16_t* p, std::int16_t* s) override {
    *p = profile;
    *s = side;
  }
  std::uint16_t NewObjectOpacity() override { return opacity; }
  RGBColor CurrentColor() override { return colour; }
  void SetCurrentColor(RGBColor c) override { colour = c; }
  TextureEntry* CurrentTextureEntry() override { return nullptr; }
  std::int16_t LevelCount() override { return levels; }
  // The level is ignored: each one reports the same range, by default from 0 to 10.
  void DepthRange(std::int16_t, Fixed* to, Fixed* from) override {
    *to = depthTo;
    *from = depthFrom;
  }
  // Only the tool is kept; the second argument is dropped.
  void UseTool(std::int16_t t, std::int32_t) override { tools.push_back(t); }
  void EditedObject(ModelObject* object, std::int16_t how) override { changed.push_back({object, how}); }
  void OpenSubjectWindow(ModelObject* object, std::int16_t face, std::int16_t kind) override {
    opened.push_back({object, face, kind});
  }

  struct Opened {
    ModelObject* object;
    std::int16_t face, kind;
    // Lets a test compare an entry, or the whole list, in one expectation.
    friend bool operator==(const Opened&, const Opened&) = default;
  };
  std::vector<ModelObject*> handles, drawn;
  std::vector<std::pair<ModelObject*, std::int16_t>> changed;
  std::vector<std::int16_t> tools;
  std::vector<Opened> opened;
  ModelObject* step = nullptr;
  // Null until a test sets it, so an edit that asks for the current layer gets none by default.
  LayerListItem* layer = nullptr;
  std::int16_t layerAllowed = 1, profile = 1, side = 3, levels = 1;
  std::uint16_t opacity = 0xFFFF;
  RGBColor colour{0, 0, 0};
  Fixed depthTo = F(10), depthFrom = 0;
};

class PlanEditTest : public ::testing::Test {
 protected:
  PlanEditTest() {
    // The context holds bare pointers to the fixture's members and is filled in before
    // AttachPlanView receives it.
    context.modelRoot = &scene.Root();
    context.selection = &selection;
    context.viewGeometry = &templateGeometry;
    SetViewType(templateGeometry, kViewTop);
    view.Init(0);
    AttachPlanView(view, &owner, &window, context);
    // Has to come before MakeViewOutlines, which projects the scene for this geometry and its
    // index. A test that changes the geometry or moves objects gets no new outlines from here.
    view.geometry = SceneView(kViewTop, kTopIndex);
    MakeViewOutlines(scene.Root(), view.geometry);
  }
  // Runs before the members are destroyed, so the scene, selection and windows still exist while
  // the view goes away.
  ~PlanEditTest() override { view.Destroy(); }

  // The action codes of the current undo group's first target.
  static std::vector<std::int16_t> UndoCodes() {
    std::vector<std::int16_t> codes;
    const UndoGroup* group = CurrentUndoGroup();
    // No group and a group without targets both give an empty list, so a test cannot tell them
    // apart by this.
    if (group == nullptr || UndoListCount(*group) == 0) return codes;
    const DynamicArray* list = UndoListAt(*group, 0);
    for (std::int32_t i = 0; i < list->ArrayCount(); ++i)
      codes.push_back(UndoActionCode(*PointerAt<UndoRecord>(list, i)));
    return codes;
  }
  void Select(std::initializer_list<ModelObject*> objects) {
    // A failed assertion leaves only this helper, not the calling test, which goes on with the
    // objects selected so far.
    for (ModelObject* object : objects) ASSERT_EQ(SelectObject(view, object, 0), 0);
  }

  // A copy in selection order, which later changes to the selection do not touch.
  std::vector<ModelObject*> Selected() const {
    std::vector<ModelObject*> list;
    for (std::int32_t i = 0; i < selection.ArrayCount(); ++i) list.push_back(PointerAt<ModelObject>(&selection, i));
    return list;
  }

  PlanScene scene;
  DynamicArray selection{0, sizeof(ModelObject*), 4};
  ViewGeometry templateGeometry{};
  WindowContextBlock context{};
  RecordingWindow owner;
  EditWindow window;
  PlanView& view = *new PlanView;  // Destroy frees it
};

}  // namespace qc::test
