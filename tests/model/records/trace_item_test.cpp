/*
 * Checks how trace items, each a file shown in the model with a placement, are written with a
 * document's layers and read back. AddTrace builds an item, Traces and ReadAll turn a document
 * into bytes and back, and AnswerDialogs presses the buttons of the questions that reading asks
 * about files it can't find. The answers have to be queued before the read, because the dialogs
 * open and close inside it. The last test needs no window and checks a bare item's starting
 * values.
 */
#include "model/records/trace_item.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../framework/temp_directory.h"
#include "../../framework/window_fixture.h"
#include "../editor_document_fixture.h"
#include "framework/file.h"
#include "framework/stream.h"
#include "geometry/transform.h"
#include "../stream_fakes.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace qc {
namespace {

using test::Bytes;
using test::F;
using test::TestEditorDocument;
using testing::TempDirectory;
using testing::WriteWholeFile;

// The words all differ, so a swapped pair would show. The -1 shows that a negative word leaves the
// other half of its 32-bit value alone: -1 and 6 are stored as 0006FFFF.
constexpr std::int16_t kWords[kTracePlacementWords] = {1, 2, 3, 4, -1, 6};

// The questions are dialogs of the program, which end through the frame.
class TraceItems : public qc::testing::WindowTest {
 protected:

  // A trace of the file, its object under the trace root, moved by (5, 6, 7).
  TraceItem* AddTrace(TestEditorDocument& document, const std::string& path) {
    TraceItem* item = NewTraceItem(document);
    EXPECT_NE(item, nullptr);
    for (int i = 0; i < kTracePlacementWords; ++i) item->placement[i] = kWords[i];
    // The item takes over the file, so nothing here deletes it. The path needn't exist, which the
    // tests of missing files make use of.
    auto* file = new File();
    FileSetPath(*file, path);
    SetTraceItemFile(*item, file);
    // Comes before the move, which needs the item's object under the trace root.
    EXPECT_EQ(InsertTraceObject(document, *item), 0);
    TranslateObject(*item->object, {F(5), F(6), F(7)});
    EXPECT_GE(document.traces->ArrayAppend(&item), 0);
    return item;
  }

  // The "TRAC" chunks that the document writes after "LAYR".
  static std::string Traces(TestEditorDocument& document) {
    Stream out(kStreamWrite);
    EXPECT_EQ(WriteLayers(document, out), 0);
    // Cuts off the "LAYR" chunk, 8 bytes of header and 2 of payload. This holds only for a
    // document whose layer chunk is those two zero bytes.
    return test::StreamBytes(out).substr(test::Chunk("LAYR", Bytes({0, 0})).size());
  }

  // Reads every chunk of the bytes into the document.
  static void ReadAll(TestEditorDocument& document, const std::string& bytes) {
    Stream in(kStreamRead);
    test::LoadStream(in, bytes);
    for (std::uint32_t tag = in.StreamBeginReadChunk(); tag != 0; tag = in.StreamBeginReadChunk()) {
      EXPECT_EQ(ReadEditorDocumentChunk(document, in, tag), 0);
      EXPECT_EQ(in.StreamEndChunk(), 0);
    }
  }

  // Presses the buttons of the dialogs shown one after the other, each once
  // its dialog (another than the one before) is shown.
  static void AnswerDialogs(std::vector<std::string> buttons, w16::HWND previous = w16::HWND{}) {
    if (buttons.empty()) return;
    // The buttons are captured by value, as the caller's list is gone by the time this runs.
    w16::testing::WhenIdle([buttons, previous] {
      const w16::HWND dialog = w16::testing::FindTopLevel("Quarle:WindoidProc");
      if (w16::IsNull(dialog) || !w16::IsWindowVisible(dialog) || dialog == previous) {
        return AnswerDialogs(buttons, previous);
      }
      const w16::HWND pressed = w16::testing::FindChild(dialog, 0, buttons.front().c_str());
      ASSERT_FALSE(w16::IsNull(pressed)) << w16::testing::DescribeWindows();
      w16::testing::MoveTo(pressed, 5, 5);
      w16::testing::Click();
      // The dialog just pressed is passed on as the previous one, so that the next button isn't
      // looked for in a window that is still closing.
      AnswerDialogs(std::vector<std::string>(buttons.begin() + 1, buttons.end()), dialog);
    });
  }

