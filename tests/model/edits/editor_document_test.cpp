/*
 * Checks the bytes that a document's layers and credits become in a chunk stream, and what a
 * document holds after reading such bytes. Writers are compared with streams spelled out by hand.
 * Reading mostly goes through ReadChunk, which opens one chunk, passes its tag to
 * ReadEditorDocumentChunk and closes it; two tests drive the stream themselves to put a progress
 * context or a failing allocation in place first. Cut or missing data must read without an error,
 * while a cancel or a failed allocation must come back as a result.
 */
#include "model/edits/editor_document.h"

#include <gtest/gtest.h>

#include <string>

#include "../editor_document_fixture.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/stream.h"
#include "model/transfer/transfer_hooks.h"
#include "../stream_fakes.h"
#include "w16/mempool.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::Bytes;
using test::Chunk;
using test::TestEditorDocument;

std::string Layers(TestEditorDocument& document) {
  Stream out(kStreamWrite);
  EXPECT_EQ(WriteLayers(document, out), 0);
  return test::StreamBytes(out);
}

// Reads one chunk of the model file's form into the document.
std::int16_t ReadChunk(TestEditorDocument& document, const std::string& bytes) {
  // The reader expects a stream already inside the chunk, so the tag is taken first. Closing must
  // succeed too, whatever the reader did with the payload.
  Stream in(kStreamRead);
  test::LoadStream(in, bytes);
  const std::uint32_t tag = in.StreamBeginReadChunk();
  const std::int16_t result = ReadEditorDocumentChunk(document, in, tag);
  EXPECT_EQ(in.StreamEndChunk(), 0);
  return result;
}

// Builds one layer record by hand, the flags with their high byte first. The pad keeps the length
// byte and name together at an even size: "Roof" takes 1 + 4 + 1 = 6 bytes, "Walls" 1 + 5 = 6.
std::string Record(const std::string& name, int r, int g, int b, int fileFlags) {
  std::string bytes = Bytes({static_cast<int>(name.size())}) + name;
  if (name.size() % 2 == 0) bytes += Bytes({0});
  return bytes + Bytes({0, r, g, b, fileFlags >> 8, fileFlags & 0xFF});
}

TEST(EditorLayers, ALayerIsWrittenAsItsRecordAndReadBackTheSame) {
  TestEditorDocument document;
  // Locked, hidden, features, not rendered, own colours.
  document.AddLayer("DrawLayer", kLayerLock | kLayerHide | kLayerFeatures, {0x1234, 0x5678, 0x9ABC});
  // The length 0x12 is 18: two bytes of count, ten of length byte and name, six for the rest. Only
  // the high byte of each colour part is written, so 0x1234 comes back as 0x1200.
  const std::string expected = "LAYR" + Bytes({0, 0, 0, 0x12, 0, 1, 9}) + "DrawLayer" +
                               Bytes({0x00, 0x12, 0x56, 0x9A, 0x00, 0x19});
  ASSERT_EQ(Layers(document), expected);

  TestEditorDocument back;
  back.AddLayer("old");
  ASSERT_EQ(ReadChunk(back, expected), 0);
  ASSERT_EQ(ArrayCountOf(back.layers), 1);
  EXPECT_STREQ(back.Layer(0)->name, "DrawLayer");
  EXPECT_EQ(back.Layer(0)->flags, kLayerLock | kLayerHide | kLayerFeatures);
  EXPECT_EQ(back.Layer(0)->color, (RGBColor{0x1200, 0x5600, 0x9A00}));
  EXPECT_EQ(ListItemState(*back.Layer(0)), 1);
}

TEST(EditorLayers, TraceLayersStayOutAndTheOthersAreNumberedInOrder) {
  TestEditorDocument document;
  LayerListItem* walls = document.AddLayer("Walls");
  LayerListItem* trace = document.AddLayer("Trace", kLayerTrace | kNewLayerFlags);
  LayerListItem* roof = document.AddLayer("Roof", kLayerLock | kLayerHide | kLayerRender);
  trace->number = 9;
  EditableObject* box = document.Box(document.Root(), 0, 0, 10, 10);
  SetObjectLayer(*box, roof, 0);
  const std::string written = Layers(document);
  // Roof is the third row but gets number 1, because numbers follow the written records. The trace
  // layer is not counted either, and keeps its 9.
  EXPECT_EQ(written, Chunk("LAYR", Bytes({0, 2}) + Record("Walls", 0, 0, 0, 0x0E) + Record("Roof", 0, 0, 0, 0x01)));
  EXPECT_EQ(walls->number, 0);
  EXPECT_EQ(roof->number, 1);
  EXPECT_EQ(trace->number, 9);
}

