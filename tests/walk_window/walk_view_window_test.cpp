// The walk window as its document opens it: the observer it is given, the
// messages of its panes, the document's broadcast, the preferences it
// applies to the observer, its record modes and its title.
#include "walk_window/walk_view_window.h"

#include <gtest/gtest.h>

#include <array>

#include "../documents/document_fixture.h"
#include "walk_window/color_swatch_pane.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_record_buttons.h"
#include "framework/pop_up_item_list.h"
#include "model/records/preference_set.h"
#include "render/path_observer.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

namespace script = w16::testing;
using test::F;

// Opens a walk window through its document and checks the traffic between the two in both
// directions. Messages given to the window must reach the document's modified mark, the model
// root's colours or the record buttons, while preference records, broadcasts and scaling on the
// document's side must reach the window's pane and observer. The tests write the document's
// records in place, and the new values count only once they are applied or broadcast. The maker
// has to be installed before the window is opened, and the document is dropped before the maker is
// removed.
class WalkViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWalkWindowMaker(&MakeWalkViewWindow);
    document_ = test::NewDocument();
    document_->OpenWindow(ScreenRect{0, 0, 640, 300}, 0, FixedOne, nullptr, kKindWalkView);
    walk_ = dynamic_cast<WalkViewWindow*>(FindViewByKind(*document_, kKindWalkView));
    ASSERT_NE(walk_, nullptr);
  }
  void TearDown() override {
    document_.reset();
    SetWalkWindowMaker(nullptr);
  }

  PathObserver& Observer() { return *document_->walkObserver; }
  PreferenceSet& Preferences() { return *document_->preferences; }

  script::Session session_;
  test::DocumentPtr document_;
  WalkViewWindow* walk_ = nullptr;
};

TEST_F(WalkViewWindowTest, OpensOnceStoppedWithTheDocumentsObserverAndItsOwnTitle) {
  // SetUp has already opened one. A second request for the same kind must add no window, so the
  // count stays 1 and the lookup still finds the first.
  document_->OpenWindow(ScreenRect{0, 0, 640, 300}, 0, FixedOne, nullptr, kKindWalkView);
  EXPECT_EQ(ArrayCountOf(document_->windows), 1);
  EXPECT_EQ(FindViewByKind(*document_, kKindWalkView), walk_);
  EXPECT_EQ(walk_->observer, document_->walkObserver);
  EXPECT_EQ(WalkViewDocument(*walk_), document_.get());
  EXPECT_EQ(WalkRecordMode(*walk_), kWalkStopped);
  ASSERT_NE(walk_->walkPane, nullptr);
  EXPECT_EQ(walk_->walkPane->walkWindow, walk_) << "the pane is made for the observer it was given";
  EXPECT_EQ(walk_->walkPane->observer, document_->walkObserver);
  EXPECT_STREQ(walk_->title, "Walk View");
  document_->SetTitle("Rooms.CRV");
  EXPECT_STREQ(walk_->title, "Walk View") << "the document's title is not the walk window's";
}

TEST_F(WalkViewWindowTest, MessagesOfItsPanesReachTheDocumentAndOnlyAMoveMarksItModified) {
  // Kind and code must both match: the observer-moved code under kind 7 or 2 leaves the document
  // unmarked, and so do other codes under the view kind.
  const struct {
    std::int16_t kind, code;
    std::int16_t modified;
  } cases[] = {
      {kNotifyView, kCodeObserverMoved, 1},
      {kNotifyView, 1017, 0},
      {kNotifyView, 1014, 0},
      {7, kCodeObserverMoved, 0},
      {7, 1020, 0},
      {2, kCodeObserverMoved, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.code);
    // Cleared on every pass, since the first case sets the mark and the later ones would otherwise
    // inherit it.
    document_->SetModified(0);
    walk_->Message(nullptr, c.kind, c.code, 0);
    EXPECT_EQ(DocumentModified(*document_), c.modified);
  }
}

