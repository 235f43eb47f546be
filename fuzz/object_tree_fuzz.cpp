// The model body's readers on arbitrary bytes: the object tree ("ROOT") and
// the texture table ("TXTB") chunks in any order, between the texture
// table's brackets as a model file is read. Whatever was read must be a
// model that can be written again and destroyed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/stream.h"
#include "model/objects/model_object.h"
#include "model/objects/object_tree_chunks.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "model/records/texture_table_chunks.h"

namespace {

// The program's one manager; without a screen it makes no picture holders,
// so pictures in the input are refused like unreadable ones.
qc::TextureManager& Manager() {
  static qc::TextureManager* manager = [] {
    auto* made = new qc::TextureManager();
    if (qc::CreateTextureManager(*made) != 0) std::abort();
    qc::SetTextureManager(made);
    return made;
  }();
  return *manager;
}

void Read(qc::ModelObject& root, qc::TextureTable& table, qc::Stream& in) {
  qc::BeginTextureTable(Manager(), in, table);
  std::int16_t result = qc::kStreamOk;
  for (std::uint32_t tag = in.StreamBeginReadChunk(); tag != 0 && result == qc::kStreamOk;
       tag = in.StreamBeginReadChunk()) {
    if (tag == qc::kTagRoot) result = qc::StreamModelRoot(root, in);
    if (tag == qc::kTagTextureTable) result = qc::TransferTextureTable(Manager(), in);
    if (const std::int16_t ended = in.StreamEndChunk(); result == qc::kStreamOk) result = ended;
  }
  // Arbitrary bytes may fail to read.
  qc::EndTextureTable(Manager());
}

std::int16_t Write(qc::ModelObject& root, qc::TextureTable& table) {
  qc::Stream out(qc::kStreamWrite);
  qc::BeginTextureTable(Manager(), out, table);
  std::int16_t result = out.StreamBeginWriteChunk(qc::kTagRoot);
  if (result == qc::kStreamOk) result = qc::StreamModelRoot(root, out);
  if (result == qc::kStreamOk) result = out.StreamEndChunk();
  if (result == qc::kStreamOk) result = qc::TransferTextureTableChunk(Manager(), out);
  qc::EndTextureTable(Manager());
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  qc::Stream in(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (in.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != qc::kStreamOk ||
      in.StreamSetMode(qc::kStreamRead) != qc::kStreamOk || in.StreamSeek(0) != qc::kStreamOk)
    return 0;
  qc::TextureTable table;
  auto* root = new qc::ModelObject();
  root->Init(nullptr);
  qc::MakeModelRoot(*root);
  Read(*root, table, in);
  if (Write(*root, table) != qc::kStreamOk) std::abort();
  root->Destroy();
  while (table.ArrayCount() > 0) qc::DestroyTextureEntry(qc::TextureAt(table, 0));
  return 0;
}
