#include "geometry/orientation_matrix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numbers>

namespace qc {
namespace {

using Elements = std::int16_t[3][3];

bool SameElements(const OrientationMatrix& m, const Elements& e) { return std::memcmp(m.m, e, sizeof(Elements)) == 0; }

void ExpectElements(const OrientationMatrix& m, const Elements& e) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(m.m[i][j], e[i][j]) << "m" << i << j;
  }
}

OrientationMatrix Identity() {
  OrientationMatrix m;
  OrientationIdentity(m);
  return m;
}

TEST(OrientationMatrix, IdentityAndItsAngles) {
  const OrientationMatrix m = Identity();
  const Elements identity = {{0x4000, 0, 0}, {0, 0x4000, 0}, {0, 0, 0x4000}};
  ExpectElements(m, identity);
  EXPECT_EQ(OrientationGetFlags(m), 7);
  double a = 1, b = 1, c = 1;
  OrientationToAngles(m, a, b, c);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
}

TEST(OrientationMatrix, AnglesThereAndBack) {
  OrientationMatrix m = Identity();
  OrientationFromAngles(m, 1.9175, 0.7670, 3.8350);
  double a, b, c;
  OrientationToAngles(m, a, b, c);
  EXPECT_NEAR(a, 1.9175, 2e-4);
  EXPECT_NEAR(b, 0.7670, 2e-4);
  EXPECT_NEAR(c, 3.8350, 2e-4);

  // A quarter turn of b: the first angle is 0 and the third comes from row 1.
  OrientationFromAngles(m, 0, std::numbers::pi / 2, 0);
  EXPECT_EQ(m.m[0][2], -16384);
  OrientationToAngles(m, a, b, c);
  EXPECT_EQ(a, 0);
  EXPECT_DOUBLE_EQ(b, std::numbers::pi / 2);
  EXPECT_EQ(c, 0);

  // Negative angles come back raised by a full turn.
  OrientationFromAngles(m, -0.5, -0.25, -1.0);
  OrientationToAngles(m, a, b, c);
  EXPECT_NEAR(a, 2 * std::numbers::pi - 0.5, 2e-4);
  EXPECT_NEAR(b, 2 * std::numbers::pi - 0.25, 2e-4);
  EXPECT_NEAR(c, 2 * std::numbers::pi - 1.0, 2e-4);
}

