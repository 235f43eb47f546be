// Playing back the walk observer's recorded path, and the model document's
// record and play commands.
#pragma once

#include <cstdint>

namespace qc {

class ModelDocument;
class PathObserver;

// Shows the path point after point from the playback index, telling the
// observer's document after each so that its walk view redraws, and starts
// over after the last, until a key or a mouse button is pressed or a quit
// waits (the session ending), which stays queued. The
// release of the click that started playback is taken from the queue once
// and does not stop it. Nothing for an empty path.
void PlayPath(PathObserver& observer);

// Recording off, the path's first point shown, then the path played; 0, or
// the failure of StartPlayback (after its beep) with nothing played.
[[nodiscard]] std::int16_t DocumentPlayPath(ModelDocument& document);
// Recording on (the old path cleared) or off.
void DocumentSetRecording(ModelDocument& document, std::int16_t on);

}  // namespace qc
