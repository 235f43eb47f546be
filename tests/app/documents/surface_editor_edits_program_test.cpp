// The surface editor's edits in the whole program, the editor opened
// through the window factory on a wall of a box: the clipboard's "FEAT"
// bytes and their paste (order, units), a colour given to a feature and the
// face at once, a paste for the far face, a vertex deletion the feature
// refuses, a rectangle selection on the mirrored inside face, and a feature
// rotated, scaled and unrotated, each taken back with Edit > Undo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/program_modules.h"
#include "editing/editor_document.h"
#include "editing/window_factory.h"
#include "framework/button_list.h"
#include "framework/program_clipboard.h"
#include "geometry/transform.h"
#include "model/edits/view_outlines.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "editors/surface/surface_editor_window.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

namespace script = w16::testing;
using Editing = std::function<void(SurfaceEditorWindow&, EditableSurface&)>;

constexpr std::int32_t kWallFace = 2;
constexpr std::int16_t kOutsideView = 8;
constexpr int kTrackingSteps = 20;
constexpr double kPixelsPerUnit = 6.0;
// A document frame large enough to show the whole editor.
constexpr int kFrameLeft = 87;
constexpr int kFrameWidth = 400;
constexpr int kFrameHeight = 300;
// The style palette's buttons: the side set 'a', 'b', 'c' from 3.
constexpr std::int32_t kSideButtonB = 4;
constexpr std::int32_t kSideButtonC = 5;

EditorDocument* FrontContent() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

SurfaceEditorWindow* SurfaceEditorOf(const EditorDocument& document) {
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i)
    if (auto* editor = dynamic_cast<SurfaceEditorWindow*>(PointerAt<WindowContent>(document.windows, i)))
      return editor;
  return nullptr;
}

// Runs the program on one box, opens the surface editor on its wall and
// hands both over; the changes are not kept.
void WithSurfaceEditor(const std::string& path, const Editing& body) {
  script::Session session;
  bool ran = false;
  Strings asked;
  script::WhenIdle([&] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    ModelObject* box = ChildAt(*document->modelRoot, 0);
    auto* wall = AsEditableSurface(ObjectSurface(*box, kWallFace));
    ASSERT_NE(wall, nullptr);
    document->FindDocumentWindow(box, FixedFromDouble(kPixelsPerUnit), wall, kOutsideView);
    script::Pump();
    SurfaceEditorWindow* editor = SurfaceEditorOf(*document);
    ASSERT_NE(editor, nullptr);
    body(*editor, *wall);
    ran = true;
    script::ChooseFromMenuBar("File/Exit");
    Answer(w16::IDNO, &asked);
  });
  EXPECT_EQ(script::RunProgram({path}), 0);
  EXPECT_TRUE(ran);
}

// The wall's outline box in its own frame.
void FaceBounds(const Surface& wall, FixedPoint& min, FixedPoint& max) {
  for (std::int32_t i = 0; i < ArrayCountOf(wall.outline); ++i) {
    const FixedPoint p = ArrayAt<FixedPoint>(*wall.outline, i);
    min = i == 0 ? p : FixedPoint{std::min(min.x, p.x), std::min(min.y, p.y)};
    max = i == 0 ? p : FixedPoint{std::max(max.x, p.x), std::max(max.y, p.y)};
  }
}

// A feature of the points (units, its own frame) placed at (dx, dy) from the
// wall's lower left corner, on the side, in the colour.
EditableFeature* AddFeature(EditableSurface& wall, std::vector<std::pair<double, double>> points, double dx, double dy,
                            FaceSide side, std::int16_t subkind, RGBColor colour = {0, 0, 0}) {
  FixedPoint min{}, max{};
  FaceBounds(wall, min, max);
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const auto& [x, y] : points) {
    const FixedPoint p{FixedFromDouble(x), FixedFromDouble(y)};
    static_cast<void>(outline.ArrayAppend(&p));
  }
  EditableFeature* f = AsEditableFeature(wall.NewFeature());
  f->InitFeature();
  EXPECT_EQ(MakePolygonFeature(*f, outline, min.x + FixedFromDouble(dx), min.y + FixedFromDouble(dy)), 0);
  f->SetFeatureSubkind(subkind);
  SetFeatureColor(*f, colour, 0xFFFF);
  wall.AddFeature(*f, side);
  f->RefreshFeature();
  return f;
}

