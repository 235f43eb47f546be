// A drawing pane in the whole program: a model whose layout has a View
// window opens it with a recording View window content, and the menus' commands
// reach the pane's operations through the active window: Select All, the
// side count prompt with its clamp, the colour dialog cancelled, and File >
// Print..., which prints one page with the pane fitted to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editing/drawing_view.h"
#include "editing/editor_document.h"
#include "editing/window_factory.h"
#include "framework/screen_devices.h"
#include "model/objects/model_object.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "program_script.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/printing.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

namespace script = w16::testing;

// Logs what reaches the pane's operations; remembers how it drew for a
// printer.
class LoggingPane : public DrawingView {
 public:
  void SelectAll(std::int16_t select) override { calls.push_back("SelectAll " + std::to_string(select)); }
  void SetSelectionSides(std::int16_t count, std::int16_t sides) override {
    calls.push_back("SetSelectionSides " + std::to_string(count) + " " + std::to_string(sides));
  }
  void SetSelectionColor(RGBColor) override { calls.push_back("SetSelectionColor"); }
  void DrawContents(std::int16_t kind) override {
    if (kind == kDrawPrinting) {
      printedScale = scale;
      printedPage = content;
      printedFrame = frame;
      ++printings;
    }
    DrawingView::DrawContents(kind);
  }
  std::vector<std::string> calls;
  Fixed printedScale = 0;
  ScreenRect printedPage{}, printedFrame{};
  int printings = 0;
};

// The View window content of the test: its pane fills its window, the
// model's first object is selected, and it asks its document only for its
// window and preferences.
class RecordingViewWindow : public WindowContent, public DrawingViewWindow {
 public:
  explicit RecordingViewWindow(ModelObject* model) : model_(model) {}

  void Init(Document* frame) override {
    WindowContent::Init(frame);
    pane = new LoggingPane;
    pane->Init(kPaneVerticalBar | kPaneHorizontalBar);
    const ViewGeometry* geometry = context != nullptr ? context->viewGeometry : nullptr;
    givenViewType = geometry != nullptr ? ViewType(*geometry) : 0;
    AttachDrawingView(*pane, this, geometry);
    if (model_ != nullptr && ChildCount(*model_) > 0) {
      ModelObject* first = ChildAt(*model_, 0);
      static_cast<void>(selection.ArrayAppend(&first));
    }
    pane->selection = &selection;
  }
  void ChangeState(std::int16_t code) override {
    WindowContent::ChangeState(code);
    if (code != kStateJustMade || supervisor == nullptr) return;
    if (Window* window = supervisor->WindowForKind(kind)) AddPane(*window, pane);
  }
  Window* WindowForKind(std::int16_t windowKind) override {
    if (windowKind == kind && pane != nullptr && pane->window != nullptr) return pane->window;
    return supervisor != nullptr ? supervisor->WindowForKind(windowKind) : nullptr;
  }
  std::int16_t SelectionCount() override { return HasSelection(*pane); }
  // Whatever the object is, the menus offer the side count for it.
  std::uint32_t SelectionState() override { return kSidesAttribute; }
  void PaneRect(ScreenRect*, std::int16_t) override {}  // the whole client area

  std::int16_t Tool() override { return kToolPointer; }
  void ToolClick(std::int32_t, std::int16_t) override {}
  FixedPoint TrackPointer(ScreenPoint p, Fixed*) override { return ScreenToModel(*pane, p.x, p.y, kConvertPoint); }
  void PointerLeft() override {}
  void SetMeasureLayout(const MeasureLayout&) override {}
  std::int16_t WindowKind() override { return kind; }
  std::int16_t PolygonSides() override { return kMinSides; }
  RGBColor SwatchColor() override { return {0, 0, 0}; }
  void SetZoomKeepingCentre(double zoom) override { pane->SetZoom(zoom); }
  void Message(std::int16_t, std::int16_t, std::int16_t) override {}
  FixedPoint PassOrigin(FixedPoint origin) override { return origin; }
  void ViewDrawn() override {}
  ScreenRect ScrollLimits() override { return {-500, 500, 500, -500}; }
  void OpenLightingEditor() override {}
  PreferenceSet* Preferences() override { return PreferenceSetOf(); }
  GraphicsPort* MarkerPicture(std::int16_t index) override { return DocumentMarkerPicture(dynamic_cast<const ModelDocument*>(supervisor), index); }

  static constexpr std::uint32_t kSidesAttribute = 0x8000;
  LoggingPane* pane = nullptr;  // owned by its window
  std::int16_t givenViewType = 0;  // of the geometry its document made for it
  DynamicArray selection{0, sizeof(ModelObject*), 8};

