// The model window through a window derived from it, on an editor document
// without a frame, with its own rulers: its panes and their places, the
// shared palettes it aims at itself, tools, zoom and scale, the rulers by
// view type, marker drags, pointer tracking, preferences, layer questions
// and the clipboard check.
#include "editing/model_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../documents/document_fixture.h"
#include "../framework/window_fixture.h"
#include "editing/editor_document.h"
#include "editing/layers_palette.h"
#include "editing/measurement_pane.h"
#include "editing/ruler.h"
#include "framework/four_char_code.h"
#include "framework/pop_up_item_list.h"
#include "framework/typed_values.h"
#include "framework/window_classes.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/records/ruler_marker.h"
#include "model/undo/undo_group.h"
#include "walk_window/color_swatch_pane.h"
#include "walk_window/walk_view_window.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc {
namespace {

using test::F;

// Opens a model window on a test document and drives it with tool commands, messages, preferences
// and pointer moves. The effects are read in three places: the rulers and palettes, the drawing
// pane's log of calls, and the list of messages the window received. The palettes belong to the
// document and are shared, so a window aims them at itself when it is activated and lets go of
// them when destroyed. Open must set context, supervisor and kind before Init, and it empties the
// message list at the end, so a test sees only its own messages.
struct Sent {
  std::int16_t kind, code;
  friend bool operator==(const Sent&, const Sent&) = default;
};

// A drawing pane that logs what the window asks of it.
class LoggingPane : public DrawingView {
 public:
  // The overrides only log and do not call the base class, so a test can check which request
  // arrived without having objects or a selection.
  void SelectAll(std::int16_t s) override { Log("SelectAll " + std::to_string(s)); }
  void SetSelectionOpacity(std::uint16_t o) override { Log("SetSelectionOpacity " + std::to_string(o)); }
  void ResetTransforms(std::int16_t t) override { Log("ResetTransforms " + std::to_string(t)); }
  void HideOrLock(std::int16_t which, std::int32_t, std::int16_t on) override {
    Log("HideOrLock " + std::to_string(which) + " " + std::to_string(on));
  }
  // Notes whether the layer is still the palette's current one at this moment, which is how the
  // delete test proves the order of the steps. The 1 is the answer that the window hands back to
  // its caller.
  std::int16_t LayerChanged(std::int16_t change, void* layer) override {
    Log("LayerChanged " + std::to_string(change));
    changedWhileCurrent = palette != nullptr && CurrentLayer(*palette) == layer;
    return 1;
  }
  void Log(const std::string& line) { calls.push_back(line); }

  std::vector<std::string> calls;
  // Set by the test that needs it; while it is null, changedWhileCurrent comes out false.
  const LayersPalette* palette = nullptr;
  bool changedWhileCurrent = false;
};

// A View window as far as the model window goes: it asks for the layers
// palette and the hash sub-group as the View window does, lives in a
// window of the test, and keeps the messages it would pass on.
class TestWindow : public ModelWindow {
 public:
  // The base class goes first; the two extra panes then come from the supervisor, which must
  // therefore be set before Init. A pane of another type would leave the pointer null.
  void Init(Document* frame) override {
    ModelWindow::Init(frame);
    layersPalette = dynamic_cast<LayersPalette*>(supervisor->CreatePane(this, kPaneKindLayers));
    hashSubGroup = dynamic_cast<ToolButtonGroup*>(supervisor->CreatePane(this, kPaneKindHashSubGroup));
  }
  // The Tools window is offered only once a test has set it. The window's own kind gives the
  // test's frame, and other kinds go to the base class.
  Window* WindowForKind(std::int16_t windowKind) override {
    if (windowKind == kKindFloatingPalette && tools != nullptr) return tools;
    return windowKind == kind ? window : ModelWindow::WindowForKind(windowKind);
  }
  DrawingView* MakeDrawingPane() override { return new LoggingPane; }
  // Logged before it is passed on, so a message stands in the list ahead of those it causes: a
  // zoom character comes before the redraw that follows from it.
  void Message(Streamable* sender, std::int16_t k, std::int16_t code, std::int16_t extra) override {
    sent.push_back({k, code});
    ModelWindow::Message(sender, k, code, extra);
  }
  // The cast holds because MakeDrawingPane makes no other type of pane.
  LoggingPane& Pane() { return *static_cast<LoggingPane*>(drawingPane); }
  Ruler& H() { return *horizontalRuler; }
  Ruler& V() { return *verticalRuler; }

