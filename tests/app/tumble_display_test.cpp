// Under a real X server, as a user would: on a model whose layout puts the
// Tools window, a Top View and the walk window at known places, the box in
// the middle of the Top View selected with the pointer and clicked with 'j'
// opens the Tumble editor over the Top View; an 'A' drag across it turns its
// pane and the orientation pane in the Tools window, and the walk frame
// stays as it was (the model never turns).
#include "program_display_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace w16test_program;

// The orientation pane stands in the lower part of the Tools window.
constexpr qc::ScreenRect kToolsLower{kTools.left + 4, 300, kTools.right - 4, 560};
// The pointer is the third of the palette's first row, 'j' the third of the
// fourth.
constexpr Point kPointerTool = ToolButton(2, 0);
constexpr Point kTumbleTool = ToolButton(2, 3);
// The Top View's drawing pane lies between its rulers; the box stands in its
// middle, under the walk observer's marker: a point of the box beside it.
constexpr Point kOnTheBox{305, 272};
// The middle of the Tumble editor that opens over the Top View.
constexpr Point kTumbleCentre{330, 270};

class TumbleDisplay : public ProgramDisplay {
 protected:
  // The next picture whose Top View and Tools areas stay the same for a
  // while and, when given, whose Top View area differs from `unlike`.
  std::optional<Shot> Settled(const std::vector<unsigned>* unlike = nullptr) {
    return ProgramDisplay::Settled({kView, kToolsLower},
                                   [&](const Shot& s) { return unlike == nullptr || Block(s, kView) != *unlike; });
  }
};

TEST_F(TumbleDisplay, JOnTheSelectedBoxOpensTheTumbleEditorWhoseTurnLeavesTheWalkFrame) {
  const std::string path = (dir_ / "box.crv").string();
  qc::test::DocumentPtr saved = qc::test::NewDocument();
  qc::test::AddBox(*saved, -40, -30, 40, 30);
  WriteModel(*saved, ViewAndWalkLayout(qc::kLayoutTopView), path);
  Open({path});
  const std::optional<Shot> opened = Settled();
  ASSERT_TRUE(opened) << "the model's windows did not settle\n" << Errors();
  ASSERT_TRUE(FindProgramWindow());
  Click(kPointerTool);
  Click(kOnTheBox);
  const std::optional<Shot> selected = Settled();
  ASSERT_TRUE(selected) << Errors();

  Click(kTumbleTool);
  Click(kOnTheBox);
  const std::vector<unsigned> top = Block(*selected, kView);
  const std::optional<Shot> tumble = Settled(&top);
  ASSERT_TRUE(tumble) << "no Tumble editor opened over the Top View\n" << Errors();
  EXPECT_NE(Block(*tumble, kToolsLower), Block(*selected, kToolsLower)) << "its palettes fill the Tools window";

  DragFromTo({kTumbleCentre.x - 40, kTumbleCentre.y}, {kTumbleCentre.x + 40, kTumbleCentre.y + 20});
  const std::vector<unsigned> before = Block(*tumble, kView);
  const std::optional<Shot> turned = Settled(&before);
  ASSERT_TRUE(turned) << "the Tumble pane did not turn\n" << Errors();
  EXPECT_NE(Block(*turned, kToolsLower), Block(*tumble, kToolsLower)) << "the orientation pane follows";
  EXPECT_EQ(Block(*turned, kWalkInside), Block(*tumble, kWalkInside)) << "the walk frame stays as it was";
}

}  // namespace
