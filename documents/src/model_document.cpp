/*
 * Builds the objects a model document shares with its windows (preferences, model root, walk
 * observer, texture table), passes changes on to those windows, and tears it all down again. Two
 * lists carry the work: windows holds the contents that notifications, scaling, preferences and
 * titles are sent to, while viewRecords ties a kind to its content or shared pane and to the frame
 * window. OpenWindow adds to both lists, and CloseContent takes out of both before the content
 * ends. Init comes before all else; an object it could not make stays null, and the methods test
 * for that.
 */
#include "documents/model_document.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "framework/document.h"
#include "framework/offscreen.h"
#include "framework/pane.h"
#include "framework/screen_devices.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "geometry/scale_factor.h"
#include "model/lights/light_list.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/records/preference_set.h"
#include "model/textures/texture_entry.h"
#include "model/undo/undo_group.h"
#include "render/path_observer.h"

namespace qc {

namespace {

constexpr std::int32_t kListGrowStep = 4;
constexpr std::uint16_t kOpaque = 0xFFFF;
// The units a model read without any gets: inches.
constexpr double kDefaultMetresPerUnit = 0.0254;
// The same value as kStateJustMade, handed to ChangeState once a new walk window has its context
// filled.
constexpr std::int16_t kWalkWindowOpenState = 3;

// Floating palettes: over the middle two thirds of the screen (at most
// 640 x 480), with the window layer's sizes.
constexpr ShortSize kPaletteMinimum{50, 50};
constexpr ShortSize kPaletteMaximum{32000, 32000};
constexpr ShortSize kPaletteCollapse{430, 430};
constexpr std::uint16_t kFloatingPaletteStyle = 0x807;

// The full-screen pop-up and the child window it turns back into; neither
// limits its size.
constexpr std::uint16_t kFullScreenStyle = kWindowAlert | kWindowVariant0;
// Serves as both the minimum and the collapse size in SetFullScreen.
constexpr ShortSize kFullScreenNoLimit{0, 0};
constexpr ShortSize kFullScreenMaximum{32000, 32000};

// The static sits inside the function so that it exists at the first call, even one made while
// other static objects are being set up. The reference lets SetWalkWindowMaker assign through it.
WalkWindowMaker& TheWalkWindowMaker() {
  static WalkWindowMaker maker = nullptr;
  return maker;
}

// The list holds pointers, so the record can be changed in place. Callers use the result without a
// null check: no empty slot may enter viewRecords, and the index must be in range.
ViewRecord* RecordAt(const DynamicArray* records, std::int32_t i) { return PointerAt<ViewRecord>(records, i); }

// The loop ends only because the count falls with each entry destroyed; an entry that stayed in
// the table would keep it running.
void DestroyTextureTable(TextureTable* table) {
  if (table == nullptr) return;
  // Each entry leaves the table as it goes.
  while (table->ArrayCount() > 0) DestroyTextureEntry(TextureAt(*table, table->ArrayCount() - 1));
  delete table;
}

bool IsWalkKind(std::int16_t kind) { return kind == kKindWalkView || kind == kKindLibraryWalkView; }

// Message uses this where the root has no units or has just had them cleared. ApplyPreferences
// converts by itself, since it must first ask the windows about the ratio between old and new
// units.
void ApplyUnits(ModelObject& root, double metresPerUnit) {
  ScaleFactor units;
  SetScaleFactor(units, metresPerUnit);
  ConvertObjectUnits(root, units);
}

// The Fixed position scaled, kept within the observer's 16-bit range.
Fixed ScaledCoordinate(Fixed v, double ratio) {
  // Clamped while still a double, before the conversion to Fixed could overflow: 20000 at a ratio
  // of 2 gives 40000 and is held at 32767.
  const double scaled = FixedToDouble(v) * ratio;
  return FixedFromDouble(std::clamp(scaled, static_cast<double>(INT16_MIN), static_cast<double>(INT16_MAX)));
}

}  // namespace

// Until a maker is set, MakeWalkWindow answers none and OpenWindow returns without opening
// anything.
void SetWalkWindowMaker(WalkWindowMaker maker) { TheWalkWindowMaker() = maker; }


// The order matters: the preferences give the root its sky colour, the root holder is what the
// observer is initialised with, and the context block copies the root and observer pointers. The
// set-up message comes last because it uses all of them. There is no result; a failed step shows
// as a null member.
void ModelDocument::Init(Document* newOwner) {
  WindowContent::Init(newOwner);
  modified = 0;
  preferences = new (std::nothrow) PreferenceSet;
  // A set that could not be made whole is dropped, because later code tests only the pointer and
  // then reads its units, lighting and navigation parts unchecked.
  if (preferences != nullptr && MakePreferenceSet(*preferences) != 0) {
    delete preferences;
    preferences = nullptr;
  }
  // A missing defaults file keeps the built-in defaults.
  if (preferences != nullptr) static_cast<void>(LoadSaveDefaultsFile(*preferences, kDefaultsLoad));
  rootHolder = MakeRootHolder();
  // The root belongs to the holder, and modelRoot only borrows it. When the holder fails to
  // initialise it is kept, but modelRoot stays null.
  if (rootHolder != nullptr && rootHolder->InitModelRootHolder() == 0) modelRoot = rootHolder->Root();
  if (modelRoot != nullptr && preferences != nullptr)
    SetObjectColor(*modelRoot, preferences->lighting->skyColor, kOpaque, kObjectBothSides);
  windows = NewArrayOf<WindowContent*>(kListGrowStep);
  viewRecords = NewArrayOf<ViewRecord*>(kListGrowStep);
  textureTable = new (std::nothrow) TextureTable;
  if (textureTable != nullptr) TextureTableSetOwner(*textureTable, 0);
  // The document stands in as the active view while no window is active. CloseContent returns to
  // this when the active window goes.
  activeView = this;
  fullScreen = 0;
  kind = kKindModelDocument;
  // CreatePane makes the observer but does not store it; this assignment does, and from then on
  // each request gets the same one.
  walkObserver = dynamic_cast<PathObserver*>(CreatePane(this, kSharedWalkObserver));
  if (context == nullptr) context = new (std::nothrow) WindowContextBlock;
  FillWindowContext(*this);
  SetSupervisor(*this, this);
  // Forced, so that parts still in the defaults state are applied too.
  if (preferences != nullptr) ApplyPreferences(preferences, 1);
  Message(nullptr, kNotifyModel, kCodeModelSetUp, 0);
}

// Contents go first, while the model, observer and preferences they may use still exist. They are
// destroyed directly and not through CloseContent, which would shift the list under the loop.
void ModelDocument::Destroy() {
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    if (WindowContent* content = PointerAt<WindowContent>(windows, i)) content->Destroy();
  }
  DestroyViewRecords(viewRecords);
  DestroyArray(windows);
  DestroyArray(viewRecords);
  // No undo record outlives the objects it names; the model goes before the
  // texture entries its objects point at, and the observer before the model
  // it stands in.
  static_cast<void>(BeginUndoGroup(kUndoEmpty));  // without memory there is no group at all
  if (walkObserver != nullptr) walkObserver->CleanupObserver();
  walkObserver = nullptr;
  delete rootHolder;
  rootHolder = nullptr;
  modelRoot = nullptr;
  DestroyTextureTable(textureTable);
  textureTable = nullptr;
  delete preferences;
  preferences = nullptr;
  // Frees the document itself, so no member may be touched after this call.
  WindowContent::Destroy();
}

