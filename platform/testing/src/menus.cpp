/*
 * Answers menus from a queue filled by the test, in place of a user. ResetMenuAnswers installs
 * Pick as the answerer; a menu opening at level 0 takes the next answer, and deeper levels resolve
 * against that same answer. What each menu looked like is recorded on the way for ShownMenus.
 * Answers, record and interactive flag share one static state, so a test must queue its answer
 * before the menu opens.
 */
#include "w16test/menus.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <sstream>

#include "harness_internal.h"
#include "user/menus/menu_tracking.h"
#include "w16/user.h"
#include "w16test/input_script.h"

namespace w16::testing {

namespace {

struct Answer {
  enum class Kind { Command, Path, Positions, Cancel } kind = Kind::Cancel;
  UINT id = 0;
  std::vector<std::string> path;
  std::vector<int> positions;
};

struct MenuAnswers {
  std::deque<Answer> queue;
  std::optional<Answer> current;  // the answer of the loop running now
  bool interactive = false;
  std::vector<ShownMenu> shown;
};

MenuAnswers& State() {
  static MenuAnswers state;
  return state;
}

// Gives an item's text as the user sees it, cut at the tab before the shortcut and without
// mnemonic marks: "&Open\tCtrl+O" becomes "Open" and "A && B" becomes "A & B".
std::string Shown(HMENU menu, int position) {
  char buf[256];
  GetMenuString(menu, static_cast<UINT>(position), buf, sizeof buf, MF_BYPOSITION);
  std::string text;
  for (const char* p = buf; *p && *p != '\t'; ++p) {
    if (*p == '&' && p[1]) ++p;
    text.push_back(*p);
  }
  return text;
}

// A popup is matched through its contents, at any depth, and not by an ID of its own.
bool Contains(HMENU menu, UINT id) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (IsNull(sub) ? GetMenuItemID(menu, i) == id : Contains(sub, id)) return true;
  }
  return false;
}

void Record(HMENU menu, bool bar) {
  ShownMenu shown;
  shown.bar = bar;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char buf[256];
    GetMenuString(menu, static_cast<UINT>(i), buf, sizeof buf, MF_BYPOSITION);
    shown.items.push_back({buf, GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION), GetMenuItemID(menu, i)});
  }
  State().shown.push_back(std::move(shown));
}

std::string Describe(HMENU menu) {
  std::ostringstream out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) out << (i ? ", " : "") << '"' << Shown(menu, i) << '"';
  return out.str();
}

// Returns the position to choose in this menu, or -1 to choose nothing. The level indexes the
// answer: for the path "File/Open", level 0 finds "File" and level 1 finds "Open".
int Pick(HMENU menu, int level, bool bar) {
  MenuAnswers& s = State();
  Record(menu, bar);
  if (level == 0) {
    // Dropped before the queue is checked, so that with no answer queued the levels below don't go
    // on with the previous menu's answer.
    s.current.reset();
    if (s.queue.empty()) {
      ADD_FAILURE() << "a menu opened with no answer queued: " << Describe(menu);
      return -1;
    }
    s.current = s.queue.front();
    s.queue.pop_front();
  }
  if (!s.current) return -1;
  const Answer& a = *s.current;
  std::size_t at = static_cast<std::size_t>(level);
  switch (a.kind) {
    case Answer::Kind::Cancel: return -1;
    case Answer::Kind::Positions: return at < a.positions.size() ? a.positions[at] : -1;
    case Answer::Kind::Command:
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU sub = GetSubMenu(menu, i);
        // A popup holding the command counts as a match, so repeated calls walk down one level at
        // a time until the item itself is found.
        if (IsNull(sub) ? GetMenuItemID(menu, i) == a.id : Contains(sub, a.id)) return i;
      }
      ADD_FAILURE() << "no item with command " << a.id << " in the menu: " << Describe(menu);
      return -1;
    case Answer::Kind::Path:
      if (at >= a.path.size()) return -1;
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (Shown(menu, i) == a.path[at]) return i;
      }
      ADD_FAILURE() << "no item \"" << a.path[at] << "\" in the menu: " << Describe(menu);
      return -1;
  }
  return -1;
}

void Queue(Answer a) { State().queue.push_back(std::move(a)); }

}  // namespace

void AnswerMenuCommand(UINT id) {
  Answer a;
  a.kind = Answer::Kind::Command;
  a.id = id;
  Queue(a);
}

// Splits at each slash, with no escape: an item whose own text has a slash can't be reached this
// way and needs a command or positions. An empty path still gives one empty segment.
void AnswerMenuPath(const std::string& path) {
  Answer a;
  a.kind = Answer::Kind::Path;
  std::string segment;
  for (char c : path) {
    if (c == '/') {
      a.path.push_back(segment);
      segment.clear();
    } else {
      segment.push_back(c);
    }
  }
  a.path.push_back(segment);
  Queue(a);
}

void AnswerMenuPositions(const std::vector<int>& positions) {
  Answer a;
  a.kind = Answer::Kind::Positions;
  a.positions = positions;
  Queue(a);
}

// A default Answer has the kind Cancel.
void CancelMenu() { Queue(Answer{}); }

void ChooseFromMenuBar(const std::string& path) {
  // Queued before the Alt key goes down and up, so that the answer is waiting when the menu bar
  // asks.
  AnswerMenuPath(path);
  KeyDown(VK_MENU);
  KeyUp(VK_MENU);
}

void SetInteractiveMenus(bool interactive) { State().interactive = interactive; }

std::vector<ShownMenu> ShownMenus() { return State().shown; }

namespace internal {
void ResetMenuAnswers(bool install) {
  State() = MenuAnswers{};
  if (!install) {
    detail::SetMenuAnswerer({});
    return;
  }
  // The flag is read at each call, so SetInteractiveMenus takes effect after the answerer is
  // installed.
  detail::SetMenuAnswerer({[] { return State().interactive; }, &Pick});
}
}  // namespace internal

}  // namespace w16::testing