TEST(EditorLayers, ReadingReplacesTheRowsAndMovesTheObjectsOntoTheNewOnes) {
  const std::string three =
      Bytes({0, 3}) + Record("A", 1, 1, 1, 0x0E) + Record("B", 2, 2, 2, 0x0E) + Record("C", 3, 3, 3, 0x0E);
  // An object keeps its row index if the new list has that row and falls to row 0 otherwise. A
  // payload that yields no layer still leaves one row, DrawLayer, for the objects to stand on. A
  // record cut short ends the list at the last whole one, even though the count promised three.
  const struct {
    const char* what;
    std::string payload;
    std::vector<std::string> names;
    int firstBoxRow;   // the box on old row 0
    int secondBoxRow;  // the box on old row 1
  } cases[] = {
      {"three layers", three, {"A", "B", "C"}, 0, 1},
      {"one layer: old row 1 goes to the first", Bytes({0, 1}) + Record("A", 1, 1, 1, 0x0E), {"A"}, 0, 0},
      {"none", Bytes({0, 0}), {"DrawLayer"}, 0, 0},
      {"the second record cut", Bytes({0, 3}) + Record("A", 1, 1, 1, 0x0E) + Bytes({4}) + "BB", {"A"}, 0, 0},
      {"no count", "", {"DrawLayer"}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEditorDocument document;
    LayerListItem* old0 = document.AddLayer("old 0");
    LayerListItem* old1 = document.AddLayer("old 1");
    // Marks the second old row, so the check below shows that the state is set anew on row 0 and
    // not carried over by index.
    ListItemSetState(*old1, 1);
    EditableObject* first = document.Box(document.Root(), 0, 0, 10, 10);
    EditableObject* group = document.NewObject();
    MakeGroup(*group);
    ASSERT_EQ(InsertIntoContainer(document.Root(), *group), 0);
    // Being inside a group, this box would stay on a replaced row if only the root's direct
    // children were moved.
    EditableObject* second = document.Box(*group, 20, 0, 30, 10);
    SetObjectLayer(*first, old0, 0);
    SetObjectLayer(*second, old1, 0);
    TraceItem* trace = NewTraceItem(document);
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(InsertTraceObject(document, *trace), 0);
    ASSERT_GE(document.traces->ArrayAppend(&trace), 0);
    SetObjectLayer(*AsEditable(trace->object), old1, 0);

    ASSERT_EQ(ReadChunk(document, Chunk("LAYR", c.payload)), 0);
    ASSERT_EQ(ArrayCountOf(document.layers), static_cast<std::int32_t>(c.names.size()));
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(document.Layer(static_cast<int>(i))->name, c.names[i]);
      EXPECT_EQ(document.Layer(static_cast<int>(i))->number, static_cast<std::int16_t>(i));
      EXPECT_EQ(ListItemState(*document.Layer(static_cast<int>(i))), i == 0 ? 1 : 0);
    }
    EXPECT_EQ(first->layer, document.Layer(c.firstBoxRow));
    EXPECT_EQ(second->layer, document.Layer(c.secondBoxRow));
    EXPECT_EQ(AsEditable(trace->object)->layer, document.Layer(c.secondBoxRow));
  }
}

TEST(EditorCredits, WrittenOnlyWhenThereAreAndTheTextReadsBack) {
  TestEditorDocument document;
  Stream none(kStreamWrite);
  ASSERT_EQ(WriteCredits(document, none), 0);
  EXPECT_EQ(test::StreamBytes(none), "");

  SetArrayBytes(document.creditsText, "Hi", 2);
  Stream out(kStreamWrite);
  ASSERT_EQ(WriteCredits(document, out), 0);
  // The outer length 0x0A is ten: inner tag and inner length, four bytes each, and two of text.
  const std::string expected = "CRED" + Bytes({0, 0, 0, 0x0A}) + "TEXT" + Bytes({0, 0, 0, 2}) + "Hi";
  ASSERT_EQ(test::StreamBytes(out), expected);

  TestEditorDocument back;
  ASSERT_EQ(ReadChunk(back, expected), 0);
  ASSERT_NE(back.creditsText, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(back.creditsText->ArrayData()), 2), "Hi");
  EXPECT_EQ(back.creditsPicture, nullptr);
}

