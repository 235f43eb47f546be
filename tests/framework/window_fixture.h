// A stand-in document frame with its MDI client, made current together with
// a document, and panes that record what reaches their operations, for the
// tests of the message loop, windows, panes and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "framework/document.h"
#include "framework/message_loop.h"
#include "framework/offscreen.h"
#include "framework/pane.h"
#include "framework/window.h"
#include "framework/window_classes.h"
#include "w16/user.h"

namespace qc::testing {

// What a recording pane saw: the slot, the point and the flags.
struct PaneEvent {
  const void* pane;
  int slot;
  ScreenPoint point;
  std::int32_t flags;
  std::int32_t extra;  // the draw reason, the key, the command code
};

inline std::vector<PaneEvent>& EventLog() {
  static std::vector<PaneEvent> log;
  return log;
}

inline constexpr int kSlotDraw = 17;
inline constexpr int kSlotMouseDown = 20;
inline constexpr int kSlotMouseUp = 21;
inline constexpr int kSlotKey = 22;
inline constexpr int kSlotCommand = 23;
inline constexpr int kSlotMouseMoved = 24;

class RecordingPane : public Pane {
 public:
  // `place` in the window's client area; for a pop-up its size alone counts.
  explicit RecordingPane(ScreenRect place, std::uint16_t paneFlags = 0) : place_(place) { Init(paneFlags); }

  void Layout(ScreenRect* rect, ScreenPoint*, std::int16_t layoutMode, std::int16_t) override {
    if (layoutMode == kLayoutPopUp)
      *rect = {0, 0, static_cast<std::int16_t>(place_.right - place_.left),
               static_cast<std::int16_t>(place_.bottom - place_.top)};
    else
      *rect = place_;
  }
  void Draw(std::int16_t reason, std::int16_t, std::int16_t) override { Record(kSlotDraw, {0, 0}, 0, reason); }
  void MouseDown(ScreenPoint p, std::int32_t f) override {
    Record(kSlotMouseDown, p, f, 0);
    if (onMouseDown) onMouseDown(p);
  }
  void MouseUp(ScreenPoint p, std::int32_t f) override { Record(kSlotMouseUp, p, f, 0); }
  void MouseMoved(ScreenPoint p, std::int32_t f, bool) override {
    Record(kSlotMouseMoved, p, f, 0);
    w16::MSG waiting{};
    if (w16::PeekMessage(&waiting, w16::HWND{}, kPaneTrackMessage, kPaneTrackMessage, w16::PM_NOREMOVE))
      ++trackStepsWaiting;
    if (onMouseMoved) onMouseMoved(p);
  }
  std::int16_t Key(std::uint16_t key, std::int32_t) override {
    Record(kSlotKey, {0, 0}, 0, key);
    return 1;
  }
  std::int32_t Command(std::int32_t code, std::int32_t) override {
    Record(kSlotCommand, {0, 0}, 0, code);
    return takesCommands ? 1 : 0;
  }
  std::int16_t WantsContinuousTracking() override { return continuous; }
  void GetExtent(ScreenRect* out) override { *out = extentRect.right ? extentRect : extent; }

  std::function<void(ScreenPoint)> onMouseDown;
  std::function<void(ScreenPoint)> onMouseMoved;
  int trackStepsWaiting = 0;  // 1066 found waiting while a step ran
  bool takesCommands = false;
  std::int16_t continuous = 0;
  ScreenRect extentRect{};

