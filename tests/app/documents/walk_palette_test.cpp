// The walk window's palette panes in its document's Tools window: the
// swatch at the top, the record buttons at the bottom with the orientation
// preview above them; pressing a record button sets the window's mode, a
// double click on the swatch applies its colour and a focal length typed
// into the lens dial's field is taken on Enter or "+".
#include <gtest/gtest.h>

#include "walk_window/color_swatch_pane.h"
#include "editing/color_picker_pane.h"
#include "editing/editor_document.h"
#include "editors/tumble/orientation_pane.h"
#include "walk_window/lens_pane.h"
#include "walk_window/orientation_preview.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_record_buttons.h"
#include "walk_window/walk_view_window.h"
#include "framework/message_loop.h"
#include "framework/pop_up_item_list.h"
#include "model/records/color_picker.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "render/path_observer.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

namespace script = w16::testing;

constexpr RGBColor kCellColour{0xFFF0, 0, 0};  // the spectrum's cell (17, 7)
constexpr int kTick = 16;                      // ms

class WalkPaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWalkWindowMaker(&MakeWalkViewWindow);
    SetOrientationPreviewMaker(&MakeObjectOrientationPane);
    InstallColorPicker();
  }
  void TearDown() override {
    SetSwatchPickerRunner(nullptr);
    SetWalkWindowMaker(nullptr);
    SetOrientationPreviewMaker(nullptr);
    ReleaseUndoList();
  }

  static EditorDocument* Document() {
    ModelFileDocument* frame = FrontModel();
    return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
  }
  static WalkViewWindow* Walk() {
    EditorDocument* document = Document();
    return document != nullptr ? dynamic_cast<WalkViewWindow*>(FindViewByKind(*document, kKindWalkView)) : nullptr;
  }
  static void OpenWalkWindow() {
    EditorDocument* document = Document();
    ASSERT_NE(document, nullptr);
    document->OpenWindow(ScreenRect{100, 20, 500, 320}, 0, FixedOne, nullptr, kKindWalkView);
    ASSERT_NE(Walk(), nullptr);
    // What the document sends when the window becomes the active one.
    Walk()->ChangeState(kStateActivatedOtherKind);
  }
  // Scripts a press on the record button of that index.
  static void PressRecordButton(std::int32_t index) {
    WalkViewWindow* walk = Walk();
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(walk->recordButtons, nullptr);
    ScreenRect r{};
    ItemListItemRect(*walk->recordButtons, index, &r);
    script::MoveTo(walk->buttonPopUp->childWindow, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    script::Click();
    script::Wait(1000);  // no double click with the next press
  }
};

TEST_F(WalkPaletteTest, TheToolsWindowHoldsThePalettePanesInAColumn) {
  script::Session session;
  script::WhenIdle([] {
    OpenWalkWindow();
    WalkViewWindow* walk = Walk();
    ASSERT_NE(walk->buttonPopUp, nullptr);
    ASSERT_NE(walk->swatchPane, nullptr);
    ASSERT_NE(walk->orientationPane, nullptr);
    ASSERT_NE(walk->recordButtons, nullptr);
    EXPECT_EQ(walk->recordButtons->ownerPane, walk->buttonPopUp);
    EXPECT_EQ(walk->recordButtons->target, walk);
    EXPECT_EQ(walk->swatchPane->owner, walk);
    EXPECT_EQ(walk->orientationPane->PreviewOwner(), walk);

    Window* tools = Document()->WindowForKind(kKindFloatingPalette);
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(WindowIsVisible(*tools));
    EXPECT_EQ(walk->buttonPopUp->window, tools);
    EXPECT_EQ(walk->swatchPane->window, tools);
    EXPECT_EQ(walk->PalettePane(kPaneKindOrientation)->window, tools);
    w16::RECT client{};
    w16::GetClientRect(tools->handle, &client);
    const ScreenRect popUp = walk->buttonPopUp->frame;
    EXPECT_EQ(popUp.left, 0);
    EXPECT_EQ(popUp.bottom, client.bottom) << "the record buttons at the bottom";
    EXPECT_EQ(popUp.right - popUp.left, 3 * kCellWidth);
    EXPECT_EQ(walk->swatchPane->frame, (ScreenRect{0, 0, static_cast<std::int16_t>(client.right), 15}));
    ASSERT_NE(walk->PalettePane(kPaneKindOrientation), nullptr);
    EXPECT_EQ(walk->PalettePane(kPaneKindOrientation)->frame,
              (ScreenRect{popUp.left, static_cast<std::int16_t>(popUp.top - 83), popUp.right, popUp.top}));
    // Stopped at first.
    EXPECT_EQ(ItemListGetState(*walk->recordButtons, 1), 1);
  });
  script::QuitRequest();
  EXPECT_EQ(script::RunProgram(), 0);
}

