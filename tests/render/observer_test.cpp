/*
 * Drives an observer through its public calls and checks its fields: the start state, options,
 * moves, angles, the lens tables and the space that holds it. Apart from the pure CeilSqrt test,
 * each test works on an ObservedModel of its own, and many read the model's serial number before
 * and after a call to see whether it counted as a change. The lens tests set a focal length and
 * then a view size, since the perspective terms depend on both. The Collisions fixture adds a room
 * with a closet and a session that records sounds, so that a blocked move shows both in the
 * position and in the sound count.
 */
#include "render/observer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../model/model_builders.h"
#include "framework/alert_sound.h"
#include "framework/typed_array.h"
#include "geometry/sine_tables.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "observer_fixture.h"
#include "render/region.h"
#include "w16/resource_table.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

using test::F;

TEST(Observer, StartsAtTheOriginOnTheModelRoot) {
  test::ObservedModel m;
  const Observer& o = *m.observer;
  EXPECT_EQ(o.space, m.Root().renderData);
  EXPECT_EQ(ArrayCountOf(o.spaceList), 0);
  // The largest 16-bit Q15 value stands for a cosine of 1, because 32768 does not fit; moves along
  // this axis therefore fall a hair short.
  EXPECT_EQ(o.cosHeading, 32767);
  EXPECT_EQ(o.negSinHeading, 0);
  EXPECT_EQ(o.viewCorners->ArrayCount(), 4);
  ASSERT_NE(o.viewRegion, nullptr);
  EXPECT_EQ(o.viewRegion->bounded, 0);
  // The tables are zero until a lens and a view size are set.
  EXPECT_EQ(o.reciprocalTable1[0], 0u);
  EXPECT_EQ(o.reciprocalTable4[127], 0);
}

TEST(Observer, OptionsMapToFlagsAndTheDrawMode) {
  test::ObservedModel m;
  Observer& o = *m.observer;
  SetObserverOptions(o, kOptionFill | kOptionFrame | kOptionDithering | kOptionCollectExtents | kOptionTextures);
  // Four of the five options become draw mode bits; the fifth, textures, has a field of its own.
  EXPECT_EQ(o.drawMode, kDrawModeFill | kDrawModeFrame | kDrawModeDither | kDrawModeCollectExtents);
  EXPECT_EQ(o.textures, 1);
  EXPECT_EQ(o.seeIn, 0);
  EXPECT_EQ(GetObserverOptions(o, 0xFFFF),
            kOptionFill | kOptionFrame | kOptionDithering | kOptionCollectExtents | kOptionTextures);
  // The second argument is a mask: seeIn was asked for but is not set, so only the fill bit comes
  // back.
  EXPECT_EQ(GetObserverOptions(o, kOptionFill | kOptionSeeIn), kOptionFill);
  // Bits above the thirteen options are dropped.
  SetObserverOptions(o, 0xFFFF);
  EXPECT_EQ(GetObserverOptions(o, 0xFFFF), 0x1FFF);
}

struct MoveCase {
  const char* name;
  ShortVector3 start;
  std::int16_t heading;
  std::int16_t forward, sideways, rise, turnHeading, turnPitch, turnRoll;
  ShortVector3 end;
  std::int16_t endHeading, endPitch;
  // Expected advance of the model's serial: one for a whole move, however many components change,
  // and zero when nothing changes.
  std::uint16_t serialSteps;
};