  TempDirectory dir;
};

TEST_F(TraceItems, ATraceTravelsAndIsFoundWhereTheModelMovedWithIt) {
  std::filesystem::create_directories(dir.PathOf("a"));
  WriteWholeFile(dir.PathOf("a/plan.bmp"), "BM");
  {
    TestEditorDocument document;
    AddTrace(document, dir.PathOf("a/plan.bmp"));
    File model;
    FileSetPath(model, dir.PathOf("a/house.crv"));
    ASSERT_EQ(model.StreamSetMode(kStreamWrite), 0);
    ASSERT_EQ(FileOpenOnDisk(model), 0);
    ASSERT_EQ(WriteLayers(document, model), 0);
    ASSERT_EQ(FileClose(model), 0);
  }
  const std::string written = testing::ReadWholeFile(dir.PathOf("a/house.crv"));
  const std::size_t trac = written.find("TRAC");
  ASSERT_NE(trac, std::string::npos);
  // Each pair of words one 32-bit value, the first word its low half.
  EXPECT_EQ(written.substr(trac + 8, 12), Bytes({0, 2, 0, 1, 0, 4, 0, 3, 0, 6, 0xFF, 0xFF}));

  // The path that was written no longer exists, so the plan can only be found by its place beside
  // the model. No answer is queued, as no question is expected.
  std::filesystem::rename(dir.PathOf("a"), dir.PathOf("b"));
  TestEditorDocument back;
  File model;
  FileSetPath(model, dir.PathOf("b/house.crv"));
  ASSERT_EQ(FileOpenOnDisk(model), 0);
  for (std::uint32_t tag = model.StreamBeginReadChunk(); tag != 0; tag = model.StreamBeginReadChunk()) {
    ASSERT_EQ(ReadEditorDocumentChunk(back, model, tag), 0);
    ASSERT_EQ(model.StreamEndChunk(), 0);
  }
  ASSERT_EQ(ArrayCountOf(back.traces), 1);
  TraceItem* item = PointerAt<TraceItem>(back.traces, 0);
  std::int16_t words[kTracePlacementWords];
  TraceItemPlacement(*item, words);
  EXPECT_EQ(std::vector<std::int16_t>(words, words + 6), std::vector<std::int16_t>(kWords, kWords + 6));
  EXPECT_EQ(GetTransformTranslation(*item->object->localPlacement), (FixedVector3{F(5), F(6), F(7)}));
  ASSERT_NE(TraceItemFile(*item), nullptr);
  EXPECT_EQ(TraceItemFile(*item)->directory, dir.Directory() + "b/");
  EXPECT_EQ(FileFormatName(*TraceItemFile(*item)), "plan.bmp");
}

TEST_F(TraceItems, ATraceOffTheTraceRootIsNotWritten) {
  TestEditorDocument document;
  TraceItem* kept = AddTrace(document, dir.PathOf("kept.bmp"));
  TraceItem* gone = AddTrace(document, dir.PathOf("gone.bmp"));
  // The item stays in the document's list of traces; only its object leaves the root. That alone
  // must keep it out of the file.
  RemoveFromContainer(*document.TraceRoot(), *gone->object);
  const std::string traces = Traces(document);
  EXPECT_NE(traces.find("kept.bmp"), std::string::npos);
  EXPECT_EQ(traces.find("gone.bmp"), std::string::npos);
  EXPECT_NE(kept, nullptr);
}

TEST_F(TraceItems, AMissingFileIsForgottenOrLocatedAndOnlyATraceFileIsTaken) {
  WriteWholeFile(dir.PathOf("found.tif"), "II");
  WriteWholeFile(dir.PathOf("notes.txt"), "text");
  std::string bytes;
  {
    TestEditorDocument source;
    AddTrace(source, dir.PathOf("lost/one.bmp"));
    AddTrace(source, dir.PathOf("lost/two.dxf"));
    AddTrace(source, dir.PathOf("lost/three.bmp"));
    bytes = Traces(source);
  }
  // The three "TRAC" chunks.
  std::vector<std::string> chunks;
  // Each chunk runs to the next "TRAC" or to the end. The search starts 4 bytes on to pass the
  // chunk's own tag, and works because the paths don't contain that word.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t next = bytes.find("TRAC", at + 4);
    chunks.push_back(bytes.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next == std::string::npos ? bytes.size() : next;
  }
  ASSERT_EQ(chunks.size(), 3u);

  TestEditorDocument document;
  // Forgetting drops the item, so the list stays empty.
  AnswerDialogs({"Forget"});
  ReadAll(document, chunks[0]);
  EXPECT_EQ(ArrayCountOf(document.traces), 0);

  w16::testing::AnswerFileDialog(dir.PathOf("found.tif"));
  AnswerDialogs({"Locate"});
  ReadAll(document, chunks[1]);
  ASSERT_EQ(ArrayCountOf(document.traces), 1);
  EXPECT_EQ(FileFormatName(*TraceItemFile(*PointerAt<TraceItem>(document.traces, 0))), "found.tif");

  w16::testing::AnswerFileDialog(dir.PathOf("notes.txt"));
  // The question, then the alert of the file type.
  AnswerDialogs({"Locate", "OK"});
  ReadAll(document, chunks[2]);
  // The refused text file adds no trace, and the one located before stays. The two file dialogs
  // counted below show that the alert doesn't lead to another choice of file.
  EXPECT_EQ(ArrayCountOf(document.traces), 1);
  const auto dialogs = w16::testing::ShownFileDialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs.back().title, "Locate three.bmp");
}

TEST(TraceItem, StartsWithTheDefaultPlacementAndScale) {
  TraceItem item;
  InitTraceItem(item);
  std::int16_t words[kTracePlacementWords];
  TraceItemPlacement(item, words);
  EXPECT_EQ(std::vector<std::int16_t>(words, words + 6), (std::vector<std::int16_t>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(TraceItemScale(item), FixedOne);
  EXPECT_EQ(TraceItemValue(item), 0);
  // The first argument holds two words, the low half first: 0x00020001 gives 1 and then 2. The
  // other four arguments are one word each.
  SetTraceItemPlacement(item, 0x00020001, 3, 4, 5, 6);
  TraceItemPlacement(item, words);
  EXPECT_EQ(std::vector<std::int16_t>(words, words + 6), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace qc
