// ChooseColor: scripted colours and Cancel, and the real chooser: a basic
// colour by click, a colour typed into its fields, a custom colour added.
#include <gtest/gtest.h>

#include <array>

#include "w16/commdlg.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16::testing {
namespace {

class ChooseColorTest : public ::testing::Test {
 protected:
  // The program's set-up: CC_RGBINIT | CC_FULLOPEN and sixteen white customs.
  CHOOSECOLOR Cc(COLORREF initial) {
    custom_.fill(RGB(255, 255, 255));
    CHOOSECOLOR cc{};
    cc.lStructSize = sizeof cc;
    cc.rgbResult = initial;
    cc.lpCustColors = custom_.data();
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    return cc;
  }
  Session session_;
  std::array<COLORREF, 16> custom_{};
};

TEST_F(ChooseColorTest, AScriptedColourIsReturnedAndCancelChangesNothing) {
  CHOOSECOLOR cc = Cc(RGB(1, 2, 3));
  AnswerChooseColor(RGB(200, 100, 50) | 0x02000000);
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(200, 100, 50)) << "a plain RGB value";
  CancelChooseColor();
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(200, 100, 50));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  cc.lStructSize = 8;
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

class InteractiveChooseColorTest : public ChooseColorTest {
 protected:
  void SetUp() override { SetInteractive(Dialog::ChooseColor, true); }
  static HWND Box() { return FindTopLevel("W16Dialog", "Color"); }
};

TEST_F(InteractiveChooseColorTest, AClickOnABasicColourAndReturn) {
  CHOOSECOLOR cc = Cc(RGB(1, 2, 3));
  // The second row's first colour (pure red) at (8 + 10, 22 + 16 + 8).
  WhenIdle([] {
    MoveTo(Box(), 18, 46);
    Click();
    KeyDown(VK_RETURN);
  });
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(255, 0, 0));
}

TEST_F(InteractiveChooseColorTest, TypedFieldsMakeTheColourAndAddToCustomWritesItBack) {
  CHOOSECOLOR cc = Cc(RGB(10, 20, 30));
  WhenIdle([] {
    HWND green = FindChild(Box(), 707);
    MoveTo(green, 2, 2);
    DoubleClick();  // selects the number
    Type("128");
    Chord("Alt+A");  // Add to Custom Colors
    KeyDown(VK_RETURN);
  });
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(10, 128, 30));
  EXPECT_EQ(custom_[0], RGB(10, 128, 30));
  EXPECT_EQ(custom_[1], RGB(255, 255, 255));
}

TEST_F(InteractiveChooseColorTest, EscapeCancelsAndLeavesTheCustomColours) {
  CHOOSECOLOR cc = Cc(RGB(10, 20, 30));
  WhenIdle([] {
    Chord("Alt+A");
    KeyDown(VK_ESCAPE);
  });
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(custom_[0], RGB(255, 255, 255));
}

}  // namespace
}  // namespace w16::testing