// The base forwards this call to the supervisor. OpenWindow makes the document the supervisor of
// its windows, so their calls end here and set one shared flag.
void ModelDocument::SetModified(std::int16_t value) { modified = value; }

// Answers from three sources in turn: the walk observer, an object already recorded under the
// kind, and last the requester, whose new object is recorded. Two windows asking for the same kind
// thus share what the first one made.
Streamable* ModelDocument::CreatePane(WindowContent* requester, std::int16_t paneKind) {
  if (paneKind == kSharedWalkObserver) {
    if (walkObserver != nullptr) return walkObserver;
    PathObserver* observer = MakeObserver();
    if (observer != nullptr && observer->InitObserver(rootHolder) != 0) {
      observer->CleanupObserver();
      observer = nullptr;
    }
    // Reached with null when making or initialising failed; the caller then gets none.
    if (observer != nullptr) SetObserverDocument(*observer, this);
    return observer;
  }
  for (std::int32_t i = 0; i < ArrayCountOf(viewRecords); ++i) {
    ViewRecord* record = RecordAt(viewRecords, i);
    if (record->kind == paneKind && record->content != nullptr) return record->content;
  }
  // The document asking itself would call this method again without end, so for its own requests
  // only recorded objects count.
  if (requester == nullptr || requester == this) return nullptr;
  Streamable* object = requester->CreatePane(requester, paneKind);
  // An object that cannot be recorded is still returned, but the next request for its kind will
  // make another.
  if (object == nullptr || viewRecords == nullptr) return object;
  auto* record = new (std::nothrow) ViewRecord;
  if (record != nullptr) InitViewRecord(*record, object, paneKind);
  if (record == nullptr || viewRecords->ArrayAppend(&record) < 0) {
    delete record;  // the object stays the requester's
    return object;
  }
  return object;
}

