// Editor documents made and ended the way frame documents do, and boxes
// put into their models.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "editing/editor_document.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "model/edits/editable_object.h"
#include "model/objects/model_object.h"

namespace qc::test {

using DocumentPtr = std::unique_ptr<EditorDocument, ContentEnder>;

inline DocumentPtr NewDocument() {
  auto* document = new EditorDocument;
  document->Init(nullptr);
  return DocumentPtr(document);
}

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

// A box along z in the document's model, on the first layer as the editors
// place it.
inline void AddBox(ModelDocument& document, double x0, double y0, double x1, double y1) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{F(x0), F(y0)}, {F(x0), F(y1)}, {F(x1), F(y1)}, {F(x1), F(y0)}})
    ASSERT_GE(outline.ArrayAppend(&p), 0);
  EditableObject* box = NewEditableObject();
  box->Init(document.rootHolder);
  EXPECT_EQ(MakePrism(*box, AxisZ, kFormPlain, outline, 0, F(10)), 0);
  if (auto* editor = dynamic_cast<EditorDocument*>(&document))
    SetObjectLayer(*box, PointerAt<LayerListItem>(editor->LayerList(), 0), 0);
  ASSERT_EQ(InsertIntoContainer(*document.modelRoot, *box), 0);
}

// A memory stream holding the bytes, ready to be read.
inline std::unique_ptr<Stream> StreamOf(const std::vector<unsigned char>& bytes) {
  auto stream = std::make_unique<Stream>(kStreamWrite);
  std::vector<unsigned char> copy = bytes;
  if (!copy.empty()) {
    EXPECT_EQ(stream->StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size())), 0);
  }
  EXPECT_EQ(stream->StreamSetMode(kStreamRead), 0);
  EXPECT_EQ(stream->StreamSeek(0), 0);
  return stream;
}

// A memory stream that the writers take for a disk file (which, unlike a
// memory copy, leaves out the machine's own settings).
class FileLikeStream : public Stream {
 public:
  FileLikeStream() : Stream(kStreamWrite) {}
  std::int16_t StreamKind() const override { return kFileStreamKind; }
};

// The bytes of the document's model file, as they stand on the disk.
inline std::vector<unsigned char> ModelFileBytes(ModelDocument& document) {
  FileLikeStream stream;
  EXPECT_EQ(document.Transfer(stream), 0);
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  if (length > 0) {
    EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
  }
  return bytes;
}

}  // namespace qc::test
