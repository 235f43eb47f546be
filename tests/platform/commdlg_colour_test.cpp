// ChooseColor: scripted colours and Cancel, and the real chooser: a basic
// colour by click, a colour typed into its fields, a custom colour added.
#include <gtest/gtest.h>

#include <array>

#include "../../platform/src/commdlg/colour_model.h"
#include "w16/commdlg.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16::testing {
namespace {

// Checks ChooseColor through answers scripted ahead of the call and through the real dialog driven
// by queued input, and checks the colour conversion by itself. Cc builds the request and points it
// at the fixture's custom_ array, so a test can see what was written back in both the structure
// and that array. Answers and idle callbacks have to be set up before ChooseColor runs, because
// the call returns only when the dialog has closed.
class ChooseColorTest : public ::testing::Test {
 protected:
  // The program's set-up: CC_RGBINIT | CC_FULLOPEN and sixteen white customs.
  CHOOSECOLOR Cc(COLORREF initial) {
    // A second Cc in the same test also wipes the custom colours that an earlier dialog added.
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
  // The scripted value has a high byte of 0x02, which must be gone from the returned colour.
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
  // Finds the box only while it is up, so the tests call it from inside their idle callbacks.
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
  // Only green moved, from 20 to 128; red and blue keep their initial values.
  EXPECT_EQ(cc.rgbResult, RGB(10, 128, 30));
  EXPECT_EQ(custom_[0], RGB(10, 128, 30));
  EXPECT_EQ(custom_[1], RGB(255, 255, 255));
}

TEST_F(InteractiveChooseColorTest, TheLuminanceFieldAndTheSpectrumChangeTheColour) {
  CHOOSECOLOR cc = Cc(RGB(255, 0, 0));  // hue 0, saturation 240, luminance 120
  WhenIdle([] {
    HWND lum = FindChild(Box(), 705);
    MoveTo(lum, 2, 2);
    DoubleClick();
    Type("60");
    KeyDown(VK_RETURN);
  });
  ASSERT_TRUE(ChooseColor(&cc));
  // Luminance 60 of 240 at full saturation puts the largest component at half of 255, 127.5, which
  // rounds to 128.
  EXPECT_EQ(cc.rgbResult, RGB(128, 0, 0)) << "the same hue at half the luminance";

  cc = Cc(RGB(255, 0, 0));
  // The spectrum's top row, column 40 of 120: hue 80 (green), full saturation.
  WhenIdle([] {
    // Hue 240 spans 120 columns, so column 40 is hue 80; the luminance stays at the 120 of the
    // initial red.
    MoveTo(Box(), 181 + 40, 23);
    Click();
    KeyDown(VK_RETURN);
  });
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(0, 255, 0));
}

TEST(ColourModelTest, HueSaturationAndLuminanceOnTheChoosersScales) {
  struct Case {
    COLORREF rgb;
    detail::Hsl hsl;
  };
  // Greys have no hue of their own and are reported as 160. Rounding must survive both directions:
  // 128 gives 128 * 240 / 255 = 120.5, kept as 120, and 120 gives 127.5, back to 128.
  for (Case c : {Case{RGB(255, 0, 0), {0, 240, 120}}, Case{RGB(0, 255, 0), {80, 240, 120}},
                 Case{RGB(0, 0, 255), {160, 240, 120}}, Case{RGB(255, 255, 255), {160, 0, 240}},
                 Case{RGB(0, 0, 0), {160, 0, 0}}, Case{RGB(128, 128, 128), {160, 0, 120}},
                 Case{RGB(128, 0, 0), {0, 240, 60}}, Case{RGB(255, 255, 0), {40, 240, 120}}}) {
    EXPECT_EQ(detail::ToHsl(c.rgb), c.hsl) << std::hex << c.rgb;
    EXPECT_EQ(detail::FromHsl(c.hsl), c.rgb) << std::hex << c.rgb;
  }
  // Hue 320 - 240 = 80 is green, and saturation 999 comes down to 240.
  EXPECT_EQ(detail::FromHsl({240 + 80, 999, 120}), RGB(0, 255, 0)) << "the hue wraps, the rest is clamped";
}

TEST_F(InteractiveChooseColorTest, EscapeCancelsAndLeavesTheCustomColours) {
  CHOOSECOLOR cc = Cc(RGB(10, 20, 30));
  WhenIdle([] {
    Chord("Alt+A");
    KeyDown(VK_ESCAPE);
  });
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
  // Alt+A had already added a colour inside the dialog, so the caller's array may be written only
  // on acceptance.
  EXPECT_EQ(custom_[0], RGB(255, 255, 255));
}

}  // namespace
}  // namespace w16::testing
