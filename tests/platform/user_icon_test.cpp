// Icons: the system icons, a program icon from its ICO resource, drawing
// through the AND mask, and freeing.
#include <gtest/gtest.h>

#include "../../platform/src/kernel/process.h"
#include "w16/gdi.h"
#include "w16/user.h"
#include "w16test/image.h"
#include "w16test/session.h"

namespace w16::testing {
namespace {

constexpr COLORREF kGround = RGB(0, 128, 0);

// An icon drawn on a green 32-bit bitmap at (4, 4).
Image Drawn(HICON icon) {
  HDC dc = CreateCompatibleDC(HDC{});
  HBITMAP bitmap = CreateBitmap(40, 40, 1, 32, nullptr);
  HBITMAP old = SelectObject(dc, bitmap);
  HBRUSH ground = CreateSolidBrush(kGround);
  RECT all{0, 0, 40, 40};
  FillRect(dc, &all, ground);
  EXPECT_TRUE(DrawIcon(dc, 4, 4, icon));
  Image image = ReadBitmap(bitmap);
  SelectObject(dc, old);
  DeleteObject(ground);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return image;
}

TEST(IconTest, SystemIconsAreSharedAndSurviveDestroyIcon) {
  Session session;
  for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
    HICON icon = LoadIcon(HINSTANCE{}, id);
    ASSERT_FALSE(IsNull(icon));
    EXPECT_EQ(LoadIcon(HINSTANCE{}, id), icon) << "one handle per icon";
    EXPECT_TRUE(DestroyIcon(icon));
    Image image = Drawn(icon);
    EXPECT_EQ(image.RgbAt(4, 4), kGround) << "the corner lies outside the shape";
    EXPECT_NE(image.RgbAt(20, 28), kGround) << "the shape covers the middle";
  }
  EXPECT_TRUE(IsNull(LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(32517))));
}

TEST(IconTest, AProgramIconDrawsThroughItsMask) {
  Session session;
  HICON icon = LoadIcon(detail::kProgramInstance, MAKEINTRESOURCE(1));
  ASSERT_FALSE(IsNull(icon));
  EXPECT_EQ(LoadIcon(detail::kProgramInstance, MAKEINTRESOURCE(1)), icon);
  EXPECT_TRUE(IsNull(LoadIcon(detail::kProgramInstance, MAKEINTRESOURCE(4)))) << "not in the table";
  Image image = Drawn(icon);
  struct Probe {
    int x, y;
    COLORREF rgb;
  };
  // The square (8..24) in red, the ground elsewhere, and at the icon's (0, 0)
  // the ground inverted by an AND 1 pixel with a white XOR colour.
  for (Probe p : {Probe{4 + 8, 4 + 8, RGB(255, 0, 0)}, Probe{4 + 23, 4 + 23, RGB(255, 0, 0)},
                  Probe{4 + 24, 4 + 24, kGround}, Probe{4 + 7, 4 + 12, kGround}, Probe{4, 4, RGB(255, 127, 255)},
                  Probe{3, 3, kGround}}) {
    EXPECT_EQ(image.RgbAt(p.x, p.y), p.rgb) << p.x << "," << p.y;
  }
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon)) << "a stale handle";
  HDC dc = GetDC(HWND{});
  EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
  ReleaseDC(HWND{}, dc);
}

}  // namespace
}  // namespace w16::testing