  // Borrowed from the fixture, which destroys it after this content.
  Window* window = nullptr;
  Window* tools = nullptr;  // the document's Tools window, which has no frame here
  std::vector<Sent> sent;
};

class ModelWindowTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    document_ = test::NewDocument();
    frame_ = MakeWindow(kDocumentWindowStyle, {20, 20, 440, 340});
    window_ = Open(kKindViewWindow, 1);
  }
  // The content goes first, while its frame and the document that owns the shared palettes still
  // exist. A test that closes the window itself sets window_ to null, and the step is skipped.
  void TearDown() override {
    if (window_ != nullptr) window_->Destroy();
    WindowDestroy(frame_);
    document_.reset();
    ReleaseUndoList();
    WindowTest::TearDown();
  }

  // Made as the window factory makes a content, of view type 1 (Top).
  TestWindow* Open(std::int16_t contentKind, std::int16_t viewType) {
    // The document fills the context, so context, supervisor and kind come before that call. The
    // geometry is only a template for Init: afterwards the context points to the drawing pane's
    // own geometry, and template_ can serve another window.
    auto* window = new TestWindow;
    window->context = new WindowContextBlock;
    SetSupervisor(*window, document_.get());
    WindowContentSetKind(*window, contentKind);
    document_->FillWindowContext(*window);
    template_.viewType = viewType;
    window->context->viewGeometry = &template_;
    window->window = frame_;
    window->Init(nullptr);
    window->SetWindowScale(1.0, 0);
    window->ChangeState(kStateJustMade);
    // The 1 applies all records, whether marked as changed or not; with 0 a record counts only if
    // it is marked.
    window->ApplyPreferences(Prefs(), 1);
    window->ChangeState(kStateActivatedSameKind);
    // Drops what opening the window sent, so that tests can compare the whole list.
    window->sent.clear();
    return window;
  }

  PreferenceSet* Prefs() { return document_->PreferenceSetOf(); }
  // T has to be the type of the record stored under this kind, because the result of the cast is
  // dereferenced without a check.
  template <typename T>
  T& Record(std::int16_t kind) {
    return *dynamic_cast<T*>(GetPreferenceRecord(*Prefs(), kind));
  }
  ModelDefaultsPrefs& Defaults() { return Record<ModelDefaultsPrefs>(kPrefModelDefaults); }

  test::DocumentPtr document_;
  Window* frame_ = nullptr;
  ViewGeometry template_{};
  TestWindow* window_ = nullptr;
};

TEST_F(ModelWindowTest, PutsItsPanesIntoItsWindowBetweenTheRulersAndAimsThePalettesAtItself) {
  TestWindow& w = *window_;
  // The order of the panes is part of what is checked: horizontal ruler, vertical ruler, corner,
  // drawing pane.
  ASSERT_EQ(WindowPaneCount(*frame_), 4);
  EXPECT_EQ(WindowPaneAt(*frame_, 0), w.horizontalRuler);
  EXPECT_EQ(WindowPaneAt(*frame_, 1), w.verticalRuler);
  EXPECT_EQ(WindowPaneAt(*frame_, 2), w.cornerPane);
  EXPECT_EQ(WindowPaneAt(*frame_, 3), w.drawingPane);
  // The drawing pane fills what the rulers leave; the corner lies where they
  // meet.
  const ScreenRect h = w.horizontalRuler->frame, v = w.verticalRuler->frame;
  EXPECT_GT(h.bottom, h.top);
  EXPECT_GT(v.right, v.left);
  EXPECT_EQ(w.drawingPane->frame, (ScreenRect{v.right, h.bottom, h.right, v.bottom}));
  EXPECT_EQ(w.cornerPane->frame, (ScreenRect{v.left, h.top, h.left, v.top}));
  EXPECT_EQ(w.H().axis, 1);
  EXPECT_EQ(w.V().axis, 2);
  EXPECT_EQ(w.V().orientation, kRulerVertical);
  EXPECT_EQ(w.H().owner, &w);
  EXPECT_EQ(w.H().view, w.viewGeometry);
  // The context no longer points to the template it was opened with but to the geometry inside the
  // drawing pane.
  EXPECT_EQ(w.context->viewGeometry, &w.drawingPane->geometry);
  EXPECT_EQ(ViewType(*w.viewGeometry), 1);
  EXPECT_EQ(w.WindowForKind(kKindViewWindow), frame_);

  // The shared panes, each the document's one of its kind.
  ASSERT_NE(w.toolPane, nullptr);
  ASSERT_NE(w.stylePane, nullptr);
  ASSERT_NE(w.zoomPane, nullptr);
  ASSERT_NE(w.colorSwatch, nullptr);
  ASSERT_NE(w.measurementPane, nullptr);
  ASSERT_NE(w.uSubGroup, nullptr);
  ASSERT_NE(w.zoomGroup, nullptr);
  // Asking the document again for the same kind gives the same group, which shows that it is
  // shared and not made for each window.
  EXPECT_EQ(document_->CreatePane(&w, kPaneKindZoomGroup), w.zoomGroup);
  EXPECT_EQ(w.toolPane->anchorMode, kPlaceAtExtent);
  EXPECT_EQ(w.zoomPane->anchorMode, kPlaceBottomLeft);
  EXPECT_EQ(w.zoomPane->itemList, w.zoomGroup);
  EXPECT_EQ(w.colorSwatch->owner, &w);
  EXPECT_EQ(w.measurementPane->target, &w);
  EXPECT_EQ(w.measurementPane->view, w.viewGeometry);
  EXPECT_EQ(w.layersPalette->owner, &w);
  EXPECT_EQ(w.zoomGroup->target, &w);
  EXPECT_EQ(w.hashSubGroup->target, &w);
  EXPECT_EQ(w.sides, Defaults().sides);
  EXPECT_EQ(w.levels, Defaults().levels);
}

