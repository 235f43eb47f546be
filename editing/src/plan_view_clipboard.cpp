// The plan view's objects on the program's clipboard: written under the
// model root's units so that a copy pastes at its size into a model of
// other units, read back into the selection, and never half in the model.
#include <new>

#include "editing/plan_view.h"
#include "editing/plan_view_commands.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "geometry/scale_factor.h"
#include "model/edits/editable_object.h"
#include "model/objects/object_tree_chunks.h"
#include "model/records/texture_table_chunks.h"
#include "model/textures/texture_manager.h"

namespace qc {
namespace {

constexpr std::uint32_t kTagVersion = FourCharCode("VERS");
// Objects that carry no units of their own were measured in inches.
constexpr double kInchInMetres = 0.0254;

// The document's texture table opened for the transfer and closed after;
// nothing without the program's texture manager or a table.
class ClipboardTextures {
 public:
  ClipboardTextures(PlanView& view, Stream& stream) : manager_(TheTextureManager()) {
    auto* window = dynamic_cast<PlanCommandWindow*>(view.viewWindow);
    TextureTable* table = window != nullptr ? window->DocumentTextures() : nullptr;
    if (manager_ != nullptr && table != nullptr) BeginTextureTable(*manager_, stream, *table);
    else manager_ = nullptr;
  }
  ~ClipboardTextures() {
    if (manager_ != nullptr) EndTextureTable(*manager_);
  }
  ClipboardTextures(const ClipboardTextures&) = delete;
  ClipboardTextures& operator=(const ClipboardTextures&) = delete;

  [[nodiscard]] std::int16_t Transfer(Stream& stream) const {
    return manager_ != nullptr ? TransferTextureTable(*manager_, stream) : kStreamOk;
  }

 private:
  TextureManager* manager_;
};

template <typename Body>
std::int16_t WriteChunk(Stream& stream, std::uint32_t tag, Body&& body) {
  if (const std::int16_t begun = stream.StreamBeginWriteChunk(tag); begun != kStreamOk) return begun;
  const std::int16_t result = body();
  const std::int16_t ended = stream.StreamEndChunk();
  return result != kStreamOk ? result : ended;
}

std::int16_t WriteObject(ModelObject& object, Stream& stream, const ScaleFactor* rootUnits) {
  std::uint32_t tag = 0;
  if (object.kind == kKindGroup) tag = kTagGroup;
  else if (object.kind == kKindPrism) tag = kTagShape;
  else if (object.kind == kKindMesh) tag = kTagMesh;
  else return kStreamOk;  // no other kind goes onto the clipboard
  // The object carries the root's units only while it is written.
  if (rootUnits != nullptr) ConvertObjectUnits(object, *rootUnits);
  const std::int16_t result = WriteChunk(stream, tag, [&] {
    return tag == kTagGroup ? StreamGroup(object, stream) : object.Transfer(stream);
  });
  ClearObjectUnits(object);
  return result;
}

std::int16_t WriteSelection(PlanView& view, Stream& stream, const ClipboardTextures& textures) {
  const ScaleFactor* rootUnits = view.modelRoot != nullptr ? EffectiveUnits(*view.modelRoot) : nullptr;
  if (const std::int16_t r = WriteChunk(stream, kTagVersion, [&] { return TransferStreamVersion(stream); }); r != 0)
    return r;
  for (std::int32_t i = 0; i < view.selection->ArrayCount(); ++i)
    if (const std::int16_t r = WriteObject(*PointerAt<ModelObject>(view.selection, i), stream, rootUnits); r != 0)
      return r;
  return WriteChunk(stream, kTagTextureTable, [&] { return textures.Transfer(stream); });
}

// One object chunk: a new object of the model's, into the selection under
// the model root's units. The failure frees the object.
std::int16_t ReadObject(PlanView& view, Stream& stream, std::uint32_t tag) {
  EditableObject* object = NewEditableObject();
  if (object == nullptr) return kStreamOutOfMemory;
  object->Init(view.modelRoot != nullptr ? view.modelRoot->holder : nullptr);
  std::int16_t result = tag == kTagGroup ? StreamGroup(*object, stream) : object->Transfer(stream);
  // An object without its geometry is dropped as the model's reader drops
  // one: nothing could draw or place it.
  if (result == kStreamOk && !IsObjectComplete(*object)) result = kStreamShortRead;
  if (result == kStreamOk) {
    if (object->units == nullptr) {
      ScaleFactor inches;
      SetScaleFactor(inches, kInchInMetres);
      ConvertObjectUnits(*object, inches);
    }
    if (const ScaleFactor* rootUnits = view.modelRoot != nullptr ? EffectiveUnits(*view.modelRoot) : nullptr)
      ConvertObjectUnits(*object, *rootUnits);
    ModelObject* model = object;
    if (view.selection->ArrayAppend(&model) < 0) result = kStreamOutOfMemory;
  }
  if (result != kStreamOk) object->Destroy();
  return result;
}

std::int16_t ReadChunks(PlanView& view, Stream& stream, const ClipboardTextures& textures) {
  std::int16_t status = kClipboardEmpty;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
    if (tag == kTagVersion) static_cast<void>(TransferStreamVersion(stream));
    else if (tag == kTagTextureTable) static_cast<void>(textures.Transfer(stream));
    else if (tag == kTagGroup || tag == kTagShape || tag == kTagMesh) status = ReadObject(view, stream, tag);
    // A chunk that cannot be left would be read again and again.
    if (stream.StreamEndChunk() != kStreamOk) break;
  }
  return view.selection->ArrayCount() == 0 ? kClipboardEmpty : status;
}

}  // namespace

std::int16_t PlanViewClipboardStream(PlanView& view, Stream& stream) {
  if (view.selection == nullptr) return kClipboardEmpty;
  const bool writing = stream.StreamMode() != kStreamRead;
  if (writing && view.selection->ArrayCount() == 0) return kClipboardEmpty;
  const ClipboardTextures textures(view, stream);
  return writing ? WriteSelection(view, stream, textures) : ReadChunks(view, stream, textures);
}

}  // namespace qc
