// The surface feature reader on arbitrary bytes, as the surface editor's
// clipboard holds a feature: a feature that comes out valid must be one that
// can be written and freed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/stream.h"
#include "model/surfaces/surface_feature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  qc::Stream in(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (in.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != qc::kStreamOk ||
      in.StreamSetMode(qc::kStreamRead) != qc::kStreamOk || in.StreamSeek(0) != qc::kStreamOk)
    return 0;
  qc::SurfaceFeature* feature = qc::NewInitializedFeature();
  if (feature == nullptr) return 0;
  if (feature->Transfer(in) == 0 && qc::IsValidFeature(*feature)) {
    feature->RefreshFeature();
    qc::Stream out(qc::kStreamWrite);
    if (feature->Transfer(out) != qc::kStreamOk) std::abort();
  }
  feature->CleanupFeature();
  return 0;
}
