// The View window's filter between its panes and the document, and its
// answers to the document's notifications, as tables of cases: what reaches
// the document (from the window, or as the document's own), which panes are
// to be drawn again, and whether the window's copy of the depth box follows a
// change of PDEF's (dropped, and read again when next used) or stays.
#include "editing/view_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../documents/document_fixture.h"
#include "../framework/window_fixture.h"
#include "editing/editor_document.h"
#include "editing/layers_palette.h"
#include "editing/measurement_pane.h"
#include "editing/view_ruler.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/undo/undo_group.h"
#include "walk_window/color_swatch_pane.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc {
namespace {

// What reached the document: from the window (forwarded) or from none (the
// document's own message).
struct Sent {
  bool fromWindow;
  std::int16_t kind, code;
  friend bool operator==(const Sent&, const Sent&) = default;
};

std::string Describe(const std::vector<Sent>& sent) {
  std::string text;
  for (const Sent& s : sent)
    text += (s.fromWindow ? "window " : "none ") + std::to_string(s.kind) + "," + std::to_string(s.code) + "; ";
  return text;
}

// Keeps the messages it is sent, which go no further: the window's own
// answers alone are seen.
class RecordingDocument : public EditorDocument {
 public:
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t) override {
    sent.push_back({sender != nullptr, kind, code});
  }
  std::vector<Sent> sent;
};

// A View window in the test's windows: its frame, the Tools window and the
// Depth window.
class TestViewWindow : public ViewWindow {
 public:
  Window* WindowForKind(std::int16_t windowKind) override {
    if (windowKind == kKindFloatingPalette) return tools;
    if (windowKind == kKindDepthRulerWindow || windowKind == kKindDepthWindow) return depth;
    return windowKind == kind ? frame : ViewWindow::WindowForKind(windowKind);
  }
  Window* frame = nullptr;
  Window* tools = nullptr;
  Window* depth = nullptr;
};

// Panes of the window, as bits.
enum PaneBit : unsigned {
  kPlan = 1,
  kLayers = 2,
  kDepthRuler = 4,
  kSwatch = 8,
  kMeasure = 0x10,
  kRulers = 0x20,  // the horizontal and the vertical one
};

std::string PaneNames(unsigned panes) {
  std::string text;
  for (const auto& [bit, name] : {std::pair{kPlan, "plan"}, {kLayers, "layers"}, {kDepthRuler, "depth ruler"},
                                  {kSwatch, "swatch"}, {kMeasure, "measurement"}, {kRulers, "rulers"}})
    if ((panes & bit) != 0) text += std::string(name) + " ";
  return text;
}

class ViewWindowTablesTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    document_ = new RecordingDocument;
    document_->Init(nullptr);
    test::AddBox(*document_, 0, 0, 200, 150);
    auto& w = *new TestViewWindow;
    window_ = &w;
    w.frame = MakeWindow(kDocumentWindowStyle, {20, 20, 440, 340});
    w.tools = MakeWindow(kDocumentWindowStyle, {450, 20, 530, 400});
    w.depth = MakeWindow(kDocumentWindowStyle, {540, 20, 580, 340});
    w.context = new WindowContextBlock;
    SetSupervisor(w, document_);
    WindowContentSetKind(w, kKindViewWindow);
    document_->FillWindowContext(w);
    template_.viewType = kViewTop;
    w.context->viewGeometry = &template_;
    w.Init(nullptr);
    w.SetWindowScale(1.0, 0);
    w.ChangeState(kStateJustMade);
    w.ApplyPreferences(document_->PreferenceSetOf(), 1);
    // Activated after a window of another kind, it fills the Tools window.
    w.ChangeState(kStateActivatedOtherKind);
    ViewWindowTakeDepthRuler(w);
    ASSERT_NE(w.depthRuler, nullptr);
    ASSERT_NE(w.layersPalette, nullptr);
    ASSERT_NE(w.colorSwatch, nullptr);
    ASSERT_NE(w.measurementPane, nullptr);
    LayerListSetItems(*w.layersPalette, document_->layers.get());
    for (Window* shown : {w.frame, w.tools, w.depth}) WindowShow(*shown);
    if (w.depthRuler->window == nullptr) AddPane(*w.depth, w.depthRuler);
  }
  void TearDown() override {
    TestViewWindow& w = *window_;
    LayerListSetItems(*w.layersPalette, nullptr);
    // The palettes and the depth ruler are the document's: their windows
    // let them go first.
    for (Window* shared : {w.tools, w.depth}) {
      while (WindowPaneCount(*shared) > 0) RemovePane(*shared, WindowPaneAt(*shared, 0));
      WindowDestroy(shared);
    }
    Window* frame = w.frame;
    w.Destroy();
    WindowDestroy(frame);
    ContentEnder{}(document_);
    ReleaseUndoList();
    WindowTest::TearDown();
  }

  // Every pane drawn, nothing sent, the copy of the depth box current; then
  // PDEF's box changed behind the copy's back.
  void Settle() {
    w16::testing::Pump();
    document_->sent.clear();
    Fixed to = 0, from = 0;
    ViewWindowDepthRange(*window_, &to, &from, 3);
    changedTo_ = FixedAdd(to, FixedOne);
    document_->PreferenceSetOf()->modelDefaults->depthTo.z = changedTo_;
  }
  // The copy read now is PDEF's changed box.
  bool CopyFollowed() {
    Fixed to = 0, from = 0;
    ViewWindowDepthRange(*window_, &to, &from, 3);
    return to == changedTo_;
  }
  bool Pending(const Pane* pane) const {
    return pane != nullptr && !w16::IsNull(pane->childWindow) &&
           w16::GetUpdateRect(pane->childWindow, nullptr, w16::FALSE) != 0;
  }
  unsigned PendingPanes() const {
    const TestViewWindow& w = *window_;
    unsigned panes = 0;
    if (Pending(w.drawingPane)) panes |= kPlan;
    if (Pending(w.layersPalette)) panes |= kLayers;
    if (Pending(w.depthRuler)) panes |= kDepthRuler;
    if (Pending(w.colorSwatch)) panes |= kSwatch;
    if (Pending(w.measurementPane)) panes |= kMeasure;
    if (Pending(w.horizontalRuler) && Pending(w.verticalRuler)) panes |= kRulers;
    return panes;
  }

  RecordingDocument* document_ = nullptr;
  TestViewWindow* window_ = nullptr;
  ViewGeometry template_{};
  Fixed changedTo_ = 0;
};

