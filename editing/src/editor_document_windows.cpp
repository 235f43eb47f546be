// The editor document's windows: the factory, the frame windows of its
// contents, the floating Tools and Depth windows, the window events, full
// screen and the window layout.
#include <new>

#include "editing/editor_document.h"
#include "editor_document_parts.h"
#include "editing/window_factory.h"
#include "framework/document.h"
#include "framework/pane.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "model/undo/undo_group.h"
#include "w16/user.h"

namespace qc {

namespace {

// The windows of the contents.
constexpr ShortSize kContentWindowMinimum{100, 100};
constexpr ShortSize kContentWindowMaximum{32000, 32000};
constexpr ShortSize kContentWindowCollapse{430, 430};

// The floating windows are laid out on a screen at most this wide.
constexpr std::int16_t kFloatingScreenWidth = 640;
// The Tools window: a column along the left of the screen, its height down
// to 10 pixels above the screen's bottom.
constexpr std::int16_t kToolsLeft = 12;
constexpr std::int16_t kToolsTop = 34;
// Used as the least and the greatest width alike, so the Tools window can change in height but not
// in width.
constexpr std::int16_t kToolsWidth = 75;
constexpr std::int16_t kToolsBottomMargin = 10;
constexpr std::int16_t kToolsMinimumHeight = 305;
constexpr ShortSize kToolsCollapse{0, 430};
// The Depth window: a scroll bar's width and 20 pixels, left of the middle.
constexpr std::int16_t kDepthLeftOfMiddle = 10;
constexpr std::int16_t kDepthExtraWidth = 20;
constexpr std::int16_t kDepthTop = 64;
constexpr std::int16_t kDepthBottom = 264;
// Equals kDepthBottom - kDepthTop, 264 - 64 = 200, so the Depth window opens at its least height.
constexpr std::int16_t kDepthMinimumHeight = 200;
constexpr ShortSize kDepthCollapse{32000, 32000};

// A View window's kinds by view type; the layout numbers them Top, Bottom,
// Left, Right, Front, Back.
constexpr std::int16_t kFirstViewKind = 1;
// IsViewKind tests a plain range, so the six view types must stay consecutive numbers.
constexpr std::int16_t kLastViewKind = 6;
// Both sides open the same content kind: OpenWindow and FindDocumentWindow turn 7 and 8 into
// kKindSurfaceEditor before they go on.
constexpr std::int16_t kSurfaceSideKinds[] = {7, 8};

bool IsViewKind(std::int16_t kind) { return kind >= kFirstViewKind && kind <= kLastViewKind; }
bool IsSurfaceSideKind(std::int16_t kind) { return kind == kSurfaceSideKinds[0] || kind == kSurfaceSideKinds[1]; }
bool IsWalkKind(std::int16_t kind) { return kind == kKindWalkView || kind == kKindLibraryWalkView; }
bool IsEditorKind(std::int16_t kind) {
  return kind == kKindSurfaceEditor || kind == kKindTumbleEditor || kind == kKindLightingEditor;
}
// The content kinds whose windows have a record with the content.
bool IsContentKind(std::int16_t kind) {
  // WindowEvent casts a record's content on the strength of this test, so a kind may be added here
  // only if its records always carry a WindowContent.
  return kind == kKindViewWindow || IsEditorKind(kind) || IsWalkKind(kind);
}

// The window kind a layout entry reopens; 0 for the frame and numbers of no
// window.
std::int16_t KindOfLayoutEntry(std::int16_t number) {
  // The index is the layout number less kLayoutTopView, so the order here must follow the layout
  // numbers without a gap up to kLayoutDepth.
  constexpr std::int16_t kKinds[] = {kViewTop,  kViewBottom,  kViewLeft,        kViewRight,      kViewFront,
                                     kViewBack, kKindWalkView, kKindToolsWindow, kKindDepthWindow};
  return number >= kLayoutTopView && number <= kLayoutDepth ? kKinds[number - kLayoutTopView] : 0;
}

// The layout number of a View window's view type.
std::int16_t LayoutEntryOfView(std::int16_t viewType) {
  // Searches the table of KindOfLayoutEntry backwards, which keeps storing and reopening in step.
  // A type outside the six views gives 0, and StoreLayout skips such a window.
  for (std::int16_t number = kLayoutTopView; number <= kLayoutBackView; ++number)
    if (KindOfLayoutEntry(number) == viewType) return number;
  return 0;
}

// The screen the floating windows are laid out on.
ScreenRect FloatingScreen() {
  ScreenRect screen{};
  GetScreenRect(&screen);
  // Only the right edge moves: a screen from 0 to 1024 becomes 0 to 640, while its height stays
  // whole.
  if (screen.right - screen.left > kFloatingScreenWidth)
    screen.right = static_cast<std::int16_t>(screen.left + kFloatingScreenWidth);
  return screen;
}

// The content rectangle of a window on the screen with its top lowered by a
// caption's height: where a window opened next to it goes.
ScreenRect BelowCaptionOf(const Window& window) {
  // Left, right and bottom stay as they are, so the new rectangle is shorter by the caption. With
  // a caption of 20, a content area from 100 to 400 gives 120 to 400.
  ScreenRect rect{};
  WindowContentRectOnScreen(window, &rect);
  rect.top = static_cast<std::int16_t>(rect.top + CaptionHeight());
  return rect;
}

std::int16_t ContentViewIndex(const WindowContent& content) {
  const ViewGeometry* g = content.context != nullptr ? content.context->viewGeometry : nullptr;
  return g != nullptr ? ViewIndex(*g) : -1;
}

}  // namespace

// Opens a window by kind. The palettes are only moved and shown, walk views go to the base class,
// and view types and editors are built here: geometry, content, context and record first, then the
// frame window, then the entries in viewRecords and windows. Any failure up to those entries
// undoes what was made and leaves both lists as they were. The value argument matters only to the
// base class.
void EditorDocument::OpenWindow(const ScreenRect& rect, std::int16_t value, Fixed scale, void* subject,
                                std::int16_t windowKind) {
  const std::int16_t requested = IsSurfaceSideKind(windowKind) ? kKindSurfaceEditor : windowKind;
  // WindowForKind and FindDocumentWindow fall back on this rectangle, so it must be set before the
  // content asks for its window. It is kept even when the kind turns out to open nothing.
  lastFrameRect = rect;
  if (requested == kKindToolsWindow || requested == kKindDepthWindow) {
    if (Window* window = FloatingPaletteWindow(requested)) {
      MoveWindowClamped(*window, rect);
      WindowShow(*window);
    }
    return;
  }
  if (IsWalkKind(requested)) {
    ModelDocument::OpenWindow(rect, value, scale, subject, requested);
    return;
  }
  // View types 1 to 6 share one content kind, while requested keeps the type for SetViewType: a
  // request for 3 makes a kKindViewWindow content with view type 3.
  const std::int16_t contentKind = IsViewKind(requested) ? kKindViewWindow : requested;
  // The content kinds asked for directly (46 among them), 44, 45, 51 and
  // unknown kinds make no window.
  if (contentKind == kKindViewWindow ? !IsViewKind(requested) : !IsEditorKind(contentKind)) return;
  const WindowContentMaker maker = WindowContentMakerFor(contentKind);
  if (maker == nullptr || windows == nullptr || viewRecords == nullptr) return;
  ViewGeometryPtr geometry;
  if (contentKind == kKindViewWindow || contentKind == kKindSurfaceEditor) {
    // Only a View window draws an index from the shared table. A surface editor passes no table,
    // so it has none to give back.
    geometry = MakeViewGeometryTemplate(contentKind == kKindViewWindow ? viewIndexTable.get() : nullptr);
    if (geometry == nullptr) return;
  }
  // The View window's index goes back unless a window keeps it.
  const auto giveIndexBack = [&] {
    if (contentKind == kKindViewWindow && viewIndexTable != nullptr) FreeViewIndex(*viewIndexTable, ViewIndex(*geometry));
  };
  // An editor discards the undo group of the window it was opened from.
  if (contentKind != kKindViewWindow) static_cast<void>(BeginUndoGroup(kUndoEmpty));  // none without memory
  WindowContent* content = maker(modelRoot, subject);
  // The allocations are chained, so a null record stands for a failure of any of the three, and
  // one test covers them all. Whatever was made before the failure is released there.
  auto* context = content != nullptr ? new (std::nothrow) WindowContextBlock : nullptr;
  auto* record = context != nullptr ? new (std::nothrow) ViewRecord : nullptr;
  if (record == nullptr) {
    delete context;
    if (content != nullptr) content->Destroy();
    giveIndexBack();
    return;
  }
  // Once the content holds the context, this method no longer deletes it itself. Supervisor, kind,
  // context and view geometry are all in place before Init runs, so the content can rely on them
  // there.
  content->context = context;
  SetSupervisor(*content, this);
  WindowContentSetKind(*content, contentKind);
  FillWindowContext(*content);
  if (geometry != nullptr) {
    SetViewType(*geometry, requested);
    context->viewGeometry = geometry.get();
  }
  content->Init(owner);
  if (contentKind == kKindViewWindow || contentKind == kKindSurfaceEditor || contentKind == kKindTumbleEditor)
    content->SetWindowScale(FixedToDouble(scale), 0);
  content->ChangeState(kStateJustMade);
  InitViewRecord(*record, content, contentKind);
  // The content may get no window. It is then still recorded and listed, which is why later code
  // tests RecordedWindow for null.
  Window* window = content->WindowForKind(contentKind);
  if (window != nullptr) MoveWindowClamped(*window, rect);
  SetViewRecordWindow(*record, window);
  // The record goes in first. If the second append fails, the record is the last entry and must
  // come out again; if the first one failed, the last entry is another record, and the comparison
  // keeps it from being removed.
  if (viewRecords->ArrayAppend(&record) < 0 || windows->ArrayAppend(&content) < 0) {
    const std::int32_t last = viewRecords->ArrayCount() - 1;
    if (PointerAt<ViewRecord>(viewRecords, last) == record) static_cast<void>(viewRecords->ArrayRemoveAt(last));
    delete record;
    // As long as the context still points at the local template, that pointer is cleared before
    // the content is destroyed. The index is given back last, read from the template.
    if (context->viewGeometry == geometry.get()) context->viewGeometry = nullptr;
    content->Destroy();
    if (window != nullptr) WindowDestroy(window);
    giveIndexBack();
    return;
  }
  // Preferences and the set-up notice come only after both appends have succeeded, when the
  // content can be found through the document's lists.
  content->ApplyPreferences(preferences, 1);
  content->Notify(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  if (window != nullptr) {
    if (owner != nullptr) owner->WindowChanged(window, kEventActivated);
    WindowShow(*window);
  }
  // The drawing pane took over the template; one it did not take goes.
  if (context->viewGeometry == geometry.get()) context->viewGeometry = nullptr;
}

// Rebuilds the windows from the stored layout, and does nothing without one. The frame takes the
// rectangle of the first kLayoutFrame entry before any window opens; the second loop passes over
// frame entries because their kind is 0.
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

// Supplies the frame window for a content. Palette kinds lead to the one Tools or Depth window,
// views, walk views and editors get a new window on each call, and other kinds go to the base
// class. The rectangle is only a first placing where OpenWindow is the caller, since it moves the
// window afterwards.
Window* EditorDocument::WindowForKind(std::int16_t windowKind) {
  if (windowKind == kKindFloatingPalette) return FloatingPaletteWindow(kKindToolsWindow);
  if (windowKind == kKindDepthRulerWindow) return FloatingPaletteWindow(kKindDepthWindow);
  ScreenRect rect = lastFrameRect;
  if (IsEditorKind(windowKind)) {
    const WindowContent* front = PointerAt<WindowContent>(windows, 0);
    if (const Window* frontWindow = front != nullptr ? RecordedWindow(front) : nullptr) rect = BelowCaptionOf(*frontWindow);
  } else if (windowKind != kKindViewWindow && !IsWalkKind(windowKind)) {
    return ModelDocument::WindowForKind(windowKind);
  }
  if (owner == nullptr) return nullptr;
  auto* window = new (std::nothrow) Window;
  if (window == nullptr) return nullptr;
  // Closing destroys these windows, whereas the palettes are created with kCloseHides and can be
  // shown again.
  WindowCreate(*window, rect, title, kContentWindowMinimum, kContentWindowMaximum, kContentWindowCollapse,
               kDocumentWindowStyle, kCloseDestroys);
  DocumentAddWindow(*owner, window);
  return window;
}

// Returns the single window of a palette kind and creates it, not yet shown, when there is none.
// The record can outlast its window, as WindowEvent clears only the window pointer, so an existing
// record is given the new window instead of being added twice.
Window* EditorDocument::FloatingPaletteWindow(std::int16_t windowKind) {
  if (windowKind != kKindToolsWindow && windowKind != kKindDepthWindow) return nullptr;
  ViewRecord* record = RecordOfKind(viewRecords, windowKind);
  if (record != nullptr && record->window != nullptr) return record->window;
  if (owner == nullptr || viewRecords == nullptr) return nullptr;
  const ScreenRect screen = FloatingScreen();
  ScreenRect rect{};
  ShortSize minimum{};
  ShortSize maximum{};
  ShortSize collapse{};
  if (windowKind == kKindToolsWindow) {
    // On a screen 640 by 480 from the origin, bottom is 470, the rectangle runs from 12, 34 to 87,
    // 470, and the greatest height is 470 - 34 = 436.
    const auto bottom = static_cast<std::int16_t>(screen.bottom - kToolsBottomMargin);
    rect = {kToolsLeft, kToolsTop, static_cast<std::int16_t>(kToolsLeft + kToolsWidth), bottom};
    minimum = {kToolsWidth, kToolsMinimumHeight};
    maximum = {kToolsWidth, static_cast<std::int16_t>(bottom - kToolsTop)};
    collapse = kToolsCollapse;
  } else {
    const auto width = static_cast<std::int16_t>(ScrollThumbSize() + kDepthExtraWidth);
    // A width of 640 puts the left edge at 640 / 2 - 10 = 310. With a thumb size of 16 the window
    // is 36 wide and ends at 346.
    const auto left = static_cast<std::int16_t>((screen.right - screen.left) / 2 - kDepthLeftOfMiddle);
    rect = {left, kDepthTop, static_cast<std::int16_t>(left + width), kDepthBottom};
    minimum = {width, kDepthMinimumHeight};
    maximum = {width, static_cast<std::int16_t>(screen.bottom - screen.top)};
    collapse = kDepthCollapse;
  }
  auto* window = new (std::nothrow) Window;
  if (window == nullptr) return nullptr;
  WindowCreate(*window, rect, "", minimum, maximum, collapse, kPaletteStyle, kCloseHides);
  if (record == nullptr) {
    record = new (std::nothrow) ViewRecord;
    // A palette record has no content, so code that walks viewRecords must check the kind before
    // it uses the content.
    if (record != nullptr) InitViewRecord(*record, nullptr, windowKind);
    if (record == nullptr || viewRecords->ArrayAppend(&record) < 0) {
      delete record;
      WindowDestroy(window);
      return nullptr;
    }
  }
  // Record and frame learn of the window only here, after the last step that can fail, so the
  // failure path can destroy it without leaving a pointer behind.
  SetViewRecordWindow(*record, window);
  DocumentAddWindow(*owner, window);
  return window;
}

// Returns one bit for each recorded window that is visible now; one that exists but is hidden
// counts as not shown. SetFullScreen keeps the result to restore the palettes, and StoreLayout
// uses it to choose which of them to store.
std::uint16_t EditorDocument::VisiblePalettes() const {
  std::uint16_t bits = 0;
  for (std::int32_t i = 0; i < ArrayCountOf(viewRecords); ++i) {
    const ViewRecord* record = PointerAt<ViewRecord>(viewRecords, i);
    if (record->window == nullptr || !WindowIsVisible(*record->window)) continue;
    if (record->kind == kKindToolsWindow) bits |= kPaletteToolsShown;
    if (record->kind == kKindDepthWindow) bits |= kPaletteDepthShown;
    if (record->kind == kKindModelDocument) bits |= kPaletteDocumentShown;
  }
  return bits;
}

// Acts only when the visibility has to change. Asking for the window creates a missing one, even
// for a hide, so ToggleFloatingWindows checks for an existing window first.
void EditorDocument::ToggleDocumentWindow(std::int16_t windowKind, std::int16_t how) {
  Window* window = FloatingPaletteWindow(windowKind);
  if (window == nullptr) return;
  if (how == kToggleShow && !WindowIsVisible(*window)) WindowShow(*window);
  else if (how == kToggleHide && WindowIsVisible(*window)) WindowHide(*window);
}

// The window stays in its record, hidden and without panes, and can be shown again later.
void EditorDocument::PutAwayFloatingWindow(std::int16_t windowKind) {
  const ViewRecord* record = RecordOfKind(viewRecords, windowKind);
  if (record == nullptr || record->window == nullptr) return;
  WindowHide(*record->window);
  EmptyFloatingPalette(*record->window);
}

// The index is read from the content's context, so it must be freed before CloseContent. Callers
// that still need the frame window fetch it with RecordedWindow beforehand.
void EditorDocument::ForgetContent(WindowContent* content) {
  if (content->kind == kKindViewWindow && viewIndexTable != nullptr)
    FreeViewIndex(*viewIndexTable, ContentViewIndex(*content));
  CloseContent(content);
}

// Handles an event of a frame window, or of the frame itself when window is null. The answer is
// the record's kind when a content window becomes active, kKindModelDocument for the frame or once
// the last content has closed, and -1 otherwise.
std::int16_t EditorDocument::WindowEvent(Window* window, std::int16_t event) {
  if (window == nullptr) {
    // The frame is closing: its windows are about to be destroyed with the
    // panes they hold.
    if (event == kEventClosed) {
      windowsGoing_ = true;
      PutAwayFloatingWindow(kKindToolsWindow);
      PutAwayFloatingWindow(kKindDepthWindow);
    }
    return kKindModelDocument;
  }
  ViewRecord* record = nullptr;
  for (std::int32_t i = 0; i < ArrayCountOf(viewRecords) && record == nullptr; ++i)
    if (PointerAt<ViewRecord>(viewRecords, i)->window == window) record = PointerAt<ViewRecord>(viewRecords, i);
  if (record == nullptr) return -1;
  // Copied because the kind is needed again after ForgetContent, when the record may no longer be
  // there.
  const std::int16_t recordKind = record->kind;
  if (recordKind == kKindToolsWindow || recordKind == kKindDepthWindow) {
    if (event == kEventClosed) {
      EmptyFloatingPalette(*window);
      // The record stays without a window, and FloatingPaletteWindow fills it again at the next
      // request.
      SetViewRecordWindow(*record, nullptr);
    }
    return -1;
  }
  if (!IsContentKind(recordKind)) return -1;
  auto* content = static_cast<WindowContent*>(record->content);  // a content kind's record holds its content
  if (event == kEventActivated || event == kEventShownActive) {
    // A window that comes to the front as the one before it is destroyed
    // would put its palettes back into the Tools window, which is destroyed
    // with every pane it holds.
    if (windowsGoing_) return -1;
    // Compares with the view active until now, so activeView may change only afterwards. Going
    // from one View window to another gives kStateActivatedSameKind; going from a View window to a
    // walk view gives kStateActivatedOtherKind.
    if (content == activeView) content->ChangeState(kStateActivatedAgain);
    else if (activeView != nullptr && activeView->kind == content->kind) content->ChangeState(kStateActivatedSameKind);
    else content->ChangeState(kStateActivatedOtherKind);
    // Keeps windows ordered front first. FindDocumentWindow, WindowForKind and StoreLayout take
    // entry 0 as the front window.
    BringContentToFront(content);
    activeView = content;
    return recordKind;
  }
  if (event == kEventDeactivated) {
    content->ChangeState(kStateDeactivated);
    return -1;
  }
  if (event != kEventClosed) return -1;
  ForgetContent(content);
  if (recordKind == kKindViewWindow) {
    // The Depth window serves View windows: the first one left in the list, the one nearest the
    // front, takes the depth ruler over, and without any the palette is put away.
    WindowContent* viewWindow = nullptr;
    for (std::int32_t i = 0; i < ArrayCountOf(windows) && viewWindow == nullptr; ++i)
      if (PointerAt<WindowContent>(windows, i)->kind == kKindViewWindow) viewWindow = PointerAt<WindowContent>(windows, i);
    if (viewWindow == nullptr) PutAwayFloatingWindow(kKindDepthWindow);
    else if (const DepthRulerHandOver handOver = TheDepthRulerHandOver()) handOver(*viewWindow);
  }
  if (ArrayCountOf(windows) > 0) return -1;
  // The palette panes go back with the last window, so that the next window
  // puts them in again.
  PutAwayFloatingWindow(kKindToolsWindow);
  return kKindModelDocument;
}

void EditorDocument::CloseAllWindows() {
  // Entry 0 is taken each time, so the loop ends only because ForgetContent removes the content
  // from windows.
  while (ArrayCountOf(windows) > 0) {
    WindowContent* content = PointerAt<WindowContent>(windows, 0);
    Window* window = RecordedWindow(content);
    // Forgotten first, so that the window's close event finds no record.
    ForgetContent(content);
    if (window != nullptr) WindowDestroy(window);
  }
  // The document stands in as its own active view, so no later comparison in WindowEvent reads a
  // content that is gone.
  activeView = this;
  PutAwayFloatingWindow(kKindDepthWindow);
  PutAwayFloatingWindow(kKindToolsWindow);
}

// Brings the first window that already shows the object to the front, or opens one if there is
// none. A null object means the whole model.
void EditorDocument::FindDocumentWindow(ModelObject* object, Fixed scale, void* subject, std::int16_t windowKind) {
  ModelObject* shown = object != nullptr ? object : modelRoot;
  const std::int16_t contentKind = IsSurfaceSideKind(windowKind) ? kKindSurfaceEditor : windowKind;
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    WindowContent* content = PointerAt<WindowContent>(windows, i);
    if (content->kind != contentKind || content->ShowsObject(shown) == 0) continue;
    // Surface editors on the same object may differ in what they edit, so the subject must match
    // too.
    if (contentKind == kKindSurfaceEditor && content->EditedSubject() != subject) continue;
    // A matching content without a window still ends the search, and no second one is opened.
    if (Window* window = RecordedWindow(content)) BringWindowToFront(*window);
    return;
  }
  const WindowContent* front = PointerAt<WindowContent>(windows, 0);
  const Window* frontWindow = front != nullptr ? RecordedWindow(front) : nullptr;
  // A new window goes just below the caption of the front one, or to the last rectangle used when
  // no window is there to go by.
  const ScreenRect rect = frontWindow != nullptr ? BelowCaptionOf(*frontWindow) : lastFrameRect;
  if (contentKind == kKindSurfaceEditor) OpenWindow(rect, 0, scale, subject, windowKind);
  else OpenWindow(rect, 0, scale, shown, windowKind);
}

// Answers with the present state, changing nothing, if that state is already the wanted one or the
// content has no window.
std::int32_t EditorDocument::SetFullScreen(WindowContent& content, std::int16_t on) {
  const std::uint8_t wanted = on != 0 ? 1 : 0;
  if (wanted == fullScreen || RecordedWindow(&content) == nullptr) return fullScreen;
  if (wanted != 0) {
    // Read before the palettes are hidden, or the set would always be empty. If only Tools was
    // visible, coming back shows Tools and leaves Depth hidden.
    palettesBeforeFullScreen = VisiblePalettes();
    ToggleFloatingWindows(0);
  }
  const std::int32_t answer = ModelDocument::SetFullScreen(content, on);
  // Shown once the pop-up is gone, which kept every other window disabled.
  if (wanted == 0) ToggleFloatingWindows(palettesBeforeFullScreen);
  return answer;
}

// Shows the palettes whose bits are set and hides the others, so 0 hides both. A palette without a
// window is passed over, because ToggleDocumentWindow would create it.
void EditorDocument::ToggleFloatingWindows(std::uint16_t shown) {
  constexpr struct {
    std::int16_t kind;
    std::uint16_t bit;
  } kFloating[] = {{kKindToolsWindow, kPaletteToolsShown}, {kKindDepthWindow, kPaletteDepthShown}};
  for (const auto& floating : kFloating) {
    const ViewRecord* record = RecordOfKind(viewRecords, floating.kind);
    if (record == nullptr || record->window == nullptr) continue;
    ToggleDocumentWindow(floating.kind, (shown & floating.bit) != 0 ? kToggleShow : kToggleHide);
  }
}

// Replaces the stored layout with the present one: visible palettes, the frame, then View and walk
// windows. Editors are not stored. With no content window open the default layout is written
// instead.
void EditorDocument::StoreLayout(PreferenceSet* set) {
  WindowLayoutPrefs* layout = set != nullptr ? set->windowLayout.get() : nullptr;
  if (layout == nullptr || owner == nullptr) return;
  ClearWindowLayout(*layout);
  if (ArrayCountOf(windows) == 0) {
    DefaultWindowLayout(*layout);
    return;
  }
  // Full screen hides the palettes, so the set remembered on entering it is stored in place of
  // what is visible now.
  const std::uint16_t palettes = fullScreen != 0 ? palettesBeforeFullScreen : VisiblePalettes();
  constexpr struct {
    std::int16_t kind;
    std::uint16_t bit;
    std::int16_t number;
  } kFloating[] = {{kKindToolsWindow, kPaletteToolsShown, kLayoutTools},
                   {kKindDepthWindow, kPaletteDepthShown, kLayoutDepth}};
  for (const auto& floating : kFloating) {
    const ViewRecord* record = RecordOfKind(viewRecords, floating.kind);
    if (record == nullptr || record->window == nullptr || (palettes & floating.bit) == 0) continue;
    ScreenRect rect{};
    WindowContentRectOnScreen(*record->window, &rect);
    AddWindowLayoutEntry(*layout, rect, FixedOne, 0, floating.number);
  }
  ScreenRect frame{};
  DocumentFrameRect(&frame, *owner);
  AddWindowLayoutEntry(*layout, frame, FixedOne, 0, kLayoutFrame);
  // Front first: reopening opens the first entry last.
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    const WindowContent* content = PointerAt<WindowContent>(windows, i);
    const Window* window = RecordedWindow(content);
    if (window == nullptr) continue;
    ScreenRect rect{};
    if (content->kind == kKindViewWindow) {
      const ViewGeometry* g = content->context != nullptr ? content->context->viewGeometry : nullptr;
      const std::int16_t number = g != nullptr ? LayoutEntryOfView(ViewType(*g)) : 0;
      if (number == 0) continue;
      WindowContentRectOnScreen(*window, &rect);
      AddWindowLayoutEntry(*layout, rect, ViewScale(*g), 0, number);
      continue;
    }
    if (!IsWalkKind(content->kind)) continue;
    if (fullScreen != 0) {
      // The rectangle kept for coming back lies in the frame's client area;
      // reopening places windows on the screen.
      w16::POINT origin{normalRect.left, normalRect.top};
      // Only the corner is converted, and the size is added to it. If the client area starts at
      // 100, 80 on the screen, a kept rectangle from 10, 20 to 210, 170 becomes 110, 100 to 310,
      // 250.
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

}  // namespace qc