TEST(OrientationMatrix, ColumnPairTurns) {
  struct Case {
    const char* name;
    void (*turn)(OrientationMatrix&, std::int16_t);
    std::int16_t angle;
    Elements rows;  // rows 0 and 1 after the turn; row 2 is left alone
  };
  const Case cases[] = {
      // No turn still shrinks the pair by 127/128.
      {"XZ by 0", OrientationTurnXZ, 0, {{16256, 0, 0}, {0, 16384, 0}, {0, 0, 16384}}},
      {"XZ quarter", OrientationTurnXZ, 0x1000, {{0, 0, -16256}, {0, 16384, 0}, {0, 0, 16384}}},
      {"XZ negative quarter", OrientationTurnXZ, -0x3000, {{0, 0, -16256}, {0, 16384, 0}, {0, 0, 16384}}},
      // XY runs the other way; its quarter turn meets the table's -128, which
      // does not shrink.
      {"XY quarter", OrientationTurnXY, 0x1000, {{0, 16384, 0}, {-16384, 0, 0}, {0, 0, 16384}}},
      {"XY negative quarter", OrientationTurnXY, -0x1000, {{0, -16256, 0}, {16256, 0, 0}, {0, 0, 16384}}},
      {"YZ quarter", OrientationTurnYZ, 0x1000, {{16384, 0, 0}, {0, 0, 16384}, {0, 0, 16384}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OrientationMatrix m = Identity();
    c.turn(m, c.angle);
    ExpectElements(m, c.rows);
  }
}

TEST(OrientationMatrix, TurnsRespectTheirFlags) {
  const struct {
    void (*turn)(OrientationMatrix&, std::int16_t);
    std::uint8_t flag;
  } turns[] = {{OrientationTurnXY, kOrientationAllowXY}, {OrientationTurnXZ, kOrientationAllowXZ},
               {OrientationTurnYZ, kOrientationAllowYZ}};
  for (const auto& t : turns) {
    OrientationMatrix m = Identity();
    OrientationSetFlags(m, static_cast<std::uint8_t>(7 & ~t.flag));
    const OrientationMatrix before = m;
    t.turn(m, 0x0800);
    EXPECT_TRUE(SameElements(m, before.m)) << int{t.flag};
    OrientationSetFlags(m, t.flag);
    t.turn(m, 0x0800);
    EXPECT_FALSE(SameElements(m, before.m)) << int{t.flag};
  }
}

TEST(OrientationMatrix, OrthonormalizeRepairsRows) {
  struct Case {
    const char* name;
    Elements in;
    Elements out;
  };
  const Case cases[] = {
      {"shrunk identity", {{16256, 0, 0}, {0, 16256, 0}, {0, 0, 0}}, {{16384, 0, 0}, {0, 16384, 0}, {0, 0, 16384}}},
      {"zero first row", {{0, 0, 0}, {0, 16384, 0}, {5, 5, 5}}, {{16384, 0, 0}, {0, 16384, 0}, {0, 0, 16384}}},
      // Row 1 along row 0: nothing is left of it after the projection.
      {"parallel rows", {{100, 0, 0}, {300, 0, 0}, {0, 0, 0}}, {{16384, 0, 0}, {16384, 0, 0}, {0, 0, 0}}},
      // Row 1 leaning toward row 0 is straightened; row 2 follows.
      {"leaning row", {{0, 0, 8192}, {8192, 0, 8192}, {0, 0, 0}}, {{0, 0, 16384}, {16384, 0, 0}, {0, 16384, 0}}},
      // Elements far beyond 1.0 set from outside still normalise.
      {"large elements", {{32767, 32767, 32767}, {-32768, 32767, 0}, {0, 0, 0}},
       {{9459, 9459, 9459}, {-11585, 11585, 0}, {-6688, -6688, 13376}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OrientationMatrix m = Identity();
    OrientationSetMatrix(m, c.in);
    Orthonormalize(m);
    ExpectElements(m, c.out);
  }
}

TEST(OrientationMatrix, TrackballAtTheCentreTurnsInTheScreenPlaneOnly) {
  OrientationMatrix m = Identity();
  // DX = 1638, A = 400: a turn of -400 (seven 1/256 steps back) in XY; the
  // other two turns only shrink, and Orthonormalize restores the length.
  OrientationTrackball(m, 0, 0, 10, 0, 100);
  const Elements expected = {{16139, 2818, 0}, {-2818, 16139, 0}, {0, 0, 16383}};
  ExpectElements(m, expected);
}

TEST(OrientationMatrix, TrackballFarFromTheCentre) {
  OrientationMatrix m = Identity();
  OrientationFromAngles(m, 0.3, 0.2, 0.1);
  Orthonormalize(m);
  const OrientationMatrix start = m;

  // Beyond twice the radius nothing happens at all.
  OrientationTrackball(m, 201, 0, 5, 5, 100);
  EXPECT_TRUE(SameElements(m, start.m));
  OrientationTrackball(m, 0, -201, 5, 5, 100);
  EXPECT_TRUE(SameElements(m, start.m));

  // Between the radius and twice the radius only the roll turns: from the
  // identity that leaves the XY and YZ pairs at rest.
  OrientationMatrix rolled = Identity();
  OrientationTrackball(rolled, 150, 0, 0, 20, 100);
  EXPECT_EQ(rolled.m[0][1], 0);
  EXPECT_EQ(rolled.m[1][0], 0);
  EXPECT_EQ(rolled.m[1][2], 0);
  EXPECT_NE(rolled.m[0][2], 0);
}

TEST(OrientationMatrix, TrackballIgnoresABallWithoutRadius) {
  for (const std::int16_t r : {0, -5}) {
    OrientationMatrix m = Identity();
    m.m[0][0] = 1234;  // not orthonormal: even the clean-up must not run
    const OrientationMatrix before = m;
    OrientationTrackball(m, 0, 0, 10, 10, r);
    EXPECT_TRUE(SameElements(m, before.m)) << r;
  }
}

TEST(OrientationMatrix, FrozenFlagsLeaveOnlyTheCleanUp) {
  OrientationMatrix m = Identity();
  OrientationFromAngles(m, 0.3, 0.2, 0.1);
  OrientationSetFlags(m, 0);
  OrientationMatrix cleaned = m;
  Orthonormalize(cleaned);
  OrientationTrackball(m, 10, 20, 30, -15, 100);
  EXPECT_TRUE(SameElements(m, cleaned.m));
  EXPECT_EQ(OrientationGetFlags(m), 0);
}

TEST(OrientationMatrix, ElementsCopyOutAndInUnchanged) {
  OrientationMatrix m = Identity();
  const Elements in = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  OrientationSetMatrix(m, in);
  Elements out = {};
  OrientationGetMatrix(m, out);
  EXPECT_EQ(std::memcmp(in, out, sizeof(Elements)), 0);
  EXPECT_EQ(OrientationGetFlags(m), 7);
}

}  // namespace
}  // namespace qc
