// A model document reopening its stored window layout after a read or a new
// set-up: the frame first, then the windows of the entries; and a save
// storing where the windows stand, in the headless harness.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../../framework/temp_directory.h"
#include "paned_walk_window.h"
#include "program_script.h"
#include "editing/editor_document.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_view_window.h"
#include "model/records/preference_set.h"
#include "model/undo/undo_group.h"
#include "model/records/window_layout.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

// Runs each test against the whole program in the headless harness: a callback given to WhenIdle
// holds the checks, QuitRequest is scripted after it, and RunProgram then plays both. Nothing in a
// callback happens before RunProgram, so model files and the walk window maker must be in place by
// then. An ASSERT that fails inside a callback leaves only that callback; the quit still follows
// and the test goes on after RunProgram.
class WindowLayoutTest : public ::testing::Test {
 protected:
  // Two of the tests put MakeWalkViewWindow in its place; TearDown clears whichever maker is set,
  // so neither choice reaches the next test.
  void SetUp() override { SetWalkWindowMaker(&MakePanedWalkWindow); }
  void TearDown() override {
    SetWalkWindowMaker(nullptr);
    ReleaseUndoList();
  }
  std::string Path(const std::string& name) const { return directory_.PathOf(name); }

  // A new fixture is made for every test, so file names need to be distinct only within one test.
  testing::TempDirectory directory_;
};

// Null when there is no front model or its content is not an EditorDocument, which is why callers
// assert on the result before they use it.
EditorDocument* FrontContent() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

// Needs a front model, since the pointer is dereferenced unchecked; the tests call it after
// FrontContent() has been asserted non-null.
ScreenRect FrameRect() {
  ScreenRect rect{};
  DocumentFrameRect(&rect, *FrontModel());
  return rect;
}

// Without a walk view or its window the rectangle stays all zero, so a comparison with a real
// position fails as an ordinary expectation instead of crashing.
ScreenRect WalkWindowRect(EditorDocument& document) {
  ScreenRect rect{};
  WindowContent* walk = FindViewByKind(document, kKindWalkView);
  if (Window* window = walk != nullptr ? walk->WindowForKind(kKindWalkView) : nullptr)
    WindowContentRectOnScreen(*window, &rect);
  return rect;
}

// What a layout entry says, comparable and printable.
struct Placed {
  std::int16_t number;
  ScreenRect rect;
  Fixed zoom;
  friend bool operator==(const Placed&, const Placed&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << p.number << " at " << p.rect.left << "," << p.rect.top << "," << p.rect.right << ","
               << p.rect.bottom << " zoom " << p.zoom;
  }
};

// Copies the values out, so the result can be kept after the document is gone and compared in a
// later session. The order of the entries is kept too, and comparing two such vectors checks it.
std::vector<Placed> Entries(const WindowLayoutPrefs& layout) {
  std::vector<Placed> placed;
  for (const auto& entry : layout.entries) placed.push_back({entry->number, entry->rect, entry->zoom});
  return placed;
}

// A model file whose layout has the frame and a walk window.
void WriteModelWithWalkWindow(const std::string& path) {
  test::DocumentPtr saved = test::NewDocument();
  // Cleared first, so the file holds exactly the two entries added here, whatever layout a new
  // document brings along.
  WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  ClearWindowLayout(layout);
  AddWindowLayoutEntry(layout, ScreenRect{20, 60, 600, 440}, FixedOne, 0, kLayoutFrame);
  AddWindowLayoutEntry(layout, ScreenRect{330, 120, 590, 420}, FixedOne, 0, kLayoutWalk);
  WriteBytes(path, test::ModelFileBytes(*saved));
}

void SaveFrontModel() {
  // The tests move windows but edit nothing in the model, so the changed mark is set by hand
  // before the save.
  FrontModel()->content->SetModified(1);
  EXPECT_EQ(FrontModel()->Write(kWriteSave), 0);
}

// The first entry with that number, or null. The layout still owns it, so the pointer is good only
// while the entry stays there.
const WindowLayoutEntry* EntryNumbered(const WindowLayoutPrefs& layout, std::int16_t number) {
  for (const auto& entry : layout.entries)
    if (entry->number == number) return entry.get();
  return nullptr;
}