TEST(Observer, Moves) {
  // Results are rounded down after the Q15 product. At heading 0 a step of 128 gives 128 * 32767 /
  // 32768 = 127.99, hence 127, while at heading 64 the factor is exactly -32768 and the step is
  // the full -128. A step of -1 gives -0.99997, which goes down to -1. Angles count 256 to the
  // turn, so 250 + 10 wraps to 4.
  const MoveCase cases[] = {
      {"forward at heading 0", {0, 0, 0}, 0, 128, 0, 0, 0, 0, 0, {0, 127, 0}, 0, 0, 1},
      {"forward at heading 64", {0, 0, 0}, 64, 128, 0, 0, 0, 0, 0, {-128, 0, 0}, 64, 0, 1},
      {"sideways at heading 0 goes right", {0, 0, 0}, 0, 0, 128, 0, 0, 0, 0, {127, 0, 0}, 0, 0, 1},
      {"backward rounds down", {0, 0, 0}, 0, -1, 0, 0, 0, 0, 0, {0, -1, 0}, 0, 0, 1},
      {"saturates high", {32700, 0, 32700}, 0, 0, 100, 100, 0, 0, 0, {32767, 0, 32767}, 0, 0, 1},
      {"saturates low", {0, -32700, -32700}, 0, -100, 0, -100, 0, 0, 0, {0, -32768, -32768}, 0, 0, 1},
      {"turns wrap", {0, 0, 0}, 250, 0, 0, 0, 10, -3, 0, {0, 0, 0}, 4, 253, 1},
      {"no move", {5, 6, 7}, 9, 0, 0, 0, 0, 0, 0, {5, 6, 7}, 9, 0, 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The model root holds no objects here, so there is nothing to hit and both ways of moving
    // must agree.
    for (bool collide : {false, true}) {
      test::ObservedModel m;
      Observer& o = *m.observer;
      o.SetObserverPosition(c.start.x, c.start.y, c.start.z);
      // The angle setters take roll, pitch and heading in that order, while the move calls take
      // their turns heading first.
      o.SetObserverAngles(0, 0, c.heading);
      const std::uint16_t before = m.Serial();
      if (collide) {
        o.MoveObserverWithCollision(c.forward, c.sideways, c.rise, c.turnHeading, c.turnPitch, c.turnRoll);
      } else {
        o.MoveObserver(c.forward, c.sideways, c.rise, c.turnHeading, c.turnPitch, c.turnRoll);
      }
      EXPECT_EQ((ShortVector3{o.x, o.y, o.z}), c.end);
      EXPECT_EQ(o.heading, c.endHeading);
      EXPECT_EQ(o.pitch, c.endPitch);
      // The cast brings the int difference back to 16 bits, so the count holds even if the serial
      // wraps.
      EXPECT_EQ(static_cast<std::uint16_t>(m.Serial() - before), c.serialSteps);
      // The mask turns a negative angle into a table index: an end heading of 4 reads entry 252.
      EXPECT_EQ(o.negSinHeading, SineTableQ15[(-c.endHeading) & 0xFF]);
    }
  }
}

TEST(Observer, PositionsAndAnglesAdvanceTheSerialOnlyWhenTheyChange) {
  test::ObservedModel m;
  Observer& o = *m.observer;
  std::uint16_t serial = m.Serial();
  o.SetObserverPosition(0, 0, 0);
  o.SetObserverAngles(256, 0, -256);  // 0 modulo 256
  o.LevelObserver();
  EXPECT_EQ(m.Serial(), serial);
  o.SetObserverAngles(1, 2, 3);
  EXPECT_EQ(m.Serial(), ++serial);
  o.LevelObserver();
  EXPECT_EQ(m.Serial(), ++serial);
  EXPECT_EQ(o.pitch, 0);
  EXPECT_EQ(o.roll, 0);
  EXPECT_EQ(o.heading, 3);
  // Halves round up; beyond the 16-bit range the position saturates.
  o.SetObserverPositionFixed(F(1.5), F(-1.5), 0x7FFFFFFF);
  // Adding a half and rounding down turns -1.5 into -1, not -2. The largest fixed value lies just
  // below 32768 and would round up to it, so it is clamped to 32767.
  EXPECT_EQ((ShortVector3{o.x, o.y, o.z}), (ShortVector3{2, -1, 32767}));
}

TEST(Observer, FractionalAnglesGiveExactSines) {
  test::ObservedModel m;
  Observer& o = *m.observer;
  const std::uint16_t serial = m.Serial();
  // A quarter turn and a half of 1/256 turn: sin(-pi/2) and the nearest Q15 cosine.
  SetObserverAnglesFixed(o, 0, F(0.5), F(64));
  EXPECT_EQ(o.heading, 64);
  // The stored angle is the half rounded up to a whole step, but the sine below comes from the
  // unrounded half: a full step would give about -804 rather than -402.
  EXPECT_EQ(o.pitch, 1);
  EXPECT_EQ(o.negSinHeading, -32768);
  EXPECT_EQ(o.cosHeading, 0);
  EXPECT_EQ(o.cosRoll, 32767);  // 32768 is kept below the Q15 limit
  EXPECT_EQ(o.negSinPitch, -402);  // round(-32768 sin(pi / 256))
  EXPECT_NE(m.Serial(), serial);
}

struct LensCase {
  const char* name;
  std::int16_t focal, film, halfWidth, halfHeight;
  std::int16_t k;  // 0: the tables stay as the first lens left them
};

TEST(Observer, LensAndViewSize) {
  const LensCase cases[] = {
      {"the worked lens", 35, 36, 200, 150, 388},
      {"a long lens is capped", 30000, 1, 200, 150, 8191},
      {"a short lens keeps k at least 1", 1, 360, 10, 10, 1},
      {"film 0", 35, 0, 200, 150, 0},
      {"negative film", 35, -5, 200, 150, 0},
      {"focal 0", 0, 36, 200, 150, 0},
      {"no width", 35, 36, 0, 150, 0},
      {"negative height", 35, 36, 200, -1, 0},
  };
  for (const LensCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::ObservedModel m;
    Observer& o = *m.observer;
    // A working lens goes in first, so that a refused value is seen to leave real terms and tables
    // behind, not the zeros of a new observer.
    SetObserverFocalLength(o, 35, 36);
    SetObserverViewSize(o, 200, 150);
    const std::uint32_t oldEntry = o.reciprocalTable1[1000];
    const std::int32_t oldExtent = o.topExtent;
    SetObserverFocalLength(o, c.focal, c.film);
    SetObserverViewSize(o, c.halfWidth, c.halfHeight);
    // In these rows either the lens or the size is bad; the other one repeats what is already set,
    // so nothing may change.
    if (c.k == 0) {
      EXPECT_EQ(o.perspectiveFactor, 388);
      EXPECT_EQ(o.reciprocalTable1[1000], oldEntry);
      EXPECT_EQ(o.topExtent, oldExtent);
    } else {
      EXPECT_EQ(o.perspectiveFactor, c.k);
      // Entry 0 has no divisor to use and holds the undivided k * 65536.
      EXPECT_EQ(o.reciprocalTable1[0], static_cast<std::uint32_t>(c.k) << 16);
      EXPECT_EQ(o.reciprocalTable4[127], static_cast<std::uint16_t>((static_cast<std::uint32_t>(c.k) << 16) / (0x8000 + 256 * 127)));
      // The planes are never narrower than the view.
      EXPECT_GE(o.sideExtent, c.halfWidth);
      EXPECT_GE(o.topExtent, c.halfHeight);
      EXPECT_GT(o.guardNorm, 0);
    }
  }
}

// Each norm is the root, rounded up, of the sum of its two shifts' squared powers of two: for the
// sides 2^16 + 2^16 = 131072 gives 363, for the top 2^16 + 2^18 = 327680 gives 573. An extent is k
// times 2^(A - B), the slope being a power of two wide enough for the view: 150 / 388 needs 1/2,
// hence 194.
TEST(Observer, TheWorkedLensGivesItsTermsAndTables) {
  test::ObservedModel m;
  Observer& o = *m.observer;
  const std::uint16_t serial = m.Serial();
  SetObserverFocalLength(o, 35, 36);
  SetObserverViewSize(o, 200, 150);
  // One step for the lens and one for the view size.
  EXPECT_EQ(m.Serial(), serial + 2);
  EXPECT_EQ(o.perspectiveFactor, 388);
  EXPECT_EQ(o.sideShiftA, 8);
  EXPECT_EQ(o.sideShiftB, 8);
  EXPECT_EQ(o.topShiftA, 8);
  EXPECT_EQ(o.topShiftB, 9);
  EXPECT_EQ(o.guardShiftA, 14);
  EXPECT_EQ(o.guardShiftB, 8);
  EXPECT_EQ(o.sideNorm, 363);
  EXPECT_EQ(o.topNorm, 573);
  EXPECT_EQ(o.guardNorm, 16386);
  EXPECT_EQ(o.sideExtent, 388);
  EXPECT_EQ(o.topExtent, 194);
  // 388 * 65536 / 1000 = 25427.97, rounded down.
  EXPECT_EQ(o.reciprocalTable1[1000], 25427u);
  EXPECT_EQ(PerspectiveReciprocal(o, 1000), 25427u);
  const std::vector<ScreenPoint> corners{{-200, -150}, {200, -150}, {200, 150}, {-200, 150}};
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(ArrayAt<ScreenPoint>(*o.viewCorners, i), corners[i]);
  // The same size again advances nothing and leaves the tables alone.
  o.reciprocalTable1[1000] = 1;
  SetObserverViewSize(o, 200, 150);
  EXPECT_EQ(m.Serial(), serial + 2);
  EXPECT_EQ(o.reciprocalTable1[1000], 1u);
}

TEST(Observer, WideViewsKeepTheirTermsUnwrapped) {
  test::ObservedModel m;
  Observer& o = *m.observer;
  SetObserverFocalLength(o, 1, 36);
  SetObserverViewSize(o, 32767, 32767);  // k = 1820
  EXPECT_EQ(o.perspectiveFactor, 1820);
  EXPECT_EQ(o.sideShiftA, 8 + 5);  // slope 32 >= 32767 / 1820
  // The extent is 58240, beyond a signed 16-bit value, so it must be kept in a wider type.
  EXPECT_EQ(o.sideExtent, 1820 * 32);
  EXPECT_EQ(o.sideNorm, static_cast<std::int32_t>(CeilSqrt((1ull << 26) + (1ull << 16))));
}

// Perfect squares must come out exact and anything above them must round up, even one unit above
// 2^46, which single precision could not tell apart.
TEST(Observer, CeilSqrtIsExact) {
  const std::pair<std::uint64_t, std::uint32_t> cases[] = {
      {0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {131072, 363}, {268500992, 16386}, {1ull << 46, 1u << 23}, {(1ull << 46) + 1, (1u << 23) + 1}};
  for (const auto& [n, root] : cases) EXPECT_EQ(CeilSqrt(n), root) << n;
}

// A room 0..100 x 0..80 x 0..30 holding a closet 40..60 x 20..60 x 0..20.
class Collisions : public testing::Test {
 protected:
  void SetUp() override {
    room_ = test::NewBox(0, 0, 0, 100, 80, 30);
    closet_ = test::NewBox(40, 20, 0, 60, 60, 20);
    EXPECT_EQ(InsertIntoContainer(m_.Root(), *room_), 0);
    EXPECT_EQ(InsertIntoContainer(*room_, *closet_), 0);
    // The collision sound is the program's second sound: a wave of its own
    // here, so that playing it is seen (and a beep for any other kind).
    LoadAlertSounds(w16::HINSTANCE{0xF800});
  }
  // This runs before the members are destroyed, so the sounds are released while the session still
  // exists.
  void TearDown() override { FreeAlertSounds(); }
  // Packs two counts into one number: waves as units, beeps as hundreds. A result of 1 thus means
  // one wave and no beep. The fixture never resets the counts, so they cover the whole test.
  int Sounds() const { return static_cast<int>(w16::testing::PlayedSounds().size()) + 100 * w16::testing::Beeps(); }
  Observer& O() { return *m_.observer; }
  void Place(std::int16_t x, std::int16_t y, std::int16_t z, std::int16_t heading) {
    O().SetObserverPosition(x, y, z);
    O().SetObserverAngles(0, 0, heading);
  }
  ShortVector3 At() { return {O().x, O().y, O().z}; }

  // The options carry only a pointer to the table, which points to the entries, which point into
  // the wave bytes. All three are static so that they outlive the session that reads them.
  static w16::testing::SessionOptions SoundOptions() {
    static const std::vector<w16::BYTE> wave = [] {
      const char* data = std::getenv("RW_TEST_DATA");
      std::ifstream in(std::string(data ? data : ".") + "/../../resources/alert.wav", std::ios::binary);
      return std::vector<w16::BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    static const w16::ResourceEntry entries[] = {
        {"snd", w16::MAKEINTRESOURCE(129), wave.data(), static_cast<w16::DWORD>(wave.size())}};
    static const w16::ResourceTable table{entries, 1};
    w16::testing::SessionOptions options;
    options.resources = &table;
    return options;
  }

  // Declared before the model so that it is constructed first and destroyed last.
  w16::testing::Session session_{SoundOptions()};
  test::ObservedModel m_;
  ModelObject* room_ = nullptr;
  ModelObject* closet_ = nullptr;
};

TEST_F(Collisions, TheObserverFindsItsSpace) {
  Place(80, 40, 10, 0);
  EXPECT_EQ(O().space, room_->renderData);
  Place(50, 40, 10, 0);
  EXPECT_EQ(O().space, closet_->renderData);
  // On the closet's wall: in the room, with the closet listed.
  Place(60, 40, 10, 0);
  EXPECT_EQ(O().space, room_->renderData);
  ASSERT_EQ(ArrayCountOf(O().spaceList), 1);
  EXPECT_EQ(PointerAt<ObjectRenderData>(O().spaceList, 0), closet_->renderData);
  // An excluded closet is neither entered nor listed.
  SetObjectRenderExcluded(*closet_, 1);
  Place(50, 40, 10, 0);
  EXPECT_EQ(O().space, room_->renderData);
  Place(60, 40, 10, 0);
  EXPECT_EQ(ArrayCountOf(O().spaceList), 0);
  // Outside the room the model root holds it.
  Place(500, 40, 10, 0);
  EXPECT_EQ(O().space, m_.Root().renderData);
}

TEST_F(Collisions, AStepIntoAWallStopsShortAndStillTurns) {
  Place(80, 40, 10, 0);
  O().MoveObserverWithCollision(127, 0, 0, 5, 0, 0);
  EXPECT_EQ(Sounds(), 1);
  EXPECT_EQ(O().space, room_->renderData);
  EXPECT_EQ(ArrayCountOf(O().spaceList), 0);
  EXPECT_EQ(O().x, 80);
  EXPECT_GE(O().y, 40);
  // The test fixes only a range: the stop must lie on the path, short of the room's wall at y =
  // 80.
  EXPECT_LT(O().y, 80);
  EXPECT_EQ(O().heading, 5);
  // Without collisions the same step leaves the room.
  Place(80, 40, 10, 0);
  O().MoveObserver(127, 0, 0, 0, 0, 0);
  // 127 * 32767 / 32768 rounds down to 126, and 40 + 126 = 166.
  EXPECT_EQ(O().y, 166);
  EXPECT_EQ(O().space, m_.Root().renderData);
}

TEST_F(Collisions, AClearOpeningLetsTheObserverIn) {
  SurfaceFeature* door = NewInitializedFeature();
  test::Outline outline{{F(10), F(10)}, {F(10), F(18)}, {F(18), F(18)}, {F(18), F(10)}};
  EXPECT_EQ(MakePolygonFeature(*door, outline.Array(), 0, 0), 0);
  // Opacity 0 makes the feature a clear opening.
  SetFeatureColor(*door, {0, 0, 0}, 0);
  ObjectSurface(*closet_, 4)->AddFeature(*door, kOpeningSide);
  // The bounds start inside out, so the first vertex added replaces them.
  ShortVector3 min{32767, 32767, 32767}, max{-32768, -32768, -32768};
  AddFeatureVertexBounds(*door, min, max, kWorldBounds);
  // Confirms that surface 4 is the closet's wall at x = 60; the path below relies on it.
  ASSERT_EQ(min.x, 60);
  // The middle of the opening, taken from its world bounds, so that the path does not depend on
  // how the outline's coordinates lie on the wall.
  const auto y = static_cast<std::int16_t>((min.y + max.y) / 2), z = static_cast<std::int16_t>((min.z + max.z) / 2);
  ASSERT_GT(y, 20);
  ASSERT_LT(y, 60);
  ASSERT_GT(z, 0);
  ASSERT_LT(z, 20);
  Place(70, y, z, 64);  // facing -x
  O().MoveObserverWithCollision(20, 0, 0, 0, 0, 0);
  EXPECT_EQ(Sounds(), 0);
  EXPECT_EQ(At(), (ShortVector3{50, y, z}));
  EXPECT_EQ(O().space, closet_->renderData);
  // Beside the opening the wall stops it.
  Place(70, 21, 2, 64);
  O().MoveObserverWithCollision(20, 0, 0, 0, 0, 0);
  // Still a total for the test: the move through the opening was silent, so this one sound belongs
  // to the second move.
  EXPECT_EQ(Sounds(), 1);
  EXPECT_EQ(O().space, room_->renderData);
  EXPECT_GT(O().x, 60);
}

TEST_F(Collisions, MovesFromABoundary) {
  // Along the closet's wall, from its corner: the room holds the observer
  // before and after with the closet listed; the ray is tested against the
  // room, which it does not cross, so the move stands.
  Place(60, 20, 10, 0);
  ASSERT_EQ(ArrayCountOf(O().spaceList), 1);
  O().MoveObserverWithCollision(20, 0, 0, 3, 0, 0);
  EXPECT_EQ(Sounds(), 0);
  EXPECT_EQ(At(), (ShortVector3{60, 40, 10}));
  EXPECT_EQ(ArrayCountOf(O().spaceList), 1);
  EXPECT_EQ(O().heading, 3);
  // From the wall into the closet: the wall it stands on stops it, and the
  // bisection gives back the old position.
  Place(60, 40, 10, 64);
  O().MoveObserverWithCollision(10, 0, 0, 0, 0, 0);
  EXPECT_EQ(Sounds(), 1);
  EXPECT_EQ(At(), (ShortVector3{60, 40, 10}));
  EXPECT_EQ(O().space, room_->renderData);
}

}  // namespace
}  // namespace qc
