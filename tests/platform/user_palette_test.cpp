// USER's part in the palette: WM_QUERYNEWPALETTE on activation and the
// WM_PALETTECHANGED broadcast on the 8-bit screen.
#include <gtest/gtest.h>

#include <vector>

#include "w16/gdi.h"
#include "w16/user.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace w16 {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing of its own: the tests observe the messages through MessageLog.
LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Two pop-ups on an 8-bit screen. b_ is created last, so each test starts with it active and above
// a_.
class PaletteMessagesTest : public ::testing::Test {
 protected:
  static testing::SessionOptions EightBit() {
    testing::SessionOptions o;
    o.format = testing::ScreenFormat::Index8;
    return o;
  }
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = &Plain;
    wc.lpszClassName = "PaletteWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    a_ = CreateWindow("PaletteWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND{}, HMENU{}, HINSTANCE{},
                      nullptr);
    b_ = CreateWindow("PaletteWindow", "", WS_POPUP | WS_VISIBLE, 200, 0, 300, 100, HWND{}, HMENU{}, HINSTANCE{},
                      nullptr);
    testing::Pump();
  }
  testing::Session session_{EightBit()};
  HWND a_{};
  HWND b_{};
};

TEST_F(PaletteMessagesTest, ActivationAsksTheNewWindowToRealizeItsPaletteFirst) {
  testing::MessageLog log;
  log.Watch(a_, "a");
  log.Watch(b_, "b");
  log.Only({WM_QUERYNEWPALETTE, WM_NCACTIVATE, WM_ACTIVATE});
  // b_ is active until now, so it has to be deactivated before a_ is activated, but the palette
  // question goes to a_ ahead of both.
  SetActiveWindow(a_);
  EXPECT_EQ(log.Lines(), (Lines{"a WM_QUERYNEWPALETTE", "b WM_NCACTIVATE", "b WM_ACTIVATE", "a WM_NCACTIVATE",
                                "a WM_ACTIVATE"}));
}

TEST_F(PaletteMessagesTest, AChangingRealizationIsBroadcastNamingItsWindow) {
  // LOGPALETTE already contains one entry, so there is room for three; two are used.
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 2;
  lp->palPalEntry[0] = {12, 34, 56, 0};
  lp->palPalEntry[1] = {200, 10, 99, 0};
  HPALETTE palette = CreatePalette(lp);
  ASSERT_FALSE(IsNull(palette));
  testing::MessageLog log;
  log.Watch(a_, "a");
  log.Watch(b_, "b");
  log.Only({WM_PALETTECHANGED});
  HDC dc = GetDC(a_);
  SelectPalette(dc, palette, FALSE);
  // The result counts the entries that changed. Above 0 is the premise of the test, as the
  // broadcast announces a change.
  ASSERT_GT(RealizePalette(dc), 0u);
  ReleaseDC(a_, dc);
  // The window that realized is told as well, in z-order after b_.
  EXPECT_EQ(log.Lines(), (Lines{"b WM_PALETTECHANGED", "a WM_PALETTECHANGED"}));
  // Even the message to b_ carries the handle of a_, so a receiver can recognise its own change.
  EXPECT_EQ(log.Entries()[0].wParam, HandleWord(a_));
  DeleteObject(palette);
}

}  // namespace
}  // namespace w16