TEST(EditorCredits, WriteFailuresAreAnswered) {
  TestEditorDocument document;
  SetArrayBytes(document.creditsText, "Hello", 5);
  document.AddLayer("Walls");
  // The credits take at least 8 + 8 + 5 = 21 bytes and the one layer 8 + 2 + 12 = 22, so each
  // budget is smaller than either full output.
  for (std::int32_t budget : {0, 6, 12, 17}) {
    SCOPED_TRACE(budget);
    test::FailingStream credits(budget);
    EXPECT_NE(WriteCredits(document, credits), 0);
    test::FailingStream layers(budget);
    EXPECT_NE(WriteLayers(document, layers), 0);
  }
}

class CreditsPicture : public testing::Test {
 protected:
  // The session is a member, so it is built before this body runs and destroyed after the
  // destructor's body: the drawing layer lives entirely within it.
  CreditsPicture() { InitDrawingLayer(w16::HINSTANCE{}); }
  ~CreditsPicture() override { ShutdownDrawingLayer(); }
  w16::testing::Session session;
};

TEST_F(CreditsPicture, APictureTravelsAndABadOneIsLeftOut) {
  TestEditorDocument document;
  document.creditsPicture = new Q_Offscreen();
  const RGBColor red{0xFFFF, 0, 0};
  ASSERT_EQ(OffscreenCreate(*document.creditsPicture, {0, 0, 12, 7}, 8, &red, nullptr), 0);
  Stream out(kStreamWrite);
  ASSERT_EQ(WriteCredits(document, out), 0);
  const std::string written = test::StreamBytes(out);

  TestEditorDocument back;
  ASSERT_EQ(ReadChunk(back, written), 0);
  ASSERT_NE(back.creditsPicture, nullptr);
  ScreenRect bounds{};
  back.creditsPicture->GetBounds(&bounds);
  EXPECT_EQ(bounds.right - bounds.left, 12);
  EXPECT_EQ(bounds.bottom - bounds.top, 7);

  // A picture whose header cannot be had: no picture, the text still read.
  const std::string bad =
      Chunk("CRED", Chunk("BMAP", Bytes({0, 0, 0, 0})) + Chunk("TEXT", "ok"));
  // This document still holds the first picture, which must go as well. The bad picture may not
  // stop the text chunk behind it.
  ASSERT_EQ(ReadChunk(back, bad), 0);
  EXPECT_EQ(back.creditsPicture, nullptr);
  ASSERT_NE(back.creditsText, nullptr);
  EXPECT_EQ(back.creditsText->ArrayCount(), 2);
}

// A progress window whose user cancels at once.
class Cancelled : public TransferProgress {
 public:
  void SetProgressValue(std::int32_t value) override { value_ = value; }
  std::int32_t ProgressValue() const override { return value_; }
  std::int16_t ProgressCheckCancel(std::int32_t) override { return 1; }

 private:
  std::int32_t value_ = 0;
};

TEST(EditorCredits, ACancelInTheProgressWindowStopsTheReading) {
  TestEditorDocument document;
  Stream in(kStreamRead);
  test::LoadStream(in, Chunk("CRED", Chunk("TEXT", "Hi")));
  Cancelled progress;
  TransferContext context;
  context.progress = &progress;
  TransferContextScope scope(in, context);
  ASSERT_EQ(in.StreamBeginReadChunk(), kCreditsTag);
  EXPECT_EQ(ReadCreditsChunk(document, in), kTransferCancelled);
  EXPECT_EQ(document.creditsText, nullptr);
}

TEST(EditorChunks, ATraceItemThatCannotBeMadeFailsTheRead) {
  TestEditorDocument document;
  Stream in(kStreamRead);
  test::LoadStream(in, Chunk("TRAC", std::string(12, '\0')));
  ASSERT_EQ(in.StreamBeginReadChunk(), kTraceItemTag);
  // Armed only now, so that loading the stream cannot use up the one failure. The reset follows
  // the read at once to let later allocations work again.
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(ReadEditorDocumentChunk(document, in, kTraceItemTag), -108);
  w16::HeapResetFailureInjection();
  EXPECT_EQ(ArrayCountOf(document.traces), 0);
}

TEST(EditorChunks, OtherTagsAreSkipped) {
  TestEditorDocument document;
  EXPECT_EQ(ReadChunk(document, Chunk("ZZZZ", "xy")), 0);
  EXPECT_EQ(ArrayCountOf(document.layers), 0);
}

}  // namespace
}  // namespace qc
