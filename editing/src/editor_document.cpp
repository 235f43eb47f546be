#include "editing/editor_document.h"

#include <new>

#include "framework/typed_array.h"
#include "framework/window.h"
#include "model/layer_record.h"
#include "model/trace_item.h"
#include "model/undo_group.h"

namespace qc {

namespace {

constexpr std::int16_t kNotifyModelEdited = 3;
constexpr std::int16_t kNotifyWindowEdit = 6;
constexpr std::int16_t kNotifyModelView = 7;

void EmptyLayers(EditorModelDocument& document) {
  DynamicArray* layers = document.layers.get();
  for (std::int32_t i = 0; i < ArrayCountOf(layers); ++i) delete PointerAt<LayerListItem>(layers, i);
  if (layers != nullptr) static_cast<void>(layers->ArraySetCount(0));  // shrinking cannot fail unlocked
}

// The one layer of a model set up afresh, the current row.
void GiveFirstLayer(EditorModelDocument& document) {
  EmptyLayers(document);
  if (document.layers == nullptr) return;
  auto* layer = new (std::nothrow) LayerListItem;
  if (layer == nullptr) return;
  InitLayerRecord(*layer, kDefaultLayerName);
  layer->state = 1;
  if (document.layers->ArrayAppend(&layer) < 0) delete layer;
}

}  // namespace

void EditorDocument::Init(Document* frame) {
  // Without a trace root the traces of a file stay out of the model.
  static_cast<void>(InitEditorDocument());
  ModelDocument::Init(frame);
  // No undo record of another model may outlive it.
  static_cast<void>(BeginUndoGroup(kUndoEmpty));  // without memory there is no group at all
}

void EditorDocument::ChangeState(std::int16_t how) {
  ModelDocument::ChangeState(how);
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
    GiveFirstLayer(*this);
  } else if (kind == kNotifyModel && code == kCodeModelRead) {
    // The traces read join the trace root; objects the file left without a
    // layer go onto the first.
    for (std::int32_t i = 0; i < ArrayCountOf(traces); ++i) {
      if (TraceItem* item = PointerAt<TraceItem>(traces.get(), i)) static_cast<void>(InsertTraceObject(*this, *item));
    }
    if (ArrayCountOf(layers) == 0) GiveFirstLayer(*this);
    if (EditableObject* root = AsEditable(modelRoot))
      PlaceObjectsWithoutLayer(*root, PointerAt<LayerListItem>(layers.get(), 0));
  } else if (kind == kNotifyModelChanging && code == kCodeModelRead) {
    ChangeState(kStateActivatedOtherKind);
    EmptyLayers(*this);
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
  if (content.context == nullptr) return;
  content.context->traceRoot = TraceRoot();
  content.context->selection = selection.get();
  content.context->layerList = layers.get();
}

std::int16_t EditorDocument::ReadDocumentChunk(Stream& stream, std::uint32_t tag) {
  return ReadEditorDocumentChunk(*this, stream, tag);
}

std::int16_t EditorDocument::WriteLeadingChunks(Stream& stream) { return WriteCredits(*this, stream); }

std::int16_t EditorDocument::WriteTrailingChunks(Stream& stream) { return WriteLayers(*this, stream); }

void EditorDocument::ObjectRemoved(ModelObject& object) { ObjectChanged(&object, kObjectDeleted); }

}  // namespace qc
