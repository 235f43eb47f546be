// Writes the sample model file, the model a first run of the program opens:
//   make_sample_model OUTPUT
// The build runs it and puts the file beside the program. The file is
// written the way File > Save writes a model, and the same bytes come out on
// every run.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "editing/editor_document.h"
#include "framework/drawing.h"
#include "framework/file.h"
#include "framework/safe_save.h"
#include "framework/screen_devices.h"
#include "model/records/preference_set.h"
#include "model/textures/texture_manager.h"
#include "model/undo/undo_group.h"
#include "model/records/window_layout.h"
#include "sample/sample_model.h"

namespace {

// The user's defaults file and settings would reach a new document: its
// preferences come from an empty configuration directory of our own.
class EmptyConfiguration {
 public:
  EmptyConfiguration() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sample-model-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    ok_ = setenv("XDG_CONFIG_HOME", directory_.c_str(), 1) == 0;
  }
  ~EmptyConfiguration() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  EmptyConfiguration(const EmptyConfiguration&) = delete;
  EmptyConfiguration& operator=(const EmptyConfiguration&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string directory_;
  bool ok_ = false;
};

// The drawing layer, the screen devices and the texture manager, which the
// texture pictures need.
class PictureServices {
 public:
  PictureServices() {
    qc::InitDrawingLayer(w16::HINSTANCE{});
    qc::BuildScreenDevices();
    ok_ = qc::CreateTextureManager(manager_) == 0;
    if (ok_) qc::SetTextureManager(&manager_);
  }
  ~PictureServices() {
    if (ok_) qc::SetTextureManager(nullptr);
    qc::DestroyTextureManager(manager_);
    qc::DestroyScreenDevices();
    qc::ShutdownDrawingLayer();
  }
  PictureServices(const PictureServices&) = delete;
  PictureServices& operator=(const PictureServices&) = delete;
  bool ok() const { return ok_; }

 private:
  qc::TextureManager manager_;
  bool ok_ = false;
};

// The windows the model opens with: without a frame of its own here the
// default layout would shrink them to nothing, so the frame stands on a
// 640 x 480 screen (the program fits it onto others) and the walk window
// fills it.
constexpr qc::ScreenRect kSampleFrame{10, 50, 630, 470};
constexpr qc::ScreenRect kSampleWalkWindow{20, 80, 620, 460};

void PlaceSampleWindows(qc::WindowLayoutPrefs& layout) {
  qc::ClearWindowLayout(layout);
  qc::AddWindowLayoutEntry(layout, kSampleFrame, qc::FixedOne, 0, qc::kLayoutFrame);
  qc::AddWindowLayoutEntry(layout, kSampleWalkWindow, qc::FixedOne, 0, qc::kLayoutWalk);
}

// 0 when the whole file is in place; else what failed.
int WriteSample(const std::string& path) {
  std::unique_ptr<qc::EditorDocument, qc::ContentEnder> document(new qc::EditorDocument);
  document->Init(nullptr);
  if (const std::int16_t built = qc::sample::BuildSampleModel(*document); built != 0) {
    std::fprintf(stderr, "make_sample_model: the model could not be built (%d)\n", built);
    return 1;
  }
  if (document->preferences != nullptr) PlaceSampleWindows(*document->preferences->windowLayout);
  qc::File target;
  qc::FileSetPath(target, path);
  const qc::SafeWriteResult written =
      qc::WriteFileSafely(target, [&](qc::File& temporary) { return document->Transfer(temporary); });
  if (written.written != 0 || !written.replaced) {
    std::fprintf(stderr, "make_sample_model: %s could not be written (%d)\n", path.c_str(), written.written);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_model OUTPUT\n");
    return 2;
  }
  const EmptyConfiguration configuration;
  if (!configuration.ok()) {
    std::fprintf(stderr, "make_sample_model: no configuration directory could be made\n");
    return 1;
  }
  int status = 1;
  {
    const PictureServices services;
    if (services.ok())
      status = WriteSample(argv[1]);
    else
      std::fprintf(stderr, "make_sample_model: no texture manager\n");
    qc::ReleaseUndoList();
  }
  return status;
}