// The depth box copy after a case: kept, following PDEF, or either (a fit
// lays the plan view out again, which tells of its zoom).
enum class Copy { kKept, kFollows, kEither };

struct Case {
  std::int16_t kind, code;
  std::vector<Sent> sent;
  unsigned panes;
  Copy copy;
};

constexpr bool kWindow = true, kNone = false;
constexpr Copy kKept = Copy::kKept, kFollows = Copy::kFollows, kEither = Copy::kEither;

// Answers the dialog that waits next with its OK button.
void AnswerOk() {
  w16::testing::WhenIdle([] {
    const w16::HWND dialog = w16::testing::FindTopLevel(kWindoidClass);
    const w16::HWND button = w16::testing::FindChild(dialog, static_cast<w16::WORD>(w16::IDOK));
    ASSERT_FALSE(w16::IsNull(button)) << w16::testing::DescribeWindows();
    w16::SendMessage(w16::GetParent(button), w16::WM_COMMAND, static_cast<w16::WPARAM>(w16::IDOK),
                     w16::MAKELONG(w16::HandleWord(button), w16::BN_CLICKED));
  });
}

TEST_F(ViewWindowTablesTest, ThePanesMessagesStayReachTheDocumentOrBecomeItsOwnAsTheTableSays) {
  const std::vector<Case> cases = {
      {3, 1003, {{kWindow, 3, 1003}}, kLayers, kKept},  // a new layer named, then forwarded
      {3, 1001, {{kWindow, 3, 1001}}, 0, kKept},
      {4, 1034, {}, 0, kKept},
      {4, 1035, {}, 0, kKept},
      {4, 1001, {{kWindow, 4, 1001}}, 0, kKept},
      {5, 1003, {}, kLayers, kKept},
      {5, 1004, {{kWindow, 5, 1004}}, 0, kFollows},
      {5, 1005, {{kNone, 5, 1004}}, 0, kKept},
      {5, 1006, {}, 0, kKept},
      {5, 1007, {}, 0, kKept},
      {5, 1008, {}, 0, kKept},
      {5, 1011, {}, kPlan | kDepthRuler, kKept},
      {5, 1001, {{kWindow, 5, 1001}}, 0, kKept},
      {6, 1003, {{kWindow, 6, 1003}}, kLayers, kKept},
      {6, 1004, {{kNone, 6, 1004}}, kDepthRuler, kFollows},
      {6, 1006, {}, kSwatch, kKept},
      {6, 1007, {}, 0, kKept},
      {6, 1008, {}, 0, kKept},
      {6, 1012, {{kNone, 5, 1002}}, 0, kKept},
      {6, 1025, {{kNone, 6, 1025}}, 0, kKept},
      {6, 1001, {{kWindow, 6, 1001}}, 0, kKept},
      {7, 1004, {}, 0, kFollows},
      {7, 1024, {}, 0, kFollows},
      {7, 1001, {{kWindow, 7, 1001}}, 0, kKept},
      {7, 1011, {}, 0, kKept},  // back to the tool before
      // Kinds 1, 2 and those above 7 but the buttons' are dropped.
      {1, 1002, {}, 0, kKept},
      {2, 1002, {}, 0, kKept},
      {8, 1002, {}, 0, kKept},
      {1012, 1002, {}, 0, kKept},
  };
  for (const Case& c : cases) {
    Settle();
    if (c.kind == 3 && c.code == 1003) AnswerOk();
    window_->Message(nullptr, c.kind, c.code, 0);
    const std::string which = std::to_string(c.kind) + ", " + std::to_string(c.code);
    EXPECT_EQ(document_->sent, c.sent) << which << ": " << Describe(document_->sent);
    if (c.panes == 0) {
      EXPECT_EQ(PendingPanes(), 0u) << which << ": " << PaneNames(PendingPanes());
    } else {
      EXPECT_EQ(PendingPanes() & c.panes, c.panes) << which << ": " << PaneNames(PendingPanes());
    }
    if (c.copy != Copy::kEither) {
      EXPECT_EQ(CopyFollowed(), c.copy == Copy::kFollows) << which;
    }
  }
  // (4, 1024): the depth ruler is the document's again, the window's no more.
  ViewRuler* ruler = window_->depthRuler;
  window_->Message(nullptr, 4, 1024, 0);
  EXPECT_EQ(window_->depthRuler, nullptr);
  window_->depthRuler = ruler;
}

