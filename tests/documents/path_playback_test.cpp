// The model document's record and play commands: a recorded path played
// over and over until a key or a click stops it, the release of the click
// that started playback taken once, and an empty path that only beeps.
#include "documents/path_playback.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "document_fixture.h"
#include "render/path_observer.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

namespace script = w16::testing;

// Counts the steps playback tells the document of, with the observer's y on
// each, and runs the script's input at the steps it names.
class PlayingDocument : public EditorDocument {
 public:
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override {
    if (kind == kNotifyView && code == kCodeObserverMoved) {
      shown.push_back(walkObserver->y);
      if (step) step(static_cast<int>(shown.size()));
    }
    EditorDocument::Message(sender, kind, code, extra);
  }
  std::vector<int> shown;
  std::function<void(int)> step;
};

using PlayingPtr = std::unique_ptr<PlayingDocument, ContentEnder>;

// A window under the pointer with the keyboard focus, where the script's
// clicks and keys arrive.
constexpr w16::UINT kBusyMessage = w16::WM_USER + 1;
// The harness lets scripted input arrive while the program is busy, once
// every this many messages taken.
constexpr int kBusyMessages = 100;

w16::HWND MakeInputWindow() {
  w16::WNDCLASS wc{};
  wc.lpfnWndProc = &w16::DefWindowProc;
  wc.lpszClassName = "PlaybackInput";
  EXPECT_NE(w16::RegisterClass(&wc), 0);
  w16::HWND window = w16::CreateWindow("PlaybackInput", "Walk", w16::WS_OVERLAPPEDWINDOW | w16::WS_VISIBLE, 0, 0, 200,
                                       200, w16::HWND{}, w16::HMENU{}, w16::HINSTANCE{}, nullptr);
  w16::SetFocus(window);
  script::MoveTo(window, 50, 50);
  script::Pump();
  return window;
}

// What redrawing a frame does to the queue: messages taken, after which the
// harness delivers the next scripted input.
void TakeBusyMessages(w16::HWND window) {
  for (int i = 0; i < kBusyMessages; ++i) {
    w16::PostMessage(window, kBusyMessage, 0, 0);
    w16::MSG message{};
    w16::PeekMessage(&message, window, kBusyMessage, kBusyMessage, w16::PM_REMOVE);
  }
}

PlayingPtr NewPlayingDocument() {
  auto* document = new PlayingDocument;
  document->Init(nullptr);
  return PlayingPtr(document);
}

// Three moves of 10 units along y, recorded.
void RecordThreeMoves(PlayingDocument& document) {
  DocumentSetRecording(document, 1);
  for (int i = 0; i < 3; ++i) document.walkObserver->MoveObserver(10, 0, 0, 0, 0, 0);
  DocumentSetRecording(document, 0);
}

bool ReleasePending() {
  w16::MSG message{};
  return w16::PeekMessage(&message, w16::HWND{}, w16::WM_LBUTTONUP, w16::WM_LBUTTONUP, w16::PM_NOREMOVE) != 0;
}

TEST(PathPlayback, LoopsUntilAKeyOrAClickAndTakesTheStartingReleaseOnce) {
  enum class Input { kRelease, kPress, kKey };
  struct Event {
    int step;
    Input input;
  };
  const struct {
    const char* name;
    std::vector<Event> events;
    std::vector<int> shown;  // y of each step told, the first from the start of playback
  } cases[] = {
      {"key", {{2, Input::kRelease}, {6, Input::kKey}}, {10, 10, 20, 30, 10, 20}},
      {"click", {{2, Input::kRelease}, {4, Input::kPress}}, {10, 10, 20, 30}},
      {"second release", {{2, Input::kRelease}, {3, Input::kRelease}}, {10, 10, 20}},
  };
  for (const auto& c : cases) {
    script::Session session;
    const w16::HWND window = MakeInputWindow();
    PlayingPtr document = NewPlayingDocument();
    RecordThreeMoves(*document);
    ASSERT_EQ(document->walkObserver->points->ArrayCount(), 3);
    document->step = [&](int step) {
      // The frame's redraw keeps the queue busy; input given meanwhile
      // arrives when playback next looks at the queue.
      TakeBusyMessages(window);
      for (const Event& e : c.events) {
        if (e.step != step) continue;
        if (e.input == Input::kRelease) script::Release();
        if (e.input == Input::kPress) script::Press();
        if (e.input == Input::kKey) script::KeyDown(w16::VK_ESCAPE);
      }
      // Never endless: a step far beyond the script stops playback.
      if (step > 50) script::KeyDown(w16::VK_ESCAPE);
    };
    EXPECT_EQ(DocumentPlayPath(*document), 0) << c.name;
    EXPECT_EQ(document->shown, c.shown) << c.name;
    EXPECT_EQ(document->walkObserver->recording, 0);
    // The first release was taken off the queue; a second one stays.
    EXPECT_EQ(ReleasePending(), c.events.back().input == Input::kRelease) << c.name;
    document->step = nullptr;
  }
}

bool QuitPending() {
  w16::MSG message{};
  return w16::PeekMessage(&message, w16::HWND{}, w16::WM_QUIT, w16::WM_QUIT, w16::PM_NOREMOVE) != 0;
}

// The session ends while the path plays (the process told to end, the
// display gone, or a quit meant for the main loop): playback stops at once,
// leaves the path unlocked and the quit for the main loop.
TEST(PathPlayback, StopsWhenTheSessionEndsAndLeavesTheQuitQueued) {
  constexpr int kEndingStep = 4;
  const struct {
    const char* name;
    std::function<void()> end;
  } cases[] = {
      {"session ended", [] { script::EndSession(); }},
      {"quit posted", [] { w16::PostQuitMessage(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script::Session session;
    const w16::HWND window = MakeInputWindow();
    PlayingPtr document = NewPlayingDocument();
    RecordThreeMoves(*document);
    document->step = [&](int step) {
      TakeBusyMessages(window);
      if (step == kEndingStep) c.end();
      if (step > 50) script::KeyDown(w16::VK_ESCAPE);
    };
    EXPECT_EQ(DocumentPlayPath(*document), 0);
    EXPECT_EQ(document->shown, (std::vector<int>{10, 10, 20, 30}));
    EXPECT_EQ(document->walkObserver->points->ArrayLockCount(), 0);
    EXPECT_TRUE(QuitPending());
    document->step = nullptr;
  }
}

TEST(PathPlayback, AnEmptyPathBeepsOnceAndPlaysNothing) {
  script::Session session;
  PlayingPtr document = NewPlayingDocument();
  DocumentSetRecording(*document, 1);
  DocumentSetRecording(*document, 0);
  const int beeps = script::Beeps();
  EXPECT_EQ(DocumentPlayPath(*document), 1);
  EXPECT_EQ(script::Beeps(), beeps + 1);
  EXPECT_TRUE(document->shown.empty());
}

}  // namespace
}  // namespace qc