// The preview turns with the observer: its matrix is that of the observer's
// roll, pitch and heading.
TEST_F(WalkPaletteTest, TheOrientationPreviewShowsTheObserversHeading) {
  script::Session session;
  script::WhenIdle([] {
    OpenWalkWindow();
    WalkViewWindow* walk = Walk();
    auto* preview = dynamic_cast<ObjectOrientationPane*>(walk->orientationPane);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(walk->observer, nullptr);
    walk->observer->SetObserverAngles(0, 0, 64);  // a quarter turn to the left
    walk->Message(nullptr, 7, 1015, 0);           // the observer moved
    OrientationMatrix expected{};
    OrientationIdentity(expected);
    OrientationTurnXY(expected, -64 * 64);
    Orthonormalize(expected);
    std::int16_t shown[3][3];
    GetPaneMatrix(*preview, shown);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) EXPECT_EQ(shown[row][column], expected.m[row][column]);
    EXPECT_NE(shown[0][0], kOrientationOne);
  });
  script::QuitRequest();
  EXPECT_EQ(script::RunProgram(), 0);
}

// The palette panes stay with the document when the walk window goes:
// none of them keeps aiming at the window.
TEST_F(WalkPaletteTest, AWalkWindowClosedLeavesNoPalettePaneAimingAtIt) {
  script::Session session;
  script::WhenIdle([] {
    OpenWalkWindow();
    WalkViewWindow* walk = Walk();
    ColorSwatchPane* swatch = walk->swatchPane;
    OrientationPreview* orientation = walk->orientationPane;
    LensPane* lens = walk->lensPane;
    ToolButtonGroup* buttons = walk->recordButtons;
    ASSERT_TRUE(swatch != nullptr && orientation != nullptr && lens != nullptr && buttons != nullptr);
    Window* window = Document()->RecordedWindow(walk);
    Document()->CloseContent(walk);
    if (window != nullptr) WindowDestroy(window);
    EXPECT_EQ(swatch->owner, nullptr);
    EXPECT_EQ(orientation->PreviewOwner(), nullptr);
    EXPECT_EQ(lens->lensTarget, nullptr);
    EXPECT_EQ(buttons->target, nullptr);
  });
  script::QuitRequest();
  EXPECT_EQ(script::RunProgram(), 0);
}

