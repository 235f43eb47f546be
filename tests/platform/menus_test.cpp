// Menus: the objects and their items, the bar in the non-client area, the
// menu loops driven by keyboard and mouse, context menus and the harness's
// answers.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w16/gdi.h"
#include "w16/user.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16 {
namespace {

using testing::MessageLog;
using Lines = std::vector<std::string>;

constexpr UINT kNew = 101, kOpen = 102, kSave = 103, kExit = 104, kCut = 201, kCopy = 202, kWide = 301,
               kNarrow = 302;

LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

class MenuTest : public ::testing::Test {
 protected:
  // Pop-ups are built before the menus that hold them, because AppendMenu needs their handles:
  // view_ before edit_, and both file_ and edit_ before bar_. The separator takes a position too,
  // so Save is at 3 and Exit at 4 in file_. The log is attached after CreateWindow and thus
  // records nothing of the creation.
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = &FrameProc;
    wc.hbrBackground = HBRUSH{COLOR_APPWORKSPACE + 1};
    wc.lpszClassName = "MenuFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    file_ = CreatePopupMenu();
    AppendMenu(file_, MF_STRING, kNew, "&New\tCtrl+N");
    AppendMenu(file_, MF_STRING, kOpen, "&Open...\tCtrl+O");
    AppendMenu(file_, MF_SEPARATOR, 0u, nullptr);
    AppendMenu(file_, MF_STRING | MF_GRAYED, kSave, "&Save");
    AppendMenu(file_, MF_STRING, kExit, "E&xit");
    view_ = CreatePopupMenu();
    AppendMenu(view_, MF_STRING | MF_CHECKED, kWide, "&Wide");
    AppendMenu(view_, MF_STRING, kNarrow, "&Narrow");
    edit_ = CreatePopupMenu();
    AppendMenu(edit_, MF_STRING, kCut, "Cu&t\tCtrl+X");
    AppendMenu(edit_, MF_STRING, kCopy, "&Copy\tCtrl+C");
    AppendMenu(edit_, MF_POPUP, view_, "&View");
    bar_ = CreateMenu();
    AppendMenu(bar_, MF_POPUP, file_, "&File");
    AppendMenu(bar_, MF_POPUP, edit_, "&Edit");
    frame_ = CreateWindow("MenuFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 400, 300, HWND{}, bar_,
                          HINSTANCE{}, nullptr);
    log_.Watch(frame_, "frame");
    log_.Only({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND, WM_SYSCOMMAND});
  }

  // The frame's log: "frame INITMENU", posted messages marked.
  Lines Log() const { return log_.Lines(); }
  // A posted command is logged twice, once when posted and once when dispatched. Counting the
  // dispatched entries gives one id for one choice, in the order the frame received them.
  std::vector<WPARAM> Commands() const {
    std::vector<WPARAM> ids;
    for (const MessageLog::Entry& e : log_.Entries()) {
      if (e.message == WM_COMMAND && e.kind == MessageLog::Kind::Dispatched) ids.push_back(e.wParam);
    }
    return ids;
  }
  // Screen coordinates, as the mouse and WM_NCHITTEST need them. The 12 and 40 are rough title
  // offsets, good enough to hit the first title with index 0.
  POINT TitleCentre(int index) const {
    // The bar starts below the caption; titles are laid out left to right.
    RECT r;
    GetWindowRect(frame_, &r);
    int x = r.left + GetSystemMetrics(SM_CXFRAME) + 12 + index * 40;
    return {x, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + 8};
  }

  testing::Session session_;
  HMENU bar_{}, file_{}, edit_{}, view_{};
  HWND frame_{};
  MessageLog log_;
};