EditableFeature* AddSquare(EditableSurface& wall, double dx, double dy, FaceSide side, RGBColor colour = {0, 0, 0}) {
  return AddFeature(wall, {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, dx, dy, side, kFeatureRectangle, colour);
}

using Bytes = std::vector<std::uint8_t>;

Bytes StreamBytes(Stream& stream) {
  std::int32_t length = 0;
  static_cast<void>(stream.StreamGetLength(length));
  Bytes bytes(static_cast<std::size_t>(length));
  const std::int16_t mode = stream.StreamMode();
  static_cast<void>(stream.StreamSetMode(kStreamRead));
  if (length > 0) {
    EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
  }
  static_cast<void>(stream.StreamSetMode(mode));
  return bytes;
}

Bytes FeatureBytes(EditableFeature& feature) {
  Stream out(kStreamWrite);
  EXPECT_EQ(feature.Transfer(out), 0);
  return StreamBytes(out);
}

Bytes Tag(const char* text) { return Bytes(text, text + 4); }
std::uint32_t Word(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The chunks after the leading code: tag and body, each.
std::vector<std::pair<std::string, Bytes>> Chunks(const Bytes& clip) {
  std::vector<std::pair<std::string, Bytes>> chunks;
  for (std::size_t at = 4; at + 8 <= clip.size();) {
    const std::size_t length = Word(clip, at + 4);
    chunks.emplace_back(std::string(clip.begin() + static_cast<long>(at), clip.begin() + static_cast<long>(at) + 4),
                        Bytes(clip.begin() + static_cast<long>(at) + 8, clip.begin() + static_cast<long>(at + 8 + length)));
    at += 8 + length + (length & 1);
  }
  return chunks;
}

// A drag in the pane's own pixels, sent to it (the floating palettes may lie
// over the small editor of the test screen).
void DragInPane(const Pane& pane, ScreenPoint from, ScreenPoint to) {
  const auto send = [&](w16::UINT message, w16::WPARAM buttons, ScreenPoint p) {
    w16::SendMessage(pane.childWindow, message, buttons,
                     w16::MAKELONG(static_cast<w16::WORD>(p.x), static_cast<w16::WORD>(p.y)));
    // While the button is held the pane keeps tracking: a few steps, not until dry.
    static_cast<void>(script::PumpUntil([] { return false; }, kTrackingSteps));
  };
  send(w16::WM_LBUTTONDOWN, w16::MK_LBUTTON, from);
  send(w16::WM_MOUSEMOVE, w16::MK_LBUTTON,
       {static_cast<std::int16_t>((from.x + to.x) / 2), static_cast<std::int16_t>((from.y + to.y) / 2)});
  send(w16::WM_MOUSEMOVE, w16::MK_LBUTTON, to);
  send(w16::WM_LBUTTONUP, 0, to);
}

// Where the pane shows a vertex of the feature.
ScreenPoint PanePointOfVertex(const EditableFeature& feature, std::size_t vertex) {
  FeatureOutline& outline = *FeatureOutlineOf(feature);
  RebuildFeatureOutline(outline);
  return OutlinePanePoint(outline.screenPoints.at(vertex), OutlinePixelOrigin(outline));
}

std::vector<EditableFeature*> Selection(const SurfaceEditorWindow& editor) {
  std::vector<EditableFeature*> out;
  for (std::int32_t i = 0; i < ArrayCountOf(editor.selectedFeatures); ++i)
    out.push_back(PointerAt<EditableFeature>(editor.selectedFeatures, i));
  return out;
}

// The test screen's small frame hides most of the editor, and the editor
// opens small: both made larger, room for drags.
void ShowWholeEditor(const Pane& pane) {
  const w16::HWND editor = w16::GetParent(pane.childWindow);
  const w16::HWND client = w16::GetParent(editor);
  w16::MoveWindow(w16::GetParent(client), kFrameLeft, 0, kFrameWidth, kFrameHeight, w16::TRUE);
  w16::RECT room{};
  w16::GetClientRect(client, &room);
  w16::MoveWindow(editor, 0, 0, room.right, room.bottom, w16::TRUE);
  script::Pump();
}

// Edit > Undo from the menu bar, the item Ctrl+Z chooses (typed keys reach
// the program's own loop only after a case's body).
void ChooseUndo() {
  script::ChooseFromMenuBar("Edit/Undo");
  script::Pump();
}

using FacePoint = std::pair<double, double>;
using FacePoints = std::vector<FacePoint>;

// The feature's vertices on the face: its outline through its placement.
FacePoints FacePointsOf(const EditableFeature& feature) {
  FacePoints points;
  for (std::int32_t i = 0; i < ArrayCountOf(feature.outline); ++i) {
    const FixedPoint p = TransformPoint2D(*feature.placement, ArrayAt<FixedPoint>(*feature.outline, i));
    points.emplace_back(FixedToDouble(p.x), FixedToDouble(p.y));
  }
  return points;
}

// The placement's Fixed arithmetic rounds, and a turn is taken in whole
// degrees: a tenth of a unit on a feature a few units wide.
constexpr double kFaceTolerance = 0.1;

void ExpectNearPoints(const FacePoints& actual, const FacePoints& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].first, expected[i].first, kFaceTolerance) << what << ", vertex " << i;
    EXPECT_NEAR(actual[i].second, expected[i].second, kFaceTolerance) << what << ", vertex " << i;
  }
}

