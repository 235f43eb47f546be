/*
 * Finds windows by walking the shared User() state, reads back their pixels, the cursor and a
 * description, and arms a window-creation failure there. Handles go through LiveWindow before use,
 * so those it does not resolve are skipped or give an empty result.
 */
#include "w16test/windows.h"

#include <cstring>
#include <strings.h>

#include "backend/headless.h"
#include "user/cursors.h"
#include "user/user_state.h"
#include "w16/user.h"

namespace w16::testing {

namespace {

// A nonzero id decides alone and text is ignored; with id 0 the text must match exactly, and null
// text matches nothing.
bool Matches(const w16::detail::Window& w, WORD id, const char* text) {
  return id ? w.id == id : (text && w.text == text);
}

// Depth-first: a child's whole subtree is searched before its next sibling, so a deep match can
// win over a later shallower one.
HWND Search(HWND parent, WORD id, const char* text) {
  w16::detail::Window* p = w16::detail::LiveWindow(parent);
  if (!p) return HWND{};
  for (HWND c : p->children) {
    w16::detail::Window* cw = w16::detail::LiveWindow(c);
    if (!cw) continue;
    if (Matches(*cw, id, text)) return c;
    if (HWND deeper = Search(c, id, text); !IsNull(deeper)) return deeper;
  }
  return HWND{};
}

}  // namespace

HWND FindTopLevel(const char* className, const char* title) {
  for (HWND t : w16::detail::User().topLevel) {
    w16::detail::Window* w = w16::detail::LiveWindow(t);
    if (!w || strcasecmp(w->cls->name.c_str(), className) != 0) continue;
    if (!title || w->text == title) return t;
  }
  return HWND{};
}

HWND FindChild(HWND parent, WORD id, const char* text) { return Search(parent, id, text); }

std::string DescribeWindows() { return w16::detail::DescribeWindowState("an inspection"); }

Image ReadWindow(HWND window, bool wholeWindow) {
  w16::detail::Window* w = w16::detail::LiveWindow(window);
  if (!w) return {};
  return ReadScreen(wholeWindow ? w16::detail::ScreenRect(*w) : w16::detail::ScreenClientRect(*w));
}

std::optional<CursorShape> CurrentCursor() {
  const w16::detail::CursorRecord* c = w16::detail::FindCursor(w16::detail::User().cursor);
  if (!c) return std::nullopt;
  return CursorShape{c->system, c->id};
}

// A second call replaces the first request.
void FailNthCreateWindow(const std::string& className, unsigned n) {
  w16::detail::User().failClassName = className;
  w16::detail::User().failCountdown = n;
}

}  // namespace w16::testing
