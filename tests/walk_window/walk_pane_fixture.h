// The walk pane's test set-up: a headless 32-bit screen with the drawing
// layer and the Region module, an empty model with a walk observer that
// notes every move, and a walk window that notes what its panes tell it
// and answers with preferences of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../framework/window_fixture.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_view_window.h"
#include "model/objects/model_root_holder.h"
#include "model/records/preference_set.h"
#include "render/path_observer.h"
#include "render/region_drawing.h"

namespace qc::test {

// The Region module has to be known before the drawing layer starts.
struct RegionModuleFirst {
  RegionModuleFirst() { RegisterRegionModule(); }
  ~RegionModuleFirst() { SetRegionModuleHooks(nullptr, nullptr); }
  RegionModuleFirst(const RegionModuleFirst&) = delete;
  RegionModuleFirst& operator=(const RegionModuleFirst&) = delete;
};

// A step's amounts: forward, sideways, rise in model units and heading,
// pitch, roll in 1/256 turn, with fractions.
struct Step {
  FixedVector3 move, turn;
  bool collision;
  friend bool operator==(const Step&, const Step&) = default;
};

// Notes each step.
class NotingObserver : public PathObserver {
 public:
  void StepObserver(const FixedVector3& move, const FixedVector3& turn, bool collisions) override {
    noted.push_back({move, turn, collisions});
  }
  std::vector<Step> noted;
};

struct WalkMessage {
  std::int16_t kind, code;
  friend bool operator==(const WalkMessage&, const WalkMessage&) = default;
};

// Stands in for the walk window's document side: what reaches Message and
// ApplyPreferences is noted, the preferences are its own.
class NotingWalkWindow : public WalkViewWindow {
 public:
  void Message(Streamable*, std::int16_t messageKind, std::int16_t code, std::int16_t) override {
    messages.push_back({messageKind, code});
  }
  PreferenceSet* PreferenceSetOf() override { return &preferences; }
  void ApplyPreferences(PreferenceSet*, std::int16_t force) override { applied.push_back(force); }

  PreferenceSet preferences;
  std::vector<WalkMessage> messages;
  std::vector<std::int16_t> applied;
};

struct ObserverEnd {
  void operator()(PathObserver* o) const { o->CleanupObserver(); }
};

class WalkPaneTest : public RegionModuleFirst, public qc::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(holder.InitModelRootHolder(), 0);
    auto* made = new NotingObserver;
    observer.reset(made);
    ASSERT_EQ(made->InitObserver(&holder), 0);
    SetObserverFocalLength(*made, kDefaultFocalLength, kDefaultFilmWidth);
    walkWindow.reset(new NotingWalkWindow);
    ASSERT_EQ(MakePreferenceSet(walkWindow->preferences), 0);
    WindowContentSetKind(*walkWindow, kKindWalkView);
  }
  void TearDown() override {
    if (window != nullptr) WindowDestroy(window);
    window = nullptr;
    delete loosePane;
    loosePane = nullptr;
    walkWindow.reset();
    observer.reset();
    WindowTest::TearDown();
  }

  NotingObserver& Observer() { return *static_cast<NotingObserver*>(observer.get()); }

  // A pane of that size outside any window, laid out as its window would.
  WalkNavigationPane& LoosePane(std::int16_t width, std::int16_t height) {
    loosePane = new WalkNavigationPane;
    loosePane->Init(0);
    SetWalkPaneTargets(*loosePane, walkWindow.get(), observer.get());
    loosePane->frame = loosePane->boundsRect = loosePane->content = {0, 0, width, height};
    loosePane->centre = {static_cast<std::int16_t>(width / 2), static_cast<std::int16_t>(height / 2)};
    LayoutWalkPane(*loosePane);
    return *loosePane;
  }

  // The pane filling a shown window's client area of that size.
  WalkNavigationPane& ShownPane(std::int16_t width, std::int16_t height) {
    window = new Window();
    WindowCreate(*window, {0, 0, width, height}, "Walk View", {50, 50}, {1024, 768}, {0, 0}, kWindowPlainPopUp,
                 kCloseDestroys);
    WindowShow(*window);
    window->document = &document_;
    auto* pane = new WalkNavigationPane;
    pane->Init(0);
    SetWalkPaneTargets(*pane, walkWindow.get(), observer.get());
    AddPane(*window, pane);
    return *pane;
  }

  NavigationPrefs& Navigation() { return *walkWindow->preferences.navigation; }
  RenderPrefs& Rendering() { return *walkWindow->preferences.rendering; }

  ModelRootHolder holder{nullptr};
  std::unique_ptr<PathObserver, ObserverEnd> observer;
  std::unique_ptr<NotingWalkWindow, ContentEnder> walkWindow;
  WalkNavigationPane* loosePane = nullptr;
  Window* window = nullptr;
};

}  // namespace qc::test