// Makes a new frame window at each call and adds it to the owner; the model document's own kind
// has none. A 640 x 480 screen gives 320 - 213 = 107 to 533 across and 240 - 160 = 80 to 400 down.
Window* ModelDocument::WindowForKind(std::int16_t windowKind) {
  if (windowKind == kKindModelDocument || owner == nullptr) return nullptr;
  ScreenRect screen{};
  ScreenRectLimited(&screen);
  const std::int16_t width = static_cast<std::int16_t>(screen.right - screen.left);
  const std::int16_t height = static_cast<std::int16_t>(screen.bottom - screen.top);
  const ScreenRect rect{static_cast<std::int16_t>(width / 2 - width / 3), static_cast<std::int16_t>(height / 2 - height / 3),
                        static_cast<std::int16_t>(width / 2 + width / 3), static_cast<std::int16_t>(height / 2 + height / 3)};
  auto* window = new (std::nothrow) Window;
  if (window == nullptr) return nullptr;
  WindowCreate(*window, rect, title, kPaletteMinimum, kPaletteMaximum, kPaletteCollapse,
               windowKind == kKindWalkView ? 0 : kFloatingPaletteStyle, kCloseDestroys);
  DocumentAddWindow(*owner, window);
  return window;
}

// The document brings its model up to date first and tells the windows after, so that they see the
// settled state.
void ModelDocument::Message(Streamable* sender, std::int16_t notifyKind, std::int16_t code, std::int16_t extra) {
  if (modelRoot != nullptr) {
    if (notifyKind == kNotifyModelChanging && code == kCodeModelRead) {
      // Lights and units are cleared before a read, so that units found afterwards came from the
      // file. The inch default below depends on this.
      SetObjectLights(*modelRoot, nullptr);
      ClearObjectUnits(*modelRoot);
    } else if (notifyKind == kNotifyModel && code == kCodeModelRead) {
      if (EffectiveUnits(*modelRoot) == nullptr) ApplyUnits(*modelRoot, kDefaultMetresPerUnit);
    } else if (notifyKind == kNotifyModel && code == kCodeModelSetUp && preferences != nullptr) {
      // A set-up discards the model's own units, view and lights in favour of the preferences.
      // TransferModelFile also sends it after a read that failed outright.
      ClearObjectUnits(*modelRoot);
      ApplyUnits(*modelRoot, preferences->units->metersPerUnit);
      DocumentCameraMove(*this, preferences->modelDefaults->observerHome, FixedVector3{});
      DocumentSetFocalLength(*this, preferences->navigation->focalLength, preferences->navigation->filmWidth);
      SetObjectLights(*modelRoot, nullptr);
      if (preferences->lighting->lights != nullptr) {
        if (LightList* lights = ObjectLightsForEdit(*modelRoot))
          static_cast<void>(CopyLightList(*preferences->lighting->lights, *lights));  // a light short leaves the rest
      }
    }
  }
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    if (WindowContent* content = PointerAt<WindowContent>(windows, i)) content->Notify(sender, notifyKind, code, extra);
  }
}

PreferenceSet* ModelDocument::PreferenceSetOf() { return preferences; }

