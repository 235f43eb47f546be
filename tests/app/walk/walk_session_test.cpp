// A user walking through a model with the whole program in the headless
// harness: two rooms joined by a door, collisions on. The walk window shows;
// holding the button above the pane's centre walks, the wall stops the walk,
// a turn and the door lead into the second room; a walk is recorded a point
// a step, and playing an empty path beeps; a recorded walk plays back frame
// for frame as it was walked, until a key; full screen from a maximised
// child and back; the pane's commands; with "Button Down" off the resting
// pointer walks; the frame prints on one page. Playback, a drag, a context
// menu and a question each end when the session does, and an end asked for
// while the path plays or a drag tracks leaves no freed document in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../../documents/document_fixture.h"
#include "../../framework/temp_directory.h"
#include "../documents/program_script.h"
#include "app/program_modules.h"
#include "editing/editor_document.h"
#include "walk_window/walk_menu.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_record_buttons.h"
#include "walk_window/walk_view_window.h"
#include "framework/application.h"
#include "framework/dialog.h"
#include "framework/four_char_code.h"
#include "framework/menu_bar.h"
#include "framework/message_loop.h"
#include "framework/offscreen.h"
#include "framework/pop_up_item_list.h"
#include "framework/screen_devices.h"
#include "geometry/transform.h"
#include "model/edits/editable_object.h"
#include "model/records/layer_record.h"
#include "model/objects/object_faces.h"
#include "model/render_data/object_render_data.h"
#include "model/records/preference_set.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/undo/undo_group.h"
#include "model/records/window_layout.h"
#include "render/path_observer.h"
#include "w16/kernel.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/printing.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/sound.h"
#include "w16test/windows.h"

namespace w16 {
// The program's own entry.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  qc::InstallProgramModules();
  return qc::ApplicationMain(instance, previous, commandLine, show);
}
}  // namespace w16

namespace qc {
namespace {

namespace script = w16::testing;
using test::F;

// The fixture: room A (x 0..200, y 0..200) and room B north of it (y 200..400),
// 96 high, the wall between them linked, with a door 40 wide at x 110..150.
constexpr double kRoomSize = 200;
constexpr double kCeiling = 96;
constexpr double kDoorLeft = 110;
constexpr double kDoorRight = 150;
constexpr double kDoorHeight = 80;
constexpr ScreenRect kFrameRect{120, 10, 636, 476};
constexpr ScreenRect kWalkRect{130, 40, 610, 400};  // on the screen, inside the frame
// The observer starts in room A, west of the door, looking north.
constexpr FixedVector3 kHome{F(50), F(40), F(66)};

// The face of a box whose outward normal points along (x, y) (each -1, 0 or 1).
std::int32_t FaceFacing(const ModelObject& box, int x, int y) {
  const auto matches = [](std::int16_t n, int d) { return d == 0 ? n == 0 : n * d > 0; };
  for (std::int32_t i = 0; box.renderData != nullptr && i < RenderItemCount(*box.renderData); ++i) {
    const RenderItem& item = *RenderItemAt(*box.renderData, i);
    if (matches(item.localNormal.x, x) && matches(item.localNormal.y, y) && item.localNormal.z == 0)
      return item.faceIndex;
  }
  return -1;
}

EditableObject* AddRoom(EditorDocument& document, double y0) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{0, F(y0)}, {0, F(y0 + kRoomSize)}, {F(kRoomSize), F(y0 + kRoomSize)},
                              {F(kRoomSize), F(y0)}})
    EXPECT_GE(outline.ArrayAppend(&p), 0);
  EditableObject* room = NewEditableObject();
  room->Init(document.rootHolder);
  EXPECT_EQ(MakePrism(*room, AxisZ, kFormPlain, outline, 0, F(kCeiling)), 0);
  SetObjectLayer(*room, PointerAt<LayerListItem>(document.LayerList(), 0), 0);
  SetObjectColor(*room, RGBColor{0xC000, 0x8000, 0x6000}, 0xFFFF, kObjectBothSides);
  EXPECT_EQ(InsertIntoContainer(*document.modelRoot, *room), 0);
  return room;
}

