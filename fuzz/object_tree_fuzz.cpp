// The object tree reader on arbitrary bytes, as the payload of a "ROOT"
// chunk: whatever it reads must be a tree that can be written again and
// destroyed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/stream.h"
#include "model/model_object.h"
#include "model/object_tree_chunks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  qc::Stream in(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  in.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  in.StreamSetMode(qc::kStreamRead);
  in.StreamSeek(0);
  auto* root = new qc::ModelObject();
  root->Init(nullptr);
  qc::MakeModelRoot(*root);
  qc::StreamModelRoot(*root, in);
  qc::Stream out(qc::kStreamWrite);
  qc::StreamModelRoot(*root, out);
  root->Destroy();
  return 0;
}
