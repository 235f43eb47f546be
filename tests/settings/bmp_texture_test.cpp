/*
 * Writes BMP files to a temporary folder and follows them into textures: a file is attached to an
 * entry by its spec, then loaded, and the sizes and palette indices of the level are checked. The
 * fixture starts the drawing layer, the screen devices and the texture manager and installs the
 * BMP reader before a test uses them. Files that are absent or malformed must leave the entry and
 * the manager's pool empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bmp_builder.h"
#include "framework/color_matching.h"
#include "framework/drawing.h"
#include "framework/screen_devices.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "settings/bmp_picture_file.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::BmpSpec;
using test::BuildBmp;
using test::Bytes;

// The destructor undoes the setup from the latest step back. The reader and the manager pointer
// are cleared before the manager they refer to is destroyed, and the screen devices go before the
// drawing layer.
class BmpTextureTest : public ::testing::Test {
 protected:
  BmpTextureTest() : session_(Options()) {
    InitDrawingLayer(w16::HINSTANCE{});
    BuildScreenDevices();
    EXPECT_EQ(CreateTextureManager(manager_), 0);
    SetTextureManager(&manager_);
    InstallBmpPictureReader();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/bmp_texture_XXXXXX";
    directory_ = mkdtemp(pattern);
  }
  ~BmpTextureTest() override {
    std::filesystem::remove_all(directory_);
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

  // The spec comes in three parts: the folder with its closing slash, the name, and the letters
  // after the dot without the dot.
  FileSpec Write(const std::string& base, const std::string& letters, const Bytes& bytes) {
    std::FILE* f = std::fopen((directory_ + "/" + base + "." + letters).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return FileSpec{directory_ + "/", base, letters};
  }

  // A 24-bit file whose pixel (x, y) from the top is colour(x, y).
  template <typename Colour>
  static Bytes Picture(int w, int h, Colour colour) {
    BmpSpec s{.width = w, .height = h, .bits = 24};
    // Rounds the row up to a multiple of 4 bytes: 3 pixels are 9 bytes and take 12.
    const int row = (w * 3 + 3) / 4 * 4;
    s.pixels.assign(static_cast<std::size_t>(row) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t c = colour(x, y);
        // Rows are stored bottom first, so y = 0 goes to the last row of the buffer.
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
  std::string directory_;
};

TEST_F(BmpTextureTest, FileBecomesItsPowerOfTwoLevel) {
  const FileSpec spec = Write("wall", "bmp", Picture(300, 200, [](int, int) { return 0x804020u; }));
  TextureEntry* entry = NewTextureEntry(table_);
  ASSERT_EQ(SetTextureImageFromSpec(*entry, spec), 0);
  EXPECT_EQ(entry->holder->image->sizeText, "300h x 200v");
  ScreenRect rect{};
  TextureEntryThumbnailRect(&rect, *entry);
  // 32 by 16, centred in a 32-pixel square, is the 2:1 shape of the 512 x 256 level. The file's
  // own 3:2 shape would give 21 rows.
  EXPECT_EQ(rect, (ScreenRect{0, 8, 32, 24}));
  ASSERT_EQ(LoadTextureEntryImage(*entry), 0);
  TextureEntryImageRect(*entry, &rect, 0);
  // Each side goes up to the next power of two, 300 to 512 and 200 to 256, while the source
  // rectangle keeps the file's size.
  EXPECT_EQ(rect, (ScreenRect{0, 0, 512, 256}));
  TextureEntrySourceRect(*entry, &rect, 0);
  EXPECT_EQ(rect, (ScreenRect{0, 0, 300, 200}));
  RGBColor brown{0x8000, 0x4000, 0x2000};
  // Column 400 lies beyond the 300 columns of the file, so brown there means the picture was
  // stretched over the level and not just copied into its corner.
  EXPECT_EQ(TextureEntryImageFrame(*entry, 0)->rowTable[100][400], NearestCubeIndex(brown));
  DestroyTextureEntry(entry);
}

// 64 is already a power of two, so a pixel of the file lands on the same pixel of the level. The
// colours run through the cube in index order and start again at kCubeSize.
TEST_F(BmpTextureTest, CubeColoursGiveExactlyTheirIndices) {
  const auto cube = [](int x, int y) {
    RGBColor c{};
    CubeColor(&c, (y * 64 + x) % kCubeSize);
    return static_cast<std::uint32_t>((c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8));
  };
  const FileSpec spec = Write("cube", "BMP", Picture(64, 64, cube));
  TextureEntry* entry = NewTextureEntry(table_);
  ASSERT_EQ(SetTextureImageFromSpec(*entry, spec), 0);
  ASSERT_EQ(LoadTextureEntryImage(*entry), 0);
  MemoryOffscreen* level = TextureEntryImageFrame(*entry, 0);
  // Mismatches are counted, so a failure prints one number instead of up to 4096 messages.
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) wrong += level->rowTable[y][x] != (y * 64 + x) % kCubeSize;
  EXPECT_EQ(wrong, 0);
  DestroyTextureEntry(entry);
}

TEST_F(BmpTextureTest, MissingOrBadFilesAttachNothing) {
  TextureEntry* entry = NewTextureEntry(table_);
  // A file that cannot be found fails without an alert. One that is found but malformed, as below,
  // raises one.
  EXPECT_NE(SetTextureImageFromSpec(*entry, FileSpec{"/nonexistent/dir/", "wall", "bmp"}), 0);
  EXPECT_TRUE(w16::testing::ShownMessageBoxes().empty());
  // The alert names the file, put in as text.
  const FileSpec bad = Write("%s%n", "dib", Bytes{'B', 'M', 1, 2});
  w16::testing::AnswerMessageBox(w16::IDOK, "Unrecognized BMP format.  Cannot load bitmap %s%n.dib");
  EXPECT_NE(SetTextureImageFromSpec(*entry, bad), 0);
  EXPECT_EQ(w16::testing::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(entry->holder, nullptr);
  EXPECT_EQ(ArrayCountOf(manager_.holderPool), 0);
  DestroyTextureEntry(entry);
}

}  // namespace
}  // namespace qc