FacePoint TurnedAbout(FacePoint p, FacePoint pivot, double degrees) {
  const double a = degrees * std::numbers::pi / 180, dx = p.first - pivot.first, dy = p.second - pivot.second;
  return {pivot.first + dx * std::cos(a) - dy * std::sin(a), pivot.second + dx * std::sin(a) + dy * std::cos(a)};
}

// A 4 by 2 rectangle centred at (4, 4) on the wall, selected: its vertex 2
// is at (6, 5).
EditableFeature* SelectedRectangle(SurfaceEditorPane& pane, EditableSurface& wall) {
  EditableFeature* f = AddFeature(wall, {{-2, -1}, {-2, 1}, {2, 1}, {2, -1}}, 4, 4, kOpeningSide, kFeatureRectangle);
  SelectFeature(pane, f, 0);
  return f;
}
constexpr FacePoint kRectangleCentre{4, 4};
constexpr std::size_t kUpperRight = 2;

ScreenPoint Offset(ScreenPoint p, int dx, int dy) {
  return {static_cast<std::int16_t>(p.x + dx), static_cast<std::int16_t>(p.y + dy)};
}

class SurfaceEditorEdits : public ModelFilesTest {
 protected:
  void SetUp() override { InstallProgramModules(); }
  void TearDown() override {
    SetWindowContentMaker(kKindViewWindow, nullptr);
    SetWindowContentMaker(kKindSurfaceEditor, nullptr);
    SetFeatureViewServices(nullptr);
    ModelFilesTest::TearDown();
  }
};

