#include "editing/editor_document.h"

#include <new>

#include "editing/plan_view_observer.h"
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
// The document's ChangeState after a read or a new set-up.
constexpr std::int16_t kReopenLayout = 1;

// The windows of the view kinds.
constexpr ShortSize kViewWindowMinimum{100, 100};
constexpr ShortSize kViewWindowMaximum{32000, 32000};
constexpr ShortSize kViewWindowCollapse{430, 430};

// The Tools window: a column along the left of the screen (at most 640
// pixels wide), its height down to 10 pixels above the screen's bottom.
constexpr std::int16_t kToolsLeft = 12;
constexpr std::int16_t kToolsTop = 34;
constexpr std::int16_t kToolsWidth = 75;
constexpr std::int16_t kToolsBottomMargin = 10;
constexpr std::int16_t kToolsMinimumHeight = 305;
constexpr ShortSize kToolsCollapse{0, 430};

// The glyph pictures: 16 x 16 in the program font at size 16, on white.
constexpr std::int16_t kGlyphSide = 16;
constexpr std::int16_t kGlyphDepth = 1;
constexpr std::int16_t kGlyphFont = 125;
constexpr std::int16_t kGlyphFontSize = 16;
constexpr RGBColor kGlyphPaper{0xFFFF, 0xFFFF, 0xFFFF};
constexpr std::int16_t kTextOpaque = 4;
constexpr std::int16_t kDefaultFontSize = 12;
constexpr std::uint8_t kMarkerGlyphs[kMarkerPictureCount] = {kMarkerGlyphAlongZ, kMarkerGlyphSide};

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

bool IsViewWindowKind(std::int16_t kind) {
  return kind == kKindViewWindow || kind == kKindWalkView || kind == kKindLibraryWalkView;
}

ViewRecord* ToolsRecord(const DynamicArray* records) {
  for (std::int32_t i = 0; i < ArrayCountOf(records); ++i) {
    auto* record = PointerAt<ViewRecord>(records, i);
    if (record->kind == kKindToolsWindow) return record;
  }
  return nullptr;
}

// The palette panes belong to the document, not to the window that shows
// them: they leave it without being destroyed.
void EmptyFloatingPalette(Window& window) {
  while (WindowPaneCount(window) > 0) RemovePane(window, WindowPaneAt(window, WindowPaneCount(window) - 1));
}

// The window kind a layout entry reopens; 0 for the frame and numbers of no
// window. The View windows' entries run Top, Bottom, Left, Right, Front,
// Back; their kinds Top, Bottom, Front, Back, Right, Left.
std::int16_t KindOfLayoutEntry(std::int16_t number) {
  constexpr std::int16_t kKinds[] = {1, 2, 6, 5, 3, 4, kKindWalkView, kKindToolsWindow, kKindDepthWindow};
  return number >= kLayoutTopView && number <= kLayoutDepth ? kKinds[number - kLayoutTopView] : 0;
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
  ModelDocument::Init(frame);
  // No undo record of another model may outlive it.
  static_cast<void>(BeginUndoGroup(kUndoEmpty));  // without memory there is no group at all
}

void EditorDocument::ChangeState(std::int16_t how) {
  ModelDocument::ChangeState(how);
  if (how == kReopenLayout) SetUpWindows();
  if (how != kStateActivatedOtherKind) return;
  while (ArrayCountOf(windows) > 0) {
    WindowContent* content = PointerAt<WindowContent>(windows, 0);
    Window* window = RecordedWindow(content);
    // Forgotten first, so that the window's close event finds no record.
    CloseContent(content);
    if (window != nullptr) WindowDestroy(window);
  }
  activeView = this;
  PutAwayToolsWindow();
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
    // A new model has no layers yet; what a failed read kept of a file keeps
    // the layers its objects stand on.
    KeepObjectsOnLayers();
  } else if (kind == kNotifyModel && code == kCodeModelRead) {
    // The traces read join the trace root; objects the file left without a
    // layer go onto the first.
    for (std::int32_t i = 0; i < ArrayCountOf(traces); ++i) {
      if (TraceItem* item = PointerAt<TraceItem>(traces.get(), i)) static_cast<void>(InsertTraceObject(*this, *item));
    }
    KeepObjectsOnLayers();
  } else if (kind == kNotifyModelChanging && code == kCodeModelRead) {
    ChangeState(kStateActivatedOtherKind);
    EmptyLayers(*this);
  } else if (kind == kNotifyModelEdited || kind == kNotifyModelChanging || kind == kNotifyWindowEdit) {
    SetModified(1);
  }
  ModelDocument::Message(sender, kind, code, extra);
}

