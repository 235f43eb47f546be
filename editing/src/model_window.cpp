// The model window: creation, the shared panes, activation, layout, tools,
// messages and the scale.
#include "editing/model_window.h"

#include <new>

#include "editing/editor_document.h"
#include "editing/layers_palette.h"
#include "editing/measurement_pane.h"
#include "editing/ruler.h"
#include "editing/tool_palettes.h"
#include "framework/four_char_code.h"
#include "framework/message_loop.h"
#include "framework/pop_up_item_list.h"
#include "framework/typed_values.h"
#include "framework/window.h"
#include "model/records/ruler_marker.h"
#include "walk_window/color_swatch_pane.h"
#include "walk_window/tool_button_group.h"

namespace qc {
namespace {

constexpr std::int16_t kDrawingPaneFlags = 3;
constexpr std::int32_t kGuideMarkerGrowStep = 4;
// The zoom box is the third button of the zoom group.
constexpr std::int32_t kZoomBoxButton = 2;
constexpr double kZoomStep = 2.0;
// Added to the bottom of the tool pop-up in PaneRect: a pop-up that ends at 40 gives a swatch from
// 40 to 55.
constexpr std::int16_t kSwatchHeight = 15;
constexpr std::uint32_t kPlanViewClipCode = FourCharCode("PRSM");

// A null object and an object of another type both come out as null, so the null tests on the pane
// members cover both cases.
template <typename T>
T* Made(Streamable* object) {
  return dynamic_cast<T*>(object);
}

// The group is initialised before build fills it. A failed allocation gives null, which CreatePane
// then stores in the member and returns.
ToolButtonGroup* NewSubGroup(void (*build)(ToolButtonGroup&)) {
  auto* group = new (std::nothrow) ToolButtonGroup;
  if (group == nullptr) return nullptr;
  ButtonGroupInit(*group);
  build(*group);
  return group;
}

void SetTargetIf(ToolButtonGroup* group, WindowContent* target) {
  if (group != nullptr) ButtonGroupSetTarget(*group, target);
}

// A pane that never went into a window is still its maker's.
void DestroyUnplaced(Pane* pane) {
  if (pane != nullptr && pane->window == nullptr) pane->Destroy();
}

}  // namespace

// The real cleanup is in Destroy. The array of guide markers goes with its unique_ptr, but it
// holds plain pointers, so the markers themselves are freed one by one in Destroy.
ModelWindow::~ModelWindow() = default;

// Fetches the shared panes from the supervisor, then makes the window's own: corner, rulers and
// drawing pane. The own panes belong to no window until ChangeState gets kStateJustMade. The
// geometry that the rulers and the context need lies inside the drawing pane, so their links to it
// are set last.
void ModelWindow::Init(Document* newOwner) {
  WindowContent::Init(newOwner);
  // A window that is its own supervisor would end up in its own CreatePane here and make private
  // panes instead of getting shared ones.
  if (supervisor != nullptr && supervisor != this) {
    for (const std::int16_t paneKind : {kPaneKindToolPopUp, kPaneKindColorSwatch, kPaneKindStylePopUp,
                                        kPaneKindZoomPopUp, kPaneKindMeasurement, kPaneKindUSubGroup,
                                        kPaneKindZoomGroup}) {
      Streamable* object = supervisor->CreatePane(this, paneKind);
      switch (paneKind) {
        case kPaneKindToolPopUp: toolPane = Made<PopUpItemList>(object); break;
        case kPaneKindColorSwatch: colorSwatch = Made<ColorSwatchPane>(object); break;
        case kPaneKindStylePopUp: stylePane = Made<PopUpItemList>(object); break;
        case kPaneKindZoomPopUp: zoomPane = Made<PopUpItemList>(object); break;
        case kPaneKindMeasurement: measurementPane = Made<MeasurementPane>(object); break;
        case kPaneKindUSubGroup: uSubGroup = Made<ToolButtonGroup>(object); break;
        case kPaneKindZoomGroup: zoomGroup = Made<ZoomButtonGroup>(object); break;
        default: break;
      }
    }
  }
  viewWord = 0;
  // These hold until ApplyPreferences finds a model defaults record to take the sides and levels
  // from.
  sides = kMinSides;
  levels = kMinLevels;
  homeButton = kHomeButton;
  // The elements are pointers, hence the element size. The array does not stand for ownership of
  // the markers it points to: Destroy has to free each of them before it drops the array.
  ownGuideMarkers_ = std::make_unique<DynamicArray>(0, static_cast<std::int32_t>(sizeof(RulerMarker*)),
                                                    kGuideMarkerGrowStep);
  // A borrowed pointer to the array owned above; Destroy sets it to null together with the owner.
  guideMarkers = ownGuideMarkers_.get();

  cornerPane = new FillerPane;
  cornerPane->Init(0);
  SetPanePartner(*cornerPane, this);
  // The loop goes over the addresses of the two members so that it can fill them. A ruler that
  // cannot be allocated is skipped, and the window goes on without it: later code tests both
  // rulers for null.
  for (Ruler** made : {&horizontalRuler, &verticalRuler}) {
    auto* ruler = new (std::nothrow) Ruler;
    if (ruler == nullptr) continue;
    ruler->Init(0);
    RulerSetOwner(*ruler, this);
    *made = ruler;
  }
  if (horizontalRuler != nullptr) RulerSetAxis(*horizontalRuler, 1);
  if (verticalRuler != nullptr) {
    RulerSetAxis(*verticalRuler, 2);
    SetRulerOrientation(*verticalRuler, kRulerVertical);
  }
  // The pane is used without a null test here and in most of the class. MakeDrawingPane uses plain
  // new, which throws rather than returning null.
  drawingPane = MakeDrawingPane();
  drawingPane->Init(kDrawingPaneFlags);
  // The geometry the context holds so far is passed on before it is overwritten below. In the
  // other order the pane would be attached to its own geometry.
  AttachDrawingView(*drawingPane, this, context != nullptr ? context->viewGeometry : nullptr);
  // Points into the drawing pane, so it is valid only as long as the pane lives. The context gets
  // the same pointer, which is why Destroy takes it back.
  viewGeometry = &drawingPane->geometry;
  if (context != nullptr) context->viewGeometry = viewGeometry;
  for (Ruler* ruler : {horizontalRuler, verticalRuler})
    if (ruler != nullptr) RulerSetView(*ruler, viewGeometry);
}

// Frees what the window owns and withdraws its address from everything that outlives it. The base
// class comes last, since the steps before it still use the members.
void ModelWindow::Destroy() {
  // The test lets Destroy run on a window whose Init never made the array.
  if (ownGuideMarkers_ != nullptr) {
    for (std::int32_t i = 0; i < ownGuideMarkers_->ArrayCount(); ++i)
      RulerMarkerFree(PointerAt<RulerMarker>(ownGuideMarkers_.get(), i));
    ownGuideMarkers_.reset();
  }
  guideMarkers = nullptr;
  // The palettes stay with the document: none may keep aiming at this window.
  if (colorSwatch != nullptr && colorSwatch->owner == this) SwatchAttach(*colorSwatch, nullptr);
  // The owner or target is compared first because another window may have taken the shared pane
  // over in its own ChangeState, and that link must stay.
  if (measurementPane != nullptr && measurementPane->target == this) {
    SetMeasureTarget(*measurementPane, nullptr);
    SetMeasureObject(*measurementPane, nullptr);
  }
  if (layersPalette != nullptr && layersPalette->owner == this) layersPalette->LayerListSetOwner(nullptr);
  // The U group is in this list although ChangeState does not set its target directly; there it
  // only becomes a sub-list of the main palette.
  for (ToolButtonGroup* group : {static_cast<ToolButtonGroup*>(zoomGroup), aSubGroup, hashSubGroup, rotateSubGroup,
                                 mainToolPalette, uSubGroup})
    if (group != nullptr && group->target == this) ButtonGroupSetTarget(*group, nullptr);
  // Until kStateJustMade has put the panes into a frame nobody else frees them. DestroyUnplaced
  // tests each pane once more and leaves alone one that has a window.
  if (!panesInWindow_) {
    for (Pane* pane : {static_cast<Pane*>(horizontalRuler), static_cast<Pane*>(verticalRuler),
                       static_cast<Pane*>(cornerPane), static_cast<Pane*>(drawingPane)})
      DestroyUnplaced(pane);
  }
  // A geometry that was put into the context since then is kept. The pointer is only compared, not
  // followed, as the pane it points into may already be destroyed.
  if (context != nullptr && context->viewGeometry == viewGeometry) context->viewGeometry = nullptr;
  WindowContent::Destroy();
}

// Makes one pane, initialises it, and both stores it in the matching member and returns it; the
// asking window is not used. An unknown kind gives null. When a pop-up, swatch, measurement,
// layers or zoom group allocation fails, the member keeps its old value, while a failed sub-group
// sets its member to null.
Streamable* ModelWindow::CreatePane(WindowContent*, std::int16_t paneKind) {
  Streamable* made = nullptr;
  switch (paneKind) {
    case kPaneKindToolPopUp:
    case kPaneKindStylePopUp:
    case kPaneKindZoomPopUp: {
      auto* popUp = new (std::nothrow) PopUpItemList;
      if (popUp == nullptr) return nullptr;
      popUp->Init(0);
      // The tool and zoom pop-ups are anchored without a neighbour. The style pop-up gets its
      // anchor in FillToolsWindow, because it hangs below the swatch, which need not exist yet.
      if (paneKind == kPaneKindToolPopUp) ItemPaneSetAnchor(*popUp, nullptr, kPlaceAtExtent);
      if (paneKind == kPaneKindZoomPopUp) ItemPaneSetAnchor(*popUp, nullptr, kPlaceBottomLeft);
      made = popUp;
      if (paneKind == kPaneKindToolPopUp) toolPane = popUp;
      else if (paneKind == kPaneKindStylePopUp) stylePane = popUp;
      else zoomPane = popUp;
      break;
    }
    case kPaneKindColorSwatch: {
      auto* swatch = new (std::nothrow) ColorSwatchPane;
      if (swatch == nullptr) return nullptr;
      swatch->Init(0);
      made = colorSwatch = swatch;
      break;
    }
    case kPaneKindMeasurement: {
      auto* pane = new (std::nothrow) MeasurementPane;
      if (pane == nullptr) return nullptr;
      pane->Init(0);
      made = measurementPane = pane;
      break;
    }
    case kPaneKindLayers: {
      auto* palette = new (std::nothrow) LayersPalette;
      if (palette == nullptr) return nullptr;
      palette->Init(0);
      made = layersPalette = palette;
      break;
    }
    case kPaneKindHashSubGroup: made = hashSubGroup = NewSubGroup(&BuildHashToolSubGroup); break;
    case kPaneKindASubGroup: made = aSubGroup = NewSubGroup(&BuildAToolSubGroup); break;
    case kPaneKindUSubGroup: made = uSubGroup = NewSubGroup(&BuildUToolSubGroup); break;
    case kPaneKindZoomGroup: {
      auto* group = new (std::nothrow) ZoomButtonGroup;
      if (group == nullptr) return nullptr;
      ButtonGroupInit(*group);
      BuildZoomButtonGroup(*group);
      // This link is made only if the pop-up already exists, so the pop-up has to be created
      // before the group. ChangeState makes the link again when the window is activated.
      if (zoomPane != nullptr) ItemListSetOwner(*zoomPane, group);
      made = zoomGroup = group;
      break;
    }
    default: break;
  }
  return made;
}

// Works in two steps: first the shared palettes are aimed at this window, then the code's own work
// is done. The order matters for kStateActivatedOtherKind, which moves those palettes into the
// tools window.
void ModelWindow::ChangeState(std::int16_t code) {
  WindowContent::ChangeState(code);
  // Under these two codes the palettes keep the target they have. After a deactivation they go on
  // aiming here until another window claims them or Destroy detaches them.
  if (code != kStateDeactivated && code != kStateActivatedAgain) {
    if (colorSwatch != nullptr) SwatchAttach(*colorSwatch, this);
    if (measurementPane != nullptr) {
      SetMeasureTarget(*measurementPane, this);
      SetMeasureObject(*measurementPane, viewGeometry);
    }
    if (layersPalette != nullptr) layersPalette->LayerListSetOwner(this);
    // The zoom pane is the walk window's record pop-up too.
    if (zoomPane != nullptr && zoomGroup != nullptr) ItemListSetOwner(*zoomPane, zoomGroup);
    for (ToolButtonGroup* group :
         {static_cast<ToolButtonGroup*>(zoomGroup), aSubGroup, hashSubGroup, rotateSubGroup, mainToolPalette})
      SetTargetIf(group, this);
    if (mainToolPalette != nullptr) ItemListSetSubList(*mainToolPalette, 0, uSubGroup);
  }
  switch (code) {
    case kStateActivatedSameKind:
      // A button still selected in the zoom group would leave this window in a zoom mode, so the
      // mode is reset, which also releases the zoom box.
      if (zoomGroup != nullptr && ButtonGroupSelectedChar(*zoomGroup, 0) != 0) ModelWindowSetMode(*this, 0);
      break;
    case kStateDeactivated: ClearDrawingFeedback(*drawingPane); break;
    case kStateJustMade: {
      // The drawing pane has no window yet, so WindowForKind passes the question to the
      // supervisor. If there is no frame, panesInWindow_ stays false and Destroy frees the panes.
      Window* frame = WindowForKind(kind);
      if (frame == nullptr) break;
      for (Pane* pane : {static_cast<Pane*>(horizontalRuler), static_cast<Pane*>(verticalRuler),
                         static_cast<Pane*>(cornerPane), static_cast<Pane*>(drawingPane)})
        if (pane != nullptr) AddPane(*frame, pane);
      panesInWindow_ = true;
      // The rulers take the origin first and the pane then scrolls to what they return, so both
      // start from the same point.
      SetScrollOrigin(*drawingPane,
                      ModelWindowSetRulerOrigins(*this, drawingPane->origin.x, drawingPane->origin.y));
      AlignRulers();
      break;
    }
    case kStateActivatedOtherKind:
      FillToolsWindow();
      Notify(nullptr, kNotifyWindowState, kCodeToolOrScale, 0);
      SelectMeasureLayout(*drawingPane, 1);
      break;
    default: break;
  }
}

// Moves the shared panes into the floating tools window. It can run at each activation: panes
// already in that window are left where they are, and panes that were not made are skipped.
void ModelWindow::FillToolsWindow() {
  if (supervisor == nullptr) return;
  // The result is not needed, because the window is looked up by kind in the next step, and that
  // lookup may still find none.
  static_cast<void>(supervisor->CreatePane(this, kSharedEmptyTools));
  Window* tools = WindowForKind(kKindFloatingPalette);
  if (tools == nullptr) return;
  if (stylePane != nullptr) ItemPaneSetAnchor(*stylePane, colorSwatch, kPlaceBelowAnchor);
  // The order follows PaneRect, where a pane's place comes from the frames of others: the swatch
  // needs the tool pop-up, the measurement pane needs the zoom pop-up, and the layers need the
  // style pop-up and the measurement pane. Each stands after those it depends on.
  for (Pane* pane : {static_cast<Pane*>(toolPane), static_cast<Pane*>(colorSwatch), static_cast<Pane*>(stylePane),
                     static_cast<Pane*>(zoomPane), static_cast<Pane*>(measurementPane),
                     static_cast<Pane*>(layersPalette)}) {
    if (pane == nullptr) continue;
    // A pane lives in one window at a time.
    if (pane->window != nullptr && pane->window != tools) RemovePane(*pane->window, pane);
    // Adds the pane if it was just taken out of another window or never had one. A pane already in
    // the tools window fails this test and is not added twice.
    if (pane->window == nullptr) AddPane(*tools, pane);
  }
}

// Works out a pane's place from the present frames of its neighbours, so those must have been laid
// out first. Kinds not listed leave the rectangle as the caller passed it, and so do the drawing
// pane and the filler when a ruler is missing.
void ModelWindow::PaneRect(ScreenRect* rect, std::int16_t paneKind) {
  if (rect == nullptr) return;
  // A neighbour that does not exist counts as an empty rectangle at zero.
  const auto frameOf = [](const Pane* pane) { return pane != nullptr ? pane->frame : ScreenRect{}; };
  switch (paneKind) {
    case kPaneKindDrawing: {
      if (horizontalRuler == nullptr || verticalRuler == nullptr) return;
      // The drawing pane fills the angle between the rulers. With a vertical ruler whose right
      // edge is 16 and bottom 300, and a horizontal one whose bottom is 16 and right edge 400, it
      // gets left 16, top 16, right 400, bottom 300.
      const ScreenRect h = horizontalRuler->frame, v = verticalRuler->frame;
      *rect = {v.right, h.bottom, h.right, v.bottom};
      break;
    }
    case kPaneKindFiller: {
      if (horizontalRuler == nullptr || verticalRuler == nullptr) return;
      // The corner both rulers leave free: if the horizontal ruler starts at left 16, top 0 and
      // the vertical one at left 0, top 16, the filler is the square from 0, 0 to 16, 16.
      const ScreenRect h = horizontalRuler->frame, v = verticalRuler->frame;
      *rect = {v.left, h.top, h.left, v.top};
      break;
    }
    case kPaneKindColorSwatch: {
      const ScreenRect tools = frameOf(toolPane);
      *rect = {tools.left, tools.bottom, tools.right, static_cast<std::int16_t>(tools.bottom + kSwatchHeight)};
      break;
    }
    case kPaneKindMeasurement: {
      // Only three sides are set. The pane sits on top of the zoom pop-up, and its top edge stays
      // as the caller gave it.
      const ScreenRect zoom = frameOf(zoomPane);
      rect->left = zoom.left;
      rect->right = zoom.right;
      rect->bottom = zoom.top;
      break;
    }
    case kPaneKindLayers: {
      // The layers take the height left over between the style pop-up above and the measurement
      // pane below, at the width of the latter.
      const ScreenRect measure = frameOf(measurementPane);
      *rect = {measure.left, frameOf(stylePane).bottom, measure.right, measure.top};
      break;
    }
    default: break;
  }
}

Window* ModelWindow::WindowForKind(std::int16_t windowKind) {
  // Once the drawing pane is placed, its window answers for every kind but these two, which are
  // separate windows that the supervisor has to find.
  if (windowKind != kKindFloatingPalette && windowKind != kKindDepthRulerWindow && drawingPane != nullptr &&
      drawingPane->window != nullptr)
    return drawingPane->window;
  // A window that is its own supervisor would call itself here without end, so it answers null.
  return supervisor != nullptr && supervisor != this ? supervisor->WindowForKind(windowKind) : nullptr;
}

// Most characters select a tool, and a double click adds an action on top. The zoom and opacity
// characters act without touching the stored tool, so the user's tool is still there afterwards.
void ModelWindow::ToolCommand(std::int16_t character, std::int32_t flags, std::int16_t use) {
  const bool doubled = use == kToolUseDoubleClick;
  switch (character) {
    case kToolPolygon:
    case kToolPolygon + 1:
    case kToolPolygon + 2:
    case kToolPolygon + 3:
    case kToolOctagon:
      // All variants count as the one polygon tool. How many sides to draw is asked separately,
      // through ModelWindowPolygonSides.
      tool = kToolPolygon;
      if (doubled) PostAppMessage(FourCharCode("DEFL"));
      break;
    case kToolHand:
      tool = kToolHand;
      if (doubled) PostAppMessage(FourCharCode("DEFL"));
      break;
    case kToolRectangle:
    case kToolOutline:
    case kToolQuery:
    case kToolMeasure:
    case kToolEdge:
    case kToolLightSmall:
    case kToolClick: tool = character; break;
    case kToolPointer:
      tool = kToolPointer;
      if (doubled) drawingPane->SelectAll(1);
      // Posted for a single click as well as a double one.
      PostAppMessage(FourCharCode("ARRO"));
      break;
    case kToolHandle9:
      tool = kToolHandle9;
      if (doubled) drawingPane->HideOrLock(2, flags, 0);
      break;
    case kToolHandle138:
      tool = kToolHandle138;
      if (doubled) drawingPane->HideOrLock(1, flags, 0);
      break;
    case kToolRotate:
    case kToolSkew:
      tool = character;
      if (doubled) drawingPane->ResetTransforms(character);
      break;
    case kToolScale:
      tool = kToolScale;
      // The operator ~ yields an int, so the cast brings the mask back to eight bits. The flag is
      // cleared on a single click too.
      drawingPane->trackingFlags &= static_cast<std::uint8_t>(~kPivotShown);
      if (doubled) drawingPane->ResetTransforms(kToolScale);
      break;
    case kToolLight:
      if (doubled) PostAppMessage(FourCharCode("ELIT"));
      tool = kToolLight;
      break;
    case kToolZoomRect:
      // The mode follows the zoom box button. The stored tool is not changed, so ModelWindowTool
      // reports it again as soon as the mode is back at 0.
      ModelWindowSetMode(*this, zoomGroup != nullptr ? ItemListGetState(*zoomGroup, kZoomBoxButton) : 0);
      break;
    case kToolZoomIn:
    case kToolZoomOut:
      SetWindowScale(character == kToolZoomIn ? ModelWindowScale(*this) * kZoomStep
                                              : ModelWindowScale(*this) / kZoomStep,
                     1);
      Message(nullptr, kNotifyRedraw, kCodeToolOrScale, 0);
      break;
    case kToolOpaque:
    case kToolOpaque - 1:
    case kToolOpaque - 2:
      if (doubled) {
        // The case labels are three consecutive characters, so the difference is 0, 1 or 2 and
        // cannot leave the table: '_' gives 1 and with it 0x8000.
        constexpr std::uint16_t kOpacities[] = {0, 0x8000, 0xFFFF};  // '^', '_', '`'
        drawingPane->SetSelectionOpacity(kOpacities[character - (kToolOpaque - 2)]);
      }
      break;
    default: WindowContent::ToolCommand(character, flags, use); break;
  }
}

void ModelWindow::Message(Streamable*, std::int16_t messageKind, std::int16_t code, std::int16_t) {
  if (messageKind != kCodeToolOrScale) return;
  // Only the low byte is the tool character; a code of 0x0141 is read as 0x41.
  const std::int16_t character = static_cast<std::int16_t>(code & 0xFF);
  if (character == kToolZoomIn || character == kToolZoomOut) {
    SetWindowScale(character == kToolZoomIn ? ModelWindowScale(*this) * kZoomStep
                                            : ModelWindowScale(*this) / kZoomStep,
                   1);
    Message(nullptr, kNotifyRedraw, kCodeToolOrScale, 0);
    Message(nullptr, kNotifyWindowState, kCodeDepthOrZoom, 0);
  } else if (character == kToolZoomRect) {
    ModelWindowSetMode(*this, zoomGroup != nullptr ? ItemListGetState(*zoomGroup, kZoomBoxButton) : 0);
  }
}

// Sets rulers and pane to one common scale, which may differ from the one asked for. A nonzero
// keep recomputes the centre point to hold it in view; zero leaves the centre as the caller set
// it. Both rulers are needed, otherwise the pane alone is scaled.
void ModelWindow::SetWindowScale(double scale, std::int16_t keep) {
  if (horizontalRuler == nullptr || verticalRuler == nullptr) {
    // Without rulers the pane takes the scale as asked.
    drawingPane->SetZoom(scale);
    return;
  }
  // The rulers round the scale to their tick step; the pane follows them.
  static_cast<void>(SetRulerZoom(*horizontalRuler, scale));
  // The vertical ruler and the pane get the state the horizontal ruler arrived at, not the scale
  // asked for, so the three cannot round differently.
  const RulerState shared = GetRulerState(*horizontalRuler);
  SetRulerState(*verticalRuler, shared);
  // This happens while the pane still has its old scale; SetScale comes after it.
  if (keep != 0) drawingPane->centrePoint = KeepPointInView(*drawingPane, drawingPane->centrePoint, true);
  SetScale(*drawingPane, shared.zoom, shared.inverse, shared.inverseShift);
}

// Adjusts the view to a model whose coordinates were multiplied by factor, so that the picture
// looks the same. With factor 2 a centre at 10 moves to 20 and scale 1.0 becomes 0.5: a point once
// at 15, now at 30, is still 5 units from the centre on screen. The factor must not be zero. Keep
// is 0 because the centre is already right.
std::int16_t ModelWindow::ScaleBy(double factor) {
  const Fixed f = FixedFromDouble(factor);
  drawingPane->centrePoint = {FixedMul(drawingPane->centrePoint.x, f), FixedMul(drawingPane->centrePoint.y, f)};
  SetWindowScale(ModelWindowScale(*this) / factor, 0);
  return 0;
}

std::int16_t ModelWindow::Snapshot(Stream& target, std::int16_t format) {
  return SnapshotDrawingView(*drawingPane, target, format);
}

std::int16_t ModelWindow::SelectionCount() { return HasSelection(*drawingPane); }

std::uint32_t ModelWindow::SelectionState() { return static_cast<std::uint32_t>(SelectionStateFlags(*drawingPane)); }

std::int16_t ModelWindow::CanPaste(Stream& clipboard) { return PeekLeadingTag(clipboard, kPlanViewClipCode); }

// The title is copied before the type changes and set again later, so it survives whatever the
// steps between do to it. The present scale is then applied once more to bring rulers and pane
// into step, without moving the centre.
void ModelWindow::ChangeViewType(std::int16_t viewType) {
  char saved[kContentTitleSize];
  WindowContentTitle(*this, saved);
  SetViewType(*viewGeometry, viewType);
  AlignRulers();
  SetTitle(saved);
  SetWindowScale(ModelWindowScale(*this), 0);
  Message(nullptr, kNotifyRedraw, kCodeToolOrScale, 0);
  SelectMeasureLayout(*drawingPane, 1);
}

DrawingView* ModelWindow::MakeDrawingPane() { return new DrawingView; }

std::int16_t ModelWindow::Tool() { return ModelWindowTool(*this); }
void ModelWindow::ToolClick(std::int32_t flags, std::int16_t toolMode) { ModelWindowToolClick(*this, flags, toolMode); }
FixedPoint ModelWindow::TrackPointer(ScreenPoint point, Fixed* angle) {
  return ModelWindowTrackPointer(*this, point, angle);
}
void ModelWindow::PointerLeft() { ModelWindowRulerReportEnd(*this); }
void ModelWindow::SetMeasureLayout(const MeasureLayout& layout) { ModelWindowMeasureLayout(*this, layout); }
std::int16_t ModelWindow::PolygonSides() { return ModelWindowPolygonSides(*this); }
RGBColor ModelWindow::SwatchColor() { return ModelWindowColor(*this); }
FixedPoint ModelWindow::PassOrigin(FixedPoint origin) { return ModelWindowSetRulerOrigins(*this, origin.x, origin.y); }
// The rulers follow what the view shows.
void ModelWindow::ViewDrawn() { ModelWindowInvalidateRulers(*this); }
// The base keeps the area the pane scrolls over; the View windows give the
// model's.
ScreenRect ModelWindow::ScrollLimits() { return FlipRectY(drawingPane->scrollLimits); }
// The whole model's lights, at the drawing pane's zoom; posting "ELIT" again
// would only come back here.
void ModelWindow::OpenLightingEditor() {
  // A supervisor that is not a model document gives null, and then no editor is opened.
  auto* document = dynamic_cast<ModelDocument*>(supervisor);
  if (document != nullptr && drawingPane != nullptr)
    document->FindDocumentWindow(nullptr, FixedFromDouble(ViewZoom(*drawingPane)), nullptr, kKindLightingEditor);
}
GraphicsPort* ModelWindow::MarkerPicture(std::int16_t index) {
  return DocumentMarkerPicture(dynamic_cast<const ModelDocument*>(supervisor), index);
}

// Mode 1 hides the stored tool without replacing it.
std::int16_t ModelWindowTool(const ModelWindow& window) { return window.mode == 1 ? kToolZoomRect : window.tool; }

// Going back to mode 0 also releases the zoom box button and redraws the zoom pane, so that the
// palette agrees with the window. Other modes only set the field.
void ModelWindowSetMode(ModelWindow& window, std::int16_t mode) {
  window.mode = mode;
  if (mode != 0) return;
  if (window.zoomGroup != nullptr) ItemListSetState(*window.zoomGroup, kZoomBoxButton, 0);
  if (window.zoomPane != nullptr) PaneInvalidate(*window.zoomPane);
}

// The horizontal ruler is asked first because it holds the rounded scale the pane follows.
// Repeated zoom steps therefore build on the rounded value.
double ModelWindowScale(const ModelWindow& window) {
  return window.horizontalRuler != nullptr ? RulerZoom(*window.horizontalRuler) : ViewZoom(*window.drawingPane);
}

LayerListItem* ModelWindowCurrentLayer(const ModelWindow& window) {
  return window.layersPalette != nullptr ? CurrentLayer(*window.layersPalette) : nullptr;
}

// With no layers palette there is no layer to check, and the answer is 1.
std::int16_t ModelWindowCheckLayer(const ModelWindow& window) {
  return window.layersPalette != nullptr ? CheckLayerForCreation(*window.layersPalette) : 1;
}

void ModelWindowSetColor(ModelWindow& window, RGBColor colour) {
  if (window.colorSwatch == nullptr) return;
  SwatchAddRecent(*window.colorSwatch, colour);
  SwatchSetColor(*window.colorSwatch, colour);
  PaneInvalidate(*window.colorSwatch);
}

// Black stands in when there is no swatch.
RGBColor ModelWindowColor(const ModelWindow& window) {
  RGBColor colour{0, 0, 0};
  if (window.colorSwatch != nullptr) SwatchColor(&colour, *window.colorSwatch);
  return colour;
}

// Translates the selected style button into the same three values ToolCommand uses for its opacity
// characters. No palette, or any other character, gives 0.
std::uint16_t ModelWindowButtonMode(const ModelWindow& window) {
  const std::uint8_t c = window.stylePalette != nullptr ? ButtonGroupSelectedChar(*window.stylePalette, 0) : 0;
  if (c == '_') return 0x8000;
  if (c == kToolOpaque) return 0xFFFF;
  return 0;
}

// The selected button decides: '%' gives 4, for example. Without a group the character is 0, which
// falls through to the side count from the preferences.
std::int16_t ModelWindowPolygonSides(const ModelWindow& window) {
  const std::uint8_t c = window.hashSubGroup != nullptr ? ButtonGroupSelectedChar(*window.hashSubGroup, 0) : 0;
  switch (c) {
    case '$': return 3;
    case '%': return 4;
    case '&': return 6;
    case '\'': return 8;
    default: return window.sides;
  }
}

void ModelWindowToolClick(ModelWindow& window, std::int32_t flags, std::int16_t mode) {
  // With Ctrl held, a request to swap tools becomes a step to the next variant; other modes pass
  // unchanged.
  if (mode == kSwapTools && (flags & kFlagCtrl) != 0) mode = kNextVariant;
  if (window.mainToolPalette != nullptr) ButtonGroupSelectTool(*window.mainToolPalette, window.homeButton, mode);
}

void ModelWindowMeasureLayout(ModelWindow& window, const MeasureLayout& choice) {
  if (window.measurementPane != nullptr) SetMeasureLayout(*window.measurementPane, choice);
}

std::int16_t ModelWindowAutoScroll(ModelWindow& window, ScreenPoint point) {
  return window.drawingPane->AutoScroll(point);
}

void ModelWindowDrawCursorLine(ModelWindow& window, std::int16_t position, std::int16_t orientation,
                               std::int16_t style) {
  DrawCursorLine(*window.drawingPane, position, orientation, style);
}

}  // namespace qc