TEST_F(ModelWindowTest, ActivatedAfterAnotherKindItFillsTheToolsWindowAndPlacesThePalettesThere) {
  TestWindow& w = *window_;
  w.tools = MakeWindow(kDocumentWindowStyle, {450, 20, 620, 460});
  // Tools has to be set before this state change, since WindowForKind offers the window only when
  // it is not null.
  w.ChangeState(kStateActivatedOtherKind);
  const Pane* order[] = {w.toolPane, w.colorSwatch, w.stylePane, w.zoomPane, w.measurementPane, w.layersPalette};
  ASSERT_EQ(WindowPaneCount(*w.tools), 6);
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(WindowPaneAt(*w.tools, i), order[i]) << i;
  EXPECT_EQ(w.stylePane->anchor, w.colorSwatch);
  EXPECT_EQ(w.stylePane->anchorMode, kPlaceBelowAnchor);

  // The frames are set by hand, so the expected rectangles depend on these numbers alone.
  w.toolPane->frame = {0, 0, 100, 50};
  w.stylePane->frame = {0, 65, 100, 90};
  w.measurementPane->frame = {0, 120, 100, 200};
  w.zoomPane->frame = {0, 200, 100, 230};
  // The swatch fills the gap from the tool pane's bottom, 50, to the style pane's top, 65; the
  // layers fill 90 to 120, between style and measurement panes. The measurement rectangle ends at
  // 200, where the zoom pane starts, and keeps the top it was given.
  struct Case {
    std::int16_t kind;
    ScreenRect expected;
  };
  for (const Case& c : {Case{kPaneKindColorSwatch, {0, 50, 100, 65}},
                        {kPaneKindMeasurement, {0, 6, 100, 200}},  // the top left as it was
                        {kPaneKindLayers, {0, 90, 100, 120}},
                        {kPaneKindHorizontalRuler, {5, 6, 7, 8}}}) {
    // An odd starting rectangle shows which edges were written. For the ruler kind none are, so it
    // comes back as 5, 6, 7, 8.
    ScreenRect r{5, 6, 7, 8};
    w.PaneRect(&r, c.kind);
    EXPECT_EQ(r, c.expected) << c.kind;
  }
  // The palettes are the document's: they leave the window before it goes.
  while (WindowPaneCount(*w.tools) > 0) RemovePane(*w.tools, WindowPaneAt(*w.tools, 0));
  WindowDestroy(w.tools);
  // From here on WindowForKind no longer offers the destroyed window.
  w.tools = nullptr;
}

TEST_F(ModelWindowTest, ToolsReachTheDrawingPaneAsTheirUseAsks) {
  TestWindow& w = *window_;
  struct Case {
    std::int16_t character, use;
    std::int16_t tool;      // the window's tool afterwards
    const char* paneCall;  // what the pane was asked, or ""
  };
  // The rows run in order and build on each other: U is chosen once, and the opacity characters
  // after it must leave it as the tool. They act on a double click only; the last row shows that a
  // single press on 94 asks nothing of the pane.
  const Case cases[] = {
      {'%', kToolUsePress, '#', ""},
      {'8', kToolUseDoubleClick, '8', "SelectAll 1"},
      {'9', kToolUseDoubleClick, '9', "HideOrLock 2 0"},
      {138, kToolUseDoubleClick, 138, "HideOrLock 1 0"},
      {'I', kToolUsePress, 'I', ""},
      {139, kToolUseDoubleClick, 139, "ResetTransforms 139"},
      {'U', kToolUsePress, 'U', ""},
      {96, kToolUseDoubleClick, 'U', "SetSelectionOpacity 65535"},
      {95, kToolUseDoubleClick, 'U', "SetSelectionOpacity 32768"},
      {94, kToolUseDoubleClick, 'U', "SetSelectionOpacity 0"},
      {94, kToolUsePress, 'U', ""},
  };
  for (const Case& c : cases) {
    w.Pane().calls.clear();
    w.ToolCommand(c.character, 0, c.use);
    EXPECT_EQ(w.tool, c.tool) << c.character;
    EXPECT_EQ(w.Pane().calls, std::string(c.paneCall).empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{c.paneCall})
        << c.character;
  }
  // The flag is set by hand so that the press on the scale tool has something to clear.
  w.drawingPane->trackingFlags = kPivotShown;
  w.ToolCommand(kToolScale, 0, kToolUsePress);
  EXPECT_EQ(w.drawingPane->trackingFlags & kPivotShown, 0);
  EXPECT_EQ(w.Tool(), kToolScale);
  // The zoom box down: a click in the pane zooms, whatever the tool.
  ItemListSetState(*w.zoomGroup, 2, 1);
  // While the box is down, Tool gives the zoom character. The tool chosen before is kept, and
  // activation releases the box and brings that tool back.
  w.ToolCommand('[', 0, kToolUseZoom);
  EXPECT_EQ(w.Tool(), '[');
  w.ChangeState(kStateActivatedSameKind);
  EXPECT_EQ(w.Tool(), kToolScale);
  EXPECT_EQ(ItemListGetState(*w.zoomGroup, 2), 0);
}

