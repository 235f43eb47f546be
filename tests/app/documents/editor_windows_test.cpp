// The editor document's windows in the headless harness: a stored layout
// reopened, activation and the window list, closing View windows, the Tools
// and Depth windows, and the shared pop-up of the walk and View windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../framework/temp_directory.h"
#include "paned_walk_window.h"
#include "program_script.h"
#include "editing/editor_document.h"
#include "editing/window_factory.h"
#include "framework/button_list.h"
#include "framework/pop_up_item_list.h"
#include "framework/screen_services.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "model/undo/undo_group.h"
#include "walk_window/tool_button_group.h"
#include "walk_window/walk_view_window.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

// What a View window saw as it was made.
struct Opened {
  std::int16_t viewType;
  std::int16_t viewIndex;
  bool walkOpen;
  std::uint16_t palettes;  // the document's VisiblePalettes then
  friend bool operator==(const Opened&, const Opened&) = default;
};

// The list is static, so it outlives each Session. Entries add up over a test until SetUp empties
// it, and the size checks below count from there.
std::vector<Opened>& OpenedViews() {
  static std::vector<Opened> opened;
  return opened;
}

// The zoom pane's kind, which the walk window's record pop-up shares, and
// the zoom buttons it shows while the View window is active.
constexpr std::int16_t kZoomPaneKind = 4;
constexpr std::int16_t kZoomButtonsKind = 11;

// A View window as the factory sees one: it takes the geometry template over
// as a drawing pane does, keeps the scale there, and shows its zoom buttons
// in the pop-up it shares with the walk window.
class RecordingView : public WindowContent {
 public:
  // The template is copied first and the context is pointed at the copy afterwards. The other way
  // round the member would be copied onto itself, and without the second step later writes through
  // the context would go to the template instead of this view.
  void Init(Document* frame) override {
    WindowContent::Init(frame);
    if (context != nullptr && context->viewGeometry != nullptr) {
      geometry = *context->viewGeometry;
      context->viewGeometry = &geometry;
    }
    std::snprintf(title, sizeof title, "%s", "View");
    // Both panes are asked of the supervisor and not of this class's own CreatePane, so that a
    // pane which exists for the kind can be shared. The last test checks that the walk window's
    // pop-up arrives here. A pane of another class leaves the pointer null.
    zoomPane = dynamic_cast<PopUpItemList*>(supervisor->CreatePane(this, kZoomPaneKind));
    zoomButtons = dynamic_cast<ItemList*>(supervisor->CreatePane(this, kZoomButtonsKind));
  }
  void SetWindowScale(double scale, std::int16_t) override { geometry.scale = FixedFromDouble(scale); }
  // The base class handles the change first. The view then records itself once, when it has just
  // been made, and puts its buttons into the shared pop-up.
  void ChangeState(std::int16_t code) override {
    WindowContent::ChangeState(code);
    auto* document = dynamic_cast<EditorDocument*>(supervisor);
    // The walk window and the palettes are looked up at this moment, so an entry tells what was
    // open before the windows that follow. A palettes value of 0 means that the Tools and Depth
    // windows came later.
    if (code == kStateJustMade && document != nullptr)
      OpenedViews().push_back({ViewType(geometry), ViewIndex(geometry),
                               FindViewByKind(*document, kKindWalkView) != nullptr, document->VisiblePalettes()});
    // Each state but deactivation puts this view's buttons into the pop-up. Nothing is taken out
    // on deactivation: the window activated next puts in its own. Either pointer may be null if
    // the supervisor gave no such pane.
    if (code != kStateDeactivated && zoomPane != nullptr && zoomButtons != nullptr)
      ItemListSetOwner(*zoomPane, zoomButtons);
  }
  // Makes the two kinds of pane this view knows and returns null for others. The new object is
  // handed to the caller: nothing is kept here, and the class has no destructor that would free
  // zoomPane or zoomButtons.
  Streamable* CreatePane(WindowContent*, std::int16_t paneKind) override {
    if (paneKind == kZoomButtonsKind) {
      auto* buttons = new ItemList;
      for (std::uint8_t glyph : {']', '\\', '['}) EXPECT_GE(ItemListAppend(*buttons, glyph), 0);
      return buttons;
    }
    if (paneKind != kZoomPaneKind) return nullptr;
    auto* pane = new PopUpItemList;
    pane->Init(0);
    return pane;
  }
  // Kinds other than its own are passed up to the supervisor. The window of its own kind is asked
  // for once and then remembered, so later calls give the same one. The pointer is not reset on
  // closing; use it only while the window is open.
  Window* WindowForKind(std::int16_t windowKind) override {
    if (windowKind != kind) return supervisor->WindowForKind(windowKind);
    if (window == nullptr) window = supervisor->WindowForKind(windowKind);
    return window;
  }
  // Answers 1 for the model's root object alone, and 0 for other objects or when there is no
  // context.
  std::int16_t ShowsObject(ModelObject* object) override {
    return context != nullptr && object == context->modelRoot ? 1 : 0;
  }

