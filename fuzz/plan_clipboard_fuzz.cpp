// The plan view's clipboard reader on arbitrary bytes (library files bring
// such bytes to the clipboard): after the leading code, the chunks are read
// into the selection of a plan view over an empty model in inches, as Paste
// reads them. Whatever was read must be objects that can be written to the
// clipboard again and destroyed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "documents/window_content.h"
#include "editing/plan_view.h"
#include "editing/plan_view_commands.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "geometry/scale_factor.h"
#include "model/edits/editable_object.h"
#include "model/edits/editor_document.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"

namespace {

constexpr double kInchInMetres = 0.0254;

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

class Document : public qc::EditorModelDocument {
 public:
  void ObjectRemoved(qc::ModelObject&) override {}
  qc::ModelObject* ModelRoot() const override { return nullptr; }
};

// The View window as the clipboard asks it: the document's texture table.
class Window : public qc::PlanViewWindow, public qc::PlanCommandWindow {
 public:
  void ViewWindowModelExtent(qc::FixedVector3& min, qc::FixedVector3& max) override { min = max = {0, 0, 0}; }
  void SetWindowViewType(std::int16_t) override {}
  qc::FixedPoint GridSteps() override { return {qc::FixedOne, qc::FixedOne}; }
  qc::TextureTable* DocumentTextures() override { return &textures; }
  qc::TextureTable textures;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  static_cast<void>(Manager());
  Document document;
  qc::EditableRootHolder holder(&document);
  if (holder.InitModelRootHolder() != 0) std::abort();
  qc::ModelObject& root = *holder.Root();
  root.units = std::make_unique<qc::ScaleFactor>();
  qc::SetScaleFactor(*root.units, kInchInMetres);
  qc::DynamicArray selection(0, sizeof(qc::ModelObject*), 4);
  qc::WindowContextBlock context;
  context.modelRoot = &root;
  context.selection = &selection;
  Window window;
  auto* view = new qc::PlanView;
  view->Init(0);
  qc::AttachPlanView(*view, nullptr, &window, context);

  qc::Stream in(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (!bytes.empty() && in.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != 0)
    std::abort();
  if (in.StreamSetMode(qc::kStreamRead) != 0 || in.StreamSeek(0) != 0) std::abort();
  static_cast<void>(qc::TransferOrCheckTag(in, qc::kPlanClipboardCode));  // only whose the clipboard is
  const std::int16_t read = qc::PlanViewClipboardStream(*view, in);
  if (read == 0 && selection.ArrayCount() == 0) std::abort();

  qc::Stream out(qc::kStreamWrite);
  if (qc::TransferOrCheckTag(out, qc::kPlanClipboardCode) != 0) std::abort();
  if (selection.ArrayCount() > 0 && qc::PlanViewClipboardStream(*view, out) != 0) std::abort();
  for (std::int32_t i = 0; i < selection.ArrayCount(); ++i) qc::PointerAt<qc::ModelObject>(&selection, i)->Destroy();
  static_cast<void>(selection.ArraySetCount(0));
  view->Destroy();
  while (window.textures.ArrayCount() > 0) qc::DestroyTextureEntry(qc::TextureAt(window.textures, 0));
  return 0;
}