// Each window is asked before the observer moves, and the first refusal is returned at once with
// the observer untouched. The model is not scaled here: ApplyPreferences converts it only after a
// 0.
std::int16_t ModelDocument::ScaleBy(double ratio) {
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    if (WindowContent* content = PointerAt<WindowContent>(windows, i)) {
      if (const std::int16_t refusal = content->ScaleBy(ratio); refusal != 0) return refusal;
    }
  }
  FixedVector3 position{};
  FixedVector3 radians{};
  DocumentCameraState(*this, position, radians);
  position = {ScaledCoordinate(position.x, ratio), ScaledCoordinate(position.y, ratio),
              ScaledCoordinate(position.z, ratio)};
  // The camera state comes in radians, but placing takes 256 steps to a full turn: a quarter turn
  // of pi/2 becomes 64.
  const double perRadian = 256.0 / (2.0 * std::numbers::pi);
  const FixedVector3 angles{FixedFromDouble(FixedToDouble(radians.x) * perRadian),
                            FixedFromDouble(FixedToDouble(radians.y) * perRadian),
                            FixedFromDouble(FixedToDouble(radians.z) * perRadian)};
  DocumentPlaceObserver(*this, position, angles);
  return 0;
}

// A part in the defaults state is skipped unless forced, and a value already in effect is not
// applied again. The windows are told in either case and judge for themselves.
void ModelDocument::ApplyPreferences(PreferenceSet* set, std::int16_t force) {
  if (set == nullptr) return;
  const NavigationPrefs& navigation = *set->navigation;
  if ((navigation.state != kPreferenceDefaults || force != 0) && walkObserver != nullptr &&
      (navigation.focalLength != walkObserver->focalLength || navigation.filmWidth != walkObserver->filmWidth))
    SetObserverFocalLength(*walkObserver, navigation.focalLength, navigation.filmWidth);
  if ((set->units->state != kPreferenceDefaults || force != 0) && modelRoot != nullptr) {
    // Points at the units in effect on the model, so the ratio must be worked out before
    // ConvertObjectUnits replaces them.
    const ScaleFactor* old = EffectiveUnits(*modelRoot);
    if (old == nullptr || old->value != set->units->metersPerUnit) {
      ScaleFactor units;
      SetScaleFactor(units, set->units->metersPerUnit);
      // A model without units has no ratio to scale by and is converted directly. Otherwise a
      // refusal by one window leaves the model in its old units.
      if (old == nullptr || ScaleBy(ScaleFactorRatioInverse(units, *old)) == 0) ConvertObjectUnits(*modelRoot, units);
    }
  }
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    if (WindowContent* content = PointerAt<WindowContent>(windows, i)) content->ApplyPreferences(set, force);
  }
}

void ModelDocument::SetTitle(const char* text) {
  WindowContent::SetTitle(text);
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    // Passes the stored title and not the argument, so a call without text still gives the windows
    // the current title.
    if (WindowContent* content = PointerAt<WindowContent>(windows, i)) content->SetTitle(title);
  }
}

void ModelDocument::FindDocumentWindow(ModelObject*, Fixed, void*, std::int16_t) {}