  ViewGeometry geometry{};
  Window* window = nullptr;  // its frame document's
  PopUpItemList* zoomPane = nullptr;
  ItemList* zoomButtons = nullptr;
};

WindowContent* MakeRecordingView(ModelObject*, void*) { return new RecordingView; }

// The View window that last took the depth ruler over.
WindowContent* DepthRulerOwner = nullptr;
// Keeps the address only, to be compared by a test; SetUp sets it back to null.
void TakeDepthRuler(WindowContent& viewWindow) { DepthRulerOwner = &viewWindow; }

// An editor: the subject it was made for is what it shows.
void* MadeFor = nullptr;
WindowContent* MakeRecordingEditor(ModelObject*, void* subject) {
  MadeFor = subject;
  return new RecordingView;
}

class EditorWindowsTest : public ::testing::Test {
 protected:
  // The makers are global and must stand before a test calls RunProgram, because the program opens
  // the windows of a layout while it starts.
  void SetUp() override {
    SetWalkWindowMaker(&MakePanedWalkWindow);
    SetWindowContentMaker(kKindViewWindow, &MakeRecordingView);
    SetDepthRulerHandOver(&TakeDepthRuler);
    DepthRulerOwner = nullptr;
    OpenedViews().clear();
  }
  // Clears what SetUp set, so that tests elsewhere in the same executable do not get these
  // recording makers. The Session is a local of the test body and is gone by now, so the undo list
  // is released after the program has ended.
  void TearDown() override {
    SetWalkWindowMaker(nullptr);
    SetWindowContentMaker(kKindViewWindow, nullptr);
    SetDepthRulerHandOver(nullptr);
    ReleaseUndoList();
  }
  std::string Path(const std::string& name) const { return directory_.PathOf(name); }

  testing::TempDirectory directory_;
};

// Null when no model is open or when its content is not an EditorDocument, so the tests assert on
// it before going on.
EditorDocument* FrontContent() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

// Position 0 is the frontmost window. The result is null where the window at that position is no
// RecordingView, as with the walk window.
RecordingView* ViewAt(const EditorDocument& document, std::int32_t i) {
  return dynamic_cast<RecordingView*>(PointerAt<WindowContent>(document.windows, i));
}

// Gives the entry numbers in stored order, which is what the tests compare; places and scales are
// left out.
std::vector<std::int16_t> LayoutNumbers(const EditorDocument& document) {
  std::vector<std::int16_t> numbers;
  for (const auto& entry : document.preferences->windowLayout->entries) numbers.push_back(entry->number);
  return numbers;
}

Window* FloatingWindow(EditorDocument& document, std::int16_t kind) { return document.FloatingPaletteWindow(kind); }

ScreenRect OnScreen(const Window& window) {
  ScreenRect rect{};
  WindowContentRectOnScreen(window, &rect);
  return rect;
}

// Left, top, right and bottom in screen coordinates. Tools is 75 wide and Depth 38 wide, the same
// widths as the default places expected further down. The rectangles differ from one another, so a
// window put in another's place is noticed.
constexpr ScreenRect kFrame{20, 40, 620, 460};
constexpr ScreenRect kTools{500, 60, 575, 400};
constexpr ScreenRect kDepth{200, 80, 238, 300};
constexpr ScreenRect kTop{40, 100, 300, 300};
constexpr ScreenRect kFront{60, 120, 320, 320};
constexpr ScreenRect kWalk{330, 120, 590, 420};