// One step doubles the scale, 1 to 2 to 4, and the backslash halves it again to 2. The first step
// comes as a tool command and the second as a message, so both ways in are covered.
TEST_F(ModelWindowTest, ZoomingInTwiceFromOneAsksFourAndThePaneAndRulersAgree) {
  TestWindow& w = *window_;
  w.SetWindowScale(1.0, 0);
  w.ToolCommand(']', 0, kToolUseZoom);
  EXPECT_EQ(ModelWindowScale(w), 2.0);
  w.Message(nullptr, kCodeToolOrScale, ']', 0);
  EXPECT_EQ(ModelWindowScale(w), 4.0);
  EXPECT_EQ(RulerZoom(w.V()), 4.0);
  EXPECT_EQ(ViewZoom(*w.drawingPane), 4.0);
  // Scale, inverse and shift are compared for exact equality: pane and ruler convert pixels with
  // the same integers, so a tick and the point below it cannot drift apart through rounding.
  EXPECT_EQ(w.drawingPane->scale, w.H().zoom);
  EXPECT_EQ(w.drawingPane->inverseFactor, w.H().inverse);
  EXPECT_EQ(w.drawingPane->inverseShift, w.H().inverseShift);
  // The character message also tells of the zoom; the tool command redraws.
  EXPECT_EQ(w.sent, (std::vector<Sent>{{kNotifyRedraw, kCodeToolOrScale},
                                       {kCodeToolOrScale, ']'},
                                       {kNotifyRedraw, kCodeToolOrScale},
                                       {kNotifyWindowState, kCodeDepthOrZoom}}));
  w.ToolCommand('\\', 0, kToolUseZoom);
  EXPECT_EQ(ModelWindowScale(w), 2.0);
}

// The window does not scale objects here; it changes its own scale from 1 to 0.5 to match a model
// that is twice as large. The point (30, -20) becomes (60, -40) and must land on the same pixel,
// give or take one for rounding.
TEST_F(ModelWindowTest, ScalingTheModelKeepsObjectsUnderTheSamePixels) {
  TestWindow& w = *window_;
  w16::testing::Pump();
  w.SetWindowScale(1.0, 0);
  const FixedPoint points[] = {w.drawingPane->centrePoint, {F(30), F(-20)}, {F(-50), F(40)}};
  std::vector<ScreenPoint> before;
  // The pixels are taken before ScaleBy, as the conversion uses the pane's present scale.
  for (const FixedPoint& p : points) before.push_back(ModelToScreen(*w.drawingPane, p, kConvertPoint));
  EXPECT_EQ(w.ScaleBy(2.0), 0);
  EXPECT_EQ(ModelWindowScale(w), 0.5);
  for (std::size_t i = 0; i < std::size(points); ++i) {
    const FixedPoint doubled{points[i].x * 2, points[i].y * 2};
    const ScreenPoint after = ModelToScreen(*w.drawingPane, doubled, kConvertPoint);
    EXPECT_NEAR(after.x, before[i].x, 1) << i;
    EXPECT_NEAR(after.y, before[i].y, 1) << i;
  }
}

TEST_F(ModelWindowTest, TheRulersMeasureAlongTheViewsAxesFromTheDefaultsOrigin) {
  TestWindow& w = *window_;
  // Each axis has its own number, so the zero of a ruler tells which axis it was taken from.
  Defaults().rulerOrigin = {F(5), F(6), F(7)};
  struct Case {
    std::int16_t viewType;
    std::uint8_t hAxis, vAxis, hDirection;
    Fixed hZero, vZero;
  };
  const Case cases[] = {
      {1, 1, 2, kRulerNormal, F(5), F(6)},    // Top
      {2, 1, 2, kRulerReversed, F(5), F(6)},  // Bottom
      {3, 1, 3, kRulerNormal, F(5), F(7)},    // Front
      {4, 1, 3, kRulerReversed, F(5), F(7)},  // Back
  };
  for (const Case& c : cases) {
    // Changing the view type is enough to align the rulers; the test does not ask for it
    // separately.
    w.ChangeViewType(c.viewType);
    EXPECT_EQ(w.H().axis, c.hAxis) << c.viewType;
    EXPECT_EQ(w.V().axis, c.vAxis) << c.viewType;
    EXPECT_EQ(w.H().direction, c.hDirection) << c.viewType;
    EXPECT_EQ(w.V().direction, kRulerNormal) << c.viewType;
    EXPECT_EQ(w.H().zero, c.hZero) << c.viewType;
    EXPECT_EQ(w.V().zero, c.vZero) << c.viewType;
  }
}

