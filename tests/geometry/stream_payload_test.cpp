// Golden bytes of the payloads of placements, planes and scale factors.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "framework/stream.h"
#include "geometry/plane.h"
#include "geometry/scale_factor.h"
#include "geometry/transform.h"
#include "transform_expect.h"

namespace qc {
namespace {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }
using Bytes = std::vector<std::uint8_t>;

// Takes the length first, then rewinds and switches to reading so that one transfer copies
// everything out. The stream stays in read mode afterwards, so a caller must set the mode again
// before writing more.
Bytes Written(Stream& stream) {
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  Bytes bytes(static_cast<std::size_t>(length));
  EXPECT_EQ(stream.StreamSeek(0), 0);
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  EXPECT_EQ(stream.StreamTransferBytes(bytes.data(), length), 0);
  return bytes;
}

// A stream in read mode over the bytes.
void Fill(Stream& stream, const Bytes& bytes) {
  EXPECT_EQ(stream.StreamSetMode(kStreamWrite), 0);
  // The transfer call serves both directions and takes a pointer it may write through, so the
  // const bytes go through a copy.
  Bytes copy = bytes;
  EXPECT_EQ(stream.StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size())), 0);
  EXPECT_EQ(stream.StreamSeek(0), 0);
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
}

// Unequal values, some negative or zero, make a swapped component, a lost sign or a misplaced
// group show up in the bytes.
Transform Placement3D() {
  Transform t;
  SetTransformTranslation(t, {F(1.0), F(-2.0), F(0.5)});
  SetTransformRotation(t, {F(0.25), 0, F(-1.5)});
  SetTransformShear(t, {F(0.125), 0, F(-0.75)});
  SetTransformScale(t, {F(2.0), F(3.0), F(0.5)});
  return t;
}

// Four groups of three big-endian Fixed values, 48 bytes; -2.0 is FFFE0000 in two's complement.
// The reciprocal scales are not stored.
const Bytes kPosn3D = {
    0x00, 0x01, 0x00, 0x00, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00,  // translation
    0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFE, 0x80, 0x00,  // rotation Y, X, Z
    0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x40, 0x00,  // shear
    0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00,  // scale
};

TEST(TransformStream, ThreeDimensionalGoldenBytes) {
  Transform t = Placement3D();
  Stream out(kStreamWrite);
  EXPECT_EQ(StreamTransform3D(t, out), 0);
  EXPECT_EQ(Written(out), kPosn3D);
}

TEST(TransformStream, ThreeDimensionalReadRebuildsCachesAndMapsIdentically) {
  const Transform original = Placement3D();
  Stream in;
  Fill(in, kPosn3D);
  Transform t;
  EXPECT_EQ(StreamTransform3D(t, in), 0);
  ExpectSameTransform(t, original);
  // Exact equality is required: both placements hold the same Fixed inputs, so a difference here
  // points to a cached value that the read did not rebuild.
  for (const FixedVector3 p : {FixedVector3{0, 0, 0}, FixedVector3{F(1.5), F(-3.0), F(7.25)}}) {
    EXPECT_EQ(TransformPoint(t, p), TransformPoint(original, p));
    EXPECT_EQ(InverseTransformPoint(t, p), InverseTransformPoint(original, p));
  }
}

TEST(TransformStream, ShortPayloadsLeaveTheRestNeutral) {
  // Translation and rotation only: shear 0 and scale 1.0, whatever was there.
  Stream in;
  Fill(in, Bytes(kPosn3D.begin(), kPosn3D.begin() + 24));
  // Starts from a placement with shear and scale set, so the neutral values below can only come
  // from the read.
  Transform t = Placement3D();
  EXPECT_EQ(StreamTransform3D(t, in), 0);
  EXPECT_EQ(t.translation, (FixedVector3{F(1.0), F(-2.0), F(0.5)}));
  EXPECT_EQ(t.rotation, (FixedVector3{F(0.25), 0, F(-1.5)}));
  EXPECT_EQ(t.shear, ZeroVector3);
  EXPECT_EQ(t.scale, OnesVector3);
  EXPECT_EQ(t.reciprocalScale, OnesVector3);

  Stream empty;
  Fill(empty, {});
  // t still holds the translation and rotation just read, so mapping a point onto itself shows
  // that an empty payload clears these too and still returns 0.
  EXPECT_EQ(StreamTransform3D(t, empty), 0);
  EXPECT_EQ(TransformPoint(t, {F(1.0), F(2.0), F(3.0)}), (FixedVector3{F(1.0), F(2.0), F(3.0)}));
}

// The angle 0x00019220 is 102944 / 65536, about 1.5708 radians, a quarter turn. The six values
// take 24 bytes.
const Bytes kPosn2D = {
    0x00, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0x80, 0x00,  // translation x, y
    0x00, 0x01, 0x92, 0x20,                          // angle
    0x00, 0x00, 0x40, 0x00,                          // shear
    0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00,  // scale x, y
};

