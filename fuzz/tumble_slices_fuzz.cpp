// The slices' clipboard reader on arbitrary bytes, as the Tumble editor
// pastes what follows the leading code 'SLIC' into an object (the clipboard
// also carries what library files hold): every slice it adds must cut by a
// plane with a direction, rebuild the object, and copy out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "editors/tumble/tumble_slices.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "geometry/scale_factor.h"
#include "model/edits/editable_object.h"
#include "model/edits/slice_plane.h"
#include "model/objects/model_root_holder.h"

namespace {

constexpr qc::Fixed kHalf = 100 * qc::FixedOne;
constexpr double kInches = 0.0254;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  qc::Stream in(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (!bytes.empty() && in.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != qc::kStreamOk)
    return 0;
  if (in.StreamSetMode(qc::kStreamRead) != qc::kStreamOk || in.StreamSeek(0) != qc::kStreamOk) return 0;

  qc::ModelRootHolder holder(nullptr);
  if (holder.InitModelRootHolder() != 0) return 0;
  qc::EditableObject* cube = qc::NewEditableObject();
  if (cube == nullptr) return 0;
  cube->Init(&holder);
  qc::DynamicArray outline(0, sizeof(qc::FixedPoint), 4);
  for (const qc::FixedPoint& p : {qc::FixedPoint{-kHalf, -kHalf}, qc::FixedPoint{-kHalf, kHalf},
                                  qc::FixedPoint{kHalf, kHalf}, qc::FixedPoint{kHalf, -kHalf}})
    if (outline.ArrayAppend(&p) < 0) std::abort();
  if (qc::MakePrism(*cube, qc::AxisZ, qc::kFormPlain, outline, -kHalf, kHalf) != 0) std::abort();
  cube->units = std::make_unique<qc::ScaleFactor>();
  qc::SetScaleFactor(*cube->units, kInches);

  std::int16_t result = 0;
  qc::SlicePlane* last = qc::StreamTumbleSlices(*cube, nullptr, in, result);
  for (std::int32_t i = 0; i < qc::ArrayCountOf(cube->slices.get()); ++i)
    if (qc::PointerAt<qc::Plane>(cube->slices, i)->normal == qc::ZeroVector3) std::abort();
  if (last != nullptr) {
    qc::Stream out(qc::kStreamWrite);
    if (qc::StreamTumbleSlices(*cube, last, out, result) != nullptr || result != 0) std::abort();
  }
  cube->Destroy();
  return 0;
}
