// The drawing pane's own drawing: the ruler and guide lines over the
// background, the window told after each redraw; and the pane written as a
// picture: the snapshot settings' frame size, through the installed picture
// writer, and nothing for other kinds or without a writer.
#include "drawing_view_fixture.h"
#include "editing/ruler.h"
#include "framework/stream.h"
#include "model/records/ruler_marker.h"
#include "settings/bmp_reader.h"
#include "settings/snapshot_writer.h"
#include "walk_window/walk_navigation_pane.h"

namespace qc::test {
namespace {

// SnapshotDrawingView writes a picture for this kind; the snapshot test uses kind 3 as one that
// leaves the stream empty.
constexpr std::int16_t kSnapshotBitmap = 10;

TEST_F(DrawingViewTest, ACursorLineIsDrawnAcrossThePaneAndAnInvertedOneTakenAwayAgain) {
  // The redraw comes first, so that the clean picture holds the finished pane and each later
  // difference is due to a cursor line alone.
  PaneRedraw(*view, kDrawFirst);
  const w16::testing::Image clean = Pixels();
  const auto at = [](const w16::testing::Image& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y * image.width + x)];
  };
  // Style 0 inverts, so the same call made twice must restore every pixel read. The line is
  // checked at both ends of column 70, and column 71 shows that it is not wider than asked.
  DrawCursorLine(*view, 70, kCursorLineVertical, 0);
  const w16::testing::Image inverted = Pixels();
  EXPECT_NE(at(inverted, 70, 10), at(clean, 70, 10));
  EXPECT_NE(at(inverted, 70, 190), at(clean, 70, 190));
  EXPECT_EQ(at(inverted, 71, 10), at(clean, 71, 10));
  DrawCursorLine(*view, 70, kCursorLineVertical, 0);
  EXPECT_EQ(Pixels().pixels, clean.pixels);
  // Styles beyond 4 draw nothing; style 1 draws the line itself, across.
  DrawCursorLine(*view, 30, 2, kCursorLineLastStyle + 1);
  EXPECT_EQ(Pixels().pixels, clean.pixels);
  view->guideColor = {0xFFFF, 0, 0};
  DrawCursorLine(*view, 30, 2, kCursorLineDrawn);
  const w16::testing::Image drawn = Pixels();
  EXPECT_NE(at(drawn, 250, 30), at(clean, 250, 30));
  // A line of this style is not taken away by drawing it again, unlike the inverted one: the
  // second call must leave the picture as it was.
  DrawCursorLine(*view, 30, 2, kCursorLineDrawn);
  EXPECT_EQ(Pixels().pixels, drawn.pixels);
}

TEST_F(DrawingViewTest, RulerAndGuideLinesAreDrawnByTheDisplayFlags) {
  DynamicArray entriesH(0, sizeof(RulerEntry), 4), entriesV(0, sizeof(RulerEntry), 4);
  // The entries differ in their first field as well as in position, so a missing line at 60 shows
  // that the field was looked at.
  for (const RulerEntry& e : {RulerEntry{0, 0, 50, 0}, RulerEntry{1, 0, 60, 0}}) ASSERT_GE(entriesH.ArrayAppend(&e), 0);
  const RulerEntry across{0, 0, 40, 0};
  ASSERT_GE(entriesV.ArrayAppend(&across), 0);
  RulerMarker guide;
  // Positions carry 16 fraction bits: 120 << 16 is 7864320, which the fixture's zoom of 1.0 puts
  // at pixel column 120.
  guide.position = 120 << 16;
  RulerMarkerHandle handle{&guide};
  RulerMarkerHandle* handlePointer = &handle;
  DynamicArray guides(0, sizeof(RulerMarkerHandle*), 4);
  ASSERT_GE(guides.ArrayAppend(&handlePointer), 0);
  view->rulerEntriesH = &entriesH;
  view->rulerEntriesV = &entriesV;
  view->guidesV = &guides;
  // Each call reads the pane afresh, so the answer follows the latest redraw. Pixel (7, 7) serves
  // as the paper colour and must stay off every line, here columns 50 and 120 and row 40.
  const auto inked = [this](int x, int y) {
    const w16::testing::Image image = Pixels();
    return image.pixels[static_cast<std::size_t>(y * image.width + x)] != image.pixels[static_cast<std::size_t>(7 * image.width + 7)];
  };
  const int drawn = owner.drawn;
  view->displayFlags = kShowRulerLines | kShowGuideLines;
  PaneRedraw(*view, kDrawFirst);
  EXPECT_GT(owner.drawn, drawn);
  EXPECT_TRUE(inked(50, 100));   // a ruler entry of kind 0
  EXPECT_FALSE(inked(60, 100));  // one of another kind
  EXPECT_TRUE(inked(10, 40));    // the vertical ruler's entry across
  EXPECT_TRUE(inked(120, 150));  // the guide
  view->displayFlags = 0;
  PaneRedraw(*view, kDrawFirst);
  EXPECT_FALSE(inked(50, 100));
  EXPECT_FALSE(inked(120, 150));
  // The arrays are locals that end with this body, while the view lives until TearDown destroys
  // the window; the pointers must be cleared before that.
  view->rulerEntriesH = view->rulerEntriesV = view->guidesV = nullptr;
}

