#include "editing/editor_document.h"

#include <new>
#include <vector>

#include "editor_document_parts.h"
#include "editing/layers_palette.h"
#include "editing/plan_view_observer.h"
#include "editing/view_menus.h"
#include "framework/document.h"
#include "framework/drawing.h"
#include "framework/pane.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "model/records/layer_record.h"
#include "model/records/preference_set.h"
#include "model/records/trace_item.h"
#include "model/undo/undo_group.h"
#include "model/records/window_layout.h"
#include "w16/user.h"

namespace qc {

namespace {

constexpr std::int16_t kNotifyModelEdited = 3;
constexpr std::int16_t kNotifyWindowEdit = 6;
constexpr std::int16_t kNotifyModelView = 7;
constexpr std::int16_t kCodeExtentChanged = 1024;
// The document's ChangeState after a read or a new set-up.
constexpr std::int16_t kReopenLayout = 1;

// The glyph pictures: 16 x 16 in the program font at size 16, on white.
constexpr std::int16_t kGlyphSide = 16;
constexpr std::int16_t kGlyphDepth = 1;
constexpr std::int16_t kGlyphFont = 125;
constexpr std::int16_t kGlyphFontSize = 16;
constexpr RGBColor kGlyphPaper{0xFFFF, 0xFFFF, 0xFFFF};
constexpr std::int16_t kTextOpaque = 4;
constexpr std::int16_t kDefaultFontSize = 12;
constexpr std::uint8_t kMarkerGlyphs[kMarkerPictureCount] = {kMarkerGlyphAlongZ, kMarkerGlyphSide, kMarkerGlyphSpare,
                                                             kMarkerGlyphWalk};
constexpr std::int32_t kViewIndexGrowStep = 4;
constexpr Fixed kExtentStart = 32767 * FixedOne;

// The layers palette shows the document's layers without owning them: it
// lets go of them before they are freed.
void TakeLayersBack(EditorDocument& document) {
  const ViewRecord* record = RecordOfKind(document.viewRecords, kLayerListPaneKind);
  auto* palette = record != nullptr ? dynamic_cast<LayerListPane*>(record->content) : nullptr;
  if (palette != nullptr && palette->itemArray == document.layers.get()) LayerListSetItems(*palette, nullptr);
}

// The objects of both roots leave their layers first: none may point at a
// freed one until the next layers are read or set up, which place them
// again.
void EmptyLayers(EditorDocument& document) {
  TakeLayersBack(document);
  constexpr std::int16_t kWholeTree = 1;
  if (EditableObject* root = AsEditable(document.ModelRoot())) SetObjectLayer(*root, nullptr, kWholeTree);
  if (EditableObject* root = document.TraceRoot()) SetObjectLayer(*root, nullptr, kWholeTree);
  DynamicArray* layers = document.layers.get();
  for (std::int32_t i = 0; i < ArrayCountOf(layers); ++i) delete PointerAt<LayerListItem>(layers, i);
  if (layers != nullptr) static_cast<void>(layers->ArraySetCount(0));  // shrinking cannot fail unlocked
}

// The one layer of a model set up afresh, the current row.
void GiveFirstLayer(EditorDocument& document, const char* name) {
  EmptyLayers(document);
  if (document.layers == nullptr) return;
  auto* layer = new (std::nothrow) LayerListItem;
  if (layer == nullptr) return;
  InitLayerRecord(*layer, name);
  layer->state = 1;
  if (document.layers->ArrayAppend(&layer) < 0) delete layer;
}

}  // namespace

void EditorDocument::Init(Document* frame) {
  for (std::int16_t i = 0; i < kMarkerPictureCount; ++i) {
    markerPictures[i].reset(new (std::nothrow) Q_Offscreen);
    if (markerPictures[i] != nullptr && MakeGlyphBitmap(*markerPictures[i], kMarkerGlyphs[i]) != 0)
      markerPictures[i].reset();
  }
  // Without a trace root the traces of a file stay out of the model.
  static_cast<void>(InitEditorDocument());
  viewIndexTable.reset(static_cast<DynamicArray*>(CreatePane(this, kSharedViewIndexTable)));
  sharedObject = nullptr;
  viewMenu = BuildViewMenu(frame);
  if (viewMenu != nullptr) SetViewMenuDocument(*viewMenu, this);
  windowMenu = BuildWindowMenu(frame);
  if (windowMenu != nullptr) SetWindowMenuDocument(*windowMenu, this);
  // Empty until the set-up grows it.
  extentMin = {kExtentStart, kExtentStart, kExtentStart};
  extentMax = {-kExtentStart, -kExtentStart, -kExtentStart};
  ModelDocument::Init(frame);
  // No undo record of another model may outlive it.
  palettesBeforeFullScreen = 0;
  static_cast<void>(BeginUndoGroup(kUndoEmpty));  // without memory there is no group at all
  Message(nullptr, kNotifyView, kCodeEditDone, 0);
}

void EditorDocument::ChangeState(std::int16_t how) {
  ModelDocument::ChangeState(how);
  if (how == kReopenLayout) SetUpWindows();
  if (how == kStateActivatedOtherKind) CloseAllWindows();
}

void EditorDocument::ObjectChanged(ModelObject* object, std::int16_t how) {
  if (how != kObjectDeleted) {
    for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
      WindowContent* content = PointerAt<WindowContent>(windows, i);
      if (content->ShowsObject(object) != 0) content->Notify(nullptr, kNotifyModelView, how, 0);
    }
    return;
  }
  // The editors of a deleted object close; all are found before any closes.
  std::vector<WindowContent*> closing;
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    WindowContent* content = PointerAt<WindowContent>(windows, i);
    if (content->kind != kKindViewWindow && content->kind != kKindWalkView && content->kind != kKindLibraryWalkView &&
        content->ShowsObject(object) != 0)
      closing.push_back(content);
  }
  for (WindowContent* content : closing) {
    Window* window = RecordedWindow(content);
    ForgetContent(content);
    if (window != nullptr) WindowDestroy(window);
  }
}