TEST_F(WalkViewWindowTest, RecordingFollowsTheRecordModeAndPlayingAnEmptyPathBeepsAndStops) {
  SetWalkRecordMode(*walk_, kWalkRecording);
  EXPECT_EQ(WalkRecordMode(*walk_), kWalkRecording);
  EXPECT_EQ(Observer().recording, 1);
  // Each move adds one point while the observer records, so two moves leave two points in the
  // path.
  Observer().MoveObserver(4, 0, 0, 0, 0, 0);
  Observer().MoveObserver(4, 0, 0, 0, 0, 0);
  EXPECT_EQ(Observer().points->ArrayCount(), 2);
  SetWalkRecordMode(*walk_, kWalkStopped);
  EXPECT_EQ(Observer().recording, 0);
  EXPECT_EQ(Observer().points->ArrayCount(), 2) << "stopping keeps the path";
  // The path is emptied when recording starts, not when it stops. Starting and stopping again
  // without a move therefore leaves the empty path that the playing check below needs.
  SetWalkRecordMode(*walk_, kWalkRecording);
  EXPECT_EQ(Observer().points->ArrayCount(), 0) << "recording again starts a new path";
  SetWalkRecordMode(*walk_, kWalkStopped);

  const int beeps = script::Beeps();
  SetWalkRecordMode(*walk_, kWalkPlaying);
  EXPECT_EQ(script::Beeps(), beeps + 1);
  // The playing mode does not stay when there is nothing to play; the window is back at stopped as
  // soon as the call returns.
  EXPECT_EQ(WalkRecordMode(*walk_), kWalkStopped);
  ASSERT_NE(walk_->recordButtons, nullptr);
  for (std::int32_t i = 0; i < walk_->recordButtons->ArrayCount(); ++i)
    EXPECT_EQ(ItemListRecord(*walk_->recordButtons, i)->state,
              RecordButtonMode(*walk_->recordButtons, i) == kWalkStopped ? 1 : 0)
        << "only Stop is pressed";
}