// Keeps one window per kind: a second request brings the first to the front and ignores the
// rectangle. A new content enters both lists or neither, and each failure on the way destroys what
// was made so far.
void ModelDocument::OpenWindow(const ScreenRect& rect, std::int16_t, Fixed, void*, std::int16_t windowKind) {
  if (WindowContent* existing = FindViewByKind(*this, windowKind)) {
    if (Window* window = existing->WindowForKind(windowKind)) BringWindowToFront(*window);
    existing->SetWalkObserver(walkObserver);
    return;
  }
  if (windows == nullptr || viewRecords == nullptr) return;
  WindowContent* content = MakeWalkWindow();
  if (content == nullptr) return;
  // The walk window makes its navigation pane for the observer as it is
  // initialised.
  content->SetWalkObserver(walkObserver);
  // The block exists during Init but is still empty; the root and observer pointers are put in
  // right after it. Without memory for it, FillWindowContext does nothing.
  content->context = new (std::nothrow) WindowContextBlock;
  SetSupervisor(*content, this);
  WindowContentSetKind(*content, windowKind);
  content->Init(owner);
  FillWindowContext(*content);
  content->ChangeState(kWalkWindowOpenState);
  auto* record = new (std::nothrow) ViewRecord;
  if (record != nullptr) InitViewRecord(*record, content, windowKind);
  if (record == nullptr) {
    content->Destroy();
    return;
  }
  // The content may answer none. It then stays listed and notified, but there is nothing to move
  // or show.
  record->window = content->WindowForKind(windowKind);
  if (record->window != nullptr) MoveWindowClamped(*record->window, rect);
  if (viewRecords->ArrayAppend(&record) < 0) {
    content->Destroy();
    delete record;
    return;
  }
  if (windows->ArrayAppend(&content) < 0) {
    // The record must leave the list before it and its content are freed, or later searches would
    // follow a dead pointer.
    static_cast<void>(viewRecords->ArrayRemoveAt(viewRecords->ArrayCount() - 1));  // the one just appended
    content->Destroy();
    delete record;
    return;
  }
  // Sent to the new content alone. Going through Message would run the document's own set-up and
  // reset the model's units, camera and lights.
  content->Notify(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  if (record->window != nullptr) {
    if (owner != nullptr) owner->WindowChanged(record->window, kEventActivated);
    if (windowKind != kKindLibraryWalkView) WindowShow(*record->window);
  }
}

// Answers the kind of the walk window concerned, -1 for a recorded window of another kind, and the
// model document's kind when the window has no record or the last content has just closed.
std::int16_t ModelDocument::WindowEvent(Window* window, std::int16_t event) {
  std::int32_t index = -1;
  // A null window must not match, because records of shared panes are kept without one.
  for (std::int32_t i = 0; i < ArrayCountOf(viewRecords) && index < 0; ++i)
    if (window != nullptr && RecordAt(viewRecords, i)->window == window) index = i;
  if (index < 0) return kKindModelDocument;
  ViewRecord* record = RecordAt(viewRecords, index);
  // Has to stay ahead of the cast below: a pane's record holds an object that need not be a
  // WindowContent.
  if (!IsWalkKind(record->kind)) return -1;
  auto* content = static_cast<WindowContent*>(record->content);  // a window kind's record holds its content
  if (event == kEventActivated || event == kEventShownActive) {
    if (activeView != content) {
      // Compared before activeView changes. With no window active yet, the document's kind 44
      // against a walk view's 49 gives kStateActivatedOtherKind.
      const bool sameKind = activeView != nullptr && activeView->kind == record->kind;
      content->ChangeState(sameKind ? kStateActivatedSameKind : kStateActivatedOtherKind);
      activeView = content;
    }
    BringContentToFront(content);
    return record->kind;
  }
  if (event == kEventClosed) {
    // Copied now, because CloseContent destroys the record.
    const std::int16_t closedKind = record->kind;
    CloseContent(content);
    return ArrayCountOf(windows) == 0 ? kKindModelDocument : closedKind;
  }
  return record->kind;
}

Window* ModelDocument::RecordedWindow(const WindowContent* content) const {
  for (std::int32_t i = 0; i < ArrayCountOf(viewRecords); ++i) {
    if (RecordAt(viewRecords, i)->content == content) return RecordAt(viewRecords, i)->window;
  }
  return nullptr;
}

// Takes the content out of both lists and out of activeView before ending it, so the document
// never holds a pointer to a dead content. The caller's pointer is dead on return.
void ModelDocument::CloseContent(WindowContent* content) {
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    if (PointerAt<WindowContent>(windows, i) == content) {
      static_cast<void>(windows->ArrayRemoveAt(i));  // in range
      break;
    }
  }
  for (std::int32_t i = 0; i < ArrayCountOf(viewRecords); ++i) {
    ViewRecord* record = RecordAt(viewRecords, i);
    if (record->content == content) {
      static_cast<void>(viewRecords->ArrayRemoveAt(i));  // in range
      DestroyViewRecord(record);
      break;
    }
  }
  if (activeView == content) activeView = this;
  content->Destroy();
}