TEST_F(SurfaceEditorEdits, TheClipboardHoldsTheFeaturesLastSelectedFirstAndPastesThemInTheOrderOfSelecting) {
  WithSurfaceEditor(Model("clip.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    Stream& clipboard = *ProgramClipboard();
    SelectFeature(pane, nullptr, 0);
    EXPECT_EQ(pane.EditCommand(kEditCodeCopy, 0), 1) << "nothing was selected";
    EXPECT_EQ(StreamBytes(clipboard), (Bytes{0x46, 0x45, 0x41, 0x54, 0x54, 0x58, 0x54, 0x42, 0, 0, 0, 0}));
    EXPECT_EQ(editor.CanPaste(clipboard), 1);
    EXPECT_EQ(pane.EditCommand(kEditCodePaste, 0), 1) << "nothing to paste";
    EXPECT_EQ(CountSurfaceFeatures(wall), 0);

    EditableFeature* a = AddSquare(wall, 1, 1, kOpeningSide, {0x1000, 0, 0});
    EditableFeature* b = AddSquare(wall, 4, 1, kOpeningSide, {0x2000, 0, 0});
    EditableFeature* c = AddSquare(wall, 1, 4, kOpeningSide, {0x3000, 0, 0});
    SelectFeature(pane, a, 0);
    SelectFeature(pane, b, kFlagShift);
    SelectFeature(pane, c, kFlagShift);
    ASSERT_EQ(pane.EditCommand(kEditCodeCopy, 0), 0);
    const Bytes clip = StreamBytes(clipboard);
    ASSERT_GE(clip.size(), 4u);
    EXPECT_EQ(Bytes(clip.begin(), clip.begin() + 4), Tag("FEAT"));
    const auto chunks = Chunks(clip);
    ASSERT_EQ(chunks.size(), 6u);
    EXPECT_EQ(chunks[0].first, "VERS");
    EXPECT_EQ(chunks[0].second, (Bytes{0x01, 0, 0, 0}));
    EXPECT_EQ(chunks[1].first, "UNIT");
    EXPECT_EQ(chunks[1].second.size(), 8u);
    const double units = GetScaleFactor(*EffectiveUnits(*wall.owner));
    std::uint64_t raw = 0;
    for (std::uint8_t byte : chunks[1].second) raw = raw << 8 | byte;
    double written = 0;
    std::memcpy(&written, &raw, sizeof written);
    EXPECT_EQ(written, units);
    EXPECT_EQ(chunks[2], std::make_pair(std::string("FEAT"), FeatureBytes(*c)));
    EXPECT_EQ(chunks[3], std::make_pair(std::string("FEAT"), FeatureBytes(*b)));
    EXPECT_EQ(chunks[4], std::make_pair(std::string("FEAT"), FeatureBytes(*a)));
    EXPECT_EQ(chunks[5].first, "TXTB");

    ASSERT_EQ(pane.EditCommand(kEditCodePaste, 0), 0);
    EXPECT_EQ(CountSurfaceFeatures(wall), 6);
    const std::vector<EditableFeature*> pasted = Selection(editor);
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(pasted[0]->color.red, 0x1000);
    EXPECT_EQ(pasted[1]->color.red, 0x2000);
    EXPECT_EQ(pasted[2]->color.red, 0x3000);

    // Copied from an object of twice the units, a feature comes twice as large.
    SelectFeature(pane, a, 0);
    ASSERT_EQ(pane.EditCommand(kEditCodeCopy, 0), 0);
    Bytes twice = StreamBytes(clipboard);
    std::uint64_t doubled = 0;
    const double twiceUnits = 2 * units;
    std::memcpy(&doubled, &twiceUnits, sizeof doubled);
    const std::size_t unitAt = 4 + 8 + 4 + 8;  // code, VERS chunk, UNIT header
    for (int k = 0; k < 8; ++k) twice[unitAt + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(doubled >> (56 - 8 * k));
    clipboard.StreamReset(kStreamWrite);
    ASSERT_EQ(clipboard.StreamTransferBytes(twice.data(), static_cast<std::int32_t>(twice.size())), 0);
    ASSERT_EQ(pane.EditCommand(kEditCodePaste, 0), 0);
    ASSERT_EQ(Selection(editor).size(), 1u);
    const EditableFeature& big = *Selection(editor)[0];
    FixedPoint amin{}, amax{}, bmin{}, bmax{};
    for (std::int32_t i = 0; i < 4; ++i) {
      const FixedPoint p = ArrayAt<FixedPoint>(*a->outline, i), q = ArrayAt<FixedPoint>(*big.outline, i);
      amax = {std::max(amax.x, p.x), std::max(amax.y, p.y)};
      bmax = {std::max(bmax.x, q.x), std::max(bmax.y, q.y)};
    }
    EXPECT_EQ(bmax.x, 2 * amax.x);
    EXPECT_EQ(bmax.y, 2 * amax.y);
    static_cast<void>(amin);
    static_cast<void>(bmin);
  });
}

TEST_F(SurfaceEditorEdits, AColourGivenToAFeatureAndTheFaceTogetherIsAppliedOnce) {
  WithSurfaceEditor(Model("colour.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    EditableFeature* f = AddSquare(wall, 1, 1, kOpeningSide, {0x1111, 0x2222, 0x3333});
    SelectFeature(pane, f, 0);
    pane.surfaceSelected = 1;
    const RGBColor red{0xFFFF, 0, 0};
    pane.SetSelectionColor(red);
    // Committed twice, the feature's record used to give its old colour back.
    EXPECT_EQ(f->color, red);
    EXPECT_EQ(SurfaceSideColor(wall, kOutsideSide), red);
    EXPECT_EQ(SurfaceSideColor(wall, kInsideSide), red);
    EXPECT_EQ(UndoListCount(*CurrentUndoGroup()), 2) << "one group with both targets";
  });
}

TEST_F(SurfaceEditorEdits, APasteForTheFarFacePlacesNothingAndKeepsTheSelection) {
  WithSurfaceEditor(Model("far.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    EditableFeature* f = AddSquare(wall, 1, 1, kOutsideSide, {0xFFFF, 0, 0});
    SelectFeature(pane, f, 0);
    ASSERT_EQ(pane.EditCommand(kEditCodeCopy, 0), 0);
    ASSERT_NE(editor.surfaceStyle, nullptr);
    ItemListSetState(*editor.surfaceStyle, kSideButtonB, 0);
    ItemListSetState(*editor.surfaceStyle, kSideButtonC, 1);
    EXPECT_EQ(SurfaceSideChoice(editor), 0);
    // The features read are freed (the sanitizer build tells a leak).
    EXPECT_EQ(pane.EditCommand(kEditCodePaste, 0), 1);
    EXPECT_EQ(pane.EditCommand(kEditCodeDuplicate, 0), 1);
    EXPECT_EQ(CountSurfaceFeatures(wall), 1);
    EXPECT_EQ(Selection(editor), std::vector<EditableFeature*>{f});
  });
}

TEST_F(SurfaceEditorEdits, DeletingAVertexOfAThreePointCircleIsRefusedAndLeavesNothingToUndo) {
  WithSurfaceEditor(Model("circle.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    EditableFeature* circle = AddFeature(wall, {{3, 0}, {-1.5, 2.6}, {-1.5, -2.6}}, 5, 5, kOpeningSide, kFeatureCircle);
    SelectFeature(pane, circle, 0);
    editor.ToolCommand('?', 0, kToolUsePress);
    const ScreenPoint vertex = PanePointOfVertex(*circle, 0);
    DragInPane(pane, vertex, {static_cast<std::int16_t>(vertex.x + 4), vertex.y});
    // The sub-kind record went through and the deletion failed: both are taken back.
    EXPECT_EQ(GetFeatureSubkind(*circle), kFeatureCircle);
    EXPECT_EQ(FeaturePointCount(*circle), 3);
    EXPECT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoEmpty);
    EXPECT_EQ(Selection(editor), std::vector<EditableFeature*>{circle});

    // A vertex inserted on an edge, dragged outward, goes through.
    const ScreenPoint a = PanePointOfVertex(*circle, 0), b = PanePointOfVertex(*circle, 1),
                      c = PanePointOfVertex(*circle, 2);
    const ScreenPoint middle{static_cast<std::int16_t>((a.x + b.x) / 2), static_cast<std::int16_t>((a.y + b.y) / 2)};
    const ScreenPoint outward{static_cast<std::int16_t>(middle.x + (middle.x - c.x) / 4),
                              static_cast<std::int16_t>(middle.y + (middle.y - c.y) / 4)};
    DragInPane(pane, middle, outward);
    EXPECT_EQ(FeaturePointCount(*circle), 4);
    EXPECT_EQ(GetFeatureSubkind(*circle), kFeatureFreePolygon);
  });
}

