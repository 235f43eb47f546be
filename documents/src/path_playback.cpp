#include "documents/path_playback.h"

#include "documents/model_document.h"
#include "framework/message_loop.h"
#include "render/path_observer.h"
#include "w16/user.h"

namespace qc {

namespace {

// Whether input of the kinds has arrived since the queue was last asked.
bool InputArrived(w16::UINT kinds) { return (w16::LOWORD(w16::GetQueueStatus(kinds)) & kinds) != 0; }

// Whether the program or the session is ending: a quit is waiting. It stays
// queued for the loop it is meant for.
bool QuitWaiting() {
  w16::MSG quit{};
  return w16::PeekMessage(&quit, w16::HWND{}, w16::WM_QUIT, w16::WM_QUIT, w16::PM_NOREMOVE | w16::PM_NOYIELD) != 0;
}

// Takes one pending button release off the queue; true when there was one.
bool TakeButtonRelease() {
  for (const w16::UINT release : {w16::WM_LBUTTONUP, w16::WM_MBUTTONUP, w16::WM_RBUTTONUP}) {
    w16::MSG message{};
    if (w16::PeekMessage(&message, w16::HWND{}, release, release, w16::PM_REMOVE | w16::PM_NOYIELD)) return true;
  }
  return false;
}

// The path stays locked while it plays.
class LockedPath {
 public:
  explicit LockedPath(DynamicArray& points) : points_(points) { points_.ArrayLock(); }
  ~LockedPath() { points_.ArrayUnlock(); }
  LockedPath(const LockedPath&) = delete;
  LockedPath& operator=(const LockedPath&) = delete;

 private:
  DynamicArray& points_;
};

}  // namespace

void PlayPath(PathObserver& observer) {
  DynamicArray* points = observer.points.get();
  if (points == nullptr || points->ArrayCount() == 0) return;
  const LockedPath locked(*points);
  // Asking the queue may deliver a session end or a frame's close; the
  // caller goes on with the observer and its window, so those are refused
  // while the path plays.
  const ModalLoopScope playing;
  const std::int32_t count = points->ArrayCount();
  if (observer.playbackIndex >= count) observer.playbackIndex = 0;
  bool releaseTaken = false;
  bool stopped = false;
  while (!stopped) {
    for (std::int32_t i = observer.playbackIndex; i < count && !stopped; ++i) {
      observer.playbackIndex = static_cast<std::int16_t>(i);
      const PathPoint& point = *PointerAt<PathPoint>(points, i);
      MoveObserverTo(observer, point.position, point.angles);
      if (observer.document != nullptr)
        observer.document->Message(nullptr, kNotifyView, kCodeObserverMoved, 0);
      if (!releaseTaken && InputArrived(w16::QS_MOUSEBUTTON)) releaseTaken = TakeButtonRelease();
      stopped = InputArrived(w16::QS_KEY | w16::QS_MOUSEBUTTON) || QuitWaiting();
    }
    if (!stopped) observer.playbackIndex = 0;
  }
}

std::int16_t DocumentPlayPath(ModelDocument& document) {
  PathObserver* observer = document.walkObserver;
  if (observer == nullptr) return 1;
  SetRecording(*observer, 0, 0);
  if (const std::int16_t result = StartPlayback(*observer, 0); result != 0) return result;
  document.Message(nullptr, kNotifyView, kCodeObserverMoved, 0);
  PlayPath(*observer);
  return 0;
}

void DocumentSetRecording(ModelDocument& document, std::int16_t on) {
  if (document.walkObserver != nullptr) SetRecording(*document.walkObserver, on, on != 0 ? 1 : 0);
}

}  // namespace qc
