#include "editing/editor_document.h"

#include <new>

#include "framework/typed_array.h"
#include "framework/window.h"
#include "model/layer_record.h"

namespace qc {

namespace {

constexpr std::int32_t kListGrowStep = 4;
constexpr std::int16_t kNotifyModelEdited = 3;
constexpr std::int16_t kNotifyWindowEdit = 6;
constexpr std::int16_t kNotifyModelView = 7;

void EmptyLayers(DynamicArray* layers) {
  for (std::int32_t i = 0; i < ArrayCountOf(layers); ++i) delete PointerAt<LayerListItem>(layers, i);
  if (layers != nullptr) static_cast<void>(layers->ArraySetCount(0));  // shrinking cannot fail unlocked
}

}  // namespace

void EditorDocument::Init(Document* frame) {
  layers = NewArrayOf<LayerListItem*>(kListGrowStep);
  ModelDocument::Init(frame);
}

void EditorDocument::Destroy() {
  EmptyLayers(layers);
  DestroyArray(layers);
  ModelDocument::Destroy();
}

void EditorDocument::ChangeState(std::int16_t how) {
  if (how != kStateActivatedOtherKind) return;
  while (ArrayCountOf(windows) > 0) {
    WindowContent* content = PointerAt<WindowContent>(windows, 0);
    Window* window = RecordedWindow(content);
    // Forgotten first, so that the window's close event finds no record.
    CloseContent(content);
    if (window != nullptr) WindowDestroy(window);
  }
  activeView = this;
}

void EditorDocument::ObjectChanged(ModelObject* object, std::int16_t how) {
  for (std::int32_t i = ArrayCountOf(windows) - 1; i >= 0; --i) {
    WindowContent* content = PointerAt<WindowContent>(windows, i);
    if (content == nullptr || content->ShowsObject(object) == 0) continue;
    if (how != kObjectDeleted) {
      content->Notify(nullptr, kNotifyModelView, how, 0);
    } else if (content->kind != kKindViewWindow && content->kind != kKindWalkView &&
               content->kind != kKindLibraryWalkView) {
      Window* window = RecordedWindow(content);
      CloseContent(content);
      if (window != nullptr) WindowDestroy(window);
    }
  }
}

void EditorDocument::Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) {
  if (kind == kNotifyModel && code == kCodeModelSetUp) {
    // A model set up afresh, or after a failed read, has one layer.
    EmptyLayers(layers);
    if (layers != nullptr) {
      auto* layer = new (std::nothrow) LayerListItem;
      if (layer != nullptr && layers->ArrayAppend(&layer) < 0) delete layer;
    }
  } else if (kind == kNotifyModelChanging && code == kCodeModelRead) {
    ChangeState(kStateActivatedOtherKind);
    EmptyLayers(layers);
  } else if (kind == kNotifyModelEdited || kind == kNotifyModelChanging || kind == kNotifyWindowEdit) {
    SetModified(1);
  }
  ModelDocument::Message(sender, kind, code, extra);
}

void EditorDocument::OpenWindow(const ScreenRect& rect, std::int16_t value, Fixed scale, void* subject,
                                std::int16_t kind) {
  ModelDocument::OpenWindow(rect, value, scale, subject, kind);
}

ModelRootHolder* EditorDocument::MakeRootHolder() { return new (std::nothrow) EditableRootHolder(this); }

void EditorDocument::FillWindowContext(WindowContent& content) {
  ModelDocument::FillWindowContext(content);
  if (content.context != nullptr) content.context->layerList = layers;
}

void EditorDocument::ObjectRemoved(ModelObject& object) { ObjectChanged(&object, kObjectDeleted); }

}  // namespace qc