void ModelDocument::BringContentToFront(WindowContent* content) {
  // Starts at 1 because a content at 0 is already in front. The others keep their order: A, B, C
  // with C brought forward becomes C, A, B.
  for (std::int32_t i = 1; i < ArrayCountOf(windows); ++i) {
    if (PointerAt<WindowContent>(windows, i) != content) continue;
    static_cast<void>(windows->ArrayRemoveAt(i));         // in range
    static_cast<void>(windows->ArrayInsertAt(0, &content));  // the removal left the room
    return;
  }
}

// Without a root holder the answer is 0, not empty; with a holder but no root it is 1.
std::int16_t ModelDocument::IsEmpty() {
  if (rootHolder == nullptr) return 0;
  // A root whose child list exists but holds nothing is empty too.
  return modelRoot == nullptr || ChildCount(*modelRoot) == 0 ? 1 : 0;
}

// Copies pointers without passing ownership, so it must run after both members are set. The other
// fields of the block are left as they are.
void ModelDocument::FillWindowContext(WindowContent& content) {
  if (content.context == nullptr) return;
  content.context->modelRoot = modelRoot;
  content.context->walkObserver = walkObserver;
}

ModelRootHolder* ModelDocument::MakeRootHolder() { return new (std::nothrow) ModelRootHolder(nullptr); }

// The observer comes back uninitialised; CreatePane initialises it with the root holder.
PathObserver* ModelDocument::MakeObserver() { return new (std::nothrow) PathObserver; }

WindowContent* ModelDocument::MakeWalkWindow() {
  const WalkWindowMaker maker = TheWalkWindowMaker();
  return maker != nullptr ? maker() : nullptr;
}

// Contents already open keep the owner they were given at their own Init.
void ModelDocument::AttachToFrame(Document* frame) { owner = frame; }

// The reader sends tags it does not know here. Answering 0 lets it close the chunk and go on, so
// an unknown chunk does not spoil the file.
std::int16_t ModelDocument::ReadDocumentChunk(Stream&, std::uint32_t) { return 0; }

// Called between the version and the preferences; a result other than 0 becomes the result of the
// save.
std::int16_t ModelDocument::WriteLeadingChunks(Stream&) { return 0; }

// Called after the observer and just before the model root, under the same rule for its result.
std::int16_t ModelDocument::WriteTrailingChunks(Stream&) { return 0; }