void EditorDocument::KeepObjectsOnLayers() {
  if (ArrayCountOf(layers) == 0) GiveFirstLayer(*this);
  if (EditableObject* root = AsEditable(modelRoot))
    PlaceObjectsWithoutLayer(*root, PointerAt<LayerListItem>(layers.get(), 0));
}

void EditorDocument::OpenWindow(const ScreenRect& rect, std::int16_t value, Fixed scale, void* subject,
                                std::int16_t kind) {
  lastFrameRect = rect;
  // The walk views are the only windows there are yet.
  if (kind == kKindWalkView || kind == kKindLibraryWalkView) ModelDocument::OpenWindow(rect, value, scale, subject, kind);
}

void EditorDocument::SetUpWindows() {
  const WindowLayoutPrefs* layout = preferences != nullptr ? preferences->windowLayout.get() : nullptr;
  if (layout == nullptr) return;
  const auto& entries = layout->entries;
  for (const auto& entry : entries) {
    if (entry->number != kLayoutFrame) continue;
    if (owner != nullptr) DocumentSetFrameRect(*owner, entry->rect);
    break;
  }
  // From the last to the first, so that the first entry's window ends in
  // front.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (const std::int16_t windowKind = KindOfLayoutEntry((*entry)->number); windowKind != 0)
      OpenWindow((*entry)->rect, (*entry)->position[0], (*entry)->zoom, modelRoot, windowKind);
  }
}

Window* EditorDocument::WindowForKind(std::int16_t windowKind) {
  if (windowKind == kKindFloatingPalette) return FloatingPaletteWindow();
  if (!IsViewWindowKind(windowKind)) return ModelDocument::WindowForKind(windowKind);
  if (owner == nullptr) return nullptr;
  auto* window = new (std::nothrow) Window;
  if (window == nullptr) return nullptr;
  WindowCreate(*window, lastFrameRect, title, kViewWindowMinimum, kViewWindowMaximum, kViewWindowCollapse,
               kDocumentWindowStyle, kCloseDestroys);
  DocumentAddWindow(*owner, window);
  return window;
}

Window* EditorDocument::FloatingPaletteWindow() {
  if (ViewRecord* record = ToolsRecord(viewRecords); record != nullptr && record->window != nullptr)
    return record->window;
  if (owner == nullptr || viewRecords == nullptr) return nullptr;
  ScreenRect screen{};
  ScreenRectLimited(&screen);
  const auto bottom = static_cast<std::int16_t>(screen.bottom - kToolsBottomMargin);
  const ScreenRect rect{kToolsLeft, kToolsTop, static_cast<std::int16_t>(kToolsLeft + kToolsWidth), bottom};
  auto* window = new (std::nothrow) Window;
  if (window == nullptr) return nullptr;
  WindowCreate(*window, rect, "", ShortSize{kToolsWidth, kToolsMinimumHeight},
               ShortSize{kToolsWidth, static_cast<std::int16_t>(bottom - kToolsTop)}, kToolsCollapse, kPaletteStyle,
               kCloseHides);
  if (ViewRecord* record = ToolsRecord(viewRecords)) {
    record->window = window;
  } else {
    auto* made = new (std::nothrow) ViewRecord;
    if (made != nullptr) {
      InitViewRecord(*made, nullptr, kKindToolsWindow);
      SetViewRecordWindow(*made, window);
    }
    if (made == nullptr || viewRecords->ArrayAppend(&made) < 0) {
      delete made;
      WindowDestroy(window);
      return nullptr;
    }
  }
  DocumentAddWindow(*owner, window);
  return window;
}

std::uint16_t EditorDocument::VisiblePalettes() const {
  const ViewRecord* tools = ToolsRecord(viewRecords);
  return tools != nullptr && tools->window != nullptr && WindowIsVisible(*tools->window) ? kPaletteToolsShown : 0;
}

void EditorDocument::PutAwayToolsWindow() {
  const ViewRecord* tools = ToolsRecord(viewRecords);
  if (tools == nullptr || tools->window == nullptr) return;
  WindowHide(*tools->window);
  EmptyFloatingPalette(*tools->window);
}

