// The light list's paste on arbitrary bytes, as the program's clipboard may
// hold any editor's (or a library item's) bytes: the lights read join the
// list, the last of them with a row, every row shows a light of the list,
// and the list stays one that can be copied.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "editors/lighting/light_list_pane.h"
#include "framework/stream.h"
#include "model/lights/light_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  qc::Stream clipboard(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (!bytes.empty() && clipboard.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != qc::kStreamOk)
    return 0;
  qc::LightList lights;
  qc::LightListPane pane;
  pane.Init(0);
  qc::SetLightListLights(pane, &lights, nullptr);
  if (qc::LightListEditCommand(pane, qc::FourCharCode("PAST"), clipboard) != 0) std::abort();
  if (pane.ListItemCount() > 1 || pane.ListItemCount() > lights.ArrayCount()) std::abort();
  if (pane.ListItemCount() == 1 && qc::SelectedLight(pane) != lights.LightAt(lights.ArrayCount() - 1)) std::abort();
  qc::LightList copy;
  if (qc::CopyLightList(lights, copy) != 0) std::abort();
  qc::ClearLightRows(pane);
  return 0;
}
