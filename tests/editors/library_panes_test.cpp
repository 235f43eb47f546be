// The library window's left column: rows labelled by name or place, the new
// row of a paste and the row a delete takes, the Edit commands and the
// Delete key handed to the window, the click that shows an item and the
// held press that renames it, and the column's edge kept off the window's
// sides.
#include "editors/library_panes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../framework/window_fixture.h"
#include "editors/library/library_item.h"
#include "framework/four_char_code.h"
#include "framework/typed_array.h"
#include "framework/message_loop.h"
#include "framework/window_classes.h"
#include "w16test/input_script.h"
#include "w16test/running.h"

namespace qc::testing {
namespace {

// Coordinates here are computed as int, and a braced ScreenPoint or std::int16_t list refuses an
// int that is not constant, so they are narrowed through this call.
short Short(int v) { return static_cast<short>(v); }

// The header takes the top 20 pixels and the list starts right below it at the same width, so both
// form one column.
constexpr ScreenRect kListPlace{0, 20, 135, 120};
constexpr ScreenRect kHeaderPlace{0, 0, 135, 20};
// The client area is 400 pixels wide, and the splitter test works out its right-hand limit from
// that width.
constexpr ScreenRect kWindowClient{20, 20, 420, 160};

struct OwnerCall {
  std::uint32_t code;
  std::int32_t argument;
};

// A window that records what its panes ask of it.
class RecordingOwner : public LibraryPaneOwner {
 public:
  // A kind without an entry in rects leaves the caller's rectangle as it was.
  void LibraryPaneRect(ScreenRect* rect, std::int16_t kind) override {
    if (auto found = rects.find(kind); found != rects.end()) *rect = found->second;
  }
  void ShowLibraryItem(std::int32_t index) override { shown.push_back(index); }
  // The call is recorded before the answer goes back, so a refused command still shows up in
  // commands. An answer of 0 makes the pane report the command as handled, and -1 as not handled.
  std::int16_t LibraryWindowCommand(std::uint32_t code, std::int32_t argument) override {
    commands.push_back({code, argument});
    return answer;
  }
  void SetLibraryListWidth(std::int16_t width) override { widths.push_back(width); }
  void LibraryPaneNotify(std::int16_t kind, std::int16_t code) override { notes.push_back({kind, code}); }

  std::map<std::int16_t, ScreenRect> rects{{kLibraryListPaneKind, kListPlace},
                                           {kLibraryObjectsPaneKind, kHeaderPlace}};
  std::vector<std::int32_t> shown;
  std::vector<OwnerCall> commands;
  std::vector<std::int16_t> widths;
  std::vector<std::pair<std::int16_t, std::int16_t>> notes;
  std::int16_t answer = 0;
};

// The item menu records where it would open instead of popping up.
class MenuRecordingList : public LibraryItemListPane {
 public:
  void LibraryItemMenuAt(ScreenPoint point) override { menus.push_back(point); }
  std::vector<ScreenPoint> menus;
};

class LibraryPanesTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window_ = MakeWindow(kDocumentWindowStyle, kWindowClient);
  }
  void TearDown() override {
    // The window goes first, and its panes with it, while the owner_ and list_ they point to are
    // still alive. The base class then takes down what the window stood on.
    WindowDestroy(window_);
    WindowTest::TearDown();
  }
  // Appends at the end, so the order of the calls is the order of the rows. A null name leaves the
  // item unnamed and its row falls back to its place.
  void AddItem(const char* name) {
    auto item = std::make_unique<LibraryItem>();
    SetLibraryItemName(*item, name);
    ASSERT_EQ(list_.InsertItem(list_.ArrayCount(), std::move(item)), 0);
  }
  // The list class can be replaced by a recording subclass. The owner is set before the rows are
  // filled and before the pane joins the window, so it is in place for both steps. The closing
  // Pump clears waiting messages before a test sends input.
  template <class ListClass = LibraryItemListPane>
  ListClass* ShowList() {
    auto* pane = new ListClass();
    pane->Init(0);
    SetLibraryListOwner(*pane, &owner_);
    SetLibraryRows(*pane, list_);
    AddPane(*window_, pane);
    w16::testing::Pump();
    return pane;
  }
  // Reads the text through the rows and not from the items, so it shows what the pane holds even
  // where a row has no item or has gone out of step with the list.
  static std::vector<std::string> Labels(const LibraryItemListPane& pane) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < ArrayCountOf(pane.itemArray); ++i) out.push_back(LibraryRowName(*LibraryRowAt(pane, i)));
    return out;
  }

  Window* window_ = nullptr;
  RecordingOwner owner_;
  LibraryItemList list_;
};