TEST_F(ModelWindowTest, GuideMarkersGetHandlesOnTheRulerOfTheirAxis) {
  TestWindow& w = *window_;
  w.ChangeViewType(4);  // Back: x reversed across, z up
  // One marker for each axis, at index axis - 1. In a Back view the rulers lie along axes 1 and 3,
  // so the marker of axis 2 finds no ruler.
  RulerMarker* markers[3];
  for (std::int16_t axis = 1; axis <= 3; ++axis) {
    markers[axis - 1] = new RulerMarker;
    RulerMarkerSetAxis(*markers[axis - 1], axis);
    ASSERT_GE(w.guideMarkers->ArrayAppend(&markers[axis - 1]), 0);
  }
  ModelWindowSetGuideHandles(w);
  ASSERT_EQ(w.H().guideHandles.ArrayCount(), 1);
  EXPECT_EQ(PointerAt<RulerMarkerHandle>(&w.H().guideHandles, 0)->marker, markers[0]);
  EXPECT_EQ(w.H().direction, kRulerReversed);
  ASSERT_EQ(w.V().guideHandles.ArrayCount(), 1);
  EXPECT_EQ(PointerAt<RulerMarkerHandle>(&w.V().guideHandles, 0)->marker, markers[2]);
  EXPECT_EQ(w.guideMarkers->ArrayCount(), 3);  // the y marker stays, without a handle
}

TEST_F(ModelWindowTest, MarkerDragsWriteTheDefaultsAndTellTheDocument) {
  TestWindow& w = *window_;
  // The span is given with the larger end first, 5 and then 2, and is stored in order: From gets 2
  // and To gets 5.
  RulerMarker span;
  RulerMarkerSetAxis(span, 1);
  SetRulerMarkerPosition(span, F(5));
  SetRulerMarkerSecondPosition(span, F(2));
  ModelWindowMarkerChanged(w, kMarkerSpan, span);
  EXPECT_EQ(Defaults().depthFrom.x, F(2));
  EXPECT_EQ(Defaults().depthTo.x, F(5));
  EXPECT_EQ(w.sent, (std::vector<Sent>{{kNotifyEdited, kCodeDepthOrZoom}}));

  RulerMarker origin;
  // Axis 2 is y, so only that part of the origin is written, and the vertical ruler takes 9 as its
  // zero.
  RulerMarkerSetAxis(origin, 2);
  SetRulerMarkerPosition(origin, F(9));
  ModelWindowMarkerChanged(w, kMarkerOrigin, origin);
  EXPECT_EQ(Defaults().rulerOrigin.y, F(9));
  EXPECT_EQ(w.V().zero, F(9));  // aligned again (Top: y up)
  RulerMarker guide;
  // A guide drag writes no defaults that are checked here; what counts is the message, the third
  // in the list after the depth and origin ones.
  ModelWindowMarkerChanged(w, kMarkerGuide, guide);
  EXPECT_EQ(w.sent.back(), (Sent{kNotifyEdited, kCodeGuidesChanged}));
  EXPECT_EQ(w.sent[1], (Sent{kNotifyEdited, kCodeOriginMoved}));
}

// The window answers its rulers: "ORGN" on one resets the origin of both
// in one group, the window writes the defaults and tells the document, and
// "UNDO" brings both back.
TEST_F(ModelWindowTest, TheRulersOriginCommandResetsBothOriginsInTheDefaultsAndUndoRestoresThem) {
  TestWindow& w = *window_;
  Defaults().rulerOrigin = {F(5), F(6), F(7)};
  // The origin was written straight into the defaults, so the rulers have to read it before the
  // command. Undo brings back the zeros they hold now, 5 and 6.
  w.AlignRulers();
  ASSERT_EQ(w.PartnerRuler(w.H()), &w.V());
  ASSERT_EQ(w.PartnerRuler(w.V()), &w.H());
  w.sent.clear();
  EXPECT_EQ(w.H().Command(static_cast<std::int32_t>(FourCharCode("ORGN")), 0), 1);
  EXPECT_EQ(Defaults().rulerOrigin.x, 0);
  EXPECT_EQ(Defaults().rulerOrigin.y, 0);
  EXPECT_EQ(RulerZero(w.H()), 0);
  EXPECT_EQ(RulerZero(w.V()), 0);
  // One message for each ruler, although the command was given to the horizontal one alone.
  EXPECT_EQ(w.sent, (std::vector<Sent>{{kNotifyEdited, kCodeOriginMoved}, {kNotifyEdited, kCodeOriginMoved}}));
  // A single undo restores both axes, which shows that the two changes are in one group. Z keeps
  // its 7 throughout, since neither ruler of a Top view lies along it.
  EXPECT_EQ(w.H().Command(static_cast<std::int32_t>(FourCharCode("UNDO")), 0), 1);
  EXPECT_EQ(Defaults().rulerOrigin.x, F(5));
  EXPECT_EQ(Defaults().rulerOrigin.y, F(6));
  EXPECT_EQ(RulerZero(w.V()), F(6));
  EXPECT_EQ(Defaults().rulerOrigin.z, F(7));
}

