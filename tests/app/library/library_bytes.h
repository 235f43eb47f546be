// The bytes of object libraries and their items that the tests of the
// library in the whole program write: a chair's clipboard bytes (as the
// plan views' Copy puts them there), chunks with their pad byte, and a
// library of item bodies.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../../documents/document_fixture.h"
#include "framework/four_char_code.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_tree_chunks.h"

namespace qc {

using Bytes = std::vector<unsigned char>;

// A chair into the document's model: seat and back, grouped round its own
// origin and placed at (x, y).
inline ModelObject* AddChair(ModelDocument& document, double x, double y) {
  const std::int32_t before = ChildCount(*document.modelRoot);
  test::AddBox(document, -10, -10, 10, 10);
  test::AddBox(document, -10, 8, 10, 12);
  ModelObject* chair = document.rootHolder->NewRootObject();
  chair->Init(document.rootHolder);
  MakeGroup(*chair);
  while (ChildCount(*document.modelRoot) > before) {
    ModelObject* part = ChildAt(*document.modelRoot, before);
    RemoveFromContainer(*document.modelRoot, *part);
    EXPECT_EQ(InsertIntoContainer(*chair, *part), 0);
  }
  EXPECT_EQ(InsertIntoContainer(*document.modelRoot, *chair), 0);
  TranslateObject(*chair, {test::F(x), test::F(y), 0});
  return chair;
}

// A chair placed away from the model's origin; its clipboard bytes are the
// leading code, "VERS" and the group's chunk.
inline Bytes ChairClipboard() {
  test::DocumentPtr document = test::NewDocument();
  ModelObject* chair = AddChair(*document, 210, 310);
  Stream stream(kStreamWrite);
  std::uint32_t code = kTagShape;
  EXPECT_EQ(stream.StreamTransferValue(&code, 4), 0);
  EXPECT_EQ(stream.StreamBeginWriteChunk(FourCharCode("VERS")), 0);
  EXPECT_EQ(TransferStreamVersion(stream), 0);
  EXPECT_EQ(stream.StreamEndChunk(), 0);
  EXPECT_EQ(stream.StreamBeginWriteChunk(kTagGroup), 0);
  EXPECT_EQ(StreamGroup(*chair, stream), 0);
  EXPECT_EQ(stream.StreamEndChunk(), 0);
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  Bytes bytes(static_cast<std::size_t>(length));
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
  return bytes;
}

// A chunk with its pad byte.
inline Bytes Chunk(const char* tag, const Bytes& data) {
  Bytes chunk(tag, tag + 4);
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<unsigned char>(n >> shift));
  chunk.insert(chunk.end(), data.begin(), data.end());
  if (n & 1) chunk.push_back(0);
  return chunk;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline Bytes LibraryOf(std::initializer_list<Bytes> bodies) {
  Bytes items{'Q', 'C', 'L', 'P'};
  for (const Bytes& body : bodies) items = Concat({items, Chunk("FORM", Concat({Bytes{'Q', 'C', 'L', 'P'}, body}))});
  return Chunk("CAT ", items);
}

}  // namespace qc