TEST_F(LibraryPanesTest, RowsShowTheNamesOrTheirPlaceCountedFromOne) {
  AddItem(nullptr);
  AddItem("Chair");
  AddItem(nullptr);
  LibraryItemListPane* pane = ShowList();
  // The number is the row's place and not a count of the unnamed items: the second unnamed one is
  // at index 2 and so reads "Object 3".
  EXPECT_EQ(Labels(*pane), (std::vector<std::string>{"Object 1", "Chair", "Object 3"}));
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(LibraryRowAt(*pane, i)->item, list_.ItemAt(i));
    EXPECT_EQ(LibraryRowAt(*pane, i)->owner, &owner_);
    EXPECT_EQ(LibraryRowAt(*pane, i)->marker, 1);
  }

  // A rebuild replaces the rows and counts the places afresh.
  list_.DeleteItem(0);
  // The rows keep pointers to the items, so the pane has to be refilled after the list changes.
  // "Chair" moves up to index 0 and the unnamed item from index 2 to 1, which turns "Object 3"
  // into "Object 2".
  SetLibraryRows(*pane, list_);
  EXPECT_EQ(Labels(*pane), (std::vector<std::string>{"Chair", "Object 2"}));
}

TEST_F(LibraryPanesTest, ANewRowIsSelectedAtTheSelectionAndADeleteSelectsTheRowBefore) {
  AddItem("A");
  AddItem("B");
  LibraryItemListPane* pane = ShowList();
  ListSelect(*pane, 1);
  // The new row goes in at the selected index and pushes the old one down: A, B with B selected
  // becomes A, new, B. The result 1 means success and is not the index, as the later call that
  // inserts at row 0 also returns 1.
  EXPECT_EQ(NewLibraryRow(*pane), 1);
  ASSERT_EQ(pane->ListItemCount(), 3);
  EXPECT_EQ(pane->selected, 1);
  // The new row comes without an item; only its owner is filled in.
  EXPECT_EQ(LibraryRowAt(*pane, 1)->item, nullptr);
  EXPECT_EQ(LibraryRowAt(*pane, 1)->owner, &owner_);
  EXPECT_EQ(ListItemState(*LibraryRowAt(*pane, 1)), 1);
  EXPECT_EQ(ListItemState(*LibraryRowAt(*pane, 2)), 0);

  EXPECT_EQ(DeleteSelectedLibraryRow(*pane), 1);
  EXPECT_EQ(Labels(*pane), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(pane->selected, 0);
  // Taking row 0 leaves nothing selected, although B is still there and has moved up to row 0.
  EXPECT_EQ(DeleteSelectedLibraryRow(*pane), 1);
  EXPECT_EQ(pane->selected, -1);
  EXPECT_EQ(NewLibraryRow(*pane), 1) << "no selection becomes row 0";
  EXPECT_EQ(pane->selected, 0);
  EXPECT_EQ(Labels(*pane).size(), 2u);
}

TEST_F(LibraryPanesTest, EditCommandsAndTheDeleteKeyGoToTheWindow) {
  AddItem("A");
  LibraryItemListPane* pane = ShowList();
  const struct {
    std::uint32_t code;
    bool forwarded;
  } commands[] = {{FourCharCode("CLER"), true}, {FourCharCode("COPY"), true}, {FourCharCode("CUTT"), true},
                  {FourCharCode("DUPL"), true}, {FourCharCode("PAST"), true}, {FourCharCode("SEAL"), false},
                  {FourCharCode("UNDO"), false}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.code);
    // The last check of each round leaves a recorded command and an answer of -1 behind, so both
    // are reset before the next code.
    owner_.commands.clear();
    owner_.answer = 0;
    // The pane turns the owner's answer round: 0 from the window becomes 1 for handled. A code
    // that is not forwarded gives 0 and never reaches the window.
    EXPECT_EQ(pane->Command(static_cast<std::int32_t>(c.code), 7), c.forwarded ? 1 : 0);
    ASSERT_EQ(owner_.commands.size(), c.forwarded ? 1u : 0u);
    if (c.forwarded) {
      EXPECT_EQ(owner_.commands[0].argument, 7);
    }
    owner_.answer = -1;
    EXPECT_EQ(pane->Command(static_cast<std::int32_t>(c.code), 7), 0) << "not possible: not handled";
  }

  // Delete arrives as the key itself, or as the menus' Del for Delete and Backspace.
  for (std::uint16_t key : {static_cast<std::uint16_t>(w16::VK_DELETE), kKeyDel}) {
    owner_.commands.clear();
    owner_.answer = 0;
    EXPECT_EQ(pane->Key(key, 3), 1);
    ASSERT_EQ(owner_.commands.size(), 1u);
    EXPECT_EQ(owner_.commands[0].code, FourCharCode("CLER"));
    // The second argument of Key travels on as the command's argument.
    EXPECT_EQ(owner_.commands[0].argument, 3);
    owner_.answer = -1;  // an empty list
    EXPECT_EQ(pane->Key(key, 0), 0);
  }
  owner_.commands.clear();
  EXPECT_EQ(pane->Key('A', 0), 0);
  EXPECT_TRUE(owner_.commands.empty());
}