TEST_F(MenuTest, ItemsKeepTheirStatesTextsAndIds) {
  EXPECT_EQ(GetMenuItemCount(bar_), 2);
  EXPECT_EQ(GetSubMenu(bar_, 1), edit_);
  EXPECT_EQ(GetMenuItemID(bar_, 0), kNoMenuItem) << "a pop-up item has no id";
  EXPECT_EQ(GetMenuItemID(file_, 4), kExit);
  // edit_ holds three items, so the high byte is 3 and the low byte keeps the flags.
  EXPECT_EQ(GetMenuState(bar_, 1, MF_BYPOSITION), MF_POPUP | (3u << 8)) << "pop-up items carry their count";
  EXPECT_EQ(GetMenuState(bar_, kSave, MF_BYCOMMAND), MF_GRAYED) << "found in a pop-up of the bar";
  EXPECT_EQ(GetMenuState(file_, 2, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(file_, 9, MF_BYPOSITION), kNoMenuItem);

  // Enable and check answer the previous state, -1 for no such item.
  EXPECT_EQ(EnableMenuItem(file_, 3, MF_BYPOSITION | MF_ENABLED), static_cast<int>(MF_GRAYED));
  // The old state is 0 because the call before enabled the same item. That one named it by
  // position in file_, this one by id from the bar, so the search has to descend into the pop-ups.
  EXPECT_EQ(EnableMenuItem(bar_, kSave, MF_BYCOMMAND | MF_DISABLED), 0);
  EXPECT_EQ(EnableMenuItem(file_, 99, MF_BYCOMMAND | MF_GRAYED), -1);
  EXPECT_EQ(CheckMenuItem(view_, kWide, MF_BYCOMMAND | MF_UNCHECKED), static_cast<int>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(view_, 1, MF_BYPOSITION | MF_CHECKED), 0);
  EXPECT_EQ(GetMenuState(view_, kNarrow, MF_BYCOMMAND), MF_CHECKED);

  // Room for 7 characters and the terminator: "&Open..." loses its last dot, and the tab with the
  // shortcut is cut off as well.
  char text[8];
  EXPECT_EQ(GetMenuString(file_, kOpen, text, sizeof text, MF_BYCOMMAND), 7) << "truncated to the buffer";
  EXPECT_STREQ(text, "&Open..");
  // 8 characters of "&Open...", the tab and 6 of "Ctrl+O" make 15; the terminator is not counted,
  // so a caller must add one for it.
  EXPECT_EQ(GetMenuString(file_, kOpen, nullptr, 0, MF_BYCOMMAND), 15) << "the length needed";

  // Insert before a position (past the end appends), modify, remove.
  HMENU window = CreatePopupMenu();
  ASSERT_TRUE(InsertMenu(bar_, 1, MF_BYPOSITION | MF_POPUP, window, "&Window"));
  EXPECT_EQ(GetSubMenu(bar_, 1), window);
  // file_ has items 0 to 4, so position 99 lands at 5.
  ASSERT_TRUE(InsertMenu(file_, 99, MF_BYPOSITION, 105u, "Last"));
  EXPECT_EQ(GetMenuItemID(file_, 5), 105u);
  ASSERT_TRUE(ModifyMenu(file_, 0, MF_BYPOSITION | MF_STRING, 106u, "&Fresh"));
  EXPECT_EQ(GetMenuItemID(file_, 0), 106u);
  ASSERT_TRUE(RemoveMenu(bar_, 1, MF_BYPOSITION));
  // A count of 0 means a live, empty menu; a destroyed one would answer -1.
  EXPECT_EQ(GetMenuItemCount(window), 0) << "RemoveMenu keeps the pop-up";
  EXPECT_FALSE(AppendMenu(file_, MF_POPUP, HMENU{0x4FFF}, "bad")) << "a pop-up that is not a menu";
}

TEST_F(MenuTest, DestroyingAMenuDestroysItsPopupsButDeleteAndRemoveDiffer) {
  // Position 1 is edit_, which in turn holds view_, so one call has to destroy two levels.
  ASSERT_TRUE(DeleteMenu(bar_, 1, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(edit_), -1) << "DeleteMenu destroys the pop-up";
  EXPECT_EQ(GetMenuItemCount(view_), -1) << "and its pop-ups";
  // Takes the bar off the window first, so that the frame does not keep the handle of a destroyed
  // menu.
  ASSERT_TRUE(SetMenu(frame_, HMENU{}));
  ASSERT_TRUE(DestroyMenu(bar_));
  EXPECT_EQ(GetMenuItemCount(file_), -1);
  EXPECT_FALSE(DestroyMenu(bar_)) << "stale";
  EXPECT_EQ(GetMenuItemCount(HMENU{}), -1);
}

TEST_F(MenuTest, TheBarTakesOneMenuRowOfTheClientArea) {
  RECT client;
  GetClientRect(frame_, &client);
  // A border above and one below, plus the caption. The window is 300 high, so whatever else is
  // missing from the client height is the menu row.
  int frameRows = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(client.bottom, 300 - frameRows - GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(GetMenu(frame_), bar_);
  ASSERT_TRUE(SetMenu(frame_, HMENU{}));
  GetClientRect(frame_, &client);
  EXPECT_EQ(client.bottom, 300 - frameRows) << "without a bar";
  // The same screen point is tested twice: it belongs to the client area while there is no bar,
  // and to the menu once the bar is back.
  POINT inBar = TitleCentre(0);
  EXPECT_EQ(SendMessage(frame_, WM_NCHITTEST, 0, MAKELPARAM_POINT(inBar)), HTCLIENT);
  ASSERT_TRUE(SetMenu(frame_, bar_));
  EXPECT_EQ(SendMessage(frame_, WM_NCHITTEST, 0, MAKELPARAM_POINT(inBar)), HTMENU);
}

TEST_F(MenuTest, TheKeyboardWalksTheBarAndChoosesWithReturn) {
  // Makes the menu loops take the scripted keys and mouse events; without it they expect answers
  // queued through the harness.
  testing::SetInteractiveMenus(true);
  SetFocus(frame_);
  // Alt selects the first title; Down opens it; Down moves (over the
  // separator, and onto the grey item); Return chooses.
  testing::KeyDown(VK_MENU);
  testing::KeyUp(VK_MENU);
  // Opening by keyboard already selects New, so the second Down reaches Open and Return chooses
  // it.
  testing::KeyDown(VK_DOWN);
  testing::KeyDown(VK_DOWN);
  testing::KeyDown(VK_RETURN);
  testing::Pump();
  EXPECT_EQ(Log(), (Lines{"frame WM_SYSCOMMAND", "frame WM_INITMENU", "frame WM_INITMENUPOPUP",
                          "frame WM_COMMAND (posted)", "frame WM_COMMAND"}))
      << "WM_INITMENU before anything opens, the command posted";
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kOpen}));
}

