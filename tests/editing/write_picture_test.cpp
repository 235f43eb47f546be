// The editor document's picture: that of its walk window whenever it has
// one, else that of its active window.
#include <gtest/gtest.h>

#include "../documents/document_fixture.h"
#include "framework/stream.h"

namespace qc {
namespace {

// A window content whose picture is one byte, its mark.
class MarkedContent : public WindowContent {
 public:
  explicit MarkedContent(char picture) : mark(picture) {}
  std::int16_t Snapshot(Stream& target, std::int16_t) override { return target.StreamTransferBytes(&mark, 1); }
  char mark;
};

WindowContent* MakeMarkedWalkWindow() { return new MarkedContent('W'); }

class WritePictureTest : public ::testing::Test {
 protected:
  void SetUp() override { SetWalkWindowMaker(&MakeMarkedWalkWindow); }
  void TearDown() override { SetWalkWindowMaker(nullptr); }
};

// The first byte written, or 0; and the answer.
std::pair<char, std::int16_t> PictureOf(EditorDocument& document) {
  Stream target(kStreamWrite);
  const std::int16_t answer = document.WritePicture(target, 10);
  char first = 0;
  if (target.StreamPosition() > 0) {
    EXPECT_EQ(target.StreamSetMode(kStreamRead), 0);
    EXPECT_EQ(target.StreamTransferBytesAt(&first, 1, 0), 0);
  }
  return {first, answer};
}

TEST_F(WritePictureTest, TheWalkWindowIsPicturedEvenWhenAnotherWindowIsActive) {
  struct Case {
    bool walkWindow;
    bool otherActive;
    char pictured;
    std::int16_t answer;
  };
  const Case cases[] = {
      {true, true, 'W', 0}, {true, false, 'W', 0}, {false, true, 'O', 0}, {false, false, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.walkWindow << c.otherActive);
    test::DocumentPtr document = test::NewDocument();
    if (c.walkWindow) document->OpenWindow(ScreenRect{0, 0, 100, 100}, 0, FixedOne, nullptr, kKindWalkView);
    std::unique_ptr<WindowContent, ContentEnder> other(new MarkedContent('O'));
    WindowContentSetKind(*other, kKindViewWindow);
    if (c.otherActive) document->activeView = other.get();
    EXPECT_EQ(PictureOf(*document), std::make_pair(c.pictured, c.answer));
    document->activeView = document.get();
  }
}

}  // namespace
}  // namespace qc
