// Orientation panes and preview meshes in a shown window of the stand-in
// frame, with the Region module the faces are filled through, and an owner
// that records the news the panes send.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../../framework/window_fixture.h"
#include "../../walk_window/palette_fixture.h"
#include "editors/tumble/orientation_pane.h"
#include "framework/drawing.h"
#include "render/region_drawing.h"
#include "w16test/image.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {

// The Region module has to be known before the drawing layer starts.
struct RegionModuleFirst {
  RegionModuleFirst() { RegisterRegionModule(); }
  ~RegionModuleFirst() { SetRegionModuleHooks(nullptr, nullptr); }
  RegionModuleFirst(const RegionModuleFirst&) = delete;
  RegionModuleFirst& operator=(const RegionModuleFirst&) = delete;
};

inline constexpr ScreenRect kPreviewPlace{0, 0, 120, 120};

class PreviewTest : public RegionModuleFirst, public WindowTest {
 protected:
  void TearDown() override {
    if (window_ != nullptr) WindowDestroy(window_);
    WindowTest::TearDown();
  }

  // A new object orientation pane in a window, owned by the recorder.
  ObjectOrientationPane& ShownPane() {
    owner_ = NewRecordingContent();
    owner_->rects[kOrientationPaneKind] = kPreviewPlace;
    auto* pane = static_cast<ObjectOrientationPane*>(MakeObjectOrientationPane());
    SetOrientationPaneOwner(*pane, owner_.get());
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 220, 220});
    AddPane(*window_, pane);
    w16::testing::Pump();
    return *pane;
  }

  int Turns() const {
    int n = 0;
    for (const ContentMessage& m : owner_->messages)
      n += m.kind == kOrientationTurnedKind && m.code == kOrientationTurnedCode ? 1 : 0;
    return n;
  }

  RecordingContentPtr owner_;
  Window* window_ = nullptr;
};

struct Matrix {
  std::int16_t m[3][3];
  friend bool operator==(const Matrix& a, const Matrix& b) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (a.m[i][j] != b.m[i][j]) return false;
    return true;
  }
};

inline Matrix MatrixOf(const OrientationPane& pane) {
  Matrix out{};
  GetPaneMatrix(pane, out.m);
  return out;
}

inline void PrintTo(const Matrix& a, std::ostream* os) {
  for (int i = 0; i < 3; ++i) *os << "(" << a.m[i][0] << ", " << a.m[i][1] << ", " << a.m[i][2] << ")";
}

}  // namespace qc::testing