void EditorDocument::Destroy() {
  TakeLayersBack(*this);
  delete viewMenu;
  viewMenu = nullptr;
  delete windowMenu;
  windowMenu = nullptr;
  ModelDocument::Destroy();
}

void EditorDocument::AttachToFrame(Document* frame) {
  ModelDocument::AttachToFrame(frame);
  if (frame == nullptr || frame->menus == nullptr) return;
  // A menu that cannot join stays with the document, which frees it.
  for (Menu* menu : {static_cast<Menu*>(viewMenu), static_cast<Menu*>(windowMenu)})
    if (menu != nullptr) static_cast<void>(frame->menus->ArrayAppend(&menu));
}

void EditorDocument::Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) {
  std::int16_t delivered = kind;
  const bool extentCode = code == kCodeEditDone || code == kCodeExtentChanged;
  if (kind == kNotifyModel && code == kCodeModelSetUp) {
    // A new model has no layers yet; what a failed read kept of a file keeps
    // the layers its objects stand on.
    KeepObjectsOnLayers();
    static_cast<void>(GrowModelExtent(modelRoot));  // grown or not, the windows hear of the set-up
  } else if (kind == kNotifyModel && code == kCodeModelRead) {
    // The traces read join the trace root; objects the file left without a
    // layer go onto the first.
    for (std::int32_t i = 0; i < ArrayCountOf(traces); ++i) {
      if (TraceItem* item = PointerAt<TraceItem>(traces.get(), i)) static_cast<void>(InsertTraceObject(*this, *item));
    }
    KeepObjectsOnLayers();
    static_cast<void>(GrowModelExtent(modelRoot));  // grown or not, the windows hear of the read
  } else if (kind == kNotifyModelChanging && code == kCodeModelRead) {
    ChangeState(kStateActivatedOtherKind);
    EmptyLayers(*this);
    // The last Duplicate's source goes with the model it was in.
    sharedObject = nullptr;
  } else if (kind == kNotifyWindowEdit && extentCode) {
    SetModified(1);
    // An edit that took the model further out refits the windows.
    if (GrowModelExtent(modelRoot) != 0) delivered = kNotifyModelView;
  } else if (kind == kNotifyModelView && extentCode) {
    static_cast<void>(GrowModelExtent(modelRoot));  // the windows refit whether it grew or not
  } else if (kind == kNotifyModelEdited || kind == kNotifyModelChanging || kind == kNotifyWindowEdit) {
    SetModified(1);
  }
  ModelDocument::Message(sender, delivered, code, extra);
}