// Entries stand front to back: the floating windows, the frame, then Top, Front and Walk.
// Reopening goes through the document windows from the back, so Walk is made first and Top, made
// last, ends up in front.
void WriteLayoutModel(const std::string& path) {
  test::DocumentPtr saved = test::NewDocument();
  WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  // Emptied first, so that the file holds just the six entries added here.
  ClearWindowLayout(layout);
  AddWindowLayoutEntry(layout, kTools, FixedOne, 0, kLayoutTools);
  AddWindowLayoutEntry(layout, kDepth, FixedOne, 0, kLayoutDepth);
  AddWindowLayoutEntry(layout, kFrame, FixedOne, 0, kLayoutFrame);
  // Top gets half scale and Front double, two values that cannot be mistaken for each other or for
  // the default when they are read back.
  AddWindowLayoutEntry(layout, kTop, FixedOne / 2, 0, kLayoutTopView);
  AddWindowLayoutEntry(layout, kFront, 2 * FixedOne, 0, 5);
  AddWindowLayoutEntry(layout, kWalk, FixedOne, 0, kLayoutWalk);
  WriteBytes(path, test::ModelFileBytes(*saved));
}

// SendMessage returns only after the window has handled WM_CLOSE, so a caller can check the result
// on the next line without waiting for the program to be idle.
void CloseByCloseBox(const Window& window) { w16::SendMessage(window.handle, w16::WM_CLOSE, 0, 0); }

