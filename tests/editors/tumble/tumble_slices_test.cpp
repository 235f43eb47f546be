// The slices' clipboard bytes, pasting into an object of other units, what
// a clipboard without a slice, with a plane of no direction or cut short
// gives, and the plane of a line: through both ends, refused without length.
#include "editors/tumble/tumble_slices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/stream.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "geometry/scale_factor.h"
#include "model/edits/editable_object.h"
#include "model/edits/slice_plane.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_faces.h"

namespace qc {
namespace {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }
constexpr std::uint32_t kSlic = 0x534C4943;

// A cube of side 200 about the origin in units of `metres`.
class Cube {
 public:
  explicit Cube(double metres) : holder_(nullptr) {
    EXPECT_EQ(holder_.InitModelRootHolder(), 0);
    object_ = NewEditableObject();
    object_->Init(&holder_);
    DynamicArray outline(0, sizeof(FixedPoint), 4);
    for (const FixedPoint& p : {FixedPoint{F(-100), F(-100)}, {F(-100), F(100)}, {F(100), F(100)}, {F(100), F(-100)}})
      EXPECT_GE(outline.ArrayAppend(&p), 0);
    EXPECT_EQ(MakePrism(*object_, AxisZ, kFormPlain, outline, F(-100), F(100)), 0);
    object_->units = std::make_unique<ScaleFactor>();
    SetScaleFactor(*object_->units, metres);
  }
  ~Cube() { object_->Destroy(); }
  Cube(const Cube&) = delete;
  Cube& operator=(const Cube&) = delete;

  EditableObject& Object() { return *object_; }
  SlicePlane* Slice(std::int32_t i) { return dynamic_cast<SlicePlane*>(PointerAt<Plane>(object_->slices, i)); }
  std::int32_t Slices() const { return ArrayCountOf(object_->slices.get()); }

 private:
  ModelRootHolder holder_;
  EditableObject* object_ = nullptr;
};

std::vector<unsigned char> BytesOf(Stream& stream) {
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  if (length > 0) {
    EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
  }
  return bytes;
}

// The clipboard as COPY leaves it: the code, then the chunks.
std::vector<unsigned char> Copied(Cube& cube, SlicePlane* slice) {
  Stream clipboard(kStreamWrite);
  EXPECT_EQ(TransferOrCheckTag(clipboard, kSlic), 0);
  std::int16_t result = -1;
  EXPECT_EQ(StreamTumbleSlices(cube.Object(), slice, clipboard, result), nullptr);
  EXPECT_EQ(result, 0);
  return BytesOf(clipboard);
}

SlicePlane* Pasted(Cube& cube, const std::vector<unsigned char>& bytes) {
  Stream clipboard(kStreamWrite);
  std::vector<unsigned char> copy = bytes;
  if (!copy.empty()) {
    EXPECT_EQ(clipboard.StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size())), 0);
  }
  EXPECT_EQ(clipboard.StreamSeek(0), 0);
  EXPECT_EQ(clipboard.StreamSetMode(kStreamRead), 0);
  EXPECT_EQ(TransferOrCheckTag(clipboard, kSlic), 1);
  std::int16_t result = -1;
  SlicePlane* last = StreamTumbleSlices(cube.Object(), nullptr, clipboard, result);
  EXPECT_EQ(result, 0);
  return last;
}

const std::vector<unsigned char> kSliceBytes{
    'S', 'L', 'I', 'C',                                                              // the leading code
    'V', 'E', 'R', 'S', 0, 0, 0, 4, 0x01, 0, 0, 0,                                   //
    'U', 'N', 'I', 'T', 0, 0, 0, 8, 0x3F, 0x9A, 0x02, 0x75, 0x25, 0x46, 0x0A, 0xA6,  // 0.0254
    'S', 'L', 'I', 'C', 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x14, 0, 0, 0xFF, 0x9C, 0, 0,
    'E', 'S', 'L', 'C', 0, 0, 0, 0x28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // three zeros
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                     // the angles
    0xFF, 0xF6, 0, 0, 0, 0x05, 0, 0, 0, 0x0A, 0, 0, 0, 0x05, 0, 0};

TEST(TumbleSlicesTest, ACopiedSliceIsItsFourChunksAndPastesScaledIntoOtherUnits) {
  Cube source(0.0254);
  auto* slice = new SlicePlane;
  slice->Init(0, 0, F(20), F(-100));
  SetSlicePlaneExtents(*slice, {F(-10), F(5)}, {F(10), F(5)});
  AddObjectSlice(source.Object(), slice);
  ASSERT_EQ(source.Slices(), 1);
  const std::vector<unsigned char> bytes = Copied(source, source.Slice(0));
  EXPECT_EQ(bytes, kSliceBytes);
  ASSERT_EQ(bytes.size(), 104u);

  Cube target(0.0127);
  SlicePlane* pasted = Pasted(target, bytes);
  ASSERT_NE(pasted, nullptr);
  ASSERT_EQ(target.Slices(), 1);
  EXPECT_EQ(target.Slice(0), pasted);
  FixedPoint a{}, b{};
  SlicePlaneExtents(*pasted, a, b);
  EXPECT_EQ(a, (FixedPoint{F(-20), F(10)}));
  EXPECT_EQ(b, (FixedPoint{F(20), F(10)}));
  EXPECT_EQ(pasted->normal, (FixedVector3{0, 0, F(20)}));
  EXPECT_EQ(pasted->offset, F(-200));
}

