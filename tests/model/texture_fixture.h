// A harness screen with the drawing layer, the screen devices and the one
// texture manager, and a stand-in picture-file reader whose pictures are
// plain colours of the size the file's name says ("300x200.bmp"); the
// files it names exist, empty, in a directory of the session.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/drawing.h"
#include "framework/file.h"
#include "framework/file_reference.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "model/textures/texture_manager.h"
#include "w16test/session.h"

namespace qc::test {

inline w16::testing::SessionOptions ScreenOptions(w16::testing::ScreenFormat format) {
  w16::testing::SessionOptions o;
  o.format = format;
  o.width = 640;
  o.height = 480;
  return o;
}

class TextureSession {
 public:
  explicit TextureSession(w16::testing::ScreenFormat format = w16::testing::ScreenFormat::Rgb32)
      : session_(ScreenOptions(format)) {
    InitDrawingLayer(w16::HINSTANCE{});
    BuildScreenDevices();
    EXPECT_EQ(CreateTextureManager(manager_), 0);
    EXPECT_EQ(BuildShadingTables(), 0);
    SetTextureManager(&manager_);
    char pattern[] = "/tmp/texture_files_XXXXXX";
    directory_ = mkdtemp(pattern);
  }
  ~TextureSession() {
    std::filesystem::remove_all(directory_);
    SetTextureManager(nullptr);
    DestroyTextureManager(manager_);
    DestroyScreenDevices();
    ShutdownDrawingLayer();
  }
  TextureSession(const TextureSession&) = delete;
  TextureSession& operator=(const TextureSession&) = delete;

  TextureManager& manager() { return manager_; }

  // The spec of an empty file of that name in the session's directory.
  FileSpec Spec(const std::string& name) {
    std::FILE* f = std::fopen((directory_ + "/" + name).c_str(), "wb");
    if (f != nullptr) std::fclose(f);
    const NameParts parts = SplitFileName(name);
    return FileSpec{directory_ + "/", parts.base, parts.letters};
  }

 private:
  std::string directory_;
  w16::testing::Session session_;
  TextureManager manager_;
};

// A picture port of the size, filled with the colour.
inline std::unique_ptr<Q_Offscreen> MakePicture(int w, int h, RGBColor fill = {0xFFFF, 0, 0}) {
  auto port = std::make_unique<Q_Offscreen>();
  if (OffscreenCreate(*port, {0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)}, 32, &fill,
                      nullptr) != 0)
    return nullptr;
  return port;
}

// Counts its reads; "fail" in the path fails them.
struct FakeReader {
  static inline int reads = 0;
  static std::int16_t Read(File& file, std::unique_ptr<Q_Offscreen>& picture) {
    ++reads;
    const std::string name = FileFormatName(file);
    if (name.find("fail") != std::string::npos) return -1;
    int w = 0, h = 0;
    if (std::sscanf(name.c_str(), "%dx%d", &w, &h) != 2) return -1;
    picture = MakePicture(w, h);
    return 0;
  }
};

class InstalledReader {
 public:
  InstalledReader() : previous_(SetBmpFileReader(&FakeReader::Read)) { FakeReader::reads = 0; }
  ~InstalledReader() { SetBmpFileReader(previous_); }
  InstalledReader(const InstalledReader&) = delete;
  InstalledReader& operator=(const InstalledReader&) = delete;

 private:
  PictureFileReader previous_;
};

}  // namespace qc::test
