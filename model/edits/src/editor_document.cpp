/*
 * Keeps an editor document's layers, selection, traces and credits, and moves them to and from
 * chunked streams. ReadEditorDocumentChunk sends each known tag to its reader, while WriteLayers
 * and WriteCredits produce the chunks. Reading is forgiving: a picture, text or trace that fails
 * is dropped, and a failed layer list leaves the old one in place. The document owns its trace
 * items, but a trace's object belongs to the item only until it enters a container.
 * InitEditorDocument has to follow construction, because only it reports failed allocations.
 */
#include "model/edits/editor_document.h"

#include <new>

#include "framework/offscreen.h"
#include "framework/pixmap.h"
#include "framework/progress_window.h"
#include "framework/stream.h"
#include "model/edits/object_edits.h"
#include "model/transfer/transfer_hooks.h"

namespace qc {

namespace {

constexpr std::int32_t kListGrowStep = 4;
constexpr std::int32_t kTextGrowStep = 16;

// The outline mode that makes an object's outlines in every open view.
constexpr std::int16_t kOutlinesOfEveryView = 1;

TraceItem* TraceAt(const EditorModelDocument& document, std::int32_t index) {
  return PointerAt<TraceItem>(document.traces.get(), index);
}

// A trace item's object that never reached the trace root belongs to the
// item alone.
void DropTraceItem(TraceItem* item) {
  if (item == nullptr) return;
  // An object with a container is left to that container; destroying it here would leave a
  // dangling child. The object goes before the item because the item holds the pointer to it.
  if (item->object != nullptr && item->object->container == nullptr) item->object->Destroy();
  FreeTraceItem(item);
}

// Runs `visit` on every editable object of the subtree.
template <typename Visit>
void ForEachEditable(ModelObject* object, Visit&& visit) {
  // A null root is accepted, so callers can pass ModelRoot() and TraceRoot() without a test.
  if (object == nullptr) return;
  for (std::int32_t i = 0; i < ChildCount(*object); ++i) ForEachEditable(ChildAt(*object, i), visit);
  if (EditableObject* editable = AsEditable(object); editable != nullptr) visit(*editable);
}

// Objects on a row of `old` go to the row of the same position in the
// document's new list, else to its first row.
void MoveObjectsToNewRows(EditorModelDocument& document, const DynamicArray& old) {
  const auto move = [&](EditableObject& object) {
    if (object.layer == nullptr) return;
    // The search compares pointers, so it needs the old array intact. Objects on no row, or on a
    // row outside the old list, keep what they have. An object on old row 3 goes to new row 3, or
    // to row 0 if only two rows were read.
    const std::int32_t at = old.ArrayIndexOf(&object.layer);
    if (at < 0) return;
    LayerListItem* row = PointerAt<LayerListItem>(document.layers, at);
    object.layer = row != nullptr ? row : PointerAt<LayerListItem>(document.layers, 0);
  };
  ForEachEditable(document.ModelRoot(), move);
  ForEachEditable(document.TraceRoot(), move);
}

LayerListItem* NewLayer(const char* name) {
  auto* layer = new (std::nothrow) LayerListItem();
  if (layer != nullptr) InitLayerRecord(*layer, name);
  return layer;
}

std::int16_t WriteLayerList(EditorModelDocument& document, Stream& stream) {
  const DynamicArray* layers = document.layers.get();
  // The count goes ahead of the rows, so the rows that will be skipped have to be found in a pass
  // of their own.
  std::int16_t count = 0;
  for (std::int32_t i = 0; i < ArrayCountOf(layers); ++i) {
    if ((LayerFlags(*PointerAt<LayerListItem>(layers, i)) & kLayerTrace) == 0) ++count;
  }
  if (const std::int16_t result = stream.StreamTransferValue(&count, kWordType); result != kStreamOk) return result;
  std::int16_t number = 0;
  for (std::int32_t i = 0; i < ArrayCountOf(layers); ++i) {
    LayerListItem* layer = PointerAt<LayerListItem>(layers, i);
    if ((LayerFlags(*layer) & kLayerTrace) != 0) continue;
    // Only written rows take a number. For a plain, a trace and a plain row the numbers are 0,
    // none and 1, which match the positions the rows will have when read.
    SetLayerNumber(*layer, number++);
    if (const std::int16_t result = StreamLayer(*layer, stream); result != kStreamOk) return result;
  }
  return kStreamOk;
}

std::int16_t ReadLayerList(EditorModelDocument& document, Stream& stream) {
  std::int16_t count = 0;
  // An unreadable count is taken as an empty list, which leads to the default row below.
  if (stream.StreamTransferValue(&count, kWordType) != kStreamOk) count = 0;
  // The old rows stay until every object on one has moved to a new row.
  OwningArrayPtr<LayerListItem> old(document.layers.release());
  document.layers.reset(NewArrayOf<LayerListItem*>(kListGrowStep));
  // If the new array cannot be had, the old one goes back and the objects' layer pointers stay
  // valid.
  if (document.layers == nullptr) {
    document.layers = std::move(old);
    return kOutOfMemory;
  }
  for (std::int16_t i = 0; i < count; ++i) {
    LayerListItem* layer = NewLayer("");
    if (layer == nullptr) break;
    // A row that fails ends the reading but keeps the rows before it. Until the append succeeds
    // the row belongs to this function, which therefore deletes it.
    if (StreamLayer(*layer, stream) != kStreamOk || document.layers->ArrayAppend(&layer) < 0) {
      delete layer;
      break;
    }
  }
  // Success always leaves at least one row, because objects from missing rows are moved to the
  // first. A zero or negative count ends up here too.
  if (ArrayCountOf(document.layers) == 0) {
    LayerListItem* layer = NewLayer(kDefaultLayerName);
    if (layer == nullptr || document.layers->ArrayAppend(&layer) < 0) {
      // Nothing to put the objects on: the old rows stay.
      delete layer;
      document.layers = std::move(old);
      return kOutOfMemory;
    }
  }
  for (std::int32_t i = 0; i < ArrayCountOf(document.layers); ++i) {
    LayerListItem* layer = PointerAt<LayerListItem>(document.layers, i);
    // Numbers follow the position whatever the stream held, and only the first row gets state 1.
    SetLayerNumber(*layer, static_cast<std::int16_t>(i));
    ListItemSetState(*layer, i == 0 ? 1 : 0);
  }
  if (old != nullptr) MoveObjectsToNewRows(document, *old);
  return kStreamOk;
}

std::int16_t ReadCreditsPicture(EditorModelDocument& document, Stream& stream) {
  // The document owns a single picture, so a second picture chunk replaces the first one.
  OffscreenDestroy(document.creditsPicture);
  document.creditsPicture = new (std::nothrow) Q_Offscreen();
  // A picture that cannot be had is left out; the reading goes on.
  if (document.creditsPicture != nullptr && TransferPixmap(*document.creditsPicture, stream, nullptr, 0) != 0) {
    OffscreenDestroy(document.creditsPicture);
    document.creditsPicture = nullptr;
  }
  return kStreamOk;
}

std::int16_t ReadTraceChunk(EditorModelDocument& document, Stream& stream) {
  TraceItem* item = NewTraceItem(document);
  if (item == nullptr) return kOutOfMemory;
  // NewTraceItem has already made the item's object, so a failed transfer must drop both and not
  // only free the item.
  if (TransferTraceItem(*item, stream) != 0) {
    // A trace that cannot be had loses only itself.
    DropTraceItem(item);
    return kStreamOk;
  }
  PrepareTraceObject(document, item);
  // The document owns the item only once the append succeeds.
  if (document.traces->ArrayAppend(&item) < 0) {
    DropTraceItem(item);
    return kOutOfMemory;
  }
  return kStreamOk;
}

}  // namespace

// A constructor cannot return an error, so a failed allocation stays as a null array until
// InitEditorDocument checks for it.
EditorModelDocument::EditorModelDocument()
    : layers(NewArrayOf<LayerListItem*>(kListGrowStep)),
      selection(NewArrayOf<ModelObject*>(kListGrowStep)),
      traces(NewArrayOf<TraceItem*>(kListGrowStep)) {}

EditorModelDocument::~EditorModelDocument() {
  // Members are destroyed after this body, so the trace holder still exists while loose trace
  // objects are destroyed.
  for (std::int32_t i = 0; i < ArrayCountOf(traces); ++i) DropTraceItem(TraceAt(*this, i));
  OffscreenDestroy(creditsPicture);
}

std::int16_t EditorModelDocument::InitEditorDocument() {
  if (layers == nullptr || selection == nullptr || traces == nullptr) return kOutOfMemory;
  return traceHolder.InitModelRootHolder();
}

std::int16_t WriteCredits(EditorModelDocument& document, Stream& stream) {
  // With neither picture nor text no chunk is written, not even an empty one.
  if (document.creditsPicture == nullptr && document.creditsText == nullptr) return kStreamOk;
  if (const std::int16_t result = stream.StreamBeginWriteChunk(kCreditsTag); result != kStreamOk) return result;
  if (document.creditsPicture != nullptr) {
    if (const std::int16_t result = stream.StreamBeginWriteChunk(kCreditsPictureTag); result != kStreamOk) return result;
    if (const std::int16_t result = TransferPixmap(*document.creditsPicture, stream, nullptr, 0); result != 0) {
      return result;
    }
    if (const std::int16_t result = stream.StreamEndChunk(); result != kStreamOk) return result;
  }
  if (document.creditsText != nullptr) {
    if (const std::int16_t result = stream.StreamBeginWriteChunk(kCreditsTextTag); result != kStreamOk) return result;
    if (const std::int16_t result = document.creditsText->Transfer(stream); result != kStreamOk) return result;
    if (const std::int16_t result = stream.StreamEndChunk(); result != kStreamOk) return result;
  }
  // This closes the outer credits chunk; the picture and text chunks nest inside it, as
  // ReadCreditsChunk expects.
  return stream.StreamEndChunk();
}

std::int16_t WriteLayers(EditorModelDocument& document, Stream& stream) {
  if (const std::int16_t result = stream.StreamBeginWriteChunk(kLayersTag); result != kStreamOk) return result;
  if (const std::int16_t result = StreamLayerList(document, stream); result != kStreamOk) return result;
  if (const std::int16_t result = stream.StreamEndChunk(); result != kStreamOk) return result;
  const EditableObject* root = document.TraceRoot();
  // Without a trace root this stays null, and the loop then writes no trace at all.
  const DynamicArray* children = root != nullptr ? root->children : nullptr;
  for (std::int32_t i = 0; i < ArrayCountOf(document.traces); ++i) {
    TraceItem* item = TraceAt(document, i);
    // An item whose object has left the trace root is no longer a trace.
    if (children == nullptr || item->object == nullptr || children->ArrayIndexOf(&item->object) < 0) continue;
    if (const std::int16_t result = stream.StreamBeginWriteChunk(kTraceItemTag); result != kStreamOk) return result;
    if (const std::int16_t result = TransferTraceItem(*item, stream); result != kStreamOk) return result;
    if (const std::int16_t result = stream.StreamEndChunk(); result != kStreamOk) return result;
  }
  return kStreamOk;
}

// A read failure is not passed on: ReadLayerList has put the old rows back by then, so the
// document can still be used and the reading can go on.
std::int16_t StreamLayerList(EditorModelDocument& document, Stream& stream) {
  if (stream.StreamMode() == kStreamWrite) return WriteLayerList(document, stream);
  (void)ReadLayerList(document, stream);
  return kStreamOk;
}

std::int16_t ReadEditorDocumentChunk(EditorModelDocument& document, Stream& stream, std::uint32_t tag) {
  switch (tag) {
    case kTraceItemTag:
      return ReadTraceChunk(document, stream);
    case kLayersTag:
      return StreamLayerList(document, stream);
    case kCreditsTag: {
      const std::int16_t result = ReadCreditsChunk(document, stream);
      // The credits are shown even when reading failed or was cancelled, with whatever had arrived
      // by then.
      ShowProgressCredits(document.creditsPicture, document.creditsText.get());
      return result;
    }
    default:
      return kStreamOk;
  }
}

std::int16_t ReadCreditsChunk(EditorModelDocument& document, Stream& stream) {
  // Cancelling is checked here and again after the last chunk, where it takes precedence over the
  // result of the reading.
  if (ProgressAtPosition(stream)) return kTransferCancelled;
  std::int16_t result = kStreamOk;
  // A tag of 0 marks the end of the nested chunks. Unknown tags match no branch and are passed
  // over by ending their chunk.
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0 && result == kStreamOk;
       tag = stream.StreamBeginReadChunk()) {
    if (tag == kCreditsPictureTag) {
      (void)ReadCreditsPicture(document, stream);
    } else if (tag == kCreditsTextTag) {
      result = StreamCreditsText(document, stream);
    }
    // The chunk is ended whatever happened inside it, but its result counts only if nothing failed
    // before.
    if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
  }
  if (ProgressAtPosition(stream)) return kTransferCancelled;
  return result;
}