TEST_F(WalkViewWindowTest, TheRenderRecordGivesTheObserversOptionWordBitByBit) {
  // From a record that sets no bit, each field sets the bits it stands for.
  const struct {
    const char* field;
    // The texture bit of the drawing field works in reverse: it switches textures off. A row that
    // expects no texture option must therefore set it, and the "textures" row gets its option from
    // a drawing field of 0.
    std::int32_t drawing, shading, openings;
    std::uint8_t blackFrames, blended, dithering;
    // The last row's 0x17FF has twelve bits set, as many as there are single-option rows above it;
    // bit 0x0800 stays clear.
    std::uint16_t word;
  } cases[] = {
      {"none", kDrawingNoTextures, 0, 0, 0, 0, 0, 0},
      {"see in", kDrawingNoTextures, 0, kSeeIn, 0, 0, 0, kOptionSeeIn},
      {"see out", kDrawingNoTextures, 0, kSeeOut, 0, 0, 0, kOptionSeeOut},
      {"see through", kDrawingNoTextures, 0, kSeeThrough, 0, 0, 0, kOptionSeeThrough},
      {"frame", kDrawingNoTextures | kDrawingFrame, 0, 0, 0, 0, 0, kOptionFrame},
      {"fill", kDrawingNoTextures | kDrawingFill, 0, 0, 0, 0, 0, kOptionFill},
      {"shaded", kDrawingNoTextures, kShadeShaded, 0, 0, 0, 0, kOptionShaded},
      {"unshaded", kDrawingNoTextures, kShadeUnshaded, 0, 0, 0, 0, kOptionUnshaded},
      {"white", kDrawingNoTextures, kShadeWhite, 0, 0, 0, 0, kOptionWhite},
      {"black frames", kDrawingNoTextures, 0, 0, 1, 0, 0, kOptionBlackFrames},
      {"blended", kDrawingNoTextures, 0, 0, 0, 1, 0, kOptionBlendedTranslucency},
      {"dithering", kDrawingNoTextures, 0, 0, 0, 0, 1, kOptionDithering},
      {"textures", 0, 0, 0, 0, 0, 0, kOptionTextures},
      {"everything", kDrawingFill | kDrawingFrame, 7, 7, 1, 1, 1, 0x17FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    RenderPrefs& render = *Preferences().rendering;
    // Every field is written on each pass, so no row keeps a value from the one before.
    render.drawing = c.drawing;
    render.shading = c.shading;
    render.openings = c.openings;
    render.blackFrames = c.blackFrames;
    render.blendedTranslucency = c.blended;
    render.dithering = c.dithering;
    render.printWithoutFill = 1;  // only printing reads it
    ApplyRenderPrefsToWalkView(*walk_);
    // The mask takes in the whole word, so an extra bit fails the row just as a missing one does.
    EXPECT_EQ(GetObserverOptions(Observer(), 0xFFFF), c.word);
  }
}

TEST_F(WalkViewWindowTest, AChangeOfAidsAppliesOnlyChangedRecordsAndASetUpAppliesThemAll) {
  const std::uint16_t before = GetObserverOptions(Observer(), 0xFFFF);
  // The new drawing value drops the fill, so the later comparisons tell an applied record from one
  // passed over only if the fill is on now.
  ASSERT_NE(before & kOptionFill, 0) << "the defaults fill";
  // Both records hold new values; only the lens is marked changed.
  Preferences().rendering->drawing = kDrawingFrame;
  Preferences().navigation->focalLength = 50;
  SetPreferenceState(*Preferences().navigation, kPreferenceChanged);
  // The drawing value has changed but its record is not marked so, and the broadcast below must
  // pass it over: the focal length becomes 50 while the option word stays as it was.
  SetPreferenceState(*Preferences().rendering, kPreferenceDefaults);
  document_->Message(nullptr, 7, 1014, 0);
  EXPECT_EQ(Observer().focalLength, 50);
  EXPECT_EQ(GetObserverOptions(Observer(), 0xFFFF), before);

  // A model set-up applies the records whatever their state, so the drawing value passed over
  // before now arrives.
  document_->Message(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  // Fill goes and frame comes. The other bits stay, textures among them, because the new drawing
  // value leaves out the bit that turns textures off.
  EXPECT_EQ(GetObserverOptions(Observer(), 0xFFFF), (before & ~(kOptionFrame | kOptionFill)) | kOptionFrame);
}

TEST_F(WalkViewWindowTest, TheNavigationRecordGivesThePaneItsAidsCollisionsAndAspectFrame) {
  const struct {
    std::uint32_t flags;
    // With shown at 0 the record still holds 4:3, yet the pane gets 0 and 0: the sides count only
    // while the frame is shown.
    std::int16_t shown, width, height;
    // The pane's bits are not the record's: flags of 0x0F come out as 0x807, so the word has to be
    // translated and cannot be copied.
    std::uint16_t options;
    std::int16_t aspectWidth, aspectHeight;
  } cases[] = {
      {0, 0, 4, 3, 0, 0, 0},
      {kNavButtonDown, 0, 4, 3, kWalkButtonDown, 0, 0},
      {kNavCrossHair, 0, 4, 3, kWalkCrossHair, 0, 0},
      {kNavVelocityGrid, 0, 4, 3, kWalkVelocityGrid, 0, 0},
      {kNavCollisions, 0, 4, 3, kWalkCollisions, 0, 0},
      {0x0F, 1, 133, 100, 0x807, 133, 100},
      // A side below 1 stands for no frame at all.
      {0, 1, 0, 100, 0, 0, 0},
      {0, 1, 133, -100, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.width << ":" << c.height);
    NavigationPrefs& navigation = *Preferences().navigation;
    navigation.flags = c.flags;
    navigation.aspectFrameShown = c.shown;
    navigation.aspectWidth = c.width;
    navigation.aspectHeight = c.height;
    walk_->ApplyPreferences(&Preferences(), 1);
    EXPECT_EQ(WalkPaneOption(*walk_->walkPane, 0xFFFF), c.options);
    EXPECT_EQ(walk_->walkPane->aspectWidth, c.aspectWidth);
    EXPECT_EQ(walk_->walkPane->aspectHeight, c.aspectHeight);
  }
}

TEST_F(WalkViewWindowTest, TheSwatchColourBecomesTheModelRootsOnBothSides) {
  // The activation makes the model root the window's subject. It comes before the colour message,
  // and the test stops at the next line if the subject is another one.
  walk_->ChangeState(kStateActivatedOtherKind);
  ASSERT_EQ(walk_->subject, document_->modelRoot);
  ASSERT_NE(walk_->swatchPane, nullptr);
  // The colour is set and the message sent by hand, in place of a pick in the swatch, so no colour
  // picker has to open.
  walk_->swatchPane->color = RGBColor{0x1200, 0x3400, 0x5600};
  document_->SetModified(0);
  walk_->Message(walk_->swatchPane, kSwatchMessageKind, kCodeApplySwatchColor, 0);
  EXPECT_EQ(document_->modelRoot->outsideColor, (RGBColor{0x1200, 0x3400, 0x5600}));
  EXPECT_EQ(document_->modelRoot->insideColor, (RGBColor{0x1200, 0x3400, 0x5600}));
  EXPECT_EQ(DocumentModified(*document_), 1);
}

TEST_F(WalkViewWindowTest, PlacingTheObserverRoundsHalvesUpAndKeepsWithin16Bits) {
  const struct {
    Fixed value;
    // A half is added and the result rounded down: -0.5 becomes 0, while -1.75 becomes -1.25 and
    // then -2.
    std::int16_t position;
    // The angle is the low eight bits of the rounded number: -2 gives 254, 32767 gives 255 and
    // -32768 gives 0.
    std::int16_t angle;  // modulo 256
  } cases[] = {
      {F(10.25), 10, 10},
      {F(10.5), 11, 11},
      {F(-0.5), 0, 0},
      {F(-1.75), -2, 254},
      {0x7FFF8000, 32767, 255},  // 32767.5 does not wrap to -32768
      {static_cast<Fixed>(0x80000000), -32768, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The same value goes into all three coordinates and all three angles, so one case checks six
    // members of the observer.
    PlaceWalkObserver(*walk_, FixedVector3{c.value, c.value, c.value}, FixedVector3{c.value, c.value, c.value});
    EXPECT_EQ((std::array<int, 3>{Observer().x, Observer().y, Observer().z}),
              (std::array<int, 3>{c.position, c.position, c.position}));
    EXPECT_EQ((std::array<int, 3>{Observer().roll, Observer().pitch, Observer().heading}),
              (std::array<int, 3>{c.angle, c.angle, c.angle}));
  }
}

// Scaling the model places the document's observer and the one each walk
// window was given, here one of its own.
TEST_F(WalkViewWindowTest, ScalingPlacesTheObserverOfEveryWalkWindow) {
  // With an observer of its own the window no longer shares the document's, so scaling has two
  // separate observers to place.
  auto* own = new PathObserver;
  ASSERT_EQ(own->InitObserver(document_->rootHolder), 0);
  walk_->SetWalkObserver(own);
  DocumentCameraMove(*document_, {F(100), F(-200), F(30)}, {0, 0, F(64)});
  EXPECT_EQ(document_->ScaleBy(2.0), 0);
  for (const PathObserver* observer : {&Observer(), own}) {
    // Doubling turns 100, -200, 30 into 200, -400, 60. The heading of 64, a quarter turn, stays,
    // since scaling moves the observer without turning it.
    EXPECT_EQ((std::array<int, 3>{observer->x, observer->y, observer->z}), (std::array<int, 3>{200, -400, 60}));
    EXPECT_EQ(observer->heading, 64);
  }
  // The window takes the document's observer back before its own is cleaned up, so it is never
  // left pointing at a cleaned-up one.
  walk_->SetWalkObserver(&Observer());
  own->CleanupObserver();
}

TEST_F(WalkViewWindowTest, SnapshotsGoToTheNavigationPaneOrWriteNothing) {
  Stream target(kStreamWrite);
  for (const std::int16_t format : {4, 5, 12, 14}) EXPECT_EQ(walk_->Snapshot(target, format), 0) << format;
  // These numbers are refused with -1, whereas a format the pane merely leaves out, checked next,
  // answers 0. A result of 0 therefore does not mean that something was written.
  for (const std::int16_t format : {0, 1, 9, 99}) EXPECT_EQ(walk_->Snapshot(target, format), -1) << format;
  // The pane writes nothing for the formats it leaves out.
  for (const std::int16_t format : {3, 8, 11, 13}) EXPECT_EQ(walk_->Snapshot(target, format), 0) << format;
  ExportSettingsRecord& settings = *Preferences().snapshot;
  settings.sizePreset = kSizeCustom;
  // The custom preset takes its size from this frame, and an emptied one has none, so the export
  // has to fail.
  settings.customFrame = {};
  EXPECT_EQ(walk_->Snapshot(target, kExportBmp), -1) << "a frame of no size";
  // Checked once at the end, this covers all the calls above: neither the accepted formats nor the
  // refused ones moved the stream.
  EXPECT_EQ(target.StreamPosition(), 0);
}

}  // namespace
}  // namespace qc
