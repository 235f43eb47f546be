// The drawing layer's cursors and the animated wait cursor.
#include <array>

#include "framework/drawing.h"
#include "w16/kernel.h"

namespace qc {

namespace {

// The wait cursor counts time in units of 16 ms.
constexpr w16::DWORD kMsPerTimeUnit = 16;
// It starts to spin only when the work lasts longer than this (about half a
// second), and then shows a new frame at most every 7 units.
constexpr std::int32_t kWaitShowDelay = 30;
constexpr std::int32_t kWaitFrameInterval = 6;

struct CursorState {
  std::array<w16::HCURSOR, kToolCursorCount> tools{};
  std::array<w16::HCURSOR, kWaitFrameCount> frames{};
  w16::HCURSOR wait{}, ibeam{}, cross{}, arrow{};
  int currentId = 0;
  int frameIndex = 0;
  w16::DWORD frameTime = 0;
  w16::DWORD showTime = 0;
};

CursorState& Cursors() {
  static CursorState state;
  return state;
}

w16::HCURSOR LoadProgramCursor(w16::HINSTANCE instance, int id) {
  return w16::LoadCursor(instance, w16::MAKEINTRESOURCE(static_cast<w16::WORD>(id)));
}

// A program cursor that failed to load shows the arrow: SetCursor(0) would
// hide the pointer altogether.
w16::HCURSOR OrArrow(w16::HCURSOR cursor) { return w16::IsNull(cursor) ? Cursors().arrow : cursor; }

w16::HCURSOR StepWaitCursor() {
  CursorState& s = Cursors();
  const w16::DWORD now = w16::GetTickCount() / kMsPerTimeUnit;
  if (s.currentId != kCursorWait) {
    s.currentId = kCursorWait;
    s.showTime = now + kWaitShowDelay;
  }
  // Signed differences keep the comparisons right across the clock's wrap.
  if (static_cast<std::int32_t>(now - s.showTime) <= 0) return w16::HCURSOR{};
  if (static_cast<std::int32_t>(now - s.frameTime) <= kWaitFrameInterval) return w16::HCURSOR{};
  w16::HCURSOR previous = w16::SetCursor(OrArrow(s.frames[static_cast<std::size_t>(s.frameIndex)]));
  s.frameIndex = (s.frameIndex + 1) % kWaitFrameCount;
  s.frameTime = now;
  return previous;
}

}  // namespace

void LoadCursors(w16::HINSTANCE instance) {
  CursorState& s = Cursors();
  for (int i = 0; i < kToolCursorCount; ++i)
    s.tools[static_cast<std::size_t>(i)] = LoadProgramCursor(instance, kFirstToolCursor + i);
  s.wait = w16::LoadCursor(w16::HINSTANCE{}, w16::IDC_WAIT);
  s.ibeam = w16::LoadCursor(w16::HINSTANCE{}, w16::IDC_IBEAM);
  s.cross = w16::LoadCursor(w16::HINSTANCE{}, w16::IDC_CROSS);
  s.arrow = w16::LoadCursor(w16::HINSTANCE{}, w16::IDC_ARROW);
  for (int i = 0; i < kWaitFrameCount; ++i)
    s.frames[static_cast<std::size_t>(i)] = LoadProgramCursor(instance, kCursorWait + i);
  s.frameIndex = 0;
  s.frameTime = 0;
  s.currentId = 0;
}

void FreeCursors() {
  CursorState& s = Cursors();
  for (w16::HCURSOR& c : s.tools) {
    if (!w16::IsNull(c)) w16::DestroyCursor(c);
    c = w16::HCURSOR{};
  }
  for (w16::HCURSOR& c : s.frames) {
    if (!w16::IsNull(c)) w16::DestroyCursor(c);
    c = w16::HCURSOR{};
  }
  s.currentId = 0;
}

w16::HCURSOR SetCursorShape(int id) {
  if (id == kCursorWait) return StepWaitCursor();
  CursorState& s = Cursors();
  s.currentId = id;
  w16::HCURSOR cursor = s.arrow;
  if (id >= kFirstToolCursor && id < kFirstToolCursor + kToolCursorCount)
    cursor = OrArrow(s.tools[static_cast<std::size_t>(id - kFirstToolCursor)]);
  else if (id == kCursorIBeam)
    cursor = s.ibeam;
  else if (id == kCursorCross)
    cursor = s.cross;
  return w16::SetCursor(cursor);
}

}  // namespace qc