TEST_F(EditorWindowsTest, AStoredLayoutReopensInOrderAndFollowsActivationAndClosing) {
  const std::string path = Path("layout.crv");
  WriteLayoutModel(path);
  w16::testing::Session session;
  // The step is only registered here. It runs inside RunProgram, once the program has opened the
  // file and is idle, which is why the file is written before and the checks sit in the lambda.
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    // The walk window first, then Front and Top, the floating windows last.
    EXPECT_EQ(OpenedViews(), (std::vector<Opened>{{kViewFront, 0, true, 0}, {kViewTop, 1, true, 0}}));
    // Both bits are set now, while the recorded entries say 0: the floating windows were shown
    // after the View windows had been made.
    EXPECT_EQ(document->VisiblePalettes(), kPaletteToolsShown | kPaletteDepthShown);
    EXPECT_EQ(OnScreen(*FloatingWindow(*document, kKindToolsWindow)), kTools);
    EXPECT_EQ(OnScreen(*FloatingWindow(*document, kKindDepthWindow)), kDepth);
    // Top, Front and the walk window. The floating Tools and Depth windows are not counted in this
    // array.
    ASSERT_EQ(ArrayCountOf(document->windows), 3);
    RecordingView* top = ViewAt(*document, 0);
    RecordingView* front = ViewAt(*document, 1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(ViewType(top->geometry), kViewTop);
    EXPECT_EQ(ViewScale(top->geometry), FixedOne / 2);
    EXPECT_EQ(ViewScale(front->geometry), 2 * FixedOne);
    EXPECT_EQ(ActiveView(*document), top);
    // The search by kind gives the frontmost match: Front is a View window too, but stands behind
    // Top.
    EXPECT_EQ(FindViewByKind(*document, kKindViewWindow), top);
    EXPECT_EQ(OnScreen(*top->window), kTop);
    EXPECT_EQ(FrontModel()->frontWindowKind, kKindViewWindow);
    w16::testing::MoveTo(front->window->handle, 5, 5);
    w16::testing::Click();
    // The click is only queued by the lines above and is handled after this step returns, so its
    // effects are checked in a second idle step. Nothing is closed in between, so the captured
    // pointers still hold.
    w16::testing::WhenIdle([document, front, top] {
      EXPECT_EQ(ActiveView(*document), front);
      EXPECT_EQ(ViewAt(*document, 0), front) << "the window clicked comes first";
      EXPECT_EQ(ViewAt(*document, 1), top);
      EXPECT_EQ(top->state, kStateDeactivated);
      EXPECT_EQ(front->state, kStateActivatedSameKind);
      // The content is marked as changed so that Save has something to write. Writing also takes
      // the layout anew: the floating windows and the frame stay first, and Front's 5 now stands
      // before Top's 1 because the click brought it forward.
      FrontModel()->content->SetModified(1);
      EXPECT_EQ(FrontModel()->Write(kWriteSave), 0);
      EXPECT_EQ(LayoutNumbers(*document), (std::vector<std::int16_t>{8, 9, 12, 5, 1, 7}));

      CloseByCloseBox(*front->window);
      EXPECT_EQ(ArrayCountOf(document->windows), 2);
      // The table is indexed by view index. Front was made first and held index 0; after its
      // window closes the slot reads -1, while Top keeps index 1.
      std::int16_t entry = 0;
      ASSERT_EQ(document->viewIndexTable->ArrayGetAt(0, &entry), 0);
      EXPECT_EQ(entry, -1) << "Front's view index is free";
      // The new window takes the lowest free index, so Bottom gets 0 and not 2, although it is the
      // third View window made.
      document->OpenWindow(kFront, 0, FixedOne, document->modelRoot, kViewBottom);
      ASSERT_EQ(OpenedViews().size(), 3u);
      EXPECT_EQ(OpenedViews().back().viewType, kViewBottom);
      EXPECT_EQ(OpenedViews().back().viewIndex, 0);
      RecordingView* bottom = ViewAt(*document, 0);
      ASSERT_NE(bottom, nullptr);
      EXPECT_EQ(ViewType(bottom->geometry), kViewBottom);

      CloseByCloseBox(*bottom->window);
      // Top is still open, so the Depth window stays. It goes only with the last View window, as
      // the steps below show.
      EXPECT_EQ(document->VisiblePalettes(), kPaletteToolsShown | kPaletteDepthShown);
      RecordingView* last = ViewAt(*document, 0);
      ASSERT_EQ(last, top);
      EXPECT_EQ(DepthRulerOwner, top) << "the View window left takes the depth ruler";
      CloseByCloseBox(*last->window);
      EXPECT_EQ(document->VisiblePalettes(), kPaletteToolsShown) << "Depth goes with the last View window";
      ASSERT_EQ(ArrayCountOf(document->windows), 1);
      // The close box of the last window would close the model too.
      WindowContent* walk = PointerAt<WindowContent>(document->windows, 0);
      WindowDestroy(walk->WindowForKind(kKindWalkView));
      EXPECT_EQ(ArrayCountOf(document->windows), 0);
      EXPECT_EQ(document->VisiblePalettes(), 0) << "Tools goes with the last window";
      // With no document window left, the front kind falls back to that of the model document
      // itself.
      EXPECT_EQ(FrontModel()->frontWindowKind, kKindModelDocument);
    });
  });
  // Asked for before the program starts, so that RunProgram can come to an end without a user.
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
}

TEST_F(EditorWindowsTest, ToolsAndDepthWindowsStandWhereTheScreenPutsThemAndTheirCloseBoxOnlyHides) {
  // A layout without the floating windows: they are made where the screen
  // puts them, 640 pixels of its width at most.
  const std::string path = Path("bare.crv");
  {
    test::DocumentPtr saved = test::NewDocument();
    WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
    ClearWindowLayout(layout);
    AddWindowLayoutEntry(layout, kFrame, FixedOne, 0, kLayoutFrame);
    AddWindowLayoutEntry(layout, kWalk, FixedOne, 0, kLayoutWalk);
    WriteBytes(path, test::ModelFileBytes(*saved));
  }
  w16::testing::SessionOptions options;
  // Wider than 640, so that the limit on the width matters: Depth ends at 348, well inside 640.
  // Tools ends at 758, 10 above the bottom of a screen 768 high.
  options.width = 1024;
  options.height = 768;
  w16::testing::Session session(options);
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->VisiblePalettes(), 0);
    // Both windows exist although no palette counts as visible; the rectangles can be checked
    // before either has been shown.
    Window* tools = FloatingWindow(*document, kKindToolsWindow);
    Window* depth = FloatingWindow(*document, kKindDepthWindow);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(OnScreen(*tools), (ScreenRect{12, 34, 87, 758}));
    EXPECT_EQ(OnScreen(*depth), (ScreenRect{310, 64, 348, 264}));
    EXPECT_EQ(document->VisiblePalettes(), 0) << "made hidden";
    document->ToggleDocumentWindow(kKindDepthWindow, kToggleShow);
    EXPECT_EQ(document->VisiblePalettes(), kPaletteDepthShown);
    document->ToggleDocumentWindow(kKindToolsWindow, kToggleShow);
    CloseByCloseBox(*tools);
    ASSERT_EQ(FrontContent(), document) << "the model stays open with its walk window";
    EXPECT_EQ(document->VisiblePalettes(), kPaletteDepthShown) << "the close box hides it";
    // The same window object is still there after its close box, so showing it again needs no new
    // one.
    EXPECT_EQ(FloatingWindow(*document, kKindToolsWindow), tools);
    document->ToggleDocumentWindow(kKindDepthWindow, kToggleHide);
    EXPECT_EQ(document->VisiblePalettes(), 0);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
}