TEST_F(ViewWindowTablesTest, TheDocumentsNotificationsRedrawOrRefitThePanesTheTableNames) {
  const std::vector<Case> cases = {
      {1, 1002, {}, kPlan, kEither},  // fit
      {3, 1001, {}, kPlan, kKept},
      {3, 1002, {}, kPlan, kKept},
      {4, 1001, {}, kPlan, kKept},
      {4, 1002, {}, kPlan, kKept},
      {4, 1003, {}, kPlan, kEither},  // fit
      {5, 1002, {}, kPlan, kKept},
      {5, 1012, {}, kPlan, kKept},
      {5, 1003, {}, kPlan, kKept},
      {5, 1004, {}, 0, kFollows},
      {5, 1005, {}, kMeasure, kKept},
      {5, 1006, {}, kSwatch, kKept},
      {6, 1001, {}, kPlan, kKept},
      {6, 1002, {}, kPlan, kKept},
      {6, 1012, {}, kPlan, kKept},
      {6, 1004, {}, kRulers | kDepthRuler, kFollows},
      {6, 1005, {}, kMeasure, kKept},
      {6, 1006, {}, kSwatch, kKept},
      {6, 1025, {}, kRulers | kDepthRuler | kPlan, kKept},
      {6, 1034, {}, kRulers | kPlan, kKept},
      {6, 1035, {}, kRulers | kPlan, kKept},
      {7, 1002, {}, kPlan, kEither},  // fit
      {7, 1026, {}, kPlan, kEither},  // fit
      {7, 1003, {}, kLayers, kEither},  // fit
      {7, 1004, {}, 0, kFollows},
      {7, 1033, {}, kPlan, kEither},  // fit
      // The observer marker is drawn at once, nothing waits.
      {1, 1015, {}, 0, kKept},
      {5, 1015, {}, 0, kKept},
      {6, 1015, {}, 0, kKept},
      {7, 1015, {}, 0, kKept},
      {2, 1002, {}, 0, kKept},
      {8, 1002, {}, 0, kKept},
  };
  for (const Case& c : cases) {
    Settle();
    window_->Notify(document_, c.kind, c.code, 0);
    const std::string which = std::to_string(c.kind) + ", " + std::to_string(c.code);
    EXPECT_EQ(document_->sent, c.sent) << which << ": " << Describe(document_->sent);
    if (c.panes == 0) {
      EXPECT_EQ(PendingPanes(), 0u) << which << ": " << PaneNames(PendingPanes());
    } else {
      EXPECT_EQ(PendingPanes() & c.panes, c.panes) << which << ": " << PaneNames(PendingPanes());
    }
    if (c.copy != Copy::kEither) {
      EXPECT_EQ(CopyFollowed(), c.copy == Copy::kFollows) << which;
    }
  }
  // (3, ...) from the window itself: it has drawn already.
  Settle();
  window_->Notify(window_, 3, 1002, 0);
  EXPECT_EQ(PendingPanes() & kPlan, 0u);
}

}  // namespace
}  // namespace qc