std::int16_t StreamCreditsText(EditorModelDocument& document, Stream& stream) {
  // Writing does nothing here, since WriteCredits transfers the text itself.
  if (stream.StreamMode() == kStreamWrite) return kStreamOk;
  // Elements are single bytes, so the bytes left in the chunk give the count. No length is stored,
  // and the text must therefore be the last thing in its chunk.
  document.creditsText.reset(NewArrayOf<std::uint8_t>(kTextGrowStep));
  if (document.creditsText == nullptr) return kStreamOk;
  // A text that does not fully arrive is left out.
  if (document.creditsText->ArraySetCount(stream.StreamChunkRemaining()) != kArrayOk ||
      document.creditsText->Transfer(stream) != kStreamOk) {
    document.creditsText.reset();
  }
  return kStreamOk;
}

TraceItem* NewTraceItem(EditorModelDocument& document) {
  // Making a trace empties the selection, even if the allocations below then fail.
  if (document.selection != nullptr) (void)document.selection->ArraySetCount(0);
  auto* item = new (std::nothrow) TraceItem();
  EditableObject* object = NewEditableObject();
  if (item == nullptr || object == nullptr) {
    delete item;
    if (object != nullptr) {
      // The object is given up through Destroy, and it gets its starting state first. It has no
      // holder because it never joins the document.
      object->Init(nullptr);
      object->Destroy();
    }
    return nullptr;
  }
  InitTraceItem(*item);
  // Init comes first because it resets the object's state; the group is made afterwards. Once
  // handed to the item, the object is cleaned up by DropTraceItem.
  object->Init(&document.traceHolder);
  MakeGroup(*object);
  SetTraceItemObject(*item, object);
  return item;
}

void PrepareTraceObject(EditorModelDocument& /*document*/, TraceItem* item) {
  if (item == nullptr || item->object == nullptr) return;
  EditableObject* object = AsEditable(item->object);
  const ObjectEdits& edits = CurrentObjectEdits();
  // A null entry in the installed table skips its step, so a trace can be prepared with no edits
  // installed.
  if (object != nullptr && edits.rebuildObjectOutlines != nullptr) {
    edits.rebuildObjectOutlines(*object, kOutlinesOfEveryView);
  }
  if (object != nullptr && edits.fitOutlineToFeatures != nullptr) edits.fitOutlineToFeatures(*object);
  // Three children A, B, C become C, B, A. A second call would turn them back, so each item should
  // be prepared once.
  if (ChildCount(*item->object) > 0) item->object->children->ArrayReverse();
}

std::int16_t InsertTraceObject(EditorModelDocument& document, TraceItem& item) {
  EditableObject* root = document.TraceRoot();
  if (root == nullptr || item.object == nullptr) return -1;
  // Once the object sits under the trace root, WriteLayers will write its item, and DropTraceItem
  // leaves the object to the root.
  return InsertIntoContainer(*root, *item.object);
}

}  // namespace qc