TEST_F(WindowLayoutTest, ANewModelShowsTheWalkWindowOfTheDefaultLayout) {
  w16::testing::Session session;
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    const WindowLayoutPrefs& layout = *document->preferences->windowLayout;
    const WindowLayoutEntry* frame = EntryNumbered(layout, kLayoutFrame);
    const WindowLayoutEntry* walk = EntryNumbered(layout, kLayoutWalk);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(walk, nullptr);
    // The expected places are read from the document's own layout rather than written out, so
    // other default positions need no change here.
    EXPECT_EQ(FrameRect(), frame->rect);
    // The Top view of the layout opens nothing while no View window maker
    // is installed; the Tools window opens where the layout has it.
    ASSERT_EQ(ArrayCountOf(document->windows), 1);
    const WindowLayoutEntry* tools = EntryNumbered(layout, kLayoutTools);
    ASSERT_NE(tools, nullptr);
    ScreenRect toolsRect{};
    WindowContentRectOnScreen(*document->FloatingPaletteWindow(kKindToolsWindow), &toolsRect);
    // Where the entry puts it, no taller than the screen lets it grow.
    EXPECT_EQ((ScreenPoint{toolsRect.left, toolsRect.top}), (ScreenPoint{tools->rect.left, tools->rect.top}));
    EXPECT_EQ(toolsRect.right, tools->rect.right);
    EXPECT_LE(toolsRect.bottom, tools->rect.bottom);
    // Compared as a whole value, so a further palette showing would fail as well.
    EXPECT_EQ(document->VisiblePalettes(), kPaletteToolsShown);
    EXPECT_NE(FindViewByKind(*document, kKindWalkView), nullptr);
    EXPECT_EQ(WalkWindowRect(*document), walk->rect);
    EXPECT_EQ(ActiveView(*document), FindViewByKind(*document, kKindWalkView));
    EXPECT_EQ(FrontModel()->frontWindowKind, kKindWalkView);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

TEST_F(WindowLayoutTest, AModelFileReopensTheWindowsOfItsLayout) {
  constexpr ScreenRect kFrame{20, 60, 600, 440};
  constexpr ScreenRect kWalk{330, 120, 590, 420};
  struct Case {
    const char* name;
    bool withWalkWindow;
  };
  // "walk.crv" stores three entries and must open one window; "plan.crv" stores only the frame and
  // the Top View and must open none.
  for (const Case c : {Case{"walk.crv", true}, Case{"plan.crv", false}}) {
    SCOPED_TRACE(c.name);
    {
      test::DocumentPtr saved = test::NewDocument();
      WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
      ClearWindowLayout(layout);
      AddWindowLayoutEntry(layout, kFrame, FixedOne, 0, kLayoutFrame);
      if (c.withWalkWindow) AddWindowLayoutEntry(layout, kWalk, FixedOne, 0, kLayoutWalk);
      // Present in both cases although the fixture installs no View window maker: an entry that
      // cannot be opened must not disturb the frame or the walk window.
      AddWindowLayoutEntry(layout, ScreenRect{30, 100, 320, 420}, FixedOne / 2, 0, kLayoutTopView);
      WriteBytes(Path(c.name), test::ModelFileBytes(*saved));
    }
    w16::testing::Session session;
    w16::testing::WhenIdle([c, kFrame, kWalk] {
      EditorDocument* document = FrontContent();
      ASSERT_NE(document, nullptr);
      EXPECT_STREQ(FrontModel()->title, c.name);
      EXPECT_EQ(FrameRect(), kFrame);
      ASSERT_EQ(ArrayCountOf(document->windows), c.withWalkWindow ? 1 : 0);
      if (c.withWalkWindow) {
        EXPECT_EQ(WalkWindowRect(*document), kWalk);
      }
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({Path(c.name)}), 0);
  }
}

TEST_F(WindowLayoutTest, TheProgramsWalkWindowOpensWithItsNavigationPane) {
  SetWalkWindowMaker(&MakeWalkViewWindow);
  w16::testing::Session session;
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    WindowContent* walk = FindViewByKind(*document, kKindWalkView);
    ASSERT_NE(walk, nullptr);
    Window* window = walk->WindowForKind(kKindWalkView);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WindowIsVisible(*window));
    ASSERT_EQ(WindowPaneCount(*window), 1);
    EXPECT_NE(dynamic_cast<WalkNavigationPane*>(WindowPaneAt(*window, 0)), nullptr);
    const WindowLayoutEntry* entry = EntryNumbered(*document->preferences->windowLayout, kLayoutWalk);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(WalkWindowRect(*document), entry->rect);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

TEST_F(WindowLayoutTest, TheSampleModelOpensWithItsWalkWindowFillingTheFrame) {
  SetWalkWindowMaker(&MakeWalkViewWindow);
  w16::testing::Session session;
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    // These numbers belong to the sample file's stored layout and change with it. The walk window
    // lies 10 pixels inside the frame at the left, right and bottom and 30 below its top.
    EXPECT_EQ(FrameRect(), (ScreenRect{10, 50, 630, 470}));
    EXPECT_EQ(WalkWindowRect(*document), (ScreenRect{20, 80, 620, 460}));
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({SAMPLE_MODEL}), 0);
}

TEST_F(WindowLayoutTest, ASavedModelReopensItsWindowsWhereTheyWereLeft) {
  constexpr ScreenRect kMovedFrame{40, 70, 620, 460};
  constexpr ScreenRect kMovedWalk{90, 150, 400, 390};
  constexpr ScreenRect kMovedTools{520, 40, 595, 420};
  struct Case {
    const char* name;
    bool toolsShown;
    bool fullScreen;
  };
  // The four cases cross Tools shown or hidden with full screen on or off.
  for (const Case c : {Case{"moved.crv", false, false}, Case{"tools.crv", true, false},
                       Case{"full.crv", true, true}, Case{"fullbare.crv", false, true}}) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.name);
    // The file starts with other rectangles than the moved ones, so a save that left the old
    // layout alone cannot pass.
    WriteModelWithWalkWindow(path);
    // Declared outside both sessions because it carries the saved entries from the first to the
    // second. Capturing it by reference is sound, as RunProgram returns before it goes out of
    // scope.
    std::vector<Placed> stored;
    {
      w16::testing::Session session;
      w16::testing::WhenIdle([&] {
        EditorDocument* document = FrontContent();
        ASSERT_NE(document, nullptr);
        WindowContent* walk = FindViewByKind(*document, kKindWalkView);
        ASSERT_NE(walk, nullptr);
        DocumentSetFrameRect(*FrontModel(), kMovedFrame);
        MoveWindowClamped(*walk->WindowForKind(kKindWalkView), kMovedWalk);
        // MoveWindowClamped may adjust what it is given, so the test first makes sure that the
        // windows really stand at the chosen rectangles.
        ASSERT_EQ(FrameRect(), kMovedFrame);
        ASSERT_EQ(WalkWindowRect(*document), kMovedWalk);
        Window* tools = document->FloatingPaletteWindow(kKindToolsWindow);
        ASSERT_NE(tools, nullptr);
        MoveWindowClamped(*tools, kMovedTools);
        if (c.toolsShown) WindowShow(*tools);
        else WindowHide(*tools);
        // Read back before full screen is entered, as this is the place the layout has to keep.
        ScreenRect toolsRect{};
        WindowContentRectOnScreen(*tools, &toolsRect);
        // The pop-up covers the screen from one pixel beyond its top left;
        // the layout keeps where the window stood before.
        if (c.fullScreen) {
          // Full screen stays on during the save below, yet the second session must find the walk
          // window at kMovedWalk.
          ASSERT_EQ(document->SetFullScreen(*walk, 1), 1);
        }
        SaveFrontModel();
        std::vector<Placed> expected;
        // A shown Tools window comes ahead of the frame and a hidden one gets no entry:
        // "tools.crv" ends with three entries, "moved.crv" with two.
        if (c.toolsShown) expected.push_back({kLayoutTools, toolsRect, FixedOne});
        expected.push_back({kLayoutFrame, kMovedFrame, FixedOne});
        expected.push_back({kLayoutWalk, kMovedWalk, FixedOne});
        stored = Entries(*document->preferences->windowLayout);
        EXPECT_EQ(stored, expected);
      });
      w16::testing::QuitRequest();
      EXPECT_EQ(w16::testing::RunProgram({path}), 0);
    }
    // The block above has ended the first session, so what this one finds can only come from the
    // file.
    w16::testing::Session session;
    w16::testing::WhenIdle([&] {
      EditorDocument* document = FrontContent();
      ASSERT_NE(document, nullptr);
      EXPECT_EQ(Entries(*document->preferences->windowLayout), stored);
      EXPECT_EQ(FrameRect(), kMovedFrame);
      EXPECT_EQ(WalkWindowRect(*document), kMovedWalk);
      // The Tools window where it was, or not shown.
      EXPECT_EQ(document->VisiblePalettes(), c.toolsShown ? kPaletteToolsShown : 0);
      if (c.toolsShown) {
        ScreenRect toolsRect{};
        WindowContentRectOnScreen(*document->FloatingPaletteWindow(kKindToolsWindow), &toolsRect);
        EXPECT_EQ(toolsRect, kMovedTools);
      }
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({path}), 0);
  }
}

TEST_F(WindowLayoutTest, AModelSavedWithItsWindowsClosedGetsTheDefaultLayout) {
  const std::string path = Path("closed.crv");
  WriteModelWithWalkWindow(path);
  w16::testing::Session session;
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    WindowContent* walk = FindViewByKind(*document, kKindWalkView);
    ASSERT_NE(walk, nullptr);
    // Shown on purpose: an open Tools window alone must not count as a window worth keeping the
    // layout for.
    WindowShow(*document->FloatingPaletteWindow(kKindToolsWindow));
    // Destroying the window also takes it off the document's list at once, which the next
    // assertion relies on before saving.
    WindowDestroy(walk->WindowForKind(kKindWalkView));
    ASSERT_EQ(ArrayCountOf(document->windows), 0);
    SaveFrontModel();
    WindowLayoutPrefs defaults;
    DefaultWindowLayout(defaults);
    // The whole list is compared, so the frame's entry has to be the default one too, not the one
    // read from the file.
    EXPECT_EQ(Entries(*document->preferences->windowLayout), Entries(defaults));
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
}

}  // namespace
}  // namespace qc
