/*
 * Builds the headless backend's script: most calls only append a closure, which does its work when
 * the backend reaches that step. Pointer and key events go through AddEventStep, which applies the
 * per-event clock step before delivery, while the other steps are added directly and leave that
 * clock step out. Type, Chord, Click and Drag are made of these smaller steps, so one call can
 * queue many. Advance, SetStepAdvance and WhenQueueAsked take effect at once instead of in script
 * order.
 */
#include "w16test/input_script.h"

#include "harness_internal.h"

#include <cctype>
#include <cstring>
#include <stdexcept>
#include <strings.h>

#include "backend/headless.h"
#include "gdi/virtual_screen.h"
#include "user/drop.h"
#include "user/host_requests.h"
#include "user/user_state.h"
#include "w16/user.h"

namespace w16::testing {

namespace {

// Read when an event step runs, not when it is queued, so a new value also applies to events
// already waiting in the script.
DWORD stepAdvance = 0;

// Looks the backend up on each call, so no pointer is kept across a session's reset. Without a
// headless backend it throws.
w16::detail::HeadlessBackend& Script() {
  w16::detail::HeadlessBackend* b = w16::detail::Headless();
  if (!b) throw std::logic_error("scripted input needs the headless backend");
  return *b;
}

void AddEventStep(std::function<void()> deliver) {
  Script().AddStep([deliver = std::move(deliver)] {
    // The clock moves first, so the event carries the later time.
    if (stepAdvance) Script().Advance(stepAdvance);
    deliver();
  });
}

void Pointer(w16::detail::InputEvent::Kind kind, Button button) {
  AddEventStep([kind, button] {
    w16::detail::InputEvent e;
    e.kind = kind;
    // The position is taken when the step runs, so a press lands where the steps before it left
    // the pointer.
    e.pt = w16::detail::User().pointer;
    e.button = static_cast<int>(button);
    w16::detail::DeliverInput(e);
  });
}

void Key(w16::detail::InputEvent::Kind kind, WORD vk, std::string chars) {
  AddEventStep([kind, vk, chars = std::move(chars)] {
    w16::detail::InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.chars = chars;
    w16::detail::DeliverInput(e);
  });
}

struct KeyOfChar {
  WORD vk;
  bool shift;
};

// The US layout: which key types a character, and with Shift or not.
bool UsKey(unsigned char c, KeyOfChar* key) {
  // The virtual keys are bytes above 0x7F, hence the casts to unsigned char below: where char is
  // signed, "\xBA" would otherwise widen to 0xFFBA instead of 0xBA.
  static const char* const kPunctuation[][3] = {
      // unshifted, shifted, virtual key (as a string of one code)
      {";", ":", "\xBA"}, {"=", "+", "\xBB"}, {",", "<", "\xBC"}, {"-", "_", "\xBD"},
      {".", ">", "\xBE"}, {"/", "?", "\xBF"}, {"`", "~", "\xC0"}, {"[", "{", "\xDB"},
      {"\\", "|", "\xDC"}, {"]", "}", "\xDD"}, {"'", "\"", "\xDE"},
  };
  // The index in this string is the digit on the same key: '@' is at 2, so it is key '2' with
  // Shift. strchr also finds the terminating null, so the extra test of c keeps byte 0 from being
  // taken as a shifted digit.
  static const char kShiftedDigits[] = ")!@#$%^&*(";
  // Letter keys have the code of the capital, so 'a' and 'A' differ only in the Shift flag.
  if (std::islower(c)) *key = {static_cast<WORD>(std::toupper(c)), false};
  else if (std::isupper(c)) *key = {c, true};
  else if (std::isdigit(c)) *key = {c, false};
  else if (c == ' ') *key = {VK_SPACE, false};
  else if (c == '\r' || c == '\n') *key = {VK_RETURN, false};
  else if (c == '\t') *key = {VK_TAB, false};
  else if (c == '\b') *key = {VK_BACK, false};
  else if (const char* d = std::strchr(kShiftedDigits, c); d && c) {
    *key = {static_cast<WORD>('0' + (d - kShiftedDigits)), true};
  } else {
    for (const auto& p : kPunctuation) {
      if (c == static_cast<unsigned char>(p[0][0]) || c == static_cast<unsigned char>(p[1][0])) {
        *key = {static_cast<unsigned char>(p[2][0]), c == static_cast<unsigned char>(p[1][0])};
        return true;
      }
    }
    // The key is left untouched. Type then sends the byte with virtual key 0, while Chord throws.
    return false;
  }
  return true;
}

// Characters that come with a key: control keys bring none (TranslateMessage
// makes their characters from the key).
std::string CharsOf(unsigned char c) {
  if (c == '\r' || c == '\n' || c == '\t' || c == '\b') return {};
  return std::string(1, static_cast<char>(c));
}

// Case does not matter. 0 means the name is not in the table, and Chord then tries it as a single
// character.
WORD NamedKey(const std::string& name) {
  static const struct {
    const char* name;
    WORD vk;
  } kNames[] = {
      {"Enter", VK_RETURN}, {"Return", VK_RETURN}, {"Esc", VK_ESCAPE}, {"Escape", VK_ESCAPE},
      {"Tab", VK_TAB},       {"Space", VK_SPACE},   {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
      {"Del", VK_DELETE},    {"Insert", VK_INSERT}, {"Home", VK_HOME},      {"End", VK_END},
      {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT}, {"Left", VK_LEFT},      {"Right", VK_RIGHT},
      {"Up", VK_UP},         {"Down", VK_DOWN},
  };
  for (const auto& n : kNames) {
    if (strcasecmp(n.name, name.c_str()) == 0) return n.vk;
  }
  // A lone "F" is too short for this and stays the letter key. "F5" gives VK_F1 + 4, and "F13"
  // falls through to 0, which Chord rejects.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() >= 2 && std::isdigit(static_cast<unsigned char>(name[1]))) {
    int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 12) return static_cast<WORD>(VK_F1 + n - 1);
  }
  return 0;
}

}  // namespace

