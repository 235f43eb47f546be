/*
 * Pins how a placement maps points: scale first, then shear, then the turns about Z, X and Y, then
 * translation, with the inverse running back. Cases build a Transform through its setters, which
 * fill the cached sines, cosines and reciprocal scales along with the four triples, and then map
 * points or edit the placement about a centre. General edits are judged by where points land,
 * since one edit may spread over several triples. Results are compared exactly where the Fixed
 * arithmetic has nothing to round, and within a tolerance where sines or a decomposition enter.
 * The plane variants work on the same Transform and must leave its third dimension neutral.
 */
#include "geometry/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "transform_expect.h"

namespace qc {
namespace {

// The cast drops the fraction toward zero, so F(0.1) is 6553 where the product is 6553.6.
// Arguments must lie from -32768 up to but not including 32768; beyond that the product does not
// fit the 32-bit Fixed and the cast is undefined.
constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }
constexpr double kPi = std::numbers::pi;

// Where a V value meets an F value in an exact comparison, the number is whole or a binary
// fraction such as 0.25, for which both conversions give the same Fixed.
FixedVector3 V(double x, double y, double z) { return {FixedFromDouble(x), FixedFromDouble(y), FixedFromDouble(z)}; }

// Compares in doubles, so the tolerance is in whole units and not in Fixed steps: 1e-4 allows
// about 6.5 steps of 1/65536.
void ExpectNear(const FixedVector3& got, const FixedVector3& want, double tolerance) {
  EXPECT_NEAR(FixedToDouble(got.x), FixedToDouble(want.x), tolerance) << "x";
  EXPECT_NEAR(FixedToDouble(got.y), FixedToDouble(want.y), tolerance) << "y";
  EXPECT_NEAR(FixedToDouble(got.z), FixedToDouble(want.z), tolerance) << "z";
}

// Goes through the setters and not the fields, so that the caches agree with the triples. An empty
// {} is a zero triple, which is neutral for translation, rotation and shear but not for scale:
// there the neutral value is OnesVector3, and a zero flattens the axis.
Transform Placement(const FixedVector3& translation, const FixedVector3& rotation, const FixedVector3& shear,
                    const FixedVector3& scale) {
  Transform t;
  SetTransformTranslation(t, translation);
  SetTransformRotation(t, rotation);
  SetTransformShear(t, shear);
  SetTransformScale(t, scale);
  return t;
}

TEST(Transform, ResetStateAndCaches) {
  Transform t = Placement(V(1, 2, 3), V(0.5, 0, -1), V(0.1, 0, 0), V(2, 4, 0.5));
  // Exact equality: a cached sine must be the sine of the stored Fixed angle, converted once. 0.5
  // and -1 are exact in Fixed, so no rounding of the angle enters.
  EXPECT_EQ(t.rotationSines, (FixedVector3{FixedFromDouble(std::sin(FixedToDouble(F(0.5)))), 0,
                                           FixedFromDouble(std::sin(FixedToDouble(F(-1.0))))}));
  EXPECT_EQ(t.rotationCosines.y, FixedOne);
  EXPECT_EQ(t.reciprocalScale, (FixedVector3{F(0.5), F(0.25), F(2.0)}));
  ResetTransform(t);
  ExpectSameTransform(t, Transform{});
  // Spelled out because the comparison with a fresh Transform would also pass if both held the
  // same wrong caches.
  EXPECT_EQ(t.rotationCosines, OnesVector3);
  EXPECT_EQ(t.reciprocalScale, OnesVector3);

  Transform copy;
  CopyTransform(copy, Placement(V(1, 2, 3), V(0.5, 0, -1), V(0.1, 0, 0), V(2, 4, 0.5)));
  ExpectSameTransform(copy, Placement(V(1, 2, 3), V(0.5, 0, -1), V(0.1, 0, 0), V(2, 4, 0.5)));
}

TEST(Transform, MapsPointsForwardAndBack) {
  const double q = kPi / 2;
  // A tolerance of 0 asks for exact equality in both directions; it is used for the rows without
  // rotation.
  struct Case {
    const char* name;
    Transform t;
    FixedVector3 p;
    FixedVector3 image;
    double tolerance;
  };
  // The rotation triple holds the turn about Y in x, about X in y and about Z in z. Shear adds s0
  // times y and s1 times z to x, and s2 times z to y. The last row takes (1, 1, 0) through scale
  // to (2, 1, 0), shear to (3, 1, 0), Z to (-1, 3, 0), X to (-1, 0, 3), Y to (3, 0, 1) and
  // translation to (13, 0, 1).
  const Case cases[] = {
      {"reset", Transform{}, V(3, -2, 5), V(3, -2, 5), 0},
      {"translation", Placement(V(1, 2, -3), {}, {}, OnesVector3), V(1, 1, 1), V(2, 3, -2), 0},
      {"scale x", Placement({}, {}, {}, V(2, 1, 1)), V(1, 1, 1), V(2, 1, 1), 0},
      {"shear s0", Placement({}, {}, V(0.5, 0, 0), OnesVector3), V(0, 2, 0), V(1, 2, 0), 0},
      {"shear s2", Placement({}, {}, V(0, 0, 1), OnesVector3), V(0, 0, 1), V(0, 1, 1), 0},
      {"shear s1 from unsheared y", Placement({}, {}, V(0, 0.5, 1), OnesVector3), V(0, 0, 2), V(1, 2, 2), 0},
      {"quarter about Z", Placement({}, V(0, 0, q), {}, OnesVector3), V(1, 0, 0), V(0, 1, 0), 1e-4},
      {"quarter about X", Placement({}, V(0, q, 0), {}, OnesVector3), V(0, 1, 0), V(0, 0, 1), 1e-4},
      {"quarter about Y", Placement({}, V(q, 0, 0), {}, OnesVector3), V(1, 0, 0), V(0, 0, -1), 1e-4},
      {"quarter about Y, z", Placement({}, V(q, 0, 0), {}, OnesVector3), V(0, 0, 1), V(1, 0, 0), 1e-4},
      // Sine 0 after truncation: the step runs on the angle, not the sine.
      {"half turn about Z", Placement({}, {0, 0, FixedPi}, {}, OnesVector3), V(1, 0, 0), V(-1, 0, 0), 1e-4},
      // Scale, then shear, then Z, X, Y, then translation.
      {"in order", Placement(V(10, 0, 0), V(q, q, q), V(1, 0, 0), V(2, 1, 1)), V(1, 1, 0), V(13, 0, 1), 1e-3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FixedVector3 image = TransformPoint(c.t, c.p);
    if (c.tolerance == 0) {
      EXPECT_EQ(image, c.image);
      EXPECT_EQ(InverseTransformPoint(c.t, image), c.p);
    } else {
      ExpectNear(image, c.image, c.tolerance);
      // The way back starts from the computed image and not from the ideal one, so the errors of
      // both passes add up; hence twice the tolerance.
      ExpectNear(InverseTransformPoint(c.t, image), c.p, 2 * c.tolerance);
    }
  }
}

// A zero scale has no reciprocal, so the cache holds the largest Fixed instead of dividing by
// zero. The inverse then multiplies 1.0 by it and gets the same largest value back.
TEST(Transform, ZeroScaleMultipliesByTheLargestReciprocal) {
  const Transform t = Placement({}, {}, {}, V(0, 1, 1));
  EXPECT_EQ(t.reciprocalScale.x, 0x7FFFFFFF);
  EXPECT_EQ(InverseTransformPoint(t, V(1, 0, 0)).x, 0x7FFFFFFF);
}

TEST(Transform, TranslateAndUntranslate) {
  Transform t = Placement(V(1, 2, 3), {}, {}, OnesVector3);
  TranslateTransform(t, V(0.5, -2, 1));
  EXPECT_EQ(t.translation, V(1.5, 0, 4));
  // Fixed sums and differences do not round, so undoing the move must restore the translation to
  // the last bit.
  UntranslateTransform(t, V(0.5, -2, 1));
  EXPECT_EQ(t.translation, V(1, 2, 3));
}

// The placement has all four triples set and the comparison has no tolerance, so a zero angle,
// zero shear or unit scale may not send it through a recomputation that shifts even one last bit,
// in the triples or in the caches.
TEST(Transform, NeutralEditsChangeNothing) {
  const Transform original = Placement(V(1, 2, 3), V(0.3, -0.2, 0.5), V(0.1, 0.2, 0.3), V(2, 3, 0.5));
  const FixedVector3 centre = V(5, 5, 5);
  Transform t = original;
  RotateTransformAbout(t, ZeroVector3, centre);
  UnrotateTransformAbout(t, ZeroVector3, centre);
  ShearTransformAbout(t, ZeroVector3, centre);
  UnshearTransformAbout(t, ZeroVector3, centre);
  ScaleTransformAbout(t, OnesVector3, centre);
  UnscaleTransformAbout(t, OnesVector3, centre);
  ExpectSameTransform(t, original);
}

TEST(Transform, RotateAboutACentre) {
  Transform t = Placement(V(2, 0, 0), {}, {}, OnesVector3);
  RotateTransformAbout(t, V(0, 0, kPi / 2), V(1, 0, 0));
  // The offset from the centre, (1, 0, 0), turns to (0, 1, 0); adding the centre back gives (1, 1,
  // 0).
  ExpectNear(t.translation, V(1, 1, 0), 1e-4);
  ExpectNear(t.rotation, V(0, 0, kPi / 2), 1e-4);

  // The angle comes back from the decomposition, within -pi .. pi.
  Transform twice;
  RotateTransformAbout(twice, V(0, 0, 3), ZeroVector3);
  RotateTransformAbout(twice, V(0, 0, 3), ZeroVector3);
  // 3 + 3 = 6 lies beyond pi, so the stored angle is 6 - 6.2832 = -0.2832. RotateTransform2DAbout,
  // by contrast, keeps the plain sum.
  EXPECT_NEAR(FixedToDouble(twice.rotation.z), 6 - 2 * kPi, 1e-3);
}

// Every edit about a centre must place points as the old placement followed
// by the edit (forward) or by the edit undone (inverse), up to rounding.
TEST(Transform, EditsComposeWithThePlacement) {
  enum Kind { kRotate, kUnrotate, kShear, kUnshear, kScale, kUnscale };
  struct Case {
    const char* name;
    Kind kind;
    FixedVector3 triple;
  };
  const Case cases[] = {
      {"rotate", kRotate, V(0.4, -0.3, 0.7)},     {"unrotate", kUnrotate, V(0.4, -0.3, 0.7)},
      {"shear", kShear, V(0.3, -0.2, 0.5)},       {"unshear", kUnshear, V(0.3, -0.2, 0.5)},
      {"scale", kScale, V(1.5, 0.75, 2)},         {"unscale", kUnscale, V(1.5, 0.75, 2)},
      {"rotate about Y only", kRotate, V(1, 0, 0)}, {"scale z only", kScale, V(1, 1, 3)},
  };
  // Turned, sheared and unequally scaled, so that an edit composed in the wrong order or on the
  // wrong side would move the points.
  const Transform base = Placement(V(1, 2, 3), V(0.3, -0.2, 0.5), V(0.1, 0.2, -0.3), V(2, 1.5, 0.5));
  const FixedVector3 centre = V(-1, 4, 2);
  const FixedVector3 points[] = {V(0, 0, 0), V(1, -2, 3), V(-3, 1, 2)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Holds the edit alone, with the centre as its translation. Mapping an offset from the centre
    // through it applies the edit and puts the centre back in one step.
    Transform edit;
    SetTransformTranslation(edit, centre);
    Transform t = base;
    switch (c.kind) {
      case kRotate: SetTransformRotation(edit, c.triple); RotateTransformAbout(t, c.triple, centre); break;
      case kUnrotate: SetTransformRotation(edit, c.triple); UnrotateTransformAbout(t, c.triple, centre); break;
      case kShear: SetTransformShear(edit, c.triple); ShearTransformAbout(t, c.triple, centre); break;
      case kUnshear: SetTransformShear(edit, c.triple); UnshearTransformAbout(t, c.triple, centre); break;
      case kScale: SetTransformScale(edit, c.triple); ScaleTransformAbout(t, c.triple, centre); break;
      case kUnscale: SetTransformScale(edit, c.triple); UnscaleTransformAbout(t, c.triple, centre); break;
    }
    const bool inverse = c.kind == kUnrotate || c.kind == kUnshear || c.kind == kUnscale;
    for (const FixedVector3& p : points) {
      const FixedVector3 placed = TransformPoint(base, p);
      FixedVector3 want;
      if (inverse) {
        // The inverse first takes off the translation, here the centre, and then undoes the
        // triple. What it returns is an offset from the centre, so the centre is added by hand.
        const FixedVector3 back = InverseTransformPoint(edit, placed);
        want = {FixedAdd(back.x, centre.x), FixedAdd(back.y, centre.y), FixedAdd(back.z, centre.z)};
      } else {
        // The centre is subtracted before the call because TransformPoint adds it again as the
        // translation of edit.
        want = TransformPoint(edit, {FixedSub(placed.x, centre.x), FixedSub(placed.y, centre.y),
                                     FixedSub(placed.z, centre.z)});
      }
      // Points are compared and not fields: a shear or scale applied to a turned base changes
      // rotation, shear and scale together. The tolerance covers the rounding of those fields to
      // Fixed.
      ExpectNear(TransformPoint(t, p), want, 5e-3);
    }
    // A turn comes after scale and shear in the mapping, so it can be absorbed by rotation and
    // translation alone. The other two triples must stay exactly as they were.
    if (c.kind == kRotate || c.kind == kUnrotate) {
      EXPECT_EQ(t.shear, base.shear);
      EXPECT_EQ(t.scale, base.scale);
    }
  }
}

TEST(Transform, ApplyThenApplyInverseRestores) {
  const Transform original = Placement(V(1, 2, 3), V(0.3, -0.2, 0.5), V(0.1, 0.2, -0.3), V(2, 1.5, 0.5));
  const Transform other = Placement(V(-4, 1, 0.5), V(-0.6, 0.1, 0.9), V(0.2, 0, 0.1), V(1.25, 2, 1));
  Transform t = original;
  ApplyTransform(t, other);
  const FixedVector3 p = V(1, -1, 2);
  // ApplyTransform puts other after the placement already in t, so the point goes through original
  // first and other second.
  ExpectNear(TransformPoint(t, p), TransformPoint(other, TransformPoint(original, p)), 5e-3);
  ApplyInverseTransform(t, other);
  // Here the fields themselves can be compared: the scales are positive and the angles small, so
  // the mapping splits into these triples in only one such way.
  ExpectNear(t.translation, original.translation, 5e-3);
  ExpectNear(t.rotation, original.rotation, 5e-3);
  ExpectNear(t.shear, original.shear, 5e-3);
  ExpectNear(t.scale, original.scale, 5e-3);
}

TEST(Transform2D, SettersKeepTheThirdDimensionNeutral) {
  // Starts with the third dimension filled in, so that a plane setter which wrote only its own
  // components would leave 5, 0.5, 1 or 2 behind and fail below.
  Transform t = Placement(V(1, 2, 5), V(0.5, 0.5, 0.5), V(1, 1, 1), V(2, 2, 2));
  SetTransformTranslation2D(t, F(3), F(4));
  SetTransformAngle2D(t, F(0.25));
  SetTransformShear2D(t, F(0.5));
  SetTransformScale2D(t, F(2), F(3));
  EXPECT_EQ(t.translation, V(3, 4, 0));
  EXPECT_EQ(t.rotation, V(0, 0, 0.25));
  // The caches of the cleared angles must follow: sine 0 and cosine 1, or points would still be
  // tilted out of the plane.
  EXPECT_EQ(t.rotationSines.x, 0);
  EXPECT_EQ(t.rotationCosines.y, FixedOne);
  EXPECT_EQ(t.shear, V(0.5, 0, 0));
  EXPECT_EQ(t.scale, V(2, 3, 1));
  EXPECT_EQ(GetTransformTranslation2D(t), (FixedPoint{F(3), F(4)}));
  EXPECT_EQ(GetTransformAngle2D(t), F(0.25));
  EXPECT_EQ(GetTransformShear2D(t), F(0.5));
  EXPECT_EQ(GetTransformScale2D(t), (FixedPoint{F(2), F(3)}));

  // Both moves also set z to 0, as the setter does: (1, 2, 5) becomes (2, 1, 0), then (0, -1, 0).
  Transform moved = Placement(V(1, 2, 5), {}, {}, OnesVector3);
  MoveTransform2D(moved, F(1), F(-1));
  EXPECT_EQ(moved.translation, V(2, 1, 0));
  MoveTransform2DBack(moved, F(2), F(2));
  EXPECT_EQ(moved.translation, V(0, -1, 0));
}

TEST(Transform2D, MapsPointsForwardAndBack) {
  struct Case {
    const char* name;
    Fixed tx, ty, angle, shear, sx, sy;
    FixedPoint p;
    FixedPoint image;
    double tolerance;
  };
  // The second row scales (1, 1) to (2, 4), shears x by 0.5 times 4 to (4, 4) and lands on (5, 5).
  // The last scales to (2, 1), shears to (3, 1), turns to (-1, 3) and lands on (-2, 5).
  const Case cases[] = {
      {"reset", 0, 0, 0, 0, FixedOne, FixedOne, {F(3), F(-2)}, {F(3), F(-2)}, 0},
      {"scale, shear, translate", F(1), F(1), 0, F(0.5), F(2), F(4), {F(1), F(1)}, {F(5), F(5)}, 0},
      {"quarter turn", F(1), 0, FixedHalfPi, 0, FixedOne, FixedOne, {F(1), 0}, {F(1), F(1)}, 1e-4},
      {"all", F(-1), F(2), FixedHalfPi, F(1), F(2), FixedOne, {F(1), F(1)}, {F(-2), F(5)}, 1e-3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform t;
    SetTransformTranslation2D(t, c.tx, c.ty);
    SetTransformAngle2D(t, c.angle);
    SetTransformShear2D(t, c.shear);
    SetTransformScale2D(t, c.sx, c.sy);
    const FixedPoint image = TransformPoint2D(t, c.p);
    const FixedPoint back = InverseTransformPoint2D(t, image);
    if (c.tolerance == 0) {
      EXPECT_EQ(image, c.image);
      EXPECT_EQ(back, c.p);
    } else {
      EXPECT_NEAR(FixedToDouble(image.x), FixedToDouble(c.image.x), c.tolerance);
      EXPECT_NEAR(FixedToDouble(image.y), FixedToDouble(c.image.y), c.tolerance);
      EXPECT_NEAR(FixedToDouble(back.x), FixedToDouble(c.p.x), 2 * c.tolerance);
      EXPECT_NEAR(FixedToDouble(back.y), FixedToDouble(c.p.y), 2 * c.tolerance);
    }
  }
}

TEST(Transform2D, RotateAboutACentreAddsTheAngleUnreduced) {
  Transform t;
  SetTransformTranslation2D(t, F(1), 0);
  SetTransformAngle2D(t, F(3));
  SetTransformScale2D(t, F(2), F(3));
  RotateTransform2DAbout(t, FixedHalfPi, {0, 0});
  EXPECT_NEAR(FixedToDouble(t.translation.x), 0, 1e-4);
  EXPECT_NEAR(FixedToDouble(t.translation.y), 1, 1e-4);
  // About 4.57, beyond pi, and still the exact sum. No decomposition is involved, so the scale
  // also stays exact.
  EXPECT_EQ(t.rotation.z, F(3) + FixedHalfPi);
  EXPECT_EQ(t.scale, V(2, 3, 1));

  const Transform before = t;
  RotateTransform2DAbout(t, 0, {F(5), F(5)});
  ExpectSameTransform(t, before);
}

TEST(Transform2D, ScaleAboutACentre) {
  Transform t;
  SetTransformTranslation2D(t, F(3), F(1));
  ScaleTransform2DAbout(t, {F(2), F(2)}, {F(1), F(1)});
  // 1 + 2 times (3 - 1) = 5 for x; y already lies on the centre and stays at 1.
  EXPECT_EQ(t.translation, V(5, 1, 0));
  EXPECT_EQ(t.scale, V(2, 2, 1));

  const Transform before = t;
  ScaleTransform2DAbout(t, {FixedOne, FixedOne}, {F(1), F(1)});
  ExpectSameTransform(t, before);
  // With no rotation an unequal factor still multiplies the scale axis by axis, so the result
  // stays exact.
  ScaleTransform2DAbout(t, {FixedOne, F(2)}, {0, 0});
  EXPECT_EQ(t.translation, V(5, 2, 0));
  EXPECT_EQ(t.scale, V(2, 4, 1));

  // On a rotated feature an unequal scale turns into angle and shear, and a
  // negative one mirrors it: either way the feature's points land where
  // scaling them after placing would put them, by a transform of the plane.
  Transform plain;
  SetTransformTranslation2D(plain, F(1), F(2));
  Transform turned = plain;
  SetTransformAngle2D(turned, F(0.5));
  SetTransformShear2D(turned, F(0.25));
  SetTransformScale2D(turned, F(1.5), F(0.5));
  // The four pairs with one negative factor mirror the plane; two negative factors amount to a
  // half turn combined with the scaling.
  const double factors[][2] = {{2, 0.5}, {-1, 1}, {1, -1}, {-2, 0.5}, {0.5, -3}, {-1, -1}};
  for (const Transform& start : {plain, turned}) {
    for (const auto& [fx, fy] : factors) {
      SCOPED_TRACE(::testing::Message() << "factors " << fx << ", " << fy << (&start == &plain ? " plain" : " turned"));
      Transform t = start;
      ScaleTransform2DAbout(t, {F(fx), F(fy)}, {F(-1), F(1)});
      // With these five neutral, a mirror can only show as a negative scale in x or y, and not as
      // a flip through the third dimension.
      EXPECT_EQ(t.rotation.x, 0);
      EXPECT_EQ(t.rotation.y, 0);
      EXPECT_EQ(t.shear.y, 0);
      EXPECT_EQ(t.shear.z, 0);
      EXPECT_EQ(t.scale.z, FixedOne);
      // Three points not on one line fix a mapping of the plane completely, so agreement here
      // covers the other points too.
      for (const FixedPoint p : {FixedPoint{0, 0}, FixedPoint{F(1), F(-2)}, FixedPoint{F(-3), F(1)}}) {
        const FixedPoint placed = TransformPoint2D(start, p);
        // Worked in doubles from the placed point about the centre (-1, 1). For the plain start,
        // point (0, 0) lands on (1, 2), and factors 2 and 0.5 take it to (3, 1.5).
        const double wantX = -1 + fx * (FixedToDouble(placed.x) + 1);
        const double wantY = 1 + fy * (FixedToDouble(placed.y) - 1);
        const FixedPoint got = TransformPoint2D(t, p);
        EXPECT_NEAR(FixedToDouble(got.x), wantX, 5e-3);
        EXPECT_NEAR(FixedToDouble(got.y), wantY, 5e-3);
      }
    }
  }
}

}  // namespace
}  // namespace qc
