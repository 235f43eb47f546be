// The object tree reader on arbitrary bytes, as the payload of a "ROOT"
// chunk: whatever it reads must be a tree that can be written again and
// destroyed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/stream.h"
#include "model/model_object.h"
#include "model/object_tree_chunks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  qc::Stream in(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (in.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != qc::kStreamOk ||
      in.StreamSetMode(qc::kStreamRead) != qc::kStreamOk || in.StreamSeek(0) != qc::kStreamOk)
    return 0;
  auto* root = new qc::ModelObject();
  root->Init(nullptr);
  qc::MakeModelRoot(*root);
  // Arbitrary bytes may fail to read; what was read must write again.
  static_cast<void>(qc::StreamModelRoot(*root, in));
  qc::Stream out(qc::kStreamWrite);
  if (qc::StreamModelRoot(*root, out) != qc::kStreamOk) std::abort();
  root->Destroy();
  return 0;
}