 private:
  void Record(int slot, ScreenPoint p, std::int32_t f, std::int32_t extra) {
    EventLog().push_back({this, slot, p, f, extra});
  }
  ScreenRect place_;
};

// The stand-in frame: an MDI client inside, 1124 code 13 answered with the
// quit message 13 as the documents do, every other code recorded.
inline std::vector<std::int32_t>& FrameCodes() {
  static std::vector<std::int32_t> codes;
  return codes;
}

inline w16::HWND& StandInClient() {
  static w16::HWND client{};
  return client;
}

inline w16::LRESULT StandInFrameProc(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  if (message == w16::WM_CREATE) {
    w16::CLIENTCREATESTRUCT ccs{w16::HMENU{}, 5000};
    StandInClient() = w16::CreateWindow("MDICLIENT", nullptr,
                                        w16::WS_CHILD | w16::WS_CLIPCHILDREN | w16::WS_VISIBLE | w16::MDIS_ALLCHILDSTYLES,
                                        0, 0, 100, 100, hwnd, w16::HMENU{1}, w16::HINSTANCE{}, &ccs);
    return 0;
  }
  if (message == kAppMessage) {
    if (lParam == kCodeEndLoop) w16::PostQuitMessage(kCodeEndLoop);
    else FrameCodes().push_back(static_cast<std::int32_t>(lParam));
    return 0;
  }
  return w16::DefFrameProc(hwnd, StandInClient(), message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  // The session's resources: the cursors, or a table that holds them.
  explicit WindowTest(const w16::ResourceTable* resources = &kCursorTable)
      : session_(w16::testing::ScreenFormat::Rgb32, true, resources) {}
  // A session of other options: another screen's size or format.
  explicit WindowTest(const w16::testing::SessionOptions& options) : session_(options) {}

  void SetUp() override {
    EventLog().clear();
    FrameCodes().clear();
    ASSERT_TRUE(RegisterWindowClasses(w16::HINSTANCE{}));
    w16::WNDCLASS wc{};
    wc.style = w16::CS_DBLCLKS;
    wc.lpfnWndProc = &StandInFrameProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = kDocumentClass;
    ASSERT_NE(w16::RegisterClass(&wc), 0);
    frame_ = w16::CreateWindow(kDocumentClass, "Frame", w16::WS_OVERLAPPEDWINDOW | w16::WS_CLIPCHILDREN | w16::WS_VISIBLE,
                               0, 0, 640, 480, w16::HWND{}, w16::HMENU{}, w16::HINSTANCE{}, nullptr);
    ASSERT_FALSE(w16::IsNull(frame_));
    SetCurrentFrameWindows(frame_, StandInClient());
    std::snprintf(document_.applicationName, sizeof document_.applicationName, "%s", kStandInAppName);
    SetCurrentDocument(&document_);
    w16::SetActiveWindow(frame_);
  }
  void TearDown() override {
    SetCurrentDocument(nullptr);
    SetCurrentFrameWindows(w16::HWND{}, w16::HWND{});
    SetMenuKeyFinder(nullptr);
    if (BackBuffer()) {
      OffscreenDestroy(BackBuffer());
      SetBackBuffer(nullptr);
    }
  }

  // A shown window of that style; the caller destroys it (WindowDestroy).
  static Window* MakeWindow(std::uint16_t style, ScreenRect client, std::int16_t closeMode = kCloseDestroys,
                            ShortSize minimum = {50, 50}) {
    auto* window = new Window();
    WindowCreate(*window, client, "Window", minimum, {600, 440}, {0, 0}, style, closeMode);
    WindowShow(*window);
    return window;
  }
  static RecordingPane* AddRecordingPane(Window& window, ScreenRect place, std::uint16_t paneFlags = 0) {
    auto* pane = new RecordingPane(place, paneFlags);
    AddPane(window, pane);
    return pane;
  }
  static std::vector<PaneEvent> EventsOf(const Pane* pane, int slot = 0) {
    std::vector<PaneEvent> out;
    for (const PaneEvent& e : EventLog())
      if (e.pane == pane && (slot == 0 || e.slot == slot)) out.push_back(e);
    return out;
  }

  static constexpr const char* kStandInAppName = "Stand-in Program";

  LayerSession session_;
  w16::HWND frame_{};
  // The current document the dialogs take their title from (it has no frame
  // of its own: the stand-in frame above serves).
  Document document_;
};

}  // namespace qc::testing
