// What the walk pane benchmarks stand on: the document's observer in a
// reference scene's model, and a walk pane that walks it, in a window of its
// own.
#pragma once

#include <cstdint>

#include "framework/window.h"
#include "render/observer.h"
#include "render/path_observer.h"
#include "walk_window/walk_navigation_pane.h"

namespace qc::bench {

// A path observer in the model the scene's observer stands in; null when it
// cannot be made.
inline PathObserver* NewSceneObserver(const Observer& placed) {
  auto* observer = new PathObserver;
  if (observer->InitObserver(placed.rootHolder) == 0) return observer;
  observer->CleanupObserver();
  return nullptr;
}

// A walk pane with the option word, walking the observer, in a shown pop-up
// window of the size; the window owns the pane, and WindowDestroy frees both.
inline WalkNavigationPane* NewWalkPaneWindow(PathObserver& observer, std::uint16_t options, std::int16_t width,
                                             std::int16_t height, Window*& window) {
  window = new Window();
  WindowCreate(*window, {0, 0, width, height}, "Walk View", {50, 50}, {width, height}, {0, 0}, kWindowPlainPopUp,
               kCloseDestroys);
  WindowShow(*window);
  auto* pane = new WalkNavigationPane;
  pane->Init(0);
  SetWalkPaneTargets(*pane, nullptr, &observer);
  SetWalkPaneOptions(*pane, options);
  AddPane(*window, pane);
  return pane;
}

}  // namespace qc::bench
