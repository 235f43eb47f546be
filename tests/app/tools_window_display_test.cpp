// Under a real X server: a model saved with its Tools window shown at a
// place of its own reopens with the window there, showing what it shows
// where the program would otherwise put it.
#include "program_display_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace w16test_program;

// Where the program puts the Tools window on this screen, and where the
// saved model has it: the same size, further right.
constexpr qc::ScreenRect kMadeTools = kTools;
constexpr qc::ScreenRect kSavedTools{400, 34, 475, 590};

void WriteModel(const std::string& path, bool withTools) {
  std::vector<LayoutEntry> windows{{kFrame, qc::kLayoutFrame}, {kWalk, qc::kLayoutWalk}};
  if (withTools) windows.insert(windows.begin(), {kSavedTools, qc::kLayoutTools});
  w16test_program::WriteModel(*qc::test::NewDocument(), windows, path);
}

// The rectangle less its edges' 4 pixels each side.
constexpr qc::ScreenRect WithinEdges(const qc::ScreenRect& r) {
  constexpr std::int16_t kEdge = 4;
  return {static_cast<std::int16_t>(r.left + kEdge), r.top, static_cast<std::int16_t>(r.right - kEdge), r.bottom};
}

class ToolsWindowDisplay : public ProgramDisplay {
 protected:
  // The screen once the program shows the model and stopped changing.
  std::optional<Shot> Shown(bool withTools) {
    const std::string path = (dir_ / (withTools ? "tools.crv" : "bare.crv")).string();
    WriteModel(path, withTools);
    Open({path});
    return Settled({WithinEdges(withTools ? kSavedTools : kMadeTools)});
  }
  void End() { demo_.reset(); }
};

TEST_F(ToolsWindowDisplay, ASavedModelReopensItsToolsWindowWhereItWas) {
  std::optional<Shot> bare = Shown(false);
  ASSERT_TRUE(bare) << "the model without a Tools entry did not settle";
  End();
  std::optional<Shot> saved = Shown(true);
  ASSERT_TRUE(saved) << "the model with its Tools entry did not settle";
  End();
  EXPECT_EQ(Block(*saved, WithinEdges(kSavedTools)), Block(*bare, WithinEdges(kMadeTools)))
      << "the Tools window is not where it was saved";
  EXPECT_NE(Block(*saved, WithinEdges(kMadeTools)), Block(*bare, WithinEdges(kMadeTools)))
      << "the Tools window is still where it is made";
}

}  // namespace