TEST_F(LibraryPanesTest, AClickShowsTheItemAndAHoldOverNineHundredSixtyMillisecondsOpensTheMenu) {
  AddItem("A");
  AddItem("B");
  auto* pane = ShowList<MenuRecordingList>();
  // Six pixels into the second row, which is item 1.
  const int rowTwoY = kListRowHeight + 6;
  w16::testing::MoveTo(pane->childWindow, 30, rowTwoY);
  w16::testing::Press();
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(owner_.shown, (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(pane->menus.empty());

  // Held but not long enough: no menu.
  w16::testing::MoveTo(pane->childWindow, 30, 6);
  w16::testing::Press();
  w16::testing::Wait(900);
  // A small move after the wait gives the pane another event at which it could notice the time
  // held; 900 is still under the limit of 960.
  w16::testing::MoveTo(pane->childWindow, 31, 6);
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_TRUE(pane->menus.empty());
  EXPECT_EQ(owner_.shown, (std::vector<std::int32_t>{1, 0}));

  w16::testing::MoveTo(pane->childWindow, 30, 6);
  w16::testing::Press();
  w16::testing::Wait(1000);
  w16::testing::MoveTo(pane->childWindow, 31, 7);
  // The press is kept down and moved again after the menu has been asked for, to show that it is
  // not asked for twice.
  w16::testing::Wait(100);
  w16::testing::MoveTo(pane->childWindow, 32, 7);
  w16::testing::Release();
  w16::testing::Pump();
  ASSERT_EQ(pane->menus.size(), 1u) << "once per press";
  // At the pointer where the hold ran out, moved five pixels right.
  const ScreenPoint at = pane->menus[0];
  // The hold may be noticed where the press began, giving 35,6, or at the first move after the
  // wait, giving 36,7. Both count as right.
  EXPECT_TRUE((at == ScreenPoint{30 + 5, 6}) || (at == ScreenPoint{31 + 5, 7})) << at.x << "," << at.y;
  EXPECT_EQ(owner_.shown.back(), 0) << "the item is still shown on release";
}

TEST_F(LibraryPanesTest, ChangeNameRenamesTheRowAndTellsTheWindowUnlessCancelled) {
  AddItem("Chair");
  LibraryItemListPane* pane = ShowList();
  LibraryItemRow& row = *LibraryRowAt(*pane, 0);
  LibraryItemMenu menu(&row);
  EXPECT_EQ(std::string(menu.title), "Library...");
  EXPECT_EQ(MenuGetItemText(menu, kLibraryItemChangeName), "Change Name...");

  // The keys are queued before DoCommand because the name is settled by the time that call
  // returns, which the checks right after it rely on.
  w16::testing::WhenIdle([] { w16::testing::KeyDown(w16::VK_ESCAPE); });
  menu.DoCommand(kLibraryItemChangeName, 0);
  EXPECT_STREQ(LibraryRowName(row), "Chair");
  EXPECT_TRUE(owner_.notes.empty());

  w16::testing::WhenIdle([] {
    // One Backspace is enough to clear "Chair", so the old name must come up selected; otherwise
    // the result would be "ChaiDesk".
    w16::testing::KeyDown(w16::VK_BACK);
    w16::testing::Type("Desk");
    w16::testing::KeyDown(w16::VK_RETURN);
  });
  menu.DoCommand(kLibraryItemChangeName, 0);
  EXPECT_STREQ(LibraryRowName(row), "Desk");
  ASSERT_EQ(owner_.notes.size(), 1u);
  EXPECT_EQ(owner_.notes[0], (std::pair<std::int16_t, std::int16_t>{kKindRowRenamed, kCodeLibraryRows}));
}

TEST_F(LibraryPanesTest, TheColumnsEdgeStaysTwentyPixelsOffEitherSideOfTheWindow) {
  auto* header = new LibraryObjectsPane();
  header->Init(0);
  header->owner = &owner_;
  AddPane(*window_, header);
  w16::testing::Pump();
  const int width = kWindowClient.right - kWindowClient.left;
  const struct {
    // Drags to 5 and to 397 lie too near the sides of the 400 pixel window and are pulled in to
    // the margin and to 400 less the margin. A drag to 200 is kept.
    int to, width;
  } drags[] = {{5, kLibrarySplitterMargin}, {200, 200}, {width - 3, width - kLibrarySplitterMargin}};
  for (const auto& d : drags) {
    SCOPED_TRACE(d.to);
    owner_.widths.clear();
    TrackLibrarySplitter(*header, {Short(header->content.right - 2), 5}, kSplitterStart);
    // The splitter is driven directly here and not through the mouse, so the flag is set by hand;
    // the end step has to clear it.
    header->dragging = 1;
    TrackLibrarySplitter(*header, {Short(d.to), 5}, kSplitterMove);
    TrackLibrarySplitter(*header, {Short(d.to), 5}, kSplitterEnd);
    EXPECT_EQ(header->dragging, 0);
    // One entry for the whole drag: the move and the end together report the width once.
    EXPECT_EQ(owner_.widths, (std::vector<std::int16_t>{Short(d.width)}));
  }

  // Only the grip starts a drag.
  owner_.widths.clear();
  w16::testing::MoveTo(header->childWindow, 40, 5);
  w16::testing::Press();
  w16::testing::MoveTo(header->childWindow, 90, 5);
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_TRUE(owner_.widths.empty());
  // The owner only records widths and resizes nothing, so the grip is still two pixels inside the
  // header's right edge after the earlier drags.
  w16::testing::MoveTo(header->childWindow, header->content.right - 2, 5);
  w16::testing::Press();
  w16::testing::MoveTo(header->childWindow, 90, 5);
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(owner_.widths, (std::vector<std::int16_t>{90}));
}

}  // namespace
}  // namespace qc::testing