Streamable* EditorDocument::CreatePane(WindowContent* requester, std::int16_t paneKind) {
  switch (paneKind) {
    case kSharedEmptyTools:
      if (const ViewRecord* tools = RecordOfKind(viewRecords, kKindToolsWindow); tools != nullptr && tools->window != nullptr)
        EmptyFloatingPalette(*tools->window);
      return nullptr;
    case kSharedSelection:
      return selection.get();
    case kSharedLayerList:
      EmptyLayers(*this);
      return layers.get();
    case kSharedViewIndexTable:
      return viewIndexTable != nullptr ? viewIndexTable.get() : NewArrayOf<std::int16_t>(kViewIndexGrowStep);
    default:
      return ModelDocument::CreatePane(requester, paneKind);
  }
}

void EditorDocument::KeepObjectsOnLayers() {
  if (ArrayCountOf(layers) == 0) {
    const ModelDefaultsPrefs* defaults = preferences != nullptr ? preferences->modelDefaults.get() : nullptr;
    GiveFirstLayer(*this, defaults != nullptr ? defaults->firstName.c_str() : kDefaultLayerName);
  }
  if (EditableObject* root = AsEditable(modelRoot))
    PlaceObjectsWithoutLayer(*root, PointerAt<LayerListItem>(layers.get(), 0));
}

std::int16_t EditorDocument::WritePicture(Stream& target, std::int16_t format) {
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    WindowContent* content = PointerAt<WindowContent>(windows, i);
    if (content != nullptr && content->kind == kKindWalkView) return content->Snapshot(target, format);
  }
  // The document itself has no picture.
  return activeView != nullptr && activeView != this ? activeView->Snapshot(target, format) : -1;
}

ModelRootHolder* EditorDocument::MakeRootHolder() { return new (std::nothrow) EditableRootHolder(this); }

PathObserver* EditorDocument::MakeObserver() { return new (std::nothrow) PlanViewObserver; }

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

std::int16_t MakeGlyphBitmap(Q_Offscreen& picture, std::uint8_t glyph) {
  const ScreenRect square{0, 0, kGlyphSide, kGlyphSide};
  if (OffscreenCreate(picture, square, kGlyphDepth, &kGlyphPaper, nullptr) != 0) return -1;
  picture.Lock();
  SetFont(kGlyphFont, kGlyphFontSize, 0);
  SetTextMode(kTextTransparent);
  DrawChar(static_cast<char>(glyph), {0, 0});
  // Inverted: the glyph white on black.
  SetPenPattern(kPatternSolid);
  SetTransferMode(kModeInvert);
  PaintRect(square);
  SetTransferMode(kModeCopy);
  SetTextMode(kTextOpaque);
  SetFont(0, kDefaultFontSize, 0);
  picture.Unlock();
  return 0;
}

GraphicsPort* DocumentMarkerPicture(const ModelDocument* document, std::int16_t index) {
  const auto* editor = dynamic_cast<const EditorDocument*>(document);
  if (editor == nullptr || index < 0 || index >= kMarkerPictureCount) return nullptr;
  return editor->markerPictures[index].get();
}

}  // namespace qc
