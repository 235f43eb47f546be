// A whole model file on arbitrary bytes, read from the disk as the program
// opens one: an editor document's transfer reads the form with its
// preferences, observer, layers, trace items, tree and texture table. Every
// question the reader asks is answered "Forget" (an alert "OK"), as by a user
// who declines to look for missing files. Whatever was read must be a
// document that can be written again and destroyed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "editing/editor_document.h"
#include "framework/document.h"
#include "framework/drawing.h"
#include "framework/file.h"
#include "framework/message_loop.h"
#include "framework/screen_devices.h"
#include "framework/stream.h"
#include "framework/window_classes.h"
#include "model/textures/texture_manager.h"
#include "model/transfer/transfer_hooks.h"
#include "model/undo/undo_group.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace {

// The buttons a question or an alert is dismissed with, the first found.
constexpr const char* kDeclining[] = {"Forget", "Cancel", "OK"};

w16::HWND& MdiClient() {
  static w16::HWND client{};
  return client;
}

// The frame the program's dialogs belong to: it holds an MDI client and ends
// a dialog's loop when a button dismisses it, as a document's frame does.
w16::LRESULT FrameProc(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  if (message == w16::WM_CREATE) {
    w16::CLIENTCREATESTRUCT ccs{w16::HMENU{}, 5000};
    MdiClient() = w16::CreateWindow("MDICLIENT", nullptr, w16::WS_CHILD | w16::WS_CLIPCHILDREN | w16::WS_VISIBLE, 0,
                                    0, 100, 100, hwnd, w16::HMENU{1}, w16::HINSTANCE{}, &ccs);
    return 0;
  }
  if (message == qc::kAppMessage) {
    if (lParam == qc::kCodeEndLoop) w16::PostQuitMessage(qc::kCodeEndLoop);
    return 0;
  }
  return w16::DefFrameProc(hwnd, MdiClient(), message, wParam, lParam);
}

// Whenever the program waits, the dialog in front (if any) is declined with
// a click on its button; the step queues itself again after the click, so
// that every later question finds it.
void DeclineQuestions() {
  w16::testing::WhenIdle([] {
    const w16::HWND dialog = w16::testing::FindTopLevel(qc::kWindoidClass);
    if (!w16::IsNull(dialog) && w16::IsWindowVisible(dialog)) {
      for (const char* text : kDeclining) {
        const w16::HWND button = w16::testing::FindChild(dialog, 0, text);
        if (w16::IsNull(button)) continue;
        w16::testing::MoveTo(button, 5, 5);
        w16::testing::Click();
        break;
      }
    }
    DeclineQuestions();
  });
}

// The program's surroundings of a read, made once: a pinned screen, the
// texture manager, a frame with a current document for the dialogs, and a
// private directory for the file.
struct Program {
  Program() : session(Options()) {
    qc::InitDrawingLayer(w16::HINSTANCE{});
    qc::BuildScreenDevices();
    if (qc::CreateTextureManager(textures) != 0 || !qc::RegisterWindowClasses(w16::HINSTANCE{})) std::abort();
    qc::SetTextureManager(&textures);
    w16::WNDCLASS wc{};
    wc.lpfnWndProc = &FrameProc;
    wc.lpszClassName = qc::kDocumentClass;
    if (w16::RegisterClass(&wc) == 0) std::abort();
    const w16::HWND frame = w16::CreateWindow(qc::kDocumentClass, "Frame", w16::WS_OVERLAPPEDWINDOW | w16::WS_VISIBLE,
                                              0, 0, 640, 480, w16::HWND{}, w16::HMENU{}, w16::HINSTANCE{}, nullptr);
    if (w16::IsNull(frame)) std::abort();
    qc::SetCurrentFrameWindows(frame, MdiClient());
    qc::SetCurrentDocument(&owner);
    w16::SetActiveWindow(frame);
    DeclineQuestions();
    std::error_code error;
    directory = std::filesystem::temp_directory_path(error) / ("model_file_fuzz." + std::to_string(::getpid()));
    std::filesystem::create_directories(directory, error);
    if (error) std::abort();
  }
  ~Program() {
    std::error_code error;
    std::filesystem::remove_all(directory, error);
    qc::SetCurrentDocument(nullptr);
    qc::SetTextureManager(nullptr);
    qc::DestroyTextureManager(textures);
    qc::DestroyScreenDevices();
    qc::ShutdownDrawingLayer();
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  static w16::testing::SessionOptions Options() {
    w16::testing::SessionOptions options;
    options.width = 1024;
    options.height = 768;
    return options;
  }

  w16::testing::Session session;
  qc::TextureManager textures;
  qc::Document owner;
  std::filesystem::path directory;
};

bool WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

void ReadDocument(qc::EditorDocument& document, const std::string& path) {
  qc::File file;
  qc::FileSetPath(file, path);
  if (qc::FileOpenOnDisk(file) != 0) std::abort();
  {
    qc::TransferContext context;
    qc::TransferContextScope scope(file, context);
    static_cast<void>(document.Transfer(file));  // arbitrary bytes may fail to read
  }
  static_cast<void>(qc::FileClose(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  static Program program;
  const std::string path = (program.directory / "FUZZ.CRV").string();
  if (!WriteInput(path, data, size)) std::abort();
  auto* document = new qc::EditorDocument;
  document->Init(nullptr);
  ReadDocument(*document, path);
  qc::Stream out(qc::kStreamWrite);
  if (document->Transfer(out) != 0) std::abort();
  document->Destroy();
  qc::ReleaseUndoList();
  return 0;
}