// The two rooms in the document's model.
void BuildTwoRooms(test::DocumentPtr& document) {
  EditableObject* a = AddRoom(*document, 0);
  EditableObject* b = AddRoom(*document, kRoomSize);
  const std::int32_t wall = FaceFacing(*a, 0, 1);
  const std::int32_t other = FaceFacing(*b, 0, -1);
  EXPECT_GE(wall, 0);
  EXPECT_GE(other, 0);
  LinkObjectFaces(*a, wall, *b, other);
  Surface* surface = ObjectSurface(*a, wall);
  EXPECT_NE(surface, nullptr);
  if (surface == nullptr || surface->placement == nullptr) return;
  // The door: a clear opening through the wall, in the wall's own plane.
  const FixedVector3 p = InverseTransformPoint(*surface->placement, FixedVector3{F(kDoorLeft), F(kRoomSize), 0});
  const FixedVector3 q =
      InverseTransformPoint(*surface->placement, FixedVector3{F(kDoorRight), F(kRoomSize), F(kDoorHeight)});
  const Fixed x0 = std::min(p.x, q.x), x1 = std::max(p.x, q.x), y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
  DynamicArray door(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& point : {FixedPoint{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}})
    EXPECT_GE(door.ArrayAppend(&point), 0);
  SurfaceFeature* feature = NewInitializedFeature();
  EXPECT_EQ(MakePolygonFeature(*feature, door, 0, 0), 0);
  SetFeatureColor(*feature, RGBColor{}, 0);
  surface->AddFeature(*feature, kOpeningSide);
  document->preferences->navigation->flags |= kNavCollisions;
  document->preferences->navigation->flags &= ~kNavCrossHair;
  document->preferences->modelDefaults->observerHome = kHome;
  DocumentCameraMove(*document, kHome, FixedVector3{});
  // The frame beside the Tools window, the walk window in it.
  WindowLayoutPrefs& layout = *document->preferences->windowLayout;
  ClearWindowLayout(layout);
  AddWindowLayoutEntry(layout, kFrameRect, FixedOne, 0, kLayoutFrame);
  AddWindowLayoutEntry(layout, kWalkRect, FixedOne, 0, kLayoutWalk);
}

// The model file of the two rooms, as the program saves it.
Bytes TwoRoomsFile() {
  test::DocumentPtr document = test::NewDocument();
  BuildTwoRooms(document);
  return test::ModelFileBytes(*document);
}

// What the session looks at.
struct Walk {
  EditorDocument* document = nullptr;
  WalkViewWindow* window = nullptr;
  WalkNavigationPane* pane = nullptr;
  PathObserver* observer = nullptr;
};

Walk FrontWalk() {
  Walk walk;
  ModelFileDocument* frame = FrontModel();
  walk.document = frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
  if (walk.document == nullptr) return walk;
  walk.window = dynamic_cast<WalkViewWindow*>(FindViewByKind(*walk.document, kKindWalkView));
  walk.pane = walk.window != nullptr ? walk.window->walkPane : nullptr;
  walk.observer = walk.document->walkObserver;
  return walk;
}

// The pane's point so many cells right and up of its centre (half a cell
// further, so that the division by the cell size gives the whole count).
w16::POINT CellPoint(const WalkNavigationPane& pane, double right, double up) {
  const auto half = [](double cells) { return cells == 0 ? 0.0 : (cells > 0 ? cells + 0.5 : cells - 0.5); };
  return {static_cast<int>(pane.centre.x + half(right) * pane.cellWidth),
          static_cast<int>(pane.centre.y + half(up) * pane.cellHeight)};
}

// Messages enough for a few hundred steps.
constexpr int kHoldLimit = 5000;
// The pace of the walks: a frame a tenth of a second, each step the speeds'
// own amounts.
constexpr w16::DWORD kFrameMs = 100;

// `done`, with the clock a frame on after each of the pane's steps, as a
// display showing a frame each `frameMs` moves it.
std::function<bool()> Paced(const WalkNavigationPane& pane, const std::function<bool()>& done,
                            w16::DWORD frameMs = kFrameMs) {
  return [&pane, done, frameMs] {
    if (pane.walking && pane.lastStepTick == w16::GetTickCount()) script::Advance(frameMs);
    return done();
  };
}

