// The editor document's own part of a model document: its layers, the
// selection, the trace items with the trace root that holds their objects,
// and the credits picture and text; and how they travel in the model file:
// "CRED" after "VERS", "LAYR" and one "TRAC" per trace item before "ROOT".
// The model document builds on it with its windows and views.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/four_char_code.h"
#include "framework/typed_array.h"
#include "model/edits/editable_object.h"
#include "model/records/layer_record.h"
#include "model/records/trace_item.h"

namespace qc {

class Q_Offscreen;
class Stream;

inline constexpr std::uint32_t kLayersTag = FourCharCode("LAYR");
inline constexpr std::uint32_t kCreditsTag = FourCharCode("CRED");
inline constexpr std::uint32_t kCreditsPictureTag = FourCharCode("BMAP");
inline constexpr std::uint32_t kCreditsTextTag = FourCharCode("TEXT");

class EditorModelDocument {
 public:
  EditorModelDocument();
  // Frees the layers, the trace items (with the objects of those not yet
  // under the trace root), the trace root and the credits.
  virtual ~EditorModelDocument();
  EditorModelDocument(const EditorModelDocument&) = delete;
  EditorModelDocument& operator=(const EditorModelDocument&) = delete;

  // Makes the trace root; 0, or -108 when memory runs out.
  [[nodiscard]] std::int16_t InitEditorDocument();

  // The layers in their order; objects name them by position.
  const DynamicArray* LayerList() const { return layers.get(); }
  // The object goes away from the model: editor windows showing it close.
  virtual void ObjectRemoved(ModelObject& object) = 0;
  // The root of the document's model, or null.
  virtual ModelObject* ModelRoot() const = 0;

  EditableObject* TraceRoot() const { return AsEditable(traceHolder.Root()); }

  OwningArrayPtr<LayerListItem> layers;
  ArrayPtr selection;  // ModelObject*
  ArrayPtr traces;     // TraceItem*, owned
  EditableRootHolder traceHolder{this};
  Q_Offscreen* creditsPicture = nullptr;  // owned
  ArrayPtr creditsText;                   // bytes
};

// "CRED" with "BMAP" and "TEXT" for the picture and text there are; nothing
// without either. 0 or the first failure.
[[nodiscard]] std::int16_t WriteCredits(EditorModelDocument& document, Stream& stream);
// "LAYR", then one "TRAC" per trace item whose object is under the trace
// root. 0 or the first failure.
[[nodiscard]] std::int16_t WriteLayers(EditorModelDocument& document, Stream& stream);
// The body of "LAYR". Writing numbers the layers that are not trace layers
// 0, 1, 2 ... and writes their count and records: 0 or the first failure.
// Reading replaces the layers with those read, up to the first record that
// fails, or with one "DrawLayer" when none was read; the first is the
// current row; objects of the model and the trace root that were on the
// old rows move to the new row of the same position, else the first. 0.
[[nodiscard]] std::int16_t StreamLayerList(EditorModelDocument& document, Stream& stream);
// A chunk of the model file that the file's own reader leaves: "TRAC",
// "LAYR" and "CRED"; any other tag is skipped with 0. A trace item that
// does not read is dropped with 0; -108 when one cannot be made.
[[nodiscard]] std::int16_t ReadEditorDocumentChunk(EditorModelDocument& document, Stream& stream,
                                                   std::uint32_t tag);
// The body of "CRED" when reading, polling the progress window before and
// after: -2 when cancelled, else the result of the text.
[[nodiscard]] std::int16_t ReadCreditsChunk(EditorModelDocument& document, Stream& stream);
// Reading: the rest of the current chunk becomes the credits text. 0.
[[nodiscard]] std::int16_t StreamCreditsText(EditorModelDocument& document, Stream& stream);

// Empties the selection and makes a trace item with a new group object of
// the trace root's model; null when memory runs out.
TraceItem* NewTraceItem(EditorModelDocument& document);
// The object's outlines rebuilt and fitted to its features, its children
// reversed.
void PrepareTraceObject(EditorModelDocument& document, TraceItem* item);
// Puts the item's object under the trace root; 0 or the insertion's failure.
[[nodiscard]] std::int16_t InsertTraceObject(EditorModelDocument& document, TraceItem& item);

}  // namespace qc