TEST_F(DrawingViewTest, TheOutlineInProgressIsRedrawnWithThePivotGlyph) {
  owner.tool = kToolOutline;
  // Two clicks without a move between them keep two points, so the segment runs along row 100 from
  // 100 to 200 and passes the pixel checked at 150.
  Click(kToolOutline, {100, 100});
  Click(kToolOutline, {200, 100});
  view->trackingFlags |= kPivotShown;
  view->tracking[kPointPivot] = {150, 200};
  PaneRedraw(*view, kDrawFirst);
  const w16::testing::Image image = Pixels();
  const auto at = [&image](int x, int y) { return image.pixels[static_cast<std::size_t>(y * image.width + x)]; };
  const auto paper = at(7, 7);
  EXPECT_NE(at(150, 100), paper);  // the kept segment
  bool glyph = false;
  // The search covers 16 by 16 pixels around the pivot, columns 143 to 158 and rows 195 to 210.
  // The segment on row 100 lies outside it and cannot pass for the glyph.
  for (int y = 195; y < 211; ++y)
    for (int x = 143; x < 159; ++x) glyph = glyph || at(x, y) != paper;
  EXPECT_TRUE(glyph);
  ClearDrawingFeedback(*view);
  EXPECT_EQ(view->dragMode, kDragIdle);
  EXPECT_EQ(view->outlineScreenPoints->ArrayCount(), 0);
}

TEST_F(DrawingViewTest, ABitmapSnapshotHasTheFrameSizeOfTheSettings) {
  ExportSettingsRecord& settings = *owner.preferences.snapshot;
  settings.sizePreset = kSizeCustom;
  // The frame differs from the 400 by 300 pane, so the size read back can only come from the
  // settings.
  settings.customFrame = {0, 0, 64, 48};
  settings.colorDepth = 8;
  SetSnapshotImageWriter(&WriteBmpSnapshot);
  Stream target(kStreamWrite);
  ASSERT_EQ(SnapshotDrawingView(*view, target, kSnapshotBitmap), 0);
  // The stream was opened for writing; it must be switched to reading and rewound before the
  // reader can find the picture's start.
  ASSERT_EQ(target.StreamSetMode(kStreamRead), 0);
  ASSERT_EQ(target.StreamSeek(0), 0);
  BmpReader reader;
  ASSERT_EQ(InitBmpReader(reader, &target), 0);
  ASSERT_EQ(BmpReaderRead(reader, 0), 0);
  ASSERT_NE(GetReaderImage(reader), nullptr);
  EXPECT_EQ(GetReaderImage(reader)->bounds, (ScreenRect{0, 0, 64, 48}));

  Stream other(kStreamWrite);
  EXPECT_EQ(SnapshotDrawingView(*view, other, 3), 0);
  EXPECT_EQ(other.StreamPosition(), 0);
  settings.customFrame = {0, 0, 0, 0};
  EXPECT_EQ(SnapshotDrawingView(*view, other, kSnapshotBitmap), -1);
  // A usable frame is put back, so that the next refusal can only come from the missing writer.
  settings.customFrame = {0, 0, 64, 48};
  SetSnapshotImageWriter(nullptr);
  EXPECT_EQ(SnapshotDrawingView(*view, other, kSnapshotBitmap), -1);
  EXPECT_EQ(other.StreamPosition(), 0);
}

}  // namespace
}  // namespace qc::test