TEST(TransformStream, TwoDimensionalGoldenBytesAndShortForm) {
  Transform t;
  SetTransformTranslation2D(t, F(3.0), F(-0.5));
  SetTransformAngle2D(t, FixedHalfPi);
  SetTransformShear2D(t, F(0.25));
  SetTransformScale2D(t, F(2.0), F(0.5));
  Stream out(kStreamWrite);
  EXPECT_EQ(StreamTransform2D(t, out), 0);
  EXPECT_EQ(Written(out), kPosn2D);

  Stream in;
  Fill(in, kPosn2D);
  Transform back;
  EXPECT_EQ(StreamTransform2D(back, in), 0);
  for (const FixedPoint p : {FixedPoint{0, 0}, FixedPoint{F(1.5), F(-3.0)}}) {
    EXPECT_EQ(TransformPoint2D(back, p), TransformPoint2D(t, p));
  }

  // Translation and angle only.
  Stream shortIn;
  // 12 bytes: 8 of translation and 4 of angle. Reusing back, which holds shear 0.25 and scale 2.0
  // by 0.5, shows that the missing fields are reset.
  Fill(shortIn, Bytes(kPosn2D.begin(), kPosn2D.begin() + 12));
  EXPECT_EQ(StreamTransform2D(back, shortIn), 0);
  EXPECT_EQ(GetTransformTranslation2D(back), (FixedPoint{F(3.0), F(-0.5)}));
  EXPECT_EQ(GetTransformAngle2D(back), FixedHalfPi);
  EXPECT_EQ(GetTransformShear2D(back), 0);
  EXPECT_EQ(GetTransformScale2D(back), OnesPoint);
  EXPECT_EQ(back.scale.z, FixedOne);
}

TEST(PlaneStream, SixteenBytesBigEndian) {
  const Bytes golden = {0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,
                        0x00, 0x00, 0x80, 0x00, 0x12, 0x34, 0x56, 0x78};
  Plane plane;
  // The offset is given as raw bits with four different bytes, so a wrong byte order cannot pass
  // unnoticed.
  plane.SetPlane(F(1.0), F(-1.0), F(0.5), 0x12345678);
  Stream out(kStreamWrite);
  EXPECT_EQ(plane.Transfer(out), 0);
  EXPECT_EQ(Written(out), golden);

  Stream in;
  Fill(in, golden);
  Plane back;
  EXPECT_EQ(back.Transfer(in), 0);
  EXPECT_EQ(back.normal, plane.normal);
  EXPECT_EQ(back.offset, plane.offset);
}

TEST(ScaleFactorStream, EightByteDouble) {
  ScaleFactor one;
  Stream out(kStreamWrite);
  EXPECT_EQ(one.Transfer(out), 0);
  // A default factor is 1.0, whose IEEE 754 double is 3FF0000000000000, sent with the sign and
  // exponent bytes first.
  EXPECT_EQ(Written(out), (Bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));

  ScaleFactor inch;
  SetScaleFactor(inch, 2.54);
  Stream trip(kStreamWrite);
  EXPECT_EQ(inch.Transfer(trip), 0);
  EXPECT_EQ(trip.StreamSeek(0), 0);
  EXPECT_EQ(trip.StreamSetMode(kStreamRead), 0);
  ScaleFactor back;
  EXPECT_EQ(back.Transfer(trip), 0);
  // Exact comparison holds because all 64 bits make the trip, with no conversion to Fixed.
  EXPECT_EQ(GetScaleFactor(back), 2.54);
}

TEST(ScaleFactorStream, UnusableFactorsReadAsOne) {
  const Bytes unusable[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},                   // 0.0
      {0x80, 0, 0, 0, 0, 0, 0, 0},                // -0.0
      {0xC0, 0x04, 0x51, 0xEB, 0x85, 0x1E, 0xB8, 0x52},  // -2.54
      {0x7F, 0xF8, 0, 0, 0, 0, 0, 0},             // NaN
      {0x7F, 0xF0, 0, 0, 0, 0, 0, 0},             // infinity
      {0xFF, 0xF0, 0, 0, 0, 0, 0, 0},             // minus infinity
  };
  // An unusable factor is not treated as a stream error: Transfer returns 0 and the factor reads
  // as 1.0.
  for (const Bytes& bytes : unusable) {
    Stream in;
    Fill(in, bytes);
    ScaleFactor factor;
    EXPECT_EQ(factor.Transfer(in), 0);
    EXPECT_EQ(GetScaleFactor(factor), 1.0) << int(bytes[0]);
    ScaleFactor unit;
    EXPECT_EQ(ScaleFactorRatio(unit, factor), 1.0);
  }
}

}  // namespace
}  // namespace qc
