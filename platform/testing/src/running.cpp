/*
 * Runs the program's messages under a test's control and can log them. PumpOnce takes one step,
 * either a waiting message or the next part of the input script, and Pump and PumpUntil repeat it.
 * The internal functions give each session a fresh user layer with its own headless backend.
 * MessageLog hooks into that user state, so it should be created after the reset and sees messages
 * while it lives.
 */
#include <algorithm>
#include <cstdio>

#include "backend/headless.h"
#include "harness_internal.h"
#include "kernel/global_memory.h"
#include "user/cursors.h"
#include "user/icons.h"
#include "user/user_state.h"
#include "w16/user.h"
#include "w16test/running.h"

namespace w16::testing {

namespace {

// One step of the pump: a message if one is waiting, else the next script step.
enum class PumpStep { Message, Script, Dry, Quit };

// Waiting messages go before the script, so the program has dealt with the results of one input
// before it gets the next.
PumpStep PumpOnce() {
  MSG m;
  if (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // PeekMessage has already removed the quit message, so it is posted again with its exit
      // code. Until a real loop takes it, further pumping stops here at once.
      PostQuitMessage(static_cast<int>(m.wParam));  // for whoever runs the real loop
      return PumpStep::Quit;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    return PumpStep::Message;
  }
  w16::detail::HeadlessBackend* script = w16::detail::Headless();
  // Without a headless backend there is no script, and an empty queue then means dry.
  if (script && script->HasSteps()) {
    script->WaitForInput("Pump");
    return PumpStep::Script;
  }
  return PumpStep::Dry;
}

}  // namespace

// There is no limit on steps: a program that keeps posting messages to itself keeps this running.
// PumpUntil is the bounded form.
void Pump() {
  for (;;) {
    PumpStep step = PumpOnce();
    if (step == PumpStep::Dry || step == PumpStep::Quit) return;
  }
}

// The condition is tested before each step and once more at the end, so a limit of 3 allows three
// steps and four tests, and a limit of 0 still tests once. Running dry or meeting a quit ends the
// wait early with whatever the condition says then.
bool PumpUntil(const std::function<bool()>& done, int limit) {
  for (int n = 0; n < limit; ++n) {
    if (done()) return true;
    PumpStep step = PumpOnce();
    if (step == PumpStep::Dry || step == PumpStep::Quit) return done();
  }
  return done();
}

void SetMessageBudget(std::uint64_t messages) {
  if (w16::detail::HeadlessBackend* b = w16::detail::Headless()) b->SetMessageBudget(messages);
}

namespace internal {
// Old windows, cursors, icons and global memory are dropped before the new backend comes in. Its
// clock is set before it is installed, so the user layer starts with the session's time.
void ResetUserLayer(unsigned clockStart) {
  w16::detail::ResetUser();
  w16::detail::ResetCursors();
  w16::detail::ResetIcons();  // their handles are in the cursor table
  w16::detail::GlobalBlocks().Reset();
  auto backend = std::make_unique<w16::detail::HeadlessBackend>();
  backend->SetClock(clockStart);
  w16::detail::InstallBackend(std::move(backend));
  ResetInputScript();
}

void SetFrameFill(bool on) { w16::detail::User().frameFill = on; }

void DestroyAllWindows() {
  // A copy, because destroying a window can change the list while the loop walks it.
  std::vector<HWND> left = w16::detail::User().topLevel;
  for (HWND h : left) DestroyWindow(h);
}
}  // namespace internal

// The hook captures this object and there is a single slot for it. A second log would replace the
// first, and whichever is destroyed first empties the slot.
MessageLog::MessageLog() {
  w16::detail::User().messageLog = [this](const w16::detail::LoggedMessage& m) {
    // An empty filter lets all messages through. Filtering happens as messages arrive, so later
    // calls to Only or Watch don't change what is already logged.
    if (!only_.empty() && std::find(only_.begin(), only_.end(), m.message) == only_.end()) return;
    for (const Watched& w : watched_) {
      if (w.hwnd == m.hwnd) {
        entries_.push_back({static_cast<Kind>(m.kind), m.hwnd, m.message, m.wParam, m.lParam, m.depth});
        // Stops at the first match, so a window watched twice is still logged once.
        return;
      }
    }
  };
}

MessageLog::~MessageLog() { w16::detail::User().messageLog = nullptr; }

void MessageLog::Watch(HWND window, const std::string& name) { watched_.push_back({window, name}); }
void MessageLog::Only(std::vector<UINT> messages) { only_ = std::move(messages); }
void MessageLog::Clear() { entries_.clear(); }

// Gives lines such as "main WM_SIZE (posted)". Names are looked up now and not when logging; for a
// window watched under two names, the later one is used.
std::vector<std::string> MessageLog::Lines() const {
  std::vector<std::string> lines;
  for (const Entry& e : entries_) {
    std::string name;
    for (const Watched& w : watched_) {
      if (w.hwnd == e.hwnd) name = w.name;
    }
    lines.push_back(name + " " + MessageName(e.message) + (e.kind == Kind::Posted ? " (posted)" : ""));
  }
  return lines;
}

std::string MessageName(UINT message) {
  static const struct {
    UINT value;
    const char* name;
  } kNames[] = {
      {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
      {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"}, {WM_QUIT, "WM_QUIT"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_ENDSESSION, "WM_ENDSESSION"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
      {WM_CANCELMODE, "WM_CANCELMODE"}, {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"}, {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"}, {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"}, {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_COMMAND, "WM_COMMAND"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
      {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"}, {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"}, {WM_MBUTTONUP, "WM_MBUTTONUP"},
      {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_QUERYNEWPALETTE, "WM_QUERYNEWPALETTE"}, {WM_PALETTECHANGED, "WM_PALETTECHANGED"},
      {WM_CTLCOLOR, "WM_CTLCOLOR"}, {WM_WININICHANGE, "WM_WININICHANGE"}, {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
      {WM_INITMENU, "WM_INITMENU"}, {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"}, {WM_MENUSELECT, "WM_MENUSELECT"},
      {WM_MDICREATE, "WM_MDICREATE"}, {WM_MDIDESTROY, "WM_MDIDESTROY"}, {WM_MDIACTIVATE, "WM_MDIACTIVATE"},
      {WM_MDINEXT, "WM_MDINEXT"}, {WM_MDIMAXIMIZE, "WM_MDIMAXIMIZE"}, {WM_MDIRESTORE, "WM_MDIRESTORE"},
  };
  for (const auto& n : kNames) {
    if (n.value == message) return n.name;
  }
  // Messages not in the table appear as at least four hex digits: 1024 becomes "0x0400".
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", message);
  return buf;
}

}  // namespace w16::testing
