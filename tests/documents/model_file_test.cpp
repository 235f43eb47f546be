// The model file: its layout, what a reader accepts and what it reports.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "document_fixture.h"
#include "documents/model_file.h"
#include "geometry/scale_factor.h"
#include "render/path_observer.h"
#include "model/objects/model_object.h"
#include "model/objects/object_rebuild.h"

namespace qc {
namespace {

using Bytes = std::vector<unsigned char>;
using test::AddBox;
using test::ModelFileBytes;
using test::NewDocument;
using test::StreamOf;
using test::FileLikeStream;

void PutWord(Bytes& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

TEST(ModelFileTest, AFileBeginsWithTheFormAndItsVersion) {
  test::DocumentPtr document = NewDocument();
  const Bytes bytes = ModelFileBytes(*document);
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(WordAt(bytes, 0), kTagForm);
  EXPECT_EQ(WordAt(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(WordAt(bytes, 8), kFormModel);
  EXPECT_EQ(WordAt(bytes, 12), kTagVersion);
  EXPECT_EQ(WordAt(bytes, 16), 4u);
  EXPECT_EQ(WordAt(bytes, 20), 0x01000000u);
}

TEST(ModelFileTest, AModelReadBackHasItsObjectsAndUnits) {
  test::DocumentPtr written = NewDocument();
  AddBox(*written, 0, 0, 10, 10);
  AddBox(*written, 20, 0, 30, 10);
  const Bytes bytes = ModelFileBytes(*written);
  test::DocumentPtr read = NewDocument();
  auto stream = StreamOf(bytes);
  EXPECT_EQ(read->Transfer(*stream), 0);
  EXPECT_EQ(ChildCount(*read->modelRoot), 2);
  EXPECT_EQ(ModelFileBytes(*read), bytes);
  ASSERT_NE(EffectiveUnits(*read->modelRoot), nullptr);
  EXPECT_DOUBLE_EQ(EffectiveUnits(*read->modelRoot)->value, 0.0254);
}

TEST(ModelFileTest, AModelReadTakesTheFilesUnitsOrInchesWithoutAny) {
  struct Case {
    double written;  // 0: none
    double read;
  };
  for (const Case c : {Case{0.3048, 0.3048}, Case{0, 0.0254}}) {
    SCOPED_TRACE(c.written);
    test::DocumentPtr written = NewDocument();
    ClearObjectUnits(*written->modelRoot);
    if (c.written != 0) {
      ScaleFactor units;
      SetScaleFactor(units, c.written);
      ConvertObjectUnits(*written->modelRoot, units);
    }
    test::DocumentPtr read = NewDocument();
    auto stream = StreamOf(ModelFileBytes(*written));
    ASSERT_EQ(read->Transfer(*stream), 0);
    ASSERT_NE(EffectiveUnits(*read->modelRoot), nullptr);
    EXPECT_DOUBLE_EQ(EffectiveUnits(*read->modelRoot)->value, c.read);
  }
}

TEST(ModelFileTest, TheReaderRefusesWhatIsNoModelAndVersionsOutsideTheRange) {
  test::DocumentPtr source = NewDocument();
  AddBox(*source, 0, 0, 10, 10);
  const Bytes good = ModelFileBytes(*source);
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t word;
    std::int16_t result;
  };
  const Case cases[] = {
      {"last version of the range", 20, 0x01FFFFFF, 0},
      {"next major version", 20, 0x02000000, kModelFileBadVersion},
      {"version below the range", 20, 0x00FFFFFF, kModelFileBadVersion},
      {"negative version", 20, 0x80000000, kModelFileBadVersion},
      {"another program's form", 8, 0x41494646, kModelFileNotAModel},  // 'AIFF'
      {"a list instead of a form", 0, 0x43415420, kModelFileNotAModel},  // "CAT "
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = good;
    PutWord(bytes, c.at, c.word);
    test::DocumentPtr read = NewDocument();
    auto stream = StreamOf(bytes);
    EXPECT_EQ(read->Transfer(*stream), c.result);
    // A failed read sets the model up again: the observer stands at home.
    if (c.result != 0) {
      EXPECT_EQ(read->walkObserver->z, 66);
    }
  }
  test::DocumentPtr empty = NewDocument();
  auto nothing = StreamOf({});
  EXPECT_EQ(empty->Transfer(*nothing), kModelFileNotAModel);
}

TEST(ModelFileTest, UnknownChunksAreSkipped) {
  test::DocumentPtr source = NewDocument();
  AddBox(*source, 0, 0, 10, 10);
  Bytes bytes = ModelFileBytes(*source);
  // An odd-length chunk of a tag nobody knows after "VERS": 5 bytes, a pad.
  const Bytes extra = {'X', 'T', 'R', 'A', 0, 0, 0, 5, 1, 2, 3, 4, 5, 0};
  bytes.insert(bytes.begin() + 24, extra.begin(), extra.end());
  PutWord(bytes, 4, WordAt(bytes, 4) + static_cast<std::uint32_t>(extra.size()));
  test::DocumentPtr read = NewDocument();
  auto stream = StreamOf(bytes);
  EXPECT_EQ(read->Transfer(*stream), 0);
  EXPECT_EQ(ChildCount(*read->modelRoot), 1);
}

// Objects a failed read kept name layers that the set-up after it must not
// free: every object's layer is one of the document's, and the document
// writes again (the sanitizer build sees a freed layer being read).
bool LayersAreTheDocuments(const EditorDocument& document, ModelObject& object) {
  for (std::int32_t i = 0; i < ChildCount(object); ++i) {
    ModelObject* child = ChildAt(object, i);
    if (child == nullptr) continue;
    if (const EditableObject* editable = AsEditable(child); editable != nullptr && editable->layer != nullptr) {
      bool found = false;
      for (std::int32_t j = 0; j < ArrayCountOf(document.LayerList()); ++j)
        found = found || PointerAt<LayerListItem>(document.LayerList(), j) == editable->layer;
      if (!found) return false;
    }
    if (!LayersAreTheDocuments(document, *child)) return false;
  }
  return true;
}

TEST(ModelFileTest, AReadThatFailsAfterTheTreeKeepsTheLayersOfTheObjectsItRead) {
  test::DocumentPtr source = NewDocument();
  AddBox(*source, 0, 0, 10, 10);
  AddBox(*source, 20, 0, 30, 10);
  Bytes bytes = ModelFileBytes(*source);
  // A second "VERS" of a version the reader refuses, after everything else.
  const Bytes refused = {'V', 'E', 'R', 'S', 0, 0, 0, 4, 0x02, 0, 0, 0};
  bytes.insert(bytes.end(), refused.begin(), refused.end());
  PutWord(bytes, 4, WordAt(bytes, 4) + static_cast<std::uint32_t>(refused.size()));
  test::DocumentPtr read = NewDocument();
  auto stream = StreamOf(bytes);
  ASSERT_EQ(read->Transfer(*stream), kModelFileBadVersion);
  ASSERT_EQ(ChildCount(*read->modelRoot), 2);
  EXPECT_TRUE(LayersAreTheDocuments(*read, *read->modelRoot));
  FileLikeStream again;
  EXPECT_EQ(read->Transfer(again), 0);
}

// Where the form's own chunk of that tag begins.
std::size_t ChunkAt(const Bytes& bytes, std::uint32_t tag) {
  constexpr std::size_t kFormHeader = 12, kChunkHeader = 8;
  std::size_t at = kFormHeader;
  while (at + kChunkHeader <= bytes.size() && WordAt(bytes, at) != tag) {
    const std::uint32_t length = WordAt(bytes, at + 4);
    at += kChunkHeader + length + (length & 1);
  }
  return at;
}

// The chunks may come in any order: the observer read after the tree must
// not look for its place among the spaces the tree's rebuild freed (the
// sanitizer build sees them read), and it stands in the box once the model
// is whole.
TEST(ModelFileTest, AnObserverReadAfterTheTreeFindsItsSpaceInTheNewModel) {
  test::DocumentPtr source = NewDocument();
  AddBox(*source, 0, 0, 10, 10);
  source->walkObserver->SetObserverPosition(5, 5, 5);
  Bytes bytes = ModelFileBytes(*source);
  const std::size_t at = ChunkAt(bytes, kTagObserver);
  const std::uint32_t length = WordAt(bytes, at + 4);
  const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(at);
  const Bytes observer(begin, begin + static_cast<std::ptrdiff_t>(8 + length + (length & 1)));
  bytes.erase(begin, begin + static_cast<std::ptrdiff_t>(observer.size()));
  bytes.insert(bytes.end(), observer.begin(), observer.end());

  test::DocumentPtr read = NewDocument();
  auto stream = StreamOf(bytes);
  ASSERT_EQ(read->Transfer(*stream), 0);
  EXPECT_EQ((std::array<int, 3>{read->walkObserver->x, read->walkObserver->y, read->walkObserver->z}),
            (std::array<int, 3>{5, 5, 5}));
  ASSERT_EQ(ChildCount(*read->modelRoot), 1);
  EXPECT_EQ(read->walkObserver->space, RenderRecordAt(*ChildAt(*read->modelRoot, 0), 0));
}

}  // namespace
}  // namespace qc
