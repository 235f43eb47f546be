// The surface editor's clipboard reader on arbitrary bytes after the "FEAT"
// code: "VERS", "UNIT" and "FEAT" chunks read into a selection on a box's
// face, scaled by the units. Every feature taken must be one that can be
// written and freed; none may be left behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/stream.h"
#include "framework/typed_array.h"
#include "geometry/scale_factor.h"
#include "model/edits/editable_object.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_faces.h"
#include "editors/surface/surface_editor_pane.h"

namespace {

// A 10-unit box whose face 2 the features are read for.
struct Scene {
  Scene() {
    if (holder.InitModelRootHolder() != 0) std::abort();
    box = qc::NewEditableObject();
    box->Init(&holder);
    qc::DynamicArray outline(0, sizeof(qc::FixedPoint), 4);
    for (const qc::FixedPoint& p : {qc::FixedPoint{0, 0}, {0, 10 << 16}, {10 << 16, 10 << 16}, {10 << 16, 0}})
      if (outline.ArrayAppend(&p) < 0) std::abort();
    if (qc::MakePrism(*box, qc::AxisZ, qc::kFormPlain, outline, 0, 10 << 16) != 0) std::abort();
    if (qc::InsertIntoContainer(*holder.Root(), *box) != 0) std::abort();  // the holder frees it
    surface = qc::AsEditableSurface(qc::ObjectSurface(*box, 2));
    if (surface == nullptr) std::abort();
  }
  qc::ModelRootHolder holder{nullptr};
  qc::EditableObject* box = nullptr;
  qc::EditableSurface* surface = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  static Scene scene;
  qc::Stream in(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (in.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != qc::kStreamOk ||
      in.StreamSetMode(qc::kStreamRead) != qc::kStreamOk || in.StreamSeek(0) != qc::kStreamOk)
    return 0;
  qc::ScaleFactor units;
  qc::DynamicArray selection(0, sizeof(qc::EditableFeature*), 4);
  static_cast<void>(qc::ReadClipboardFeatures(in, *scene.surface, selection, units, true, nullptr));
  for (std::int32_t i = 0; i < selection.ArrayCount(); ++i) {
    qc::EditableFeature* feature = qc::PointerAt<qc::EditableFeature>(&selection, i);
    qc::Stream out(qc::kStreamWrite);
    if (feature->Transfer(out) != qc::kStreamOk) std::abort();
    feature->CleanupFeature();
  }
  return 0;
}