TEST_F(MenuTest, ArrowsEscapeAndMnemonicsMoveBetweenLevels) {
  testing::SetInteractiveMenus(true);
  SetFocus(frame_);
  struct Case {
    const char* what;
    std::vector<WORD> keys;  // after Alt
    std::vector<WPARAM> chosen;
  };
  // Opening a pop-up by key selects its first item, and moving past an end wraps. In the third
  // case 'E' opens Edit on Cut, Up wraps to View, Right opens that on Wide, and Down reaches
  // Narrow. In the fourth, Escape closes View but leaves it selected in Edit, so Up gives Copy.
  const Case cases[] = {
      {"Right opens the neighbour when one was open", {VK_DOWN, VK_RIGHT, VK_RETURN}, {kCut}},
      {"Left passes the system menu and wraps to the last title", {VK_LEFT, VK_LEFT, VK_RETURN, VK_RETURN}, {kCut}},
      {"Right on a sub-menu item opens it", {'E', VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, {kNarrow}},
      {"Escape closes one level", {'E', 'V', VK_ESCAPE, VK_UP, VK_RETURN}, {kCopy}},
      {"a mnemonic chooses in the open menu", {'F', 'X'}, {kExit}},
      {"a mnemonic opens a sub-menu", {'E', 'V', 'W'}, {kWide}},
      {"Escape at the bar ends the loop", {VK_DOWN, VK_ESCAPE, VK_ESCAPE}, {}},
      {"Alt again ends the loop", {VK_MENU}, {}},
  };
  // The cases share one frame, so each key list must end with its menu loop closed; a loop left
  // open would swallow the Alt of the next case. An empty list of choices means the loop ended
  // without a command.
  for (const Case& c : cases) {
    log_.Clear();
    testing::KeyDown(VK_MENU);
    testing::KeyUp(VK_MENU);
    for (WORD k : c.keys) testing::KeyDown(k);
    testing::Pump();
    EXPECT_EQ(Commands(), c.chosen) << c.what;
  }
}

TEST_F(MenuTest, TheSystemMenuLiesLeftOfTheFirstTitle) {
  testing::SetInteractiveMenus(true);
  // Replaces the filter from SetUp: WM_INITMENU is left out here, which fixes the indexes 1 and 3
  // used on the entries below.
  log_.Only({WM_SYSCOMMAND, WM_INITMENUPOPUP});
  // Alt, Left selects it, Down opens it (system flag in WM_INITMENUPOPUP),
  // its Minimize item is posted as WM_SYSCOMMAND to the frame.
  testing::KeyDown(VK_MENU);
  testing::KeyUp(VK_MENU);
  testing::KeyDown(VK_LEFT);
  testing::KeyDown(VK_DOWN);
  testing::KeyDown('N');
  testing::Pump();
  ASSERT_EQ(Log(), (Lines{"frame WM_SYSCOMMAND", "frame WM_INITMENUPOPUP", "frame WM_SYSCOMMAND (posted)",
                          "frame WM_SYSCOMMAND"}));
  // The high word of lParam is the system menu flag; the low word would be the pop-up's position.
  EXPECT_EQ(HIWORD(static_cast<DWORD>(log_.Entries()[1].lParam)), 1u) << "a system menu";
  EXPECT_EQ(log_.Entries()[3].wParam, SC_MINIMIZE);
  // FrameProc hands the command to DefWindowProc, which does the minimizing.
  EXPECT_TRUE(IsIconic(frame_));
}

TEST_F(MenuTest, AGreyItemIsNotChosen) {
  testing::SetInteractiveMenus(true);
  SetFocus(frame_);
  // Return and the mnemonic on "Save" choose nothing and close nothing: the
  // Down that follows still moves in the open pop-up.
  testing::KeyDown(VK_MENU);
  testing::KeyUp(VK_MENU);
  testing::KeyDown(VK_DOWN);
  // From New to Open, then over the separator to Save. After the two refused keys, one more Down
  // gives Exit, which would not be chosen if the pop-up had closed or the selection had moved.
  for (int i = 0; i < 2; ++i) testing::KeyDown(VK_DOWN);
  testing::KeyDown(VK_RETURN);
  testing::KeyDown('S');
  testing::KeyDown(VK_DOWN);
  testing::KeyDown(VK_RETURN);
  testing::Pump();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kExit}));

  // The harness's answers obey the same rule.
  testing::SetInteractiveMenus(false);
  log_.Clear();
  // The path is written with the plain texts, without the ampersands of the mnemonics.
  testing::ChooseFromMenuBar("File/Save");
  testing::Pump();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{}));
}

