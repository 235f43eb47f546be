// A readable account of the window state for the harness's failure reports.
#include <cstdio>
#include <string>

#include "backend/headless.h"
#include "user/user_state.h"

namespace w16::detail {

namespace {

std::string Hex(WORD v) {
  // A WORD has at most four hex digits, so these and the terminator fit.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

// Writes one line for the window and then its children, each level two spaces further in. The
// rectangle is in screen coordinates, and the words after it appear only when they apply.
void DescribeWindow(const Window& w, int indent, std::string& out) {
  const UserState& s = User();
  RECT r = ScreenRect(w);
  out += std::string(static_cast<std::size_t>(indent) * 2, ' ') + Hex(HandleWord(w.self)) + " \"" + w.cls->name +
         "\" \"" + w.text + "\" (" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
  if (w.IsVisibleFlag()) out += " visible";
  if (w.IsDisabledFlag()) out += " disabled";
  if (!IsNull(w.owner)) out += " owner " + Hex(HandleWord(w.owner));
  if (s.active == w.self) out += " active";
  if (s.focus == w.self) out += " focus";
  if (s.capture == w.self) out += " capture";
  out += "\n";
  for (HWND c : w.children) {
    // A handle in the list whose window is gone is skipped.
    if (const Window* cw = LiveWindow(c)) DescribeWindow(*cw, indent + 1, out);
  }
}

}  // namespace

// Collects the waiting call, the window tree and the queue into one text. It sends no messages, so
// no window procedure runs while the report is made.
std::string DescribeWindowState(const char* waitingCall) {
  const UserState& s = User();
  std::string out = std::string("waiting in ") + (waitingCall ? waitingCall : "?") + " at call depth " +
                    std::to_string(s.callDepth) + "\nwindows (top first):\n";
  for (HWND t : s.topLevel) {
    if (const Window* w = LiveWindow(t)) DescribeWindow(*w, 1, out);
  }
  // Input events are only counted, while each posted message gets a line of its own below.
  out += "queue: " + std::to_string(s.posted.size()) + " posted, " + std::to_string(s.input.size()) +
         " input events" + (s.quit ? ", quit " + std::to_string(s.quitCode) : std::string()) + "\n";
  for (const MSG& m : s.posted) {
    // The message number is cut to 16 bits for Hex, and lParam is not shown.
    out += "  " + Hex(HandleWord(m.hwnd)) + " message " + Hex(static_cast<WORD>(m.message)) + " wParam " +
           Hex(m.wParam) + "\n";
  }
  return out;
}

}  // namespace w16::detail