TEST_F(SurfaceEditorEdits, ARectangleSelectionOnTheInsideFaceFindsWhatItEnclosesNotItsMirrorImage) {
  WithSurfaceEditor(Model("marquee.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    // Off the face's middle, so that its mirror image lies elsewhere.
    EditableFeature* f = AddSquare(wall, 7, 1, kOpeningSide);
    ASSERT_EQ(pane.Command(FourCharCode("VOPP"), 0), 1);
    ASSERT_EQ(ViewType(pane.geometry), kViewFlatSide0);
    script::Pump();  // drawn on the new face, the view is current
    editor.ToolCommand('8', 0, kToolUsePress);
    SelectFeature(pane, nullptr, 0);
    ScreenPoint low = PanePointOfVertex(*f, 0), high = low;
    for (std::size_t i = 1; i < 4; ++i) {
      const ScreenPoint p = PanePointOfVertex(*f, i);
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    constexpr std::int16_t kMargin = 8;  // over a unit, for whole units rounded either way
    DragInPane(pane, {static_cast<std::int16_t>(low.x - kMargin), static_cast<std::int16_t>(low.y - kMargin)},
               {static_cast<std::int16_t>(high.x + kMargin), static_cast<std::int16_t>(high.y + kMargin)});
    EXPECT_EQ(Selection(editor), std::vector<EditableFeature*>{f});
  });
}

TEST_F(SurfaceEditorEdits, ADraggedCornerKeepsTheRectanglesRightAnglesAndOneUndoTakesItBack) {
  WithSurfaceEditor(Model("corner.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    EditableFeature* f = AddFeature(wall, {{0, 0}, {0, 4}, {5, 4}, {5, 0}}, 2, 2, kOpeningSide, kFeatureRectangle);
    SelectFeature(pane, f, 0);
    editor.ToolCommand('8', 0, kToolUsePress);
    const std::vector<FixedPoint> before = {ArrayAt<FixedPoint>(*f->outline, 0), ArrayAt<FixedPoint>(*f->outline, 1),
                                            ArrayAt<FixedPoint>(*f->outline, 2), ArrayAt<FixedPoint>(*f->outline, 3)};
    const ScreenPoint corner = PanePointOfVertex(*f, 2);
    DragInPane(pane, corner, {static_cast<std::int16_t>(corner.x + 6), static_cast<std::int16_t>(corner.y + 3)});
    EXPECT_EQ(GetFeatureSubkind(*f), kFeatureRectangle);
    const auto at = [&](std::int32_t i) { return ArrayAt<FixedPoint>(*f->outline, i); };
    EXPECT_NE(at(2), before[2]) << "the corner moved";
    // Vertices 0-1 and 2-3 share x, 1-2 and 3-0 share y.
    EXPECT_EQ(at(0).x, at(1).x);
    EXPECT_EQ(at(2).x, at(3).x);
    EXPECT_EQ(at(1).y, at(2).y);
    EXPECT_EQ(at(3).y, at(0).y);
    EXPECT_EQ(pane.Command(kEditCodeUndo, 0), 1);
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(at(i), before[static_cast<std::size_t>(i)]) << i;
  });
}

TEST_F(SurfaceEditorEdits, ACornerDraggedWithCtrlHeldMakesAFreePolygonThatCtrlZTakesBack) {
  WithSurfaceEditor(Model("ctrl_corner.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    EditableFeature* f = AddFeature(wall, {{0, 0}, {0, 4}, {5, 4}, {5, 0}}, 2, 6, kOpeningSide, kFeatureRectangle);
    SelectFeature(pane, f, 0);
    editor.ToolCommand('8', 0, kToolUsePress);
    const auto outline = [f] {
      std::vector<FixedPoint> points;
      for (std::int32_t i = 0; i < ArrayCountOf(f->outline); ++i) points.push_back(ArrayAt<FixedPoint>(*f->outline, i));
      return points;
    };
    const std::vector<FixedPoint> before = outline();
    ShowWholeEditor(pane);
    // As a user does it: Ctrl held through the drag.
    const ScreenPoint corner = PanePointOfVertex(*f, 2);
    const w16::POINT end{corner.x + 6, corner.y - 4};
    script::KeyDown(w16::VK_CONTROL);
    script::Drag(pane.childWindow, {{corner.x, corner.y}, {corner.x + 3, corner.y - 2}, end});
    script::KeyUp(w16::VK_CONTROL);
    script::WhenIdle([f, before, outline] {
      EXPECT_EQ(GetFeatureSubkind(*f), kFeatureFreePolygon);
      EXPECT_EQ(FeaturePointCount(*f), 4);
      EXPECT_NE(outline(), before) << "the corner moved";
    });
    // Ctrl+Z typed with the pointer moved on the pane while Ctrl is held, as
    // the tracking steps go on.
    script::KeyDown(w16::VK_CONTROL);
    script::MoveTo(pane.childWindow, end.x + 1, end.y);
    script::KeyDown('Z');
    script::KeyUp('Z');
    script::KeyUp(w16::VK_CONTROL);
    script::WhenIdle([f, before, outline] {
      EXPECT_EQ(GetFeatureSubkind(*f), kFeatureRectangle);
      EXPECT_EQ(outline(), before);
    });
  });
}

TEST_F(SurfaceEditorEdits, DuplicateRepeatsTheStepFromTheLastSourceToItsCopy) {
  WithSurfaceEditor(Model("repeat.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    EditableFeature* a = AddSquare(wall, 1, 1, kOpeningSide);
    SelectFeature(pane, a, 0);
    ASSERT_EQ(pane.EditCommand(kEditCodeDuplicate, 0), 0);
    ASSERT_EQ(Selection(editor).size(), 1u);
    EditableFeature* first = Selection(editor)[0];
    ASSERT_NE(first, a);
    EXPECT_NE(GetTransformTranslation2D(*first->placement), GetTransformTranslation2D(*a->placement))
        << "a grid step away";
    // Moved elsewhere, as a drag would.
    MoveFeature(*first, 3 * FixedOne, FixedOne);
    ASSERT_EQ(pane.EditCommand(kEditCodeDuplicate, 0), 0);
    ASSERT_EQ(Selection(editor).size(), 1u);
    EditableFeature* second = Selection(editor)[0];
    const FixedPoint pa = GetTransformTranslation2D(*a->placement), p1 = GetTransformTranslation2D(*first->placement),
                     p2 = GetTransformTranslation2D(*second->placement);
    EXPECT_EQ(p2.x - p1.x, p1.x - pa.x);
    EXPECT_EQ(p2.y - p1.y, p1.y - pa.y);
    EXPECT_EQ(CountSurfaceFeatures(wall), 3);
  });
}

TEST_F(SurfaceEditorEdits, ADoubleClickOnTheFarSideButtonMovesTheSelectionThereAndDeselectsIt) {
  WithSurfaceEditor(Model("far_side.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    EditableFeature* f = AddSquare(wall, 1, 1, kOpeningSide);
    SelectFeature(pane, f, 0);
    editor.ToolCommand('c', 0, kToolUsePress);
    EXPECT_EQ(FeatureSideIndex(wall, *f), kOpeningSide) << "a single click only chooses the button";
    editor.ToolCommand('c', 0, kToolUseDoubleClick);
    EXPECT_EQ(FeatureSideIndex(wall, *f), kInsideSide);
    EXPECT_TRUE(Selection(editor).empty());
    EXPECT_EQ(FeatureOutlineMode(*FeatureOutlineOf(*f)), 0) << "drawn as the far face's grey frame";
  });
}

// The rotate tool turns the selection about the press point by the
// direction of the drag (counterclockwise from the pane's right, in whole
// degrees).
TEST_F(SurfaceEditorEdits, ARotateDragTurnsTheSelectionAboutThePressPointByTheDragsDirectionAndUndoTurnsItBack) {
  WithSurfaceEditor(Model("rotate.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    ShowWholeEditor(pane);
    EditableFeature* f = SelectedRectangle(pane, wall);
    const FacePoints before = FacePointsOf(*f);
    const FacePoint pivot = before[kUpperRight];
    struct Case {
      int dx, dy;
      double degrees;
    };
    for (const Case& c : {Case{0, -24, 90}, Case{-24, 0, 180}, Case{0, 24, 270}, Case{24, 24, 315}}) {
      const std::string what = "a drag by " + std::to_string(c.dx) + ", " + std::to_string(c.dy);
      editor.ToolCommand(kToolRotate, 0, kToolUsePress);
      const ScreenPoint press = PanePointOfVertex(*f, kUpperRight);
      DragInPane(pane, press, Offset(press, c.dx, c.dy));
      FacePoints turned;
      for (const FacePoint& p : before) turned.push_back(TurnedAbout(p, pivot, c.degrees));
      ExpectNearPoints(FacePointsOf(*f), turned, what);
      EXPECT_EQ(Selection(editor), std::vector<EditableFeature*>{f}) << what;
      ChooseUndo();
      ExpectNearPoints(FacePointsOf(*f), before, what + ", taken back");
    }
  });
}

// The scale tool, with no pivot placed, scales about the centre of the
// selection by how far the drag takes its press point from that centre.
TEST_F(SurfaceEditorEdits, AScaleDragSizesTheSelectionAboutItsCentreAndUndoSizesItBack) {
  WithSurfaceEditor(Model("scale.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    ShowWholeEditor(pane);
    EditableFeature* f = SelectedRectangle(pane, wall);
    const FacePoints before = FacePointsOf(*f);
    // Six pixels to the unit: the corner at (6, 5) dragged to (8, 6) is twice
    // as far from the centre (4, 4) both ways; dragged onto the centre's line,
    // the feature keeps its size that way rather than flattening; dragged as
    // far past it, the feature is mirrored.
    struct Case {
      int dx, dy;
      double fx, fy;
    };
    for (const Case& c : {Case{12, -6, 2, 2}, Case{12, 0, 2, 1}, Case{-6, 6, 0.5, 1}, Case{6, -12, 1.5, 3},
                          Case{-24, 0, -1, 1}}) {
      const std::string what = "a drag by " + std::to_string(c.dx) + ", " + std::to_string(c.dy);
      editor.ToolCommand(kToolScale, 0, kToolUsePress);
      const ScreenPoint press = PanePointOfVertex(*f, kUpperRight);
      DragInPane(pane, press, Offset(press, c.dx, c.dy));
      FacePoints scaled;
      for (const auto& [x, y] : before)
        scaled.emplace_back(kRectangleCentre.first + c.fx * (x - kRectangleCentre.first),
                            kRectangleCentre.second + c.fy * (y - kRectangleCentre.second));
      ExpectNearPoints(FacePointsOf(*f), scaled, what);
      ChooseUndo();
      ExpectNearPoints(FacePointsOf(*f), before, what + ", taken back");
    }
  });
}

// "UnRotate" from the menu, or a double click on the rotate tool, takes the
// turn off and leaves the rectangle where it was turned to: upright, its
// size and centre kept.
TEST_F(SurfaceEditorEdits, UnRotateStandsATurnedRectangleUprightAboutItsCentreAndUndoTurnsItAgain) {
  WithSurfaceEditor(Model("unrotate.crv", 1), [](SurfaceEditorWindow& editor, EditableSurface& wall) {
    SurfaceEditorPane& pane = editor.Pane();
    ShowWholeEditor(pane);
    EditableFeature* f = SelectedRectangle(pane, wall);
    const FacePoints upright = FacePointsOf(*f);
    editor.ToolCommand(kToolRotate, 0, kToolUsePress);
    const ScreenPoint press = PanePointOfVertex(*f, kUpperRight);
    DragInPane(pane, press, Offset(press, 24, 24));
    const FacePoints turned = FacePointsOf(*f);
    const FacePoint centre = TurnedAbout(kRectangleCentre, upright[kUpperRight], -45);
    FacePoints expected;
    for (const auto& [x, y] : upright)
      expected.emplace_back(centre.first + x - kRectangleCentre.first, centre.second + y - kRectangleCentre.second);
    ASSERT_NE(GetTransformAngle2D(*f->placement), 0);

    const std::vector<std::pair<std::string, std::function<void()>>> ways{
        {"Edit > Modify Selected > UnRotate", [] { script::ChooseFromMenuBar("Edit/Modify Selected/UnRotate"); }},
        {"a double click on the rotate tool", [&editor] { editor.ToolCommand(kToolRotate, 0, kToolUseDoubleClick); }},
    };
    for (const auto& [way, unrotate] : ways) {
      unrotate();
      script::Pump();
      EXPECT_EQ(GetTransformAngle2D(*f->placement), 0) << way;
      ExpectNearPoints(FacePointsOf(*f), expected, way);
      EXPECT_EQ(Selection(editor), std::vector<EditableFeature*>{f}) << way;
      ChooseUndo();
      ExpectNearPoints(FacePointsOf(*f), turned, way + ", taken back");
    }
  });
}

}  // namespace
}  // namespace qc