// Holds the left button at the cell until `done`, then lets it go at once,
// before the pane's next step.
void HoldUntil(const WalkNavigationPane& pane, double right, double up, const std::function<bool()>& done) {
  const w16::POINT at = CellPoint(pane, right, up);


  script::MoveTo(pane.childWindow, at.x, at.y);
  script::Press();
  EXPECT_TRUE(script::PumpUntil(Paced(pane, done), kHoldLimit));
  w16::SendMessage(pane.childWindow, w16::WM_LBUTTONUP, 0, w16::MAKELONG(at.x, at.y));
  script::Release();
  script::Pump();
}

// True once the value has stayed the same for a good while of messages.
std::function<bool()> Settled(const std::int16_t& value) {
  return [&value, last = INT_MIN, same = 0]() mutable {
    if (value == last) return ++same > 400;
    last = value;
    same = 0;
    return false;
  };
}

std::int16_t ButtonDown(const ToolButtonGroup& group, std::int16_t mode) {
  for (std::int32_t i = 0; i < group.ArrayCount(); ++i)
    if (RecordButtonMode(group, i) == mode) return ItemListRecord(group, i)->state;
  return -1;
}

class WalkSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = directory_.PathOf("TWOROOMS.CRV");
    WriteBytes(path_, TwoRoomsFile());
    ReleaseUndoList();
  }
  void TearDown() override {
    ReleaseUndoList();
  }

  testing::TempDirectory directory_;
  std::string path_;
};

void WalkIntoTheSecondRoomAndRecordAndPlay() {
    Walk walk = FrontWalk();
    ASSERT_NE(walk.pane, nullptr) << "the model opens in its walk window";
    ASSERT_NE(walk.pane->window, nullptr);
    EXPECT_TRUE(WindowIsVisible(*walk.pane->window));
    PathObserver& observer = *walk.observer;
    ASSERT_EQ((std::vector<int>{observer.x, observer.y, observer.heading}), (std::vector<int>{50, 40, 0}));
    ASSERT_EQ(WalkPaneOption(*walk.pane, kWalkCollisions), kWalkCollisions);

    // Three cells above the centre: 16 units a step, until the wall.
    HoldUntil(*walk.pane, 0, 3, Settled(observer.y));
    EXPECT_LT(observer.y, kRoomSize) << "stopped short of the wall's plane";
    EXPECT_GE(observer.y, kRoomSize - 16);
    EXPECT_EQ(observer.x, 50);
    const std::int16_t wallY = observer.y;

    // Five cells right turns 16 a step, to the right (east); then along the
    // wall to the door, turn back north and through it.
    HoldUntil(*walk.pane, 5, 0, [&] { return observer.heading == 192; });
    EXPECT_EQ(observer.heading, 192);
    HoldUntil(*walk.pane, 0, 1, [&] { return observer.x >= 130 || observer.x <= 10; });
    EXPECT_EQ(observer.x, 130) << "4 units a step, east";
    EXPECT_EQ(observer.y, wallY);
    HoldUntil(*walk.pane, -3, 0, [&] { return observer.heading == 0; });
    HoldUntil(*walk.pane, 0, 3, [&] { return observer.y >= kRoomSize + 40; });
    ModelObject* roomB = ChildAt(*walk.document->modelRoot, 1);
    EXPECT_EQ(observer.space, roomB->renderData) << "the observer is in the second room";

    // Record four steps.
    script::ChooseFromMenuBar("Walk/Record");
    script::Pump();
    EXPECT_EQ(WalkRecordMode(*walk.window), kWalkRecording);
    EXPECT_EQ(observer.recording, 1);
    const std::int16_t startY = observer.y;
    HoldUntil(*walk.pane, 0, 3, [&] { return observer.points->ArrayCount() >= 4; });
    script::ChooseFromMenuBar("Walk/Stop");
    script::Pump();
    EXPECT_EQ(observer.recording, 0);
    ASSERT_EQ(observer.points->ArrayCount(), 4) << "one point a step";
    EXPECT_EQ(observer.y, startY + 4 * 16);

    // Play with no path beeps and leaves Stop pressed.
    script::ChooseFromMenuBar("Walk/Record");
    script::ChooseFromMenuBar("Walk/Stop");
    script::Pump();
    ASSERT_EQ(observer.points->ArrayCount(), 0);
    const int beeps = script::Beeps();
    script::ChooseFromMenuBar("Walk/Play");
    script::Pump();
    EXPECT_EQ(script::Beeps(), beeps + 1);
    EXPECT_EQ(WalkRecordMode(*walk.window), kWalkStopped);
    EXPECT_EQ(ButtonDown(*walk.window->recordButtons, kWalkStopped), 1);
    EXPECT_EQ(ButtonDown(*walk.window->recordButtons, kWalkPlaying), 0);
}