// The palette shown again (after full screen) over old pixels: every pixel
// of it is drawn again, so its panes tile it and none keeps what was there.
TEST_F(WalkPaletteTest, TheToolsWindowShownAgainDrawsAllOfItself) {
  script::Session session;
  script::WhenIdle([] {
    OpenWalkWindow();
    Window* tools = Document()->WindowForKind(kKindFloatingPalette);
    ASSERT_NE(tools, nullptr);
    script::WhenIdle([tools] {
      w16::RECT client{};
      w16::GetClientRect(tools->handle, &client);
      w16::POINT origin{0, 0};
      w16::ClientToScreen(tools->handle, &origin);
      const w16::RECT onScreen{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
      // Old pixels in a colour the palette never draws.
      constexpr w16::COLORREF kJunk = w16::RGB(0xFF, 0x00, 0xFF);
      WindowHide(*tools);
      const w16::HDC screen = w16::GetDC(w16::HWND{});
      const w16::HBRUSH junk = w16::CreateSolidBrush(kJunk);
      w16::FillRect(screen, &onScreen, junk);
      w16::DeleteObject(junk);
      w16::ReleaseDC(w16::HWND{}, screen);
      WindowShow(*tools);
      script::WhenIdle([onScreen, kJunk] {
        const script::Image shown = script::ReadScreen(onScreen);
        int kept = 0;
        for (int y = 0; y < shown.height; ++y)
          for (int x = 0; x < shown.width; ++x) kept += shown.RgbAt(x, y) == kJunk ? 1 : 0;
        EXPECT_EQ(kept, 0) << "pixels of the palette keep what was drawn there";
        script::QuitRequest();
      });
    });
  });
  EXPECT_EQ(script::RunProgram(), 0);
}

TEST_F(WalkPaletteTest, PressingARecordButtonSetsItsModeAndADoubleClickOnTheSwatchAppliesTheColour) {
  script::Session session;
  // Each step checks what the press before it did and scripts the next.
  script::WhenIdle([] {
    OpenWalkWindow();
    PressRecordButton(0);
    script::WhenIdle([] {
      EXPECT_EQ(WalkRecordMode(*Walk()), kWalkRecording);
      EXPECT_EQ(Document()->walkObserver->recording, 1);
      EXPECT_EQ(ItemListFirstChecked(*Walk()->recordButtons), 0);
      PressRecordButton(1);
      script::WhenIdle([] {
        EXPECT_EQ(WalkRecordMode(*Walk()), kWalkStopped);
        EXPECT_EQ(Document()->walkObserver->recording, 0);
        EXPECT_EQ(ItemListFirstChecked(*Walk()->recordButtons), 1);
        const int beeps = script::Beeps();
        PressRecordButton(2);  // an empty path: a beep, and Stop stays pressed
        script::WhenIdle([beeps] {
          EXPECT_EQ(script::Beeps(), beeps + 1);
          EXPECT_EQ(WalkRecordMode(*Walk()), kWalkStopped);
          EXPECT_EQ(ItemListFirstChecked(*Walk()->recordButtons), 1);
          Document()->SetModified(0);
          script::MoveTo(Walk()->swatchPane->childWindow, 20, 7);
          script::DoubleClick();
          script::WhenIdle([] {
            EXPECT_NE(DocumentModified(*Document()), 0);
            Document()->SetModified(0);  // no question on quitting
            script::QuitRequest();
          });
        });
      });
    });
  });
  EXPECT_EQ(script::RunProgram(), 0);
}

// Holding the swatch: 15 ticks open nothing, 16 open the picker beside the
// swatch; released on the spectrum's cell (17, 7) the picker gives the
// swatch its colour, remembers it first, and the colour is applied.
TEST_F(WalkPaletteTest, HoldingTheSwatchOpensTheColourPicker) {
  script::Session session;
  script::WhenIdle([] {
    OpenWalkWindow();
    ColorSwatchPane* swatch = Walk()->swatchPane;
    ASSERT_NE(swatch, nullptr);
    ASSERT_NE(swatch->picker, nullptr);
    const RGBColor before = swatch->color;
    script::MoveTo(swatch->childWindow, 20, 7);
    script::Press();
    script::Wait(15 * kTick);
    script::Release();
    script::Wait(1000);
    script::WhenIdle([before] {
      ColorSwatchPane* swatch = Walk()->swatchPane;
      EXPECT_EQ(swatch->color, before) << "15 ticks open nothing";
      Document()->SetModified(0);
      // The picker opens 2 pixels right of the swatch at its top; the cell's
      // middle lies (8 + 8 x 17 + 3, 48 + 8 x 7 + 3) into it.
      const int left = swatch->content.right + 2, top = swatch->content.top;
      script::MoveTo(swatch->childWindow, 20, 7);
      script::Press();
      script::Wait(16 * kTick);
      script::MoveTo(swatch->childWindow, left + 147, top + 107);
      script::Wait(kTick);
      script::Release();
      script::WhenIdle([] {
        ColorSwatchPane* swatch = Walk()->swatchPane;
        EXPECT_EQ(swatch->color, kCellColour);
        EXPECT_EQ(swatch->picker->recent[0], kCellColour);
        EXPECT_NE(DocumentModified(*Document()), 0) << "the colour was applied";
        Document()->SetModified(0);  // no question on quitting
        script::QuitRequest();
      });
    });
  });
  EXPECT_EQ(script::RunProgram(), 0);
}

TEST_F(WalkPaletteTest, AFocalLengthTypedIntoTheLensFieldIsTakenOnEnterOrPlus) {
  script::Session session;
  struct Case {
    const char* typed;
    w16::WORD key;  // 0: none after the text
    std::int16_t focalLength;
    const char* shown;
  };
  static constexpr Case kCases[] = {
      {"10", w16::VK_RETURN, 15, "15"},
      {"900", w16::VK_RETURN, 500, "500"},
      {"120+", 0, 120, "120"},  // the "+" commits and is not typed
  };
  script::WhenIdle([] {
    OpenWalkWindow();
    ASSERT_NE(Walk()->lensPane, nullptr);
    const w16::HWND field = Walk()->lensPane->lensField->window;
    ASSERT_FALSE(w16::IsNull(field));
    for (const Case& c : kCases) {
      // A double click selects the number shown, which the typing replaces.
      script::MoveTo(field, 5, 5);
      script::DoubleClick();
      script::Type(c.typed);
      if (c.key != 0) {
        script::KeyDown(c.key);
        script::KeyUp(c.key);
      }
      script::WhenIdle([&c, field] {
        LensPane& lens = *Walk()->lensPane;
        EXPECT_EQ(w16::GetFocus(), field) << c.typed << ": the field keeps the keyboard";
        EXPECT_EQ(lens.focalLength, c.focalLength) << c.typed;
        EXPECT_EQ(Document()->walkObserver->focalLength, c.focalLength) << c.typed;
        char text[kItemTextBuffer] = {};
        lens.lensField->GetText(text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.typed;
      });
      script::Wait(1000);  // no double click with the next case's
    }
    // Leaving the field for the walk view takes what was typed and gives
    // the keyboard back to the document's frame.
    script::MoveTo(field, 5, 5);
    script::DoubleClick();
    script::Type("80");
    script::MoveTo(Walk()->walkPane->childWindow, 20, 20);
    script::Click();
    script::WhenIdle([field] {
      EXPECT_EQ(Walk()->lensPane->focalLength, 80);
      EXPECT_NE(w16::GetFocus(), field);
      EXPECT_EQ(w16::GetActiveWindow(), CurrentFrameWindow());
      Document()->SetModified(0);  // no question on quitting
      script::QuitRequest();
    });
  });
  EXPECT_EQ(script::RunProgram(), 0);
}

// The palette keeps the activation while its field has the keyboard; Alt+F4
// there ends the program as it does from the frame.
TEST_F(WalkPaletteTest, AltF4InTheLensFieldEndsTheProgram) {
  script::Session session;
  script::WhenIdle([] {
    OpenWalkWindow();
    ASSERT_NE(Walk()->lensPane, nullptr);
    const w16::HWND field = Walk()->lensPane->lensField->window;
    script::MoveTo(field, 5, 5);
    script::Click();
    script::WhenIdle([field] {
      ASSERT_EQ(w16::GetFocus(), field);
      ASSERT_NE(w16::GetActiveWindow(), CurrentFrameWindow()) << "the palette keeps the activation";
      Document()->SetModified(0);  // no question on closing
      script::Chord("Alt+F4");
      script::WhenIdle([] {
        ADD_FAILURE() << "the program goes on with " << OpenDocuments() << " models open";
        script::QuitRequest();
      });
    });
  });
  EXPECT_EQ(script::RunProgram(), 0);
}

// A press on the dial gives it the keyboard, so Up and Down step the lens
// until a click on the walk view takes the keyboard back to the frame.
TEST_F(WalkPaletteTest, APressOnTheLensDialLetsUpAndDownStepIt) {
  script::Session session;
  script::WhenIdle([] {
    OpenWalkWindow();
    ASSERT_NE(Walk()->lensPane, nullptr);
    script::WhenIdle([] {  // drawn once, so the scale has its place
      LensPane& lens = *Walk()->lensPane;
      const std::int16_t start = lens.lensIndex;
      ASSERT_GE(start, 2);
      // On the scale, far from the knob: no drag.
      script::MoveTo(lens.childWindow, lens.scaleRect.left + 2, lens.scaleRect.top + 2);
      script::Click();
      script::KeyDown(w16::VK_UP);
      script::KeyUp(w16::VK_UP);
      script::WhenIdle([start] {
        LensPane& lens = *Walk()->lensPane;
        EXPECT_EQ(w16::GetFocus(), lens.childWindow);
        const std::int16_t up = lens.lensTable[static_cast<std::size_t>(start + 1)];
        EXPECT_EQ(lens.focalLength, up);
        EXPECT_EQ(Document()->walkObserver->focalLength, up);
        script::KeyDown(w16::VK_DOWN);
        script::KeyUp(w16::VK_DOWN);
        script::WhenIdle([start] {
          LensPane& lens = *Walk()->lensPane;
          const std::int16_t down = lens.lensTable[static_cast<std::size_t>(start - 1)];
          EXPECT_EQ(lens.focalLength, down);
          EXPECT_EQ(Document()->walkObserver->focalLength, down);
          script::MoveTo(Walk()->walkPane->childWindow, 20, 20);
          script::Click();
          script::KeyDown(w16::VK_UP);
          script::KeyUp(w16::VK_UP);
          script::WhenIdle([down] {
            EXPECT_EQ(w16::GetActiveWindow(), CurrentFrameWindow());
            EXPECT_EQ(Walk()->lensPane->focalLength, down) << "Up reached the dial without the keyboard";
            Document()->SetModified(0);  // no question on quitting
            script::QuitRequest();
          });
        });
      });
    });
  });
  EXPECT_EQ(script::RunProgram(), 0);
}

}  // namespace
}  // namespace qc
