// The orientation pane as it stands in for the preview: it keeps its owner
// and the angles it is given, asks its owner for its rectangle and shows a
// plain framed panel.
#include "walk_window/object_orientation_pane.h"

#include <gtest/gtest.h>

#include "palette_fixture.h"
#include "w16test/image.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

TEST_F(PalettePaneTest, TheOrientationPaneKeepsItsOwnerAndAnglesAndDrawsAPanel) {
  RecordingContentPtr owner = NewRecordingContent();
  owner->rects[kOrientationPaneKind] = {0, 20, 80, 103};
  auto* pane = new ObjectOrientationPane();
  pane->Init(0);
  EXPECT_EQ(pane->owner, nullptr);
  SetOrientationPaneOwner(*pane, owner.get());
  SetOrientationAngles(*pane, 3, -64, 200);  // before it has a window: only kept
  EXPECT_EQ(pane->owner, owner.get());
  EXPECT_EQ((ShortVector3{pane->roll, pane->pitch, pane->heading}), (ShortVector3{3, -64, 200}));

  Window* window = MakeWindow(kDocumentWindowStyle, {20, 20, 220, 220});
  AddPane(*window, pane);
  w16::testing::Pump();
  EXPECT_EQ(pane->frame, (ScreenRect{0, 20, 80, 103}));
  SetOrientationAngles(*pane, 1, 2, 3);
  EXPECT_EQ((ShortVector3{pane->roll, pane->pitch, pane->heading}), (ShortVector3{1, 2, 3}));
  w16::testing::Pump();
  const w16::testing::Image image = w16::testing::ReadWindow(pane->childWindow);
  EXPECT_EQ(image.RgbAt(0, 0), w16::RGB(0, 0, 0));
  EXPECT_EQ(image.RgbAt(79, 82), w16::RGB(0, 0, 0));
  EXPECT_EQ(image.RgbAt(40, 40), PixelOf({0xBAE1, 0xBAE1, 0xBAE1}));
  WindowDestroy(window);
}

}  // namespace
}  // namespace qc::testing