// The walk frame as it stands on the screen.
script::Image FrameOnScreen(const WalkNavigationPane& pane) {
  w16::POINT topLeft{pane.frameRect.left, pane.frameRect.top};
  w16::POINT bottomRight{pane.frameRect.right, pane.frameRect.bottom};
  w16::ClientToScreen(pane.childWindow, &topLeft);
  w16::ClientToScreen(pane.childWindow, &bottomRight);
  return script::ReadScreen(w16::RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void RecordAWalkAndPlayItBack() {
    // Record a walk that turns as it goes, then play it: the second pass
    // through the path shows exactly the frames the walk showed, and a key
    // stops the playback.
    Walk walk = FrontWalk();
    ASSERT_NE(walk.pane, nullptr);
    PathObserver& observer = *walk.observer;
    constexpr std::int32_t kPoints = 6;
    std::vector<script::Image> walked;
    script::ChooseFromMenuBar("Walk/Record");
    script::Pump();
    HoldUntil(*walk.pane, 3, 1, [&] {
      // The frame of the newest point, drawn by the step that recorded it.
      const std::int32_t n = observer.points->ArrayCount();
      if (n > 0 && n <= kPoints) {
        walked.resize(static_cast<std::size_t>(n));
        walked.back() = FrameOnScreen(*walk.pane);
      }
      return n >= kPoints;
    });
    script::ChooseFromMenuBar("Walk/Stop");
    script::Pump();
    ASSERT_EQ(observer.points->ArrayCount(), kPoints);
    ASSERT_EQ(walked.size(), static_cast<std::size_t>(kPoints));
    EXPECT_NE(walked.front().pixels, walked.back().pixels) << "the walk changed the view";

    // Playback loops through the path and polls for input after each frame.
    std::vector<std::vector<script::Image>> passes;
    std::int32_t lastIndex = INT_MAX;
    script::WhenQueueAsked([&] {
      const std::int32_t i = observer.playbackIndex;
      if (i < lastIndex) {
        passes.emplace_back(static_cast<std::size_t>(kPoints));
        if (passes.size() == 3) {  // the second pass is over
          script::KeyDown(w16::VK_SHIFT);
          script::KeyUp(w16::VK_SHIFT);
        }
      }
      lastIndex = i;
      passes.back().at(static_cast<std::size_t>(i)) = FrameOnScreen(*walk.pane);
    });
    script::ChooseFromMenuBar("Walk/Play");
    script::Pump();
    script::WhenQueueAsked({});
    EXPECT_EQ(WalkRecordMode(*walk.window), kWalkStopped) << "the key stopped the playback";
    EXPECT_EQ(ButtonDown(*walk.window->recordButtons, kWalkStopped), 1);
    ASSERT_GE(passes.size(), 3u);
    for (std::int32_t i = 0; i < kPoints; ++i) {
      const script::Image& played = passes[1][static_cast<std::size_t>(i)];
      EXPECT_EQ(played.width, walked[i].width);
      EXPECT_EQ(played.height, walked[i].height);
      EXPECT_TRUE(played.pixels == walked[i].pixels) << "point " << i << " plays as it was walked";
    }
}

void GoFullScreenAndBack() {
    // Full screen from the maximised child, the Walk menu on Space, back on Esc.
    Walk walk = FrontWalk();
    ASSERT_NE(walk.pane, nullptr);
    Window* child = walk.pane->window;
    w16::SendMessage(child->handle, w16::WM_SYSCOMMAND, w16::SC_MAXIMIZE, 0);
    ASSERT_NE(w16::IsZoomed(child->handle), 0);
    script::ChooseFromMenuBar("Walk/Full Screen");
    script::Pump();
    Window* popUp = walk.pane->window;
    ASSERT_NE(popUp, nullptr);
    ASSERT_NE(popUp, child);
    EXPECT_NE(walk.pane->fullScreen, 0);
    ScreenRect onScreen{};
    WindowContentRectOnScreen(*popUp, &onScreen);
    const ScreenRect screen = FindLargestDevice()->bounds;
    EXPECT_LE(onScreen.left, screen.left);
    EXPECT_LE(onScreen.top, screen.top);
    EXPECT_GE(onScreen.right, static_cast<std::int16_t>(screen.right - 1));
    EXPECT_GE(onScreen.bottom, static_cast<std::int16_t>(screen.bottom - 1));

    const std::uint32_t before = walk.document->preferences->navigation->flags;
    w16::SetFocus(walk.pane->childWindow);
    script::AnswerMenuPath("Cross Hair");
    script::KeyDown(w16::VK_SPACE, " ");
    script::KeyUp(w16::VK_SPACE);
    script::Pump();
    EXPECT_EQ(walk.document->preferences->navigation->flags, before ^ kNavCrossHair) << "the Walk menu popped up";
    EXPECT_EQ(WalkPaneOption(*walk.pane, kWalkCrossHair), (before & kNavCrossHair) != 0 ? 0 : kWalkCrossHair);

    script::KeyDown(w16::VK_ESCAPE);
    script::KeyUp(w16::VK_ESCAPE);
    script::Pump();
    Window* back = walk.pane->window;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(walk.pane->fullScreen, 0);
    EXPECT_EQ(w16::GetParent(back->handle), FrontModel()->mdiClient);
    EXPECT_NE(w16::IsZoomed(back->handle), 0) << "maximised again";
    ASSERT_EQ(WindowPaneCount(*back), 1);
    EXPECT_EQ(WindowPaneAt(*back, 0), walk.pane);
}

void PostThePanesCommands() {
    // The pane's commands, posted as the menus post them.
    Walk walk = FrontWalk();
    ASSERT_NE(walk.pane, nullptr);
    PathObserver& observer = *walk.observer;
    observer.MoveObserver(0, 0, 0, 0, 10, 20);
    ASSERT_NE(observer.pitch, 0);
    PostAppMessage(static_cast<std::int32_t>(FourCharCode("TILT")));
    script::Pump();
    EXPECT_EQ((std::vector<int>{observer.roll, observer.pitch}), (std::vector<int>{0, 0})) << "TILT levels";
    PostAppMessage(static_cast<std::int32_t>(FourCharCode("CTRV")));
    script::Pump();
    const FixedVector3 home = walk.document->preferences->modelDefaults->observerHome;
    EXPECT_EQ(home, observer.positionFixed) << "CTRV makes the place the home";
    DocumentCameraMove(*walk.document, kHome, FixedVector3{0, 0, F(64)});
    ASSERT_NE(observer.positionFixed, home);
    PostAppMessage(static_cast<std::int32_t>(FourCharCode("CTRO")));
    script::Pump();
    EXPECT_EQ(observer.positionFixed, home) << "CTRO goes home";
    EXPECT_EQ(observer.heading, 0);

    // A snapshot of a custom frame of no size writes nothing.
    ExportSettingsRecord& settings = *walk.document->preferences->snapshot;
    settings.sizePreset = kSizeCustom;
    settings.customFrame = {};
    Stream target(kStreamWrite);
    EXPECT_EQ(walk.window->Snapshot(target, kExportBmp), -1);
}

void WalkWithoutTheButton() {
    // With "Button Down" off, one move into a cell above the centre and then
    // no input: the re-posted move keeps the observer walking.
    Walk walk = FrontWalk();
    ASSERT_NE(walk.pane, nullptr);
    PathObserver& observer = *walk.observer;
    script::ChooseFromMenuBar("Walk/Button Down");
    script::Pump();
    ASSERT_EQ(WalkPaneOption(*walk.pane, kWalkButtonDown), 0);
    const std::int16_t startX = observer.x, startY = observer.y;
    const w16::POINT at = CellPoint(*walk.pane, 0, 1);
    script::MoveTo(walk.pane->childWindow, at.x, at.y);
    EXPECT_TRUE(script::PumpUntil(Paced(*walk.pane, [&] { return observer.y >= startY + 5 * 4; }), kHoldLimit))
        << "walked from " << startY << " only to " << observer.y;
    EXPECT_EQ(observer.x, startX);
    // The button is needed again. Scripted input waits for the program to
    // wait, which it never does while the move re-posts: set it directly.
    walk.document->preferences->navigation->flags |= kNavButtonDown;
    SetMoveWithoutButton(false);
    SetWalkPaneOptions(*walk.pane, static_cast<std::uint16_t>(walk.pane->navOptions | kWalkButtonDown));
    script::Pump();
    const std::int16_t stopY = observer.y;
    script::Pump();
    EXPECT_EQ(observer.y, stopY) << "the resting pointer no longer walks";
}

void PrintTheFrame() {
    // File > Print... on the recording printer: one page, the job ended.
    const std::size_t jobs = script::RecordedPrintJobs().size();
    script::AnswerPrintDlg({script::kRecordingPrinter});
    script::ChooseFromMenuBar("File/Print...");
    script::Pump();
    const std::vector<script::RecordedPrintJob> recorded = script::RecordedPrintJobs();
    ASSERT_EQ(recorded.size(), jobs + 1);
    EXPECT_EQ(recorded.back().pageCount, 1u);
    EXPECT_EQ(recorded.back().state, script::RecordedPrintJob::State::Ended);
    EXPECT_TRUE(script::ShownMessageBoxes().empty());
}

TEST_F(WalkSessionTest, AUserWalksThroughTheDoorRecordsAndGoesFullScreen) {
  script::Session session;
  // One step: the input each part scripts runs before the next part begins.
  script::WhenIdle([] {
    WalkIntoTheSecondRoomAndRecordAndPlay();
    RecordAWalkAndPlayItBack();
    GoFullScreenAndBack();
    PostThePanesCommands();
    WalkWithoutTheButton();
    PrintTheFrame();
    // The walk changed the document: its changes are not kept.
    static Strings asked;
    script::QuitRequest();
    Answer(w16::IDNO, &asked);
  });
  EXPECT_EQ(script::RunProgram({path_}), 0);
}

// Records a path of so many points, walking forward.
void RecordPoints(const Walk& walk, std::int32_t points) {
  script::ChooseFromMenuBar("Walk/Record");
  script::Pump();
  HoldUntil(*walk.pane, 0, 3, [&] { return walk.observer->points->ArrayCount() >= points; });
  script::ChooseFromMenuBar("Walk/Stop");
  script::Pump();
  ASSERT_EQ(walk.observer->points->ArrayCount(), points);
}

// Plays the recorded path and returns when it stopped; a key far beyond what
// the test waits for stops it in any case. The times playback asked the queue.
int PlayNeverEndlessly(const Walk& walk) {
  constexpr int kNeverEndless = 5000;
  int asks = 0;
  script::WhenQueueAsked([&asks] {
    if (++asks == kNeverEndless) script::KeyDown(w16::VK_ESCAPE);
  });
  SetWalkRecordMode(*walk.window, kWalkPlaying);
  script::WhenQueueAsked({});
  EXPECT_LT(asks, kNeverEndless) << "the playback ran on until the key";
  EXPECT_EQ(WalkRecordMode(*walk.window), kWalkStopped);
  EXPECT_EQ(ButtonDown(*walk.window->recordButtons, kWalkStopped), 1);
  EXPECT_EQ(walk.observer->points->ArrayLockCount(), 0);
  return asks;
}

// The session ends with no question (a signal, the display gone) while one
// of the loops that wait for input runs: the loop returns with nothing left
// held, and the quit reaches the main loop, so that the program ends.
TEST_F(WalkSessionTest, EveryLoopWaitingForInputEndsWithTheSession) {
  struct Case {
    const char* loop;
    // Runs the loop from inside a step of the script, the end scripted to
    // come while it runs; returns when it ended.
    std::function<void(const Walk&)> run;
  };
  const Case cases[] = {
      {"path playback",
       [](const Walk& walk) {
         RecordPoints(walk, 3);
         script::EndSession();
         PlayNeverEndlessly(walk);
       }},
      {"tracking drag",
       [](const Walk& walk) {
         const w16::POINT at = CellPoint(*walk.pane, 0, 3);
         script::MoveTo(walk.pane->childWindow, at.x, at.y);
         script::Press();
         script::EndSession();
         script::Pump();
         EXPECT_TRUE(w16::IsNull(w16::GetCapture()));
       }},
      {"context menu",
       [](const Walk& walk) {
         script::SetInteractiveMenus(true);
         script::EndSession();
         EXPECT_EQ(PopUpMenuAt(*FrontModel()->fileMenu, *walk.pane, ScreenPoint{5, 5}), 0) << "nothing chosen";
         EXPECT_TRUE(w16::IsNull(w16::GetCapture()));
       }},
      {"save question",
       [](const Walk&) {
         script::EndSession();
         EXPECT_EQ(SaveChangesDialog("TWOROOMS.CRV"), kSaveCancel);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    script::Session session;
    bool ran = false;
    script::WhenIdle([&] {
      const Walk walk = FrontWalk();
      ASSERT_NE(walk.pane, nullptr);
      c.run(walk);
      ran = true;
      // Ended with no question, the program leaves its documents to the
      // process's end; the test closes them, unchanged, itself.
      ModelFileDocument* frame = FrontModel();
      ASSERT_NE(frame, nullptr);
      frame->content->SetModified(0);
      EXPECT_NE(CloseAllDocuments(frame), 0);
    });
    EXPECT_EQ(script::RunProgram({path_}), 0);
    EXPECT_TRUE(ran);
  }
}

// The desktop asks to end the session while the path plays: its caller goes
// on with the walk window when playback returns, so the end is refused and
// the path plays on until a key; asked again afterwards, it goes through.
TEST_F(WalkSessionTest, AnEndAskedForWhileThePathPlaysIsRefused) {
  script::Session session;
  static Strings asked;
  script::WhenIdle([] {
    const Walk walk = FrontWalk();
    ASSERT_NE(walk.pane, nullptr);
    ModelFileDocument* frame = FrontModel();
    RecordPoints(walk, 3);
    script::QuitRequestWhileBusy();
    constexpr int kStopAsks = 1000;
    int asks = 0;
    script::WhenQueueAsked([&asks] {
      if (++asks == kStopAsks) script::KeyDown(w16::VK_ESCAPE);
    });
    SetWalkRecordMode(*walk.window, kWalkPlaying);
    script::WhenQueueAsked({});
    EXPECT_GE(asks, kStopAsks) << "the path played on until the key";
    EXPECT_EQ(FrontModel(), frame);
    EXPECT_EQ(WalkRecordMode(*walk.window), kWalkStopped);
    script::QuitRequest();
    Answer(w16::IDNO, &asked);
  });
  EXPECT_EQ(script::RunProgram({path_}), 0);
}

// The desktop asks to end the session while a drag tracks in the walk pane,
// as it may on a real display, between the pane's looks at the queue: the
// changed model's question is answered No, the documents close under the
// drag, and the program ends.
TEST_F(WalkSessionTest, AnEndAskedForDuringATrackingDragClosesTheDocuments) {
  script::Session session;
  static Strings asked;
  script::WhenIdle([] {
    const Walk walk = FrontWalk();
    ASSERT_NE(walk.pane, nullptr);
    const w16::POINT at = CellPoint(*walk.pane, 0, 3);
    script::MoveTo(walk.pane->childWindow, at.x, at.y);
    script::Press();
    script::QuitRequestWhileBusy();
    Answer(w16::IDNO, &asked);
    script::Pump();
    EXPECT_EQ(FrontModel(), nullptr);
  });
  EXPECT_EQ(script::RunProgram({path_}), 0);
  EXPECT_EQ(asked, Strings{"Save changes to \"TWOROOMS.CRV\"?"});
}

}  // namespace
}  // namespace qc