// Switches by replacing the window: a new one is made in the other style, the panes move across,
// and the old one is destroyed. The content and its record stay. The answer is the state in force,
// so a switch that could not be made returns the old one.
std::int32_t ModelDocument::SetFullScreen(WindowContent& content, std::int16_t on) {
  const std::uint8_t wanted = on != 0 ? 1 : 0;
  ViewRecord* record = nullptr;
  for (std::int32_t i = 0; i < ArrayCountOf(viewRecords) && record == nullptr; ++i)
    if (RecordAt(viewRecords, i)->content == &content) record = RecordAt(viewRecords, i);
  // Switching again to the state it is in would lose the rectangle to come
  // back to; without a window there is nothing to switch.
  if (wanted == fullScreen || record == nullptr || record->window == nullptr || owner == nullptr) return fullScreen;
  // Allocated before anything is changed, so running out of memory leaves the present window as it
  // was.
  auto* window = new (std::nothrow) Window;
  if (window == nullptr) return fullScreen;
  Window* old = record->window;
  if (wanted != 0) {
    // A maximised window is restored first, so that the rectangle saved below is its normal one.
    // The flag lets the way back maximise it again.
    wasZoomed = w16::IsZoomed(old->handle) ? 1 : 0;
    if (wasZoomed != 0) w16::SendMessage(old->handle, w16::WM_SYSCOMMAND, w16::SC_RESTORE, 0);
  }
  std::vector<Pane*> kept;  // last first, as they are taken out
  // Counting down keeps the remaining indices valid as panes leave. Panes 0, 1, 2 are kept as 2,
  // 1, 0, and the reversed walk below adds them as 0, 1, 2 again.
  for (std::int32_t i = WindowPaneCount(*old) - 1; i >= 0; --i) {
    Pane* pane = WindowPaneAt(*old, i);
    RemovePane(*old, pane);
    kept.push_back(pane);
  }
  ScreenRect rect = normalRect;
  if (wanted != 0) {
    ScreenRect onScreen{};
    WindowContentRectOnScreen(*old, &onScreen);
    w16::POINT topLeft{onScreen.left, onScreen.top};
    w16::ScreenToClient(owner->mdiClient, &topLeft);
    // Only the top left corner is converted; the size is carried over. With the client area
    // starting at x = 10, a window from 110 to 510 on screen is saved as 100 to 500.
    normalRect = {static_cast<std::int16_t>(topLeft.x), static_cast<std::int16_t>(topLeft.y),
                  static_cast<std::int16_t>(topLeft.x + onScreen.right - onScreen.left),
                  static_cast<std::int16_t>(topLeft.y + onScreen.bottom - onScreen.top)};
    // One pixel up and left of the largest screen, so that no edge of the
    // window shows.
    const Q_Offscreen* device = FindLargestDevice();
    const ScreenRect bounds = device != nullptr ? device->bounds : ScreenRect{};
    rect = {static_cast<std::int16_t>(bounds.left - 1), static_cast<std::int16_t>(bounds.top - 1),
            static_cast<std::int16_t>(bounds.right - 1), static_cast<std::int16_t>(bounds.bottom - 1)};
  }
  fullScreen = wanted;
  WindowCreate(*window, rect, content.title, kFullScreenNoLimit, kFullScreenMaximum, kFullScreenNoLimit,
               wanted != 0 ? kFullScreenStyle : kDocumentWindowStyle, kCloseDestroys);
  DocumentAddWindow(*owner, window);
  // Must come before the old window is destroyed. WindowEvent then finds no record for the old
  // window and cannot close the content along with it.
  record->window = window;
  WindowDestroy(old);
  for (auto pane = kept.rbegin(); pane != kept.rend(); ++pane) AddPane(*window, *pane);
  // The text is the content's own title; the call is made for its other effect, titling the new
  // window.
  content.SetTitle(content.title);
  WindowShow(*window);
  if (wanted != 0) w16::SetActiveWindow(window->handle);
  else if (wasZoomed != 0) w16::SendMessage(window->handle, w16::WM_SYSCOMMAND, w16::SC_MAXIMIZE, 0);
  // The old window's end told the frame document that no window of the
  // document is in front.
  owner->WindowChanged(window, kEventActivated);
  return fullScreen;
}

WindowContent* FindViewByKind(const ModelDocument& document, std::int16_t windowKind) {
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i) {
    WindowContent* content = PointerAt<WindowContent>(document.windows, i);
    if (content != nullptr && content->kind == windowKind) return content;
  }
  return nullptr;
}

std::int32_t DocumentModelLookup(const ModelDocument& document, bool countContainers) {
  return document.modelRoot == nullptr ? 0 : CountObjects(*document.modelRoot, countContainers);
}

// Moves only the document's own observer; DocumentPlaceObserver also reaches the walk windows.
void DocumentCameraMove(ModelDocument& document, const FixedVector3& position, const FixedVector3& angles) {
  if (document.walkObserver != nullptr) MoveObserverTo(*document.walkObserver, position, angles);
}

// The angles are in radians and cannot be handed back to DocumentCameraMove as they are; ScaleBy
// shows the conversion. Without an observer both results are zero.
void DocumentCameraState(const ModelDocument& document, FixedVector3& position, FixedVector3& angles) {
  position = angles = FixedVector3{};
  if (document.walkObserver != nullptr) ObserverPlacementRadians(*document.walkObserver, position, angles);
}

void DocumentSetFocalLength(ModelDocument& document, std::int16_t focalLength, std::int16_t filmWidth) {
  if (document.walkObserver != nullptr) SetObserverFocalLength(*document.walkObserver, focalLength, filmWidth);
}

void DocumentPlaceObserver(ModelDocument& document, const FixedVector3& position, const FixedVector3& angles) {
  DocumentCameraMove(document, position, angles);
  // Each walk window places the observer it was given.
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i) {
    WindowContent* content = PointerAt<WindowContent>(document.windows, i);
    if (content != nullptr && IsWalkKind(content->kind)) content->PlaceWalkObserver(position, angles);
  }
}

}  // namespace qc