TEST_F(MenuTest, TheMouseOpensTitlesAndChoosesOnRelease) {
  testing::SetInteractiveMenus(true);
  RECT r;
  GetWindowRect(frame_, &r);
  POINT file = TitleCentre(0);
  // Press on "File", drag down to "New", release: chosen.
  testing::MoveTo(file.x, file.y);
  testing::Press();
  testing::MoveTo(file.x, file.y + 20);
  testing::Release();
  testing::Pump();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kNew}));
  // With the mouse the loop starts from the press on the bar, so WM_INITMENU comes first here,
  // where the bare Alt key gives WM_SYSCOMMAND first.
  EXPECT_EQ(Log().front(), "frame WM_INITMENU") << "the press enters the bar";

  // A click on the title leaves the pop-up open; a click on an item chooses;
  // a release on the grey item keeps it open.
  log_.Clear();
  testing::MoveTo(file.x, file.y);
  testing::Click();
  // 18 + 34 + 8 + 4 = 64 pixels below the title's centre. Exit lies one 17-pixel row further down,
  // at 81, and can be clicked only if the release on Save left the pop-up open.
  testing::MoveTo(file.x, file.y + 18 + 17 * 2 + 8 + 4);  // Save
  testing::Click();
  testing::MoveTo(file.x, file.y + 18 + 17 * 3 + 8 + 4);  // Exit
  testing::Click();
  testing::Pump();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kExit}));

  // A press outside every menu closes the menu without a choice.
  log_.Clear();
  testing::MoveTo(file.x, file.y);
  testing::Click();
  // Ten pixels inside the frame's lower right corner, far from the bar and the open pop-up.
  testing::MoveTo(r.right - 10, r.bottom - 10);
  testing::Click();
  testing::Pump();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{}));
  // The loop holds the capture while it tracks the mouse; if it kept it, later clicks would go to
  // the wrong window.
  EXPECT_EQ(GetCapture(), HWND{}) << "the loop gave the mouse back";
}