void MoveTo(int x, int y) {
  AddEventStep([x, y] {
    w16::detail::InputEvent e;
    e.kind = w16::detail::InputEvent::Kind::MouseMove;
    e.pt = {x, y};
    w16::detail::DeliverInput(e);
  });
}

void MoveTo(HWND window, int x, int y) {
  AddEventStep([window, x, y] {
    POINT p{x, y};
    ClientToScreen(window, &p);
    w16::detail::InputEvent e;
    e.kind = w16::detail::InputEvent::Kind::MouseMove;
    e.pt = p;
    w16::detail::DeliverInput(e);
  });
}

void Press(Button button) { Pointer(w16::detail::InputEvent::Kind::ButtonDown, button); }
void Release(Button button) { Pointer(w16::detail::InputEvent::Kind::ButtonUp, button); }

void Click(Button button) {
  Press(button);
  Release(button);
}

// Sends two plain clicks and no event of its own, so the clock matters: with SetStepAdvance(300)
// the second press comes 600 ms after the first.
void DoubleClick(Button button) {
  Click(button);
  Click(button);
}

void Drag(const std::vector<POINT>& path, Button button) {
  // An empty path queues nothing, and front() below needs a point. A path of one point is a click
  // there.
  if (path.empty()) return;
  MoveTo(path.front().x, path.front().y);
  Press(button);
  for (std::size_t i = 1; i < path.size(); ++i) MoveTo(path[i].x, path[i].y);
  Release(button);
}

void Drag(HWND window, const std::vector<POINT>& clientPath, Button button) {
  if (clientPath.empty()) return;
  MoveTo(window, clientPath.front().x, clientPath.front().y);
  Press(button);
  for (std::size_t i = 1; i < clientPath.size(); ++i) MoveTo(window, clientPath[i].x, clientPath[i].y);
  Release(button);
}

void KeyDown(WORD vk, const std::string& chars) { Key(w16::detail::InputEvent::Kind::KeyDown, vk, chars); }
void KeyUp(WORD vk) { Key(w16::detail::InputEvent::Kind::KeyUp, vk, {}); }

// Each character is complete before the next starts: "a" queues two steps, "A" four, with Shift
// pressed before the key and released after it.
void Type(const std::string& text) {
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    KeyOfChar key{0, false};
    if (!UsKey(c, &key)) {
      KeyDown(0, std::string(1, ch));
      KeyUp(0);
      continue;
    }
    if (key.shift) KeyDown(VK_SHIFT);
    KeyDown(key.vk, CharsOf(c));
    KeyUp(key.vk);
    if (key.shift) KeyUp(VK_SHIFT);
  }
}