TEST_F(EditorWindowsTest, KindsWithoutAMakerOrAWindowOpenNothing) {
  w16::testing::Session session;
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    // The new model's layout opened a Top window with index 0.
    ASSERT_EQ(OpenedViews().size(), 1u);
    // Both counts are taken before the loop. A refused kind must leave neither a window nor a view
    // record behind.
    const std::int32_t before = ArrayCountOf(document->windows);
    const std::int32_t records = ArrayCountOf(document->viewRecords);
    for (const std::int16_t kind : {44, 45, 46, 47, 48, 50, 51, 7, 8, 0, 99}) {
      SCOPED_TRACE(kind);
      document->OpenWindow(kTop, 0, FixedOne, document->modelRoot, kind);
      EXPECT_EQ(ArrayCountOf(document->windows), before);
      EXPECT_EQ(ArrayCountOf(document->viewRecords), records);
    }
    // A View window whose content cannot be had keeps no view index.
    SetWindowContentMaker(kKindViewWindow, [](ModelObject*, void*) -> WindowContent* { return nullptr; });
    document->OpenWindow(kTop, 0, FixedOne, document->modelRoot, kViewTop);
    EXPECT_EQ(ArrayCountOf(document->windows), before);
    SetWindowContentMaker(kKindViewWindow, &MakeRecordingView);
    document->OpenWindow(kTop, 0, FixedOne, document->modelRoot, kViewTop);
    ASSERT_EQ(OpenedViews().size(), 2u);
    // The new model's Top window holds 0, so 1 is the next free index. Had the failed opening kept
    // its index, this would be 2.
    EXPECT_EQ(OpenedViews().back().viewIndex, 1);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

TEST_F(EditorWindowsTest, AWindowFoundIsBroughtForwardAndOneNotFoundOpensBelowTheFrontCaption) {
  w16::testing::Session session;
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    auto* top = dynamic_cast<RecordingView*>(FindViewByKind(*document, kKindViewWindow));
    ASSERT_NE(top, nullptr) << "the new model's layout opens a Top window";
    // Measured before the call, since the window made by it becomes the front one.
    const ScreenRect front = OnScreen(*top->window);
    // No Front window is open, so one is made. No rectangle is passed, and the place comes from
    // the front window: only the top edge moves, down by a caption's height, so the new window is
    // that much shorter.
    document->FindDocumentWindow(nullptr, 2 * FixedOne, nullptr, kViewFront);
    ASSERT_EQ(OpenedViews().size(), 2u);
    auto* made = dynamic_cast<RecordingView*>(PointerAt<WindowContent>(document->windows, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ViewType(made->geometry), kViewFront);
    EXPECT_EQ(ViewScale(made->geometry), 2 * FixedOne);
    EXPECT_EQ(OnScreen(*made->window),
              (ScreenRect{front.left, static_cast<std::int16_t>(front.top + CaptionHeight()), front.right, front.bottom}));
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

TEST_F(EditorWindowsTest, AnEditorOpensThroughItsMakerWithAFreshUndoGroup) {
  struct Case {
    std::int16_t kind;
    Fixed scale;  // the content's afterwards: the lighting editor takes none
  };
  // Each case has a session of its own, so the second editor meets a fresh model and not the first
  // one's window.
  for (const Case c : {Case{kKindTumbleEditor, 2 * FixedOne}, Case{kKindLightingEditor, 0}}) {
    SCOPED_TRACE(c.kind);
    SetWindowContentMaker(c.kind, &MakeRecordingEditor);
    w16::testing::Session session;
    w16::testing::WhenIdle([c] {
      EditorDocument* document = FrontContent();
      ASSERT_NE(document, nullptr);
      auto* top = dynamic_cast<RecordingView*>(FindViewByKind(*document, kKindViewWindow));
      ASSERT_NE(top, nullptr);
      // A group of another kind is begun first, so that the empty group found after the opening
      // must be a new one.
      ASSERT_NE(BeginUndoGroup(kUndoObjects), nullptr);
      document->OpenWindow(kWalk, 0, 2 * FixedOne, document->modelRoot, c.kind);
      auto* editor = dynamic_cast<RecordingView*>(PointerAt<WindowContent>(document->windows, 0));
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(WindowKind(*editor), c.kind);
      // The object passed to OpenWindow reaches the maker as its second argument.
      EXPECT_EQ(MadeFor, document->modelRoot);
      EXPECT_EQ(ActiveView(*document), editor);
      EXPECT_EQ(ViewScale(editor->geometry), c.scale);
      ASSERT_NE(CurrentUndoGroup(), nullptr);
      EXPECT_EQ(CurrentUndoGroup()->kind, kUndoEmpty);
      EXPECT_EQ(OnScreen(*editor->window), kWalk) << "moved where it was asked for";
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram(), 0);
    // TearDown clears only the maker for View windows, so this one is cleared here. An ASSERT that
    // fails in the lambda leaves only the lambda, and this line still runs.
    SetWindowContentMaker(c.kind, nullptr);
  }
}

// The real walk window's record pop-up is the View window's zoom pane: each
// shows its own buttons while active, and the end frees each list once.
TEST_F(EditorWindowsTest, TheWalkAndViewWindowsShareOnePopUpAndFreeEachButtonListOnce) {
  // Replaces the paned window that SetUp chose, because only the real walk window has the record
  // pop-up.
  SetWalkWindowMaker(&MakeWalkViewWindow);
  // Two orders of ending: the View window closed while the walk window stays, and both still open
  // when the program ends.
  for (const bool closeViewFirst : {true, false}) {
    SCOPED_TRACE(closeViewFirst);
    w16::testing::Session session;
    w16::testing::WhenIdle([closeViewFirst] {
      EditorDocument* document = FrontContent();
      ASSERT_NE(document, nullptr);
      auto* walk = dynamic_cast<WalkViewWindow*>(FindViewByKind(*document, kKindWalkView));
      auto* view = dynamic_cast<RecordingView*>(FindViewByKind(*document, kKindViewWindow));
      ASSERT_NE(walk, nullptr);
      ASSERT_NE(view, nullptr) << "the new model's layout opens a Top window";
      ASSERT_NE(walk->buttonPopUp, nullptr);
      EXPECT_EQ(view->zoomPane, walk->buttonPopUp) << "one object per kind";
      EXPECT_EQ(ActiveView(*document), view);
      EXPECT_EQ(view->zoomPane->itemList, view->zoomButtons);
      // Activation is reported to the frame directly instead of by a click, and takes effect
      // before the next line.
      FrontModel()->WindowChanged(walk->WindowForKind(kKindWalkView), kEventActivated);
      EXPECT_EQ(ActiveView(*document), walk);
      EXPECT_EQ(walk->buttonPopUp->itemList, static_cast<ItemList*>(walk->recordButtons));
      // The pop-up holds the walk window's buttons at this point, so the view's own list has to be
      // freed apart from it. No expectation counts the frees; a list freed twice would show only
      // as a crash or in a memory checker.
      if (closeViewFirst) CloseByCloseBox(*view->window);
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram(), 0);
  }
  SetWalkWindowMaker(&MakePanedWalkWindow);
}

}  // namespace
}  // namespace qc
