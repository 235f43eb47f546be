// The harness's own state, reset by each session.
#pragma once

namespace w16::testing::internal {

// Forgets the per-event clock step.
void ResetInputScript();
// A fresh window manager, queue and headless backend with its clock at `clockStart`.
void ResetUserLayer(unsigned clockStart);
void SetFrameFill(bool on);
// Forgets the queued menu answers; with `install` the answers stand in for
// the user, without the menus are tracked for real.
void ResetMenuAnswers(bool install);
// Forgets the queued answers of the layer's modal windows; with `install`
// the answers stand in for the user, without the real windows run.
void ResetDialogAnswers(bool install);
// Destroys the windows a test left, with their messages.
void DestroyAllWindows();

}  // namespace w16::testing::internal