TEST_F(ModelWindowTest, TheRotationToolWithSnappingRoundsTheAngleToFiveDegrees) {
  TestWindow& w = *window_;
  w.ToolCommand('I', 0, kToolUsePress);
  // TrackPointer rewrites the angle through the pointer; the point it returns is of no interest
  // here and is dropped.
  const auto track = [&w](double degrees) {
    Fixed angle = F(degrees);
    static_cast<void>(w.TrackPointer({40, 50}, &angle));
    return angle;
  };
  w.H().snapping = 1;
  struct Case {
    double in, out;
  };
  // The nearest multiple of five is taken: 92 goes to 90, 93 to 95, and 358 goes to 360, which is
  // given as 0. A fraction is carried along, so 92.5 becomes 90.5.
  for (const Case& c : {Case{358, 0}, {357, 355}, {92, 90}, {93, 95}, {-4, 0}, {92.5, 90.5}})
    EXPECT_EQ(track(c.in), F(c.out)) << c.in;
  w.H().snapping = 0;
  EXPECT_EQ(track(93), F(93));
  w.H().snapping = 1;
  // Snapping alone is not enough: with another tool the angle passes through unchanged.
  w.ToolCommand('U', 0, kToolUsePress);
  EXPECT_EQ(track(93), F(93));
}

TEST_F(ModelWindowTest, TrackingThePointerMovesTheCursorTicksAndLeavingTakesThemAway) {
  TestWindow& w = *window_;
  // With a null angle there is nothing to round, and only the position is tracked.
  const FixedPoint at = w.TrackPointer({40, 50}, nullptr);
  // Top view: model x and y as the rulers read them at their cursor ticks
  // (snapped to the grid), within a tick of the pointer.
  EXPECT_EQ(w.H().cursorTickState, 1);
  EXPECT_NEAR(w.H().cursorTick, 40, 3);
  EXPECT_NEAR(w.V().cursorTick, 50, 3);
  EXPECT_EQ(at, (FixedPoint{RulerPixelToValue(w.H(), w.H().cursorTick, false),
                            RulerPixelToValue(w.V(), w.V().cursorTick, false)}));
  // Both rulers go from tick state 1, shown, to 2 once the pointer has left.
  w.PointerLeft();
  EXPECT_EQ(w.H().cursorTickState, 2);
  EXPECT_EQ(w.V().cursorTickState, 2);
}

