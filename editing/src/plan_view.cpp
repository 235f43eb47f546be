// The plan view: what it shows of the model, its outlines for its view, its
// first layout on the home position and its scroll limits over the model's
// extent.
#include "editing/plan_view.h"

#include <algorithm>

#include "documents/window_content.h"
#include "editing/object_drawing.h"
#include "editing/plan_view_edits.h"
#include "editing/plan_view_observer.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "model/edits/editable_object.h"
#include "model/edits/view_outlines.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"

namespace qc {
namespace {

// The tracking point that keeps where the home position shows.
constexpr int kPointHome = 6;
// Outlines rebuilt without choosing their vertices again.
constexpr std::int16_t kRebuildKeepVertices = 1;

// Rounded to a whole model unit: the integer part, plus one from a half up.
std::int16_t WholeUnits(Fixed value) {
  return static_cast<std::int16_t>((static_cast<std::int64_t>(value) + FixedOne / 2) >> 16);
}

bool Shown(const PlanView& view) { return view.window != nullptr && WindowIsVisible(*view.window); }

template <typename Visit>
void ForEachRoot(PlanView& view, Visit&& visit) {
  for (EditableObject* root : {view.traceRoot, view.modelRoot})
    if (root != nullptr) visit(*root);
}

void DrawSelectedHandles(PlanView& view) {
  if (view.selection == nullptr) return;
  for (std::int32_t i = 0; i < view.selection->ArrayCount(); ++i)
    if (EditableObject* object = AsEditable(PointerAt<ModelObject>(view.selection, i)))
      DrawObjectHandles(*object, view.geometry);
}

}  // namespace

void PlanView::Init(std::uint16_t paneFlags) {
  DrawingView::Init(paneFlags);
  home = {0, 0, 0};
}

void PlanView::Destroy() {
  ForEachRoot(*this, [this](EditableObject& root) { FreeViewOutlines(root, geometry); });
  DrawingView::Destroy();
}

void AttachPlanView(PlanView& view, DrawingViewWindow* owner, PlanViewWindow* window,
                    const WindowContextBlock& context) {
  AttachDrawingView(view, owner, context.viewGeometry);
  view.viewWindow = window;
  view.editWindow = dynamic_cast<PlanEditWindow*>(window);
  view.modelRoot = AsEditable(context.modelRoot);
  view.traceRoot = AsEditable(context.traceRoot);
  view.selection = static_cast<DynamicArray*>(context.selection);
  view.observer = dynamic_cast<PlanViewObserver*>(context.walkObserver);
  ForEachRoot(view, [&view](EditableObject& root) { MakeViewOutlines(root, view.geometry); });
  view.currentContainer = view.modelRoot;
}

void PlanView::Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) {
  DrawingView::Layout(rect, scroll, mode, collapse);
  if (mode != kLayoutCreate || owner == nullptr || rect == nullptr) return;
  const PreferenceSet* set = owner->Preferences();
  const ModelDefaultsPrefs* defaults = set != nullptr ? set->modelDefaults.get() : nullptr;
  if (defaults == nullptr) return;
  // The pane's centre, in the rectangle it is about to take.
  const FixedVector3 at = ProjectPoint(geometry, 0, defaults->observerHome);
  const FixedPoint homePoint{at.x, at.y};
  const FixedPoint underCentre =
      ScreenToModel(*this, (rect->right - rect->left) / 2, (rect->bottom - rect->top) / 2, kConvertPoint);
  ScrollViewBy(*this, homePoint, underCentre);
  centrePoint = homePoint;
  tracking[kPointHome] = ModelToScreen(*this, homePoint, kConvertPoint);
}

void PlanView::UpdateScrollLimits() {
  if (viewWindow == nullptr) return;
  FixedVector3 min{}, max{};
  viewWindow->ViewWindowModelExtent(min, max);
  const FixedVector3 a = ProjectPoint(geometry, 0, min), b = ProjectPoint(geometry, 0, max);
  const std::int16_t ax = WholeUnits(a.x), ay = WholeUnits(a.y), bx = WholeUnits(b.x), by = WholeUnits(b.y);
  // With y upward, as the window's limits come; kept with y downward.
  scrollLimits = FlipRectY({std::min(ax, bx), std::max(ay, by), std::max(ax, bx), std::min(ay, by)});
}

void PlanView::ScaleChanged() {
  ForEachRoot(*this, [](EditableObject& root) { RebuildObjectOutlines(root, kRebuildKeepVertices); });
  if (owner != nullptr) owner->Message(kPlanViewScaleKind, kPlanViewScaleCode, 0);
}

void PlanView::DrawContents(std::int16_t kind) {
  if (kind == kDrawPrinting) {
    // The outlines follow the printer's scale while it draws, the screen's
    // after.
    ForEachRoot(*this, [](EditableObject& root) { RebuildObjectOutlines(root, kRebuildKeepVertices); });
    ForEachRoot(*this, [this](EditableObject& root) { DrawObjectTree(root, geometry); });
    ForEachRoot(*this, [](EditableObject& root) { RebuildObjectOutlines(root, kRebuildKeepVertices); });
  } else if (kind == kDrawPicture) {
    if (modelRoot != nullptr) DrawObjectTree(*modelRoot, geometry);
  } else {
    ForEachRoot(*this, [this](EditableObject& root) { DrawObjectTree(root, geometry); });
    DrawSelectedHandles(*this);
    if (observer != nullptr) DrawObserverMarker(*observer, geometry);
  }
  DrawingView::DrawContents(kind);
}

void DrawObjectInPlanView(PlanView& view, ModelObject* model) {
  EditableObject* object = AsEditable(model);
  if (object == nullptr || view.window == nullptr) return;
  PaneBeginDraw(view);
  MakeViewOutlines(*object, view.geometry);
  // The marker is drawn inverting: off before the object, on after it.
  if (view.observer != nullptr) DrawObserverMarker(*view.observer, view.geometry);
  DrawObjectTree(*object, view.geometry);
  if (view.observer != nullptr) DrawObserverMarker(*view.observer, view.geometry);
  if (HitPart(*object) != kHitNothing) DrawObjectHandles(*object, view.geometry);
  PaneEndDraw(view);
}

void DrawPlanViewHandles(PlanView& view, ModelObject* model) {
  if (view.window == nullptr) return;
  PaneBeginDraw(view);
  if (EditableObject* object = AsEditable(model)) DrawObjectHandles(*object, view.geometry);
  else if (model == nullptr) DrawSelectedHandles(view);
  PaneEndDraw(view);
}

void RedrawPlanViewObserver(PlanView& view) {
  if (!Shown(view) || view.observer == nullptr) return;
  PaneBeginDraw(view);
  RedrawObserverMarker(*view.observer, view.geometry);
  PaneEndDraw(view);
}

void RedrawFeatureOwner(PlanView& view, ModelObject* model) {
  EditableObject* owner = AsEditable(model);
  if (owner == nullptr) return;
  if (FeatureViewServices* services = CurrentFeatureViewServices())
    ForEachObjectFeature(*owner, [&](SurfaceFeature& f) { services->EnsureFeatureOutline(f, view.geometry); });
  if (!Shown(view)) return;
  // Drawn without its handles, which stay as they were.
  const std::int16_t hit = HitPart(*owner);
  SetHitPart(*owner, kHitNothing);
  DrawObjectInPlanView(view, owner);
  SetHitPart(*owner, hit);
}

}  // namespace qc
