#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bmp_builder.h"
#include "framework/color_matching.h"
#include "framework/drawing.h"
#include "framework/screen_devices.h"
#include "model/texture_entry.h"
#include "model/texture_manager.h"
#include "settings/bmp_picture_file.h"
#include "settings/image_alert.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::BmpSpec;
using test::BuildBmp;
using test::Bytes;

int alertCount = 0;
void CountAlert(const char*) { ++alertCount; }

class BmpTextureTest : public ::testing::Test {
 protected:
  BmpTextureTest() : session_(Options()) {
    InitDrawingLayer(w16::HINSTANCE{});
    BuildScreenDevices();
    CreateTextureManager(manager_);
    SetTextureManager(&manager_);
    InstallBmpPictureReader();
    previousAlert_ = SetImageAlert(&CountAlert);
    alertCount = 0;
    char pattern[] = "/tmp/bmp_texture_XXXXXX";
    directory_ = mkdtemp(pattern);
  }
  ~BmpTextureTest() override {
    std::filesystem::remove_all(directory_);
    SetImageAlert(previousAlert_);
    SetBmpFileReader(nullptr);
    SetTextureManager(nullptr);
    DestroyTextureManager(manager_);
    DestroyScreenDevices();
    ShutdownDrawingLayer();
  }
  static w16::testing::SessionOptions Options() {
    w16::testing::SessionOptions o;
    o.format = w16::testing::ScreenFormat::Rgb32;
    return o;
  }

  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = directory_ + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }

  // A 24-bit file whose pixel (x, y) from the top is colour(x, y).
  template <typename Colour>
  static Bytes Picture(int w, int h, Colour colour) {
    BmpSpec s{.width = w, .height = h, .bits = 24};
    const int row = (w * 3 + 3) / 4 * 4;
    s.pixels.assign(static_cast<std::size_t>(row) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t c = colour(x, y);
        std::uint8_t* p = &s.pixels[static_cast<std::size_t>(row) * (h - 1 - y) + x * 3];
        p[0] = static_cast<std::uint8_t>(c);
        p[1] = static_cast<std::uint8_t>(c >> 8);
        p[2] = static_cast<std::uint8_t>(c >> 16);
      }
    return BuildBmp(s);
  }

  TextureManager manager_;
  TextureTable table_;

 private:
  w16::testing::Session session_;
  ImageAlert previousAlert_ = nullptr;
  std::string directory_;
};

TEST_F(BmpTextureTest, FileBecomesItsPowerOfTwoLevel) {
  const std::string path = Write("wall.bmp", Picture(300, 200, [](int, int) { return 0x804020u; }));
  TextureEntry* entry = NewTextureEntry(table_);
  ASSERT_EQ(SetTextureImageFromPath(*entry, path), 0);
  EXPECT_EQ(entry->holder->image->sizeText, "300h x 200v");
  ScreenRect rect{};
  TextureEntryThumbnailRect(&rect, *entry);
  EXPECT_EQ(rect, (ScreenRect{0, 8, 32, 24}));
  ASSERT_EQ(LoadTextureEntryImage(*entry), 0);
  TextureEntryImageRect(*entry, &rect, 0);
  EXPECT_EQ(rect, (ScreenRect{0, 0, 512, 256}));
  TextureEntrySourceRect(*entry, &rect, 0);
  EXPECT_EQ(rect, (ScreenRect{0, 0, 300, 200}));
  RGBColor brown{0x8000, 0x4000, 0x2000};
  EXPECT_EQ(TextureEntryImageFrame(*entry, 0)->rowTable[100][400], NearestCubeIndex(brown));
  DestroyTextureEntry(entry);
}

TEST_F(BmpTextureTest, CubeColoursGiveExactlyTheirIndices) {
  const auto cube = [](int x, int y) {
    RGBColor c{};
    CubeColor(&c, (y * 64 + x) % kCubeSize);
    return static_cast<std::uint32_t>((c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8));
  };
  const std::string path = Write("cube.BMP", Picture(64, 64, cube));
  TextureEntry* entry = NewTextureEntry(table_);
  ASSERT_EQ(SetTextureImageFromPath(*entry, path), 0);
  ASSERT_EQ(LoadTextureEntryImage(*entry), 0);
  MemoryOffscreen* level = TextureEntryImageFrame(*entry, 0);
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) wrong += level->rowTable[y][x] != (y * 64 + x) % kCubeSize;
  EXPECT_EQ(wrong, 0);
  DestroyTextureEntry(entry);
}

TEST_F(BmpTextureTest, MissingOrBadFilesAttachNothing) {
  TextureEntry* entry = NewTextureEntry(table_);
  EXPECT_NE(SetTextureImageFromPath(*entry, "/nonexistent/dir/wall.bmp"), 0);
  EXPECT_EQ(alertCount, 0);
  const std::string bad = Write("bad.dib", Bytes{'B', 'M', 1, 2});
  EXPECT_NE(SetTextureImageFromPath(*entry, bad), 0);
  EXPECT_EQ(alertCount, 1);
  EXPECT_EQ(entry->holder, nullptr);
  EXPECT_EQ(ArrayCountOf(manager_.holderPool), 0);
  DestroyTextureEntry(entry);
}

}  // namespace
}  // namespace qc