TEST(UnitChoices, FollowTheUnitsPage) {
  struct Case {
    std::int16_t index, kind, prefix;
  };
  // An index gives a unit and a power prefix: 5 is metre with -1, 8 is metre with +1. Indexes
  // outside the list, such as 13 and -1, fall back to inches.
  const Case cases[] = {{0, UnitCustom, 0}, {1, UnitInch, 0},    {4, UnitMile, 0},   {5, UnitMetre, -1},
                        {6, UnitCentimetre, 0}, {8, UnitMetre, 1}, {9, UnitTypoLarge, 0}, {10, UnitTypoSmall, 0},
                        {12, UnitParsec, 0}, {13, UnitInch, 0},   {-1, UnitInch, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(UnitChoiceOf(c.index).kind, c.kind) << c.index;
    EXPECT_EQ(UnitChoiceOf(c.index).prefix, c.prefix) << c.index;
  }
}

TEST_F(ModelWindowTest, TheUnitsReachTheRulersAndTheMeasurementPane) {
  TestWindow& w = *window_;
  auto& units = Record<UnitPrefs>(kPrefUnits);
  units.unit = 5;  // Millimeter
  // The record must be marked as changed, because ApplyPreferences with 0 passes over records that
  // are not.
  SetPreferenceState(units, kPreferenceChanged);
  w.ApplyPreferences(Prefs(), 0);
  EXPECT_EQ(UnitsGetKind(w.H().units), UnitMetre);
  EXPECT_EQ(UnitsGetPrefix(w.V().units), -1);
  EXPECT_EQ(UnitsGetKind(w.measurementPane->horizontalUnits), UnitMetre);
  EXPECT_EQ(UnitsGetPrefix(w.measurementPane->horizontalUnits), -1);
  // The mark set above still holds, so this second change is applied without setting it again.
  units.unit = kUnitCustom;
  units.customSymbol = "cu";
  w.ApplyPreferences(Prefs(), 0);
  char suffix[8];
  UnitsGetSuffix(w.H().units, suffix, sizeof suffix);
  EXPECT_STREQ(suffix, "cu");
}

TEST_F(ModelWindowTest, AChangedRulerColourRedrawsTheRulersAloneAndNewDisplayFlagsRefitEverything) {
  TestWindow& w = *window_;
  // Lets the first paint finish, so that the update regions are empty and a later one can only
  // come from the preferences.
  w16::testing::Pump();
  // A pane waits for a repaint when its update region is not empty. The query leaves that region
  // as it is, so it can be repeated.
  const auto pending = [](const Pane* pane) {
    w16::RECT r{};
    return w16::GetUpdateRect(pane->childWindow, &r, w16::FALSE) != 0;
  };
  for (const Pane* pane : {static_cast<const Pane*>(w.horizontalRuler), static_cast<const Pane*>(w.verticalRuler),
                           static_cast<const Pane*>(w.drawingPane)})
    ASSERT_FALSE(pending(pane));
  auto& pedt = Record<EditorPreferences>(kPrefEditor);
  pedt.ruler = {0x1111, 0x2222, 0x3333};
  SetPreferenceState(pedt, kPreferenceChanged);
  w.ApplyPreferences(Prefs(), 0);
  EXPECT_EQ(w.V().markerColor, pedt.ruler);
  EXPECT_TRUE(pending(w.horizontalRuler));
  EXPECT_TRUE(pending(w.verticalRuler));
  // The colour concerns the rulers only; redrawing the drawing pane for it would be wasted work.
  EXPECT_FALSE(pending(w.drawingPane));

  // Without the ticks the rulers grow thinner and the drawing pane takes
  // the room.
  const ScreenRect paneBefore = w.drawingPane->frame;
  // Flips the flag, which turns the ticks off here; the second flip further down turns it on
  // again.
  pedt.aids ^= kAidShowRuler;
  w.ApplyPreferences(Prefs(), 0);
  const ScreenRect paneAfter = w.drawingPane->frame;
  EXPECT_LT(paneAfter.top, paneBefore.top);
  EXPECT_EQ(paneAfter.top, w.horizontalRuler->frame.bottom);
  EXPECT_EQ(RulerDisplayFlags(w.V()), RulerDisplayFlags(w.H()));
  EXPECT_EQ(RulerDisplayFlags(w.H()) & kRulerShowTicks, 0);
  // Unchanged records are not applied again.
  SetPreferenceState(pedt, kPreferenceDefaults);
  pedt.aids ^= kAidShowRuler;
  // The flag has changed back but the record is no longer marked as changed, so the frames must
  // stay as they were.
  w.ApplyPreferences(Prefs(), 0);
  EXPECT_EQ(w.drawingPane->frame, paneAfter);
}

TEST_F(ModelWindowTest, TheDefaultsSidesAndLevelsArriveWithinTheirRanges) {
  TestWindow& w = *window_;
  auto& defaults = Defaults();
  struct Case {
    std::int16_t sides, levels, keptSides, keptLevels;
  };
  // Values are brought to the nearest end of the range: sides to 3 to 32, levels to 1 to 16. So 33
  // and 17 become 32 and 16, and 0 and -2 become 3 and 1; 32767 is the largest value the type
  // holds.
  for (const Case& c : {Case{0, -2, 3, 1}, {-7, 0, 3, 1}, {8, 4, 8, 4}, {33, 17, 32, 16}, {32767, 32767, 32, 16}}) {
    defaults.sides = c.sides;
    defaults.levels = c.levels;
    w.ApplyPreferences(Prefs(), 1);
    EXPECT_EQ(w.sides, c.keptSides) << c.sides;
    EXPECT_EQ(w.levels, c.keptLevels) << c.levels;
  }
}

// Answers the question that waits next with the button.
void AnswerWith(int id) {
  // Has to be called before the command that asks, which does not return until the question is
  // answered. The id is captured by value, since the script runs after this function has returned.
  w16::testing::WhenIdle([id] {
    const w16::HWND dialog = w16::testing::FindTopLevel(kWindoidClass);
    const w16::HWND button = w16::testing::FindChild(dialog, static_cast<w16::WORD>(id));
    ASSERT_FALSE(w16::IsNull(button)) << w16::testing::DescribeWindows();
    w16::SendMessage(w16::GetParent(button), w16::WM_COMMAND, static_cast<w16::WPARAM>(id),
                     w16::MAKELONG(w16::HandleWord(button), w16::BN_CLICKED));
  });
}

TEST_F(ModelWindowTest, DeletingALayerAsksFirstAndTellsThePaneBeforeTheLayerGoes) {
  TestWindow& w = *window_;
  // The palette needs the document's layers before it can name a current one, which is the layer
  // that gets deleted.
  LayerListSetItems(*w.layersPalette, document_->layers.get());
  LayerListItem* layer = CurrentLayer(*w.layersPalette);
  ASSERT_NE(layer, nullptr);
  w.Pane().palette = w.layersPalette;

  AnswerWith(w16::IDCANCEL);
  // Cancel gives 0 before the pane is told anything, so neither the pane nor the list notices the
  // attempt.
  EXPECT_EQ(ModelWindowLayerCommand(w, layer, kLayerDelete, 0), 0);
  EXPECT_TRUE(w.Pane().calls.empty());
  EXPECT_EQ(CurrentLayer(*w.layersPalette), layer);

  AnswerWith(w16::IDOK);
  EXPECT_EQ(ModelWindowLayerCommand(w, layer, kLayerDelete, 0), 1);
  EXPECT_EQ(w.Pane().calls, (std::vector<std::string>{"LayerChanged 4"}));
  // True only if the pane was told while the layer was still in the palette. After the delete the
  // old pointer must not be used, so the checks below ask for the current layer afresh.
  EXPECT_TRUE(w.Pane().changedWhileCurrent);
  // The last layer gone, a new one takes its place.
  ASSERT_EQ(ArrayCountOf(document_->layers.get()), 1);
  EXPECT_STREQ(CurrentLayer(*w.layersPalette)->name, kDefaultLayerName);
  // Takes the document's array out of the palette again before the teardown.
  LayerListSetItems(*w.layersPalette, nullptr);
}

TEST_F(ModelWindowTest, MovingTheSelectionToALayerAsksAndGivesThePanesAnswer) {
  TestWindow& w = *window_;
  AnswerWith(w16::IDCANCEL);
  EXPECT_EQ(ModelWindowLayerCommand(w, nullptr, kLayerMoveSelection, 0), 0);
  EXPECT_TRUE(w.Pane().calls.empty());
  AnswerWith(w16::IDOK);
  // The 1 comes from the logging pane's LayerChanged; the window passes it on. No layer is named,
  // so the pane gets null.
  EXPECT_EQ(ModelWindowLayerCommand(w, nullptr, kLayerMoveSelection, 0), 1);
  EXPECT_EQ(w.Pane().calls, (std::vector<std::string>{"LayerChanged 5"}));
}

TEST_F(ModelWindowTest, CanPasteOnlyAPlanViewsClipboardAndLeavesItWhereItWas) {
  TestWindow& w = *window_;
  // Builds a stream as a copy would leave it: a tag, then some data, still in write mode with the
  // position at the end.
  const auto clipboard = [](std::uint32_t code) {
    auto stream = std::make_unique<Stream>(kStreamWrite);
    EXPECT_EQ(TransferOrCheckTag(*stream, code), 0);
    std::int32_t more = 7;
    EXPECT_EQ(stream->StreamTransferBytes(&more, sizeof more), 0);
    return stream;
  };
  auto plan = clipboard(FourCharCode("PRSM"));
  const std::int32_t end = plan->StreamPosition();
  // CanPaste has to go back to the tag to read it, so it must afterwards restore both position and
  // mode; otherwise the next user of the stream would start in the wrong place.
  EXPECT_EQ(w.CanPaste(*plan), 1);
  EXPECT_EQ(plan->StreamPosition(), end);
  EXPECT_EQ(plan->StreamMode(), kStreamWrite);
  EXPECT_EQ(w.CanPaste(*clipboard(FourCharCode("FEAT"))), 0);
  // A stream without a tag is refused like one with a foreign tag.
  Stream empty(kStreamWrite);
  EXPECT_EQ(w.CanPaste(empty), 0);
}

TEST_F(ModelWindowTest, TheZoomPaneShowsTheRecordButtonsAgainForAWalkWindowActivatedAfter) {
  TestWindow& w = *window_;
  WindowContent* walkContent = MakeWalkViewWindow();
  auto* walk = dynamic_cast<WalkViewWindow*>(walkContent);
  ASSERT_NE(walk, nullptr);
  // The same order of steps as in Open: context, supervisor and kind first, then the document
  // fills the context, then Init.
  walk->context = new WindowContextBlock;
  SetSupervisor(*walk, document_.get());
  WindowContentSetKind(*walk, kKindWalkView);
  document_->FillWindowContext(*walk);
  walk->Init(nullptr);
  // Both windows have the same document as supervisor and so share one zoom pane. Each activation
  // puts that window's own items into it, whichever window had it before.
  ASSERT_EQ(walk->buttonPopUp, w.zoomPane);
  ASSERT_NE(walk->recordButtons, nullptr);

  walk->ChangeState(kStateActivatedSameKind);
  EXPECT_EQ(w.zoomPane->itemList, walk->recordButtons);
  w.ChangeState(kStateActivatedSameKind);
  EXPECT_EQ(w.zoomPane->itemList, w.zoomGroup);
  walk->ChangeState(kStateActivatedSameKind);
  EXPECT_EQ(w.zoomPane->itemList, walk->recordButtons);
  walk->Destroy();
}

TEST_F(ModelWindowTest, AClosedWindowLeavesNoPaletteAimingAtIt) {
  TestWindow& w = *window_;
  // The pointers are kept aside because the window is gone after Destroy, while the palettes live
  // on in the document.
  ColorSwatchPane* swatch = w.colorSwatch;
  ToolButtonGroup* zoom = w.zoomGroup;
  MeasurementPane* measure = w.measurementPane;
  w.Destroy();
  // Keeps TearDown from destroying the window a second time.
  window_ = nullptr;
  EXPECT_EQ(swatch->owner, nullptr);
  EXPECT_EQ(zoom->target, nullptr);
  EXPECT_EQ(measure->target, nullptr);
}

}  // namespace
}  // namespace qc