 private:
  ModelObject* model_;
};

RecordingViewWindow* gViewWindow = nullptr;

WindowContent* MakeRecordingViewWindow(ModelObject* model, void*) {
  gViewWindow = new RecordingViewWindow(model);
  return gViewWindow;
}

class DrawingPaneProgramTest : public ModelFilesTest {
 protected:
  void SetUp() override { SetWindowContentMaker(kKindViewWindow, &MakeRecordingViewWindow); }
  void TearDown() override {
    SetWindowContentMaker(kKindViewWindow, nullptr);
    gViewWindow = nullptr;
    ModelFilesTest::TearDown();
  }
  // A model of two boxes whose layout shows the frame and a View window
  // other than the Top view.
  std::string ModelWithLeftView() {
    constexpr std::int16_t kLeftViewEntry = kLayoutTopView + 2;
    test::DocumentPtr saved = test::NewDocument();
    test::AddBox(*saved, 0, 0, 10, 10);
    test::AddBox(*saved, 20, 0, 30, 10);
    WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
    ClearWindowLayout(layout);
    AddWindowLayoutEntry(layout, ScreenRect{20, 60, 600, 440}, FixedOne, 0, kLayoutFrame);
    AddWindowLayoutEntry(layout, ScreenRect{30, 100, 330, 340}, FixedOne, 0, kLeftViewEntry);
    WriteBytes(Path("front.crv"), test::ModelFileBytes(*saved));
    return Path("front.crv");
  }
};

TEST_F(DrawingPaneProgramTest, TheMenusReachThePaneOfTheActiveViewWindow) {
  const std::string model = ModelWithLeftView();
  script::Session session;
  bool reachedTheEnd = false;
  script::WhenIdle([&reachedTheEnd] {
    ASSERT_NE(gViewWindow, nullptr);
    LoggingPane& pane = *gViewWindow->pane;
    ASSERT_NE(pane.window, nullptr);
    ASSERT_EQ(gViewWindow->selection.ArrayCount(), 1);
    // The pane looks the way of its window's geometry, not the default Top.
    EXPECT_EQ(ViewType(pane.geometry), gViewWindow->givenViewType);
    EXPECT_NE(ViewType(pane.geometry), kViewTop);
    std::vector<std::string>& calls = pane.calls;

    script::ChooseFromMenuBar("Edit/Select All");
    script::Pump();
    EXPECT_EQ(calls, (std::vector<std::string>{"SelectAll 1"}));

    script::WhenIdle([] {
      script::Type("40");
      script::KeyDown(w16::VK_RETURN);
    });
    script::ChooseFromMenuBar("Edit/Modify Selected/Sides...");
    script::Pump();
    EXPECT_EQ(calls.back(), "SetSelectionSides 32 1");

    const std::size_t before = calls.size();
    script::CancelChooseColor();
    script::ChooseFromMenuBar("Edit/Modify Selected/Color...");
    script::Pump();
    EXPECT_EQ(calls.size(), before);  // cancelled: nothing changes

    const std::size_t jobs = script::RecordedPrintJobs().size();
    script::AnswerPrintDlg({script::kRecordingPrinter});
    script::ChooseFromMenuBar("File/Print...");
    script::Pump();
    const std::vector<script::RecordedPrintJob> recorded = script::RecordedPrintJobs();
    ASSERT_EQ(recorded.size(), jobs + 1);
    EXPECT_EQ(recorded.back().pageCount, 1u);
    EXPECT_EQ(recorded.back().state, script::RecordedPrintJob::State::Ended);
    // The pane's model area is scaled to fill the page in one direction.
    ASSERT_EQ(pane.printings, 1);
    const double modelWidth = pane.printedFrame.right / FixedToDouble(pane.scale);
    const double modelHeight = pane.printedFrame.bottom / FixedToDouble(pane.scale);
    const double fit = std::min((pane.printedPage.right - pane.printedPage.left) / modelWidth,
                                (pane.printedPage.bottom - pane.printedPage.top) / modelHeight);
    EXPECT_NEAR(FixedToDouble(pane.printedScale), fit, fit * 0.01);
    EXPECT_GT(pane.printedScale, pane.scale);  // a page holds more pixels than the pane
    reachedTheEnd = true;
    script::QuitRequest();
  });
  EXPECT_EQ(script::RunProgram({model}), 0);
  EXPECT_TRUE(reachedTheEnd);
}

}  // namespace
}  // namespace qc