// The whole chord is parsed before any step is queued, so a chord that throws leaves the script as
// it was.
void Chord(const std::string& chord) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Runs one past the end so that the last part is stored too. In "Ctrl++" the first '+' ends
  // "Ctrl" and the second stands at the start of a part, so it is kept as the key.
  for (std::size_t i = 0; i <= chord.size(); ++i) {
    // A '+' right after another separator (or at the end) is the key itself.
    if (i == chord.size() || (chord[i] == '+' && i > start)) {
      parts.push_back(chord.substr(start, i - start));
      start = i + 1;
    }
  }
  // "Ctrl+" ends with an empty part and is refused here, as is an empty string.
  if (parts.empty() || parts.back().empty()) throw std::invalid_argument("empty chord: " + chord);
  std::vector<WORD> modifiers;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& m = parts[i];
    if (strcasecmp(m.c_str(), "Ctrl") == 0) modifiers.push_back(VK_CONTROL);
    else if (strcasecmp(m.c_str(), "Shift") == 0) modifiers.push_back(VK_SHIFT);
    else if (strcasecmp(m.c_str(), "Alt") == 0) modifiers.push_back(VK_MENU);
    else throw std::invalid_argument("unknown modifier in chord: " + chord);
  }
  const std::string& name = parts.back();
  bool ctrl = false, shift = false, alt = false;
  for (WORD m : modifiers) {
    ctrl |= m == VK_CONTROL;
    shift |= m == VK_SHIFT;
    alt |= m == VK_MENU;
  }
  WORD vk = NamedKey(name);
  std::string chars;
  if (!vk) {
    KeyOfChar key{0, false};
    if (name.size() != 1 || !UsKey(static_cast<unsigned char>(name[0]), &key)) {
      throw std::invalid_argument("unknown key in chord: " + chord);
    }
    vk = key.vk;
    // Control combinations bring no characters; the others the character
    // the key types with the Shift state of the chord.
    if (!ctrl) {
      char c = name[0];
      // The case comes from the chord's Shift and not from how the letter is written: "Alt+F"
      // brings "f", and "Shift+a" brings "A".
      if (std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(shift ? std::toupper(c) : std::tolower(c));
      chars = CharsOf(static_cast<unsigned char>(c));
    }
  } else if (vk == VK_SPACE && !ctrl) {
    // Space is the one named key that brings a character here.
    chars = " ";
  }
  (void)alt;
  // Modifiers go down in the order written and come up in reverse, so they enclose the key:
  // "Ctrl+Shift+S" queues six steps, the last one releasing Ctrl.
  for (WORD m : modifiers) KeyDown(m);
  KeyDown(vk, chars);
  KeyUp(vk);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) KeyUp(*it);
}

void Deactivate() {
  Script().AddStep([] { w16::detail::DeliverAppActivation(false); });
}

void Activate() {
  Script().AddStep([] { w16::detail::DeliverAppActivation(true); });
}

void QuitRequest() {
  // The true flag makes the step wait for an idle moment; QuitRequestWhileBusy adds the same call
  // without it.
  Script().AddStep([] { w16::detail::RunSessionEnd(); }, true);
}

void QuitRequestWhileBusy() {
  Script().AddStep([] { w16::detail::RunSessionEnd(); });
}

void EndSession() {
  Script().AddStep([] { w16::detail::EndSessionNow(); });
}

void CloseRequest() {
  Script().AddStep([] { w16::detail::DeliverCloseRequest(); });
}

void Resize(int width, int height) {
  Script().AddStep([width, height] {
    // The surface changes first, so that ScreenResized works with the new size.
    w16::detail::Screen().Resize(width, height);
    w16::detail::ScreenResized();
  });
}

void DropFiles(const std::vector<std::string>& paths, int x, int y) {
  Script().AddStep([paths, x, y] { w16::detail::DeliverDrop(paths, {x, y}); });
}

void SendWinIniChange(const std::string& section) {
  Script().AddStep([section] {
    // A copy, because a window may create or destroy top-level windows while it handles the
    // message, which would change the list during the loop. The section text belongs to the
    // closure and so outlives each SendMessage.
    std::vector<HWND> windows = w16::detail::User().topLevel;
    for (HWND t : windows) SendMessage(t, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(section.c_str()));
  });
}

void Wait(DWORD ms) {
  Script().AddStep([ms] { Script().Advance(ms); });
}

void SetStepAdvance(DWORD ms) { stepAdvance = ms; }

namespace internal {
// Keeps one test's clock step from carrying over into the next.
void ResetInputScript() { stepAdvance = 0; }
}  // namespace internal

// Not a script step: called after Type, it moves the clock before the queued keys arrive. Wait is
// the form that keeps its place in the script.
void Advance(DWORD ms) { Script().Advance(ms); }

void WhenIdle(std::function<void()> fn) { Script().AddStep(std::move(fn), true); }

// Sets the backend's hook directly, so it takes no place in the script and is not used up by a
// call.
void WhenQueueAsked(std::function<void()> fn) { Script().SetQueueAskedHook(std::move(fn)); }

}  // namespace w16::testing