TEST(TumbleSlicesTest, WhatAClipboardWithoutAUsableSliceGivesNothing) {
  Cube source(0.0254);
  const std::vector<unsigned char> empty = Copied(source, nullptr);
  EXPECT_EQ(empty, (std::vector<unsigned char>{'S', 'L', 'I', 'C'}));

  std::vector<unsigned char> flat = kSliceBytes;  // the plane's c becomes 0: no direction
  flat[4 + 12 + 16 + 8 + 8] = 0;
  flat[4 + 12 + 16 + 8 + 9] = 0;
  std::vector<unsigned char> cut(kSliceBytes.begin(), kSliceBytes.begin() + 4 + 12 + 16 + 8 + 10);
  // Units of 1e9 m: brought into inches the offset leaves any Fixed, and the
  // plane would have to shift its direction away to hold it.
  std::vector<unsigned char> far = kSliceBytes;
  const unsigned char gigametre[8] = {0x41, 0xCD, 0xCD, 0x65, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) far[4 + 12 + 8 + static_cast<std::size_t>(i)] = gigametre[i];
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {{"no slice", empty},
               {"a plane without direction", flat},
               {"the plane chunk cut short", cut},
               {"units so far apart that the plane loses its direction", far}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Cube target(0.0254);
    EXPECT_EQ(Pasted(target, c.bytes), nullptr);
    EXPECT_EQ(target.Slices(), 0);
  }
}

TEST(TumbleSlicesTest, AUnitsChunkThatIsNoScaleCountsAsTheObjectsOwn) {
  std::vector<unsigned char> bytes = kSliceBytes;
  for (int i = 0; i < 8; ++i) bytes[4 + 12 + 8 + static_cast<std::size_t>(i)] = 0;  // 0.0
  Cube target(0.0127);
  SlicePlane* pasted = Pasted(target, bytes);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->offset, F(-100));
  FixedPoint a{}, b{};
  SlicePlaneExtents(*pasted, a, b);
  EXPECT_EQ(a, (FixedPoint{F(-10), F(5)}));
}

TEST(TumbleSlicesTest, ALinesPlaneHoldsBothEndsAlongTheViewAndALineWithoutLengthHasNone) {
  Cube cube(0.0254);
  OrientationMatrix identity{};
  OrientationIdentity(identity);
  Fixed plane[4] = {};
  FixedPoint p{F(-10), F(5)}, q{F(10), F(5)};
  ASSERT_EQ(ComputeSlicePlane(identity, cube.Object(), 0, p, q, plane), 0);
  // Seen from the front, (h, v) is (x, z): the plane z = 5 with the normal
  // as long as the line.
  EXPECT_EQ((std::vector<Fixed>{plane[0], plane[1], plane[2], plane[3]}), (std::vector<Fixed>{0, 0, F(20), F(-100)}));

  FixedPoint same{F(3), F(4)}, again{F(3), F(4)};
  EXPECT_EQ(ComputeSlicePlane(identity, cube.Object(), 0, same, again, plane), -1);
  // Stretched four times, ends a hair apart shown meet once unscaled.
  SetObjectScale(cube.Object(), {4 * FixedOne, 4 * FixedOne, 4 * FixedOne});
  FixedPoint near{F(3), F(4)}, nearer{F(3) + 1, F(4)};
  EXPECT_EQ(ComputeSlicePlane(identity, cube.Object(), 0, near, nearer, plane), -1);
}

TEST(TumbleSlicesTest, AFarLineKeepsItsDirectionWithTheOffsetInRange) {
  Cube cube(0.0254);
  OrientationMatrix identity{};
  OrientationIdentity(identity);
  Fixed plane[4] = {};
  FixedPoint p{F(-20000), F(30000)}, q{F(20000), F(30000)};
  ASSERT_EQ(ComputeSlicePlane(identity, cube.Object(), 0, p, q, plane), 0);
  EXPECT_EQ(plane[0], 0);
  EXPECT_GT(plane[2], 0);
  // The plane still holds the line: -c z + d = 0 at z = 30000.
  EXPECT_NEAR(-FixedToDouble(plane[3]) / FixedToDouble(plane[2]), 30000.0, 1.0);
  EXPECT_LE(std::abs(FixedToDouble(plane[3])), 32767.0);
}

}  // namespace
}  // namespace qc