TEST_F(MenuTest, TrackPopupMenuPostsTheChoiceBeforeItReturns) {
  EnableWindow(frame_, FALSE);  // works with a disabled owner
  testing::AnswerMenuPath("Copy");
  ASSERT_TRUE(TrackPopupMenu(edit_, TPM_LEFTALIGN, 100, 100, 0, frame_, nullptr));
  MSG m;
  // Nothing is pumped between the return and this call, so the command must already be in the
  // queue. PeekMessage removes it without dispatching, which is why the log below has the posted
  // entry and no dispatched one.
  ASSERT_TRUE(PeekMessage(&m, frame_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, kCopy);
  EXPECT_EQ(m.lParam, 0);
  EXPECT_EQ(Log(), (Lines{"frame WM_INITMENU", "frame WM_INITMENUPOPUP", "frame WM_COMMAND (posted)"}));
  ASSERT_EQ(testing::ShownMenus().size(), 1u);
  EXPECT_EQ(testing::ShownMenus()[0].items[1].text, "&Copy\tCtrl+C");

  // By command id through a sub-menu; cancel; and no answer at all.
  testing::AnswerMenuCommand(kNarrow);
  TrackPopupMenu(edit_, TPM_LEFTALIGN, 100, 100, 0, frame_, nullptr);
  // Answers are used up one per menu. The command, the cancel and then nothing serve the three
  // calls in turn, and the last one makes the harness report a test failure, which the macro
  // expects.
  testing::CancelMenu();
  TrackPopupMenu(edit_, TPM_LEFTALIGN, 100, 100, 0, frame_, nullptr);
  EXPECT_NONFATAL_FAILURE(TrackPopupMenu(edit_, TPM_LEFTALIGN, 100, 100, 0, frame_, nullptr), "no answer queued");
  ASSERT_TRUE(PeekMessage(&m, frame_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, kNarrow);
  // One command came from three menus: neither the cancelled nor the unanswered one posted
  // anything.
  EXPECT_FALSE(PeekMessage(&m, frame_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

TEST_F(MenuTest, AContextMenuClosesOnAPressOutsideItsKeepArea) {
  testing::SetInteractiveMenus(true);
  // Contains (95, 95), which is outside the menu opened at (100, 100), so that press tests the
  // keep area alone; (300, 300) lies outside the rectangle.
  RECT keep{90, 90, 130, 110};
  // 0 means the check never ran, 1 that the menu window was found, 2 that it was gone.
  int outcome = 0;
  // A press inside the keep area leaves the menu open; the next press
  // outside it closes the menu; no command.
  testing::WhenIdle([&] {
    testing::MoveTo(95, 95);
    testing::Click();
    // Queued between the two clicks to look at the menu after the first and before the second.
    // "#32768" is the window class of pop-up menus.
    testing::WhenIdle([&] { outcome = !IsNull(testing::FindTopLevel("#32768")) ? 1 : 2; });
    testing::MoveTo(300, 300);
    testing::Click();
  });
  // Does not return until the menu closes, so the clicks had to be arranged beforehand.
  TrackPopupMenu(edit_, TPM_LEFTALIGN, 100, 100, 0, frame_, &keep);
  EXPECT_EQ(outcome, 1) << "still open after the press in the keep area";
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, frame_, WM_COMMAND, WM_COMMAND, PM_REMOVE));

  // Releasing the press that opened it over an item chooses it.
  testing::MoveTo(100, 100);
  testing::Press();
  // Handles the press before the menu exists, so the button is already down when it opens. The
  // release is scripted afterwards and left for the menu's own loop.
  testing::Pump();
  // One 17-pixel row down and 8 into the next: the second item, Copy.
  testing::MoveTo(110, 100 + 17 + 8);
  testing::Release();
  TrackPopupMenu(edit_, TPM_LEFTALIGN, 100, 100, 0, frame_, nullptr);
  ASSERT_TRUE(PeekMessage(&m, frame_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, kCopy);
}

TEST_F(MenuTest, TheBarAndAnOpenPopupLookAsInWindows31) {
  testing::SetInteractiveMenus(true);
  // Wide is checked since SetUp, so the picture shows two check marks in the View pop-up.
  CheckMenuItem(view_, kNarrow, MF_BYCOMMAND | MF_CHECKED);
  testing::Pump();
  testing::Image shown;
  SetFocus(frame_);
  testing::KeyDown(VK_MENU);
  testing::KeyUp(VK_MENU);
  testing::KeyDown(VK_RIGHT);
  testing::KeyDown(VK_DOWN);
  // Wraps from Cut to View, the last item of Edit; the Right after it opens the third level.
  testing::KeyDown(VK_UP);
  testing::KeyDown(VK_RIGHT);
  // Runs while the menu loop waits for input, the moment when both pop-ups are on the screen. The
  // three Escapes close View, Edit and the bar; without them the loop would not end and Pump would
  // not return.
  testing::WhenIdle([&] {
    RECT r;
    GetWindowRect(frame_, &r);
    shown = testing::ReadScreen({r.left, r.top, r.left + 260, r.top + 140});
    testing::KeyDown(VK_ESCAPE);
    testing::KeyDown(VK_ESCAPE);
    testing::KeyDown(VK_ESCAPE);
  });
  testing::Pump();
  testing::ExpectImage(shown, "golden/menu_bar_and_popups");
}

}  // namespace
}  // namespace w16