std::int16_t EditorDocument::WindowEvent(Window* window, std::int16_t event) {
  if (window == nullptr) {
    // The frame is closing: its windows are about to be destroyed with the
    // panes they hold.
    if (event == kEventClosed) PutAwayToolsWindow();
    return kKindModelDocument;
  }
  if (ViewRecord* tools = ToolsRecord(viewRecords); tools != nullptr && tools->window == window) {
    if (event == kEventClosed) {
      EmptyFloatingPalette(*window);
      tools->window = nullptr;
    }
    return -1;
  }
  const std::int16_t answer = ModelDocument::WindowEvent(window, event);
  // The palette panes go back with the last window, so that the next window
  // puts them in again.
  if (event == kEventClosed && ArrayCountOf(windows) == 0) PutAwayToolsWindow();
  return answer;
}

std::int16_t EditorDocument::WritePicture(Stream& target, std::int16_t format) {
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    WindowContent* content = PointerAt<WindowContent>(windows, i);
    if (content != nullptr && content->kind == kKindWalkView) return content->Snapshot(target, format);
  }
  // The document itself has no picture.
  return activeView != nullptr && activeView != this ? activeView->Snapshot(target, format) : -1;
}

std::int32_t EditorDocument::SetFullScreen(WindowContent& content, std::int16_t on) {
  const std::uint8_t wanted = on != 0 ? 1 : 0;
  if (wanted == fullScreen || RecordedWindow(&content) == nullptr) return fullScreen;
  const ViewRecord* tools = ToolsRecord(viewRecords);
  Window* palette = tools != nullptr ? tools->window : nullptr;
  if (wanted != 0) {
    palettesBeforeFullScreen = VisiblePalettes();
    if (palette != nullptr) WindowHide(*palette);
  }
  const std::int32_t answer = ModelDocument::SetFullScreen(content, on);
  // Shown once the pop-up is gone, which kept every other window disabled.
  if (wanted == 0 && palette != nullptr && (palettesBeforeFullScreen & kPaletteToolsShown) != 0) WindowShow(*palette);
  return answer;
}

void EditorDocument::StoreLayout(PreferenceSet* set) {
  WindowLayoutPrefs* layout = set != nullptr ? set->windowLayout.get() : nullptr;
  if (layout == nullptr || owner == nullptr) return;
  ClearWindowLayout(*layout);
  if (ArrayCountOf(windows) == 0) {
    DefaultWindowLayout(*layout);
    return;
  }
  const ViewRecord* tools = ToolsRecord(viewRecords);
  const std::uint16_t palettes = fullScreen != 0 ? palettesBeforeFullScreen : VisiblePalettes();
  if (tools != nullptr && tools->window != nullptr && (palettes & kPaletteToolsShown) != 0) {
    ScreenRect rect{};
    WindowContentRectOnScreen(*tools->window, &rect);
    AddWindowLayoutEntry(*layout, rect, FixedOne, 0, kLayoutTools);
  }
  ScreenRect frame{};
  DocumentFrameRect(&frame, *owner);
  AddWindowLayoutEntry(*layout, frame, FixedOne, 0, kLayoutFrame);
  // The window opened last is in front; reopening opens the first entry
  // last.
  for (std::int32_t i = ArrayCountOf(windows) - 1; i >= 0; --i) {
    const WindowContent* content = PointerAt<WindowContent>(windows, i);
    const bool walk = content != nullptr && (content->kind == kKindWalkView || content->kind == kKindLibraryWalkView);
    const Window* window = walk ? RecordedWindow(content) : nullptr;
    if (window == nullptr) continue;
    ScreenRect rect{};
    if (fullScreen != 0) {
      // The rectangle kept for coming back lies in the frame's client area;
      // reopening places windows on the screen.
      w16::POINT origin{normalRect.left, normalRect.top};
      w16::ClientToScreen(owner->mdiClient, &origin);
      rect = {static_cast<std::int16_t>(origin.x), static_cast<std::int16_t>(origin.y),
              static_cast<std::int16_t>(origin.x + normalRect.right - normalRect.left),
              static_cast<std::int16_t>(origin.y + normalRect.bottom - normalRect.top)};
    } else {
      WindowContentRectOnScreen(*window, &rect);
    }
    AddWindowLayoutEntry(*layout, rect, FixedOne, 0, kLayoutWalk);
  }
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
